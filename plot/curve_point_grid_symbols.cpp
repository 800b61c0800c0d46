#include "plot/curve_point_grid_symbols.h"

#include "plot/curve_point_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// A run of a symbol's row of pixels, as offsets from its middle pixel.
struct Run {
    int row = 0;
    int from = 0;
    int to = 0;
};

std::vector<Run> RunsOf(const SymbolPixels& symbol)
{
    std::vector<Run> runs;
    for (int row = 0; row < symbol.rows; ++row) {
        const auto at = [&](int column) {
            return symbol.covered[std::size_t(row) * std::size_t(symbol.columns) + std::size_t(column)] != 0;
        };
        for (int column = 0; column < symbol.columns; ++column) {
            if (!at(column))
                continue;
            const int first = column;
            while (column + 1 < symbol.columns && at(column + 1))
                ++column;
            runs.push_back({row - symbol.middleRow, first - symbol.middleColumn, column - symbol.middleColumn});
        }
    }
    return runs;
}

double FrameValue(double position, bool logarithmic)
{
    return logarithmic ? std::pow(10.0, position) : position;
}

CurveImageFrame FrameOf(const CurvePointGrid& grid)
{
    return CurveImageFrame{FrameValue(grid.x.min, grid.x.logarithmic), FrameValue(grid.x.max, grid.x.logarithmic),
                           FrameValue(grid.y.min, grid.y.logarithmic), FrameValue(grid.y.max, grid.y.logarithmic),
                           grid.columns, grid.rows};
}

// Along one row of the grid's cells, from the margin's first column:
// before[c], the occupied cells before cell c.
void CountAlongRow(const CurvePointGrid& grid, int cellRow, std::vector<int>& before)
{
    const int across = grid.CellsAcross();
    const int up = grid.CellsUp();
    before[0] = 0;
    for (int cell = 0; cell < across; ++cell)
        before[std::size_t(cell) + 1] =
            before[std::size_t(cell)] + grid.occupied[std::size_t(cell) * std::size_t(up) + std::size_t(cellRow)];
}

}  // namespace

std::shared_ptr<const CurveImage> StampSymbols(const CurvePointGrid& grid, const SymbolPixels& symbol)
{
    auto stamped = std::make_shared<CurveImage>(ClearCurveImage(FrameOf(grid)));
    const std::vector<Run> runs = RunsOf(symbol);
    std::vector<int> before(std::size_t(grid.CellsAcross()) + 1, 0);
    const int last = grid.CellsAcross() - 1;
    for (int cellRow = 0; cellRow < grid.CellsUp(); ++cellRow) {
        CountAlongRow(grid, cellRow, before);
        if (before.back() == 0)
            continue;
        for (const Run& run : runs) {
            const int row = cellRow - kGridMargin + run.row;
            if (row < 0 || row >= grid.rows)
                continue;
            unsigned char* pixels = stamped->covered.data() + std::size_t(row) * std::size_t(grid.columns);
            // A pixel is stamped when a cell whose run reaches it is occupied:
            // the cells from the pixel less the run's end to it less its start.
            for (int column = 0; column < grid.columns; ++column) {
                const int firstCell = std::max(column + kGridMargin - run.to, 0);
                const int lastCell = std::min(column + kGridMargin - run.from, last);
                if (firstCell <= lastCell && before[std::size_t(lastCell) + 1] > before[std::size_t(firstCell)])
                    pixels[column] = 1;
            }
        }
    }
    return stamped;
}
