#include "plot/curve_image_blocks.h"

#include "plot/curve_image.h"

#include <algorithm>

namespace {

std::int64_t BlocksAcross(std::int64_t pixels)
{
    return (std::max<std::int64_t>(pixels, 0) + kBlockSide - 1) >> kBlockShift;
}

// The farthest a distance is told: beyond it, a segment goes on this far
// and looks again.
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
      distances_(std::size_t(blocks.Columns() * blocks.Rows()), 0),
      refreshEvery_(std::max<std::int64_t>(kLeastPointsBetweenRefreshes, blocks.Columns() * blocks.Rows()))
{
}

// The distance to the nearest block not known covered, across or up
// whichever is more, by a pass forward and one back over the blocks.
void BlockLooks::Refresh()
{
    const std::int64_t known = blocks_.Count();
    if (known == coveredWhenRefreshed_)
        return;
    coveredWhenRefreshed_ = known;
    const std::int64_t columns = blocks_.Columns();
    const std::int64_t rows = blocks_.Rows();
    const auto at = [&](std::int64_t column, std::int64_t row) -> std::uint8_t& {
        return distances_[std::size_t(row * columns + column)];
    };
    const auto nearer = [&](std::uint8_t& distance, std::int64_t column, std::int64_t row) {
        if (column >= 0 && column < columns && row >= 0 && row < rows)
            distance = std::uint8_t(std::min<int>(distance, at(column, row) + 1));
    };
    for (std::int64_t row = 0; row < rows; ++row)
        for (std::int64_t column = 0; column < columns; ++column) {
            std::uint8_t& distance = at(column, row);
            distance = blocks_.Covered(column, row) ? kFarthest : 0;
            for (const std::int64_t before : {column - 1, column, column + 1})
                nearer(distance, before, row - 1);
            nearer(distance, column - 1, row);
        }
    for (std::int64_t row = rows - 1; row >= 0; --row)
        for (std::int64_t column = columns - 1; column >= 0; --column) {
            std::uint8_t& distance = at(column, row);
            for (const std::int64_t after : {column - 1, column, column + 1})
                nearer(distance, after, row + 1);
            nearer(distance, column + 1, row);
        }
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
