#include "app/console_session.h"

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe through which the signal handler wakes the event loop.
int terminationPipeWrite = -1;

void OnTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(terminationPipeWrite, &byte, 1);
}

}  // namespace

void DetachFromConsole()
{
    std::signal(SIGHUP, SIG_IGN);
}

void CloseOnTerminationRequest(QWidget* window)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // the default action stays: the signal ends the process
    terminationPipeWrite = fds[1];
    auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window, readEnd = fds[0]] {
        char bytes[16];
        while (read(readEnd, bytes, sizeof bytes) > 0) {
        }
        window->close();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}
