/* A C program of another project, built against the installed package with
 * the flags of pkg-config: one relation through the flat interface. */
#include <stdio.h>
#include <vapcore.h>

int main(void)
{
    const double ah = V_DBRH2AH(20.0, 50.0);
    const double diff = ah - 0.00726303;
    printf("V_DBRH2AH(20, 50) = %.10g\n", ah);
    /* Half a unit of the last digit of 0.00726303. */
    return (diff <= 0.5e-8 && diff >= -0.5e-8) ? 0 : 1;
}
