// Forms, the application object and the screen over the Win32 API. A form is
// a top-level window of the layer's own class; it draws its labels and
// images, reports presses on its background through Dispatch, opens its
// popup menu, and passes the notices of its edit fields, buttons and menu
// items to their events.
#include "Forms.h"

#include "SysUtils.h"
#include "Win32Bridge.h"

#include <algorithm>

namespace ui {

// Both are created during static initialization and shared by the whole layer.
TApplication* Application = new TApplication();
TScreen* Screen = new TScreen();

// The form's window and what the layer keeps of it: the window procedure,
// the drawing of the labels and images, and the presses on them.
struct TForm::Native {
    explicit Native(TForm& owner) : form(owner) {}

    // The window procedure of every form.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool mousePress(UINT message, WPARAM wParam, LPARAM lParam);
    void mouseRelease(LPARAM lParam);
    bool setCursor(WPARAM wParam, LPARAM lParam);
    bool contextMenu(WPARAM wParam, LPARAM lParam);
    bool command(WPARAM wParam, LPARAM lParam);
    void activated(WPARAM wParam);
    void paint();
    TControl* drawnControlAt(int x, int y) const;

    TForm& form;
    // WindowProc sets this on WM_NCCREATE, during CreateWindowExW, so it is already valid when the
    // constructor reads the client size.
    HWND handle = nullptr;
    // The child window that had the focus when the form was last deactivated; it gets the focus
    // back on activation.
    HWND lastFocus = nullptr;
    HICON icon = nullptr;
    // The clickable label under a left press, held while the mouse is captured until the release.
    TLabel* pressedLabel = nullptr;
    // True while ShowModal runs its loop; during that time WM_CLOSE does not hide the form.
    bool modalLoop = false;
    // The cached client size, changed by SetClientSize and ClientSizeChanged. ClientWidth and
    // ClientHeight read this cache rather than the window.
    int clientWidth = 0;
    int clientHeight = 0;
};

namespace {

void registerFormClass()
{
    // Only a successful registration is remembered, so a failed one is tried again on the next
    // call.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &TForm::Native::WindowProc;
    windowClass.hInstance = moduleHandle();
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system colour index plus one names that colour's brush, so the background is the button
    // face colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormClassName;
    registered = RegisterClassExW(&windowClass) != 0;
}

RECT windowRect(HWND window)
{
    RECT rect{0, 0, 0, 0};
    GetWindowRect(window, &rect);
    return rect;
}

RECT clientRect(HWND window)
{
    RECT rect{0, 0, 0, 0};
    GetClientRect(window, &rect);
    return rect;
}

void moveWindow(HWND window, int left, int top)
{
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CALLBACK collectWindow(HWND window, LPARAM list)
{
    // Appends each window and returns TRUE to continue the enumeration.
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

} // namespace

// --- TForm ----------------------------------------------------------------

TForm::TForm(TComponent* owner)
    : TComponent(owner), native_(std::make_unique<Native>(*this)), font_(new TFont(nullptr, nullptr))
{
    registerFormClass();
    // Passing native_ as the creation parameter lets WindowProc set handle and the window's user
    // data before CreateWindowExW returns.
    CreateWindowExW(0, kFormClassName, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT,
                    CW_USEDEFAULT, 100, 100, nullptr, nullptr, moduleHandle(), native_.get());
    // The starting client size is whatever the 100 by 100 outer size leaves inside the frame.
    native_->clientWidth = clientRect(native_->handle).right;
    native_->clientHeight = clientRect(native_->handle).bottom;
    // A change of the form's font redraws the whole client area; the controls that follow it are
    // reached through their own fonts.
    font_->OnChange = [this] { InvalidateRect(native_->handle, nullptr, TRUE); };
}

TForm::~TForm()
{
    // Controls are destroyed first, while the form's window still exists as the parent of theirs.
    // The user data is then cleared, so messages sent during DestroyWindow go to DefWindowProc
    // instead of a form being destroyed.
    components_.clear();
    if (native_->handle) {
        SetWindowLongPtrW(native_->handle, GWLP_USERDATA, 0);
        DestroyWindow(native_->handle);
    }
    if (native_->icon)
        DestroyIcon(native_->icon);
}

String TForm::Caption() const { return windowText(native_->handle); }
void TForm::SetCaption(const String& caption) { SetWindowTextW(native_->handle, widen(caption).c_str()); }
// The outer position and size come from the window rectangle, in screen coordinates.
int TForm::Left() const { return windowRect(native_->handle).left; }
int TForm::Top() const { return windowRect(native_->handle).top; }
int TForm::Width() const { return windowRect(native_->handle).right - windowRect(native_->handle).left; }
int TForm::Height() const { return windowRect(native_->handle).bottom - windowRect(native_->handle).top; }
void TForm::SetLeft(int left) { moveWindow(native_->handle, left, Top()); }
void TForm::SetTop(int top) { moveWindow(native_->handle, Left(), top); }

void TForm::SetWidth(int width)
{
    // The frame is the outer width minus the client width. With an outer width of 316 and a client
    // width of 300 it is 16, so SetWidth(416) gives a client width of 400. The client side is at
    // least 1.
    const int frame = Width() - ClientWidth();
    SetClientSize(std::max(1, width - frame), ClientHeight());
}

void TForm::SetHeight(int height)
{
    const int frame = Height() - ClientHeight();
    SetClientSize(ClientWidth(), std::max(1, height - frame));
}

int TForm::ClientWidth() const { return native_->clientWidth; }
int TForm::ClientHeight() const { return native_->clientHeight; }

// The outer size follows from the client size and the border the style gives.
void TForm::SetClientSize(int width, int height)
{
    // The cache is updated before the window is resized, and the old size is passed to
    // ClientResized.
    const int oldWidth = native_->clientWidth, oldHeight = native_->clientHeight;
    native_->clientWidth = width;
    native_->clientHeight = height;
    const HWND handle = native_->handle;
    RECT outer{0, 0, width, height};
    // AdjustWindowRectEx grows the rectangle by the border of the current styles, with no menu
    // bar. Left and top become negative, so the outer size is right minus left and bottom minus
    // top.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(handle, GWL_EXSTYLE)));
    SetWindowPos(handle, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ClientResized(oldWidth, oldHeight);
}

void TForm::ClientSizeChanged()
{
    // Unlike SetClientSize, this reads the size the window actually has.
    const int oldWidth = native_->clientWidth, oldHeight = native_->clientHeight;
    const RECT client = clientRect(native_->handle);
    native_->clientWidth = client.right;
    native_->clientHeight = client.bottom;
    ClientResized(oldWidth, oldHeight);
}

NativeWidget TForm::Widget() const { return native_->handle; }
HWND TForm::Handle() const { return native_->handle; }

TControl* TForm::ActiveControl() const
{
    // Only a windowed control can match the focus. The result is null when the focus is in no
    // control of this form.
    const HWND focus = GetFocus();
    if (!focus)
        return nullptr;
    for (const auto& c : components_)
        if (auto* control = dynamic_cast<TControl*>(c.get()); control && control->Widget() == focus)
            return control;
    return nullptr;
}

void TForm::Show()
{
    if (position_ == poScreenCenter) {
        // Centred on the screen size with integer division.
        SetLeft((Screen->Width() - Width()) / 2);
        SetTop((Screen->Height() - Height()) / 2);
    }
    ShowWindow(native_->handle, SW_SHOW);
    SetForegroundWindow(native_->handle);
    SetActiveWindow(native_->handle);
    // The first control is selected only when no control of the form has the focus.
    if (!ActiveControl())
        SelectNext(nullptr, true);
}

void TForm::Hide() { ShowWindow(native_->handle, SW_HIDE); }
bool TForm::Visible() const { return IsWindowVisible(native_->handle) != FALSE; }
// Goes through the window's WM_CLOSE handling, like a click on the close button.
void TForm::Close() { SendMessageW(native_->handle, WM_CLOSE, 0, 0); }

// Runs a message loop of its own until a modal result is set or the box is
// closed; the application's other windows take no input meanwhile.
TModalResult TForm::ShowModal()
{
    modalResult_ = mrNone;
    const HWND handle = native_->handle;
    std::vector<HWND> disabled;
    // The thread's top-level windows are collected, and only the visible, enabled ones other than
    // this form are disabled. Exactly those windows are enabled again afterwards.
    EnumThreadWindows(GetCurrentThreadId(), collectWindow, reinterpret_cast<LPARAM>(&disabled));
    std::erase_if(disabled, [handle](HWND w) { return w == handle || !IsWindowVisible(w) || !IsWindowEnabled(w); });
    for (HWND window : disabled)
        EnableWindow(window, FALSE);
    native_->modalLoop = true;
    Show();
    MSG message;
    // modalResultSet posts WM_NULL, so GetMessageW returns and the loop checks the result again.
    while (modalResult_ == mrNone) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // WM_QUIT (0) ends the loop and is posted again with its exit code, so the
            // application's loop ends too. An error (-1) posts a quit with 0.
            PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 0);
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    native_->modalLoop = false;
    // The windows are enabled before the form is hidden, so activation can pass to an enabled
    // window; the first of them is then activated.
    for (HWND window : disabled)
        EnableWindow(window, TRUE);
    Hide();
    if (!disabled.empty())
        SetActiveWindow(disabled.front());
    return modalResult_;
}

// Wakes a ShowModal loop waiting in GetMessageW.
void TForm::modalResultSet() { PostMessageW(native_->handle, WM_NULL, 0, 0); }
bool TForm::InModalLoop() const { return native_->modalLoop; }

void TForm::setIcon(const String& resourceName)
{
    // A missing picture keeps the current icon and raises no error; the same icon serves as both
    // the big and the small icon.
    if (HICON icon = resourceIcon(resourceName)) {
        if (native_->icon)
            DestroyIcon(native_->icon);
        native_->icon = icon;
        SendMessageW(native_->handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(native_->handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

void TForm::focusControl(TControl* control, bool) { ::SetFocus(control->Widget()); }

// Tab and Shift+Tab reach the fields and buttons, whose key rules move the focus.
void TForm::tabOrderLoaded(const std::vector<TControl*>&) {}

// A dialog frame with a close button, or a single frame with the chosen
// title-bar buttons; a sizing frame only for a window that may be resized.
void TForm::applyWindowFlags()
{
    const HWND handle = native_->handle;
    // Only WS_VISIBLE and WS_EX_TOPMOST are kept from the current styles; every other bit is
    // rebuilt from the form's settings.
    const LONG visible = GetWindowLongW(handle, GWL_STYLE) & WS_VISIBLE;
    LONG style = WS_CAPTION | WS_CLIPCHILDREN | visible;
    LONG exStyle = GetWindowLongW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST;
    if (dialogBorder_) {
        style |= WS_POPUP | WS_SYSMENU;
        exStyle |= WS_EX_DLGMODALFRAME;
    } else {
        style |= WS_OVERLAPPED;
        if (systemMenu_)
            style |= WS_SYSMENU;
        if (minimizeButton_)
            style |= WS_MINIMIZEBOX;
        if (maximizeButton_)
            style |= WS_MAXIMIZEBOX;
        if (sizeable_)
            style |= WS_THICKFRAME;
    }
    SetWindowLongW(handle, GWL_STYLE, style);
    SetWindowLongW(handle, GWL_EXSTYLE, exStyle);
    // SWP_FRAMECHANGED makes the new styles take effect. SetClientSize then keeps the client size
    // by computing the outer size for the new border.
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientSize(native_->clientWidth, native_->clientHeight);
}

// --- The form's window ----------------------------------------------------

// The topmost drawn control (the last in the layout) under a point.
TControl* TForm::Native::drawnControlAt(int x, int y) const
{
    // The search starts from the back, so the control painted last, which lies on top, wins. Only
    // controls without a window of their own count.
    for (auto c = form.components_.rbegin(); c != form.components_.rend(); ++c)
        if (auto* control = dynamic_cast<TControl*>(c->get());
            control && !control->Widget() && control->Contains(x, y))
            return control;
    return nullptr;
}

namespace {

void paintDrawnControl(TControl& control, HDC dc)
{
    // Drawn controls of any other type are not painted.
    if (auto* label = dynamic_cast<TLabel*>(&control))
        paintLabel(*label, dc);
    else if (auto* image = dynamic_cast<TImage*>(&control))
        paintImage(*image, dc);
    else if (auto* box = dynamic_cast<TPaintBox*>(&control))
        paintBox(*box, dc);
}

} // namespace

void TForm::Native::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(handle, &ps);
    // Controls are painted in layout order, so later controls cover earlier ones, matching
    // drawnControlAt.
    for (const auto& c : form.components_)
        if (auto* control = dynamic_cast<TControl*>(c.get()); control && !control->Widget())
            paintDrawnControl(*control, dc);
    EndPaint(handle, &ps);
}

// A press over a label or an image goes to that control; a press on the
// background goes to Dispatch as the window message it is.
bool TForm::Native::mousePress(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Client coordinates, kept signed.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    const TMouseButton button = message == WM_LBUTTONDOWN ? mbLeft : message == WM_RBUTTONDOWN ? mbRight : mbMiddle;
    if (TControl* control = drawnControlAt(x, y)) {
        // The control gets coordinates relative to itself: a press at (50, 30) on a label at left
        // 40, top 20 gives (10, 10).
        control->MouseDown(button, shiftOfMouse(wParam), x - control->Left(), y - control->Top());
        if (auto* label = dynamic_cast<TLabel*>(control); label && button == mbLeft && label->Clickable()) {
            pressedLabel = label;
            // Capture sends the release to the form even when the mouse has left it.
            SetCapture(handle);
        }
        return true;
    }
    TMessage dispatched;
    dispatched.Msg = message;
    // The dispatched message carries the shift state in WParam and keeps the raw client
    // coordinates in LParam.
    dispatched.WParam = shiftOfMouse(wParam);
    dispatched.LParam = lParam;
    RunHandler([&] { form.Dispatch(dispatched); });
    return true;
}

// A left press and release over the same label clicks it.
void TForm::Native::mouseRelease(LPARAM lParam)
{
    TLabel* label = pressedLabel;
    if (!label)
        return;
    // Cleared and released before Click, so a click handler finds no pending press.
    pressedLabel = nullptr;
    ReleaseCapture();
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    // Contains gets form client coordinates, as in drawnControlAt, and a release outside the label
    // clicks nothing.
    if (label->Contains(x, y))
        label->Click();
}

// The pointer of a link over a label that reacts to clicks.
bool TForm::Native::setCursor(WPARAM wParam, LPARAM lParam)
{
    // Acts only on this window's own client area; otherwise DefWindowProc sets the class cursor,
    // the arrow.
    if (reinterpret_cast<HWND>(wParam) != handle || LOWORD(lParam) != HTCLIENT)
        return false;
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(handle, &at);
    auto* label = dynamic_cast<TLabel*>(drawnControlAt(at.x, at.y));
    if (!label || !label->Clickable())
        return false;
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
    return true;
}

bool TForm::Native::contextMenu(WPARAM wParam, LPARAM lParam)
{
    TPopupMenu* menu = form.popupMenu_;
    if (reinterpret_cast<HWND>(wParam) != handle || !menu || !menu->AutoPopup())
        return false;
    int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    // The pair (-1, -1) comes with a menu opened from the keyboard, and the menu then opens at the
    // mouse pointer. Both are screen coordinates.
    if (x == -1 && y == -1) {
        POINT at;
        GetCursorPos(&at);
        x = at.x;
        y = at.y;
    }
    menu->Popup(x, y);
    return true;
}

// A menu item's command, or a notice from an edit field or a button; false
// for a notice from a window that is none of the form's controls.
bool TForm::Native::command(WPARAM wParam, LPARAM lParam)
{
    const auto source = reinterpret_cast<HWND>(lParam);
    // A zero lParam means a menu command. An identifier the popup menu does not know is still
    // treated as handled.
    if (!source) {
        if (TMenuItem* item = form.popupMenu_ ? form.popupMenu_->FindCommand(LOWORD(wParam)) : nullptr)
            item->Click();
        return true;
    }
    for (const auto& c : form.components_) {
        auto* control = dynamic_cast<TControl*>(c.get());
        if (!control || control->Widget() != source)
            continue;
        // Any other notice from a known control is treated as handled and raises no event.
        if (auto* edit = dynamic_cast<TEdit*>(control); edit && HIWORD(wParam) == EN_CHANGE && edit->OnChange)
            RunHandler([edit] { edit->OnChange(edit); });
        else if (auto* button = dynamic_cast<TButton*>(control); button && HIWORD(wParam) == BN_CLICKED)
            button->Click();
        return true;
    }
    return false;
}

LRESULT TForm::Native::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_SIZE:
        // A window with a sizing frame lays its anchored controls out again.
        if (form.sizeable_ && wParam != SIZE_MINIMIZED) {
            // A minimized window is skipped, so its empty client area is never recorded; the
            // message still goes on to DefWindowProc.
            form.ClientSizeChanged();
            InvalidateRect(handle, nullptr, TRUE);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: mousePress(message, wParam, lParam); return 0;
    case WM_LBUTTONUP: mouseRelease(lParam); return 0;
    case WM_SETCURSOR:
        if (setCursor(wParam, lParam))
            return TRUE;
        break;
    case WM_CONTEXTMENU:
        if (contextMenu(wParam, lParam))
            return 0;
        break;
    case WM_COMMAND:
        if (command(wParam, lParam))
            return 0;
        break;
    case WM_ACTIVATE:
        // The field that had the focus gets it back when the window does.
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Only a focused child of this form is remembered.
            const HWND focus = GetFocus();
            if (focus && IsChild(handle, focus))
                lastFocus = focus;
        } else if (lastFocus && IsWindow(lastFocus)) {
            ::SetFocus(lastFocus);
            // Returning 0 keeps DefWindowProc from putting the focus on the form itself. IsWindow
            // checks that the remembered field still exists.
            return 0;
        }
        break;
    case WM_CLOSE:
        // WM_CLOSE never reaches DefWindowProc, so the window is not destroyed here. Closing hides
        // the form, and closing the main form also posts the quit that ends Run. CloseRequested is
        // asked even in a modal loop, but nothing is hidden there.
        if (form.CloseRequested() && !modalLoop) {
            form.Hide();
            if (Application->MainForm() == &form)
                PostQuitMessage(0);
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(handle, message, wParam, lParam);
}

LRESULT CALLBACK TForm::Native::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE carries the creation parameters, so the Native pointer is stored then. Messages
    // before it, and WM_NCCREATE itself, go to DefWindowProc so that creation continues.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* native = static_cast<Native*>(create->lpCreateParams);
        native->handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native));
    }
    auto* native = reinterpret_cast<Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!native || message == WM_NCCREATE)
        return DefWindowProcW(window, message, wParam, lParam);
    return native->handleMessage(message, wParam, lParam);
}

// --- TApplication ---------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() = default;

// The command line is the system's own, split by its rules and read as UTF-16,
// so parameters keep every character whatever the code page.
void TApplication::Initialize(int&, char**)
{
    registerFormClass();
    std::vector<String> arguments;
    int count = 0;
    // CommandLineToArgvW splits by the system's rules, and its array is freed with LocalFree. If
    // the call fails, the argument list stays empty; the argc and argv passed in are not used.
    if (LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.push_back(narrow(words[i], lstrlenW(words[i])));
        LocalFree(words);
    }
    SetCommandLine(arguments);
    ReadRegionalFormatSettings();
}

void TApplication::SetTitle(const String& title) { title_ = title; }

String TApplication::ExeName() const
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A result as long as the buffer means the path was cut off, so the buffer doubles and the
        // call repeats. A 300-character path fills 260 first and then fits in 520; a result of 0
        // gives an empty name.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return String();
        if (length < path.size())
            return narrow(path.data(), static_cast<int>(length));
        path.resize(path.size() * 2);
    }
}

void TApplication::Run()
{
    // Without a main form nothing is shown and no loop runs.
    if (!mainForm_)
        return;
    mainForm_->Show();
    MSG message;
    // Runs until WM_QUIT (0) or an error (-1).
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TApplication::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The quit is posted again, so the loop that called this also sees it and ends; any
            // remaining messages stay queued.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TApplication::showErrorBox(const Exception& error)
{
    // The box is owned by the main form's window when there is one.
    const HWND owner = mainForm_ ? mainForm_->Widget() : nullptr;
    MessageBoxW(owner, widen(error.Message()).c_str(), widen(title_).c_str(), MB_OK | MB_ICONERROR);
}

// --- TScreen --------------------------------------------------------------

int TScreen::Width() const { return width_ > 0 ? width_ : GetSystemMetrics(SM_CXSCREEN); }
// A set size above 0 takes priority over the primary screen's size from the system.
int TScreen::Height() const { return height_ > 0 ? height_ : GetSystemMetrics(SM_CYSCREEN); }

} // namespace ui
