#include "plot/curve_point_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// The cell across a box of `count` cells framed by `frame` of a position in
// the frame's units (a logarithm on a logarithmic axis), as a double, so
// that one far outside stays comparable.
double CellOfPosition(double position, const AxisFrame& frame, int count)
{
    return std::floor((position - frame.min) / (frame.max - frame.min) * count);
}

// The position in the frame's units of a point of the axes' square.
double PositionOfSquarePoint(double square, const AxisFrame& axis)
{
    return axis.min + (square + 0.5) * (axis.max - axis.min);
}

double Position(double value, const AxisFrame& frame)
{
    return frame.logarithmic ? std::log10(value) : value;
}

class GridCells {
public:
    explicit GridCells(const CurvePointGrid& grid) : grid_(grid) {}

    // The cell of a point, -1 for one the axes cannot show, -2 for one
    // outside every cell.
    std::int64_t Of(double xValue, double yValue) const
    {
        if (!grid_.x.Accepts(xValue) || !grid_.y.Accepts(yValue) || !std::isfinite(xValue) || !std::isfinite(yValue))
            return -1;
        const double column = CellOfPosition(Position(xValue, grid_.x), grid_.x, grid_.columns);
        const double row = CellOfPosition(Position(yValue, grid_.y), grid_.y, grid_.rows);
        if (!(column >= -kGridMargin && column < grid_.columns + kGridMargin && row >= -kGridMargin &&
              row < grid_.rows + kGridMargin))
            return -2;
        return Number(int(column), int(row));
    }

    std::int64_t Number(int column, int row) const
    {
        return std::int64_t(column + kGridMargin) * grid_.CellsUp() + (row + kGridMargin);
    }

private:
    const CurvePointGrid& grid_;
};

// Marks the cells the points with a symbol lie in, and whether every point
// the axes show lies in one, and every one with a symbol; with `counts`,
// counts every point of cell c in counts[c + 1]. False once the stop is
// seen.
bool MarkCells(std::span<const double> x, std::span<const double> y, CurvePointGrid& grid, CutLooks& looks,
               std::vector<int>* counts)
{
    const GridCells cells(grid);
    SymbolCount symbols(grid.symbolInterval);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (looks.Stopped())
            return false;
        // As a drawing pass tells the points that get a symbol.
        const bool symbol = symbols.Next(grid.x.Accepts(x[i]) && grid.y.Accepts(y[i]));
        const std::int64_t cell = cells.Of(x[i], y[i]);
        if (cell >= 0) {
            if (symbol)
                grid.occupied[std::size_t(cell)] = 1;
            if (counts != nullptr)
                ++(*counts)[std::size_t(cell) + 1];
        } else if (cell == -2) {
            grid.everyPointInACell = false;
            grid.everySymbolInACell = grid.everySymbolInACell && !symbol;
        }
    }
    return true;
}

// Lists the points of each cell, ascending, from the counts MarkCells made
// in the grid's cell starts. Each start serves as the place of its cell's
// next point, which leaves it where the next cell's begin: moved on by one
// cell, they are the starts again, with no copy of them.
bool ListPoints(std::span<const double> x, std::span<const double> y, CurvePointGrid& grid, CutLooks& looks)
{
    std::vector<int>& starts = grid.cellStarts;
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    grid.points.resize(std::size_t(starts.back()));
    const GridCells cells(grid);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (looks.Stopped())
            return false;
        const std::int64_t cell = cells.Of(x[i], y[i]);
        if (cell >= 0)
            grid.points[std::size_t(starts[std::size_t(cell)]++)] = int(i);
    }
    std::move_backward(starts.begin(), starts.end() - 1, starts.end());
    starts.front() = 0;
    return true;
}

// The cells meeting a window of the axes' square, along one axis, widened
// by one each way; `inside` says whether they stay within the grid.
std::pair<int, int> CellsAlong(double low, double high, const AxisFrame& frame, const AxisFrame& axis, int count,
                               bool* inside)
{
    const double first = CellOfPosition(PositionOfSquarePoint(low, axis), frame, count) - 1;
    const double last = CellOfPosition(PositionOfSquarePoint(high, axis), frame, count) + 1;
    const double least = -kGridMargin;
    const double most = count + kGridMargin - 1;
    *inside = first >= least && last <= most;
    return {int(std::clamp(first, least, most)), int(std::clamp(last, least, most))};
}

}  // namespace

std::shared_ptr<const CurvePointGrid> MakeCurvePointGrid(std::span<const double> x, std::span<const double> y,
                                                         const AxisFrame& xFrame, const AxisFrame& yFrame,
                                                         int columns, int rows, int symbolInterval, bool listPoints,
                                                         const CutStop& stop)
{
    auto grid = std::make_shared<CurvePointGrid>();
    grid->x = xFrame;
    grid->y = yFrame;
    grid->symbolInterval = SymbolCount::SymbolStep(symbolInterval);
    grid->columns = std::max(columns, 1);
    grid->rows = std::max(rows, 1);
    const std::size_t count = std::min(x.size(), y.size());
    grid->pointCount = int(count);
    grid->occupied.assign(std::size_t(grid->CellsAcross()) * std::size_t(grid->CellsUp()), 0);
    x = x.first(count);
    y = y.first(count);
    CutLooks looks(stop);
    if (listPoints)
        grid->cellStarts.assign(grid->occupied.size() + 1, 0);
    if (!MarkCells(x, y, *grid, looks, listPoints ? &grid->cellStarts : nullptr))
        return nullptr;
    if (listPoints && !ListPoints(x, y, *grid, looks))
        return nullptr;
    return grid;
}

bool GridFitsPlot(const CurvePointGrid& grid, int pointCount, const AxisFrame& xAxis, const AxisFrame& yAxis)
{
    return grid.pointCount == pointCount && grid.x.logarithmic == xAxis.logarithmic &&
           grid.y.logarithmic == yAxis.logarithmic && xAxis.max != xAxis.min && yAxis.max != yAxis.min;
}

std::pair<double, double> CellMiddle(const CurvePointGrid& grid, int column, int row, const AxisFrame& xAxis,
                                     const AxisFrame& yAxis)
{
    const auto square = [](int cell, const AxisFrame& frame, int count, const AxisFrame& axis) {
        const double position = frame.min + (cell + 0.5) / count * (frame.max - frame.min);
        return (position - axis.min) / (axis.max - axis.min) - 0.5;
    };
    return {square(column, grid.x, grid.columns, xAxis), square(row, grid.y, grid.rows, yAxis)};
}

std::vector<double> SymbolMiddles(const CurvePointGrid& grid, const AxisFrame& xAxis, const AxisFrame& yAxis)
{
    std::vector<double> middles;
    std::size_t cell = 0;
    for (int column = -kGridMargin; column < grid.columns + kGridMargin; ++column) {
        for (int row = -kGridMargin; row < grid.rows + kGridMargin; ++row, ++cell) {
            if (grid.occupied[cell] != 0) {
                const auto [x, y] = CellMiddle(grid, column, row, xAxis, yAxis);
                middles.push_back(x);
                middles.push_back(y);
            }
        }
    }
    return middles;
}

std::vector<int> PointsAbout(const CurvePointGrid& grid, const AxisFrame& xAxis, const AxisFrame& yAxis,
                             double xLow, double xHigh, double yLow, double yHigh, bool* complete)
{
    bool insideAcross = false;
    bool insideUp = false;
    const auto [firstColumn, lastColumn] = CellsAlong(xLow, xHigh, grid.x, xAxis, grid.columns, &insideAcross);
    const auto [firstRow, lastRow] = CellsAlong(yLow, yHigh, grid.y, yAxis, grid.rows, &insideUp);
    *complete = grid.HasPoints() && (grid.everyPointInACell || (insideAcross && insideUp));
    std::vector<int> found;
    if (!grid.HasPoints())
        return found;
    const GridCells cells(grid);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const auto from = std::size_t(cells.Number(column, firstRow));
        const auto to = std::size_t(cells.Number(column, lastRow)) + 1;
        found.insert(found.end(), grid.points.begin() + grid.cellStarts[from],
                     grid.points.begin() + grid.cellStarts[to]);
    }
    std::sort(found.begin(), found.end());
    return found;
}
