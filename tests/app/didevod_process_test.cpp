/*
 * Starts the built executable as a child process and judges it from outside, by its exit status,
 * the exact text on its output streams and the files it leaves. Tests with plain text arguments go
 * through RunDidevod, which waits for the end and gathers the results. The set-up window and
 * run-name tests drive their own QProcess, as the first must send a signal while the program runs
 * and the second needs a shell to build an argument.
 */
#include "app/preferences_file.h"
#include "tests/app/process_outcome.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using didevod::test::ProcessOutcome;

// Headless: no display variables, no platform chosen.
QProcessEnvironment HeadlessEnvironment(const std::filesystem::path& runtimeDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtimeDir.string()));
    return environment;
}

ProcessOutcome RunDidevod(const QStringList& arguments, const std::filesystem::path& runtimeDir)
{
    QProcess process;
    process.setProcessEnvironment(HeadlessEnvironment(runtimeDir));
    process.start(QStringLiteral(DIDEVOD_EXECUTABLE), arguments);
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this function
    // must return one. After 30 s the failure is recorded and the function goes on; a child still
    // running is killed when the QProcess is destroyed.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

std::string Usage()
{
    // The path comes from the macro that RunDidevod starts, so the expected text follows the
    // build. The comparison is exact: even the space before the last line break counts.
    return std::string("USAGE: ") + DIDEVOD_EXECUTABLE +
           " OPTION [ARGUMENT] OPTION [ARGUMENT] ...\n\n"
           "  For the GUI application:\n"
           "  No parameters   launches the GUI application.\n"
           "  WORKSPACE       opens WORKSPACE in the GUI application.\n\n"
           "  For the batch application:\n"
           "  -b              Run in batch mode.\n"
           "  -i WORKSPACE    Input workspace file (required).\n"
           "  -o RUNNAME      Name for the output files\n"
           "                  (defaults to workspace name).\n"
           "  -d OUTPUT_DIR   The directory for the output files\n"
           "                  (defaults to workspace directory).\n"
           "  -x              Overwrite existing data files.\n"
           "  -p              Uses parallel domain decomposition.\n"
           "  -h              Prints this help message.\n\n"
           "  //---------------------------------------------------------------------- \n";
}

class DidevodProcess : public testing::Test {
protected:
    // Qt warns on standard error when XDG_RUNTIME_DIR has permissions other than 0700, which would
    // spoil the exact comparisons of the error text.
    void SetUp() override { std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all); }
    didevod::test::TempDir runtime;
};

TEST_F(DidevodProcess, StatusesAndTextsOfTheCommandLine)
{
    // Faulty options expect 255, which is also how a parent sees an exit value of -1, as eight
    // bits are passed on. A missing or unreachable workspace expects 2. An absent option argument
    // is tried both as -o followed by -x and as -d followed by an empty string.
    const struct {
        QStringList arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"-h"}, 255, "", Usage()},
        {{"-z"}, 255, "", "Unrecognized option.\n\n" + Usage()},
        {{"-r", "x"}, 255, "", "Unhandled option.\n\n" + Usage()},
        {{"-b", "-i", "ws.spw", "-o", "-x"}, 255, "", "Unhandled option.\n\n" + Usage()},
        {{"-b", "-i", "ws.spw", "-d", ""}, 255, "", "Unhandled option.\n\n" + Usage()},
        {{"-b"}, 2, "", "No workspace given\n\n"},
        {{"-b", "-i"}, 2, "", "No workspace given\n\n"},
        {{"-bx"}, 2, "", "No workspace given\n\n"},
        {{"-b", "-i", "/nonexistent/dir/ws.spw"}, 2, "", "Unable to access workspace\n\n"},
        {{"-b", "-p", "-i", "ws.spw"}, 1,
         "The domain decomposition parallel option can only be used\nin batch mode with the parallel application.\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProcessOutcome outcome = RunDidevod(c.arguments, runtime.path());
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
}

TEST_F(DidevodProcess, AnAbsoluteWorkspacePathPassesTheExistenceCheck)
{
    didevod::test::TempDir directory;
    const std::filesystem::path workspace = directory.path() / "ws.spw";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the program starts.
    std::ofstream(workspace) << "workspace\n";
    const ProcessOutcome outcome = RunDidevod({"-b", "-i", QString::fromStdString(workspace.string())}, runtime.path());
    // Status 2 is also what a missing or unreachable workspace gives, so these texts must be ruled
    // out to show that the check was passed.
    EXPECT_EQ(outcome.err.find("No workspace given"), std::string::npos);
    EXPECT_EQ(outcome.err.find("Unable to access workspace"), std::string::npos);
    EXPECT_EQ(outcome.status, 2);  // the run itself cannot start in this build
}

// True once the process handles `signal` itself (Linux: the caught-signal mask).
bool CatchesSignal(qint64 pid, int signal)
{
    // A process that is gone has no such file; no line is read then, and the result is false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The mask is hexadecimal, with signal n at bit n - 1. SIGTERM is 15 on Linux, so a mask
        // of 4000 shifted right by 14 leaves 1.
        if (line.rfind("SigCgt:", 0) == 0)
            return ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1U) != 0;
    }
    return false;
}

// The set-up window of a configured user, closed as a desktop session closes
// it at logout; leaving writes the preferences file.
TEST(ShellProcess, TheSetUpWindowOpensAndClosesQuietly)
{
    // Declared before the process, so the directory outlives it even when an assertion leaves the
    // test early.
    didevod::test::TempDir home;
    std::filesystem::permissions(home.path(), std::filesystem::perms::owner_all);
    const std::filesystem::path preferences = home.path() / ".didevodsetuprc";
    std::ofstream(preferences) << "Format: 0\n[End]\n";  // a file that holds no settings
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Drawn off screen whatever display the tests run on: with an X display
    // at hand the off-screen platform would try that display's OpenGL.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
    for (const char* name : {"VUV_ZOZEVUDATA_DIR", "VUV_KOLMENDATA_DIR", "VUV_QNK_DIR"})
        environment.insert(QString::fromLatin1(name), QString::fromStdString(home.path().string()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(home.path().string()));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(DIDEVOD_EXECUTABLE), QStringList{});
    ASSERT_TRUE(process.waitForStarted(10000));
    QElapsedTimer timer;
    timer.start();
    // SIGTERM sent before the program has its handler would kill it by default and count as a
    // crash, so the mask is polled every 20 ms for about 30 s at most.
    while (!CatchesSignal(process.processId(), SIGTERM) && timer.elapsed() < 30000)
        QThread::msleep(20);
    ASSERT_TRUE(CatchesSignal(process.processId(), SIGTERM)) << "the window did not come up";
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));
    // NormalExit rules out death by the signal: the program has to leave through its own exit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");
    // The file held no settings at the start, so the one written at exit must equal the text made
    // from default settings.
    EXPECT_EQ(didevod::test::ReadFileText(preferences), PreferencesFileText(PreferenceSettings(), {}).toStdString());
}

TEST_F(DidevodProcess, ARunNameThatIsNotUtf8IsRefused)
{
    didevod::test::TempDir directory;
    const std::filesystem::path workspace = directory.path() / "ws.spw";
    std::ofstream(workspace) << "workspace\n";
    const std::filesystem::path output = directory.path() / "out";
    // The is_empty check below throws for a path that does not exist, so the directory is made
    // first.
    std::filesystem::create_directory(output);
    // A QProcess argument is always text: the shell makes the name's bytes.
    QProcess process;
    process.setProcessEnvironment(HeadlessEnvironment(runtime.path()));
    // exec puts the program in the shell's place, so the exit code is the program's own. $0, $1
    // and $2 are the executable, the workspace and the output directory. printf turns the octal
    // 377 into the byte 0xFF, which cannot occur in UTF-8.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec \"$0\" -b -i \"$1\" -o \"$(printf 'shot\\377')\" -d \"$2\""),
                   QStringLiteral(DIDEVOD_EXECUTABLE), QString::fromStdString(workspace.string()),
                   QString::fromStdString(output.string())});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "Invalid run name: it is not valid UTF-8 text.\n");
    EXPECT_TRUE(std::filesystem::is_empty(output));
}

}  // namespace
