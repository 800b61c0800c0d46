/*
 * Checks the shell's main window from start-up through mode changes, reading of the simulation
 * file, a new workspace and closing. The tests act on a ShellWindow, which holds the real window
 * together with doubles for the setup pages, the dialogs and the simulation file reader. Answers
 * for dialogs are queued before the call that asks, and the doubles record what they were asked,
 * so a test compares both the result and the request. Parameter values are set directly in the
 * workspace's run parameters and read back after the window has acted on them.
 */
#include "app/preferences_dialog_impl.h"
#include "app/simulation_params_dlg_impl.h"
#include "setup/periodic_table_selector_impl.h"
#include "tests/app/shell_support.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using didevod::test::CloseInEventLoop;
using didevod::test::ShellWindow;
using didevod::test::StubPage;

// Keeps the order of the list given, so comparing the texts also checks the order of the buttons.
QStringList Texts(const QList<QPushButton*>& buttons)
{
    QStringList texts;
    for (const QPushButton* button : buttons)
        texts.append(button->text());
    return texts;
}

// Looks at the window before anything has been clicked, as the baseline for the other tests:
// geometry, buttons, tool bar, menus and an unmodified workspace without messages.
TEST(ShellMainWindow, TheWindowAtStart)
{
    ShellWindow shell;
    TSMainWindow& window = *shell.window;
    EXPECT_EQ(window.objectName(), QStringLiteral("main window"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("DIDEVOD"));
    // The test screen is 800 pixels wide: the window, frame included, lies
    // wholly on it, as wide as it allows; its height and top stay as usual.
    const QRect available = window.screen()->availableGeometry();
    // Fatal, since the sizes below hold only for this screen; on another the failures would
    // mislead.
    ASSERT_EQ(available.width(), 800);
    EXPECT_TRUE(available.contains(window.frameGeometry()));
    EXPECT_EQ(window.frameGeometry().width(), 800);
    EXPECT_EQ(window.geometry().top(), 80);
    EXPECT_EQ(window.height(), 600);
    EXPECT_TRUE(window.isVisible());

    // The page host fills the central box, within a scroll area of its own.
    auto* hostArea = window.centralWidget()->findChild<QScrollArea*>(QStringLiteral("page host scroll area"),
                                                                     Qt::FindDirectChildrenOnly);
    ASSERT_NE(hostArea, nullptr);
    auto* host = qobject_cast<MainWindowPrimaryWidgetImpl*>(hostArea->widget());
    // The cast gives null for a widget of another class, so this line checks both the class and
    // that the window hands out the same host.
    ASSERT_EQ(host, window.PrimaryWidget());
    EXPECT_EQ(host->objectName(), QStringLiteral("Main Window Primary Widget"));
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Application Name"));
    EXPECT_EQ(host->minimumSize(), QSize(593, 508));

    const QList<QPushButton*> buttons = host->m_setupTopicsFrame->findChildren<QPushButton*>();
    EXPECT_EQ(Texts(buttons), (QStringList{"Simulation Type", "Geometry", "Plasma", "Materials", "Atomic Data",
                                           "Kinetics Model", "External Rad. Source", "Detector", "Backlighter",
                                           "Spectral Grid", "Simulation Times", "Run Simulation"}));
    // The page buttons stay down to show which page is open. Run Simulation starts an action and
    // has no page to stand for, so it alone must not be checkable.
    for (const QPushButton* button : buttons)
        EXPECT_EQ(button->isCheckable(), button != host->m_runSimButton) << button->text().toStdString();

    // One visible page, the host's current page and the one button held down have to agree; a
    // switch that updated only some of them would be caught here.
    EXPECT_EQ(shell.VisiblePages(), std::vector<SetupPageId>{SetupPageId::SimType});
    EXPECT_EQ(host->CurrentPage(), &shell.Page(SetupPageId::SimType));
    EXPECT_EQ(shell.ButtonsOn(), QStringList{"Simulation Type"});

    auto* toolBar = window.findChild<QToolBar*>(QStringLiteral("file operations"));
    ASSERT_NE(toolBar, nullptr);
    const struct {
        const char* name;
        const char* text;
    } tools[] = {{"open file", "Open Workspace"}, {"save file", "Save Workspace File"}};
    for (const auto& tool : tools) {
        auto* button = toolBar->findChild<QToolButton*>(QString::fromLatin1(tool.name));
        ASSERT_NE(button, nullptr) << tool.name;
        EXPECT_EQ(button->text(), QString::fromLatin1(tool.text));
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(tool.text));
        // A missing image resource would leave the icon empty without any other error.
        EXPECT_FALSE(button->icon().isNull());
    }

    EXPECT_TRUE(window.statusBar()->isVisible());
    QStringList menuTitles;
    for (const QAction* menu : window.menuBar()->actions())
        menuTitles.append(menu->text());
    EXPECT_EQ(menuTitles, (QStringList{"&File", "&Edit", "&View", "Sim&ulation", "&Display", "&Help"}));
    // The item is followed by a separator and nothing else at start.
    const QList<QAction*> items = shell.Menu(QStringLiteral("Sim&ulation"))->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Start..."));
    EXPECT_TRUE(items[1]->isSeparator());

    EXPECT_EQ(window.GetPeriodicTableSelector().objectName(), QStringLiteral("pts"));
    EXPECT_TRUE(window.GetPeriodicTableSelector().ElementButtonsEnabled());
    EXPECT_EQ(window.GetPreferencesDialog().objectName(), QStringLiteral("pref dlg"));
    EXPECT_FALSE(window.IsWorkspaceModified());
    EXPECT_TRUE(shell.dialogs.messages.empty());
}

TEST(ShellMainWindow, ProgressMonitorBringsUpTheRunsWindowAlsoAfterNew)
{
    ShellWindow shell;
    // Finds the window by its object name among the top-level widgets, because it has no parent to
    // search from.
    const auto progressWindow = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("progress window"))
                return widget;
        // The cast gives both returns the same type; a bare nullptr would keep the compiler from
        // deducing the lambda's result.
        return static_cast<QWidget*>(nullptr);
    };
    // The window exists before it is first asked for, and hidden: the menu item only brings it up.
    QWidget* before = progressWindow();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->isVisible());
    shell.Menu(QStringLiteral("&View"))->actions().at(0)->trigger();
    EXPECT_TRUE(before->isVisible());

    shell.window->InitData();  // File > New makes a new controller with its own window
    // Looked up again, since the earlier pointer belongs to the controller that was replaced. The
    // menu item must reach the new window without being connected afresh by the test.
    QWidget* after = progressWindow();
    ASSERT_NE(after, nullptr);
    shell.Menu(QStringLiteral("&View"))->actions().at(0)->trigger();
    EXPECT_TRUE(after->isVisible());
}

// Walks the focus chain from the first button and notes the topic buttons it meets. The result
// differs from the order of the child list: Backlighter comes before Detector, and Simulation
// Times does not appear between Spectral Grid and Run Simulation.
TEST(ShellMainWindow, TheFocusMovesDownTheButtonsAsListed)
{
    ShellWindow shell;
    MainWindowPrimaryWidgetImpl& host = shell.Host();
    const QList<QPushButton*> hostButtons = host.m_setupTopicsFrame->findChildren<QPushButton*>();
    QStringList order;
    QWidget* widget = host.m_simTypeButton;
    // The chain is a ring that also holds other widgets, so those are skipped. The walk ends after
    // eleven buttons, and the bound of 200 steps stops it if fewer than that can be reached.
    for (int steps = 0; order.size() < 11 && steps < 200; ++steps, widget = widget->nextInFocusChain()) {
        if (auto* button = qobject_cast<QPushButton*>(widget); button != nullptr && hostButtons.contains(button))
            order.append(button->text());
    }
    EXPECT_EQ(order, (QStringList{"Simulation Type", "Geometry", "Plasma", "Materials", "Atomic Data",
                                  "Kinetics Model", "External Rad. Source", "Backlighter", "Detector",
                                  "Spectral Grid", "Run Simulation"}));
}

// A name follows the program's name after a colon and two spaces, and no name leaves the program's
// name alone. The case with tags shows that the name is taken as plain text.
TEST(ShellMainWindow, TheCaptionNamesTheWorkspace)
{
    ShellWindow shell;
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {{"run1.spw", "DIDEVOD:  run1.spw"}, {"", "DIDEVOD"}, {"<b>x</b>.spw", "DIDEVOD:  <b>x</b>.spw"}};
    for (const auto& c : cases) {
        shell.window->SetWorkspaceName(QString::fromLatin1(c.name));
        EXPECT_EQ(shell.window->windowTitle(), QString::fromLatin1(c.caption)) << c.name;
    }
}

TEST(ShellMainWindow, ModesSwitchTheKindAndThePageButtons)
{
    ShellWindow shell;
    MainWindowPrimaryWidgetImpl& host = shell.Host();
    WorkspaceRunParams& params = shell.Params();
    // Values other than those the mode sets, so that the reset to orthographic and to the single
    // time index 1 can be seen.
    params.detector.projectionGeometry = 2;
    params.runTimes.hydroTimeIndices = {3, 5};

    shell.window->SetSingleCellMode();
    EXPECT_EQ(params.simType.hydroModelId, SimTypeRunParams::kSingleCell);
    EXPECT_EQ(params.detector.projectionGeometry, DetectorRunParams::kOrthographic);
    EXPECT_EQ(params.runTimes.hydroTimeIndices, std::vector<int>{1});
    // The flag tells whether the button stays usable for a single cell. Of these five only Plasma
    // does.
    const struct {
        QPushButton* button;
        bool singleCell;
    } buttons[] = {{host.m_geometryButton, false},    {host.m_plasmaPropsButton, true},
                   {host.m_extRadSourceButton, false}, {host.m_detectorButton, false},
                   {host.m_simulationTimesButton, false}};
    for (const auto& b : buttons)
        EXPECT_EQ(b.button->isEnabled(), b.singleCell) << b.button->text().toStdString();

    shell.window->SetHydroFileMode();
    EXPECT_EQ(params.simType.hydroModelId, SimTypeRunParams::kSimulationFile);
    for (const auto& b : buttons)
        EXPECT_TRUE(b.button->isEnabled()) << b.button->text().toStdString();
    // The time index is still 1 and not the earlier 3 and 5: going back to the file mode enables
    // the buttons but does not bring back what the single-cell mode replaced.
    EXPECT_EQ(params.runTimes.hydroTimeIndices, std::vector<int>{1}) << "only single-cell mode resets the times";
}

// Showing the Simulation Type page re-applies the mode of a single-cell set
// read from a workspace: what the workspace stores is what its run uses.
TEST(ShellMainWindow, SingleCellModeKeepsTheDetectorAndTimesOfASingleCellSet)
{
    ShellWindow shell;
    WorkspaceRunParams& params = shell.Params();
    // The kind is already single cell before the call, so there is no change of kind and nothing
    // may be reset. Compare a switch from the file mode, where the time indices become 1; here the
    // 2 has to stay.
    params.simType.hydroModelId = SimTypeRunParams::kSingleCell;
    params.detector.pixelCountHoriz = 1;
    params.detector.detectorWidth = 0.01;
    params.runTimes.hydroTimeIndices = {2};

    shell.window->SetSingleCellMode();
    EXPECT_EQ(params.detector.pixelCountHoriz, 1);
    EXPECT_EQ(params.detector.detectorWidth, 0.01);
    EXPECT_EQ(params.runTimes.hydroTimeIndices, std::vector<int>{2});
    // The buttons follow the mode on each call, even when the values are left alone.
    EXPECT_FALSE(shell.Host().m_detectorButton->isEnabled());
}

// The simulation file's header is read once per workspace, through the
// reader double, and only what the reader reports is taken.
TEST(ShellMainWindow, TheSimulationFileIsReadOncePerWorkspace)
{
    // The name is followed by what the workspace holds, then by what the reader double answers,
    // and last by what has to come out.
    struct Case {
        const char* name;
        int kind;
        int format;
        const char* file;
        int readerResult;
        int readerDimensions;
        int result;
        int reads;
        int dimensions;  // of the geometry afterwards
        std::vector<QString> warnings;
    };
    // A result of 0 does not mean that a file was read: a single cell and an unknown format also
    // give 0, with no read. For the LSP file the reader says 3 dimensions but 2 are taken, and a
    // count of 7 is ignored, so the geometry keeps its 1.
    const Case cases[] = {
        {"single cell", 1, 0, "", 0, 2, 0, 0, 1, {}},
        {"no file named", 0, 0, "", 0, 2, 1, 0, 1, {"No hydro file has been entered"}},
        {"unknown format", 0, 7, "plasma.exo", 0, 2, 0, 0, 1, {}},
        {"unreadable", 0, 0, "plasma.exo", 5, 2, 5, 1, 1, {"Unable to read the hydro file \nplasma.exo"}},
        {"read", 0, 0, "plasma.exo", 0, 2, 0, 1, 2, {}},
        {"LSP is two-dimensional", 0, 2, "run.lsp", 0, 3, 0, 1, 2, {}},
        {"count outside 1 to 3", 0, 0, "plasma.exo", 0, 7, 0, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, because whether the file has been read is remembered per
        // workspace.
        ShellWindow shell;
        WorkspaceRunParams& params = shell.Params();
        params.simType.hydroModelId = c.kind;
        params.simType.fileFormatId = c.format;
        params.simType.hydroFileName = QString::fromLatin1(c.file);
        // Starts at 1 so that a count of 2 taken from the reader can be told from one left
        // untouched.
        params.geometry.numDimensions = 1;
        shell.hydroFile.result = c.readerResult;
        shell.hydroFile.numDimensions = c.readerDimensions;
        // Drops what the pages logged while the window was being built, so that only the effect of
        // the read remains.
        shell.log.clear();

        EXPECT_EQ(shell.window->ReadHydroFile(false), c.result);
        EXPECT_EQ(shell.hydroFile.reads, c.reads);
        EXPECT_EQ(params.geometry.numDimensions, c.dimensions);
        EXPECT_EQ(shell.dialogs.Texts(), c.warnings);
        // Only a call that reached the reader and succeeded counts. The unreadable file reaches it
        // as well, but returns 5 and leaves the file unread.
        const bool read = c.reads == 1 && c.result == 0;
        EXPECT_EQ(shell.window->IsHydroFileRead(), read);
        // A successful read refreshes the page shown, once.
        EXPECT_EQ(shell.log, read ? std::vector<std::string>{"0 show"} : std::vector<std::string>{});

        // The second call shows what is remembered. After a success the count stays at 1, after a
        // failure it rises to 2, and where the reader was not needed it remains 0.
        shell.window->ReadHydroFile(false);
        EXPECT_EQ(shell.hydroFile.reads, c.reads == 0 ? 0 : (read ? 1 : 2)) << "a failed read is tried again";
    }
}

// The argument chooses between two parameter sets: true takes the one just read from a workspace,
// false the one being worked on.
TEST(ShellMainWindow, TheReadSetIsReadFromItsOwnWorkspaceDirectory)
{
    ShellWindow shell;
    WorkspaceRunParams& readSet = shell.window->Workspace().readBuffer();
    readSet.SetWorkspaceDir(QStringLiteral("/data/ws"));
    readSet.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    readSet.simType.fileFormatId = SimTypeRunParams::kExodus;
    readSet.simType.hydroFileName = QStringLiteral("shot/plasma.exo");
    // Makes the two sets differ in a telling way: if the wrong one were used, a single cell would
    // need no file and the list of names would be empty.
    shell.Params().simType.hydroModelId = SimTypeRunParams::kSingleCell;
    EXPECT_EQ(shell.window->ReadHydroFile(true), 0);
    // The relative name is completed with the directory of the read set, so a workspace can be
    // read from a place other than the current one.
    EXPECT_EQ(shell.hydroFile.names, std::vector<QString>{"/data/ws/shot/plasma.exo"});
}

// Replays the steps of starting a new workspace on a window that has been used, then checks what
// was replaced and what was kept.
TEST(ShellMainWindow, ANewWorkspaceRenewsThePagesAndDialogs)
{
    ShellWindow shell;
    TSMainWindow& window = *shell.window;
    // Guarded pointers turn null when their object is deleted, so they tell a renewed object from
    // a kept one.
    QPointer<StubPage> oldPage = &shell.Page(SetupPageId::SimType);
    QPointer<PreferencesDialogImpl> oldPreferences = &window.GetPreferencesDialog();
    // Kept only to compare addresses; the object may be gone after InitData and must not be used
    // through this pointer.
    WorkspaceData* oldWorkspace = &window.Workspace();
    // The edit and the switch to another page move the window away from its initial state.
    // Otherwise the checks for an unmodified workspace and for the first page would pass without
    // any reset.
    shell.EditWorkspace();
    shell.Host().OnGeometryBtn();

    // The data come first, because the caption and the pages are built from the workspace that
    // InitData creates.
    window.InitData();
    window.UpdateCaption();
    window.InitGui();
    // The old pages are deleted later, from the event loop, and none is running here. This
    // delivers the pending deletions so that the guarded pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(oldPage.isNull());
    EXPECT_EQ(&window.GetPreferencesDialog(), oldPreferences.data()) << "the preferences live as long as the window";
    EXPECT_NE(&window.Workspace(), oldWorkspace);
    EXPECT_FALSE(window.IsWorkspaceModified());
    EXPECT_FALSE(window.IsHydroFileRead());
    EXPECT_EQ(window.GetPage(SetupPageId::SimType), &shell.Page(SetupPageId::SimType));
    EXPECT_EQ(shell.Host().CurrentPage(), &shell.Page(SetupPageId::SimType));
    EXPECT_EQ(shell.VisiblePages(), std::vector<SetupPageId>{SetupPageId::SimType});
    // The buttons have to lead to the new pages and not to the deleted ones.
    shell.Host().OnAtomicDataBtn();
    EXPECT_EQ(shell.VisiblePages(), std::vector<SetupPageId>{SetupPageId::AtomicData});
}

// The answers are used in the order they were queued: first a colour, then an invalid one, which
// stands for a cancelled chooser and is handed back to the caller as it is.
TEST(ShellMainWindow, ColoursAreChosenThroughTheUserDialogsAndThereIsNoLineOfSightViewYet)
{
    ShellWindow shell;
    TSMainWindow& window = *shell.window;
    shell.dialogs.colors.WillChoose(QColor(10, 20, 30));
    shell.dialogs.colors.WillChoose(QColor());
    EXPECT_EQ(window.ChooseColor(QColor(Qt::black), nullptr), QColor(10, 20, 30));
    EXPECT_FALSE(window.ChooseColor(QColor(Qt::blue), nullptr).isValid()) << "a cancelled chooser";
    // Each request carries the colour passed in, so the chooser can open on the current one.
    EXPECT_EQ(shell.dialogs.colors.requests, (std::vector<QColor>{QColor(Qt::black), QColor(Qt::blue)}));
    EXPECT_EQ(window.GetCurrentLosView3D(), nullptr);
}

// Three answers for three kinds of chooser. The empty one stands for a cancelled save and comes
// back as an empty string.
TEST(ShellMainWindow, FilesAndDirectoriesAreChosenThroughTheUserDialogs)
{
    ShellWindow shell;
    TSMainWindow& window = *shell.window;
    shell.dialogs.WillChoose(QStringLiteral("/w/plasma.exo"));
    shell.dialogs.WillChoose(QString());
    shell.dialogs.WillChoose(QStringLiteral("/w/runs"));
    const QString exodus = QStringLiteral("Exodus Files (*.exo);;All Files (*)");
    EXPECT_EQ(window.ChooseOpenFile(QStringLiteral("Open"), QStringLiteral("/w"), exodus),
              QStringLiteral("/w/plasma.exo"));
    EXPECT_EQ(window.ChooseSaveFile(QStringLiteral("Save"), QStringLiteral("/w"), QStringLiteral("All Files (*)")),
              QString());
    // Set before the run dialog loads its proposal, since its directory chooser is expected to
    // start in the workspace directory.
    window.SetWorkspaceDir(QStringLiteral("/w"));
    SimulationParamsDlgImpl runDialog(window);
    runDialog.LoadProposal();
    // A real click, so the connection from the button to the chooser and back into the edit box is
    // tested too.
    runDialog.m_browseButton->click();
    EXPECT_EQ(runDialog.m_workingDirEditBox->text(), QStringLiteral("/w/runs"));

    const struct {
        ChooserKind kind;
        const char* caption;
        const char* filter;
    } expected[] = {{ChooserKind::OpenFile, "Open", "Exodus Files (*.exo);;All Files (*)"},
                    {ChooserKind::SaveFile, "Save", "All Files (*)"},
                    {ChooserKind::Directory, "Choose Working Directory", ""}};
    // Fatal, because the loop reads the recorded requests by index up to the expected number.
    ASSERT_EQ(shell.dialogs.choosers.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ChooserRequest& request = shell.dialogs.choosers[i];
        EXPECT_EQ(request.kind, expected[i].kind);
        EXPECT_EQ(request.caption, QString::fromLatin1(expected[i].caption));
        EXPECT_EQ(request.startDirectory, QStringLiteral("/w"));
        EXPECT_EQ(request.filter, QString::fromLatin1(expected[i].filter));
    }
}

// The question before materials are deleted: an information box with the
// caption given, Yes as the default and No for Escape.
TEST(ShellMainWindow, InformationQuestionsAreAskedThroughTheUserDialogs)
{
    ShellWindow shell;
    TSMainWindow& window = *shell.window;
    shell.dialogs.WillAnswer(QStringLiteral("Yes"));
    // Escape gives no button text of its own. The window has to map it to No, and so to false.
    shell.dialogs.WillAnswer(didevod::test::ScriptedDialogs::kEscape);
    EXPECT_TRUE(window.AskInformationYesNo(QStringLiteral("DIDEVOD"), QStringLiteral("Delete?")));
    EXPECT_FALSE(window.AskInformationYesNo(QStringLiteral("DIDEVOD"), QStringLiteral("Delete?")));
    // The first request is read by index below, so the test stops here if none was recorded.
    ASSERT_EQ(shell.dialogs.messages.size(), 2u);
    const MessageRequest& request = shell.dialogs.messages[0];
    EXPECT_EQ(request.icon, MessageIcon::Information);
    EXPECT_EQ(request.caption, QStringLiteral("DIDEVOD"));
    EXPECT_EQ(request.text, QStringLiteral("Delete?"));
    EXPECT_EQ(request.buttons, QStringList({"Yes", "No"}));
    // Positions in the button list above: 0 is Yes and 1 is No.
    EXPECT_EQ(request.defaultButton, 0);
    EXPECT_EQ(request.escapeButton, 1);
}

// The path does not exist, so the start fails at once and the caller learns of it through the
// result.
TEST(ShellMainWindow, AProgramThatCannotStartIsReported)
{
    ShellWindow shell;
    EXPECT_FALSE(shell.window->StartDetached(QStringLiteral("/nonexistent/didevod-tool"), {QStringLiteral("a b")}));
}

// Closing with no run going asks nothing and ends the event loop with code 0. The close does not
// hide the window itself, which is why it is still visible after the loop has ended.
TEST(ShellMainWindow, ClosingQuitsOnlyWithoutARun)
{
    ShellWindow shell;
    EXPECT_EQ(CloseInEventLoop(*shell.window), 0);
    EXPECT_TRUE(shell.window->isVisible()) << "the window goes when the application quits";
    EXPECT_TRUE(shell.dialogs.messages.empty());
}

}  // namespace

namespace {

// The first call builds the dialog and later calls return the same one. Having no parent, it does
// not get its icon from the main window, so the icon is checked separately.
TEST(ShellMainWindow, TheFunctionsListIsMadeOnceWithTheApplicationIcon)
{
    ShellWindow shell;
    QDialog* functions = shell.window->GetMathParserDefsDlg();
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(functions->windowTitle(), QStringLiteral("Functions and Operators"));
    EXPECT_EQ(functions->parent(), nullptr);
    EXPECT_FALSE(functions->windowIcon().isNull());
    EXPECT_EQ(shell.window->GetMathParserDefsDlg(), functions);
}

}  // namespace
