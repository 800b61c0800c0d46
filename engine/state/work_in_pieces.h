#pragma once
// The one loop by which a long pass over many items (zones, nodes,
// connectivity entries) looks at a stop: it goes a piece of items at a time
// and asks the stop between pieces, so that a stop requested while a piece
// runs is answered within that piece. Header only and free of the engine's
// state, so that the engine's polled reads (engine/hydro/
// abort_polled_reads.h) and the display windows' work, each with its own
// stop, go over their items the same way.

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Goes over `count` items `piece_items` at a time, piece(first, end) doing
// items [first, end). stop(units) is told of the items done since it was
// last told (none before the first piece) and says whether the pass is to
// end: false when it ended the pass.
template <typename Stop, typename Piece>
bool work_in_pieces(std::size_t count, std::size_t piece_items, Stop&& stop, Piece&& piece) {
    if (stop(std::int64_t{0})) return false;
    for (std::size_t first = 0; first < count; first += piece_items) {
        const std::size_t end = std::min(count, first + piece_items);
        piece(first, end);
        if (stop(static_cast<std::int64_t>(end - first))) return false;
    }
    return true;
}
