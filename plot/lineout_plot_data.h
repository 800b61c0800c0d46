#pragma once

// One curve of a line-out: a line plot that remembers the region it was
// cut from and, for every point in order, the cell (outer, inner index) the
// point came from, so that points and cells map onto each other across the
// graphs of a line-out window. Both points of a single-cell segment carry
// that cell.

#include "plot/plot_data.h"

#include <utility>
#include <vector>

class SelectedItem;

using LineoutCells = std::vector<std::pair<int, int>>;

class VLineoutPlotData : public VPlotData {
    Q_OBJECT

public:
    // The data set gets an x column "X" and a y column named name.
    VLineoutPlotData(int regionIndex, LineoutCells cells, const QString& name, const DoubleArray& x,
                     const DoubleArray& y, VGLGraphWidget* widget);

    // Writes the index of the first point of the cell's (outer, inner) into
    // the target's outer-index field; false when no point has that cell.
    virtual bool FindPointOfCell(SelectedItem& target, const SelectedItem& cell) const;
    // Makes cell a contour cell of this plot's region for the point whose
    // index the point item's outer-index field holds; an index outside the
    // list changes nothing.
    virtual void GetCellOfPoint(const SelectedItem& point, SelectedItem& cell) const;
    virtual void SetRegionIndex(int index) { regionIndex_ = index; }
    virtual void SetPointCells(LineoutCells cells) { cells_ = std::move(cells); }
    virtual int GetRegionIndex() const { return regionIndex_; }
    virtual const LineoutCells& GetPointCells() const { return cells_; }

private:
    int regionIndex_;
    LineoutCells cells_;
};
