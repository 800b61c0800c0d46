// A rectangle image larger than a screen in the viewer: an image of side x
// side pixels, one value a pixel, as its file gives it, shown in a view as
// the viewer makes it (the image's own shape, 1000 x 650 pixels) and
// painted: the time to make and paint it, the peak resident memory
// ("peak_MB", of which the image as read takes its part, "image_MB") and
// the cells its graph holds ("cells").
//
// The graph draws with OpenGL, whose memory counts: run on an X display,
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/tests/viewer/viewer_bench --benchmark_filter=Rectangle
// and, for the time one paint of such a view takes (ImageViewPaint),
//   ... --benchmark_filter=ImageViewPaint
// and, for Export Data and Copy Graph of such a view, of a disk, a
// space-resolved spectrum and a curve of 10^7 points (DataHandedOn; each
// in a process of its own, as its peak counts what the process held),
//   ... --benchmark_filter='DataHandedOn/0'   (and 1 to 3)
// and, for a close of the window during the copy (CopyClosed),
//   ... --benchmark_filter='CopyClosed/0'   (and 1 to 3)
// and, for how long a view that goes waits for the cut of its image that it
// stops halfway (ImageCutStopped),
//   ... --benchmark_filter=ImageCutStopped

#include "plot/contour_plot.h"
#include "plot/graph_menus.h"
#include "plot/plot_data.h"
#include "plot/plot_data_file.h"
#include "plot/work_with_progress.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/image_plane_pixels.h"
#include "tests/viewer/known_value_image.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/peak_memory.h"
#include "tests/viewer/window_thread_holds.h"
#include "viewer/contour_cells.h"
#include "viewer/image_graph_shape.h"
#include "viewer/image_resolution.h"
#include "viewer/result_graphs.h"
#include "viewer/seen_curves.h"
#include "viewer/spectrum_files.h"
#include "viewer/viewer_application.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace didevod::test;

namespace {

// The image's graph of 1000 x 650 pixels, shown and its events handled.
std::unique_ptr<VGLGraphWidget> ShownImageGraph(const CellGrid& cells)
{
    std::unique_ptr<VGLGraphWidget> graph(MakeCellContourGraph(
        nullptr, {QStringLiteral("Image"), QStringLiteral("x"), QStringLiteral("y")}, cells,
        QStringLiteral("Intensity"), false));
    KeepImageShape(graph.get());
    graph->resize(1000, 650);
    graph->show();
    benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(graph.get()));
    QCoreApplication::processEvents();
    return graph;
}

// The cells the graph's image plot draws.
double CellsDrawn(const VGLGraphWidget& graph)
{
    const auto* plot = qobject_cast<VContourPlot*>(graph.GetActiveLayer()->GetFirstPlot());
    const RegionData* drawn = plot == nullptr ? nullptr : plot->DrawnRegions().front();
    return drawn == nullptr ? 0.0 : double(drawn->GetRowCount()) * drawn->GetColumnCount();
}

void RectangleImageView(benchmark::State& state)
{
    PlotTestApplication();
    const double unread = StatusMegabytes("VmRSS:");
    const ImagePlaneFile image = SquareImage(static_cast<int>(state.range(0)));
    state.counters["image_MB"] = StatusMegabytes("VmRSS:") - unread;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakMemory();
        state.ResumeTiming();
        QString problem;
        const std::optional<CellGrid> cells = RectangleImageCells(image, 0, &problem);
        if (!cells) {
            state.SkipWithError(problem.toStdString().c_str());
            return;
        }
        std::unique_ptr<VGLGraphWidget> graph = ShownImageGraph(*cells);
        graph->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        state.counters["peak_MB"] = PeakMemoryMegabytes();
        state.counters["cells"] = CellsDrawn(*graph);
        graph.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
// 400: drawn in full as before; 1000: an ordinary run's; 3000: the most a
// synthetic file of one value a pixel holds that the viewer is to show.
BENCHMARK(RectangleImageView)->Arg(400)->Arg(1000)->Arg(3000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

// What one paint of a 1000 x 650-pixel image view costs the window's
// thread, with OpenGL's rasteriser: the first after its cells are cut at
// the graph's resolution ("first_paint_s": the cells' triangles made and
// handed to OpenGL, then drawn), a paint of the same cells
// ("repaint_s": drawn from the buffers OpenGL holds) and a paint of the
// same graph of four cells ("few_cells_paint_s": axes, legend and titles)
// and the making of that graph until it is shown and painted once
// ("new_few_cells_graph_s": a new OpenGL context, whose rasteriser may
// first compile its drawing code).
// Each paint is read back, so that the rasteriser has finished it.
void ImageViewPaint(benchmark::State& state)
{
    PlotTestApplication();
    const auto paintSeconds = [](VGLGraphWidget& graph) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(graph.grabFramebuffer());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto shown = [](const CellGrid& cells) {
        std::unique_ptr<VGLGraphWidget> graph = ShownImageGraph(cells);
        WaitUntilCutAtSeenResolution(graph.get());
        return graph;
    };
    QString problem;
    const std::optional<CellGrid> cells = RectangleImageCells(SquareImage(static_cast<int>(state.range(0))), 0, &problem);
    const std::optional<CellGrid> fewCells = RectangleImageCells(SquareImage(2), 0, &problem);
    if (!cells || !fewCells) {
        state.SkipWithError(problem.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const std::unique_ptr<VGLGraphWidget> image = shown(*cells);
        state.counters["first_paint_s"] = paintSeconds(*image);
        state.counters["repaint_s"] = paintSeconds(*image);
        state.counters["cells"] = CellsDrawn(*image);
        const auto made = std::chrono::steady_clock::now();
        const std::unique_ptr<VGLGraphWidget> few = shown(*fewCells);
        paintSeconds(*few);
        state.counters["new_few_cells_graph_s"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - made).count();
        state.counters["few_cells_paint_s"] = paintSeconds(*few);
    }
}
BENCHMARK(ImageViewPaint)->Arg(1000)->Arg(3000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

namespace {

// The views whose data is handed on below, as the viewer makes them, each
// shown in a graph of 1000 x 650 pixels: a 1000 x 1000 image, a disk of
// 1001 x 1000 pixels and a space-resolved spectrum of 1000 strips and 3023
// energies, each drawn at the graph's resolution, and a spectrum of 10^7
// energies, drawn at the graph's resolution while its data set keeps every
// point.
struct HandedOnView {
    const char* name;
    std::function<VGLGraphWidget*()> make;
};

VGLGraphWidget* ShownGraph(VGLGraphWidget* graph)
{
    graph->resize(1000, 650);
    graph->show();
    benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(graph));
    QCoreApplication::processEvents();
    WaitUntilCutAtSeenResolution(graph);
    return graph;
}

const GraphTitles kHandedOnTitles{QStringLiteral("View"), QStringLiteral("x"), QStringLiteral("y")};

const HandedOnView kHandedOnViews[] = {
    {"image of 1000 x 1000 pixels",
     [] {
         QString problem;
         const std::optional<CellGrid> cells = RectangleImageCells(SquareImage(1000), 0, &problem);
         if (!cells)
             return static_cast<VGLGraphWidget*>(nullptr);
         VGLGraphWidget* graph = ShownImageGraph(*cells).release();
         WaitUntilCutAtSeenResolution(graph);
         return graph;
     }},
    {"disk of 1001 x 1000 pixels",
     [] {
         QString problem;
         const std::optional<MeshCells> cells = DiskImageCells(KnownValueDisk(1001, 1000, 1e-3), 0, &problem);
         return cells ? ShownGraph(MakeMeshContourGraph(nullptr, kHandedOnTitles, *cells, QStringLiteral("Intensity")))
                      : nullptr;
     }},
    {"map of 1000 strips x 3023 energies",
     [] {
         ResolvedSpectrum map;
         for (int e = 0; e < 3023; ++e)
             map.energies.push_back(100.0 + 0.5 * e);
         for (int s = 0; s < 1000; ++s)
             map.positions.push_back(-0.05 + 1e-4 * s);
         for (int e = 0; e < 3023; ++e)
             for (int s = 0; s < 1000; ++s)
                 map.values.push_back(1.0e6 * (1 + e) * (1 + s % 7));
         QString problem;
         const std::optional<CellGrid> cells = ResolvedSpectrumCells(map, &problem);
         return cells ? ShownGraph(MakeCellContourGraph(nullptr, kHandedOnTitles, *cells, QStringLiteral("Flux"), true))
                      : nullptr;
     }},
    {"spectrum of 10^7 energies",
     [] {
         auto curve = std::make_shared<Curve>();
         curve->name = QStringLiteral("Flux");
         for (int i = 0; i < 10'000'000; ++i) {
             curve->x.push_back(100.0 + 1e-4 * i);
             curve->y.push_back(1.0 + (i % 9973));
         }
         VGLGraphWidget* graph = MakeLineGraph(nullptr, kHandedOnTitles, {}, false);
         auto* plot = qobject_cast<VPlotData*>(AddCurve(graph, *curve, CurveColumnsOf(*curve), false));
         if (plot == nullptr)
             return graph;
         PointsDrawn<int> first = FirstDrawnPoints(*curve);
         KeepCurveAtSeenResolution(graph, plot, std::move(curve), std::move(first));
         ShownGraph(graph);
         WaitUntilCurvesCut(graph);
         return graph;
     }},
};

}  // namespace

namespace {

// How long a copy cancelled `seconds` after it began takes to end once
// Cancel is pressed: what a user who cancels, closes the window or quits
// waits for. 0 when the copy ended before.
double CopyCancelledAfter(VGLGraphWidget& graph, double seconds)
{
    std::optional<std::chrono::steady_clock::time_point> cancelled;
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long>(seconds * 1000)), [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (dialog != nullptr && dialog->objectName() == QLatin1String(kWorkProgressDialogName) &&
                dialog->isVisible()) {
                cancelled = std::chrono::steady_clock::now();
                dialog->findChild<QPushButton*>()->click();
            }
        }
    });
    graph.GetMenuEdit()->CopyGraph();
    return cancelled ? std::chrono::duration<double>(std::chrono::steady_clock::now() - *cancelled).count() : 0.0;
}

}  // namespace

// What Export Data (a comma-separated file for a contour plot, the
// plot-data file for curves) and Copy Graph of each view cost the window's
// thread: for each, the longest the thread is held ("*_hold_s"), the time
// until it is done ("*_s"), the peak resident memory meanwhile
// ("*_peak_MB", the process's, which held the view before, "view_MB"),
// for the copy the memory still held once it is done ("copy_kept_MB",
// beyond the view's), the messages it showed ("copy_messages": 1 when it
// was refused) and the longest a copy cancelled at an eighth, two eighths,
// ... seven eighths of the copy's time takes to end after Cancel
// ("copy_cancel_s"), and, for the export, the size of the
// file ("export_MB").
void DataHandedOn(benchmark::State& state)
{
    PlotTestApplication();
    PrepareViewerApplication();
    const HandedOnView& view = kHandedOnViews[state.range(0)];
    state.SetLabel(view.name);
    const TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "data.txt").string());
    for (auto _ : state) {
        const std::unique_ptr<VGLGraphWidget> graph(view.make());
        if (graph == nullptr) {
            state.SkipWithError("the view was not made");
            return;
        }
        PlotDataBase* first = graph->GetActiveLayer()->GetFirstPlot();
        const double viewMegabytes = StatusMegabytes("VmRSS:");
        state.counters["view_MB"] = viewMegabytes;
        const auto measure = [&](const std::string& name, const std::function<void()>& act) {
            ResetPeakMemory();
            bool done = false;
            const auto start = std::chrono::steady_clock::now();
            double seconds = 0.0;
            state.counters[name + "_hold_s"] = LongestWindowThreadHold(
                [&] {
                    act();
                    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    done = true;
                },
                [&] { return done; }, std::chrono::milliseconds(50));
            state.counters[name + "_s"] = seconds;
            state.counters[name + "_peak_MB"] = PeakMemoryMegabytes();
        };
        measure("export", [&] {
            if (const auto* contour = qobject_cast<VContourPlot*>(first))
                WriteContourExport(path, *contour, ContourExportFormat::CommaSeparated, graph.get());
            else
                WritePlotDataFile(path, {qobject_cast<VPlotData*>(first)}, QString(), graph.get());
        });
        state.counters["export_MB"] = double(std::filesystem::file_size(dir.path() / "data.txt")) / (1 << 20);
        // A refused copy's message is counted, not shown for a user to close.
        const RecordingPlotMessages messages;
        measure("copy", [&] { graph->GetMenuEdit()->CopyGraph(); });
        state.counters["copy_messages"] = double(messages.Texts().size());
        QCoreApplication::processEvents();
        state.counters["copy_kept_MB"] = StatusMegabytes("VmRSS:") - viewMegabytes;
        double longestCancel = 0.0;
        for (int eighths = 1; eighths < 8; ++eighths)
            longestCancel =
                std::max(longestCancel, CopyCancelledAfter(*graph, state.counters["copy_s"] * eighths / 8));
        state.counters["copy_cancel_s"] = longestCancel;
    }
}
BENCHMARK(DataHandedOn)->DenseRange(0, 3)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

namespace {

// The times from a close of the graph's window `seconds` after its copy
// began: until the copy has ended ("ended"), the window is closed, as the
// close held meanwhile is made ("closed"), and the graph and its data are
// let go, as a viewer's window is when its process ends ("freed").
struct CopyClosedTimes {
    double ended = 0.0;
    double closed = 0.0;
    double freed = 0.0;
};

// Nullopt when the copy ended before the close.
std::optional<CopyClosedTimes> CopyClosedAfter(std::unique_ptr<VGLGraphWidget> graph, double seconds)
{
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> closed;
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long>(seconds * 1000)), [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (dialog != nullptr && dialog->objectName() == QLatin1String(kWorkProgressDialogName) &&
                dialog->isVisible()) {
                closed = Clock::now();
                graph->close();
            }
        }
    });
    graph->GetMenuEdit()->CopyGraph();
    if (!closed)
        return std::nullopt;
    const auto since = [&] { return std::chrono::duration<double>(Clock::now() - *closed).count(); };
    CopyClosedTimes times;
    times.ended = since();
    while (graph->isVisible() && since() < 60.0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    times.closed = since();
    graph.reset();
    times.freed = since();
    return times;
}

}  // namespace

// A close of the window during Copy Graph of each view, made at an eighth,
// two eighths, ... seven eighths of the copy's time: the longest of each
// time CopyClosedAfter gives ("ended_s", "closed_s", "freed_s"), what the
// user who closes the window waits for until the viewer's process ends.
void CopyClosed(benchmark::State& state)
{
    PlotTestApplication();
    PrepareViewerApplication();
    const HandedOnView& view = kHandedOnViews[state.range(0)];
    state.SetLabel(view.name);
    for (auto _ : state) {
        const RecordingPlotMessages messages;
        double copySeconds = 0.0;
        {
            const std::unique_ptr<VGLGraphWidget> graph(view.make());
            if (graph == nullptr) {
                state.SkipWithError("the view was not made");
                return;
            }
            const auto start = std::chrono::steady_clock::now();
            graph->GetMenuEdit()->CopyGraph();
            copySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["copy_s"] = copySeconds;
        CopyClosedTimes longest;
        for (int eighths = 1; eighths < 8; ++eighths) {
            const std::optional<CopyClosedTimes> times =
                CopyClosedAfter(std::unique_ptr<VGLGraphWidget>(view.make()), copySeconds * eighths / 8);
            if (!times)
                continue;
            std::fprintf(stderr, "%s, closed at %d/8: ended %.3f s, closed %.3f s, freed %.3f s\n", view.name,
                         eighths, times->ended, times->closed, times->freed);
            longest.ended = std::max(longest.ended, times->ended);
            longest.closed = std::max(longest.closed, times->closed);
            longest.freed = std::max(longest.freed, times->freed);
        }
        state.counters["ended_s"] = longest.ended;
        state.counters["closed_s"] = longest.closed;
        state.counters["freed_s"] = longest.freed;
    }
}
BENCHMARK(CopyClosed)->DenseRange(0, 3)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The work of an image view's thread once the image is read: its cells
// made as a screen shows it whole and their region made ahead.
void CellsAndRegionMade(const ImagePlaneFile& image, const std::atomic<bool>& stop)
{
    QString problem;
    if (const std::optional<CellGrid> cells = RectangleImageCells(image, 0, &problem, stop))
        benchmark::DoNotOptimize(MakeCellRegionAhead(*cells, stop));
}

// A view that goes halfway through that work stops it: the time the work
// takes whole ("cut_s", what a view that goes waited for before the cut
// looked at its stop) and the time from the stop to the work's end
// ("after_stop_s", what it waits for now).
void ImageCutStopped(benchmark::State& state)
{
    const ImagePlaneFile image = SquareImage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::atomic<bool> never = false;
        const auto start = std::chrono::steady_clock::now();
        CellsAndRegionMade(image, never);
        const double whole = SecondsSince(start);
        std::atomic<bool> stop = false;
        std::thread cut([&] { CellsAndRegionMade(image, stop); });
        std::this_thread::sleep_for(std::chrono::duration<double>(whole / 2));
        const auto stopped = std::chrono::steady_clock::now();
        stop = true;
        cut.join();
        state.counters["cut_s"] = whole;
        state.counters["after_stop_s"] = SecondsSince(stopped);
    }
}
BENCHMARK(ImageCutStopped)->Arg(3000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
