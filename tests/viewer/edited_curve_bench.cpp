// The window's thread while a value of a large spectrum is edited in its
// data table: a curve of 10^6 or 10^7 photon energies, kept at its graph's
// resolution, its table open. Reported, the longest of a few edits: the
// hold of the edit itself ("edit_hold_s", the table storing the value and
// the plot taking it) and the hold of asking for the curve's new cut
// ("recut_ask_hold_s", the events that follow the edit); the cut itself is
// made on the cutting thread and left out. The goal is 0.2 s at most on an
// idle machine. Then the longest hold of a change of the whole flux column
// by a formula up to its new cut drawn, with the points drawn until then.
// First of all, the table's open itself (OpenedCurveTable); last, the close
// of a graph during its curve's first cut (GraphClosedDuringFirstCut).
//
// On the Release build:
//   QT_QPA_PLATFORM=offscreen build-rel/tests/viewer/viewer_bench --benchmark_filter='EditedCurve|OpenedCurveTable|GraphClosedDuringFirstCut'
// (SecondGraphOfChangedSet below paints, under Xvfb.)

#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/big_data_table.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/set_data_dialog.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/first_cut_close.h"
#include "tests/viewer/peak_memory.h"
#include "tests/viewer/window_thread_holds.h"
#include "viewer/result_graphs.h"
#include "viewer/seen_curves.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <thread>

namespace {

// The seconds the action takes.
template <typename Action>
double SecondsOf(const Action& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A smooth spectrum of the given number of points.
std::shared_ptr<const Curve> LargeSpectrum(int points)
{
    auto spectrum = std::make_shared<Curve>();
    spectrum->name = QStringLiteral("flux");
    spectrum->x.reserve(points);
    spectrum->y.reserve(points);
    for (int i = 0; i < points; ++i) {
        spectrum->x.push_back(i + 1.0);
        spectrum->y.push_back(2 + std::sin(i * 1e-5));
    }
    return spectrum;
}

// A new graph showing the spectrum of the file at `source` (empty: of no
// file) as the viewer does, kept at the graph's resolution and cut.
std::unique_ptr<VGLGraphWidget> SpectrumGraph(const std::shared_ptr<const Curve>& spectrum, VPlotData** plot,
                                              const QString& source = QString())
{
    std::unique_ptr<VGLGraphWidget> graph(MakeLineGraph(nullptr, {"Spectrum", "Photon energy", "Flux"}, {}, false));
    *plot = qobject_cast<VPlotData*>(AddCurve(graph.get(), *spectrum, CurveColumnsOf(*spectrum), false, source));
    KeepCurveAtSeenResolution(graph.get(), *plot, spectrum, FirstDrawnPoints(*spectrum));
    WaitUntilCurvesCut(graph.get());
    return graph;
}

DlgViewTable* OpenTable(VGLGraphWidget* graph, const VPlotData* plot)
{
    return new DlgViewTable(dynamic_cast<DataSet*>(FindDataSetById(plot->GetDataSetId())), graph, "DlgViewTable");
}

// A spectrum of the given number of points in a graph, kept at the graph's
// resolution and cut, with its data table open.
struct SpectrumWithTable {
    std::unique_ptr<VGLGraphWidget> graph;
    VPlotData* plot = nullptr;
    DlgViewTable* window = nullptr;
};

SpectrumWithTable OpenSpectrumTable(int points)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    didevod::test::PlotTestApplication();
    SpectrumWithTable opened;
    opened.graph = SpectrumGraph(LargeSpectrum(points), &opened.plot);
    opened.window = OpenTable(opened.graph.get(), opened.plot);
    return opened;
}

// The table window of the spectrum opened as the data-set list's "View"
// opens it, shown and painted: the longest hold of the window's thread
// ("open_hold_s"), split into the window's making (its cells' model set up,
// the header's sections made for the page of rows it shows, the columns
// fitted: "made_s") and its show up to its first paint ("shown_s"); the
// sections the row header keeps ("row_sections": a page's at most, which
// the making grows with), and the memory the open adds at its peak
// ("added_MB").
void OpenedCurveTable(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    didevod::test::PlotTestApplication();
    VPlotData* plot = nullptr;
    const std::unique_ptr<VGLGraphWidget> graph = SpectrumGraph(LargeSpectrum(int(state.range(0))), &plot);
    double hold = 0;
    double made = 0;
    double shown = 0;
    double sections = 0;
    double added = 0;
    for (auto _ : state) {
        std::unique_ptr<DlgViewTable> window;
        bool open = false;
        const auto view = [&] {
            made = std::max(made, SecondsOf([&] { window.reset(OpenTable(graph.get(), plot)); }));
            window->setWindowTitle(QStringLiteral("Data from flux"));
            shown = std::max(shown, SecondsOf([&] {
                                 window->show();
                                 QCoreApplication::processEvents();
                             }));
            open = true;
        };
        added = std::max(added, didevod::test::PeakMegabytesAdded([&] {
            hold = std::max(hold, didevod::test::LongestWindowThreadHold(view, [&] { return open; }));
        }));
        sections = double(window->GetTable()->verticalHeader()->count());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["open_hold_s"] = hold;
    state.counters["made_s"] = made;
    state.counters["shown_s"] = shown;
    state.counters["row_sections"] = sections;
    state.counters["added_MB"] = added;
}

void EditedCurve(benchmark::State& state)
{
    const int points = int(state.range(0));
    const SpectrumWithTable opened = OpenSpectrumTable(points);
    VGLGraphWidget* graph = opened.graph.get();
    VPlotData* plot = opened.plot;
    DlgViewTable* window = opened.window;
    QAbstractItemModel* cells = window->GetTable()->GetModel();
    const QModelIndex flux = cells->index(points / 2 + 1, 1);

    double editHold = 0;
    double askHold = 0;
    double edit = 0;
    for (auto _ : state) {
        // A new value each time, so that every edit changes the curve.
        const QString value = QString::number(1e12 + ++edit, 'g', 17);
        editHold = std::max(editHold, SecondsOf([&] { cells->setData(flux, value, Qt::EditRole); }));
        askHold = std::max(askHold, SecondsOf([] { QCoreApplication::processEvents(); }));
        state.PauseTiming();
        WaitUntilCurvesCut(graph);
        state.ResumeTiming();
    }
    state.counters["edit_hold_s"] = editHold;
    state.counters["recut_ask_hold_s"] = askHold;
    state.counters["drawn_points"] = double(plot->GetDrawnPoints().size());
}

// The whole flux column set by a formula ("Set data...") instead: the
// longest hold of the window's thread from the click to the new cut drawn
// ("change_hold_s": the formula's values made and swapped in, the keeper's
// copy of every point and the cut asked for and placed), and the points
// drawn meanwhile ("drawn_points").
void ChangedCurveColumn(benchmark::State& state)
{
    const int points = int(state.range(0));
    const SpectrumWithTable opened = OpenSpectrumTable(points);
    VGLGraphWidget* graph = opened.graph.get();
    VPlotData* plot = opened.plot;
    DlgViewTable* window = opened.window;
    VGraphDataTable* table = window->GetTable();

    double changeHold = 0;
    double drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table->SelectBlock({0, points, 1, 1});
        table->SetCurrentCell(0, 1);
        table->setColData->trigger();
        DlgSetData* dialog = table->GetSetDataDialog();
        dialog->lnEditFunction->setText(QStringLiteral("col(2)*1.5"));
        state.ResumeTiming();
        bool clicked = false;
        const auto click = [&] {
            dialog->buttonApply->click();
            const std::size_t cut = plot->GetDrawnPoints().size();
            drawn = std::max(drawn, double(cut == 0 ? std::size_t(plot->GetPairCount()) : cut));
            clicked = true;
        };
        changeHold = std::max(changeHold, didevod::test::LongestWindowThreadHold(
                                              click, [&] { return clicked; }, std::chrono::milliseconds(1500)));
        state.PauseTiming();
        dialog->hide();
        WaitUntilCurvesCut(graph);
        state.ResumeTiming();
    }
    state.counters["change_hold_s"] = changeHold;
    state.counters["drawn_points"] = drawn;
}

// The spectrum of one file in two graphs of 1000 x 650 pixels (a step's
// and the run's), one data set: a tenth of its rows deleted in the first
// graph's table, then a paint of the second that draws its curves once
// both are cut anew ("second_paint_s", read back so that the rasteriser
// has finished it) and
// the points that paint goes through ("second_drawn_points"). Under Xvfb:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build-rel/tests/viewer/viewer_bench --benchmark_filter=SecondGraph
void SecondGraphOfChangedSet(benchmark::State& state)
{
    didevod::test::PlotTestApplication();
    const int points = int(state.range(0));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString source = QStringLiteral("second graph %1 %2.sis").arg(points).arg(++run);
        VPlotData* firstPlot = nullptr;
        VPlotData* secondPlot = nullptr;
        std::unique_ptr<VGLGraphWidget> first;
        std::unique_ptr<VGLGraphWidget> second;
        {
            const std::shared_ptr<const Curve> spectrum = LargeSpectrum(points);
            first = SpectrumGraph(spectrum, &firstPlot, source);
            second = SpectrumGraph(spectrum, &secondPlot, source);
        }
        for (VGLGraphWidget* graph : {first.get(), second.get()}) {
            graph->resize(1000, 650);
            graph->show();
        }
        QCoreApplication::processEvents();
        VGraphDataTable* table = OpenTable(first.get(), firstPlot)->GetTable();
        table->SelectBlock({points / 4, points / 10, 0, 2});
        table->SetCurrentCell(points / 4, 0);
        table->DeleteRows();
        WaitUntilCurvesCut(first.get());
        WaitUntilCurvesCut(second.get());
        // A paint that draws the curves again, as one after a zoom does.
        second->update();
        state.ResumeTiming();
        state.counters["second_paint_s"] = SecondsOf([&] { benchmark::DoNotOptimize(second->grabFramebuffer()); });
        const std::vector<int>& drawn = secondPlot->GetDrawnPoints();
        const bool cut = !drawn.empty() && drawn.back() < secondPlot->GetPairCount();
        state.counters["second_drawn_points"] = double(cut ? drawn.size() : std::size_t(secondPlot->GetPairCount()));
    }
}

}  // namespace

// A graph closed (as the viewer's quit closes its views) while its curve's
// first cut of 10^7 points is made on the cutting thread: a rising
// spectrum closed in its first pass, and a scatter (x and y anywhere,
// drawn from an image of its segments) closed in its pass over y. Reported: the seconds from
// the close to its end ("close_s", the window's thread waiting for the cut
// to stop) and the points the cut went through after the close
// ("after_close_points").
void GraphClosedDuringFirstCut(benchmark::State& state, bool scatter)
{
    PlotTestApplication();
    constexpr int kPoints = 10'000'000;
    auto curve = std::make_shared<Curve>(*LargeSpectrum(kPoints));
    if (scatter) {
        std::mt19937 random(5);
        std::uniform_real_distribution<double> anywhere(0.0, 1.0);
        for (int i = 0; i < kPoints; ++i) {
            curve->x[std::size_t(i)] = anywhere(random);
            curve->y[std::size_t(i)] = anywhere(random);
        }
    }
    // The points the cut's own thread tells of when the cut is not
    // stopped; the close comes an eighth of the way through the spectrum's
    // cut, and three quarters of the way through the scatter's, in its
    // pass over y (its image ends as soon as it is covered, and its other
    // painters do not tell).
    std::size_t told = 0;
    FirstDrawnPoints(*curve, CutStop([&told](std::int64_t points) {
        told += std::size_t(points);
        return false;
    }));
    const std::size_t closeAt = scatter ? told / 4 * 3 : told / 8;
    SetFirstCutMeter(&FirstCutClose::Meter);
    double close = 0;
    std::size_t afterClose = 0;
    for (auto _ : state) {
        FirstCutClose::Reset(closeAt);
        std::unique_ptr<VGLGraphWidget> graph(MakeLineGraph(nullptr, {"Spectrum", "Photon energy", "Flux"}, {}, false));
        MakeCurveOffWindowThread(
            graph.get(), [curve](QString*) { return std::optional<Curve>(*curve); },
            [](std::optional<CurveWithFirstPoints>, const QString&) {});
        while (!FirstCutClose::closeAsked && FirstCutClose::atEnd == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!FirstCutClose::closeAsked) {
            state.SkipWithError("the cut ended before the close");
            break;
        }
        close = std::max(close, SecondsOf([&] { graph.reset(); }));
        afterClose = std::max(afterClose, FirstCutClose::atEnd - FirstCutClose::atClose);
    }
    SetFirstCutMeter(nullptr);
    state.counters["close_s"] = close;
    state.counters["after_close_points"] = double(afterClose);
}

BENCHMARK_CAPTURE(GraphClosedDuringFirstCut, Spectrum, false)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(GraphClosedDuringFirstCut, Scatter, true)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(SecondGraphOfChangedSet)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(ChangedCurveColumn)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(OpenedCurveTable)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(EditedCurve)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kSecond)->Iterations(3);
