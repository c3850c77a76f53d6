// Typing into the window: which texts count, the pair code they form, the
// dew point standing in for X, the Enter shortcuts between X and DP, the
// keys that move the focus, and the first editing key after a result that
// starts a new entry.
#include "WindowFields.h"

#include "HygrelClass.h"
#include "ui/Clipbrd.h"

#include <cmath>
#include <utility>
#include <vector>

using apptest::Fields;
using apptest::FieldsTest;
using apptest::KcalOfTypedKJ;
using apptest::ReadBack;
using apptest::Shown;
using apptest::Values;
using apptest::WindowTexts;

namespace {

using Typed = std::vector<std::pair<const char*, const char*>>;

// The humidity of a dew point, as the engine gives it.
double HumidityOfDewPoint(double dp)
{
    HygrelClass engine;
    double p = 0.0;
    double x = 0.0;
    EXPECT_EQ(engine.F_DB2PWS(dp, p), 1);
    EXPECT_EQ(engine.F_PW2AH(p, x), 1);
    return x;
}

// Typed key by key, every change reaches the model's input scan; which
// texts count is the model's (tests/model).
TEST_F(FieldsTest, TypedTextsReachTheInputScanUnfiltered)
{
    struct Case {
        Typed typed;
        bool ready;
        int code;
    } cases[] = {
        {{{"RH", "50"}, {"DB", "25"}}, true, 1},
        {{{"DB", "25"}, {"RH", "150"}}, false, -1},
        {{{"DB", "1e3"}, {"DP", "10"}}, true, 2},
        {{{"DB", "25"}, {"RH", "1e400"}}, false, -1},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& [name, text] : c.typed)
            trace += std::string(name) + "=\"" + text + "\" ";
        SCOPED_TRACE(trace);
        Start();
        for (const auto& [name, text] : c.typed)
            Type(form->Component<TEdit>(name), text);
        EXPECT_EQ(form->CalcReady, c.ready);
        EXPECT_EQ(form->PairCode, c.code);
        // Typing is not filtered: every field shows what was typed.
        for (const auto& [name, text] : c.typed)
            EXPECT_EQ(form->Component<TEdit>(name)->Text(), text);
        TearDown();
        SetUp();
    }
}

// One counting field: Enter moves the focus and nothing else.
TEST_F(FieldsTest, EnterWithOneCountingFieldOnlyMovesTheFocus)
{
    Start();
    Type(form->DB, "25");
    Type(form->RH, "150");
    const WindowTexts typed = Shown(*form);
    QTest::mouseClick(form->RH->Widget(), Qt::LeftButton);
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(Focused(), form->X);
    EXPECT_EQ(Shown(*form), typed);
    EXPECT_EQ(form->Model().ValRH, 150.0);
}

// Enter asks the engine for one state, and the seven texts it writes are
// not scanned again: the model has read them already.
TEST_F(FieldsTest, ACalculationComputesOnceAndItsTextsAreNotScannedAgain)
{
    Start();
    Type(form->DB, "25");
    Type(form->RH, "50");
    const long scans = form->Model().Scans();
    ASSERT_EQ(form->Model().StatesComputed(), 0);
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(form->Model().StatesComputed(), 1);
    EXPECT_EQ(form->Model().Scans(), scans);
    EXPECT_EQ(form->X->Text(), "0.00988");
    EXPECT_EQ(form->Model().ValX, 0.00988) << "the values are the shown texts";
    EXPECT_FALSE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 1);
    // Enter again only moves on; the clear-on-key rule clears without a scan.
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(form->Model().StatesComputed(), 1);
    EXPECT_EQ(form->Model().Scans(), scans);
    EXPECT_TRUE(form->DB->Text().empty());
    EXPECT_EQ(form->PairCode, -11);
}

TEST_F(FieldsTest, ATypedEnthalpyIsKeptInKcalAndShownAgainInKJ)
{
    Start();
    Type(form->H, "41.868");
    const double kcal = static_cast<double>(static_cast<long double>(41.868) * 0.23884589645340120605L);
    EXPECT_EQ(form->Model().ValH, kcal);
    EXPECT_NEAR(form->Model().ValH, 9.99999999271, 5e-12);
    EXPECT_LT(form->Model().ValH, 10.0);
    Type(form->DB, "25");
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(form->H->Text(), "41.87");
    EXPECT_EQ(form->Model().ValH, KcalOfTypedKJ(41.87));
    EXPECT_EQ(form->DB->Text(), "25.00");
}

TEST_F(FieldsTest, ATypedEnthalpyInMKSIsKeptAsTyped)
{
    Start(false);
    Type(form->H, "9.2");
    EXPECT_EQ(form->Model().ValH, 9.2);
    Type(form->DB, "25");
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(form->H->Text(), "9.20");
}

// Three counting fields stop the calculation; emptying one brings it back.
TEST_F(FieldsTest, AThirdCountingFieldStopsTheCalculation)
{
    Start();
    Type(form->DB, "25");
    Type(form->X, "0.01");
    Type(form->RH, "50");
    EXPECT_FALSE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 2); // kept from the pair before
    const WindowTexts typed = Shown(*form);
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(Shown(*form), typed);
    ASSERT_EQ(Focused(), form->X);

    // The focus came by Enter, so X's whole text is selected.
    KeyHere(Qt::Key_Delete);
    EXPECT_TRUE(form->X->Text().empty());
    EXPECT_TRUE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 1);

    // Backspace to empty does the same.
    Type(form->WB, "17");
    EXPECT_FALSE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 1);
    KeyHere(Qt::Key_End);
    KeyHere(Qt::Key_Backspace);
    EXPECT_FALSE(form->CalcReady);
    KeyHere(Qt::Key_Backspace);
    EXPECT_TRUE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 1);
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(form->RH->Text(), "50.00");
    EXPECT_EQ(form->WB->Text(), "17.89");
}

// Enter in DP shows the humidity of that dew point in X by the X display
// rule; Enter in X shows the dew point of X in DP.
TEST_F(FieldsTest, EnterSwitchesBetweenDewPointAndHumidity)
{
    // The dew point of 18 kg/kg' lies beyond the engine's search: Enter in
    // X then leaves DP as it was.
    const struct {
        const char* dp;
        const char* x;
        const char* dpFromX;
    } cases[] = {{"10", "0.00763", "10.00"}, {"99", "1.8e+01", "99"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dp);
        Start();
        Type(form->DP, c.dp);
        double typed = 0.0;
        ASSERT_TRUE(TryStrToFloat(c.dp, typed));
        const double x = HumidityOfDewPoint(typed);
        EXPECT_EQ(form->Model().ValX, x);
        EXPECT_EQ(form->PairCode, 19);
        EXPECT_TRUE(form->X->Text().empty());

        KeyHere(Qt::Key_Return);
        EXPECT_EQ(form->X->Text(), c.x);
        EXPECT_EQ(form->Model().ValX, ReadBack(*form, form->X));
        EXPECT_EQ(form->PairCode, 19); // X counts now, DP no longer
        EXPECT_EQ(Focused(), form->H);

        EnterIn(form->X);
        EXPECT_EQ(form->DP->Text(), c.dpFromX);
        EXPECT_EQ(form->X->Text(), c.x);
        EXPECT_EQ(Focused(), form->DP);
        TearDown();
        SetUp();
    }
}

// Enter in DP with a text that is no number leaves X as it was.
TEST_F(FieldsTest, EnterShortcutWithoutAResultLeavesTheOtherField)
{
    Start();
    Type(form->X, "abc");
    Type(form->DP, "150");
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(form->X->Text(), "abc");
    EXPECT_EQ(Focused(), form->H);
}

// Enter in X or DP with two other fields ready calculates, and the fields
// then show the computed state: the shortcut does not recompute X or DP
// from the rounded text just shown.
TEST_F(FieldsTest, EnterInHumidityOrDewPointAfterAPairShowsTheComputedState)
{
    HygrelClass engine;
    double db = 25.0, rh = 50.0, x = 0.0, h = 0.0, v = 0.0, wb = 0.0, dp = 0.0;
    ASSERT_EQ(engine.C_DBRH(db, rh, x, h, v, wb, dp), 1);

    const struct {
        const char* field;
        int tabs; // from RH
    } cases[] = {{"X", 1}, {"DP", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Start();
        Type(form->DB, "25");
        Type(form->RH, "50");
        for (int i = 0; i < c.tabs; ++i)
            KeyHere(Qt::Key_Tab);
        ASSERT_EQ(Focused(), form->Component<TEdit>(c.field));
        KeyHere(Qt::Key_Return);
        EXPECT_EQ(form->DP->Text(), "13.87"); // not 13.86, the dew point of the shown X
        EXPECT_EQ(form->X->Text(), "0.00988"); // not 0.00989, the humidity of the shown DP
        EXPECT_EQ(form->Model().ValDP, dp);
        EXPECT_EQ(form->Model().ValX, ReadBack(*form, form->X));
        EXPECT_FALSE(form->CalcReady);
        EXPECT_EQ(form->PairCode, 1);
        TearDown();
        SetUp();
    }
}

TEST_F(FieldsTest, UpDownAndEnterMoveThroughTheFieldsAndWrapAround)
{
    Start();
    const auto fields = Fields(*form);
    QTest::mouseClick(form->DB->Widget(), Qt::LeftButton);
    for (std::size_t i = 1; i <= fields.size(); ++i) {
        KeyHere(Qt::Key_Down);
        EXPECT_EQ(Focused(), fields[i % fields.size()]) << "Down " << i;
    }
    for (std::size_t i = 1; i <= fields.size(); ++i) {
        KeyHere(Qt::Key_Up);
        EXPECT_EQ(Focused(), fields[fields.size() - i]) << "Up " << i;
    }
    ASSERT_EQ(Focused(), form->DB);
    KeyHere(Qt::Key_Up);
    EXPECT_EQ(Focused(), form->V);
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(Focused(), form->DB);
    EXPECT_EQ(Shown(*form), WindowTexts{});

    // A field reached by the keys has its text selected: typing replaces it.
    TypeHere("25");
    KeyHere(Qt::Key_Down);
    KeyHere(Qt::Key_Up);
    TypeHere("3");
    EXPECT_EQ(form->DB->Text(), "3");
}

class AfterResult : public FieldsTest {
protected:
    void Result()
    {
        Calculate(form->DB, "25", form->RH, "50");
        ASSERT_EQ(Shown(*form), result);
    }
    const WindowTexts result{{"25.00", "50.00", "0.00988", "13.87", "50.30", "17.89", "0.8580"}};
};

TEST_F(AfterResult, TypingInAFieldStartsANewEntry)
{
    Start();
    Result();
    Type(form->WB, "3");
    EXPECT_EQ(Shown(*form), (WindowTexts{{"", "", "", "", "", "3", ""}}));
    EXPECT_EQ(Values(*form), (std::array<double, 7>{0, 0, 0, 0, 0, 3, 0}));
    EXPECT_EQ(form->PairCode, 39);
    EXPECT_EQ(Focused(), form->WB);
}

TEST_F(AfterResult, EnterInAnyFieldClearsAndMovesOn)
{
    Start();
    for (TEdit* field : Fields(*form)) {
        SCOPED_TRACE(field->Name());
        Result();
        EnterIn(field);
        EXPECT_EQ(Shown(*form), WindowTexts{});
        for (double value : Values(*form))
            EXPECT_EQ(value, 0.0);
        EXPECT_EQ(Focused(), NextOf(field));
    }
}

// Ctrl+C, the arrows, Shift and Ctrl keep the result; every other key
// clears the window and then takes its ordinary effect in the empty field.
TEST_F(AfterResult, OnlyCopyArrowsAndModifiersKeepTheResult)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool keeps;
        const char* left; // the field's text after a clearing key
    } cases[] = {
        {"Left", Qt::Key_Left, Qt::NoModifier, true, nullptr},
        {"Right", Qt::Key_Right, Qt::NoModifier, true, nullptr},
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier, true, nullptr},
        {"Ctrl", Qt::Key_Control, Qt::ControlModifier, true, nullptr},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, true, nullptr},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false, ""},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, false, ""},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, false, ""},
        {"Home", Qt::Key_Home, Qt::NoModifier, false, ""},
        {"End", Qt::Key_End, Qt::NoModifier, false, ""},
        {"F2", Qt::Key_F2, Qt::NoModifier, false, ""},
        {"c", Qt::Key_C, Qt::NoModifier, false, "c"},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, false, ""},
        {"Shift+5", Qt::Key_5, Qt::ShiftModifier, false, "5"},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result();
        QTest::mouseClick(form->H->Widget(), Qt::LeftButton);
        KeyHere(c.key, c.modifiers);
        if (c.keeps) {
            EXPECT_EQ(Shown(*form), result);
        } else {
            EXPECT_EQ(Shown(*form), (WindowTexts{{"", "", "", "", c.left, "", ""}}));
            KeyHere(Qt::Key_Backspace); // empty the field for the next case
        }
        EXPECT_EQ(Focused(), form->H);
    }
    // Up and Down move the focus and keep the result too.
    Result();
    KeyHere(Qt::Key_Down);
    KeyHere(Qt::Key_Up);
    KeyHere(Qt::Key_Up);
    EXPECT_EQ(Shown(*form), result);
}

TEST_F(AfterResult, CtrlCCopiesTheWholeTextOfEachField)
{
    Start();
    Result();
    for (TEdit* field : Fields(*form)) {
        SCOPED_TRACE(field->Name());
        ui::Clipboard()->SetAsText("before");
        // A click leaves the caret in the text without selecting it.
        QTest::mouseClick(field->Widget(), Qt::LeftButton);
        KeyHere(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(ui::Clipboard()->AsText(), field->Text());
        EXPECT_EQ(Shown(*form), result);
    }
}

// Only DB, RH, X, H, WB and V arm the clear; DP is not looked at, and any
// text counts, a number or not.
TEST_F(FieldsTest, TheClearOnKeyRuleIgnoresTheDewPoint)
{
    Start();
    const Typed sixFilled{{"DB", "a"}, {"RH", "2"}, {"X", "3"}, {"H", "4"}, {"WB", "5"}, {"V", "6"}};
    for (const auto& [name, text] : sixFilled)
        Type(form->Component<TEdit>(name), text);
    Type(form->DP, "7");
    EXPECT_EQ(Shown(*form), (WindowTexts{{"", "", "", "7", "", "", ""}}));

    const Typed dewPointWithoutV{{"DB", "1"}, {"RH", "2"}, {"X", "3"}, {"H", "4"}, {"WB", "5"}};
    for (const auto& [name, text] : dewPointWithoutV)
        Type(form->Component<TEdit>(name), text);
    KeyHere(Qt::Key_End);
    TypeHere("8");
    EXPECT_EQ(Shown(*form), (WindowTexts{{"1", "2", "3", "7", "4", "58", ""}}));
}

} // namespace
