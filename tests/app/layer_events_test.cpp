// The mouse and keyboard rules of the main window and of the class-library
// layer under it: which presses move the window, which switch the popup menu
// on or off, when the menu opens; when OnChange, OnKeyDown and OnKeyPress
// run and how a handler consumes a key; which focus changes select a field's
// text; the tab order; and the layout loader's refusal of unknown handlers.
#include "AppFixture.h"

#include "ui/WinApi.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QWindow>

#include <set>

using apptest::AppTest;

namespace {

class LayerEventsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartWindow({"/JPN"});
        ShowWindow();
    }
    void TearDown() override
    {
        CloseStrayPopups();
        AppTest::TearDown();
    }

    QWindow* Window() const { return form->Widget()->windowHandle(); }

    // A place inside the window where no component is.
    QPoint Background() const
    {
        const QPoint at(2, 2);
        EXPECT_EQ(form->Widget()->childAt(at), nullptr);
        return at;
    }

    // The middle of a component, in the window's coordinates.
    QPoint Middle(QWidget* target) const
    {
        const QPoint at = target->mapTo(form->Widget(), target->rect().center());
        EXPECT_EQ(form->Widget()->childAt(at), target) << "something covers the middle of the target";
        return at;
    }

    // Presses and releases a button at a place of the window, through the
    // window system, which hands the press to whatever is under the mouse.
    void Click(QPoint at, Qt::MouseButton button) { QTest::mouseClick(Window(), button, {}, at); }

    // A key pressed on the keyboard goes to the field that has the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Window(), key, modifiers);
    }

    static QLineEdit* LineEdit(TEdit* field) { return static_cast<QLineEdit*>(field->Widget()); }

    std::vector<TEdit*> Fields() const { return {form->DB, form->RH, form->X, form->DP, form->H, form->WB, form->V}; }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (TEdit* field : Fields())
            texts.push_back(field->Text());
        return texts;
    }

    // Popups left open (a field's own menu) would take the next click.
    static void CloseStrayPopups()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
};

// --- Presses on the window: moving it and the popup switch -----------------

struct PressCase {
    const char* target; // a component's name, or "" for the window's background
    Qt::MouseButton button;
    bool autoPopupBefore;
    bool autoPopupAfter;
    int moves; // system moves asked for
};

TEST_F(LayerEventsTest, PressesSwitchThePopupMenuAndOnlyALeftPressOnTheBackgroundMovesTheWindow)
{
    std::vector<PressCase> cases = {
        // The background: the left button moves the window and raises no
        // OnMouseDown, so the switch stays as it was.
        {"", Qt::LeftButton, false, false, 1},
        {"", Qt::LeftButton, true, true, 1},
        {"", Qt::MiddleButton, false, true, 0},
        // The field DB switches the menu off, whatever the button.
        {"DB", Qt::LeftButton, true, false, 0},
        {"DB", Qt::MiddleButton, true, false, 0},
        {"DB", Qt::LeftButton, false, false, 0},
        // Labels without a handler keep the press and change nothing.
        {"Label8", Qt::LeftButton, false, false, 0},
        {"Label8", Qt::LeftButton, true, true, 0},
        {"NoticeBack", Qt::LeftButton, false, false, 0},
    };
    // The pressure line and the unit labels switch it on.
    for (const char* label : {"TopL", "L_DB", "L_RH", "L_X", "L_DP", "L_H", "L_WB", "L_V"}) {
        cases.push_back({label, Qt::LeftButton, false, true, 0});
        cases.push_back({label, Qt::MiddleButton, false, true, 0});
    }
    // The other fields leave it alone.
    for (const char* field : {"RH", "X", "DP", "H", "WB", "V"}) {
        cases.push_back({field, Qt::LeftButton, false, false, 0});
        cases.push_back({field, Qt::LeftButton, true, true, 0});
    }

    for (const PressCase& c : cases) {
        SCOPED_TRACE(std::string(*c.target ? c.target : "background") + ", button " + std::to_string(c.button) +
                     ", switch " + (c.autoPopupBefore ? "on" : "off"));
        form->PopupMenu1->SetAutoPopup(c.autoPopupBefore);
        QPoint at = Background();
        if (*c.target) {
            auto* control = dynamic_cast<ui::TControl*>(form->FindComponent(c.target));
            ASSERT_NE(control, nullptr);
            at = Middle(control->Widget());
        }
        const int moves = SystemMoveRequests();
        Click(at, c.button);
        EXPECT_EQ(form->PopupMenu1->AutoPopup(), c.autoPopupAfter);
        EXPECT_EQ(SystemMoveRequests() - moves, c.moves);
        EXPECT_FALSE(form->PopupMenu1->IsOpen());
    }
}

TEST_F(LayerEventsTest, RightClickOnTheBackgroundOpensThePopupMenuEvenAfterAPressInDb)
{
    EXPECT_TRUE(form->PopupMenu1->AutoPopup());
    Click(Background(), Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu1->IsOpen());
    form->PopupMenu1->CloseMenu();
    EXPECT_FALSE(form->PopupMenu1->IsOpen());

    // The press switches the menu on before the menu is asked for.
    Click(Middle(form->DB->Widget()), Qt::LeftButton);
    ASSERT_FALSE(form->PopupMenu1->AutoPopup());
    const int moves = SystemMoveRequests();
    Click(Background(), Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu1->AutoPopup());
    EXPECT_TRUE(form->PopupMenu1->IsOpen());
    EXPECT_EQ(SystemMoveRequests(), moves);
    form->PopupMenu1->CloseMenu();

    // A right click on a unit label switches it on and opens the window's menu.
    form->PopupMenu1->SetAutoPopup(false);
    Click(Middle(form->L_RH->Widget()), Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu1->AutoPopup());
    EXPECT_TRUE(form->PopupMenu1->IsOpen());
    form->PopupMenu1->CloseMenu();
}

TEST_F(LayerEventsTest, PopupMenuStaysClosedWhileItsSwitchIsOff)
{
    // A right click in DB switches the window's menu off: only the field's
    // own menu may show.
    Click(Middle(form->DB->Widget()), Qt::RightButton);
    EXPECT_FALSE(form->PopupMenu1->AutoPopup());
    EXPECT_FALSE(form->PopupMenu1->IsOpen());
    CloseStrayPopups();

    // A request for the menu that comes without a press, while the switch
    // is off, opens nothing; once it is on, the same request opens it.
    for (bool on : {false, true}) {
        form->PopupMenu1->SetAutoPopup(on);
        const QPoint at = Background();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, form->Widget()->mapToGlobal(at));
        QApplication::sendEvent(form->Widget(), &request);
        EXPECT_EQ(form->PopupMenu1->IsOpen(), on);
        form->PopupMenu1->CloseMenu();
    }
}

// --- Text changes ----------------------------------------------------------

TEST_F(LayerEventsTest, EveryTextChangeRunsTheInputScanAtOnceAndAnEqualTextRunsNothing)
{
    int scans = 0;
    for (TEdit* field : Fields()) {
        auto scan = field->OnChange;
        field->OnChange = [&scans, scan](ui::TObject* sender) {
            ++scans;
            scan(sender);
        };
    }

    // Set by code: the scan has run when SetText returns.
    form->DB->SetText("25");
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(form->ValDB, 25.0);
    EXPECT_FALSE(form->CalcReady);
    form->RH->SetText("50");
    EXPECT_EQ(scans, 2);
    EXPECT_TRUE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 1);

    // The same text again: nothing runs (the scan would read DB afresh).
    form->ValDB = -1.0;
    form->DB->SetText("25");
    form->RH->SetText("50");
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(form->ValDB, -1.0);

    // Emptying is a change.
    form->RH->SetText("");
    EXPECT_EQ(scans, 3);
    EXPECT_FALSE(form->CalcReady);

    // Typed: one scan per character, each seeing the text so far.
    Type(form->X, "0.01");
    EXPECT_EQ(scans, 7);
    EXPECT_EQ(form->X->Text(), "0.01");
    EXPECT_TRUE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 2);
}

// --- Keys ------------------------------------------------------------------

TEST_F(LayerEventsTest, KeyDownRunsBeforeKeyPressAndAZeroedKeyIsConsumed)
{
    std::vector<std::string> log;
    auto watch = [&log](TEdit* field) {
        auto down = field->OnKeyDown;
        auto press = field->OnKeyPress;
        field->OnKeyDown = [&log, down](ui::TObject* s, ui::WORD& key, ui::TShiftState shift) {
            log.push_back("down " + std::to_string(key) + (ui::Contains(shift, ui::ssCtrl) ? " ctrl" : ""));
            down(s, key, shift);
        };
        field->OnKeyPress = [&log, press](ui::TObject* s, char16_t& key) {
            log.push_back("press " + std::to_string(static_cast<int>(key)));
            press(s, key);
        };
    };
    watch(form->RH);
    form->RH->SetFocus();

    // Virtual-key codes first, then the character.
    Key(Qt::Key_5);
    Key(Qt::Key_A);
    EXPECT_EQ(log, (std::vector<std::string>{"down 53", "press 53", "down 65", "press 97"}));
    EXPECT_EQ(form->RH->Text(), "5a");

    // Enter: the window's key-press handler consumes it, so the field never
    // sees it.
    log.clear();
    QSignalSpy returnPressed(LineEdit(form->RH), &QLineEdit::returnPressed);
    Key(Qt::Key_Return);
    EXPECT_EQ(log, (std::vector<std::string>{"down 13", "press 13"}));
    EXPECT_EQ(returnPressed.count(), 0);
    EXPECT_EQ(form->RH->Text(), "5a");

    // A key that gives no character reaches only OnKeyDown.
    form->RH->SetFocus();
    log.clear();
    Key(Qt::Key_Left);
    EXPECT_EQ(log, (std::vector<std::string>{"down 37"}));

    // A handler that zeroes the key in OnKeyDown stops it there; one that
    // zeroes it in OnKeyPress keeps the character out of the text.
    log.clear();
    auto down = form->RH->OnKeyDown;
    form->RH->OnKeyDown = [down](ui::TObject* s, ui::WORD& key, ui::TShiftState shift) {
        down(s, key, shift);
        if (key == '7')
            key = 0;
    };
    auto press = form->RH->OnKeyPress;
    form->RH->OnKeyPress = [press](ui::TObject* s, char16_t& key) {
        press(s, key);
        if (key == u'8')
            key = 0;
    };
    Key(Qt::Key_7);
    Key(Qt::Key_8);
    Key(Qt::Key_9);
    EXPECT_EQ(log, (std::vector<std::string>{"down 55", "down 56", "press 56", "down 57", "press 57"}));
    EXPECT_EQ(form->RH->Text(), "59a");
}

TEST_F(LayerEventsTest, TheFieldGetsTheCharacterOnKeyPressLeavesInTheKeysPlace)
{
    form->RH->OnKeyPress = [](ui::TObject*, char16_t& key) {
        if (key == u',')
            key = u'.';
    };
    form->RH->SetFocus();
    Key(Qt::Key_1);
    Key(Qt::Key_Comma);
    Key(Qt::Key_5);
    EXPECT_EQ(form->RH->Text(), "1.5");
}

// --- Focus and tab order ---------------------------------------------------

TEST_F(LayerEventsTest, FocusByKeyboardOrCodeSelectsTheWholeTextButAClickDoesNot)
{
    form->DB->SetText("25");
    form->RH->SetText("50");
    form->X->SetText("0.0100");

    // A click gives the focus without selecting anything.
    Click(Middle(form->X->Widget()), Qt::LeftButton);
    EXPECT_EQ(Focused(), form->X);
    EXPECT_FALSE(LineEdit(form->X)->hasSelectedText());

    form->DB->SetFocus();
    EXPECT_EQ(Focused(), form->DB);
    EXPECT_EQ(LineEdit(form->DB)->selectedText(), "25");

    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), form->RH);
    EXPECT_EQ(LineEdit(form->RH)->selectedText(), "50");

    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), form->DB);
    EXPECT_EQ(LineEdit(form->DB)->selectedText(), "25");

    form->RH->SetFocus();
    EXPECT_EQ(Focused(), form->RH);
    EXPECT_EQ(LineEdit(form->RH)->selectedText(), "50");
}

TEST_F(LayerEventsTest, TabAndShiftTabFollowTheTabOrderAndReachNoKeyHandler)
{
    // A whole result on screen: any key that reached the fields' handlers
    // would clear the window.
    Type(form->DB, "25");
    Type(form->RH, "50");
    Press(form->RH, Qt::Key_Return);
    const std::vector<std::string> result = Texts();
    for (const std::string& text : result)
        ASSERT_FALSE(text.empty());

    int handled = 0;
    for (TEdit* field : Fields()) {
        auto down = field->OnKeyDown;
        auto press = field->OnKeyPress;
        field->OnKeyDown = [&handled, down](ui::TObject* s, ui::WORD& key, ui::TShiftState shift) {
            // The Shift key itself is a key of its own, as in the class library.
            if (key != VK_SHIFT)
                ++handled;
            down(s, key, shift);
        };
        field->OnKeyPress = [&handled, press](ui::TObject* s, char16_t& key) {
            ++handled;
            press(s, key);
        };
    }

    const std::vector<TEdit*> forward = {form->RH, form->X, form->DP, form->H, form->WB, form->V, form->DB};
    const std::vector<TEdit*> backward = {form->V, form->WB, form->H, form->DP, form->X, form->RH, form->DB};
    // Shift+Tab comes as Backtab from the keyboard; Tab with Shift also goes back.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> backKeys[] = {{Qt::Key_Backtab, Qt::ShiftModifier},
                                                                  {Qt::Key_Tab, Qt::ShiftModifier}};
    form->DB->SetFocus();
    for (TEdit* expected : forward) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focused(), expected) << "after Tab, expected " << expected->Name();
    }
    for (const auto& [key, modifiers] : backKeys)
        for (TEdit* expected : backward) {
            Key(key, modifiers);
            EXPECT_EQ(Focused(), expected) << "after Shift+Tab, expected " << expected->Name();
        }
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(Texts(), result);

    // With Ctrl held Tab is an ordinary key: it reaches OnKeyDown, moves no
    // focus and types nothing.
    std::vector<std::string> keys;
    form->RH->OnKeyDown = [&keys](ui::TObject*, ui::WORD& key, ui::TShiftState shift) {
        keys.push_back(std::to_string(key) + (ui::Contains(shift, ui::ssCtrl) ? " ctrl" : ""));
    };
    form->RH->OnKeyPress = [&keys](ui::TObject*, char16_t& key) { keys.push_back("press " + std::to_string(key)); };
    form->RH->SetFocus();
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Focused(), form->RH);
    EXPECT_EQ(keys, (std::vector<std::string>{"17 ctrl", "9 ctrl"}));
    EXPECT_EQ(Texts(), result);
}

// --- The layout loader -----------------------------------------------------

// A form that publishes only some of the handlers the main window's layout
// names, optionally one of them with the wrong signature.
class PartialForm : public ui::TForm {
public:
    PartialForm(const std::set<std::string>& published, const std::string& misfit) : ui::TForm(nullptr)
    {
        auto has = [&](const char* name) { return published.count(name) != 0 && misfit != name; };
        for (const char* name : {"FormCreate", "DBChange", "T_MKSClick", "T_SIClick", "StayTopClick", "AboutClick",
                                 "PressureClick", "ChartClick", "ProcessClick"})
            if (has(name))
                Publish(name, &PartialForm::Notify);
        for (const char* name : {"FormMouseDown", "L_DBMouseDown", "DBMouseDown"})
            if (has(name))
                Publish(name, &PartialForm::MouseDown);
        if (has("DBKeyDown"))
            Publish("DBKeyDown", &PartialForm::KeyDown);
        if (has("DBKeyPress"))
            Publish("DBKeyPress", &PartialForm::KeyPress);
        if (has("FormClose"))
            Publish("FormClose", &PartialForm::CloseHandler);
        // The misfit gets a handler of another kind.
        if (misfit == "DBChange")
            Publish(misfit, &PartialForm::CloseHandler);
        else if (!misfit.empty())
            Publish(misfit, &PartialForm::Notify);
        LoadLayout("Main");
    }

private:
    void Notify(ui::TObject*) {}
    void MouseDown(ui::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {}
    void KeyDown(ui::TObject*, ui::WORD&, ui::TShiftState) {}
    void KeyPress(ui::TObject*, char16_t&) {}
    void CloseHandler(ui::TObject*, ui::TCloseAction&) {}
};

const std::set<std::string> kMainHandlers = {"FormCreate",    "FormClose",    "FormMouseDown", "L_DBMouseDown",
                                             "DBMouseDown",   "DBChange",     "DBKeyDown",     "DBKeyPress",
                                             "T_MKSClick",    "T_SIClick",    "StayTopClick",  "AboutClick",
                                             "PressureClick", "ChartClick",   "ProcessClick"};

TEST_F(LayerEventsTest, LayoutLoaderRefusesAHandlerTheFormDoesNotPublish)
{
    // With every handler published the layout loads.
    {
        PartialForm complete(kMainHandlers, "");
        EXPECT_NE(complete.FindComponent("DB"), nullptr);
        EXPECT_NE(complete.PopupMenu(), nullptr);
    }
    for (const std::string& missing : kMainHandlers) {
        SCOPED_TRACE("without " + missing);
        std::set<std::string> published = kMainHandlers;
        published.erase(missing);
        try {
            PartialForm partial(published, "");
            ADD_FAILURE() << "the layout loaded";
        } catch (const ui::EReadError& error) {
            EXPECT_NE(error.Message().find(missing), std::string::npos) << error.Message();
        }
    }
    // A handler of the wrong kind is refused as well.
    for (const std::string& misfit : {std::string("FormClose"), std::string("DBKeyDown"), std::string("DBChange"),
                                      std::string("L_DBMouseDown")}) {
        SCOPED_TRACE("misfit " + misfit);
        try {
            PartialForm partial(kMainHandlers, misfit);
            ADD_FAILURE() << "the layout loaded";
        } catch (const ui::EReadError& error) {
            EXPECT_NE(error.Message().find(misfit), std::string::npos) << error.Message();
        }
    }
}

} // namespace
