// Calls one engine method N times at one of the eight states of the speed
// targets, or at each of them, for counting its instructions under
// callgrind (bench/count_instructions.sh builds and runs it).
// Usage: instruction_count_driver METHOD [STATE 0..7, -1 for all eight] [N]
#include "HygrelClass.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Point {
    double db; // degC
    double rh; // %
};

const Point kPoints[] = {{20, 50}, {-10, 80}, {35, 60}, {5, 30}, {28, 90}, {40, 20}, {0, 100}, {15, 70}};

// The given values of every method at one state, as C_DBRH computes them.
struct State {
    double db, rh, ah, en, sv, wb, dp;
};

// One call of `method` on a copy of `s`; false for a name it does not know.
bool call(HygrelClass& e, const char* method, State s, double& sink)
{
    double out = 0.0;
    if (!std::strcmp(method, "F_AH2DP"))
        e.F_AH2DP(s.ah, out);
    else if (!std::strcmp(method, "F_DBAH2WB"))
        e.F_DBAH2WB(s.db, s.ah, out);
    else if (!std::strcmp(method, "F_RHAH2DB"))
        e.F_RHAH2DB(s.rh, s.ah, out);
    else if (!std::strcmp(method, "F_RHEN2DB"))
        e.F_RHEN2DB(s.rh, s.en, out);
    else if (!std::strcmp(method, "F_SVEN2DB"))
        e.F_SVEN2DB(s.sv, s.en, out);
    else if (!std::strcmp(method, "F_DBSV2AH"))
        e.F_DBSV2AH(s.db, s.sv, out);
    else {
#define VAPCORE_STATE(name, given1, given2)                                   \
    if (!std::strcmp(method, #name)) {                                          \
        e.name(s.db, s.rh, s.ah, s.en, s.sv, s.wb, s.dp);                       \
        sink += s.dp;                                                           \
        return true;                                                            \
    }
#include "VapcoreMethods.def"
        return false;
    }
    sink += out;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s METHOD [STATE 0..7, -1 for all] [N]\n", argv[0]);
        return 2;
    }
    const char* method = argv[1];
    const int which = argc > 2 ? std::atoi(argv[2]) : -1;
    const int n = argc > 3 ? std::atoi(argv[3]) : 100;
    HygrelClass e;
    double sink = 0.0;
    for (int i = 0; i < 8; ++i) {
        if (which >= 0 && i != which)
            continue;
        State s{kPoints[i].db, kPoints[i].rh, 0, 0, 0, 0, 0};
        e.C_DBRH(s.db, s.rh, s.ah, s.en, s.sv, s.wb, s.dp);
        for (int k = 0; k < n; ++k) {
            if (!call(e, method, s, sink)) {
                std::fprintf(stderr, "unknown method %s\n", method);
                return 2;
            }
        }
    }
    std::printf("%g\n", sink);
    return 0;
}
