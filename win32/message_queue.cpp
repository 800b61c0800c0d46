/*
 * Keeps posted and sent messages in two lists per thread, and hooks in one list shared by the
 * process. PostMessage appends to the calling thread's queue whatever the window, so PeekMessage
 * finds a message only on the thread that posted it. On a match it calls the thread's newest hook,
 * whose procedure reaches the older ones through CallNextHookEx. The mutex guards just the hook
 * list.
 */
#include "win32/message_queue.h"

#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <utility>

struct HookRecord {
    int kind;
    HOOKPROC procedure;
    DWORD thread;
};

namespace {

thread_local QList<MSG> queue;
thread_local QList<MSG> sent;

// Installed hooks, the newest first; the hook procedures run outside the lock.
struct Hooks {
    QMutex mutex;
    QList<HHOOK> installed;
};

Hooks& hooks()
{
    static Hooks value;
    return value;
}

bool matches(const MSG& message, HWND window, UINT first, UINT last)
{
    if (window && message.hwnd != window)
        return false;
    return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
}

// The first hook of the thread after the given one (from the newest when null).
HHOOK nextHook(HHOOK after)
{
    Hooks& all = hooks();
    QMutexLocker lock(&all.mutex);
    // indexOf gives -1 for a hook no longer installed, so position becomes 0 and the chain ends;
    // after a hook at index 0 the search goes on at 1.
    qsizetype position = after ? all.installed.indexOf(after) + 1 : 0;
    if (after && position == 0)
        return nullptr;
    for (; position < all.installed.size(); ++position) {
        HHOOK hook = all.installed[position];
        if (hook->thread == GetCurrentThreadId())
            return hook;
    }
    return nullptr;
}

// A message with the time and cursor position of its making.
MSG made(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const QPoint cursor = QCursor::pos();
    // The cast keeps the low 32 bits of the milliseconds, so the time wraps about every 49.7 days.
    return {window, message, wParam, lParam, DWORD(QDateTime::currentMSecsSinceEpoch()), {cursor.x(), cursor.y()}};
}

}  // namespace

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    queue.append(made(window, message, wParam, lParam));
    return true;
}

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    if (!message)
        return false;
    const auto found = std::find_if(queue.begin(), queue.end(),
                                    [&](const MSG& queued) { return matches(queued, window, first, last); });
    if (found == queue.end())
        return false;
    *message = *found;
    // The message is copied out and erased before the hook runs, so a hook's changes reach the
    // caller's copy, and with PM_NOREMOVE the queued original stays as it was.
    if (remove & PM_REMOVE)
        queue.erase(found);
    if (HHOOK hook = nextHook(nullptr); hook && hook->kind == WH_GETMESSAGE)
        hook->procedure(HC_ACTION, remove & PM_REMOVE, reinterpret_cast<LPARAM>(message));
    return true;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    sent.append(made(window, message, wParam, lParam));
    return 0;
}

QList<MSG> takeSentMessages()
{
    return std::exchange(sent, {});
}

SHORT GetKeyState(int key)
{
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    const bool down = (key == VK_SHIFT && (held & Qt::ShiftModifier)) ||
                      (key == VK_CONTROL && (held & Qt::ControlModifier)) ||
                      (key == VK_MENU && (held & Qt::AltModifier));
    // 0x8000 makes a SHORT negative, so a caller can test the sign. Keys other than these three
    // answer 0 even when held.
    return down ? SHORT(0x8000) : SHORT(0);
}

DWORD GetCurrentThreadId()
{
    static thread_local const DWORD id = [] {
        // Ids start at 1, which leaves 0 free to mean the calling thread in SetWindowsHookEx.
        static std::atomic<DWORD> next{1};
        return next++;
    }();
    return id;
}

HHOOK SetWindowsHookEx(int kind, HOOKPROC procedure, void*, DWORD thread)
{
    if (kind != WH_GETMESSAGE || !procedure)
        return nullptr;
    auto* hook = new HookRecord{kind, procedure, thread == 0 ? GetCurrentThreadId() : thread};
    Hooks& all = hooks();
    QMutexLocker lock(&all.mutex);
    all.installed.prepend(hook);
    return hook;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    Hooks& all = hooks();
    QMutexLocker lock(&all.mutex);
    // The handle is compared by address before it is used, so one that is not in the list answers
    // false and is not deleted.
    if (!all.installed.removeOne(hook))
        return false;
    delete hook;
    return true;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    HHOOK next = nextHook(hook);
    return next ? next->procedure(code, wParam, lParam) : 0;
}

int installedHookCount()
{
    Hooks& all = hooks();
    QMutexLocker lock(&all.mutex);
    return int(all.installed.size());
}
