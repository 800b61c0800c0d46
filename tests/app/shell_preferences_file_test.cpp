/*
 * Checks the preferences file at two levels: as text handed straight to the reader and the writer,
 * and as a real file that a set-up window reads and writes in its test home directory. The text
 * tests start from an old recent list, so a list left alone can be told from one that was replaced
 * or cleared. The window tests go through the preferences dialog and compare the file's text, the
 * settings and the messages the dialogs recorded. The last ones make the write fail, or lead it
 * through symbolic links, and check what is then on disk.
 */
#include "app/file_menu.h"
#include "app/preferences_dialog_impl.h"
#include "app/preferences_file.h"
#include "tests/app/shell_support.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/scoped_environment.h"
#include "workspace/workspace_data.h"

#include <QDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using didevod::test::ReadFileText;
using didevod::test::ScopedEnvironment;
using didevod::test::ShellWindow;
using didevod::test::TempDir;
using didevod::test::WriteFileText;

fs::path PreferencesFixture(const char* name)
{
    return fs::path(DIDEVOD_TEST_DATA_DIR) / "preferences" / name;
}

// Every setting away from its initial value, directories with inner and
// trailing blanks.
PreferenceSettings ChangedSettings()
{
    // The blanks matter: a reader that trimmed its lines or split them at blanks would return
    // other directories, and the comparisons with these settings would fail.
    PreferenceSettings settings;
    settings.useDefaultWorkspaceDir = 0;
    settings.lastAccessedDir = QStringLiteral("/data/last dir ");
    settings.userWorkspaceDir = QStringLiteral("/data/my workspaces  ");
    settings.useDefaultRunDir = 0;
    settings.userRunDir = QStringLiteral("/scratch/runs ");
    settings.useUserAtomicDataDir = 1;
    settings.userAtomicDataDir = QStringLiteral("/opt/atomic data");
    settings.useUserRuroredizDir = 1;
    settings.userRuroredizDir = QStringLiteral("/opt/tables ");
    return settings;
}

// Numbers are padded to two digits, so RecentShots(3) ends in run03.spw and no entry equals the
// run1.spw of the default listing. A count of 0 gives an empty list.
QStringList RecentShots(int count)
{
    QStringList paths;
    for (int i = 1; i <= count; ++i)
        paths.append(QStringLiteral("/data/shots/run%1.spw").arg(i, 2, 10, QLatin1Char('0')));
    return paths;
}

// Each fixture read over changed settings and a recent list of one entry.
TEST(ShellPreferencesFile, EachFixtureReadsToItsResultAndSettings)
{
    PreferenceSettings defaults;
    PreferenceSettings noBlank;
    noBlank.lastAccessedDir = QStringLiteral("data");
    PreferenceSettings cut;  // the lines after the fifth read as empty
    // An empty line gives an empty directory and, for a flag, 0. That is why useDefaultRunDir is
    // set to 0 here, while the flags not named keep their initial values.
    cut.userWorkspaceDir.clear();
    cut.useDefaultRunDir = 0;
    cut.userRunDir.clear();
    const QStringList before{QStringLiteral("/old/ws.spw")};
    const QStringList run1{QStringLiteral("/data/shots/run1.spw")};
    // The result alone does not tell whether anything was read: format_0 and format_x return 0 and
    // still leave the settings and the list as they were, just as the two cases with result 1 do.
    const struct {
        const char* file;
        int result;
        PreferenceSettings settings;
        QStringList recent;
    } cases[] = {
        {"default.didevodsetuprc", 0, defaults, run1},
        {"crlf.didevodsetuprc", 0, defaults, run1},
        {"format_0.didevodsetuprc", 0, ChangedSettings(), before},
        {"format_x.didevodsetuprc", 0, ChangedSettings(), before},
        {"misspelt_format.didevodsetuprc", 1, ChangedSettings(), before},
        {"no_directories.didevodsetuprc", 1, ChangedSettings(), before},
        {"recent_25.didevodsetuprc", 0, defaults, RecentShots(25)},
        {"count_overflow.didevodsetuprc", 0, defaults, run1},
        {"no_blank.didevodsetuprc", 0, noBlank, run1},
        {"cut_after_five.didevodsetuprc", 0, cut, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QString text = QString::fromStdString(ReadFileText(PreferencesFixture(c.file)));
        // An empty text would exercise the reader without the fixture, so the test stops here
        // instead of comparing results that mean nothing.
        ASSERT_FALSE(text.isEmpty());
        QTextStream in(&text);
        // Both targets are set afresh for each fixture. Starting from changed values shows that a
        // default in the result was really stored and not simply left in place.
        PreferenceSettings settings = ChangedSettings();
        QStringList recent = before;
        EXPECT_EQ(ReadPreferencesText(in, settings, recent), c.result);
        EXPECT_EQ(settings, c.settings);
        EXPECT_EQ(recent, c.recent);
    }
}

TEST(ShellPreferencesFile, RecentCountsBeyondTheEntriesReadOnlyTheEntries)
{
    // The counts are text so that unusable ones can be written too. A negative, zero, non-numeric
    // or overflowing count gives an empty list, and a count of 3 over two entries gives those two
    // without failing.
    const struct {
        const char* count;
        QStringList recent;
    } cases[] = {
        {"-3", {}},
        {"0", {}},
        {"x", {}},
        {"99999999999", {}},  // no integer: 0
        {"3", {"/a.spw", "/b.spw"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        QString text = PreferencesFileText(PreferenceSettings(), {"/a.spw", "/b.spw"});
        // The search text must match the writer's label and spacing exactly. If the writer changed
        // them, nothing would be replaced, the count would stay 2, and the cases that expect an
        // empty list would fail.
        text.replace(QStringLiteral("Number of recent workspaces       = 2"),
                     QStringLiteral("Number of recent workspaces       = ") + QString::fromLatin1(c.count));
        QTextStream in(&text);
        PreferenceSettings settings;
        // The old entry must go in every case, also when no new one takes its place, so an empty
        // expected list proves that the reader clears what it was given.
        QStringList recent{"/old.spw"};
        EXPECT_EQ(ReadPreferencesText(in, settings, recent), 0);
        EXPECT_EQ(recent, c.recent);
    }
}

TEST(ShellPreferencesFile, ThePathJoinsHomeAndTheFileName)
{
    // A null byte array stands for HOME not set and an empty one for HOME set to nothing; both
    // give an empty path. A slash at the end of the home is not doubled.
    const struct {
        QByteArray home;
        QString path;
    } cases[] = {
        {"/home/ann", "/home/ann/.didevodsetuprc"},
        {"/home/ann/", "/home/ann/.didevodsetuprc"},
        {"", ""},
        {QByteArray(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home.isNull() ? "unset" : c.home.toStdString());
        // The object lives for one pass of the loop, so the path has to be asked for inside it.
        const ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(PreferencesFilePath(), c.path);
    }
}

// The window's preferences write the file byte for byte and read back what
// they wrote.
TEST(ShellPreferencesFile, TheWindowWritesTheListingAndReadsItBack)
{
    ShellWindow shell;
    PreferencesDialogImpl& preferences = shell.window->GetPreferencesDialog();
    shell.window->FileMenu().RecentWorkspaces() = {QStringLiteral("/data/shots/run1.spw")};
    ASSERT_EQ(preferences.WritePreferencesFile(), std::error_code());
    EXPECT_EQ(shell.Home().PreferencesText(), ReadFileText(PreferencesFixture("default.didevodsetuprc")));
    const fs::path home = shell.Home().Path();
    // A backslash is an ordinary character in POSIX file names. A path joined with one would put
    // the file beside the home directory, as with a home /tmp/h and a file /tmp/h\.didevodsetuprc.
    EXPECT_FALSE(fs::exists(home.parent_path() / (home.filename().string() + "\\.didevodsetuprc")));

    const std::string changed = PreferencesFileText(ChangedSettings(), RecentShots(3)).toStdString();
    WriteFileText(shell.Home().PreferencesFile(), changed);
    ASSERT_EQ(preferences.ReadPreferencesFile(), 0);
    EXPECT_EQ(preferences.Settings(), ChangedSettings());
    EXPECT_EQ(shell.window->FileMenu().RecentWorkspaces(), RecentShots(3));
    // With the file placed by the test removed, the comparison below can succeed only on what the
    // window itself wrote.
    fs::remove(shell.Home().PreferencesFile());
    ASSERT_EQ(preferences.WritePreferencesFile(), std::error_code());
    EXPECT_EQ(shell.Home().PreferencesText(), changed);
    EXPECT_TRUE(shell.dialogs.messages.empty());
}

// A read that succeeds puts the data directories in force, also from a file
// that holds no settings; a file of an unknown kind changes nothing.
TEST(ShellPreferencesFile, AReadAppliesTheDataDirectoriesUnlessRefused)
{
    ShellWindow shell;
    PreferencesDialogImpl& preferences = shell.window->GetPreferencesDialog();
    // This first read gives the dialog a user directory to apply. Without it, the file with no
    // settings would have nothing to put in force in the loop below.
    PreferenceSettings settings;
    settings.useUserAtomicDataDir = 1;
    settings.userAtomicDataDir = QStringLiteral("/opt/atomic");
    WriteFileText(shell.Home().PreferencesFile(), PreferencesFileText(settings, {}).toStdString());
    ASSERT_EQ(preferences.ReadPreferencesFile(), 0);
    const struct {
        const char* text;
        int result;
        int location;
    } cases[] = {{"Format: 0\n", 0, 1}, {"Frmat: 1\n", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFileText(shell.Home().PreferencesFile(), c.text);
        AtomicDataRunParams& atomicData = shell.Params().atomicData;
        // Cleared before each read, so that location 1 and the directory can only come from the
        // read. The refused file must leave both as they are set here, while the dialog keeps its
        // settings in both cases.
        atomicData.dataDirLocation = 0;
        atomicData.userDataDir.clear();
        EXPECT_EQ(preferences.ReadPreferencesFile(), c.result);
        EXPECT_EQ(preferences.Settings(), settings);
        EXPECT_EQ(atomicData.dataDirLocation, c.location);
        EXPECT_EQ(atomicData.userDataDir, c.location == 1 ? QStringLiteral("/opt/atomic") : QString());
    }
}

// Without a home directory nothing is read or written, in the current
// directory least of all; the settings last as long as the application.
TEST(ShellPreferencesFile, WithoutAHomeNoFileIsReadOrWritten)
{
    ShellWindow shell;
    PreferencesDialogImpl& preferences = shell.window->GetPreferencesDialog();
    // An empty directory becomes the current one, so a file written under a relative name would
    // show up in the is_empty check.
    TempDir current;
    const QString startDir = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(current.path().string()));
    for (const QByteArray& home : {QByteArray(), QByteArray("")}) {
        SCOPED_TRACE(home.isNull() ? "unset" : "empty");
        const ScopedEnvironment unset("HOME", home);
        preferences.SetLastAccessedDirectory(QStringLiteral("/data/kept"));
        EXPECT_EQ(preferences.WritePreferencesFile(), std::error_code());
        EXPECT_EQ(preferences.ReadPreferencesFile(), 0);
        EXPECT_EQ(preferences.GetLastAccessedDirectory(), QStringLiteral("/data/kept"));
        EXPECT_TRUE(fs::is_empty(current.path()));
    }
    // The checks in the loop do not end the test when they fail, so the old directory is restored
    // before the temporary one goes out of scope.
    QDir::setCurrent(startDir);
    EXPECT_TRUE(shell.dialogs.messages.empty());
}

// Makes writes fail while the object lives: the directory made read-only,
// which keeps its files as they are from the superuser too, or a limit on
// the size of files.
class FailingWrites {
public:
    // Selects what the constructor changes and the destructor puts back; the two must branch
    // alike.
    enum class Cause { ReadOnlyDirectory, FileSizeLimit };

    FailingWrites(const fs::path& directory, Cause cause) : directory_(directory), cause_(cause)
    {
        if (cause_ == Cause::ReadOnlyDirectory) {
            // Reading and searching stay allowed, so the earlier file can still be opened and
            // listed. Without write permission, entries can be neither created, renamed nor
            // removed.
            fs::permissions(directory_, fs::perms::owner_read | fs::perms::owner_exec);
            return;
        }
        getrlimit(RLIMIT_FSIZE, &previous_);
        // By default SIGXFSZ ends the process. Ignored, it lets a write past the limit fail with
        // an error code instead, so this must come before the limit is lowered.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        // Only the soft limit drops, to 16 bytes. The hard limit stays, because an ordinary
        // process may raise its soft limit again up to the hard one, as the destructor does.
        limit.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FailingWrites()
    {
        if (cause_ == Cause::ReadOnlyDirectory) {
            // Write permission has to return before the entries of the directory can be deleted.
            fs::permissions(directory_, fs::perms::owner_all);
            return;
        }
        // The reverse of the constructor's order: the limit is lifted while the signal is still
        // ignored.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would undo the change a second time, and too early if it died first.
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    fs::path directory_;
    Cause cause_;
    // Filled and used only for the file size limit; the read-only case leaves both saved values at
    // their initial state.
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// A set, because directory iteration has no fixed order. Subdirectories are listed by name but not
// entered.
std::set<std::string> EntryNames(const fs::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ShellPreferencesFile, AFailedWriteWarnsWithTheSystemsReasonAndKeepsTheEarlierFile)
{
    struct Case {
        FailingWrites::Cause cause;
        std::errc reason;
        const char* message;  // the system's reason, and what became of the file when it was opened
    };
    const Case cases[] = {
        {FailingWrites::Cause::ReadOnlyDirectory, std::errc::permission_denied, "Permission denied"},
        {FailingWrites::Cause::FileSizeLimit, std::errc::file_too_large,
         "File too large. The file keeps its old content."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ShellWindow shell;
        PreferencesDialogImpl& preferences = shell.window->GetPreferencesDialog();
        const std::string earlier = shell.Home().PreferencesText();
        // The failing write needs an earlier file to preserve; with none there, the comparison at
        // the end would prove nothing.
        ASSERT_FALSE(earlier.empty());
        const std::set<std::string> entriesBefore = EntryNames(shell.Home().Path());
        // Makes the new content differ from the earlier one, so an unchanged file cannot be the
        // outcome of a successful write.
        shell.window->FileMenu().RecentWorkspaces() = RecentShots(3);
        std::error_code failure;
        {
            // The size limit holds for the whole process, so the scope covers the one write and
            // ends before the checks run.
            const FailingWrites failing(shell.Home().Path(), c.cause);
            failure = preferences.WritePreferencesFile();
        }
        EXPECT_EQ(failure, c.reason);
        const QString path = QString::fromStdString(shell.Home().PreferencesFile().string());
        EXPECT_EQ(shell.dialogs.Texts(), std::vector<QString>{"Unable to write the preferences file " + path + "\n" +
                                                              QString::fromUtf8(c.message)});
        EXPECT_EQ(shell.Home().PreferencesText(), earlier);
        EXPECT_EQ(EntryNames(shell.Home().Path()), entriesBefore) << "no temporary file is left";
    }
}

// Preferences kept by a dotfile manager: the home's name is a link to a
// link to the file in its store, which the window writes, keeping both links.
TEST(ShellPreferencesFile, TheFileAtTheEndOfAChainOfLinksIsWrittenAndTheLinksStay)
{
    ShellWindow shell;
    PreferencesDialogImpl& preferences = shell.window->GetPreferencesDialog();
    const fs::path home = shell.Home().Path();
    const fs::path stored = home / "store" / "didevodsetuprc";
    WriteFileText(stored, shell.Home().PreferencesText());
    fs::create_directory(home / "dotfiles");
    fs::create_symlink(stored, home / "dotfiles" / "didevodsetuprc");
    // A link cannot be created under a name that exists, so the plain file makes way once its text
    // is in the store.
    fs::remove(shell.Home().PreferencesFile());
    // A relative target is resolved from the directory that holds the link, here the home, and not
    // from the current directory. The second link has the full path, so both kinds are followed.
    fs::create_symlink("dotfiles/didevodsetuprc", shell.Home().PreferencesFile());
    shell.window->FileMenu().RecentWorkspaces() = RecentShots(3);

    ASSERT_EQ(preferences.WritePreferencesFile(), std::error_code());
    EXPECT_EQ(ReadFileText(stored), PreferencesFileText(preferences.Settings(), RecentShots(3)).toStdString());
    // read_symlink throws for anything but a link, so a writer that replaced a link with a plain
    // file would fail here even with the right content in it.
    EXPECT_EQ(fs::read_symlink(shell.Home().PreferencesFile()), "dotfiles/didevodsetuprc");
    EXPECT_EQ(fs::read_symlink(home / "dotfiles" / "didevodsetuprc"), stored);
    EXPECT_TRUE(shell.dialogs.messages.empty());
}

}  // namespace
