/*
 * Ends the process by SIGALRM when a termination request stays unanswered. Three lock-free flags
 * carry the state between the signal handlers and the ordinary code.
 */
#include "app/termination_watchdog.h"

#include "app/batch_status.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace {

constexpr unsigned kAnswerWaitSeconds = 5;
constexpr char kNotAnsweredLine[] = "\nTermination requested: not answered within 5 seconds, the program ends.\n";

std::atomic<bool> installed{false};
std::atomic<bool> armed{false};
std::atomic<bool> answered{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnAnswerWaitOver(int)
{
    if (answered)
        return;
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kNotAnsweredLine, sizeof kNotAnsweredLine - 1);
    _exit(kBatchStepFailed);
}

}  // namespace

void InstallTerminationLastGuard()
{
    struct sigaction action {};
    action.sa_handler = OnAnswerWaitOver;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGALRM, &action, nullptr) == 0)
        installed = true;
}

void ArmTerminationLastGuard()
{
    // The exchange comes last, so a request before installation does not use up the one arming,
    // and a repeated request cannot extend the wait.
    if (!installed || answered || armed.exchange(true))
        return;
    alarm(kAnswerWaitSeconds);
}

void MarkTerminationAnswered()
{
    // Set before the alarm is cancelled: one that fires in between finds the flag and returns.
    answered = true;
    const int callerErrno = errno;
    alarm(0);
    errno = callerErrno;
}
