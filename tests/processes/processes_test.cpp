// The air processes against their formulas, worked by hand here from the
// complete states vapcore_state gives (to 1e-9 relative), and every refusal
// with its code, its reason and NaN results.
#include "vapcore_processes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Default total pressure for every helper and case below; the altitude cases pass 600, 650 or 700
// mmHg instead.
constexpr double kStandard = VAPCORE_STANDARD_PRESSURE_MMHG;
// Relative tolerance used by expectClose; the expected figures are worked from vapcore_state
// results, so they should agree almost to rounding.
constexpr double kRelative = 1e-9;

// Builds a complete SI state from any given pair at the given pressure. A refusal is recorded with
// EXPECT rather than ASSERT, so the calling test goes on with whatever the zero-initialised state
// holds.
VapcoreState stateOf(int given1, double value1, int given2, double value2, double pressure = kStandard)
{
    VapcoreState state{};
    // The streamed values name the pair and the pressure, so a refused helper call shows which
    // case failed.
    EXPECT_EQ(vapcore_state(given1, value1, given2, value2, VAPCORE_SI, pressure, &state), VAPCORE_OK)
        << value1 << ", " << value2 << " at " << pressure << " mmHg";
    return state;
}

// Shorthand for the dry-bulb and relative-humidity pair that most cases start from.
VapcoreState air(double db, double rh, double pressure = kStandard)
{
    return stateOf(VAPCORE_DB, db, VAPCORE_RH, rh, pressure);
}

void expectClose(double expected, double actual, const char* what)
{
    // The allowance is 1e-9 of |expected| plus 1e-15. For example, an expected 50 allows 5e-8. The
    // absolute term lets an expected exact 0, such as the water of a pure heating, pass against a
    // tiny rounding.
    EXPECT_NEAR(actual, expected, kRelative * std::fabs(expected) + 1e-15) << what;
}

// Compares all seven members one by one and names the member in the failure message.
void expectSameState(const VapcoreState& expected, const VapcoreState& actual)
{
    expectClose(expected.DB, actual.DB, "DB");
    expectClose(expected.RH, actual.RH, "RH");
    expectClose(expected.AH, actual.AH, "AH");
    expectClose(expected.EN, actual.EN, "EN");
    expectClose(expected.SV, actual.SV, "SV");
    expectClose(expected.WB, actual.WB, "WB");
    expectClose(expected.DP, actual.DP, "DP");
}

// True only when every member is NaN, which is what each refusal below is expected to write.
bool allNaN(const VapcoreState& s)
{
    return std::isnan(s.DB) && std::isnan(s.RH) && std::isnan(s.AH) && std::isnan(s.EN) && std::isnan(s.SV) &&
           std::isnan(s.WB) && std::isnan(s.DP);
}

// --- The figures of a process --------------------------------------------

struct ProcessCase {
    // Inlet and outlet as dry bulb and RH, and the flow in the unit flowUnit names.
    double db1, rh1, db2, rh2, flow;
    int flowUnit;
    double pressure;
};

// The expected figures come from the formulas worked here and are then compared with what
// vapcore_process gives.
TEST(Process, GivesItsFormulaOnWorkedCases)
{
    const ProcessCase cases[] = {
        {30, 60, 14, 95, 3000, VAPCORE_FLOW_M3H, kStandard},   // cooling and dehumidifying
        {30, 60, 14, 95, 3000, VAPCORE_FLOW_KGH, kStandard},   // the same, flow as dry air
        {5, 80, 35, 20, 1200, VAPCORE_FLOW_M3H, kStandard},    // heating, a little drier in RH
        {22, 30, 22, 60, 500, VAPCORE_FLOW_M3H, 600.0},        // humidifying at altitude
        {-5, 70, 20, 40, 800, VAPCORE_FLOW_KGH, 1013.0},
    };
    for (const ProcessCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.db1 << "/" << c.rh1 << " -> " << c.db2 << "/" << c.rh2);
        const VapcoreState in = air(c.db1, c.rh1, c.pressure);
        const VapcoreState out = air(c.db2, c.rh2, c.pressure);
        const VapcoreState sensibleEnd = stateOf(VAPCORE_DB, c.db2, VAPCORE_AH, in.AH, c.pressure);
        // Dry-air mass flow. A flow in m3/h is divided by the inlet's specific volume, and a kg/h
        // flow is taken as it is. For example, at 30/60 SV is about 0.881 m3/kg', so 3000 m3/h
        // gives about 3405 kg/h.
        const double m = c.flowUnit == VAPCORE_FLOW_M3H ? c.flow / in.SV : c.flow;
        // kg/h times kJ/kg', divided by 3600 s/h, gives kW.
        const double q = m * (out.EN - in.EN) / 3600.0;
        // The sensible part ends at the outlet dry bulb but keeps the inlet humidity, so the rest
        // of the enthalpy change is the latent part.
        const double qs = m * (sensibleEnd.EN - in.EN) / 3600.0;

        VapcoreProcessFigures f{};
        // Starts at -1 so the test can see that a successful call writes VAPCORE_REASON_NONE.
        int reason = -1;
        ASSERT_EQ(vapcore_process(&in, &out, c.flow, c.flowUnit, c.pressure, &f, &reason), VAPCORE_OK);
        EXPECT_EQ(reason, VAPCORE_REASON_NONE);
        expectClose(m, f.dryAirKgh, "dry air");
        expectClose(q, f.totalKW, "total heat");
        expectClose(qs, f.sensibleKW, "sensible heat");
        expectClose(q - qs, f.latentKW, "latent heat");
        expectClose(qs / q, f.shr, "sensible heat ratio");
        // Water is the dry-air flow times the change in AH. It is negative when the air loses
        // water, as in the cooling case.
        expectClose(m * (out.AH - in.AH), f.waterKgh, "water");
        EXPECT_EQ(f.shrReason, VAPCORE_REASON_NONE);
    }
}

// Only DB and AH are set in the sparse states. The other members are zero, and the inlet also has
// a wrong enthalpy. Figures identical to the full states' show that the process rebuilds each
// state from DB and AH alone.
TEST(Process, ReadsOnlyDryBulbAndHumidityOfTheStatesGiven)
{
    const VapcoreState in = air(30, 60);
    const VapcoreState out = air(14, 95);
    VapcoreState sparseIn{}, sparseOut{};
    sparseIn.DB = in.DB;
    sparseIn.AH = in.AH;
    sparseIn.EN = 1e6;  // a wrong enthalpy is not used
    sparseOut.DB = out.DB;
    sparseOut.AH = out.AH;
    VapcoreProcessFigures full{}, sparse{};
    ASSERT_EQ(vapcore_process(&in, &out, 3000, VAPCORE_FLOW_M3H, kStandard, &full, nullptr), VAPCORE_OK);
    ASSERT_EQ(vapcore_process(&sparseIn, &sparseOut, 3000, VAPCORE_FLOW_M3H, kStandard, &sparse, nullptr),
              VAPCORE_OK);
    // A byte-for-byte comparison, so even the NaN or zero fields must match exactly.
    EXPECT_EQ(std::memcmp(&full, &sparse, sizeof full), 0);
}

// Units, not only the formula: heating 10 m3/s of air saturated at 2 degC to
// 40 degC takes about 491 kW by the ideal-gas estimate (h1 12.98, h2 51.5
// kJ/kg', v1 0.785 m3/kg').
TEST(Process, HeatsAreInKilowattsAndWaterInKilogramsPerHour)
{
    // 36000 m3/h is the 10 m3/s of the comment above.
    const VapcoreState in = air(2, 100);
    VapcoreState out{};
    ASSERT_EQ(vapcore_heat(&in, 40, kStandard, &out, nullptr), VAPCORE_OK);
    VapcoreProcessFigures f{};
    ASSERT_EQ(vapcore_process(&in, &out, 36000, VAPCORE_FLOW_M3H, kStandard, &f, nullptr), VAPCORE_OK);
    EXPECT_NEAR(f.totalKW, 491.0, 5.0);
    // Sensible heating alone makes the total all sensible, so the SHR is 1.
    EXPECT_NEAR(f.shr, 1.0, 1e-12);
    // Heating keeps AH, so the water is exactly 0, not just close to it.
    EXPECT_EQ(f.waterKgh, 0.0);
    // Cooling 30/60 to 14/95 at 3000 m3/h removes about 22 kg/h of water.
    const VapcoreState warm = air(30, 60);
    const VapcoreState cold = air(14, 95);
    ASSERT_EQ(vapcore_process(&warm, &cold, 3000, VAPCORE_FLOW_M3H, kStandard, &f, nullptr), VAPCORE_OK);
    // Worked: 3405 kg/h of dry air times (0.00947 - 0.01604) kg/kg' is about -22.4 kg/h.
    EXPECT_NEAR(f.waterKgh, -22.4, 0.1);
    EXPECT_LT(f.totalKW, 0.0);
}

// The same state as inlet and outlet gives zero total heat. The sensible heat ratio qs/q would
// then be 0/0, so the call gives NaN with a reason and still returns OK.
TEST(Process, HasNoSensibleHeatRatioWithoutTotalHeat)
{
    const VapcoreState in = air(25, 50);
    VapcoreProcessFigures f{};
    // One state passed as both inlet and outlet.
    ASSERT_EQ(vapcore_process(&in, &in, 1000, VAPCORE_FLOW_M3H, kStandard, &f, nullptr), VAPCORE_OK);
    EXPECT_EQ(f.totalKW, 0.0);
    EXPECT_TRUE(std::isnan(f.shr));
    EXPECT_EQ(f.shrReason, VAPCORE_REASON_NO_TOTAL_HEAT);
    EXPECT_STREQ(vapcore_process_reason(f.shrReason), "sensible heat ratio: none, the total heat is 0");
}

// --- Mixing ----------------------------------------------------------------

TEST(Mix, GivesTheMassWeightedHumidityAndEnthalpy)
{
    // Two streams, each with its own volume flow in m3/h, mixed at one pressure.
    struct Case {
        double db1, rh1, flow1, db2, rh2, flow2, pressure;
    };
    const Case cases[] = {
        {30, 60, 1000, 14, 95, 3000, kStandard},  // return air with outdoor air
        {-5, 80, 2000, 24, 45, 6000, kStandard},  // winter outdoor air
        {35, 40, 500, 26, 50, 4500, 700.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.db1 << " with " << c.db2);
        const VapcoreState a = air(c.db1, c.rh1, c.pressure);
        const VapcoreState b = air(c.db2, c.rh2, c.pressure);
        // Each stream's dry-air mass uses its own specific volume, so equal volumes of warm and
        // cold air carry different masses.
        const double m1 = c.flow1 / a.SV;
        const double m2 = c.flow2 / b.SV;
        // Mixing keeps dry air, water and enthalpy. The expected state is therefore rebuilt from
        // the mass-weighted AH and EN through the AH-EN pair.
        const VapcoreState expected = stateOf(VAPCORE_AH, (m1 * a.AH + m2 * b.AH) / (m1 + m2), VAPCORE_EN,
                                              (m1 * a.EN + m2 * b.EN) / (m1 + m2), c.pressure);
        VapcoreState mixed{};
        double dryAir = 0.0;
        ASSERT_EQ(vapcore_mix(&a, c.flow1, &b, c.flow2, c.pressure, &mixed, &dryAir, nullptr), VAPCORE_OK);
        expectSameState(expected, mixed);
        expectClose(m1 + m2, dryAir, "dry air");
        // The mixed dry bulb must lie strictly between the two streams' dry bulbs.
        EXPECT_GT(mixed.DB, std::min(c.db1, c.db2));
        EXPECT_LT(mixed.DB, std::max(c.db1, c.db2));
    }
}

TEST(Mix, RefusesMixedAirBeyondSaturation)
{
    // Two saturated streams far apart mix into fog.
    const VapcoreState cold = air(0, 100);
    const VapcoreState hot = air(40, 100);
    VapcoreState mixed{};
    // Starts at 0 so the refusal must overwrite it with its own reason.
    int reason = 0;
    EXPECT_EQ(vapcore_mix(&cold, 1000, &hot, 1000, kStandard, &mixed, nullptr, &reason), VAPCORE_REFUSED);
    EXPECT_EQ(reason, VAPCORE_REASON_MIXED_FOG);
    // A refused mix leaves no partial state: every member is NaN.
    EXPECT_TRUE(allNaN(mixed));
}

// --- Sensible heating and cooling -----------------------------------------

TEST(Heat, KeepsTheHumidityDownToTheDewPoint)
{
    // Worked at 650 mmHg to show that the pressure reaches the heating.
    const VapcoreState in = air(20, 50, 650.0);
    // The targets run from heating (45) through no change (20, the inlet's own DB) and cooling
    // (12) down to the dew point itself, the lowest dry bulb that keeps the humidity.
    const double targets[] = {45, 20, 12, in.DP};
    for (double db : targets) {
        SCOPED_TRACE(db);
        VapcoreState out{};
        ASSERT_EQ(vapcore_heat(&in, db, 650.0, &out, nullptr), VAPCORE_OK);
        // The outlet is the state at the target dry bulb with the inlet's unchanged AH.
        expectSameState(stateOf(VAPCORE_DB, db, VAPCORE_AH, in.AH, 650.0), out);
    }
    VapcoreState out{};
    int reason = 0;
    // Just 0.01 K below the dew point, the same humidity would exceed saturation, so the call
    // refuses instead of condensing.
    EXPECT_EQ(vapcore_heat(&in, in.DP - 0.01, 650.0, &out, &reason), VAPCORE_REFUSED);
    EXPECT_EQ(reason, VAPCORE_REASON_BELOW_DEW_POINT);
    EXPECT_TRUE(allNaN(out));
}

// --- Coils -----------------------------------------------------------------

TEST(Coil, LiesOnTheLineFromTheApparatusDewPointToTheInlet)
{
    struct Case {
        double db, rh, adp, bf, pressure;
    };
    // BF 0 puts the outlet at the apparatus dew point, and BF 1 leaves it at the inlet; both ends
    // are accepted.
    const Case cases[] = {
        {30, 60, 11, 0.15, kStandard}, {26, 50, 8, 0.1, kStandard}, {35, 40, 12.5, 0.3, 600.0},
        {27, 50, 10, 0.0, kStandard},  {27, 50, 10, 1.0, kStandard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.db << "/" << c.rh << " ADP " << c.adp << " BF " << c.bf);
        const VapcoreState in = air(c.db, c.rh, c.pressure);
        // The apparatus dew point is saturated air (RH 100) at the ADP temperature.
        const VapcoreState adp = air(c.adp, 100, c.pressure);
        // The outlet is the ADP moved a fraction BF of the way toward the inlet, in both AH and
        // EN. For example, BF 0.15 gives 85 % ADP and 15 % inlet.
        const VapcoreState expected = stateOf(VAPCORE_AH, adp.AH + c.bf * (in.AH - adp.AH), VAPCORE_EN,
                                              adp.EN + c.bf * (in.EN - adp.EN), c.pressure);
        VapcoreState out{}, saturated{};
        // The saturated state at the ADP is also returned, and it must equal the RH-100 state
        // above.
        ASSERT_EQ(vapcore_coil(&in, c.adp, c.bf, c.pressure, &out, &saturated, nullptr), VAPCORE_OK);
        expectSameState(expected, out);
        expectSameState(adp, saturated);
    }
}

// The inverse of vapcore_coil: find the ADP and BF from an inlet and an outlet, then run the coil
// forward and get the outlet back.
TEST(Coil, ItsApparatusDewPointAndBypassFactorGiveTheOutletBack)
{
    struct Case {
        double db1, rh1, db2, rh2, pressure;
    };
    const Case cases[] = {
        {30, 60, 14, 95, kStandard}, {26, 50, 13, 90, kStandard}, {35, 40, 16, 80, 600.0},
        {28, 40, 15, 100, kStandard},  // outlet saturated: it is the apparatus dew point, BF 0
        {24, 50, 16, 81.5, kStandard}, // nearly sensible cooling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.db1 << "/" << c.rh1 << " -> " << c.db2 << "/" << c.rh2);
        const VapcoreState in = air(c.db1, c.rh1, c.pressure);
        const VapcoreState out = air(c.db2, c.rh2, c.pressure);
        VapcoreState adp{}, back{};
        double bf = -1.0;
        ASSERT_EQ(vapcore_coil_adp(&in, &out, c.pressure, &adp, &bf, nullptr), VAPCORE_OK);
        // BF must lie in [0, 1), the ADP must be no warmer than the outlet, and the ADP must be
        // saturated.
        EXPECT_GE(bf, 0.0);
        EXPECT_LT(bf, 1.0);
        EXPECT_LE(adp.DB, c.db2 + 1e-9);
        EXPECT_NEAR(adp.RH, 100.0, 1e-9);
        // The saturated-state and reason pointers may be null here.
        ASSERT_EQ(vapcore_coil(&in, adp.DB, bf, c.pressure, &back, nullptr, nullptr), VAPCORE_OK);
        // Dry bulb is checked to 1e-7 K and AH to 1e-11 kg/kg', the error the root search is
        // allowed to leave.
        EXPECT_NEAR(back.DB, out.DB, 1e-7);
        EXPECT_NEAR(back.AH, out.AH, 1e-11);
        // A saturated outlet is itself the ADP, so no air bypasses the coil.
        if (c.rh2 == 100) {
            EXPECT_NEAR(bf, 0.0, 1e-12);
        }
    }
}

// An outlet just off the inlet: the apparatus dew point lies a thousand
// inlet-to-outlet lengths beyond it.
TEST(Coil, FindsAnApparatusDewPointFarBeyondTheOutlet)
{
    const VapcoreState in = air(30, 60);
    // Since in - out = (1 - BF)(in - ADP), BF 0.999 puts the ADP 1000 inlet-to-outlet lengths away
    // and 0.9999 puts it 10000 lengths away.
    for (double bf : {0.999, 0.9999}) {
        SCOPED_TRACE(bf);
        VapcoreState out{}, adp{};
        ASSERT_EQ(vapcore_coil(&in, 11, bf, kStandard, &out, nullptr, nullptr), VAPCORE_OK);
        double found = 0.0;
        ASSERT_EQ(vapcore_coil_adp(&in, &out, kStandard, &adp, &found, nullptr), VAPCORE_OK);
        // Even that far out, the ADP is found to 1e-5 K and BF to 1e-9.
        EXPECT_NEAR(adp.DB, 11.0, 1e-5);
        EXPECT_NEAR(found, bf, 1e-9);
    }
}

// A line that leaves saturation again: from 30/60 through 14/95 the line
// enters saturation near 11.5 degC and is out of it again below 0 degC; the
// first meeting is the apparatus dew point.
TEST(Coil, TakesTheFirstMeetingWithSaturation)
{
    const VapcoreState in = air(30, 60);
    const VapcoreState out = air(14, 95);
    VapcoreState adp{};
    double bf = 0.0;
    ASSERT_EQ(vapcore_coil_adp(&in, &out, kStandard, &adp, &bf, nullptr), VAPCORE_OK);
    // A window around 11.5 degC: a later crossing, below 0 degC, would fail it.
    EXPECT_GT(adp.DB, 10.0);
    EXPECT_LT(adp.DB, 13.0);
}

TEST(Coil, RefusesALineThatNeverMeetsSaturation)
{
    // Heating keeps AH, so the line from the inlet through the heated outlet runs toward warmer
    // air at one humidity and never reaches saturation.
    const VapcoreState in = air(20, 50);
    VapcoreState heated{}, adp{};
    ASSERT_EQ(vapcore_heat(&in, 35, kStandard, &heated, nullptr), VAPCORE_OK);
    double bf = 0.0;
    int reason = 0;
    EXPECT_EQ(vapcore_coil_adp(&in, &heated, kStandard, &adp, &bf, &reason), VAPCORE_REFUSED);
    EXPECT_EQ(reason, VAPCORE_REASON_NO_ADP);
    // Both the ADP state and the bypass factor are NaN after the refusal.
    EXPECT_TRUE(allNaN(adp));
    EXPECT_TRUE(std::isnan(bf));
}

// --- Humidifiers -----------------------------------------------------------

TEST(Humidify, AdiabaticKeepsTheWetBulb)
{
    // An adiabatic (spray) humidifier keeps the wet bulb. The expected state is therefore the
    // RH-WB pair, and the air ends cooler.
    const VapcoreState in = air(22, 30);
    VapcoreState out{};
    ASSERT_EQ(vapcore_humidify(&in, VAPCORE_ADIABATIC, VAPCORE_RH, 50, kStandard, &out, nullptr), VAPCORE_OK);
    expectSameState(stateOf(VAPCORE_RH, 50, VAPCORE_WB, in.WB), out);
    EXPECT_LT(out.DB, in.DB);

    // An AH target 2 g/kg' above the inlet, checked through the AH-WB pair.
    const double x = in.AH + 0.002;
    ASSERT_EQ(vapcore_humidify(&in, VAPCORE_ADIABATIC, VAPCORE_AH, x, kStandard, &out, nullptr), VAPCORE_OK);
    expectSameState(stateOf(VAPCORE_AH, x, VAPCORE_WB, in.WB), out);
}

TEST(Humidify, SteamAddsItsEnthalpy)
{
    const double pressures[] = {kStandard, 600.0};
    for (double pressure : pressures) {
        SCOPED_TRACE(pressure);
        const VapcoreState in = air(22, 30, pressure);
        VapcoreState out{};
        // 4 g/kg' of steam added.
        const double x = in.AH + 0.004;
        ASSERT_EQ(vapcore_humidify(&in, VAPCORE_STEAM, VAPCORE_AH, x, pressure, &out, nullptr), VAPCORE_OK);
        // Steam brings 2676 kJ per kg of water: 0.004 x 2676 = 10.704 kJ/kg' more enthalpy.
        expectSameState(stateOf(VAPCORE_AH, x, VAPCORE_EN, in.EN + 0.004 * 2676.0, pressure), out);
        // The steam at 100 degC warms the air a little: by (2676 - 2501 - 1.86 DB) / 1.006,
        // about 0.13 K per g/kg.
        EXPECT_NEAR(out.DB - in.DB, 0.53, 0.02);

        // RH targets from the inlet's own 30 (no steam) up to saturation.
        for (double rh : {30.0, 50.0, 100.0}) {
            SCOPED_TRACE(rh);
            ASSERT_EQ(vapcore_humidify(&in, VAPCORE_STEAM, VAPCORE_RH, rh, pressure, &out, nullptr), VAPCORE_OK);
            EXPECT_NEAR(out.RH, rh, 1e-9 * rh);
            // Checks the same enthalpy balance against the library's named steam-enthalpy constant
            // rather than 2676.
            expectClose(in.EN + (out.AH - in.AH) * VAPCORE_STEAM_ENTHALPY_KJ_PER_KG, out.EN, "steam enthalpy");
        }
    }
}

// --- Refusals --------------------------------------------------------------

struct Refusal {
    // Names the case in failure messages.
    const char* what;
    // Expected code and reason; actualCode and actualReason hold what the call gave.
    int code;
    int reason;
    int actualCode;
    int actualReason;
};

TEST(Refusals, NameTheValueAndTheReasonAndWriteOnlyNaN)
{
    const VapcoreState in = air(25, 50);
    const VapcoreState out = air(15, 90);
    // A negative humidity is not a state.
    VapcoreState noHumidity = in;
    noHumidity.AH = -0.001;
    // A NaN dry bulb is not a finite value.
    VapcoreState notFinite = in;
    notFinite.DB = std::nan("");
    VapcoreState fog = in;
    // An AH of 0.05 kg/kg' is beyond saturation at 25 degC, so the air would be fog.
    fog.AH = 0.05;
    const double nan = std::nan("");
    const double inf = INFINITY;

    std::vector<Refusal> refusals;
    // Runs vapcore_process for one bad input, checks that the figures are NaN, and records the
    // codes. All cases are compared at the end, so one failure does not hide the rest.
    auto figures = [&](const char* what, int code, int reason, const VapcoreState* a, const VapcoreState* b,
                       double flow, int unit, double pressure) {
        VapcoreProcessFigures f{};
        // -1 is no reason, so an unwritten reason shows up as a mismatch.
        int r = -1;
        const int c = vapcore_process(a, b, flow, unit, pressure, &f, &r);
        EXPECT_TRUE(std::isnan(f.totalKW) && std::isnan(f.dryAirKgh) && std::isnan(f.shr)) << what;
        refusals.push_back({what, code, reason, c, r});
    };
    // Flows that are zero, negative, NaN or infinite all give the same flow reason.
    figures("zero flow", VAPCORE_BAD_VALUE, VAPCORE_REASON_FLOW, &in, &out, 0.0, VAPCORE_FLOW_M3H, kStandard);
    figures("negative flow", VAPCORE_BAD_VALUE, VAPCORE_REASON_FLOW, &in, &out, -5, VAPCORE_FLOW_KGH, kStandard);
    figures("NaN flow", VAPCORE_BAD_VALUE, VAPCORE_REASON_FLOW, &in, &out, nan, VAPCORE_FLOW_M3H, kStandard);
    figures("infinite flow", VAPCORE_BAD_VALUE, VAPCORE_REASON_FLOW, &in, &out, inf, VAPCORE_FLOW_M3H, kStandard);
    // 7 is not a flow unit.
    figures("flow unit", VAPCORE_BAD_VALUE, VAPCORE_REASON_FLOW_UNIT, &in, &out, 1, 7, kStandard);
    figures("negative humidity", VAPCORE_BAD_VALUE, VAPCORE_REASON_INLET, &noHumidity, &out, 1, 0, kStandard);
    figures("NaN dry bulb", VAPCORE_BAD_VALUE, VAPCORE_REASON_OUTLET, &in, &notFinite, 1, 0, kStandard);
    figures("fog inlet", VAPCORE_REFUSED, VAPCORE_REASON_INLET_FOG, &fog, &out, 1, 0, kStandard);
    figures("fog outlet", VAPCORE_REFUSED, VAPCORE_REASON_OUTLET_FOG, &in, &fog, 1, 0, kStandard);
    figures("low pressure", VAPCORE_BAD_PRESSURE, VAPCORE_REASON_PRESSURE, &in, &out, 1, 0, 299.0);
    figures("NaN pressure", VAPCORE_BAD_PRESSURE, VAPCORE_REASON_PRESSURE, &in, &out, 1, 0, nan);
    // A null state pointer is a bad value with its own reason.
    figures("null inlet", VAPCORE_BAD_VALUE, VAPCORE_REASON_NULL_POINTER, nullptr, &out, 1, 0, kStandard);

    // The first stream is always the valid inlet; the second stream and both flows vary.
    auto mixed = [&](const char* what, int code, int reason, const VapcoreState* b, double flow1, double flow2) {
        VapcoreState m{};
        double dryAir = 0.0;
        int r = -1;
        const int c = vapcore_mix(&in, flow1, b, flow2, kStandard, &m, &dryAir, &r);
        // Both the mixed state and the dry-air total are NaN on refusal.
        EXPECT_TRUE(allNaN(m) && std::isnan(dryAir)) << what;
        refusals.push_back({what, code, reason, c, r});
    };
    mixed("first flow", VAPCORE_BAD_VALUE, VAPCORE_REASON_FLOW, &out, 0.0, 1.0);
    mixed("second flow", VAPCORE_BAD_VALUE, VAPCORE_REASON_SECOND_FLOW, &out, 1.0, -1.0);
    mixed("second stream", VAPCORE_BAD_VALUE, VAPCORE_REASON_SECOND_STREAM, &noHumidity, 1.0, 1.0);
    mixed("second stream fog", VAPCORE_REFUSED, VAPCORE_REASON_SECOND_STREAM_FOG, &fog, 1.0, 1.0);

    // Coil refusals on a valid inlet; both the outlet and the saturated state must come back all
    // NaN.
    auto coil = [&](const char* what, int code, int reason, double adp, double bf) {
        VapcoreState o{}, a{};
        int r = -1;
        const int c = vapcore_coil(&in, adp, bf, kStandard, &o, &a, &r);
        EXPECT_TRUE(allNaN(o) && allNaN(a)) << what;
        refusals.push_back({what, code, reason, c, r});
    };
    // Only just above 1, while exactly 1 is accepted in the coil test above.
    coil("bypass factor above 1", VAPCORE_BAD_VALUE, VAPCORE_REASON_BYPASS_FACTOR, 10, 1.0000001);
    coil("bypass factor below 0", VAPCORE_BAD_VALUE, VAPCORE_REASON_BYPASS_FACTOR, 10, -0.1);
    coil("bypass factor NaN", VAPCORE_BAD_VALUE, VAPCORE_REASON_BYPASS_FACTOR, 10, nan);
    coil("ADP NaN", VAPCORE_BAD_VALUE, VAPCORE_REASON_ADP, nan, 0.1);
    // A finite ADP of 150 degC passes the value check but has no saturated state, so it gives
    // NO_STATE rather than BAD_VALUE.
    coil("ADP without saturation", VAPCORE_NO_STATE, VAPCORE_REASON_ADP, 150, 0.1);

    // The ADP search's refusals: the ADP state and the bypass factor must both be NaN.
    auto coilAdp = [&](const char* what, int code, int reason, const VapcoreState& a, const VapcoreState& b) {
        VapcoreState adp{};
        double bf = 0.0;
        int r = -1;
        const int c = vapcore_coil_adp(&a, &b, kStandard, &adp, &bf, &r);
        EXPECT_TRUE(allNaN(adp) && std::isnan(bf)) << what;
        refusals.push_back({what, code, reason, c, r});
    };
    // An outlet equal to the inlet gives no line to extend.
    coilAdp("same states", VAPCORE_REFUSED, VAPCORE_REASON_SAME_STATES, in, in);
    // A saturated inlet is refused with its own reason.
    coilAdp("saturated inlet", VAPCORE_REFUSED, VAPCORE_REASON_INLET_SATURATED, air(20, 100), air(15, 100));

    auto humidify = [&](const char* what, int code, int reason, int humidifier, int target, double value) {
        VapcoreState o{};
        int r = -1;
        const int c = vapcore_humidify(&in, humidifier, target, value, kStandard, &o, &r);
        EXPECT_TRUE(allNaN(o)) << what;
        refusals.push_back({what, code, reason, c, r});
    };
    // 2 names no humidifier kind.
    humidify("humidifier", VAPCORE_BAD_VALUE, VAPCORE_REASON_HUMIDIFIER, 2, VAPCORE_RH, 60);
    // A dry bulb is not accepted as a humidifier target.
    humidify("target kind", VAPCORE_BAD_VALUE, VAPCORE_REASON_TARGET_KIND, VAPCORE_STEAM, VAPCORE_DB, 60);
    humidify("target NaN", VAPCORE_BAD_VALUE, VAPCORE_REASON_TARGET, VAPCORE_STEAM, VAPCORE_RH, nan);
    humidify("RH above 100", VAPCORE_REFUSED, VAPCORE_REASON_TARGET_BEYOND_SATURATION, VAPCORE_ADIABATIC,
             VAPCORE_RH, 100.5);
    // The inlet is at RH 50, so a target RH of 40 would remove water.
    humidify("RH below the inlet's", VAPCORE_REFUSED, VAPCORE_REASON_TARGET_BELOW_INLET, VAPCORE_STEAM,
             VAPCORE_RH, 40);
    // 0.001 kg/kg' is below the inlet's AH at 25/50.
    humidify("AH below the inlet's", VAPCORE_REFUSED, VAPCORE_REASON_TARGET_BELOW_INLET, VAPCORE_ADIABATIC,
             VAPCORE_AH, 0.001);
    // Targets beyond saturation are refused for both kinds, at 0.03 for spray and 0.05 for steam.
    humidify("AH beyond saturation, spray", VAPCORE_REFUSED, VAPCORE_REASON_TARGET_BEYOND_SATURATION,
             VAPCORE_ADIABATIC, VAPCORE_AH, 0.03);
    humidify("AH beyond saturation, steam", VAPCORE_REFUSED, VAPCORE_REASON_TARGET_BEYOND_SATURATION,
             VAPCORE_STEAM, VAPCORE_AH, 0.05);

    for (const Refusal& r : refusals) {
        EXPECT_EQ(r.actualCode, r.code) << r.what;
        EXPECT_EQ(r.actualReason, r.reason) << r.what;
        // Every reason given must have real words, more than five characters.
        EXPECT_GT(std::strlen(vapcore_process_reason(r.actualReason)), 5u) << r.what;
    }
}

TEST(Refusals, EveryReasonHasItsOwnWords)
{
    std::vector<std::string> seen;
    // No reason has an empty text.
    EXPECT_STREQ(vapcore_process_reason(VAPCORE_REASON_NONE), "");
    // Each reason from 1 up to the count must name its value before ": " and differ from every
    // earlier text.
    for (int reason = 1; reason < VAPCORE_REASON_COUNT; ++reason) {
        const std::string text = vapcore_process_reason(reason);
        EXPECT_NE(text.find(": "), std::string::npos) << "names no value: " << text;
        for (const std::string& other : seen)
            EXPECT_NE(text, other);
        seen.push_back(text);
    }
    // The count itself and negative numbers fall outside the table.
    EXPECT_STREQ(vapcore_process_reason(VAPCORE_REASON_COUNT), "unknown reason");
    EXPECT_STREQ(vapcore_process_reason(-1), "unknown reason");
}

// A null output pointer is refused with BAD_VALUE and nothing is written.
TEST(Refusals, NullResultPointersAreRefusedNotWritten)
{
    const VapcoreState in = air(25, 50);
    int reason = 0;
    EXPECT_EQ(vapcore_process(&in, &in, 1, 0, kStandard, nullptr, &reason), VAPCORE_BAD_VALUE);
    EXPECT_EQ(reason, VAPCORE_REASON_NULL_POINTER);
    // A null second stream and null outputs are refused together.
    EXPECT_EQ(vapcore_mix(&in, 1, nullptr, 1, kStandard, nullptr, nullptr, nullptr), VAPCORE_BAD_VALUE);
    EXPECT_EQ(vapcore_heat(&in, 30, kStandard, nullptr, nullptr), VAPCORE_BAD_VALUE);
    EXPECT_EQ(vapcore_coil(nullptr, 10, 0.1, kStandard, nullptr, nullptr, nullptr), VAPCORE_BAD_VALUE);
    EXPECT_EQ(vapcore_coil_adp(&in, &in, kStandard, nullptr, nullptr, nullptr), VAPCORE_BAD_VALUE);
    EXPECT_EQ(vapcore_humidify(&in, 0, VAPCORE_RH, 60, kStandard, nullptr, nullptr), VAPCORE_BAD_VALUE);
}

TEST(Process, ManyAtOnceGiveWhatEachGivesAlone)
{
    const VapcoreState inlets[] = {air(30, 60), air(20, 40), air(25, 50)};
    VapcoreState outlets[] = {air(14, 95), air(35, 20), air(25, 50)};
    // AH -1 makes outlet 1 no state: that element alone is refused, while the other two are still
    // computed.
    outlets[1].AH = -1.0;  // no state: refused alone, the others still computed
    const double flows[] = {3000, 1000, 500};
    VapcoreProcessFigures figures[3];
    int results[3], reasons[3];
    // The return value counts the elements that succeeded: 2 of 3.
    EXPECT_EQ(vapcore_processes(inlets, outlets, flows, 3, VAPCORE_FLOW_M3H, kStandard, figures, results, reasons),
              2);
    for (int i = 0; i < 3; ++i) {
        VapcoreProcessFigures alone{};
        int reason = 0;
        // Each element's code, reason and figures must equal a single vapcore_process call on the
        // same pair.
        EXPECT_EQ(results[i], vapcore_process(&inlets[i], &outlets[i], flows[i], VAPCORE_FLOW_M3H, kStandard,
                                              &alone, &reason));
        EXPECT_EQ(reasons[i], reason);
        EXPECT_EQ(std::isnan(alone.totalKW), std::isnan(figures[i].totalKW));
        if (results[i] == VAPCORE_OK) {
            // Successful figures are compared byte for byte.
            EXPECT_EQ(std::memcmp(&alone, &figures[i], sizeof alone), 0);
        }
    }
    EXPECT_EQ(reasons[1], VAPCORE_REASON_OUTLET);
    // A zero count and a null outlet array both give 0 successes.
    EXPECT_EQ(vapcore_processes(inlets, outlets, flows, 0, 0, kStandard, figures, results, reasons), 0);
    EXPECT_EQ(vapcore_processes(inlets, nullptr, flows, 3, 0, kStandard, figures, results, reasons), 0);
}

TEST(Units, KilowattsAndKilocaloriesPerHour)
{
    // 1 kW is about 859.845 kcal/h.
    EXPECT_NEAR(vapcore_kcalh_from_kw(1.0), 859.845, 0.001);
    // The round trip through kcal/h gives the kW back to 1e-12.
    EXPECT_NEAR(vapcore_kw_from_kcalh(vapcore_kcalh_from_kw(31.387)), 31.387, 1e-12);
}

TEST(ComfortZone, IsTwentyToTwentySixDegreesAndThirtyToSixtyPercent)
{
    double lowDb = 0, highDb = 0, lowRh = 0, highRh = 0;
    vapcore_comfort_zone(&lowDb, &highDb, &lowRh, &highRh);
    EXPECT_EQ(lowDb, 20.0);
    EXPECT_EQ(highDb, 26.0);
    EXPECT_EQ(lowRh, 30.0);
    EXPECT_EQ(highRh, 60.0);
    // Null places are accepted and simply not written.
    vapcore_comfort_zone(nullptr, nullptr, nullptr, nullptr);
    struct Case {
        double db, rh;
        int inside;
    };
    // The zone's edges are inside, and values 0.01 K or 0.1 % beyond them are outside.
    const Case cases[] = {{23, 45, 1}, {20, 30, 1}, {26, 60, 1}, {19.99, 45, 0}, {26.01, 45, 0},
                          {23, 29.9, 0}, {23, 60.1, 0}};
    for (const Case& c : cases) {
        VapcoreState s{};
        s.DB = c.db;
        s.RH = c.rh;
        EXPECT_EQ(vapcore_in_comfort_zone(&s), c.inside) << c.db << " " << c.rh;
    }
    VapcoreState nan{};
    // NaN members and a null pointer count as outside the zone.
    nan.DB = nan.RH = std::nan("");
    EXPECT_EQ(vapcore_in_comfort_zone(&nan), 0);
    EXPECT_EQ(vapcore_in_comfort_zone(nullptr), 0);
}

TEST(Pressure, TheSameAirAtAltitudeNeedsLessHeatPerVolume)
{
    const VapcoreState in = air(10, 50, 600.0);
    VapcoreState out{};
    ASSERT_EQ(vapcore_heat(&in, 30, 600.0, &out, nullptr), VAPCORE_OK);
    VapcoreProcessFigures low{}, standard{};
    ASSERT_EQ(vapcore_process(&in, &out, 1000, VAPCORE_FLOW_M3H, 600.0, &low, nullptr), VAPCORE_OK);
    const VapcoreState in760 = air(10, 50);
    ASSERT_EQ(vapcore_heat(&in760, 30, kStandard, &out, nullptr), VAPCORE_OK);
    ASSERT_EQ(vapcore_process(&in760, &out, 1000, VAPCORE_FLOW_M3H, kStandard, &standard, nullptr), VAPCORE_OK);
    // 1000 m3/h at 600 mmHg holds less dry air than at 760. The heat needed for the same rise
    // falls roughly with the pressure, to about 600/760 within 0.01.
    EXPECT_NEAR(low.totalKW / standard.totalKW, 600.0 / 760.0, 0.01);
}

} // namespace
