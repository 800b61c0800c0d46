// The symbols of a curve drawn from its image are stamped from one
// symbol's pixels at every occupied cell of its point grid, on a thread of
// their own: the image holds exactly the pixels of every occupied cell's
// symbol, those of the margin's cells that reach into the box among them,
// and nothing else.

#include "plot/curve_point_grid.h"
#include "plot/curve_point_grid_symbols.h"
#include "tests/plot/plot_test_support.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using didevod::test::PlotTestApplication;

constexpr int kColumns = 40;
constexpr int kRows = 30;

// A symbol of pixels drawn as rows of text from the top, 'x' covered and
// 'o' the covered middle pixel: rows upwards in the symbol.
SymbolPixels SymbolOf(const std::vector<std::string> &picture) {
  SymbolPixels symbol;
  symbol.rows = int(picture.size());
  symbol.columns = int(picture.front().size());
  symbol.covered.assign(std::size_t(symbol.rows * symbol.columns), 0);
  for (int line = 0; line < symbol.rows; ++line) {
    const int row = symbol.rows - 1 - line;
    for (int column = 0; column < symbol.columns; ++column) {
      const char at = picture[std::size_t(line)][std::size_t(column)];
      symbol.covered[std::size_t(row * symbol.columns + column)] =
          at == '.' ? 0 : 1;
      if (at == 'o' || at == '+') {
        symbol.middleColumn = column;
        symbol.middleRow = row;
      }
    }
  }
  return symbol;
}

// A grid of the box with the cells (column, row from the box's lower left;
// the margin's below 0 or past the box) occupied.
std::shared_ptr<CurvePointGrid>
GridWith(const std::vector<std::pair<int, int>> &cells) {
  auto grid = std::make_shared<CurvePointGrid>();
  grid->x = AxisFrame{0.0, 1.0, false};
  grid->y = AxisFrame{0.0, 1.0, false};
  grid->columns = kColumns;
  grid->rows = kRows;
  grid->occupied.assign(std::size_t(grid->CellsAcross() * grid->CellsUp()), 0);
  for (const auto &[column, row] : cells)
    grid->occupied[std::size_t((column + kGridMargin) * grid->CellsUp() + row +
                               kGridMargin)] = 1;
  return grid;
}

// The image every occupied cell's symbol makes, one cell and one symbol
// pixel at a time.
std::vector<unsigned char> SymbolByCell(const CurvePointGrid &grid,
                                        const SymbolPixels &symbol) {
  std::vector<unsigned char> covered(std::size_t(grid.columns * grid.rows), 0);
  for (int cellColumn = -kGridMargin; cellColumn < grid.columns + kGridMargin;
       ++cellColumn) {
    for (int cellRow = -kGridMargin; cellRow < grid.rows + kGridMargin;
         ++cellRow) {
      if (grid.occupied[std::size_t((cellColumn + kGridMargin) *
                                        grid.CellsUp() +
                                    cellRow + kGridMargin)] == 0)
        continue;
      for (int row = 0; row < symbol.rows; ++row) {
        for (int column = 0; column < symbol.columns; ++column) {
          const int x = cellColumn + column - symbol.middleColumn;
          const int y = cellRow + row - symbol.middleRow;
          if (symbol.covered[std::size_t(row * symbol.columns + column)] != 0 &&
              x >= 0 && x < grid.columns && y >= 0 && y < grid.rows)
            covered[std::size_t(y * grid.columns + x)] = 1;
        }
      }
    }
  }
  return covered;
}

struct StampCase {
  std::string name;
  std::vector<std::string> symbol;
  std::vector<std::pair<int, int>> cells;
};

TEST(SymbolStamping,
     AStampJobOnItsThreadCoversExactlyThePixelsOfEveryOccupiedCellsSymbol) {
  PlotTestApplication();
  // A plus with a gap in its arm and a lopsided ring with its middle
  // uncovered (two runs a row, left and right of the middle unequal).
  const std::vector<std::string> plus = {"..x..", "..x..", "xx+.x", "..x..",
                                         "..x.."};
  const std::vector<std::string> ring = {"xxxxx..", "x.....x", "x..o..x",
                                         "xxxxxxx"};
  const std::vector<StampCase> cases = {
      {"lone cells inside", plus, {{5, 5}, {20, 12}, {33, 27}}},
      {"neighbours overlapping",
       ring,
       {{10, 10}, {11, 10}, {12, 11}, {10, 13}}},
      {"a row of cells",
       plus,
       {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}}},
      {"margin cells reaching in",
       plus,
       {{-1, 8},
        {-2, 15},
        {kColumns, 4},
        {kColumns + 1, 20},
        {7, -2},
        {12, kRows}}},
      {"margin cells out of reach",
       ring,
       {{-kGridMargin, 8}, {kColumns + kGridMargin - 1, 4}, {9, -kGridMargin}}},
      {"the corner cells of the margin",
       ring,
       {{-kGridMargin, -kGridMargin},
        {kColumns + kGridMargin - 1, kRows + kGridMargin - 1},
        {-1, -1},
        {kColumns, kRows}}},
      {"no cell", plus, {}},
  };
  for (const StampCase &c : cases) {
    SCOPED_TRACE(c.name);
    const SymbolPixels symbol = SymbolOf(c.symbol);
    const std::shared_ptr<const CurvePointGrid> grid = GridWith(c.cells);
    SymbolStampJob job(1, grid, symbol);
    std::shared_ptr<const CurveImage> stamped;
    QObject receiver;
    bool ended = false;
    const auto stamp = [&job, &stamped] {
      stamped = StampSymbols(*job.grid, job.symbol);
    };
    const auto handedOver = [&ended] { ended = true; };
    ASSERT_TRUE(StartBackgroundJob(job, &receiver, stamp, handedOver));
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 60'000));
    ASSERT_NE(stamped, nullptr);
    EXPECT_EQ(stamped->madeOn, job.thread->get_id())
        << "stamped on the job's thread";
    ASSERT_EQ(stamped->frame.columns, kColumns);
    ASSERT_EQ(stamped->frame.rows, kRows);
    const std::vector<unsigned char> expected = SymbolByCell(*grid, symbol);
    int differ = 0;
    int covered = 0;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const bool want = expected[std::size_t(row * kColumns + column)] != 0;
        EXPECT_EQ(stamped->Covers(column, row), want)
            << "pixel " << column << ", " << row;
        differ += stamped->Covers(column, row) != want ? 1 : 0;
        covered += want ? 1 : 0;
      }
    }
    EXPECT_EQ(differ, 0);
    const bool reachesTheBox =
        c.name != "margin cells out of reach" && c.name != "no cell";
    EXPECT_EQ(covered > 0, reachesTheBox)
        << "the case holds what it is meant to";
  }
}

} // namespace
