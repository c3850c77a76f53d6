// The system services of the Windows build: the clipboard, the topmost test,
// and the user's locale (the regional decimal separator and upper case).
#include "Clipbrd.h"
#include "SysUtils.h"
#include "WinApi.h"
#include "Win32Bridge.h"

#include <cstring>

namespace ui {

String TClipboard::AsText() const
{
    String text;
    // If the clipboard cannot be opened, or holds no Unicode text, the result is an empty string.
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = narrow(wide, lstrlenW(wide));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void TClipboard::SetAsText(const String& text)
{
    const std::wstring wide = widen(text);
    // The byte count includes the terminator: "ab" is 3 wide characters, or 6 bytes.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!data)
        return;
    std::memcpy(GlobalLock(data), wide.c_str(), bytes);
    GlobalUnlock(data);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(data);
        return;
    }
    EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
    // failure.
    if (!SetClipboardData(CF_UNICODETEXT, data))
        GlobalFree(data);
    CloseClipboard();
}

TClipboard* Clipboard()
{
    // A single shared instance.
    static TClipboard clipboard;
    return &clipboard;
}

void ReadRegionalFormatSettings()
{
    wchar_t separator[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    // The separator is ',' only when the locale's first character is a comma; anything else gives
    // '.'.
    FormatSettings.DecimalSeparator = separator[0] == L',' ? ',' : '.';
}

String AnsiUpperCase(const String& text)
{
    std::wstring wide = widen(text);
    // The text is uppercased in place by the system's locale rules before being narrowed back.
    CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return narrow(wide);
}

} // namespace ui

bool IsWindowTopmost(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
