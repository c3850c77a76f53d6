/*
 * Translates Qt input and appearance into the layer's terms. Modifiers and mouse buttons become
 * TShiftState and TMouseButton, and key events become virtual-key codes and characters. Focus
 * reasons become FocusCause, and TColor becomes QColor through the palette. ResourcePixmap loads
 * pictures from the embedded resources.
 */
#include "QtBridge.h"

#include "FormResources.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

namespace ui {

TShiftState shiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // Keyboard modifiers and the mouse buttons held are merged into one set; buttons default to
    // none when only keys matter.
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

bool mouseButtonFromQt(Qt::MouseButton button, TMouseButton& out)
{
    switch (button) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    default: return false;
    }
}

void reportMouseDown(TControl* control, QMouseEvent* event)
{
    TMouseButton button;
    // Any button other than left, right and middle is dropped without calling MouseDown.
    if (!mouseButtonFromQt(event->button(), button))
        return;
    // The position is relative to the widget, rounded to whole pixels.
    const QPoint at = event->position().toPoint();
    control->MouseDown(button, shiftFromQt(event->modifiers(), event->buttons()), at.x(), at.y());
}

WORD virtualKeyOf(int key, const QString& text)
{
    // Digits and letters map by offset because Qt's key ranges for them are contiguous: Qt::Key_C
    // gives 'C'. F-keys likewise count up from VK_F1.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<WORD>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<WORD>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Period: return 0xBE;
    default:
        // Any other key that types something still counts as a key.
        return text.isEmpty() ? 0 : 0xDF;
    }
}

char16_t characterOf(QKeyEvent* event)
{
    // Enter is forced to 13 whatever text Qt reports. Otherwise only the first UTF-16 unit of the
    // text is used, and empty text gives 0.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return 13;
    return event->text().isEmpty() ? 0 : event->text().at(0).unicode();
}

bool isTabKey(QEvent* event)
{
    // Only presses count, so a Tab release gives false. Qt reports Shift+Tab as Key_Backtab.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

FocusCause focusCauseOf(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason: return FocusCause::Mouse;
    case Qt::PopupFocusReason: return FocusCause::MenuClosed;
    case Qt::ActiveWindowFocusReason: return FocusCause::WindowActivation;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    // A shortcut counts as keyboard focus, so it too selects the whole text. Every reason not
    // listed, including Qt::OtherFocusReason, counts as Program.
    case Qt::ShortcutFocusReason: return FocusCause::Keyboard;
    default: return FocusCause::Program;
    }
}

QColor colorOf(TColor color, const QPalette& palette)
{
    switch (color) {
    case clWindowText: return palette.color(QPalette::WindowText);
    case clBtnFace: return palette.color(QPalette::Button);
    case clBtnShadow: return palette.color(QPalette::Dark);
    case clBtnHighlight: return palette.color(QPalette::Light);
    case clHighlight: return palette.color(QPalette::Highlight);
    default: break;
    }
    // Any other colour, including the named ones such as clNavy, is read with red in the low byte,
    // then green, then blue: 0x0000FF gives pure red.
    const auto rgb = static_cast<unsigned>(color);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

QPixmap ResourcePixmap(const String& name)
{
    // Tries the name, then the name with "-32". The first one that has bytes and decodes wins; if
    // neither does, the result is an empty pixmap.
    for (const String& candidate : {name, name + "-32"}) {
        const std::string_view bytes = FormResourceText(candidate);
        QPixmap pixmap;
        if (!bytes.empty() &&
            pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
            return pixmap;
    }
    return QPixmap();
}

} // namespace ui
