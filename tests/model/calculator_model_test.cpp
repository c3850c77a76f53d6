// The calculator model without a window: every pair code against the
// engine's method, the input scan, the display formats and their
// thresholds, the units, a dew point as given, failures, the Enter
// shortcuts and the total pressure.
#include "CalculatorModel.h"

#include "HygrelClass.h"
#include "Numbers.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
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
        {texts({{Field::DB, "25"}, {Field::RH, "100.01"}}), false, -1},
        {texts({{Field::DB, "25"}, {Field::RH, "-1"}}), false, -1},
        {texts({}), false, -11},
        {texts({{Field::V, "0.85"}}), false, 49},
        {texts({{Field::H, "50"}, {Field::WB, "17"}}), true, 34},
        {texts({{Field::DB, "25"}, {Field::DP, "10"}}), true, 2},
        {texts({{Field::X, "0.01"}, {Field::DP, "10"}}), false, 19},
        {texts({{Field::DB, "25"}, {Field::X, "0.01"}, {Field::DP, "10"}}), true, 2},
        {texts({{Field::DB, "25"}, {Field::DP, "150"}}), false, -1},
        {texts({{Field::DB, "1E3"}, {Field::RH, " 5"}}), false, -11},
        {texts({{Field::DB, "1e3"}, {Field::RH, "5."}}), true, 1},
        {texts({{Field::WB, "17"}, {Field::V, "0.85"}}), true, 45},
    };
    for (const auto& c : cases) {
        CalculatorModel m;
        m.Scan(c.typed);
        EXPECT_EQ(m.CalcReady, c.ready) << c.code;
        EXPECT_EQ(m.PairCode, c.code);
    }
    // Three counting fields: not ready, and the pair code stays.
    CalculatorModel m;
    m.Scan(texts({{Field::DB, "25"}, {Field::WB, "17"}}));
    m.Scan(texts({{Field::DB, "25"}, {Field::WB, "17"}, {Field::RH, "50"}}));
    EXPECT_FALSE(m.CalcReady);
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

// A writer that behaves like the window: every write re-runs the scan.
struct ScanningWriter {
    CalculatorModel& model;
    FieldTexts shown;
    std::vector<Field> order;

    void operator()(Field field, const std::string& text)
    {
        order.push_back(field);
        textOf(shown, field) = text;
        model.Scan(shown);
    }
};

int calculate(CalculatorModel& m, ScanningWriter& writer)
{
    return m.Calculate([&writer](Field f, const std::string& t) { writer(f, t); });
}

TEST(ModelCalculate, ShowsTheComputedStateInFieldOrderAndKeepsItsDewPoint)
{
    CalculatorModel m;
    // RH out of range and a stale dew point do not count, but the scans
    // during the writes re-read them; the shown state is still the computed
    // one.
    ScanningWriter w{m, texts({{Field::DB, "25"}, {Field::RH, "150"}, {Field::WB, "20"}, {Field::DP, "150"}}), {}};
    m.Scan(w.shown);
    ASSERT_TRUE(m.CalcReady);
    ASSERT_EQ(m.PairCode, 4);

    CalculatorModel reference;
    reference.ValDB = 25.0;
    reference.ValWB = 20.0;
    ASSERT_EQ(reference.ComputePair(4), 1);
    const FieldTexts expected = reference.ShownTexts();

    ASSERT_EQ(calculate(m, w), 1);
    EXPECT_EQ(w.order, (std::vector<Field>{Field::DB, Field::RH, Field::X, Field::H, Field::WB, Field::V, Field::DP}));
    EXPECT_EQ(w.shown.RH, expected.RH);
    EXPECT_EQ(w.shown.X, expected.X);
    EXPECT_EQ(w.shown.DP, expected.DP);
    EXPECT_EQ(m.ValDP, reference.ValDP);
    // The other values are the shown texts read back, and no longer ready.
    double rh = 0.0;
    ASSERT_TRUE(m.ReadNumber(expected.RH, rh));
    EXPECT_EQ(m.ValRH, rh);
    EXPECT_FALSE(m.CalcReady);
    EXPECT_EQ(m.PairCode, 4);
}

TEST(ModelCalculate, FailureShowsNothing)
{
    const FieldTexts failing[] = {
        texts({{Field::H, "50"}, {Field::WB, "17"}}),    // no chain for enthalpy with wet bulb
        texts({{Field::RH, "100"}, {Field::X, "2.0"}}), // no temperature holds that much water
        texts({{Field::DB, "50"}, {Field::H, "41.868"}}), // an enthalpy too low for the dry bulb
    };
    for (const FieldTexts& typed : failing) {
        CalculatorModel m;
        m.SIUnits = true;
        ScanningWriter w{m, typed, {}};
        m.Scan(typed);
        ASSERT_TRUE(m.CalcReady);
        EXPECT_EQ(calculate(m, w), -1);
        EXPECT_TRUE(w.order.empty());
    }
}

// Enthalpy is kept in kcal/kg; in SI units it is typed and shown in kJ/kg.
TEST(ModelUnits, EnthalpyTypedAndShownInKJPerKg)
{
    CalculatorModel m;
    m.SIUnits = true;
    ScanningWriter w{m, texts({{Field::DB, "20"}, {Field::H, "41.868"}}), {}};
    m.Scan(w.shown);
    EXPECT_NEAR(m.ValH, 9.99999999271, 1e-11);
    EXPECT_EQ(m.ValH, static_cast<double>(static_cast<long double>(41.868) * 0.23884589645340120605L));
    ASSERT_EQ(calculate(m, w), 1);
    EXPECT_EQ(w.shown.H, "41.87");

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
    ScanningWriter w{m, texts({{Field::DB, "25"}, {Field::DP, "10"}}), {}};
    m.Scan(w.shown);
    ASSERT_EQ(m.PairCode, 2);
    HygrelClass engine;
    double dp = 10.0, p = 0.0, x = 0.0;
    ASSERT_EQ(engine.F_DB2PWS(dp, p), 1);
    ASSERT_EQ(engine.F_PW2AH(p, x), 1);
    EXPECT_EQ(m.ValX, x);
    ASSERT_EQ(calculate(m, w), 1);
    EXPECT_EQ(w.shown.DP, "10.00");
    EXPECT_EQ(w.shown.X, "0.00763");
}

TEST(ModelDewPoint, EnterShortcutsBetweenHumidityAndDewPoint)
{
    CalculatorModel m;
    EXPECT_EQ(m.HumidityOfDewPointText("10").value_or("none"), "0.00763");
    EXPECT_EQ(m.DewPointOfHumidityText("0.00763").value_or("none"), "10.00");
    EXPECT_EQ(m.HumidityOfDewPointText("-60").value_or("none"), "6.6e-06");
    EXPECT_FALSE(m.HumidityOfDewPointText("150"));
    EXPECT_FALSE(m.HumidityOfDewPointText("abc"));
    EXPECT_FALSE(m.DewPointOfHumidityText("18"));
    EXPECT_FALSE(m.DewPointOfHumidityText(""));
    m.DecimalComma = true;
    EXPECT_EQ(m.HumidityOfDewPointText("10,0").value_or("none"), "0,00763");
}

TEST(ModelClearRule, FilledIgnoresTheDewPoint)
{
    const FieldTexts all = texts({{Field::DB, "1"}, {Field::RH, "2"}, {Field::X, "x"}, {Field::H, "4"},
                                  {Field::WB, "5"}, {Field::V, "6"}});
    EXPECT_TRUE(CalculatorModel::IsFilled(all));
    FieldTexts noV = all;
    noV.V.clear();
    noV.DP = "7";
    EXPECT_FALSE(CalculatorModel::IsFilled(noV));
    FieldTexts noRH = all;
    noRH.RH.clear();
    EXPECT_FALSE(CalculatorModel::IsFilled(noRH));
}

TEST(ModelPressure, AnotherTotalPressureReachesEveryEngineCall)
{
    CalculatorModel m;
    EXPECT_EQ(m.TotalPressure(), 760.0);
    const double refused[] = {299.0, 1100.5, std::numeric_limits<double>::quiet_NaN(), -760.0};
    for (double p : refused) {
        EXPECT_FALSE(m.SetTotalPressure(p)) << p;
        EXPECT_EQ(m.TotalPressure(), 760.0);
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
