#include "app/console_session.h"

#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe through which the signal handler wakes the event loop.
int terminationPipeWrite = -1;

// Called by the signal handler itself, before the event loop hears of the signal.
void (*terminationAtOnce)() = nullptr;

// The interrupted code may be about to read errno: the handler leaves it as
// it found it.
void OnTerminationSignal(int)
{
    const int interruptedErrno = errno;
    if (terminationAtOnce != nullptr)
        terminationAtOnce();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(terminationPipeWrite, &byte, 1);
    errno = interruptedErrno;
}

// Turns the signals into calls of `handle` in the event loop of `context`'s
// thread. Without a pipe the signals keep their default action: they end the
// process.
void HandleInEventLoop(QObject* context, std::initializer_list<int> signalNumbers, std::function<void()> handle)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    terminationPipeWrite = fds[1];
    auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [handle = std::move(handle), readEnd = fds[0]] {
                         char bytes[16];
                         while (read(readEnd, bytes, sizeof bytes) > 0) {
                         }
                         handle();
                     });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : signalNumbers)
        sigaction(number, &action, nullptr);
}

}  // namespace

void DetachFromConsole()
{
    std::signal(SIGHUP, SIG_IGN);
}

void CloseOnTerminationRequest(QWidget* window, void (*atOnce)(), std::function<void()> close)
{
    terminationAtOnce = atOnce;
    HandleInEventLoop(window, {SIGTERM}, std::move(close));
}

void StopOnTerminationRequest(QObject* context, void (*atOnce)(), std::function<void()> stop)
{
    terminationAtOnce = atOnce;
    HandleInEventLoop(context, {SIGTERM, SIGINT}, [stop = std::move(stop), stopping = false]() mutable {
        if (stopping)
            return;
        stopping = true;
        stop();
    });
}
