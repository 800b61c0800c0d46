#pragma once

// Where the cells of a region lie, for a pick that names only the cells
// within its few pixels: the box round each cell's corners, in the data's
// own coordinates, filed in the buckets of an even grid over the region, so
// that the cells that may meet a box are found from the buckets it covers,
// without a look at any other cell. Made in one pass over the cells, once
// for a region, and kept while the region is drawn. Made or looked in on a
// line-out's thread, both look at its stop every few hundred cells.

#include <functional>
#include <optional>
#include <vector>

class CellWorkStop;

class RegionData;

// A cell of a region: its strip, and its number in the strip.
struct StripCell {
    int strip = 0;
    int cell = 0;

    auto operator<=>(const StripCell&) const = default;
};

class ContourCellIndex {
public:
    explicit ContourCellIndex(const RegionData& region);

    // The region's index, or nothing once `stop` is seen.
    static std::optional<ContourCellIndex> Made(const RegionData& region, const std::function<bool()>& stop);

    // The cells whose box may meet [x0, x1] x [y0, y1] (data coordinates,
    // either order): every cell whose box does, and a few near it, each
    // once, in ascending order; nothing once `stop` is seen.
    std::optional<std::vector<StripCell>> CellsNear(double x0, double x1, double y0, double y1,
                                                    const std::function<bool()>& stop) const;
    std::vector<StripCell> CellsNear(double x0, double x1, double y0, double y1) const;

private:
    ContourCellIndex() = default;
    // Files the region's cells; false once the stop is seen.
    bool File(const RegionData& region, CellWorkStop& stop);
    struct Box {
        double x0, x1, y0, y1;
    };
    static Box CellBox(const RegionData& region, int strip, int cell);
    // The buckets a box covers along one direction, clamped to the grid.
    std::pair<int, int> Columns(double x0, double x1) const;
    std::pair<int, int> Rows(double y0, double y1) const;
    // Calls visit(bucket) for each bucket of a cell's box; false, with no
    // call, where the box covers too many buckets or has no place.
    template <typename Visit>
    bool ForEachBucket(const Box& box, Visit visit) const;

    double xLeast_ = 0.0;
    double yLeast_ = 0.0;
    double bucketWidth_ = 1.0;
    double bucketHeight_ = 1.0;
    int columns_ = 1;
    int rows_ = 1;
    // The cells of bucket b are cells_[starts_[b] .. starts_[b + 1]).
    std::vector<int> starts_;
    std::vector<StripCell> cells_;
    // Cells too large to file, or of no place: looked at by every query.
    std::vector<StripCell> unfiled_;
};
