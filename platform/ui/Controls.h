// Fonts and the controls a form holds: labels, edit fields, buttons and
// images. Positions and sizes are pixels inside the parent's client area.
#pragma once

#include "Classes.h"
#include "Native.h"

#include <cstdint>
#include <memory>

namespace ui {

class TForm;

// Colours: either an RGB value (0x00BBGGRR) or one of the system colours.
using TColor = std::int32_t;
inline constexpr TColor clWindowText = -0x7FFFFFF8;
inline constexpr TColor clBtnFace = -0x7FFFFFF1;
inline constexpr TColor clBtnShadow = -0x7FFFFFF0;
inline constexpr TColor clBtnHighlight = -0x7FFFFFEC;
inline constexpr TColor clHighlight = -0x7FFFFFF3;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// The Windows headers define the character sets themselves, with these values.
#ifndef DEFAULT_CHARSET
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int SHIFTJIS_CHARSET = 128;
#endif

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

// The font of one control or form. Height is the character height in
// pixels, written negative; Size is in points at 96 pixels per inch, as the
// layouts are drawn. A control's font takes every attribute it does not set
// itself from its form's font, also when the form's font changes later.
class TFont {
public:
    // A form's font has no parent; a control's font follows its form's.
    // `widget` is the window-system widget that shows the font, if any.
    TFont(NativeWidget widget, TFont* parent);
    ~TFont();
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    String Name() const;
    void SetName(const String& face);
    int Height() const;
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    bool Bold() const;
    void SetBold(bool on);
    bool Underline() const;
    void SetUnderline(bool on);
    TColor Color() const;
    void SetColor(TColor color);
    int Charset() const;
    void SetCharset(int charset);

    // Runs after every change of the face, size or style.
    std::function<void()> OnChange;

    // What the backend keeps of the font; only the backend looks inside.
    struct Native;
    Native& Backend() const { return *native_; }

private:
    std::unique_ptr<Native> native_;
};

// A visible component with a place inside its form.
class TControl : public TComponent {
public:
    // A control without a native widget of its own (a label or an image on
    // some window systems) is drawn by its form.
    TControl(TComponent* owner, NativeWidget widget);
    ~TControl() override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);
    bool Visible() const;
    void SetVisible(bool visible);
    TFont* Font() { return &font_; }

    TMouseEvent OnMouseDown;

    bool SetLayoutProperty(const String& name, const FormValue& value) override;
    bool SetLayoutEvent(const String& name, const TEventHandler& handler) override;

    // Keeps the control's anchored edges at their distance when the parent's
    // client area changes from oldWidth x oldHeight to its current size.
    void ParentResized(int oldWidth, int oldHeight, int newWidth, int newHeight);
    NativeWidget Widget() const { return widget_; }
    // Reports a mouse press inside the control to OnMouseDown.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    // Whether a point of the form's client area (pixels) lies on the visible control.
    bool Contains(int x, int y) const;

    // What the backend keeps of the control; only the backend looks inside.
    struct Native;

protected:
    // Runs after every change of the control's font, its own or its form's.
    virtual void FontChanged();
    // Asks the window system to draw the control again soon.
    void Repaint() const;

private:
    NativeWidget widget_;
    std::unique_ptr<Native> native_;
    TFont font_;
    TAnchors anchors_ = akLeft | akTop;
};

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    String Caption() const;
    void SetCaption(const String& caption);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    // A label that sizes itself keeps the width of its text, growing from
    // its anchor side: a right-aligned label keeps its right edge.
    bool AutoSize() const { return autoSize_; }
    bool Clickable() const { return static_cast<bool>(OnClick); }
    void SetAutoSize(bool on);
    bool SetLayoutProperty(const String& name, const FormValue& value) override;
    bool SetLayoutEvent(const String& name, const TEventHandler& handler) override;
    void Loaded() override { fitText(); }

    TNotifyEvent OnClick;
    // A left press and release over the label: runs OnClick.
    void Click();

protected:
    void FontChanged() override;

private:
    // The width of the caption in the label's font, in pixels.
    int textWidth() const;
    void fitText();
    // Shows the pointer of a link over a label that reacts to clicks.
    void markClickable();
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    String caption_;
};

// A single-line edit field. Every change of its text, typed or set by
// code, fires OnChange at once; setting an equal text fires nothing. Key
// presses reach OnKeyDown (with virtual-key codes) and then, for keys that
// give a character, OnKeyPress; a handler that sets the key to 0 consumes
// it. Tab and Shift+Tab move the focus and reach neither handler. The
// field selects its whole text when it gets the focus other than by a
// mouse click.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner);
    String Text() const;
    void SetText(const String& text);
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool CanFocus() const;
    bool Focused() const;
    void SetFocus();
    void SelectAll();

    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    bool SetLayoutProperty(const String& name, const FormValue& value) override;
    bool SetLayoutEvent(const String& name, const TEventHandler& handler) override;

private:
    int tabOrder_ = -1;
};

class TButton : public TControl {
public:
    explicit TButton(TComponent* owner);
    String Caption() const;
    void SetCaption(const String& caption);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    int TabOrder() const { return tabOrder_; }
    void Click();

    TNotifyEvent OnClick;

    bool SetLayoutProperty(const String& name, const FormValue& value) override;
    bool SetLayoutEvent(const String& name, const TEventHandler& handler) override;

    // The default button of its form takes Enter.
    void SetDefault(bool on);

private:
    TModalResult modalResult_ = mrNone;
    int tabOrder_ = -1;
};

// A picture from the program's embedded resources, drawn at its natural size.
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;
    void LoadPicture(const String& resourceName);
    bool HasPicture() const;
    bool SetLayoutProperty(const String& name, const FormValue& value) override;

    // The picture as the backend keeps it; only the backend looks inside.
    struct Native;
    Native& Backend() const { return *native_; }

private:
    std::unique_ptr<Native> native_;
};

} // namespace ui
