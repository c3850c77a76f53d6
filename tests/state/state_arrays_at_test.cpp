// Arrays of states each at its own total pressure, and states of only the
// members asked for: every element against one vapcore_state call at that
// pressure, bit for bit, refused pressures, values and pairs mixed in.
#include "HygrelClass.h"
#include "vapcore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// NaN and infinity stand among the values and pressures that must be refused.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The seven members in a fixed order; the member test indexes this order by the same p it passes
// to VAPCORE_PROPERTY_BIT.
std::vector<double> members(const VapcoreState& s) { return {s.DB, s.RH, s.AH, s.EN, s.SV, s.WB, s.DP}; }

// Compares bits, so NaNs with the same bits match and -0.0 differs from 0.0.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

::testing::AssertionResult sameBits(const VapcoreState& a, const VapcoreState& b)
{
    // Reports the index and values of the first member whose bits differ.
    const auto x = members(a);
    const auto y = members(b);
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!sameBits(x[i], y[i]))
            return ::testing::AssertionFailure() << "member " << i << ": " << x[i] << " against " << y[i];
    return ::testing::AssertionSuccess();
}

// True only when all seven members are NaN, the contents of any refused element.
bool allNaN(const VapcoreState& s)
{
    for (double v : members(s))
        if (!std::isnan(v))
            return false;
    return true;
}

// Given values and pressures of one kind of pair, good and bad mixed.
struct Column {
    // Three parallel vectors, one entry per state, all of the same length.
    std::vector<double> values1, values2, pressures;
};

// Every first value with every second value at every pressure: enough
// states that the call shares them between threads.
Column everyCombination(const std::vector<double>& first, const std::vector<double>& second,
                        const std::vector<double>& pressures)
{
    // Pressure is the outermost loop. The size is pressures x first x second; for example, DB-RH
    // gives 9 x 6 x 5 = 270 states.
    Column c;
    for (double p : pressures)
        for (double a : first)
            for (double b : second) {
                c.values1.push_back(a);
                c.values2.push_back(b);
                c.pressures.push_back(p);
            }
    return c;
}

// Pressures inside the range, at its ends, just beyond them and not numbers.
const std::vector<double> kPressures = {760.0, 300.0, 1100.0, 523.25, 299.99999999999994, 1100.0000000000002,
                                        kNaN, -kInf, 0.0};

// One pair kind: the two given properties and the values to combine.
struct PairKind {
    const char* name;
    int given1;
    std::vector<double> values1;
    int given2;
    std::vector<double> values2;
};

// Each kind of pair with ordinary values, values the engine finds no state
// for and values the library refuses.
const PairKind kKinds[] = {
    {"DB-RH", VAPCORE_DB, {-30.0, 0.0, 25.0, 45.0, 500.0, kNaN}, VAPCORE_RH, {0.0, 50.0, 100.0, 100.5, -1.0}},
    {"DP-DB", VAPCORE_DP, {-40.0, -5.0, 12.0, 30.0, 95.0, kInf}, VAPCORE_DB, {-10.0, 20.0, 35.0, 1e300}},
    {"DB-AH", VAPCORE_DB, {-20.0, 20.0, 40.0}, VAPCORE_AH, {0.0, 0.004, 0.02, 1.45, 2.0, -0.001}},
    {"EN-SV", VAPCORE_EN, {10.0, 50.0, 90.0}, VAPCORE_SV, {0.8, 0.86, 0.95}},
    {"RH-WB", VAPCORE_RH, {20.0, 80.0, 120.0}, VAPCORE_WB, {-5.0, 15.0, 25.0}},
};

// Per-element states and codes, plus the count of successes the call returns.
struct Outcome {
    std::vector<VapcoreState> states;
    std::vector<int> results;
    long succeeded;
};

Outcome callAt(const PairKind& kind, const Column& c, int units, int properties)
{
    // The array call takes its count as long.
    const long count = static_cast<long>(c.values1.size());
    // Results start at 99, a value no call is expected to give, so any element left unwritten
    // fails the comparison.
    Outcome out{std::vector<VapcoreState>(c.values1.size()), std::vector<int>(c.values1.size(), 99), 0};
    out.succeeded = vapcore_states_at(kind.given1, c.values1.data(), kind.given2, c.values2.data(),
                                      c.pressures.data(), count, units, properties, out.states.data(),
                                      out.results.data());
    return out;
}

// Each array element must equal one vapcore_state call with that element's values and pressure, in
// both unit systems.
TEST(StatesAtPressures, EachStateIsTheSingleCallAtItsPressure)
{
    for (const PairKind& kind : kKinds) {
        const Column c = everyCombination(kind.values1, kind.values2, kPressures);
        for (int units : {VAPCORE_SI, VAPCORE_MKS}) {
            SCOPED_TRACE(std::string(kind.name) + (units == VAPCORE_SI ? " SI" : " MKS"));
            const Outcome out = callAt(kind, c, units, VAPCORE_ALL_PROPERTIES);
            long succeeded = 0;
            for (std::size_t i = 0; i < c.values1.size(); ++i) {
                SCOPED_TRACE(i);
                VapcoreState one{};
                // The single call at this element's own pressure is the reference.
                const int code = vapcore_state(kind.given1, c.values1[i], kind.given2, c.values2[i], units,
                                               c.pressures[i], &one);
                EXPECT_EQ(out.results[i], code);
                EXPECT_TRUE(sameBits(out.states[i], one));
                succeeded += code == VAPCORE_OK;
            }
            // The returned count must equal the successes counted here. Each kind must hold some
            // successes and some refusals, so both paths are tested.
            EXPECT_EQ(out.succeeded, succeeded);
            EXPECT_GT(succeeded, 0);
            EXPECT_LT(succeeded, static_cast<long>(c.values1.size()));
        }
    }
}

// The same dry bulbs and humidities at two pressures give two states, each
// the engine's own at its pressure: the pressure really reaches the engine.
TEST(StatesAtPressures, ThePressureOfEachStateReachesTheEngine)
{
    // The same inputs differ only in pressure.
    const double db[] = {25.0, 25.0};
    const double rh[] = {50.0, 50.0};
    const double pressures[] = {760.0, 600.0};
    VapcoreState states[2];
    int results[2];
    ASSERT_EQ(vapcore_states_at(VAPCORE_DB, db, VAPCORE_RH, rh, pressures, 2, VAPCORE_MKS, VAPCORE_ALL_PROPERTIES,
                                states, results),
              2);
    for (int i = 0; i < 2; ++i) {
        // The engine is built at each element's pressure, and the array's AH must match it bit for
        // bit.
        HygrelClass engine(pressures[i]);
        double d = db[i], r = rh[i], ah = 0.0;
        ASSERT_EQ(engine.F_DBRH2AH(d, r, ah), 1);
        EXPECT_TRUE(sameBits(states[i].AH, ah));
    }
    // At the same RH, lower total pressure means more water per kg of dry air: 760/600 is about
    // 1.27.
    EXPECT_GT(states[1].AH, states[0].AH * 1.2);
}

// Which members a set asks for, and each member's bit.
TEST(StatesAtPressures, OnlyTheMembersAskedForHaveTheCompleteStatesBits)
{
    for (const PairKind& kind : kKinds) {
        // 1200 lies above the 1100 end of kPressures' range, so its states are refused in both
        // calls.
        const Column c = everyCombination(kind.values1, kind.values2, {760.0, 400.0, 1200.0});
        // Every non-empty set of members up to the full set.
        for (int properties = 1; properties <= VAPCORE_ALL_PROPERTIES; ++properties) {
            SCOPED_TRACE(std::string(kind.name) + " properties " + std::to_string(properties));
            const Outcome complete = callAt(kind, c, VAPCORE_SI, VAPCORE_ALL_PROPERTIES);
            const Outcome asked = callAt(kind, c, VAPCORE_SI, properties);
            // When WB or DP is not asked for, its search is not run, so a pair that fails only in
            // that search can still succeed.
            const bool searchesSkipped = (properties & VAPCORE_PROPERTY_BIT(VAPCORE_WB)) == 0 ||
                                         (properties & VAPCORE_PROPERTY_BIT(VAPCORE_DP)) == 0;
            for (std::size_t i = 0; i < c.values1.size(); ++i) {
                SCOPED_TRACE(i);
                const int code = complete.results[i];
                // The asked-for call may succeed where the complete call failed, but only with
                // NO_STATE and only when a search was skipped.
                if (code != VAPCORE_OK && asked.results[i] == VAPCORE_OK) {
                    // Only a skipped search can have refused the complete state.
                    EXPECT_EQ(code, VAPCORE_NO_STATE);
                    EXPECT_TRUE(searchesSkipped);
                } else {
                    // Otherwise both calls must give the same code.
                    ASSERT_EQ(asked.results[i], code);
                }
                if (asked.results[i] != VAPCORE_OK) {
                    // A refused element is all NaN whatever was asked.
                    EXPECT_TRUE(allNaN(asked.states[i]));
                    continue;
                }
                const auto whole = members(complete.states[i]);
                const auto part = members(asked.states[i]);
                for (int p = 0; p < 7; ++p) {
                    // A member not asked for stays NaN.
                    if ((properties & VAPCORE_PROPERTY_BIT(p)) == 0) {
                        EXPECT_TRUE(std::isnan(part[p])) << "member " << p;
                    } else if (code == VAPCORE_OK) {
                        EXPECT_TRUE(sameBits(part[p], whole[p])) << "member " << p;
                    }
                }
            }
        }
    }
}

// A humidity in the dew point's gap (1.4015716 to 10000 kg/kg) has no dew
// point, so no complete state; its wet bulb alone is the engine's.
TEST(StatesAtPressures, AWetBulbAloneNeedsNoDewPoint)
{
    const double db[] = {20.0};
    const double ah[] = {1.45};
    const double pressure[] = {760.0};
    VapcoreState state{};
    int result = 0;
    // The complete state is refused, because it would need the missing dew point.
    EXPECT_EQ(vapcore_state(VAPCORE_DB, 20.0, VAPCORE_AH, 1.45, VAPCORE_MKS, 760.0, &state), VAPCORE_NO_STATE);
    // Asking for the wet bulb alone skips the dew-point search and succeeds.
    ASSERT_EQ(vapcore_states_at(VAPCORE_DB, db, VAPCORE_AH, ah, pressure, 1, VAPCORE_MKS,
                                VAPCORE_PROPERTY_BIT(VAPCORE_WB), &state, &result),
              1);
    HygrelClass engine;
    double d = 20.0, a = 1.45, wb = 0.0;
    ASSERT_EQ(engine.F_DBAH2WB(d, a, wb), 1);
    EXPECT_TRUE(sameBits(state.WB, wb));
    // Members not asked for, here DP and DB, stay NaN.
    EXPECT_TRUE(std::isnan(state.DP) && std::isnan(state.DB));
}

TEST(StatesAtPressures, SharedRefusalsAndEmptyCalls)
{
    const double first[] = {20.0, 25.0, 30.0};
    const double second[] = {50.0, 60.0, 70.0};
    const double pressures[] = {760.0, 700.0, 650.0};
    // Refusals that apply to the whole call: each element gets the same code and NaN, and 0 is
    // returned. An EN-WB pair, an AH-DP pair even when only WB is asked for, and each of these
    // property masks are all refused.
    const struct {
        int given1, given2, properties, code;
    } shared[] = {
        {VAPCORE_EN, VAPCORE_WB, VAPCORE_ALL_PROPERTIES, VAPCORE_BAD_PAIR},
        {VAPCORE_AH, VAPCORE_DP, VAPCORE_PROPERTY_BIT(VAPCORE_WB), VAPCORE_BAD_PAIR},
        {VAPCORE_DB, VAPCORE_RH, 0, VAPCORE_BAD_VALUE},
        {VAPCORE_DB, VAPCORE_RH, 0x80, VAPCORE_BAD_VALUE},
        {VAPCORE_DB, VAPCORE_RH, VAPCORE_ALL_PROPERTIES | 0x100, VAPCORE_BAD_VALUE},
        {VAPCORE_DB, VAPCORE_RH, -1, VAPCORE_BAD_VALUE},
    };
    for (const auto& s : shared) {
        SCOPED_TRACE(s.properties);
        VapcoreState states[3];
        int results[3] = {0, 0, 0};
        EXPECT_EQ(vapcore_states_at(s.given1, first, s.given2, second, pressures, 3, VAPCORE_MKS, s.properties,
                                    states, results),
                  0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(results[i], s.code);
            EXPECT_TRUE(allNaN(states[i]));
        }
    }
    // Filled with 1s so that any write would show.
    VapcoreState untouched{1, 1, 1, 1, 1, 1, 1};
    int code = 7;
    const int all = VAPCORE_ALL_PROPERTIES;
    // A zero count, a null input or pressure array, or a null state or result array each return 0
    // and write nothing.
    EXPECT_EQ(vapcore_states_at(VAPCORE_DB, first, VAPCORE_RH, second, pressures, 0, 0, all, &untouched, &code), 0);
    EXPECT_EQ(vapcore_states_at(VAPCORE_DB, first, VAPCORE_RH, second, nullptr, 1, 0, all, &untouched, &code), 0);
    EXPECT_EQ(vapcore_states_at(VAPCORE_DB, nullptr, VAPCORE_RH, second, pressures, 1, 0, all, &untouched, &code),
              0);
    EXPECT_EQ(vapcore_states_at(VAPCORE_DB, first, VAPCORE_RH, second, pressures, 1, 0, all, nullptr, &code), 0);
    EXPECT_EQ(vapcore_states_at(VAPCORE_DB, first, VAPCORE_RH, second, pressures, 1, 0, all, &untouched, nullptr),
              0);
    // The code and the state keep their earlier values.
    EXPECT_EQ(code, 7);
    EXPECT_EQ(untouched.DB, 1.0);
}

TEST(StatesAtPressures, KilopascalArraysAreConvertedAsSinglePressures)
{
    // Includes zero, a negative value, NaN and infinity, which must convert exactly as single
    // calls do.
    std::vector<double> kpa = {101.325, 40.0, 146.65, 87.123456789, 0.0, -3.0, kNaN, kInf};
    // Starts at -1 so an unwritten element would fail.
    std::vector<double> mmhg(kpa.size(), -1.0);
    vapcore_mmhg_from_kpa_array(kpa.data(), static_cast<long>(kpa.size()), mmhg.data());
    for (std::size_t i = 0; i < kpa.size(); ++i)
        EXPECT_TRUE(sameBits(mmhg[i], vapcore_mmhg_from_kpa(kpa[i]))) << kpa[i];
    // 101.325 kPa converts to exactly 760 mmHg.
    EXPECT_EQ(mmhg[0], 760.0);
    std::vector<double> inPlace = kpa;
    // The input buffer also serves as the output; the results must be the same as with a separate
    // output.
    vapcore_mmhg_from_kpa_array(inPlace.data(), static_cast<long>(inPlace.size()), inPlace.data());
    for (std::size_t i = 0; i < kpa.size(); ++i)
        EXPECT_TRUE(sameBits(inPlace[i], mmhg[i]));
    // A null input or a negative count writes nothing, so mmhg[0] keeps its 760.
    vapcore_mmhg_from_kpa_array(nullptr, 3, mmhg.data());
    vapcore_mmhg_from_kpa_array(kpa.data(), -1, mmhg.data());
    EXPECT_EQ(mmhg[0], 760.0);
}

} // namespace
