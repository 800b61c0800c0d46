// The display windows' reads of the simulation file for what they draw (a
// time, a variable, a hot-electron bin, a zone's energy distribution): each
// runs off the window's thread through the main window's engine queries, so
// that a large mesh holds neither the window nor a stop. One draw of a
// window reads at a time, the latest selection drawn after it; its dialog's
// Cancel and the window's close leave the window as it was. The windows
// draw with OpenGL: the executable runs on a virtual X screen.

#include "app/run_guarded_engine_queries.h"
#include "app/run_start_read.h"
#include "app/run_termination.h"
#include "display/exodus_plot_wgt_impl.h"
#include "display/line_plot_resolution.h"
#include "display/lsp_plot_wgt_impl.h"
#include "display/tvns_plot_window.h"
#include "engine/hydro/abort_polled_reads.h"
#include "engine/runtime/engine_callbacks.h"
#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "tests/app/scripted_dialogs.h"
#include "tests/display/los_window_fixtures.h"

#include <QPointer>
#include <QProgressDialog>
#include <QButtonGroup>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <new>
#include <vector>

#include <malloc.h>
#include <unistd.h>

// The blocks of at least a given size that this program's new and delete
// allocate or free on a thread while it counts them. What a display
// window's thread does per zone of a large mesh shows there, as its arrays
// are made, copied and released; what the thread's events do meanwhile
// (repaints) works in smaller blocks.
namespace {
thread_local std::size_t countedBlockSize = 0;  // none counted while 0
std::size_t countedBlocks = 0;                   // written by the counting thread only

void CountBlock(std::size_t size)
{
    if (countedBlockSize != 0 && size >= countedBlockSize)
        ++countedBlocks;
}
}  // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    CountBlock(size);
    return block;
}

void operator delete(void* block) noexcept
{
    if (block != nullptr)
        CountBlock(malloc_usable_size(block));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

namespace didevod::test {
namespace {

using Clock = std::chrono::steady_clock;

// The main window double whose engine queries are the application's, over
// the in-memory bridge; no run goes on, and a run's start reading is taken
// for a run, as the application's progress controller tells.
class GuardedQueriesWindow : public GeometryViewMainWindow {
public:
    EngineQueries& GetEngineQueries() override { return guarded; }
    RunGuardedEngineQueries guarded{bridge, [] { return RunStartReadsElsewhere(); }};
};

bool ReadsTheFile(const std::string& call)
{
    return call.rfind("GetHydroFileInfo", 0) != 0 && call.rfind("Get", 0) == 0 &&
           call.rfind("GetEngineGridData", 0) != 0 && call.rfind("GetCrystalDetectorVectors", 0) != 0;
}

bool OnWindowThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The longest the window's thread went without handling its events while
// `action` ran.
Clock::duration LongestHold(const std::function<void()>& action)
{
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, Clock::now() - last);
        last = Clock::now();
    });
    tick.start(5);
    action();
    return std::max(longest, Clock::now() - last);
}

// The blocks of at least `size` bytes that `action` allocated or freed on
// this thread through new and delete.
std::size_t BlocksOfAtLeast(std::size_t size, const std::function<void()>& action)
{
    countedBlocks = 0;
    countedBlockSize = size;
    action();
    countedBlockSize = 0;
    return countedBlocks;
}

// The dialog of the window's read once shown; null before.
QProgressDialog* ShownReadDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(window);
        if (dialog != nullptr && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("Reading the hydro file"))
            return dialog;
    }
    return nullptr;
}

class DisplayWindowQueries : public testing::Test {
public:
    DisplayWindowQueries()
    {
        main.hydroFileRead = true;
        main.bridge.whileAnswering = [this](const std::string& call) {
            if (!ReadsTheFile(call))
                return;
            fileReads.push_back({call, OnWindowThread()});
            const int reading = ++readsInFlight;
            mostReadsInFlight = std::max(mostReadsInFlight.load(), reading);
            if (readLength > Clock::duration::zero())
                ReadALargeMesh();
            --readsInFlight;
        };
    }

    ~DisplayWindowQueries() override { SetAbortRequest(0); }

    // A read of a mesh too large to read at once: it goes on a piece at a
    // time until the reading is stopped or `readLength` has passed.
    void ReadALargeMesh()
    {
        readBegan = Clock::now();
        reading = true;
        while (!reading_stop_requested() && Clock::now() - readBegan < readLength) {
            reading_work_done(abort_poll_work);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        reading = false;
    }

    // The EXODUS-II data window on two quads, shown: temperature at time 1.
    std::unique_ptr<ExodusPlotWgtImpl> ExodusWindow()
    {
        SetExodusWorkspace(main.Params());
        DescribeExodusVariables(main.hydroFileData);
        DescribeMesh(main.hydroFileData, PlaneMesh());
        main.bridge.positions = [](int) { return PlanePositions(); };
        auto window = std::make_unique<ExodusPlotWgtImpl>(nullptr, main);
        window->ShowWindow();
        return window;
    }

    // The EXODUS-II data window on the 4-zone line, shown: temperature at
    // time 1 over the zone centres.
    std::unique_ptr<ExodusPlotWgtImpl> ExodusLineWindow()
    {
        SetExodusWorkspace(main.Params());
        DescribeExodusVariables(main.hydroFileData);
        DescribeMesh(main.hydroFileData, LineMesh());
        main.bridge.positions = [](int) { return LinePositions(); };
        auto window = std::make_unique<ExodusPlotWgtImpl>(nullptr, main);
        window->ShowWindow();
        return window;
    }

    // The particle-in-cell data window on two quads of carbon and aluminium
    // with three energy bins, shown.
    std::unique_ptr<LSPPlotWgtImpl> ParticleWindow()
    {
        std::unique_ptr<LSPPlotWgtImpl> window = UnshownParticleWindow();
        window->ShowWindow();
        return window;
    }

    // The same, not shown yet.
    std::unique_ptr<LSPPlotWgtImpl> UnshownParticleWindow()
    {
        WorkspaceRunParams& params = main.Params();
        params.simType.fileFormatId = SimTypeRunParams::kLsp;
        params.simType.hydroFileName = QStringLiteral("pic/run2.p4");
        DescribeMesh(main.hydroFileData, PlaneMesh());
        main.hydroFileData.materialNames = {"C", "Al"};
        main.hydroFileData.numEnergyBins = 3;
        main.bridge.positions = [](int) { return PlanePositions(); };
        main.bridge.binBounds = {100, 200, 400, 800};
        return std::make_unique<LSPPlotWgtImpl>(nullptr, main);
    }

    // The line-of-sight window on the 4-zone line, shown at time 1.
    std::unique_ptr<ViewLOSWindowImpl> LineOfSightWindow()
    {
        SetExodusWorkspace(main.Params());
        DescribeExodusVariables(main.hydroFileData);
        main.Params().geometry.geometryType = 1;
        DescribeMesh(main.hydroFileData, LineMesh());
        main.bridge.positions = [](int) { return LinePositions(); };
        auto window = std::make_unique<ViewLOSWindowImpl>(nullptr, main);
        window->ShowWindow();
        return window;
    }

    // The EXODUS-II data window on a line of `zones` zones in order, every
    // variable LongLineValue at every time, shown.
    std::unique_ptr<ExodusPlotWgtImpl> ExodusLongLineWindow(int zones)
    {
        SetExodusWorkspace(main.Params());
        DescribeExodusVariables(main.hydroFileData);
        UseLongLine(zones);
        main.bridge.exodusValue = [](int, int, int zone) { return LongLineValue(zone); };
        auto window = std::make_unique<ExodusPlotWgtImpl>(nullptr, main);
        window->ShowWindow();
        return window;
    }

    void UseLongLine(int zones)
    {
        DescribeMesh(main.hydroFileData, LongLine(zones));
        main.bridge.positions = [positions = LongLinePositions(zones)](int) { return positions; };
    }

    // The value of every variable in a zone (from 0) of the long line: a
    // smooth profile with one hot zone and one cold one.
    static constexpr int kHotZone = 500'000;
    static constexpr int kColdZone = 700'000;
    static double LongLineValue(int zone)
    {
        if (zone == kHotZone)
            return 5000.0;
        if (zone == kColdZone)
            return 1.0;
        return 1000.0 + 100.0 * std::sin(zone * 1e-3);
    }
    // The centre of such a zone, between nodes 0.001 apart.
    static double LongLineCentre(int zone) { return 0.001 * (zone + 0.5); }

    struct FileRead {
        std::string call;
        bool onWindowThread;
    };

    QApplication& application = TestApplication();
    ScriptedDialogs dialogs;
    PageMessages messages;
    RecordingPlotMessages plotMessages;
    GuardedQueriesWindow main;
    // Zero: each read answers at once.
    Clock::duration readLength{};
    // Written by the reads, read by the window's thread once they are over.
    std::vector<FileRead> fileReads;
    Clock::time_point readBegan;
    std::atomic<bool> reading{false};
    std::atomic<int> readsInFlight{0};
    std::atomic<int> mostReadsInFlight{0};
};

template <typename Window>
void ChooseTime(Window& window, int index)
{
    window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, index));
}

TEST_F(DisplayWindowQueries, EveryReadThatAWindowsSelectionAsksForRunsOffTheWindowsThread)
{
    using Window = std::unique_ptr<QWidget>;
    const auto opened = [](auto open) { return [open](DisplayWindowQueries& test) -> Window { return (test.*open)(); }; };
    const struct {
        const char* asker;
        std::function<Window(DisplayWindowQueries&)> open;  // its reads answer at once
        std::function<void(DisplayWindowQueries&, Window&)> ask;
        std::vector<std::string> reads;
    } cases[] = {
        {"the data window's time", opened(&DisplayWindowQueries::ExodusWindow),
         [](DisplayWindowQueries&, Window& window) { ChooseTime(static_cast<ExodusPlotWgtImpl&>(*window), 2); },
         {"GetHydroGridData", "GetNetCDFHydroData"}},
        {"the data window's variable", opened(&DisplayWindowQueries::ExodusWindow),
         [](DisplayWindowQueries&, Window& window) {
             static_cast<ExodusPlotWgtImpl&>(*window).m_variablesListBox->setCurrentRow(1);
         },
         {"GetNetCDFHydroData"}},
        {"the particle-in-cell window's show", [](DisplayWindowQueries&) { return Window(); },
         [](DisplayWindowQueries& test, Window& window) { window = test.ParticleWindow(); },
         {"GetLspElecBinBounds", "GetHydroGridData", "GetLspPlotData"}},
        {"the particle-in-cell window's time", opened(&DisplayWindowQueries::ParticleWindow),
         [](DisplayWindowQueries&, Window& window) { ChooseTime(static_cast<LSPPlotWgtImpl&>(*window), 3); },
         {"GetHydroGridData", "GetLspPlotData"}},
        {"the particle-in-cell window's hot-electron bin",
         [](DisplayWindowQueries& test) -> Window {
             std::unique_ptr<LSPPlotWgtImpl> window = test.ParticleWindow();
             window->m_variablesListBox->setCurrentRow(window->m_variablesListBox->count() - 1);
             return window;
         },
         [](DisplayWindowQueries&, Window& window) {
             static_cast<LSPPlotWgtImpl&>(*window).m_energyBinListBox->setCurrentRow(1);
         },
         {"GetLspHydroData"}},
        {"the particle-in-cell window's energy distribution", opened(&DisplayWindowQueries::ParticleWindow),
         [](DisplayWindowQueries&, Window& widget) {
             auto& window = static_cast<LSPPlotWgtImpl&>(*widget);
             QString title;
             window.MakeEnergyDistributionPlot(1, window.GetPlotWindows().first()->GetGraphWidget(), title);
         },
         {"GetLspHotDataPerZone"}},
        {"the line-of-sight window's time", opened(&DisplayWindowQueries::LineOfSightWindow),
         [](DisplayWindowQueries&, Window& window) { ChooseTime(static_cast<ViewLOSWindowImpl&>(*window), 2); },
         {"GetHydroGridData", "GetNetCDFHydroData"}},
        {"the line-of-sight window's variable", opened(&DisplayWindowQueries::LineOfSightWindow),
         [](DisplayWindowQueries&, Window& window) {
             static_cast<ViewLOSWindowImpl&>(*window).m_variablesListBox->setCurrentRow(1);
         },
         {"GetHydroGridData", "GetNetCDFHydroData"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asker);
        readLength = Clock::duration::zero();
        Window window = c.open(*this);
        fileReads.clear();
        readLength = std::chrono::milliseconds(1000);
        const Clock::duration hold = LongestHold([&] { c.ask(*this, window); });

        std::vector<std::string> read;
        for (const FileRead& fileRead : fileReads) {
            EXPECT_FALSE(fileRead.onWindowThread) << fileRead.call << " read on the window's thread";
            read.push_back(fileRead.call.substr(0, fileRead.call.find('(')));
        }
        EXPECT_EQ(read, c.reads);
        // Far less than a read lasts; generous for a loaded machine.
        EXPECT_LT(hold, std::chrono::milliseconds(500));
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
    }
}

TEST_F(DisplayWindowQueries, ASelectionMadeDuringARead)
{
    const std::unique_ptr<ExodusPlotWgtImpl> window = ExodusWindow();
    fileReads.clear();
    readLength = std::chrono::milliseconds(1000);
    // Two more choices while time 2 is read: the last one is drawn after it.
    QTimer chooseWhileReading;
    QObject::connect(&chooseWhileReading, &QTimer::timeout, [&] {
        if (!reading)
            return;
        chooseWhileReading.stop();
        ChooseTime(*window, 3);
        ChooseTime(*window, 1);
    });
    chooseWhileReading.start(5);
    ChooseTime(*window, 2);

    EXPECT_EQ(mostReadsInFlight, 1) << "a second read started during the first";
    std::vector<std::string> calls;
    for (const FileRead& fileRead : fileReads)
        calls.push_back(fileRead.call);
    // Time 1's values are the ones its plot keeps.
    EXPECT_EQ(calls, (std::vector<std::string>{"GetHydroGridData(2,0,6)", "GetNetCDFHydroData(2,2)",
                                               "GetHydroGridData(1,0,6)"}));
    ASSERT_EQ(window->GetPlotWindows().size(), 1);
    EXPECT_EQ(window->GetPlotWindows().first()->GetTimeIndex(), 0);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

// What the window's thread asks of the engine while a window reads, its
// events going on: another window's draw starts no second read, and the
// line-of-sight view's geometry is answered; neither is taken for a run.
TEST_F(DisplayWindowQueries, WhatOtherWindowsAskDuringAReadIsNotTakenForARun)
{
    const std::unique_ptr<ViewLOSWindowImpl> sight = LineOfSightWindow();
    const std::unique_ptr<ExodusPlotWgtImpl> window = ExodusWindow();
    fileReads.clear();
    readLength = std::chrono::milliseconds(1000);
    int geometryStatus = -1;
    QTimer askWhileReading;
    QObject::connect(&askWhileReading, &QTimer::timeout, [&] {
        if (!reading)
            return;
        askWhileReading.stop();
        EngineQueries::Vector3 start{};
        EngineQueries::Vector3 end{};
        EngineQueries::Vector3 unused{};
        geometryStatus = main.GetEngineQueries().GetEngineGridData(1, 1, start, end, unused);
        ChooseTime(*sight, 2);
    });
    askWhileReading.start(5);
    ChooseTime(*window, 2);

    EXPECT_EQ(geometryStatus, 0);
    EXPECT_EQ(mostReadsInFlight, 1) << "a second read started during the first";
    // The line-of-sight window drew nothing new: its list shows its drawn time.
    EXPECT_EQ(sight->m_timesListView->indexOfTopLevelItem(sight->m_timesListView->currentItem()), 0);
    std::vector<std::string> calls;
    for (const FileRead& fileRead : fileReads)
        calls.push_back(fileRead.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"GetHydroGridData(2,0,6)", "GetNetCDFHydroData(2,2)"}));
    EXPECT_TRUE(dialogs.Texts().empty());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
}

// What stops a window's read before it ends: the read ends at once, and the
// window shows what it showed, without a word.
TEST_F(DisplayWindowQueries, AStoppedReadLeavesTheWindowAsItWas)
{
    const struct {
        const char* way;
        // Whether it could stop the read yet.
        std::function<bool(ExodusPlotWgtImpl&)> stop;
        bool shownAfter;
    } cases[] = {
        {"the dialog's Cancel",
         [](ExodusPlotWgtImpl&) {
             QProgressDialog* dialog = ShownReadDialog();
             if (dialog != nullptr)
                 dialog->findChild<QPushButton*>()->click();
             return dialog != nullptr;
         },
         true},
        {"the window's close", [](ExodusPlotWgtImpl& window) { return window.close(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        readLength = Clock::duration::zero();
        const std::unique_ptr<ExodusPlotWgtImpl> window = ExodusWindow();
        TVNSPlotWindow* plot = window->GetPlotWindows().first();
        const QString caption = plot->windowTitle();
        readLength = std::chrono::seconds(20);
        bool stopped = false;
        QTimer stopWhileReading;
        QObject::connect(&stopWhileReading, &QTimer::timeout, [&] {
            if (!reading || !c.stop(*window))
                return;
            stopWhileReading.stop();
            stopped = true;
        });
        stopWhileReading.start(10);
        const Clock::time_point chosen = Clock::now();
        ChooseTime(*window, 2);

        EXPECT_TRUE(stopped) << "nothing offered to stop the read";
        EXPECT_LT(Clock::now() - chosen, std::chrono::seconds(5)) << "the read was not stopped";
        EXPECT_EQ(plot->GetTimeIndex(), 0);
        EXPECT_EQ(plot->windowTitle(), caption);
        EXPECT_EQ(window->isVisible(), c.shownAfter);
        EXPECT_EQ(plot->isVisible(), c.shownAfter);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
        std::int32_t request = 0;
        GetAbortFlag(request);
        EXPECT_EQ(request, 0) << "the stop outlived the read: the next run would see it";
    }
}

// The rows chosen in a display window's controls that start a read, and
// what its selected variable shows.
struct ShownSelection {
    int timeRow = -1;
    int variableRow = -1;
    int energyBinRow = -1;
    int xMode = -1;
    // The selected variable's plot window and its caption and time, or the
    // line-of-sight view's painted plot.
    const QObject* plot = nullptr;
    QString caption;
    int plottedTime = -1;

    bool operator==(const ShownSelection&) const = default;
};

void PrintTo(const ShownSelection& shown, std::ostream* out)
{
    *out << "time row " << shown.timeRow << ", variable row " << shown.variableRow << ", bin row "
         << shown.energyBinRow << ", x mode " << shown.xMode << ", plot " << shown.plot << " \""
         << shown.caption.toStdString() << "\" at " << shown.plottedTime;
}

ShownSelection ShownBy(const PlotParamsWindowImpl& window)
{
    ShownSelection shown{window.m_timesListView->indexOfTopLevelItem(window.m_timesListView->currentItem()),
                         window.m_variablesListBox->currentRow(), window.m_energyBinListBox->currentRow(),
                         window.m_xVariableButtons->checkedId(), nullptr, QString(), -1};
    for (const TVNSPlotWindow* plot : window.GetPlotWindows()) {
        if (!plot->isVisible())
            continue;
        shown.plot = plot;
        shown.caption = plot->windowTitle();
        shown.plottedTime = plot->GetTimeIndex();
    }
    return shown;
}

ShownSelection ShownBy(const ViewLOSWindowImpl& window)
{
    return {window.m_timesListView->indexOfTopLevelItem(window.m_timesListView->currentItem()),
            window.m_variablesListBox->currentRow(),
            -1,
            -1,
            window.GetCurrentView()->GetImagePlot(),
            QString(),
            -1};
}

// Every control of every display window whose change starts a read: once
// the read is cancelled, the control shows again what the plot shows, and
// the plot is unchanged; nothing is read after the Cancel.
TEST_F(DisplayWindowQueries, ACancelledReadPutsTheControlThatAskedForItBack)
{
    using Window = std::unique_ptr<QWidget>;
    using Shown = std::function<ShownSelection(const QWidget&)>;
    const Shown dataWindow = [](const QWidget& window) {
        return ShownBy(static_cast<const PlotParamsWindowImpl&>(window));
    };
    const Shown sightWindow = [](const QWidget& window) {
        return ShownBy(static_cast<const ViewLOSWindowImpl&>(window));
    };
    const auto particles = [](DisplayWindowQueries& test) -> Window { return test.ParticleWindow(); };
    const auto hotElectrons = [](DisplayWindowQueries& test) -> Window {
        std::unique_ptr<LSPPlotWgtImpl> window = test.ParticleWindow();
        window->m_variablesListBox->setCurrentRow(window->m_variablesListBox->count() - 1);
        window->m_energyBinListBox->setCurrentRow(0);
        return window;
    };
    const auto sight = [](DisplayWindowQueries& test) -> Window { return test.LineOfSightWindow(); };
    const auto times = [](int row) {
        return [row](QWidget& window) {
            auto* list = window.findChild<QTreeWidget*>(QStringLiteral("m_timesListView"));
            list->setCurrentItem(list->topLevelItem(row));
        };
    };
    const auto variables = [](int row) {
        return [row](QWidget& window) {
            window.findChild<QListWidget*>(QStringLiteral("m_variablesListBox"))->setCurrentRow(row);
        };
    };
    const struct {
        const char* control;
        std::function<Window(DisplayWindowQueries&)> open;  // its reads answer at once
        Shown shown;
        std::function<void(QWidget&)> change;
    } cases[] = {
        {"the data window's time", [](DisplayWindowQueries& test) -> Window { return test.ExodusWindow(); },
         dataWindow, times(1)},
        {"the data window's next time button",
         [](DisplayWindowQueries& test) -> Window { return test.ExodusWindow(); }, dataWindow,
         [](QWidget& window) { static_cast<ExodusPlotWgtImpl&>(window).m_nextTimeButton->click(); }},
        {"the data window's variable", [](DisplayWindowQueries& test) -> Window { return test.ExodusWindow(); },
         dataWindow, variables(1)},
        {"the data window's x variable",
         [](DisplayWindowQueries& test) -> Window { return test.ExodusLineWindow(); }, dataWindow,
         [](QWidget& window) { static_cast<ExodusPlotWgtImpl&>(window).m_xZoneButton->click(); }},
        {"the particle-in-cell window's time", particles, dataWindow, times(2)},
        {"the particle-in-cell window's variable", particles, dataWindow, variables(1)},
        {"the particle-in-cell window's hot-electron bin", hotElectrons, dataWindow,
         [](QWidget& window) { static_cast<LSPPlotWgtImpl&>(window).m_energyBinListBox->setCurrentRow(1); }},
        {"the line-of-sight window's time", sight, sightWindow, times(1)},
        {"the line-of-sight window's variable", sight, sightWindow, variables(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        readLength = Clock::duration::zero();
        const Window window = c.open(*this);
        const ShownSelection before = c.shown(*window);
        ASSERT_NE(before.plot, nullptr) << "nothing drawn to begin with";
        readLength = std::chrono::seconds(20);
        fileReads.clear();
        bool cancelled = false;
        QTimer cancelWhileReading;
        QObject::connect(&cancelWhileReading, &QTimer::timeout, [&] {
            QProgressDialog* dialog = ShownReadDialog();
            if (!reading || dialog == nullptr)
                return;
            cancelWhileReading.stop();
            dialog->findChild<QPushButton*>()->click();
            cancelled = true;
        });
        cancelWhileReading.start(10);
        c.change(*window);
        const std::size_t readsAfterCancel = fileReads.size();
        QCoreApplication::processEvents();

        ASSERT_TRUE(cancelled) << "no read to cancel";
        EXPECT_EQ(c.shown(*window), before);
        EXPECT_EQ(fileReads.size(), readsAfterCancel) << "the control's return started a read";
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
    }
}

// The graph's width once the window's new width is laid out in it.
int LaidOutWidth(const VGLGraphWidget& graph, int before)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (graph.width() == before && Clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return graph.width();
}

// A line plot of a million zones draws, on the window's thread, what the
// pixel columns of its graph show, cut when the window draws it and again
// when its graph is resized or zoomed: a bounded number of the file's own
// points, the hottest and coldest zones among them, and every zone in view
// once fewer are in view than the graph has columns. Its plot, which the
// data table, export and copy hand on, keeps every zone.
TEST_F(DisplayWindowQueries, ALineOfAMillionZonesIsDrawnAtTheGraphsResolution)
{
    constexpr int kZones = 1'000'000;
    // Kept of each pixel column: its first, last, least, greatest and least positive point.
    constexpr std::size_t kMostKeptOfAColumn = 5;
    // The data window draws a one-dimensional mesh as a line, the others
    // draw their meshes as images.
    const std::unique_ptr<ExodusPlotWgtImpl> window = ExodusLongLineWindow(kZones);
    ASSERT_FALSE(window->GetPlotWindows().isEmpty());
    TVNSPlotWindow* shown = window->GetPlotWindows().first();
    VGLGraphWidget* graph = shown->GetGraphWidget();
    VGraphLayer* layer = graph->GetActiveLayer();
    VPlotData* plot = layer->GetCurrentCachedPlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetPairCount(), kZones) << "the plot keeps every zone";
    const double pixelRatio = graph->devicePixelRatioF();
    const auto columnsAcross = [&](int width) { return static_cast<std::size_t>(std::ceil(width * pixelRatio)); };

    const auto expectTheFilesOwnPoints = [&](const std::vector<int>& drawn, std::size_t mostColumns) {
        ASSERT_FALSE(drawn.empty()) << "every point drawn";
        EXPECT_LE(drawn.size(), kMostKeptOfAColumn * mostColumns);
        EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
        const DoubleArray x = plot->GetXValues();
        const DoubleArray y = plot->GetYValues();
        int strangers = 0;
        for (const int zone : drawn)
            strangers += std::abs(x[zone] - LongLineCentre(zone)) > 1e-9 || y[zone] != LongLineValue(zone) ? 1 : 0;
        EXPECT_EQ(strangers, 0) << "points drawn that are not the file's";
        for (const int extreme : {kHotZone, kColdZone})
            EXPECT_TRUE(std::binary_search(drawn.begin(), drawn.end(), extreme)) << "zone " << extreme;
    };
    // Cut with the read, before the window was laid out: for the screen's width.
    expectTheFilesOwnPoints(plot->GetDrawnPoints(), columnsAcross(graph->screen()->size().width()));
    QCoreApplication::processEvents();  // the window laid out as shown
    WaitUntilCutAtGraphResolution(*plot);
    const std::size_t drawnShown = plot->GetDrawnPoints().size();
    expectTheFilesOwnPoints(plot->GetDrawnPoints(), columnsAcross(graph->width()));

    // Widened: more points, as many more columns show them.
    const int shownWidth = graph->width();
    shown->resize(shown->width() + 600, shown->height());
    ASSERT_GT(LaidOutWidth(*graph, shownWidth), shownWidth);
    WaitUntilCutAtGraphResolution(*plot);
    EXPECT_GT(plot->GetDrawnPoints().size(), drawnShown);
    expectTheFilesOwnPoints(plot->GetDrawnPoints(), columnsAcross(graph->width()));

    // Zoomed to 200 zones about zone 1000: each of them drawn.
    const AxisData& xAxis = layer->GetAxis(0)->GetAxisData();
    const auto normalized = [&](double v) { return (v - xAxis.GetMin()) / (xAxis.GetMax() - xAxis.GetMin()) - 0.5; };
    layer->ApplyZoom(layer->GetAxis(0), normalized(LongLineCentre(900)), normalized(LongLineCentre(1100)));
    emit layer->AxisDataChanged();
    WaitUntilCutAtGraphResolution(*plot);
    const std::vector<int>& drawn = plot->GetDrawnPoints();
    expectTheFilesOwnPoints(drawn, 2 * columnsAcross(graph->width()));
    std::vector<int> missing;
    for (int zone = 0; zone < kZones; ++zone) {
        const double centre = LongLineCentre(zone);
        if (centre >= xAxis.GetMin() && centre <= xAxis.GetMax() &&
            !std::binary_search(drawn.begin(), drawn.end(), zone))
            missing.push_back(zone);
    }
    EXPECT_LT(xAxis.GetMax() - xAxis.GetMin(), 0.5) << "not zoomed in";
    EXPECT_TRUE(missing.empty()) << missing.size() << " zones in view not drawn, the first " << missing.front();
}

// A plane of `side` x `side` unit quads, numbered along x first.
MeshDescription SquareGrid(int side)
{
    const int across = side + 1;
    MeshDescription grid{2, across * across, {}};
    grid.elements.reserve(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const int corner = j * across + i + 1;
            grid.elements.push_back({corner, corner + 1, corner + 1 + across, corner + across});
        }
    }
    return grid;
}

// Its node positions: all x, then all y.
std::vector<double> SquareGridPositions(int side)
{
    const int across = side + 1;
    std::vector<double> positions(2 * static_cast<std::size_t>(across) * static_cast<std::size_t>(across));
    const std::size_t nodes = positions.size() / 2;
    for (std::size_t node = 0; node < nodes; ++node) {
        positions[node] = static_cast<double>(node % static_cast<std::size_t>(across));
        positions[nodes + node] = static_cast<double>(node / static_cast<std::size_t>(across));
    }
    return positions;
}

// The line-of-sight window on a mesh too large to paint draws its target's
// box: every step of it (its show, a time, a variable, Update, a show
// again) on a mesh of every kind leaves what grows with the mesh (the
// target's vertices, its file mesh) to the work off the window's thread,
// so that the window's thread neither makes, copies nor frees an array of
// the mesh, whatever its size.
TEST_F(DisplayWindowQueries, ALineOfSightWindowOnALargeMeshWorksOnNoZoneOnTheWindowsThread)
{
    constexpr int kSide = 548;
    constexpr int kZones = kSide * kSide;
    constexpr std::size_t kZoneArray = kZones * sizeof(double);
    const auto line = [](DisplayWindowQueries& test) { test.UseLongLine(kZones); };
    const auto plane = [](DisplayWindowQueries& test) {
        DescribeMesh(test.main.hydroFileData, SquareGrid(kSide));
        test.main.bridge.positions = [positions = SquareGridPositions(kSide)](int) { return positions; };
    };
    const struct {
        const char* name;
        int kind;
        int sectors;
        std::function<void(DisplayWindowQueries&)> mesh;
    } kinds[] = {
        {"planar", GeometryRunParams::kPlanar1D, 1, line},
        {"spherical", GeometryRunParams::kSpherical1D, 1, line},
        {"R-Z", GeometryRunParams::kCylindricalRZ, 1, plane},
        {"X-Y", GeometryRunParams::kCartesianXY, 1, plane},
        {"pie", GeometryRunParams::kCartesianXY, 4, plane},
    };
    const struct {
        const char* name;
        std::function<void(ViewLOSWindowImpl&)> take;
    } steps[] = {
        {"the show", [](ViewLOSWindowImpl& window) { window.ShowWindow(); }},
        {"the second time", [](ViewLOSWindowImpl& window) { ChooseTime(window, 2); }},
        {"the second variable", [](ViewLOSWindowImpl& window) { window.m_variablesListBox->setCurrentRow(1); }},
        {"Update", [](ViewLOSWindowImpl& window) { window.m_updateButton->click(); }},
        {"a show again", [](ViewLOSWindowImpl& window) { window.ShowWindow(); }},
    };
    SetExodusWorkspace(main.Params());
    DescribeExodusVariables(main.hydroFileData);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.mesh(*this);
        main.Params().geometry.geometryType = kind.kind;
        main.Params().geometry.numRepeatingSectors = kind.sectors;
        ViewLOSWindowImpl window(nullptr, main);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            EXPECT_EQ(BlocksOfAtLeast(kZoneArray, [&] { step.take(window); }), 0u)
                << "arrays of the mesh made, copied or freed on the window's thread";
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(window.GetCurrentView()->IsLoaded()) << "the target's box drawn";
        }
        const QString tooMany = QStringLiteral("Too many zones to show contour plot.");
        EXPECT_EQ(messages.texts, QStringList({tooMany, tooMany})) << "once a show";
        messages.texts.clear();
    }
}

// A data window on a two-dimensional mesh of each kind large enough to hold
// the window's thread draws its contour plots from what the work off that
// thread made with the read (the node coordinates, the cells, the values,
// their colours, the triangles drawn and their corners on the graph's
// axes): every step (the show, another time, another variable), the paints
// of its plot windows with it, leaves the window's thread no array of the
// mesh to make, copy or free, and its plot shows every zone.
TEST_F(DisplayWindowQueries, ADataWindowOnALargeTwoDimensionalMeshMakesItsContourOffTheWindowsThread)
{
    constexpr int kSide = 550;
    constexpr int kZones = kSide * kSide;
    constexpr std::size_t kZoneArray = kZones * sizeof(double);
    using Window = std::unique_ptr<PlotParamsWindowImpl>;
    const auto exodus = [](int geometry, int sectors) {
        return [geometry, sectors](DisplayWindowQueries& test) -> Window {
            SetExodusWorkspace(test.main.Params());
            DescribeExodusVariables(test.main.hydroFileData);
            test.main.Params().geometry.geometryType = geometry;
            test.main.Params().geometry.numRepeatingSectors = sectors;
            return std::make_unique<ExodusPlotWgtImpl>(nullptr, test.main);
        };
    };
    const auto particles = [](int format) {
        return [format](DisplayWindowQueries& test) -> Window {
            Window window = test.UnshownParticleWindow();
            test.main.Params().simType.fileFormatId = format;
            return window;
        };
    };
    const struct {
        const char* mesh;
        std::function<Window(DisplayWindowQueries&)> open;  // the file described but for its mesh
    } meshes[] = {
        {"EXODUS-II R-Z", exodus(GeometryRunParams::kCylindricalRZ, 1)},
        {"EXODUS-II X-Y", exodus(GeometryRunParams::kCartesianXY, 1)},
        {"EXODUS-II pie", exodus(GeometryRunParams::kCartesianXY, 4)},
        {"LSP", particles(SimTypeRunParams::kLsp)},
        {"LSP-2", particles(SimTypeRunParams::kLsp2)},
    };
    const struct {
        const char* name;
        std::function<void(PlotParamsWindowImpl&)> take;
    } steps[] = {
        {"the show", [](PlotParamsWindowImpl& window) { window.ShowWindow(); }},
        {"the second time", [](PlotParamsWindowImpl& window) { ChooseTime(window, 2); }},
        {"the second variable", [](PlotParamsWindowImpl& window) { window.m_variablesListBox->setCurrentRow(1); }},
    };
    for (const auto& mesh : meshes) {
        SCOPED_TRACE(mesh.mesh);
        const Window window = mesh.open(*this);
        DescribeMesh(main.hydroFileData, SquareGrid(kSide));
        main.bridge.positions = [positions = SquareGridPositions(kSide)](int) { return positions; };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            EXPECT_EQ(BlocksOfAtLeast(kZoneArray, [&] { step.take(*window); }), 0u)
                << "arrays of the mesh made, copied or freed on the window's thread";
            ASSERT_FALSE(window->GetPlotWindows().isEmpty());
            const TVNSPlotWindow* shown = window->GetPlotWindows().last();
            const auto* plot =
                qobject_cast<const VContourPlot*>(shown->GetGraphWidget()->GetActiveLayer()->GetFirstPlot());
            ASSERT_NE(plot, nullptr) << "nothing drawn";
            EXPECT_EQ(plot->HandedOnCellCount(), kZones);
        }
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
    }
}

// What ends a display window's read from outside while the window waits
// for it: its owner destroying the window during the read of its show or of
// a draw, the program quitting during a draw's read. The read stops at once,
// nothing is read after it, nothing of a window that went is touched (the
// Debug build's checks and the heap's would see it), and the program's
// event loop ends within a second of the quit.
TEST_F(DisplayWindowQueries, AReadEndsAtOnceWhenItsWindowIsDestroyedOrTheProgramQuits)
{
    using Window = std::unique_ptr<QWidget>;
    const auto destroy = [](Window& window) { window.reset(); };
    const auto quit = [](Window&) { QCoreApplication::exit(0); };
    const struct {
        const char* what;
        std::function<Window(DisplayWindowQueries&)> open;  // its reads answer at once
        std::function<void(QWidget&)> read;                // starts a long read
        std::function<void(Window&)> end;
        bool destroyed;
    } cases[] = {
        {"the particle-in-cell window destroyed during its show",
         [](DisplayWindowQueries& test) -> Window { return test.UnshownParticleWindow(); },
         [](QWidget& window) { static_cast<LSPPlotWgtImpl&>(window).ShowWindow(); }, destroy, true},
        {"the line-of-sight window destroyed during its update's draw",
         [](DisplayWindowQueries& test) -> Window { return test.LineOfSightWindow(); },
         [](QWidget& window) { static_cast<ViewLOSWindowImpl&>(window).m_updateButton->click(); }, destroy, true},
        {"the program quitting during the data window's draw",
         [](DisplayWindowQueries& test) -> Window { return test.ExodusWindow(); },
         [](QWidget& window) { ChooseTime(static_cast<ExodusPlotWgtImpl&>(window), 2); }, quit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        readLength = Clock::duration::zero();
        Window window = c.open(*this);
        const QPointer<QWidget> watched = window.get();
        readLength = std::chrono::seconds(20);
        fileReads.clear();
        std::size_t readsAtTheEnd = 0;
        Clock::time_point endedAt{};
        QTimer endWhileReading;
        QObject::connect(&endWhileReading, &QTimer::timeout, [&] {
            // Once the read's dialog shows, over the window that asks.
            if (!reading || ShownReadDialog() == nullptr)
                return;
            endWhileReading.stop();
            readsAtTheEnd = fileReads.size();
            endedAt = Clock::now();
            c.end(window);
        });
        endWhileReading.start(10);
        QTimer::singleShot(0, [&] {
            c.read(*watched);
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        const Clock::time_point loopEnded = Clock::now();

        ASSERT_NE(endedAt, Clock::time_point{}) << "no long read to end";
        EXPECT_LT(loopEnded - endedAt, std::chrono::seconds(1));
        EXPECT_FALSE(reading) << "the read goes on";
        EXPECT_EQ(fileReads.size(), readsAtTheEnd) << "read after the end";
        EXPECT_EQ(watched == nullptr, c.destroyed);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
        std::int32_t request = 0;
        GetAbortFlag(request);
        EXPECT_EQ(request, 0) << "the stop outlived the read: the next run would see it";
    }
}

// A termination request while a window reads for its selection: the read
// stops and the event loop that answers the request runs at once.
TEST_F(DisplayWindowQueries, ATerminationRequestDuringAReadEndsTheProgramAtOnce)
{
    const std::unique_ptr<ExodusPlotWgtImpl> window = ExodusWindow();
    readLength = std::chrono::seconds(20);
    AnswerRunTerminationRequests(window.get(), [] { QCoreApplication::exit(0); });
    QTimer terminateWhileReading;
    QObject::connect(&terminateWhileReading, &QTimer::timeout, [&] {
        if (!reading)
            return;
        terminateWhileReading.stop();
        ::kill(getpid(), SIGTERM);
    });
    terminateWhileReading.start(10);
    QTimer::singleShot(0, [&] { ChooseTime(*window, 2); });
    const int status = QCoreApplication::exec();
    const Clock::time_point ended = Clock::now();

    EXPECT_EQ(status, 0);
    // Far less than the read would have lasted; generous for a loaded machine.
    EXPECT_LT(ended - readBegan, std::chrono::seconds(5));
    EXPECT_EQ(window->GetPlotWindows().first()->GetTimeIndex(), 0);
    ForgetRunTerminationRequest();  // the next test's reads must not see it
}

}  // namespace
}  // namespace didevod::test
