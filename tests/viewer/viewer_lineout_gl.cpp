// Line-outs of an image or a disk drawn at a screen's resolution, and of a
// spectrum map, on a virtual X display where its graphs draw and pick with
// OpenGL: each gives every pixel or energy line of the file along its line
// with its own value, however coarse the cells that the graphs draw. A
// Data click and the cross-hair's steps on such an image or disk read the
// file's pixel under the pointer and cut none of the cells drawn into
// triangles.

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/detector_image_layout.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/lineout_plot_data.h"
#include "plot/lineout_widget.h"
#include "plot/lineout_window.h"
#include "plot/region_data.h"
#include "tests/plot/contour/triangles_held.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/known_value_image.h"
#include "tests/viewer/run_tree.h"
#include "tests/viewer/uneven_map.h"
#include "viewer/image_resolution.h"
#include "viewer/result_graphs.h"
#include "viewer/viewer_application.h"
#include "viewer/viewer_window.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace didevod::test {
namespace {

// The contour graph's pixel (y down) of a data point.
QPoint PixelOf(const VGLGraphWidget& graph, double x, double y)
{
    const VGraphLayer* layer = graph.GetActiveLayer();
    const double px =
        layer->NormalizedToPercent(layer->GetAxis(0), VGraphLayer::AxisDataToNormalized(layer->GetAxis(0), x));
    const double py =
        layer->NormalizedToPercent(layer->GetAxis(1), VGraphLayer::AxisDataToNormalized(layer->GetAxis(1), y));
    return QPoint(int(px * graph.width() / 100.0), int(graph.height() - py * graph.height() / 100.0));
}

const VLineoutPlotData* OnlyCurve(const VLineoutWidget& graph)
{
    const QList<int> ids = graph.GetActiveLayer()->GetPlotIds();
    return ids.size() == 1 ? qobject_cast<const VLineoutPlotData*>(graph.FindPlot(ids.front())) : nullptr;
}

// The points of the curve that are not the pixels' centres `along` with
// their values; -1 when the counts differ.
int WrongPoints(const std::vector<double>& centres, const std::vector<double>& values,
                const std::vector<double>& along, const std::vector<double>& expected)
{
    if (centres.size() != along.size() || values.size() != expected.size())
        return -1;
    int wrong = 0;
    for (std::size_t i = 0; i < along.size(); ++i)
        wrong += std::abs(centres[i] - along[i]) > 1e-12 || values[i] != expected[i];
    return wrong;
}

// The points of a line-out through a disk, at `across` on the other axis,
// that are not each the next pixel the line crosses, with that pixel's own
// value, in ascending order.
int WrongDiskPoints(const std::vector<double>& along, const std::vector<double>& values, bool horizontal,
                    double across, const DetectorImageGrid& fitted, const ImagePlaneFile& disk)
{
    int wrong = 0;
    int previous = -1;
    for (std::size_t i = 0; i < along.size(); ++i) {
        const ImagePlanePoint at = horizontal ? ImagePlanePoint{along[i], across} : ImagePlanePoint{across, along[i]};
        const int crossed = DiskPixelAt(fitted, at);
        wrong += crossed < 0 || crossed == previous || (i > 0 && !(along[i] > along[i - 1])) ||
                 values[i] != disk.values[0][std::size_t(crossed)];
        previous = crossed;
    }
    return wrong;
}

// The data point of the contour graph's cross-hair.
std::pair<double, double> CrossHairPoint(const VLineoutWidget& contour)
{
    double x = 0.0;
    double y = 0.0;
    const QPoint pixel = contour.GetCrossHairPixel();
    contour.GetActiveLayer()->PixelToData(pixel.x(), pixel.y(), &x, &y);
    return {x, y};
}

// Whether the window's cross-hair names a drawn cell of the plot that lies
// within the pick's box, 4 pixels round the cross-hair (and a pixel more,
// for where a pixel's corner and its middle differ).
bool PickedCellWithinPickBox(const VLineoutWindow& window, const VContourPlot& plot)
{
    const SelectedItem& item = window.GetCrossHairItem();
    const RegionData* drawn = item.GetKind() == 4 ? plot.DrawnRegions().value(item.GetA()) : nullptr;
    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0, value = 0.0;
    if (drawn == nullptr || !drawn->GetCellBounds(item, x0, x1, y0, y1, value))
        return false;
    const VLineoutWidget& contour = *window.GetContourGraph();
    const QPoint at = contour.GetCrossHairPixel();
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
    contour.GetActiveLayer()->PixelToData(at.x() - 3, at.y() + 3, &left, &bottom);
    contour.GetActiveLayer()->PixelToData(at.x() + 3, at.y() - 3, &right, &top);
    return std::max(x0, x1) >= left && std::min(x0, x1) <= right && std::max(y0, y1) >= bottom &&
           std::min(y0, y1) <= top;
}

// The graph shown, and its line-out window opened and shown.
VLineoutWindow* OpenLineoutWindow(VGLGraphWidget* graph, VContourPlot* plot)
{
    graph->GetToolBarContour()->DoLineOut();
    VLineoutWindow* window = VLineoutWindow::FindWindowOf(plot);
    if (window == nullptr)
        return nullptr;
    window->resize(700, 600);
    if (!QTest::qWaitForWindowExposed(window))
        return window;
    QTest::qWait(100);
    if (!QTest::qWaitFor([window] { return !window->IsHoldingGraphScenes(); }))
        return window;
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(graph);
    return window;
}

// A graph of one contour plot shown at 600 x 600 pixels, drawn cut for the
// screen, with its line-out window open.
class ShownLineouts : public testing::Test {
protected:
    void ShowWithLineouts(VGLGraphWidget* shown)
    {
        graph.reset(shown);
        graph->resize(600, 600);
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
        QCoreApplication::processEvents();
        WaitUntilCutAtSeenResolution(graph.get());
        plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
        ASSERT_NE(plot, nullptr);
        window.reset(OpenLineoutWindow(graph.get(), plot));
        ASSERT_NE(window, nullptr);
        contour = window->GetContourGraph();
    }

    // The cross-hair placed at the data point, then stepped right and down
    // a screen pixel each, as the window's buttons step it, and painted.
    void StepCrossHairFrom(double x, double y)
    {
        contour->PlaceCrossHair(PixelOf(*contour, x, y));
        for (const char* step : {"Move Right", "Move Down"})
            if (auto* button = window->findChild<QToolButton*>(QString::fromLatin1(step)))
                button->click();
        contour->grabFramebuffer();
    }

    // A click at the data point of the view's graph in the "Data" mode of
    // its layer tool bar, and the paint that marks the cell: the read-out's
    // x, y and z; none when nothing was read.
    std::optional<std::array<double, 3>> DataClickAt(double x, double y)
    {
        auto* data = graph->GetToolBarLayer()->findChild<QToolButton*>(QStringLiteral("Data"));
        if (data == nullptr)
            return std::nullopt;
        data->click();
        QSignalSpy readOut(graph.get(), &VGLGraphWidget::DataValueSelected);
        QTest::mouseClick(graph.get(), Qt::LeftButton, {}, PixelOf(*graph, x, y));
        graph->grabFramebuffer();
        if (readOut.size() != 1)
            return std::nullopt;
        return std::array{readOut[0][0].toDouble(), readOut[0][1].toDouble(), readOut[0][2].toDouble()};
    }

    std::unique_ptr<VGLGraphWidget> graph;
    VContourPlot* plot = nullptr;
    std::unique_ptr<VLineoutWindow> window;
    VLineoutWidget* contour = nullptr;
};

// The known gradient image with its hot pixel.
class ViewerCutImageLineouts : public ShownLineouts {
protected:
    void SetUp() override
    {
        PlotTestApplication();
        QString problem;
        const std::optional<CellGrid> cells = RectangleImageCells(GradientImage(&known), 0, &problem);
        ASSERT_TRUE(cells) << problem.toStdString();
        ASSERT_NO_FATAL_FAILURE(ShowWithLineouts(
            MakeCellContourGraph(nullptr, {QStringLiteral("Image"), QStringLiteral("x"), QStringLiteral("y")},
                                 *cells, QStringLiteral("Intensity"), false)));
        ASSERT_LT(plot->DrawnRegions().front()->GetColumnCount(), kSide)
            << "the image is drawn at a screen's resolution";
    }

    KnownGrid known;
};

TEST_F(ViewerCutImageLineouts, ALineOutThroughAnImageDrawnAtScreenResolutionGivesEveryPixelOnItsLine)
{
    contour->PlaceCrossHair(PixelOf(*contour, known.xs[known.hotColumn], known.ys[known.hotRow]));
    const VLineoutPlotData* row = OnlyCurve(*window->GetHorizontalGraph());
    const VLineoutPlotData* column = OnlyCurve(*window->GetVerticalGraph());
    ASSERT_NE(row, nullptr);
    ASSERT_NE(column, nullptr);
    // The cross-hair stands within a screen pixel, some 2.5 of the image,
    // of the hot pixel.
    const auto nearest = [](const std::vector<double>& centres, double at) {
        return std::size_t(std::lower_bound(centres.begin(), centres.end(), at) - centres.begin());
    };
    const std::vector<double>& rowX = row->GetXValues().Values();
    const std::vector<double>& columnY = column->GetYValues().Values();
    ASSERT_FALSE(rowX.empty());
    ASSERT_FALSE(columnY.empty());
    double crossX = 0.0;
    double crossY = 0.0;
    const QPoint pixel = contour->GetCrossHairPixel();
    contour->GetActiveLayer()->PixelToData(pixel.x(), pixel.y(), &crossX, &crossY);
    const std::size_t rowIndex = std::min(nearest(known.ys, crossY - kSpacing / 2), std::size_t{kSide - 1});
    const std::size_t columnIndex = std::min(nearest(known.xs, crossX - kSpacing / 2), std::size_t{kSide - 1});
    std::vector<double> rowValues;
    std::vector<double> columnValues;
    for (std::size_t i = 0; i < std::size_t{kSide}; ++i) {
        rowValues.push_back(known.At(i, rowIndex));
        columnValues.push_back(known.At(columnIndex, i));
    }
    EXPECT_EQ(WrongPoints(rowX, row->GetYValues().Values(), known.xs, rowValues), 0);
    EXPECT_EQ(WrongPoints(columnY, column->GetXValues().Values(), known.ys, columnValues), 0);
    EXPECT_LE(std::abs(int(rowIndex) - int(known.hotRow)), 4);
    EXPECT_LE(std::abs(int(columnIndex) - int(known.hotColumn)), 4);
}

// Cross-hair steps and a Data click near the hot pixel: the click reads the
// file's pixel under the pointer, at its position, with its own value; no
// cell drawn is cut into triangles for a pick or a paint.
TEST_F(ViewerCutImageLineouts, ACrossHairStepAndADataClickReadThePixelWithoutCuttingAnyCellIntoTriangles)
{
    const double hotX = known.xs[known.hotColumn];
    const double hotY = known.ys[known.hotRow];
    StepCrossHairFrom(hotX, hotY);
    const std::optional<std::array<double, 3>> read = DataClickAt(hotX, hotY);
    ASSERT_TRUE(read);
    const auto column = std::size_t(std::find(known.xs.begin(), known.xs.end(), (*read)[0]) - known.xs.begin());
    const auto row = std::size_t(std::find(known.ys.begin(), known.ys.end(), (*read)[1]) - known.ys.begin());
    ASSERT_LT(column, known.xs.size()) << "x is a pixel's own";
    ASSERT_LT(row, known.ys.size()) << "y is a pixel's own";
    EXPECT_EQ((*read)[2], known.At(column, row));
    // Within a screen pixel, some 2.5 of the image, of the hot pixel.
    EXPECT_LE(std::abs(int(column) - int(known.hotColumn)), 3);
    EXPECT_LE(std::abs(int(row) - int(known.hotRow)), 3);
    EXPECT_EQ(TrianglesHeld(*plot), 0u);
}

// A disk of 1001 x 1000 pixels of known values.
class ViewerDiskLineouts : public ShownLineouts {
protected:
    static constexpr int kRadii = 1001;
    static constexpr double kRing = 1e-3;

    void SetUp() override
    {
        PlotTestApplication();
        QString problem;
        const std::optional<MeshCells> cells = DiskImageCells(disk, 0, &problem);
        ASSERT_TRUE(cells) << problem.toStdString();
        ASSERT_NE(cells->disk, nullptr) << "the disk is drawn at a screen's resolution";
        fitted = cells->pixels->grid;
        ASSERT_NO_FATAL_FAILURE(ShowWithLineouts(
            MakeMeshContourGraph(nullptr, {QStringLiteral("Disk"), QStringLiteral("x"), QStringLiteral("y")},
                                 *cells, QStringLiteral("Intensity"))));
    }

    const ImagePlaneFile disk = KnownValueDisk(kRadii, 1000, kRing);
    DetectorImageGrid fitted;
};

// A disk of 1001 x 1000 pixels, drawn cut for the screen: each line through
// the cross-hair gives the file's pixels it crosses, from rim to rim, each
// with its own value at a place within it, and the hot ring where the file
// puts it, once on either side of the centre.
TEST_F(ViewerDiskLineouts, ALineOutThroughADiskDrawnAtScreenResolutionGivesEveryPixelItCrosses)
{
    contour->PlaceCrossHair(PixelOf(*contour, 0.3, 0.2));
    double crossX = 0.0;
    double crossY = 0.0;
    const QPoint pixel = contour->GetCrossHairPixel();
    contour->GetActiveLayer()->PixelToData(pixel.x(), pixel.y(), &crossX, &crossY);

    const double rim = (kRadii - 0.5) * kRing;
    const int hotRing = kRadii * 2 / 3;
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "the row" : "the column");
        const VLineoutPlotData* curve = OnlyCurve(horizontal ? *window->GetHorizontalGraph() : *window->GetVerticalGraph());
        ASSERT_NE(curve, nullptr);
        const std::vector<double>& along = (horizontal ? curve->GetXValues() : curve->GetYValues()).Values();
        const std::vector<double>& values = (horizontal ? curve->GetYValues() : curve->GetXValues()).Values();
        ASSERT_EQ(along.size(), values.size());
        const double across = horizontal ? crossY : crossX;
        const double halfChord = std::sqrt(rim * rim - across * across);
        // Every ring from the one the line touches out to the rim, twice.
        const int innermost = int(std::lround(std::abs(across) / kRing));
        EXPECT_GE(int(along.size()), 2 * (kRadii - 1 - innermost));
        ASSERT_FALSE(along.empty());
        EXPECT_LT(along.front() + halfChord, kRing);
        EXPECT_LT(halfChord - along.back(), kRing);
        EXPECT_EQ(WrongDiskPoints(along, values, horizontal, across, fitted, disk), 0);
        int hotBefore = 0;  // the centre
        int hotAfter = 0;
        for (std::size_t i = 0; i < along.size(); ++i) {
            const ImagePlanePoint at = horizontal ? ImagePlanePoint{along[i], across} : ImagePlanePoint{across, along[i]};
            const bool hot = values[i] == kHot && std::lround(std::hypot(at.x, at.y) / kRing) == hotRing;
            (along[i] < 0.0 ? hotBefore : hotAfter) += hot;
        }
        EXPECT_GE(hotBefore, 1) << "the hot ring before the centre";
        EXPECT_GE(hotAfter, 1) << "the hot ring after the centre";
    }
}

// The same on the disk, away from its centre.
TEST_F(ViewerDiskLineouts, ACrossHairStepAndADataClickReadThePixelWithoutCuttingAnyCellIntoTriangles)
{
    StepCrossHairFrom(0.3, 0.2);
    const std::optional<std::array<double, 3>> read = DataClickAt(0.3, 0.2);
    ASSERT_TRUE(read);
    const int pixel = DiskPixelAt(fitted, {(*read)[0], (*read)[1]});
    ASSERT_GE(pixel, 0);
    const ImagePlanePoint centre = NominalPixelCentre(fitted, pixel);
    EXPECT_EQ((*read)[0], centre.x) << "the pixel's own position";
    EXPECT_EQ((*read)[1], centre.y);
    EXPECT_EQ((*read)[2], disk.values[0][std::size_t(pixel)]);
    EXPECT_LT(std::hypot((*read)[0] - 0.3, (*read)[1] - 0.2), 4 * kRing);
    EXPECT_EQ(TrianglesHeld(*plot), 0u);
}

// The cross-hair at each corner of an image drawn cut for the screen, a
// pixel and a half of the screen inside: the pick names a drawn cell within
// its box, and the line-outs hand on the file's first or last row and
// column, every pixel with its own value.
TEST_F(ViewerCutImageLineouts, AtEachCornerOfAnImageDrawnAtScreenResolutionTheLineOutsAreTheFilesEdgeRowAndColumn)
{

    const double left = known.xs.front() - kSpacing / 2;
    const double right = known.xs.back() + kSpacing / 2;
    const double bottom = known.ys.front() - kSpacing / 2;
    const double top = known.ys.back() + kSpacing / 2;
    const double screenPixel = (right - left) / (PixelOf(*contour, right, 0).x() - PixelOf(*contour, left, 0).x());
    // Image pixels from the cross-hair to the edge: a screen pixel and a half, and one for rounding.
    const auto edgeRows = std::size_t(std::ceil(2.5 * screenPixel / kSpacing));
    for (const bool lastColumn : {false, true}) {
        for (const bool lastRow : {false, true}) {
            SCOPED_TRACE(testing::Message() << (lastColumn ? "last" : "first") << " column, "
                                            << (lastRow ? "last" : "first") << " row");
            const double x = lastColumn ? right - 1.5 * screenPixel : left + 1.5 * screenPixel;
            const double y = lastRow ? top - 1.5 * screenPixel : bottom + 1.5 * screenPixel;
            contour->PlaceCrossHair(PixelOf(*contour, x, y));
            const auto [crossX, crossY] = CrossHairPoint(*contour);
            ASSERT_TRUE(crossX > left && crossX < right && crossY > bottom && crossY < top);
            const auto column = std::size_t((crossX - left) / kSpacing);
            const auto row = std::size_t((crossY - bottom) / kSpacing);
            EXPECT_LT(lastColumn ? kSide - 1 - column : column, edgeRows);
            EXPECT_LT(lastRow ? kSide - 1 - row : row, edgeRows);
            std::vector<double> rowValues;
            std::vector<double> columnValues;
            for (std::size_t i = 0; i < std::size_t{kSide}; ++i) {
                rowValues.push_back(known.At(i, row));
                columnValues.push_back(known.At(column, i));
            }
            const VLineoutPlotData* rowCurve = OnlyCurve(*window->GetHorizontalGraph());
            const VLineoutPlotData* columnCurve = OnlyCurve(*window->GetVerticalGraph());
            ASSERT_NE(rowCurve, nullptr);
            ASSERT_NE(columnCurve, nullptr);
            EXPECT_EQ(WrongPoints(rowCurve->GetXValues().Values(), rowCurve->GetYValues().Values(), known.xs, rowValues),
                      0);
            EXPECT_EQ(WrongPoints(columnCurve->GetYValues().Values(), columnCurve->GetXValues().Values(), known.ys,
                                  columnValues),
                      0);
            EXPECT_TRUE(PickedCellWithinPickBox(*window, *plot));
        }
    }
}

// The cross-hair at the rim of a disk drawn cut for the screen, on either
// side of either axis, a pixel and a half of the screen inside: the pick
// names a drawn piece within its box, and each line-out hands on the pixels
// its line crosses, from rim to rim.
TEST_F(ViewerDiskLineouts, AtTheRimOfADiskDrawnAtScreenResolutionTheLineOutsReachTheRim)
{

    const double rim = (kRadii - 0.5) * kRing;
    const double screenPixel = 2 * rim / (PixelOf(*contour, rim, 0).x() - PixelOf(*contour, -rim, 0).x());
    const double inside = rim - 1.5 * screenPixel;
    const struct {
        double x, y;
    } points[] = {{inside, 0.0}, {-inside, 0.0}, {0.0, inside}, {0.0, -inside}};
    for (const auto& point : points) {
        SCOPED_TRACE(testing::Message() << "at (" << point.x << ", " << point.y << ")");
        contour->PlaceCrossHair(PixelOf(*contour, point.x, point.y));
        const auto [crossX, crossY] = CrossHairPoint(*contour);
        ASSERT_LT(std::hypot(crossX, crossY), rim);
        for (const bool horizontal : {true, false}) {
            SCOPED_TRACE(horizontal ? "the row" : "the column");
            const VLineoutPlotData* curve =
                OnlyCurve(horizontal ? *window->GetHorizontalGraph() : *window->GetVerticalGraph());
            ASSERT_NE(curve, nullptr);
            const std::vector<double>& along = (horizontal ? curve->GetXValues() : curve->GetYValues()).Values();
            const std::vector<double>& values = (horizontal ? curve->GetYValues() : curve->GetXValues()).Values();
            ASSERT_EQ(along.size(), values.size());
            ASSERT_FALSE(along.empty());
            const double across = horizontal ? crossY : crossX;
            // The first and the last point in the outermost ring, on either side.
            for (const double end : {along.front(), along.back()}) {
                EXPECT_GT(std::hypot(end, across), rim - kRing);
                EXPECT_LT(std::hypot(end, across), rim);
            }
            EXPECT_LT(along.front(), 0.0);
            EXPECT_GT(along.back(), 0.0);
            EXPECT_EQ(WrongDiskPoints(along, values, horizontal, across, fitted, disk), 0);
        }
        EXPECT_TRUE(PickedCellWithinPickBox(*window, *plot));
    }
}

// Maps whose energies are spaced unevenly, some given on two lines, as the
// viewer's window shows them, one drawn at a screen's resolution and one in
// full, the cross-hair on an energy given twice: the line along the strip
// gives every energy line of the file, at the file's energy with the
// strip's value, and the line across the energy every strip of one of the
// file's lines near it.
TEST(ViewerMapLineouts, ALineOutThroughAMapGivesTheFilesEnergiesAndEveryLine)
{
    PlotTestApplication();
    PrepareViewerApplication();
    const TempDir place;
    const std::filesystem::path run = RunWithUnevenMaps(place.path());
    ASSERT_FALSE(run.empty());
    ViewerWindow window;
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.OpenRun(Q(run)));
    window.WaitUntilStepsRead();
    const struct {
        const char* label;
        const char* extension;
    } maps[] = {{"Space-resolved spectrum, horizontal strips", ".srh"},
                {"Space-resolved spectrum, vertical strips", ".srv"}};
    for (const auto& map : maps) {
        SCOPED_TRACE(map.extension);
        const ResolvedSpectrum file = MapOfFile(StepFile(run, 1, map.extension));
        const std::vector<double>& energies = file.energies;
        const auto twice = std::adjacent_find(energies.begin() + std::ptrdiff_t(energies.size() / 2), energies.end());
        ASSERT_NE(twice, energies.end());
        ShowEntry(window, Child(Top(*window.RunTree(), QStringLiteral("t0001")), QString::fromLatin1(map.label)));
        VGLGraphWidget* graph = window.CurrentGraph();
        ASSERT_NE(graph, nullptr);
        auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
        ASSERT_NE(plot, nullptr);
        const std::unique_ptr<VLineoutWindow> lineouts(OpenLineoutWindow(graph, plot));
        ASSERT_NE(lineouts, nullptr);
        VLineoutWidget* contour = lineouts->GetContourGraph();
        const std::size_t strip = file.positions.size() / 2;
        contour->PlaceCrossHair(PixelOf(*contour, *twice, file.positions[strip]));
        double crossX = 0.0;
        double crossY = 0.0;
        const QPoint pixel = contour->GetCrossHairPixel();
        contour->GetActiveLayer()->PixelToData(pixel.x(), pixel.y(), &crossX, &crossY);
        ASSERT_NEAR(crossY, file.positions[strip], 0.25 * (file.positions[1] - file.positions[0]));

        const VLineoutPlotData* along = OnlyCurve(*lineouts->GetHorizontalGraph());
        ASSERT_NE(along, nullptr);
        std::vector<double> stripValues;
        for (std::size_t e = 0; e < energies.size(); ++e)
            stripValues.push_back(file.Value(e, strip));
        EXPECT_EQ(WrongPoints(along->GetXValues().Values(), along->GetYValues().Values(), energies, stripValues), 0);

        const VLineoutPlotData* across = OnlyCurve(*lineouts->GetVerticalGraph());
        ASSERT_NE(across, nullptr);
        const std::vector<double>& acrossValues = across->GetXValues().Values();
        std::size_t line = 0;
        const auto lineValues = [&file](std::size_t e) {
            return std::vector<double>(file.values.begin() + std::ptrdiff_t(e * file.positions.size()),
                                       file.values.begin() + std::ptrdiff_t((e + 1) * file.positions.size()));
        };
        while (line < energies.size() && lineValues(line) != acrossValues)
            ++line;
        ASSERT_LT(line, energies.size()) << "the values of one of the file's lines";
        EXPECT_NEAR(energies[line], crossX, 0.02 * crossX);
        EXPECT_EQ(across->GetYValues().Values(), file.positions);
    }
}

}  // namespace
}  // namespace didevod::test
