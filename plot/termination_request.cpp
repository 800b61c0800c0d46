/*
 * Turns termination signals into a flag that code can poll and a byte in a pipe that an event loop
 * can wait on. The handler shares only lock-free atomics and the pipe's descriptors with the rest
 * of the file.
 */
#include "plot/termination_request.h"

#include "plot/termination_watchdog.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<bool> terminationRequested{false};
// A lock could deadlock here if the signal interrupted the thread holding it.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<void (*)()> programAction{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

int wakeUpRead = -1;
int wakeUpWrite = -1;

// The interrupted code may be about to read errno: the handler leaves it as
// it found it.
void OnTerminationSignal(int)
{
    const int interruptedErrno = errno;
    // The request first: what the program's action stops and then starts
    // again finds it.
    terminationRequested = true;
    if (void (*action)() = programAction.load())
        action();
    ArmTerminationLastGuard();
    const char byte = 1;
    // The pipe does not block: when it is full the write fails, but the bytes already waiting
    // still wake the reader.
    [[maybe_unused]] const ssize_t written = write(wakeUpWrite, &byte, 1);
    errno = interruptedErrno;
}

bool IgnoredHangUp(int number)
{
    struct sigaction current {};
    return number == SIGHUP && sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void InstallTerminationHandlers(std::initializer_list<int> numbers)
{
    // The pipe is made once and before any handler is set, so the handler finds a valid
    // descriptor.
    if (wakeUpWrite < 0) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        wakeUpRead = fds[0];
        wakeUpWrite = fds[1];
    }
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : numbers)
        if (!IgnoredHangUp(number))
            sigaction(number, &action, nullptr);
}

void SetTerminationSignalAction(void (*action)())
{
    programAction = action;
}

bool TerminationRequested()
{
    return terminationRequested;
}

int TerminationWakeUpFd()
{
    return wakeUpRead;
}

void ForgetTerminationRequest()
{
    terminationRequested = false;
    char bytes[16];
    // Draining stops when the empty non-blocking pipe makes read return -1.
    while (wakeUpRead >= 0 && read(wakeUpRead, bytes, sizeof bytes) > 0) {
    }
}
