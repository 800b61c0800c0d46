#include "app/engine_events.h"
#include "app/message_helpers.h"
#include "app/progress_controller.h"
#include "app/progress_wgt_impl.h"
#include "app/shell_parts.h"
#include "display/image_plane_plot_wgt.h"
#include "plot/detector_image_layout.h"
#include "plot/position_blocks.h"
#include "plot/thread_handover.h"
#include "tests/app/counting_image_plane.h"
#include "tests/app/progress_window_support.h"
#include "tests/app/run_control_support.h"
#include "tests/app/scripted_dialogs.h"
#include "tests/display/image_plane_fixtures.h"
#include "workspace/engine_input_record.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using didevod::test::EngineGate;
using didevod::test::FakeRunHost;
using didevod::test::ManualTimer;
using didevod::test::RecordingImagePlane;
using didevod::test::ScriptedDialogs;
using didevod::test::ScriptedEngine;
using didevod::test::TempDir;

// An interactive controller whose monitor is fed scripted events while the
// engine thread waits inside the time index the events belong to.
class ProgressWindow : public testing::Test {
protected:
    void SetUp() override
    {
        didevod::test::TestApplication();
        startDir_ = QDir::currentPath();
        host.batch = false;
        SetNoGuiMode(false);
    }

    void TearDown() override
    {
        controller.reset();
        QDir::setCurrent(startDir_);
    }

    void MakeController()
    {
        controller = std::make_unique<ProgressController>(host, engine);
        monitor = controller->ProgressWidget();
        ASSERT_NE(monitor, nullptr);
        auto manual = std::make_unique<ManualTimer>();
        timer = manual.get();
        monitor->SetTimer(std::move(manual));
    }

    // Starts a run of the steady-state time indices; the engine waits in
    // each step until the test releases its index.
    void StartSteadyRun(std::vector<int> indices)
    {
        engine.onStep = [this](int timeIndex) { gate.Wait(timeIndex); };
        Start([&](WorkspaceRunParams& params) { params.runTimes.hydroTimeIndices = indices; });
    }

    void Start(const std::function<void(WorkspaceRunParams&)>& configure)
    {
        MakeController();
        ASSERT_TRUE(controller->StartSimulation(didevod::test::WriteRunCopy(dir, configure)));
    }

    // Lets the engine go on and handles the run's events until its end.
    bool FinishRun(int point)
    {
        gate.Release(point);
        QElapsedTimer clock;
        clock.start();
        while (!controller->IsIdle() && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return controller->IsIdle();
    }

    void Info(int kind, const char* text = "", int value = -1, double realValue = -1.0)
    {
        InformationEvent event(kind, QString::fromLatin1(text), value, -1, -1, realValue);
        QCoreApplication::sendEvent(controller.get(), &event);
    }

    void Control(int code, const char* text, int value)
    {
        ControlEvent event(code, QString::fromLatin1(text), value);
        QCoreApplication::sendEvent(controller.get(), &event);
    }

    QStringList Log() const { return monitor->m_logTextEdit->toPlainText().split(QLatin1Char('\n')); }
    QStringList LogTail(qsizetype lines) const { return Log().mid(Log().size() - lines); }
    QString Pending() const { return monitor->m_pendingTimesEdit->text(); }
    QString Completed() const { return monitor->m_completedTimesEdit->text(); }
    QString Label() const { return monitor->m_currentTimeLabel->text(); }
    std::int32_t AbortRequest() const
    {
        std::int32_t request = -1;
        GetAbortFlag(request);
        return request;
    }
    QString WorkingDirectory() const { return QString::fromStdString(dir.path().string()); }

    QString startDir_;
    TempDir dir;
    ScriptedDialogs dialogs;
    FakeRunHost host;
    ScriptedEngine engine;
    EngineGate gate;
    std::unique_ptr<ProgressController> controller;
    ProgressWgtImpl* monitor = nullptr;
    ManualTimer* timer = nullptr;
};

TEST_F(ProgressWindow, ASteadyRunWithAnEngineErrorAndAnAbortCurrent)
{
    StartSteadyRun({3, 5, 9});
    EXPECT_EQ(Log(), (QStringList{"Run Name: r1", "Workspace: ws.spw", "Working Directory: " + WorkingDirectory(),
                                  "Workspace successfully read."}));
    EXPECT_EQ(Pending(), QStringLiteral("3, 5, 9"));
    EXPECT_TRUE(Completed().isEmpty());
    EXPECT_TRUE(Label().isEmpty());
    EXPECT_FALSE(monitor->m_doneButton->isEnabled());
    EXPECT_TRUE(monitor->m_abortCurrentBtn->isEnabled());
    EXPECT_EQ(monitor->m_losLabel1->text(), QStringLiteral("LOS:"));
    EXPECT_EQ(monitor->m_losLabel2->text(), QStringLiteral("depth:"));
    EXPECT_TRUE(timer->active);
    EXPECT_EQ(timer->period, 1000);
    EXPECT_TRUE(monitor->window()->isVisible());

    ASSERT_TRUE(gate.AwaitArrival(3));
    Info(4, "Simulation started for time index ", 3);
    EXPECT_EQ(LogTail(2), (QStringList{"", "Simulation started for time index 3"}));
    EXPECT_EQ(Pending(), QStringLiteral("5, 9"));
    EXPECT_EQ(Label(), QStringLiteral("Progress for time step 3:"));

    Info(21, "", 10);
    Info(9, "", 4);
    Info(22, "", 6);
    Info(11, "", 3);
    Info(18, "", 4);
    Info(13, "", 2);
    Info(19, "", 11);
    EXPECT_EQ(monitor->m_popsCycleProgress->maximum(), 10);
    EXPECT_EQ(monitor->m_popsCycleProgress->value(), 4);
    EXPECT_EQ(monitor->m_popsCellProgress->maximum(), 6);
    EXPECT_EQ(monitor->m_popsCellProgress->value(), 3);
    EXPECT_EQ(monitor->m_LOSProgress->maximum(), 4);
    EXPECT_EQ(monitor->m_LOSProgress->value(), 2);
    EXPECT_EQ(monitor->m_depthProgress->maximum(), 10);

    // The depth bar moves at most once a timer period.
    Info(15, "", 1);
    EXPECT_EQ(monitor->m_depthProgress->value(), -1) << "no period has passed since the start";
    monitor->OnTimeout();
    for (int depth = 1; depth <= 10; ++depth)
        Info(15, "", depth);
    EXPECT_EQ(monitor->m_depthProgress->value(), 1);
    monitor->OnTimeout();
    Info(15, "", 7);
    EXPECT_EQ(monitor->m_depthProgress->value(), 7);

    Info(24, "", 1, 2.5);
    Info(24, "", 2, 1e-7);
    Info(24, "", 3, 3.25);
    EXPECT_EQ(monitor->m_minIntensityEdit->text(), QStringLiteral("1e-07"));
    EXPECT_EQ(monitor->m_maxIntensityEdit->text(), QStringLiteral("3.25"));

    Info(29, "", 1234);
    Info(29, "", 1234);
    Info(5, "Simulation completed for time index ", 3);
    Control(control_step_completed, "", -1);
    EXPECT_EQ(LogTail(3), (QStringList{"Simulation started for time index 3", "Number of transitions: 1234",
                                       "Simulation completed for time index 3"}));
    EXPECT_EQ(Completed(), QStringLiteral("3"));
    EXPECT_TRUE(Label().isEmpty());

    // An engine error names the index being run, not the engine's hint.
    gate.Release(3);
    ASSERT_TRUE(gate.AwaitArrival(5));
    Info(4, "Simulation started for time index ", 5);
    EXPECT_EQ(Pending(), QStringLiteral("9"));
    EXPECT_TRUE(monitor->m_minIntensityEdit->text().isEmpty());
    EXPECT_EQ(monitor->m_popsCycleProgress->value(), -1);
    Control(control_abort_message, "Exception thrown in -calc_los_props-:  Bad value for <crystal radius>", 9000);
    Control(control_step_aborted, "Timestep Aborted.", 9000);
    EXPECT_EQ(LogTail(3), (QStringList{"", "Exception thrown in -calc_los_props-:  Bad value for <crystal radius>",
                                       "Simulation aborted for time index 5"}));
    EXPECT_EQ(Completed(), QStringLiteral("3, 5"));
    EXPECT_EQ(controller->Printer().IncompleteTimeSteps(), QStringLiteral("Incomplete timesteps: 5 "));
    Control(control_step_aborted, "Timestep Aborted.", 5);
    EXPECT_EQ(Completed(), QStringLiteral("3, 5")) << "one report per time index";

    gate.Release(5);
    ASSERT_TRUE(gate.AwaitArrival(9));
    Info(4, "Simulation started for time index ", 9);
    EXPECT_TRUE(Pending().isEmpty());
    monitor->m_abortCurrentBtn->click();
    EXPECT_EQ(AbortRequest(), 1);
    Control(control_user_step_abort, "Timestep aborted by user.", 9);
    EXPECT_EQ(LogTail(1), QStringList{"Timestep aborted by user."});
    EXPECT_EQ(Completed(), QStringLiteral("3, 5, 9"));

    dialogs.WillAnswer(QStringLiteral("No"));
    ASSERT_TRUE(FinishRun(9));
    EXPECT_EQ(LogTail(2), (QStringList{"Simulation completed.", "Incomplete timesteps: 5 9 "}));
    EXPECT_TRUE(monitor->m_doneButton->isEnabled());
    EXPECT_FALSE(timer->active);
    EXPECT_EQ(host.statusMessages, std::vector<QString>{"Simulation finished"});
    // The allocation hint 9000 also asked the user to save; then the viewer question.
    EXPECT_EQ(dialogs.Texts(), (std::vector<QString>{
                                   "Exception thrown in -calc_los_props-:  Bad value for <crystal radius>\n"
                                   "Please save your work and close the application.",
                                   "Simulation has completed.\n\nWould you like to launch Dodazud?\n\n"}));
    EXPECT_EQ(dialogs.messages.back().caption, ApplicationName());
}

TEST_F(ProgressWindow, ATimeDependentRunCannotAbortOneStep)
{
    engine.onInitialize = [this](int) {
        gate.Wait(0);
        return true;
    };
    Start([](WorkspaceRunParams& params) {
        params.simType.collRadModelId = SimTypeRunParams::kTimeDependent;
        params.runTimes.numTdepTimes = 3;
        params.runTimes.tdepTimeGrid.SetNumColsAndClear(1);
        for (const double time : {0.0, 1.0, 2.0})
            params.runTimes.tdepTimeGrid.AddRow(1, &time);
        params.runTimes.computeSpectrumFlags = {false, false, true};
    });
    EXPECT_EQ(Pending(), QStringLiteral("1, 2, 3"));
    EXPECT_FALSE(monitor->m_abortCurrentBtn->isEnabled());

    dialogs.WillAnswer(QStringLiteral("No"));
    ASSERT_TRUE(FinishRun(0));
    EXPECT_EQ(Completed(), QStringLiteral("1, 2, 3"));
    EXPECT_TRUE(Pending().isEmpty());
    EXPECT_EQ(LogTail(1), QStringList{"Simulation completed."});
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(ProgressWindow, AFailedInitialisationEndsTheRunWithoutAQuestion)
{
    engine.onInitialize = [this](int) {
        gate.Wait(0);
        return false;
    };
    Start([](WorkspaceRunParams& params) { params.runTimes.hydroTimeIndices = {1, 2}; });
    ASSERT_TRUE(gate.AwaitArrival(0));
    Info(30, "Initializing... ");
    Control(control_abort_message, "Exception thrown in -store_workspace_input-:  Bad value for <num_zones>", -1);
    Control(control_run_aborted, "Simulation Aborted.", -1);
    EXPECT_EQ(LogTail(6), (QStringList{"Initializing... ", "",
                                       "Exception thrown in -store_workspace_input-:  Bad value for <num_zones>", "",
                                       "Simulation Aborted.", "Initialization failed."}));
    EXPECT_TRUE(monitor->m_doneButton->isEnabled());
    EXPECT_EQ(Pending(), QStringLiteral("1, 2"));

    ASSERT_TRUE(FinishRun(0));
    EXPECT_TRUE(dialogs.messages.empty()) << "an aborted run offers no viewer";
    EXPECT_EQ(LogTail(1), QStringList{"Initialization failed."});
}

TEST_F(ProgressWindow, AbortAllEndsTheRunWithoutAQuestion)
{
    StartSteadyRun({1, 2});
    ASSERT_TRUE(gate.AwaitArrival(1));
    Info(4, "Simulation started for time index ", 1);
    monitor->m_abortAllBtn->click();
    EXPECT_EQ(AbortRequest(), 2);
    Control(control_user_run_abort, "Simulation aborted by user.", -1);
    EXPECT_EQ(LogTail(2), (QStringList{"", "Simulation aborted by user."}));
    EXPECT_TRUE(monitor->m_doneButton->isEnabled());

    ASSERT_TRUE(FinishRun(1));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(Log().contains(QStringLiteral("Simulation completed.")));
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 1", "step 1 in t0001"}));
}

TEST_F(ProgressWindow, YesStartsTheViewerAndDoneHidesTheMonitor)
{
    StartSteadyRun({1});
    ASSERT_TRUE(gate.AwaitArrival(1));
    Info(31, "Warning: a zone below the temperature floor");
    dialogs.WillAnswer(QStringLiteral("Yes"));
    ASSERT_TRUE(FinishRun(1));
    EXPECT_EQ(LogTail(3), (QStringList{"Simulation completed.", "Warnings were generated during the simulation.",
                                       "See the log file(s) for details."}));
    // No viewer is installed beside this test: the launch says so.
    EXPECT_EQ(dialogs.Texts().back(), QStringLiteral("Dodazud application not found.  Process not launched."));

    monitor->m_helpButton->click();
    EXPECT_EQ(host.helpPages, std::vector<QString>{"running_sims/progress_window.html"});
    monitor->m_doneButton->click();
    EXPECT_FALSE(monitor->window()->isVisible());
    controller->ShowProgressWindow();
    EXPECT_TRUE(monitor->window()->isVisible());
}

TEST_F(ProgressWindow, ItsFrameIsTitledWithTheMonitorsCaption)
{
    MakeController();
    EXPECT_EQ(controller->ProgressWindow()->windowTitle(), QStringLiteral("Progress Monitor"));
}

// A screen lower than the panel's usual minimum height keeps the whole
// window on it: the panel gives up the difference; a large one keeps it.
TEST_F(ProgressWindow, ItsPanelFitsTheRoomOfAScreenLowerThanItsUsualMinimum)
{
    MakeController();
    QWidget* window = monitor->window();
    monitor->FitMinimumWithin(QSize(780, 540));
    window->layout()->activate();
    window->resize(780, 540);
    EXPECT_EQ(window->size(), QSize(780, 540));

    monitor->FitMinimumWithin(QSize(2000, 2000));
    window->layout()->activate();
    window->resize(100, 100);
    EXPECT_GE(window->width(), 661);
    EXPECT_GE(window->height(), 660);
}

// The detector image through its interface, fed directly.
class ProgressImage : public ProgressWindow {
protected:
    void SetUp() override
    {
        ProgressWindow::SetUp();
        host.openGL = true;
        host.makeImagePlane = [this](QWidget* frame) {
            image.widget = new QWidget(frame);
            return &image;
        };
        MakeController();
    }

    void StartDetector(int pixels1, int pixels2, double extent1, double extent2)
    {
        auto input = std::make_unique<EngineInputRecord>();
        input->detector.pixel_count_1 = pixels1;
        input->detector.pixel_count_2 = pixels2;
        input->detector.detector_extent_1 = extent1;
        input->detector.detector_extent_2 = extent2;
        input->detector.detector_shape = 0;
        input->detector.portion_code = 1;
        monitor->StartRun(*input, SimulationRunInfo{});
    }

    void Records(std::size_t count)
    {
        InformationEvent event(25, std::vector<los_display_record>(count, los_display_record{{1, 2, 3, 4}}));
        QCoreApplication::sendEvent(controller.get(), &event);
    }

    RecordingImagePlane image;
};

TEST_F(ProgressImage, TheImageSitsInItsFrameWithTheGraphPlaced)
{
    EXPECT_EQ(image.widget->parentWidget(), monitor->m_LOSImageFrame);
    EXPECT_EQ(image.offset, (std::vector<double>{10, 10, 0}));
    EXPECT_EQ(image.size, (std::vector<double>{80, 80, 0}));
}

TEST_F(ProgressImage, PixelSpacingsFollowTheDetectorExtents)
{
    const struct {
        int pixels1;
        int pixels2;
        double extent1;
        double extent2;
        double spacing1;
        double spacing2;
    } cases[] = {{101, 51, 1.0, 0.5, 0.01, 0.01}, {1, 1, 1.0, 0.5, 1.0, 0.5}, {2, 0, 0.2, 0.3, 0.2, 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels1 << " x " << c.pixels2);
        image.calls.clear();
        StartDetector(c.pixels1, c.pixels2, c.extent1, c.extent2);
        EXPECT_DOUBLE_EQ(image.detector.pixelSpacing1, c.spacing1);
        EXPECT_DOUBLE_EQ(image.detector.pixelSpacing2, c.spacing2);
        EXPECT_EQ(image.detector.pixelCount1, c.pixels1);
        EXPECT_EQ(image.detector.portionCode, 1);
        EXPECT_EQ(image.calls, (std::vector<std::string>{"detector", "update"}));
    }
}

TEST_F(ProgressImage, RecordsOncePerRunANewImagePerIndexAPixelPerEvent)
{
    StartDetector(3, 1, 1.0, 0.0);
    Info(18, "", 3);
    EXPECT_EQ(image.numPixels, 3);
    Info(4, "Simulation started for time index ", 1);
    Records(5);
    Records(5);
    for (const int index : {1, 0, 2, 4, 3})
        Info(24, "", index, 0.5 * index);
    Info(5, "Simulation completed for time index ", 1);
    Info(4, "Simulation started for time index ", 2);
    EXPECT_EQ(image.calls, (std::vector<std::string>{"detector", "update", "records 3", "pixel 1", "pixel 2",
                                                     "pixel 3", "update", "new image"}));
    EXPECT_EQ(image.records.size(), 3u) << "never more records than pixels";

    image.calls.clear();
    StartDetector(3, 1, 1.0, 0.0);
    Info(18, "", 3);
    Records(3);
    EXPECT_EQ(image.calls, (std::vector<std::string>{"detector", "update", "records 3"})) << "a new run takes them again";
}

// A pixel returns to the event loop at once: an event queued behind it is
// not handled inside it.
TEST_F(ProgressImage, APixelHandlesNoOtherEventInside)
{
    StartDetector(3, 1, 1.0, 0.0);
    Info(18, "", 3);
    Info(4, "Simulation started for time index ", 1);
    QCoreApplication::postEvent(controller.get(),
                                new InformationEvent(5, QStringLiteral("Simulation completed for time index "), 1,
                                                     -1, -1, -1.0));
    Info(24, "", 1, 2.0);
    EXPECT_TRUE(Completed().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(Completed(), QStringLiteral("1"));
}

// Counts from the engine are taken as far as they make sense: no negative
// totals, no pending list longer than a run can hold.
TEST_F(ProgressImage, CountsFromTheEngineAreBounded)
{
    auto input = std::make_unique<EngineInputRecord>();
    input->simulation_file.num_time_indices = 5000;
    std::fill(std::begin(input->simulation_file.time_index), std::end(input->simulation_file.time_index), 7);
    monitor->StartRun(*input, SimulationRunInfo{});
    EXPECT_EQ(Pending().split(QStringLiteral(", ")).size(), record_capacity::sim_times);

    Info(18, "", -3);
    Info(19, "", 0);
    Info(21, "", -1);
    Info(22, "", -8);
    for (const QProgressBar* bar :
         {monitor->m_LOSProgress, monitor->m_depthProgress, monitor->m_popsCycleProgress, monitor->m_popsCellProgress})
        EXPECT_EQ(bar->maximum(), 0) << bar->objectName().toStdString();
    Info(24, "", 1, 4.0);
    EXPECT_EQ(image.calls, (std::vector<std::string>{"detector", "update"})) << "no pixel outside the image";
    EXPECT_EQ(monitor->m_maxIntensityEdit->text(), QStringLiteral("4"));
}


// Counts the events the controller handles, and those it handles after an
// abort request was made.
class HandledEvents : public QObject {
public:
    explicit HandledEvents(QObject* controller) : controller_(controller) { controller_->installEventFilter(this); }
    ~HandledEvents() override { controller_->removeEventFilter(this); }
    HandledEvents(const HandledEvents&) = delete;
    HandledEvents& operator=(const HandledEvents&) = delete;

    long beforeAbort = 0;
    long total = 0;

protected:
    // It sees a report's event before the controller does: it takes the
    // engine thread's hand-over first, as the controller's handler does.
    bool eventFilter(QObject*, QEvent* event) override
    {
        MarkHandOverReceived(event);
        if (event->type() < QEvent::User)
            return false;
        ++total;
        std::int32_t request = 0;
        GetAbortFlag(request);
        if (request == 0)
            ++beforeAbort;
        return false;
    }

private:
    QObject* controller_;
};

// A run's reports for an image of a million pixels, as the engine makes
// them: per pixel a reset of the depth bar, its total, a few segments, the
// pixel and the pixel count.
constexpr int kMegapixel = 1000000;
constexpr int kSegmentsPerPixel = 2;

void ReportImage(int pixels)
{
    PostInfoMessageInt(18, "", pixels);
    PostInfoMessageInt(4, "Simulation started for time index ", 1);
    for (int pixel = 1; pixel <= pixels; ++pixel) {
        PostInfoMessage(12, "");
        PostInfoMessageInt(19, "", kSegmentsPerPixel + 1);
        for (int segment = 1; segment <= kSegmentsPerPixel; ++segment)
            PostInfoMessageInt(15, "", segment);
        PostInfoValues(24, "", pixel, -1, -1, 1e6 / pixel);
        PostInfoMessageInt(13, "", pixel);
    }
}

// The progress monitor of a megapixel image, its reports made faster than
// it handles them.
class ProgressImageOfAMegapixelRun : public ProgressWindow {
protected:
    void SetUp() override
    {
        ProgressWindow::SetUp();
        host.openGL = true;
        host.makeImagePlane = [this](QWidget* frame) {
            image.widget = new QWidget(frame);
            return &image;
        };
        MakeController();
        SetAbortRequest(0);
        auto input = std::make_unique<EngineInputRecord>();
        input->detector.pixel_count_1 = 1000;
        input->detector.pixel_count_2 = kMegapixel / 1000;
        monitor->StartRun(*input, SimulationRunInfo{});
        monitor->OnTimeout();  // the depth bar may move
    }

    CountingImagePlane image;
};

// However many reports wait, the monitor shows the latest state of its bars
// and every pixel, and an Abort All asked for after them is seen after a
// few handled events, not after millions.
TEST_F(ProgressImageOfAMegapixelRun, ShowsItAllAndSeesAnAbortAfterAFewEvents)
{
    ReportImage(kMegapixel);
    QMetaObject::invokeMethod(monitor->m_abortAllBtn, &QPushButton::click, Qt::QueuedConnection);
    const HandledEvents handled(controller.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(AbortRequest(), 2);
    EXPECT_LE(handled.beforeAbort, 3) << "the pixel total, the start of the index and one batch of reports";

    QCoreApplication::processEvents();
    EXPECT_EQ(image.pixels.load(), kMegapixel);
    EXPECT_EQ(monitor->m_LOSProgress->maximum(), kMegapixel);
    EXPECT_EQ(monitor->m_LOSProgress->value(), kMegapixel);
    EXPECT_EQ(monitor->m_depthProgress->maximum(), kSegmentsPerPixel);
    EXPECT_EQ(monitor->m_depthProgress->value(), kSegmentsPerPixel);
    EXPECT_EQ(monitor->m_minIntensityEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(monitor->m_maxIntensityEdit->text(), QStringLiteral("1e+06"));
    EXPECT_EQ(Label(), QStringLiteral("Progress for time step 1:"));
}

// Reports of other kinds keep their places among the coalesced ones: a bar
// reset by the start of the next index stays reset, and the intensities of
// the first index are not those of the second.
TEST_F(ProgressImageOfAMegapixelRun, ReportsOfOtherKindsKeepTheirPlaces)
{
    ReportImage(1000);
    PostInfoMessageInt(5, "Simulation completed for time index ", 1);
    PostInfoMessageInt(4, "Simulation started for time index ", 2);
    PostInfoMessageInt(21, "", 8);
    PostInfoMessageInt(9, "", 3);
    PostInfoMessageInt(22, "", 5);
    PostInfoMessageInt(11, "", 4);
    PostInfoMessage(8, "");
    PostInfoMessage(1, "Calculating local populations");
    const HandledEvents handled(controller.get());
    QCoreApplication::processEvents();
    EXPECT_LE(handled.total, 7) << "five reports of other kinds and a batch before and after them";
    EXPECT_EQ(LogTail(1), QStringList{"Calculating local populations"});
    EXPECT_EQ(image.pixels.load(), 1000);
    EXPECT_EQ(Completed(), QStringLiteral("1"));
    EXPECT_EQ(Label(), QStringLiteral("Progress for time step 2:"));
    EXPECT_EQ(monitor->m_LOSProgress->value(), -1) << "reset as index 2 began";
    EXPECT_TRUE(monitor->m_minIntensityEdit->text().isEmpty());
    EXPECT_EQ(monitor->m_popsCycleProgress->maximum(), 8);
    EXPECT_EQ(monitor->m_popsCycleProgress->value(), 3);
    EXPECT_EQ(monitor->m_popsCellProgress->value(), -1) << "the reset came last";
}

// The engine's wait after a control report, while it runs: it ends once the
// monitor has shown every report made before, coalesced or not, and the
// monitor handles few events for the many reports.
TEST_F(ProgressImageOfAMegapixelRun, AControlWaitEndsOnceEveryEarlierPixelIsShown)
{
    constexpr int kPixels = 100000;
    SetWaitForGui(true);
    std::atomic<long> shownWhenWaitEnded{-1};
    std::atomic<bool> engineDone{false};
    const HandledEvents handled(controller.get());
    std::thread engineThread([&] {
        ReportImage(kPixels);
        PostControlEvent(control_step_completed, "", -1);
        shownWhenWaitEnded = image.pixels.load();
        engineDone = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!engineDone && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    engineThread.join();
    SetWaitForGui(false);
    EXPECT_EQ(shownWhenWaitEnded.load(), kPixels);
    EXPECT_LT(handled.total, 1000) << "a batch a frame, not an event a report";
}

// While it lives, counts the positions of images' cells builds go through
// (and the records they are read from): those the window's thread (the one
// that makes it) goes through and those other threads do. Holding a build,
// the first block another thread goes through waits for the build's stop,
// and from then the positions gone through are counted as after the stop.
class PositionsGoneThrough {
public:
    enum class Builds { kRun, kHeldUntilStopped };

    explicit PositionsGoneThrough(Builds builds = Builds::kRun)
    {
        windowThread_ = std::this_thread::get_id();
        held_ = builds == Builds::kHeldUntilStopped;
        underWay_ = false;
        onWindowThread_ = 0;
        onOtherThreads_ = 0;
        afterStop_ = 0;
        SetPositionBlockMeter(&Meter);
    }
    ~PositionsGoneThrough() { SetPositionBlockMeter(nullptr); }
    PositionsGoneThrough(const PositionsGoneThrough&) = delete;
    PositionsGoneThrough& operator=(const PositionsGoneThrough&) = delete;

    // Whether a build on another thread has begun going through positions.
    bool UnderWay() const { return underWay_; }
    std::size_t OnWindowThread() const { return onWindowThread_; }
    std::size_t OnOtherThreads() const { return onOtherThreads_; }
    std::size_t AfterStop() const { return afterStop_; }

private:
    static void Meter(std::size_t positions, const std::atomic<bool>* stop)
    {
        if (std::this_thread::get_id() == windowThread_) {
            onWindowThread_ += positions;
            return;
        }
        onOtherThreads_ += positions;
        if (!held_ || stop == nullptr)
            return;
        if (!underWay_.exchange(true))
            WaitFor(*stop);
        if (*stop)
            afterStop_ += positions;
    }

    // A minute at most: a stop never set lets the build go on.
    static void WaitFor(const std::atomic<bool>& stop)
    {
        QElapsedTimer clock;
        clock.start();
        while (!stop && clock.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static inline std::thread::id windowThread_;
    static inline bool held_ = false;
    static inline std::atomic<bool> underWay_ = false;
    static inline std::atomic<std::size_t> onWindowThread_ = 0;
    static inline std::atomic<std::size_t> onOtherThreads_ = 0;
    static inline std::atomic<std::size_t> afterStop_ = 0;
};

// The progress monitor with the application's own image plane, given the
// records of a detector of 2000 x 2000 pixels as a run hands them over.
class ProgressImageOfMillionsOfPixelsBudget : public ProgressWindow {
protected:
    static constexpr int kSide = 2000;
    static constexpr int kPixels = kSide * kSide;
    static constexpr double kSpacing = 1e-4;  // cm

    void SetUp() override
    {
        ProgressWindow::SetUp();
        host.openGL = true;
        host.makeImagePlane = DefaultShellParts().makeImagePlaneDisplay;
        MakeController();
        auto input = std::make_unique<EngineInputRecord>();
        input->detector.pixel_count_1 = kSide;
        input->detector.pixel_count_2 = kSide;
        input->detector.detector_extent_1 = kSpacing * (kSide - 1);
        input->detector.detector_extent_2 = kSpacing * (kSide - 1);
        monitor->StartRun(*input, SimulationRunInfo{});
        plane = dynamic_cast<ImagePlanePlotWgt*>(monitor->ImagePlane());
        ASSERT_NE(plane, nullptr);
        Info(18, "", kPixels);
        Info(4, "Simulation started for time index ", 1);
        const DetectorImageGrid grid{false, kSide, kSide, kSpacing, kSpacing};
        records.resize(kPixels);
        positions.resize(kPixels);
        for (int k = 0; k < kPixels; ++k) {
            positions[std::size_t(k)] = NominalPixelCentre(grid, k);
            const double pq[2] = {positions[std::size_t(k)].x, positions[std::size_t(k)].y};
            std::memcpy(records[std::size_t(k)].words.data(), pq, sizeof pq);
        }
    }

    // The records as the engine's report hands them over.
    void HandOverRecords() { Send(new InformationEvent(25, std::move(records))); }
    void Send(InformationEvent* event)
    {
        const std::unique_ptr<InformationEvent> sent(event);
        QCoreApplication::sendEvent(controller.get(), sent.get());
    }

    ImagePlanePlotWgt* plane = nullptr;
    std::vector<los_display_record> records;
    std::vector<ImagePlanePoint> positions;
};

// From the records' event to the cells taken, the window's thread goes
// through none of the positions (it went through them all, building the
// cells, before), the build's thread through every one; the image then has
// the cells built at once and the pixels that came meanwhile.
TEST_F(ProgressImageOfMillionsOfPixelsBudget, TheirCellsAreBuiltOffTheWindowsThread)
{
    const ImagePlaneCells atOnce = didevod::test::BuildCells(plane->GetModel().GetDetector(), positions);

    const PositionsGoneThrough count;
    HandOverRecords();
    for (int pixel = 1; pixel <= 1000; ++pixel)
        Info(24, "", pixel, 1.0 + pixel);
    QElapsedTimer clock;
    clock.start();
    while (plane->GetModel().AreCellsAwaited() && clock.elapsed() < 60000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(plane->GetModel().AreCellsAwaited());
    EXPECT_EQ(count.OnWindowThread(), 0u) << "positions gone through on the window's thread";
    EXPECT_GE(count.OnOtherThreads(), std::size_t(kPixels)) << "positions gone through on the build's thread";

    const ImagePlaneCells& shown = plane->GetModel().Cells();
    EXPECT_EQ(shown.PixelCount(), kPixels);
    EXPECT_EQ(shown.CellCount(), atOnce.CellCount());
    EXPECT_EQ(shown.Vertices(), atOnce.Vertices());
    const auto [first, last] = shown.CellsOfPixel(0);
    EXPECT_TRUE(plane->GetModel().IsFilled(first));
    EXPECT_EQ(plane->GetModel().Received(), shown.CellsOfPixel(999).second);
}

// A close of the window as the cells are built (the monitor and its image
// going) stops the build: it goes through at most a block of positions
// after the stop, of the millions it has.
TEST_F(ProgressImageOfMillionsOfPixelsBudget, AWindowClosedWhileTheirCellsAreBuiltGoesAtOnce)
{
    const PositionsGoneThrough count(PositionsGoneThrough::Builds::kHeldUntilStopped);
    HandOverRecords();
    QElapsedTimer clock;
    clock.start();
    while (!count.UnderWay() && clock.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(count.UnderWay()) << "the build began";
    controller.reset();
    EXPECT_LE(count.AfterStop(), kPositionsABlock) << "positions gone through after the close";
    EXPECT_EQ(count.OnWindowThread(), 0u);
}

}  // namespace
