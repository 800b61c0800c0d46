// Contour plots on screen: cell colours at known pixels, smooth shading,
// picking by cell, the read-out and the marked cell.

#include "plot/axis.h"
#include "plot/color_bar.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/detector_image_layout.h"
#include "plot/graph_layer.h"
#include "plot/region_data.h"
#include "plot/selected_item.h"
#include "tests/plot/contour/contour_fixtures.h"
#include "tests/plot/contour/triangles_held.h"
#include "tests/plot/odd_cells.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QDir>
#include <QSignalSpy>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <set>

namespace {

using namespace didevod::test;

bool IsCyan(QRgb pixel)
{
    return qRed(pixel) < 60 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

void ExpectPixel(const QImage& image, int x, int y, const QColor& expected, int tolerance)
{
    const QColor pixel = image.pixelColor(x, y);
    EXPECT_NEAR(pixel.red(), expected.red(), tolerance) << "at (" << x << ", " << y << ")";
    EXPECT_NEAR(pixel.green(), expected.green(), tolerance) << "at (" << x << ", " << y << ")";
    EXPECT_NEAR(pixel.blue(), expected.blue(), tolerance) << "at (" << x << ", " << y << ")";
}

// A 400 x 400 graph with one contour layer; the axes box spans pixels x 60
// to 340 and y 40 to 320 (from the top) once the axes fit the plot.
class ContourDrawing : public ::testing::Test {
protected:
    void Show(const RegionData::Arrays& x, const RegionData::Arrays& y, const RegionData::Arrays& cells,
              const RegionData::Arrays& nodes, unsigned shading, bool mesh)
    {
        auto* set = new ContourDataSet(graph.get(), QString(), QString());
        set->SetName("cells", false);
        set->AddRegion(new RegionData(x, y, cells, nodes, 0));
        ShowPlotOf(set, false, shading, mesh);
    }

    // A plot of the set, in or out of split mode, on the shown graph; its
    // one region laid out as a disk's pieces when a raster is given.
    void ShowPlotOf(ContourDataSet* set, bool split, unsigned shading, bool mesh,
                    std::shared_ptr<const DiskCellRaster> raster = nullptr)
    {
        plot = new VContourPlot(set, "Default", graph.get(), split);
        plot->SetShadeModel(shading);
        plot->SetMeshShown(mesh);
        plot->SetDiskRaster(std::move(raster));
        graph->resize(kGraphPixels, kGraphPixels);
        graph->GetActiveLayer()->AddContourPlot(plot, false, false, false);
        graph->GetActiveLayer()->RescaleVisible();
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    }

    // Three cells side by side over x 0 to 3, values 0, 0.5 and 1.
    void ShowThreeCells(bool mesh)
    {
        Show({DoubleArray{0, 1, 2, 3}}, {DoubleArray{0, 1}}, {DoubleArray{0, 0.5, 1}},
             {DoubleArray{0, 0.25, 0.75, 1, 0, 0.25, 0.75, 1}}, VContourPlot::kFlat, mesh);
    }

    QImage Grab() const { return graph->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    VGraphLayer* Layer() const { return graph->GetActiveLayer(); }

    // The widget pixel of a data point of the layer.
    QPoint PixelOf(double x, double y) const
    {
        const VAxis* xAxis = Layer()->GetAxis(0);
        const VAxis* yAxis = Layer()->GetAxis(1);
        const double px = Layer()->NormalizedToPercent(xAxis, VGraphLayer::AxisDataToNormalized(xAxis, x));
        const double py = Layer()->NormalizedToPercent(yAxis, VGraphLayer::AxisDataToNormalized(yAxis, y));
        return QPoint(int(px * graph->width() / 100.0), int(graph->height() - py * graph->height() / 100.0));
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 4, "contours");
    VContourPlot* plot = nullptr;
};

TEST_F(ContourDrawing, PicksNameTheCellDrawnUnderThePointerEvenForConcaveAndSelfCrossingCells)
{
    auto* set = new ContourDataSet(graph.get(), QString(), QString());
    set->SetName("odd cells", false);
    set->AddRegion(MakeOddCellsRegion(false));
    ShowPlotOf(set, false, VContourPlot::kFlat, false);
    for (int axis = 0; axis < 2; ++axis) {
        Layer()->GetAxis(axis)->SetAxisShown(false);
    }
    graph->SetCursorMode(0);
    const QImage image = Grab();
    QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
    image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/plot_contour_odd_cells.png"));
    const auto pick = [this](const QPoint& at) {
        graph->SetPickPoint(at);
        graph->PickAtCursor();
        return graph->GetSelectedItem();
    };
    const std::array<int, 4> seen = ExpectPicksMatchPicture(image, QRect(60, 40, 281, 281), 4, 5, pick);
    for (int shown = 0; shown < 4; ++shown) {
        EXPECT_GT(seen[std::size_t(shown)], 0) << "no sample showed " << shown;
    }
    // Where the self-crossing cell's edges fold back and in the L's notch,
    // nothing is drawn and nothing is picked.
    for (const auto& [x, y] : {std::pair{1.0, 1.5}, std::pair{9.0, 1.2}}) {
        const QPoint at = PixelOf(x, y);
        EXPECT_EQ(OddCellShown(image.pixel(at)), kBackground) << x << ", " << y;
        EXPECT_NE(pick(at).GetKind(), 4) << x << ", " << y;
    }
}

TEST_F(ContourDrawing, FlatCellsTakeTheirMapColours)
{
    ShowThreeCells(false);
    const QImage image = Grab();
    QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
    image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/plot_render_contour.png"));
    ExpectPixel(image, 107, 180, QColor(0, 0, 255), 2);
    ExpectPixel(image, 200, 180, QColor(0, 255, 0), 2);
    ExpectPixel(image, 293, 180, QColor(255, 0, 0), 2);
}

TEST_F(ContourDrawing, SmoothShadingInterpolatesNodeColours)
{
    const ContourFixture grid("grid_3x2.txt");
    Show({grid.Doubles("x")}, {grid.Doubles("y")}, {grid.Doubles("cells")}, {grid.Doubles("values")},
         VContourPlot::kSmooth, false);
    float expected[4];
    const double t = 0.25;
    GetColorBar(0)->MapValues(&t, 1, expected, false);
    const QColor colour = QColor::fromRgbF(expected[0], expected[1], expected[2]);
    // Node (1, 0) sits at the middle of the box's lower edge.
    ExpectPixel(Grab(), 202, 317, colour, 8);
}

TEST_F(ContourDrawing, APressPicksTheCellAndTheReadOutShowsItsCentreAndValue)
{
    ShowThreeCells(true);
    graph->SetCursorMode(0);
    PressAt(graph.get(), QPoint(293, 180));
    ReleaseAt(graph.get(), QPoint(293, 180));
    const SelectedItem& item = graph->GetSelectedItem();
    EXPECT_EQ(item.GetKind(), 4);
    EXPECT_EQ(item.GetA(), 0);
    EXPECT_EQ(item.GetB(), 0);
    EXPECT_EQ(item.GetC(), 2);

    graph->SetCursorMode(3);
    QSignalSpy readOut(graph.get(), &VGLGraphWidget::DataValueSelected);
    PressAt(graph.get(), QPoint(293, 180));
    ReleaseAt(graph.get(), QPoint(293, 180));
    ASSERT_EQ(readOut.size(), 1);
    EXPECT_DOUBLE_EQ(readOut.first().at(0).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(readOut.first().at(1).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(readOut.first().at(2).toDouble(), 1.0);
}

// A contour whose cells stand for finer ones (an image drawn at a screen's
// resolution) reads the finer cell under the picked point, not the drawn
// cell's centre and value; where its reader finds none, the drawn cell's.
TEST_F(ContourDrawing, APickedCellThatStandsForFinerOnesReadsTheFinerOneUnderThePoint)
{
    ShowThreeCells(true);
    // Finer cells a tenth wide, each the value of its own tenth.
    plot->SetPointReader([](double x, double y, double* cellX, double* cellY, double* value) {
        if (x > 2.5)
            return false;
        *cellX = (std::floor(x * 10) + 0.5) / 10;
        *cellY = y;
        *value = std::floor(x * 10);
        return true;
    });
    graph->SetCursorMode(3);
    QSignalSpy readOut(graph.get(), &VGLGraphWidget::DataValueSelected);
    for (const double x : {0.33, 2.27, 2.75}) {
        const QPoint at = PixelOf(x, 0.5);
        PressAt(graph.get(), at);
        ReleaseAt(graph.get(), at);
    }
    ASSERT_EQ(readOut.size(), 3);
    // The point a pixel gives lies within a pixel of where it was asked.
    EXPECT_DOUBLE_EQ(readOut[0].at(0).toDouble(), 0.35);
    EXPECT_DOUBLE_EQ(readOut[0].at(2).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(readOut[1].at(0).toDouble(), 2.25);
    EXPECT_DOUBLE_EQ(readOut[1].at(2).toDouble(), 22.0);
    EXPECT_DOUBLE_EQ(readOut[2].at(0).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(readOut[2].at(2).toDouble(), 1.0);
}

TEST_F(ContourDrawing, TheMarkedCellIsOutlinedInCyanAboveTheMeshAndTheLineWidthComesBack)
{
    ShowThreeCells(true);
    graph->SetCursorMode(3);
    PressAt(graph.get(), QPoint(200, 180));
    ReleaseAt(graph.get(), QPoint(200, 180));
    const QImage image = Grab();
    // The middle cell's left and right edges (x = 1 and 2) run through pixel
    // columns 153 and 247; its other neighbours' edges stay uncoloured.
    EXPECT_TRUE(AnyNear(image, 153, 180, 2, IsCyan));
    EXPECT_TRUE(AnyNear(image, 247, 180, 2, IsCyan));
    EXPECT_FALSE(AnyNear(image, 107, 180, 20, IsCyan));

    graph->makeCurrent();
    glLineWidth(3.0f);
    plot->Draw(graph.get(), kDrawRender, true, false);
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 3.0f);
    graph->doneCurrent();
}

// Split mode over x 0 to 3: node values 1, 1, 0, 0 at x = 0 ... 3 in the
// main list (three cells), and two cells split at x = 1.5 with the values 0
// and 1 in the cell list.
TEST_F(ContourDrawing, SplitModeDrawsPicksAndReadsTheCellListUnderFlatShadingOnly)
{
    auto* set = new ContourDataSet(graph.get(), QString(), QString());
    set->AddRegion(new RegionData({DoubleArray{0, 1, 2, 3}}, {DoubleArray{0, 1}}, {DoubleArray{1, 0.5, 0}},
                                  {DoubleArray{1, 1, 0, 0, 1, 1, 0, 0}}, 0));
    set->AddCellRegion(new RegionData({DoubleArray{0, 1.5, 3}}, {DoubleArray{0, 1}}, {DoubleArray{0, 1}},
                                      {DoubleArray{0, 0.5, 1, 0, 0.5, 1}}, 2));
    ShowPlotOf(set, true, VContourPlot::kSmooth, false);

    struct Case {
        unsigned shading;
        QColor left, right;  // at x = 0.5 and x = 2.5
        int column;          // of the cell picked at x = 2.5
        double centre;       // its centre's x
        double value;
    };
    const Case cases[] = {
        {VContourPlot::kFlat, QColor(0, 0, 255), QColor(255, 0, 0), 1, 2.25, 1.0},
        {VContourPlot::kSmooth, QColor(255, 0, 0), QColor(0, 0, 255), 2, 2.5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shading == VContourPlot::kFlat ? "flat" : "smooth");
        plot->SetShadeModel(c.shading);
        graph->update();
        const QImage image = Grab();
        ExpectPixel(image, 107, 180, c.left, 2);
        ExpectPixel(image, 293, 180, c.right, 2);

        graph->SetCursorMode(0);
        PressAt(graph.get(), QPoint(293, 180));
        ReleaseAt(graph.get(), QPoint(293, 180));
        EXPECT_EQ(graph->GetSelectedItem().GetKind(), 4);
        EXPECT_EQ(graph->GetSelectedItem().GetC(), c.column);

        graph->SetCursorMode(3);
        QSignalSpy readOut(graph.get(), &VGLGraphWidget::DataValueSelected);
        PressAt(graph.get(), QPoint(293, 180));
        ReleaseAt(graph.get(), QPoint(293, 180));
        ASSERT_EQ(readOut.size(), 1);
        EXPECT_DOUBLE_EQ(readOut.first().at(0).toDouble(), c.centre);
        EXPECT_DOUBLE_EQ(readOut.first().at(2).toDouble(), c.value);
    }
}

// Cells of a grid of even and uneven columns and rows: edges, values
// (row after row) and their corners as a mesh's nodes and connectivity.
struct GridCells {
    std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8, 8.5, 9.5, 11.5, 15.5, 23.5};
    std::vector<double> y{0, 1, 2, 3, 4, 6.5};
    std::vector<double> values;

    GridCells()
    {
        for (std::size_t j = 0; j + 1 < y.size(); ++j)
            for (std::size_t i = 0; i + 1 < x.size(); ++i)
                values.push_back(double((i * 7 + j * 3) % 11) / 10);
    }
    std::size_t Columns() const { return x.size() - 1; }

    RegionData* AsGrid() const
    {
        return new RegionData({DoubleArray(x)}, {DoubleArray(y)}, {DoubleArray(values)},
                              {DoubleArray(std::vector<double>(x.size() * y.size(), 0.0))}, 0);
    }
    RegionData* AsMesh() const
    {
        std::vector<double> coordinates;
        for (const double at : y)
            for (const double across : x)
                coordinates.insert(coordinates.end(), {across, at, 0.0});
        std::vector<int> connectivity;
        const int nodesAcross = int(x.size());
        for (int j = 0; j + 1 < int(y.size()); ++j)
            for (int i = 0; i + 1 < nodesAcross; ++i) {
                const int first = j * nodesAcross + i;
                connectivity.insert(connectivity.end(), {first, first + 1, first + nodesAcross + 1, first + nodesAcross});
            }
        return new RegionData(DoubleArray(coordinates), std::vector<int>(values.size(), 4), DoubleArray(values),
                              connectivity, true, 0);
    }
};

// A grid's flat cells are drawn as a texture, a mesh's as polygons: the
// same cells lie in the same place in the same colours either way.
TEST_F(ContourDrawing, FlatGridCellsLieWhereTheSameCellsDrawnAsPolygonsLie)
{
    const GridCells cells;
    auto* grid = new ContourDataSet(graph.get(), QString(), QString());
    grid->AddRegion(cells.AsGrid());
    ShowPlotOf(grid, false, VContourPlot::kFlat, false);
    const QImage asTexture = Grab();

    graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 4, "mesh");
    auto* mesh = new ContourDataSet(graph.get(), QString(), QString());
    mesh->AddRegion(cells.AsMesh());
    ShowPlotOf(mesh, false, VContourPlot::kFlat, false);
    const QImage asPolygons = Grab();

    for (std::size_t j = 0; j + 1 < cells.y.size(); ++j)
        for (std::size_t i = 0; i < cells.Columns(); ++i) {
            const QPoint centre = PixelOf((cells.x[i] + cells.x[i + 1]) / 2, (cells.y[j] + cells.y[j + 1]) / 2);
            EXPECT_EQ(asTexture.pixel(centre), asPolygons.pixel(centre)) << "cell " << i << ", " << j;
        }
    // Where an edge runs through a pixel's middle, either cell may take it.
    int differing = 0;
    const QRect box(60, 40, 281, 281);
    for (int py = box.top(); py <= box.bottom(); ++py)
        for (int px = box.left(); px <= box.right(); ++px)
            differing += asTexture.pixel(px, py) != asPolygons.pixel(px, py);
    EXPECT_LT(differing, box.width() * box.height() / 100);
}

// Zoomed in a millionfold on the edge between two of a thousand even
// columns, each half of the box shows its own column's colour.
TEST_F(ContourDrawing, FlatGridCellsKeepTheirEdgesZoomedInAMillionfold)
{
    std::vector<double> x(1001), values(1000);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = double(i);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = double(i % 2);
    Show({DoubleArray(x)}, {DoubleArray{0, 1}}, {DoubleArray(values)},
         {DoubleArray(std::vector<double>(2 * x.size(), 0.0))}, VContourPlot::kFlat, false);
    for (int axis = 0; axis < 2; ++axis)
        Layer()->GetAxis(axis)->SetAxisShown(false);
    Layer()->GetAxis(0)->GetAxisData().SetMin(500 - 1e-4);
    Layer()->GetAxis(0)->GetAxisData().SetMax(500 + 1e-4);
    graph->update();
    const QImage image = Grab();
    const QPoint edge = PixelOf(500, 0.5);
    ASSERT_GT(edge.x(), 100);
    ASSERT_LT(edge.x(), 300);
    // Column 499 (value 1) left of the edge, 500 (value 0) right of it.
    for (int px = 62; px < edge.x() - 1; px += 7)
        ExpectPixel(image, px, edge.y(), QColor(255, 0, 0), 2);
    for (int px = edge.x() + 2; px < 339; px += 7)
        ExpectPixel(image, px, edge.y(), QColor(0, 0, 255), 2);
}

// A disk's pieces as the viewer draws them, with their raster: 300 rings
// of 72 sectors, banded and grouped, seen whole, or a part across the
// turn's start zoomed in.
struct DiskPieces {
    DetectorImageCells cells;
    std::vector<double> values;

    explicit DiskPieces(const ImageView& view)
    {
        const DetectorImageGrid grid{true, 300, 72, 1e-3, 0.0};
        std::vector<double> pixels(grid.PixelCount());
        for (std::size_t k = 0; k < pixels.size(); ++k)
            pixels[k] = double((k * 37) % 101) / 100;
        QString problem;
        cells = DetectorImageCells::BuildDisk(grid, view, &problem);
        values = cells.PolygonValues(pixels);
    }
    RegionData* AsMesh() const
    {
        std::vector<double> coordinates;
        for (const ImagePlanePoint& vertex : cells.Vertices())
            coordinates.insert(coordinates.end(), {vertex.x, vertex.y, 0.0});
        std::vector<int> counts, connectivity;
        for (int p = 0; p < cells.PolygonCount(); ++p) {
            counts.push_back(int(cells.Polygon(p).size()));
            connectivity.insert(connectivity.end(), cells.Polygon(p).begin(), cells.Polygon(p).end());
        }
        return new RegionData(DoubleArray(coordinates), counts, DoubleArray(values), connectivity, false, 0);
    }
};

// A disk's flat pieces drawn through its raster as a texture lie where
// the same pieces drawn as polygons lie, in the same colours.
TEST_F(ContourDrawing, FlatDiskPiecesLieWhereTheSamePiecesDrawnAsPolygonsLie)
{
    const ImageView whole{0.6 / 280, 0.6 / 280, {-0.3, 0.3, -0.3, 0.3}};
    const ImageView part{0.05 / 280, 0.05 / 280, {-0.02, 0.03, 0.25, 0.30}};
    for (const ImageView& view : {whole, part}) {
        SCOPED_TRACE(view.window.xMost - view.window.xLeast);
        const DiskPieces disk(view);
        ASSERT_NE(disk.cells.Raster(), nullptr);
        QImage images[2];
        for (const bool asTexture : {true, false}) {
            graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 4, "disk");
            auto* set = new ContourDataSet(graph.get(), QString(), QString());
            set->AddRegion(disk.AsMesh());
            ShowPlotOf(set, false, VContourPlot::kFlat, false);
            if (asTexture)
                plot->SetDiskRaster(disk.cells.Raster());
            Layer()->GetAxis(0)->GetAxisData().SetMin(view.window.xLeast);
            Layer()->GetAxis(0)->GetAxisData().SetMax(view.window.xMost);
            Layer()->GetAxis(1)->GetAxisData().SetMin(view.window.yLeast);
            Layer()->GetAxis(1)->GetAxisData().SetMax(view.window.yMost);
            graph->update();
            images[asTexture ? 0 : 1] = Grab();
        }
        const QRect box(62, 42, 277, 277);
        int differing = 0;
        std::set<QRgb> colours;
        for (int py = box.top(); py <= box.bottom(); ++py)
            for (int px = box.left(); px <= box.right(); ++px) {
                differing += images[0].pixel(px, py) != images[1].pixel(px, py);
                colours.insert(images[1].pixel(px, py));
            }
        // Pieces of many colours, which only their edges' pixels may tell apart.
        EXPECT_GT(colours.size(), 50u);
        EXPECT_LT(differing, box.width() * box.height() / 50);
    }
}

// A Data click on flat cells drawn as a texture, a grid's or a disk's,
// marks the cell under the pointer with its outline over the texture, and
// nothing else changes: no cell is cut into triangles for the pick or the
// mark, and the picture away from the marked cell is the picture unmarked.
TEST_F(ContourDrawing, TheMarkedCellIsOutlinedOverTheTextureWithoutCuttingAnyCellIntoTriangles)
{
    const struct Case {
        const char* what;
        std::function<void()> show;
        double x, y;  // the point clicked
    } cases[] = {
        {"grid",
         [this] {
             auto* set = new ContourDataSet(graph.get(), QString(), QString());
             set->AddRegion(GridCells().AsGrid());
             ShowPlotOf(set, false, VContourPlot::kFlat, false);
         },
         4.5, 2.5},
        {"disk",
         [this] {
             const ImageView whole{0.6 / 280, 0.6 / 280, {-0.3, 0.3, -0.3, 0.3}};
             const DiskPieces disk(whole);
             auto* set = new ContourDataSet(graph.get(), QString(), QString());
             set->AddRegion(disk.AsMesh());
             ShowPlotOf(set, false, VContourPlot::kFlat, false, disk.cells.Raster());
             for (int axis = 0; axis < 2; ++axis) {
                 Layer()->GetAxis(axis)->GetAxisData().SetMin(-0.3);
                 Layer()->GetAxis(axis)->GetAxisData().SetMax(0.3);
             }
             graph->update();
         },
         0.1, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 4, c.what);
        c.show();
        const QImage unmarked = Grab();
        graph->SetCursorMode(3);
        QSignalSpy readOut(graph.get(), &VGLGraphWidget::DataValueSelected);
        const QPoint at = PixelOf(c.x, c.y);
        PressAt(graph.get(), at);
        ReleaseAt(graph.get(), at);
        const QImage marked = Grab();
        EXPECT_EQ(readOut.size(), 1);
        EXPECT_EQ(graph->GetSelectedItem().GetKind(), 4);
        EXPECT_TRUE(AnyNear(marked, at.x(), at.y(), 15, IsCyan));
        EXPECT_EQ(TrianglesHeld(*plot), 0u);
        int changedAway = 0;
        for (int py = 42; py < 319; ++py)
            for (int px = 62; px < 339; ++px)
                changedAway += std::hypot(px - at.x(), py - at.y()) > 40 && marked.pixel(px, py) != unmarked.pixel(px, py);
        EXPECT_EQ(changedAway, 0);
    }
}

TEST_F(ContourDrawing, AStaleSelectionMarksAndReadsNothing)
{
    ShowThreeCells(true);
    graph->SetCursorMode(3);
    graph->GetSelectedItem().Set(4, 0, 0, 7);
    graph->update();
    EXPECT_FALSE(AnyNear(Grab(), 200, 180, 150, IsCyan));
    double x = -1, y = -1, z = -1;
    plot->GetSelectedValue(&graph->GetSelectedItem(), &x, &y, &z);
    EXPECT_EQ(z, -1.0);
}

}  // namespace
