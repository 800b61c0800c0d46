// A user who asks the set-up window to end while a run's start waits (its
// check of the netCDF-4 hydro file, its reads and writes) is told that a run
// is going on, as during the run, and the window stays: a close of the
// window by its window manager (alt+F4, its close button) and File > Exit,
// whose click reaches the window only to be held back while the start
// waits. Neither is dropped without a word.

#include "tests/app/held_netcdf_check.h"
#include "tests/app/user_environment.h"
#include "tests/app/virtual_screen.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include <sys/types.h>

namespace didevod::test {
namespace {

const std::string kToldRunActive = "told: A simulation is running. Please wait for it to finish or abort it.";

// Reads the program's output until it holds `text`, or a minute passed or
// the program ended; whether it came.
bool OutputReaches(QProcess& program, std::string& output, const std::string& text)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < giveUp &&
           program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        output += program.readAllStandardOutput().toStdString();
    }
    return output.find(text) != std::string::npos;
}

TEST(WindowStartExit, AnEndAskedForWhileTheRunsStartWaitsIsRefusedWithTheRunningWarning)
{
    const struct {
        const char* name;
        bool onScreen;  // a window manager's close; else File > Exit clicked
    } cases[] = {
        {"a close of the window by its window manager", true},
        {"File > Exit", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<VirtualScreen> screen;
        if (c.onScreen) {
            screen.emplace();
            ASSERT_FALSE(screen->Display().isEmpty()) << "no virtual X screen";
        }
        const ConfiguredUser user;
        TempDir dir, out;
        const fs::path workspace = SlowToCheckExample(dir.path());
        QProcessEnvironment environment = ScriptedWindowEnvironment(user, dir.path() / "atomic_data", out.path());
        environment.insert(QStringLiteral("DIDEVOD_WINDOW_STATE"), QStringLiteral("run checking"));
        if (c.onScreen) {
            const QProcessEnvironment onScreen = EnvironmentOnScreen(screen->Display(), user.home.Path());
            for (const QString& name : {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                                        QStringLiteral("LIBGL_ALWAYS_SOFTWARE")})
                environment.insert(name, onScreen.value(name));
        } else {
            environment.insert(QStringLiteral("DIDEVOD_WINDOW_ACTION"), QStringLiteral("exit"));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(DIDEVOD_WINDOW_IN_STATE), {QString::fromStdString(workspace.string())});
        ASSERT_TRUE(program.waitForStarted(10000));
        const pid_t check = HeldCheckOf(program);
        ASSERT_NE(check, 0) << "the start's check was not seen running";
        std::string output;
        ASSERT_TRUE(OutputReaches(program, output, "state: run checking")) << output;
        if (c.onScreen) {
            EXPECT_EQ(RequestWindowClose(screen->Display(), "DIDEVOD"), 1);
        }
        EXPECT_TRUE(OutputReaches(program, output, kToldRunActive)) << output;
        EXPECT_EQ(program.state(), QProcess::Running) << "the window did not stay";
        program.kill();
        program.waitForFinished(5000);
        ::kill(check, SIGKILL);
    }
}

}  // namespace
}  // namespace didevod::test
