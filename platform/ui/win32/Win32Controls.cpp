// The controls over the Win32 API. Edit fields and buttons are the system's
// own controls; labels and images are drawn by their form, as the class
// library draws its graphic controls, so a press over a label belongs to the
// label and a transparent label shows what lies beneath it.
#include "Controls.h"

#include "FormResources.h"
#include "Forms.h"
#include "Win32Bridge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ui {

namespace {

// Pixels for points at the 96 pixels per inch the layouts are drawn at,
// rounded like the class library's MulDiv.
int pixelsOfPoints(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }
int pointsOfPixels(int pixels) { return static_cast<int>(std::lround(pixels * 72.0 / 96.0)); }

TForm* formOf(TComponent* owner) { return dynamic_cast<TForm*>(owner); }
HWND formWindow(TComponent* owner) { return formOf(owner) ? formOf(owner)->Widget() : nullptr; }
TFont* formFont(TComponent* owner) { return formOf(owner) ? formOf(owner)->Font() : nullptr; }

// Child windows get identifiers of their own within the process.
HMENU nextChildId()
{
    static UINT_PTR next = 1000;
    return reinterpret_cast<HMENU>(next++);
}

HWND createChild(TComponent* owner, const wchar_t* windowClass, DWORD style, DWORD exStyle)
{
    return CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, formWindow(owner),
                           nextChildId(), moduleHandle(), nullptr);
}

// Subclassing: the control keeps the system's procedure for everything the
// layer does not handle itself.
template <class T>
void subclass(HWND window, T* control, WNDPROC procedure)
{
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    const LONG_PTR system = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    SetPropW(window, L"HygrelSystemProc", reinterpret_cast<HANDLE>(system));
}

LRESULT callSystem(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto system = reinterpret_cast<WNDPROC>(GetPropW(window, L"HygrelSystemProc"));
    return CallWindowProcW(system, window, message, wParam, lParam);
}

template <class T>
T* controlOf(HWND window)
{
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
    control->MouseDown(button, shiftOfMouse(wParam), static_cast<short>(LOWORD(lParam)),
                       static_cast<short>(HIWORD(lParam)));
    return true;
}

bool shiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

} // namespace

// --- TFont ----------------------------------------------------------------

TFont::TFont(TFont* parent) : parent_(parent)
{
    if (parent_)
        parent_->children_.push_back(this);
}

TFont::~TFont()
{
    if (parent_)
        std::erase(parent_->children_, this);
    for (TFont* child : children_)
        child->parent_ = nullptr;
    if (handle_)
        DeleteObject(handle_);
}

String TFont::Name() const { return own(aName) ? name_ : parent_->Name(); }
int TFont::Height() const { return own(aHeight) ? height_ : parent_->Height(); }
int TFont::Size() const { return pointsOfPixels(-Height()); }
bool TFont::Bold() const { return own(aBold) ? bold_ : parent_->Bold(); }
bool TFont::Underline() const { return own(aUnderline) ? underline_ : parent_->Underline(); }
TColor TFont::Color() const { return own(aColor) ? color_ : parent_->Color(); }
int TFont::Charset() const { return own(aCharset) ? charset_ : parent_->Charset(); }

void TFont::SetName(const String& face)
{
    name_ = face;
    set_ |= aName;
    changed();
}

void TFont::SetHeight(int height)
{
    height_ = -std::max(1, std::abs(height));
    set_ |= aHeight;
    changed();
}

void TFont::SetSize(int points) { SetHeight(-pixelsOfPoints(std::max(1, points))); }

void TFont::SetBold(bool on)
{
    bold_ = on;
    set_ |= aBold;
    changed();
}

void TFont::SetUnderline(bool on)
{
    underline_ = on;
    set_ |= aUnderline;
    changed();
}

void TFont::SetColor(TColor color)
{
    color_ = color;
    set_ |= aColor;
    changed();
}

void TFont::SetCharset(int charset)
{
    charset_ = charset;
    set_ |= aCharset;
    changed();
}

HFONT TFont::Handle()
{
    if (!handle_)
        handle_ = CreateFontW(Height(), 0, 0, 0, Bold() ? FW_BOLD : FW_NORMAL, FALSE, Underline() ? TRUE : FALSE,
                              FALSE, static_cast<BYTE>(Charset()), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, widen(Name()).c_str());
    return handle_;
}

void TFont::changed()
{
    if (handle_) {
        DeleteObject(handle_);
        handle_ = nullptr;
    }
    if (OnChange)
        OnChange();
    for (TFont* child : children_)
        child->changed();
}

// --- TControl -------------------------------------------------------------

TControl::TControl(TComponent* owner, NativeWidget widget)
    : TComponent(owner), widget_(widget), font_(formFont(owner))
{
    font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl()
{
    font_.OnChange = nullptr;
    if (widget_)
        DestroyWindow(widget_);
}

int TControl::Left() const { return left_; }
int TControl::Top() const { return top_; }
int TControl::Width() const { return width_; }
int TControl::Height() const { return height_; }
void TControl::SetLeft(int left) { SetBounds(left, top_, width_, height_); }
void TControl::SetTop(int top) { SetBounds(left_, top, width_, height_); }
void TControl::SetWidth(int width) { SetBounds(left_, top_, width, height_); }
void TControl::SetHeight(int height) { SetBounds(left_, top_, width_, height); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    Repaint();
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    place();
}

void TControl::place()
{
    if (widget_)
        MoveWindow(widget_, left_, top_, width_, height_, TRUE);
    else
        Repaint();
}

bool TControl::Visible() const { return visible_; }

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    if (widget_)
        ShowWindow(widget_, visible ? SW_SHOWNA : SW_HIDE);
    else
        Repaint();
}

bool TControl::Contains(int x, int y) const
{
    return visible_ && x >= left_ && x < left_ + width_ && y >= top_ && y < top_ + height_;
}

void TControl::FontChanged()
{
    if (widget_)
        SendMessageW(widget_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
    else
        Repaint();
}

void TControl::Repaint() const
{
    if (widget_) {
        InvalidateRect(widget_, nullptr, TRUE);
        return;
    }
    if (HWND form = formWindow(Owner())) {
        const RECT area{left_, top_, left_ + width_, top_ + height_};
        InvalidateRect(form, &area, TRUE);
    }
}

// --- TLabel ---------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TControl(owner, nullptr) {}

int TLabel::textWidth() const
{
    HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, const_cast<TLabel*>(this)->Font()->Handle());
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

void TLabel::FontChanged()
{
    fitText();
    Repaint();
}

void TLabel::Paint(HDC dc)
{
    if (!Visible())
        return;
    const HGDIOBJ old = SelectObject(dc, Font()->Handle());
    SetTextColor(dc, colorRef(Font()->Color()));
    SetBkMode(dc, TRANSPARENT);
    RECT area{Left(), Top(), Left() + Width(), Top() + Height()};
    const UINT align = alignment_ == taRightJustify ? DT_RIGHT : alignment_ == taCenter ? DT_CENTER : DT_LEFT;
    const std::wstring text = widen(caption_);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_NOPREFIX | DT_TOP | align);
    SelectObject(dc, old);
}

void TLabel::Click()
{
    if (OnClick)
        RunHandler([this] { OnClick(this); });
}

// --- TEdit ----------------------------------------------------------------

namespace {

// Keys reach OnKeyDown, characters OnKeyPress; a handler that sets the key to
// 0 consumes it, and a key consumed at OnKeyDown gives no character either.
// Tab and Shift+Tab move the focus in tab order and reach neither.
LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* edit = controlOf<TEdit>(window);
    static bool dropCharacter = false;
    switch (message) {
    case WM_KEYDOWN: {
        if (wParam == VK_TAB) {
            if (auto* form = dynamic_cast<TForm*>(edit->Owner()))
                form->SelectNext(edit, !shiftHeld());
            return 0;
        }
        WORD key = static_cast<WORD>(wParam);
        if (edit->OnKeyDown) {
            RunHandler([&] { edit->OnKeyDown(edit, key, shiftNow()); });
            if (key == 0) {
                dropCharacter = true;
                return 0;
            }
        }
        dropCharacter = false;
        break;
    }
    case WM_CHAR: {
        if (wParam == L'\t')
            return 0;
        if (dropCharacter) {
            dropCharacter = false;
            return 0;
        }
        char16_t character = static_cast<char16_t>(wParam);
        if (edit->OnKeyPress) {
            RunHandler([&] { edit->OnKeyPress(edit, character); });
            if (character == 0)
                return 0;
        }
        wParam = character;
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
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
    FontChanged();
}

String TEdit::Text() const { return windowText(Widget()); }

// The field reports the change itself (EN_CHANGE to its form), and shows the
// beginning of the new text.
void TEdit::SetText(const String& text)
{
    if (Text() == text)
        return;
    SetWindowTextW(Widget(), widen(text).c_str());
}

bool TEdit::CanFocus() const
{
    const LONG style = GetWindowLongW(Widget(), GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool TEdit::Focused() const { return GetFocus() == Widget(); }

void TEdit::SetFocus()
{
    ::SetFocus(Widget());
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
        if (wParam == VK_TAB) {
            if (auto* form = dynamic_cast<TForm*>(button->Owner()))
                form->SelectNext(button, !shiftHeld());
            return 0;
        }
        if (wParam == VK_RETURN) {
            button->Click();
            return 0;
        }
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
    SendMessageW(Widget(), BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// --- TImage ---------------------------------------------------------------

TImage::TImage(TComponent* owner) : TControl(owner, nullptr) {}

TImage::~TImage()
{
    if (picture_)
        DestroyIcon(picture_);
}

void TImage::LoadPicture(const String& resourceName)
{
    HICON icon = resourceIcon(resourceName);
    if (!icon)
        throw EReadError("Picture " + resourceName + " not found");
    if (picture_)
        DestroyIcon(picture_);
    picture_ = icon;
    Repaint();
}

bool TImage::HasPicture() const { return picture_ != nullptr; }

void TImage::Paint(HDC dc)
{
    if (Visible() && picture_)
        DrawIconEx(dc, Left(), Top(), picture_, 0, 0, 0, nullptr, DI_NORMAL);
}

} // namespace ui
