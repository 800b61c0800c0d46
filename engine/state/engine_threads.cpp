/*
 * Settles how many threads a parallel loop may use. The default comes from the CPU affinity mask
 * capped by the user's environment value, and is computed once and then kept. An explicitly set
 * count lives in an atomic that takes precedence over the default, with zero standing for not set.
 */
#include "engine/state/engine_threads.h"

#include "engine/state/engine_array.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

namespace {

// Affinity masks are read in sets of this many CPUs, doubled while the
// kernel's mask is larger.
constexpr int first_mask_size = 1024;
constexpr int largest_mask_size = 1 << 20;

std::int32_t hardware_threads()
{
    return std::max<std::int32_t>(static_cast<std::int32_t>(std::thread::hardware_concurrency()), 1);
}

std::int32_t cpus_in_affinity_mask()
{
    for (int size = first_mask_size; size <= largest_mask_size; size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (set == nullptr) break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        const int status = sched_getaffinity(0, bytes, set);
        // Saved at once, because CPU_FREE may change errno before the test below.
        const int failure = errno;
        const int count = status == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (status == 0) return std::max(count, 1);
        // EINVAL here means the set is smaller than the kernel's mask, so the next pass tries
        // 2048, then 4096 and so on; another error would not be cured by a larger set.
        if (failure != EINVAL) break;
    }
    return hardware_threads();
}

// The first entry of an OMP_NUM_THREADS value ("4" or "4,2"), when it is a
// positive count.
std::optional<std::int32_t> user_thread_limit(const char* text)
{
    if (text == nullptr) return std::nullopt;
    std::string_view value(text);
    const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty() && is_blank(value.front())) value.remove_prefix(1);
    std::int32_t limit = 0;
    // from_chars accepts no plus sign and reports overflow as an error, so "+4" and a number too
    // big for 32 bits both count as no limit.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit);
    if (error != std::errc{} || limit < 1) return std::nullopt;
    std::string_view rest(end, static_cast<std::size_t>(value.data() + value.size() - end));
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    if (!rest.empty() && rest.front() != ',') return std::nullopt;
    return limit;
}

std::int32_t default_count()
{
    static const std::int32_t count =
        default_engine_thread_count(cpus_in_affinity_mask(), std::getenv("OMP_NUM_THREADS"));
    return count;
}

// 0 until a count is set: the default.
std::atomic<std::int32_t> thread_count{0};

}  // namespace

std::int32_t default_engine_thread_count(std::int32_t cpus, const char* omp_num_threads)
{
    const std::int32_t usable = std::max(cpus, 1);
    const std::optional<std::int32_t> limit = user_thread_limit(omp_num_threads);
    // The limit can only lower the count: with 8 CPUs, "4,2" gives 4 and "16" gives 8.
    return limit ? std::min(usable, *limit) : usable;
}

void note_thread_environment() { (void)default_count(); }

void set_engine_thread_count(std::int32_t n)
{
    // Zero is resolved before the clamp, which would otherwise turn it into 1 as it does -3.
    if (n == 0) n = default_count();
    thread_count = std::max<std::int32_t>(n, 1);
}

std::int32_t engine_thread_count()
{
    const std::int32_t n = thread_count;
    return n > 0 ? n : default_count();
}

bool on_loop_worker() { return engine_array_detail::worker_slot() != 0; }
