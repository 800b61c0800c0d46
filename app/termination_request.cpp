#include "app/termination_request.h"

#include "app/hydro_file_check.h"
#include "app/termination_watchdog.h"
#include "engine/runtime/engine_callbacks.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::int32_t kRunAbortRequest = 2;  // as Abort All requests

std::atomic<bool> terminationRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

int wakeUpRead = -1;
int wakeUpWrite = -1;

// The interrupted code may be about to read errno: the handler leaves it as
// it found it.
void OnTerminationSignal(int)
{
    const int interruptedErrno = errno;
    // The request first: a start that lowers the abort request meanwhile
    // finds it and raises the abort request again.
    terminationRequested = true;
    SetAbortRequest(kRunAbortRequest);
    CancelNetcdfFileChecks();
    ArmTerminationLastGuard();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeUpWrite, &byte, 1);
    errno = interruptedErrno;
}

}  // namespace

void InstallTerminationHandlers()
{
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
    for (const int number : {SIGTERM, SIGINT})
        sigaction(number, &action, nullptr);
}

bool TerminationRequested()
{
    return terminationRequested;
}

int TerminationWakeUpFd()
{
    return wakeUpRead;
}

void LowerAbortRequest()
{
    SetAbortRequest(0);
    // After the store: a request that came before it is seen here, one that
    // comes after it raises the abort request itself.
    if (terminationRequested)
        SetAbortRequest(kRunAbortRequest);
}

void ForgetTerminationRequest()
{
    terminationRequested = false;
    SetAbortRequest(0);
    char bytes[16];
    while (wakeUpRead >= 0 && read(wakeUpRead, bytes, sizeof bytes) > 0) {
    }
}

void SayRunAbortedOnTermination()
{
    std::fputs("\nTermination requested: the run is aborted.\n", stdout);
    std::fflush(stdout);
}
