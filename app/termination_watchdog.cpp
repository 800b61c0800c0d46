#include "app/termination_watchdog.h"

#include "app/batch_status.h"
#include "app/termination_request.h"
#include "plot/started_thread.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr auto kAnswerWait = std::chrono::seconds(5);
constexpr char kNotAnsweredLine[] = "\nTermination requested: not answered within 5 seconds, the program ends.\n";

std::atomic<bool> answered{false};

// Until a request came. The handler raises the request before it writes
// into the pipe, which only the event loop empties: a request that the loop
// read before this thread looked at the pipe is one it answers.
void WaitForRequest(int wakeUp)
{
    pollfd wakeUpPipe{wakeUp, POLLIN, 0};
    while (!TerminationRequested())
        poll(&wakeUpPipe, 1, -1);
}

void GuardRequest(int wakeUp)
{
    WaitForRequest(wakeUp);
    std::this_thread::sleep_for(kAnswerWait);
    if (answered)
        return;
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kNotAnsweredLine, sizeof kNotAnsweredLine - 1);
    _exit(kBatchStepFailed);
}

}  // namespace

void StartTerminationWatchdog()
{
    const int wakeUp = TerminationWakeUpFd();
    if (wakeUp < 0)
        return;  // the signals keep their default action: they end the process
    if (std::optional<std::thread> guard = StartThread([wakeUp] { GuardRequest(wakeUp); }))
        guard->detach();
}

void MarkTerminationAnswered()
{
    answered = true;
}
