#include "app/message_helpers.h"
#include "app/run_input.h"
#include "app/simulation_thread.h"
#include "engine/driver/run_parameters.h"
#include "engine/runtime/engine_input.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "tests/app/run_control_support.h"
#include "tests/app/scoped_no_gui_mode.h"
#include "tests/app/scripted_dialogs.h"
#include "tests/support/unstartable_threads.h"
#include "workspace/engine_input_record.h"

#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <string_view>

namespace {

using didevod::test::CapturedStream;
using didevod::test::FakeRunHost;
using didevod::test::RunUntilEnded;
using didevod::test::ScriptedEngine;
using didevod::test::TempDir;
using didevod::test::WriteRunCopy;

// Calls `action` when the controller receives an information event of `kind`
// carrying `value`, before the controller handles it (as a button would).
class InformationTrigger : public QObject {
public:
    InformationTrigger(int kind, int value, std::function<void()> action)
        : kind_(kind), value_(value), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == InformationEvent::EventType) {
            const auto& information = *static_cast<InformationEvent*>(event);
            if (information.Kind() == kind_ && information.Value1() == value_)
                action_();
        }
        return false;
    }

private:
    int kind_;
    int value_;
    std::function<void()> action_;
};

class RunControl : public testing::Test {
protected:
    void SetUp() override
    {
        didevod::test::TestApplication();
        startDir_ = QDir::currentPath();
        controller.Printer().SetOutput(out.get());
    }

    void TearDown() override { QDir::setCurrent(startDir_); }

    const didevod::test::ScopedNoGuiMode batchRun{true};  // warnings are printed

    // Runs the steady-state time indices of a single cell copy to the end.
    int RunIndices(std::vector<int> indices)
    {
        return Run([&](WorkspaceRunParams& params) { params.runTimes.hydroTimeIndices = indices; });
    }

    int Run(const std::function<void(WorkspaceRunParams&)>& configure)
    {
        const SimulationRunInfo info = WriteRunCopy(dir, configure);
        EXPECT_TRUE(controller.StartSimulation(info));
        EXPECT_TRUE(RunUntilEnded(host));
        return host.endStatus.value_or(-1);
    }

    std::vector<std::string> TimeDirectories() const
    {
        std::vector<std::string> names;
        for (const QString& name : QDir(QString::fromStdString((dir.path() / "r1" / "results").string()))
                                       .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }

    std::string Output() const { return out.Text(); }

    QString startDir_;
    TempDir dir;
    CapturedStream out;
    FakeRunHost host;
    ScriptedEngine engine;
    ProgressController controller{host, engine};
};

TEST(RunControlNames, TimeDirectoriesHaveAtLeastFourDigits)
{
    const struct {
        int number;
        const char* name;
    } cases[] = {{1, "t0001"}, {3, "t0003"}, {12, "t0012"}, {123, "t0123"}, {12345, "t12345"}};
    for (const auto& c : cases)
        EXPECT_EQ(SimulationThread::TimeDirectoryName(c.number).toStdString(), c.name) << c.number;
}

TEST_F(RunControl, EachTimeIndexRunsInItsOwnDirectoryAndTheRunCompletes)
{
    EXPECT_EQ(RunIndices({3, 12}), 0);
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 3", "step 3 in t0003", "step 12 in t0012"}));
    EXPECT_EQ(TimeDirectories(), (std::vector<std::string>{"t0003", "t0012"}));
    EXPECT_EQ(QDir::currentPath(), host.startDir_) << "the start directory is current again";
    EXPECT_TRUE(controller.IsIdle());
    EXPECT_NE(Output().find("Simulation completed.\n"), std::string::npos);
}

TEST_F(RunControl, AnEmptyIndexListPostsOnlyCompletedAndFinished)
{
    std::vector<int> kinds;
    struct KindRecorder : QObject {
        std::vector<int>* kinds;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == InformationEvent::EventType)
                kinds->push_back(static_cast<InformationEvent*>(event)->Kind());
            else if (event->type() == ControlEvent::EventType)
                kinds->push_back(-static_cast<ControlEvent*>(event)->Code());
            return false;
        }
    } kindRecorder;
    kindRecorder.kinds = &kinds;
    controller.installEventFilter(&kindRecorder);
    // No selected time: the copy holds none (as a damaged or hand-made one could).
    const int status = RunIndices({});
    EXPECT_EQ(kinds, (std::vector<int>{3, 23}));
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 0"}));
    EXPECT_EQ(status, 0) << "no step was asked for, none failed";
}

TEST_F(RunControl, AStepOnlyInitialisationFailureGoesOnAndInitialisesAgain)
{
    engine.onInitialize = [](int timeIndex) {
        if (timeIndex != 1)
            return true;
        PostControlEvent(control_step_aborted, "Exception thrown in -input_hydro_n_atomic_data-", timeIndex);
        return false;
    };
    EXPECT_EQ(RunIndices({1, 2}), 3);
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 1", "init 2", "step 2 in t0002"}));
    const std::string output = Output();
    EXPECT_NE(output.find("Exception thrown in -input_hydro_n_atomic_data-\n"
                          "Simulation aborted for time index 1\n"),
              std::string::npos)
        << output;
    EXPECT_TRUE(output.ends_with("Simulation completed.\nIncomplete timesteps: 1 \n")) << output;
}

TEST_F(RunControl, AWholeRunFailureOfTheInitialisationEndsTheRun)
{
    engine.onInitialize = [](int timeIndex) {
        PostControlEvent(control_run_aborted, "Exception thrown in -store_workspace_input-", timeIndex);
        return false;
    };
    EXPECT_EQ(RunIndices({1, 2}), 3);
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 1"}));
    EXPECT_EQ(Output(), "Exception thrown in -store_workspace_input-\n\nSimulation Aborted.\n");
}

TEST_F(RunControl, MemoryThatRunsOutOutsideTheEngineArraysEndsOnlyItsStep)
{
    struct Case {
        const char* what;
        void (*runOut)();
    };
    const Case cases[] = {
        {"in the step", [] { throw std::bad_alloc(); }},
        // The post of an allocation failure's report finds no memory either.
        {"in the report of an allocation failure",
         [] {
             set_engine_error_post_hook([](std::string_view, std::int32_t) {
                 connect_engine_error_posts();
                 throw std::bad_alloc();
             });
             report_alloc_error("calc_zone_opacities", "opacity", 80000, 0, 0, 0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log;
        didevod::fortran::capture_standard_output(&log);
        host.endStatus.reset();
        static void (*runOut)() = nullptr;
        runOut = c.runOut;
        engine.onStep = [](int timeIndex) {
            if (timeIndex == 2)
                runOut();
            ScriptedEngine::Complete(timeIndex);
        };
        EXPECT_EQ(RunIndices({1, 2, 3}), 3);
        didevod::fortran::capture_standard_output(nullptr);
        EXPECT_EQ(engine_error_state.error_code, 9000);
        EXPECT_NE(log.find("ERROR DURING MEMORY ALLOCATION"), std::string::npos) << log;
        const std::string output = Output();
        EXPECT_NE(output.find("Simulation aborted for time index 2\n"), std::string::npos) << output;
        EXPECT_TRUE(output.ends_with("Incomplete timesteps: 2 \n")) << output;
        QDir::setCurrent(startDir_);
        engine_error_state = engine_error_record();
    }
}

TEST_F(RunControl, AThreadThatCannotBeCreatedRefusesTheStart)
{
    const SimulationRunInfo info = WriteRunCopy(dir, [](WorkspaceRunParams& params) {
        params.runTimes.hydroTimeIndices = {1};
    });
    didevod::test::ScriptedDialogs dialogs;
    SetNoGuiMode(false);
    bool started = false;
    {
        const didevod::test::UnstartableThreads unstartable;
        started = controller.StartSimulation(info);
    }
    SetNoGuiMode(true);
    EXPECT_FALSE(started);
    EXPECT_EQ(host.endStatus, 2);
    EXPECT_TRUE(controller.IsIdle());
    EXPECT_TRUE(engine.Calls().empty());
    EXPECT_EQ(dialogs.Texts(), (std::vector<QString>{QStringLiteral("Unable to start the simulation thread.")}));
}

TEST_F(RunControl, AbortCurrentEndsOnlyTheThirdOfFiveIndices)
{
    engine.onStep = [](int timeIndex) {
        if (timeIndex != 3)
            return ScriptedEngine::Complete(timeIndex);
        PostInfoMessageInt(4, "Simulation started for time index ", timeIndex);
        ScriptedEngine::WaitForAbortRequest();
    };
    InformationTrigger abortCurrent(4, 3, [this] { controller.AbortCurrent(); });
    controller.installEventFilter(&abortCurrent);
    EXPECT_EQ(RunIndices({1, 2, 3, 4, 5}), 3);
    const std::vector<std::string> calls = engine.Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[4], "step 4 in t0004");
    EXPECT_EQ(calls[5], "step 5 in t0005");
    EXPECT_NE(Output().find("Simulation completed.\n"), std::string::npos);
}

TEST_F(RunControl, AbortAllStartsNoFurtherIndex)
{
    engine.onStep = [](int timeIndex) {
        if (timeIndex != 2)
            return ScriptedEngine::Complete(timeIndex);
        PostInfoMessageInt(4, "Simulation started for time index ", timeIndex);
        ScriptedEngine::WaitForAbortRequest();
    };
    InformationTrigger abortAll(4, 2, [this] { controller.AbortAll(); });
    controller.installEventFilter(&abortAll);
    EXPECT_EQ(RunIndices({1, 2, 3}), 3);
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 1", "step 1 in t0001", "step 2 in t0002"}));
    const std::string output = Output();
    EXPECT_EQ(output.find("Simulation completed."), std::string::npos) << output;
    EXPECT_NE(output.find("\nSimulation aborted by user.\n"), std::string::npos) << output;
}

TEST_F(RunControl, AnAbortAllThatArrivesAfterTheEnginePolledStillEndsTheRun)
{
    // The step completes although the request is set while it runs.
    InformationTrigger abortAll(4, 1, [this] { controller.AbortAll(); });
    controller.installEventFilter(&abortAll);
    EXPECT_EQ(RunIndices({1, 2}), 3);
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 1", "step 1 in t0001"}));
}

// A batch run asked to stop as it starts (a signal while the window is made)
// is aborted at once after the start, usually before the thread has begun.
TEST_F(RunControl, AnAbortAllBeforeTheThreadBeginsStartsNoStep)
{
    const SimulationRunInfo info = WriteRunCopy(dir, [](WorkspaceRunParams& params) {
        params.runTimes.hydroTimeIndices = {1, 2};
    });
    ASSERT_TRUE(controller.StartSimulation(info));
    controller.AbortAll();
    ASSERT_TRUE(RunUntilEnded(host));
    EXPECT_EQ(host.endStatus.value_or(-1), 3);
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 1"}));
}

// A termination request's signal handler raises the request at once, at
// any moment of the start: one raised after the run's thread was made and
// before it begins reaches the engine's initialisation, which polls it.
TEST_F(RunControl, AnAbortRequestMadeAsTheRunStartsReachesTheEnginesInitialisation)
{
    host.onWorkspaceDir = [] { SetAbortRequest(2); };
    std::atomic<std::int32_t> seenByInitialisation{-1};
    engine.onInitialize = [&seenByInitialisation](int) {
        std::int32_t request = 0;
        GetAbortFlag(request);
        seenByInitialisation = request;
        return true;
    };
    const SimulationRunInfo info = WriteRunCopy(dir, [](WorkspaceRunParams& params) {
        params.runTimes.hydroTimeIndices = {1, 2};
    });
    ASSERT_TRUE(controller.StartSimulation(info));
    controller.AbortAll();
    ASSERT_TRUE(RunUntilEnded(host));
    EXPECT_EQ(seenByInitialisation.load(), 2);
    EXPECT_EQ(host.endStatus.value_or(-1), 3);
}

// A stop of the start while it reads the mesh (Abort All, a termination
// request) ends the start: no run's thread begins, and the controller is
// idle again; a batch process ends as for a run that could not start.
TEST_F(RunControl, AStopWhileTheStartReadsTheMeshStartsNoRun)
{
    host.onReadHydroFile = [this] { controller.AbortAll(); };
    const SimulationRunInfo info = WriteRunCopy(dir, [](WorkspaceRunParams&) {});
    EXPECT_FALSE(controller.StartSimulation(info));
    EXPECT_TRUE(controller.IsIdle());
    EXPECT_EQ(host.endStatus.value_or(-1), 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(engine.Calls().empty());
}

// The window goes while its run's thread runs (the application quit as the
// run started): the run is aborted, and the controller is gone once the
// thread has ended, without waiting for the engine to give up on its own.
TEST_F(RunControl, AControllerThatGoesDuringARunAbortsItsThreadAndWaitsForIt)
{
    engine.onInitialize = [](int) {
        ScriptedEngine::WaitForAbortRequest();
        return false;
    };
    const SimulationRunInfo info = WriteRunCopy(dir, [](WorkspaceRunParams& params) {
        params.runTimes.hydroTimeIndices = {1, 2};
    });
    QElapsedTimer gone;
    {
        host.batch = false;
        ProgressController leaving(host, engine);
        ASSERT_TRUE(leaving.StartSimulation(info));
        gone.start();
    }
    EXPECT_LT(gone.elapsed(), 5000) << "the engine gave up waiting for an abort request";
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 1"}));
}

TEST_F(RunControl, ATimeDependentRunAsksForTheSpectrumWhereItsFlagIsSet)
{
    const int status = Run([](WorkspaceRunParams& params) {
        params.simType.collRadModelId = SimTypeRunParams::kTimeDependent;
        params.runTimes.numTdepTimes = 4;
        params.runTimes.tdepTimeGrid.SetNumColsAndClear(1);
        for (const double time : {0.0, 1.0, 2.0, 3.0})
            params.runTimes.tdepTimeGrid.AddRow(1, &time);
        params.runTimes.computeSpectrumFlags = {false, false, false, true};
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 0", "tdep 1 in t0001", "tdep 2 in t0002",
                                                        "tdep 3 in t0003", "tdep 4 spectrum in t0004"}));
    EXPECT_EQ(engine.copies.load(), 2) << "the input is copied again for the time-dependent loop";
}

TEST_F(RunControl, StepAbortsAreListedOnceUnderTheIndexBeingRun)
{
    engine.onStep = [](int timeIndex) {
        PostInfoMessageInt(4, "Simulation started for time index ", timeIndex);
        // An allocation failure names 9000, not the index.
        const int value = timeIndex == 4 ? 9000 : timeIndex;
        PostControlEvent(control_step_aborted, "Problem allocating", value);
        if (timeIndex == 7)
            PostControlEvent(control_step_aborted, "Second problem", value);
    };
    EXPECT_EQ(RunIndices({4, 7}), 3);
    const std::string output = Output();
    EXPECT_NE(output.find("Simulation aborted for time index 4\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("time index 9000"), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with("Incomplete timesteps: 4 7 \n")) << output;
}

TEST_F(RunControl, AnUnusableTimeDirectoryEndsTheRunWithoutCompletion)
{
    const SimulationRunInfo info = WriteRunCopy(dir, [](WorkspaceRunParams& params) {
        params.runTimes.hydroTimeIndices = {1, 2};
    });
    std::FILE* blocker = std::fopen((dir.path() / "r1" / "results" / "t0001").c_str(), "w");
    std::fclose(blocker);
    ASSERT_TRUE(controller.StartSimulation(info));
    ASSERT_TRUE(RunUntilEnded(host));
    EXPECT_EQ(host.endStatus, 3);
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"init 1"}));
    EXPECT_EQ(Output(), "\nUnable to create time directory\nFile exists\n");
}

// A negative index names no data set (nor a time directory): the copy is
// refused as its values are taken for the run, naming the field, and no
// thread starts.
TEST_F(RunControl, ANegativeTimeIndexOfADamagedCopyIsRefusedAsTheCopyIsRead)
{
    const SimulationRunInfo info = WriteRunCopy(dir, [](WorkspaceRunParams& params) {
        params.runTimes.hydroTimeIndices = {-3};
    });
    testing::internal::CaptureStdout();
    EXPECT_FALSE(controller.StartSimulation(info));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(host.endStatus, 2);
    EXPECT_TRUE(engine.Calls().empty());
    EXPECT_NE(printed.find("At Label:  Hydro Time index\n\nAllowable range =  [ 1 , 2147483647 ]"),
              std::string::npos)
        << printed;
}

TEST_F(RunControl, ASecondStartIsRefusedUntilTheEndOfTheRunIsHandled)
{
    const SimulationRunInfo info = WriteRunCopy(dir, [](WorkspaceRunParams& params) {
        params.runTimes.hydroTimeIndices = {1};
    });
    ASSERT_TRUE(controller.StartSimulation(info));
    EXPECT_FALSE(controller.IsIdle());
    EXPECT_FALSE(controller.StartSimulation(info));
    ASSERT_TRUE(RunUntilEnded(host));
    host.endStatus.reset();
    QDir::setCurrent(startDir_);
    EXPECT_TRUE(controller.StartSimulation(info)) << "the next run starts once the first has ended";
    ASSERT_TRUE(RunUntilEnded(host));
    EXPECT_EQ(host.endStatus, 0);
}

TEST_F(RunControl, AnUnreadableCopyStartsNoThread)
{
    const SimulationRunInfo info{QStringLiteral("r1"), QStringLiteral("r1.swc"), QStringLiteral("ws.spw"),
                                 QString::fromStdString(dir.path().string())};
    EXPECT_FALSE(controller.StartSimulation(info));
    EXPECT_EQ(host.endStatus, 2);
    EXPECT_TRUE(controller.IsIdle());
    EXPECT_TRUE(engine.Calls().empty());
}

TEST_F(RunControl, ImagePixelWaitsAreAnsweredPromptly)
{
    engine.onStep = [](int timeIndex) {
        for (int pixel = 1; pixel <= 1000; ++pixel)
            PostInfoMessageInt(24, "", pixel);
        ScriptedEngine::Complete(timeIndex);
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunIndices({1}), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(RunControlInput, LoopCountsOutsideTheRecordStopTheStart)
{
    didevod::test::TestApplication();
    const didevod::test::ScopedNoGuiMode batchRun(true);
    const struct {
        int timeIndices;
        int tdepTimes;
        const char* message;
    } cases[] = {
        {0, 0, ""},
        {1024, 1024, ""},
        {1025, 0, "FATAL ERROR:  Bad value for num_time_indices:      1025\n"},
        {-1, 0, "FATAL ERROR:  Bad value for num_time_indices:        -1\n"},
        {1, 2000, "FATAL ERROR:  Bad value for num_tdep_sim_times:      2000\n"},
    };
    for (const auto& c : cases) {
        auto record = std::make_unique<EngineInputRecord>();
        record->simulation_file.num_time_indices = c.timeIndices;
        record->material.num_tdep_sim_times = c.tdepTimes;
        testing::internal::CaptureStdout();
        EXPECT_EQ(CheckRunLoopCounts(*record), *c.message == '\0') << c.message;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    }
}

TEST(RunControlInput, TheCopyReachesTheEngineWithItsRunHeader)
{
    didevod::test::TestApplication();
    TempDir dir;
    const SimulationRunInfo info = WriteRunCopy(dir, [](WorkspaceRunParams& params) {
        params.runTimes.hydroTimeIndices = {2, 5};
    });
    const QString copy = info.workingDirectory + QStringLiteral("/r1/r1.swc");
    auto record = std::make_unique<EngineInputRecord>();
    testing::internal::CaptureStdout();
    ASSERT_EQ(PrepareRunInput(info.workingDirectory, copy, QStringLiteral("r1"), *record), 0);
    testing::internal::GetCapturedStdout();
    CopyRunInputToEngine(*record);
    const EngineInputRecord& engine = engine_input();
    EXPECT_EQ(engine.simulation_file.num_time_indices, 2);
    EXPECT_EQ(engine.simulation_file.time_index[1], 5);
    EXPECT_STREQ(engine.run_header.run_name, "r1");
    EXPECT_STREQ(engine.run_header.run_directory, ".");
    EXPECT_STREQ(engine.run_header.workspace_copy_path, "r1.swc");
    EXPECT_EQ(engine.run_header.run_mode, 0);
    // The run driver takes its run name and paths from that same header.
    step_output().run_name.clear();
    run_state().workspace_copy_path.clear();
    set_run_parameters();
    EXPECT_EQ(step_output().run_name, "r1");
    EXPECT_EQ(step_output().output_prefix, "./");
    EXPECT_EQ(run_state().workspace_copy_path, "r1.swc");
    EXPECT_EQ(step_output().run_mode, 0);
}

}  // namespace
