/*
 * Drives the Atomic Data page over a fake main window and compares three things: what the widgets
 * show, which warnings appear, and what reaches the stored parameters. A case usually fills the
 * parameters, shows the page, which then presents them, edits through clicks and typing, and calls
 * StorePageParams, which returns 0 when the edits were stored and 1 when they were refused.
 * Leaving an element's row also commits its model, so clicks on the list are part of the edits.
 * The later cases put a shell script in the place of the external tool and look at the process
 * starts the fake window recorded.
 */
#include "setup/atomic_data_params_wgt_impl.h"
#include "tests/setup/composition_support.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/scoped_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QThread>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

const QString kCustomNotEntered =
    QStringLiteral("Custom Atomic Model File not entered.\n\nEnter custom file or choose default model.");
const QString kToolNotFound = QStringLiteral("Quenrik application not found.  Process not launched.");

// An Atomic Data page over a workspace whose materials hold aluminium and
// gold, saved in $T/ws.
class AtomicDataPage : public testing::Test {
protected:
    // The page member already exists when this body runs, so what is filled in here reaches the
    // widgets when a case shows the page.
    AtomicDataPage()
    {
        QDir().mkpath(Ws());
        mainWindow.SetWorkspaceDir(Ws());
        AddStoredMaterial(mainWindow.Params(), QStringLiteral("Al"), 26.98, {{13, -1, 1.0}});
        AddStoredMaterial(mainWindow.Params(), QStringLiteral("Au"), 196.967, {{79, -1, 1.0}});
        // Has to follow both materials, since the elements are gathered from them: Al becomes
        // index 0 and Au index 1, the rows the cases click.
        mainWindow.Params().atomicData.UpdateElementsFromMaterials();
    }

    QString Ws() const { return QString::fromStdString(temp.path().string()) + QStringLiteral("/ws"); }
    QTreeWidget* List() { return Child<QTreeWidget>(&page, "m_elementsListView"); }
    QString Text(const char* name) { return Child<QLineEdit>(&page, name)->text(); }
    // Reads the parameters and not the widgets, so a case can tell an edit that was stored from
    // one that is merely displayed.
    const AtomicElementRecord& Stored(int index) { return ItemAt(mainWindow.Params().atomicData.elements, index); }
    void ChooseCustomFile(const QString& path)
    {
        // The radio button comes first because the path box is disabled while the default model is
        // chosen. The cases then have the path checked by clicking another row, storing the page
        // or pressing Edit.
        Click(&page, "m_customATModelRadio");
        TypeInto(&page, "m_customATMFileEdit", path);
    }

    TempDir temp;
    FakeMainWindow mainWindow;
    PageMessages messages;
    // Declared after mainWindow, which it is given, so that it is built later and destroyed
    // earlier.
    AtomicDataParamsWgtImpl page{nullptr, mainWindow};
};

using SetupAtomicDataPage = AtomicDataPage;

TEST_F(SetupAtomicDataPage, ListsTheElementsWithTheirModelsAndShowsTheFirst)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Set Atomic Data Parameters"));
    EXPECT_EQ(ColumnTexts(List(), 0), QStringList({"13", "79"}));
    EXPECT_EQ(ColumnTexts(List(), 1), QStringList({"Al", "Au"}));
    // Al was added with 26.98 but is listed with 26.9815, so the column does not repeat the number
    // given with the material.
    EXPECT_EQ(ColumnTexts(List(), 2), QStringList({"26.9815", "196.967"}));
    EXPECT_EQ(ColumnTexts(List(), 3), QStringList({"Default:  Emission K-shell Spectroscopy",
                                                   "Default:  Emission K-shell Spectroscopy"}));
    EXPECT_EQ(SelectedRow(List()), 0);
    EXPECT_EQ(Text("m_elementIDEdit"), QStringLiteral("Al  ( Z = 13 )"));
    EXPECT_EQ(Text("m_atomicNumberEdit"), QStringLiteral("13"));
    EXPECT_EQ(Text("m_elemNameEdit"), QStringLiteral("Aluminum"));
    EXPECT_TRUE(Child<QRadioButton>(&page, "m_defaultATModelRadio")->isChecked());
    // The box writes K-Shell and the list K-shell: one model has two texts, and each is compared
    // exactly.
    EXPECT_EQ(Child<QComboBox>(&page, "m_defaultATModelCombo")->currentText(),
              QStringLiteral("Emission K-Shell Spectroscopy"));
    EXPECT_TRUE(Child<QGroupBox>(&page, "m_elementPropGroupBox")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(&page, "m_customATMFileEdit")->isEnabled());
}

// Each model item commits at once: the list's model column shows the
// item's list text, the list has no selection, and the store keeps the ID.
TEST_F(SetupAtomicDataPage, AModelChosenInTheBoxCommitsAtOnce)
{
    // ID 4 has no row because both elements start with it, as Emission K-shell Spectroscopy. A row
    // for it would change nothing and so prove nothing.
    const struct Case {
        const char* item;
        const char* listText;
        int id;
    } cases[] = {
        {"Backlighter Imaging", "Default:  Backlighter Imaging", 1},
        {"Backlighter K-Shell Spectroscopy", "Default:  Backlighter K-shell Spectroscopy", 2},
        {"Emission Imaging", "Default:  Emission Imaging", 3},
        {"Emission Visible/UV/EUV Spectroscopy", "Default:  Emission Vis/UV/EUV Spectroscopy", 5},
        {"Low Temperature", "Default:  Low Temperature", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Shown again in each pass because the choice below leaves the list without a selected
        // row; the pass needs the first element shown again.
        ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
        ChooseItem(Child<QComboBox>(&page, "m_defaultATModelCombo"), QString::fromLatin1(c.item));
        EXPECT_EQ(List()->topLevelItem(0)->text(3), QString::fromLatin1(c.listText));
        EXPECT_EQ(SelectedRow(List()), -1);
        // No row is selected now, yet the properties still belong to Al: the chosen ID must arrive
        // in record 0, while Au in record 1 keeps its 4.
        ASSERT_EQ(page.StorePageParams(false), 0);
        EXPECT_EQ(Stored(0).defaultModelID, c.id);
        EXPECT_EQ(Stored(1).defaultModelID, 4);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupAtomicDataPage, ACustomModelWithoutAFileKeepsTheElementShown)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    ChooseCustomFile(QString());
    // Leaving Al has its custom model checked first. The refusal puts the selection back on row 0,
    // so that the list and the properties keep showing the same element.
    ClickRow(List(), 1);
    EXPECT_EQ(messages.texts, QStringList{kCustomNotEntered});
    EXPECT_EQ(Text("m_elementIDEdit"), QStringLiteral("Al  ( Z = 13 )"));
    EXPECT_EQ(SelectedRow(List()), 0);
    // Storing makes the same check and refuses with 1. The record keeps specifier 0, the default
    // model, so the refused choice has not been written.
    EXPECT_EQ(page.StorePageParams(false), 1);
    EXPECT_EQ(Stored(0).atmSpecifier, 0);
}

TEST_F(SetupAtomicDataPage, ACustomFileMustExist)
{
    // The directory exists and just the file is absent, so the warning is about the file itself.
    const QString missing = Ws() + QStringLiteral("/none.atm");
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    ChooseCustomFile(missing);
    ClickRow(List(), 1);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Custom Atomic Model File not found.\n\n    File:  ") +
                                          missing + QStringLiteral(".\n\nChoose another file.")});
    EXPECT_EQ(Text("m_elementIDEdit"), QStringLiteral("Al  ( Z = 13 )"));
    EXPECT_EQ(SelectedRow(List()), 0);
}

// What the custom file box holds when the page is stored: the result, the
// warning, and the path stored (relative paths are checked against the
// workspace directory and stored as typed).
TEST_F(SetupAtomicDataPage, ACustomFileIsCheckedAgainstTheWorkspaceAndStoredTrimmed)
{
    WriteFile(Ws() + QStringLiteral("/al.atm"));
    QDir().mkpath(Ws() + QStringLiteral("/models"));
    // The blank inside this name must survive, while those around the absolute path in the first
    // row are trimmed off.
    WriteFile(Ws() + QStringLiteral("/models/al model.atm"));
    // The third row names a file that does exist under Ws(), so its refusal can come from nothing
    // but the workspace having no directory. The fourth has the directory and lacks the file.
    const struct Case {
        const char* name;
        QString typed;
        bool saved;  // the workspace has a directory
        int result;
        QString warning;
        QString stored;
    } cases[] = {
        {"absolute with blanks around", QStringLiteral("  ") + Ws() + QStringLiteral("/al.atm "), true, 0, QString(),
         Ws() + QStringLiteral("/al.atm")},
        {"relative to the workspace", QStringLiteral("models/al model.atm"), true, 0, QString(),
         QStringLiteral("models/al model.atm")},
        {"relative in a workspace never saved", QStringLiteral("models/al model.atm"), false, 1,
         QStringLiteral("Can only use relative paths after a workspace has been saved once"), QString()},
        {"relative but missing", QStringLiteral("models/none.atm"), true, 1,
         QStringLiteral("Custom Atomic Model File not found.\n\n    File:  models/none.atm.\n\nChoose another file."),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        // Clears what the row before stored, and does so before the page is shown and takes the
        // records up. Otherwise the third row, which expects an empty path after its refusal,
        // would find models/al model.atm from the second.
        for (AtomicElementRecord* e = mainWindow.Params().atomicData.elements.head(); e != nullptr; e = e->next) {
            e->atmSpecifier = 0;
            e->customModelFile.clear();
        }
        mainWindow.SetWorkspaceDir(c.saved ? Ws() : QString());
        ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
        ChooseCustomFile(c.typed);
        ASSERT_EQ(page.StorePageParams(false), c.result);
        EXPECT_EQ(messages.texts, c.warning.isEmpty() ? QStringList{} : QStringList{c.warning});
        EXPECT_EQ(Stored(0).customModelFile, c.stored);
        // Specifier 1 marks a custom file and 0 the default model; a refused row must leave the 0
        // set above.
        EXPECT_EQ(Stored(0).atmSpecifier, c.result == 0 ? 1 : 0);
        if (c.result == 0) {
            // A custom model is listed by its bare path, without the Default: prefix of the
            // preconfigured ones.
            EXPECT_EQ(List()->topLevelItem(0)->text(3), c.stored);
        }
    }
}

TEST_F(SetupAtomicDataPage, BackToPreconfiguredKeepsTheCustomPath)
{
    const QString file = Ws() + QStringLiteral("/al.atm");
    WriteFile(file);
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    ChooseCustomFile(file);
    // Going to row 1 commits Al's custom file, and coming back loads it into the properties again,
    // so the switch below starts from a committed custom model.
    ClickRow(List(), 1);
    ClickRow(List(), 0);
    EXPECT_EQ(List()->topLevelItem(0)->text(3), file);
    Click(&page, "m_defaultATModelRadio");
    // The radio button is followed by a change of row, which commits the default model and renews
    // Al's text in the list.
    ClickRow(List(), 1);
    EXPECT_EQ(List()->topLevelItem(0)->text(3), QStringLiteral("Default:  Emission K-shell Spectroscopy"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    // The specifier returns to 0 while the path stays in the record, so a filled customModelFile
    // does not by itself mean that a custom model is in use.
    EXPECT_EQ(Stored(0).atmSpecifier, 0);
    EXPECT_EQ(Stored(0).customModelFile, file);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupAtomicDataPage, HydrogenAndDeuteriumAreTwoElements)
{
    WorkspaceRunParams& params = mainWindow.Params();
    params.materials.materials.RemoveAllItems();
    // Both have atomic number 1 and differ in the isotope index alone, -1 for H and 0 for D. An
    // element is therefore known by the pair, not by its number.
    AddStoredMaterial(params, QStringLiteral("DH"), 1.5, {{1, -1, 0.5}, {1, 0, 0.5}});
    // The update must also drop Al and Au, whose materials are gone: the list below holds two
    // rows, not four.
    params.atomicData.UpdateElementsFromMaterials();
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    EXPECT_EQ(ColumnTexts(List(), 0), QStringList({"1", "1"}));
    EXPECT_EQ(ColumnTexts(List(), 1), QStringList({"H", "D"}));
    const ElementTable& table = params.elements;
    const struct {
        int row, isotopeIndex;
        // Deuterium comes first because row 0 is already selected when the page appears, so both
        // clicks really change the element. The loop also ends on hydrogen, which the model choice
        // after it relies on.
        const char* name;
    } rows[] = {{1, 0, "Deuterium"}, {0, -1, "Hydrogen"}};
    for (const auto& row : rows) {
        ClickRow(List(), row.row);
        EXPECT_EQ(Text("m_elemNameEdit"), QString::fromLatin1(row.name));
        EXPECT_EQ(Text("m_elemAtWeightEdit"), QString::number(table.GetAtomicWeight(1, row.isotopeIndex), 'g', 6));
    }
    ChooseItem(Child<QComboBox>(&page, "m_defaultATModelCombo"), QStringLiteral("Low Temperature"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    // The choice was made with hydrogen shown. A store that matched by atomic number alone would
    // give deuterium the 6 as well.
    EXPECT_EQ(Stored(0).defaultModelID, 6);
    EXPECT_EQ(Stored(1).defaultModelID, 4);
    EXPECT_EQ(Stored(1).isotopeIndex, 0);
}

TEST_F(SetupAtomicDataPage, NoElementsLeaveThePropertiesDisabled)
{
    // The materials stay, so the elements would reappear if showing or storing the page gathered
    // them again; the count at the end must still be 0.
    mainWindow.Params().atomicData.elements.RemoveAllItems();
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_FALSE(Child<QGroupBox>(&page, "m_elementPropGroupBox")->isEnabled());
    EXPECT_TRUE(Text("m_elementIDEdit").isEmpty());
    EXPECT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(mainWindow.Params().atomicData.elements.count(), 0);
}

// An element beyond the element table can only be made by hand; its model
// (tabular opacities) cannot be chosen in the box and survives a store.
TEST_F(SetupAtomicDataPage, AnElementBeyondTheTableKeepsItsTabularModel)
{
    AtomicElementRecord* beyond = mainWindow.Params().atomicData.elements.AddNewItem();
    beyond->owner = &mainWindow.Params();
    beyond->atomicNumber = 110;
    beyond->defaultModelID = 7;
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    // The record was added after Al and Au, hence row 2.
    EXPECT_EQ(List()->topLevelItem(2)->text(3), QStringLiteral("Default:  Tabular Opacities"));
    ClickRow(List(), 2);
    auto* models = Child<QComboBox>(&page, "m_defaultATModelCombo");
    EXPECT_FALSE(models->isEnabled());
    // With no current item a combo box displays its placeholder text, which is how the model is
    // still named here. The box has no index to store from, so the 7 has to come through the store
    // untouched.
    EXPECT_EQ(models->currentIndex(), -1);
    EXPECT_EQ(models->placeholderText(), QStringLiteral("Tabular Opacities"));
    EXPECT_FALSE(Child<QPushButton>(&page, "m_viewDefaultATMButton")->isEnabled());
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored(2).defaultModelID, 7);
    EXPECT_EQ(Stored(2).atomicNumber, 110);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupAtomicDataPage, BrowseStartsBesideTheBoxPathAndCommits)
{
    const QString file = Ws() + QStringLiteral("/chosen.atm");
    WriteFile(file);
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    Click(&page, "m_customATModelRadio");
    // The answer is queued before the click, because the chooser is asked for while the click is
    // handled.
    mainWindow.WillChoose(file);
    Click(&page, "m_customATMBrowseButton");
    ASSERT_EQ(mainWindow.choosers.size(), 1u);
    EXPECT_EQ(mainWindow.choosers[0].caption, QStringLiteral("Select Atomic Model File"));
    EXPECT_EQ(mainWindow.choosers[0].startDirectory, QStringLiteral("/last/accessed"));
    EXPECT_EQ(mainWindow.choosers[0].filter, QStringLiteral("All files (*)"));
    EXPECT_EQ(Text("m_customATMFileEdit"), file);
    // The directory of the chosen file is remembered: Ws() for Ws()/chosen.atm.
    EXPECT_EQ(mainWindow.preferences.lastAccessedDir, Ws());
    EXPECT_EQ(List()->topLevelItem(0)->text(3), file);

    QDir().mkpath(Ws() + QStringLiteral("/models"));
    TypeInto(&page, "m_customATMFileEdit", QStringLiteral("models/x.atm"));
    mainWindow.preferences.useDefaultWorkspaceDir = 0;
    // Nothing is chosen this time; the second half is about the start directory.
    mainWindow.WillChoose(QString());
    Click(&page, "m_customATMBrowseButton");
    ASSERT_EQ(mainWindow.choosers.size(), 2u);
    // The relative path in the box is taken from the workspace, so models/x.atm starts the chooser
    // in Ws()/models. The file x.atm does not exist and need not.
    EXPECT_EQ(mainWindow.choosers[1].startDirectory, Ws() + QStringLiteral("/models"));
}

TEST(SetupAtomicDataNavigation, HelpBackAndNextReachTheHost)
{
    FakeMainWindow mainWindow;
    AtomicDataParamsWgtImpl page{nullptr, mainWindow};
    Click(&page, "m_helpButton");
    Click(&page, "m_backButton");
    Click(&page, "m_nextButton");
    // The whole list is compared, so one more call to the host or another order would fail as
    // well.
    EXPECT_EQ(mainWindow.calls,
              (std::vector<std::string>{"help setup/atomic_data.html", "OnMaterialsBtn", "OnKineticsModelBtn"}));
}

// Pushing the model choices into the materials: only the first element of
// each material with the pair takes them, and no fraction changes.
TEST(SetupAtomicDataPush, OnlyTheFirstMatchingElementOfEachMaterialTakesTheModel)
{
    FakeMainWindow mainWindow;
    WorkspaceRunParams& params = mainWindow.Params();
    // Iron stands twice with different fractions, so the two entries can be told apart and a
    // fraction copied along with the model would show.
    MaterialRecord& twice = AddStoredMaterial(params, QStringLiteral("FeFeC"), 40.0, {{26, -1, 0.3}, {26, -1, 0.7}, {6, -1, 0.1}});
    MaterialRecord& once = AddStoredMaterial(params, QStringLiteral("Fe"), 55.8, {{26, -1, 1.0}});
    // Iron gets the only record here; carbon has none and must therefore keep its model ID 4.
    AtomicElementRecord* iron = params.atomicData.elements.AddNewItem();
    iron->owner = &params;
    iron->SetElement(26, -1);
    iron->atmSpecifier = 1;
    iron->defaultModelID = 2;
    iron->customModelFile = QStringLiteral("fe.atm");
    AtomicDataParamsWgtImpl page{nullptr, mainWindow};
    // Called without showing the page first, so it has to work from the parameters and not from
    // the widgets.
    page.PushAtomicModelsToMaterials();

    const AtomicElementRecord* first = twice.elements.head();
    const AtomicElementRecord* second = first->next;
    const AtomicElementRecord* carbon = second->next;
    EXPECT_EQ(first->atmSpecifier, 1);
    EXPECT_EQ(first->defaultModelID, 2);
    EXPECT_EQ(first->customModelFile, QStringLiteral("fe.atm"));
    EXPECT_EQ(second->atmSpecifier, 0);
    // The second iron entry matches the pair 26 and -1 too, yet keeps ID 4 and not the record's 2,
    // because the first entry has taken the model.
    EXPECT_EQ(second->defaultModelID, 4);
    EXPECT_TRUE(second->customModelFile.isEmpty());
    EXPECT_EQ(carbon->defaultModelID, 4);
    // The search starts anew in each material: the match found in FeFeC does not keep Fe from
    // taking the file.
    EXPECT_EQ(once.elements.head()->customModelFile, QStringLiteral("fe.atm"));
    EXPECT_EQ(first->numberFraction, 0.3);
    EXPECT_EQ(second->numberFraction, 0.7);
    EXPECT_EQ(once.elements.head()->numberFraction, 1.0);
}

// The atomic-model tool: where it is looked for, what it is started with,
// and the warnings when it cannot be.
class AtomicModelTool : public AtomicDataPage {
protected:
    QString ToolDir() const { return QString::fromStdString(temp.path().string()) + QStringLiteral("/qnk"); }

    void InstallTool(const std::string& script)
    {
        QDir().mkpath(ToolDir() + QStringLiteral("/bin"));
        const QString tool = ToolDir() + QStringLiteral("/bin/Quenrik");
        WriteFile(tool, script);
        // The system runs the script only if its owner may execute it.
        QFile(tool).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Al shown with the custom file $T/ws/model file;x.atm.
    QString ShowCustomModel()
    {
        // The blank and the semicolon would break the path apart if it went through a shell
        // command line; it has to arrive as one argument.
        const QString file = Ws() + QStringLiteral("/model file;x.atm");
        WriteFile(file);
        // An EXPECT, since ASSERT returns without a value and cannot be used in a function that
        // returns the path.
        EXPECT_EQ(mainWindow.ShowAsHost(page), 0);
        ChooseCustomFile(file);
        return file;
    }
};

using SetupAtomicDataTool = AtomicModelTool;

TEST_F(SetupAtomicDataTool, EditStartsTheToolOnTheFileWithOneArgument)
{
    // The script writes the number of its arguments and then each on a line of its own, so a path
    // that arrived whole gives 1 followed by the path.
    InstallTool("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$QNK_ARGS_OUT\"\n");
    const QString output = QString::fromStdString(temp.path().string()) + QStringLiteral("/args.txt");
    // Both variables are set before the click, because the started script inherits the environment
    // of that moment.
    const ScopedEnvironment tool("VUV_QNK_DIR", ToolDir().toUtf8());
    const ScopedEnvironment out("QNK_ARGS_OUT", output.toUtf8());
    // This makes the fake window really start the program; the other tool cases look at the
    // recorded start alone.
    mainWindow.startProcesses = true;
    const QString file = ShowCustomModel();
    Click(&page, "m_customATMEditButton");
    ASSERT_EQ(mainWindow.processStarts.size(), 1u);
    EXPECT_EQ(mainWindow.processStarts[0].program, ToolDir() + QStringLiteral("/bin/Quenrik"));
    EXPECT_EQ(mainWindow.processStarts[0].arguments, QStringList{file});
    QElapsedTimer waited;
    waited.start();
    QFile written(output);
    // The click does not wait for the script, and the shell creates the file before printf fills
    // it, so the wait is for a size above 0. It gives up after 5 seconds.
    while (waited.elapsed() < 5000 && !(written.exists() && written.size() > 0))
        QThread::msleep(20);
    // Leaves the script a moment to finish, in case the file was seen half written.
    QThread::msleep(50);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), QStringLiteral("1\n") + file + QStringLiteral("\n"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupAtomicDataTool, ARelativeCustomFileIsPassedAbsolute)
{
    InstallTool("#!/bin/sh\n");
    // The directory is given with a slash at its end, and the program path expected below still
    // has a single one before bin.
    const ScopedEnvironment tool("VUV_QNK_DIR", (ToolDir() + QStringLiteral("/")).toUtf8());
    WriteFile(Ws() + QStringLiteral("/rel.atm"));
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    ChooseCustomFile(QStringLiteral("rel.atm"));
    Click(&page, "m_customATMEditButton");
    ASSERT_EQ(mainWindow.processStarts.size(), 1u);
    EXPECT_EQ(mainWindow.processStarts[0].program, ToolDir() + QStringLiteral("/bin/Quenrik"));
    // The tool would look for rel.atm in its own working directory, so the path is completed with
    // the workspace directory first.
    EXPECT_EQ(mainWindow.processStarts[0].arguments, QStringList{Ws() + QStringLiteral("/rel.atm")});
}

// Edit with the tool's directory unset, empty or without the program, a
// start that fails, and a custom file that does not exist.
TEST_F(SetupAtomicDataTool, EditWarnsWhenTheToolOrTheFileIsMissing)
{
    const QString unset = kToolNotFound + QStringLiteral("\n\nThe environment variable VUV_QNK_DIR is not set.");
    const struct Case {
        const char* name;
        QByteArray toolDir;  // null: unset
        bool installed;
        bool startSucceeds;
        bool fileExists;
        QString warning;
        bool started;
    } cases[] = {
        {"unset", QByteArray(), false, true, true, unset, false},
        {"empty", QByteArray(""), false, true, true, unset, false},
        {"no program there", QByteArray("tool"), false, true, true, kToolNotFound, false},
        {"the start fails", QByteArray("tool"), true, false, true,
         QStringLiteral("Problem occurred starting up Quenrik application.\n\n  Application aborted."), true},
        {"no such model file", QByteArray("tool"), true, true, false,
         QStringLiteral("Custom atomic model file not found.\n\nReenter filepath or browse for another file."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts without the tool, so a program installed for one row cannot serve
        // another.
        QDir(ToolDir()).removeRecursively();
        if (c.installed)
            InstallTool("#!/bin/sh\n");
        // The word tool stands for the directory that exists just at run time. Other values pass
        // unchanged, which keeps the null array, unset, distinct from the empty one.
        const QByteArray value = c.toolDir == "tool" ? ToolDir().toUtf8() : c.toolDir;
        const ScopedEnvironment tool("VUV_QNK_DIR", value);
        mainWindow.processStarts.clear();
        mainWindow.processStartResult = c.startSucceeds;
        const QString file = ShowCustomModel();
        // Removed after the path was entered, so the file was there when typed and is gone when
        // Edit is pressed.
        if (!c.fileExists)
            QFile::remove(file);
        // Cleared after the page was shown, so the comparison sees the messages of the Edit click
        // alone.
        messages.texts.clear();
        Click(&page, "m_customATMEditButton");
        EXPECT_EQ(messages.texts, QStringList{c.warning});
        // A start that fails is still recorded as an attempt, so that row expects 1; the other
        // rows are stopped before any start.
        EXPECT_EQ(mainWindow.processStarts.size(), c.started ? 1u : 0u);
    }
}

TEST_F(SetupAtomicDataTool, ViewWithoutALibraryWarnsTwiceAndStartsNothing)
{
    // The tool is in place, so the warnings below can come only from the library that is not set.
    InstallTool("#!/bin/sh\n");
    const ScopedEnvironment tool("VUV_QNK_DIR", ToolDir().toUtf8());
    const ScopedEnvironment library("VUV_ZOZEVUDATA_DIR", QByteArray());
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    Click(&page, "m_viewDefaultATMButton");
    // Both warnings come from one click and in this order: first that the library has no location,
    // then that the default model's file was therefore not found.
    EXPECT_EQ(messages.texts,
              QStringList({QStringLiteral("Location of Atomic Data Library is not defined.\n\n"
                                          "Check documentation for information on setting up data libraries."),
                           QStringLiteral("Default atomic model file not found.\n\n"
                                          "Check directory for Atomic Data Library.")}));
    EXPECT_TRUE(mainWindow.processStarts.empty());
}

}  // namespace
}  // namespace didevod::test
