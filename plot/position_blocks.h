#pragma once

// An image's pixel positions, millions of them, and the records they are
// read from, are gone through a block at a time, a build's stop looked at
// before each block, so that a stopped build gives up within a block
// whatever the image's size.

#include <algorithm>
#include <atomic>
#include <cstddef>

inline constexpr std::size_t kPositionsABlock = std::size_t(1) << 16;

inline bool IsBuildStopped(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// For tests: told of every block of positions a build goes through, as it
// begins it, on the thread that goes through it, with the build's stop (if
// any): a test counts the positions each thread goes through, or sets the
// stop after some and counts those gone through after it. Null for none.
using PositionBlockMeter = void (*)(std::size_t positions, const std::atomic<bool>* stop);
void SetPositionBlockMeter(PositionBlockMeter meter);
// Tells the meter, if one is set, of a block about to be gone through.
void MeterPositionBlock(std::size_t positions, const std::atomic<bool>* stop);

// visit(k) for k = first .. last - 1 a block at a time, while it answers
// true; false, once `stop` is set or visit answered false.
template <typename Visit>
bool GoThroughPositions(std::size_t first, std::size_t last, const std::atomic<bool>* stop, Visit visit)
{
    for (std::size_t block = first; block < last; block += kPositionsABlock) {
        if (IsBuildStopped(stop))
            return false;
        const std::size_t end = std::min(last, block + kPositionsABlock);
        MeterPositionBlock(end - block, stop);
        for (std::size_t k = block; k < end; ++k)
            if (!visit(k))
                return false;
    }
    return true;
}
