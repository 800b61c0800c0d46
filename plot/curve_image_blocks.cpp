#include "plot/curve_image_blocks.h"

#include "plot/curve_image.h"

#include <algorithm>
#include <utility>

namespace {

std::int64_t BlocksAcross(std::int64_t pixels)
{
    return (std::max<std::int64_t>(pixels, 0) + kBlockSide - 1) >> kBlockShift;
}

// The most lines of blocks a wedge is told: beyond them, a segment goes on
// this far and looks again.
constexpr int kFarthest = 255;

// The points followed between two looks at the blocks known covered at
// least; more on images of more blocks than these.
constexpr std::int64_t kLeastPointsBetweenRefreshes = 1024;

}  // namespace

CoveredBlocks::CoveredBlocks(int columns, int rows)
    : columns_(BlocksAcross(columns)),
      rows_(BlocksAcross(rows)),
      covered_(std::make_unique<std::atomic<bool>[]>(std::size_t(columns_ * rows_)))
{
}

void CoveredBlocks::Cover(std::int64_t blockColumn, std::int64_t blockRow)
{
    std::atomic<bool>& covered = covered_[std::size_t(blockRow * columns_ + blockColumn)];
    // Read before written: the painters read these flags as they refresh,
    // and a write to one set already would take its line from their caches.
    if (!covered.load(std::memory_order_relaxed) && !covered.exchange(true, std::memory_order_relaxed))
        count_.fetch_add(1, std::memory_order_relaxed);
}

BlockLooks::BlockLooks(const CurveImage& image, CoveredBlocks& blocks)
    : image_(image),
      blocks_(blocks),
      paintedSinceLook_(std::size_t(blocks.Columns() * blocks.Rows()), 0),
      refreshEvery_(std::max<std::int64_t>(kLeastPointsBetweenRefreshes, blocks.Columns() * blocks.Rows()))
{
    for (std::vector<std::uint8_t>& wedges : wedges_)
        wedges.assign(std::size_t(blocks.Columns() * blocks.Rows()), 0);
}

namespace {

// A block's step on either axis: along the axis a way spans more of, and
// along the other.
struct BlockStep {
    std::int64_t column = 0;
    std::int64_t row = 0;
};

std::pair<BlockStep, BlockStep> StepsOf(StepWay way)
{
    switch (way) {
    case StepWay::kAcrossUp:
        return {{1, 0}, {0, 1}};
    case StepWay::kAcrossDown:
        return {{1, 0}, {0, -1}};
    case StepWay::kUpRight:
        return {{0, 1}, {1, 0}};
    case StepWay::kDownRight:
        break;
    }
    return {{0, -1}, {1, 0}};
}

}  // namespace

void BlockLooks::Refresh()
{
    const std::int64_t known = blocks_.Count();
    if (known == coveredWhenRefreshed_)
        return;
    coveredWhenRefreshed_ = known;
    for (const StepWay way : {StepWay::kAcrossUp, StepWay::kAcrossDown, StepWay::kUpRight, StepWay::kDownRight})
        RefreshWedges(way);
}

// A block's wedge `way` is the block, then the wedges of the next block on
// and of that beside it: a block not known covered has none; a known
// covered one a line more than the lesser of theirs. Blocks beyond the
// image are never stepped through, and count as covered.
void BlockLooks::RefreshWedges(StepWay way)
{
    const auto [major, minor] = StepsOf(way);
    const std::int64_t columns = blocks_.Columns();
    const std::int64_t rows = blocks_.Rows();
    std::vector<std::uint8_t>& wedges = wedges_[int(way)];
    const auto take = [&](std::int64_t column, std::int64_t row) {
        std::uint8_t& wedge = wedges[std::size_t(row * columns + column)];
        if (!blocks_.Covered(column, row)) {
            wedge = 0;
            return;
        }
        const int next = Wedge(way, column + major.column, row + major.row);
        const int beside = Wedge(way, column + major.column + minor.column, row + major.row + minor.row);
        wedge = std::uint8_t(std::min(kFarthest, 1 + std::min(next, beside)));
    };
    // The next blocks on are taken first.
    if (major.column > 0) {
        for (std::int64_t column = columns - 1; column >= 0; --column)
            for (std::int64_t row = 0; row < rows; ++row)
                take(column, row);
    } else if (major.row > 0) {
        for (std::int64_t row = rows - 1; row >= 0; --row)
            for (std::int64_t column = 0; column < columns; ++column)
                take(column, row);
    } else {
        for (std::int64_t row = 0; row < rows; ++row)
            for (std::int64_t column = 0; column < columns; ++column)
                take(column, row);
    }
}

int BlockLooks::Wedge(StepWay way, std::int64_t blockColumn, std::int64_t blockRow) const
{
    if (blockColumn < 0 || blockColumn >= blocks_.Columns() || blockRow < 0 || blockRow >= blocks_.Rows())
        return kFarthest;
    return wedges_[int(way)][std::size_t(blockRow * blocks_.Columns() + blockColumn)];
}

// A segment from a pixel of a block goes on a pixel at most on the other
// axis a step: within the n-th line of blocks on, it may reach a block
// n + 1 beside, beyond the block's own wedge (which reaches n) but within
// that of the block beside it.
int BlockLooks::CoveredAhead(StepWay way, std::int64_t column, std::int64_t row) const
{
    const std::int64_t blockColumn = column >> kBlockShift;
    const std::int64_t blockRow = row >> kBlockShift;
    const BlockStep minor = StepsOf(way).second;
    return std::min(Wedge(way, blockColumn, blockRow),
                    Wedge(way, blockColumn + minor.column, blockRow + minor.row));
}

void BlockLooks::Painted(const PixelBox& box, std::int64_t pixels)
{
    constexpr std::int64_t kBlockPixels = kBlockSide * kBlockSide;
    for (std::int64_t row = box.leastRow >> kBlockShift; row <= box.mostRow >> kBlockShift; ++row)
        for (std::int64_t column = box.leastColumn >> kBlockShift; column <= box.mostColumn >> kBlockShift;
             ++column) {
            std::int64_t& painted = paintedSinceLook_[std::size_t(row * blocks_.Columns() + column)];
            painted += pixels;
            if (painted < kBlockPixels)
                continue;
            painted = 0;
            if (!blocks_.Covered(column, row) && Covers(column, row))
                blocks_.Cover(column, row);
        }
}

bool BlockLooks::Covers(std::int64_t blockColumn, std::int64_t blockRow) const
{
    const std::int64_t columns = image_.frame.columns;
    const std::int64_t firstColumn = blockColumn << kBlockShift;
    const std::int64_t endColumn = std::min(columns, firstColumn + kBlockSide);
    const std::int64_t firstRow = blockRow << kBlockShift;
    const std::int64_t endRow = std::min<std::int64_t>(image_.frame.rows, firstRow + kBlockSide);
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        const unsigned char* const from = image_.covered.data() + row * columns;
        if (std::find(from + firstColumn, from + endColumn, 0) != from + endColumn)
            return false;
    }
    return true;
}
