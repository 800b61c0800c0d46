/*
 * Drives the Simulation Type page, where the user picks single cell or a simulation file, the
 * file's format and name, and the collision-radiative type. Some edits reach the parameter set at
 * once: the kind at the click, the format and name as they change. The collision-radiative type
 * waits for the store, which also checks that the file exists and closes the old file when the
 * name now means another one. The tests read the set, the fake window's recorded calls and its
 * file-read mark, and script answers and chosen files before the action that uses them.
 */
#include "setup/sim_type_params_wgt_impl.h"
#include "tests/setup/page_harness.h"
#include "tests/support/temp_dir.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <fstream>

namespace didevod::test {
namespace {

// %1 takes the name as the page looked it up: joined to the workspace directory if there is one,
// otherwise as typed.
const QString kMissingWithTarget = QStringLiteral(
    "The Use Hydrocode Output has been checked, but the hydro file does not exist.  \n\n  Hydro file:  %1\n\n"
    "To run Didevod, either select the Single Cell option, or\nspecify a valid hydro data file.");
const QString kBrowseQuestion =
    QStringLiteral("The Use Hydrocode Output has been checked, but the hydro file does not exist.  \nBrowse for file?");
const QString kRelativeWarning = QStringLiteral("Can only use relative paths after a workspace has been saved once");

// Only the file's existence matters to these tests, not its text. The directory has to exist
// already: a stream that cannot open its file fails without a sign.
void MakeFile(const QString& path)
{
    std::ofstream(path.toStdString()) << "header\n";
}

// A Simulation Type page on a fresh workspace, shown once, beside a
// workspace directory $T/ws.
class SimTypePage : public testing::Test {
protected:
    SimTypePage()
    {
        // Only creates the directory. The workspace counts as never saved until a test calls
        // SetWorkspaceDir.
        QDir().mkpath(Ws());
        page.ShowPage();
        // Drops the calls made by the first show, so tests count only what they cause themselves.
        mainWindow.calls.clear();
    }

    QString Ws() const { return QString::fromStdString(temp.path().string()) + QStringLiteral("/ws"); }

    // First member, hence destroyed last: the directory is still there while the page and window
    // go away.
    TempDir temp;
    FakeMainWindow mainWindow;
    PageMessages messages;
    SimTypeParamsWgtImpl page{nullptr, mainWindow};
};

using SetupSimTypePage = SimTypePage;

TEST_F(SetupSimTypePage, ShowsItsCaptionGroupsAndFormatsWithoutABackButton)
{
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Setup Simulation Type and Variables"));
    EXPECT_EQ(Child<QGroupBox>(&page, "buttonGroup5")->title(), QStringLiteral("Plasma Specification"));
    EXPECT_EQ(Child<QGroupBox>(&page, "m_fileGroupBox")->title(), QStringLiteral("Hydrocode File"));
    EXPECT_EQ(Child<QGroupBox>(&page, "m_collRadTypeGroup")->title(),
              QStringLiteral("Collision-Radiative Simulation Type"));
    auto* formats = Child<QComboBox>(&page, "m_hydrocodeFormatCombo");
    QStringList items;
    for (int i = 0; i < formats->count(); ++i)
        items << formats->itemText(i);
    // The order is part of the contract, since an item's position is the stored format id: PDB at
    // 1 is kPdb and PIC - LSP at 2 is kLsp.
    EXPECT_EQ(items, QStringList({"EXODUS", "PDB", "PIC - LSP", "LLNL - LSP"}));
    EXPECT_FALSE(formats->isEditable());
    // isVisibleTo asks whether the button would show along with the page, so the answer does not
    // depend on the page's own visibility.
    EXPECT_FALSE(Child<QPushButton>(&page, "m_backButton")->isVisibleTo(&page));
    EXPECT_TRUE(Child<QPushButton>(&page, "m_nextButton")->isVisibleTo(&page));
    EXPECT_TRUE(Child<QRadioButton>(&page, "m_hydroOutputRadio")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(&page, "m_steadyStateRadio")->isChecked());
}

TEST_F(SetupSimTypePage, TheKindButtonsSwitchTheModeAtTheClick)
{
    auto* fileGroup = Child<QGroupBox>(&page, "m_fileGroupBox");
    auto* timeDependent = Child<QRadioButton>(&page, "m_timeDepRadio");
    // Time-dependent is chosen first, so the move to steady state after the single-cell click is a
    // visible change and not the default.
    Click(&page, "m_timeDepRadio");
    mainWindow.calls.clear();

    Click(&page, "m_singleCellRadio");
    // The whole list is compared, so an extra call or another order fails too.
    EXPECT_EQ(mainWindow.calls, (std::vector<std::string>{"SetSingleCellMode", "HideDisplayWindows"}));
    EXPECT_EQ(mainWindow.Params().simType.hydroModelId, SimTypeRunParams::kSingleCell);
    EXPECT_FALSE(fileGroup->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(&page, "m_steadyStateRadio")->isChecked());
    EXPECT_FALSE(timeDependent->isEnabled());
    // Next follows the kind the click set, before the page is stored.
    mainWindow.calls.clear();
    Click(&page, "m_nextButton");
    EXPECT_EQ(mainWindow.calls, std::vector<std::string>{"OnPlasmaParamsBtn"});

    mainWindow.calls.clear();
    Click(&page, "m_hydroOutputRadio");
    // Going back to the file hides no display windows, unlike the switch to single cell.
    EXPECT_EQ(mainWindow.calls, std::vector<std::string>{"SetHydroFileMode"});
    EXPECT_EQ(mainWindow.Params().simType.hydroModelId, SimTypeRunParams::kSimulationFile);
    EXPECT_TRUE(fileGroup->isEnabled());
    EXPECT_TRUE(timeDependent->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A click on single cell forces steady state, but showing a stored single cell set must not: the
// stored time-dependent choice stays checked and enabled. Otherwise merely opening the page would
// alter the workspace.
TEST_F(SetupSimTypePage, ShowingTheStoredSetChangesNothingInItAndKeepsTheTimeDependentButton)
{
    const struct {
        const char* storedName;  // differs from the box's text: the box's edit slot runs
    } cases[] = {{""}, {"/data/cell.exo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedName);
        SimTypeRunParams& simType = mainWindow.Params().simType;
        simType.hydroModelId = SimTypeRunParams::kSingleCell;
        simType.collRadModelId = SimTypeRunParams::kTimeDependent;
        simType.hydroFileName = QString::fromLatin1(c.storedName);
        mainWindow.calls.clear();

        EXPECT_EQ(mainWindow.ShowAsHost(page), 0);
        EXPECT_TRUE(page.isVisible());
        // Shown again and stored, the set stays as it was shown.
        mainWindow.workspace.KeepCurrentAsSaved();
        ASSERT_EQ(page.StorePageParams(false), 0);
        EXPECT_EQ(mainWindow.ShowAsHost(page), 0);
        ASSERT_EQ(page.StorePageParams(false), 0);
        EXPECT_FALSE(mainWindow.workspace.CurrentDiffersFromSaved());
        // One for each of the two shows since the calls were cleared; the stores add none.
        EXPECT_EQ(mainWindow.Count("SetSingleCellMode"), 2);
        EXPECT_TRUE(Child<QRadioButton>(&page, "m_singleCellRadio")->isChecked());
        EXPECT_FALSE(Child<QGroupBox>(&page, "m_fileGroupBox")->isEnabled());
        EXPECT_TRUE(Child<QRadioButton>(&page, "m_timeDepRadio")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(&page, "m_timeDepRadio")->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(&page, "m_hydroFileEdit")->text(), QString::fromLatin1(c.storedName));
        // Back to a file set without a name for the next case.
        simType.hydroModelId = SimTypeRunParams::kSimulationFile;
        // The box has to be empty again, or the next name might equal its text and the edit slot
        // would not run.
        simType.hydroFileName.clear();
        page.ShowPage();
    }
}

TEST_F(SetupSimTypePage, EditsOfTheFileAndFormatActOnTheParameterSetAtOnce)
{
    mainWindow.hydroFileRead = true;
    // One key press moves from EXODUS to PDB, changing the format as a user would.
    QTest::keyClick(Child<QComboBox>(&page, "m_hydrocodeFormatCombo"), Qt::Key_Down);
    EXPECT_EQ(mainWindow.Params().simType.fileFormatId, SimTypeRunParams::kPdb);
    EXPECT_TRUE(mainWindow.hydroFileRead) << "a new format alone does not read the file again";
    EXPECT_EQ(mainWindow.Count("HideDisplayWindows"), 1);

    QTest::keyClicks(Child<QLineEdit>(&page, "m_hydroFileEdit"), QStringLiteral(" a.pdb "));
    // The blanks around the name are still there at this point; they go when the page is stored,
    // as "  plasma.exo " in the table of store cases shows.
    EXPECT_EQ(mainWindow.Params().simType.hydroFileName, QStringLiteral(" a.pdb "));
    EXPECT_FALSE(mainWindow.hydroFileRead);

    Click(&page, "m_timeDepRadio");
    EXPECT_EQ(mainWindow.Params().simType.collRadModelId, SimTypeRunParams::kSteadyState)
        << "the type is taken when the page is stored";
}

TEST_F(SetupSimTypePage, BrowseStartsWhereThePreferencesSayWithTheFormatsFilter)
{
    // Each row gives the format, the preference and the dialog they should lead to: 1 starts in
    // the last accessed directory, 0 in the user's workspace directory. Formats 2 and 3 have no
    // filter of their own and offer all files.
    const struct {
        int format;
        int useDefaultDir;
        const char* filter;
        const char* startDirectory;
    } cases[] = {
        {0, 1, "Exodus Files (*.exo);;All Files (*)", "/last/accessed"},
        {1, 0, "PDB Files (*.pdb);;All Files (*)", "/user/workspaces"},
        {2, 1, "All Files (*)", "/last/accessed"},
        {3, 1, "All Files (*)", "/last/accessed"},
    };
    auto* fileBox = Child<QLineEdit>(&page, "m_hydroFileEdit");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Child<QComboBox>(&page, "m_hydrocodeFormatCombo")->setCurrentIndex(c.format);
        mainWindow.preferences.useDefaultWorkspaceDir = c.useDefaultDir;
        // Emptied for each case, so the size check below means exactly one dialog for one click.
        mainWindow.choosers.clear();
        const QString chosen = QStringLiteral("/data/run%1.dat").arg(c.format);
        mainWindow.WillChoose(chosen);
        Click(&page, "m_browseButton");
        ASSERT_EQ(mainWindow.choosers.size(), 1u);
        EXPECT_EQ(mainWindow.choosers[0].kind, "open");
        EXPECT_EQ(mainWindow.choosers[0].caption, QStringLiteral("Hydrocode File"));
        EXPECT_EQ(mainWindow.choosers[0].filter, QString::fromLatin1(c.filter));
        EXPECT_EQ(mainWindow.choosers[0].startDirectory, QString::fromLatin1(c.startDirectory));
        EXPECT_EQ(fileBox->text(), chosen);
        EXPECT_EQ(mainWindow.Params().simType.hydroFileName, chosen);
    }
    mainWindow.hydroFileRead = true;
    // An empty choice stands for Cancel. The box then still holds run3.dat from the last case, and
    // the file-read mark set just before survives.
    mainWindow.WillChoose(QString());
    Click(&page, "m_browseButton");
    EXPECT_EQ(fileBox->text(), QStringLiteral("/data/run3.dat"));
    EXPECT_TRUE(mainWindow.hydroFileRead) << "Cancel changes nothing";
}

// Every outcome of the check when the page is stored. Each case starts from
// a shown page of a file set whose stored name is `loadedName`, types its
// text into the file box, chooses "Time-dependent", sets the file-read mark
// and stores: for a page that needs the file (Refused), for one that does
// not (AskToBrowse), or before New, Open or Exit (Kept).
TEST(SetupSimTypeCheck, StoringChecksThatTheSimulationFileExists)
{
    // One row of the table: the starting state, what the user does, the scripted replies, and what
    // the store should leave behind. "$T" in a text stands for the case's own directory, which
    // does not exist yet when the table is built.
    struct Case {
        const char* name;
        bool singleCell;
        bool saved;          // the workspace has the directory $T/ws
        bool makeFile;       // $T/ws/plasma.exo exists
        const char* loadedName;
        const char* typed;   // nullptr: the box keeps the loaded name
        SimTypeParamsWgtImpl::MissingFile missing;
        std::vector<bool> answers;
        std::vector<const char*> choices;  // "" cancels the file dialog
        int result;
        QStringList messages;
        // Compared only when `result` is 0; a refused store is checked against the name typed.
        const char* storedName;
        // Whether the file-read mark survives the store. It is lost when the name means another
        // file than the one loaded, since the data read would no longer belong to it.
        bool markKept;
        int closes;  // CloseHydroFile during the store
        int hides;   // HideDisplayWindows during the store
    };
    constexpr auto kRefused = SimTypeParamsWgtImpl::MissingFile::kRefused;
    constexpr auto kAskToBrowse = SimTypeParamsWgtImpl::MissingFile::kAskToBrowse;
    constexpr auto kKept = SimTypeParamsWgtImpl::MissingFile::kKept;
    // Names are compared by the file they mean: "plasma.exo" and "$T/ws/plasma.exo" are one file
    // in a saved workspace, so the new spelling is stored but nothing is closed. Refused gives 1
    // for a missing file; asking gives 0 even after No, and the missing name is stored. After Yes
    // and Cancel the question comes again. Leaving stores without any message. With a file chosen
    // while storing, the display windows are hidden twice, once more than for a new name typed
    // beforehand.
    const Case cases[] = {
        {"single cell ignores the box", true, true, false, "$T/ws/gone.exo", nullptr, kRefused, {}, {}, 0, {},
         "$T/ws/gone.exo", true, 0, 0},
        {"existing file, new name", false, true, true, "", "$T/ws/plasma.exo", kRefused, {}, {}, 0, {},
         "$T/ws/plasma.exo", false, 1, 1},
        {"existing file, name unchanged", false, true, true, "$T/ws/plasma.exo", nullptr, kRefused, {}, {}, 0, {},
         "$T/ws/plasma.exo", true, 0, 0},
        {"relative name in a saved workspace stays relative", false, true, true, "", "  plasma.exo ", kRefused, {}, {},
         0, {}, "plasma.exo", false, 1, 1},
        {"relative name of the file stored", false, true, true, "$T/ws/plasma.exo", "../ws/plasma.exo", kRefused, {},
         {}, 0, {}, "../ws/plasma.exo", true, 0, 0},
        {"absolute name of the relative one stored", false, true, true, "plasma.exo", "$T/ws/plasma.exo", kRefused, {},
         {}, 0, {}, "$T/ws/plasma.exo", true, 0, 0},
        {"missing file, next page needs it", false, true, false, "", "plasma.exo", kRefused, {}, {}, 1,
         {kMissingWithTarget.arg("$T/ws/plasma.exo")}, "plasma.exo", true, 0, 0},
        {"missing file, No", false, true, false, "", "plasma.exo", kAskToBrowse, {false}, {}, 0, {kBrowseQuestion},
         "plasma.exo", true, 0, 0},
        {"missing file, Yes, Cancel, No", false, true, false, "", "plasma.exo", kAskToBrowse, {true, false}, {""}, 0,
         {kBrowseQuestion, kBrowseQuestion}, "plasma.exo", true, 0, 0},
        {"missing file, Yes and a file chosen", false, true, true, "", "other.exo", kAskToBrowse, {true},
         {"$T/ws/plasma.exo"}, 0, {kBrowseQuestion}, "$T/ws/plasma.exo", false, 1, 2},
        {"relative name, never saved, No", false, false, true, "", "plasma.exo", kAskToBrowse, {false}, {}, 0,
         {kRelativeWarning, kBrowseQuestion}, "plasma.exo", true, 0, 0},
        {"relative name, never saved, next page needs it", false, false, true, "", "plasma.exo", kRefused, {}, {}, 1,
         {kRelativeWarning, kMissingWithTarget.arg("plasma.exo")}, "plasma.exo", true, 0, 0},
        {"a directory is no file", false, true, false, "", "$T/ws", kRefused, {}, {}, 1,
         {kMissingWithTarget.arg("$T/ws")}, "$T/ws", true, 0, 0},
        {"empty name", false, true, false, "", "", kRefused, {}, {}, 1, {kMissingWithTarget.arg("")}, "", true, 0, 0},
        {"missing file, leaving", false, true, false, "", "plasma.exo", kKept, {}, {}, 0, {}, "plasma.exo", true, 0,
         0},
        {"relative name, never saved, leaving", false, false, true, "", "plasma.exo", kKept, {}, {}, 0, {},
         "plasma.exo", true, 0, 0},
        {"empty name, leaving", false, true, false, "", "", kKept, {}, {}, 0, {}, "", true, 0, 0},
        {"existing file, new name, leaving", false, true, true, "", "$T/ws/plasma.exo", kKept, {}, {}, 0, {},
         "$T/ws/plasma.exo", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own directory, window and page, so no file, message or name passes
        // from one to the next.
        TempDir caseDir;
        const QString t = QString::fromStdString(caseDir.path().string());
        const auto expand = [&](const QString& text) { return QString(text).replace(QStringLiteral("$T"), t); };
        // Made even for a workspace never saved: there plasma.exo exists, but a relative name has
        // no directory to start from and still counts as missing.
        QDir().mkpath(t + QStringLiteral("/ws"));
        if (c.makeFile)
            MakeFile(t + QStringLiteral("/ws/plasma.exo"));
        FakeMainWindow window;
        PageMessages caseMessages;
        window.SetWorkspaceDir(c.saved ? t + QStringLiteral("/ws") : QString());
        window.Params().simType.hydroFileName = expand(QString::fromLatin1(c.loadedName));
        SimTypeParamsWgtImpl simType(nullptr, window);
        // Showing the page is what gives it the loaded name, against which the store later judges
        // whether the file changed.
        window.ShowAsHost(simType);
        if (c.typed != nullptr)
            TypeInto(&simType, "m_hydroFileEdit", expand(QString::fromLatin1(c.typed)));
        // The edit slot has already written the typed text into the set, so this is the name that
        // should remain if the store is refused.
        const QString typedName = window.Params().simType.hydroFileName;
        Click(&simType, "m_timeDepRadio");
        // Comes after the time-dependent click and puts the type back to steady state, which is
        // why single cell expects that value below.
        if (c.singleCell)
            Click(&simType, "m_singleCellRadio");
        for (bool answer : c.answers)
            caseMessages.WillAnswer(answer);
        for (const char* choice : c.choices)
            window.WillChoose(expand(QString::fromLatin1(choice)));
        // Set after the typing, which clears the mark; from here on only the store can change it.
        window.hydroFileRead = true;
        // The counts below cover the store alone, without the calls from showing, typing and
        // clicking.
        window.calls.clear();

        const int result = c.missing == kKept ? simType.StorePageBeforeLeaving()
                                              : simType.StorePageParams(c.missing == kRefused);
        EXPECT_EQ(result, c.result);
        QStringList expectedMessages;
        for (const QString& text : c.messages)
            expectedMessages << expand(text);
        EXPECT_EQ(caseMessages.texts, expectedMessages);
        // Replies left over would mean that the page asked fewer questions than the case
        // describes.
        EXPECT_TRUE(caseMessages.ScriptUsedUp());
        EXPECT_TRUE(window.ChoicesUsedUp());
        const SimTypeRunParams& stored = window.Params().simType;
        if (c.result == 0) {
            EXPECT_EQ(stored.hydroFileName, expand(QString::fromLatin1(c.storedName)));
            EXPECT_EQ(stored.collRadModelId, c.singleCell ? SimTypeRunParams::kSteadyState
                                                           : SimTypeRunParams::kTimeDependent);
        } else {
            // Nothing stored: the set keeps what the box's edit slot wrote.
            EXPECT_EQ(stored.hydroFileName, typedName);
            // Still steady state although Time-dependent was clicked: a refused store does not
            // take the type over.
            EXPECT_EQ(stored.collRadModelId, SimTypeRunParams::kSteadyState);
        }
        EXPECT_EQ(window.hydroFileRead, c.markKept);
        EXPECT_EQ(window.Count("CloseHydroFile"), c.closes);
        EXPECT_EQ(window.Count("HideDisplayWindows"), c.hides);
    }
}

// Two sets that a visit has to leave alone: a file set with an absolute name inside the workspace,
// which must not turn relative, and a single cell set naming a file that does not exist, which
// must bring no message. Format and name are kept in the second one although single cell does not
// use them.
TEST_F(SetupSimTypePage, AVisitWithoutEditsStoresTheSetUnchanged)
{
    MakeFile(Ws() + QStringLiteral("/plasma.lsp"));
    mainWindow.SetWorkspaceDir(Ws());
    SimTypeRunParams& simType = mainWindow.Params().simType;
    simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    simType.fileFormatId = SimTypeRunParams::kLsp;
    simType.hydroFileName = Ws() + QStringLiteral("/plasma.lsp");
    simType.collRadModelId = SimTypeRunParams::kTimeDependent;
    ExpectShowAndStoreKeep(mainWindow, page, simType, true);

    simType.hydroModelId = SimTypeRunParams::kSingleCell;
    simType.fileFormatId = SimTypeRunParams::kPdb;
    simType.hydroFileName = QStringLiteral("missing.pdb");
    simType.collRadModelId = SimTypeRunParams::kSteadyState;
    ExpectShowAndStoreKeep(mainWindow, page, simType, true);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupSimTypePage, WhatThePageStoresIsShownAgainAfterTheWorkspaceIsSavedAndOpened)
{
    MakeFile(Ws() + QStringLiteral("/plasma.exo"));
    // Needed for the relative name typed below: without a workspace directory the store would warn
    // and refuse it.
    mainWindow.SetWorkspaceDir(Ws());
    mainWindow.ShowAsHost(page);
    // Two presses lead from EXODUS past PDB to PIC - LSP, which is position 2.
    QTest::keyClick(Child<QComboBox>(&page, "m_hydrocodeFormatCombo"), Qt::Key_Down);
    QTest::keyClick(Child<QComboBox>(&page, "m_hydrocodeFormatCombo"), Qt::Key_Down);
    TypeInto(&page, "m_hydroFileEdit", QStringLiteral("plasma.exo"));
    Click(&page, "m_timeDepRadio");
    ASSERT_EQ(page.StorePageParams(true), 0);

    SaveAndReopen(mainWindow, Ws() + QStringLiteral("/case.spw"));
    // A new page, so what it shows can only come from the reopened workspace and not from the old
    // widgets.
    SimTypeParamsWgtImpl reopened(nullptr, mainWindow);
    mainWindow.ShowAsHost(reopened);
    EXPECT_TRUE(Child<QRadioButton>(&reopened, "m_hydroOutputRadio")->isChecked());
    EXPECT_EQ(Child<QComboBox>(&reopened, "m_hydrocodeFormatCombo")->currentIndex(), SimTypeRunParams::kLsp);
    EXPECT_EQ(Child<QLineEdit>(&reopened, "m_hydroFileEdit")->text(), QStringLiteral("plasma.exo"))
        << "a name given relative to the workspace stays relative";
    EXPECT_TRUE(Child<QRadioButton>(&reopened, "m_timeDepRadio")->isChecked());
}

}  // namespace
}  // namespace didevod::test
