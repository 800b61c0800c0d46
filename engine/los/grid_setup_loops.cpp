/*
 * Hands the pages of a large array back to the system in pieces, with a look at the abort request
 * before each.
 */
#include "engine/los/grid_setup_loops.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace grid_setup {

void ReturnPagesInPieces(void* data, std::size_t bytes, abort_poll& poll)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Start rounds up and end rounds down, since a partly covered page may hold other data: with
    // 4096-byte pages, 5000 to 20000 becomes 8192 to 16384.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    const std::uintptr_t pieceBytes = kItemsPerPiece * page;
    for (std::uintptr_t at = first; at < end; at += pieceBytes) {
        if (poll.requested_before_piece())
            throw GridSetupStopped{};
        const std::uintptr_t length = std::min(pieceBytes, end - at);
        // Advice only: storage the system keeps is freed all the same.
        madvise(reinterpret_cast<void*>(at), length, MADV_DONTNEED);
        poll.done(static_cast<std::int64_t>(length / page));
    }
}

}  // namespace grid_setup
