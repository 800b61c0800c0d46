#pragma once

// The process-wide message hook of the ActiveX host widgets. While at least
// one host site lives, it watches the messages taken from the queue: mouse
// messages of a control's own windows reach the control's AxClientWidget as
// Qt mouse events, and key messages the widget wants go to the accelerator
// handling of the control's active object.

#include "win32/message_queue.h"

#include <QEvent>

#include <optional>

// A site uses the hook: the first user installs it, the last one removes it.
void useHostMessageHook();
void releaseHostMessageHook();
int hostMessageHookUsers();

// What a mouse message stands for in Qt: its event type and button, and the
// buttons and modifiers held. A press or double click does not count its own
// button as held; a release does. None for a message that is not a mouse
// message.
struct TranslatedMouseMessage {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};
std::optional<TranslatedMouseMessage> translateMouseMessage(UINT message, WPARAM keyFlags, bool altHeld);

// Whether a key message goes to a control's accelerator handling: Tab and
// Delete always, other keys only with Shift, Control or Alt held and then not
// the arrow keys; every system key press, and a system key release only of
// Alt itself.
bool wantsKeyMessage(UINT message, WPARAM key, Qt::KeyboardModifiers held);

// The hook procedure (WH_GETMESSAGE).
LRESULT hostMessageHook(int code, WPARAM wParam, LPARAM lParam);
