// What every backend shares of the controls: their properties and events as
// the form layouts name them, the anchoring to the form's edges, the mouse
// reports and the size of a label that fits its text.
#include "Controls.h"
#include "Forms.h"
#include "LayoutValues.h"
#include "Menus.h"

#include <algorithm>

namespace ui {

namespace {

// Tests for the "Font." prefix: rfind from position 0 matches only at the very start, so a name
// like "MyFont.Name" is not a font property.
bool isFontProperty(const String& name) { return name.rfind("Font.", 0) == 0; }

// Applies a "Font.*" property of a layout; false for an unknown one.
bool setFontProperty(TFont& font, const String& name, const FormValue& value)
{
    // Drops the five characters of "Font.", so "Font.Size" becomes "Size"; both callers reach here
    // only after isFontProperty has matched the prefix.
    const String part = name.substr(5);
    if (part == "Name")
        font.SetName(layout::text(name, value));
    else if (part == "Height")
        font.SetHeight(layout::integer(name, value));
    else if (part == "Size")
        font.SetSize(layout::integer(name, value));
    else if (part == "Color")
        font.SetColor(layout::color(name, value));
    else if (part == "Charset")
        font.SetCharset(layout::charset(name, value));
    else if (part == "Style") {
        // Style is a whole set, not a change: both flags start false, so an empty set clears bold
        // and underline alike. Italic and strike-out are accepted but not applied; any other style
        // name refuses the property before either flag is written, leaving the font as it was.
        bool bold = false, underline = false;
        for (const String& style : layout::set(name, value)) {
            if (style == "fsBold")
                bold = true;
            else if (style == "fsUnderline")
                underline = true;
            else if (style != "fsItalic" && style != "fsStrikeOut")
                return false;
        }
        font.SetBold(bold);
        font.SetUnderline(underline);
    } else
        return false;
    return true;
}

} // namespace

// For code that holds a bare font: false both for names without the "Font." prefix and for unknown
// parts such as "Font.Pitch".
bool setFontLayoutProperty(TFont& font, const String& name, const FormValue& value)
{
    return isFontProperty(name) && setFontProperty(font, name, value);
}

// --- TControl -------------------------------------------------------------

void TControl::ParentResized(int oldWidth, int oldHeight, int newWidth, int newHeight)
{
    // Each axis is handled on its own. Anchored on both sides, the control stretches by the
    // change; on the far side only, it moves by it; on neither, it moves by half and stays
    // centred. Example: parent width 400 to 500 gives dx = 100, so left+right adds 100 to the
    // width, right alone adds 100 to the left, and none adds 50. Integer division truncates toward
    // zero, so dx = -5 moves an unanchored control by -2.
    int left = Left(), top = Top(), width = Width(), height = Height();
    const int dx = newWidth - oldWidth, dy = newHeight - oldHeight;
    if ((anchors_ & akLeft) && (anchors_ & akRight))
        width += dx;
    else if (anchors_ & akRight)
        left += dx;
    else if (!(anchors_ & akLeft))
        left += dx / 2;
    if ((anchors_ & akTop) && (anchors_ & akBottom))
        height += dy;
    else if (anchors_ & akBottom)
        top += dy;
    else if (!(anchors_ & akTop))
        top += dy / 2;
    SetBounds(left, top, width, height);
}

void TControl::SetAnchors(TAnchors anchors) { anchors_ = anchors; }

// Half-open on both axes: a visible control at Left 10 and Width 20 covers x from 10 to 29, so x =
// 30 misses it. A hidden control never contains a point.
bool TControl::Contains(int x, int y) const
{
    return Visible() && x >= Left() && x < Left() + Width() && y >= Top() && y < Top() + Height();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        RunHandler([&] { OnMouseDown(this, button, shift, x, y); });
}

// True when the name is known and applied, false for any other name, so subclasses try their own
// names first and fall back here.
bool TControl::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name == "Left")
        SetLeft(layout::integer(name, value));
    else if (name == "Top")
        SetTop(layout::integer(name, value));
    else if (name == "Width")
        SetWidth(layout::integer(name, value));
    else if (name == "Height")
        SetHeight(layout::integer(name, value));
    else if (name == "Anchors")
        SetAnchors(layout::anchors(name, value));
    else if (name == "Visible")
        SetVisible(layout::boolean(name, value));
    else if (name == "ParentFont")
        layout::boolean(name, value); // a control's own font settings always win
    else if (isFontProperty(name))
        return setFontProperty(font_, name, value);
    else
        return false;
    return true;
}

// Only OnMouseDown is bound at this level; any other event name gives false without touching the
// handler.
bool TControl::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    return name == "OnMouseDown" && BindLayoutEvent(OnMouseDown, handler);
}

// --- TLabel ---------------------------------------------------------------

void TLabel::SetAutoSize(bool on)
{
    // Turning AutoSize on re-fits at once; turning it off keeps the current width, because fitText
    // then returns early.
    autoSize_ = on;
    fitText();
}

// A label that sizes itself grows from its anchor side: a right-aligned
// label keeps its right edge, a centred one its middle.
void TLabel::fitText()
{
    if (!autoSize_)
        return;
    const int width = textWidth();
    int left = Left();
    // Example: Left 10, Width 100, text 60 pixels wide. Right-justified gives 10 + 100 - 60 = 50,
    // keeping the right edge at 110; centred gives 10 + 40 / 2 = 30. A left-aligned label keeps
    // its left edge. The height is never changed.
    if (alignment_ == taRightJustify)
        left = Left() + Width() - width;
    else if (alignment_ == taCenter)
        left = Left() + (Width() - width) / 2;
    SetBounds(left, Top(), width, Height());
}

void TLabel::Click()
{
    if (OnClick)
        RunHandler([this] { OnClick(this); });
}

void TLabel::FontChanged()
{
    // Fits before repainting, so the repaint draws the label at its new width.
    fitText();
    Repaint();
}

bool TLabel::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name == "Caption")
        SetCaption(layout::text(name, value));
    else if (name == "Alignment")
        SetAlignment(layout::alignment(name, value));
    else if (name == "AutoSize")
        SetAutoSize(layout::boolean(name, value));
    else if (name == "Transparent")
        layout::boolean(name, value); // labels never paint a background
    else
        return TControl::SetLayoutProperty(name, value);
    return true;
}

bool TLabel::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    if (name == "OnClick") {
        // The pointer changes as soon as the layout names an OnClick, before the handler is bound.
        markClickable();
        return BindLayoutEvent(OnClick, handler);
    }
    return TControl::SetLayoutEvent(name, handler);
}

// --- TEdit ----------------------------------------------------------------

bool TEdit::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name == "Text")
        SetText(layout::text(name, value));
    else if (name == "TabOrder")
        SetTabOrder(layout::integer(name, value));
    else if (name == "AutoSize" || name == "Ctl3D")
        layout::boolean(name, value); // fixed size, 3-D border: the field's only look
    else
        return TControl::SetLayoutProperty(name, value);
    return true;
}

bool TEdit::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    if (name == "OnChange")
        return BindLayoutEvent(OnChange, handler);
    if (name == "OnKeyDown")
        return BindLayoutEvent(OnKeyDown, handler);
    if (name == "OnKeyPress")
        return BindLayoutEvent(OnKeyPress, handler);
    return TControl::SetLayoutEvent(name, handler);
}

// --- TButton --------------------------------------------------------------

void TButton::Click()
{
    // OnClick runs before the form's modal result is set. A button with mrNone, or one whose owner
    // is not a form, only runs OnClick.
    if (OnClick)
        RunHandler([this] { OnClick(this); });
    if (modalResult_ != mrNone)
        if (auto* form = dynamic_cast<TForm*>(Owner()))
            form->SetModalResult(modalResult_);
}

bool TButton::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name == "Caption")
        SetCaption(layout::text(name, value));
    else if (name == "ModalResult")
        SetModalResult(layout::integer(name, value));
    else if (name == "TabOrder")
        tabOrder_ = layout::integer(name, value);
    else if (name == "Default")
        SetDefault(layout::boolean(name, value));
    else
        return TControl::SetLayoutProperty(name, value);
    return true;
}

bool TButton::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    if (name == "OnClick")
        return BindLayoutEvent(OnClick, handler);
    return TControl::SetLayoutEvent(name, handler);
}

// --- TImage ---------------------------------------------------------------

bool TImage::SetLayoutProperty(const String& name, const FormValue& value)
{
    // The value is the name of an embedded resource. LoadPicture throws EReadError when no such
    // picture exists.
    if (name == "Picture")
        LoadPicture(layout::text(name, value));
    else if (name == "AutoSize" || name == "Center" || name == "Transparent")
        layout::boolean(name, value); // drawn at natural size from the top left
    else
        return TControl::SetLayoutProperty(name, value);
    return true;
}

// --- Menus ----------------------------------------------------------------

void TMenuItem::Click()
{
    if (OnClick)
        RunHandler([this] { OnClick(this); });
}

bool TMenuItem::SetLayoutProperty(const String& name, const FormValue& value)
{
    // Menu items accept only these three names and fall back to nothing else, so every other
    // property is refused.
    if (name == "Caption")
        SetCaption(layout::text(name, value));
    else if (name == "Hint")
        SetHint(layout::text(name, value));
    else if (name == "Checked")
        SetChecked(layout::boolean(name, value));
    else
        return false;
    return true;
}

bool TMenuItem::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    return name == "OnClick" && BindLayoutEvent(OnClick, handler);
}

void TPopupMenu::Add(TMenuItem* item)
{
    // One counter for the whole program, starting at 100, so items of different popup menus get
    // different numbers. An item added twice is listed twice and keeps only its newest number.
    static unsigned nextCommand = 100;
    item->command_ = nextCommand++;
    items_.push_back(item);
    // The item is already in items_ when itemAdded runs, so FindCommand can find it from there.
    itemAdded(*item);
}

// A linear search over this menu's items only; it returns nullptr for any number none of them
// carries, such as one below 100.
TMenuItem* TPopupMenu::FindCommand(unsigned command) const
{
    for (TMenuItem* item : items_)
        if (item->Command() == command)
            return item;
    return nullptr;
}

bool TPopupMenu::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name != "AutoPopup")
        return false;
    SetAutoPopup(layout::boolean(name, value));
    return true;
}

} // namespace ui
