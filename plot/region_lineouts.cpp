/*
 * Cuts contour regions along a horizontal and a vertical line and gathers the resulting curves in
 * one list. For each source a short-lived worker switches on the region's model kind and sends
 * each of the two lines down one of three paths: a whole row or column, runs of cells met, or
 * chains of mesh cells. The cells met come from a helper that makes a cell index at most once and
 * shares it between both lines. A stop seen on the way travels up as false or an empty optional,
 * and the caller then gets no list at all.
 */
#include "plot/region_lineouts.h"

#include "plot/cells_meeting_window.h"
#include "plot/contour_cell_index.h"
#include "plot/region_data.h"


namespace {

// The cells one line meets in the region.
class LineCells {
public:
    LineCells(const RegionLineoutSource& source, const LineoutStrips& strips, const std::function<bool()>& stop)
        : source_(source), strips_(strips), stop_(stop)
    {
    }

    // Nothing once the stop is seen.
    std::optional<LineoutCells> Along(bool horizontal)
    {
        const std::optional<const ContourCellIndex*> index = Index();
        // Tests the optional, not the pointer in it: a grid without an index passes a null pointer
        // on, while an empty optional means the stop was seen.
        if (!index) {
            return std::nullopt;
        }
        return CellsMeetingWindow(*source_.region, strips_.axes, horizontal ? strips_.horizontal : strips_.vertical,
                                  *index, stop_);
    }

private:
    // The source's index, or one made once from the region; none for a
    // grid; nothing once the stop is seen while one is made.
    std::optional<const ContourCellIndex*> Index()
    {
        if (source_.index != nullptr || source_.region->GetModelKind() == RegionData::Grid) {
            return source_.index;
        }
        // Kept in the member so that the second line reuses what the first one made. The pointer
        // handed out points into this object and is good while it lives.
        if (!made_) {
            made_ = ContourCellIndex::Made(*source_.region, stop_);
        }
        return made_ ? std::optional{&*made_} : std::nullopt;
    }

    const RegionLineoutSource& source_;
    const LineoutStrips& strips_;
    const std::function<bool()>& stop_;
    std::optional<ContourCellIndex> made_;
};

// Works on one region for the length of one call; it holds references to the source, strips, stop
// and curve list, so these must outlive it.
class RegionCurves {
public:
    RegionCurves(const RegionLineoutSource& source, const LineoutStrips& strips, const std::function<bool()>& stop,
                 std::vector<RegionLineout>& curves)
        : source_(source), region_(*source.region), cells_(source, strips, stop), stop_(stop), curves_(curves)
    {
    }

    // False once the stop is seen.
    bool Make()
    {
        // The && keeps the horizontal line's curves first and skips the vertical line once the
        // first reports a stop. An unusable region adds nothing but returns true, so the regions
        // after it are still cut.
        switch (region_.GetModelKind()) {
        case RegionData::Grid:
            return Line(true, &GridRowCells) && Line(false, &GridColumnCells);
        case RegionData::Columns:
            return Runs(true) && Line(false, &StripCells);
        case RegionData::Strips:
            return Line(true, &StripCells) && Runs(false);
        case RegionData::Mesh:
        case RegionData::Polar:
            return Chains(true) && Chains(false);
        default:
            return true;
        }
    }

private:
    void Add(bool horizontal, LineoutCurve curve)
    {
        if (!curve.x.empty()) {
            curves_.push_back({source_.regionIndex, horizontal, std::move(curve)});
        }
    }

    // The whole row (horizontal) or column of a grid or of strips through
    // the cross-hair: the picked cell's, or the first met that has one.
    bool Line(bool horizontal, LineoutCells (*cellsOf)(const RegionData&, int))
    {
        // Cells are named outer index first: the column for Columns, the row for Grid and Strips.
        // A horizontal line through a grid thus reads cell.first, a vertical one cell.second; for
        // Columns the vertical line reads cell.first.
        const bool lineIsOuter = horizontal != (region_.GetModelKind() == RegionData::Columns);
        const int lines = horizontal ? region_.GetRowCount() : region_.GetColumnCount();
        const auto lineOf = [&](const std::pair<int, int>& cell) {
            const int line = lineIsOuter ? cell.first : cell.second;
            return line >= 0 && line < lines ? line : -1;
        };
        // A picked cell settles the matter: if its index is out of range, line stays -1 and no
        // curve is added, without falling back to the cells met.
        int line = source_.crossHairCell ? lineOf(*source_.crossHairCell) : -1;
        if (!source_.crossHairCell) {
            const std::optional<LineoutCells> met = cells_.Along(horizontal);
            if (!met) {
                return false;
            }
            for (auto cell = met->begin(); cell != met->end() && line < 0; ++cell) {
                line = lineOf(*cell);
            }
        }
        if (line >= 0) {
            Add(horizontal, CurveThroughCells(region_, cellsOf(region_, line), horizontal));
        }
        return true;
    }

    bool Runs(bool horizontal)
    {
        const std::optional<LineoutCells> met = cells_.Along(horizontal);
        if (!met) {
            return false;
        }
        // Cells met need not be continuous here, since neighbouring strips have boundaries of
        // their own; each run becomes its own curve.
        for (const LineoutCells& run : SplitIntoRuns(*met)) {
            Add(horizontal, CurveThroughCells(region_, run, horizontal));
        }
        return true;
    }

    bool Chains(bool horizontal)
    {
        const std::optional<LineoutCells> met = cells_.Along(horizontal);
        if (!met) {
            return false;
        }
        std::vector<int> cells;
        cells.reserve(met->size());
        // For a mesh the first number of the pair names the cell and the second is not used.
        for (const auto& [cell, unused] : *met) {
            cells.push_back(cell);
        }
        std::optional<std::vector<LineoutCurve>> chains =
            MeshLineoutCurves(MeshLineoutHits(region_, cells), horizontal, stop_);
        if (!chains) {
            return false;
        }
        for (LineoutCurve& curve : *chains) {
            Add(horizontal, std::move(curve));
        }
        return true;
    }

    const RegionLineoutSource& source_;
    const RegionData& region_;
    LineCells cells_;
    const std::function<bool()>& stop_;
    std::vector<RegionLineout>& curves_;
};

}  // namespace

std::optional<std::vector<RegionLineout>> RegionLineouts(const std::vector<RegionLineoutSource>& sources,
                                                         const LineoutStrips& strips,
                                                         const std::function<bool()>& stop)
{
    std::vector<RegionLineout> curves;
    for (const RegionLineoutSource& source : sources) {
        // Returning here drops the curves gathered so far, so a caller can't take a partial result
        // for a complete one.
        if (!RegionCurves(source, strips, stop, curves).Make()) {
            return std::nullopt;
        }
    }
    return curves;
}
