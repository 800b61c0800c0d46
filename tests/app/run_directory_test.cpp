/*
 * Checks how a run claims its directory below the working directory: which names are accepted,
 * what an overwrite deletes and leaves, and that a refusal returns 1, prints its message and
 * leaves the tree as it was. The directory tests build real files in temporary folders, call
 * Prepare with a fixed answer, and compare the resulting tree or the captured standard output. The
 * last test drives a ProgressController instead, with a shell script in the viewer's place that
 * records the arguments it gets.
 */
#include "app/message_helpers.h"
#include "app/progress_controller.h"
#include "app/run_directory.h"
#include "tests/app/run_control_support.h"
#include "tests/support/qt_path.h"

#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using didevod::test::CapturedStream;
using didevod::test::TempDir;

// Creates the missing parents first, since an ofstream makes no directories and would fail without
// a word. The temporary stream closes the file at the end of its statement.
void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Lists what lies below root as relative paths, in a set, so that two states compare equal
// whatever the order of the walk. The iterator does not descend into linked directories by
// default: a link shows up as one entry, without what lies behind it. File contents are not
// compared.
std::set<std::string> Tree(const fs::path& root)
{
    std::set<std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        entries.insert(it->path().lexically_relative(root).string());
    return entries;
}

using didevod::test::Q;

// The answer to the overwrite question; it must only be asked for an existing run.
std::function<bool()> Overwrite(bool answer)
{
    return [answer] { return answer; };
}

// Gives each test two fresh directories: work is the working directory, and outside lies apart
// from it as the target of links that lead out.
class RunControlDirectory : public testing::Test {
protected:
    void SetUp() override
    {
        didevod::test::TestApplication();
        SetNoGuiMode(true);
    }

    TempDir work;
    TempDir outside;
};

TEST(RunControlNames, RunNamesAreSingleDirectoryNames)
{
    // The limit counts UTF-8 bytes, not characters: 63 ASCII letters pass and 64 do not, while 32
    // times U+00E9 at two bytes each makes 64 and fails. A NUL inside a name is refused too; C
    // file functions would end the name there.
    const struct {
        QString name;
        bool valid;
    } cases[] = {
        {QStringLiteral("r1"), true},
        {QString(63, QLatin1Char('a')), true},
        {QString(64, QLatin1Char('a')), false},
        {QStringLiteral("shot.final"), true},
        {QStringLiteral("Lauf-\u00e9t\u00e9"), true},
        {QString(32, QChar(0x00e9)), false},  // 64 bytes in UTF-8
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidRunName(c.name), c.valid) << c.name.toStdString();
}

TEST_F(RunControlDirectory, ANewRunGetsItsDirectoryAndResults)
{
    RunDirectory run(Q(work.path()), QStringLiteral("r1"));
    // The answer false would refuse an existing run, so the result 0 also shows that it does not
    // hold up a new one.
    EXPECT_EQ(run.Prepare(Overwrite(false)), 0);
    EXPECT_TRUE(fs::is_directory(work.path() / "r1" / "results"));
    // canonicalFilePath gives an empty string for a path that does not exist, so this comparison
    // has to come after Prepare.
    EXPECT_EQ(run.Path(), QFileInfo(Q(work.path() / "r1")).canonicalFilePath());
}

// Mixes files a run writes with other files and with links that lead outside, then checks exactly
// what survives. A file below results goes only if its name fits both the run and the time
// directory holding it, and a time directory goes once that leaves it empty.
TEST_F(RunControlDirectory, OverwriteRemovesOnlyTheRunsOwnFiles)
{
    const fs::path run = work.path() / "r1";
    const fs::path results = run / "results";
    Touch(run / "r1.swc");
    Touch(run / "r1.etd");
    Touch(run / "keep.txt");
    Touch(run / "notes" / "n.txt");
    Touch(results / "summary.txt");
    Touch(results / "t0001" / "r1_0001.log");
    Touch(results / "t0001" / "r1_0001.pop");
    Touch(results / "t0001" / "my_notes.txt");
    Touch(results / "t0005" / "r1_0005.sim");
    // The number in the name has to match the directory: r1_0005.sim goes from t0005, which is
    // then empty and goes as well, but the same name stays in t0006.
    Touch(results / "t0006" / "r1_0005.sim");
    Touch(results / "t0007" / "nested" / "deep.txt");
    Touch(results / "t0007" / "r1_0007.sim");
    Touch(results / "t0098" / "other_0098.sim");
    Touch(results / "other" / "o.txt");
    Touch(outside.path() / "sentinel.txt");
    // t0099, t0002 and t0004 are named like time directories but are links. They must stay as
    // links, and the sentinel behind them must survive.
    fs::create_directory_symlink(outside.path(), results / "t0099");
    fs::create_directory_symlink(outside.path(), results / "t0002");
    fs::create_directory(results / "t0003");
    // A link in the place of a run's file is deleted itself while its target stays. That empties
    // t0003, which is therefore absent from the expected tree.
    fs::create_symlink(outside.path() / "sentinel.txt", results / "t0003" / "r1_0003.sis");
    fs::create_directory_symlink(outside.path(), results / "t0004");

    EXPECT_EQ(RunDirectory(Q(work.path()), QStringLiteral("r1")).Prepare(Overwrite(true)), 0);

    EXPECT_EQ(Tree(run), (std::set<std::string>{"keep.txt", "notes", "notes/n.txt", "results", "results/summary.txt",
                                                "results/t0001", "results/t0001/my_notes.txt", "results/t0006",
                                                "results/t0006/r1_0005.sim", "results/t0007", "results/t0007/nested",
                                                "results/t0007/nested/deep.txt", "results/t0098",
                                                "results/t0098/other_0098.sim", "results/other",
                                                "results/other/o.txt", "results/t0099", "results/t0002",
                                                "results/t0004"}));
    EXPECT_TRUE(fs::exists(outside.path() / "sentinel.txt")) << "a link is never followed";
}

TEST_F(RunControlDirectory, RefusalsChangeNothing)
{
    const fs::path run = work.path() / "r1";
    Touch(run / "r1.swc");
    Touch(work.path() / "plain");
    fs::create_directory_symlink(outside.path(), work.path() / "linked");
    // The messages name the run directory below the canonical working directory. The expected text
    // is built the same way, as the temporary directory may itself be reached through a link.
    const std::string linked = QDir::toNativeSeparators(QFileInfo(Q(work.path())).canonicalFilePath()).toStdString();
    // Overwrite is true where consent must not help: an invalid name, a plain file and a link in
    // the run's place are refused all the same.
    const struct {
        QString workingDir;
        QString runName;
        bool overwrite;
        std::string message;
    } cases[] = {
        {Q(work.path()), QStringLiteral("r1"), false, "Results with the same name already exist.\n"},
        {Q(work.path()), QStringLiteral(".."), true,
         "Invalid run name \"..\": it must be 1 to 63 characters, a single directory name without '/' or '\\', "
         "and not '.' or '..'.\n"},
        {Q(work.path() / "missing"), QStringLiteral("r1"), false,
         "Unable to create working directory.\nNo such file or directory\n"},
        {Q(work.path()), QStringLiteral("plain"), true,
         "The run directory " + linked + "/plain is not a directory inside the working directory.\n"},
        {Q(work.path()), QStringLiteral("linked"), true,
         "The run directory " + linked + "/linked is not a directory inside the working directory.\n"},
    };
    // Taken once for the whole table, since no case may change anything that the next one starts
    // from.
    const std::set<std::string> before = Tree(work.path());
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunDirectory(c.workingDir, c.runName).Prepare(Overwrite(c.overwrite)), 1) << c.message;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        // For the missing working directory this also shows that the failed attempt did not create
        // it.
        EXPECT_EQ(Tree(work.path()), before) << c.message;
    }
}

// Runs `action` as an unprivileged user when the test runs as root, so that
// permissions count; as anyone else it runs as is.
void WithoutPrivileges(const std::function<void()>& action)
{
    // Root passes permission checks, so the cases expecting "Permission denied" would not fail for
    // it. Only the effective user id is switched; the real one stays root, which allows the switch
    // back after the action.
    const bool root = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root) {
        ASSERT_EQ(seteuid(kNobody), 0);
    }
    action();
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
}

// Entries can still be listed and reached, but deleting one needs write permission on the
// directory that holds it, which is what these bits leave out.
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// The message with "<run>" standing for the run directory.
std::string WithRunPath(std::string message, const fs::path& run)
{
    // The 5 is the length of "<run>". Only its first occurrence is replaced, and a message without
    // it, as in the case of the linked results, comes back unchanged.
    if (const std::size_t at = message.find("<run>"); at != std::string::npos)
        message.replace(at, 5, run.string());
    return message;
}

// Each case builds a complete run, spoils one spot and expects the tree to stay whole. Obstacles
// therefore have to be found before the first deletion: with t0002 read-only, r1_0001.log in the
// writable t0001 must still be there afterwards.
TEST_F(RunControlDirectory, AnOverwriteThatCannotRemoveEverythingRemovesNothing)
{
    const struct {
        const char* what;
        void (*spoil)(const fs::path& run, const fs::path& outside);
        std::string message;
    } cases[] = {
        {"results is a link",
         [](const fs::path& run, const fs::path& outside) {
             fs::remove_all(run / "results");
             fs::create_directory_symlink(outside, run / "results");
         },
         "Unable to create working directory.\nFile exists\n"},
        {"a directory where the copy goes",
         [](const fs::path& run, const fs::path&) {
             // The file has to go first, as Touch could not create a directory under a name
             // already taken.
             fs::remove(run / "r1.swc");
             Touch(run / "r1.swc" / "inside.txt");
         },
         "Unable to delete existing files.\n<run>/r1.swc\nIs a directory\n"},
        {"a directory where the data file goes",
         [](const fs::path& run, const fs::path&) { Touch(run / "r1.etd" / "inside.txt"); },
         "Unable to delete existing files.\n<run>/r1.etd\nIs a directory\n"},
        {"a time directory without write access",
         [](const fs::path& run, const fs::path&) { fs::permissions(run / "results" / "t0002", kReadOnlyFolder); },
         "Unable to delete existing files.\n<run>/results/t0002/r1_0002.log\nPermission denied\n"},
        {"a run directory without write access",
         [](const fs::path& run, const fs::path&) { fs::permissions(run, kReadOnlyFolder); },
         "Unable to delete existing files.\n<run>/r1.swc\nPermission denied\n"},
    };
    // The temporary directory may be closed to other users, and the unprivileged user has to pass
    // through it to reach a case's files.
    fs::permissions(work.path(), fs::perms::all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path place = work.path() / c.what;
        const fs::path run = place / "r1";
        Touch(run / "r1.swc");
        Touch(run / "results" / "t0001" / "r1_0001.log");
        Touch(run / "results" / "t0002" / "r1_0002.log");
        // Has to come before spoil, or it would give back the write permission that spoil takes
        // away. When the test runs as root these directories belong to root, so the other user
        // depends on the rights for others.
        for (const fs::path& directory : {place, run, run / "results", run / "results" / "t0001"})
            fs::permissions(directory, fs::perms::all);
        c.spoil(run, outside.path());
        // Taken after spoil, so that the spoiled state is what has to be preserved.
        const std::set<std::string> before = Tree(place);
        WithoutPrivileges([&] {
            testing::internal::CaptureStdout();
            EXPECT_EQ(RunDirectory(Q(place), QStringLiteral("r1")).Prepare(Overwrite(true)), 1);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), WithRunPath(c.message, run));
        });
        EXPECT_EQ(Tree(place), before);
        // Gives write access back so that an ordinary user can remove the temporary directory
        // afterwards.
        fs::permissions(run, fs::perms::all);
        fs::permissions(run / "results", fs::perms::all);
        // With results linked to outside there is no t0002, and fs::permissions would throw for a
        // missing path.
        if (fs::is_directory(run / "results" / "t0002"))
            fs::permissions(run / "results" / "t0002", fs::perms::all);
    }
}

// Launches first while bin is empty and expects a refusal, then puts a script there, completes a
// run and launches again. The script writes its argument count and then each argument on its own
// line, so the record should read 1 and then the path of r1.swc.
TEST_F(RunControlDirectory, TheViewerStartsWithTheRunsCopyAsItsOneArgument)
{
    const fs::path bin = work.path() / "install" / "bin";
    fs::create_directories(bin);
    didevod::test::FakeRunHost host(Q(work.path() / "install"));
    didevod::test::ScriptedEngine engine;
    ProgressController controller(host, engine);
    CapturedStream runOutput;
    controller.Printer().SetOutput(runOutput.get());
    EXPECT_EQ(controller.GetViewerPath(), Q(bin / "Dodazud"));

    testing::internal::CaptureStdout();
    EXPECT_FALSE(controller.LaunchViewer());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dodazud application not found.  Process not launched.\n");

    const fs::path record = work.path() / "arguments.txt";
    {
        // The enclosing block closes the stream before the launch; a script still open for writing
        // may fail to start as busy.
        std::ofstream stub(bin / "Dodazud");
        stub << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << "'\n";
    }
    // Adds the execute permission, which a file created by an ofstream lacks.
    fs::permissions(bin / "Dodazud", fs::perms::owner_all);
    // The run's copy lies in <wd>/r1; the controller knows the run it started.
    const SimulationRunInfo info = didevod::test::WriteRunCopy(work, [](WorkspaceRunParams& params) {
        params.runTimes.hydroTimeIndices = {1};
    });
    // Saved and restored after the run, in case the run leaves another current directory behind.
    const QString startDir = QDir::currentPath();
    ASSERT_TRUE(controller.StartSimulation(info));
    ASSERT_TRUE(didevod::test::RunUntilEnded(host));
    QDir::setCurrent(startDir);
    ASSERT_TRUE(controller.LaunchViewer());
    QElapsedTimer timer;
    timer.start();
    // The script runs in a process of its own, so its file is awaited for up to 5 seconds.
    while (!fs::exists(record) && timer.elapsed() < 5000)
        QThread::msleep(10);
    // The shell creates the file as it opens the redirection, before printf writes to it, so its
    // existence alone does not mean that both lines are there.
    QThread::msleep(50);
    std::ifstream in(record);
    std::string count;
    std::string argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, QFileInfo(Q(work.path() / "r1" / "r1.swc")).absoluteFilePath().toStdString());
}

}  // namespace
