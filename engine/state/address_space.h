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

#include <cstddef>
#include <optional>

bool address_space_available(std::size_t bytes);
std::optional<std::size_t> address_space_limit();
void bound_malloc_arenas();
