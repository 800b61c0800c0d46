#include "engine/state/engine_threads.h"

#include "engine/state/engine_array.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

std::int32_t hardware_threads()
{
    return std::max<std::int32_t>(static_cast<std::int32_t>(std::thread::hardware_concurrency()), 1);
}

// 0 until a count is set: the hardware concurrency.
std::atomic<std::int32_t> thread_count{0};

}  // namespace

void set_engine_thread_count(std::int32_t n)
{
    if (n == 0) n = hardware_threads();
    thread_count = std::max<std::int32_t>(n, 1);
}

std::int32_t engine_thread_count()
{
    const std::int32_t n = thread_count;
    return n > 0 ? n : hardware_threads();
}

bool on_loop_worker() { return engine_array_detail::worker_slot() != 0; }
