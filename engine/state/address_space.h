#pragma once
// The process's address space under a limit (ulimit -v, RLIMIT_AS). Under
// such a limit a reservation that does not fit is refused; the libraries the
// engine uses do not all survive a refusal (the LAPACK library retries its
// work buffer for ever, the OpenMP runtime ends the process when it cannot
// start a thread), so the engine asks here first.
//
// address_space_available(bytes): whether a reservation of `bytes` would be
//   granted now; nothing is kept.
// address_space_limit(): the limit in bytes, nothing when there is none.
// bound_malloc_arenas(): under a limit, lets the C library's allocator make
//   only as many arenas as an eighth of the limit holds (each reserves 64 MB
//   of address space; a thread without one shares another's). Without a
//   limit, or when the user set MALLOC_ARENA_MAX, nothing changes. Called at
//   start-up, before any thread starts.
//
// Header-only: the viewer, which never links the engine, asks the same.

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>

namespace address_space_detail {

// Address space one malloc arena reserves on a 64-bit system: twice the
// largest mmap threshold (32 MB).
constexpr std::size_t arena_bytes = std::size_t{64} << 20;
// Share of the limit the arenas may take.
constexpr std::size_t arena_share_divisor = 8;

}  // namespace address_space_detail

inline bool address_space_available(std::size_t bytes)
{
    if (bytes == 0) return true;
    void* trial = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (trial == MAP_FAILED) return false;
    munmap(trial, bytes);
    return true;
}

inline std::optional<std::size_t> address_space_limit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::size_t>(limit.rlim_cur);
}

inline void bound_malloc_arenas()
{
    const std::optional<std::size_t> limit = address_space_limit();
    if (!limit || std::getenv("MALLOC_ARENA_MAX") != nullptr) return;
    using namespace address_space_detail;
    const std::size_t arenas = std::max<std::size_t>(*limit / arena_share_divisor / arena_bytes, 1);
    mallopt(M_ARENA_MAX, static_cast<int>(std::min<std::size_t>(arenas, 1024)));
}
