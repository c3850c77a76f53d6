// Writes the shipped engine's outcome of every call of the fast-against-
// literal differential set (the quotas of tests/differential/
// differential_test.cpp, at scale 1, in its order) as one line of exact
// hexadecimal values per call, so that two builds, say one over the C
// library's exp, log and pow and one over the engine's own, can be compared
// line by line:
//   differential_outputs > after.txt; diff before.txt after.txt
// Each line: method, unit mode, the inputs, then the result code, every
// value and the unit mode after the call.
#include "Cases.h"
#include "Differential.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

using namespace differential;

struct Quota {
    const char* method;
    int counts[4];
};

std::uint64_t seedOf(const std::string& text)
{
    std::uint64_t h = 1469598103934665603u;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211u;
    return h;
}

void run(const char* group, std::initializer_list<Quota> quotas, long& calls)
{
    for (const Quota& q : quotas) {
        const int index = methodIndex(q.method);
        CaseGenerator generator(seedOf(std::string(group) + q.method));
        for (int k = 0; k < 4; ++k)
            for (int i = q.counts[k]; i > 0; --i) {
                const Call call = generator.make(index, kKinds[k]);
                const Outcome out = runFast(call);
                std::printf("%s %d", q.method, call.mode);
                for (double v : call.values)
                    std::printf(" %s", hex(v).c_str());
                std::printf(" -> %d", out.code);
                for (double v : out.values)
                    std::printf(" %s", hex(v).c_str());
                std::printf(" %d\n", out.modeAfter);
                ++calls;
            }
    }
}

} // namespace

int main()
{
    long calls = 0;
    run("closed forms",
        {{"F_DB2PWS", {40000, 14000, 16000, 16000}},  {"F_PAPW2AH", {24000, 8000, 8000, 10000}},
         {"F_PW2AH", {24000, 8000, 8000, 10000}},     {"F_PAAH2PW", {24000, 8000, 8000, 10000}},
         {"F_ENDB2AH", {24000, 8000, 8000, 10000}},   {"F_DBRH2AH", {30000, 10000, 12000, 12000}},
         {"F_DBAH2EN", {24000, 8000, 8000, 10000}},   {"F_DBAH2SV", {24000, 8000, 8000, 10000}},
         {"F_WBAH2DB", {30000, 10000, 12000, 14000}}, {"F_SVAH2DB", {24000, 8000, 8000, 10000}},
         {"F_ENAH2DB", {24000, 8000, 8000, 10000}},   {"F_DBAH2RH", {30000, 10000, 12000, 12000}},
         {"F_DBWB2RH", {30000, 10000, 12000, 12000}}, {"F_DBAH2RV", {30000, 10000, 12000, 12000}}},
        calls);
    run("searches",
        {{"F_AH2DP", {6000, 1500, 6000, 1500}},
         {"F_DBAH2WB", {6000, 1500, 6000, 1500}},
         {"F_DBSV2AH", {6000, 150, 6000, 150}},
         {"F_RHAH2DB", {6000, 1500, 6000, 1500}},
         {"F_RHEN2DB", {6000, 1500, 6000, 1500}},
         {"F_RHSV2DB", {6000, 1500, 6000, 1500}},
         {"F_SVEN2DB", {6000, 60, 6000, 60}}},
        calls);
    run("nested searches",
        {{"F_DBWB2AH", {900, 10, 600, 6}}, {"F_SVWB2AH", {900, 4, 600, 30}}, {"F_RHWB2DB", {450, 30, 300, 40}}},
        calls);
    run("complete states",
        {{"C_DBRH", {1500, 400, 800, 500}}, {"C_DBAH", {1500, 400, 800, 500}}, {"C_DBEN", {1500, 400, 800, 500}},
         {"C_DBWB", {300, 10, 200, 3}},     {"C_DBSV", {1500, 100, 800, 100}}, {"C_RHAH", {1500, 400, 800, 500}},
         {"C_RHEN", {1500, 400, 800, 500}}, {"C_RHWB", {150, 10, 100, 10}},    {"C_RHSV", {1500, 400, 800, 500}},
         {"C_AHEN", {1500, 400, 800, 500}}, {"C_AHWB", {1500, 400, 800, 500}}, {"C_AHSV", {1500, 400, 800, 500}},
         {"C_ENWB", {2000, 500, 500, 500}}, {"C_ENSV", {1500, 60, 800, 60}},   {"C_WBSV", {300, 10, 200, 10}}},
        calls);
    run("flat functions",
        {{"V_DB2PWS", {4000, 1000, 1000, 1000}},  {"V_PW2AH", {4000, 1000, 1000, 1000}},
         {"V_ENDB2AH", {4000, 1000, 1000, 1000}}, {"V_DBWB2AH", {100, 10, 100, 10}},
         {"V_DBSV2AH", {1500, 100, 1500, 100}},   {"V_SVWB2AH", {100, 4, 100, 10}},
         {"V_DBRH2AH", {4000, 1000, 1000, 1000}}, {"V_DBAH2EN", {4000, 1000, 1000, 1000}},
         {"V_DBAH2WB", {1500, 400, 1500, 400}},   {"V_DBAH2SV", {4000, 1000, 1000, 1000}},
         {"V_WBAH2DB", {4000, 1000, 1000, 1000}}, {"V_SVAH2DB", {4000, 1000, 1000, 1000}},
         {"V_ENAH2DB", {4000, 1000, 1000, 1000}}, {"V_RHAH2DB", {1500, 400, 1500, 400}},
         {"V_RHEN2DB", {1500, 400, 1500, 400}},   {"V_RHWB2DB", {40, 10, 40, 10}},
         {"V_RHSV2DB", {1500, 400, 1500, 400}},   {"V_SVEN2DB", {1500, 60, 1500, 60}},
         {"V_DBAH2RH", {4000, 1000, 1000, 1000}}, {"V_DBAH2RV", {4000, 1000, 1000, 1000}},
         {"V_AH2DP", {1500, 400, 1500, 400}}},
        calls);
    std::fprintf(stderr, "%ld calls\n", calls);
    return 0;
}
