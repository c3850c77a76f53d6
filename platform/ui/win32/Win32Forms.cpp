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

TApplication* Application = new TApplication();
TScreen* Screen = new TScreen();

namespace {

void registerFormClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &TForm::WindowProc;
    windowClass.hInstance = moduleHandle();
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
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
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

} // namespace

// --- TForm ----------------------------------------------------------------

TForm::TForm(TComponent* owner) : TComponent(owner), font_(new TFont())
{
    registerFormClass();
    handle_ = CreateWindowExW(0, kFormClassName, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                              CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr, moduleHandle(), this);
    clientWidth_ = clientRect(handle_).right;
    clientHeight_ = clientRect(handle_).bottom;
    font_->OnChange = [this] { InvalidateRect(handle_, nullptr, TRUE); };
}

TForm::~TForm()
{
    components_.clear();
    if (handle_) {
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
    if (icon_)
        DestroyIcon(icon_);
}

String TForm::Caption() const { return windowText(handle_); }
void TForm::SetCaption(const String& caption) { SetWindowTextW(handle_, widen(caption).c_str()); }
int TForm::Left() const { return windowRect(handle_).left; }
int TForm::Top() const { return windowRect(handle_).top; }
int TForm::Width() const { return windowRect(handle_).right - windowRect(handle_).left; }
int TForm::Height() const { return windowRect(handle_).bottom - windowRect(handle_).top; }
void TForm::SetLeft(int left) { moveWindow(handle_, left, Top()); }
void TForm::SetTop(int top) { moveWindow(handle_, Left(), top); }

void TForm::SetWidth(int width)
{
    const int frame = Width() - ClientWidth();
    SetClientSize(std::max(1, width - frame), ClientHeight());
}

void TForm::SetHeight(int height)
{
    const int frame = Height() - ClientHeight();
    SetClientSize(ClientWidth(), std::max(1, height - frame));
}

int TForm::ClientWidth() const { return clientWidth_; }
int TForm::ClientHeight() const { return clientHeight_; }

// The outer size follows from the client size and the border the style gives.
void TForm::SetClientSize(int width, int height)
{
    const int oldWidth = clientWidth_, oldHeight = clientHeight_;
    clientWidth_ = width;
    clientHeight_ = height;
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(handle_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(handle_, GWL_EXSTYLE)));
    SetWindowPos(handle_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ClientResized(oldWidth, oldHeight);
}

NativeWidget TForm::Widget() const { return handle_; }
HWND TForm::Handle() const { return handle_; }

TControl* TForm::ActiveControl() const
{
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
        SetLeft((Screen->Width() - Width()) / 2);
        SetTop((Screen->Height() - Height()) / 2);
    }
    ShowWindow(handle_, SW_SHOW);
    SetForegroundWindow(handle_);
    SetActiveWindow(handle_);
    if (!ActiveControl())
        SelectNext(nullptr, true);
}

void TForm::Hide() { ShowWindow(handle_, SW_HIDE); }
bool TForm::Visible() const { return IsWindowVisible(handle_) != FALSE; }
void TForm::Close() { SendMessageW(handle_, WM_CLOSE, 0, 0); }

// Runs a message loop of its own until a modal result is set or the box is
// closed; the application's other windows take no input meanwhile.
TModalResult TForm::ShowModal()
{
    modalResult_ = mrNone;
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), collectWindow, reinterpret_cast<LPARAM>(&disabled));
    std::erase_if(disabled, [this](HWND w) { return w == handle_ || !IsWindowVisible(w) || !IsWindowEnabled(w); });
    for (HWND window : disabled)
        EnableWindow(window, FALSE);
    modalLoop_ = true;
    Show();
    MSG message;
    while (modalResult_ == mrNone) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 0);
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    modalLoop_ = false;
    for (HWND window : disabled)
        EnableWindow(window, TRUE);
    Hide();
    if (!disabled.empty())
        SetActiveWindow(disabled.front());
    return modalResult_;
}

void TForm::modalResultSet() { PostMessageW(handle_, WM_NULL, 0, 0); }
bool TForm::modalLoopRunning() const { return modalLoop_; }

void TForm::setIcon(const String& resourceName)
{
    if (HICON icon = resourceIcon(resourceName)) {
        if (icon_)
            DestroyIcon(icon_);
        icon_ = icon;
        SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

void TForm::focusControl(TControl* control, bool) { ::SetFocus(control->Widget()); }

// Tab and Shift+Tab are handled by the fields and buttons themselves.
void TForm::tabOrderLoaded(const std::vector<TControl*>&) {}

// A dialog frame with a close button, or a single frame with the chosen
// title-bar buttons; a sizing frame only for a window that may be resized.
void TForm::applyWindowFlags()
{
    const LONG visible = GetWindowLongW(handle_, GWL_STYLE) & WS_VISIBLE;
    LONG style = WS_CAPTION | WS_CLIPCHILDREN | visible;
    LONG exStyle = GetWindowLongW(handle_, GWL_EXSTYLE) & WS_EX_TOPMOST;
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
    SetWindowLongW(handle_, GWL_STYLE, style);
    SetWindowLongW(handle_, GWL_EXSTYLE, exStyle);
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientSize(clientWidth_, clientHeight_);
}

// The topmost drawn control (the last in the layout) under a point.
TControl* TForm::drawnControlAt(int x, int y) const
{
    for (auto c = components_.rbegin(); c != components_.rend(); ++c)
        if (auto* control = dynamic_cast<TControl*>(c->get());
            control && !control->Widget() && control->Contains(x, y))
            return control;
    return nullptr;
}

void TForm::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(handle_, &ps);
    for (const auto& c : components_)
        if (auto* control = dynamic_cast<TControl*>(c.get()); control && !control->Widget())
            control->Paint(dc);
    EndPaint(handle_, &ps);
}

// A press over a label or an image goes to that control; a press on the
// background goes to Dispatch as the window message it is.
bool TForm::mousePress(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    const TMouseButton button = message == WM_LBUTTONDOWN ? mbLeft : message == WM_RBUTTONDOWN ? mbRight : mbMiddle;
    if (TControl* control = drawnControlAt(x, y)) {
        control->MouseDown(button, shiftOfMouse(wParam), x - control->Left(), y - control->Top());
        if (auto* label = dynamic_cast<TLabel*>(control); label && button == mbLeft && label->Clickable()) {
            pressedLabel_ = label;
            SetCapture(handle_);
        }
        return true;
    }
    TMessage dispatched;
    dispatched.Msg = message;
    dispatched.WParam = shiftOfMouse(wParam);
    dispatched.LParam = lParam;
    RunHandler([&] { Dispatch(dispatched); });
    return true;
}

LRESULT TForm::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_SIZE:
        // A window with a sizing frame lays its anchored controls out again.
        if (sizeable_ && wParam != SIZE_MINIMIZED) {
            const int oldWidth = clientWidth_, oldHeight = clientHeight_;
            clientWidth_ = LOWORD(lParam);
            clientHeight_ = HIWORD(lParam);
            ClientResized(oldWidth, oldHeight);
            InvalidateRect(handle_, nullptr, TRUE);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: mousePress(message, wParam, lParam); return 0;
    case WM_LBUTTONUP:
        if (TLabel* label = pressedLabel_) {
            pressedLabel_ = nullptr;
            ReleaseCapture();
            const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
            if (label->Contains(x, y))
                label->Click();
        }
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == handle_ && LOWORD(lParam) == HTCLIENT) {
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(handle_, &at);
            if (auto* label = dynamic_cast<TLabel*>(drawnControlAt(at.x, at.y)); label && label->Clickable()) {
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
                return TRUE;
            }
        }
        break;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == handle_ && popupMenu_ && popupMenu_->AutoPopup()) {
            int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
            if (x == -1 && y == -1) {
                POINT at;
                GetCursorPos(&at);
                x = at.x;
                y = at.y;
            }
            popupMenu_->Popup(x, y);
            return 0;
        }
        break;
    case WM_COMMAND: {
        const auto source = reinterpret_cast<HWND>(lParam);
        if (!source) {
            if (TMenuItem* item = popupMenu_ ? popupMenu_->FindCommand(LOWORD(wParam)) : nullptr)
                item->Click();
            return 0;
        }
        for (const auto& c : components_) {
            auto* control = dynamic_cast<TControl*>(c.get());
            if (!control || control->Widget() != source)
                continue;
            if (auto* edit = dynamic_cast<TEdit*>(control); edit && HIWORD(wParam) == EN_CHANGE && edit->OnChange)
                RunHandler([edit] { edit->OnChange(edit); });
            else if (auto* button = dynamic_cast<TButton*>(control); button && HIWORD(wParam) == BN_CLICKED)
                button->Click();
            return 0;
        }
        break;
    }
    case WM_ACTIVATE:
        // The field that had the focus gets it back when the window does.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(handle_, focus))
                lastFocus_ = focus;
        } else if (lastFocus_ && IsWindow(lastFocus_)) {
            ::SetFocus(lastFocus_);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (CloseRequested() && !modalLoop_) {
            Hide();
            if (Application->MainForm() == this)
                PostQuitMessage(0);
        }
        return 0;
    default: break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* form = static_cast<TForm*>(create->lpCreateParams);
        form->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form || message == WM_NCCREATE)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->handleMessage(message, wParam, lParam);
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
    if (!mainForm_)
        return;
    mainForm_->Show();
    MSG message;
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
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TApplication::showErrorBox(const Exception& error)
{
    const HWND owner = mainForm_ ? mainForm_->Widget() : nullptr;
    MessageBoxW(owner, widen(error.Message()).c_str(), widen(title_).c_str(), MB_OK | MB_ICONERROR);
}

// --- TScreen --------------------------------------------------------------

int TScreen::Width() const { return width_ > 0 ? width_ : GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return height_ > 0 ? height_ : GetSystemMetrics(SM_CYSCREEN); }

} // namespace ui
