#include "engine/state/engine_threads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

std::atomic<std::int32_t> thread_count{1};

}  // namespace

void set_engine_thread_count(std::int32_t n)
{
    if (n == 0) n = static_cast<std::int32_t>(std::thread::hardware_concurrency());
    thread_count = std::max<std::int32_t>(n, 1);
}

std::int32_t engine_thread_count()
{
    return thread_count;
}
