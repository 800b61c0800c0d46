/*
 * Maps curve points to contour cells and back by position: entry n of the cell list belongs to
 * point n.
 */
#include "plot/lineout_plot_data.h"

#include "plot/selected_item.h"

namespace {

constexpr int kContourCellKind = 4;

}  // namespace

VLineoutPlotData::VLineoutPlotData(int regionIndex, LineoutCells cells, const QString& name, const DoubleArray& x,
                                   const DoubleArray& y, VGLGraphWidget* widget)
    : VPlotData(name, x, y, widget), regionIndex_(regionIndex), cells_(std::move(cells))
{
}

bool VLineoutPlotData::FindPointOfCell(SelectedItem& target, const SelectedItem& cell) const
{
    // A cell item keeps its outer index in B and its inner index in C.
    const std::pair<int, int> wanted(cell.GetB(), cell.GetC());
    for (std::size_t point = 0; point < cells_.size(); ++point) {
        if (cells_[point] == wanted) {
            // Only B changes; the kind and plot id the caller set stay, so the target becomes a
            // complete point item.
            target.Set(target.GetKind(), target.GetA(), int(point), target.GetC(), target.GetD());
            return true;
        }
    }
    return false;
}

void VLineoutPlotData::GetCellOfPoint(const SelectedItem& point, SelectedItem& cell) const
{
    const int index = point.GetB();
    if (index < 0 || std::size_t(index) >= cells_.size()) {
        return;
    }
    const auto& [outer, inner] = cells_[std::size_t(index)];
    cell.Set(kContourCellKind, regionIndex_, outer, inner);
}
