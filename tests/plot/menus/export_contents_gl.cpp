// What the File menu's exports write, held against the data: Save Plot
// Data's numbers against the plotted numbers, and Export Graph Image's
// picture against the graph as it is drawn and against where the data
// places its curve or its cells' colours; a line graph and a contour grid.

#include "plot/color_bar.h"
#include "plot/contour_colouring.h"
#include "plot/graph_menus.h"
#include "plot/graph_text_box.h"
#include "plot/plot_data_file.h"
#include "plot/save_dialogs.h"
#include "tests/plot/image_probes.h"
#include "tests/plot/menus/menu_fixture.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using namespace didevod::test;

// Numbers are written with seven significant digits.
bool WrittenAs(double written, double value)
{
    return std::abs(written - value) <= 5e-7 * std::abs(value) + 1e-300;
}

// The rows of numbers of a written file, its comment and name lines left
// out; commas and blanks both part numbers.
std::vector<std::vector<double>> NumberRows(const QString& text)
{
    std::vector<std::vector<double>> rows;
    for (const QString& line : text.split('\n')) {
        std::vector<double> row;
        bool numbers = true;
        for (const QString& field : line.split(QRegularExpression("[,\\s]+"), Qt::SkipEmptyParts)) {
            bool ok = false;
            row.push_back(field.toDouble(&ok));
            numbers = numbers && ok;
        }
        if (numbers && !row.empty()) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Where a layer draws data: the data values of each pixel column and row
// of its graph, and the pixels inside its axes box.
class PixelPlaces {
public:
    PixelPlaces(const VGraphLayer& layer, QSize size)
    {
        for (int column = 0; column < size.width(); ++column) {
            double x = 0.0, y = 0.0;
            layer.PixelToData(column, size.height() / 2, &x, &y);
            xs_.push_back(x);
        }
        for (int row = 0; row < size.height(); ++row) {
            double x = 0.0, y = 0.0;
            layer.PixelToData(size.width() / 2, row, &x, &y);
            ys_.push_back(y);
        }
    }

    // The pixel nearest the data point.
    QPoint Of(double x, double y) const { return {Nearest(xs_, x), Nearest(ys_, y)}; }
    double X(int column) const { return xs_[static_cast<std::size_t>(column)]; }
    // The axes box, less a margin for its frame: where a pixel is held to
    // no edge of the box.
    QRect Inside(int margin) const
    {
        const auto held = [](const std::vector<double>& values, bool fromStart) {
            int at = fromStart ? 0 : int(values.size()) - 1;
            const int step = fromStart ? 1 : -1;
            while (at + step >= 0 && at + step < int(values.size()) && values[std::size_t(at + step)] == values[std::size_t(at)]) {
                at += step;
            }
            return at;
        };
        return QRect(QPoint(held(xs_, true), held(ys_, false)), QPoint(held(xs_, false), held(ys_, true)))
            .adjusted(margin, margin, -margin, -margin);
    }

private:
    static int Nearest(const std::vector<double>& values, double value)
    {
        std::size_t best = 0;
        for (std::size_t at = 1; at < values.size(); ++at) {
            if (std::abs(values[at] - value) < std::abs(values[best] - value)) {
                best = at;
            }
        }
        return int(best);
    }

    std::vector<double> xs_;
    std::vector<double> ys_;
};

class ExportContents : public MenuFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ShowNewGraph();
    }

    // A graph of its own for each case, of line (1) or contour (4) layers, shown.
    void ShowNewGraph(int layerType = 1)
    {
        graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", layerType, "graph");
        graph->resize(480, 360);
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    }

    // Export Graph Image as PNG: the picture written.
    QImage ExportedImage()
    {
        dialogs.nameFilter = QStringLiteral("PNG (*.png)");
        dialogs.fileName = Path(QStringLiteral("graph"));
        graph->repaint();
        Menu()->FindItem(4501)->trigger();
        return QImage(Path(QStringLiteral("graph.png"))).convertToFormat(QImage::Format_RGB32);
    }

    VMenuFile* Menu() const { return graph->GetMenuFile(); }

    ScriptedDialogs dialogs;
};

// A curve of many points that turns up and down, of values from tiny to
// large, some negative.
std::pair<DoubleArray, DoubleArray> TurningCurve(int points)
{
    std::vector<double> x, y;
    for (int i = 0; i < points; ++i) {
        x.push_back(0.25 * i - 3.0);
        y.push_back(std::sin(0.05 * i) * (1.0 + 0.3 * std::cos(0.37 * i)) * 1.234567e-3);
    }
    return {DoubleArray(x), DoubleArray(y)};
}

// Cell values of a grid of 6 x 4 cells, no two alike.
DoubleArray IrregularCells()
{
    std::vector<double> values;
    for (int k = 0; k < 24; ++k) {
        values.push_back(1.0 + std::fmod(7.3 * k, 23.0) + 0.01 * k);
    }
    return DoubleArray(values);
}

DoubleArray NodesRising(int count)
{
    std::vector<double> values;
    for (int k = 0; k < count; ++k) {
        values.push_back(1.0 + k);
    }
    return DoubleArray(values);
}

TEST_F(ExportContents, SavePlotDataWritesEveryPlottedNumber)
{
    // A line graph of two curves: each point written, in order, in its curve's block.
    const auto [x, y] = TurningCurve(400);
    VPlotData* curve = NewLinePlot(QStringLiteral("Te"), x, y);
    VPlotData* second = NewLinePlot(QStringLiteral("Ne"), DoubleArray{1e-30, 2.5, 3.0}, DoubleArray{-7e25, 0.0, 1.5e-12});
    ASSERT_TRUE(AddToLayer(curve));
    ASSERT_TRUE(AddToLayer(second));
    dialogs.otherDialogs = SaveEveryPlot;
    dialogs.fileName = Path(QStringLiteral("curves"));
    Menu()->FindItem(4500)->trigger();
    const std::vector<std::vector<double>> rows = NumberRows(ReadAll(Path(QStringLiteral("curves.vpd"))));
    std::vector<std::pair<double, double>> plotted;
    for (const VPlotData* plot : {curve, second}) {
        for (int i = 0; i < plot->GetXValues().size(); ++i) {
            plotted.emplace_back(plot->GetXValues()[i], plot->GetYValues()[i]);
        }
    }
    ASSERT_EQ(rows.size(), plotted.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 2u) << "row " << i;
        EXPECT_TRUE(WrittenAs(rows[i][0], plotted[i].first) && WrittenAs(rows[i][1], plotted[i].second))
            << "row " << i << ": " << rows[i][0] << " " << rows[i][1] << " for " << plotted[i].first << " "
            << plotted[i].second;
    }

    // A contour grid, in each format: every node once, with the value of
    // the node at its place.
    ShowNewGraph(4);
    VGraphLayer* contours = graph->GetActiveLayer();
    auto* set = new ContourDataSet(graph.get(), QString(), QString());
    set->SetName(QStringLiteral("grid"), false);
    const DoubleArray xEdges{-1.5, 0.0, 0.5, 2.0, 2.25, 4.0, 9.0};
    const DoubleArray yEdges{1e-3, 2e-3, 5e-3, 7.5e-3, 1e-2};
    std::vector<double> nodeValues;
    std::map<std::pair<double, double>, double> nodes;
    for (int j = 0; j < yEdges.size(); ++j) {
        for (int i = 0; i < xEdges.size(); ++i) {
            nodeValues.push_back(xEdges[i] * xEdges[i] - 3.0e3 * yEdges[j] + 0.1 * i * j);
            nodes[{xEdges[i], yEdges[j]}] = nodeValues.back();
        }
    }
    set->AddRegion(new RegionData({xEdges}, {yEdges}, {IrregularCells()}, {DoubleArray(nodeValues)}, 0));
    ASSERT_TRUE(contours->AddContourPlot(new VContourPlot(set, QStringLiteral("Default"), graph.get(), false), false,
                                         true, true));
    const QStringList filters = ContourExportFilter().split(QStringLiteral(";;"));
    for (int f = 0; f < filters.size(); ++f) {
        SCOPED_TRACE(filters[f].toStdString());
        dialogs.nameFilter = filters[f];
        dialogs.fileName = Path(QStringLiteral("grid%1.txt").arg(f));
        Menu()->FindItem(4500)->trigger();
        const std::vector<std::vector<double>> written = NumberRows(ReadAll(dialogs.fileName));
        ASSERT_EQ(written.size(), nodes.size());
        std::map<std::pair<double, double>, int> seen;
        for (const std::vector<double>& row : written) {
            ASSERT_EQ(row.size(), 3u);
            const auto node = std::find_if(nodes.cbegin(), nodes.cend(), [&row](const auto& entry) {
                return WrittenAs(row[0], entry.first.first) && WrittenAs(row[1], entry.first.second);
            });
            ASSERT_NE(node, nodes.cend()) << "a node at " << row[0] << ", " << row[1];
            ++seen[node->first];
            EXPECT_TRUE(WrittenAs(row[2], node->second)) << row[2] << " for " << node->second;
        }
        EXPECT_EQ(seen.size(), nodes.size()) << "every node, once";
    }
}

TEST_F(ExportContents, AnExportedImageIsTheGraphAsDrawnWithTheDataWhereItPlacesThem)
{
    // A line graph: the curve's points inked, and no ink in the axes box
    // beyond a pixel from the curve between them.
    const auto [x, y] = TurningCurve(60);
    ASSERT_TRUE(AddToLayer(NewLinePlot(QStringLiteral("Te"), x, y)));
    Layer()->FollowData(true, true, true);
    for (VGraphTextBox* box : Layer()->GetTextBoxes()) {
        box->SetBoxShown(false);
    }
    Layer()->UpdateLegend();
    QImage image = ExportedImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image, graph->GraphPicture()) << "the graph as drawn";
    {
        const PixelPlaces places(*Layer(), image.size());
        const QRect inside = places.Inside(3);
        int pointsInked = 0;
        for (int i = 0; i < x.size(); ++i) {
            const QPoint at = places.Of(x[i], y[i]);
            if (inside.contains(at)) {
                ++pointsInked;
                EXPECT_GT(InkInside(image, QRect(at - QPoint(2, 2), QSize(5, 5))), 0) << "point " << i;
            }
        }
        EXPECT_GT(pointsInked, x.size() / 2);
        for (int column = inside.left(); column <= inside.right(); ++column) {
            // The curve's rows over the column: the values at its sides and
            // the points within it.
            double least = 1e300, most = -1e300;
            for (int i = 0; i + 1 < x.size(); ++i) {
                for (const int side : {column - 1, column + 1}) {
                    const double at = places.X(side);
                    if (at >= x[i] && at <= x[i + 1]) {
                        const double value = y[i] + (y[i + 1] - y[i]) * (at - x[i]) / (x[i + 1] - x[i]);
                        least = std::min(least, value);
                        most = std::max(most, value);
                    }
                }
            }
            if (least > most) {
                continue;
            }
            const int top = places.Of(x[0], most).y() - 1;
            const int bottom = places.Of(x[0], least).y() + 1;
            for (int row = inside.top(); row <= inside.bottom(); ++row) {
                if (row < top || row > bottom) {
                    EXPECT_TRUE(IsBackground(image.pixel(column, row))) << "ink off the curve at " << column << ", " << row;
                }
            }
        }
    }

    // A contour grid of flat cells: each cell's middle in its value's colour.
    ShowNewGraph(4);
    auto* set = new ContourDataSet(graph.get(), QString(), QString());
    const DoubleArray xEdges{0, 1, 2, 3, 4, 5, 6};
    const DoubleArray yEdges{0, 1, 2, 3, 4};
    set->AddRegion(new RegionData({xEdges}, {yEdges}, {IrregularCells()}, {NodesRising(35)}, 0));
    auto* contour = new VContourPlot(set, QStringLiteral("Default"), graph.get(), false);
    contour->SetShadeModel(VContourPlot::kFlat);
    ASSERT_TRUE(graph->GetActiveLayer()->AddContourPlot(contour, false, false, false));
    graph->GetActiveLayer()->RescaleVisible();
    image = ExportedImage();
    EXPECT_EQ(image, graph->GraphPicture()) << "the graph as drawn";
    const RegionData& region = *contour->DrawnRegions().first();
    const std::vector<float> colours =
        RegionColours(region, *GetColorBar(contour->GetColorMapId()), contour->Colouring(), false)->front();
    const PixelPlaces places(*graph->GetActiveLayer(), image.size());
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            const std::size_t cell = std::size_t(row * 6 + column);
            const QRgb drawn = image.pixel(places.Of(column + 0.5, row + 0.5));
            const QRgb wanted = qRgb(int(std::lround(255 * colours[4 * cell])), int(std::lround(255 * colours[4 * cell + 1])),
                                     int(std::lround(255 * colours[4 * cell + 2])));
            EXPECT_LE(std::abs(qRed(drawn) - qRed(wanted)) + std::abs(qGreen(drawn) - qGreen(wanted)) +
                          std::abs(qBlue(drawn) - qBlue(wanted)),
                      6)
                << "cell " << cell << ": " << std::hex << drawn << " for " << wanted;
        }
    }
}

}  // namespace
