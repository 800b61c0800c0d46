// The set-up program, its workspace's run started from its window as a user
// starts it, asked to end by a termination request (a desktop session's
// logout) while the run computes its image: the run is aborted and the
// program ends with status 3, as a batch run does, where a user's close of
// the window during a run is refused with a warning that nobody would answer.
// The window's thread never waits for the disk meanwhile: on a busy disk a
// flush of one small file waits for everything written before it (the run's
// results), so that a stop, which a user expects within a second, would
// take as long as the disk has writing to do.

#include "tests/app/long_image_workspace.h"
#include "tests/app/los_end_to_end_support.h"
#include "tests/app/user_environment.h"
#include "tests/app/virtual_screen.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <csignal>
#include <string>
#include <thread>

#include <sys/types.h>

namespace didevod::test {
namespace {

struct StopCase {
    const char* name;
    int flushDelayMs;  // each flush of a file to the disk takes this much more (ms)
    // The windows shown on an X screen, the progress window's image drawn
    // with OpenGL, rather than off screen without it.
    bool onScreen;
};

void PrintTo(const StopCase& stop, std::ostream* out)
{
    *out << stop.name;
}

// A value the window's program printed as it quit, such as "ended_hold_ms=";
// -1 when it printed none.
long long PrintedValue(const QByteArray& output, const char* name)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromLatin1(name) + QStringLiteral("(\\d+)")).match(QString::fromLocal8Bit(output));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

class WindowRunTermination : public testing::TestWithParam<StopCase> {};

TEST_P(WindowRunTermination, ATerminationRequestDuringARunAbortsItAndEndsTheProgramWithoutWaitingForTheDisk)
{
    const ConfiguredUser user;
    TempDir dir, out;
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    fs::copy(source / "atomic_data", dir.path() / "atomic_data", fs::copy_options::recursive);
    fs::copy(source / "data", dir.path() / "data", fs::copy_options::recursive);
    const fs::path workspace = dir.path() / "long.spw";
    WriteFileText(workspace, LongImageWorkspace());

    std::optional<VirtualScreen> screen;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(user.home.Path().string()));
    if (GetParam().onScreen) {
        screen.emplace(QStringLiteral("1280x1024x24"));
        ASSERT_FALSE(screen->Display().isEmpty()) << "no virtual X screen";
        environment = EnvironmentOnScreen(screen->Display(), user.home.Path());
    }
    // The user's own caches, in the test's home, start empty.
    environment.remove(QStringLiteral("XDG_CACHE_HOME"));
    environment.insert(QStringLiteral("VUV_ZOZEVUDATA_DIR"), QString::fromStdString((dir.path() / "atomic_data").string()));
    environment.insert(QStringLiteral("DIDEVOD_BENCH_RUN_DIRECTORY"), QString::fromStdString(out.path().string()));
    environment.insert(QStringLiteral("DIDEVOD_SLOW_DISK_FLUSH_MS"), QString::number(GetParam().flushDelayMs));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DIDEVOD_WINDOW_IMAGE_RUN), {QString::fromStdString(workspace.string())});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The run writes its results as it computes its image.
    const fs::path results = out.path() / "window_image_run" / "results";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(results) && program.state() == QProcess::Running && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(results)) << "the run did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(program.state(), QProcess::Running) << "the run ended before the request";

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(60000);
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended) << "still running 60 s after the request";
    const double stopS = static_cast<double>(sinceSignal.elapsed()) / 1000.0;
    RecordProperty("seconds_from_signal_to_end", std::to_string(stopS));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 3);
    const QByteArray output = program.readAllStandardOutput();
    // The program prints its figures only for a run that completed.
    EXPECT_EQ(output.indexOf("run_s="), -1) << "the run was not aborted";
    EXPECT_EQ(output.indexOf("did not stop in time"), -1) << output.toStdString();

    // What the window's thread did from the click on Run to the quit: the
    // run's start and its stop, the files they write included.
    // Its longest hold is a figure of the load as much as of the program:
    // told, and measured by the benchmark (window_image_run_bench.py --stops).
    EXPECT_EQ(PrintedValue(output, "window_disk_flushes="), 0) << output.toStdString();
    const long long holdMs = PrintedValue(output, "ended_hold_ms=");
    ASSERT_GE(holdMs, 0) << output.toStdString();
    RecordProperty("window_longest_hold_ms", std::to_string(holdMs));
    // A stop that waited for one flush would take its whole delay.
    if (GetParam().flushDelayMs > 0) {
        EXPECT_LT(stopS * 1000.0, GetParam().flushDelayMs) << "the stop waited for the disk";
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, WindowRunTermination,
                         testing::Values(StopCase{"idle_disk", 0, false}, StopCase{"busy_disk", 3000, false},
                                         StopCase{"busy_disk_image_drawn", 3000, true}),
                         [](const testing::TestParamInfo<StopCase>& stop) { return std::string(stop.param.name); });

}  // namespace
}  // namespace didevod::test
