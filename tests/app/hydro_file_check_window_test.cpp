// In the set-up application a netCDF-4 hydro file is read by a child process
// before the window's reader opens it: a file that crashes the child is
// refused with a warning naming it and never reaches the reader. The window
// answers while it waits, the check can be cancelled, a quit, a window
// close or a termination request ends it and the program without a
// question, and only a verdict of the child's own reading is remembered,
// for the file exactly as it was.

#include "app/hydro_file_check.h"
#include "app/run_termination.h"
#include "tests/app/held_netcdf_check.h"
#include "tests/app/registered_netcdf_check.h"
#include "tests/app/shell_support.h"
#include "tests/app/user_environment.h"
#include "tests/app/virtual_screen.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unstartable_threads.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using didevod::test::ShellWindow;

// The example's tenuous sphere written as netCDF-4 to `mesh`, with `patch` at byte `offset`.
fs::path Netcdf4Sphere(const fs::path& mesh, std::size_t offset, const std::string& patch)
{
    const std::string command = std::string("\"") + DIDEVOD_NCGEN + "\" -k nc4 -o \"" + mesh.string() + "\" \"" +
                                DIDEVOD_SOURCE_DIR + "/examples/data/tenuous_sphere_1d.cdl\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string bytes;
    {
        std::ifstream in(mesh, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes.replace(offset, patch.size(), patch);
    std::ofstream(mesh, std::ios::binary | std::ios::trunc) << bytes;
    return mesh;
}

using didevod::test::RegisteredCheck;

// A window whose hydro file is the netCDF-4 file `mesh`.
void ChooseExodusFile(ShellWindow& shell, const QString& mesh)
{
    WorkspaceRunParams& params = shell.Params();
    params.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    params.simType.fileFormatId = SimTypeRunParams::kExodus;
    params.simType.hydroFileName = mesh;
}

// A checking program that tells its process id in `pidFile` and then waits,
// for `seconds`, until it is ended; it passes every file when it is not.
fs::path HeldCheck(const fs::path& dir, const fs::path& pidFile, int seconds)
{
    const fs::path held = dir / "held_check";
    std::ofstream(held) << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep " << seconds << "\n";
    fs::permissions(held, fs::perms::owner_all);
    return held;
}

// The process id the held check told, once it has; empty until then.
std::string ToldPid(const fs::path& pidFile)
{
    std::ifstream in(pidFile);
    std::string pid;
    in >> pid;
    return pid;
}

// True while process `pid` exists and has not ended.
bool ProcessAlive(const std::string& pid)
{
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && text.size() > close + 2 && text[close + 2] != 'Z';
}

TEST(HydroFileCheckWindow, ADamagedNetcdf4FileIsRefusedWithAWarningBeforeTheReaderOpensIt)
{
    const RegisteredCheck check;
    didevod::test::TempDir dir;
    const struct {
        const char* name;
        const char* file;
        std::string patch;  // at byte 4021 of the written file
        bool refused;
    } cases[] = {
        {"a garbage pointer", "damaged.exo", std::string("\x00\x01", 2), true},
        {"as written", "intact.exo", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mesh = QString::fromStdString(Netcdf4Sphere(dir.path() / c.file, 4021, c.patch).string());
        ShellWindow shell;
        ChooseExodusFile(shell, mesh);
        EXPECT_EQ(shell.window->ReadHydroFile(false), c.refused ? 1 : 0);
        EXPECT_EQ(shell.hydroFile.reads, c.refused ? 0 : 1);
        const std::vector<QString> warnings =
            c.refused ? std::vector<QString>{mesh + QStringLiteral(" is damaged or not a netCDF file")}
                      : std::vector<QString>{};
        EXPECT_EQ(shell.dialogs.Texts(), warnings);
    }
}

// The user's own Cancel tells the user nothing new: the read ends without a
// box, as the Cancel of the read itself ends it.
TEST(HydroFileCheckWindow, TheWindowAnswersDuringAHeldCheckAndCancelEndsItQuietlyAndUnremembered)
{
    didevod::test::TempDir dir;
    const QString mesh = QString::fromStdString(Netcdf4Sphere(dir.path() / "sphere.exo", 0, "").string());
    // A checking program that waits until it is ended, telling its process id.
    const fs::path pidFile = dir.path() / "check.pid";
    const fs::path held = dir.path() / "held_check";
    std::ofstream(held) << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 600\n";
    fs::permissions(held, fs::perms::owner_all);
    ShellWindow shell;
    ChooseExodusFile(shell, mesh);
    int timerTicks = 0;
    std::string checkPid;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        ++timerTicks;  // the window's events go on while the check waits
        auto* dialog = shell.window->findChild<QProgressDialog*>(QStringLiteral("hydroFileCheckDialog"));
        std::ifstream pid(pidFile);
        if (dialog == nullptr || !dialog->isVisible() || !(pid >> checkPid))
            return;
        watcher.stop();
        dialog->findChild<QPushButton*>()->click();
    });
    watcher.start(10);
    {
        const RegisteredCheck check(QString::fromStdString(held.string()));
        EXPECT_EQ(shell.window->ReadHydroFile(false), 1);
    }
    EXPECT_GT(timerTicks, 0);
    ASSERT_FALSE(checkPid.empty());
    EXPECT_FALSE(ProcessAlive(checkPid)) << "the cancelled check is ended";
    EXPECT_EQ(shell.hydroFile.reads, 0);
    EXPECT_EQ(shell.dialogs.Texts(), std::vector<QString>{});
    // Nothing was remembered: the real check now passes the file.
    const RegisteredCheck check;
    EXPECT_EQ(shell.window->ReadHydroFile(false), 0);
    EXPECT_EQ(shell.hydroFile.reads, 1);
}

TEST(HydroFileCheckWindow, ACheckThatCannotStartSaysSoAndIsNotRemembered)
{
    didevod::test::TempDir dir;
    const QString mesh = QString::fromStdString(Netcdf4Sphere(dir.path() / "sphere.exo", 0, "").string());
    {
        const RegisteredCheck check(QString::fromStdString((dir.path() / "no_such_program").string()));
        const QString refusal = HydroFileRefusal(mesh);
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("could not check ") + mesh +
                                       QStringLiteral(": the checking process did not start (")))
            << refusal.toStdString();
    }
    const RegisteredCheck check;
    EXPECT_EQ(HydroFileRefusal(mesh), QString());
}

// A read of the hydro file whose check no thread can be started for is refused with a warning that
// says so, as a check that could not run; the window stays.
TEST(HydroFileCheckWindow, ACheckThatNoThreadCanStartForRefusesTheReadWithAWarning)
{
    didevod::test::TempDir dir;
    const QString mesh = QString::fromStdString(Netcdf4Sphere(dir.path() / "sphere.exo", 0, "").string());
    ShellWindow shell;
    ChooseExodusFile(shell, mesh);
    const RegisteredCheck check;
    int read = 0;
    {
        const didevod::test::UnstartableThreads unstartable;
        read = shell.window->ReadHydroFile(false);
    }
    EXPECT_EQ(read, 1);
    EXPECT_EQ(shell.hydroFile.reads, 0);
    EXPECT_EQ(shell.dialogs.Texts(),
              std::vector<QString>{QStringLiteral("Unable to start the hydro file check thread.")});
    EXPECT_TRUE(shell.window->isVisible());
}

TEST(HydroFileCheckWindow, AVerdictIsNotReusedForAFileRewrittenInPlaceWithItsTimesRestored)
{
    const RegisteredCheck check;
    didevod::test::TempDir dir;
    const fs::path intact = Netcdf4Sphere(dir.path() / "intact.exo", 0, "");
    const fs::path damaged = Netcdf4Sphere(dir.path() / "damaged.exo", 4021, std::string("\x00\x01", 2));
    const QString mesh = QString::fromStdString(intact.string());
    ASSERT_EQ(HydroFileRefusal(mesh), QString());
    struct stat before {};
    ASSERT_EQ(stat(intact.c_str(), &before), 0);
    // The same inode, size and modification time, other bytes: only the
    // change time tells. The rewrite is repeated until the clock has moved.
    struct stat after {};
    do {
        std::ifstream in(damaged, std::ios::binary);
        std::ofstream(intact, std::ios::binary | std::ios::in | std::ios::out) << in.rdbuf();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, intact.c_str(), times, 0), 0);
        ASSERT_EQ(stat(intact.c_str(), &after), 0);
    } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(HydroFileRefusal(mesh), mesh + QStringLiteral(" is damaged or not a netCDF file"));
}

}  // namespace

namespace {

// Ctrl-C ends the check as it does a program started from a terminal: a
// test program started in the background by a script ignores SIGINT, and
// the check it starts would inherit that.
class DefaultInterrupt {
public:
    DefaultInterrupt()
    {
        struct sigaction fallBack {};
        fallBack.sa_handler = SIG_DFL;
        sigemptyset(&fallBack.sa_mask);
        sigaction(SIGINT, &fallBack, &previous_);
    }
    ~DefaultInterrupt() { sigaction(SIGINT, &previous_, nullptr); }
    DefaultInterrupt(const DefaultInterrupt&) = delete;
    DefaultInterrupt& operator=(const DefaultInterrupt&) = delete;

private:
    struct sigaction previous_ {};
};

TEST(HydroFileCheckWindow, OnlyACrashOfTheChildsOwnReadingMarksTheFileDamaged)
{
    const DefaultInterrupt interrupt;
    didevod::test::TempDir dir;
    const fs::path pidFile = dir.path() / "check.pid";
    const QString held = QString::fromStdString(HeldCheck(dir.path(), pidFile, 600).string());
    const struct {
        const char* name;
        int signal;  // that ends the child
        bool damaged;
    } cases[] = {
        {"Ctrl-C", SIGINT, false},
        {"a termination request", SIGTERM, false},
        {"the out-of-memory killer", SIGKILL, false},
        {"a bad address", SIGSEGV, true},
        {"a bus error", SIGBUS, true},
        {"a failed assertion", SIGABRT, true},
        {"an arithmetic fault", SIGFPE, true},
        {"an illegal instruction", SIGILL, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mesh = QString::fromStdString(
            Netcdf4Sphere(dir.path() / ("sphere" + std::to_string(++number) + ".exo"), 0, "").string());
        const QString damaged = mesh + QStringLiteral(" is damaged or not a netCDF file");
        fs::remove(pidFile);
        {
            const RegisteredCheck check(held);
            std::future<QString> refusal = std::async(std::launch::async, [&mesh] { return HydroFileRefusal(mesh); });
            std::string pid;
            while ((pid = ToldPid(pidFile)).empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_EQ(::kill(std::stoi(pid), c.signal), 0);
            EXPECT_EQ(refusal.get(), c.damaged ? damaged
                                               : QStringLiteral("could not check ") + mesh +
                                                     QStringLiteral(": the check was interrupted"));
        }
        // An interrupted check is not remembered: the real one passes the file.
        const RegisteredCheck check;
        EXPECT_EQ(HydroFileRefusal(mesh), c.damaged ? damaged : QString());
    }
}

// The Geometry page waits for the check of its hydro file before it loads
// its fields: leaving then reads no field and finds nothing edited.
TEST(HydroFileCheckWindow, AQuitAWindowCloseOrATerminationRequestWhileAPageWaitsEndsTheCheckAndAsksNothing)
{
    didevod::test::TempDir dir;
    const QString mesh = QString::fromStdString(Netcdf4Sphere(dir.path() / "sphere.exo", 0, "").string());
    const fs::path pidFile = dir.path() / "check.pid";
    // A wait that the end does not cancel lasts the held check's 10 s, and the
    // window then reads the file.
    const QString held = QString::fromStdString(HeldCheck(dir.path(), pidFile, 10).string());
    enum class End { quit, windowClosed, terminationRequest };
    const struct {
        const char* name;
        End end;
    } cases[] = {
        {"the application quits", End::quit},
        {"the window is closed", End::windowClosed},
        {"a termination request", End::terminationRequest},
    };
    // A termination request is SIGINT too.
    struct sigaction interruptBefore {};
    sigaction(SIGINT, nullptr, &interruptBefore);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(pidFile);
        ShellWindow shell(std::nullopt, didevod::test::ShellPages::Application);
        ChooseExodusFile(shell, mesh);
        shell.Host().ShowSimTypePage();
        shell.window->KeepWorkspaceAsSaved();  // as opened from its file
        if (c.end == End::terminationRequest)
            AnswerRunTerminationRequests(shell.window,  // as the application does
                                         [window = shell.window] { window->EndOnTerminationRequest(); });
        const RegisteredCheck check(held);
        std::string checkPid;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if ((checkPid = ToldPid(pidFile)).empty())
                return;
            watcher.stop();
            switch (c.end) {
            case End::quit:
                QCoreApplication::exit(0);
                break;
            case End::windowClosed:
                shell.window->close();
                break;
            case End::terminationRequest:
                ::kill(getpid(), SIGTERM);
                break;
            }
        });
        watcher.start(10);
        QTimer::singleShot(0, [&] {
            shell.Host().m_geometryButton->click();
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        ASSERT_FALSE(checkPid.empty());
        EXPECT_FALSE(ProcessAlive(checkPid)) << "the check is ended";
        EXPECT_EQ(shell.hydroFile.reads, 0);
        EXPECT_EQ(shell.dialogs.Texts(), std::vector<QString>{QStringLiteral("could not check ") + mesh +
                                                              QStringLiteral(": the check was cancelled")});
    }
    // The suite's next tests start runs, which a request left in force would end.
    ForgetRunTerminationRequest();
    std::signal(SIGTERM, SIG_DFL);
    sigaction(SIGINT, &interruptBefore, nullptr);
}

// A run's start waits for the check of its netCDF-4 hydro file: the start
// counts as the run from the user's Run on, so that a close of the window
// then is refused with the running warning, as during the run, and the
// window stays; the check, cancelled as a termination request cancels it,
// ends the start, and the window is idle again.
TEST(HydroFileCheckWindow, ACloseWhileARunsStartWaitsForTheCheckIsRefusedAsDuringTheRun)
{
    didevod::test::TempDir dir, out;
    const fs::path workspace =
        didevod::test::PreparedExample(dir.path(), "exodus_1d", "exodus_1d", [](std::string&) {});
    const fs::path pidFile = dir.path() / "check.pid";
    ShellWindow shell(workspace.string());
    shell.Params().runTimes.SetRunName(QStringLiteral("r1"));
    shell.Params().runTimes.SetRunDirectory(QString::fromStdString(out.path().string()));
    shell.window->KeepWorkspaceAsSaved();  // nothing to ask about at a close
    const RegisteredCheck check(QString::fromStdString(HeldCheck(dir.path(), pidFile, 10).string()));
    bool activeAfterClose = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (ToldPid(pidFile).empty())
            return;
        watcher.stop();
        shell.window->close();
        activeAfterClose = shell.window->IsRunActive();
        CancelNetcdfFileChecks();
    });
    watcher.start(10);
    QTimer::singleShot(0, [&] {
        shell.window->SimulationMenu().StartSimulation();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    EXPECT_TRUE(activeAfterClose);
    const std::vector<QString> texts = shell.dialogs.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), didevod::test::kRunActive);
    EXPECT_FALSE(shell.window->IsRunActive());
    EXPECT_FALSE(fs::exists(out.path() / "r1")) << "the start went on";
}

// The user's Cancel of the check a run's start waits for stops the start
// as the Cancel of its read does: without a box, no run made, the window
// idle again.
TEST(HydroFileCheckWindow, CancelOfTheChecksDialogStopsARunsStartQuietly)
{
    didevod::test::TempDir dir, out;
    const fs::path workspace =
        didevod::test::PreparedExample(dir.path(), "exodus_1d", "exodus_1d", [](std::string&) {});
    const fs::path pidFile = dir.path() / "check.pid";
    ShellWindow shell(workspace.string());
    shell.Params().runTimes.SetRunName(QStringLiteral("r1"));
    shell.Params().runTimes.SetRunDirectory(QString::fromStdString(out.path().string()));
    const RegisteredCheck check(QString::fromStdString(HeldCheck(dir.path(), pidFile, 600).string()));
    std::string checkPid;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = shell.window->findChild<QProgressDialog*>(QStringLiteral("hydroFileCheckDialog"));
        if (dialog == nullptr || !dialog->isVisible() || (checkPid = ToldPid(pidFile)).empty())
            return;
        watcher.stop();
        dialog->findChild<QPushButton*>()->click();
    });
    watcher.start(10);
    QTimer::singleShot(0, [&] {
        shell.window->SimulationMenu().StartSimulation();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    ASSERT_FALSE(checkPid.empty());
    EXPECT_FALSE(ProcessAlive(checkPid)) << "the cancelled check is ended";
    EXPECT_EQ(shell.dialogs.Texts(), std::vector<QString>{});
    EXPECT_FALSE(shell.window->IsRunActive());
    EXPECT_FALSE(fs::exists(out.path() / "r1")) << "the start went on";
}

// A close of the window (File > Exit, its close button) while the Geometry
// page waits for the check of its hydro file, with an edit not saved: the
// save question it asks takes the user's answer although the wait holds the
// user's input back from the window, and the answer ends the program and
// the check. The real boxes, through the input the wait holds back.
TEST(HydroFileCheckWindow, ASaveQuestionAskedWhileAPageWaitsTakesTheUsersAnswer)
{
    didevod::test::TempDir dir;
    const QString mesh = QString::fromStdString(Netcdf4Sphere(dir.path() / "sphere.exo", 0, "").string());
    const fs::path pidFile = dir.path() / "check.pid";
    const QString held = QString::fromStdString(HeldCheck(dir.path(), pidFile, 10).string());
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        bool saved;
    } cases[] = {
        {"Return, for the default Yes", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
        {"a click on No",
         [](QMessageBox& box) {
             for (QAbstractButton* button : box.buttons())
                 if (button->text() == QStringLiteral("No"))
                     QTest::mouseClick(button, Qt::LeftButton);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(pidFile);
        ShellWindow shell(std::nullopt, didevod::test::ShellPages::Application);
        ChooseExodusFile(shell, mesh);
        shell.Host().ShowSimTypePage();
        const QString workspace = QString::fromStdString((dir.path() / "edited.spw").string());
        ASSERT_EQ(shell.window->Workspace().WriteWorkspace(workspace, false, false), 0);
        shell.window->SetWorkspaceDir(QString::fromStdString(dir.path().string()));
        shell.window->SetWorkspaceName(QStringLiteral("edited.spw"));
        shell.window->KeepWorkspaceAsSaved();
        const std::string before = didevod::test::ReadFileText(workspace.toStdString());
        shell.EditWorkspace();
        // What a save of the edit writes: the page waiting for the check,
        // whose fields are not loaded yet, adds nothing to it.
        const QString edited = QString::fromStdString((dir.path() / "expected.spw").string());
        ASSERT_EQ(shell.window->Workspace().WriteWorkspace(edited, false, false), 0);
        UserDialogs* scripted = InstallUserDialogs(nullptr);  // the real boxes
        const RegisteredCheck check(held);
        std::string checkPid;
        bool answered = false;
        QElapsedTimer sinceQuestion;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (checkPid.empty()) {
                if (!(checkPid = ToldPid(pidFile)).empty())
                    QTimer::singleShot(0, shell.window, &QWidget::close);
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->text() != QStringLiteral("Save Workspace File ?"))
                return;
            if (!answered) {
                answered = true;
                sinceQuestion.start();
                c.answer(*box);
            } else if (sinceQuestion.elapsed() > 3000) {
                watcher.stop();
                ADD_FAILURE() << "the answer did not reach the question";
                QCoreApplication::exit(0);
            }
        });
        watcher.start(10);
        QTimer::singleShot(0, [&] {
            shell.Host().m_geometryButton->click();
            QCoreApplication::exit(0);
        });
        QElapsedTimer sinceStart;
        sinceStart.start();
        QCoreApplication::exec();
        watcher.stop();
        InstallUserDialogs(scripted);
        EXPECT_TRUE(answered) << "no question was asked";
        EXPECT_LT(sinceStart.elapsed(), 8000) << "the wait outlasted the answer";
        ASSERT_FALSE(checkPid.empty());
        EXPECT_FALSE(ProcessAlive(checkPid)) << "the check is ended";
        EXPECT_EQ(shell.hydroFile.reads, 0);
        EXPECT_EQ(shell.window->IsWorkspaceModified(), !c.saved);
        EXPECT_EQ(didevod::test::ReadFileText(workspace.toStdString()),
                  c.saved ? didevod::test::ReadFileText(edited.toStdString()) : before);
    }
}

// The set-up program as a user runs it, asked to end by a termination
// request (a desktop session's logout) while its Geometry page waits for the
// check of the workspace's hydro file: the program ends, and with it the
// check. A question or a wait it did not end would hold the program, which
// draws off screen here, until it is killed.
TEST(HydroFileCheckWindow, ATerminationRequestWhileThePageWaitsEndsTheProgram)
{
    const struct {
        const char* name;
        int heldMs;  // after the check is seen running
    } cases[] = {
        {"while the window takes no input", 0},
        {"with the check's dialog up", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const didevod::test::ConfiguredUser user;  // the window opens without a message
        didevod::test::TempDir dir;
        const fs::path workspace = didevod::test::SlowToCheckExample(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(user.home.Path().string()));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(DIDEVOD_GEOMETRY_PAGE_WINDOW), {QString::fromStdString(workspace.string())});
        ASSERT_TRUE(program.waitForStarted(10000));
        const pid_t check = didevod::test::HeldCheckOf(program);
        ASSERT_NE(check, 0) << "the check was not seen running";
        std::this_thread::sleep_for(std::chrono::milliseconds(c.heldMs));
        QElapsedTimer sinceRequest;
        sinceRequest.start();
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(30000);
        const qint64 endedAfterMs = sinceRequest.elapsed();
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended) << "the program was held";
        RecordProperty(std::string("endedAfterMs ") + c.name, static_cast<int>(endedAfterMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(didevod::test::ProcessEnded(check));
        if (!didevod::test::ProcessEnded(check))
            ::kill(check, SIGKILL);
    }
}

// The same program on an X screen, its window closed by the user through
// the window manager while the page waits: the close is not lost behind the
// wait, and ends the program and the check as a termination request does.
TEST(HydroFileCheckWindow, AWindowCloseWhileThePageWaitsEndsTheProgram)
{
    const struct {
        const char* name;
        int heldMs;  // after the check is seen running
    } cases[] = {
        {"while the window takes no input", 0},
        {"with the check's dialog up", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const didevod::test::VirtualScreen screen;
        ASSERT_FALSE(screen.Display().isEmpty()) << "no virtual X screen";
        const didevod::test::ConfiguredUser user;
        didevod::test::TempDir dir;
        const fs::path workspace = didevod::test::SlowToCheckExample(dir.path());
        QProcess program;
        program.setProcessEnvironment(didevod::test::EnvironmentOnScreen(screen.Display(), user.home.Path()));
        program.start(QStringLiteral(DIDEVOD_GEOMETRY_PAGE_WINDOW), {QString::fromStdString(workspace.string())});
        ASSERT_TRUE(program.waitForStarted(10000));
        const pid_t check = didevod::test::HeldCheckOf(program);
        ASSERT_NE(check, 0) << "the check was not seen running";
        std::this_thread::sleep_for(std::chrono::milliseconds(c.heldMs));
        EXPECT_EQ(didevod::test::RequestWindowClose(screen.Display(), "DIDEVOD"), 1);
        const bool ended = program.waitForFinished(20000);
        if (!ended)
            program.kill();
        EXPECT_TRUE(ended) << "the close was lost";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(didevod::test::ProcessEnded(check));
        if (!didevod::test::ProcessEnded(check))
            ::kill(check, SIGKILL);
        program.waitForFinished(5000);
    }
}

}  // namespace
