// Pictures of the viewer on engine-written runs, written for review by eye:
// the spectrum of the single-cell example, the image of the EXODUS cylinder
// with its line-outs through the middle and on a disk detector, the slab's
// space-resolved spectrum, and at the size the window opens with on the
// display's screen: a disk of many more rings than its graph has pixels
// across, a ring of such a disk and a row of such a rectangle unlike all
// the others, the space-resolved spectrum of a photon grid that
// repeats energies, the populations of a time-dependent run, those of a
// non-local one against zone and its heating and cooling rates. Runs on a
// (virtual) X display.

#include "plot/axis.h"
#include "plot/color_bar.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/lineout_window.h"
#include "tests/plot/image_probes.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/render/line_graph_fixture.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/image_plane_pixels.h"
#include "tests/viewer/run_tree.h"
#include "viewer/contour_cells.h"
#include "viewer/image_graph_shape.h"
#include "viewer/image_resolution.h"
#include "viewer/result_graphs.h"
#include "viewer/population_view.h"
#include "viewer/viewer_window.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

QTreeWidgetItem* Entry(QTreeWidgetItem* item, const QString& label)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0).startsWith(label))
            return item->child(i);
    ADD_FAILURE() << "no entry " << label.toStdString();
    return item;
}

QTreeWidgetItem* StepEntry(ViewerWindow& window, int step)
{
    QTreeWidget* tree = window.RunTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).startsWith(QStringLiteral("t%1").arg(step, 4, 10, QLatin1Char('0'))))
            return tree->topLevelItem(i);
    ADD_FAILURE() << "no step " << step;
    return tree->topLevelItem(0);
}

// Shows the widget, lets it draw, and writes its picture; the picture.
QImage Saved(QWidget& widget, const char* name)
{
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(200);
    const QImage image = widget.grab().toImage();
    EXPECT_TRUE(image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/") + QString::fromLatin1(name))) << name;
    return image;
}

// Where a graph's pixels lie on its active layer's axes: the axes box from
// the graph's offset and size, the values from the axes' ranges.
class AxesPixels {
public:
    explicit AxesPixels(const VGLGraphWidget& graph)
    {
        const VVector3D offset = graph.GetGraphOffset();
        const VVector3D size = graph.GetGraphSize();
        box_ = QRectF(offset.x() / 100 * graph.width(), (1 - (offset.y() + size.y()) / 100) * graph.height(),
                      size.x() / 100 * graph.width(), size.y() / 100 * graph.height());
        const AxisData& x = graph.GetActiveLayer()->GetAxis(0)->GetAxisData();
        const AxisData& y = graph.GetActiveLayer()->GetAxis(1)->GetAxisData();
        x_ = {x.GetMin(), x.GetMax()};
        y_ = {y.GetMin(), y.GetMax()};
    }

    const QRectF& Box() const { return box_; }
    QPointF DataAt(const QPoint& pixel) const
    {
        return {x_.first + (pixel.x() + 0.5 - box_.left()) / box_.width() * (x_.second - x_.first),
                y_.second - (pixel.y() + 0.5 - box_.top()) / box_.height() * (y_.second - y_.first)};
    }
    // The pixel in which the point lies.
    QPoint PixelAt(const QPointF& at) const
    {
        return QPoint(int(std::floor(box_.left() + (at.x() - x_.first) / (x_.second - x_.first) * box_.width())),
                      int(std::floor(box_.top() + (y_.second - at.y()) / (y_.second - y_.first) * box_.height())));
    }
    // Centimetres a pixel across and up.
    double XPerPixel() const { return (x_.second - x_.first) / box_.width(); }
    double YPerPixel() const { return (y_.second - y_.first) / box_.height(); }

private:
    QRectF box_;
    std::pair<double, double> x_;
    std::pair<double, double> y_;
};

QColor LowestColour(const VGLGraphWidget& graph)
{
    auto* plot = qobject_cast<VContourPlot*>(graph.GetActiveLayer()->GetFirstPlot());
    const double t = 0.0;
    float rgba[4];
    GetColorBar(plot->GetColorMapId())->MapValues(&t, 1, rgba, false);
    return QColor::fromRgbF(rgba[0], rgba[1], rgba[2]);
}

bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

class ViewerScreenshots : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR))); }

    bool Open(const ExampleRun& run)
    {
        const fs::path directory = RunDirectoryOf(run);
        if (directory.empty() || !window.OpenRun(Q(directory)))
            return false;
        // The spectra of all steps take their curves once the steps are read.
        window.WaitUntilStepsRead();
        return true;
    }

    QApplication& application = PlotTestApplication();
    ViewerWindow window;
};

TEST_F(ViewerScreenshots, TheSingleCellSpectrum)
{
    ASSERT_TRUE(Open(SingleCellRun()));
    window.resize(1000, 650);
    const QImage image = Saved(window, "viewer_single_cell_spectrum.png");
    ASSERT_NE(window.CurrentGraph(), nullptr);
    const QRect graph(window.CurrentGraph()->mapTo(&window, QPoint(0, 0)), window.CurrentGraph()->size());
    EXPECT_GT(InkInside(image, graph), 2000) << "the curve, the axes and their titles";
}

TEST_F(ViewerScreenshots, TheCylindersImageWithItsLineOuts)
{
    ASSERT_TRUE(Open(CylinderRun()));
    ShowEntry(window, Entry(Entry(StepEntry(window, 1), "Detector image"), "Image-point value"));
    window.resize(1000, 650);
    Saved(window, "viewer_exodus_image.png");
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    graph->GetToolBarContour()->DoLineOut();
    auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
    VLineoutWindow* lineouts = VLineoutWindow::FindWindowOf(plot);
    ASSERT_NE(lineouts, nullptr);
    lineouts->resize(800, 700);
    lineouts->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lineouts));
    QTest::qWait(200);
    VLineoutWidget* contour = lineouts->GetContourGraph();
    contour->PlaceCrossHair(QPoint(contour->width() / 2, contour->height() / 2));
    QTest::qWait(200);
    Saved(*lineouts, "viewer_exodus_image_lineout.png");
    EXPECT_FALSE(lineouts->GetHorizontalGraph()->GetActiveLayer()->IsEmpty()) << "a line-out across the cylinder";
    delete lineouts;
}

TEST_F(ViewerScreenshots, TheCylindersImageOnADisk)
{
    ASSERT_TRUE(Open(CylinderDiskRun()));
    ShowEntry(window, Entry(Entry(StepEntry(window, 1), "Detector image"), "Image-point value"));
    window.resize(1000, 650);
    Saved(window, "viewer_exodus_disk_image.png");
    EXPECT_NE(window.CurrentGraph(), nullptr);
}

TEST_F(ViewerScreenshots, TheSlabsSpaceResolvedSpectrum)
{
    ASSERT_TRUE(Open(SlabRun()));
    ShowEntry(window, Entry(StepEntry(window, 2), "Space-resolved spectrum, horizontal"));
    window.resize(1000, 650);
    Saved(window, "viewer_space_resolved.png");
    EXPECT_NE(window.CurrentGraph(), nullptr);
}

// The window at the size it opens with, on each new view.
TEST_F(ViewerScreenshots, TheKineticsAndRepeatedEnergyViewsAtTheScreensSize)
{
    const struct {
        const ExampleRun& (*run)();
        QStringList entry;  // below the first step, or a run's entry
        const char* file;
    } views[] = {
        {SphereDiskFiltersRun, {"Space-resolved spectrum, horizontal"}, "viewer_repeated_energies_srh.png"},
        {HeatedTimeDependentRun, {"Populations (.pop)", "Level populations"}, "viewer_level_populations.png"},
        {HeatedTimeDependentRun, {"Populations (.pop)", "Ion-stage fractions"}, "viewer_stage_fractions.png"},
        {SphereNonlocalRun, {"Populations (.pop)", "Level populations against zone"},
         "viewer_level_populations_against_zone.png"},
        {SphereNonlocalRun, {"Populations (.pop)", "Ion-stage fractions against zone"},
         "viewer_stage_fractions_against_zone.png"},
        {HeatedTimeDependentRun, {}, "viewer_stage_fractions_against_time.png"},
        {SphereNonlocalRun, {"Heating and cooling rates (.hcr)", "Per volume"}, "viewer_heating_cooling.png"},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.file);
        ViewerWindow shown;
        const fs::path directory = RunDirectoryOf(view.run());
        ASSERT_TRUE(!directory.empty() && shown.OpenRun(Q(directory)));
        shown.WaitUntilStepsRead();
        QTreeWidgetItem* item = nullptr;
        if (view.entry.isEmpty()) {
            for (int i = 0; i < shown.RunTree()->topLevelItemCount(); ++i)
                if (shown.RunTree()->topLevelItem(i)->text(0) == "Ion-stage fractions against time")
                    item = shown.RunTree()->topLevelItem(i);
        } else {
            item = StepEntry(shown, 1);
            item->setExpanded(true);
            for (const QString& label : view.entry) {
                item = Entry(item, label);
                item->setExpanded(true);
            }
        }
        ASSERT_NE(item, nullptr);
        ShowEntry(shown, item);
        Saved(shown, view.file);
        EXPECT_NE(shown.CurrentGraph(), nullptr);
    }
}

// The crystal example's absorber, which its file places at x = -0.010 and
// -0.015 cm, is drawn there: the darkest colour lies between -0.0175 and
// -0.0075 cm of the x axis.
TEST_F(ViewerScreenshots, TheCrystalsAbsorberIsDrawnAtNegativeX)
{
    ASSERT_TRUE(Open(CrystalRun()));
    ShowEntry(window, Entry(Entry(StepEntry(window, 1), "Detector image"), "Image-point value"));
    window.resize(1000, 650);
    Saved(window, "viewer_crystal_image.png");
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    const QImage drawn = graph->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const AxesPixels axes(*graph);
    const QColor darkest = LowestColour(*graph);
    const QRect inside = axes.Box().toRect().adjusted(3, 3, -3, -3);
    int found = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (Near(drawn.pixelColor(x, y), darkest)) {
                ++found;
                const double at = axes.DataAt(QPoint(x, y)).x();
                ASSERT_GT(at, -0.0175 - 2 * axes.XPerPixel()) << x << ", " << y;
                ASSERT_LT(at, -0.0075 + 2 * axes.XPerPixel()) << x << ", " << y;
            }
    EXPECT_GT(found, 50) << "the absorber drawn";
}

// The sphere example's disk of 7 radii, 0.001 cm apart, drawn round: a
// centimetre as long across as up, the sphere's pixels (rings out to
// 0.0045 cm) in the colours of their values and the empty outer rings (to
// 0.0065 cm) in the lowest colour, at every angle.
TEST_F(ViewerScreenshots, TheSpheresDiskIsDrawnRound)
{
    ASSERT_TRUE(Open(SphereDiskFiltersRun()));
    ShowEntry(window, Entry(Entry(StepEntry(window, 1), "Detector image"), "Image-point value"));
    window.resize(1000, 650);
    Saved(window, "viewer_sphere_disk_image.png");
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    const QImage drawn = graph->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const AxesPixels axes(*graph);
    EXPECT_NEAR(axes.XPerPixel(), axes.YPerPixel(), 0.01 * axes.XPerPixel());
    const QColor nothing = LowestColour(*graph);
    const double a = 0.001;
    const double margin = 0.15 * a + 2 * axes.XPerPixel();
    // Clear of the axes' ticks, which stand inside the box.
    const QRect inside = axes.Box().toRect().adjusted(12, 12, -12, -12);
    int sphere = 0;
    int wrong = 0;
    std::string wrongPlaces;
    const auto note = [&](bool bad, const QPointF& at) {
        if (bad && ++wrong <= 5)
            wrongPlaces += " (" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")";
    };
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QPointF at = axes.DataAt(QPoint(x, y));
            const double r = std::hypot(at.x(), at.y());
            const QColor colour = drawn.pixelColor(x, y);
            if (r < 4.5 * a - margin) {
                ++sphere;
                note(Near(colour, nothing) || colour == QColor(Qt::white), at);
            } else if (r > 4.5 * a + margin && r < 6.5 * a - margin) {
                note(!Near(colour, nothing), at);
            } else if (r > 6.5 * a + margin) {
                note(Near(colour, nothing), at);
            }
        }
    EXPECT_GT(sphere, 2000);
    EXPECT_EQ(wrong, 0) << "first at" << wrongPlaces;
}

// A disk of 10,000 rings and one angle, each pixel's value its ring, is
// drawn at the resolution of its graph, about 40 rings a pixel: still
// round, every point within the disk in the colour of a ring within a few
// pixels of its own, and nothing drawn outside it. So is a disk of 4097
// rings of 4096 angles, more than 2^24 pixels.
TEST_F(ViewerScreenshots, AManyRingDiskIsDrawnRoundInTheColoursOfItsRings)
{
    const struct {
        int rings;
        int angles;
        double spacing;
        const char* file;
    } cases[] = {{10'000, 1, 1e-4, "viewer_many_ring_disk_image.png"},
                 {4097, 4096, 1e-4, "viewer_many_pixel_disk_image.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const int rings = c.rings;
        const double spacing = c.spacing;
        QString problem;
        std::optional<MeshCells> cells;
        {
            ImagePlaneFile image;
            image.grid = {true, rings, c.angles, spacing, 0.0, (rings - 1) * spacing, 0.0};
            image.quantities = {{QStringLiteral("Ring"), QString()}};
            const DetectorImageGrid layout = LayoutGridOf(image.grid);
            const auto pixels = static_cast<std::size_t>(layout.PixelCount());
            image.x.reserve(pixels);
            image.y.reserve(pixels);
            image.values = {std::vector<double>()};
            image.values[0].reserve(pixels);
            for (std::size_t k = 0; k < pixels; ++k) {
                const ImagePlanePoint place = NominalPixelCentre(layout, int(k));
                AddPixel(image, place.x, place.y, {double(k == 0 ? 0 : 1 + (k - 1) / std::size_t(c.angles))});
            }
            cells = DiskImageCells(image, 0, &problem);
        }
        ASSERT_TRUE(cells) << problem.toStdString();
        std::unique_ptr<VGLGraphWidget> graph(MakeMeshContourGraph(
            nullptr, {QStringLiteral("Rings"), QStringLiteral("x"), QStringLiteral("y")}, *cells,
            QStringLiteral("Ring")));
        KeepImageShape(graph.get());
        graph->resize(700, 700);
        Saved(*graph, c.file);
        const QImage drawn = graph->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const AxesPixels axes(*graph);
        auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
        ASSERT_NE(plot, nullptr);
        std::vector<QColor> ringColours;
        for (int ring = 0; ring < rings; ++ring) {
            const double t = double(ring) / (rings - 1);
            float rgba[4];
            GetColorBar(plot->GetColorMapId())->MapValues(&t, 1, rgba, false);
            ringColours.push_back(QColor::fromRgbF(rgba[0], rgba[1], rgba[2]));
        }
        const double radius = (rings - 0.5) * spacing;
        const double pixel = std::max(axes.XPerPixel(), axes.YPerPixel());
        const int ringsNear = int(std::ceil(3 * pixel / spacing));
        // Clear of the axes' ticks, which stand inside the box; its corner lies
        // outside the disk.
        const QRect inside = axes.Box().toRect().adjusted(12, 12, -12, -12);
        const QColor background = drawn.pixelColor(inside.topLeft());
        int within = 0;
        int wrong = 0;
        std::string wrongPlaces;
        for (int y = inside.top(); y <= inside.bottom(); y += 2)
            for (int x = inside.left(); x <= inside.right(); x += 2) {
                const QPointF at = axes.DataAt(QPoint(x, y));
                const double r = std::hypot(at.x(), at.y());
                const QColor colour = drawn.pixelColor(x, y);
                bool bad = false;
                if (r < radius - 2 * pixel) {
                    ++within;
                    const int ring = int(std::lround(r / spacing));
                    bad = std::none_of(ringColours.begin() + std::max(0, ring - ringsNear),
                                       ringColours.begin() + std::min(rings, ring + ringsNear + 1),
                                       [&](const QColor& ringColour) { return Near(colour, ringColour); });
                } else if (r > radius + 2 * pixel) {
                    bad = colour != background;
                }
                if (bad && ++wrong <= 5)
                    wrongPlaces += " (" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")";
            }
        EXPECT_GT(within, 10'000);
        EXPECT_EQ(wrong, 0) << "first at" << wrongPlaces;
    }
}

// An image with one ring (of a disk) or one row (of a rectangle) unlike
// all the others, each ring or row many to a pixel of its graph.
struct OddImage {
    const char* file;
    ImagePlaneFile image;
    // The ring or row of a point, and whether it is the odd one.
    std::function<int(double x, double y)> at;
    int odd;
};

OddImage OddRingDisk(double usual, double odd, const char* file)
{
    const int rings = 10'000;
    const double spacing = 1e-4;
    OddImage disk{file, {}, [spacing](double x, double y) { return int(std::lround(std::hypot(x, y) / spacing)); },
                  6'789};
    disk.image.grid = {true, rings, 1, spacing, 0.0, (rings - 1) * spacing, 0.0};
    disk.image.quantities = {{QStringLiteral("Intensity"), QString()}};
    for (int ring = 0; ring < rings; ++ring)
        AddPixel(disk.image, 0.0, ring * spacing, {ring == disk.odd ? odd : usual});
    return disk;
}

OddImage OddRowRectangle(double usual, double odd, const char* file)
{
    const int columns = 400;
    const int rows = 1'500;
    const double spacing = 1e-4;
    const double lowest = -(rows - 1) / 2.0 * spacing;
    OddImage rectangle{file, {}, [=](double, double y) { return int(std::lround((y - lowest) / spacing)); }, 1'111};
    rectangle.image.grid = {false, columns, rows, spacing, spacing, (columns - 1) * spacing, (rows - 1) * spacing};
    rectangle.image.quantities = {{QStringLiteral("Intensity"), QString()}};
    const DetectorImageGrid layout = LayoutGridOf(rectangle.image.grid);
    for (int k = 0; k < columns * rows; ++k) {
        const ImagePlanePoint place = NominalPixelCentre(layout, k);
        AddPixel(rectangle.image, place.x, place.y, {RectanglePlaceOf(layout, k).row == rectangle.odd ? odd : usual});
    }
    return rectangle;
}

// Seen whole, one ring hotter than the 9,999 others of a disk shows all
// round, where it lies, in its own colour; so does one colder than a hot
// disk, and one row of a rectangle of 400 x 1500 pixels, hot on cold or
// cold on hot. A point picked on it reads the pixel under the point: its
// place and its own value.
TEST_F(ViewerScreenshots, AnOddRingOrRowShowsWhenTheImageIsSeenWhole)
{
    OddImage images[] = {
        OddRingDisk(1.0, 1000.0, "viewer_hot_ring.png"), OddRingDisk(1000.0, 1.0, "viewer_cold_ring.png"),
        OddRowRectangle(1.0, 1000.0, "viewer_hot_row.png"), OddRowRectangle(1000.0, 1.0, "viewer_cold_row.png")};
    for (const OddImage& odd : images) {
        SCOPED_TRACE(odd.file);
        const double usual = odd.image.values[0].front();
        const double feature = usual == 1.0 ? 1000.0 : 1.0;
        QString problem;
        std::unique_ptr<VGLGraphWidget> graph;
        const GraphTitles titles{QString::fromLatin1(odd.file), QStringLiteral("x"), QStringLiteral("y")};
        if (odd.image.grid.disk) {
            const std::optional<MeshCells> cells = DiskImageCells(odd.image, 0, &problem);
            ASSERT_TRUE(cells) << problem.toStdString();
            graph.reset(MakeMeshContourGraph(nullptr, titles, *cells, QStringLiteral("Intensity")));
        } else {
            const std::optional<CellGrid> cells = RectangleImageCells(odd.image, 0, &problem);
            ASSERT_TRUE(cells) << problem.toStdString();
            graph.reset(MakeCellContourGraph(nullptr, titles, *cells, QStringLiteral("Intensity"), false));
        }
        KeepImageShape(graph.get());
        graph->resize(700, 700);
        Saved(*graph, odd.file);
        const QImage drawn = graph->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const AxesPixels axes(*graph);
        const double pixel = std::max(axes.XPerPixel(), axes.YPerPixel());
        const double spacing = odd.image.grid.spacing1;
        ASSERT_GT(pixel, 2.5 * spacing) << "several rings or rows a pixel";
        auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
        ASSERT_NE(plot, nullptr);
        const double t = feature > usual ? 1.0 : 0.0;
        float rgba[4];
        GetColorBar(plot->GetColorMapId())->MapValues(&t, 1, rgba, false);
        const QColor featureColour = QColor::fromRgbF(rgba[0], rgba[1], rgba[2]);
        const QRect inside = axes.Box().toRect().adjusted(12, 12, -12, -12);
        int shown = 0;
        int misplaced = 0;
        QPoint onFeature;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (Near(drawn.pixelColor(x, y), featureColour)) {
                    const QPointF at = axes.DataAt(QPoint(x, y));
                    const bool near = std::abs(odd.at(at.x(), at.y()) - odd.odd) * spacing <= 2 * pixel;
                    misplaced += !near;
                    shown += near;
                    onFeature = near ? QPoint(x, y) : onFeature;
                }
        // All round the ring, some 130 pixels from the centre; all across
        // the rectangle, some 130 pixels wide (less the margin left out).
        EXPECT_GT(shown, odd.image.grid.disk ? 500 : 80);
        EXPECT_EQ(misplaced, 0);
        ASSERT_GT(shown, 0);
        graph->SetCursorMode(3);
        QSignalSpy readOut(graph.get(), &VGLGraphWidget::DataValueSelected);
        PressAt(graph.get(), onFeature);
        ReleaseAt(graph.get(), onFeature);
        ASSERT_EQ(readOut.size(), 1);
        const double x = readOut.first().at(0).toDouble();
        const double y = readOut.first().at(1).toDouble();
        const int under = odd.at(x, y);
        EXPECT_LE(std::abs(under - odd.odd) * spacing, 2 * pixel) << "the pick at the odd ring or row";
        EXPECT_EQ(readOut.first().at(2).toDouble(), under == odd.odd ? feature : usual) << "its own value";
    }
}


// A disk of 500s but for a hot ring (1000), the hot sector at the turn's
// start and a cold sector (0) a quarter turn on, every ring of them: a ring
// and two spokes, the hot one straight up, the cold one to the left.
struct RingAndSpokes {
    static constexpr double kUsual = 500.0;
    static constexpr double kHot = 1000.0;
    static constexpr double kCold = 0.0;

    RingAndSpokes(int radii, int angles, double spacing) : hotRing(radii * 3 / 5), coldSector(angles / 4)
    {
        image.grid = {true, radii, angles, spacing, 0.0, (radii - 1) * spacing, 0.0};
        image.quantities = {{QStringLiteral("Intensity"), QString()}};
        const DetectorImageGrid layout = LayoutGridOf(image.grid);
        for (long long k = 0; k < layout.PixelCount(); ++k) {
            const ImagePlanePoint place = NominalPixelCentre(layout, int(k));
            const long long ring = k == 0 ? 0 : 1 + (k - 1) / angles;
            const long long sector = k == 0 ? -1 : (k - 1) % angles;
            const double value = ring == hotRing || sector == 0 ? kHot : sector == coldSector ? kCold : kUsual;
            AddPixel(image, place.x, place.y, {value});
        }
    }
    double Radius() const { return (image.grid.count1 - 0.5) * image.grid.spacing1; }
    double SectorAngle() const { return 2 * std::numbers::pi / image.grid.count2; }
    // The angle of the middle of the hot and of the cold sector.
    double HotAngle() const { return std::numbers::pi / 2; }
    double ColdAngle() const { return std::numbers::pi / 2 + coldSector * SectorAngle(); }

    ImagePlaneFile image;
    int hotRing;
    int coldSector;
};

// The angle between two directions, 0 to pi.
double AngleBetween(double a, double b)
{
    return std::abs(std::remainder(a - b, 2 * std::numbers::pi));
}

// The values a smooth-shaded graph shows at its pixels: the value of the
// plotted range whose colour of the plot's map is nearest the pixel's.
class ShownValues {
public:
    ShownValues(VGLGraphWidget& graph, const VContourPlot& plot)
        : drawn_(graph.grabFramebuffer().convertToFormat(QImage::Format_RGB32))
    {
        double most = 0.0;
        double least = 0.0;
        plot.GetDataRange(VContourPlot::kSmooth, most, least);
        for (int level = 0; level <= kLevels; ++level) {
            const double t = double(level) / kLevels;
            float rgba[4];
            GetColorBar(plot.GetColorMapId())->MapValues(&t, 1, rgba, false);
            levels_.push_back({QColor::fromRgbF(rgba[0], rgba[1], rgba[2]), least + t * (most - least)});
        }
    }

    double At(const QPoint& pixel) const
    {
        const QColor colour = drawn_.pixelColor(pixel);
        const auto distance = [&](const QColor& c) {
            return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                std::abs(c.blue() - colour.blue());
        };
        return std::min_element(levels_.begin(), levels_.end(), [&](const auto& a, const auto& b) {
                   return distance(a.first) < distance(b.first);
               })->second;
    }
    // The greatest and the least value shown at the pixel and its eight
    // neighbours.
    std::pair<double, double> AroundMostAndLeast(const QPoint& pixel) const
    {
        double most = -std::numeric_limits<double>::infinity();
        double least = std::numeric_limits<double>::infinity();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const double value = At(pixel + QPoint(dx, dy));
                most = std::max(most, value);
                least = std::min(least, value);
            }
        return {most, least};
    }

private:
    static constexpr int kLevels = 500;
    QImage drawn_;
    std::vector<std::pair<QColor, double>> levels_;
};

// Smooth shading blends each pixel of a disk with its neighbours, and
// leaves every value where the file puts it: the hot ring shows all round
// at its radius, the hot spoke straight up and the cold one to the left,
// and everywhere else, up to the rim, the disk's usual value. So it is for
// a disk drawn in full and for one cut for the screen.
TEST_F(ViewerScreenshots, ASmoothShadedDiskShowsItsRingAndSpokesWhereTheFilePutsThem)
{
    const struct {
        int radii;
        int angles;
        bool inFull;
        const char* file;
    } cases[] = {{101, 100, true, "viewer_smooth_disk_in_full.png"}, {1001, 1000, false, "viewer_smooth_disk_cut.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const RingAndSpokes disk(c.radii, c.angles, 1e-3);
        QString problem;
        const std::optional<MeshCells> cells = DiskImageCells(disk.image, 0, &problem);
        ASSERT_TRUE(cells) << problem.toStdString();
        ASSERT_EQ(cells->disk == nullptr, c.inFull);
        std::unique_ptr<VGLGraphWidget> graph(MakeMeshContourGraph(
            nullptr, {QString::fromLatin1(c.file), QStringLiteral("x"), QStringLiteral("y")}, *cells,
            QStringLiteral("Intensity")));
        KeepImageShape(graph.get());
        auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
        ASSERT_NE(plot, nullptr);
        plot->SetShadeModel(VContourPlot::kSmooth);
        graph->resize(700, 700);
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
        QCoreApplication::processEvents();
        WaitUntilCutAtSeenResolution(graph.get());
        Saved(*graph, c.file);
        const ShownValues shown(*graph, *plot);
        const AxesPixels axes(*graph);
        const double pixel = std::max(axes.XPerPixel(), axes.YPerPixel());
        const double spacing = disk.image.grid.spacing1;
        const double radius = disk.Radius();
        const double ringRadius = disk.hotRing * spacing;
        // Clear of what smooth shading blends with the ring or a spoke: a
        // few rings and pixels from the ring, a few sectors and pixels from
        // a spoke, where a cut disk draws groups of sectors a few pixels
        // wide; clear of the centre and of the rim's pixels.
        const double apartRadially = 3 * spacing + 4 * pixel;
        const auto clearOfSpoke = [&](double r, double angle, double spoke) {
            const double apart = AngleBetween(angle, spoke);
            return apart >= 3 * disk.SectorAngle() && apart * r >= 10 * pixel;
        };
        int usual = 0;
        int wrong = 0;
        std::string wrongPlaces;
        const auto note = [&](bool bad, const QPointF& at, double value) {
            if (bad && ++wrong <= 5)
                wrongPlaces += " (" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + "): " +
                    std::to_string(value) + ";";
        };
        const QRect inside = axes.Box().toRect().adjusted(12, 12, -12, -12);
        for (int y = inside.top(); y <= inside.bottom(); y += 2)
            for (int x = inside.left(); x <= inside.right(); x += 2) {
                const QPointF at = axes.DataAt(QPoint(x, y));
                const double r = std::hypot(at.x(), at.y());
                const double angle = std::atan2(at.y(), at.x());
                if (r < 0.15 * radius || r > radius - spacing - 2 * pixel ||
                    std::abs(r - ringRadius) < apartRadially || !clearOfSpoke(r, angle, disk.HotAngle()) ||
                    !clearOfSpoke(r, angle, disk.ColdAngle()))
                    continue;
                ++usual;
                const double value = shown.At(QPoint(x, y));
                note(std::abs(value - RingAndSpokes::kUsual) > 60, at, value);
            }
        EXPECT_GT(usual, 20'000);
        EXPECT_EQ(wrong, 0) << "the usual value, first wrong at" << wrongPlaces;

        const auto pixelAt = [&](double r, double angle) {
            return axes.PixelAt(QPointF(r * std::cos(angle), r * std::sin(angle)));
        };
        // The ring, every degree clear of the spokes.
        wrong = 0;
        wrongPlaces.clear();
        for (int degree = 0; degree < 360; ++degree) {
            const double angle = degree * std::numbers::pi / 180;
            if (!clearOfSpoke(ringRadius, angle, disk.HotAngle()) || !clearOfSpoke(ringRadius, angle, disk.ColdAngle()))
                continue;
            const QPoint on = pixelAt(ringRadius, angle);
            const double most = shown.AroundMostAndLeast(on).first;
            note(most < 650, axes.DataAt(on), most);
        }
        EXPECT_EQ(wrong, 0) << "the hot ring, first missing at" << wrongPlaces;
        // The spokes, from near the centre to near the rim, clear of the ring.
        wrong = 0;
        wrongPlaces.clear();
        for (double r = 0.2 * radius; r < radius - spacing - 3 * pixel; r += pixel) {
            if (std::abs(r - ringRadius) < apartRadially)
                continue;
            const QPoint hot = pixelAt(r, disk.HotAngle());
            const QPoint cold = pixelAt(r, disk.ColdAngle());
            note(shown.AroundMostAndLeast(hot).first < 650, axes.DataAt(hot), shown.At(hot));
            note(shown.AroundMostAndLeast(cold).second > 350, axes.DataAt(cold), shown.At(cold));
        }
        EXPECT_EQ(wrong, 0) << "the spokes, first missing at" << wrongPlaces;
    }
}

}  // namespace
}  // namespace didevod::test
