// Saturation pressure, vapour pressure and absolute humidity, relative
// humidity, degree of saturation and dew point.
#include "EngineCases.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine_cases::Check;
using engine_cases::kMKS;
using engine_cases::kSentinel;
using engine_cases::kSI;
using engine_cases::matchesFigure;
using engine_cases::Reference;

// The relations are named once so the reference tables below can mix them.
const engine_cases::Relation kPws = ENGINE_RELATION1(F_DB2PWS);
const engine_cases::Relation kPapw = ENGINE_RELATION2(F_PAPW2AH);
const engine_cases::Relation kPw = ENGINE_RELATION1(F_PW2AH);
const engine_cases::Relation kPaah = ENGINE_RELATION2(F_PAAH2PW);
const engine_cases::Relation kDbrh = ENGINE_RELATION2(F_DBRH2AH);
const engine_cases::Relation kDbah2rh = ENGINE_RELATION2(F_DBAH2RH);
const engine_cases::Relation kDbah2rv = ENGINE_RELATION2(F_DBAH2RV);
const engine_cases::Relation kDp = ENGINE_RELATION1(F_AH2DP);

// Saturation humidity, taken as F_DBRH2AH at 100% RH. The mode parameter exists because the SI
// path goes through hPa and can differ in the last bit.
double saturationHumidity(double db, std::int32_t mode = kMKS)
{
    HygrelClass engine;
    engine.Mode = mode;
    double rh = 100.0;
    double ahs = 0.0;
    EXPECT_EQ(engine.F_DBRH2AH(db, rh, ahs), 1);
    return ahs;
}

double humidityAt20And50()
{
    HygrelClass engine;
    double db = 20.0;
    double rh = 50.0;
    double ah = 0.0;
    EXPECT_EQ(engine.F_DBRH2AH(db, rh, ah), 1);
    return ah;
}

// Returns the largest double below x, used to probe just under a formula switch or a domain bound.
double belowOf(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }

// Each SI figure is the MKS one divided by MmHgPerHPa. For example, 17.5458 / 0.75006168 is about
// 23.3925. Mode 2 behaves as MKS.
TEST(SaturationPressure, MatchesReferenceValuesInMmHgAndHPa)
{
    const Reference table[] = {
        {"-10 degC, over ice", kPws, kMKS, -10.0, 0, 1, "1.94936"},
        {"-10 degC, over ice", kPws, kSI, -10.0, 0, 1, "2.59893"},
        {"0 degC", kPws, kMKS, 0.0, 0, 1, "4.58447"},
        {"0 degC", kPws, kSI, 0.0, 0, 1, "6.11213"},
        {"-0.0001 degC", kPws, kMKS, -0.0001, 0, 1, "4.58399"},
        {"20 degC", kPws, kMKS, 20.0, 0, 1, "17.5458"},
        {"20 degC", kPws, kSI, 20.0, 0, 1, "23.3925"},
        {"20 degC, any mode but 1 is mmHg", kPws, 2, 20.0, 0, 1, "17.5458"},
        {"100 degC", kPws, kMKS, 100.0, 0, 1, "760.698"},
        {"100 degC", kPws, kSI, 100.0, 0, 1, "1014.18"},
        {"150 degC", kPws, kMKS, 150.0, 0, 1, "3571.48"},
        {"150 degC", kPws, kSI, 150.0, 0, 1, "4761.59"},
        {"373.9 degC", kPws, kMKS, 373.9, 0, 1, "165401"},
        {"373.9 degC", kPws, kSI, 373.9, 0, 1, "220517"},
    };
    engine_cases::expectReferences(table);
}

// The valid domain lies strictly between absolute zero and 373.946. The double -273.15 lies below
// -T0, so it counts as below absolute zero. At -273.14, 0.01 K above, the result underflows to
// exactly 0 but is still a success.
TEST(SaturationPressure, FailsOutsideAbsoluteZeroToCriticalPointAndUnderflowsToZeroNearAbsoluteZero)
{
    const Reference table[] = {
        {"at the critical point", kPws, kMKS, 373.946, 0, -1, "0", Check::Exact},
        {"at the critical point", kPws, kSI, 373.946, 0, -1, "0", Check::Exact},
        {"just below the critical point", kPws, kMKS, belowOf(373.946), 0, 1, "165494"},
        {"at absolute zero", kPws, kMKS, -273.15, 0, -1, "0", Check::Exact},
        {"below absolute zero", kPws, kMKS, -300.0, 0, -1, "0", Check::Exact},
        {"0.01 K, the exponential underflows", kPws, kMKS, -273.14, 0, 1, "0", Check::Exact},
    };
    engine_cases::expectReferences(table);
}

// Below 0 the ice formula applies. -0.0 compares equal to 0, so it takes the water branch. Just
// below 100 gives 760.705 while 100 gives 760.698, so a different formula takes over at exactly
// 100.
TEST(SaturationPressure, SwitchesFormulaExactlyAtZeroAndAtOneHundred)
{
    const Reference table[] = {
        {"just below 0: ice", kPws, kMKS, belowOf(0.0), 0, 1, "4.58403"},
        {"-0: water, as +0", kPws, kMKS, -0.0, 0, 1, "4.58447"},
        {"just below 100: water", kPws, kMKS, belowOf(100.0), 0, 1, "760.705"},
        {"99.999: water", kPws, kMKS, 99.999, 0, 1, "760.678"},
    };
    engine_cases::expectReferences(table);
}

// The figures follow AH = 0.62193605 * PW / (PA - PW). For example, 0.62193605 * 10 / 750 is about
// 0.00829248. Any PW at or above PA fails with output 0. F_PW2AH uses PTotal, so 1100 hPa (about
// 825 mmHg) fails too.
TEST(HumidityFromPressure, MatchesReferenceValuesAndFailsWhenVapourReachesTotalPressure)
{
    HygrelClass engine;
    // Ten mmHg expressed in hPa, so the SI row must reproduce the MKS humidity.
    const double tenMmHgInHPa = 10.0 / engine.MmHgPerHPa;
    const Reference table[] = {
        {"760, 10", kPapw, kMKS, 760.0, 10.0, 1, "0.00829248"},
        {"1013.25 hPa, 13.3322 hPa", kPapw, kSI, 1013.25, 13.3322, 1, "0.00829246"},
        {"PA = PW", kPapw, kMKS, 760.0, 760.0, -1, "0", Check::Exact},
        {"PA < PW", kPapw, kMKS, 700.0, 760.0, -1, "0", Check::Exact},
        {"PA = PW in hPa", kPapw, kSI, 1013.25, 1013.25, -1, "0", Check::Exact},
        {"10", kPw, kMKS, 10.0, 0, 1, "0.00829248"},
        {"13.33224 hPa", kPw, kSI, tenMmHgInHPa, 0, 1, "0.00829248"},
        {"760", kPw, kMKS, 760.0, 0, -1, "0", Check::Exact},
        {"800", kPw, kMKS, 800.0, 0, -1, "0", Check::Exact},
        {"1100 hPa, above PTotal once converted", kPw, kSI, 1100.0, 0, -1, "0", Check::Exact},
        {"0", kPw, kMKS, 0.0, 0, 1, "0", Check::Exact},
    };
    engine_cases::expectReferences(table);
}

TEST(HumidityFromPressure, TotalPressureIsNeverConvertedInSiMode)
{
    // 1013.25 hPa is a hair below 760 mmHg once converted, so it is still
    // a valid vapour pressure against the unconverted PTotal.
    HygrelClass engine;
    engine.Mode = kSI;
    // 1013.25 * 0.75006168 is about 759.999997 mmHg. That leaves a divisor near 3e-6, hence a
    // humidity above 1e7.
    double pw = 1013.25;
    double ah = kSentinel;
    EXPECT_EQ(engine.F_PW2AH(pw, ah), 1);
    EXPECT_GT(ah, 1e7);
}

// The figures follow PW = PA * AH / (0.62193605 + AH). For example, 760 * 0.01 / 0.62193605 -
// wait, the divisor is 0.63193605, and 760 * 0.01 / 0.63193605 is about 12.0265.
TEST(PressureFromHumidity, MatchesReferenceValuesInMmHgAndHPa)
{
    const Reference table[] = {
        {"760, 0.01", kPaah, kMKS, 760.0, 0.01, 1, "12.0265"},
        {"1013.25 hPa, 0.01", kPaah, kSI, 1013.25, 0.01, 1, "16.0341"},
        {"760, 0", kPaah, kMKS, 760.0, 0.0, 1, "0", Check::Exact},
    };
    engine_cases::expectReferences(table);
}

// Unlike the other failures, this one must leave the sentinel in the output rather than writing 0.
TEST(PressureFromHumidity, ZeroDivisorFailsAndLeavesTheOutputUntouched)
{
    // AH = -MolarMassWater / MolarMassAir makes the divisor exactly 0.
    HygrelClass engine;
    double pa = 760.0;
    double ah = -engine.MolarMassWater / engine.MolarMassAir;
    // Confirms that the divisor really is 0 in double arithmetic before the test relies on it.
    ASSERT_EQ(ah * engine.MolarMassAir + engine.MolarMassWater, 0.0);
    for (const std::int32_t mode : {kMKS, kSI}) {
        engine.Mode = mode;
        double pw = kSentinel;
        EXPECT_EQ(engine.F_PAAH2PW(pa, ah, pw), -1);
        EXPECT_EQ(pw, kSentinel);
    }
}

// Converting a saturation pressure to humidity and back must return it within 1e-12 relative, in
// each mode with its own units.
TEST(PressureFromHumidity, InvertsHumidityFromPressure)
{
    HygrelClass engine;
    for (const std::int32_t mode : {kMKS, kSI}) {
        engine.Mode = mode;
        double pa = mode == kSI ? 1013.25 : 760.0;
        double pw = mode == kSI ? 23.3925 : 17.5458;
        double ah = 0.0;
        double back = 0.0;
        ASSERT_EQ(engine.F_PAPW2AH(pa, pw, ah), 1);
        ASSERT_EQ(engine.F_PAAH2PW(pa, ah, back), 1);
        EXPECT_NEAR(back, pw, 1e-12 * pw);
    }
}

// The same figures hold in both modes because the humidity depends only on a pressure ratio. 120%
// is accepted. Near 100 degC the saturation pressure approaches PTotal and the humidity explodes
// (4345.72 at 99.97). At 100 the saturation pressure is 760.698, which exceeds 760, so the call
// fails.
TEST(HumidityFromRelativeHumidity, MatchesReferenceValuesInBothModes)
{
    std::vector<Reference> table;
    for (const std::int32_t mode : {kMKS, kSI}) {
        const Reference perMode[] = {
            {"20, 50", kDbrh, mode, 20.0, 50.0, 1, "0.00726303"},
            {"20, 100", kDbrh, mode, 20.0, 100.0, 1, "0.0146977"},
            {"0, 100", kDbrh, mode, 0.0, 100.0, 1, "0.00377441"},
            {"-10, 100, over ice", kDbrh, mode, -10.0, 100.0, 1, "0.00159933"},
            {"150, 10", kDbrh, mode, 150.0, 10.0, 1, "0.551378"},
            {"20, 0", kDbrh, mode, 20.0, 0.0, 1, "0", Check::Exact},
            {"20, 120", kDbrh, mode, 20.0, 120.0, 1, "0.0177210"},
            {"99.97, 100", kDbrh, mode, 99.97, 100.0, 1, "4345.72"},
            {"100, 100: PWS above PTotal", kDbrh, mode, 100.0, 100.0, -1, "0", Check::Exact},
            {"400, 50: no saturation pressure", kDbrh, mode, 400.0, 50.0, -1, "0", Check::Exact},
            {"373.9, 0.1", kDbrh, mode, 373.9, 0.1, 1, "0.173006"},
        };
        // Both modes' rows are collected into one table so a single expectReferences call checks
        // them all.
        table.insert(table.end(), std::begin(perMode), std::end(perMode));
    }
    engine_cases::expectReferences(table);
}

// Feeding back the engine's own humidity must give 50.0000. Feeding back the saturation humidity
// must give 100.000.
TEST(RelativeHumidity, MatchesReferenceValuesAndInvertsHumidityFromRelativeHumidity)
{
    const double ah2050 = humidityAt20And50();
    const Reference table[] = {
        {"20, AH(20, 50)", kDbah2rh, kMKS, 20.0, ah2050, 1, "50.0000"},
        {"20, 0.0073", kDbah2rh, kMKS, 20.0, 0.0073, 1, "50.2515"},
        {"20, 0.0073", kDbah2rh, kSI, 20.0, 0.0073, 1, "50.2515"},
        {"20, 0", kDbah2rh, kMKS, 20.0, 0.0, 1, "0", Check::Exact},
        {"-10, 0.001, over ice", kDbah2rh, kMKS, -10.0, 0.001, 1, "62.5862"},
        {"20, AHs(20)", kDbah2rh, kMKS, 20.0, saturationHumidity(20.0), 1, "100.000"},
    };
    engine_cases::expectReferences(table);
}

// On success and on each kind of failure, including division by zero, a zero saturation pressure,
// overflow and NaN, Mode after the call must equal Mode before it. Every failure must write 0.
TEST(RelativeHumidity, RestoresTheCallersModeOnEveryPath)
{
    HygrelClass probe;
    const double zeroDivisor = -probe.MolarMassWater / probe.MolarMassAir;
    struct Path {
        const char* what;
        double db;
        double ah;
        int code;
    };
    const Path paths[] = {
        {"success", 20.0, 0.0073, 1},
        {"saturation pressure fails", 400.0, 0.01, -1},
        {"MolarMassWater / MolarMassAir + AH is 0", 20.0, zeroDivisor, -1},
        {"saturation pressure is 0", -270.0, 0.001, -1},
        {"overflow", 20.0, 1e308, -1},
        {"invalid operation", 20.0, std::numeric_limits<double>::quiet_NaN(), -1},
    };
    for (const Path& p : paths) {
        for (const std::int32_t mode : {kSI, 2, -1}) {
            SCOPED_TRACE(std::string(p.what) + ", Mode " + std::to_string(mode));
            HygrelClass engine;
            engine.Mode = mode;
            double db = p.db;
            double ah = p.ah;
            double rh = kSentinel;
            EXPECT_EQ(engine.F_DBAH2RH(db, ah, rh), p.code);
            EXPECT_EQ(engine.Mode, mode);
            if (p.code < 0) {
                EXPECT_EQ(rh, 0.0);
            }
        }
    }
}

// Exact equality, not nearness: both modes must reach the relative humidity through the same mmHg
// saturation pressure.
TEST(RelativeHumidity, UsesTheSaturationPressureInMmHgWhateverTheMode)
{
    HygrelClass mks;
    HygrelClass si;
    si.Mode = kSI;
    for (const double db : {-10.0, 20.0, 150.0}) {
        double dbIn = db;
        double ah = 0.01;
        double rhMks = 0.0;
        double rhSi = 0.0;
        ASSERT_EQ(mks.F_DBAH2RH(dbIn, ah, rhMks), 1);
        ASSERT_EQ(si.F_DBAH2RH(dbIn, ah, rhSi), 1);
        EXPECT_EQ(rhSi, rhMks);
    }
}

TEST(DegreeOfSaturation, MatchesReferenceValuesAndFailsWithoutSaturationHumidity)
{
    // In SI mode the saturation humidity is reached through hPa and may
    // differ from the MKS one in the last bit; each mode divides by its own.
    const double ahs20 = saturationHumidity(20.0);
    const double ahs20Si = saturationHumidity(20.0, kSI);
    // Dividing by the saturation humidity gives exactly 100. At -270 the saturation humidity is 0,
    // which turns into a failure rather than an infinity.
    const Reference table[] = {
        {"20, AH(20, 50)", kDbah2rv, kMKS, 20.0, humidityAt20And50(), 1, "49.4161"},
        {"20, AHs(20)", kDbah2rv, kMKS, 20.0, ahs20, 1, "100", Check::Exact},
        {"20, AHs(20)", kDbah2rv, kSI, 20.0, ahs20Si, 1, "100", Check::Exact},
        {"100: saturation above PTotal", kDbah2rv, kMKS, 100.0, 0.01, -1, "0", Check::Exact},
        {"400: no saturation pressure", kDbah2rv, kMKS, 400.0, 0.01, -1, "0", Check::Exact},
        {"-270: saturation humidity 0 divides by zero", kDbah2rv, kMKS, -270.0, 0.001, -1, "0", Check::Exact},
    };
    engine_cases::expectReferences(table);
}

TEST(DewPoint, MatchesReferenceValues)
{
    HygrelClass engine;
    // Checks that -T0 is the widened float, so the exact rows below can be written as that
    // literal.
    const double minusT0 = -engine.T0;
    ASSERT_EQ(minusT0, -273.149993896484375);
    // At the saturation humidity of 0 degC the dew point is exactly 0, since the grid includes 0.
    const Reference table[] = {
        {"AH(20, 50)", kDp, kMKS, humidityAt20And50(), 0, 1, "9.27365"},
        {"0.0073", kDp, kMKS, 0.0073, 0, 1, "9.34813"},
        {"0.0073", kDp, kSI, 0.0073, 0, 1, "9.34813"},
        {"0.01", kDp, kMKS, 0.01, 0, 1, "14.0433"},
        {"0.001, frost point", kDp, kMKS, 0.001, 0, 1, "-15.1734"},
        {"AHs(0)", kDp, kMKS, saturationHumidity(0.0), 0, 1, "0", Check::Exact},
        {"1.0", kDp, kMKS, 1.0, 0, 1, "86.9649"},
        {"1.40157", kDp, kMKS, 1.40157, 0, 1, "89.99999"},
        {"10000.5, above the search", kDp, kMKS, 10000.5, 0, 1, "99.99999", Check::Exact},
    };
    engine_cases::expectReferences(table);
}

// Zero, negative humidity, and humidity below the saturation humidity of -200 degC all give
// exactly -T0 with success. Slightly more humidity (1.4e-29) already gives a dew point near -200.
TEST(DewPoint, IsMinusT0BelowMinus200AndForNoHumidity)
{
    const Reference table[] = {
        {"0", kDp, kMKS, 0.0, 0, 1, "-273.149993896484375", Check::Exact},
        {"-0.001", kDp, kMKS, -0.001, 0, 1, "-273.149993896484375", Check::Exact},
        {"1e-29, below AHs(-200)", kDp, kMKS, 1e-29, 0, 1, "-273.149993896484375", Check::Exact},
        {"1.4e-29, above AHs(-200)", kDp, kMKS, 1.4e-29, 0, 1, "-199.993"},
    };
    engine_cases::expectReferences(table);
}

// 1.40157 still finds 89.99999, but these humidities need a dew point above 90 and fail with
// output 0.
TEST(DewPoint, FailsWhenTheSearchStepsPastNinetyDegrees)
{
    const Reference table[] = {
        {"1.4016", kDp, kMKS, 1.4016, 0, -1, "0", Check::Exact},
        {"2", kDp, kMKS, 2.0, 0, -1, "0", Check::Exact},
        {"10000", kDp, kMKS, 10000.0, 0, -1, "0", Check::Exact},
    };
    engine_cases::expectReferences(table);
}

TEST(DewPoint, IsTheLargestGridPointWhoseSaturationHumidityDoesNotExceedTheHumidity)
{
    // The finest step of the search: 10 refined nine times by 0.1.
    double finest = 10.0;
    for (int i = 0; i < 9; ++i)
        finest = finest * 0.1;
    // 10 * 0.1 nine times rounds to 1.0000000000000005e-8, not 1e-8. Pinning it makes dp + finest
    // the next grid point after dp.
    ASSERT_EQ(finest, 1.0000000000000005e-8);

    HygrelClass engine;
    for (const double ah : {0.0005, 0.001, 0.0073, 0.02, 0.5}) {
        SCOPED_TRACE(ah);
        double in = ah;
        double dp = 0.0;
        ASSERT_EQ(engine.F_AH2DP(in, dp), 1);
        // Together with the next check, this brackets the humidity: AHs(dp) <= ah < AHs(dp +
        // finest).
        EXPECT_LE(saturationHumidity(dp), ah);
        EXPECT_GT(saturationHumidity(dp + finest), ah);
    }
}

} // namespace
