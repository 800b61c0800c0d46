#include "app/file_menu.h"
#include "app/preferences_dialog_impl.h"
#include "tests/app/shell_support.h"
#include "tests/support/file_text.h"
#include "tests/support/qt_path.h"
#include "tests/support/temp_dir.h"
#include "workspace/workspace_data.h"

#include <QKeySequence>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::test::CloseInEventLoop;
using didevod::test::kRunActive;
using didevod::test::ReadFileText;
using didevod::test::ShellWindow;
using didevod::test::TempDir;
using didevod::test::WriteFileText;
using Log = std::vector<std::string>;

const QString kSaveQuestion = QStringLiteral("Save Workspace File ?");

using didevod::test::Q;

QStringList MenuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Both workspace choosers share their name and filter.
void ExpectWorkspaceChooser(const ChooserRequest& request, ChooserKind kind, const char* caption,
                            const QString& startDirectory)
{
    EXPECT_EQ(request.kind, kind);
    EXPECT_EQ(request.caption, QString::fromLatin1(caption));
    EXPECT_EQ(request.objectName, QStringLiteral("wksp filepath"));
    EXPECT_EQ(request.filter, QStringLiteral("Workspace (*.spw);;All files (*)"));
    EXPECT_EQ(request.startDirectory, startDirectory);
}

// Copies of the example single-cell workspace in a directory of their own,
// and the set-up window of a configured user.
class ShellFileMenu : public testing::Test {
protected:
    // A fresh copy of the example under `name`; its absolute path.
    QString Workspace(const std::string& name) const
    {
        const fs::path path = ws.path() / name;
        fs::copy_file(fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "single_cell_lte.spw", path,
                      fs::copy_options::overwrite_existing);
        return Q(path);
    }

    // A new window that opens `workspace` at start. The window before goes
    // first, with the environment it set.
    void Restart(const QString& workspace)
    {
        shell.reset();
        shell = std::make_unique<ShellWindow>(workspace.toStdString());
    }

    MWFileMenu& FileMenu() const { return shell->window->FileMenu(); }
    QStringList& Recent() const { return FileMenu().RecentWorkspaces(); }

    TempDir ws;
    std::unique_ptr<ShellWindow> shell = std::make_unique<ShellWindow>();
};

TEST_F(ShellFileMenu, TheMenuListsItsItemsWithTheirKeys)
{
    QMenu* menu = shell->Menu(QStringLiteral("&File"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(*menu), (QStringList{"&New...", "&Open Workspace...", "-", "&Save Workspace...", "Save &As...",
                                             "-", "Recent Wo&rkspaces", "-", "E&xit"}));
    const struct {
        const char* item;
        QKeySequence keys;
        bool icon;
    } items[] = {
        {"&New...", QKeySequence(QStringLiteral("Ctrl+N")), false},
        {"&Open Workspace...", QKeySequence(QStringLiteral("Ctrl+O")), true},
        {"&Save Workspace...", QKeySequence(QStringLiteral("Ctrl+S")), true},
        {"Save &As...", QKeySequence(), false},
        {"E&xit", QKeySequence(), false},
    };
    for (const auto& item : items) {
        const QAction* action = shell->MenuItem(QStringLiteral("&File"), QString::fromLatin1(item.item));
        ASSERT_NE(action, nullptr) << item.item;
        EXPECT_EQ(action->shortcut(), item.keys) << item.item;
        EXPECT_EQ(!action->icon().isNull(), item.icon) << item.item;
    }
    EXPECT_NE(shell->MenuItem(QStringLiteral("&File"), QStringLiteral("Recent Wo&rkspaces"))->menu(), nullptr);
}

// Opens and saves against a starting list: the list afterwards.
TEST_F(ShellFileMenu, OpeningAndSavingKeepTheRecentList)
{
    const QString a = Workspace("a.spw");
    const QString b = Workspace("b.spw");
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten.append(QStringLiteral("/old/w%1.spw").arg(i));
    QStringList tenWithA = ten;
    tenWithA[4] = a;
    const auto open = [this](const QString& path) { EXPECT_EQ(FileMenu().LoadWorkspace(path), 0); };
    const auto saveAs = [this](const QString& path) {
        shell->dialogs.WillChoose(path);
        shell->dialogs.WillAnswer(QStringLiteral("Yes"));  // both copies exist already
        EXPECT_EQ(FileMenu().SaveWorkspaceFileAs(), 0);
    };
    const struct {
        const char* name;
        QStringList start;
        std::vector<std::function<void()>> steps;
        QStringList expected;
    } cases[] = {
        {"the same file twice", {}, {[&] { open(a); }, [&] { open(a); }}, {a}},
        {"an eleventh file", ten, {[&] { open(a); }}, QStringList{a} + ten.mid(0, 9)},
        {"an entry of a full list", tenWithA, {[&] { open(a); }},
         QStringList{a} + ten.mid(0, 4) + ten.mid(5, 4)},
        {"save as, then open the first again", {}, {[&] { open(a); }, [&] { saveAs(b); }, [&] { open(a); }},
         {a, b}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recent() = c.start;
        for (const auto& step : c.steps)
            step();
        EXPECT_EQ(Recent(), c.expected);
        EXPECT_TRUE(shell->dialogs.ScriptUsedUp());
    }
}

// The submenu lists the paths in order as it opens; a missing file is
// reported and stays listed, a present one is opened.
TEST_F(ShellFileMenu, TheRecentItemsOpenWhatStillExists)
{
    const QString a = Workspace("a.spw");
    const QString missing = Q(ws.path() / "gone.spw");
    Recent() = {missing, a};
    QMenu* submenu = shell->MenuItem(QStringLiteral("&File"), QStringLiteral("Recent Wo&rkspaces"))->menu();
    emit submenu->aboutToShow();
    EXPECT_EQ(MenuTexts(*submenu), (QStringList{missing, a}));

    submenu->actions().at(0)->trigger();
    EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{"The workspace could not be found."});
    EXPECT_EQ(Recent(), (QStringList{missing, a}));
    EXPECT_EQ(shell->window->GetWorkspaceName(), QString());

    submenu->actions().at(1)->trigger();
    EXPECT_EQ(shell->window->GetWorkspaceName(), QStringLiteral("a.spw"));
    EXPECT_EQ(Recent(), (QStringList{a, missing}));
    emit submenu->aboutToShow();
    EXPECT_EQ(MenuTexts(*submenu), (QStringList{a, missing}));
}

// Open starts where the preferences say, names the window after the file,
// shows the Simulation Type page without committing the page shown, and puts
// the preferences' data directories in force.
TEST_F(ShellFileMenu, OpenTakesTheFileAndThePreferencesDataDirectories)
{
    const QString a = Workspace("a.spw");
    PreferenceSettings settings;
    settings.lastAccessedDir = QStringLiteral("/last");
    settings.userWorkspaceDir = QStringLiteral("/mine");
    settings.useUserAtomicDataDir = 1;
    settings.userAtomicDataDir = QStringLiteral("/prefs/atomic");
    settings.useUserRuroredizDir = 1;
    settings.userRuroredizDir = QStringLiteral("/prefs/tables");
    for (const int useDefault : {1, 0}) {
        SCOPED_TRACE(useDefault);
        settings.useDefaultWorkspaceDir = useDefault;
        WriteFileText(shell->Home().PreferencesFile(), PreferencesFileText(settings, {}).toStdString());
        ASSERT_EQ(shell->window->GetPreferencesDialog().ReadPreferencesFile(), 0);
        shell->Host().OnGeometryBtn();
        shell->window->KeepWorkspaceAsSaved();
        shell->log.clear();
        shell->dialogs.choosers.clear();
        shell->dialogs.WillChoose(a);

        shell->MenuItem(QStringLiteral("&File"), QStringLiteral("&Open Workspace..."))->trigger();

        ASSERT_EQ(shell->dialogs.choosers.size(), 1u);
        ExpectWorkspaceChooser(shell->dialogs.choosers[0], ChooserKind::OpenFile, "Open Workspace File",
                               useDefault == 1 ? QStringLiteral("/last") : QStringLiteral("/mine"));
        EXPECT_EQ(shell->window->windowTitle(), QStringLiteral("DIDEVOD:  a.spw"));
        EXPECT_EQ(shell->window->GetWorkspaceDir(), Q(ws.path()));
        EXPECT_EQ(shell->log, (Log{"1 store 0", "0 show"})) << "the page shown is stored before the question";
        EXPECT_EQ(shell->Host().CurrentPage(), &shell->Page(SetupPageId::SimType));
        EXPECT_EQ(shell->ButtonsOn(), QStringList{"Simulation Type"});
        const WorkspaceRunParams& params = shell->Params();
        EXPECT_EQ(params.atomicData.dataDirLocation, 1);
        EXPECT_EQ(params.atomicData.userDataDir, QStringLiteral("/prefs/atomic"));
        EXPECT_EQ(params.materials.opacityDirLocation, 1);
        EXPECT_EQ(params.materials.userOpacityDir, QStringLiteral("/prefs/tables"));
        EXPECT_EQ(shell->window->GetPreferencesDialog().GetLastAccessedDirectory(), Q(ws.path()));
        EXPECT_TRUE(shell->dialogs.messages.empty());
        settings.lastAccessedDir = QStringLiteral("/last");
    }
}

TEST_F(ShellFileMenu, AnOldStyleOrUnreadableFileChangesNothing)
{
    const QString a = Workspace("a.spw");
    ASSERT_EQ(FileMenu().LoadWorkspace(a), 0);
    WriteFileText(ws.path() / "old.spw", "{ configuration\n  name = run\n}\n");
    shell->dialogs.messages.clear();
    EXPECT_EQ(FileMenu().LoadWorkspace(Q(ws.path() / "old.spw")), 11);
    EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{"Old style workspaces are no longer supported."});
    EXPECT_NE(FileMenu().LoadWorkspace(Q(ws.path() / "absent.spw")), 0);
    EXPECT_EQ(shell->window->windowTitle(), QStringLiteral("DIDEVOD:  a.spw"));
    EXPECT_EQ(Recent(), QStringList{a});
}

TEST_F(ShellFileMenu, AWorkspaceNamedAtStartIsOpened)
{
    const QString a = Workspace("a.spw");
    Restart(a);
    EXPECT_EQ(shell->window->windowTitle(), QStringLiteral("DIDEVOD:  a.spw"));
    EXPECT_EQ(Recent(), QStringList{a});
    EXPECT_EQ(shell->log, Log{"0 show"});
    EXPECT_TRUE(shell->dialogs.messages.empty());
}

// The name chosen gets the extension unless it ends in ".spw" or ".SPW".
TEST_F(ShellFileMenu, SaveAsNamesTheFileWithItsExtension)
{
    ASSERT_EQ(FileMenu().LoadWorkspace(Workspace("a.spw")), 0);
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"result", "result.spw"}, {"result.SPW", "result.SPW"}, {"result.Spw", "result.Spw.spw"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        shell->dialogs.choosers.clear();
        shell->dialogs.WillChoose(Q(ws.path() / c.chosen));
        const QString startDir = Q(ws.path()) + "/" + shell->window->GetWorkspaceName();
        EXPECT_EQ(FileMenu().SaveWorkspaceFileAs(), 0);
        EXPECT_TRUE(ReadFileText(ws.path() / c.written).starts_with("Workspace Format ID  = 1\n"));
        EXPECT_EQ(shell->window->GetWorkspaceName(), QString::fromLatin1(c.written));
        EXPECT_EQ(Recent().value(0), Q(ws.path() / c.written));
        ASSERT_EQ(shell->dialogs.choosers.size(), 1u);
        ExpectWorkspaceChooser(shell->dialogs.choosers[0], ChooserKind::SaveFile, "Save Workspace To File", startDir);
    }
    EXPECT_TRUE(shell->dialogs.messages.empty());
    EXPECT_FALSE(fs::exists(ws.path() / "result")) << "no file without the extension";
}

// An existing target is asked about once; No writes nothing.
TEST_F(ShellFileMenu, SaveAsAsksBeforeItOverwrites)
{
    ASSERT_EQ(FileMenu().LoadWorkspace(Workspace("a.spw")), 0);
    WriteFileText(ws.path() / "b.spw", "mine");
    const QString b = Q(ws.path() / "b.spw");
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        shell->dialogs.messages.clear();
        shell->dialogs.WillChoose(Q(ws.path() / "b"));
        shell->dialogs.WillAnswer(QString::fromLatin1(answer));
        shell->EditWorkspace();
        const int result = FileMenu().SaveWorkspaceFileAs();
        ASSERT_EQ(shell->dialogs.messages.size(), 1u);
        const MessageRequest& question = shell->dialogs.messages[0];
        EXPECT_EQ(question.caption, QStringLiteral("Overwrite existing file?"));
        EXPECT_EQ(question.text,
                  "The file '" + b + "' already exists.    \n\nWould you like to overwrite it?");
        EXPECT_EQ(question.buttons, (QStringList{"Yes", "No"}));
        const bool yes = std::string(answer) == "Yes";
        EXPECT_EQ(result, yes ? 0 : 1);
        EXPECT_EQ(ReadFileText(ws.path() / "b.spw") == "mine", !yes);
        EXPECT_EQ(shell->window->GetWorkspaceName(), yes ? QStringLiteral("b.spw") : QStringLiteral("a.spw"));
        EXPECT_EQ(shell->window->IsWorkspaceModified(), !yes) << "only a written workspace is unmodified";
    }
    shell->dialogs.WillChoose(QString());
    EXPECT_EQ(FileMenu().SaveWorkspaceFileAs(), 1) << "a cancelled chooser";
}

// Save writes the file of the workspace, or behaves as Save As when there
// is none (any more); what it wrote is no longer modified.
TEST_F(ShellFileMenu, SaveWritesTheWorkspacesOwnFile)
{
    const QString a = Workspace("a.spw");
    ASSERT_EQ(FileMenu().LoadWorkspace(a), 0);
    shell->EditWorkspace();
    WriteFileText(ws.path() / "a.spw", "stale");
    shell->window->findChild<QToolButton*>(QStringLiteral("save file"))->click();
    EXPECT_NE(ReadFileText(ws.path() / "a.spw"), "stale");
    EXPECT_TRUE(shell->dialogs.choosers.empty());
    EXPECT_FALSE(shell->window->IsWorkspaceModified()) << "what is saved needs no question on leaving";

    fs::remove(ws.path() / "a.spw");
    shell->dialogs.WillChoose(Q(ws.path() / "c"));
    EXPECT_EQ(FileMenu().SaveWorkspaceFile(), 0);
    EXPECT_EQ(shell->dialogs.choosers.size(), 1u);
    EXPECT_TRUE(fs::exists(ws.path() / "c.spw"));

    shell->Page(SetupPageId::SimType).storeResult = 2;
    shell->log.clear();
    EXPECT_EQ(FileMenu().SaveWorkspaceFile(), 2) << "the page shown has errors";
    EXPECT_EQ(shell->log, Log{"0 store 0"});
    EXPECT_TRUE(shell->dialogs.messages.empty());
}

// New, Open and Exit against a modified workspace and the answer to the
// save question. The workspace a.spw is open; its file reads "stale" until
// saved. A page shown that cannot be stored holds edits the workspace lacks.
TEST_F(ShellFileMenu, TheSaveQuestionGuardsEveryWayOut)
{
    enum class Way { New, Open, Exit };
    const struct {
        const char* name;
        Way way;
        bool modified;
        const char* answer;  // null: no question
        int pageErrors;
        bool saved;
        bool goesOn;
    } cases[] = {
        {"new, unmodified", Way::New, false, nullptr, 0, false, true},
        {"new, cancel", Way::New, true, "Cancel", 0, false, false},
        {"new, no", Way::New, true, "No", 0, false, true},
        {"new, yes", Way::New, true, "Yes", 0, true, true},
        {"new, yes, failing save", Way::New, true, "Yes", 1, false, false},
        {"open, unmodified", Way::Open, false, nullptr, 0, false, true},
        {"open, cancel", Way::Open, true, "Cancel", 0, false, false},
        {"open, closed box", Way::Open, true, "<Escape>", 0, false, false},
        {"open, no", Way::Open, true, "No", 0, false, true},
        {"open, yes", Way::Open, true, "Yes", 0, true, true},
        {"exit, unmodified", Way::Exit, false, nullptr, 0, false, true},
        {"exit, page with errors, no", Way::Exit, false, "No", 2, false, true},
        {"open, page with errors, cancel", Way::Open, false, "Cancel", 2, false, false},
        {"exit, cancel", Way::Exit, true, "Cancel", 0, false, false},
        {"exit, no", Way::Exit, true, "No", 0, false, true},
        {"exit, yes", Way::Exit, true, "Yes", 0, true, true},
        {"exit, yes, failing save", Way::Exit, true, "Yes", 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(Workspace("a.spw"));
        TSMainWindow& window = *shell->window;
        WriteFileText(ws.path() / "a.spw", "stale");
        fs::remove(shell->Home().PreferencesFile());
        if (c.modified)
            shell->EditWorkspace();
        shell->Page(SetupPageId::SimType).storeResult = c.pageErrors;
        if (c.answer != nullptr)
            shell->dialogs.WillAnswer(QString::fromLatin1(c.answer));
        if (c.way == Way::Open && c.goesOn)
            shell->dialogs.WillChoose(QString());

        bool wentOn = false;
        switch (c.way) {
        case Way::New:
            FileMenu().NewWorkspace();
            wentOn = window.GetWorkspaceName().isEmpty();
            break;
        case Way::Open:
            FileMenu().OpenWorkspace();
            wentOn = !shell->dialogs.choosers.empty();
            break;
        case Way::Exit:
            wentOn = CloseInEventLoop(window) == 0;
            break;
        }

        EXPECT_EQ(wentOn, c.goesOn);
        EXPECT_EQ(ReadFileText(ws.path() / "a.spw") != "stale", c.saved);
        std::vector<QString> questions;
        if (c.answer != nullptr) {
            questions.push_back(kSaveQuestion);
            const MessageRequest& question = shell->dialogs.messages.at(0);
            EXPECT_EQ(question.caption, QStringLiteral("DIDEVOD"));
            EXPECT_EQ(question.buttons, (QStringList{"Yes", "No", "Cancel"}));
            EXPECT_EQ(question.defaultButton, 0);
            EXPECT_EQ(question.icon, MessageIcon::Information);
        }
        EXPECT_EQ(shell->dialogs.Texts(), questions);
        EXPECT_TRUE(shell->dialogs.ScriptUsedUp());
        if (c.way == Way::Exit) {
            EXPECT_TRUE(fs::exists(shell->Home().PreferencesFile())) << "leaving writes the preferences first";
        }
    }
}

// The recent list of a session survives a new workspace, which reads the
// preferences file again, and a Save As made on the way out.
TEST_F(ShellFileMenu, TheRecentListSurvivesNewAndASaveAsOnExit)
{
    const QString a = Workspace("a.spw");
    ASSERT_EQ(FileMenu().LoadWorkspace(a), 0);
    FileMenu().NewWorkspace();
    EXPECT_EQ(Recent(), QStringList{a});
    EXPECT_EQ(shell->window->windowTitle(), QStringLiteral("DIDEVOD"));

    shell->EditWorkspace();
    shell->dialogs.WillAnswer(QStringLiteral("Yes"));
    shell->dialogs.WillChoose(Q(ws.path() / "b"));
    ASSERT_EQ(CloseInEventLoop(*shell->window), 0);
    const QString b = Q(ws.path() / "b.spw");
    EXPECT_EQ(shell->Home().PreferencesText(), PreferencesFileText(PreferenceSettings(), {b, a}).toStdString());
}

// While a run is active the workspace can be saved but not replaced, and
// the application does not quit.
TEST_F(ShellFileMenu, ARunningSimulationKeepsTheWorkspace)
{
    const QString a = QString::fromStdString(didevod::test::CopyExample(ws.path(), "single_cell_lte.spw"));
    Recent() = {a};
    ASSERT_EQ(FileMenu().LoadWorkspace(a), 0);
    const didevod::test::HeldRun run(*shell);
    ASSERT_TRUE(shell->window->IsRunActive());
    shell->EditWorkspace();

    const std::vector<std::function<void()>> refused = {
        [&] { FileMenu().NewWorkspace(); },
        [&] { FileMenu().OpenWorkspace(); },
        [&] { FileMenu().GetWorkspaceToOpen(0); },
        [&] { FileMenu().ExitApp(); },
        [&] { EXPECT_EQ(CloseInEventLoop(*shell->window), 7); },
    };
    for (const auto& attempt : refused) {
        shell->dialogs.messages.clear();
        attempt();
        EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{kRunActive});
    }
    EXPECT_EQ(shell->window->GetWorkspaceName(), QStringLiteral("single_cell_lte.spw"));
    EXPECT_TRUE(shell->window->isVisible());

    shell->dialogs.messages.clear();
    WriteFileText(ws.path() / "single_cell_lte.spw", "stale");
    EXPECT_EQ(FileMenu().SaveWorkspaceFile(), 0);
    EXPECT_TRUE(ReadFileText(ws.path() / "single_cell_lte.spw").starts_with("Workspace Format ID  = 1\n"));
    shell->dialogs.WillChoose(Q(ws.path() / "b"));
    EXPECT_EQ(FileMenu().SaveWorkspaceFileAs(), 0);
    EXPECT_TRUE(fs::exists(ws.path() / "b.spw"));
    EXPECT_TRUE(shell->dialogs.messages.empty());
}

}  // namespace
