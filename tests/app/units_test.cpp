// The switch between SI (kJ/kg) and gravitational units (kcal/kg) from the
// popup menu: the pressure line, the enthalpy label, the check marks, and
// the enthalpy the H field shows, carried into the new unit. One case of
// each is driven through the menu here; the tables of what the switch gives
// are the model's (tests/model).
#include "AppFixture.h"

#include "FieldText.h"
#include "ui/SysUtils.h"

#include <string>
#include <vector>

using apptest::AppTest;

namespace {

struct UnitLook {
    std::string topLine;
    std::string enthalpyLabel;
};

void expectUnits(TForm1* form, bool si, const UnitLook& look)
{
    EXPECT_EQ(form->SIUnits, si);
    EXPECT_EQ(form->TopL->Caption(), look.topLine);
    EXPECT_EQ(form->L_H->Caption(), look.enthalpyLabel);
    EXPECT_EQ(form->T_SI->Checked(), si);
    EXPECT_EQ(form->T_MKS->Checked(), !si);
}

std::vector<TEdit*> fieldsOf(TForm1* form) { return {form->DB, form->RH, form->X, form->DP, form->H, form->WB, form->V}; }

std::vector<std::string> textsOf(TForm1* form)
{
    std::vector<std::string> texts;
    for (TEdit* field : fieldsOf(form))
        texts.push_back(field->Text());
    return texts;
}

// A field text's number, read as the window reads it in a decimal-comma locale.
double numberOf(const std::string& text)
{
    double value = 0.0;
    EXPECT_TRUE(hygrel::ReadFieldNumber(text, true, value)) << text;
    return value;
}

// The field texts with the H field's replaced.
std::vector<std::string> withEnthalpy(std::vector<std::string> texts, const std::string& h)
{
    texts[4] = h;
    return texts;
}

} // namespace

// --- The pressure line in both languages, with a decimal point or comma ---

struct PressureCase {
    const char* name;
    const char* language;
    char regionalSeparator;
    UnitLook si;
    UnitLook mks;
};

void PrintTo(const PressureCase& c, std::ostream* out) { *out << c.name; }

class PressureLine : public AppTest, public ::testing::WithParamInterface<PressureCase> {};

// On an empty window the switch changes the label, the top line and the
// check marks and nothing else; choosing the checked item again changes nothing.
TEST_P(PressureLine, FollowsTheUnitSwitchOnAnEmptyWindow)
{
    const PressureCase& c = GetParam();
    ui::FormatSettings.DecimalSeparator = c.regionalSeparator;
    StartWindow({c.language});
    EXPECT_EQ(form->Model().DecimalComma, c.regionalSeparator == ',');
    EXPECT_EQ(ui::FormatSettings.DecimalSeparator, '.');
    expectUnits(form, true, c.si);

    const std::vector<std::string> empty(7, "");
    struct Step {
        TMenuItem* item;
        bool si;
        const UnitLook& look;
    };
    const Step steps[] = {
        {form->T_MKS, false, c.mks}, {form->T_MKS, false, c.mks}, {form->T_SI, true, c.si},
        {form->T_SI, true, c.si},    {form->T_MKS, false, c.mks},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("switch " + std::to_string(++n) + " to " + (step.si ? "SI" : "MKS"));
        step.item->Click();
        expectUnits(form, step.si, step.look);
        EXPECT_EQ(textsOf(form), empty);
        EXPECT_EQ(form->Model().ValH, 0.0);
        EXPECT_FALSE(form->CalcReady);
        EXPECT_EQ(form->PairCode, 0); // no field changed, so no input scan ran
    }
}

const UnitLook kJapaneseSIPoint{"二つの状態値を入力(101.325kPa)", "・比ｴﾝﾀﾙﾋﾟ H[kJ/kg]："};
const UnitLook kJapaneseSIComma{"二つの状態値を入力(101,325kPa)", "・比ｴﾝﾀﾙﾋﾟ H[kJ/kg]："};
const UnitLook kJapaneseMKS{"二つの状態値を入力(760mmHg)", "・比ｴﾝﾀﾙﾋﾟ H[kcal/kg]："};
const UnitLook kEnglishSIPoint{"Input 2 parameters(101.325kPa)", " Specific Enthalpy[kJ/kg]:"};
const UnitLook kEnglishSIComma{"Input 2 parameters(101,325kPa)", " Specific Enthalpy[kJ/kg]:"};
const UnitLook kEnglishMKS{"Input 2 parameters(760mmHg)", " Specific Enthalpy[kcal/kg]:"};

INSTANTIATE_TEST_SUITE_P(Variants, PressureLine,
                         ::testing::Values(PressureCase{"JapanesePoint", "/JPN", '.', kJapaneseSIPoint, kJapaneseMKS},
                                           PressureCase{"JapaneseComma", "/JPN", ',', kJapaneseSIComma, kJapaneseMKS},
                                           PressureCase{"EnglishPoint", "/ENG", '.', kEnglishSIPoint, kEnglishMKS},
                                           PressureCase{"EnglishComma", "/ENG", ',', kEnglishSIComma, kEnglishMKS}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The enthalpy shown after a calculation --------------------------------

struct ShownCase {
    const char* name;
    char regionalSeparator;
    const char* db;
    const char* rh;
    // H as calculated in SI, then after switching to MKS, then back to SI.
    const char* si;
    const char* mks;
    const char* siAgain;
};

void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

class ShownEnthalpy : public AppTest, public ::testing::WithParamInterface<ShownCase> {};

// Each switch converts the rounded text that is shown, not the engine's
// value: 51.69 kJ/kg -> 12.35 kcal/kg -> 51.71 kJ/kg. Nothing else changes
// and nothing is recalculated.
TEST_P(ShownEnthalpy, EachSwitchConvertsTheShownText)
{
    const ShownCase& c = GetParam();
    ui::FormatSettings.DecimalSeparator = c.regionalSeparator;
    StartWindow({"/JPN"});
    ShowWindow();
    Type(form->DB, c.db);
    Type(form->RH, c.rh);
    ASSERT_TRUE(form->CalcReady);
    Press(form->RH, Qt::Key_Return);
    ASSERT_EQ(form->H->Text(), c.si);
    const std::vector<std::string> calculated = textsOf(form);

    form->T_MKS->Click();
    EXPECT_EQ(form->L_H->Caption(), form->HLabelMKS);
    EXPECT_EQ(textsOf(form), withEnthalpy(calculated, c.mks));
    EXPECT_EQ(form->Model().ValH, numberOf(c.mks)); // the shown kcal/kg read back
    EXPECT_FALSE(form->CalcReady); // still a full result: Enter does not recalculate

    form->T_SI->Click();
    EXPECT_EQ(form->L_H->Caption(), form->HLabelSI);
    EXPECT_EQ(textsOf(form), withEnthalpy(calculated, c.siAgain));
    EXPECT_EQ(form->Model().ValH, hygrel::KcalFromTypedKJ(numberOf(c.siAgain)));
    EXPECT_FALSE(form->CalcReady);
}

INSTANTIATE_TEST_SUITE_P(
    States, ShownEnthalpy,
    ::testing::Values(ShownCase{"DecimalPoint", '.', "26", "47.8", "51.69", "12.35", "51.71"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- An enthalpy typed but not yet calculated -------------------------------

struct TypedCase {
    const char* name;
    bool startInSI;
    const char* db;
    const char* typedH;
    const char* shownAfterSwitch;
    double kcalUsed; // what Enter hands to the engine
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

class TypedEnthalpy : public AppTest, public ::testing::WithParamInterface<TypedCase> {};

// The typed value is carried into the new unit as a rounded text, and Enter
// then calculates with the value of that text.
TEST_P(TypedEnthalpy, IsCarriedIntoTheNewUnitAndCalculatedFromThere)
{
    const TypedCase& c = GetParam();
    StartWindow({"/JPN"});
    ShowWindow();
    if (!c.startInSI)
        form->T_MKS->Click();
    Type(form->DB, c.db);
    Type(form->H, c.typedH);
    ASSERT_TRUE(form->CalcReady);

    (c.startInSI ? form->T_MKS : form->T_SI)->Click();
    EXPECT_EQ(form->H->Text(), c.shownAfterSwitch);
    EXPECT_EQ(form->DB->Text(), c.db);
    EXPECT_EQ(form->Model().ValH, c.kcalUsed);
    EXPECT_TRUE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 3);

    Press(form->H, Qt::Key_Return);

    HygrelClass engine;
    double db = numberOf(c.db), rh = 0.0, x = 0.0, h = c.kcalUsed, v = 0.0, wb = 0.0, dp = 0.0;
    ASSERT_EQ(engine.C_DBEN(db, rh, x, h, v, wb, dp), 1);
    const bool si = !c.startInSI;
    EXPECT_EQ(form->DB->Text(), ui::FormatFloat("0.00", db));
    EXPECT_EQ(form->RH->Text(), ui::FormatFloat("0.00", rh));
    EXPECT_EQ(form->X->Text(), hygrel::FormatHumidity(x, "0.00000", "0.0e+00"));
    EXPECT_EQ(form->H->Text(), hygrel::FormatEnthalpy(h, si, "0.00", "0.0e+00"));
    EXPECT_EQ(form->H->Text(), c.shownAfterSwitch);
    EXPECT_EQ(form->WB->Text(), ui::FormatFloat("0.00", wb));
    EXPECT_EQ(form->V->Text(), hygrel::FormatVolume(v, "0.0000", "0.0e+00"));
    EXPECT_EQ(form->DP->Text(), ui::FormatFloat("0.00", dp));
}

INSTANTIATE_TEST_SUITE_P(
    Directions, TypedEnthalpy,
    ::testing::Values(TypedCase{"MKSToSI", false, "25", "12", "50.24", hygrel::KcalFromTypedKJ(50.24)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- An H field without a number ---------------------------------------------

struct NoNumberCase {
    const char* name;
    const char* typedThenLeft; // typed into H, then edited to leave no number
    int backspaces;
    const char* left;
};

void PrintTo(const NoNumberCase& c, std::ostream* out) { *out << c.name; }

class EnthalpyWithoutNumber : public AppTest, public ::testing::WithParamInterface<NoNumberCase> {};

// An H field that holds no number keeps its text across the switch, even
// though the enthalpy last read from it is still remembered: the switch
// must not bring back a value the user has removed, which would also spoil
// the pair that is ready to calculate.
TEST_P(EnthalpyWithoutNumber, KeepsItsTextAndThePairStaysReady)
{
    const NoNumberCase& c = GetParam();
    StartWindow({"/JPN"});
    ShowWindow();
    Type(form->H, c.typedThenLeft);
    for (int i = 0; i < c.backspaces; ++i)
        Press(form->H, Qt::Key_Backspace);
    ASSERT_EQ(form->H->Text(), c.left);
    Type(form->DB, "25");
    Type(form->RH, "50");
    ASSERT_TRUE(form->CalcReady);
    ASSERT_EQ(form->PairCode, 1);

    for (TMenuItem* item : {form->T_MKS, form->T_SI}) {
        SCOPED_TRACE(item->Name());
        item->Click();
        EXPECT_EQ(form->H->Text(), c.left);
        EXPECT_TRUE(form->CalcReady);
        EXPECT_EQ(form->PairCode, 1);
    }
    Press(form->RH, Qt::Key_Return);
    EXPECT_EQ(form->RH->Text(), "50.00");
    EXPECT_FALSE(form->H->Text().empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, EnthalpyWithoutNumber,
                         ::testing::Values(NoNumberCase{"Emptied", "50", 2, ""},
                                           NoNumberCase{"NotANumber", "50x", 0, "50x"}),
                         [](const auto& info) { return std::string(info.param.name); });
