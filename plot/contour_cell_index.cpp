/*
 * Files the bounding boxes of a region's cells in an even grid of buckets and answers box queries
 * from it. File measures the boxes, sizes the grid, counts the cells of each bucket, turns the
 * counts into offsets and then fills one flat array. CellsNear gathers the buckets a query covers
 * and adds the unfiled cells. Filing and queries place coordinates through the same clamped
 * BucketOf, so a box and a query that overlap always share a bucket.
 */
#include "plot/contour_cell_index.h"

#include "plot/cell_work_stop.h"
#include "plot/region_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A cell whose box covers more buckets than this is not filed but looked
// at by every query: a few large cells (a disk's central disc) cost less
// so than filed in many buckets.
constexpr long kMostBucketsOfACell = 64;

// The bucket of a coordinate along one direction, clamped to the grid.
int BucketOf(double at, double least, double width, int count)
{
    // With least 0, width 2 and 5 buckets, the far edge 10 gives 5 and is clamped to 4, while -3
    // gives -2 and is clamped to 0. Queries outside the grid thus land in its border buckets. The
    // coordinate must not be NaN, which the clamp would pass on to the cast.
    const double bucket = std::floor((at - least) / width);
    return static_cast<int>(std::clamp(bucket, 0.0, double(count - 1)));
}

}  // namespace

ContourCellIndex::Box ContourCellIndex::CellBox(const RegionData& region, int strip, int cell)
{
    const auto s = static_cast<std::size_t>(strip);
    const std::vector<double>& nodes = region.GetNodeTables()[s];
    const std::vector<unsigned>& connectivity = region.GetConnectivity()[s];
    const bool mesh = region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar;
    // Mesh and polar cells vary in corner count and look up their start; the other kinds take four
    // entries a cell, so cell 5 starts at entry 20.
    const std::size_t first = mesh ? region.GetCellStarts()[static_cast<std::size_t>(cell)] : 4 * std::size_t(cell);
    const std::size_t count = mesh ? region.GetCornerCounts()[static_cast<std::size_t>(cell)] : 4;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    Box box{kInfinity, -kInfinity, kInfinity, -kInfinity};
    for (std::size_t k = first; k < first + count; ++k) {
        const std::size_t at = 3 * static_cast<std::size_t>(connectivity[k]);
        // The running bound stands first in min and max, so a NaN coordinate leaves it as it was.
        // A box without a usable corner keeps its infinite bounds and ends up unfiled.
        box.x0 = std::min(box.x0, nodes[at]);
        box.x1 = std::max(box.x1, nodes[at]);
        box.y0 = std::min(box.y0, nodes[at + 1]);
        box.y1 = std::max(box.y1, nodes[at + 1]);
    }
    return box;
}

ContourCellIndex::ContourCellIndex(const RegionData& region)
{
    const std::function<bool()> never;
    CellWorkStop noStop(never);
    File(region, noStop);
}

std::optional<ContourCellIndex> ContourCellIndex::Made(const RegionData& region, const std::function<bool()>& stop)
{
    ContourCellIndex index;
    CellWorkStop looks(stop);
    // A stop leaves the index half built, so it is dropped here.
    if (!index.File(region, looks)) {
        return std::nullopt;
    }
    return index;
}

bool ContourCellIndex::File(const RegionData& region, CellWorkStop& stop)
{
    std::vector<std::pair<StripCell, Box>> boxes;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double xMost = -kInfinity, yMost = -kInfinity;
    xLeast_ = yLeast_ = kInfinity;
    for (int strip = 0; strip < region.GetStripCount(); ++strip) {
        for (int cell = 0; cell < region.GetStripCellCount(strip); ++cell) {
            if (stop.Stopped()) {
                return false;
            }
            const Box box = CellBox(region, strip, cell);
            boxes.emplace_back(StripCell{strip, cell}, box);
            // One infinite box would stretch the grid without limit, so only finite ones set its
            // extent.
            if (std::isfinite(box.x0) && std::isfinite(box.x1) && std::isfinite(box.y0) && std::isfinite(box.y1)) {
                xLeast_ = std::min(xLeast_, box.x0);
                xMost = std::max(xMost, box.x1);
                yLeast_ = std::min(yLeast_, box.y0);
                yMost = std::max(yMost, box.y1);
            }
        }
    }
    // About one bucket a cell, the buckets about as wide as high.
    const double cells = std::max<double>(1.0, double(boxes.size()));
    const double width = xMost - xLeast_;
    const double height = yMost - yLeast_;
    if (width > 0.0 && height > 0.0) {
        // For 200 cells over an area 8 wide and 4 high this gives sqrt(200 * 2) = 20 columns, then
        // 10 rows, with buckets 0.4 by 0.4. A region of no width keeps one column, and one of no
        // height gets one row.
        columns_ = static_cast<int>(std::clamp(std::round(std::sqrt(cells * width / height)), 1.0, cells));
    } else if (width > 0.0) {
        columns_ = static_cast<int>(cells);
    }
    rows_ = static_cast<int>(std::ceil(cells / columns_));
    if (!(height > 0.0)) {
        rows_ = 1;
    }
    bucketWidth_ = width > 0.0 ? width / columns_ : 1.0;
    bucketHeight_ = height > 0.0 ? height / rows_ : 1.0;
    starts_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
    for (const auto& [cell, box] : boxes) {
        if (stop.Stopped()) {
            return false;
        }
        // Counts go one slot higher than their bucket, so that the running sum turns them into
        // starts: counts 2, 0, 3 become 0, 2, 2, 5.
        if (!ForEachBucket(box, [this](std::size_t bucket) { ++starts_[bucket + 1]; })) {
            unfiled_.push_back(cell);
        }
    }
    for (std::size_t bucket = 1; bucket < starts_.size(); ++bucket) {
        if (stop.Stopped()) {
            return false;
        }
        starts_[bucket] += starts_[bucket - 1];
    }
    cells_.resize(static_cast<std::size_t>(starts_.back()));
    std::vector<int> filled(starts_.begin(), starts_.end() - 1);
    for (const auto& [cell, box] : boxes) {
        if (stop.Stopped()) {
            return false;
        }
        // Each bucket's cursor begins at its start and moves on with every cell. This pass must
        // visit the same buckets as the counting pass, so the grid must not change in between;
        // unfiled cells were recorded there and are skipped here.
        ForEachBucket(box, [&, cell = cell](std::size_t bucket) { cells_[std::size_t(filled[bucket]++)] = cell; });
    }
    return true;
}

std::pair<int, int> ContourCellIndex::Columns(double x0, double x1) const
{
    return {BucketOf(std::min(x0, x1), xLeast_, bucketWidth_, columns_),
            BucketOf(std::max(x0, x1), xLeast_, bucketWidth_, columns_)};
}

std::pair<int, int> ContourCellIndex::Rows(double y0, double y1) const
{
    return {BucketOf(std::min(y0, y1), yLeast_, bucketHeight_, rows_),
            BucketOf(std::max(y0, y1), yLeast_, bucketHeight_, rows_)};
}

template <typename Visit>
bool ContourCellIndex::ForEachBucket(const Box& box, Visit visit) const
{
    if (!std::isfinite(box.x0) || !std::isfinite(box.x1) || !std::isfinite(box.y0) || !std::isfinite(box.y1)) {
        return false;
    }
    const auto [firstColumn, lastColumn] = Columns(box.x0, box.x1);
    const auto [firstRow, lastRow] = Rows(box.y0, box.y1);
    // A box over 8 by 8 buckets is still filed; one over 9 by 8, or 72, is not.
    if (long(lastColumn - firstColumn + 1) * (lastRow - firstRow + 1) > kMostBucketsOfACell) {
        return false;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            visit(static_cast<std::size_t>(row) * columns_ + column);
        }
    }
    return true;
}

std::vector<StripCell> ContourCellIndex::CellsNear(double x0, double x1, double y0, double y1) const
{
    // Dereferenced unchecked: this relies on an empty stop function never ending the search.
    return *CellsNear(x0, x1, y0, y1, {});
}

std::optional<std::vector<StripCell>> ContourCellIndex::CellsNear(double x0, double x1, double y0, double y1,
                                                                  const std::function<bool()>& stop) const
{
    CellWorkStop looks(stop);
    std::vector<StripCell> near = unfiled_;
    // An infinite bound is clamped to the grid's edge, but NaN has no bucket, so such a query gets
    // the unfiled cells alone. With no cell filed, xLeast_ and yLeast_ may still be infinite.
    if (!std::isnan(x0) && !std::isnan(x1) && !std::isnan(y0) && !std::isnan(y1) && !cells_.empty()) {
        const auto [firstColumn, lastColumn] = Columns(x0, x1);
        const auto [firstRow, lastRow] = Rows(y0, y1);
        for (int row = firstRow; row <= lastRow; ++row) {
            const std::size_t rowStart = static_cast<std::size_t>(row) * columns_;
            if (looks.Stopped(starts_[rowStart + lastColumn + 1] - starts_[rowStart + firstColumn])) {
                return std::nullopt;
            }
            // Buckets next to each other in a row are also adjacent in cells_, so one copy takes
            // the whole span.
            near.insert(near.end(), cells_.begin() + starts_[rowStart + firstColumn],
                        cells_.begin() + starts_[rowStart + lastColumn + 1]);
        }
    }
    // The sort grows with the cells gathered: a look before it.
    if (looks.Stopped(long(near.size()))) {
        return std::nullopt;
    }
    // A cell filed in several buckets was gathered several times; sorting brings its copies
    // together for unique to remove.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    return near;
}
