/*
 * Converts between the layer's UTF-8 strings and the UTF-16 that the Win32 calls take. It also
 * maps colours, modifier state and embedded pictures to their system forms for the Win32 controls
 * and forms. Each text conversion first asks the system for the size it needs, then converts into
 * a buffer of exactly that size.
 */
#include "Win32Bridge.h"

#include "FormResources.h"

#include <vector>

namespace ui {

std::wstring widen(const String& text)
{
    if (text.empty())
        return std::wstring();
    const int size = static_cast<int>(text.size());
    // The first call only measures. Because the size is explicit, no terminating null is counted,
    // so the string holds only the characters.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

String narrow(const wchar_t* text, int length)
{
    if (length <= 0)
        return String();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    String utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

String narrow(const std::wstring& text) { return narrow(text.data(), static_cast<int>(text.size())); }

String windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    // The buffer has room for the terminator, and the text is built from the count actually
    // copied, which may be less than the measured length.
    const int copied = GetWindowTextW(window, buffer.data(), length + 1);
    return narrow(buffer.data(), copied);
}

COLORREF colorRef(TColor color)
{
    switch (color) {
    case clWindowText: return GetSysColor(COLOR_WINDOWTEXT);
    case clBtnFace: return GetSysColor(COLOR_BTNFACE);
    case clBtnShadow: return GetSysColor(COLOR_BTNSHADOW);
    case clBtnHighlight: return GetSysColor(COLOR_BTNHIGHLIGHT);
    case clHighlight: return GetSysColor(COLOR_HIGHLIGHT);
    // Any other value is taken as an RGB colour, and the mask drops its top byte.
    default: return static_cast<COLORREF>(color) & 0xFFFFFF;
    }
}

TShiftState shiftNow()
{
    TShiftState shift = 0;
    // GetKeyState is negative while the key is held down.
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= ssShift;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= ssCtrl;
    return shift;
}

TShiftState shiftOfMouse(WPARAM flags)
{
    TShiftState shift = 0;
    if (flags & MK_SHIFT)
        shift |= ssShift;
    if (flags & MK_CONTROL)
        shift |= ssCtrl;
    // The MK_ flags carry no Alt state, so it is read from the keyboard.
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    if (flags & MK_LBUTTON)
        shift |= ssLeft;
    if (flags & MK_RBUTTON)
        shift |= ssRight;
    if (flags & MK_MBUTTON)
        shift |= ssMiddle;
    return shift;
}

HICON resourceIcon(const String& name)
{
    // The plain name is tried first, then the name with "-32"; the first resource that the system
    // turns into an icon is returned. The caller owns the icon and must destroy it.
    for (const String& candidate : {name, name + "-32"}) {
        const std::string_view bytes = FormResourceText(candidate);
        if (bytes.empty())
            continue;
        // An icon resource may hold a whole PNG file.
        auto* data = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
        if (HICON icon = CreateIconFromResourceEx(data, static_cast<DWORD>(bytes.size()), TRUE, 0x00030000, 0, 0,
                                                  LR_DEFAULTCOLOR))
            return icon;
    }
    return nullptr;
}

HINSTANCE moduleHandle() { return GetModuleHandleW(nullptr); }

} // namespace ui
