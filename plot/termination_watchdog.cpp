/*
 * Ends the process from a SIGALRM handler, which takes its line and exit status from lock-free
 * atomics that the other functions set. Installing has to come before arming, and arming before
 * extending; otherwise those calls return without effect.
 */
#include "plot/termination_watchdog.h"

#include "plot/unreportable_failure.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace {

constexpr unsigned kEndWaitSeconds = 5;
constexpr char kNotEndedLine[] = "\nTermination requested: not ended within 5 seconds, the program ends.\n";

std::atomic<bool> installed{false};
std::atomic<bool> armed{false};
std::atomic<int> endStatus{kUnreportableFailureStatus};
std::atomic<const char*> endLine{kNotEndedLine};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<const char*>::is_always_lock_free);

std::size_t LengthOf(const char* text)
{
    std::size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

void OnEndWaitOver(int)
{
    const char* line = endLine.load();
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, line, LengthOf(line));
    // _exit runs no exit handlers or static destructors, which a signal handler must not start.
    _exit(endStatus.load());
}

}  // namespace

void InstallTerminationLastGuard()
{
    struct sigaction action {};
    action.sa_handler = OnEndWaitOver;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGALRM, &action, nullptr) == 0)
        installed = true;
}

void SetTerminationLastGuardStatus(int status)
{
    endStatus = status;
}

void ArmTerminationLastGuard()
{
    // Only the first request passes: another alarm call would replace the pending one and begin
    // the 5 seconds again.
    if (!installed || armed.exchange(true))
        return;
    alarm(kEndWaitSeconds);
}

void ExtendTerminationLastGuard(unsigned seconds, const char* line)
{
    if (!installed || !armed)
        return;
    endLine = line;
    const int callerErrno = errno;
    alarm(seconds);
    // The caller gets back the errno it had.
    errno = callerErrno;
}
