#include "app/console_session.h"

#include "app/termination_request.h"

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>

#include <unistd.h>

namespace {

// Turns each termination request (termination_request.h) into a call of
// `handle` in the event loop of `context`'s thread, the first request only;
// one that came before the loop listens is answered as soon as it runs.
void HandleInEventLoop(QObject* context, std::function<void()> handle)
{
    InstallTerminationHandlers();
    const int wakeUp = TerminationWakeUpFd();
    if (wakeUp < 0)
        return;
    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [handle = std::move(handle), wakeUp, handled = false]() mutable {
                         char bytes[16];
                         while (read(wakeUp, bytes, sizeof bytes) > 0) {
                         }
                         if (handled)
                             return;
                         handled = true;
                         handle();
                     });
}

}  // namespace

void DetachFromConsole()
{
    std::signal(SIGHUP, SIG_IGN);
}

void EndOnTerminationRequest(QWidget* window, std::function<void()> end)
{
    HandleInEventLoop(window, std::move(end));
}

void StopOnTerminationRequest(QObject* context, std::function<void()> stop)
{
    HandleInEventLoop(context, std::move(stop));
}
