#include "plot/started_thread.h"

#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

std::optional<std::thread> StartThreadRunning(std::unique_ptr<ThreadWork> work)
{
    try {
        return std::optional<std::thread>(std::in_place, [work = std::move(work)] { work->Run(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

namespace {

// Waits until the system has released the ended thread `threadId`: a joined
// thread still counts against the user's limit on processes until then, and
// a thread asked for meanwhile could be refused for it.
void WaitUntilReleased(pid_t threadId)
{
    const std::string entry = "/proc/self/task/" + std::to_string(threadId);
    while (access(entry.c_str(), F_OK) == 0)
        sched_yield();
}

}  // namespace

bool SystemGivesAThread()
{
    pid_t threadId = 0;
    std::optional<std::thread> probe = StartThread([&threadId] { threadId = gettid(); });
    if (!probe)
        return false;
    probe->join();
    WaitUntilReleased(threadId);
    return true;
}

long ThreadsOfTheProcess()
{
    std::error_code failed;
    const std::filesystem::directory_iterator tasks("/proc/self/task", failed);
    return failed ? 0 : long(std::distance(begin(tasks), end(tasks)));
}
