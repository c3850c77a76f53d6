// The layer's keyboard and focus rules, the same over every window system.
// A backend reports each key that goes down in an edit field or a button
// (its virtual-key code and the modifier keys held) and each character a
// key gives, and does what the answer says: the layer moves the focus in
// tab order, clicks a button, or runs the field's OnKeyDown and OnKeyPress
// (OnKeyDown first; a handler that sets the key to 0 consumes it).
#pragma once

#include "Classes.h"

namespace ui {

class TControl;
class TEdit;

// The two kinds of control that take the focus.
enum class KeyTarget { Edit, Button };

// Where one key-down goes.
enum class KeyRoute {
    FocusNext,     // the focus moves to the next control in tab order
    FocusPrevious, // the focus moves to the previous control in tab order
    Click,         // the button is clicked
    Handlers,      // the field's OnKeyDown, then the field itself
    Control,       // the window system's control alone
};

// The rule for a key-down: Tab (without Ctrl or Alt) moves the focus
// forward, with Shift backward, and reaches no handler; in an edit field
// every other key reaches OnKeyDown (the arrows too: a field moves its caret
// with Left and Right); on a button Enter clicks it and the arrows move the
// focus (Left and Up back, Right and Down on), and the other keys are the
// button's own.
KeyRoute RouteKeyDown(KeyTarget target, WORD virtualKey, TShiftState shift);

// Runs the rule for a key-down in `control` (an edit field or a button of a
// form). True when the layer took the key: the backend passes neither the
// key nor the character it gives to its control.
bool KeyDown(TControl& control, WORD virtualKey, TShiftState shift);

// Runs the rule for a character typed into `edit`: a Tab character never
// reaches the field; any other goes to OnKeyPress, which may change it.
// True when the character is consumed; otherwise the backend gives the
// field `character` as it stands now.
bool KeyPress(TEdit& edit, char16_t& character);

// How a field got the focus.
enum class FocusCause { Keyboard, Program, Mouse, WindowActivation, MenuClosed };

// Whether a field selects its whole text on getting the focus: by keyboard
// or by the program it does; a click, the window becoming active again and
// a closing menu leave the selection as it is.
bool SelectsWholeText(FocusCause cause);

} // namespace ui
