// The window tests' driver over the Win32 backend, run under Wine: keys reach
// the field with the focus as the messages the system's keyboard input gives
// (key down, the character, key up), mouse clicks and menu choices as the
// messages of the real ones, and the settings are the registry key of the
// window under HKEY_CURRENT_USER.
#include "WindowDriver.h"

#include "PressureBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace windowtest::driver {

namespace {

// The key that holds the settings under HKEY_CURRENT_USER. kBrokenPath names the key
// BreakSettingsStore creates and deletes, and brokenStore holds its open handle while
// HKEY_CURRENT_USER is mapped to it, null otherwise.
const wchar_t* const kSettingsPath = L"Software\\Tessmark\\Hygrel";
const wchar_t* const kBrokenPath = L"Software\\Tessmark\\HygrelBrokenStore";
HKEY brokenStore = nullptr;

// Dispatches every message already queued for this thread without waiting, so follow-ups posted by
// a sent input (focus moves, repaints) have run before the test looks.
void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void restoreSettingsStore()
{
    // Does nothing unless BreakSettingsStore is in effect, so BeginTest and EndTest can always
    // call it. The mapping is undone before the handle it points to is closed.
    if (!brokenStore)
        return;
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(brokenStore);
    brokenStore = nullptr;
}

void removeSettings()
{
    // Return values are ignored, so a missing key is no error.
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsPath);
    RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsPath);
}

// Holds the modifier keys down in the thread's keyboard state while `body` runs.
template <class Body>
void withModifiers(bool shift, bool control, Body body)
{
    // Copies the state and sets the high bit (0x80) of both the generic and the left-hand code,
    // which key state queries read as held down. The saved state comes back after `body`; a failed
    // ASSERT in keystroke returns from keystroke only, so the restore still runs.
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE held[256];
    std::copy(std::begin(saved), std::end(saved), held);
    if (shift)
        held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
    if (control)
        held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
    SetKeyboardState(held);
    body();
    SetKeyboardState(saved);
}

LPARAM keyData(UINT virtualKey, bool release)
{
    // Lays out lParam as system input does: repeat count 1 in bits 0–15 and the scan code from bit
    // 16. A release also sets bit 30 (key was down) and bit 31 (going up), so with Enter's scan
    // code 0x1C, down is 0x001C0001 and up is 0xC01C0001.
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM data = 1 | static_cast<LPARAM>(scan << 16);
    if (release)
        data |= static_cast<LPARAM>(0xC0000000u);
    return data;
}

// One keystroke into the window that has the focus: the key goes down, the
// character it gives follows (to the same window, as the system translates
// it), the key comes up.
void keystroke(UINT virtualKey, wchar_t character)
{
    // SendMessageW runs the window procedure before returning. The target is fixed here so the
    // character reaches the window that got the key down; IsWindow skips the rest if that key
    // closed it. The key up goes to whatever has the focus by then, as after Tab.
    HWND target = GetFocus();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    SendMessageW(target, WM_KEYDOWN, virtualKey, keyData(virtualKey, false));
    pump();
    if (character != 0 && IsWindow(target)) {
        SendMessageW(target, WM_CHAR, character, keyData(virtualKey, false));
        pump();
    }
    if (IsWindow(GetFocus()))
        SendMessageW(GetFocus(), WM_KEYUP, virtualKey, keyData(virtualKey, true));
    pump();
}

void typeCharacter(wchar_t character)
{
    // The low byte is the virtual key and bit 0x100 means Shift, so 'A' (0x141) is key 0x41 with
    // Shift. A character with no key (-1) is sent as key 0, and its WM_CHAR still goes.
    const SHORT scan = VkKeyScanW(character);
    const UINT virtualKey = scan == -1 ? 0 : static_cast<UINT>(scan & 0xFF);
    const bool shift = scan != -1 && (scan & 0x100);
    withModifiers(shift, false, [&] { keystroke(virtualKey, character); });
}

void typeText(const std::string& text)
{
    // The first call measures in UTF-16 units and the second fills the buffer; empty text types
    // nothing, and a character outside the BMP is typed as two surrogates.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    for (wchar_t c : wide)
        typeCharacter(c);
}

std::function<void()>& modalStep()
{
    // Holds the one pending WhileModal callback; a second WhileModal before a box shows replaces
    // it.
    static std::function<void()> step;
    return step;
}

// The program's modal boxes: the About box and the pressure dialog.
bool ModalBoxShowing()
{
    if (AboutBox && AboutBox->InModalLoop())
        return true;
    return Form1 && Form1->PressureBox() && Form1->PressureBox()->InModalLoop();
}

// A thread timer with no window is delivered by any message loop's dispatch, the modal box's loop
// included. It keeps firing every 20 ms until a box is modal, then kills itself and moves the
// callback out before calling it, so it runs once and may call WhileModal again.
void CALLBACK modalTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!ModalBoxShowing())
        return;
    KillTimer(nullptr, timer);
    std::function<void()> step = std::move(modalStep());
    modalStep() = nullptr;
    if (step)
        step();
}

LONG windowStyle(const ui::TForm& form) { return GetWindowLongW(form.Widget(), GWL_STYLE); }

} // namespace

void StartApplication()
{
    // A flag, not a check for an existing application, makes later calls do nothing.
    static bool started = false;
    if (started)
        return;
    started = true;
    static int argc = 1;
    static char name[] = "Hygrel.exe";
    static char* argv[] = {name, nullptr};
    ui::Application->Initialize(argc, argv);
    ui::Application->SetTitle("Hygrel ver.1.10");
}

void BeginTest()
{
    // The registry is shared by every test, so each one first undoes a break a failed test left
    // and deletes the stored settings.
    restoreSettingsStore();
    removeSettings();
}

void EndTest()
{
    // Messages queued by the test's last action run before the settings are removed.
    pump();
    restoreSettingsStore();
    removeSettings();
}

void ShowWindow(ui::TForm& form)
{
    form.Show();
    pump();
}

void Type(TEdit& field, const std::string& text)
{
    HWND edit = field.Widget();
    RECT area;
    // Clicking the middle of the client area gives the edit the focus, as a real click does.
    GetClientRect(edit, &area);
    const LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageW(edit, WM_LBUTTONUP, 0, middle);
    pump();
    typeText(text);
}

void TypeHere(const std::string& text) { typeText(text); }

void Press(Key key)
{
    switch (key) {
    // Each key's character is what the system's translation yields: '\r', '\t', 0x1B, '\b', and
    // 0x03 for Ctrl+C. The movement keys and Delete give none, so 0 skips WM_CHAR.
    case Key::Enter: keystroke(VK_RETURN, L'\r'); break;
    case Key::Tab: keystroke(VK_TAB, L'\t'); break;
    case Key::BackTab: withModifiers(true, false, [] { keystroke(VK_TAB, L'\t'); }); break;
    case Key::Up: keystroke(VK_UP, 0); break;
    case Key::Down: keystroke(VK_DOWN, 0); break;
    case Key::Left: keystroke(VK_LEFT, 0); break;
    case Key::Right: keystroke(VK_RIGHT, 0); break;
    case Key::Escape: keystroke(VK_ESCAPE, 0x1B); break;
    case Key::Backspace: keystroke(VK_BACK, L'\b'); break;
    case Key::Delete: keystroke(VK_DELETE, 0); break;
    case Key::Home: keystroke(VK_HOME, 0); break;
    case Key::End: keystroke(VK_END, 0); break;
    case Key::CtrlC: withModifiers(false, true, [] { keystroke('C', 0x03); }); break;
    }
}

void MiddleClick(ui::TForm& form, int x, int y)
{
    // Hidden children are skipped; over the background the form takes the click, and the point is
    // mapped into the target's client coordinates.
    HWND target = ChildWindowFromPointEx(form.Widget(), POINT{x, y}, CWP_SKIPINVISIBLE);
    if (!target)
        target = form.Widget();
    POINT at{x, y};
    MapWindowPoints(form.Widget(), target, &at, 1);
    SendMessageW(target, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(target, WM_MBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    pump();
}

void Choose(TMenuItem& item)
{
    // The item's owner must be a form. A WM_COMMAND with notification code 0 and the item's
    // command id is what choosing it from the menu sends.
    auto* form = dynamic_cast<ui::TForm*>(item.Owner());
    ASSERT_NE(form, nullptr);
    SendMessageW(form->Widget(), WM_COMMAND, MAKEWPARAM(item.Command(), 0), 0);
    pump();
}

void CloseWindow(ui::TForm& form)
{
    SendMessageW(form.Widget(), WM_SYSCOMMAND, SC_CLOSE, 0);
    pump();
}

void WhileModal(std::function<void()> inside)
{
    // Returns at once; modalTimer runs `inside` once the caller has opened a modal box.
    modalStep() = std::move(inside);
    SetTimer(nullptr, 0, 20, modalTimer);
}

int FirstShownCharacter(const TEdit& field)
{
    RECT area;
    GetClientRect(field.Widget(), &area);
    // The low word is the index of the character 4 pixels in from the left at half height, which
    // is the first one shown after scrolling.
    const LRESULT at = SendMessageW(field.Widget(), EM_CHARFROMPOS, 0, MAKELPARAM(4, area.bottom / 2));
    return LOWORD(at);
}

std::string TitleBarText(const ui::TForm& form)
{
    wchar_t text[256] = {};
    // At most 255 characters are read, then turned into UTF-8 in two passes, measuring first.
    const int length = GetWindowTextW(form.Widget(), text, 256);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

bool HasMaximizeButton(const ui::TForm& form) { return (windowStyle(form) & WS_MAXIMIZEBOX) != 0; }
// WS_THICKFRAME is the sizing border.
bool Resizable(const ui::TForm& form) { return (windowStyle(form) & WS_THICKFRAME) != 0; }
bool Topmost(const ui::TForm& form) { return IsWindowTopmost(form.Handle()); }

void StoreSetting(const std::string& name, int value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD stored = static_cast<DWORD>(value);
    // Each byte becomes one wide character, which holds for ASCII names.
    const std::wstring wide(name.begin(), name.end());
    // A negative int is stored as its DWORD bit pattern, and StoredSetting's cast gives the same
    // int back.
    RegSetValueExW(key, wide.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof(stored));
    RegCloseKey(key);
}

void StoreTextSetting(const std::string& name, const std::string& text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring wideName(name.begin(), name.end());
    const std::wstring wideText(text.begin(), text.end());
    // The size counts the terminating null. StoredSetting reads this value as nullopt, since it is
    // not a REG_DWORD.
    RegSetValueExW(key, wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wideText.c_str()),
                   static_cast<DWORD>((wideText.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

std::optional<int> StoredSetting(const std::string& name)
{
    DWORD type = 0, value = 0, size = sizeof(value);
    const std::wstring wide(name.begin(), name.end());
    // RRF_RT_ANY accepts every type, and the check then keeps only REG_DWORD. A text value larger
    // than four bytes fails with a buffer error, and both cases give nullopt.
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsPath, wide.c_str(), RRF_RT_ANY, &type, &value, &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return std::nullopt;
    return static_cast<int>(value);
}

// The user's registry root becomes a key that has been deleted while a handle
// to it stays open: nothing can be created or written beneath it.
void BreakSettingsStore()
{
    // Undoing an earlier break first keeps mappings from stacking; the handle stays in brokenStore
    // until restoreSettingsStore closes it.
    restoreSettingsStore();
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kBrokenPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &brokenStore,
                              nullptr),
              ERROR_SUCCESS);
    RegDeleteKeyW(HKEY_CURRENT_USER, kBrokenPath);
    RegOverridePredefKey(HKEY_CURRENT_USER, brokenStore);
}

} // namespace windowtest::driver
