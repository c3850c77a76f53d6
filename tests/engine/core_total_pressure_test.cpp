// The engine built for air at another total pressure: the humidity,
// enthalpy and volume of 25 degC, 50 % air at 300, 600, 626.4815 (83.524 kPa,
// 1600 m), 760 and 1100 mmHg against values worked out by hand from the
// saturation pressure (23.7762 mmHg at 25 degC, which does not depend on the
// total pressure):
//   X = 0.621936 pw / (P - pw),  pw = 11.8881 mmHg
//   V = (29.27 + 47.06 X) (273.15 + 25) / (P * 10000 / 735.5593)
//   H = 0.24 * 25 + (597.5 + 0.441 * 25) X
#include "HygrelClass.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct PressureCase {
    double mmHg;
    double x;  // kg/kg'
    double v;  // m3/kg
    double h;  // kcal/kg
};

const PressureCase kCases[] = {
    {300.0, 0.0256624, 2.22799, 21.6162},
    {600.0, 0.0125718, 1.09148, 13.6503},
    {83.524 * 760.0 / 101.325, 0.0120301, 1.04445, 13.3206},
    {760.0, 0.0098831, 0.85804, 12.0141},
    {1100.0, 0.0067949, 0.58993, 10.1349},
};

struct State {
    double db = 25.0, rh = 50.0, ah = 0.0, en = 0.0, sv = 0.0, wb = 0.0, dp = 0.0;
};

State DbRh(HygrelClass& engine)
{
    State s;
    EXPECT_EQ(engine.C_DBRH(s.db, s.rh, s.ah, s.en, s.sv, s.wb, s.dp), 1);
    return s;
}

TEST(TotalPressure, TwentyFiveDegreesFiftyPercentAtEachPressure)
{
    HygrelClass standard;
    const State atSeaLevel = DbRh(standard);
    double previousWetBulb = -1e9;
    for (const PressureCase& c : kCases) {
        SCOPED_TRACE(c.mmHg);
        HygrelClass engine(c.mmHg);
        EXPECT_EQ(engine.PTotal, c.mmHg);
        EXPECT_EQ(engine.PStandard, 760.0);
        const State s = DbRh(engine);
        EXPECT_NEAR(s.ah, c.x, 5e-8);
        EXPECT_NEAR(s.sv, c.v, 5e-6);
        EXPECT_NEAR(s.en, c.h, 5e-5);
        // The dew point is the saturation temperature of the vapour's own
        // pressure, the same at every total pressure.
        EXPECT_NEAR(s.dp, atSeaLevel.dp, 1e-6);
        // Thinner air evaporates more readily: the wet bulb lies lower.
        EXPECT_GT(s.wb, previousWetBulb);
        previousWetBulb = s.wb;
        // Each relation inverts at the same pressure.
        double ah = 0.0, wb = s.wb, db = 25.0;
        ASSERT_EQ(engine.F_DBWB2AH(db, wb, ah), 1);
        EXPECT_NEAR(ah, s.ah, 1e-5);
        double rh = 0.0, x = s.ah;
        ASSERT_EQ(engine.F_DBAH2RH(db, x, rh), 1);
        EXPECT_NEAR(rh, 50.0, 1e-9);
    }
}

// The figure: at 1600 m the same air holds about 22 % more water
// per kilogram of dry air than at sea level.
TEST(TotalPressure, SixteenHundredMetresHoldsAboutTwentyTwoPercentMoreWater)
{
    HygrelClass seaLevel, altitude(83.524 * 760.0 / 101.325);
    const double ratio = DbRh(altitude).ah / DbRh(seaLevel).ah;
    EXPECT_NEAR(ratio, 1.217, 0.001);
}

// The default engine and one built for 760 mmHg give the same bits.
TEST(TotalPressure, SevenSixtyIsTheDefaultBitForBit)
{
    HygrelClass standard, explicit760(760.0);
    const State a = DbRh(standard), b = DbRh(explicit760);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

} // namespace
