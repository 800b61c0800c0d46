#pragma once

// Windows of our layer: an opaque handle per widget, made when first asked
// for and gone with the widget, and windows that no widget stands for (the
// own windows of a control), each child of another window. A handle names a
// window to the layer's message queue and to controls; nothing is drawn
// through it.

#include "win32/com_types.h"

#include <cstdint>

class QWidget;

struct WindowRecord;
using HWND = WindowRecord*;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct POINT {
    LONG x;
    LONG y;
};

// The handle of a widget's window; null for a null widget.
HWND windowHandleOf(QWidget* widget);
// The widget a handle stands for; null for a window of a control or a handle
// the layer does not hold.
QWidget* widgetOfWindow(HWND window);

// A new window of a control inside parent; it lives until DestroyWindow.
HWND CreateChildWindow(HWND parent);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The window a window lies in: a widget's parent widget, a control window's
// parent; null for a top-level window.
HWND GetParent(HWND window);
