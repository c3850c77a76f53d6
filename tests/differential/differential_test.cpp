// The shipped engine against the literal one, bit for bit: result code,
// every variable the call was given (a failing method's outputs included)
// and the unit mode after the call, and neither clears a floating-point flag
// the caller had raised, on over a million generated calls of every method
// and flat function, in every unit mode and at total pressures from 300 to
// 1100 mmHg.
//
// Compiled a second time as the fault-oracle test: there the other engine
// is the literal one deciding its faults from the processor's status flags
// (x86-64 Linux), so that the engine's own fault record is held to the
// flags' verdict on the same calls.
//
// The literal engine costs up to milliseconds a call, so the cheap relations
// get most of the cases and the nested searches fewer, chosen ones. The
// environment variable VAPCORE_DIFFERENTIAL_SCALE multiplies every count
// (the sanitizer stage runs a small fraction).
#include "Cases.h"
#include "Differential.h"

#include <gtest/gtest.h>

#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace differential;

// Cases per method of each kind: physical, hostile, grid, edge.
struct Quota {
    const char* method;
    int counts[4];
};

double scale()
{
    const char* text = std::getenv("VAPCORE_DIFFERENTIAL_SCALE");
    const double value = text ? std::strtod(text, nullptr) : 1.0;
    return value > 0.0 ? value : 1.0;
}

long scaled(int count)
{
    if (count == 0)
        return 0;
    const long n = std::lround(count * scale());
    return n < 1 ? 1 : n;
}

std::uint64_t seedOf(const std::string& text)
{
    std::uint64_t h = 1469598103934665603u;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211u;
    return h;
}

// Collects the mismatches of a group; the first few are reported in full.
class Tally {
public:
    void check(const Call& call)
    {
        ++cases_;
        const std::string report = compareEngines(call);
        if (report.empty())
            return;
        if (++mismatches_ <= 10)
            reports_ += report + "\n";
    }
    long cases() const { return cases_; }
    long mismatches() const { return mismatches_; }
    const std::string& reports() const { return reports_; }

private:
    long cases_ = 0;
    long mismatches_ = 0;
    std::string reports_;
};

// Runs every quota; `pressure` forces the engine's total pressure (NaN: drawn).
void runQuotas(const char* group, std::initializer_list<Quota> quotas, double pressure = NAN)
{
    Tally tally;
    for (const Quota& q : quotas) {
        const int index = methodIndex(q.method);
        ASSERT_GE(index, 0) << q.method;
        CaseGenerator generator(seedOf(std::string(group) + q.method));
        if (!std::isnan(pressure))
            generator.forcePressure(pressure);
        const long before = tally.cases();
        double seconds[4] = {};
        for (int k = 0; k < 4; ++k) {
            const std::clock_t start = std::clock();
            for (long i = scaled(q.counts[k]); i > 0; --i)
                tally.check(generator.make(index, kKinds[k]));
            seconds[k] = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        }
        std::printf("  %-10s %8ld cases, processor seconds %6.2f physical %6.2f hostile %6.2f grid %6.2f edge\n",
                    q.method, tally.cases() - before, seconds[0], seconds[1], seconds[2], seconds[3]);
    }
    std::printf("%s: %ld cases, %ld mismatches\n", group, tally.cases(), tally.mismatches());
    EXPECT_EQ(tally.mismatches(), 0) << tally.reports();
}

// The closed forms: one or two saturation pressures at most.
const std::initializer_list<Quota> kClosedForms = {
    {"F_DB2PWS", {40000, 14000, 16000, 16000}},  {"F_PAPW2AH", {24000, 8000, 8000, 10000}},
    {"F_PW2AH", {24000, 8000, 8000, 10000}},     {"F_PAAH2PW", {24000, 8000, 8000, 10000}},
    {"F_ENDB2AH", {24000, 8000, 8000, 10000}},   {"F_DBRH2AH", {30000, 10000, 12000, 12000}},
    {"F_DBAH2EN", {24000, 8000, 8000, 10000}},   {"F_DBAH2SV", {24000, 8000, 8000, 10000}},
    {"F_WBAH2DB", {30000, 10000, 12000, 14000}}, {"F_SVAH2DB", {24000, 8000, 8000, 10000}},
    {"F_ENAH2DB", {24000, 8000, 8000, 10000}},   {"F_DBAH2RH", {30000, 10000, 12000, 12000}},
    {"F_DBWB2RH", {30000, 10000, 12000, 12000}}, {"F_DBAH2RV", {30000, 10000, 12000, 12000}},
};

// Single searches over cheap trials. A hostile or edge input can run a
// search into its step limit (100001 trials): those get fewer cases.
const std::initializer_list<Quota> kSearches = {
    {"F_AH2DP", {6000, 1500, 6000, 1500}},   {"F_DBAH2WB", {6000, 1500, 6000, 1500}},
    {"F_DBSV2AH", {6000, 150, 6000, 150}},   {"F_RHAH2DB", {6000, 1500, 6000, 1500}},
    {"F_RHEN2DB", {6000, 1500, 6000, 1500}}, {"F_RHSV2DB", {6000, 1500, 6000, 1500}},
    {"F_SVEN2DB", {6000, 60, 6000, 60}},
};

// Searches whose every trial is a wet-bulb search; at the step limit such a
// call costs a second or two in the literal engine.
const std::initializer_list<Quota> kNestedSearches = {
    {"F_DBWB2AH", {900, 10, 600, 6}},
    {"F_SVWB2AH", {900, 4, 600, 30}},
    {"F_RHWB2DB", {450, 30, 300, 40}},
};

const std::initializer_list<Quota> kCompleteStates = {
    {"C_DBRH", {1500, 400, 800, 500}}, {"C_DBAH", {1500, 400, 800, 500}}, {"C_DBEN", {1500, 400, 800, 500}},
    {"C_DBWB", {300, 10, 200, 3}},     {"C_DBSV", {1500, 100, 800, 100}}, {"C_RHAH", {1500, 400, 800, 500}},
    {"C_RHEN", {1500, 400, 800, 500}}, {"C_RHWB", {150, 10, 100, 10}},    {"C_RHSV", {1500, 400, 800, 500}},
    {"C_AHEN", {1500, 400, 800, 500}}, {"C_AHWB", {1500, 400, 800, 500}}, {"C_AHSV", {1500, 400, 800, 500}},
    {"C_ENWB", {2000, 500, 500, 500}}, {"C_ENSV", {1500, 60, 800, 60}},   {"C_WBSV", {300, 10, 200, 10}},
};

const std::initializer_list<Quota> kFlatFunctions = {
    {"V_DB2PWS", {4000, 1000, 1000, 1000}},  {"V_PW2AH", {4000, 1000, 1000, 1000}},
    {"V_ENDB2AH", {4000, 1000, 1000, 1000}}, {"V_DBWB2AH", {100, 10, 100, 10}},
    {"V_DBSV2AH", {1500, 100, 1500, 100}},   {"V_SVWB2AH", {100, 4, 100, 10}},
    {"V_DBRH2AH", {4000, 1000, 1000, 1000}}, {"V_DBAH2EN", {4000, 1000, 1000, 1000}},
    {"V_DBAH2WB", {1500, 400, 1500, 400}},   {"V_DBAH2SV", {4000, 1000, 1000, 1000}},
    {"V_WBAH2DB", {4000, 1000, 1000, 1000}}, {"V_SVAH2DB", {4000, 1000, 1000, 1000}},
    {"V_ENAH2DB", {4000, 1000, 1000, 1000}}, {"V_RHAH2DB", {1500, 400, 1500, 400}},
    {"V_RHEN2DB", {1500, 400, 1500, 400}},   {"V_RHWB2DB", {40, 10, 40, 10}},
    {"V_RHSV2DB", {1500, 400, 1500, 400}},   {"V_SVEN2DB", {1500, 60, 1500, 60}},
    {"V_DBAH2RH", {4000, 1000, 1000, 1000}}, {"V_DBAH2RV", {4000, 1000, 1000, 1000}},
    {"V_AH2DP", {1500, 400, 1500, 400}},
};

TEST(Differential, EveryMethodAndFlatFunctionHasCases)
{
    std::set<std::string> covered;
    for (const auto* table : {&kClosedForms, &kSearches, &kNestedSearches, &kCompleteStates, &kFlatFunctions}) {
        for (const Quota& q : *table)
            covered.insert(q.method);
    }
    for (const MethodInfo& m : methods())
        EXPECT_TRUE(covered.count(m.name)) << m.name << " has no cases";
    EXPECT_EQ(methods().size(), 24u + 15u + 21u);
}

TEST(Differential, ClosedFormRelations) { runQuotas("closed forms", kClosedForms); }
TEST(Differential, Searches) { runQuotas("searches", kSearches); }
TEST(Differential, NestedSearches) { runQuotas("nested searches", kNestedSearches); }
TEST(Differential, CompleteStates) { runQuotas("complete states", kCompleteStates); }
TEST(Differential, FlatFunctions) { runQuotas("flat functions", kFlatFunctions); }

// Every relation and state method on engines built at the edges of the
// pressure range and between them.
TEST(Differential, AtTotalPressuresFrom300To1100MmHg)
{
    for (double pressure : {300.0, 600.0, 760.0, 1100.0, 451.5, 987.25}) {
        SCOPED_TRACE(pressure);
        char group[64];
        std::snprintf(group, sizeof group, "at %g mmHg", pressure);
        runQuotas(group,
                  {
                      {"F_DB2PWS", {400, 0, 200, 200}},  {"F_PAPW2AH", {400, 0, 200, 400}},
                      {"F_PW2AH", {400, 0, 200, 400}},   {"F_PAAH2PW", {400, 0, 200, 200}},
                      {"F_ENDB2AH", {400, 0, 200, 200}}, {"F_DBWB2AH", {15, 0, 15, 0}},
                      {"F_DBSV2AH", {300, 0, 300, 10}},  {"F_SVWB2AH", {15, 0, 15, 2}},
                      {"F_DBRH2AH", {400, 0, 200, 400}}, {"F_DBAH2EN", {400, 0, 200, 200}},
                      {"F_DBAH2WB", {300, 0, 300, 100}}, {"F_DBAH2SV", {400, 0, 200, 200}},
                      {"F_WBAH2DB", {400, 0, 200, 400}}, {"F_SVAH2DB", {400, 0, 200, 200}},
                      {"F_ENAH2DB", {400, 0, 200, 200}}, {"F_RHAH2DB", {300, 0, 300, 100}},
                      {"F_RHEN2DB", {300, 0, 300, 100}}, {"F_RHWB2DB", {8, 0, 8, 2}},
                      {"F_RHSV2DB", {300, 0, 300, 100}}, {"F_SVEN2DB", {300, 0, 300, 5}},
                      {"F_DBAH2RH", {400, 0, 200, 200}}, {"F_DBWB2RH", {400, 0, 200, 200}},
                      {"F_DBAH2RV", {400, 0, 200, 400}}, {"F_AH2DP", {300, 0, 300, 100}},
                      {"C_DBRH", {60, 0, 60, 20}},       {"C_DBAH", {60, 0, 60, 20}},
                      {"C_DBEN", {60, 0, 60, 20}},       {"C_DBWB", {5, 0, 5, 0}},
                      {"C_DBSV", {60, 0, 60, 5}},        {"C_RHAH", {60, 0, 60, 20}},
                      {"C_RHEN", {60, 0, 60, 20}},       {"C_RHWB", {3, 0, 3, 1}},
                      {"C_RHSV", {60, 0, 60, 20}},       {"C_AHEN", {60, 0, 60, 20}},
                      {"C_AHWB", {60, 0, 60, 20}},       {"C_AHSV", {60, 0, 60, 20}},
                      {"C_ENWB", {20, 0, 20, 20}},       {"C_ENSV", {60, 0, 60, 5}},
                      {"C_WBSV", {5, 0, 5, 1}},
                  },
                  pressure);
    }
}

// Chosen calls at the places where a shortcut is most likely to go wrong:
// the phase switch of the wet bulb, the start value kept when every trial
// overshoots, the failures after a fixed number of trials, the step limit
// and the clamps of the dew point, each in three unit modes and with the
// caller's flags set.
TEST(Differential, ChosenCalls)
{
    struct Chosen {
        const char* method;
        double a;
        double b;
        double pressure = 0.0; // mmHg; 0: the default engine
    };
    const Chosen kChosen[] = {
        {"F_DBAH2WB", 6.8, 0.001},     {"F_DBAH2WB", 6.9, 0.001},      {"F_DBAH2WB", 7.81307, 0.001},
        {"F_DBAH2WB", 6.89446, 0.001}, {"F_DBAH2WB", 20.0, 20000.0},   {"F_DBWB2AH", 20.0, 0.0},
        {"F_DBWB2AH", 20.0, 100.0},    {"F_DBWB2AH", 20.0, 15.0},      {"F_SVWB2AH", 0.85, 15.0},
        {"F_SVEN2DB", 400.0, 10.0},    {"F_RHAH2DB", 100.0, 1.5},      {"F_RHAH2DB", 0.0, 0.001},
        {"F_RHAH2DB", 100.0, 1.3},     {"F_RHEN2DB", 0.0, 100.0},      {"F_RHWB2DB", 0.0, 20.0},
        {"F_RHSV2DB", 0.0, 2.0},       {"F_AH2DP", 1.40157, 0.0},      {"F_AH2DP", 1.4016, 0.0},
        {"F_AH2DP", 10000.5, 0.0},     {"F_AH2DP", 0.00377441, 0.0},   {"F_AH2DP", -0.001, 0.0},
        {"F_DBSV2AH", 20.0, 0.8},      {"F_DBSV2AH", 20.0, 1335.84},   {"F_DBWB2RH", -265.0, -265.0},
        {"F_DBWB2RH", -264.5, 20.0},   {"F_DB2PWS", -273.14, 0.0},     {"F_WBAH2DB", 99.97, 0.01},
        {"V_DBWB2AH", -1e308, 7.46},   {"C_DBEN", 50.0, 10.0},         {"C_DBEN", 41.0, 10.0},
        {"C_DBWB", 20.0, 0.0},         {"C_RHAH", 100.0, 2.0},
        // Humidity searches over a wet bulb no wet-bulb search reaches (above
        // the boiling point, beyond the critical point, above what a very
        // cold dry bulb or a volume allows), and just reachable ones.
        {"F_DBWB2AH", 526.0, 218.0},   {"F_DBWB2AH", 20.0, 374.0},     {"F_DBWB2AH", 20.0, 99.0},
        {"F_DBWB2AH", -1100.0, 218.0}, {"F_DBWB2AH", -1100.0, 20.0},   {"F_DBWB2AH", 90.0, 80.0, 300.0},
        {"F_DBWB2AH", 200.0, 70.0, 300.0}, {"F_SVWB2AH", 0.79, 1e308}, {"F_SVWB2AH", 0.79, 200.0},
        {"F_SVWB2AH", 1.5, 99.0},      {"C_DBWB", 526.0, 218.0},
        // Humidity searches whose crossing lies near the humidity where the
        // wet-bulb relation's jump at 0 degC turns upwards, near the highest
        // coarse wet-bulb trial, and far up the humidity range.
        {"F_DBWB2AH", 1.0, 0.0},       {"F_DBWB2AH", 0.9, -0.1},       {"F_DBWB2AH", 0.5, -0.3},
        {"F_DBWB2AH", 2.0, 0.5},       {"F_DBWB2AH", 95.0, 89.99},     {"F_DBWB2AH", 120.0, 90.0},
        {"F_DBWB2AH", 100.0, 69.99, 300.0}, {"F_DBWB2AH", -1300.0, 20.0}, {"F_DBWB2AH", -1000.0, -50.0},
        // Humidity searches over a negative volume, whose dry bulb rises
        // with the humidity.
        {"F_SVWB2AH", -30.0, 13.8},    {"F_SVWB2AH", -30.0, 90.0},     {"F_SVWB2AH", -3.0, -50.0},
        // A wet bulb of 0 degC and just around it, where the wet-bulb
        // searches end just below 0 degC over a long run of humidities.
        {"F_SVWB2AH", -300.0, 0.0},    {"F_SVWB2AH", -300.0, -0.0},    {"F_SVWB2AH", -300.0, 1e-12},
        {"F_SVWB2AH", -300.0, -1e-12}, {"F_SVWB2AH", -300.0, 5.0},     {"F_SVWB2AH", -30.0, 0.0},
        {"F_SVWB2AH", -3000.0, 0.0},   {"F_SVWB2AH", -300.0, -1e-10},  {"F_SVWB2AH", -300.0, -1e-300},
        {"F_SVWB2AH", -300.0, -1e-30}, {"F_SVWB2AH", -300.0, -1e-20},
        // The same over a very cold dry bulb, where the wet bulb found rises
        // only slowly with the humidity, and over the wet bulb every
        // wet-bulb search there ends on (the slowest such calls, which walk
        // 100000 humidity trials, are in the hostile sweep).
        {"F_SVWB2AH", -300.0, -1e-16}, {"F_SVWB2AH", -300.0, -1e-15},  {"F_DBWB2AH", -1300.0, -1e-16},
        {"F_DBWB2AH", -1300.0, 0.0},   {"F_DBWB2AH", -1310.0, -1e-20}, {"F_DBWB2AH", -1300.0, -0.05},
        {"F_DBWB2AH", -1320.0, -1.0},  {"F_DBWB2AH", -1400.0, -1e-10}, {"F_DBWB2AH", -1200.0, -1e-20},
        {"F_DBWB2AH", -1000.0, -1e-16}, {"F_DBWB2AH", -5.0, -0.05},    {"F_DBWB2AH", 5.0, 2.0},
        {"F_DBWB2AH", -1300.0, -1e-16, 300.0}, {"F_DBWB2AH", -1300.0, 0.0, 8.0}, {"V_SVWB2AH", -3000.0, INFINITY},
        // Dry-bulb searches over a relative humidity and a wet bulb, either
        // side of the band of the wet-bulb relation's jump at 0 degC and in
        // it; humidity searches over a positive volume up to where the wet
        // bulb found stops rising.
        {"F_RHWB2DB", 50.0, 0.0},      {"F_RHWB2DB", 50.0, -1e-300},   {"F_RHWB2DB", 30.0, -0.5},
        {"F_RHWB2DB", 100.0, 0.0},     {"F_RHWB2DB", 100.0, 11.0},     {"F_RHWB2DB", 10.0, 5.0},
        {"F_RHWB2DB", 100.0, 10.7},    {"F_RHWB2DB", 1.0, 20.0},       {"F_RHWB2DB", 100.0, 80.0, 300.0},
        {"F_RHWB2DB", 99.0, 89.0},     {"F_RHWB2DB", 50.0, -30.0},     {"F_RHWB2DB", 100.0, 60.0, 1100.0},
        {"F_SVWB2AH", 0.84, 13.78},    {"F_SVWB2AH", 0.78, -1.0},      {"F_SVWB2AH", 0.95, 40.0},
        {"F_SVWB2AH", 1.5, 60.0},      {"F_SVWB2AH", 2.0, 70.0},       {"F_SVWB2AH", 0.8, 0.0},
        {"F_SVWB2AH", 0.84, 13.78, 300.0}, {"C_WBSV", 13.78, 0.84},    {"C_RHWB", 50.0, 13.78},
        // Humidity searches over a dry bulb in the band of that jump, with
        // a wet bulb either side of 0 degC and close to it.
        {"F_DBWB2AH", 5.0, -0.58},     {"F_DBWB2AH", 5.0, 0.5},        {"F_DBWB2AH", 5.0, -2e-5},
        {"F_DBWB2AH", 5.0, 2e-5},      {"F_DBWB2AH", 2.0, -0.3},       {"F_DBWB2AH", 10.0, -0.1},
        {"F_DBWB2AH", 10.5, 0.01},     {"F_DBWB2AH", 0.5, -0.5},       {"F_DBWB2AH", 5.0, -0.58, 300.0},
        {"F_DBWB2AH", 8.0, 1.0, 1100.0}, {"F_DBWB2AH", 0.0, -1.0},     {"F_DBWB2AH", 11.0, 3.0},
        {"F_RHWB2DB", 30.0, -0.58},    {"F_RHWB2DB", 30.0, 0.5},       {"F_RHWB2DB", 60.0, 3.0},
        {"F_RHWB2DB", 20.0, -2.0},     {"F_RHWB2DB", 30.0, -0.58, 300.0}, {"F_SVWB2AH", 0.79, -0.58},
        {"F_SVWB2AH", 0.79, 0.3},      {"F_SVWB2AH", 0.8, 2.0},        {"F_SVWB2AH", 0.79, -0.58, 1100.0},
        // Total pressures just above the saturation pressure at 0 degC, where
        // the wet-bulb searches' trials from 0 degC up barely succeed, and
        // far above the standard one.
        {"F_DBWB2AH", 20.0, -1e-16, 5.0}, {"F_DBWB2AH", 0.0, 0.0, 5.0}, {"F_DBWB2AH", -300.0, 0.5, 5.0},
        {"F_DBWB2AH", 5.0, -1.0, 5.0}, {"F_DBWB2AH", 2.0, 0.5, 4.95}, {"F_SVWB2AH", 0.84, 0.5, 5.0},
        {"F_SVWB2AH", 100.0, 0.5, 5.0}, {"F_SVWB2AH", -1.0, 373.0, 10000.0}, {"F_DBWB2AH", -5.0, 0.0, 8.0},
        // Wet bulbs whose coarse wet-bulb trial at or below 10 K above them
        // already fails, and just below.
        {"F_DBWB2AH", 20.0, 12.0, 10.0}, {"F_SVWB2AH", 0.8, 11.0, 10.0}, {"F_DBWB2AH", 20.0, 90.0},
        {"F_DBWB2AH", 20.0, 9.99, 10.0}, {"F_DBWB2AH", 120.0, 89.99}, {"F_RHWB2DB", 50.0, 9.9, 10.0},
        // Volumes so small that every trial's dry bulb is -T0.
        {"F_DBSV2AH", -300.0, 5e-324}, {"F_DBSV2AH", 20.0, 5e-324},    {"F_DBSV2AH", -273.15, -5e-324},
        {"F_DBSV2AH", -273.149993896484375, 1e-300}, {"C_DBSV", -300.0, 5e-324},
    };
    Tally tally;
    CaseGenerator generator(seedOf("chosen"));
    for (const Chosen& c : kChosen) {
        const int index = methodIndex(c.method);
        ASSERT_GE(index, 0) << c.method;
        const MethodInfo& m = methods()[static_cast<std::size_t>(index)];
        const bool flat = m.shape == Shape::Flat1 || m.shape == Shape::Flat2;
        for (std::int32_t mode : {0, 1, 2}) {
            if (flat && mode != 0)
                break;
            Call call = generator.make(index, Kind::Physical);
            call.mode = mode;
            call.defaultConstructed = c.pressure == 0.0;
            call.pressure = c.pressure;
            if (m.shape == Shape::State) {
                call.values[m.inputs[0]] = c.a;
                call.values[m.inputs[1]] = c.b;
            } else {
                call.values[0] = c.a;
                call.values[1] = c.b;
            }
            tally.check(call);
        }
    }
    std::printf("chosen calls: %ld cases, %ld mismatches\n", tally.cases(), tally.mismatches());
    EXPECT_EQ(tally.mismatches(), 0) << tally.reports();
}

} // namespace
