// What hands a view's data on (Export Data, the data text and the data
// list of Copy Graph) ends within a bounded amount of work once it is
// stopped, wherever the stop comes and however the file's values are laid
// out: an image's rows and a disk's pixels, which are one row of millions.
// The work after the stop is counted in the file's values read, not in time.

#include "plot/contour_plot.h"
#include "plot/graph_data_text.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "plot/stop_looks.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/image_plane_pixels.h"
#include "tests/viewer/known_value_image.h"
#include "viewer/contour_cells.h"
#include "viewer/result_graphs.h"
#include "viewer/viewer_application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIODevice>
#include <QWidget>
#include <QTextStream>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace didevod::test {
namespace {

const GraphTitles kHandingOnTitles{QStringLiteral("View"), QStringLiteral("x"), QStringLiteral("y")};

// A view whose plot hands on the file's values, and its plot.
struct HandingOnView {
    const char* name;
    std::function<VGLGraphWidget*()> make;
};

VGLGraphWidget* StoppedImageView()
{
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(SquareImage(200), 0, &problem);
    return cells ? MakeCellContourGraph(nullptr, kHandingOnTitles, *cells, QStringLiteral("Intensity"), false)
                 : nullptr;
}

VGLGraphWidget* StoppedDiskView()
{
    QString problem;
    const std::optional<MeshCells> cells = DiskImageCells(KnownValueDisk(201, 200, 1e-3), 0, &problem);
    return cells ? MakeMeshContourGraph(nullptr, kHandingOnTitles, *cells, QStringLiteral("Intensity")) : nullptr;
}

const HandingOnView kHandingOnViews[] = {{"image of 200 x 200 pixels", StoppedImageView},
                                         {"disk of 201 x 200 pixels", StoppedDiskView}};

VContourPlot* HandingOnPlot(VGLGraphWidget& graph)
{
    return qobject_cast<VContourPlot*>(graph.GetActiveLayer()->GetFirstPlot());
}

// The file's values read by the plot's hand-overs while it lives, counted;
// `onRead` is called with the count at each value read.
class CountedValues {
public:
    CountedValues(VContourPlot& plot, std::function<void(qint64 read)> onRead)
        : plot_(plot), own_(plot.GetWholeRegion()), onRead_(std::move(onRead))
    {
        VContourPlot::WholeRegion whole = own_;
        total_ = whole.columns * whole.rows;
        whole.point = [this](qint64 column, qint64 row) {
            onRead_(++read_);
            return own_.point(column, row);
        };
        plot.SetWholeRegion(std::move(whole));
    }
    ~CountedValues() { plot_.SetWholeRegion(own_); }
    CountedValues(const CountedValues&) = delete;
    CountedValues& operator=(const CountedValues&) = delete;

    qint64 Read() const { return read_; }
    qint64 Total() const { return total_; }

private:
    VContourPlot& plot_;
    const VContourPlot::WholeRegion own_;
    std::function<void(qint64)> onRead_;
    qint64 read_ = 0;
    qint64 total_ = 0;
};

// A file whose writes fail from the given byte on, as a cancelled or full
// file's do; what it was offered after is not kept.
class FailingFrom : public QIODevice {
public:
    explicit FailingFrom(qint64 failingByte) : failingByte_(failingByte) { open(QIODevice::WriteOnly); }

    // The values read when the first write failed; nullopt while none has.
    std::optional<qint64> readAtFailure;
    const CountedValues* values = nullptr;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        if (written_ + length > failingByte_) {
            if (!readAtFailure)
                readAtFailure = values->Read();
            return -1;
        }
        written_ += length;
        return length;
    }

private:
    qint64 failingByte_;
    qint64 written_ = 0;
};

// The values a stopped hand-over may read after the stop: what it reads
// before its next look, and the text stream's buffer of some hundred rows.
constexpr qint64 kMostReadAfterStop = StopLooks::kValuesBetweenLooks + 1000;

// The stops, in eighths of the whole work.
constexpr int kStopEighths[] = {1, 4, 7};

TEST(ViewerHandedOnStops, AnExportWhoseFileFailsEndsWithinABoundedNumberOfValues)
{
    PlotTestApplication();
    for (const HandingOnView& view : kHandingOnViews) {
        const std::unique_ptr<VGLGraphWidget> graph(view.make());
        ASSERT_NE(graph, nullptr);
        VContourPlot* plot = HandingOnPlot(*graph);
        ASSERT_NE(plot, nullptr);
        for (const int format : {1, 2, 3}) {
            for (const int eighths : kStopEighths) {
                SCOPED_TRACE(std::string(view.name) + ", format " + std::to_string(format) + ", stopped at " +
                             std::to_string(eighths) + "/8");
                const CountedValues counted(*plot, [](qint64) {});
                // Some 40 bytes a value in each format.
                FailingFrom file(counted.Total() * 40 * eighths / 8);
                file.values = &counted;
                QTextStream stream(&file);
                plot->WriteAscii(stream, format);
                stream.flush();
                ASSERT_TRUE(file.readAtFailure.has_value());
                EXPECT_LT(*file.readAtFailure, counted.Total());
                EXPECT_LE(counted.Read() - *file.readAtFailure, kMostReadAfterStop)
                    << "of " << counted.Total() << " values";
            }
        }
    }
}

TEST(ViewerHandedOnStops, TheCopiedDataTextEndsWithinABoundedNumberOfValuesOfItsStop)
{
    PlotTestApplication();
    for (const HandingOnView& view : kHandingOnViews) {
        const std::unique_ptr<VGLGraphWidget> graph(view.make());
        ASSERT_NE(graph, nullptr);
        VContourPlot* plot = HandingOnPlot(*graph);
        ASSERT_NE(plot, nullptr);
        for (const int eighths : kStopEighths) {
            SCOPED_TRACE(std::string(view.name) + ", stopped at " + std::to_string(eighths) + "/8");
            std::atomic<bool> stop = false;
            std::optional<qint64> readAtStop;
            qint64 stopAt = 0;
            const CountedValues counted(*plot, [&](qint64 read) {
                if (read == stopAt) {
                    readAtStop = read;
                    stop = true;
                }
            });
            stopAt = counted.Total() * eighths / 8;
            EXPECT_TRUE(GraphDataText(GraphDataSourcesOf(*graph), stop).isEmpty());
            ASSERT_TRUE(readAtStop.has_value());
            EXPECT_LE(counted.Read() - *readAtStop, kMostReadAfterStop) << "of " << counted.Total() << " values";
        }
    }
}

// The region Copy Graph gives the graph control, one cell a value of the
// file, is not made once the copy is stopped.
TEST(ViewerHandedOnStops, TheWholeRegionOfACopyStoppedIsNotMade)
{
    PlotTestApplication();
    for (const HandingOnView& view : kHandingOnViews) {
        SCOPED_TRACE(view.name);
        const std::unique_ptr<VGLGraphWidget> graph(view.make());
        ASSERT_NE(graph, nullptr);
        const VContourPlot* plot = HandingOnPlot(*graph);
        ASSERT_NE(plot, nullptr);
        ASSERT_TRUE(plot->HasWholeRegion());
        std::unique_ptr<RegionData> made;
        const std::atomic<bool> going = false;
        EXPECT_EQ(plot->HandedOnRegions(made, going).size(), 1);
        ASSERT_NE(made, nullptr);
        const std::atomic<bool> stopped = true;
        EXPECT_TRUE(plot->HandedOnRegions(made, stopped).isEmpty());
        EXPECT_EQ(made, nullptr);
    }
}

// A close of the window during Copy Graph, made when the copy has read an
// eighth, half or seven eighths of what a whole copy reads of the file's
// values: the copy ends within a
// bounded number of values read after the close, the clipboard keeps what
// it held, and the window closes once the copy has ended. The graph is not
// shown: a window beside it is closed, as any window's close stops a copy.
TEST(ViewerHandedOnStops, ACopyWhoseWindowIsClosedEndsWithinABoundedNumberOfValuesAndLeavesTheClipboard)
{
    PlotTestApplication();
    PrepareViewerApplication();
    const RecordingPlotMessages messages;
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(SquareImage(500), 0, &problem);
    ASSERT_TRUE(cells.has_value()) << problem.toStdString();
    const std::unique_ptr<VGLGraphWidget> graph(
        MakeCellContourGraph(nullptr, kHandingOnTitles, *cells, QStringLiteral("Intensity"), false));
    VContourPlot* plot = HandingOnPlot(*graph);
    ASSERT_NE(plot, nullptr);
    qint64 wholeCopy = 0;
    {
        const CountedValues counted(*plot, [](qint64) {});
        graph->GetMenuEdit()->CopyGraph();
        wholeCopy = counted.Read();
    }
    ASSERT_GE(wholeCopy, qint64{500} * 500) << "a whole copy reads every value";
    for (const int eighths : kStopEighths) {
        SCOPED_TRACE("closed at " + std::to_string(eighths) + "/8");
        QWidget window;
        window.show();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const qint64 closeAt = wholeCopy * eighths / 8;
        std::atomic<qint64> read = 0;
        std::optional<qint64> readAtClose;
        const CountedValues counted(*plot, [&](qint64 made) {
            read = made;
            if (made == closeAt) {
                QMetaObject::invokeMethod(
                    graph.get(),
                    [&] {
                        readAtClose = read.load();
                        window.close();
                    },
                    Qt::QueuedConnection);
            }
        });
        graph->GetMenuEdit()->CopyGraph();
        ASSERT_TRUE(readAtClose.has_value()) << "the copy ended before its close";
        EXPECT_LE(counted.Read() - *readAtClose, kMostReadAfterStop) << "of " << wholeCopy << " values";
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.isVisible()) << "the close held during the copy is made once it has ended";
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

}  // namespace
}  // namespace didevod::test
