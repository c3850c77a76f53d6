// Conversions between the layer and the Win32 API: UTF-8 texts and the
// system's UTF-16, colours, modifier keys and pictures. Private to the layer.
#pragma once

#include "Controls.h"
#include "Graphics.h"

#include <string>

namespace ui {

std::wstring widen(const String& text);
String narrow(const std::wstring& text);
String narrow(const wchar_t* text, int length);

// The window text of a window, as UTF-8.
String windowText(HWND window);

// An RGB value or one of the system colours, as the system draws it.
COLORREF colorRef(TColor color);

// The modifier keys held now (keyboard state of the message being handled).
TShiftState shiftNow();
// The modifier keys and buttons of a mouse message's MK_ flags.
TShiftState shiftOfMouse(WPARAM flags);

// The icon made from a picture of the program's embedded resources
// ("hygrel" finds the icon), or null.
HICON resourceIcon(const String& name);

// The font to draw with, made on first use after each change of the font
// or of the form's font it follows.
HFONT fontHandle(TFont& font);

// The controls a form draws itself, each at its place in the form's client
// area: a label's caption, an image's picture, a paint box's OnPaint.
void paintLabel(TLabel& label, HDC dc);
void paintImage(TImage& image, HDC dc);
void paintBox(TPaintBox& box, HDC dc);

// The module of the program, for creating windows.
HINSTANCE moduleHandle();

// The name of the window class of every form.
inline constexpr const wchar_t* kFormClassName = L"HygrelForm";

} // namespace ui
