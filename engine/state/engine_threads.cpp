#include "engine/state/engine_threads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

std::atomic<int> requested_threads{0};

}  // namespace

void set_engine_thread_count(int n)
{
    requested_threads.store(std::max(n, 0));
}

int engine_thread_count()
{
    const int n = requested_threads.load();
    if (n > 0)
        return n;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
