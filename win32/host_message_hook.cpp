/*
 * Hooks the message queue of a thread and passes on input that lands in windows nested inside an
 * AxClientWidget. hostMessageHook filters what the queue yields, handle finds the widget around
 * the target window, and the message then goes either to deliverMouse, which sends a Qt event, or
 * to offerKey, which calls the active object's accelerator handling. The hook handle, the user
 * count and the running flag are shared by the whole file, and uses and releases must be paired.
 */
#include "win32/host_message_hook.h"

#include "win32/ax_client_widget.h"
#include "win32/ax_host_site.h"
#include "win32/ax_host_widget.h"

#include <QApplication>
#include <QMouseEvent>

#include <array>

namespace {

HHOOK installedHook = nullptr;
int hookUsers = 0;
bool hookRunning = false;

struct MouseRow {
    UINT message;
    QEvent::Type type;
    Qt::MouseButton button;
};

// One row for each message from WM_MOUSEMOVE to WM_MBUTTONDBLCLK, the range handle lets through.
// Wheel and extra-button messages lie outside it.
constexpr std::array<MouseRow, 10> mouseRows{{
    {WM_MOUSEMOVE, QEvent::MouseMove, Qt::NoButton},
    {WM_LBUTTONDOWN, QEvent::MouseButtonPress, Qt::LeftButton},
    {WM_LBUTTONUP, QEvent::MouseButtonRelease, Qt::LeftButton},
    {WM_LBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::LeftButton},
    {WM_RBUTTONDOWN, QEvent::MouseButtonPress, Qt::RightButton},
    {WM_RBUTTONUP, QEvent::MouseButtonRelease, Qt::RightButton},
    {WM_RBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::RightButton},
    {WM_MBUTTONDOWN, QEvent::MouseButtonPress, Qt::MiddleButton},
    {WM_MBUTTONUP, QEvent::MouseButtonRelease, Qt::MiddleButton},
    {WM_MBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::MiddleButton},
}};

bool isKeyMessage(UINT message)
{
    return message >= WM_KEYDOWN && message <= WM_KEYLAST;
}

// The AxClientWidget a window lies in, and that window is not the widget's own.
AxClientWidget* clientWidgetAround(HWND window)
{
    // Climbs the parents and stops at the first AxClientWidget. If that is the starting window
    // itself the result is null, since Qt already gets the messages of its own window.
    for (HWND current = window; current; current = GetParent(current)) {
        if (auto* client = dynamic_cast<AxClientWidget*>(widgetOfWindow(current)))
            return current == window ? nullptr : client;
    }
    return nullptr;
}

void deliverMouse(AxClientWidget* client, const MSG& message)
{
    // The key flags of a mouse message tell of Shift and Control but not of Alt, so Alt is asked
    // for here; a negative state means the key is down.
    const bool altHeld = GetKeyState(VK_MENU) < 0;
    const std::optional<TranslatedMouseMessage> mouse = translateMouseMessage(message.message, message.wParam, altHeld);
    if (!mouse)
        return;
    // The screen position is used because the coordinates in lParam are relative to the control's
    // window, not to the client widget.
    const QPointF global(message.pt.x, message.pt.y);
    QMouseEvent event(mouse->type, client->mapFromGlobal(global), global, mouse->button, mouse->buttons,
                      mouse->modifiers);
    QApplication::sendEvent(client, &event);
}

void offerKey(AxClientWidget* client, MSG& message)
{
    auto* host = dynamic_cast<AxHostWidget*>(client->findChild<QWidget*>(QStringLiteral("AxHostWidget")));
    AxHostSite* site = host ? host->site() : nullptr;
    // A control that is not active has no active object, and its keys are left alone.
    if (site && site->activeObject() && client->wantsKeyMessage(message.message, message.wParam))
        site->activeObject()->TranslateAccelerator(&message);
}

void handle(MSG& message)
{
    const bool isMouse = message.message >= WM_MOUSEMOVE && message.message <= WM_MBUTTONDBLCLK;
    if (!isMouse && !isKeyMessage(message.message))
        return;
    AxClientWidget* client = clientWidgetAround(message.hwnd);
    if (!client)
        return;
    if (isMouse)
        deliverMouse(client, message);
    else
        offerKey(client, message);
}

}  // namespace

void useHostMessageHook()
{
    // The hook covers the calling thread only, so the first use must come from the thread whose
    // queue is to be watched.
    if (!installedHook)
        installedHook = SetWindowsHookEx(WH_GETMESSAGE, hostMessageHook, nullptr, GetCurrentThreadId());
    ++hookUsers;
}

void releaseHostMessageHook()
{
    // A release without a matching use is ignored, so the count never goes negative. With 2 users
    // the first release returns here and the second removes the hook.
    if (hookUsers == 0 || --hookUsers > 0)
        return;
    UnhookWindowsHookEx(installedHook);
    installedHook = nullptr;
}

int hostMessageHookUsers()
{
    return hookUsers;
}

std::optional<TranslatedMouseMessage> translateMouseMessage(UINT message, WPARAM keyFlags, bool altHeld)
{
    const auto row = std::find_if(mouseRows.cbegin(), mouseRows.cend(),
                                  [&](const MouseRow& candidate) { return candidate.message == message; });
    if (row == mouseRows.cend())
        return std::nullopt;
    Qt::MouseButtons buttons;
    buttons.setFlag(Qt::LeftButton, keyFlags & MK_LBUTTON);
    buttons.setFlag(Qt::RightButton, keyFlags & MK_RBUTTON);
    buttons.setFlag(Qt::MiddleButton, keyFlags & MK_MBUTTON);
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, keyFlags & MK_SHIFT);
    modifiers.setFlag(Qt::ControlModifier, keyFlags & MK_CONTROL);
    modifiers.setFlag(Qt::AltModifier, altHeld);
    // Windows gives the button state after the event, and this adjusts it. WM_LBUTTONUP with
    // MK_RBUTTON becomes left and right held; WM_LBUTTONDOWN with MK_LBUTTON becomes none held. A
    // move has no button and keeps the flags as they came.
    if (row->type == QEvent::MouseButtonRelease)
        buttons |= row->button;
    else if (row->button != Qt::NoButton)
        buttons &= ~Qt::MouseButtons(row->button);
    return TranslatedMouseMessage{row->type, row->button, buttons, modifiers};
}

bool wantsKeyMessage(UINT message, WPARAM key, Qt::KeyboardModifiers held)
{
    switch (message) {
    case WM_KEYDOWN:
        if (key == WPARAM(VK_TAB) || key == WPARAM(VK_DELETE))
            return true;
        if (!(held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // The four arrow keys have consecutive codes from VK_LEFT to VK_DOWN. Control+C passes,
        // while Control+Left does not.
        return key < WPARAM(VK_LEFT) || key > WPARAM(VK_DOWN);
    case WM_SYSKEYDOWN: return true;
    case WM_SYSKEYUP: return key == WPARAM(VK_MENU);
    default: return false;
    }
}

// Sees each message once as it is taken from the queue, never while it is
// already at work.
LRESULT hostMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && (wParam & PM_REMOVE) && !hookRunning && lParam) {
        // Handling a message can start a nested message loop, such as a menu's. Messages taken
        // there go straight on to the next hook until the flag drops.
        hookRunning = true;
        handle(*reinterpret_cast<MSG*>(lParam));
        hookRunning = false;
    }
    return CallNextHookEx(installedHook, code, wParam, lParam);
}
