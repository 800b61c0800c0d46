/*
 * Starts threads so that a refusal comes back as an empty result, and measures how many the system
 * grants by holding real ones at once. The probe threads record their ids and sleep on a shared
 * flag until the count is done; then they are joined and their release is awaited through Linux's
 * /proc.
 */
#include "plot/started_thread.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

std::optional<std::thread> StartThreadRunning(std::unique_ptr<ThreadWork> work)
{
    try {
        // When the start throws, the work is destroyed here without having run.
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
    return ThreadsTheSystemGives(1) == 1;
}

int ThreadsTheSystemGives(int atMost)
{
    std::mutex mutex;
    std::condition_variable counted;
    bool released = false;
    std::vector<pid_t> threadIds(static_cast<std::size_t>(std::max(atMost, 0)));
    std::vector<std::thread> held;
    // The reservation keeps push_back from allocating while threads wait: an exception there would
    // destroy joinable threads, which ends the program.
    held.reserve(threadIds.size());
    for (pid_t& threadId : threadIds) {
        std::optional<std::thread> started = StartThread([&] {
            threadId = gettid();
            std::unique_lock lock(mutex);
            counted.wait(lock, [&released] { return released; });
        });
        if (!started)
            break;
        held.push_back(std::move(*started));
    }
    {
        // Setting the flag under the mutex prevents a lost wake-up; a thread that arrives late
        // finds it set and does not wait.
        const std::lock_guard lock(mutex);
        released = true;
    }
    counted.notify_all();
    for (std::size_t thread = 0; thread < held.size(); ++thread) {
        held[thread].join();
        // The join must come first: it also makes the id written by the thread readable here.
        WaitUntilReleased(threadIds[thread]);
    }
    return static_cast<int>(held.size());
}

long ThreadsOfTheProcess()
{
    std::error_code failed;
    const std::filesystem::directory_iterator tasks("/proc/self/task", failed);
    // A directory that cannot be opened counts as 0.
    return failed ? 0 : long(std::distance(begin(tasks), end(tasks)));
}
