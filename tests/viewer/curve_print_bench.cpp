// A graph of a 10^7-point curve, shown as the viewer keeps it at its
// graph's resolution (1000 x 650 pixels), printed to a PDF file through
// File > Print: a rough rising spectrum (argument 0), drawn through the
// points its cut keeps, or a scatter of points anywhere (1), drawn from an
// image of its segments; with its symbols shown (second argument 1) or
// not (0). Reported: the longest the window's thread was held
// at once during the print (window_thread_holds.h, "print_hold_s"), the
// print's own seconds ("print_s"), the process's peak resident memory
// ("peak_memory_mb"), the file's size ("pdf_kb") and the messages the
// print showed ("messages"). The goals are 0.2 s at most on an idle
// machine and 1 GB at most.
//
// On the Release build, on an X display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build-rel/tests/viewer/viewer_bench
//       --benchmark_filter=CurvePrintedToPdf
//
// With symbols, measured at a load of 14-19 (before: through the feedback
// pass) and 15-20 (after: stamped from the page's cut):
//   curve     print hold          PDF
//   rising    0.456 s -> 0.106 s  94.9 KB, the symbols of the cut's points
//                                 alone -> 17.1 KB, every point's
//   scatter   18.3 s -> 0.101 s   none ("Not enough room in buffer to
//                                 print.") -> 15.0 KB

#include "plot/blocking_calls.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/bench_curves.h"
#include "tests/viewer/peak_memory.h"
#include "tests/viewer/window_thread_holds.h"
#include "viewer/result_graphs.h"
#include "viewer/seen_curves.h"

#include <QAction>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>

using namespace didevod::test;

namespace {

constexpr int kPrintGraphItem = 4502;

std::shared_ptr<const Curve> PrintedCurve(bool scatter)
{
    return BenchCurve(QStringLiteral("emission"), scatter, 11, [](std::size_t i, double noise) {
        return 3.0 + std::cos(double(i) * 3e-6) + 0.2 * noise;
    });
}

}  // namespace

void CurvePrintedToPdf(benchmark::State& state)
{
    PlotTestApplication();
    int messages = 0;
    SetPlotMessageSink([&messages](const QString&, QWidget*) { ++messages; });
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("curve.pdf"));
    SetPlotDialogRunner([&path](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        if (print == nullptr)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    });
    const std::shared_ptr<const Curve> curve = PrintedCurve(state.range(0) != 0);
    const BenchGraph shown = GraphOfBenchCurve(curve);
    VGLGraphWidget* graph = shown.graph.get();
    shown.plot->SetSymbolsShown(state.range(1) != 0, true);
    ShowBenchGraph(graph);
    state.SetLabel(std::string(state.range(0) != 0 ? "scatter" : "rising") +
                   (state.range(1) != 0 ? ", symbols" : ""));
    for (auto _ : state) {
        double printSeconds = 0.0;
        const double hold = LongestHoldOfAction(
            [&] { graph->GetMenuFile()->FindItem(kPrintGraphItem)->trigger(); }, printSeconds,
            std::chrono::milliseconds(100));
        state.counters["print_hold_s"] = hold;
        state.counters["print_s"] = printSeconds;
        state.counters["peak_memory_mb"] = PeakMemoryMegabytes();
        state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024.0;
        state.counters["messages"] = messages;
    }
    SetPlotDialogRunner(nullptr);
    SetPlotMessageSink({});
}
BENCHMARK(CurvePrintedToPdf)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
