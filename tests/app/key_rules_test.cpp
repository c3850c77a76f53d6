// The layer's key rules, written once for every window system: where each
// key-down goes (the table), which focus changes select a field's text, and
// what the rules do when a backend hands them a key or a character of a real
// form: the focus moves in tab order, OnKeyDown and OnKeyPress run, a zeroed
// key or a Tab character is taken, Enter clicks a button.
#include "AppFixture.h"
#include "PressureBox.h"

#include "ui/KeyRules.h"
#include "ui/WinApi.h"

#include <QLineEdit>

using apptest::AppTest;
using ui::FocusCause;
using ui::KeyRoute;
using ui::KeyTarget;

namespace {

// One row of the routing table: the text printed when the row fails, the kind of control, and the
// key and shift state passed to RouteKeyDown, with the route it must return.
struct RouteCase {
    const char* what;
    KeyTarget target;
    ui::WORD key;
    ui::TShiftState shift;
    KeyRoute route;
};

// An empty shift state, so that rows with no modifier read like the rows with ssShift or ssCtrl.
constexpr ui::TShiftState kNone = 0;

// Tab moves the focus only with no modifier or with Shift alone; with Ctrl or Alt it goes to the
// handlers in a field and to the control on a button. Arrows move the focus on a button but reach
// the handlers in a field, and Enter on a button clicks even with Shift held.
const RouteCase kRoutes[] = {
    {"Tab in a field", KeyTarget::Edit, VK_TAB, kNone, KeyRoute::FocusNext},
    {"Shift+Tab in a field", KeyTarget::Edit, VK_TAB, ui::ssShift, KeyRoute::FocusPrevious},
    {"Ctrl+Tab in a field", KeyTarget::Edit, VK_TAB, ui::ssCtrl, KeyRoute::Handlers},
    {"Ctrl+Shift+Tab in a field", KeyTarget::Edit, VK_TAB, ui::ssCtrl | ui::ssShift, KeyRoute::Handlers},
    {"Alt+Tab in a field", KeyTarget::Edit, VK_TAB, ui::ssAlt, KeyRoute::Handlers},
    {"Enter in a field", KeyTarget::Edit, VK_RETURN, kNone, KeyRoute::Handlers},
    {"Up in a field", KeyTarget::Edit, VK_UP, kNone, KeyRoute::Handlers},
    {"Down in a field", KeyTarget::Edit, VK_DOWN, kNone, KeyRoute::Handlers},
    {"Left in a field", KeyTarget::Edit, VK_LEFT, kNone, KeyRoute::Handlers},
    {"Right in a field", KeyTarget::Edit, VK_RIGHT, kNone, KeyRoute::Handlers},
    {"a digit in a field", KeyTarget::Edit, '5', kNone, KeyRoute::Handlers},
    {"Ctrl+C in a field", KeyTarget::Edit, 'C', ui::ssCtrl, KeyRoute::Handlers},
    {"Shift alone in a field", KeyTarget::Edit, VK_SHIFT, ui::ssShift, KeyRoute::Handlers},
    {"Escape in a field", KeyTarget::Edit, VK_ESCAPE, kNone, KeyRoute::Handlers},
    {"Tab on a button", KeyTarget::Button, VK_TAB, kNone, KeyRoute::FocusNext},
    {"Shift+Tab on a button", KeyTarget::Button, VK_TAB, ui::ssShift, KeyRoute::FocusPrevious},
    {"Ctrl+Tab on a button", KeyTarget::Button, VK_TAB, ui::ssCtrl, KeyRoute::Control},
    {"Enter on a button", KeyTarget::Button, VK_RETURN, kNone, KeyRoute::Click},
    {"Shift+Enter on a button", KeyTarget::Button, VK_RETURN, ui::ssShift, KeyRoute::Click},
    {"Left on a button", KeyTarget::Button, VK_LEFT, kNone, KeyRoute::FocusPrevious},
    {"Up on a button", KeyTarget::Button, VK_UP, kNone, KeyRoute::FocusPrevious},
    {"Right on a button", KeyTarget::Button, VK_RIGHT, kNone, KeyRoute::FocusNext},
    {"Down on a button", KeyTarget::Button, VK_DOWN, kNone, KeyRoute::FocusNext},
    {"Space on a button", KeyTarget::Button, VK_SPACE, kNone, KeyRoute::Control},
    {"a letter on a button", KeyTarget::Button, 'A', kNone, KeyRoute::Control},
    {"Escape on a button", KeyTarget::Button, VK_ESCAPE, kNone, KeyRoute::Control},
};

TEST(KeyRules, EveryKeyDownGoesWhereTheTableSays)
{
    // Each failing row is reported by its what text, so one bad route does not hide the others.
    for (const RouteCase& c : kRoutes)
        EXPECT_EQ(ui::RouteKeyDown(c.target, c.key, c.shift), c.route) << c.what;
}

TEST(KeyRules, OnlyKeyboardAndProgramFocusSelectTheWholeText)
{
    const std::pair<FocusCause, bool> cases[] = {{FocusCause::Keyboard, true},
                                                 {FocusCause::Program, true},
                                                 {FocusCause::Mouse, false},
                                                 {FocusCause::WindowActivation, false},
                                                 {FocusCause::MenuClosed, false}};
    // A failing cause is printed as its underlying integer value.
    for (const auto& [cause, selects] : cases)
        EXPECT_EQ(ui::SelectsWholeText(cause), selects) << static_cast<int>(cause);
}

// --- The rules on a real form ----------------------------------------------

class KeyRulesOnAForm : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Starts the window with /ENG and shows it, so that SetFocus and Focused act on a visible
        // window.
        StartWindow({"/ENG"});
        ShowWindow();
    }

    // Records what reaches the field's handlers; the key `zeroed` is consumed
    // at OnKeyDown, the character `swapped` becomes `into` at OnKeyPress.
    void Watch(TEdit* field, ui::WORD zeroed = 0, char16_t swapped = 0, char16_t into = 0)
    {
        // The key is logged before it may be zeroed, so a consumed key still shows in the log.
        // With the default zeroed of 0, no real key is zeroed.
        field->OnKeyDown = [this, zeroed](ui::TObject*, ui::WORD& key, ui::TShiftState shift) {
            log.push_back("down " + std::to_string(key) + (ui::Contains(shift, ui::ssCtrl) ? " ctrl" : ""));
            if (key == zeroed)
                key = 0;
        };
        // The character is logged as its integer value before any swap. Calling Watch again
        // replaces both handlers but keeps the log.
        field->OnKeyPress = [this, swapped, into](ui::TObject*, char16_t& key) {
            log.push_back("press " + std::to_string(static_cast<int>(key)));
            if (key == swapped)
                key = into;
        };
    }

    std::vector<std::string> log;
};

TEST_F(KeyRulesOnAForm, TabMovesTheFocusInTabOrderAndReachesNoHandler)
{
    Watch(form->DB);
    Watch(form->V);
    form->DB->SetText("25");
    form->DB->SetFocus();

    // True means the rules took the key. Tab from DB lands on RH.
    EXPECT_TRUE(ui::KeyDown(*form->DB, VK_TAB, 0));
    EXPECT_EQ(Focused(), form->RH);
    form->DB->SetFocus();
    EXPECT_TRUE(ui::KeyDown(*form->DB, VK_TAB, ui::ssShift));
    // Shift+Tab from the first field wraps round to V, the last field in tab order.
    EXPECT_EQ(Focused(), form->V) << "before DB comes the last field";
    EXPECT_TRUE(ui::KeyDown(*form->V, VK_TAB, 0));
    EXPECT_EQ(Focused(), form->DB) << "after the last field comes DB";
    // A focus change made by the keyboard selects the whole text "25".
    EXPECT_EQ(static_cast<QLineEdit*>(form->DB->Widget())->selectedText(), "25");
    // Both watched fields saw none of the three Tabs.
    EXPECT_TRUE(log.empty());

    // With Ctrl held Tab is a key like any other.
    EXPECT_FALSE(ui::KeyDown(*form->DB, VK_TAB, ui::ssCtrl));
    // The key is 9 (VK_TAB). Watch's zeroed is 0, so the key is not consumed, KeyDown returns
    // false and the focus stays put.
    EXPECT_EQ(Focused(), form->DB);
    EXPECT_EQ(log, (std::vector<std::string>{"down 9 ctrl"}));
}

TEST_F(KeyRulesOnAForm, AKeyDownTakenByOnKeyDownIsConsumedAndOthersGoOn)
{
    // Only '7' (55) is zeroed. The log below also holds 56 for '8', 38 for VK_UP and 13 for
    // VK_RETURN, because logging comes before zeroing.
    Watch(form->RH, '7');
    const std::pair<ui::WORD, bool> keys[] = {{'7', true}, {'8', false}, {VK_UP, false}, {VK_RETURN, false}};
    for (const auto& [key, taken] : keys)
        EXPECT_EQ(ui::KeyDown(*form->RH, key, 0), taken) << key;
    EXPECT_EQ(log, (std::vector<std::string>{"down 55", "down 56", "down 38", "down 13"}));

    // A field without a key-down handler lets every key but Tab go on.
    form->X->OnKeyDown = nullptr;
    // With no handler there is nothing to consume 'A', so it is not taken.
    EXPECT_FALSE(ui::KeyDown(*form->X, 'A', 0));
}

TEST_F(KeyRulesOnAForm, ACharacterReachesOnKeyPressWhichMayTakeOrChangeItButATabNeverArrives)
{
    // '8' becomes 0, which counts as taken, so KeyPress returns true.
    Watch(form->RH, 0, u'8', 0);
    char16_t eight = u'8';
    EXPECT_TRUE(ui::KeyPress(*form->RH, eight));

    // ',' becomes '.' instead of 0, so it is not taken, and the new character is written back
    // through the reference.
    Watch(form->RH, 0, u',', u'.');
    char16_t comma = u',';
    EXPECT_FALSE(ui::KeyPress(*form->RH, comma));
    EXPECT_EQ(comma, u'.');

    char16_t tab = u'\t';
    // Tab is taken before OnKeyPress runs, so the log holds only 56 and 44.
    EXPECT_TRUE(ui::KeyPress(*form->RH, tab));
    EXPECT_EQ(log, (std::vector<std::string>{"press 56", "press 44"}));

    // Without a handler the character is neither taken nor changed.
    form->X->OnKeyPress = nullptr;
    char16_t digit = u'1';
    EXPECT_FALSE(ui::KeyPress(*form->X, digit));
    EXPECT_EQ(digit, u'1');
}

TEST_F(KeyRulesOnAForm, ButtonsTakeEnterTabAndTheArrows)
{
    // A dialog of its own, made active so that ActiveControl follows each key-down.
    TPressureBox box(nullptr);
    box.Show();
    QApplication::setActiveWindow(box.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(box.Widget()));

    // The dialog's tab order: PressureEdit, AltitudeEdit, OK, Cancel, Standard.
    struct Step {
        ui::WORD key;
        ui::TShiftState shift;
        const char* focused;
    };
    // Each step starts from the control the step before left active, so the order matters. Right
    // on B_Standard wraps to PressureEdit, and Shift+Tab from B_Ok goes back to AltitudeEdit,
    // where the walk began.
    const Step steps[] = {{VK_TAB, 0, "B_Ok"},         {VK_RIGHT, 0, "B_Cancel"},   {VK_DOWN, 0, "B_Standard"},
                          {VK_RIGHT, 0, "PressureEdit"}, {VK_TAB, ui::ssShift, "B_Standard"}, {VK_LEFT, 0, "B_Cancel"},
                          {VK_UP, 0, "B_Ok"},          {VK_TAB, ui::ssShift, "AltitudeEdit"}};
    box.AltitudeEdit->SetFocus();
    for (const Step& step : steps) {
        ui::TControl* from = box.ActiveControl();
        // Stops the loop here, because from is dereferenced on the next line.
        ASSERT_NE(from, nullptr);
        EXPECT_TRUE(ui::KeyDown(*from, step.key, step.shift)) << from->Name() << " key " << step.key;
        ASSERT_NE(box.ActiveControl(), nullptr);
        EXPECT_EQ(box.ActiveControl()->Name(), step.focused) << "from " << from->Name() << " key " << step.key;
    }

    // Space is the button's own; Enter clicks it.
    EXPECT_FALSE(ui::KeyDown(*box.B_Cancel, VK_SPACE, 0));
    // Space goes to the button itself (route Control), so KeyDown returned false and no modal
    // result was set.
    EXPECT_EQ(box.ModalResult(), ui::mrNone);
    EXPECT_TRUE(ui::KeyDown(*box.B_Cancel, VK_RETURN, 0));
    // Enter routes to Click, and clicking Cancel sets mrCancel.
    EXPECT_EQ(box.ModalResult(), ui::mrCancel);
    box.Hide();
}

} // namespace
