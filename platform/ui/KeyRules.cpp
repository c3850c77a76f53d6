/*
 * Decides where each key-down in an edit field or button goes. RouteKeyDown picks the route, and
 * KeyDown carries it out: it moves the focus through the owning form, clicks the button or runs
 * OnKeyDown. KeyPress handles the typed character afterwards.
 */
#include "KeyRules.h"

#include "Controls.h"
#include "Forms.h"

namespace ui {

namespace {

// Virtual-key codes (the same numbers on every system).
constexpr WORD kTab = 9, kReturn = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

bool tabMovesFocus(WORD key, TShiftState shift)
{
    // Shift is not checked here, so Tab and Shift+Tab both move the focus. Ctrl+Tab and Alt+Tab
    // fall through to the rule for the target.
    return key == kTab && !Contains(shift, ssCtrl) && !Contains(shift, ssAlt);
}

KeyRoute buttonRoute(WORD key)
{
    switch (key) {
    case kReturn: return KeyRoute::Click;
    case kLeft:
    case kUp: return KeyRoute::FocusPrevious;
    case kRight:
    case kDown: return KeyRoute::FocusNext;
    default: return KeyRoute::Control;
    }
}

void moveFocus(TControl& from, bool forward)
{
    // When the owner is not a form, the focus stays where it is, yet KeyDown still reports the key
    // as taken.
    if (auto* form = dynamic_cast<TForm*>(from.Owner()))
        form->SelectNext(&from, forward);
}

// Runs OnKeyDown; true when the handler consumed the key.
bool deliverKeyDown(TEdit& edit, WORD key, TShiftState shift)
{
    if (!edit.OnKeyDown)
        return false;
    RunHandler([&] { edit.OnKeyDown(&edit, key, shift); });
    // The lambda captures key by reference, so a handler that sets it to 0 is seen here as
    // consuming it.
    return key == 0;
}

} // namespace

KeyRoute RouteKeyDown(KeyTarget target, WORD virtualKey, TShiftState shift)
{
    if (tabMovesFocus(virtualKey, shift))
        return Contains(shift, ssShift) ? KeyRoute::FocusPrevious : KeyRoute::FocusNext;
    return target == KeyTarget::Edit ? KeyRoute::Handlers : buttonRoute(virtualKey);
}

bool KeyDown(TControl& control, WORD virtualKey, TShiftState shift)
{
    auto* edit = dynamic_cast<TEdit*>(&control);
    auto* button = dynamic_cast<TButton*>(&control);
    if (!edit && !button)
        return false;
    switch (RouteKeyDown(edit ? KeyTarget::Edit : KeyTarget::Button, virtualKey, shift)) {
    case KeyRoute::FocusNext: moveFocus(control, true); return true;
    case KeyRoute::FocusPrevious: moveFocus(control, false); return true;
    // Click comes only from buttonRoute and Handlers only for an edit, so button is non-null in
    // its case and so is edit in its case.
    case KeyRoute::Click: button->Click(); return true;
    case KeyRoute::Handlers: return deliverKeyDown(*edit, virtualKey, shift);
    case KeyRoute::Control: return false;
    }
    return false;
}

bool KeyPress(TEdit& edit, char16_t& character)
{
    // Tab is swallowed before OnKeyPress, in line with the key-down rule that keeps it from the
    // handlers.
    if (character == u'\t')
        return true;
    if (edit.OnKeyPress)
        RunHandler([&] { edit.OnKeyPress(&edit, character); });
    return character == 0;
}

bool SelectsWholeText(FocusCause cause) { return cause == FocusCause::Keyboard || cause == FocusCause::Program; }

} // namespace ui
