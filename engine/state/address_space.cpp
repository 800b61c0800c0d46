#include "engine/state/address_space.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Address space one malloc arena reserves on a 64-bit system: twice the
// largest mmap threshold (32 MB).
constexpr std::size_t arena_bytes = std::size_t{64} << 20;
// Share of the limit the arenas may take.
constexpr std::size_t arena_share_divisor = 8;

}  // namespace

bool address_space_available(std::size_t bytes)
{
    if (bytes == 0) return true;
    void* trial = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (trial == MAP_FAILED) return false;
    munmap(trial, bytes);
    return true;
}

std::optional<std::size_t> address_space_limit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::size_t>(limit.rlim_cur);
}

void bound_malloc_arenas()
{
    const std::optional<std::size_t> limit = address_space_limit();
    if (!limit || std::getenv("MALLOC_ARENA_MAX") != nullptr) return;
    const std::size_t arenas = std::max<std::size_t>(*limit / arena_share_divisor / arena_bytes, 1);
    mallopt(M_ARENA_MAX, static_cast<int>(std::min<std::size_t>(arenas, 1024)));
}
