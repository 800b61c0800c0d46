// The viewer walking the results of runs of ordinary, real size, as a user
// pages through them: batch runs of the examples with the counts below, and
// a 3000 x 3000-pixel detector image written out in place of a run's.
// Every entry is chosen in turn and the walk waits until its view shows
// and is painted. Reported: the peak resident memory of the walk
// ("peak_MB"), the longest the window's thread was held at once
// ("longest_hold_s": choosing an entry, and every pass of its event loop
// while the view reads and once it shows), the longest from choosing an
// entry until its view is shown ("slowest_view_s"), the entries walked and
// those marked with a message ("marked", which a run of ordinary results
// should not have; their messages go to standard error).
//
// The runs take minutes and gigabytes of disk; the graphs draw with OpenGL,
// whose memory counts. A walk's peak counts what the process held before
// it: run each walk in a process of its own. On the Release build, on an X
// display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build-release/tests/viewer/viewer_bench
//       --benchmark_filter='RealSizeRunWalked/0/'   (1 to 4, and RealSizeSquareImageWalked)

#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/peak_memory.h"
#include "viewer/population_view.h"
#include "viewer/reading_view.h"
#include "viewer/viewer_window.h"
#include "workspace/workspace_run_params.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

namespace fs = std::filesystem;
using namespace didevod::test;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void AddValues(DoubleList& list, std::initializer_list<double> values)
{
    for (double value : values)
        list.AddNewItem()->value = value;
}

// exodus_1d on 1000 x 1000 pixels, with a continuum of 20 points.
const ExampleRun& MegapixelRun()
{
    static const ExampleRun run{"exodus_1d", "megapixel", [](WorkspaceRunParams& set) {
                                    set.detector.pixelCountHoriz = 1000;
                                    set.detector.pixelCountVert = 1000;
                                    set.spectralGrid.numPtsContinuum = 20;
                                }};
    return run;
}

// exodus_1d on 400 x 400 pixels, with 16 plot photon energies, Schlieren and
// shadowgraphy images and two iso-surfaces.
const ExampleRun& ManyQuantitiesRun()
{
    static const ExampleRun run{"exodus_1d", "many_quantities", [](WorkspaceRunParams& set) {
                                    set.detector.pixelCountHoriz = 400;
                                    set.detector.pixelCountVert = 400;
                                    set.detector.computeSchlierenImage = 1;
                                    set.detector.computeShadowgraphy = 1;
                                    set.spectralGrid.numPtsContinuum = 20;
                                    set.spectralGrid.extraPhotonEnergies.RemoveAllItems();
                                    AddValues(set.spectralGrid.extraPhotonEnergies,
                                              {150, 175, 200, 225, 250, 275, 300, 325, 350, 375, 400, 450, 500,
                                               550, 600, 700});
                                    set.spectralGrid.isoSurfaceOpticalDepths.RemoveAllItems();
                                    AddValues(set.spectralGrid.isoSurfaceOpticalDepths, {0.1, 1.0});
                                }};
    return run;
}

// exodus_1d on a strip of 1000 x 1 pixels with both space-resolved spectra
// and the spectrum of every pixel, on a continuum of 3000 points.
const ExampleRun& ResolvedSpectraRun()
{
    static const ExampleRun run{"exodus_1d", "resolved_spectra", [](WorkspaceRunParams& set) {
                                    set.detector.pixelCountHoriz = 1000;
                                    set.detector.pixelCountVert = 1;
                                    set.detector.spatialResolvedSpect = 3;
                                    set.detector.spectrumPerPixel = 1;
                                    set.spectralGrid.numPtsContinuum = 3000;
                                }};
    return run;
}

// exodus_1d on 800 x 800 pixels without plot photon energies or
// iso-surfaces: an iso-surface file of records without values.
const ExampleRun& NoIsoSurfaceRun()
{
    static const ExampleRun run{"exodus_1d", "no_iso_surface", [](WorkspaceRunParams& set) {
                                    set.detector.pixelCountHoriz = 800;
                                    set.detector.pixelCountVert = 800;
                                    set.spectralGrid.numPtsContinuum = 20;
                                    set.spectralGrid.extraPhotonEnergies.RemoveAllItems();
                                    set.spectralGrid.isoSurfaceOpticalDepths.RemoveAllItems();
                                }};
    return run;
}

// sphere_disk_filters on a disk of 1001 radii and 1000 angles, with a
// continuum of 20 points.
const ExampleRun& MegapixelDiskRun()
{
    static const ExampleRun run{"sphere_disk_filters", "megapixel_disk", [](WorkspaceRunParams& set) {
                                    set.detector.pixelCountRadial = 1001;
                                    set.detector.pixelCountAngular = 1000;
                                    set.spectralGrid.numPtsContinuum = 20;
                                }};
    return run;
}

// The detector image of a rectangle of n x n pixels, 1 um apart, without
// filters or plot photon energies: each record the pixel's position, its
// image-point value, its index and its areal density.
void WriteSquareImage(const fs::path& path, int n)
{
    std::ofstream out(path);
    const double spacing = 1e-4;  // cm
    out << "#  File format type:   3\n#\n#  DIDEVOD Image Plane Output File.  RUN NAME:  square\n#\n";
    char line[256];
    std::snprintf(line, sizeof line,
                  "#  Image Plane Grid Parameters:  N[x] = %7d            N[y] = %7d\n"
                  "#                                D[x] (cm) = %10.3E    D[y] (cm) = %10.3E\n"
                  "#                                L[x] (cm) = %10.3E    L[y] (cm) = %10.3E\n#\n",
                  n, n, spacing, spacing, n * spacing, n * spacing);
    out << line;
    out << "#  Total Number of Filter Response Fns:  0\n#    Number of FFC Filter Response Fns:   0\n"
           "#    Number of XRD Filter Response Fns:   0\n#\n#    Number of Schlieren images:          0\n"
           "#    Number of Shadowgraphy images:       0\n#\n#    Number of plot photon energies:      0\n#\n";
    // Column by column, the vertical index running fastest.
    long long index = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = (i - (n - 1) / 2.0) * spacing;
            const double y = (j - (n - 1) / 2.0) * spacing;
            const double value = 1e10 * (1.0 + 0.5 * ((i * 7 + j * 13) % 101) / 100.0);
            std::snprintf(line, sizeof line, " %11.4E %11.4E %10.3E %7lld %10.3E\n", x, y, value, ++index,
                          1e-3 * value / 1e10);
            out << line;
        }
}

// The slab's run with a square image of n x n pixels as its first step's
// detector image.
fs::path SquareImageRun(int n, const fs::path& where)
{
    const fs::path slab = RunDirectoryOf(SlabRun());
    const fs::path copy = where / slab.filename();
    fs::copy(slab, copy, fs::copy_options::recursive);
    WriteSquareImage(StepFile(copy, 1, ".dti"), n);
    return copy;
}

// What a walk measures.
struct Walk {
    int entries = 0;
    QStringList marks;
    double longestHold = 0.0;  // s
    double slowestView = 0.0;  // s
    double peakMegabytes = 0.0;
};

// Hands the window's thread one piece of work and times it.
template <class Work>
void Hold(Walk& walk, Work work)
{
    const Clock::time_point start = Clock::now();
    work();
    walk.longestHold = std::max(walk.longestHold, Since(start));
}

// Whether the view is still reading its files.
bool Reading(QWidget* view)
{
    if (auto* reading = qobject_cast<ReadingView*>(view))
        return reading->Reading();
    if (auto* population = qobject_cast<PopulationView*>(view))
        return population->Message().startsWith(QLatin1String("Reading "));
    return false;
}

// Chooses every entry in turn and waits until its view shows and is
// painted.
Walk WalkEveryEntry(ViewerWindow& window)
{
    Walk walk;
    QTreeWidget* tree = window.RunTree();
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it, ++walk.entries) {
        const Clock::time_point chosen = Clock::now();
        Hold(walk, [&] { tree->setCurrentItem(*it); });
        while (Reading(window.CurrentView())) {
            Hold(walk, [] { QCoreApplication::processEvents(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Hold(walk, [] { QCoreApplication::processEvents(); });
        walk.slowestView = std::max(walk.slowestView, Since(chosen));
    }
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        if (!(*it)->toolTip(0).isEmpty())
            walk.marks.append((*it)->text(0) + QStringLiteral(": ") + (*it)->toolTip(0));
    walk.marks.removeDuplicates();
    return walk;
}

void Report(benchmark::State& state, const Walk& walk)
{
    state.counters["entries"] = walk.entries;
    state.counters["marked"] = static_cast<double>(walk.marks.size());
    state.counters["peak_MB"] = walk.peakMegabytes;
    state.counters["longest_hold_s"] = walk.longestHold;
    state.counters["slowest_view_s"] = walk.slowestView;
    for (const QString& mark : walk.marks)
        std::cerr << "  marked " << mark.toStdString() << "\n";
}

// Opens the run in a window as large as the screen allows and walks it.
void WalkRun(benchmark::State& state, const fs::path& run)
{
    Walk walk;
    for (auto _ : state) {
        ResetPeakMemory();
        ViewerWindow window;
        window.OpenRun(Q(run));
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        window.WaitUntilStepsRead();
        walk = WalkEveryEntry(window);
        walk.peakMegabytes = PeakMemoryMegabytes();
        window.close();
        QCoreApplication::processEvents();
    }
    Report(state, walk);
}

const ExampleRun& (*const kRealSizeRuns[])() = {MegapixelRun, ManyQuantitiesRun, ResolvedSpectraRun, NoIsoSurfaceRun,
                                                 MegapixelDiskRun};

void RealSizeRunWalked(benchmark::State& state)
{
    PlotTestApplication();
    const ExampleRun& example = kRealSizeRuns[state.range(0)]();
    state.SetLabel(example.name);
    const fs::path run = RunDirectoryOf(example);
    if (run.empty()) {
        state.SkipWithError("the batch run failed");
        return;
    }
    WalkRun(state, run);
}
BENCHMARK(RealSizeRunWalked)->DenseRange(0, 4)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void RealSizeSquareImageWalked(benchmark::State& state)
{
    PlotTestApplication();
    TempDir place;
    const int n = static_cast<int>(state.range(0));
    const fs::path run = SquareImageRun(n, place.path());
    state.SetLabel(std::to_string(n) + " x " + std::to_string(n) + " pixels");
    WalkRun(state, run);
}
BENCHMARK(RealSizeSquareImageWalked)->Arg(3000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
