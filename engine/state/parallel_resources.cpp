#include "engine/state/parallel_resources.h"

#include "engine/state/address_space.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "engine/state/lapack_routines.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// Part of an address-space limit left to the engine's arrays when the LAPACK
// work buffers are reserved.
constexpr std::size_t spare_share_divisor = 4;

// The address space a new thread takes: its stack (the C library's default,
// which the engine's workers use) and a guard page.
std::size_t thread_stack_bytes()
{
    std::size_t stack = std::size_t{8} << 20;
    pthread_attr_t defaults;
    if (pthread_getattr_default_np(&defaults) == 0) {
        pthread_attr_getstacksize(&defaults, &stack);
        pthread_attr_destroy(&defaults);
    }
    return stack + static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The engine's workers stay for the life of the process once started.
std::atomic<std::int32_t> threads_started = 1;

bool start_engine_threads(std::int32_t threads, std::string_view routine)
{
    if (threads <= threads_started) return true;
    if (!address_space_available(static_cast<std::size_t>(threads - 1) * thread_stack_bytes())) {
        report_alloc_error(routine, "engine thread stacks", threads - 1, 0, 0, 0, 0);
        return false;
    }
    run_engine_team(threads, [](std::int32_t) {});
    threads_started = threads;
    return true;
}

bool reserve_work_buffers(std::int32_t threads, std::string_view routine)
{
    const std::optional<std::size_t> limit = address_space_limit();
    const std::size_t spare = limit ? *limit / spare_share_divisor : 0;
    if (reserve_lapack_work_buffers(threads, spare) > 0 || reserve_lapack_work_buffers(1, 0) > 0) return true;
    report_alloc_error(routine, "LAPACK work buffer", 1, 0, 0, 0, 0);
    return false;
}

}  // namespace

bool prepare_parallel_resources(std::string_view routine)
{
    const std::int32_t threads = engine_thread_count();
    return start_engine_threads(threads, routine) && reserve_work_buffers(threads, routine);
}
