// The calculator model without a window: every pair code against the
// engine's method, the input scan, the display formats and their
// thresholds, the units, a dew point as given, failures, the Enter
// shortcuts and the total pressure.
#include "CalculatorModel.h"

#include "HygrelClass.h"
#include "Numbers.h"
#include "vapcore.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using hygrel::CalculatorModel;
using hygrel::Field;
using hygrel::FieldTexts;

namespace {

using Method = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);

// The values in state-vector order: DB, RH, X, H, V, WB, DP.
std::array<double, 7> stateOf(const CalculatorModel& m)
{
    return {m.ValDB, m.ValRH, m.ValX, m.ValH, m.ValV, m.ValWB, m.ValDP};
}

bool sameBits(const std::array<double, 7>& a, const std::array<double, 7>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i]))
            return false;
    return true;
}

// The 20 degC / 50 % state, kcal/kg.
constexpr double kDB = 20.0, kRH = 50.0, kX = 0.007263032, kH = 9.203721, kWB = 13.78012, kV = 0.8401538;

struct PairCase {
    int code;
    Method method;
};

const PairCase kPairs[] = {
    {1, &HygrelClass::C_DBRH},  {2, &HygrelClass::C_DBAH},  {3, &HygrelClass::C_DBEN},  {4, &HygrelClass::C_DBWB},
    {5, &HygrelClass::C_DBSV},  {12, &HygrelClass::C_RHAH}, {13, &HygrelClass::C_RHEN}, {14, &HygrelClass::C_RHWB},
    {15, &HygrelClass::C_RHSV}, {23, &HygrelClass::C_AHEN}, {24, &HygrelClass::C_AHWB}, {25, &HygrelClass::C_AHSV},
    {35, &HygrelClass::C_ENSV}, {45, &HygrelClass::C_WBSV},
};

void setGivens(CalculatorModel& m)
{
    m.ValDB = kDB;
    m.ValRH = kRH;
    m.ValX = kX;
    m.ValH = kH;
    m.ValWB = kWB;
    m.ValV = kV;
    m.ValDP = 0.0;
}

// The engine's method on the same values, in the window's order of
// arguments (SV before WB).
std::array<double, 7> engineState(Method method, double pressure = 760.0)
{
    HygrelClass engine(pressure);
    double db = kDB, rh = kRH, x = kX, h = kH, v = kV, wb = kWB, dp = 0.0;
    EXPECT_EQ((engine.*method)(db, rh, x, h, v, wb, dp), 1);
    return {db, rh, x, h, v, wb, dp};
}

TEST(ModelPairs, EveryPairCodeGivesItsEngineMethodsState)
{
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.code);
        CalculatorModel m;
        setGivens(m);
        ASSERT_EQ(m.ComputePair(c.code), 1);
        EXPECT_TRUE(sameBits(stateOf(m), engineState(c.method)));
    }
}

TEST(ModelPairs, CodesWithoutAStateFailAndLeaveTheValues)
{
    const int codes[] = {34, -11, -1, 0, 9, 19, 21, 29, 44, 54, 55, 56, 60, 99, 100, 1000};
    for (int code : codes) {
        SCOPED_TRACE(code);
        CalculatorModel m;
        setGivens(m);
        const auto before = stateOf(m);
        EXPECT_EQ(m.ComputePair(code), -1);
        EXPECT_TRUE(sameBits(stateOf(m), before));
    }
    // The engine fails half-way (it has set DB already): nothing changes.
    CalculatorModel m;
    m.ValRH = 100.0;
    m.ValX = 2.0;
    m.ValDB = 33.0;
    EXPECT_EQ(m.ComputePair(12), -1);
    EXPECT_EQ(m.ValDB, 33.0);
}

std::string& textOf(FieldTexts& t, Field field)
{
    switch (field) {
    case Field::DB: return t.DB;
    case Field::RH: return t.RH;
    case Field::X: return t.X;
    case Field::DP: return t.DP;
    case Field::H: return t.H;
    case Field::WB: return t.WB;
    case Field::V: break;
    }
    return t.V;
}

FieldTexts texts(std::initializer_list<std::pair<Field, const char*>> typed)
{
    FieldTexts t;
    for (const auto& [field, text] : typed)
        textOf(t, field) = text;
    return t;
}

TEST(ModelScan, CountingFieldsFormThePairCode)
{
    const struct {
        FieldTexts typed;
        bool ready;
        int code;
    } cases[] = {
        {texts({{Field::DB, "25"}, {Field::RH, "50"}}), true, 1},
        {texts({{Field::DB, "25"}, {Field::RH, "100"}}), true, 1},
        {texts({{Field::DB, "25"}, {Field::RH, "0"}}), true, 1},
        // The library refuses an RH outside 0 to 100 %: it does not count.
        {texts({{Field::DB, "25"}, {Field::RH, "100.01"}}), false, -1},
        {texts({{Field::DB, "25"}, {Field::RH, "-1"}}), false, -1},
        {texts({{Field::DB, "25"}, {Field::RH, "150"}}), false, -1},
        {texts({{Field::RH, "100.01"}}), false, -11},
        {texts({}), false, -11},
        {texts({{Field::V, "0.85"}}), false, 49},
        {texts({{Field::H, "50"}, {Field::WB, "17"}}), true, 34},
        {texts({{Field::X, "0.01"}, {Field::RH, "50"}}), true, 12},
        // The dew point stands in for X, and only while X does not count.
        {texts({{Field::DB, "25"}, {Field::DP, "10"}}), true, 2},
        {texts({{Field::X, "0.01"}, {Field::DP, "10"}}), false, 19},
        {texts({{Field::DB, "25"}, {Field::X, "0.01"}, {Field::DP, "10"}}), true, 2},
        {texts({{Field::DB, "25"}, {Field::DP, "150"}}), false, -1},
        {texts({{Field::DB, "25"}, {Field::DP, "-300"}}), false, -1},
        // Texts that are not numbers do not count, silently.
        {texts({{Field::DB, "1E3"}, {Field::RH, " 5"}}), false, -11},
        {texts({{Field::DB, "1E3"}, {Field::RH, "50"}}), false, 9},
        {texts({{Field::DB, "1,5"}, {Field::RH, "50"}}), false, 9},
        {texts({{Field::DB, " 5"}, {Field::RH, "50"}}), false, 9},
        {texts({{Field::DB, "5 "}, {Field::RH, "50"}}), false, 9},
        {texts({{Field::DB, "abc"}}), false, -11},
        {texts({{Field::DB, "1e3"}, {Field::RH, "5."}}), true, 1},
        {texts({{Field::DB, "5."}, {Field::RH, ".5"}}), true, 1},
        // Beyond the range of a double: no number, and nothing breaks.
        {texts({{Field::DB, "1e400"}, {Field::RH, "50"}}), false, 9},
        {texts({{Field::DB, "25"}, {Field::RH, "1e400"}}), false, -1},
        {texts({{Field::DB, "25"}, {Field::H, "-1e400"}}), false, -1},
        {texts({{Field::DB, "25"}, {Field::X, "1e400"}, {Field::DP, "10"}}), true, 2},
        {texts({{Field::WB, "17"}, {Field::V, "0.85"}}), true, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.DB + "|" + c.typed.RH + "|" + c.typed.X + "|" + c.typed.DP + "|" + c.typed.H + "|" +
                     c.typed.WB + "|" + c.typed.V);
        CalculatorModel m;
        m.Scan(c.typed);
        EXPECT_EQ(m.CalcReady, c.ready);
        EXPECT_EQ(m.PairCode, c.code);
    }
    // Three counting fields: not ready, and the pair code stays.
    CalculatorModel m;
    m.Scan(texts({{Field::DB, "25"}, {Field::WB, "17"}}));
    m.Scan(texts({{Field::DB, "25"}, {Field::WB, "17"}, {Field::RH, "50"}}));
    EXPECT_FALSE(m.CalcReady);
    EXPECT_EQ(m.PairCode, 4);
    // Emptying one brings the pair back.
    m.Scan(texts({{Field::DB, "25"}, {Field::RH, "50"}}));
    EXPECT_TRUE(m.CalcReady);
    EXPECT_EQ(m.PairCode, 1);
}

// Every text that holds a number is read into its value, counting or not;
// a text that holds none leaves the value as it was.
TEST(ModelScan, ValuesFollowTheTextsThatHoldNumbers)
{
    CalculatorModel m;
    m.Scan(texts({{Field::DB, "25"}, {Field::RH, "150"}, {Field::X, "1e40"}, {Field::WB, "1e-400"}}));
    EXPECT_EQ(m.ValDB, 25.0);
    EXPECT_EQ(m.ValRH, 150.0); // kept though it does not count
    EXPECT_EQ(m.ValX, 1e40);
    EXPECT_EQ(m.ValWB, 0.0); // too small for a double reads as zero
    m.Scan(texts({{Field::DB, "25"}, {Field::RH, "150"}, {Field::X, "1e400"}, {Field::WB, "1e-400"}}));
    EXPECT_EQ(m.ValX, 1e40);
    EXPECT_TRUE(m.CalcReady);
    EXPECT_EQ(m.PairCode, 4);
}

TEST(ModelScan, DecimalCommaReadsTheFirstComma)
{
    CalculatorModel m;
    m.DecimalComma = true;
    m.Scan(texts({{Field::DB, "1,5"}, {Field::RH, "2.5"}, {Field::V, "1,000.5"}}));
    EXPECT_EQ(m.ValDB, 1.5);
    EXPECT_EQ(m.ValRH, 2.5);
    EXPECT_EQ(m.PairCode, 1);
    CalculatorModel pointLocale;
    pointLocale.Scan(texts({{Field::DB, "1,5"}}));
    EXPECT_EQ(pointLocale.PairCode, -11);
}

// In a decimal-comma locale a comma and a point read alike; a second
// separator or a blank makes the text no number.
TEST(ModelScan, CommaAndPointReadAlikeInACommaLocale)
{
    const struct {
        const char* text;
        bool counts;
        double value;
    } cases[] = {
        {"1,5", true, 1.5},    {"1.5", true, 1.5},       {",5", true, 0.5},     {"-2,", true, -2.0},
        {"1,5e1", true, 15.0}, {"1,000.5", false, 0.0}, {"1,5,0", false, 0.0}, {"1.000,5", false, 0.0},
        {",", false, 0.0},     {"1 5", false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CalculatorModel m;
        m.DecimalComma = true;
        m.Scan(texts({{Field::DB, c.text}}));
        EXPECT_EQ(m.PairCode, c.counts ? -1 : -11);
        EXPECT_EQ(m.ValDB, c.value);
    }
}

// Results carry the comma and read back as the numbers they show.
TEST(ModelScan, CommaTextsOfAResultReadBack)
{
    CalculatorModel m;
    m.DecimalComma = true;
    m.SIUnits = true;
    m.Scan(texts({{Field::DB, "25"}, {Field::RH, "50"}}));
    hygrel::Calculation result = m.Calculate();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.texts, (FieldTexts{"25,00", "50,00", "0,00988", "13,87", "50,30", "17,89", "0,8580"}));
    EXPECT_EQ(m.ValX, 0.00988);
    EXPECT_EQ(m.ValV, 0.858);
    EXPECT_EQ(m.ValWB, 17.89);

    CalculatorModel tiny;
    tiny.DecimalComma = true;
    tiny.Scan(texts({{Field::X, "0,000001234"}, {Field::DB, "25"}}));
    EXPECT_EQ(tiny.ValX, 0.000001234);
    result = tiny.Calculate();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.texts.X, "1,2e-06");
    EXPECT_EQ(tiny.ValX, 1.2e-06);
}

// The display rules: formats and the thresholds between plain and
// exponent form.
TEST(ModelDisplay, HumidityEnthalpyAndVolumeThresholds)
{
    CalculatorModel m;
    const struct {
        double x;
        const char* shown;
    } humidity[] = {{0.0, "0.00000"},       {0.00001, "1.0e-05"},    {0.000010001, "0.00001"},
                    {9.99999, "9.99999"},   {9.999996, "10.00000"},  {10.0, "1.0e+01"},
                    {-0.000005, "-5.0e-06"}, {-12.0, "-12.00000"}, {0.000001234, "1.2e-06"}};
    for (const auto& c : humidity)
        EXPECT_EQ(m.HumidityText(c.x), c.shown) << c.x;

    const struct {
        double kcal;
        bool si;
        const char* shown;
    } enthalpy[] = {{2388.5, true, "1.0e+04"},  {9999.99, false, "9999.99"}, {10000.0, false, "1.0e+04"},
                    {-2.5, false, "-2.50"},     {-2.5, true, "-10.47"},     {9.203721, true, "38.53"}};
    for (const auto& c : enthalpy) {
        m.ValH = c.kcal;
        m.SIUnits = c.si;
        EXPECT_EQ(m.EnthalpyText(), c.shown) << c.kcal << (c.si ? " SI" : " MKS");
    }

    const struct {
        double v;
        const char* shown;
    } volume[] = {{0.8612345, "0.8612"}, {9999.99994, "9999.9999"}, {10000.0, "1.0e+04"}, {12345.6, "1.2e+04"}};
    for (const auto& c : volume) {
        m.ValV = c.v;
        EXPECT_EQ(m.ShownTexts().V, c.shown) << c.v;
    }
}

TEST(ModelDisplay, ShownTextsUseEachFieldsFormatAndTheRegionalComma)
{
    CalculatorModel m;
    m.ValDB = 25.0;
    m.ValRH = 50.004;
    m.ValX = 0.000001234;
    m.ValH = 12.345;
    m.ValWB = -3.5;
    m.ValV = 0.86;
    m.ValDP = 13.865;
    m.SIUnits = false;
    const FieldTexts point = m.ShownTexts();
    EXPECT_EQ(point.DB, "25.00");
    EXPECT_EQ(point.RH, "50.00");
    EXPECT_EQ(point.X, "1.2e-06");
    EXPECT_EQ(point.H, "12.35");
    EXPECT_EQ(point.WB, "-3.50");
    EXPECT_EQ(point.V, "0.8600");
    EXPECT_EQ(point.DP, "13.87");
    m.DecimalComma = true;
    const FieldTexts comma = m.ShownTexts();
    EXPECT_EQ(comma.DB, "25,00");
    EXPECT_EQ(comma.X, "1,2e-06");
    EXPECT_EQ(comma.V, "0,8600");
}

// How the values stood when the window echoed its writes: a scan after each
// write of a result text, in the window's order, the computed dew point
// kept at the end.
std::array<double, 7> valuesAfterEchoedWrites(const FieldTexts& typed, bool si, Field* writeOrder, std::size_t n,
                                              int& pairCode, bool& ready)
{
    CalculatorModel m;
    m.SIUnits = si;
    m.Scan(typed);
    EXPECT_EQ(m.ComputePair(m.PairCode), 1);
    const FieldTexts result = m.ShownTexts();
    const double dp = m.ValDP;
    FieldTexts shown = typed;
    for (std::size_t i = 0; i < n; ++i) {
        textOf(shown, writeOrder[i]) = result.of(writeOrder[i]);
        m.Scan(shown);
    }
    m.ValDP = dp;
    pairCode = m.PairCode;
    ready = m.CalcReady;
    return stateOf(m);
}

// A calculation asks the engine once and scans nothing; the values then
// stand exactly as they stood when every shown text was scanned again
// after its write (texts that did not count included).
TEST(ModelCalculate, OneStateAndTheValuesOfTheShownTexts)
{
    Field order[] = {Field::DB, Field::RH, Field::X, Field::H, Field::WB, Field::V, Field::DP};
    const struct {
        FieldTexts typed;
        bool si;
    } cases[] = {
        {texts({{Field::DB, "25"}, {Field::RH, "150"}, {Field::WB, "20"}, {Field::DP, "150"}}), false},
        {texts({{Field::DB, "25"}, {Field::RH, "50"}}), true},
        {texts({{Field::DB, "25"}, {Field::DP, "10"}}), true},
        {texts({{Field::X, "0.01"}, {Field::H, "60"}}), true},
        {texts({{Field::RH, "100"}, {Field::V, "0.9"}, {Field::H, "abc"}}), false},
        {texts({{Field::DB, "30"}, {Field::X, "0.05"}}), false}, // RH shown above 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.DB + "/" + c.typed.RH + "/" + c.typed.X + "/" + c.typed.DP);
        CalculatorModel m;
        m.SIUnits = c.si;
        m.Scan(c.typed);
        ASSERT_TRUE(m.CalcReady);
        const int code = m.PairCode;

        CalculatorModel reference = m;
        ASSERT_EQ(reference.ComputePair(code), 1);

        const hygrel::Calculation result = m.Calculate();
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(m.StatesComputed(), 1);
        EXPECT_EQ(m.Scans(), 1);
        EXPECT_EQ(result.texts, reference.ShownTexts());
        EXPECT_TRUE(sameBits({result.state.DB, result.state.RH, result.state.AH, result.state.EN, result.state.SV,
                              result.state.WB, result.state.DP},
                             stateOf(reference)));

        int echoedCode = 0;
        bool echoedReady = true;
        const auto echoed = valuesAfterEchoedWrites(c.typed, c.si, order, std::size(order), echoedCode, echoedReady);
        EXPECT_TRUE(sameBits(stateOf(m), echoed));
        EXPECT_EQ(m.PairCode, code);
        EXPECT_EQ(echoedCode, code);
        EXPECT_FALSE(m.CalcReady);
        EXPECT_FALSE(echoedReady);
    }
}

TEST(ModelCalculate, FailureShowsNothingAndKeepsTheValues)
{
    const FieldTexts failing[] = {
        texts({{Field::H, "50"}, {Field::WB, "17"}}),    // no chain for enthalpy with wet bulb
        texts({{Field::RH, "100"}, {Field::X, "2.0"}}), // no temperature holds that much water
        texts({{Field::DB, "50"}, {Field::H, "41.868"}}), // an enthalpy too low for the dry bulb
    };
    for (const FieldTexts& typed : failing) {
        CalculatorModel m;
        m.SIUnits = true;
        m.Scan(typed);
        ASSERT_TRUE(m.CalcReady);
        const auto before = stateOf(m);
        const hygrel::Calculation result = m.Calculate();
        EXPECT_FALSE(result.ok());
        EXPECT_LT(result.code, 0);
        EXPECT_EQ(result.texts, FieldTexts{});
        EXPECT_TRUE(sameBits(stateOf(m), before));
    }
}

TEST(ModelCalculate, ClearEmptiesEveryValueAndNothingCounts)
{
    CalculatorModel m;
    m.Scan(texts({{Field::DB, "25"}, {Field::RH, "50"}}));
    ASSERT_TRUE(m.Calculate().ok());
    EXPECT_EQ(m.Clear(), FieldTexts{});
    EXPECT_TRUE(sameBits(stateOf(m), {0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.PairCode, -11);
    EXPECT_FALSE(m.CalcReady);
}

// Enthalpy is kept in kcal/kg; in SI units it is typed and shown in kJ/kg,
// and the model reads and shows kJ/kg exactly as the state interface does.
TEST(ModelUnits, EnthalpyTypedAndShownInKJPerKg)
{
    CalculatorModel m;
    m.SIUnits = true;
    m.Scan(texts({{Field::DB, "20"}, {Field::H, "41.868"}}));
    EXPECT_NEAR(m.ValH, 9.99999999271, 1e-11);
    EXPECT_EQ(m.ValH, static_cast<double>(static_cast<long double>(41.868) * 0.23884589645340120605L));
    const hygrel::Calculation result = m.Calculate();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.texts.H, "41.87");

    VapcoreState si;
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 20.0, VAPCORE_EN, 41.868, VAPCORE_SI, 760.0, &si), VAPCORE_OK);
    const VapcoreState shown = m.InShownUnits(result.state);
    EXPECT_TRUE(sameBits({shown.DB, shown.RH, shown.AH, shown.EN, shown.SV, shown.WB, shown.DP},
                         {si.DB, si.RH, si.AH, si.EN, si.SV, si.WB, si.DP}));
    EXPECT_EQ(hygrel::KJFromKcal(1.0), HygrelClass().KJPerKcal);

    // The same kcal/kg state shown in either unit.
    CalculatorModel mks;
    mks.ValDB = 20.0;
    mks.ValRH = 50.0;
    ASSERT_EQ(mks.ComputePair(1), 1);
    EXPECT_EQ(mks.ShownTexts().H, "9.20");
    mks.SIUnits = true;
    EXPECT_EQ(mks.ShownTexts().H, "38.53");
}

TEST(ModelDewPoint, GivenDewPointStandsInForTheHumidity)
{
    CalculatorModel m;
    m.Scan(texts({{Field::DB, "25"}, {Field::DP, "10"}}));
    ASSERT_EQ(m.PairCode, 2);
    HygrelClass engine;
    double dp = 10.0, p = 0.0, x = 0.0;
    ASSERT_EQ(engine.F_DB2PWS(dp, p), 1);
    ASSERT_EQ(engine.F_PW2AH(p, x), 1);
    EXPECT_EQ(m.ValX, x);
    const hygrel::Calculation result = m.Calculate();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.texts.DP, "10.00");
    EXPECT_EQ(result.texts.X, "0.00763");
    // The state interface, given the dew point itself, gives the same state.
    VapcoreState given;
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 25.0, VAPCORE_DP, 10.0, VAPCORE_MKS, 760.0, &given), VAPCORE_OK);
    EXPECT_TRUE(sameBits({result.state.DB, result.state.RH, result.state.AH, result.state.EN, result.state.SV,
                          result.state.WB, result.state.DP},
                         {given.DB, given.RH, given.AH, given.EN, given.SV, given.WB, given.DP}));
}

TEST(ModelDewPoint, EnterShortcutsBetweenHumidityAndDewPoint)
{
    CalculatorModel m;
    auto dp = [](const char* text) { return texts({{Field::DP, text}}); };
    auto x = [](const char* text) { return texts({{Field::X, text}}); };
    EXPECT_EQ(m.HumidityOfDewPointText(dp("10")).value_or("none"), "0.00763");
    EXPECT_EQ(m.DewPointOfHumidityText(x("0.00763")).value_or("none"), "10.00");
    EXPECT_EQ(m.HumidityOfDewPointText(dp("-60")).value_or("none"), "6.6e-06");
    EXPECT_EQ(m.DewPointOfHumidityText(x("6.6e-06")).value_or("none"), "-60.04");
    EXPECT_EQ(m.HumidityOfDewPointText(dp("99")).value_or("none"), "1.8e+01");
    // No number, or no dew point or humidity for it: nothing to show, and
    // the other field keeps its text.
    EXPECT_FALSE(m.DewPointOfHumidityText(x("1.8e+01"))); // beyond the dew-point search
    EXPECT_FALSE(m.HumidityOfDewPointText(dp("150")));
    EXPECT_FALSE(m.HumidityOfDewPointText(dp("abc")));
    EXPECT_FALSE(m.HumidityOfDewPointText(dp("-")));
    EXPECT_FALSE(m.DewPointOfHumidityText(x("abc")));
    EXPECT_FALSE(m.DewPointOfHumidityText(x("18")));
    EXPECT_FALSE(m.DewPointOfHumidityText(x("")));
    m.DecimalComma = true;
    EXPECT_EQ(m.HumidityOfDewPointText(dp("10,0")).value_or("none"), "0,00763");
}

// Showing the humidity of a typed dew point: X now counts with the value
// of its shown text, and the dew point keeps the typed figure.
TEST(ModelDewPoint, TheShownHumidityIsReadAsTheScanReadsIt)
{
    CalculatorModel m;
    const FieldTexts typed = texts({{Field::DB, "25"}, {Field::DP, "10"}});
    m.Scan(typed);
    const auto shown = m.HumidityOfDewPointText(typed);
    ASSERT_TRUE(shown);
    EXPECT_EQ(m.ValX, 0.00763);
    EXPECT_EQ(m.ValDP, 10.0);
    EXPECT_TRUE(m.CalcReady);
    EXPECT_EQ(m.PairCode, 2);
    EXPECT_EQ(m.Scans(), 1);
}

TEST(ModelKeys, FilledIgnoresTheDewPoint)
{
    const FieldTexts all = texts({{Field::DB, "1"}, {Field::RH, "2"}, {Field::X, "x"}, {Field::H, "4"},
                                  {Field::WB, "5"}, {Field::V, "6"}});
    EXPECT_TRUE(hygrel::IsFilled(all));
    FieldTexts noV = all;
    noV.V.clear();
    noV.DP = "7";
    EXPECT_FALSE(hygrel::IsFilled(noV));
    FieldTexts noRH = all;
    noRH.RH.clear();
    EXPECT_FALSE(hygrel::IsFilled(noRH));
}

// What a key does before it reaches a field, with and without a complete
// result shown.
TEST(ModelKeys, KeyDownRules)
{
    using hygrel::FieldKey;
    using hygrel::KeyDownRule;
    const FieldTexts result = texts({{Field::DB, "25.00"}, {Field::RH, "50.00"}, {Field::X, "0.00988"},
                                     {Field::DP, "13.86"}, {Field::H, "50.35"}, {Field::WB, "17.89"},
                                     {Field::V, "0.8580"}});
    const FieldTexts typing = texts({{Field::DB, "25"}, {Field::RH, "50"}});
    const struct {
        FieldKey key;
        KeyDownRule whileTyping;
        KeyDownRule afterResult;
    } cases[] = {
        {FieldKey::Shift, KeyDownRule::Ignore, KeyDownRule::Ignore},
        {FieldKey::Control, KeyDownRule::Ignore, KeyDownRule::Ignore},
        {FieldKey::Left, KeyDownRule::Ignore, KeyDownRule::Ignore},
        {FieldKey::Right, KeyDownRule::Ignore, KeyDownRule::Ignore},
        {FieldKey::Up, KeyDownRule::FocusPrevious, KeyDownRule::FocusPrevious},
        {FieldKey::Down, KeyDownRule::FocusNext, KeyDownRule::FocusNext},
        {FieldKey::Copy, KeyDownRule::CopyText, KeyDownRule::CopyText},
        {FieldKey::Enter, KeyDownRule::Edit, KeyDownRule::ClearThenEdit},
        {FieldKey::Editing, KeyDownRule::Edit, KeyDownRule::ClearThenEdit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(hygrel::RuleOfKeyDown(c.key, typing), c.whileTyping);
        EXPECT_EQ(hygrel::RuleOfKeyDown(c.key, result), c.afterResult);
    }
}

// Enter calculates in any field when two fields count; otherwise X and DP
// convert into each other and the other fields only pass the focus on.
TEST(ModelKeys, EnterRules)
{
    using hygrel::EnterRule;
    const struct {
        Field field;
        EnterRule notReady;
    } cases[] = {
        {Field::DB, EnterRule::MoveOn},       {Field::RH, EnterRule::MoveOn}, {Field::X, EnterRule::ShowDewPoint},
        {Field::DP, EnterRule::ShowHumidity}, {Field::H, EnterRule::MoveOn},  {Field::WB, EnterRule::MoveOn},
        {Field::V, EnterRule::MoveOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.field));
        EXPECT_EQ(hygrel::RuleOfEnter(c.field, true), EnterRule::Calculate);
        EXPECT_EQ(hygrel::RuleOfEnter(c.field, false), c.notReady);
    }
    // The model answers for the fields as its last scan left them.
    CalculatorModel m;
    m.Scan(texts({{Field::DB, "25"}, {Field::RH, "50"}}));
    EXPECT_EQ(m.RuleOfEnterIn(Field::V), EnterRule::Calculate);
    m.Scan(texts({{Field::X, "0.01"}}));
    EXPECT_EQ(m.RuleOfEnterIn(Field::X), EnterRule::ShowDewPoint);
}

// The unit switch rewrites an H holding a number in the new unit and reads
// the new text back; an H without a number keeps its text.
TEST(ModelUnits, SwitchRewritesTheShownEnthalpy)
{
    CalculatorModel m;
    m.SIUnits = false;
    FieldTexts typed = texts({{Field::DB, "20"}, {Field::H, "10"}});
    m.Scan(typed);
    const auto kj = m.SwitchUnits(true, typed);
    ASSERT_TRUE(kj);
    EXPECT_EQ(*kj, "41.87");
    EXPECT_EQ(m.ValH, hygrel::KcalFromTypedKJ(41.87));
    typed.H = *kj;
    EXPECT_EQ(m.SwitchUnits(false, typed).value_or("none"), "10.00");
    EXPECT_TRUE(m.CalcReady);

    const FieldTexts noNumber = texts({{Field::DB, "20"}, {Field::RH, "50"}, {Field::H, "abc"}});
    m.Scan(noNumber);
    EXPECT_FALSE(m.SwitchUnits(true, noNumber));
    EXPECT_TRUE(m.SIUnits);
    EXPECT_TRUE(m.CalcReady);
}

TEST(ModelPressure, AnotherTotalPressureReachesEveryEngineCall)
{
    CalculatorModel m;
    EXPECT_EQ(m.TotalPressure(), 760.0);
    const double refused[] = {299.0, 299.99999, 1100.00001, 1100.5, std::numeric_limits<double>::quiet_NaN(), -760.0};
    for (double p : refused) {
        EXPECT_FALSE(m.SetTotalPressure(p)) << p;
        EXPECT_EQ(m.TotalPressure(), 760.0);
    }
    for (double p : {300.0, 1100.0}) {
        EXPECT_TRUE(m.SetTotalPressure(p)) << p;
        EXPECT_EQ(m.TotalPressure(), p);
    }
    ASSERT_TRUE(m.SetTotalPressure(600.0));
    EXPECT_EQ(m.TotalPressure(), 600.0);

    // The pair ...
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.code);
        setGivens(m);
        ASSERT_EQ(m.ComputePair(c.code), 1);
        EXPECT_TRUE(sameBits(stateOf(m), engineState(c.method, 600.0)));
    }
    // ... and the dew point standing in for X.
    HygrelClass thin(600.0);
    double dp = 10.0, p = 0.0, x = 0.0;
    ASSERT_EQ(thin.F_DB2PWS(dp, p), 1);
    ASSERT_EQ(thin.F_PW2AH(p, x), 1);
    m.Scan(texts({{Field::DB, "25"}, {Field::DP, "10"}}));
    EXPECT_EQ(m.ValX, x);
    CalculatorModel standard;
    standard.Scan(texts({{Field::DB, "25"}, {Field::DP, "10"}}));
    EXPECT_GT(m.ValX, standard.ValX * 1.2);
}

} // namespace

namespace {

// The shortest text that reads back as the same double.
std::string FullText(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The model reads a typed kJ/kg figure and a dew point itself and hands the
// engine kcal/kg and a humidity; the state interface given the same figures
// must reach the same state, bit for bit, at any pressure.
TEST(ModelAndStateInterface, SameStateForTheSameTypedValues)
{
    const struct {
        Field first;
        int firstProperty;
        double firstValue;
        Field second;
        int secondProperty;
        double secondValue;
    } pairs[] = {
        {Field::DB, VAPCORE_DB, 25.0, Field::H, VAPCORE_EN, 41.868},
        {Field::DB, VAPCORE_DB, -10.0, Field::H, VAPCORE_EN, -5.0},
        {Field::RH, VAPCORE_RH, 40.0, Field::H, VAPCORE_EN, 50.123456789},
        {Field::H, VAPCORE_EN, 60.7, Field::V, VAPCORE_SV, 0.87},
        {Field::X, VAPCORE_AH, 0.01, Field::H, VAPCORE_EN, 55.5},
        {Field::DB, VAPCORE_DB, 25.0, Field::DP, VAPCORE_DP, 10.0},
        {Field::RH, VAPCORE_RH, 30.0, Field::DP, VAPCORE_DP, -20.5},
        {Field::DP, VAPCORE_DP, 15.25, Field::H, VAPCORE_EN, 45.0},
        {Field::DP, VAPCORE_DP, 5.0, Field::WB, VAPCORE_WB, 12.0},
    };
    int computed = 0;
    for (const double pressure : {760.0, 300.0, 626.4779409882302, 1100.0}) {
        for (const bool si : {true, false}) {
            for (const auto& p : pairs) {
                SCOPED_TRACE(std::to_string(pressure) + (si ? " SI " : " MKS ") + std::to_string(p.firstValue) + " " +
                             std::to_string(p.secondValue));
                CalculatorModel m;
                m.SIUnits = si;
                ASSERT_TRUE(m.SetTotalPressure(pressure));
                FieldTexts typed;
                typed.of(p.first) = FullText(p.firstValue);
                typed.of(p.second) = FullText(p.secondValue);
                m.Scan(typed);
                ASSERT_TRUE(m.CalcReady);
                const hygrel::Calculation result = m.Calculate();

                VapcoreState expected;
                const int code = vapcore_state(p.firstProperty, p.firstValue, p.secondProperty, p.secondValue,
                                               si ? VAPCORE_SI : VAPCORE_MKS, pressure, &expected);
                ASSERT_EQ(result.code, code);
                if (code != VAPCORE_OK)
                    continue;
                ++computed;
                const VapcoreState shown = m.InShownUnits(result.state);
                EXPECT_TRUE(sameBits({shown.DB, shown.RH, shown.AH, shown.EN, shown.SV, shown.WB, shown.DP},
                                     {expected.DB, expected.RH, expected.AH, expected.EN, expected.SV, expected.WB,
                                      expected.DP}));
            }
        }
    }
    EXPECT_GE(computed, 60) << "most of these pairs have a state";
}

} // namespace
