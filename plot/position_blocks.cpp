/*
 * Keeps the process-wide block meter and calls it.
 */
#include "plot/position_blocks.h"

namespace {

std::atomic<PositionBlockMeter> positionBlockMeter{nullptr};

}  // namespace

void SetPositionBlockMeter(PositionBlockMeter meter)
{
    positionBlockMeter = meter;
}

void MeterPositionBlock(std::size_t positions, const std::atomic<bool>* stop)
{
    // Loaded once, so the pointer tested is the pointer called.
    if (const PositionBlockMeter meter = positionBlockMeter.load(std::memory_order_relaxed))
        meter(positions, stop);
}
