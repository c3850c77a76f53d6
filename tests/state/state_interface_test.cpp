// The C state interface: every pair against the engine's complete-state
// method, both unit systems, a dew point as given, the refused pairs, values
// and pressures, other pressures, and arrays and threads giving exactly the
// single call's states.
#include "HygrelClass.h"
#include "vapcore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Every expected state that engineState builds defaults to this pressure, so the engine and the
// interface are compared at the same pressure unless a test passes another.
constexpr double kStandard = VAPCORE_STANDARD_PRESSURE_MMHG;
constexpr double kKJPerKcal = 4.1868000030517578125; // 4.1868 in single precision

using Method = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);

// The seven members in state-vector order.
std::vector<double> members(const VapcoreState& s) { return {s.DB, s.RH, s.AH, s.EN, s.SV, s.WB, s.DP}; }

// Bit for bit, NaN included.
::testing::AssertionResult sameBits(const VapcoreState& a, const VapcoreState& b)
{
    // Both vectors come from members(), so they always hold seven values and the same index names
    // the same member in each.
    const auto x = members(a);
    const auto y = members(b);
    // Comparing the 64-bit patterns makes a NaN equal to a NaN with the same bits and tells -0.0
    // from 0.0, neither of which operator== would do.
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::bit_cast<std::uint64_t>(x[i]) != std::bit_cast<std::uint64_t>(y[i]))
            return ::testing::AssertionFailure() << "member " << i << ": " << x[i] << " against " << y[i];
    return ::testing::AssertionSuccess();
}

// On every failure the interface writes NaN into all seven members, so starting from a finite fill
// and finding all NaN proves that each member was written.
bool allNaN(const VapcoreState& s)
{
    for (double v : members(s))
        if (!std::isnan(v))
            return false;
    return true;
}

// Tests fill the output with a value such as -99, 1 or 7 beforehand so a member the call leaves
// alone shows up as a mismatch.
VapcoreState filledWith(double v) { return VapcoreState{v, v, v, v, v, v, v}; }

// The engine's own complete-state method on a fresh engine at `pressure`,
// the given values in their places of the state vector.
VapcoreState engineState(Method method, int place1, double value1, int place2, double value2,
                         double pressure = kStandard)
{
    // Building the engine at the requested pressure mirrors the interface, which is expected to
    // use an engine at the caller's pressure.
    HygrelClass engine(pressure);
    // Zero-initialised, so the five places not given start at 0.0; the method fills all seven
    // through its reference parameters.
    double v[7] = {};
    v[place1] = value1;
    v[place2] = value2;
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void; a result of 1 is the engine's success.
    EXPECT_EQ((engine.*method)(v[0], v[1], v[2], v[3], v[4], v[5], v[6]), 1);
    return VapcoreState{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

// The 20 degC / 50 % state, MKS.
constexpr double kDB = 20.0, kRH = 50.0, kAH = 0.007263032, kEN = 9.203721, kSV = 0.8401538, kWB = 13.78012;

// given1 and given2 serve twice: as indices into the engine's state vector in engineState and as
// the property codes passed to vapcore_state.
struct PairCase {
    const char* name;
    Method method;
    int given1;
    double value1;
    int given2;
    double value2;
};

// The 14 rows are the pairs of DB, RH, AH, EN, WB and SV, with only EN with WB left out, and that
// pair is refused below; every value belongs to the same 20 degC / 50 % state.
const PairCase kPairs[] = {
    {"DBRH", &HygrelClass::C_DBRH, VAPCORE_DB, kDB, VAPCORE_RH, kRH},
    {"DBAH", &HygrelClass::C_DBAH, VAPCORE_DB, kDB, VAPCORE_AH, kAH},
    {"DBEN", &HygrelClass::C_DBEN, VAPCORE_DB, kDB, VAPCORE_EN, kEN},
    {"DBWB", &HygrelClass::C_DBWB, VAPCORE_DB, kDB, VAPCORE_WB, kWB},
    {"DBSV", &HygrelClass::C_DBSV, VAPCORE_DB, kDB, VAPCORE_SV, kSV},
    {"RHAH", &HygrelClass::C_RHAH, VAPCORE_RH, kRH, VAPCORE_AH, kAH},
    {"RHEN", &HygrelClass::C_RHEN, VAPCORE_RH, kRH, VAPCORE_EN, kEN},
    {"RHWB", &HygrelClass::C_RHWB, VAPCORE_RH, kRH, VAPCORE_WB, kWB},
    {"RHSV", &HygrelClass::C_RHSV, VAPCORE_RH, kRH, VAPCORE_SV, kSV},
    {"AHEN", &HygrelClass::C_AHEN, VAPCORE_AH, kAH, VAPCORE_EN, kEN},
    {"AHWB", &HygrelClass::C_AHWB, VAPCORE_AH, kAH, VAPCORE_WB, kWB},
    {"AHSV", &HygrelClass::C_AHSV, VAPCORE_AH, kAH, VAPCORE_SV, kSV},
    {"ENSV", &HygrelClass::C_ENSV, VAPCORE_EN, kEN, VAPCORE_SV, kSV},
    {"WBSV", &HygrelClass::C_WBSV, VAPCORE_WB, kWB, VAPCORE_SV, kSV},
};

TEST(StateInterface, EveryPairGivesItsEngineMethodsStateInEitherOrder)
{
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.name);
        // The reference comes straight from the engine method, so any rounding the interface adds
        // or loses breaks the bitwise match.
        const VapcoreState expected = engineState(c.method, c.given1, c.value1, c.given2, c.value2);
        // The -99 fill makes any member that vapcore_state leaves unwritten differ from the
        // engine's value.
        VapcoreState state = filledWith(-99.0);
        ASSERT_EQ(vapcore_state(c.given1, c.value1, c.given2, c.value2, VAPCORE_MKS, kStandard, &state), VAPCORE_OK);
        EXPECT_TRUE(sameBits(state, expected));
        // The reversed order must give the very same bits, so the interface has to map both orders
        // of a pair to one engine method with the values in their places.
        VapcoreState swapped = filledWith(-99.0);
        ASSERT_EQ(vapcore_state(c.given2, c.value2, c.given1, c.value1, VAPCORE_MKS, kStandard, &swapped),
                  VAPCORE_OK);
        EXPECT_TRUE(sameBits(swapped, expected));
        // Every member is a figure of the 20 degC / 50 % state.
        EXPECT_NEAR(state.DB, 20.0, 0.003);
        EXPECT_NEAR(state.RH, 50.0, 0.05);
        EXPECT_NEAR(state.DP, 9.273653, 0.012);
    }
}

// In SI units only the enthalpy differs: the engine's kcal/kg times 4.1868
// held in single precision, as the window shows it.
TEST(StateInterface, SiUnitsShowTheEnthalpyInKJPerKg)
{
    for (const PairCase& c : kPairs) {
        // Pairs with a given enthalpy are skipped because under SI that input is itself read in
        // kJ/kg, which changes the engine's inputs as well as its output; the next test covers
        // them.
        if (c.given1 == VAPCORE_EN || c.given2 == VAPCORE_EN)
            continue;
        SCOPED_TRACE(c.name);
        VapcoreState mks{}, si{};
        ASSERT_EQ(vapcore_state(c.given1, c.value1, c.given2, c.value2, VAPCORE_MKS, kStandard, &mks), VAPCORE_OK);
        ASSERT_EQ(vapcore_state(c.given1, c.value1, c.given2, c.value2, VAPCORE_SI, kStandard, &si), VAPCORE_OK);
        VapcoreState expected = mks;
        // Only EN changes; the product must round exactly as the interface's does for the bitwise
        // check to pass.
        expected.EN = mks.EN * kKJPerKcal;
        EXPECT_TRUE(sameBits(si, expected));
    }
    VapcoreState s{};
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 20.0, VAPCORE_RH, 50.0, VAPCORE_SI, kStandard, &s), VAPCORE_OK);
    // 9.203721 kcal/kg times 4.1868 is about 38.53414, the SI figure for the 20 degC / 50 % state.
    EXPECT_NEAR(s.EN, 38.53414, 0.5e-5);
    // Any other unit code is kcal/kg, as the engine's unit mode.
    VapcoreState mks{}, other{};
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 20.0, VAPCORE_RH, 50.0, VAPCORE_MKS, kStandard, &mks), VAPCORE_OK);
    // 2 is used here as a unit code that is neither VAPCORE_MKS nor VAPCORE_SI, and it must give
    // the MKS state bit for bit.
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 20.0, VAPCORE_RH, 50.0, 2, kStandard, &other), VAPCORE_OK);
    EXPECT_TRUE(sameBits(other, mks));
    EXPECT_NEAR(mks.EN, 9.203721, 0.5e-6);
}

// A given enthalpy in kJ/kg reaches the engine as the window reads a typed
// one: times the reciprocal of 4.1868 in extended precision.
TEST(StateInterface, GivenEnthalpyInKJPerKgIsReadAsTheWindowReadsIt)
{
    // 41.868 kJ/kg is 10 kcal/kg, and 38.53414 is the 20 degC / 50 % enthalpy; the others are
    // plain round figures.
    const double kj[] = {41.868, 38.53414, 30.0, 100.0};
    for (double given : kj) {
        SCOPED_TRACE(given);
        // The product is formed in long double and only then rounded to double, so the expected
        // kcal/kg input matches the interface's to the last bit.
        const double kcal = static_cast<double>(static_cast<long double>(given) * 0.23884589645340120605L);
        // The engine receives kcal/kg, so the expected state is built in kcal/kg and only its EN
        // member is scaled back to kJ/kg.
        VapcoreState expected = engineState(&HygrelClass::C_DBEN, VAPCORE_DB, 25.0, VAPCORE_EN, kcal);
        expected.EN = expected.EN * kKJPerKcal;
        VapcoreState si{};
        // Enthalpy is given first here, which also checks that the swapped order is converted the
        // same way.
        ASSERT_EQ(vapcore_state(VAPCORE_EN, given, VAPCORE_DB, 25.0, VAPCORE_SI, kStandard, &si), VAPCORE_OK);
        EXPECT_TRUE(sameBits(si, expected));
    }
    VapcoreState back{};
    // Round trip: the SI enthalpy of the 20 degC / 50 % state, given back with DB 20, recovers RH
    // of 50 within 0.5e-4.
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 20.0, VAPCORE_EN, 38.53414, VAPCORE_SI, kStandard, &back), VAPCORE_OK);
    EXPECT_NEAR(back.RH, 50.0, 0.5e-4);
}

// A dew point stands in for the humidity of air saturated at it; the state
// holds the dew point derived back from that humidity.
TEST(StateInterface, DewPointGivesTheHumidityOfSaturatedAir)
{
    // Each row pairs the dew point with another property and names the AH method of that pair,
    // because the interface stands the dew point in for absolute humidity.
    const struct {
        int other;
        double value;
        Method method;
        double dp;
    } cases[] = {
        {VAPCORE_DB, 25.0, &HygrelClass::C_DBAH, 10.0},
        {VAPCORE_RH, 60.0, &HygrelClass::C_RHAH, 13.86},
        {VAPCORE_EN, 12.0, &HygrelClass::C_AHEN, -5.0},
        {VAPCORE_WB, 18.0, &HygrelClass::C_AHWB, 12.0},
        {VAPCORE_SV, 0.86, &HygrelClass::C_AHSV, 15.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dp);
        // A default engine is the standard-pressure engine (checked in
        // OtherPressuresUseAnEngineAtThatPressure), which matches the kStandard passed to
        // vapcore_state below.
        HygrelClass engine;
        double dp = c.dp, pressure = 0.0, ah = 0.0;
        // F_DB2PWS turns the dew point into a pressure that F_PW2AH turns into the humidity; both
        // report success with 1.
        ASSERT_EQ(engine.F_DB2PWS(dp, pressure), 1);
        ASSERT_EQ(engine.F_PW2AH(pressure, ah), 1);
        const VapcoreState expected = engineState(c.method, c.other, c.value, VAPCORE_AH, ah);
        VapcoreState state{};
        ASSERT_EQ(vapcore_state(VAPCORE_DP, c.dp, c.other, c.value, VAPCORE_MKS, kStandard, &state), VAPCORE_OK);
        EXPECT_TRUE(sameBits(state, expected));
        // DP is derived back from that humidity, so it matches the given dew point only within
        // 1e-7, not bit for bit.
        EXPECT_NEAR(state.DP, c.dp, 1e-7);
    }
}

TEST(StateInterface, RefusesPairsThatAreNotPairs)
{
    // Refused: the same property twice, AH with DP (a dew point already stands for AH), EN with WB
    // in either order, and codes outside the property set, including on only one side.
    const int pairs[][2] = {
        {VAPCORE_DB, VAPCORE_DB}, {VAPCORE_AH, VAPCORE_DP}, {VAPCORE_DP, VAPCORE_AH}, {VAPCORE_DP, VAPCORE_DP},
        {VAPCORE_EN, VAPCORE_WB}, {VAPCORE_WB, VAPCORE_EN}, {-1, VAPCORE_DB},         {VAPCORE_RH, 7},
        {100, 200},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
        // Filled with 1.0 so that allNaN can show the refusal overwrote every member.
        VapcoreState state = filledWith(1.0);
        EXPECT_EQ(vapcore_state(p[0], 10.0, p[1], 0.5, VAPCORE_MKS, kStandard, &state), VAPCORE_BAD_PAIR);
        EXPECT_TRUE(allNaN(state));
    }
}

TEST(StateInterface, RefusesValuesThatAreNotFinite)
{
    // Each non-finite value is tried on the left in MKS and as a dew point on the right in SI.
    const double bad[] = {kNaN, kInf, -kInf};
    for (double value : bad) {
        SCOPED_TRACE(value);
        VapcoreState state = filledWith(1.0);
        EXPECT_EQ(vapcore_state(VAPCORE_DB, value, VAPCORE_RH, 50.0, VAPCORE_MKS, kStandard, &state),
                  VAPCORE_BAD_VALUE);
        EXPECT_TRUE(allNaN(state));
        state = filledWith(1.0);
        EXPECT_EQ(vapcore_state(VAPCORE_DB, 20.0, VAPCORE_DP, value, VAPCORE_SI, kStandard, &state),
                  VAPCORE_BAD_VALUE);
        EXPECT_TRUE(allNaN(state));
    }
    // A null output pointer is reported as a bad value, not a bad pair.
    EXPECT_EQ(vapcore_state(VAPCORE_DB, 20.0, VAPCORE_RH, 50.0, VAPCORE_MKS, kStandard, nullptr), VAPCORE_BAD_VALUE);
}

TEST(StateInterface, RefusesPressuresOutsideItsRange)
{
    const struct {
        double mmHg;
        int code;
    } cases[] = {
        {300.0, VAPCORE_OK},           {1100.0, VAPCORE_OK},           {299.99999999999994, VAPCORE_BAD_PRESSURE},
        {1100.0000000000002, VAPCORE_BAD_PRESSURE}, {0.0, VAPCORE_BAD_PRESSURE}, {-760.0, VAPCORE_BAD_PRESSURE},
        {kNaN, VAPCORE_BAD_PRESSURE},  {kInf, VAPCORE_BAD_PRESSURE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mmHg);
        VapcoreState state = filledWith(1.0);
        EXPECT_EQ(vapcore_state(VAPCORE_DB, 20.0, VAPCORE_RH, 50.0, VAPCORE_MKS, c.mmHg, &state), c.code);
        // A success must leave a finite state and a refusal an all-NaN one.
        EXPECT_EQ(allNaN(state), c.code != VAPCORE_OK);
    }
    // The pair is checked before the pressure, the pressure before the values.
    VapcoreState state{};
    // EN with WB is not a pair, so BAD_PAIR wins although the pressure and a value are NaN as
    // well.
    EXPECT_EQ(vapcore_state(VAPCORE_EN, kNaN, VAPCORE_WB, 1.0, VAPCORE_MKS, kNaN, &state), VAPCORE_BAD_PAIR);
    // With a valid pair, the NaN pressure is reported before the NaN dry bulb.
    EXPECT_EQ(vapcore_state(VAPCORE_DB, kNaN, VAPCORE_WB, 1.0, VAPCORE_MKS, kNaN, &state), VAPCORE_BAD_PRESSURE);
}

// The rules on given values, property by property: what vapcore_check_value
// says of each value, and vapcore_state refusing exactly what it refuses, with
// its code and no state, whichever side of the pair the value stands on.
TEST(GivenValueRules, EachPropertyAcceptsFiniteValuesAndRelativeHumidityFrom0To100)
{
    struct Case {
        double value;
        int rh;    // the verdict for a relative humidity
        int other; // the verdict for any other property
    };
    // -0.0 passes the relative humidity check because it compares equal to 0.0; -5 and anything
    // above 100 are out of range only for RH.
    const Case cases[] = {
        {kNaN, VAPCORE_BAD_VALUE, VAPCORE_BAD_VALUE}, {kInf, VAPCORE_BAD_VALUE, VAPCORE_BAD_VALUE},
        {-kInf, VAPCORE_BAD_VALUE, VAPCORE_BAD_VALUE}, {-5.0, VAPCORE_OUT_OF_RANGE, VAPCORE_OK},
        {-0.0, VAPCORE_OK, VAPCORE_OK},                {0.0, VAPCORE_OK, VAPCORE_OK},
        {100.0, VAPCORE_OK, VAPCORE_OK},               {100.5, VAPCORE_OUT_OF_RANGE, VAPCORE_OK},
        {500.0, VAPCORE_OUT_OF_RANGE, VAPCORE_OK},
    };
    // Walks every property code from VAPCORE_DB to VAPCORE_DP in turn.
    for (int property = VAPCORE_DB; property <= VAPCORE_DP; ++property) {
        // Each property is paired with DB, and DB itself with WB, so every pair tried is one the
        // interface accepts.
        const int partner = property == VAPCORE_DB ? VAPCORE_WB : VAPCORE_DB;
        for (const Case& c : cases) {
            SCOPED_TRACE("property " + std::to_string(property) + " value " + std::to_string(c.value));
            const int verdict = property == VAPCORE_RH ? c.rh : c.other;
            EXPECT_EQ(vapcore_check_value(property, c.value), verdict);
            VapcoreState first = filledWith(1.0), second = filledWith(1.0);
            const int code1 = vapcore_state(property, c.value, partner, 15.0, VAPCORE_SI, kStandard, &first);
            const int code2 = vapcore_state(partner, 15.0, property, c.value, VAPCORE_SI, kStandard, &second);
            // The verdict must not depend on which side of the pair the value stands.
            EXPECT_EQ(code1, code2);
            if (verdict != VAPCORE_OK) {
                EXPECT_EQ(code1, verdict);
                EXPECT_TRUE(allNaN(first));
                EXPECT_TRUE(allNaN(second));
            } else {
                // An accepted value can still give no state in the engine, e.g. a DB of -5 paired
                // with a WB of 15, so NO_STATE is allowed as well.
                EXPECT_TRUE(code1 == VAPCORE_OK || code1 == VAPCORE_NO_STATE) << code1;
            }
        }
    }
    EXPECT_EQ(vapcore_check_value(-1, 1.0), VAPCORE_BAD_PAIR);
    EXPECT_EQ(vapcore_check_value(7, 1.0), VAPCORE_BAD_PAIR);
    // An unknown property is reported even when the value is NaN, so the property is checked
    // before the value.
    EXPECT_EQ(vapcore_check_value(7, kNaN), VAPCORE_BAD_PAIR);
}

TEST(GivenValueRules, TotalPressuresFrom300To1100MmHg)
{
    const struct {
        double mmHg;
        int code;
    } cases[] = {
        {299.99, VAPCORE_BAD_PRESSURE}, {300.0, VAPCORE_OK},   {1100.0, VAPCORE_OK},
        {1100.01, VAPCORE_BAD_PRESSURE}, {kNaN, VAPCORE_BAD_PRESSURE}, {-kInf, VAPCORE_BAD_PRESSURE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mmHg);
        // The standalone check and vapcore_state must agree on every case.
        EXPECT_EQ(vapcore_check_pressure(c.mmHg), c.code);
        VapcoreState state = filledWith(1.0);
        EXPECT_EQ(vapcore_state(VAPCORE_DB, 20.0, VAPCORE_RH, 50.0, VAPCORE_MKS, c.mmHg, &state), c.code);
        EXPECT_EQ(allNaN(state), c.code != VAPCORE_OK);
    }
}

// The ranges a caller can ask for are the ones the checks apply: their ends
// are accepted and the next double beyond each end is refused.
TEST(GivenValueRules, TheRangesTellWhatTheChecksAccept)
{
    for (int property = VAPCORE_DB; property <= VAPCORE_DP; ++property) {
        SCOPED_TRACE(property);
        // Starting with lowest above highest shows that the call wrote both.
        double lowest = 1.0, highest = -1.0;
        ASSERT_EQ(vapcore_value_range(property, &lowest, &highest), VAPCORE_OK);
        if (property == VAPCORE_RH) {
            EXPECT_EQ(lowest, 0.0);
            EXPECT_EQ(highest, 100.0);
        } else {
            // Every property but RH is unbounded; its only limit is finiteness.
            EXPECT_EQ(lowest, -kInf);
            EXPECT_EQ(highest, kInf);
        }
        for (double end : {lowest, highest}) {
            // An infinite end is skipped: nextafter beyond infinity stays infinite, which is a bad
            // value rather than out of range.
            if (!std::isfinite(end))
                continue;
            EXPECT_EQ(vapcore_check_value(property, end), VAPCORE_OK);
            // For RH this is the smallest negative subnormal below 0 and the next double above
            // 100.
            const double beyond = std::nextafter(end, end == lowest ? -kInf : kInf);
            EXPECT_EQ(vapcore_check_value(property, beyond), VAPCORE_OUT_OF_RANGE);
        }
    }
    double lowest = 1.0, highest = 2.0;
    // An unknown property leaves both outputs as they were.
    EXPECT_EQ(vapcore_value_range(7, &lowest, &highest), VAPCORE_BAD_PAIR);
    EXPECT_EQ(lowest, 1.0);
    EXPECT_EQ(highest, 2.0);
    // Either output may be null; the other is still written.
    EXPECT_EQ(vapcore_value_range(VAPCORE_RH, nullptr, &highest), VAPCORE_OK);
    EXPECT_EQ(highest, 100.0);

    vapcore_pressure_range(&lowest, &highest);
    EXPECT_EQ(lowest, VAPCORE_LOWEST_PRESSURE_MMHG);
    EXPECT_EQ(highest, VAPCORE_HIGHEST_PRESSURE_MMHG);
    // nextafter toward 0 gives the double just below the floor; the ceiling is stepped up toward
    // infinity.
    EXPECT_EQ(vapcore_check_pressure(std::nextafter(lowest, 0.0)), VAPCORE_BAD_PRESSURE);
    EXPECT_EQ(vapcore_check_pressure(std::nextafter(highest, kInf)), VAPCORE_BAD_PRESSURE);
    // Both outputs null is accepted; there is no result to check, only that the call returns.
    vapcore_pressure_range(nullptr, nullptr);
}

// A failing engine method leaves a half-filled state vector behind; the
// interface shows none of it.
TEST(StateInterface, EngineFailureGivesNoStateAndNoHalfFilledState)
{
    const struct {
        const char* name;
        int given1;
        double value1;
        int given2;
        double value2;
    } cases[] = {
        {"saturated air with an impossible humidity", VAPCORE_RH, 100.0, VAPCORE_AH, 2.0},
        {"an enthalpy too low for the dry bulb", VAPCORE_DB, 50.0, VAPCORE_EN, 10.0},
        {"a dew point without a saturation pressure", VAPCORE_DB, 20.0, VAPCORE_DP, 400.0},
        {"a volume the search cannot reach", VAPCORE_SV, 400.0, VAPCORE_EN, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VapcoreState state = filledWith(1.0);
        EXPECT_EQ(vapcore_state(c.given1, c.value1, c.given2, c.value2, VAPCORE_MKS, kStandard, &state),
                  VAPCORE_NO_STATE);
        EXPECT_TRUE(allNaN(state));
    }
}

TEST(StateInterface, OtherPressuresUseAnEngineAtThatPressure)
{
    for (double mmHg : {kStandard, 600.0, 1013.25}) {
        SCOPED_TRACE(mmHg);
        const VapcoreState expected = engineState(&HygrelClass::C_DBRH, VAPCORE_DB, 25.0, VAPCORE_RH, 50.0, mmHg);
        VapcoreState state{};
        ASSERT_EQ(vapcore_state(VAPCORE_DB, 25.0, VAPCORE_RH, 50.0, VAPCORE_MKS, mmHg, &state), VAPCORE_OK);
        EXPECT_TRUE(sameBits(state, expected));
    }
    // Standard air is the default engine's, bit for bit.
    HygrelClass standard;
    double v[7] = {25.0, 50.0, 0, 0, 0, 0, 0};
    ASSERT_EQ(standard.C_DBRH(v[0], v[1], v[2], v[3], v[4], v[5], v[6]), 1);
    VapcoreState state{};
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 25.0, VAPCORE_RH, 50.0, VAPCORE_MKS, kStandard, &state), VAPCORE_OK);
    EXPECT_TRUE(sameBits(state, VapcoreState{v[0], v[1], v[2], v[3], v[4], v[5], v[6]}));
    // Thinner air holds more water at the same relative humidity.
    VapcoreState thin{};
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 25.0, VAPCORE_RH, 50.0, VAPCORE_MKS, 600.0, &thin), VAPCORE_OK);
    EXPECT_GT(thin.AH, state.AH * 1.2);
}

TEST(StateInterface, KilopascalsToMillimetresOfMercury)
{
    // 101.325 kPa must map to exactly 760 mmHg, with no rounding error.
    EXPECT_EQ(vapcore_mmhg_from_kpa(101.325), 760.0);
    EXPECT_EQ(vapcore_mmhg_from_kpa(0.0), 0.0);
    EXPECT_NEAR(vapcore_mmhg_from_kpa(100.0), 750.0616827, 1e-7);
    // 40 kPa lands just above the 300 mmHg floor of the pressure range.
    EXPECT_NEAR(vapcore_mmhg_from_kpa(40.0), 300.0246731, 1e-7);
}

// Grids of values in which some states fail: DB from -20 to 60 degC, RH
// from -10 to 110 %, and a few values that are not finite.
struct Grid {
    std::vector<double> first;
    std::vector<double> second;
};

// 24 by 11 gives 264 pairs, entry i*11+j; with DB, i from 0 to 23 gives -20 to 60.5 degC, and with
// RH, j from 0 to 10 gives -10 to 110 %, so some RH values are out of range.
Grid makeGrid(int given1, int given2)
{
    Grid g;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 11; ++j) {
            // One push into each vector per (i, j) keeps the two arrays the same length and
            // aligned entry by entry.
            g.first.push_back(given1 == VAPCORE_DB ? -20.0 + 3.5 * i : 20.0 + 0.25 * i);
            g.second.push_back(given2 == VAPCORE_RH ? -10.0 + 12.0 * j : 5.0 + 2.0 * j);
        }
    // Entry 7 is i 0, j 7 and entry 50 is i 4, j 6, so the grid also holds one NaN first value and
    // one infinite second value, on different entries.
    g.first[7] = kNaN;
    g.second[50] = kInf;
    return g;
}

TEST(StateArrays, EqualTheSingleCallStateByState)
{
    const int pairs[][2] = {{VAPCORE_DB, VAPCORE_RH}, {VAPCORE_DB, VAPCORE_DP}, {VAPCORE_DB, VAPCORE_EN}};
    for (int units : {VAPCORE_MKS, VAPCORE_SI}) {
        for (const auto& p : pairs) {
            SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]) + " units " + std::to_string(units));
            const Grid g = makeGrid(p[0], p[1]);
            const long count = static_cast<long>(g.first.size());
            // The array output starts at -1 and the single output at -2, so a state matches only
            // if both calls wrote all of it.
            std::vector<VapcoreState> states(g.first.size(), filledWith(-1.0));
            std::vector<int> results(g.first.size(), 0);
            const long ok = vapcore_states(p[0], g.first.data(), p[1], g.second.data(), count, units, kStandard,
                                           states.data(), results.data());
            long expectedOk = 0;
            int failures = 0;
            for (long i = 0; i < count; ++i) {
                VapcoreState single = filledWith(-2.0);
                const int code = vapcore_state(p[0], g.first[i], p[1], g.second[i], units, kStandard, &single);
                EXPECT_EQ(results[i], code) << i;
                EXPECT_TRUE(sameBits(states[i], single)) << i;
                // The comparison adds 0 or 1; the array call's return must equal the number of OK
                // results.
                expectedOk += code == VAPCORE_OK;
                failures += code != VAPCORE_OK;
            }
            EXPECT_EQ(ok, expectedOk);
            EXPECT_GT(failures, 1); // the grid holds failures as well as states
            // At least a quarter of the 264 entries, i.e. more than 66, must give a state.
            EXPECT_GT(ok, count / 4);
        }
    }
}

TEST(StateArrays, SharedFailuresAndEmptyCalls)
{
    const double first[] = {20.0, 25.0, 30.0};
    const double second[] = {50.0, 60.0, 70.0};
    VapcoreState states[3] = {filledWith(1.0), filledWith(1.0), filledWith(1.0)};
    int results[3] = {0, 0, 0};
    // EN with WB is refused for every entry, each state set to NaN, and no entry counts as OK.
    EXPECT_EQ(vapcore_states(VAPCORE_EN, first, VAPCORE_WB, second, 3, VAPCORE_MKS, kStandard, states, results), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(results[i], VAPCORE_BAD_PAIR);
        EXPECT_TRUE(allNaN(states[i]));
    }
    // 1200 mmHg lies above the range, so each entry reports a bad pressure.
    EXPECT_EQ(vapcore_states(VAPCORE_DB, first, VAPCORE_RH, second, 3, VAPCORE_MKS, 1200.0, states, results), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(results[i], VAPCORE_BAD_PRESSURE);

    // Nothing to do, or nowhere to put it: nothing is written.
    VapcoreState untouched = filledWith(7.0);
    int code = 42;
    // The same untouched state and code are reused across the five calls, so a write by any of
    // them would show at the end.
    EXPECT_EQ(vapcore_states(VAPCORE_DB, first, VAPCORE_RH, second, 0, VAPCORE_MKS, kStandard, &untouched, &code), 0);
    EXPECT_EQ(vapcore_states(VAPCORE_DB, first, VAPCORE_RH, second, -5, VAPCORE_MKS, kStandard, &untouched, &code),
              0);
    // A null input array, a null result array or a null state array all return 0 without writing.
    EXPECT_EQ(vapcore_states(VAPCORE_DB, nullptr, VAPCORE_RH, second, 1, VAPCORE_MKS, kStandard, &untouched, &code),
              0);
    EXPECT_EQ(vapcore_states(VAPCORE_DB, first, VAPCORE_RH, second, 1, VAPCORE_MKS, kStandard, &untouched, nullptr),
              0);
    EXPECT_EQ(vapcore_states(VAPCORE_DB, first, VAPCORE_RH, second, 1, VAPCORE_MKS, kStandard, nullptr, &code), 0);
    EXPECT_TRUE(sameBits(untouched, filledWith(7.0)));
    EXPECT_EQ(code, 42);
}

// Callers on several threads at once, each with its own pairs, get the
// states a lone caller gets.
TEST(StateThreads, ConcurrentCallersGetTheLoneCallersStates)
{
    std::vector<VapcoreState> expected;
    for (const PairCase& c : kPairs) {
        VapcoreState s{};
        // The expected states come from lone calls at 700 mmHg in SI before any thread starts.
        vapcore_state(c.given1, c.value1, c.given2, c.value2, VAPCORE_SI, 700.0, &s);
        expected.push_back(s);
    }
    constexpr int kThreads = 4;
    // Each thread counts into its own slot, so no two threads write the same int.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (std::size_t k = 0; k < std::size(kPairs); ++k) {
                    // The offset of 5 per thread starts each one at a different pair, e.g. thread
                    // 3 at (0 + 15) % 14 = 1, so different pairs run at the same moment.
                    const std::size_t i = (k + static_cast<std::size_t>(t) * 5) % std::size(kPairs);
                    const PairCase& c = kPairs[i];
                    VapcoreState s{};
                    vapcore_state(c.given1, c.value1, c.given2, c.value2, VAPCORE_SI, 700.0, &s);
                    mismatches[t] += !sameBits(s, expected[i]);
                }
        });
    // All threads are joined before the counts are read.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;

    // Two array calls at once, each itself shared between the cores.
    const Grid g = makeGrid(VAPCORE_DB, VAPCORE_RH);
    const std::size_t n = g.first.size();
    std::vector<VapcoreState> a(n), b(n), lone(n);
    std::vector<int> ra(n), rb(n), rl(n);
    // The reference arrays are filled before the two concurrent calls start, with nothing else
    // running.
    vapcore_states(VAPCORE_DB, g.first.data(), VAPCORE_RH, g.second.data(), static_cast<long>(n), VAPCORE_MKS, 700.0,
                   lone.data(), rl.data());
    // This thread writes only a and ra while the main thread writes b and rb; both only read the
    // grid.
    std::thread other([&] {
        vapcore_states(VAPCORE_DB, g.first.data(), VAPCORE_RH, g.second.data(), static_cast<long>(n), VAPCORE_MKS,
                       700.0, a.data(), ra.data());
    });
    vapcore_states(VAPCORE_DB, g.first.data(), VAPCORE_RH, g.second.data(), static_cast<long>(n), VAPCORE_MKS, 700.0,
                   b.data(), rb.data());
    other.join();
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(sameBits(a[i], lone[i])) << i;
        EXPECT_TRUE(sameBits(b[i], lone[i])) << i;
        EXPECT_EQ(ra[i], rl[i]);
        EXPECT_EQ(rb[i], rl[i]);
    }
}

} // namespace
