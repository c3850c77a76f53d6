// What a calculation shows, as texts typed into the model and texts it
// gives back: every given pair against the engine's own complete-state
// method in both unit systems, texts that do not count, and the display
// rules of X, H and V as they reach the fields.
#include "CalculatorModel.h"

#include "HygrelClass.h"
#include "Numbers.h"

#include <gtest/gtest.h>

#include <string>

using hygrel::CalculatorModel;
using hygrel::Field;
using hygrel::FieldTexts;

namespace {

// kJ per kcal as the window shows enthalpy: 4.1868 held in single precision.
constexpr double kKJPerKcal = 4.1868000030517578125;

// A state vector in the engine's argument order.
struct State {
    double db = 0.0, rh = 0.0, x = 0.0, h = 0.0, v = 0.0, wb = 0.0, dp = 0.0;
};

using Method = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);

int RunMethod(Method method, State& s)
{
    HygrelClass engine;
    return (engine.*method)(s.db, s.rh, s.x, s.h, s.v, s.wb, s.dp);
}

// A state as the fields show it, X in its plain form.
FieldTexts Formatted(const State& s, bool si)
{
    return {FormatFloat("0.00", s.db),  FormatFloat("0.00", s.rh), FormatFloat("0.00000", s.x),
            FormatFloat("0.00", s.dp),  FormatFloat("0.00", si ? s.h * kKJPerKcal : s.h),
            FormatFloat("0.00", s.wb),  FormatFloat("0.0000", s.v)};
}

// The state of 20 degC and 50 %, the source of every typed pair below.
const State& Reference()
{
    static const State reference = [] {
        State s;
        s.db = 20.0;
        s.rh = 50.0;
        EXPECT_EQ(RunMethod(&HygrelClass::C_DBRH, s), 1);
        return s;
    }();
    return reference;
}

// The text a person types for a property of the reference state, in the
// field's unit, with a few digits more than the field shows.
std::string ReferenceText(Field field, bool si)
{
    const State& s = Reference();
    switch (field) {
    case Field::DB: return "20";
    case Field::RH: return "50";
    case Field::X: return FormatFloat("0.0000000", s.x);
    case Field::H: return si ? FormatFloat("0.0000", s.h * kKJPerKcal) : FormatFloat("0.00000", s.h);
    case Field::WB: return FormatFloat("0.0000", s.wb);
    case Field::V: return FormatFloat("0.000000", s.v);
    case Field::DP: break;
    }
    ADD_FAILURE() << "no reference text";
    return "";
}

// Puts a typed text into the state as the window reads it.
void Give(State& s, Field field, const std::string& text, bool si)
{
    double value = 0.0;
    ASSERT_TRUE(TryStrToFloat(text, value)) << text;
    switch (field) {
    case Field::DB: s.db = value; return;
    case Field::RH: s.rh = value; return;
    case Field::X: s.x = value; return;
    case Field::H: s.h = si ? static_cast<double>(static_cast<long double>(value) * 0.23884589645340120605L) : value; return;
    case Field::WB: s.wb = value; return;
    case Field::V: s.v = value; return;
    case Field::DP: {
        HygrelClass engine;
        double p = 0.0;
        ASSERT_EQ(engine.F_DB2PWS(value, p), 1);
        ASSERT_EQ(engine.F_PW2AH(p, s.x), 1);
        return;
    }
    }
}

struct PairCase {
    const char* name;
    int code;
    Method method;
    // A null text stands for the reference state's value of that field.
    Field first;
    const char* firstText;
    Field second;
    const char* secondText;
    bool si;
};

const PairCase kPairs[] = {
    {"DBRH", 1, &HygrelClass::C_DBRH, Field::DB, nullptr, Field::RH, nullptr, true},
    {"DBAH", 2, &HygrelClass::C_DBAH, Field::X, nullptr, Field::DB, nullptr, true},
    {"DBAHFromDewPoint", 2, &HygrelClass::C_DBAH, Field::DP, "10", Field::DB, "25", true},
    {"DBEN_SI", 3, &HygrelClass::C_DBEN, Field::DB, nullptr, Field::H, nullptr, true},
    {"DBEN_MKS", 3, &HygrelClass::C_DBEN, Field::H, nullptr, Field::DB, nullptr, false},
    {"DBWB", 4, &HygrelClass::C_DBWB, Field::WB, nullptr, Field::DB, nullptr, true},
    {"DBSV", 5, &HygrelClass::C_DBSV, Field::DB, nullptr, Field::V, nullptr, true},
    {"RHAH", 12, &HygrelClass::C_RHAH, Field::X, nullptr, Field::RH, nullptr, true},
    {"RHEN_SI", 13, &HygrelClass::C_RHEN, Field::RH, nullptr, Field::H, nullptr, true},
    {"RHEN_MKS", 13, &HygrelClass::C_RHEN, Field::RH, nullptr, Field::H, nullptr, false},
    {"RHWB", 14, &HygrelClass::C_RHWB, Field::RH, nullptr, Field::WB, nullptr, true},
    {"RHSV", 15, &HygrelClass::C_RHSV, Field::V, nullptr, Field::RH, nullptr, true},
    {"AHEN_SI", 23, &HygrelClass::C_AHEN, Field::X, nullptr, Field::H, nullptr, true},
    {"AHEN_MKS", 23, &HygrelClass::C_AHEN, Field::X, nullptr, Field::H, nullptr, false},
    {"AHWB", 24, &HygrelClass::C_AHWB, Field::X, nullptr, Field::WB, nullptr, true},
    {"AHSV", 25, &HygrelClass::C_AHSV, Field::X, nullptr, Field::V, nullptr, true},
    {"ENSV_SI", 35, &HygrelClass::C_ENSV, Field::H, nullptr, Field::V, nullptr, true},
    {"ENSV_MKS", 35, &HygrelClass::C_ENSV, Field::V, nullptr, Field::H, nullptr, false},
    {"WBSV", 45, &HygrelClass::C_WBSV, Field::WB, nullptr, Field::V, nullptr, true},
};

// Typed texts in, the texts of the engine method's state out; the values
// are then the shown texts read back, the dew point as computed.
TEST(ModelShows, EveryPairAsTheEnginesMethodComputesIt)
{
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.name);
        const std::string firstText = c.firstText ? c.firstText : ReferenceText(c.first, c.si);
        const std::string secondText = c.secondText ? c.secondText : ReferenceText(c.second, c.si);
        State expected;
        Give(expected, c.first, firstText, c.si);
        Give(expected, c.second, secondText, c.si);
        ASSERT_EQ(RunMethod(c.method, expected), 1);
        // The plain form of X is what this table checks.
        ASSERT_GT(expected.x, 1e-5);
        ASSERT_LT(expected.x, 10.0);

        CalculatorModel m;
        m.SIUnits = c.si;
        FieldTexts typed;
        typed.of(c.first) = firstText;
        typed.of(c.second) = secondText;
        m.Scan(typed);
        ASSERT_TRUE(m.CalcReady);
        ASSERT_EQ(m.PairCode, c.code);
        const hygrel::Calculation result = m.Calculate();
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.texts, Formatted(expected, c.si));

        auto readBack = [&m](const std::string& text) {
            double value = 0.0;
            EXPECT_TRUE(m.ReadNumber(text, value)) << text;
            return value;
        };
        EXPECT_EQ(m.ValDB, readBack(result.texts.DB));
        EXPECT_EQ(m.ValRH, readBack(result.texts.RH));
        EXPECT_EQ(m.ValX, readBack(result.texts.X));
        EXPECT_EQ(m.ValH, c.si ? hygrel::KcalFromTypedKJ(readBack(result.texts.H)) : readBack(result.texts.H));
        EXPECT_EQ(m.ValWB, readBack(result.texts.WB));
        EXPECT_EQ(m.ValV, readBack(result.texts.V));
        EXPECT_EQ(m.ValDP, expected.dp);
        EXPECT_FALSE(m.CalcReady);
        EXPECT_EQ(m.PairCode, c.code);
    }
}

TEST(ModelShows, DryBulbAndHumidityInTheFieldFormats)
{
    CalculatorModel m;
    m.SIUnits = true;
    m.Scan({"25", "50", "", "", "", "", ""});
    const hygrel::Calculation result = m.Calculate();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.texts, (FieldTexts{"25.00", "50.00", "0.00988", "13.87", "50.30", "17.89", "0.8580"}));
    EXPECT_EQ(m.ValH, hygrel::KcalFromTypedKJ(50.30));
    EXPECT_NEAR(m.ValDP, 13.87, 0.005);
}

// A field that holds a number but does not count (an RH out of range, a dew
// point while X counts or one without a humidity) takes no part in the
// result: the computed state replaces the stale text.
TEST(ModelShows, TextsThatDoNotCountAreReplacedByTheComputedState)
{
    const struct {
        Field field;
        const char* text;
        Field given;
        const char* givenText;
        Method method;
    } cases[] = {
        {Field::RH, "150", Field::X, "0.01", &HygrelClass::C_DBAH},
        {Field::RH, "-1", Field::X, "0.01", &HygrelClass::C_DBAH},
        {Field::DP, "150", Field::RH, "50", &HygrelClass::C_DBRH},
        {Field::DP, "-300", Field::RH, "50", &HygrelClass::C_DBRH},
        {Field::DP, "20", Field::X, "0.01", &HygrelClass::C_DBAH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        CalculatorModel m;
        m.SIUnits = true;
        FieldTexts typed;
        typed.of(c.field) = c.text;
        typed.of(c.given) = c.givenText;
        typed.DB = "25";
        m.Scan(typed);
        ASSERT_TRUE(m.CalcReady);

        State expected;
        expected.db = 25.0;
        ASSERT_TRUE(TryStrToFloat(c.givenText, c.given == Field::X ? expected.x : expected.rh));
        ASSERT_EQ(RunMethod(c.method, expected), 1);
        const hygrel::Calculation result = m.Calculate();
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.texts, Formatted(expected, true));
        double rh = 0.0;
        ASSERT_TRUE(m.ReadNumber(result.texts.RH, rh));
        EXPECT_EQ(m.ValRH, rh);
        EXPECT_EQ(m.ValDP, expected.dp);
    }
}

// A given value is shown again in its field's form after the calculation.
TEST(ModelShows, GivenValuesByTheirFieldsRules)
{
    const struct {
        Field field;
        const char* text;
        const char* db;
        bool si;
        const char* shown;
    } cases[] = {
        {Field::X, "0", "25", true, "0.00000"},
        {Field::X, "0.00001", "25", true, "1.0e-05"},
        {Field::X, "0.000010001", "25", true, "0.00001"},
        {Field::X, "-0.000005", "25", true, "-5.0e-06"},
        {Field::X, "0.000001234", "25", true, "1.2e-06"},
        {Field::V, "0.8612345", "25", true, "0.8612"},
        {Field::H, "-2.5", "-12", false, "-2.50"},
        {Field::H, "-2.5", "-5", true, "-2.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.si ? " SI" : " MKS"));
        CalculatorModel m;
        m.SIUnits = c.si;
        FieldTexts typed;
        typed.of(c.field) = c.text;
        typed.DB = c.db;
        m.Scan(typed);
        ASSERT_TRUE(m.CalcReady);
        const hygrel::Calculation result = m.Calculate();
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.texts.of(c.field), c.shown);
    }
}

// The enthalpy's exponent form depends on the value shown, so in SI units
// it starts at 10000 kJ/kg (about 2388.46 kcal/kg); the unit switch shows
// the kept enthalpy again in the other unit.
TEST(ModelShows, EnthalpyExponentFormStartsAtTheShownTenThousand)
{
    const struct {
        const char* typed;
        bool typedInSI;
        const char* shownAfterSwitch;
    } cases[] = {
        {"2388.5", false, "1.0e+04"},  // 10000.1 kJ/kg
        {"2388.4", false, "9999.75"},  // kJ/kg, just below
        {"41868.1", true, "1.0e+04"},  // 10000.02 kcal/kg
        {"41867.95", true, "9999.99"}, // kcal/kg, just below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CalculatorModel m;
        m.SIUnits = c.typedInSI;
        FieldTexts typed;
        typed.H = c.typed;
        m.Scan(typed);
        EXPECT_EQ(m.SwitchUnits(!c.typedInSI, typed).value_or("none"), c.shownAfterSwitch);
    }
}

} // namespace

namespace {

double NumberOf(const std::string& text, bool decimalComma)
{
    double value = 0.0;
    EXPECT_TRUE(hygrel::ReadFieldNumber(text, decimalComma, value)) << text;
    return value;
}

// Each switch converts the rounded text that is shown, not the engine's
// value: 51.69 kJ/kg -> 12.35 kcal/kg -> 51.71 kJ/kg. Nothing else changes
// and nothing is recalculated.
TEST(ModelUnitSwitch, EachSwitchConvertsTheShownText)
{
    const struct {
        const char* name;
        bool decimalComma;
        const char* db;
        const char* rh;
        // H as calculated in SI, then after switching to MKS, then back to SI.
        const char* si;
        const char* mks;
        const char* siAgain;
    } cases[] = {
        {"decimal point", false, "26", "47.8", "51.69", "12.35", "51.71"},
        {"decimal comma", true, "26", "47,8", "51,69", "12,35", "51,71"},
        // Cold, dry air: a negative enthalpy is converted like any other.
        {"negative enthalpy", false, "-10", "10", "-9.65", "-2.30", "-9.63"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorModel m;
        m.DecimalComma = c.decimalComma;
        m.SIUnits = true;
        m.Scan({c.db, c.rh, "", "", "", "", ""});
        hygrel::Calculation result = m.Calculate();
        ASSERT_TRUE(result.ok());
        FieldTexts shown = result.texts;
        ASSERT_EQ(shown.H, c.si);

        shown.H = m.SwitchUnits(false, shown).value_or("none");
        EXPECT_EQ(shown.H, c.mks);
        EXPECT_EQ(m.ValH, NumberOf(c.mks, c.decimalComma)); // the shown kcal/kg read back
        EXPECT_FALSE(m.CalcReady); // still a full result: Enter does not recalculate

        shown.H = m.SwitchUnits(true, shown).value_or("none");
        EXPECT_EQ(shown.H, c.siAgain);
        EXPECT_EQ(m.ValH, hygrel::KcalFromTypedKJ(NumberOf(c.siAgain, c.decimalComma)));
        EXPECT_FALSE(m.CalcReady);
        EXPECT_EQ(m.StatesComputed(), 1);
    }
}

// A typed enthalpy is carried into the new unit as a rounded text, and the
// calculation then starts from the value of that text.
TEST(ModelUnitSwitch, ATypedEnthalpyIsCarriedIntoTheNewUnitAndCalculatedFromThere)
{
    const struct {
        const char* name;
        bool startInSI;
        const char* db;
        const char* typedH;
        const char* shownAfterSwitch;
        double kcalUsed; // what the calculation hands to the engine
    } cases[] = {
        {"SI to MKS", true, "25", "50", "11.94", 11.94},
        {"MKS to SI", false, "25", "12", "50.24", hygrel::KcalFromTypedKJ(50.24)},
        {"negative SI to MKS", true, "-10", "-9", "-2.15", -2.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorModel m;
        m.SIUnits = c.startInSI;
        FieldTexts typed{c.db, "", "", "", c.typedH, "", ""};
        m.Scan(typed);
        ASSERT_TRUE(m.CalcReady);
        typed.H = m.SwitchUnits(!c.startInSI, typed).value_or("none");
        EXPECT_EQ(typed.H, c.shownAfterSwitch);
        EXPECT_EQ(m.ValH, c.kcalUsed);
        EXPECT_TRUE(m.CalcReady);
        EXPECT_EQ(m.PairCode, 3);

        const hygrel::Calculation result = m.Calculate();
        ASSERT_TRUE(result.ok());
        HygrelClass engine;
        double db = NumberOf(c.db, false), rh = 0.0, x = 0.0, h = c.kcalUsed, v = 0.0, wb = 0.0, dp = 0.0;
        ASSERT_EQ(engine.C_DBEN(db, rh, x, h, v, wb, dp), 1);
        const bool si = !c.startInSI;
        EXPECT_EQ(result.texts.DB, FormatFloat("0.00", db));
        EXPECT_EQ(result.texts.RH, FormatFloat("0.00", rh));
        EXPECT_EQ(result.texts.X, hygrel::FormatHumidity(x, "0.00000", "0.0e+00"));
        EXPECT_EQ(result.texts.H, hygrel::FormatEnthalpy(h, si, "0.00", "0.0e+00"));
        EXPECT_EQ(result.texts.H, c.shownAfterSwitch);
        EXPECT_EQ(result.texts.WB, FormatFloat("0.00", wb));
        EXPECT_EQ(result.texts.V, hygrel::FormatVolume(v, "0.0000", "0.0e+00"));
        EXPECT_EQ(result.texts.DP, FormatFloat("0.00", dp));
    }
}

} // namespace
