/* The native side of tests/web/bench-state.sh: vapcore_state from a dry bulb
 * and a relative humidity in SI units at 760 mmHg, over the same 1000 pairs
 * the node side uses, timed by the monotonic clock; prints ns per call.
 *
 *   bench_state <rounds> */
#include "vapcore.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kPairs = 1000 };

static double seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : 100;
    double db[kPairs], rh[kPairs];
    for (int i = 0; i < kPairs; ++i) {
        db[i] = -10.0 + 55.0 * (double)i / kPairs;           /* degC */
        rh[i] = 10.0 + 85.0 * (double)((i * 7) % kPairs) / kPairs; /* % */
    }
    VapcoreState s;
    double sum = 0.0;
    const double start = seconds();
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < kPairs; ++i) {
            if (vapcore_state(VAPCORE_DB, db[i], VAPCORE_RH, rh[i], VAPCORE_SI, VAPCORE_STANDARD_PRESSURE_MMHG, &s) ==
                VAPCORE_OK)
                sum += s.WB;
        }
    }
    const double elapsed = seconds() - start;
    printf("native vapcore_state DB+RH: %.0f ns per call (%d calls; checksum %.6f)\n",
           1e9 * elapsed / ((double)rounds * kPairs), rounds * kPairs, sum);
    return 0;
}
