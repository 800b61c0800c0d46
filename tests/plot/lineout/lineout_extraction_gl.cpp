// The line-outs a window builds as its cross-hair moves, for every region
// model, driven through the contour graph's own picks.

#include "tests/plot/image_probes.h"
#include "tests/plot/lineout/lineout_fixture.h"

#include <QDir>

namespace {

using namespace didevod::test;

// Adds nothing to the fixture and gives these tests a suite name of their own. The order of calls
// matters: ShowRegion or ShowRegions sets plot, OpenWindow sets window and the graph pointers, and
// CrossHairAt returns after the curves are made. A move of the cross-hair rebuilds the line-outs,
// so Curves has to be read again after it.
class LineoutExtractionGL : public LineoutFixture {};

TEST_F(LineoutExtractionGL, RectilinearLineOutsThroughTheCrossHairCell)
{
    // R1 has x edges 0, 1, 2, 3 and y edges 0, 10, 20, and a cell's value is 10 * outer + inner.
    // The point (2.5, 15) falls in row 1, column 2, so the item must read kind 4, region 0, outer
    // 1, inner 2.
    ShowRegion(MakeR1());
    OpenWindow();
    CrossHairAt(2.5, 15);
    const SelectedItem& item = window->GetCrossHairItem();
    EXPECT_EQ((std::vector<int>{item.GetKind(), item.GetA(), item.GetB(), item.GetC()}),
              (std::vector<int>{4, 0, 1, 2}));
    const QList<VLineoutPlotData*> rows = Curves(horizontal);
    const QList<VLineoutPlotData*> columns = Curves(vertical);
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(columns.size(), 1);
    // The horizontal line-out has the position in x and the value in y. The vertical one swaps
    // them, so column 2 gives the points (2, 5) and (12, 15).
    ExpectPoints(rows[0], {0.5, 1.5, 2.5}, {10, 11, 12}, {{1, 0}, {1, 1}, {1, 2}});
    ExpectPoints(columns[0], {2, 12}, {5, 15}, {{0, 2}, {1, 2}});
    for (const VLineoutPlotData* curve : {rows[0], columns[0]}) {
        EXPECT_EQ(curve->GetColumn(curve->GetYColumnId())->GetName(), "Region 0");
        EXPECT_EQ(curve->GetName(), "");
        EXPECT_EQ(curve->GetRegionIndex(), 0);
    }
    // The value title belongs to axis 1 of the horizontal graph but to axis 0 of the vertical one;
    // the other axis takes the contour graph's title, Radius or Height.
    EXPECT_EQ(horizontal->GetActiveLayer()->GetAxisTitles().value(1), "Z Axis Value");
    EXPECT_EQ(horizontal->GetActiveLayer()->GetAxisTitles().value(0), "Radius");
    EXPECT_EQ(vertical->GetActiveLayer()->GetAxisTitles().value(0), "Z Axis Value");
    EXPECT_EQ(vertical->GetActiveLayer()->GetAxisTitles().value(1), "Height");
}

TEST_F(LineoutExtractionGL, PointsAndCellsMapOntoEachOtherOnlyWithinTheCurve)
{
    ShowRegion(MakeR1());
    OpenWindow();
    CrossHairAt(2.5, 15);
    const QList<VLineoutPlotData*> rows = Curves(horizontal);
    ASSERT_EQ(rows.size(), 1);
    const struct {
        int point;
        std::vector<int> cell;
    } points[] = {{0, {4, 0, 1, 0}}, {2, {4, 0, 1, 2}}, {3, {7, 7, 7, 7}}, {-1, {7, 7, 7, 7}}};
    for (const auto& p : points) {
        SelectedItem point;
        point.Set(3, rows[0]->GetId(), p.point);
        SelectedItem cell;
        // The 7s mark a cell that was not written: points 3 and -1 lie outside the curve's 0 to 2,
        // and for them GetCellOfPoint must leave the cell as it was.
        cell.Set(7, 7, 7, 7);
        rows[0]->GetCellOfPoint(point, cell);
        EXPECT_EQ((std::vector<int>{cell.GetKind(), cell.GetA(), cell.GetB(), cell.GetC()}), p.cell) << p.point;
    }
    // The curve is row 1 with columns 0 to 2. Cell (1, 1) is its point 1; (0, 1) lies in the other
    // row and (1, 3) is one column past the end, so both miss and the target's B reads -1.
    const struct {
        int outer, inner;
        bool found;
        int point;
    } cells[] = {{1, 1, true, 1}, {0, 1, false, -1}, {1, 3, false, -1}};
    for (const auto& c : cells) {
        SelectedItem cell;
        cell.Set(4, 0, c.outer, c.inner);
        SelectedItem target;
        target.Set(3, rows[0]->GetId());
        EXPECT_EQ(rows[0]->FindPointOfCell(target, cell), c.found);
        EXPECT_EQ(target.GetB(), c.point);
    }
}

TEST_F(LineoutExtractionGL, ARegionTheCrossHairIsNotInPicksItsRowAlongTheLine)
{
    std::vector<std::unique_ptr<RegionData>> regions;
    regions.push_back(MakeR1());
    // This grid joins R1 at x = 3 and has the same y edges. The last argument is added to the
    // values, so its row 1 reads 110, 111, 112.
    regions.push_back(MakeGrid({3, 4, 5, 6}, {0, 10, 20}, 100));
    ShowRegions(std::move(regions));
    OpenWindow();
    CrossHairAt(4.5, 15);
    EXPECT_EQ(window->GetCrossHairItem().GetA(), 1);
    const QList<VLineoutPlotData*> rows = Curves(horizontal);
    // The cross-hair is in region 1, yet the line y = 15 also crosses region 0, which gives a row
    // of its own. The curves come in region order.
    ASSERT_EQ(rows.size(), 2);
    ExpectPoints(rows[0], {0.5, 1.5, 2.5}, {10, 11, 12}, {{1, 0}, {1, 1}, {1, 2}});
    ExpectPoints(rows[1], {3.5, 4.5, 5.5}, {110, 111, 112}, {{1, 0}, {1, 1}, {1, 2}});
    // The vertical line through x = 4.5 misses region 0.
    const QList<VLineoutPlotData*> columns = Curves(vertical);
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns[0]->GetRegionIndex(), 1);
    ExpectPoints(columns[0], {101, 111}, {5, 15}, {{0, 1}, {1, 1}});
}

TEST_F(LineoutExtractionGL, ColumnAndRowRegionsGiveOneCurvePerRunOfCells)
{
    // The two cases mirror each other: R2 is picked along the horizontal line and R3 along the
    // vertical one. The picked line does not meet strips 3 and 4, so its cells fall into the runs
    // 0 to 2 and 5 to 6, and these must become two curves instead of one line drawn across the
    // gap.
    const struct {
        const char* what;
        bool columns;
        double x, y;
        // Runs along the picked line, then the strip through the cross-hair.
        std::vector<LineoutCells> runs;
        std::vector<double> stripX, stripY;
        LineoutCells strip;
    } cases[] = {
        {"kind 2", true, 1.5, 0.5, {{{0, 0}, {1, 0}, {2, 0}}, {{5, 0}, {6, 0}}}, {10, 11}, {0.5, 1.5},
         {{1, 0}, {1, 1}}},
        {"kind 3", false, 0.5, 1.5, {{{0, 0}, {1, 0}, {2, 0}}, {{5, 0}, {6, 0}}}, {0.5, 1.5}, {10, 11},
         {{1, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowRegion(c.columns ? MakeR2() : MakeR3());
        OpenWindow();
        CrossHairAt(c.x, c.y);
        const QList<VLineoutPlotData*> picked = Curves(c.columns ? horizontal : vertical);
        const QList<VLineoutPlotData*> strip = Curves(c.columns ? vertical : horizontal);
        ASSERT_EQ(picked.size(), int(c.runs.size()));
        for (std::size_t r = 0; r < c.runs.size(); ++r) {
            std::vector<double> along;
            std::vector<double> values;
            // The expected points follow from the indices: cell (5, 0) lies at 5.5 along the line
            // and has the value 50.
            for (const auto& [outer, inner] : c.runs[r]) {
                along.push_back(outer + 0.5);
                values.push_back(10.0 * outer + inner);
            }
            if (c.columns) {
                ExpectPoints(picked[int(r)], along, values, c.runs[r]);
            } else {
                ExpectPoints(picked[int(r)], values, along, c.runs[r]);
            }
        }
        ASSERT_EQ(strip.size(), 1);
        ExpectPoints(strip[0], c.stripX, c.stripY, c.strip);
        // The source graph is used again by the next case, so the window and the old plot must go
        // first, or the old region would still be in the layer. window is a QPointer and turns
        // null here, so TearDown does not delete it twice.
        delete window.data();
        source->GetActiveLayer()->RemovePlots(false, false, false, true, true, true, false);
    }
}

TEST_F(LineoutExtractionGL, ASingleCellColumnGivesASegmentBetweenItsEdges)
{
    ShowRegion(MakeR2());
    OpenWindow();
    CrossHairAt(3.5, 5.5);
    const QList<VLineoutPlotData*> columns = Curves(vertical);
    ASSERT_EQ(columns.size(), 1);
    // Cell (3, 0) spans y from 5 to 6 and is alone in its column. Its centre would be a single
    // point with no line to draw, so the curve runs from edge to edge at the value 30, and both
    // ends name the same cell.
    ExpectPoints(columns[0], {30, 30}, {5, 6}, {{3, 0}, {3, 0}});
}

TEST_F(LineoutExtractionGL, MeshGroupsThatDoNotTouchGiveSeparateSortedCurves)
{
    ShowRegion(MakeM1());
    OpenWindow();
    CrossHairAt(1.5, 0.5);
    const QList<VLineoutPlotData*> rows = Curves(horizontal);
    // M1's unit quads are numbered out of order along x: cells 3, 1, 5 touch from 0 to 3, cells 0,
    // 4 from 5 to 7, and cell 2 stands alone from 9 to 10. The curves follow the order of their
    // lowest cell, 0, 1, 2, and not their place on the line, while the points within a curve are
    // sorted by x. A mesh cell has one index, so its inner one is -1.
    ASSERT_EQ(rows.size(), 3);
    ExpectPoints(rows[0], {5.5, 6.5}, {100, 104}, {{0, -1}, {4, -1}});
    ExpectPoints(rows[1], {0.5, 1.5, 2.5}, {103, 101, 105}, {{3, -1}, {1, -1}, {5, -1}});
    ExpectPoints(rows[2], {9, 10}, {102, 102}, {{2, -1}, {2, -1}});
    const QList<VLineoutPlotData*> columns = Curves(vertical);
    ASSERT_EQ(columns.size(), 1);
    ExpectPoints(columns[0], {101, 101}, {0, 1}, {{1, -1}, {1, -1}});
}

TEST_F(LineoutExtractionGL, ACrossHairOutsideEveryRegionLeavesBothLineOutsEmptyWithTitles)
{
    // Two squares set corner to corner with a gap between them: the lines x = 1.5 and y = 1.5
    // cross neither, so no region can give a curve.
    std::vector<std::unique_ptr<RegionData>> regions;
    regions.push_back(MakeGrid({0, 1}, {0, 1}));
    regions.push_back(MakeGrid({2, 3}, {2, 3}));
    ShowRegions(std::move(regions));
    OpenWindow();
    CrossHairAt(2.5, 2.5);
    // A curve has to be there first, or the empty layers below would not show that the second move
    // cleared the old line-outs.
    ASSERT_EQ(Curves(horizontal).size(), 1);
    CrossHairAt(1.5, 1.5);
    EXPECT_TRUE(horizontal->GetActiveLayer()->IsEmpty());
    EXPECT_TRUE(vertical->GetActiveLayer()->IsEmpty());
    EXPECT_EQ(horizontal->GetActiveLayer()->GetAxisTitles().mid(0, 2), (QStringList{"Radius", "Z Axis Value"}));
    EXPECT_EQ(vertical->GetActiveLayer()->GetAxisTitles().mid(0, 2), (QStringList{"Z Axis Value", "Height"}));
}

TEST_F(LineoutExtractionGL, AutoRescaleRefitsTheValueAxisAndOffKeepsIt)
{
    for (const bool autoRescale : {true, false}) {
        SCOPED_TRACE(autoRescale ? "auto rescale" : "fixed");
        ShowRegion(MakeR1());
        OpenWindow();
        horizontal->GetAutoRescaleAction()->setChecked(autoRescale);
        vertical->GetAutoRescaleAction()->setChecked(autoRescale);
        // Row 0 holds 0, 1, 2 and row 1 holds 10, 11, 12. After the second move a refitted axis
        // must therefore start above 2 and no higher than 10.
        CrossHairAt(0.5, 5);
        const AxisData& rowAxis = horizontal->GetActiveLayer()->GetAxis(1)->GetAxisData();
        // Kept as plain numbers, since the next move may change the axis data behind the
        // reference.
        const double firstMin = rowAxis.GetMin();
        const double firstMax = rowAxis.GetMax();
        CrossHairAt(0.5, 15);
        const AxisData& after = horizontal->GetActiveLayer()->GetAxis(1)->GetAxisData();
        if (autoRescale) {
            EXPECT_LE(after.GetMin(), 10);
            EXPECT_GT(after.GetMin(), 2);
            EXPECT_GE(after.GetMax(), 12);
        } else {
            EXPECT_EQ(after.GetMin(), firstMin);
            EXPECT_EQ(after.GetMax(), firstMax);
        }
        // The position axes always follow the contour graph's.
        EXPECT_TRUE(horizontal->GetActiveLayer()->GetAxis(0)->GetAxisData().SharesWith(
            contour->GetActiveLayer()->GetAxis(0)->GetAxisData()));
        delete window.data();
        source->GetActiveLayer()->RemovePlots(false, false, false, true, true, true, false);
    }
}

TEST_F(LineoutExtractionGL, ALogarithmicContourPlotGivesLogarithmicValueAxes)
{
    // The shift of 1 raises the lowest value from 0 to 1, because zero has no logarithm.
    ShowRegion(MakeR1(1.0));
    ASSERT_TRUE(plot->SetLogScale(true));
    OpenWindow();
    // Two places are tried, since the value axes must still be logarithmic after a second rebuild.
    for (const auto& [x, y] : {std::pair{0.5, 5.0}, {2.5, 15.0}}) {
        CrossHairAt(x, y);
        EXPECT_TRUE(horizontal->GetActiveLayer()->GetAxis(1)->GetAxisData().IsLogarithmic());
        EXPECT_TRUE(vertical->GetActiveLayer()->GetAxis(0)->GetAxisData().IsLogarithmic());
    }
}

// 20,000 cells along one line: a select pass naming them would need 120,000
// entries of its buffer (6 a cell), which held 81,920; nothing limits a
// line-out's cells but the mesh.
TEST_F(LineoutExtractionGL, ALineThroughMoreCellsThanASelectPassCouldNameGivesItsWholeCurve)
{
    constexpr int kCells = 20000;
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < kCells; ++i) {
        corners.emplace_back(double(i), 0.0);
    }
    ShowRegion(MakeQuadMesh(corners));
    OpenWindow();
    // The middle of cell 10000. Thousands of cells share few pixels, so the cross-hair may land in
    // a nearby cell, but the horizontal curve depends on y alone.
    CrossHairAt(kCells / 2.0 + 0.5, 0.5);
    const QList<VLineoutPlotData*> rows = Curves(horizontal);
    ASSERT_EQ(rows.size(), 1);
    const std::vector<double> x = Values(rows[0]->GetXValues());
    const std::vector<double> y = Values(rows[0]->GetYValues());
    ASSERT_EQ(x.size(), std::size_t(kCells));
    // With the count already checked, the first, middle and last points are enough to show a curve
    // that is shifted or out of order.
    for (const std::size_t i : {std::size_t(0), std::size_t(kCells / 2), std::size_t(kCells - 1)}) {
        EXPECT_DOUBLE_EQ(x[i], double(i) + 0.5);
        EXPECT_DOUBLE_EQ(y[i], 100.0 + double(i));
    }
    EXPECT_EQ(messages.Texts().count("Crowded area.  Please expand to select."), 0);
}

TEST_F(LineoutExtractionGL, APickedLineOutPointIsMarkedInTheOtherGraphsAndReadOutOnce)
{
    ShowRegion(MakeR1());
    OpenWindow();
    CrossHairAt(2.5, 15);
    window->m_dataAction->trigger();
    const QList<VLineoutPlotData*> rows = Curves(horizontal);
    ASSERT_EQ(rows.size(), 1);
    // The third point of the row, (2.5, 12), is cell (1, 2).
    horizontal->GetSelectedItem().Set(3, rows[0]->GetId(), 2);
    // The pick set above names a curve and a point of it; this call passes it on, to the contour
    // graph as a cell and to the vertical graph as a point.
    EXPECT_TRUE(horizontal->ShowSelectedValue());
    const SelectedItem& cell = contour->GetSelectedItem();
    EXPECT_EQ((std::vector<int>{cell.GetKind(), cell.GetA(), cell.GetB(), cell.GetC()}),
              (std::vector<int>{4, 0, 1, 2}));
    const QList<VLineoutPlotData*> columns = Curves(vertical);
    ASSERT_EQ(columns.size(), 1);
    // Column 2 holds the cells (0, 2) and (1, 2), so the picked cell is point 1 there, although it
    // is point 2 of the row.
    const SelectedItem& point = vertical->GetSelectedItem();
    EXPECT_EQ((std::vector<int>{point.GetKind(), point.GetA(), point.GetB()}),
              (std::vector<int>{3, columns[0]->GetId(), 1}));
    EXPECT_EQ(window->textLabel1->text(), "x = 2.5, y = 15,  z = 12");
    EXPECT_TRUE(window->textLabel1Action->isVisible());
}

}  // namespace

namespace {

using namespace didevod::test;

TEST_F(LineoutExtractionGL, TheWindowDrawsTheProfilesBesideAndBelowThePlot)
{
    ShowRegion(MakeR1());
    OpenWindow();
    CrossHairAt(1.5, 15);
    QTest::qWait(100);
    const QImage shot = window->grab().toImage();
    // QImage::save does not create folders, so the path is made first. The checks below use the
    // images in memory and not the saved picture.
    QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
    shot.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/lineout_window.png"));
    // The profiles are drawn inside the graph areas of both line-out graphs.
    for (const VLineoutWidget* graph : {horizontal, vertical}) {
        // The graph's rectangle in the window's coordinates, as shot covers the whole window.
        const QRect area(graph->mapTo(window.data(), QPoint(0, 0)), graph->size());
        const QImage plots = const_cast<VLineoutWidget*>(graph)->GrabGraphImage();
        EXPECT_GT(InkInside(plots, plots.rect()), 0);
        EXPECT_GT(InkInside(shot, area), 0);
    }
}

}  // namespace
