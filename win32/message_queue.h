#pragma once

// Messages of our layer: each thread has a queue that PostMessage appends to
// and PeekMessage takes from, and a message taken from it passes the thread's
// message hooks first. SendMessage has no window procedure to reach, so the
// layer records what was sent. Nothing outside the layer pumps the queue: the
// container posts commands to a control's window, and whoever drives the
// control takes them.

#include "win32/window_handles.h"

#include <QList>

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;  // screen position when the message was made
};

inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;

// Key flags of a mouse message's wParam.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual key codes.
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;  // Alt
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_DELETE = 0x2E;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Takes (or, with PM_NOREMOVE, looks at) the oldest message of the thread's
// queue for window (any window when null) within the message range (any when
// both are 0). False when there is none.
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// Records the message; answers 0.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The messages sent so far, oldest first; taking them empties the record.
QList<MSG> takeSentMessages();

// Whether a key is held, from Qt's keyboard state: the high bit of the answer.
SHORT GetKeyState(int key);

DWORD GetCurrentThreadId();

struct HookRecord;
using HHOOK = HookRecord*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

// A hook that sees each message taken from the queue (wParam PM_REMOVE) or
// looked at (PM_NOREMOVE); lParam points to the message, which it may change.
inline constexpr int WH_GETMESSAGE = 3;
inline constexpr int HC_ACTION = 0;

// Hooks a thread's messages; null for another kind or a null procedure.
HHOOK SetWindowsHookEx(int kind, HOOKPROC procedure, void* module, DWORD thread);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the message on to the hooks installed before this one.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// How many hooks are installed in the process.
int installedHookCount();
