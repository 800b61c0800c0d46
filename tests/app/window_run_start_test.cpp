// The set-up program as a run starts from its window, as a user starts it,
// on a mesh large enough that the start's reads of it last: the sector
// check of the pie example's quarter ring, and the start's read of the 1-D
// example's slab written as netCDF-4. A termination request in the middle
// of the start, its check of a netCDF-4 file included, ends the program
// soon after, without starting the run; the reads leave the window's thread
// to its events.

#include "tests/app/held_netcdf_check.h"
#include "tests/app/large_start_meshes.h"
#include "tests/app/los_end_to_end_support.h"
#include "tests/app/user_environment.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include <sys/types.h>

namespace didevod::test {
namespace {

struct StartMesh {
    const char* name;
    const char* workspace;  // an example, which runs it as data/<mesh>.exo
    const char* mesh;
    std::string (*cdl)();
    bool netcdf4;  // checked in a child process before the start reads it
};

// Each read for a second or more on a Debug build, much less than the run
// it starts.
const StartMesh kStartMeshes[] = {
    {"the sector check of a quarter ring", "pie_short_characteristics.spw", "pie_wedge",
     [] { return QuarterRing(1000, 1000); }, false},
    {"the start's read of a netCDF-4 slab", "exodus_1d.spw", "exodus_1d", [] { return PlanarSlab(2000000); }, true},
};

// The large mesh, written once for the tests that run on it.
const fs::path& LargeMesh(const StartMesh& start)
{
    static std::map<std::string, std::pair<TempDir, fs::path>> written;
    auto [place, added] = written.try_emplace(start.mesh);
    if (added) {
        place->second.second = place->second.first.path() / (std::string(start.mesh) + ".exo");
        EXPECT_TRUE(WriteMesh(start.cdl(), place->second.second, start.netcdf4));
    }
    return place->second.second;
}

// The example's workspace on the large mesh in `dir`, with the example's data.
fs::path WorkspaceOnLargeMesh(const TempDir& dir, const StartMesh& start)
{
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    fs::copy(source / "atomic_data", dir.path() / "atomic_data", fs::copy_options::recursive);
    fs::copy(source / "data", dir.path() / "data", fs::copy_options::recursive);
    fs::copy_file(LargeMesh(start), dir.path() / "data" / (std::string(start.mesh) + ".exo"),
                  fs::copy_options::overwrite_existing);
    fs::copy(source / start.workspace, dir.path() / start.workspace);
    return dir.path() / start.workspace;
}

// The set-up program that starts the workspace's run from its window
// (tests/app/window_image_run.cpp), its run made in `out`.
class WindowRun {
public:
    // `settings` are the program's own variables (window_image_run.cpp),
    // such as DIDEVOD_SLOW_DISK_FLUSH_MS.
    WindowRun(const ConfiguredUser& user, const TempDir& dir, const TempDir& out, const fs::path& workspace,
              const std::map<QString, QString>& settings = {})
    {
        QProcessEnvironment environment = ScriptedWindowEnvironment(user, dir.path() / "atomic_data", out.path());
        for (const auto& [name, value] : settings)
            environment.insert(name, value);
        program_.setProcessEnvironment(environment);
        program_.start(QStringLiteral(DIDEVOD_WINDOW_IMAGE_RUN), {QString::fromStdString(workspace.string())});
    }
    ~WindowRun()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    QProcess& Program() { return program_; }

    // Reads the program's output until a line that begins with `opening`,
    // which it returns; empty when the program ended or a minute passed.
    std::string LineOpening(const std::string& opening)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            while (program_.canReadLine()) {
                const std::string line = program_.readLine().trimmed().toStdString();
                output_ += line + "\n";
                if (line.rfind(opening, 0) == 0)
                    return line;
            }
            if (program_.state() != QProcess::Running)
                return {};
            program_.waitForReadyRead(100);
        }
        return {};
    }
    const std::string& Output() const { return output_; }

private:
    QProcess program_;
    std::string output_;
};

class WindowRunStart : public testing::TestWithParam<StartMesh> {};

// The longest the window's thread left its events from the click on Run to
// the monitor's show, as the program printed it; -1 when it did not.
long StartHoldMs(WindowRun& run)
{
    const std::string started = run.LineOpening("start_s=");
    const std::string hold = "start_hold_ms=";
    if (started.empty())
        return -1;
    return std::stol(started.substr(started.find(hold) + hold.size()));
}

// The two orders of a request's answer and the end of the start it stops.
struct AnswerOrder {
    const char* name;
    const char* label;  // of the test's name
    std::map<QString, QString> settings;
};

// The first as the window's thread usually takes them (the answer while the
// start is still active); the second held in that order by the program.
const AnswerOrder kAnswerOrders[] = {
    {"answered as it comes", "AnsweredAsItComes", {}},
    {"answered once the start has ended", "AnsweredAfterTheStart",
     {{QStringLiteral("DIDEVOD_ANSWER_TERMINATION_AFTER_START"), QStringLiteral("1")}}},
};

class WindowRunStartStop : public testing::TestWithParam<std::tuple<StartMesh, AnswerOrder>> {};

TEST_P(WindowRunStartStop, ATerminationRequestDuringTheStartsReadEndsTheProgram)
{
    const auto& [start, order] = GetParam();
    SCOPED_TRACE(start.name);
    SCOPED_TRACE(order.name);
    const ConfiguredUser user;
    TempDir dir, out;
    const fs::path workspace = WorkspaceOnLargeMesh(dir, start);
    WindowRun run(user, dir, out, workspace, order.settings);
    ASSERT_TRUE(run.Program().waitForStarted(10000));
    ASSERT_FALSE(run.LineOpening("clicked_run").empty()) << run.Output();
    // Well inside the read, which lasts a second or more, or the check of a
    // netCDF-4 file before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(run.Program().state(), QProcess::Running);

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ::kill(static_cast<pid_t>(run.Program().processId()), SIGTERM);
    const bool ended = run.Program().waitForFinished(10000);
    ASSERT_TRUE(ended) << "still running 10 s after the request";
    RecordProperty("seconds_from_signal_to_end", std::to_string(sinceSignal.elapsed() / 1000.0));
    EXPECT_EQ(run.Program().exitStatus(), QProcess::NormalExit);
    // A request during the start's read, or its check of a netCDF-4 file
    // before it, interrupts the run the user asked for: status 3, as for a
    // run stopped later.
    EXPECT_EQ(run.Program().exitCode(), 3);
    run.LineOpening("run_s=");
    EXPECT_EQ(run.Output().find("run_s="), std::string::npos) << "the run was not stopped";
    EXPECT_FALSE(fs::exists(out.path() / "window_image_run" / "results" / "t0001")) << "the run's thread started";
}

TEST_P(WindowRunStart, TheStartsReadLeavesTheWindowToItsEvents)
{
    SCOPED_TRACE(GetParam().name);
    const ConfiguredUser user;
    TempDir dir, out;
    const fs::path workspace = WorkspaceOnLargeMesh(dir, GetParam());
    WindowRun run(user, dir, out, workspace);
    ASSERT_TRUE(run.Program().waitForStarted(10000));
    const long holdMs = StartHoldMs(run);
    ASSERT_GE(holdMs, 0) << run.Output();
    RecordProperty("start_hold_ms", std::to_string(holdMs));
    // Far less than the read, which lasts a second or more.
    EXPECT_LT(holdMs, 500) << run.Output();
}

// The start syncs the workspace copy it writes into the run directory to
// the disk, which a busy disk (other programs writing much) makes last: here
// each sync lasts two seconds, and the window goes on with its events.
TEST(WindowRunStartWrite, ASyncThatLastsLeavesTheWindowToItsEvents)
{
    const ConfiguredUser user;
    TempDir dir, out;
    const fs::path workspace = PreparedExample(dir.path(), "exodus_1d", "exodus_1d", [](std::string&) {});
    WindowRun run(user, dir, out, workspace, {{QStringLiteral("DIDEVOD_SLOW_DISK_FLUSH_MS"), QStringLiteral("2000")}});
    ASSERT_TRUE(run.Program().waitForStarted(10000));
    const long holdMs = StartHoldMs(run);
    ASSERT_GE(holdMs, 0) << run.Output();
    EXPECT_LT(holdMs, 500) << run.Output();
    EXPECT_TRUE(fs::exists(out.path() / "window_image_run" / "window_image_run.swc"));
}

// The start counts as the run from the click on Run: a termination request
// while it waits for the check of its netCDF-4 hydro file aborts it as the
// start's read is aborted, with the console's line and status 3.
TEST(WindowRunStartCheck, ATerminationRequestWhileTheStartWaitsForTheCheckEndsItWithStatusThree)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        const ConfiguredUser user;
        TempDir dir, out;
        WindowRun run(user, dir, out, SlowToCheckExample(dir.path()));
        ASSERT_TRUE(run.Program().waitForStarted(10000));
        ASSERT_FALSE(run.LineOpening("clicked_run").empty()) << run.Output();
        const pid_t check = HeldCheckOf(run.Program());
        ASSERT_NE(check, 0) << "the check was not seen running";
        ::kill(static_cast<pid_t>(run.Program().processId()), signal);
        const bool ended = run.Program().waitForFinished(10000);
        if (!ProcessEnded(check))
            ::kill(check, SIGKILL);
        ASSERT_TRUE(ended) << "still running 10 s after the request";
        EXPECT_EQ(run.Program().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.Program().exitCode(), 3);
        run.LineOpening("Termination requested: the run is aborted.");
        EXPECT_NE(run.Output().find("Termination requested: the run is aborted."), std::string::npos)
            << run.Output();
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, WindowRunStart, testing::ValuesIn(kStartMeshes),
                         [](const testing::TestParamInfo<StartMesh>& info) {
                             return std::string(info.param.mesh);
                         });

INSTANTIATE_TEST_SUITE_P(Meshes, WindowRunStartStop,
                         testing::Combine(testing::ValuesIn(kStartMeshes), testing::ValuesIn(kAnswerOrders)),
                         [](const testing::TestParamInfo<std::tuple<StartMesh, AnswerOrder>>& info) {
                             return std::string(std::get<0>(info.param).mesh) + "_" + std::get<1>(info.param).label;
                         });

}  // namespace
}  // namespace didevod::test
