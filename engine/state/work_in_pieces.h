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
#include <vector>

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

// Merges each pair of neighbouring sorted runs of `width` items of `from`
// into `into`, an item at a time, a piece at a time; the left run's item
// first of equal ones. False when `stop` ends it.
template <typename T, typename Less, typename Stop>
bool merge_run_pairs_in_pieces(const std::vector<T>& from, std::size_t width, std::vector<T>& into,
                               std::size_t piece_items, Less& less, Stop& stop) {
    into.clear();
    into.reserve(from.size());
    std::size_t left = 0, left_end = 0, right = 0, right_end = 0;
    return work_in_pieces(from.size(), piece_items, stop, [&](std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end; ++k) {
            if (k % (2 * width) == 0) {
                left = k;
                left_end = std::min(k + width, from.size());
                right = left_end;
                right_end = std::min(k + 2 * width, from.size());
            }
            const bool take_right = left == left_end || (right < right_end && less(from[right], from[left]));
            into.push_back(take_right ? from[right++] : from[left++]);
        }
    });
}

// Sorts `items` by `less`, equal items in their order, looking at `stop` as
// work_in_pieces does: one sort of them all could not look, so each piece
// is sorted as a run of its own, then neighbouring runs are merged pass
// after pass, a piece of items at a time. False when `stop` ends it, the
// items then in no particular order.
template <typename T, typename Less, typename Stop>
bool sort_in_pieces(std::vector<T>& items, std::size_t piece_items, Less less, Stop&& stop) {
    const bool runs_sorted = work_in_pieces(items.size(), piece_items, stop, [&](std::size_t first, std::size_t end) {
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(first),
                         items.begin() + static_cast<std::ptrdiff_t>(end), less);
    });
    if (!runs_sorted) return false;
    std::vector<T> merged;
    for (std::size_t width = piece_items; width < items.size(); width *= 2) {
        if (!merge_run_pairs_in_pieces(items, width, merged, piece_items, less, stop)) return false;
        items.swap(merged);
    }
    return true;
}
