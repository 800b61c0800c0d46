// What leaves the view of an image or a spectrum map, drawn in full or at
// a screen's resolution, is the file's own data in full, whatever cells are
// drawn and whatever part is zoomed: the data export writes every pixel of
// the image at its centre with its value, in each of its formats, the
// copied data the same, and a data set larger than the clipboard takes is
// refused with a message rather than copied as other numbers. A disk, whose
// pixels form no grid, hands on each pixel at its position as its file
// gives it, drawn in full or cut.

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/graph_control_transfer.h"
#include "plot/graph_data_text.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/known_value_image.h"
#include "tests/viewer/run_tree.h"
#include "tests/viewer/uneven_map.h"
#include "viewer/contour_cells.h"
#include "viewer/image_resolution.h"
#include "viewer/result_graphs.h"
#include "viewer/spectrum_files.h"
#include "viewer/viewer_window.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

bool Near(double written, double expected, double scale)
{
    return std::abs(written - expected) <= 2e-6 * std::abs(expected) + 1e-9 * scale;
}

// The export of the plot in the format: 1 ASCII table, 2 Tecplot, 3
// comma-separated.
QString ExportText(const VContourPlot& plot, int format = 3)
{
    QString text;
    QTextStream stream(&text);
    plot.WriteAscii(stream, format);
    stream.flush();
    return text;
}

// The rows of an export, as lines of numbers.
std::vector<std::vector<double>> NodesOf(const QString& text, int format = 3)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<std::vector<double>> nodes;
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype l = 2; l < lines.size(); ++l) {
        std::vector<double> numbers;
        const QStringList fields =
            format == 3 ? lines[l].split(u',') : lines[l].split(blanks, Qt::SkipEmptyParts);
        for (const QString& field : fields)
            numbers.push_back(field.toDouble());
        nodes.push_back(numbers);
    }
    return nodes;
}

// The exported rows that are not the known grid's pixels, each at the
// file's position with the file's value to the export's seven digits: in
// the ASCII table and the comma-separated values column by column, each
// from the least y, in Tecplot's zone, of the grid's counts, row by row.
// -1 when the count of rows or the zone differs.
int WrongExportedPixels(const QString& text, int format, const KnownGrid& grid)
{
    const std::vector<std::vector<double>> rows = NodesOf(text, format);
    const std::size_t columns = grid.xs.size();
    const std::size_t gridRows = grid.ys.size();
    const QString zone = QStringLiteral("zone, f=point, i=%1, j=%2,").arg(columns).arg(gridRows);
    if (rows.size() != grid.values.size() || (format == 2 && !text.section(u'\n', 1, 1).startsWith(zone)))
        return -1;
    const double scale = grid.xs.back() - grid.xs.front();
    int wrong = 0;
    for (std::size_t l = 0; l < rows.size(); ++l) {
        const std::size_t column = format == 2 ? l % columns : l / gridRows;
        const std::size_t row = format == 2 ? l / columns : l % gridRows;
        const std::vector<double>& written = rows[l];
        wrong += written.size() != 3 || !Near(written[0], grid.xs[column], scale) ||
                 !Near(written[1], grid.ys[row], scale) || !Near(written[2], grid.At(column, row), 1.0);
    }
    return wrong;
}

// The plot of the graph made of the cells, 600 x 600 pixels on screen.
struct ShownCells {
    std::unique_ptr<VGLGraphWidget> graph;
    VContourPlot* plot = nullptr;
};

ShownCells Shown(const CellGrid& cells)
{
    PlotTestApplication();
    ShownCells shown;
    shown.graph.reset(MakeCellContourGraph(nullptr, {QStringLiteral("Image"), QStringLiteral("x"), QStringLiteral("y")},
                                           cells, QStringLiteral("Intensity"), false));
    shown.graph->resize(600, 600);
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(shown.graph.get());
    shown.plot = qobject_cast<VContourPlot*>(shown.graph->GetActiveLayer()->GetFirstPlot());
    return shown;
}

// Zooms the graph to the rectangle of data and waits for its cells.
void ZoomTo(VGLGraphWidget& graph, double xFrom, double xTo, double yFrom, double yTo)
{
    VGraphLayer* layer = graph.GetActiveLayer();
    const auto zoom = [&](int axis, double from, double to) {
        const AxisData& data = layer->GetAxis(axis)->GetAxisData();
        const auto normalized = [&](double v) { return (v - data.GetMin()) / (data.GetMax() - data.GetMin()) - 0.5; };
        layer->ApplyZoom(layer->GetAxis(axis), normalized(from), normalized(to));
    };
    zoom(0, xFrom, xTo);
    zoom(1, yFrom, yTo);
    emit layer->AxisDataChanged();
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(&graph);
}

// The rows of the copied text's first table, as numbers.
std::vector<std::vector<double>> CopiedCells(const VGLGraphWidget& graph)
{
    const QStringList lines = GraphDataText(graph).split(u'\n', Qt::SkipEmptyParts);
    std::vector<std::vector<double>> cells;
    for (qsizetype l = 1; l < lines.size(); ++l) {
        std::vector<double> numbers;
        for (const QString& field : lines[l].split(u'\t'))
            numbers.push_back(field.toDouble());
        cells.push_back(numbers);
    }
    return cells;
}

// The copied cells that are not the known grid's pixels, in its order
// (rows from the least y, x fastest), at their centres with their values;
// -1 when the count differs.
int WrongCells(const std::vector<std::vector<double>>& cells, const KnownGrid& grid)
{
    if (cells.size() != grid.values.size())
        return -1;
    const double scale = grid.xs.back() - grid.xs.front();
    int wrong = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::size_t column = k % grid.xs.size();
        const std::size_t row = k / grid.xs.size();
        const std::vector<double>& cell = cells[k];
        wrong += cell.size() != 3 || std::abs(cell[0] - grid.xs[column]) > 1e-9 * scale ||
                 std::abs(cell[1] - grid.ys[row]) > 1e-9 * scale || cell[2] != grid.At(column, row);
    }
    return wrong;
}

// The 1000 x 1000 image, drawn at a screen's resolution, seen whole and
// zoomed in on its hot pixel, every pixel its own cell; and one of 3 x 3
// pixels, drawn in full: each format's export is every pixel of the file,
// the hot one among them, however the cells are drawn.
TEST(ViewerImageDataHandedOn, TheExportOfAnImageIsEveryPixelOfTheFileInEachFormat)
{
    for (const int side : {kSide, 3}) {
        SCOPED_TRACE(side);
        KnownGrid known;
        QString problem;
        const std::optional<CellGrid> cells = RectangleImageCells(GradientImage(&known, side), 0, &problem);
        ASSERT_TRUE(cells) << problem.toStdString();
        ASSERT_EQ(cells->whole != nullptr, side == kSide) << "drawn at a screen's resolution";
        const ShownCells shown = Shown(*cells);
        ASSERT_NE(shown.plot, nullptr);
        for (const int format : {1, 2, 3})
            EXPECT_EQ(WrongExportedPixels(ExportText(*shown.plot, format), format, known), 0) << "format " << format;
        if (side != kSide)
            continue;
        const QString seenWhole = ExportText(*shown.plot);
        const double hotX = known.xs[known.hotColumn];
        const double hotY = known.ys[known.hotRow];
        ZoomTo(*shown.graph, hotX - 20 * kSpacing, hotX + 20 * kSpacing, hotY - 20 * kSpacing, hotY + 20 * kSpacing);
        ASSERT_LT(shown.plot->DrawnRegions().front()->GetRowCount(), 100);
        EXPECT_TRUE(ExportText(*shown.plot) == seenWhole) << "zoomed in";
    }
}

TEST(ViewerImageDataHandedOn, TheCopiedDataOfAnImageDrawnAtScreenResolutionIsEveryPixelOfTheFile)
{
    KnownGrid known;
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(GradientImage(&known), 0, &problem);
    ASSERT_TRUE(cells) << problem.toStdString();
    const ShownCells shown = Shown(*cells);
    ASSERT_NE(shown.plot, nullptr);
    const std::vector<std::vector<double>> copied = CopiedCells(*shown.graph);
    EXPECT_EQ(WrongCells(copied, known), 0);
    const auto hot = std::find_if(copied.begin(), copied.end(), [](const auto& cell) { return cell.back() == kHot; });
    ASSERT_NE(hot, copied.end());
    EXPECT_NEAR((*hot)[0], known.xs[known.hotColumn], 1e-9);
    EXPECT_NEAR((*hot)[1], known.ys[known.hotRow], 1e-9);
    EXPECT_EQ(std::count_if(copied.begin(), copied.end(), [](const auto& cell) { return cell.back() == kHot; }), 1);
}

// The pixels of the disk that a table of rows (x, y, value) does not give
// in the file's order, at the file's positions with the file's values,
// numbers written to `digits` significant digits (0: exactly); -1 when the
// count differs.
int WrongPixels(const std::vector<std::vector<double>>& rows, const ImagePlaneFile& disk, int digits)
{
    if (rows.size() != disk.PixelCount())
        return -1;
    const double tolerance = digits == 0 ? 0.0 : std::pow(10.0, 1 - digits);
    const auto same = [tolerance](double written, double file) {
        return std::abs(written - file) <= tolerance * std::abs(file);
    };
    int wrong = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::vector<double>& row = rows[k];
        wrong += row.size() != 3 || !same(row[0], disk.x[k]) || !same(row[1], disk.y[k]) ||
                 !same(row[2], disk.values[0][k]);
    }
    return wrong;
}

// A disk of 1001 x 1000 pixels, drawn cut for the screen, and one of 21 x
// 16, drawn in full: each a texture of pieces, several a pixel or one for
// many. Their export and their copied data are every pixel of the file, at
// its position with its value, seen whole or zoomed in.
TEST(ViewerImageDataHandedOn, TheExportAndCopiedDataOfADiskAreEveryPixelOfTheFile)
{
    const struct {
        int radii;
        int angles;
        bool inFull;
    } cases[] = {{1001, 1000, false}, {21, 16, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radii);
        const ImagePlaneFile disk = KnownValueDisk(c.radii, c.angles, 1e-3);
        QString problem;
        const std::optional<MeshCells> cells = DiskImageCells(disk, 0, &problem);
        ASSERT_TRUE(cells) << problem.toStdString();
        ASSERT_EQ(cells->disk == nullptr, c.inFull);
        PlotTestApplication();
        std::unique_ptr<VGLGraphWidget> graph(MakeMeshContourGraph(
            nullptr, {QStringLiteral("Disk"), QStringLiteral("x"), QStringLiteral("y")}, *cells,
            QStringLiteral("Intensity")));
        graph->resize(600, 600);
        QCoreApplication::processEvents();
        WaitUntilCutAtSeenResolution(graph.get());
        auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
        ASSERT_NE(plot, nullptr);

        const QString exported = ExportText(*plot);
        EXPECT_EQ(WrongPixels(NodesOf(exported), disk, 7), 0) << "exported";
        EXPECT_EQ(WrongPixels(CopiedCells(*graph), disk, 0), 0) << "copied";
        if (!c.inFull) {
            ZoomTo(*graph, 0.25, 0.3, 0.25, 0.3);
            EXPECT_TRUE(ExportText(*plot) == exported) << "zoomed in";
            EXPECT_EQ(WrongPixels(CopiedCells(*graph), disk, 0), 0) << "copied, zoomed in";
        }
    }
}

// 3000 strips of 1500 energies: more cells than the clipboard takes.
TEST(ViewerImageDataHandedOn, CopyingMoreCellsThanTheClipboardTakesIsRefusedWithAMessage)
{
    CellGrid whole;
    for (int i = 0; i <= 1500; ++i)
        whole.xEdges.push_back(100.0 + i);
    for (int j = 0; j <= 3000; ++j)
        whole.yEdges.push_back(j * kSpacing);
    for (int i = 0; i < 1500; ++i)
        whole.xCentres.push_back(100.5 + i);
    for (int j = 0; j < 3000; ++j)
        whole.yCentres.push_back((j + 0.5) * kSpacing);
    whole.values.assign(1500u * 3000u, 1.0);
    ASSERT_GT(static_cast<qint64>(whole.values.size()), kMostCellsCopied);
    CellGrid cells = RectangleImageCells(std::make_shared<const CellGrid>(std::move(whole)),
                                         ImageView{3.0, 6 * kSpacing, {100.0, 1600.0, 0.0, 3000 * kSpacing}});
    ASSERT_LT(cells.values.size(), 1'000'000u);
    const ShownCells shown = Shown(cells);
    ASSERT_NE(shown.plot, nullptr);
    RecordingPlotMessages messages;
    GraphControlTransfer transfer(shown.graph.get());
    EXPECT_EQ(transfer.CopyToClipboard(), GraphControlTransfer::Outcome::TooLarge);
    shown.graph->GetMenuEdit()->CopyGraph();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().front().contains(QStringLiteral("4500000 cells"))) << messages.Texts().front().toStdString();
}

// A curve of one point more than the program copies is refused as an image
// is, with a message that says the limit is the program's and names the
// way to hand the data on whole; one point fewer is not refused for its
// size.
TEST(ViewerImageDataHandedOn, CopyingACurveOfMorePointsThanTheProgramCopiesIsRefusedWithAMessage)
{
    PlotTestApplication();
    const struct {
        qint64 points;
        bool refused;
    } cases[] = {{kMostCellsCopied + 1, true}, {kMostCellsCopied, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        Curve curve{QStringLiteral("Flux"), {}, {}};
        for (qint64 i = 0; i < c.points; ++i) {
            curve.x.push_back(100.0 + 1e-3 * double(i));
            curve.y.push_back(1.0);
        }
        const std::unique_ptr<VGLGraphWidget> graph(MakeLineGraph(
            nullptr, {QStringLiteral("Spectrum"), QStringLiteral("E"), QStringLiteral("F")}, {curve}, false));
        EXPECT_EQ(GraphControlTransfer::LinePointCount(*graph), c.points);
        if (!c.refused)
            continue;
        RecordingPlotMessages messages;
        GraphControlTransfer transfer(graph.get());
        EXPECT_EQ(transfer.CopyToClipboard(), GraphControlTransfer::Outcome::TooLarge);
        graph->GetMenuEdit()->CopyGraph();
        ASSERT_EQ(messages.Texts().size(), 1);
        const QString text = messages.Texts().front();
        EXPECT_TRUE(text.contains(QStringLiteral("of %1 points").arg(c.points))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("more than this program copies"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Export Data"))) << text.toStdString();
    }
}

// A space-resolved spectrum of 1100 energies and 40 strips, the flux
// growing with energy and strip and one strip's line standing out: its
// map is drawn at a screen's resolution, and its export and its copied
// data are every value of the file at its energy and position.
TEST(ViewerImageDataHandedOn, TheExportOfASpaceResolvedSpectrumDrawnAtScreenResolutionIsEveryValueOfTheFile)
{
    const TempDir dir;
    const fs::path path = dir.path() / "map_0001.srh";
    KnownGrid known;
    {
        std::ofstream file(path);
        char line[96];
        for (int e = 0; e < 1100; ++e) {
            known.xs.push_back(100.0 + 2.5 * e);
            for (int s = 0; s < 40; ++s) {
                const double flux = (e == 733 && s == 17) ? 4.905e9 : 1.0e6 * (1 + e) * (1 + s % 7);
                std::snprintf(line, sizeof line, "%12.5E  %12.5E  %12.5E  \n", 100.0 + 2.5 * e, -0.039 + 0.002 * s,
                              flux);
                file << line;
            }
        }
    }
    for (int s = 0; s < 40; ++s)
        known.ys.push_back(-0.039 + 0.002 * s);
    for (int s = 0; s < 40; ++s)
        for (int e = 0; e < 1100; ++e)
            known.values.push_back((e == 733 && s == 17) ? 4.905e9 : 1.0e6 * (1 + e) * (1 + s % 7));
    const FileRead<ResolvedSpectrum> read = ReadResolvedSpectrum(QString::fromStdString(path.string()));
    ASSERT_EQ(read.problem, "");
    QString problem;
    const std::optional<CellGrid> cells = ResolvedSpectrumCells(read.data, &problem);
    ASSERT_TRUE(cells) << problem.toStdString();
    ASSERT_NE(cells->whole, nullptr) << "the map is drawn at a screen's resolution";
    const ShownCells shown = Shown(*cells);
    ASSERT_NE(shown.plot, nullptr);
    for (const int format : {1, 2, 3})
        EXPECT_EQ(WrongExportedPixels(ExportText(*shown.plot, format), format, known), 0) << "format " << format;
    EXPECT_EQ(WrongCells(CopiedCells(*shown.graph), known), 0);
}

// The map as a known grid: its energy lines in the file's order along x,
// its strips along y.
KnownGrid GridOfMap(const ResolvedSpectrum& map)
{
    KnownGrid grid{map.energies, map.positions, {}};
    for (std::size_t p = 0; p < map.positions.size(); ++p)
        for (std::size_t e = 0; e < map.energies.size(); ++e)
            grid.values.push_back(map.Value(e, p));
    return grid;
}

// Maps whose energies are spaced unevenly, some given on two lines, as the
// viewer's window shows them, one drawn at a screen's resolution and one in
// full: the copied data and each format's export are every line of the
// file, at the file's energy and position with the file's value.
TEST(ViewerMapDataHandedOn, TheCopiedDataAndExportOfAMapOfUnevenAndRepeatedEnergiesAreEveryLineOfTheFile)
{
    PlotTestApplication();
    const TempDir place;
    const fs::path run = RunWithUnevenMaps(place.path());
    ASSERT_FALSE(run.empty());
    ViewerWindow window;
    ASSERT_TRUE(window.OpenRun(Q(run)));
    window.WaitUntilStepsRead();
    const struct {
        const char* label;
        const char* extension;
    } maps[] = {{"Space-resolved spectrum, horizontal strips", ".srh"},
                {"Space-resolved spectrum, vertical strips", ".srv"}};
    for (const auto& map : maps) {
        SCOPED_TRACE(map.extension);
        const KnownGrid known = GridOfMap(MapOfFile(StepFile(run, 1, map.extension)));
        ASSERT_NE(std::adjacent_find(known.xs.begin(), known.xs.end()), known.xs.end()) << "energies given twice";
        ShowEntry(window, Child(Top(*window.RunTree(), QStringLiteral("t0001")), QString::fromLatin1(map.label)));
        VGLGraphWidget* graph = window.CurrentGraph();
        ASSERT_NE(graph, nullptr);
        WaitUntilCutAtSeenResolution(graph);
        const auto* plot = qobject_cast<const VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(WrongCells(CopiedCells(*graph), known), 0) << "copied";
        for (const int format : {1, 2, 3})
            EXPECT_EQ(WrongExportedPixels(ExportText(*plot, format), format, known), 0) << "format " << format;
    }
}

}  // namespace
}  // namespace didevod::test
