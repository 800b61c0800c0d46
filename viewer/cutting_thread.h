#pragma once

// The one thread on which what a graph draws of a large data set is cut to
// the resolution it is seen at (an image's cells, a curve's points), so that
// the memory the cuts take and give back stays with one thread rather than
// one per graph, and the window's thread never goes through millions of
// values. Each asker (a graph's keeper) has at most one cut waiting: a later
// one replaces it. A thread the system refuses is asked for again at the
// next cut.

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

class CuttingThread {
public:
    using Cut = std::function<void()>;

    CuttingThread();
    ~CuttingThread();
    CuttingThread(const CuttingThread&) = delete;
    CuttingThread& operator=(const CuttingThread&) = delete;

    static CuttingThread& Instance();

    // The asker's cut, in place of any of its own still waiting; false,
    // and nothing waits, when no thread could be started to make it.
    bool Ask(const void* asker, Cut cut);

    // Waits until the asker has no cut waiting or running; with `drop`, its
    // waiting cut is dropped first.
    void Settle(const void* asker, bool drop);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<const void*, Cut> waiting_;
    const void* running_ = nullptr;
    bool stop_ = false;
    std::optional<std::thread> thread_;  // touched on the window's thread only
};
