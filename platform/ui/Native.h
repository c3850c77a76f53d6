// The native handles behind the layer's objects: the window of a form or a
// control (the toolkit's widget on Linux, the window handle on Windows) and
// the drawing surface behind a canvas (a painter, a device context), and
// what stands for a menu item (an action, a command identifier). This is
// the one shared header that names the window systems' own types; only the
// layer's backends and the window tests look behind these handles.
#pragma once

#ifdef _WIN32
#include "WinApi.h"
namespace ui {
using NativeWidget = HWND;
using NativeCanvas = HDC;
using NativeMenuAction = unsigned; // the item's command identifier
}
#else
class QWidget;
class QPainter;
class QAction;
namespace ui {
using NativeWidget = QWidget*;
using NativeCanvas = QPainter*;
using NativeMenuAction = QAction*;
}
#endif
