// The controls over the Win32 API. Edit fields and buttons are the system's
// own controls; labels and images are drawn by their form, as the class
// library draws its graphic controls, so a press over a label belongs to the
// label and a transparent label shows what lies beneath it.
#include "Controls.h"

#include "FormResources.h"
#include "Forms.h"
#include "KeyRules.h"
#include "Win32Bridge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ui {

namespace {

// Pixels for points at the 96 pixels per inch the layouts are drawn at,
// rounded like the class library's MulDiv.
int pixelsOfPoints(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }
// This is the inverse of pixelsOfPoints. The default height of -11 gives 11 * 72 / 96 = 8.25, so 8
// points; SetSize(8) goes back through 10.67 to 11 pixels.
int pointsOfPixels(int pixels) { return static_cast<int>(std::lround(pixels * 72.0 / 96.0)); }

TForm* formOf(TComponent* owner) { return dynamic_cast<TForm*>(owner); }
// Both return null when the owner is not a form, so such a control gets no parent window and no
// parent font.
HWND formWindow(TComponent* owner) { return formOf(owner) ? formOf(owner)->Widget() : nullptr; }
TFont* formFont(TComponent* owner) { return formOf(owner) ? formOf(owner)->Font() : nullptr; }

// Child windows get identifiers of their own within the process.
HMENU nextChildId()
{
    // One counter serves every form and numbers are never reused: the first child gets 1000, the
    // next 1001, and so on.
    static UINT_PTR next = 1000;
    return reinterpret_cast<HMENU>(next++);
}

HWND createChild(TComponent* owner, const wchar_t* windowClass, DWORD style, DWORD exStyle)
{
    // The window is created at zero size and visible, and SetBounds places it later. The new
    // identifier goes in the menu parameter, which is where child windows take it.
    return CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, formWindow(owner),
                           nextChildId(), moduleHandle(), nullptr);
}

// Subclassing: the control keeps the system's procedure for everything the
// layer does not handle itself.
template <class T>
void subclass(HWND window, T* control, WNDPROC procedure)
{
    // The control pointer is stored before the procedure is replaced, so the new procedure can
    // find its control. The old procedure is kept in a window property for callSystem.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    const LONG_PTR system = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    SetPropW(window, L"HygrelSystemProc", reinterpret_cast<HANDLE>(system));
}

LRESULT callSystem(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Reads back the procedure that subclass replaced, so unhandled messages get the system
    // control's usual behaviour.
    auto system = reinterpret_cast<WNDPROC>(GetPropW(window, L"HygrelSystemProc"));
    return CallWindowProcW(system, window, message, wParam, lParam);
}

template <class T>
T* controlOf(HWND window)
{
    // Returns the pointer that subclass stored; it has meaning only for windows passed through
    // subclass.
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Reports a press of a native control's window to OnMouseDown.
bool reportPress(TControl* control, UINT message, WPARAM wParam, LPARAM lParam)
{
    TMouseButton button;
    switch (message) {
    case WM_LBUTTONDOWN: button = mbLeft; break;
    case WM_RBUTTONDOWN: button = mbRight; break;
    case WM_MBUTTONDOWN: button = mbMiddle; break;
    default: return false;
    }
    // The coordinates are cast to short so positions left of or above the window keep their sign.
    // The result only tells whether the message was a press.
    control->MouseDown(button, shiftOfMouse(wParam), static_cast<short>(LOWORD(lParam)),
                       static_cast<short>(HIWORD(lParam)));
    return true;
}

} // namespace

// --- TFont ----------------------------------------------------------------

// The font's own attributes, and which of them it has set itself; the
// others come from its parent, the form's font.
struct TFont::Native {
    // Bit flags kept in set, one for each attribute a font may override.
    enum Attribute : unsigned { aName = 1, aHeight = 2, aBold = 4, aUnderline = 8, aColor = 16, aCharset = 32 };

    explicit Native(TFont* parentFont) : parent(parentFont) {}
    // A font with no parent always uses its own values. Any other font uses its own value only for
    // the attributes set on it.
    bool own(Attribute attribute) const { return parent == nullptr || (set & attribute) != 0; }
    const Native& inherited() const { return *parent->native_; }
    void setOwn(Attribute attribute) { set |= attribute; }
    void dropHandle()
    {
        if (handle) {
            DeleteObject(handle);
            handle = nullptr;
        }
    }

    TFont* parent;
    // The fonts that follow this one, so a change reaches them through fontChanged. The
    // constructor and destructor keep this list in step.
    std::vector<TFont*> children;
    unsigned set = 0;
    String name = "Tahoma";
    // A negative height is a character height in pixels for CreateFontW; -11 gives 8 points
    // through pointsOfPixels.
    int height = -11;
    bool bold = false;
    bool underline = false;
    TColor color = clWindowText;
    int charset = DEFAULT_CHARSET;
    // Cached by fontHandle, dropped on every change, and deleted by this font.
    HFONT handle = nullptr;
};

namespace {

// Runs after a change of the font or of the font it follows.
void fontChanged(TFont& font)
{
    TFont::Native& native = font.Backend();
    // The handle is dropped first, so an OnChange that draws builds a new handle from the changed
    // values. Every following font is told as well, even one that sets the changed attribute
    // itself.
    native.dropHandle();
    if (font.OnChange)
        font.OnChange();
    for (TFont* child : native.children)
        fontChanged(*child);
}

} // namespace

TFont::TFont(NativeWidget, TFont* parent) : native_(std::make_unique<Native>(parent))
{
    // Registers with the parent so that the parent's changes reach this font.
    if (parent)
        parent->native_->children.push_back(this);
}

TFont::~TFont()
{
    if (native_->parent)
        std::erase(native_->parent->native_->children, this);
    // Fonts that followed this one lose their parent. From then on every attribute reads their own
    // stored value, which is the default where nothing was set.
    for (TFont* child : native_->children)
        child->native_->parent = nullptr;
    native_->dropHandle();
}

// Each getter walks up the parent chain to the first font that owns the attribute; a parentless
// font ends the walk.
String TFont::Name() const { return native_->own(Native::aName) ? native_->name : native_->parent->Name(); }
int TFont::Height() const { return native_->own(Native::aHeight) ? native_->height : native_->parent->Height(); }
int TFont::Size() const { return pointsOfPixels(-Height()); }
bool TFont::Bold() const { return native_->own(Native::aBold) ? native_->bold : native_->parent->Bold(); }

bool TFont::Underline() const
{
    return native_->own(Native::aUnderline) ? native_->underline : native_->parent->Underline();
}

TColor TFont::Color() const { return native_->own(Native::aColor) ? native_->color : native_->parent->Color(); }
int TFont::Charset() const { return native_->own(Native::aCharset) ? native_->charset : native_->parent->Charset(); }

void TFont::SetName(const String& face)
{
    native_->name = face;
    native_->setOwn(Native::aName);
    fontChanged(*this);
}

void TFont::SetHeight(int height)
{
    // The height is always stored negative with a size of at least 1: 12 and -12 both become -12,
    // and 0 becomes -1.
    native_->height = -std::max(1, std::abs(height));
    native_->setOwn(Native::aHeight);
    fontChanged(*this);
}

// Points are at least 1. SetSize(8) gives 11 pixels and a height of -11.
void TFont::SetSize(int points) { SetHeight(-pixelsOfPoints(std::max(1, points))); }

void TFont::SetBold(bool on)
{
    native_->bold = on;
    native_->setOwn(Native::aBold);
    fontChanged(*this);
}

void TFont::SetUnderline(bool on)
{
    native_->underline = on;
    native_->setOwn(Native::aUnderline);
    fontChanged(*this);
}

void TFont::SetColor(TColor color)
{
    native_->color = color;
    native_->setOwn(Native::aColor);
    fontChanged(*this);
}

void TFont::SetCharset(int charset)
{
    native_->charset = charset;
    native_->setOwn(Native::aCharset);
    fontChanged(*this);
}

HFONT fontHandle(TFont& font)
{
    TFont::Native& native = font.Backend();
    // The handle is built on demand from the resolved attributes, inherited ones included. It is
    // kept until the next change of this font or of a font it follows.
    if (!native.handle)
        native.handle = CreateFontW(font.Height(), 0, 0, 0, font.Bold() ? FW_BOLD : FW_NORMAL, FALSE,
                                    font.Underline() ? TRUE : FALSE, FALSE, static_cast<BYTE>(font.Charset()),
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, widen(font.Name()).c_str());
    return native.handle;
}

// --- TControl -------------------------------------------------------------

// The place and visibility of the control: a control its form draws has no
// window to keep them.
struct TControl::Native {
    // Kept for every control. A windowed control also has them applied to its window, but the
    // getters always return these stored values.
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
};

TControl::TControl(TComponent* owner, NativeWidget widget)
    : TComponent(owner), widget_(widget), native_(std::make_unique<Native>()), font_(widget, formFont(owner))
{
    // The control's font follows its form's font, so attributes it never sets change together with
    // the form's.
    font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl()
{
    // Cleared first, so a font change can no longer call FontChanged on this control while it is
    // being destroyed.
    font_.OnChange = nullptr;
    if (widget_)
        DestroyWindow(widget_);
}

int TControl::Left() const { return native_->left; }
int TControl::Top() const { return native_->top; }
int TControl::Width() const { return native_->width; }
int TControl::Height() const { return native_->height; }
void TControl::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
void TControl::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    // For a drawn control the first Repaint invalidates the old area and the second the new one;
    // for a windowed control MoveWindow redraws. A negative size is stored as 0.
    Repaint();
    native_->left = left;
    native_->top = top;
    native_->width = std::max(0, width);
    native_->height = std::max(0, height);
    if (widget_)
        MoveWindow(widget_, left, top, Width(), Height(), TRUE);
    else
        Repaint();
}

bool TControl::Visible() const { return native_->visible; }

void TControl::SetVisible(bool visible)
{
    native_->visible = visible;
    if (widget_)
        ShowWindow(widget_, visible ? SW_SHOWNA : SW_HIDE);
    else
        Repaint();
}

void TControl::FontChanged()
{
    if (widget_)
        SendMessageW(widget_, WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle(font_)), TRUE);
    else
        Repaint();
}

void TControl::Repaint() const
{
    if (widget_) {
        InvalidateRect(widget_, nullptr, TRUE);
        return;
    }
    // A drawn control invalidates its rectangle on the form with erasing, so the background under
    // a transparent label is drawn again.
    if (HWND form = formWindow(Owner())) {
        const RECT area{Left(), Top(), Left() + Width(), Top() + Height()};
        InvalidateRect(form, &area, TRUE);
    }
}

// --- TLabel ---------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TControl(owner, nullptr) {}

int TLabel::textWidth() const
{
    // Measured on the screen's device context with the label's font selected, and the old object
    // is put back before the context is released. Font() is non-const, hence the cast.
    HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, fontHandle(*const_cast<TLabel*>(this)->Font()));
    const std::wstring text = widen(caption_);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

void TLabel::markClickable() {}

String TLabel::Caption() const { return caption_; }

void TLabel::SetCaption(const String& caption)
{
    caption_ = caption;
    fitText();
    Repaint();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    Repaint();
}

void paintLabel(TLabel& label, HDC dc)
{
    if (!label.Visible())
        return;
    const HGDIOBJ old = SelectObject(dc, fontHandle(*label.Font()));
    SetTextColor(dc, colorRef(label.Font()->Color()));
    // Transparent mode lets the form's background show around the characters.
    SetBkMode(dc, TRANSPARENT);
    RECT area{label.Left(), label.Top(), label.Left() + label.Width(), label.Top() + label.Height()};
    const TAlignment alignment = label.Alignment();
    const UINT align = alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
    const std::wstring text = widen(label.Caption());
    // The text is drawn on one line and an ampersand is drawn as written. Text beyond the
    // rectangle is clipped.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_NOPREFIX | DT_TOP | align);
    SelectObject(dc, old);
}

// --- TEdit ----------------------------------------------------------------

namespace {

// Every key and character goes through the layer's key rules first; what
// they take never reaches the system's edit control.
LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* edit = controlOf<TEdit>(window);
    // A key the rules take gives no character either.
    static bool dropCharacter = false;
    switch (message) {
    case WM_KEYDOWN:
        // The flag is static, so one flag serves every edit field. Each WM_KEYDOWN sets it, and
        // the next WM_CHAR it drops clears it.
        dropCharacter = KeyDown(*edit, static_cast<WORD>(wParam), shiftNow());
        if (dropCharacter)
            return 0;
        break;
    case WM_CHAR: {
        if (dropCharacter) {
            dropCharacter = false;
            return 0;
        }
        // The character is passed as one UTF-16 unit. wParam is rebuilt from it afterwards, so the
        // value it holds after KeyPress is what the system control receives.
        char16_t character = static_cast<char16_t>(wParam);
        if (KeyPress(*edit, character))
            return 0;
        wParam = character;
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    // A press is reported and then still passed on, so the field also takes the focus and places
    // the caret.
    case WM_MBUTTONDOWN: reportPress(edit, message, wParam, lParam); break;
    default: break;
    }
    return callSystem(window, message, wParam, lParam);
}

} // namespace

TEdit::TEdit(TComponent* owner)
    : TControl(owner, createChild(owner, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE))
{
    subclass(Widget(), this, editProc);
    // Sends the font the field resolves from its form, replacing the system control's own font.
    FontChanged();
}

String TEdit::Text() const { return windowText(Widget()); }

// The field reports the change itself (EN_CHANGE to its form), and shows the
// beginning of the new text.
void TEdit::SetText(const String& text)
{
    // Equal text returns before SetWindowTextW, so no EN_CHANGE is sent for it.
    if (Text() == text)
        return;
    SetWindowTextW(Widget(), widen(text).c_str());
}

bool TEdit::CanFocus() const
{
    const LONG style = GetWindowLongW(Widget(), GWL_STYLE);
    // Visibility and enablement are read from the window's style bits.
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool TEdit::Focused() const { return GetFocus() == Widget(); }

void TEdit::SetFocus()
{
    ::SetFocus(Widget());
    // EM_SETSEL from 0 to -1 selects the whole text.
    SelectAll();
}

void TEdit::SelectAll() { SendMessageW(Widget(), EM_SETSEL, 0, -1); }

// --- TButton --------------------------------------------------------------

namespace {

LRESULT CALLBACK buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* button = controlOf<TButton>(window);
    switch (message) {
    case WM_KEYDOWN:
        if (KeyDown(*button, static_cast<WORD>(wParam), shiftNow()))
            return 0;
        break;
    case WM_GETDLGCODE: return DLGC_BUTTON | DLGC_WANTALLKEYS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: reportPress(button, message, wParam, lParam); break;
    default: break;
    }
    return callSystem(window, message, wParam, lParam);
}

} // namespace

TButton::TButton(TComponent* owner) : TControl(owner, createChild(owner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0))
{
    subclass(Widget(), this, buttonProc);
    FontChanged();
}

String TButton::Caption() const { return windowText(Widget()); }
void TButton::SetCaption(const String& caption) { SetWindowTextW(Widget(), widen(caption).c_str()); }

void TButton::SetDefault(bool on)
{
    // BM_SETSTYLE switches between the default and plain push styles and redraws the button.
    SendMessageW(Widget(), BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// --- TImage ---------------------------------------------------------------

struct TImage::Native {
    HICON picture = nullptr;
};

TImage::TImage(TComponent* owner) : TControl(owner, nullptr), native_(std::make_unique<Native>()) {}

TImage::~TImage()
{
    // The image owns its icon.
    if (native_->picture)
        DestroyIcon(native_->picture);
}

void TImage::LoadPicture(const String& resourceName)
{
    HICON icon = resourceIcon(resourceName);
    // A missing picture throws and leaves the current picture in place; the old icon is destroyed
    // only after the new one exists.
    if (!icon)
        throw EReadError("Picture " + resourceName + " not found");
    if (native_->picture)
        DestroyIcon(native_->picture);
    native_->picture = icon;
    Repaint();
}

bool TImage::HasPicture() const { return native_->picture != nullptr; }

void paintImage(TImage& image, HDC dc)
{
    if (image.Visible() && image.Backend().picture)
        DrawIconEx(dc, image.Left(), image.Top(), image.Backend().picture, 0, 0, 0, nullptr, DI_NORMAL);
}

} // namespace ui
