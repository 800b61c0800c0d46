// The programs the set-up program starts get every signal at its default
// action and none blocked, whatever the program ignores (SIGXFSZ from its
// start, SIGHUP once its window shows) or blocks: the atomic-model tool,
// the desktop's opener of a manual page and the hydro file's checking
// process (the viewer and a browser start as the tool does,
// plot/program_start.h).

#include "app/netcdf_check_process.h"
#include "app/user_dialogs.h"
#include "tests/app/shell_support.h"
#include "tests/support/started_program_signals.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/scoped_environment.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

using didevod::test::kSignalsAtDefaults;

struct StartedProgram {
    const char* what;
    // Starts `program` as the set-up program starts it; false when it did not.
    std::function<bool(TSMainWindow& window, const QString& program)> start;
};

bool StartedAsTheTool(TSMainWindow& window, const QString& program)
{
    return window.StartDetached(program, {QStringLiteral("model.qnk")});
}

// The opener the desktop names: the first xdg-open on the path.
bool StartedAsTheDesktopsOpener(TSMainWindow&, const QString& program)
{
    const QString folder = QFileInfo(program).absolutePath();
    if (!QFile::link(program, folder + QStringLiteral("/xdg-open")))
        return false;
    const didevod::test::ScopedEnvironment path("PATH", QFile::encodeName(folder) + ':' + qgetenv("PATH"));
    UserDialogs* scripted = InstallUserDialogs(nullptr);
    const bool opened = CurrentUserDialogs().OpenUrl(QUrl::fromLocalFile(QStringLiteral("/nonexistent/page.html")));
    InstallUserDialogs(scripted);
    return opened;
}

bool StartedAsTheCheck(TSMainWindow&, const QString& program)
{
    return RunCheckProcess(program, {}, 10000, [] { return false; }).kind == CheckProcessEnd::Kind::exited;
}

TEST(StartedPrograms, EveryProgramStartedGetsEverySignalAtItsDefault)
{
    const StartedProgram programs[] = {
        {"the atomic-model tool", StartedAsTheTool},
        {"the desktop's opener", StartedAsTheDesktopsOpener},
        {"the hydro file's check", StartedAsTheCheck},
    };
    didevod::test::ShellWindow shell;
    const didevod::test::SignalsNotToHandOn starter;
    for (const StartedProgram& started : programs) {
        SCOPED_TRACE(started.what);
        const didevod::test::TempDir dir;
        const QString folder = QString::fromStdString(dir.path().string());
        const QString record = folder + QStringLiteral("/record.txt");
        const QString program = didevod::test::WriteSignalRecordingProgram(folder, record);
        ASSERT_TRUE(started.start(*shell.window, program));
        EXPECT_EQ(didevod::test::WaitForSignalRecord(record), kSignalsAtDefaults);
    }
}

}  // namespace
