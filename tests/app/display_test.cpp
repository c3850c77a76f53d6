// The calculation on Enter and what the window then shows: every given pair
// against the engine's own complete-state method, each field in its format,
// the values read back from the shown texts, the failing pair, and the
// display rules of X, H and V as they reach the fields.
#include "WindowFields.h"

#include "HygrelClass.h"

#include <cmath>

using apptest::FieldsTest;
using apptest::KcalOfTypedKJ;
using apptest::ReadBack;
using apptest::Shown;
using apptest::Values;
using apptest::WindowTexts;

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

// A state as the window formats it, X in its plain form.
WindowTexts Formatted(const State& s, bool si)
{
    return {{FormatFloat("0.00", s.db), FormatFloat("0.00", s.rh), FormatFloat("0.00000", s.x),
             FormatFloat("0.00", s.dp), FormatFloat("0.00", si ? s.h * kKJPerKcal : s.h), FormatFloat("0.00", s.wb),
             FormatFloat("0.0000", s.v)}};
}

// The state of 20 °C and 50 %, the source of every typed pair below.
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
std::string ReferenceText(const std::string& field, bool si)
{
    const State& s = Reference();
    if (field == "DB")
        return "20";
    if (field == "RH")
        return "50";
    if (field == "X")
        return FormatFloat("0.0000000", s.x);
    if (field == "H")
        return si ? FormatFloat("0.0000", s.h * kKJPerKcal) : FormatFloat("0.00000", s.h);
    if (field == "WB")
        return FormatFloat("0.0000", s.wb);
    if (field == "V")
        return FormatFloat("0.000000", s.v);
    ADD_FAILURE() << "no reference text for " << field;
    return "";
}

struct PairCase {
    const char* name;
    int code;
    Method method;
    // Typed in this order; Enter is pressed in the second. A null text
    // stands for the reference state's value of that field.
    const char* first;
    const char* firstText;
    const char* second;
    const char* secondText;
    bool si;
};

void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }

class PairTest : public FieldsTest, public ::testing::WithParamInterface<PairCase> {
protected:
    // Puts a typed text into the state as the window reads it.
    static void Give(State& s, const std::string& field, const std::string& text, bool si)
    {
        double value = 0.0;
        ASSERT_TRUE(TryStrToFloat(text, value)) << text;
        if (field == "DB")
            s.db = value;
        else if (field == "RH")
            s.rh = value;
        else if (field == "X")
            s.x = value;
        else if (field == "H")
            s.h = si ? KcalOfTypedKJ(value) : value;
        else if (field == "WB")
            s.wb = value;
        else if (field == "V")
            s.v = value;
        else if (field == "DP") {
            HygrelClass engine;
            double p = 0.0;
            ASSERT_EQ(engine.F_DB2PWS(value, p), 1);
            ASSERT_EQ(engine.F_PW2AH(p, s.x), 1);
        } else
            FAIL() << "unknown field " << field;
    }
};

// X is typed before the other field of its pair: Enter pressed in X would
// go on to show the dew point of the rounded X.
const PairCase kPairs[] = {
    {"DBRH", 1, &HygrelClass::C_DBRH, "DB", nullptr, "RH", nullptr, true},
    {"DBAH", 2, &HygrelClass::C_DBAH, "X", nullptr, "DB", nullptr, true},
    {"DBAHFromDewPoint", 2, &HygrelClass::C_DBAH, "DP", "10", "DB", "25", true},
    {"DBEN_SI", 3, &HygrelClass::C_DBEN, "DB", nullptr, "H", nullptr, true},
    {"DBEN_MKS", 3, &HygrelClass::C_DBEN, "H", nullptr, "DB", nullptr, false},
    {"DBWB", 4, &HygrelClass::C_DBWB, "WB", nullptr, "DB", nullptr, true},
    {"DBSV", 5, &HygrelClass::C_DBSV, "DB", nullptr, "V", nullptr, true},
    {"RHAH", 12, &HygrelClass::C_RHAH, "X", nullptr, "RH", nullptr, true},
    {"RHEN_SI", 13, &HygrelClass::C_RHEN, "RH", nullptr, "H", nullptr, true},
    {"RHEN_MKS", 13, &HygrelClass::C_RHEN, "RH", nullptr, "H", nullptr, false},
    {"RHWB", 14, &HygrelClass::C_RHWB, "RH", nullptr, "WB", nullptr, true},
    {"RHSV", 15, &HygrelClass::C_RHSV, "V", nullptr, "RH", nullptr, true},
    {"AHEN_SI", 23, &HygrelClass::C_AHEN, "X", nullptr, "H", nullptr, true},
    {"AHEN_MKS", 23, &HygrelClass::C_AHEN, "X", nullptr, "H", nullptr, false},
    {"AHWB", 24, &HygrelClass::C_AHWB, "X", nullptr, "WB", nullptr, true},
    {"AHSV", 25, &HygrelClass::C_AHSV, "X", nullptr, "V", nullptr, true},
    {"ENSV_SI", 35, &HygrelClass::C_ENSV, "H", nullptr, "V", nullptr, true},
    {"ENSV_MKS", 35, &HygrelClass::C_ENSV, "V", nullptr, "H", nullptr, false},
    {"WBSV", 45, &HygrelClass::C_WBSV, "WB", nullptr, "V", nullptr, true},
};

TEST_P(PairTest, ShowsTheStateOfTheEnginesMethodForThePair)
{
    const PairCase& c = GetParam();
    Start(c.si);
    auto* first = form->Component<TEdit>(c.first);
    auto* second = form->Component<TEdit>(c.second);
    const std::string firstText = c.firstText ? c.firstText : ReferenceText(c.first, c.si);
    const std::string secondText = c.secondText ? c.secondText : ReferenceText(c.second, c.si);

    State expected;
    Give(expected, c.first, firstText, c.si);
    Give(expected, c.second, secondText, c.si);
    ASSERT_EQ(RunMethod(c.method, expected), 1);
    // The plain form of X is what this table checks.
    ASSERT_GT(expected.x, 1e-5);
    ASSERT_LT(expected.x, 10.0);

    Type(first, firstText);
    Type(second, secondText);
    ASSERT_TRUE(form->CalcReady);
    ASSERT_EQ(form->PairCode, c.code);
    KeyHere(Qt::Key_Return);

    EXPECT_EQ(Shown(*form), Formatted(expected, c.si));
    // The shown texts are read back into the values; the dew point stays
    // as computed.
    EXPECT_EQ(form->ValDB, ReadBack(*form, form->DB));
    EXPECT_EQ(form->Model().ValRH, ReadBack(*form, form->RH));
    EXPECT_EQ(form->Model().ValX, ReadBack(*form, form->X));
    const double shownH = ReadBack(*form, form->H);
    EXPECT_EQ(form->Model().ValH, c.si ? KcalOfTypedKJ(shownH) : shownH);
    EXPECT_EQ(form->Model().ValWB, ReadBack(*form, form->WB));
    EXPECT_EQ(form->Model().ValV, ReadBack(*form, form->V));
    EXPECT_EQ(form->Model().ValDP, expected.dp);
    EXPECT_FALSE(form->CalcReady);
    EXPECT_EQ(form->PairCode, c.code);
    EXPECT_EQ(Focused(), NextOf(second));
}

INSTANTIATE_TEST_SUITE_P(EveryPair, PairTest, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldsTest, DryBulbAndHumidityShowTheWholeStateInTheFieldFormats)
{
    Start();
    Calculate(form->DB, "25", form->RH, "50");

    EXPECT_EQ(Shown(*form), (WindowTexts{{"25.00", "50.00", "0.00988", "13.87", "50.30", "17.89", "0.8580"}}));
    EXPECT_EQ(form->ValDB, 25.0);
    EXPECT_EQ(form->Model().ValRH, 50.0);
    EXPECT_EQ(form->Model().ValX, 0.00988);
    EXPECT_EQ(form->Model().ValH, KcalOfTypedKJ(50.30));
    EXPECT_EQ(form->Model().ValWB, 17.89);
    EXPECT_EQ(form->Model().ValV, 0.8580);
    EXPECT_NEAR(form->Model().ValDP, 13.87, 0.005);
    EXPECT_FALSE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 1);
    EXPECT_EQ(Focused(), form->X);

    // A further Enter does not calculate again: it is the first editing key
    // after a result and starts a new entry.
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(Shown(*form), WindowTexts{});
}

TEST_F(FieldsTest, EnthalpyWithWetBulbClearsTheWindow)
{
    Start();
    Type(form->H, "50");
    Type(form->WB, "17");
    ASSERT_TRUE(form->CalcReady);
    ASSERT_EQ(form->PairCode, 34);
    KeyHere(Qt::Key_Return);

    EXPECT_EQ(Shown(*form), WindowTexts{});
    for (double value : Values(*form))
        EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(form->CalcReady);
    EXPECT_EQ(form->PairCode, -11);
    // The clear puts the focus on DB and Enter moves it on.
    EXPECT_EQ(Focused(), form->RH);
}

// A field that holds a number but does not count (an RH out of range, a dew
// point while X counts or one without a humidity) takes no part in the
// result: the window shows the computed state, not the stale text.
TEST_F(FieldsTest, TextsThatDoNotCountAreReplacedByTheComputedState)
{
    struct Case {
        const char* field;
        const char* text;
        const char* given;
        const char* givenText;
        Method method;
    } cases[] = {
        {"RH", "150", "X", "0.01", &HygrelClass::C_DBAH},
        {"RH", "-1", "X", "0.01", &HygrelClass::C_DBAH},
        {"DP", "150", "RH", "50", &HygrelClass::C_DBRH},
        {"DP", "-300", "RH", "50", &HygrelClass::C_DBRH},
        {"DP", "20", "X", "0.01", &HygrelClass::C_DBAH},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        auto* stale = form->Component<TEdit>(c.field);
        auto* given = form->Component<TEdit>(c.given);
        Type(stale, c.text);
        Type(given, c.givenText);
        Type(form->DB, "25");
        ASSERT_TRUE(form->CalcReady);

        State expected;
        expected.db = 25.0;
        ASSERT_TRUE(TryStrToFloat(c.givenText, std::string(c.given) == "X" ? expected.x : expected.rh));
        ASSERT_EQ(RunMethod(c.method, expected), 1);
        KeyHere(Qt::Key_Return);

        EXPECT_EQ(Shown(*form), Formatted(expected, true));
        EXPECT_EQ(form->Model().ValRH, ReadBack(*form, form->RH));
        EXPECT_EQ(form->Model().ValX, ReadBack(*form, form->X));
        EXPECT_EQ(form->Model().ValDP, expected.dp);
        // Start the next entry from an empty window.
        KeyHere(Qt::Key_Escape);
        ASSERT_EQ(Shown(*form), WindowTexts{});
    }
}

// The display rules as the fields show them: a given value is shown again
// in its field's form after the calculation.
TEST_F(FieldsTest, GivenValuesAreShownByTheirFieldsRules)
{
    struct Case {
        const char* field;
        const char* text;
        const char* db;
        bool si;
        const char* shown;
    } cases[] = {
        {"X", "0", "25", true, "0.00000"},
        {"X", "0.00001", "25", true, "1.0e-05"},
        {"X", "0.000010001", "25", true, "0.00001"},
        {"X", "-0.000005", "25", true, "-5.0e-06"},
        {"X", "0.000001234", "25", true, "1.2e-06"},
        {"V", "0.8612345", "25", true, "0.8612"},
        {"H", "-2.5", "-12", false, "-2.50"},
        {"H", "-2.5", "-5", true, "-2.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text + (c.si ? " SI" : " MKS"));
        StartWindow({"/ENG"});
        ShowWindow();
        if (!c.si)
            form->T_MKS->Click();
        auto* field = form->Component<TEdit>(c.field);
        Type(field, c.text);
        Type(form->DB, c.db);
        ASSERT_TRUE(form->CalcReady);
        KeyHere(Qt::Key_Return);
        EXPECT_EQ(field->Text(), c.shown);
        EXPECT_FALSE(form->DB->Text().empty());
        TearDown();
        SetUp();
    }
}

// The enthalpy's exponent form depends on the value shown, so in SI units
// it starts at 10000 kJ/kg (about 2388.46 kcal/kg). The unit switch of the
// popup menu shows the kept enthalpy again in the other unit.
TEST_F(FieldsTest, EnthalpyExponentFormStartsAtTheShownTenThousand)
{
    struct Case {
        const char* typed;
        bool typedInSI;
        const char* shownAfterSwitch;
    } cases[] = {
        {"2388.5", false, "1.0e+04"},   // 10000.1 kJ/kg
        {"2388.4", false, "9999.75"},   // kJ/kg, just below
        {"41868.1", true, "1.0e+04"},   // 10000.02 kcal/kg
        {"41867.95", true, "9999.99"},  // kcal/kg, just below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Start(c.typedInSI);
        Type(form->H, c.typed);
        if (c.typedInSI)
            form->T_MKS->Click();
        else
            form->T_SI->Click();
        EXPECT_EQ(form->H->Text(), c.shownAfterSwitch);
        TearDown();
        SetUp();
    }
}

} // namespace
