// The few window-system calls the program makes by their Windows names:
// topmost switching, the system move, the system locale and the shell's
// "open". The window handle is the form's native window. On Windows these are
// the system's own calls; elsewhere the layer stands in for them.
#pragma once

#include <cstdint>

#ifdef _WIN32

#include <windows.h>
#include <shellapi.h>

// Whether the window stays on top of others.
bool IsWindowTopmost(HWND window);

#else

struct HWND__;
using HWND = HWND__*;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LCID = std::uint32_t;
using BOOL = int;
using LPCSTR = const char*;
using HINSTANCE = void*;

// The registry's root keys and access rights (the layer's settings stand in
// for the registry).
enum class HKEY : std::uintptr_t { CurrentUser = 0x80000001 };
inline constexpr HKEY HKEY_CURRENT_USER = HKEY::CurrentUser;
inline constexpr unsigned KEY_ALL_ACCESS = 0xF003F;

inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;

inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr int SW_SHOW = 5;

// Virtual-key codes.
inline constexpr std::uint16_t VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
                               VK_MENU = 18, VK_ESCAPE = 27, VK_SPACE = 32, VK_END = 35, VK_HOME = 36,
                               VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45,
                               VK_DELETE = 46, VK_F1 = 112;

// Makes a window topmost (HWND_TOPMOST) or not (HWND_NOTOPMOST). Only the
// no-move, no-size form is supported; other insert-after values fail.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Whether the window stays on top of others.
bool IsWindowTopmost(HWND window);

// WM_SYSCOMMAND with a move command (SC_MOVE and its low bits) starts the
// window system's move of the window under the mouse. Other messages are
// not handled and give 0.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// How many system moves have been asked for; a headless display cannot
// move windows, so tests count the requests.
int SystemMoveRequests();

// The system default locale identifier, from the locale environment
// (LC_ALL, then LANG): ja_JP gives 1041.
LCID GetSystemDefaultLCID();
// The locale identifier of a locale name such as "ja_JP.UTF-8" or "C".
LCID LocaleNameToLCID(const char* name);

// "open" on an address hands it to the desktop's URL handler. Returns a
// value greater than 32 on success, like the original.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        int showCommand);

#endif
