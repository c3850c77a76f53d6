/* A program built against an unpacked package alone, as a user builds one:
 * the C header from include/vapcore, the library from lib. Prints the
 * saturation pressure at 20 degC and one complete state, and fails when
 * either call fails. */
#include <stdio.h>
#include <vapcore.h>

int main(void)
{
    VapcoreState state;
    const double pws = V_DB2PWS(20.0);
    const int code = vapcore_state(VAPCORE_DB, 25.0, VAPCORE_RH, 50.0, VAPCORE_SI, 760.0, &state);
    printf("PWS(20 degC) = %.6f mmHg; at 25 degC, 50 %%: AH %.6f kg/kg', WB %.4f degC\n", pws, state.AH, state.WB);
    return pws > 17.0 && pws < 18.0 && code == VAPCORE_OK ? 0 : 1;
}
