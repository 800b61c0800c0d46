// The set-up program asked to end by a termination request (SIGTERM, as a
// desktop session's logout or a queue's time limit sends it; SIGINT, as
// Ctrl-C in its terminal sends it) in each state a user may have left its
// window in: nobody is there to answer a question, so the program ends
// without one, saving nothing, and says so; a run is aborted first, and the
// program then ends with status 3, as a batch run does.

#include "tests/app/held_netcdf_check.h"
#include "tests/app/large_start_meshes.h"
#include "tests/app/long_image_workspace.h"
#include "tests/app/user_environment.h"
#include "tests/app/virtual_screen.h"
#include "tests/app/window_run_start.h"
#include "tests/support/file_text.h"
#include "tests/support/signalled_program.h"
#include "tests/support/temp_dir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <sys/types.h>

namespace didevod::test {
namespace {

// The workspace a state needs, in `dir`, with the examples' data beside it.
fs::path WorkspaceFor(const std::string& state, const fs::path& dir)
{
    if (state == "checking edited")
        return SlowToCheckExample(dir);
    fs::copy(examples / "atomic_data", dir / "atomic_data", fs::copy_options::recursive);
    fs::copy(examples / "data", dir / "data", fs::copy_options::recursive);
    const fs::path workspace = dir / "window.spw";
    // The viewer's offer follows a run that completes; the other runs last.
    WriteFileText(workspace, state == "viewer question" ? ReadFileText(examples / "exodus_1d.spw")
                                                        : LongImageWorkspace());
    return workspace;
}

// What a run aborted from the window leaves: its log, image, information and
// time-dependent files closed with what the run wrote to them, where the end
// of the process left them empty, their buffers unwritten.
void ExpectRunFilesComplete(const fs::path& runDirectory)
{
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(runDirectory)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || !std::set<std::string>{".log", ".dti", ".sim", ".etd"}.count(extension))
            continue;
        EXPECT_GT(entry.file_size(), 0u) << entry.path();
        written.insert(extension);
    }
    EXPECT_EQ(written.size(), 4u) << "a file is missing in " << runDirectory;
}

// Starts the program on `workspace` and waits until the scripted user says
// it has reached `state`; what the program wrote until then.
std::string StartInState(QProcess& program, const std::string& state, const ConfiguredUser& user,
                         const fs::path& workspace, const fs::path& dir, const fs::path& out,
                         const VirtualScreen* screen = nullptr)
{
    QProcessEnvironment environment = ScriptedWindowEnvironment(user, dir / "atomic_data", out);
    if (screen != nullptr)
        environment.insert(EnvironmentOnScreen(screen->Display(), user.home.Path()));
    environment.insert(QStringLiteral("DIDEVOD_WINDOW_STATE"), QString::fromStdString(state));
    // Without the tool's directory the window starts with a notice that says so.
    if (state == "notice held")
        environment.remove(QStringLiteral("VUV_QNK_DIR"));
    program.setProcessEnvironment(environment);
    // As started from a terminal, which leaves Ctrl-C's signal to its default.
    program.setChildProcessModifier([] { std::signal(SIGINT, SIG_DFL); });
    program.start(QStringLiteral(DIDEVOD_WINDOW_IN_STATE), {QString::fromStdString(workspace.string())});
    EXPECT_TRUE(program.waitForStarted(10000));
    std::string output;
    const std::string reached = "state: " + state;
    while (output.find(reached) == std::string::npos && program.waitForReadyRead(180000))
        output += program.readAllStandardOutput().toStdString();
    return output;
}

TEST(WindowTermination, ATerminationRequestEndsTheProgramWhateverTheWindowWaitsFor)
{
    const struct {
        const char* state;
        int signal;
        int status;
    } cases[] = {
        {"edited", SIGTERM, 0},
        {"field edited", SIGTERM, 0},
        {"save question", SIGTERM, 0},
        {"running edited", SIGTERM, 3},
        {"running", SIGINT, 3},
        {"viewer question", SIGTERM, 0},
        {"checking edited", SIGTERM, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.signal == SIGINT ? ", SIGINT" : ", SIGTERM"));
        const ConfiguredUser user;  // the window opens without a message
        TempDir dir, out;
        const fs::path workspace = WorkspaceFor(c.state, dir.path());
        const std::string saved = ReadFileText(workspace);
        QProcess program;
        std::string output = StartInState(program, c.state, user, workspace, dir.path(), out.path());
        ASSERT_NE(output.find(std::string("state: ") + c.state), std::string::npos) << output;
        pid_t check = 0;
        if (std::string(c.state) == "checking edited") {
            check = HeldCheckOf(program);
            ASSERT_NE(check, 0) << "the check was not seen running";
        }

        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(static_cast<pid_t>(program.processId()), c.signal);
        const bool ended = program.waitForFinished(10000);
        const qint64 endedAfterMs = sinceSignal.elapsed();
        if (!ended)
            program.kill();
        program.waitForFinished(5000);
        if (check != 0 && !ProcessEnded(check))
            ::kill(check, SIGKILL);
        ASSERT_TRUE(ended) << "still running 10 s after the request";
        RecordProperty(std::string("endedAfterMs ") + c.state, static_cast<int>(endedAfterMs));
        output += program.readAllStandardOutput().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << output;
        EXPECT_NE(output.find(c.status == 3 ? "Termination requested: the run is aborted."
                                            : "Termination requested: the program ends."),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("did not stop in time"), std::string::npos) << output;
        const bool edited = std::string(c.state) != "running";
        EXPECT_EQ(output.find("The workspace's edits were not saved.") != std::string::npos, edited) << output;
        EXPECT_EQ(ReadFileText(workspace), saved) << "the edits were saved";
        if (c.status == 3)
            ExpectRunFilesComplete(out.path() / kWindowRunName);
    }
}

// The blocks of a megabyte or more the program says it gave back after the
// request (tests/app/window_in_state.cpp).
int LargeBlocksFreedAfterTheRequest(const std::string& output)
{
    int blocks = 0;
    for (std::size_t at = output.find("freed after the request: "); at != std::string::npos;
         at = output.find("freed after the request: ", at + 1))
        ++blocks;
    return blocks;
}

// A request answered (nothing left to write, the lines saying what was not
// saved out) ends the program at once: the memory of a large mesh the
// Geometry page read is the system's to take back, not given back block by
// block, also while the program holds the clipboard (on an X screen, where
// the toolkit hands the copy on as the application goes). The edit's line
// and status stay those of an ordinary end.
TEST(WindowTermination, AnAnsweredRequestLeavesALargeMeshsMemoryToTheSystem)
{
    const ConfiguredUser user;
    for (const std::string state : {"field edited", "field copied"}) {
        SCOPED_TRACE(state);
        std::optional<VirtualScreen> screen;
        if (state == "field copied") {
            screen.emplace();
            ASSERT_FALSE(screen->Display().isEmpty()) << "no virtual X screen";
        }
        TempDir dir, out;
        const fs::path workspace = WorkspaceFor(state, dir.path());
        // The example's slab in zones enough for arrays of megabytes.
        ASSERT_TRUE(WriteMesh(PlanarSlab(400000), dir.path() / "data" / "exodus_1d.exo", false));
        QProcess program;
        std::string output = StartInState(program, state, user, workspace, dir.path(), out.path(),
                                          screen ? &*screen : nullptr);
        ASSERT_NE(output.find("state: " + state), std::string::npos) << output;

        const bool ended = SignalAndAwaitEnd(program, SIGTERM, 10000);
        ASSERT_TRUE(ended) << "still running 10 s after the request";
        output += program.readAllStandardOutput().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << output;
        EXPECT_NE(output.find("The workspace's edits were not saved."), std::string::npos) << output;
        EXPECT_EQ(LargeBlocksFreedAfterTheRequest(output), 0) << output;
    }
}

// A request that the window's thread cannot end the program for ends it all
// the same a few seconds later, with a line that says so and status 3, from
// outside the event loop: when the thread is held before the request is
// answered, and when the request is answered while the notices the window
// starts with are open (the answer closes them and leaves the end to the
// window being made) and the thread is held after that.
TEST(WindowTermination, ARequestEndsTheProgramAfterFiveSecondsWhenTheWindowsThreadCannotEndIt)
{
    const ConfiguredUser user;
    for (const std::string state : {"blocked", "notice held"}) {
        SCOPED_TRACE(state);
        TempDir dir, out;
        const fs::path workspace = WorkspaceFor(state, dir.path());
        QProcess program;
        std::string output = StartInState(program, state, user, workspace, dir.path(), out.path());
        ASSERT_NE(output.find("state: " + state), std::string::npos) << output;
        const bool ended = SignalAndAwaitEnd(program, SIGTERM, 15000);
        ASSERT_TRUE(ended) << "still running 15 s after the request";
        output += program.readAllStandardOutput().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 3) << output;
        EXPECT_NE(output.find("Termination requested: not ended within 5 seconds, the program ends."),
                  std::string::npos)
            << output;
    }
}

}  // namespace
}  // namespace didevod::test
