/*
 * Starts simulations from the set-up window and its run dialog against a scripted engine and
 * scripted message boxes, then checks the files, the parameters, the status bar and the page
 * shown. The fixture copies an example workspace into one temporary directory and sends the runs
 * to another, so an empty snapshot of the second proves that a refused start left nothing there.
 * Answers to questions are queued before the step that asks them. A run goes on after the start
 * has returned, so its results are read after WaitUntilIdle. It may also change the process's
 * current directory, which the fixture puts back.
 */
#include "app/run_directory.h"
#include "app/run_termination.h"
#include "app/simulation_menu.h"
#include "app/simulation_params_dlg_impl.h"
#include "setup/engine_queries.h"
#include "tests/app/shell_support.h"
#include "tests/plot/requested_termination.h"
#include "tests/support/file_text.h"
#include "tests/support/qt_path.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using didevod::test::DirectorySnapshot;
using didevod::test::ReadFileText;
using didevod::test::RequestedTermination;
using didevod::test::CloseInEventLoop;
using didevod::test::ShellWindow;
using didevod::test::TempDir;
using didevod::test::WriteFileText;

using didevod::test::Q;

// Each group of the parameter set, broken on its own.
void BreakGeometry(WorkspaceRunParams& params)
{
    // Type 0 is refused with "No geometry type set.".
    params.geometry.geometryType = 0;
}
void BreakRunTimes(WorkspaceRunParams& params)
{
    params.runTimes.hydroTimeIndices.clear();
}
void BreakDetector(WorkspaceRunParams& params)
{
    params.detector.projectionGeometry = 2;  // needs a backlighter spot of finite size
    // The zero radius is the other half of the break: together with projection 2 it leads to the
    // message about a finite size.
    params.backlighter.spotRadius = 0;
}
// Turns the source on with a table as its model and then empties the table, so the model has no
// rows to work with.
void BreakRadSource(WorkspaceRunParams& params)
{
    params.radSource.rminSourceOn = 1;
    params.radSource.rminSourceModel = RadSourceRunParams::kOneTemperatureTable;
    params.radSource.rmin1TTable = TableRowList();
}
void BreakHydrocodeVars(WorkspaceRunParams& params)
{
    // Both names now mean the same variable, which is refused for a PDB file.
    params.hydrocodeVars.densityVariable = params.hydrocodeVars.temperatureVariable;
}
// The conflict lies between two groups: the backlighter takes its spectrum from a source that is
// switched off. The page shown for it is the radiation source's, where the source can be turned
// on.
void BacklightWithSwitchedOffSource(WorkspaceRunParams& params)
{
    params.backlighter.spectralType = BacklighterRunParams::kExternalRadSource;
    params.backlighter.extRadSourceBoundary = BacklighterRunParams::kMinBoundary;
    params.radSource.rminSourceOn = 0;
}

// A copy of an example workspace with the data it names, opened in the
// set-up window as a workspace named on the command line.
class ShellStart : public testing::Test {
protected:
    // Has to come before anything else in a test, since `shell` is null until then. It leaves the
    // run named r1 in `out`.
    void Open(const char* example)
    {
        const fs::path examples = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        fs::copy(examples / "atomic_data", ws.path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(examples / "data", ws.path() / "data", fs::copy_options::recursive);
        fs::copy(examples / example, ws.path() / example);
        // Taken before a run can change the current directory; TearDown goes back to it.
        startDir = QDir::currentPath();
        shell = std::make_unique<ShellWindow>((ws.path() / example).string());
        // A failure here leaves Open but not the test that called it, and SetRun is then skipped.
        ASSERT_EQ(shell->window->GetWorkspaceName(), QString::fromLatin1(example));
        SetRun("r1");
    }

    void TearDown() override
    {
        // The window goes first, because its destructor waits for a run that is still going, and
        // such a run may have changed the current directory.
        shell.reset();
        // Done before the TempDir members are destroyed, so the process does not stay in one of
        // them and the next test begins where this one did.
        QDir::setCurrent(startDir);
    }

    // Writes straight into the current parameters, past the run dialog. An empty workingDir means
    // `out`, so SetRun("r2") aims at out/r2.
    void SetRun(const char* name, const fs::path& workingDir = fs::path())
    {
        TVNRunParams& runData = shell->Params().runTimes;
        runData.SetRunName(QString::fromUtf8(name));
        runData.SetRunDirectory(Q(workingDir.empty() ? out.path() : workingDir));
    }

    // Calls the menu's start without the run dialog. It returns while the run is still active, so
    // a test that needs the end has to wait for it.
    void Start() const { shell->window->SimulationMenu().StartSimulation(); }
    // Holds for the name r1 in `out`, as Open sets them; a test that changes either has to build
    // its own path.
    fs::path RunDir() const { return out.path() / "r1"; }
    QString Status() const { return shell->window->statusBar()->currentMessage(); }

    TempDir ws;
    TempDir out;
    // Apart from both the workspace and the runs. It serves as the target of a link, as the run
    // directory stored before the dialog opens, and as the directory the application starts in.
    TempDir outside;
    QString startDir;
    std::unique_ptr<ShellWindow> shell;
};

TEST_F(ShellStart, AStartWritesTheCopyAndHandsTheRunToTheController)
{
    Open("single_cell_lte.spw");
    // Queued before the start because the question about the viewer comes up while WaitUntilIdle
    // handles events.
    shell->dialogs.WillAnswer(QStringLiteral("No"));
    Start();
    EXPECT_EQ(Status(), QStringLiteral("Simulation started..."));
    EXPECT_TRUE(fs::is_regular_file(RunDir() / "r1.swc"));
    EXPECT_TRUE(fs::is_directory(RunDir() / "results"));
    // The run stays active until its end has been handled. No events are handled between Start and
    // this line, so the check holds even if the engine has already finished.
    EXPECT_TRUE(shell->window->IsRunActive());
    ASSERT_TRUE(shell->WaitUntilIdle());
    // The engine's complete record: one initialisation, then one step made in t0001.
    EXPECT_EQ(shell->engine->Calls(), (std::vector<std::string>{"init 1", "step 1 in t0001"}));
    EXPECT_EQ(Status(), QStringLiteral("Simulation finished"));
    // During a run the current directory is the run's, so the end has to restore it.
    EXPECT_EQ(QDir::currentPath(), startDir);
    // A completed run offers the viewer; No is the default.
    ASSERT_EQ(shell->dialogs.messages.size(), 1u);
    const MessageRequest& question = shell->dialogs.messages[0];
    EXPECT_EQ(question.caption, QStringLiteral("DIDEVOD"));
    EXPECT_EQ(question.text, QStringLiteral("Simulation has completed.\n\nWould you like to launch Dodazud?\n\n"));
    EXPECT_EQ(question.icon, MessageIcon::Information);
    EXPECT_EQ(question.buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(question.defaultButton, 1);
}

TEST_F(ShellStart, TheRunDialogsRunStoresItsEntriesAndStarts)
{
    Open("single_cell_lte.spw");
    // Differs from the name typed below, so finding r1 afterwards proves that the dialog's entry
    // was stored.
    SetRun("old");
    TSMainWindow& window = *shell->window;
    auto dialog = std::make_unique<SimulationParamsDlgImpl>(window);
    // The blanks are expected to be trimmed, giving "r1".
    dialog->m_runNameEditBox->setText(QStringLiteral("  r1 "));
    dialog->m_workingDirEditBox->setText(Q(out.path()));
    shell->dialogs.WillAnswer(QStringLiteral("No"));
    // click() runs the button's handler before it returns, so the stored name and the written copy
    // can be checked at once.
    dialog->m_runButton->click();
    EXPECT_EQ(window.Workspace().current().runTimes.runName, QStringLiteral("r1"));
    EXPECT_TRUE(fs::is_regular_file(RunDir() / "r1.swc"));
    EXPECT_TRUE(shell->WaitUntilIdle());
}

TEST_F(ShellStart, AnExistingRunIsOverwrittenOnlyWhenTheUserSaysSo)
{
    Open("single_cell_lte.spw");
    // Leftovers of an earlier run: the copy and the log have to give way to the new run, while
    // keep.txt, which is the user's, has to stay.
    WriteFileText(RunDir() / "r1.swc", "old copy");
    WriteFileText(RunDir() / "keep.txt", "mine");
    WriteFileText(RunDir() / "results" / "t0001" / "r1_0001.log", "old log");
    WriteFileText(outside.path() / "sentinel.txt", "outside");
    // Clearing the old results must not follow this link. If it did, sentinel.txt would be lost;
    // both the link and its target are checked at the end.
    fs::create_directory_symlink(outside.path(), RunDir() / "results" / "t0099");
    // The whole tree is compared after a refusal, so a single changed or deleted entry shows.
    const auto before = DirectorySnapshot(out.path());

    // Cancel and the Escape key have to act alike. Both give two boxes, the question and then the
    // notice that the results exist.
    for (const QString& answer : {QStringLiteral("Cancel"), didevod::test::ScriptedDialogs::kEscape}) {
        SCOPED_TRACE(answer.toStdString());
        shell->dialogs.messages.clear();
        shell->dialogs.WillAnswer(answer);
        Start();
        ASSERT_EQ(shell->dialogs.messages.size(), 2u);
        const MessageRequest& question = shell->dialogs.messages[0];
        EXPECT_EQ(question.caption, QStringLiteral("DidevodSetup - Run Simulation"));
        EXPECT_EQ(question.text,
                  QStringLiteral("A run with this name already exists. \n \nOverwrite existing results? \n"));
        EXPECT_EQ(question.buttons, (QStringList{"Yes", "Cancel"}));
        // The numbers are indexes into the buttons: 1 is Cancel, so neither the default button nor
        // Escape overwrites anything.
        EXPECT_EQ(question.defaultButton, 1);
        EXPECT_EQ(question.escapeButton, 1);
        EXPECT_EQ(shell->dialogs.messages[1].text, QStringLiteral("Results with the same name already exist."));
        EXPECT_EQ(DirectorySnapshot(out.path()), before);
        EXPECT_EQ(QDir::currentPath(), startDir);
        EXPECT_FALSE(shell->window->IsRunActive());
    }

    shell->dialogs.messages.clear();
    // Two answers in the order of the questions: Yes to overwriting, then No to the viewer offered
    // at the end of the run.
    shell->dialogs.WillAnswer(QStringLiteral("Yes"));
    shell->dialogs.WillAnswer(QStringLiteral("No"));
    Start();
    // Read before any events are handled, so the viewer's question is not in the list yet.
    EXPECT_EQ(shell->dialogs.Texts(),
              std::vector<QString>{"A run with this name already exists. \n \nOverwrite existing results? \n"});
    ASSERT_TRUE(shell->WaitUntilIdle());
    EXPECT_EQ(ReadFileText(RunDir() / "keep.txt"), "mine");
    EXPECT_NE(ReadFileText(RunDir() / "r1.swc"), "old copy");
    // The old log has to go although the new run makes its step in the same t0001 directory.
    EXPECT_FALSE(fs::exists(RunDir() / "results" / "t0001" / "r1_0001.log"));
    EXPECT_TRUE(fs::is_symlink(RunDir() / "results" / "t0099"));
    EXPECT_EQ(DirectorySnapshot(outside.path()), (std::map<std::string, std::string>{{"sentinel.txt", "outside"}}));
    EXPECT_EQ(shell->engine->Calls(), (std::vector<std::string>{"init 1", "step 1 in t0001"}));
}

TEST_F(ShellStart, RefusedRunNamesAndDirectoriesCreateNothing)
{
    Open("single_cell_lte.spw");
    // A length that is already refused; the test does not fix where the limit lies.
    const std::string longName(64, 'a');
    // An empty workingDir makes SetRun use `out`, so the first four cases fail by their names
    // alone. The last has a good name but a missing working directory, which the start reports and
    // does not create.
    const struct {
        std::string name;
        fs::path workingDir;
        QString message;
    } cases[] = {
        {".", {}, InvalidRunNameMessage(".")},
        {"..", {}, InvalidRunNameMessage("..")},
        {"a/b", {}, InvalidRunNameMessage("a/b")},
        {longName, {}, InvalidRunNameMessage(QString::fromStdString(longName))},
        {"r1", out.path() / "missing", "Unable to create working directory.\nNo such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell->dialogs.messages.clear();
        SetRun(c.name.c_str(), c.workingDir);
        Start();
        EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{c.message});
        // Looks at the parent of the runs, so an `a` left behind by the name "a/b" would show as
        // well.
        EXPECT_TRUE(DirectorySnapshot(out.path()).empty());
        EXPECT_EQ(QDir::currentPath(), startDir);
        EXPECT_FALSE(shell->window->IsRunActive());
    }
}

TEST_F(ShellStart, ACopyThatCannotBeWrittenStopsTheStart)
{
    Open("single_cell_lte.spw");
    // A name the workspace file cannot hold (it is written in Latin-1).
    shell->Params().simType.hydroFileName = QStringLiteral("plasma-\u03b1.exo");
    Start();
    ASSERT_EQ(shell->dialogs.messages.size(), 1u);
    // Compares the beginning alone, which leaves the reason that follows open.
    EXPECT_TRUE(shell->dialogs.messages[0].text.startsWith(QStringLiteral("Unable to write workspace file.")));
    // Claims no more than that the copy is absent; whether the run's directory was made is left
    // open.
    EXPECT_FALSE(fs::exists(RunDir() / "r1.swc"));
    EXPECT_FALSE(shell->window->IsRunActive());
    EXPECT_NE(Status(), QStringLiteral("Simulation started..."));
    EXPECT_EQ(QDir::currentPath(), startDir);
}

TEST_F(ShellStart, ASingleCellSetIsNotCheckedForTheGroupsOfAFile)
{
    Open("single_cell_lte.spw");
    WorkspaceRunParams& params = shell->Params();
    // Broken geometry or a broken detector stops the run of a file, but here four broken groups
    // together must not. BreakRunTimes is left out because a single cell needs its time indices
    // too.
    for (const auto breakGroup : {BreakGeometry, BreakDetector, BreakRadSource, BreakHydrocodeVars})
        breakGroup(params);
    shell->dialogs.WillAnswer(QStringLiteral("No"));
    Start();
    // No complaint about the broken groups. The viewer's question cannot be here yet, since it
    // waits for events to be handled.
    EXPECT_TRUE(shell->dialogs.messages.empty());
    EXPECT_TRUE(fs::is_regular_file(RunDir() / "r1.swc"));
    EXPECT_TRUE(shell->WaitUntilIdle());
}

// Without a time index a single cell would compute nothing and report success.
TEST_F(ShellStart, ASingleCellSetNeedsATimeIndexAsAFileRunDoes)
{
    Open("single_cell_lte.spw");
    BreakRunTimes(shell->Params());
    Start();
    EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{QStringLiteral("No hydro simulation times chosen.")});
    // The refusal also turns to the page where the missing entry is made.
    EXPECT_EQ(shell->Host().CurrentPage(), &shell->Page(SetupPageId::SimulationTimes));
    EXPECT_TRUE(DirectorySnapshot(out.path()).empty());
    EXPECT_FALSE(shell->window->IsRunActive());
}

// The first failing group of a file's parameter set names the page shown.
TEST_F(ShellStart, TheFirstFailingGroupTurnsToItsPage)
{
    Open("exodus_1d.spw");
    const struct {
        const char* name;
        // Most cases break a second group as well, to test the order of the checks. With geometry
        // and run times both broken, the page and message expected are those of the geometry.
        std::vector<void (*)(WorkspaceRunParams&)> breaks;
        int format;
        SetupPageId page;
        const char* button;
        const char* message;
    } cases[] = {
        {"geometry", {BreakGeometry, BreakRunTimes}, 0, SetupPageId::Geometry, "Geometry", "No geometry type set."},
        {"variables of a PDB file", {BreakHydrocodeVars, BreakDetector}, 1, SetupPageId::HydroVars, "Plasma",
         "Temperature and Total Density variables are the same"},
        {"backlighter without its source", {BacklightWithSwitchedOffSource, BreakRunTimes}, 0,
         SetupPageId::RadSource, "External Rad. Source",
         "No external radiation source at x min! \nTo use this source as a backlighter, it must be turned on."},
        {"detector", {BreakDetector, BreakRunTimes}, 0, SetupPageId::Detector, "Detector",
         "The backlighter should have a finite size for this projection."},
        {"run times", {BreakRunTimes}, 0, SetupPageId::SimulationTimes, "Simulation Times",
         "No hydro simulation times chosen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reads the workspace anew, so that the groups broken by the case before do not carry
        // over.
        QFile file(Q(ws.path() / "exodus_1d.spw"));
        ASSERT_EQ(shell->window->Workspace().ReadWorkspace(file, true), 0);
        shell->window->SetWorkspaceDir(Q(ws.path()));
        // Follows the reading, which may replace the run name and directory set by Open.
        SetRun("r1");
        WorkspaceRunParams& params = shell->Params();
        params.simType.fileFormatId = c.format;
        for (const auto breakGroup : c.breaks)
            breakGroup(params);
        shell->dialogs.messages.clear();
        // Begins from a page that none of the cases expects, so the page found afterwards was
        // brought up by the refused start.
        shell->Host().OnSpectralGridBtn();

        Start();

        EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{QString::fromLatin1(c.message)});
        EXPECT_EQ(shell->Host().CurrentPage(), &shell->Page(c.page));
        EXPECT_EQ(shell->ButtonsOn(), QStringList{c.button});
        EXPECT_TRUE(DirectorySnapshot(out.path()).empty());
        EXPECT_FALSE(shell->window->IsRunActive());
    }
}

TEST_F(ShellStart, WhileARunIsActiveNothingStartsReadsTheFileOrQuits)
{
    Open("exodus_1d.spw");
    // Written here and read by the run's thread, hence atomic. The engine's function holds a
    // reference to it, so the run has to end before this local does.
    std::atomic<bool> release{false};
    // Keeps the engine in its initialisation, so the run is certain to be active during the checks
    // that follow.
    shell->engine->onInitialize = [&](int) {
        while (!release)
            QThread::msleep(1);
        return true;
    };
    Start();
    EXPECT_EQ(shell->hydroFile.reads, 1) << "the controller's own read comes before the thread starts";
    ASSERT_TRUE(shell->window->IsRunActive());

    // A new name, so that a start which went through would show as out/r2.
    SetRun("r2");
    // Emptied so that a show or store of a page during the second start would be the first entry.
    shell->log.clear();
    Start();
    const QString running = QStringLiteral("A simulation is already running. \nPlease wait for it to finish.");
    EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{running});
    EXPECT_TRUE(shell->log.empty()) << "not even the page shown is committed";
    EXPECT_FALSE(fs::exists(out.path() / "r2"));

    // The file read for the run serves the pages; a new read must wait.
    shell->dialogs.messages.clear();
    // Returns 0 from what the run has already read, and the count of reads stays at 1. Once
    // ClearHydroFileRead has dropped that, the same call would need a real read and is refused
    // with 1.
    EXPECT_EQ(shell->window->ReadHydroFile(false), 0);
    shell->window->ClearHydroFileRead();
    EXPECT_EQ(shell->window->ReadHydroFile(false), 1);
    const QString busy = QStringLiteral("A simulation is running. \nPlease wait for it to finish \nor abort it.");
    EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{busy});
    EXPECT_EQ(shell->hydroFile.reads, 1);

    // The display windows' queries wait as well.
    shell->dialogs.messages.clear();
    std::vector<double> bounds(3);
    // Refused like the file read, with 1 and the same text.
    EXPECT_EQ(shell->window->GetEngineQueries().GetLspElecBinBounds(bounds), 1);
    EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{busy});

    shell->dialogs.messages.clear();
    // 7 means that nothing ended the event loop within its time, so the window refused to close.
    // The test waits out the full two seconds here.
    EXPECT_EQ(CloseInEventLoop(*shell->window), 7);
    EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{busy});
    EXPECT_TRUE(shell->window->isVisible());

    release = true;
    // Still in time after the release, because the question is asked while WaitUntilIdle handles
    // the end of the run.
    shell->dialogs.WillAnswer(QStringLiteral("No"));
    ASSERT_TRUE(shell->WaitUntilIdle());
    // The read dropped by ClearHydroFileRead was never made up for, so this call goes to the file,
    // the second read in all.
    EXPECT_EQ(shell->window->ReadHydroFile(false), 0);
    EXPECT_EQ(shell->hydroFile.reads, 2) << "after the run the pages read again";
}

// The run dialog of the window, with an example workspace open in `ws`.
class RunDialog : public ShellStart {
protected:
    void SetUp() override
    {
        Open("single_cell_lte.spw");
        // Values that no test types in, so RunDataUnchanged can tell whether the dialog has stored
        // anything.
        SetRun("before", outside.path());
        dialog = std::make_unique<SimulationParamsDlgImpl>(*shell->window);
    }

    void TearDown() override
    {
        // The dialog was built on the window, so it has to go before the base class destroys the
        // window.
        dialog.reset();
        ShellStart::TearDown();
    }

    // Types both entries and clicks Run. When it returns, the dialog has either refused the
    // entries or stored them and started the run.
    void Run(const QString& name, const QString& workingDir) const
    {
        dialog->m_runNameEditBox->setText(name);
        dialog->m_workingDirEditBox->setText(workingDir);
        dialog->m_runButton->click();
    }

    // Looks the parameters up at the time of the call, so a test that replaces the window still
    // gets those of the current one.
    TVNRunParams& RunData() const { return shell->Params().runTimes; }
    bool RunDataUnchanged() const
    {
        return RunData().runName == QStringLiteral("before") && RunData().runDirectory == Q(outside.path());
    }

    std::unique_ptr<SimulationParamsDlgImpl> dialog;
};

TEST_F(RunDialog, EntriesAreCheckedInOrderAndAFailureChangesNothing)
{
    WriteFileText(ws.path() / "plain.txt", "a file, not a directory");
    const QString longName(64, QLatin1Char('a'));
    // Two levels are missing. The dialog makes the last level of a path but not its parents, so
    // this is refused while "out" would be made.
    const QString deeper = Q(ws.path() / "missing" / "deeper");
    const QString plainFile = Q(ws.path() / "plain.txt");
    // The name is checked before the directory, and both are trimmed: "  " counts as no name and "
    // .. " as "..". In the cases with "out" the directory could be made, so its absence afterwards
    // shows that the name was refused first. The relative "missing/deeper" is taken from the
    // workspace directory and gives the same message as the full path.
    const struct {
        QString name;
        QString workingDir;
        QString message;
    } cases[] = {
        {"", "", "No run name entered."},
        {"  ", "out", "No run name entered."},
        {"r1", " ", "No working directory entered."},
        {" .. ", "out", InvalidRunNameMessage("..")},
        {"a/b", "out", InvalidRunNameMessage("a/b")},
        {longName, "out", InvalidRunNameMessage(longName)},
        {"r1", deeper, "Unable to create directory " + deeper + "\nNo such file or directory"},
        {"r1", "missing/deeper", "Unable to create directory " + deeper + "\nNo such file or directory"},
        {"r1", plainFile, "Unable to create directory " + plainFile + "\nFile exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        shell->dialogs.messages.clear();
        Run(c.name, c.workingDir);
        // Exactly one message per case: the first failed check ends the handling.
        EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{c.message});
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(RunDataUnchanged());
        EXPECT_FALSE(fs::exists(ws.path() / "out"));
        EXPECT_FALSE(fs::exists(ws.path() / "missing"));
        EXPECT_FALSE(shell->window->IsRunActive());
    }
}

TEST_F(RunDialog, ARelativeDirectoryIsMadeInTheWorkspaceDirectoryAndTheRunStarts)
{
    shell->dialogs.WillAnswer(QStringLiteral("No"));
    Run(QStringLiteral("  r1 "), QStringLiteral("out"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(fs::is_directory(ws.path() / "out"));
    EXPECT_EQ(RunData().runName, QStringLiteral("r1"));
    // The full path is stored, not the "out" that was typed, so the run no longer depends on the
    // current directory.
    EXPECT_EQ(RunData().runDirectory, Q(ws.path() / "out"));
    EXPECT_TRUE(fs::is_regular_file(ws.path() / "out" / "r1" / "r1.swc"));
    ASSERT_TRUE(shell->WaitUntilIdle());
}

// Run clicked once the program is asked to end (the request came while the
// dialog was open): the dialog closes as cancelled, no directory is made and
// no run starts. The same click without a request starts the run (above).
TEST_F(RunDialog, RunClickedOnceTheProgramIsAskedToEndMakesNoDirectoryAndStartsNoRun)
{
    {
        // In force for the click alone; the block ends before the results are checked.
        const RequestedTermination request;
        Run(QStringLiteral("r1"), QStringLiteral("out"));
    }
    // A request left standing would make the clicks of later tests cancel as well.
    ForgetRunTerminationRequest();  // and the engine's abort request the handler raised
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(RunDataUnchanged());
    EXPECT_FALSE(fs::exists(ws.path() / "out"));
    EXPECT_FALSE(shell->window->IsRunActive());
    // The dialog gives way silently, since a box would hold up the end of the program.
    EXPECT_TRUE(shell->dialogs.messages.empty());
}

TEST_F(RunDialog, WithoutAWorkspaceDirectoryARelativeDirectoryLiesWhereTheApplicationStarted)
{
    // The dialog goes before the window it was built on, as in TearDown.
    dialog.reset();
    shell.reset();
    // Has to come before the new window, because the directory at the application's start is the
    // one that counts.
    QDir::setCurrent(Q(outside.path()));
    shell = std::make_unique<ShellWindow>();
    dialog = std::make_unique<SimulationParamsDlgImpl>(*shell->window);
    // If the dialog used the current directory instead, "out" would appear in `ws`, which is
    // checked below.
    QDir::setCurrent(Q(ws.path()));  // as a finished run could have left it
    dialog->m_runNameEditBox->setText(QStringLiteral("r1"));
    dialog->m_workingDirEditBox->setText(QStringLiteral("out"));
    dialog->m_runButton->click();
    EXPECT_TRUE(fs::is_directory(outside.path() / "out"));
    EXPECT_FALSE(fs::exists(ws.path() / "out"));
    EXPECT_EQ(shell->Params().runTimes.runDirectory, Q(outside.path() / "out"));
}

TEST_F(RunDialog, CancelChangesNothing)
{
    // Entries that Run would accept, so the button alone decides that nothing is stored or made.
    dialog->m_runNameEditBox->setText(QStringLiteral("r9"));
    dialog->m_workingDirEditBox->setText(QStringLiteral("out"));
    dialog->m_cancelButton->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(RunDataUnchanged());
    EXPECT_FALSE(fs::exists(ws.path() / "out"));
    EXPECT_TRUE(shell->dialogs.messages.empty());
}

TEST_F(RunDialog, BrowseStartsInTheProposedWorkingDirectory)
{
    // Takes the run name from the stored parameters but not the directory: `outside` is stored,
    // and the workspace directory is proposed.
    dialog->LoadProposal();
    EXPECT_EQ(dialog->m_runNameEditBox->text(), QStringLiteral("before"));
    EXPECT_EQ(dialog->m_workingDirEditBox->text(), Q(ws.path())) << "the workspace directory by default";
    dialog->m_workingDirEditBox->setText(QStringLiteral("typed"));
    // Choices are used in order, one for a click on Browse; the empty string stands for a chooser
    // that was cancelled.
    shell->dialogs.WillChoose(QStringLiteral("/chosen/dir"));
    shell->dialogs.WillChoose(QString());
    dialog->m_browseButton->click();
    EXPECT_EQ(dialog->m_workingDirEditBox->text(), QStringLiteral("/chosen/dir"));
    dialog->m_browseButton->click();
    EXPECT_EQ(dialog->m_workingDirEditBox->text(), QStringLiteral("/chosen/dir")) << "a cancelled chooser";
    ASSERT_EQ(shell->dialogs.choosers.size(), 2u);
    for (const ChooserRequest& chooser : shell->dialogs.choosers) {
        EXPECT_EQ(chooser.kind, ChooserKind::Directory);
        EXPECT_EQ(chooser.caption, QStringLiteral("Choose Working Directory"));
        // Both choosers start in the proposed directory. Neither the typed text nor the directory
        // chosen the first time moves the starting point.
        EXPECT_EQ(chooser.startDirectory, Q(ws.path()));
    }
}

TEST_F(RunDialog, WhileARunIsActiveRunMakesNothing)
{
    std::atomic<bool> release{false};
    shell->engine->onInitialize = [&](int) {
        while (!release)
            QThread::msleep(1);
        return true;
    };
    // Replaces the "before" and `outside` of SetUp, so that RunDir names the directory of this
    // run.
    SetRun("r1");
    Start();
    ASSERT_TRUE(shell->window->IsRunActive());
    // The current directory is the run's now.
    Run(QStringLiteral("r2"), QStringLiteral("out2"));
    EXPECT_EQ(shell->dialogs.Texts(), std::vector<QString>{SimulationAlreadyRunningText()});
    // The relative "out2" could land in the current directory, which is now the run's, or in the
    // workspace directory, so both are checked.
    EXPECT_FALSE(fs::exists(RunDir() / "out2"));
    EXPECT_FALSE(fs::exists(ws.path() / "out2"));
    // The refused entry must not replace the name of the run that is going on.
    EXPECT_EQ(RunData().runName, QStringLiteral("r1"));

    // Set before the wait, which could not succeed otherwise; the wait in turn ends the engine's
    // use of this local before the test returns.
    release = true;
    shell->dialogs.WillAnswer(QStringLiteral("No"));
    ASSERT_TRUE(shell->WaitUntilIdle());
}

}  // namespace
