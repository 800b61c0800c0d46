// The viewer walking the results of runs of ordinary, real size, as a user
// pages through them: batch runs of the examples with the counts below, a
// disk of 1001 x 1000 pixels and a 3000 x 3000-pixel detector image written
// out from the engine's. Every entry is chosen in turn and the window's
// event loop runs until its view shows and is painted. Reported: the peak
// resident memory of the walk ("peak_MB"); the longest the window's thread
// was held at once ("longest_hold_s", tests/viewer/window_thread_holds.h);
// the longest from choosing an entry until its view is shown
// ("slowest_view_s"); the entries walked, those whose view was not shown
// within two minutes ("unshown") and those marked with a message
// ("marked", which a run of ordinary results should not have). The marks'
// messages, and the entries whose view held the window's thread more than
// 0.2 s, go to standard error.
//
// The seventh run is the slab's with a space-integrated spectrum of a
// million photon energies at its first step; the eighth the engine's disk
// run whose first step's detector image is written out to a disk of
// 10001 x 1000 pixels (10^7 + 1, a file of over a gigabyte): the views of
// its quantities, walked one after another, hold a quarter of a gigabyte
// each, of which the window keeps what fits in its budget.
//
// The runs take minutes and gigabytes of disk; the graphs draw with OpenGL,
// whose memory counts. A walk's peak counts what the process held before
// it: run each walk in a process of its own. On the Release build, on an X
// display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build-release/tests/viewer/viewer_bench
//       --benchmark_filter='RealSizeRunWalked/0/'   (and 1 to 7)
// and, for a close of the window during Copy Graph, timed to the end of
// the viewer's process, ... --benchmark_filter='ViewerClosedDuringCopy/0'   (and 1)

#include "plot/detector_image_layout.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/disk_image_rewrite.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/large_spectrum.h"
#include "tests/viewer/peak_memory.h"
#include "tests/viewer/run_image_records.h"
#include "tests/viewer/seconds_since.h"
#include "tests/viewer/window_thread_holds.h"
#include "viewer/contour_cells.h"
#include "viewer/image_plane_files.h"
#include "plot/graph_data_text.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/work_with_progress.h"
#include "viewer/population_view.h"
#include "viewer/reading_view.h"
#include "viewer/result_lines.h"
#include "viewer/spectrum_files.h"
#include "viewer/viewer_application.h"
#include "viewer/viewer_window.h"
#include "workspace/workspace_run_params.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace didevod::test;

namespace {

using Clock = std::chrono::steady_clock;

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

// sphere_disk_filters on a disk of 101 radii and 100 angles, with a
// continuum of 20 points: its image files are written out to a disk of
// 1001 x 1000 pixels, which the engine takes too long to make on a shared
// machine (what the viewer does depends on the pixels, not their values).
const ExampleRun& EngineDiskRun()
{
    static const ExampleRun run{"sphere_disk_filters", "disk_101x100", [](WorkspaceRunParams& set) {
                                    set.detector.pixelCountRadial = 101;
                                    set.detector.pixelCountAngular = 100;
                                    set.spectralGrid.numPtsContinuum = 20;
                                }};
    return run;
}

// The engine's disk image-plane file written out to a disk of `radii` x
// `angles` pixels, each record that of the nearest pixel of the engine's
// disk, at its own position and index. `lead` gives the record's fields of
// position and index.
void WriteDisk(const fs::path& from, const fs::path& to, int radii, int angles, const RecordLead& lead)
{
    const DetectorImageGrid engine{true, 101, 100, 0.0, 0.0};
    RewriteDisk(from, to, engine.count1, radii, angles,
                [&](const std::vector<std::string>& records, double spacing, std::ostream& out) {
                    const DetectorImageGrid grid{true, radii, angles, spacing, 0.0};
                    for (int k = 0; k < static_cast<int>(grid.PixelCount()); ++k) {
                        // Ring and angle of pixel k, and the engine's pixel nearest to it.
                        const int ring = k == 0 ? 0 : 1 + (k - 1) / angles;
                        const int angle = k == 0 ? 0 : (k - 1) % angles;
                        const int near =
                            ring == 0 ? 0
                                      : 1 + ((ring * (engine.count1 - 1) + radii / 2) / (radii - 1) - 1) * engine.count2 +
                                            angle * engine.count2 / angles;
                        const ImagePlanePoint centre = NominalPixelCentre(grid, k);
                        out << MovedRecord(records[static_cast<std::size_t>(std::max(near, 0))], lead, centre.x,
                                           centre.y, k + 1)
                            << '\n';
                    }
                });
}

// The engine's disk run, without its space-resolved spectra, its image
// files written out to a disk of 1001 x 1000 pixels.
fs::path MegapixelDiskRun(const fs::path& where)
{
    const fs::path engine = RunDirectoryOf(EngineDiskRun());
    if (engine.empty())
        return engine;
    const fs::path copy = where / engine.filename();
    fs::copy(engine, copy, fs::copy_options::recursive);
    for (int index : {1, 2})
        for (const auto& [extension, lead] : {std::pair(".dti", kDetectorImageLead), std::pair(".ods", kIsoSurfaceLead)})
            if (fs::exists(StepFile(engine, index, extension)))
                WriteDisk(StepFile(engine, index, extension), StepFile(copy, index, extension), 1001, 1000, lead);
    return copy;
}

// The engine's disk run, its first step's detector image written out to a
// disk of 10001 x 1000 pixels.
fs::path TenMillionPixelDiskRun(const fs::path& where)
{
    const fs::path engine = RunDirectoryOf(EngineDiskRun());
    if (engine.empty())
        return engine;
    const fs::path copy = where / engine.filename();
    fs::copy(engine, copy, fs::copy_options::recursive);
    WriteDisk(StepFile(engine, 1, ".dti"), StepFile(copy, 1, ".dti"), 10001, 1000, kDetectorImageLead);
    return copy;
}

// The detector image of a rectangle of n x n pixels, 1 um apart, without
// filters or plot photon energies: each record the pixel's position, its
// image-point value, its index and its areal density.
void WriteSquareImage(const fs::path& path, int n)
{
    std::ofstream out(path);
    const double spacing = 1e-4;  // cm
    out << "#  File format type:   3\n#\n#  DIDEVOD Image Plane Output File.  RUN NAME:  square\n#\n";
    out << GridLines(false, n, n, spacing, spacing, n * spacing, n * spacing);
    out << "#  Total Number of Filter Response Fns:  0\n#    Number of FFC Filter Response Fns:   0\n"
           "#    Number of XRD Filter Response Fns:   0\n#\n#    Number of Schlieren images:          0\n"
           "#    Number of Shadowgraphy images:       0\n#\n#    Number of plot photon energies:      0\n#\n";
    // Column by column, the vertical index running fastest.
    char line[256];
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

// The slab's run with a space-integrated spectrum of a million photon
// energies at its first step.
fs::path MillionEnergySpectrumRun(const fs::path& where)
{
    const fs::path slab = RunDirectoryOf(SlabRun());
    const fs::path copy = where / slab.filename();
    fs::copy(slab, copy, fs::copy_options::recursive);
    WriteLargeIntegratedSpectrum(StepFile(copy, 1, ".sis"), 1'000'000);
    return copy;
}

// What a walk measures.
struct Walk {
    int entries = 0;
    int unshown = 0;  // entries whose view was not shown within the limit
    QStringList marks;
    QStringList longHolds;  // the entries whose view held the window's thread over 0.2 s, and how long
    double longestHold = 0.0;  // s
    double slowestView = 0.0;  // s
    double peakMegabytes = 0.0;
};

// Whether the view is still reading its files.
bool Reading(QWidget* view)
{
    if (auto* reading = qobject_cast<ReadingView*>(view))
        return reading->Reading();
    if (auto* population = qobject_cast<PopulationView*>(view))
        return population->Message().startsWith(QLatin1String("Reading "));
    return false;
}

// The entry's label under those of the entries above it.
QString EntryPath(const QTreeWidgetItem* item)
{
    QString path = item->text(0);
    for (item = item->parent(); item != nullptr; item = item->parent())
        path = item->text(0) + QStringLiteral(" > ") + path;
    return path;
}

// Chooses every entry in turn and runs the window's event loop until its
// view shows and is painted.
Walk WalkEveryEntry(ViewerWindow& window)
{
    constexpr auto kPaints = std::chrono::milliseconds(300);
    constexpr auto kLimit = std::chrono::seconds(120);
    Walk walk;
    QTreeWidget* tree = window.RunTree();
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it, ++walk.entries) {
        const Clock::time_point chosen = Clock::now();
        double shown = 0.0;
        bool reached = false;
        const double hold = LongestWindowThreadHold(
            [&] { tree->setCurrentItem(*it); },
            [&] {
                if (Reading(window.CurrentView()))
                    return false;
                shown = SecondsSince(chosen);
                return true;
            },
            kPaints, kLimit, &reached);
        walk.longestHold = std::max(walk.longestHold, hold);
        if (hold > 0.2)
            walk.longHolds.append(EntryPath(*it) + QStringLiteral(": %1 s").arg(hold, 0, 'f', 3));
        walk.slowestView = std::max(walk.slowestView, shown);
        if (!reached)
            ++walk.unshown;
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
    state.counters["unshown"] = walk.unshown;
    state.counters["longest_hold_s"] = walk.longestHold;
    state.counters["slowest_view_s"] = walk.slowestView;
    for (const QString& mark : walk.marks)
        std::cerr << "  marked " << mark.toStdString() << "\n";
    for (const QString& hold : walk.longHolds)
        std::cerr << "  held " << hold.toStdString() << "\n";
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

// A real-size run a benchmark looks at: its label, and how it is made in
// `where` (or once for the program).
struct RealSizeRun {
    const char* name;
    std::function<fs::path(const fs::path& where)> make;
};

// Labels the benchmark with the run and makes it in `place`: empty, the
// benchmark skipped, when the batch run failed.
fs::path MadeRun(benchmark::State& state, const RealSizeRun& real, const TempDir& place)
{
    PlotTestApplication();
    state.SetLabel(real.name);
    const fs::path run = real.make(place.path());
    if (run.empty())
        state.SkipWithError("the batch run failed");
    return run;
}

// The runs walked, each made in `where` or once for the program.
const RealSizeRun kRealSizeRuns[] = {
    {"megapixel", [](const fs::path&) { return RunDirectoryOf(MegapixelRun()); }},
    {"many_quantities", [](const fs::path&) { return RunDirectoryOf(ManyQuantitiesRun()); }},
    {"resolved_spectra", [](const fs::path&) { return RunDirectoryOf(ResolvedSpectraRun()); }},
    {"no_iso_surface", [](const fs::path&) { return RunDirectoryOf(NoIsoSurfaceRun()); }},
    {"megapixel_disk", MegapixelDiskRun},
    {"3000 x 3000 pixels", [](const fs::path& where) { return SquareImageRun(3000, where); }},
    {"a spectrum of 10^6 energies", MillionEnergySpectrumRun},
    {"a disk of 10^7 + 1 pixels", TenMillionPixelDiskRun},
};

void RealSizeRunWalked(benchmark::State& state)
{
    TempDir place;
    const fs::path run = MadeRun(state, kRealSizeRuns[state.range(0)], place);
    if (run.empty())
        return;
    WalkRun(state, run);
}
BENCHMARK(RealSizeRunWalked)->DenseRange(0, 7)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// What reading one view's file costs: its time and the memory it adds at
// its peak.
struct ViewRead {
    double seconds = 0.0;
    double addedMegabytes = 0.0;
};

// Does the work of a view's own thread once: reads and makes the cells.
template <class Work>
ViewRead TimedRead(Work work)
{
    const double before = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    const Clock::time_point start = Clock::now();
    const bool shown = work();
    ViewRead read{SecondsSince(start), PeakMemoryMegabytes() - before};
    if (!shown)
        read.seconds = -1.0;
    return read;
}

// The image's quantity read, as its view reads it, and its cells made.
bool ImageCellsMade(const fs::path& file, ImagePlaneKind kind, std::size_t quantity)
{
    const std::optional<FileRead<ImagePlaneFile>> read = ReadImageQuantity(Q(file), kind, quantity, NeverStopped());
    if (!read || !read->problem.isEmpty())
        return false;
    QString problem;
    return read->data.grid.disk ? DiskImageCells(read->data, quantity, &problem).has_value()
                                : RectangleImageCells(read->data, quantity, &problem).has_value();
}

// The spectrum read, as its view reads it, and its cells made.
bool SpectrumCellsMade(const fs::path& file)
{
    const FileRead<ResolvedSpectrum> read =
        file.extension() == ".sra" ? ReadPixelSpectra(Q(file)) : ReadResolvedSpectrum(Q(file));
    QString problem;
    return read.problem.isEmpty() && ResolvedSpectrumCells(read.data, &problem).has_value();
}

// The work of the views' own threads alone, without the graphs they make
// of it: every quantity of the first step's images and each of its spectra
// resolved in space or by pixel, read and made into cells, one at a time.
// Reported: the slowest ("slowest_read_s"), the most memory one adds at
// its peak ("read_added_MB"), and the views read ("views"; -1 when one
// could not be made).
void RealSizeFilesRead(benchmark::State& state)
{
    TempDir place;
    const fs::path run = MadeRun(state, kRealSizeRuns[state.range(0)], place);
    if (run.empty())
        return;
    std::vector<std::function<bool()>> views;
    for (const auto& [extension, kind] : {std::pair(".dti", ImagePlaneKind::DetectorImage),
                                          std::pair(".ods", ImagePlaneKind::IsoSurfaces)}) {
        const fs::path file = StepFile(run, 1, extension);
        const FileRead<ImagePlaneFile> header = kind == ImagePlaneKind::DetectorImage
                                                    ? ReadDetectorImageFile(Q(file), ResultPart::HeaderLines)
                                                    : ReadIsoSurfaceFile(Q(file), ResultPart::HeaderLines);
        for (std::size_t q = 0; q < header.data.quantities.size(); ++q)
            views.push_back([file, kind, q] { return ImageCellsMade(file, kind, q); });
    }
    for (const char* extension : {".srh", ".srv", ".sra"})
        if (const fs::path file = StepFile(run, 1, extension); fs::exists(file))
            views.push_back([file] { return SpectrumCellsMade(file); });
    ViewRead slowest, largest;
    bool everyView = true;
    for (auto _ : state)
        for (const auto& view : views) {
            const ViewRead read = TimedRead(view);
            everyView = everyView && read.seconds >= 0.0;
            slowest.seconds = std::max(slowest.seconds, read.seconds);
            largest.addedMegabytes = std::max(largest.addedMegabytes, read.addedMegabytes);
        }
    state.counters["views"] = everyView ? static_cast<double>(views.size()) : -1.0;
    state.counters["slowest_read_s"] = slowest.seconds;
    state.counters["read_added_MB"] = largest.addedMegabytes;
}
BENCHMARK(RealSizeFilesRead)->DenseRange(0, 6)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The runs whose largest view is copied and closed below, each made in `where`.
const RealSizeRun kCopyClosedRuns[] = {
    {"1000 x 1000 pixels", [](const fs::path& where) { return SquareImageRun(1000, where); }},
    {"resolved_spectra", [](const fs::path&) { return RunDirectoryOf(ResolvedSpectraRun()); }},
};

// What the process that closes its window during a copy is told, through
// its environment: the run, and when to close, in eighths of a whole copy.
constexpr const char* kClosedRunVariable = "DIDEVOD_BENCH_CLOSED_RUN";
constexpr const char* kClosedEighthsVariable = "DIDEVOD_BENCH_CLOSED_EIGHTHS";
// The line by which it says when it closed: the steady clock's nanoseconds.
constexpr const char* kClosedAtLine = "closed at ";

// Chooses, in turn, every entry of the window's run, and last the one whose
// graph holds the most data.
void ChooseLargestGraph(ViewerWindow& window)
{
    QTreeWidget* tree = window.RunTree();
    QTreeWidgetItem* largest = nullptr;
    qint64 largestCells = -1;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        LongestWindowThreadHold([&] { tree->setCurrentItem(*it); },
                                [&] { return !Reading(window.CurrentView()); }, std::chrono::milliseconds(50));
        const VGLGraphWidget* graph = window.CurrentGraph();
        const qint64 cells = graph == nullptr ? -1 : GraphDataCellCount(*graph);
        if (cells > largestCells) {
            largestCells = cells;
            largest = *it;
        }
    }
    LongestWindowThreadHold([&] { tree->setCurrentItem(largest); }, [&] { return !Reading(window.CurrentView()); });
}

// Closes the window while the progress of a copy shows, and writes when.
void CloseDuringTheCopy(ViewerWindow& window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* dialog = qobject_cast<QProgressDialog*>(widget);
        if (dialog != nullptr && dialog->objectName() == QLatin1String(kWorkProgressDialogName) &&
            dialog->isVisible()) {
            std::printf("%s%lld\n", kClosedAtLine,
                        static_cast<long long>(Clock::now().time_since_epoch() / std::chrono::nanoseconds(1)));
            std::fflush(stdout);
            window.close();
            return;
        }
    }
}

// A process as the viewer's: its own application and window, on the run
// its environment names, which copies the run's largest graph once whole,
// then again and closes its window during that copy, and ends as the
// viewer does once its window is closed. Run by ViewerClosedDuringCopy.
void ViewerProcessClosedDuringCopy(benchmark::State& state)
{
    const char* run = std::getenv(kClosedRunVariable);
    const char* eighths = std::getenv(kClosedEighthsVariable);
    if (run == nullptr || eighths == nullptr) {
        state.SkipWithError("run by ViewerClosedDuringCopy");
        return;
    }
    for (auto _ : state) {
        int argc = 1;
        char name[] = "Dodazud";
        char* argv[] = {name, nullptr};
        QApplication application(argc, argv);
        PrepareViewerApplication();
        ViewerWindow window;
        window.OpenRun(QString::fromLocal8Bit(run));
        window.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&window));
        window.WaitUntilStepsRead();
        ChooseLargestGraph(window);
        VGLGraphWidget* graph = window.CurrentGraph();
        const Clock::time_point start = Clock::now();
        graph->GetMenuEdit()->CopyGraph();
        const double copySeconds = SecondsSince(start);
        QTimer::singleShot(0, graph, [&] {
            QTimer::singleShot(std::chrono::milliseconds(static_cast<long>(copySeconds * std::atoi(eighths) * 125)),
                               &window, [&] { CloseDuringTheCopy(window); });
            graph->GetMenuEdit()->CopyGraph();
        });
        QApplication::exec();
    }
}
BENCHMARK(ViewerProcessClosedDuringCopy)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// A close of the viewer's window during Copy Graph of the run's largest
// view, in a process of its own (ViewerProcessClosedDuringCopy) ten times,
// at an eighth, two eighths, ... seven eighths of a whole copy's time in
// turn: the median and the longest time from the close until the process
// has ended ("ended_median_s", "ended_longest_s"), and the closes made
// ("closes": a copy that ended before its close counts none).
void ViewerClosedDuringCopy(benchmark::State& state)
{
    TempDir place;
    const fs::path run = MadeRun(state, kCopyClosedRuns[state.range(0)], place);
    if (run.empty())
        return;
    std::vector<double> ended;
    for (auto _ : state)
        for (int process = 0; process < 10; ++process) {
            QProcess viewer;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kClosedRunVariable), Q(run));
            environment.insert(QString::fromLatin1(kClosedEighthsVariable), QString::number(1 + process % 7));
            viewer.setProcessEnvironment(environment);
            viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            viewer.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--benchmark_filter=^ViewerProcessClosedDuringCopy")});
            viewer.waitForFinished(600'000);
            const Clock::time_point end = Clock::now();
            for (const QByteArray& line : viewer.readAllStandardOutput().split('\n'))
                if (line.startsWith(kClosedAtLine)) {
                    const Clock::time_point closed{std::chrono::nanoseconds(
                        line.mid(qsizetype(std::strlen(kClosedAtLine))).toLongLong())};
                    ended.push_back(std::chrono::duration<double>(end - closed).count());
                    std::cerr << "  closed at " << 1 + process % 7 << "/8: ended after " << ended.back() << " s\n";
                }
        }
    std::sort(ended.begin(), ended.end());
    state.counters["closes"] = static_cast<double>(ended.size());
    state.counters["ended_median_s"] = ended.empty() ? 0.0 : ended[ended.size() / 2];
    state.counters["ended_longest_s"] = ended.empty() ? 0.0 : ended.back();
}
BENCHMARK(ViewerClosedDuringCopy)->DenseRange(0, 1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
