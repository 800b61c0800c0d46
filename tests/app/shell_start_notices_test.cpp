/*
 * Checks what the user is told at start-up about unset environment variables, default directories
 * and an unusable preferences file. The two table tests set the environment for one pass of a loop
 * and compare the text functions' results with expected strings. The other two build a whole
 * ShellWindow and read the messages its scripted dialogs have recorded by the time the constructor
 * returns. The environment or the preferences file must therefore be in place before the window is
 * made.
 */
#include "app/data_directory_notices.h"
#include "tests/app/shell_support.h"
#include "tests/support/file_text.h"
#include "tests/workspace/scoped_environment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::test::ScopedEnvironment;
using didevod::test::ShellWindow;
using didevod::test::TestHome;

// Gives the path as the bytes an environment variable holds, so that it fits the QByteArray
// members of Variables.
QByteArray Encoded(const fs::path& path)
{
    return QFile::encodeName(QString::fromStdString(path.string()));
}

// Label and path go in as they are, so a caller whose path holds markup characters has to escape
// it first.
QString Found(const char* label, const QString& path)
{
    return QStringLiteral("<br><nobr>") + QString::fromLatin1(label) + path + QStringLiteral("</nobr>");
}

// Starts with a line break of its own, so it can be appended straight to a Found line and appears
// below it.
QString Missing(const char* text)
{
    return QStringLiteral("<br><nobr><span style=\"color:#ff0000\">") + QString::fromLatin1(text) +
           QStringLiteral("</span></nobr>");
}

// The three variables for one case; a null value unsets one.
struct Variables {
    // A member left out of a braced list is a null QByteArray. An empty literal gives an empty but
    // non-null one, which lets the cases tell an unset variable from one set to nothing.
    QByteArray atomicData;
    QByteArray tables;
    QByteArray tool;
};

// Must be a named local: a temporary would be gone before the text function is called.
class ScopedVariables {
public:
    explicit ScopedVariables(const Variables& v)
        : atomicData_("VUV_ZOZEVUDATA_DIR", v.atomicData), tables_("VUV_KOLMENDATA_DIR", v.tables),
          tool_("VUV_QNK_DIR", v.tool)
    {
    }

private:
    ScopedEnvironment atomicData_;
    ScopedEnvironment tables_;
    ScopedEnvironment tool_;
};

// A notice's text for the environment of a case.
struct NoticeCase {
    const char* name;
    Variables variables;
    // Handed to the text function under test; with true the tool is left out of its text.
    bool batch;
    QString text;
};

TEST(ShellStartNotices, MissingVariablesAreListedInTheirOrder)
{
    const QString head = QStringLiteral("The following environment variables have not been set:\n\n");
    const QString atomic = QStringLiteral("VUV_ZOZEVUDATA_DIR (for the DCA atomic data)\n");
    const QString tables = QStringLiteral("VUV_KOLMENDATA_DIR (for Rurorediz data)\n");
    const QString tool = QStringLiteral("VUV_QNK_DIR (for Quenrik)\n");
    // An expected text is the head plus the lines of the unset variables. With the first and third
    // empty and the second "/t" that gives head + atomic + tool; with nothing to list the head
    // goes too.
    const NoticeCase cases[] = {
        {"all set", {"/a", "/t", "/q"}, false, ""},
        {"all unset", {}, false, head + atomic + tables + tool},
        {"empty counts as unset", {"", "/t", ""}, false, head + atomic + tool},
        {"batch leaves out the tool", {}, true, head + atomic + tables},
        {"batch with the data named", {"/a", "/t", QByteArray()}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the call, because the function is given no more than the batch flag and has
        // to find the values in the environment.
        const ScopedVariables variables(c.variables);
        EXPECT_EQ(MissingEnvironmentText(c.batch), c.text);
    }
}

// The first start lists what the environment names, with a red note for
// what is not there; paths are shown as text, never as markup.
TEST(ShellStartNotices, DefaultDirectoriesAreListedWithWhatIsMissing)
{
    const didevod::test::TempDir dir;
    const fs::path atomic = dir.path() / "atomic";
    // The angle brackets make the raw path differ from the escaped one, so a path inserted without
    // escaping fails the comparison.
    const fs::path tables = dir.path() / "tables <b>";
    fs::create_directories(atomic);
    fs::create_directories(tables);
    const fs::path tool = dir.path() / "tool";
    const fs::path toolPlain = dir.path() / "plain";
    didevod::test::WriteFileText(tool / "bin" / "Quenrik", "#!/bin/sh\n");
    // The execute permission is the difference that matters between the two tools. Both are files
    // named Quenrik, but the one with read and write permission alone is expected to be reported
    // as not found.
    fs::permissions(tool / "bin" / "Quenrik", fs::perms::owner_all);
    didevod::test::WriteFileText(toolPlain / "bin" / "Quenrik", "not a program\n");
    fs::permissions(toolPlain / "bin" / "Quenrik", fs::perms::owner_read | fs::perms::owner_write);
    // Directories are listed with a closing slash, which the path itself lacks.
    const QString at = QString::fromStdString(atomic.string()) + "/";
    const QString head = QStringLiteral("Default directories:<br>");
    const QString quenrik = QString::fromStdString((tool / "bin" / "Quenrik").string());
    const QString plain = QString::fromStdString((toolPlain / "bin" / "Quenrik").string());
    // A variable that is unset adds no line, and with none set there is no head either. The tool
    // is looked for as bin/Quenrik below its directory. For "tool/.." the expected path is
    // bin/Quenrik directly in the temporary directory, so the dots are resolved before the path is
    // shown.
    const NoticeCase cases[] = {
        {"nothing named", {}, false, ""},
        {"all found", {Encoded(atomic), Encoded(tables), Encoded(tool)}, false,
         head + Found("ZOZEVU directory:    ", at) +
             Found("RUROREDIZ directory: ", QString::fromStdString(tables.string()).toHtmlEscaped() + "/") +
             Found("Quenrik:  ", quenrik)},
        {"none there", {"/nope", "/none", "/nowhere"}, false,
         head + Found("ZOZEVU directory:    ", "/nope/") + Missing("The ZOZEVU directory cannot be found") +
             Found("RUROREDIZ directory: ", "/none/") + Missing("The RUROREDIZ directory cannot be found") +
             Found("Quenrik:  ", "/nowhere/bin/Quenrik") + Missing("Quenrik cannot be found")},
        {"a tool that is no program", {QByteArray(), QByteArray(), Encoded(toolPlain)}, false,
         head + Found("Quenrik:  ", plain) + Missing("Quenrik cannot be found")},
        {"a directory where the tool should be", {QByteArray(), QByteArray(), Encoded(dir.path() / "tool" / "..")},
         false, head + Found("Quenrik:  ", QString::fromStdString(dir.path().string()) + "/bin/Quenrik") +
                    Missing("Quenrik cannot be found")},
        {"batch leaves out the tool", {Encoded(atomic), QByteArray(), Encoded(tool)}, true,
         head + Found("ZOZEVU directory:    ", at)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariables variables(c.variables);
        EXPECT_EQ(DefaultDirectoriesText(c.batch), c.text);
    }
}

// Interactively, without a preferences file: the missing variables, then
// the directories found, each in a box of its own.
TEST(ShellStartNotices, TheFirstStartTellsWhatItFound)
{
    // Declared before the window, which keeps a reference to it, and so destroyed after it.
    const TestHome home;
    // One variable names a directory that does not exist and two are unset, so both boxes have
    // something to say.
    const ScopedVariables variables({"/nope", QByteArray(), QByteArray()});
    ShellWindow shell(home);
    ASSERT_EQ(shell.dialogs.messages.size(), 2u);
    const MessageRequest& warning = shell.dialogs.messages[0];
    EXPECT_EQ(warning.caption, QStringLiteral("DIDEVOD Warning"));
    // The box's text ends without the line break that closes the last line of
    // MissingEnvironmentText.
    EXPECT_EQ(warning.text, QStringLiteral("The following environment variables have not been set:\n\n"
                                           "VUV_KOLMENDATA_DIR (for Rurorediz data)\n"
                                           "VUV_QNK_DIR (for Quenrik)"));
    const MessageRequest& information = shell.dialogs.messages[1];
    EXPECT_EQ(information.caption, QStringLiteral("DIDEVOD Information"));
    EXPECT_TRUE(information.richText);
    EXPECT_EQ(information.text, QStringLiteral("Default directories:<br>") + Found("ZOZEVU directory:    ", "/nope/") +
                                    Missing("The ZOZEVU directory cannot be found"));
    EXPECT_FALSE(fs::exists(home.PreferencesFile())) << "only leaving writes the file";
}

// A preferences file of an unknown kind is reported once at start-up; the
// window goes on with the initial settings.
TEST(ShellStartNotices, AnUnreadablePreferencesFileIsReported)
{
    // The third text has no sections at all and still counts as readable, so it gives no box.
    const struct {
        const char* name;
        std::string text;
        bool reported;
    } cases[] = {
        {"misspelt format line", "Frmat: 1\n[Directories]:\n", true},
        {"no directory section", "Format: 1\n[Recent Workspaces]:\n", true},
        {"a format that holds nothing", "Format: 0\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A configured user's window starts without messages, so a box counted below comes from
        // the text written over the preferences file.
        const didevod::test::ConfiguredUser user;
        didevod::test::WriteFileText(user.home.PreferencesFile(), c.text);
        ShellWindow shell(user.home);
        if (!c.reported) {
            EXPECT_TRUE(shell.dialogs.messages.empty());
            continue;
        }
        ASSERT_EQ(shell.dialogs.messages.size(), 1u);
        const MessageRequest& box = shell.dialogs.messages[0];
        EXPECT_EQ(box.caption, QStringLiteral("DIDEVOD"));
        EXPECT_EQ(box.text, QStringLiteral("Error occurred reading in Preferences file.\n\n"
                                           "Not all data from Preferences file is being used.\n\n"));
        EXPECT_EQ(box.buttons, QStringList{"OK"});
        EXPECT_EQ(box.icon, MessageIcon::Warning);
    }
}

}  // namespace
