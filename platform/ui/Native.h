// The native handle behind a form or a control: the toolkit's widget on
// Linux, the window handle on Windows. Only the layer's backends and the
// window tests look behind it.
#pragma once

#ifdef _WIN32
#include "WinApi.h"
namespace ui {
using NativeWidget = HWND;
}
#else
class QWidget;
namespace ui {
using NativeWidget = QWidget*;
}
#endif
