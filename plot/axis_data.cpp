/*
 * Handles sharing, copying and zoom history for the axis settings block. The two zoom lists are
 * filled, emptied and cleared together, so equal positions in them belong to one saved range and
 * testing one list for emptiness covers both.
 */
#include "plot/axis_data.h"

namespace {

// Zoom steps the history has room for before it grows.
constexpr int kZoomHistoryRoom = 10;

}  // namespace

AxisData::Block::Block()
{
    zoomMinima.reserve(kZoomHistoryRoom);
    zoomMaxima.reserve(kZoomHistoryRoom);
}

AxisData::AxisData() : block_(std::make_shared<Block>()) {}

void AxisData::Detach()
{
    // A count of 1 means this object is the block's only owner and can keep it. Otherwise the
    // whole block is copied, zoom history included, and the other owners keep the old one.
    if (block_.use_count() > 1) {
        block_ = std::make_shared<Block>(*block_);
    }
}

AxisData AxisData::Clone() const
{
    AxisData clone;
    Block& to = *clone.block_;
    const Block& from = *block_;
    to.scaleType = from.scaleType;
    // Copied straight between the blocks, because SetScaleType would clear this flag.
    to.linearForTheData = from.linearForTheData;
    to.firstTick = from.firstTick;
    to.min = from.min;
    to.max = from.max;
    to.majorStep = from.majorStep;
    to.fixedStep = from.fixedStep;
    to.requestedStep = from.requestedStep;
    to.majorTickLength = from.majorTickLength;
    to.minorTickLength = from.minorTickLength;
    to.logMinorTicks = from.logMinorTicks;
    to.minorTicks = from.minorTicks;
    to.tickType = from.tickType;
    to.minFixed = from.minFixed;
    to.maxFixed = from.maxFixed;
    to.fixedMin = from.fixedMin;
    to.fixedMax = from.fixedMax;
    return clone;
}

void AxisData::PushZoom(double min, double max)
{
    block_->zoomMinima.append(min);
    block_->zoomMaxima.append(max);
}

bool AxisData::PopZoom(double* min, double* max)
{
    if (block_->zoomMinima.isEmpty()) {
        return false;
    }
    *min = block_->zoomMinima.takeLast();
    *max = block_->zoomMaxima.takeLast();
    return true;
}

void AxisData::ClearZoomHistory()
{
    block_->zoomMinima.clear();
    block_->zoomMaxima.clear();
}
