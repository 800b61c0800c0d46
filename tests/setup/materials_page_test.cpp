/*
 * Runs the Materials page against a fake main window that holds the run parameters, the
 * preferences and queued answers to questions and file choosers. A test prepares files,
 * preferences and stored records first, because the page reads them in ShowAsHost. It then edits
 * through the widgets, and StorePageParams writes the result back to the parameters, returning 0
 * on success and 1 when a value is refused. Picking another row or adding a material also commits
 * the material shown, so bad input surfaces there too. Checks compare the widgets, the stored
 * records and the collected messages.
 */
#include "setup/material_params_wgt_impl.h"
#include "tests/setup/composition_support.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/scoped_environment.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// A Materials page over a new single-file workspace (EXODUS-II, two
// fraction variables), with its opacity tables in $T/opacity.
class MaterialsPage : public testing::Test {
protected:
    // The page member already exists when this body runs. The values set here still count because
    // the page takes them up when it is shown, not when it is constructed.
    MaterialsPage()
    {
        WorkspaceRunParams& params = mainWindow.Params();
        params.simType.hydroFileName = QStringLiteral("sim.exo");
        params.hydrocodeVars.materialFracVariables = {QStringLiteral("vf1"), QStringLiteral("vf2")};
        QDir().mkpath(OpacityDir());
        // With 1 the tables come from the user's directory below; with 0 they come from the
        // environment variable VUV_KOLMENDATA_DIR.
        mainWindow.preferences.useUserRuroredizDir = 1;
        mainWindow.preferences.userRuroredizDir = OpacityDir();
    }

    QString OpacityDir() const { return QString::fromStdString(temp.path().string()) + QStringLiteral("/opacity"); }
    QTreeWidget* Materials() { return Child<QTreeWidget>(&page, "m_materialsListView"); }
    QTreeWidget* Elements() { return Child<QTreeWidget>(&page, "m_dcaElementsListView"); }
    QString Text(const char* name) { return Child<QLineEdit>(&page, name)->text(); }
    // Reads the run parameters and not the page, so an edit appears here after a StorePageParams
    // that returned 0.
    const MaterialRecord& Stored(int index) { return ItemAt(mainWindow.Params().materials.materials, index); }
    // Follows the linked list from head and keeps its order. The isotope is left out of the pair,
    // so H and D would both read as atomic number 1; a test that cares has to look at isotopeIndex
    // itself.
    std::vector<std::pair<int, double>> StoredElements(int index)
    {
        std::vector<std::pair<int, double>> elements;
        for (const AtomicElementRecord* e = Stored(index).elements.head(); e != nullptr; e = e->next)
            elements.emplace_back(e->atomicNumber, e->numberFraction);
        return elements;
    }
    // The namespace has to be spelled out, since the member hides the free function of the same
    // name. NewMaterial below needs it for the same reason.
    void AddElement(const char* button) { didevod::test::AddElement(mainWindow, &page, button); }
    // Types a number fraction into a row, as the in-place edit ends.
    void SetFraction(int row, const QString& text) { Elements()->topLevelItem(row)->setText(2, text); }
    void NewMaterial(const QString& name, const QString& weight) { didevod::test::NewMaterial(&page, name, weight); }

    // Order matters here: the page refers to mainWindow and so comes after it, and the directory,
    // declared first, is removed last.
    TempDir temp;
    FakeMainWindow mainWindow;
    PageMessages messages;
    MaterialParamsWgtImpl page{nullptr, mainWindow};
};

using SetupMaterialsPage = MaterialsPage;

TEST_F(SetupMaterialsPage, ANewMaterialStartsAsDcaWithWeightOne)
{
    // Each test that goes on to use the page asserts this result, because a page that failed to
    // load has nothing worth checking.
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Setup Materials"));
    EXPECT_EQ(Materials()->topLevelItemCount(), 0);
    auto* properties = Child<QGroupBox>(&page, "m_materialPropsGroupBox");
    EXPECT_EQ(properties->title(), QStringLiteral("Material Properties"));
    EXPECT_FALSE(properties->isEnabled());

    Click(&page, "m_newMaterialButton");
    EXPECT_TRUE(properties->isEnabled());
    EXPECT_EQ(Text("m_materialNameEdit"), QStringLiteral("Material_1"));
    // The proposed name is selected, so that typing replaces it at once.
    EXPECT_EQ(Child<QLineEdit>(&page, "m_materialNameEdit")->selectedText(), QStringLiteral("Material_1"));
    EXPECT_EQ(Text("m_meanAtomicWeightEdit"), QStringLiteral("1.0"));
    EXPECT_TRUE(Child<QRadioButton>(&page, "m_DCAOpacityModelRadio")->isChecked());
    EXPECT_EQ(Child<QRadioButton>(&page, "m_DCAOpacityModelRadio")->text(),
              QStringLiteral("DCA (detailed atomic modeling)"));
    EXPECT_EQ(Elements()->topLevelItemCount(), 0);
    // The columns are the name, the hydro variable, the weight and a summary of the opacity. The
    // weight is formatted afresh for the list, so "1.0" in the edit box appears as "1".
    EXPECT_EQ(ColumnTexts(Materials(), 0), QStringList{"Material_1"});
    EXPECT_EQ(ColumnTexts(Materials(), 1), QStringList{"vf1"});
    EXPECT_EQ(ColumnTexts(Materials(), 2), QStringList{"1"});
    EXPECT_EQ(SelectedRow(Materials()), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupMaterialsPage, AWeightOutOfRangeStopsTheNextNewMaterial)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("Material_1"), QStringLiteral("0"));
    // New commits the material shown before it adds one. The weight 0 lies below the lower limit
    // of 1, so the commit fails, no second row appears and the box keeps the rejected text for
    // correction.
    Click(&page, "m_newMaterialButton");
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral(
                                  "Value out of range.\n\nAt Label:  Mean atomic wt (amu):\n\nAllowable range =  [ 1 , 250 ]")});
    EXPECT_EQ(Materials()->topLevelItemCount(), 1);
    EXPECT_EQ(Text("m_meanAtomicWeightEdit"), QStringLiteral("0"));
    EXPECT_EQ(page.StorePageParams(false), 1);
    // A refused store leaves the parameters untouched, with no half-written material.
    EXPECT_EQ(mainWindow.Params().materials.materials.count(), 0);
}

TEST_F(SetupMaterialsPage, ANewNameAvoidsAStoredMaterialOfThatName)
{
    AddStoredMaterial(mainWindow.Params(), QStringLiteral("Material_1"), 2.0, {});
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    // The number goes up with the presses and is not the row count. The first press proposes
    // Material_1, which is taken, and falls back to the suffix _2; the second proposes Material_2,
    // which is free.
    Click(&page, "m_newMaterialButton");
    EXPECT_EQ(Text("m_materialNameEdit"), QStringLiteral("Material_1_2"));
    Click(&page, "m_newMaterialButton");
    EXPECT_EQ(Text("m_materialNameEdit"), QStringLiteral("Material_2"));
}

TEST_F(SetupMaterialsPage, DuplicatesAreNamedAfterTheirSourceAndCopyIt)
{
    const QString table = OpacityDir() + QStringLiteral("/al.zkr");
    WriteFile(table);
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("Material_1"), QStringLiteral("12.5"));
    AddElement("m_buttonZ6");
    AddElement("m_buttonZ1");
    // Row 0 is hydrogen although carbon was added first, because rows are ordered by atomic
    // number. Carbon keeps its starting fraction of 1.
    SetFraction(0, QStringLiteral("0.25"));
    ClickRow(Materials(), 0);
    Click(&page, "m_duplicateMaterialButton");
    EXPECT_EQ(Text("m_materialNameEdit"), QStringLiteral("Material_1_2"));
    // After a duplicate the copy is the one shown, so the source has to be picked again. Its _2 is
    // now taken, which makes the next copy _3.
    ClickRow(Materials(), 0);
    Click(&page, "m_duplicateMaterialButton");
    EXPECT_EQ(Text("m_materialNameEdit"), QStringLiteral("Material_1_3"));
    // Row 1 is Material_1_2. The suffix is added to the whole name of the source and its existing
    // number isn't counted up, hence Material_1_2_2.
    ClickRow(Materials(), 1);
    Click(&page, "m_duplicateMaterialButton");
    EXPECT_EQ(Text("m_materialNameEdit"), QStringLiteral("Material_1_2_2"));
    // Rows stand in name order, not in the order of creation: Material_1_2_2 was made last but
    // comes before Material_1_3.
    EXPECT_EQ(ColumnTexts(Materials(), 0),
              QStringList({"Material_1", "Material_1_2", "Material_1_2_2", "Material_1_3"}));
    EXPECT_EQ(ColumnTexts(Materials(), 3),
              QStringList(4, QStringLiteral("H(0.25); C(1)")));
    EXPECT_EQ(ColumnTexts(Materials(), 2), QStringList(4, QStringLiteral("12.5")));

    // A non-DCA material with a table file and a custom file box.
    NewMaterial(QStringLiteral("tab"), QStringLiteral("27"));
    Click(&page, "m_nonDCAOpacityModelRadio");
    Click(&page, "m_customOpacRadioBtn");
    TypeInto(&page, "m_customOpacFileEdit", QStringLiteral("/tables/x.mg"));
    // "tab" sorts behind the four Material rows, so its index is 4. The click also commits the
    // path just typed, which the duplicate then copies.
    ClickRow(Materials(), 4);
    Click(&page, "m_duplicateMaterialButton");
    EXPECT_EQ(Text("m_materialNameEdit"), QStringLiteral("tab_2"));
    EXPECT_TRUE(Child<QRadioButton>(&page, "m_nonDCAOpacityModelRadio")->isChecked());
    EXPECT_EQ(Text("m_customOpacFileEdit"), QStringLiteral("/tables/x.mg"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    ASSERT_EQ(mainWindow.Params().materials.materials.count(), 6);
    EXPECT_EQ(Stored(5).name, QStringLiteral("tab_2"));
    // A typed path is stored whole and marked as the user's own, unlike a file picked from the
    // box, which is stored as a bare name with kInOpacityDirectory.
    EXPECT_EQ(Stored(5).opacityLocator, MaterialRecord::kUserPath);
    EXPECT_EQ(Stored(5).opacityFile, QStringLiteral("/tables/x.mg"));
    EXPECT_EQ(Stored(5).meanAtomicWeight, 27.0);
    // Hydrogen has the typed 0.25 and carbon the starting 1.0, so a duplicate takes over the
    // fractions and not merely the choice of elements.
    EXPECT_EQ(StoredElements(2), (std::vector<std::pair<int, double>>{{1, 0.25}, {6, 1.0}}));
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Elements are shown and stored by atomic number, the element before its
// isotopes; an element added twice keeps its rows apart.
TEST_F(SetupMaterialsPage, ElementsAreOrderedByAtomicNumber)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("mix"), QStringLiteral("30"));
    // Added out of order on purpose: Fe, D, H, C has to come out as H, D, C, Fe.
    for (const char* button : {"m_buttonZ26", "m_buttonZ1_2", "m_buttonZ1", "m_buttonZ6"})
        AddElement(button);
    EXPECT_EQ(ColumnTexts(Elements(), 0), QStringList({"1", "1", "6", "26"}));
    EXPECT_EQ(ColumnTexts(Elements(), 1), QStringList({"H", "D", "C", "Fe"}));
    EXPECT_EQ(ColumnTexts(Elements(), 2), QStringList(4, QStringLiteral("1.0000e+00")));
    // The selection follows the element added last to its sorted place: carbon, which lands in row
    // 2 between D and Fe.
    EXPECT_EQ(SelectedRow(Elements()), 2);
    ASSERT_EQ(page.StorePageParams(false), 0);
    std::vector<std::pair<int, int>> stored;
    for (const AtomicElementRecord* e = Stored(0).elements.head(); e != nullptr; e = e->next)
        stored.emplace_back(e->atomicNumber, e->isotopeIndex);
    // An isotopeIndex of -1 stands for the element itself and 0 for D here, which puts H ahead of
    // D under the same atomic number.
    EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{1, -1}, {1, 0}, {6, -1}, {26, -1}}));
    EXPECT_EQ(Stored(0).elements.head()->next->symbol, QStringLiteral("D"));
}

TEST_F(SetupMaterialsPage, DeletingAndReweightingActOnTheRowsOwnElement)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("iron"), QStringLiteral("55.8"));
    AddElement("m_buttonZ26");
    // Two rows with the same atomic number can't be told apart by element, so deleting and setting
    // fractions have to go by the row. Removing row 1 takes away the 0.7 and leaves 0.3.
    AddElement("m_buttonZ26");
    SetFraction(0, QStringLiteral("0.3"));
    SetFraction(1, QStringLiteral("0.7"));
    Elements()->setCurrentItem(Elements()->topLevelItem(1));
    Click(&page, "m_deleteDCAElementButton");
    EXPECT_EQ(ColumnTexts(Elements(), 2), QStringList{"3.0000e-01"});
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(StoredElements(0), (std::vector<std::pair<int, double>>{{26, 0.3}}));
}

// "Set Fraction..." opens the fraction of the selected row for typing; the
// typed number is the element's fraction at once.
TEST_F(SetupMaterialsPage, AFractionIsTypedInPlace)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("iron"), QStringLiteral("55.8"));
    AddElement("m_buttonZ26");
    Elements()->setCurrentItem(Elements()->topLevelItem(0));
    Click(&page, "m_setDCANumFractionButton");
    // Qt's item views make the in-place editor a child of the viewport, which is why it is looked
    // for there and not under the tree itself.
    auto* editor = Elements()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Without this the typed digits would be mixed with the fraction already in the editor.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0.4"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view takes the typed text after the key
    // The cell keeps the text as typed until the rows are rebuilt. Clicking the material commits
    // it and shows the element again in the four-decimal form, 4.0000e-01.
    EXPECT_EQ(Elements()->topLevelItem(0)->text(2), QStringLiteral("0.4"));
    ClickRow(Materials(), 0);
    EXPECT_EQ(ColumnTexts(Materials(), 3), QStringList{"Fe(0.4)"});
    EXPECT_EQ(ColumnTexts(Elements(), 2), QStringList{"4.0000e-01"});
}

TEST_F(SetupMaterialsPage, AFractionThatIsNoNumberStopsTheCommitWithAMessage)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("carbon"), QStringLiteral("12"));
    AddElement("m_buttonZ6");
    SetFraction(0, QStringLiteral("abc"));
    EXPECT_EQ(page.StorePageParams(false), 1);
    // The text comes from a table cell, so the message quotes the value; messages about an edit
    // box name its label instead.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Problem Converting Value to a Double\n\nValue:  abc")});
    EXPECT_EQ(mainWindow.Params().materials.materials.count(), 0);
    // The failed store leaves the page usable: correcting the cell and storing again is enough.
    SetFraction(0, QStringLiteral("0.5"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(StoredElements(0), (std::vector<std::pair<int, double>>{{6, 0.5}}));
}

TEST_F(SetupMaterialsPage, NonDcaMaterialsLoseTheirElements)
{
    WriteFile(OpacityDir() + QStringLiteral("/b.zkr"));
    WriteFile(OpacityDir() + QStringLiteral("/a.zkr"));
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("tab"), QStringLiteral("20"));
    AddElement("m_buttonZ6");
    // Switching the model moves to the second tab and disables the first, the one for DCA. The
    // carbon added above is dropped, as the store below shows with its count of 0.
    Click(&page, "m_nonDCAOpacityModelRadio");
    auto* tabs = Child<QTabWidget>(&page, "m_opacModelTabWidget");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(tabs->isTabEnabled(0));
    EXPECT_EQ(Child<QStackedWidget>(&page, "m_nondcaWidgetStack")->currentWidget()->objectName(),
              QStringLiteral("OpacFile_Page"));
    // The box lists a.zkr first, so choosing b.zkr shows that the choice is stored and not just
    // the first entry.
    ChooseItem(Child<QComboBox>(&page, "m_opacFilesCombo"), QStringLiteral("b.zkr"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored(0).materialType, MaterialRecord::kOpacityTable);
    EXPECT_EQ(Stored(0).elements.count(), 0);
    EXPECT_EQ(Stored(0).opacityLocator, MaterialRecord::kInOpacityDirectory);
    EXPECT_EQ(Stored(0).opacityFile, QStringLiteral("b.zkr"));
    EXPECT_EQ(ColumnTexts(Materials(), 3), QStringList{"b.zkr"});
}

TEST_F(SetupMaterialsPage, AnOpaqueEmitterIsANonDcaMaterialWithItsFile)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("wall"), QStringLiteral("20"));
    // Ticking the box by hand also switches the material to the non-DCA model and brings up the
    // page with the emitter's file.
    Click(&page, "m_opaqueEmCheckBox");
    EXPECT_TRUE(Child<QRadioButton>(&page, "m_nonDCAOpacityModelRadio")->isChecked());
    EXPECT_EQ(Child<QStackedWidget>(&page, "m_nondcaWidgetStack")->currentWidget()->objectName(),
              QStringLiteral("OpaqueEm_Page"));
    // The answer has to be queued before the click, because the chooser is asked while the click
    // is being handled.
    mainWindow.WillChoose(QStringLiteral("/spectra/wall.txt"));
    Click(&page, "m_opaqueEmFileBrowseButton");
    ASSERT_EQ(mainWindow.choosers.size(), 1u);
    EXPECT_EQ(mainWindow.choosers[0].caption, QStringLiteral("Select Opaque Emitter File"));
    EXPECT_EQ(mainWindow.choosers[0].startDirectory, QStringLiteral("/last/accessed"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored(0).opaqueEmitter, 1);
    EXPECT_EQ(Stored(0).opaqueEmitterFile, QStringLiteral("/spectra/wall.txt"));
    EXPECT_EQ(Stored(0).materialType, MaterialRecord::kOpacityTable);
    EXPECT_EQ(ColumnTexts(Materials(), 3), QStringList{"Opaque emitter"});

    // Going back to DCA undoes the emitter completely: the box is unticked, and the next store
    // clears both the flag and the file name.
    Click(&page, "m_DCAOpacityModelRadio");
    EXPECT_FALSE(Child<QCheckBox>(&page, "m_opaqueEmCheckBox")->isChecked());
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored(0).opaqueEmitter, 0);
    EXPECT_TRUE(Stored(0).opaqueEmitterFile.isEmpty());
    EXPECT_EQ(Stored(0).materialType, MaterialRecord::kDca);
}

// The run takes an emitter's spectrum from its file whatever the material's
// opacity model, so a stored emitter of either model is shown and stored
// again as it was, its weight to the last digit.
TEST_F(SetupMaterialsPage, AStoredOpaqueEmitterOfEitherModelIsKept)
{
    for (const int type : {MaterialRecord::kDca, MaterialRecord::kOpacityTable}) {
        SCOPED_TRACE(type);
        // The parameters outlive one round of the loop, so the record of the previous type has to
        // go, or Stored(0) would be that one.
        mainWindow.Params().materials.materials.RemoveAllItems();
        MaterialRecord& stored = AddStoredMaterial(mainWindow.Params(), QStringLiteral("wall"), 12.010736, {{6, -1, 1}});
        stored.materialType = type;
        stored.opaqueEmitter = 1;
        stored.opaqueEmitterFile = QStringLiteral("data/wall.txt");
        ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
        // Loading ticks the box without the side effect of a user's click: a kDca emitter stays
        // kDca.
        EXPECT_TRUE(Child<QCheckBox>(&page, "m_opaqueEmCheckBox")->isChecked());
        ASSERT_EQ(page.StorePageParams(false), 0);
        EXPECT_EQ(Stored(0).materialType, type);
        EXPECT_EQ(Stored(0).opaqueEmitter, 1);
        EXPECT_EQ(Stored(0).opaqueEmitterFile, QStringLiteral("data/wall.txt"));
        // Compared exactly: a weight passed through six-digit text, as the list shows numbers,
        // would come back as 12.0107.
        EXPECT_EQ(Stored(0).meanAtomicWeight, 12.010736);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}

// Two materials of one name: the page acts on the one shown and selected.
TEST_F(SetupMaterialsPage, MaterialsOfOneNameAreToldApart)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("X"), QStringLiteral("10"));
    NewMaterial(QStringLiteral("X"), QStringLiteral("20"));
    // Leaving the second X commits its weight. Were the record looked up by name, the 20 would
    // land on the first X, so the column has to read 10, 20.
    ClickRow(Materials(), 0);
    EXPECT_EQ(ColumnTexts(Materials(), 2), QStringList({"10", "20"}));
    ClickRow(Materials(), 1);
    EXPECT_EQ(Text("m_meanAtomicWeightEdit"), QStringLiteral("20"));
    EXPECT_EQ(SelectedRow(Materials()), 1);
    mainWindow.WillAnswerInformation(true);
    Click(&page, "m_deleteMaterialButton");
    ASSERT_EQ(mainWindow.informationQuestions.size(), 1u);
    EXPECT_EQ(mainWindow.informationQuestions[0].first, QStringLiteral("DIDEVOD"));
    EXPECT_EQ(mainWindow.informationQuestions[0].second,
              QStringLiteral("Are you sure you want to delete the following materials: \n\n        X\n"));
    EXPECT_EQ(ColumnTexts(Materials(), 2), QStringList{"10"});
    // After the deletion the fields show the X that is left, so its weight of 10 replaces the 20
    // of the deleted one.
    EXPECT_EQ(Text("m_meanAtomicWeightEdit"), QStringLiteral("10"));
}

TEST_F(SetupMaterialsPage, DeletingAsksFirstAndKeepsTheEditsOfTheMaterialShown)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    // With no material there is nothing to ask about, so the click passes without a question.
    Click(&page, "m_deleteMaterialButton");
    EXPECT_TRUE(mainWindow.informationQuestions.empty());
    NewMaterial(QStringLiteral("A"), QStringLiteral("10"));
    NewMaterial(QStringLiteral("B"), QStringLiteral("20"));
    ClickRow(Materials(), 0);
    // A refused question leaves both rows in place.
    mainWindow.WillAnswerInformation(false);
    Click(&page, "m_deleteMaterialButton");
    EXPECT_EQ(ColumnTexts(Materials(), 0), QStringList({"A", "B"}));

    // A shown with an edit, B selected from the keyboard, B deleted.
    TypeInto(&page, "m_meanAtomicWeightEdit", QStringLiteral("15"));
    // The key moves the selection to B while the fields still show A, so the material selected and
    // the one shown differ. Delete has to remove B and yet write the 15 typed for A to A.
    QTest::keyClick(Materials(), Qt::Key_Down);
    ASSERT_EQ(SelectedRow(Materials()), 1);
    mainWindow.WillAnswerInformation(true);
    Click(&page, "m_deleteMaterialButton");
    EXPECT_EQ(ColumnTexts(Materials(), 0), QStringList{"A"});
    EXPECT_EQ(ColumnTexts(Materials(), 2), QStringList{"15"});
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored(0).meanAtomicWeight, 15.0);
    EXPECT_EQ(mainWindow.Params().materials.materials.count(), 1);
}

TEST_F(SetupMaterialsPage, AFailedSwitchKeepsTheShownMaterialSelected)
{
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("A"), QStringLiteral("10"));
    NewMaterial(QStringLiteral("B"), QStringLiteral("20"));
    TypeInto(&page, "m_meanAtomicWeightEdit", QStringLiteral("heavy"));
    // The switch has to commit B first, and "heavy" is no number. Both the fields and the
    // selection therefore stay with B; a highlight left on A would point at a material that isn't
    // shown.
    ClickRow(Materials(), 0);
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("Problem Converting Value to a Double\n\nAt Label:  Mean atomic wt (amu):")});
    EXPECT_EQ(Text("m_materialNameEdit"), QStringLiteral("B"));
    EXPECT_EQ(SelectedRow(Materials()), 1);
}

TEST_F(SetupMaterialsPage, ASingleCellRunGivesEachMaterialANumberFraction)
{
    mainWindow.Params().simType.hydroModelId = SimTypeRunParams::kSingleCell;
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    // A single-cell run has no hydro file variable to choose, so the number fraction takes the
    // place of that box. isVisibleTo asks about the widget's state relative to the page, whether
    // or not the page is on screen.
    EXPECT_TRUE(Child<QLineEdit>(&page, "m_ssNumberFractionEdit")->isVisibleTo(&page));
    EXPECT_FALSE(Child<QComboBox>(&page, "m_hydrofileVariableIDCombo")->isVisibleTo(&page));
    NewMaterial(QStringLiteral("A"), QStringLiteral("10"));
    EXPECT_EQ(Text("m_ssNumberFractionEdit"), QStringLiteral("1"));
    TypeInto(&page, "m_ssNumberFractionEdit", QStringLiteral("0.123456789"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    // The list rounds to six significant digits, while the stored value keeps the nine that were
    // typed.
    EXPECT_EQ(ColumnTexts(Materials(), 1), QStringList{"0.123457"});
    EXPECT_EQ(Stored(0).numberFraction, 0.123456789);
    // The fraction has to lie between 0 and 1, ends included, so 1.5 refuses the commit.
    TypeInto(&page, "m_ssNumberFractionEdit", QStringLiteral("1.5"));
    EXPECT_EQ(page.StorePageParams(false), 1);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral(
                                  "Value out of range.\n\nAt Label:  Number Fraction:\n\nAllowable range =  [ 0 , 1 ]")});
}

TEST_F(SetupMaterialsPage, AnLspSpeciesGivesItsWeight)
{
    WorkspaceRunParams& params = mainWindow.Params();
    params.simType.fileFormatId = SimTypeRunParams::kLsp;
    // For this format the species names are themselves the weights, written as text. That is why
    // the weight box is disabled and follows the variable chosen.
    mainWindow.hydroFileData.materialNames = QStringList({"26.98", "196.97"});
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    auto* weight = Child<QLineEdit>(&page, "m_meanAtomicWeightEdit");
    EXPECT_FALSE(weight->isEnabled());
    Click(&page, "m_newMaterialButton");
    // A new material starts with the first species, so its weight is 26.98 before anything has
    // been chosen.
    EXPECT_EQ(weight->text(), QStringLiteral("26.98"));
    ChooseItem(Child<QComboBox>(&page, "m_hydrofileVariableIDCombo"), QStringLiteral("196.97"));
    EXPECT_EQ(weight->text(), QStringLiteral("196.97"));
    ChooseItem(Child<QComboBox>(&page, "m_hydrofileVariableIDCombo"), QStringLiteral("26.98"));
    EXPECT_EQ(weight->text(), QStringLiteral("26.98"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored(0).hydroVariable, QStringLiteral("26.98"));
    EXPECT_EQ(Stored(0).meanAtomicWeight, 26.98);
}

TEST_F(SetupMaterialsPage, AnLspFileWithoutSpeciesLeavesANewMaterialUnweighed)
{
    mainWindow.Params().simType.fileFormatId = SimTypeRunParams::kLsp;
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    // With no species the weight box has no number to show, so adding reports the failed
    // conversion. The material is still created and can be edited, but storing it is refused.
    Click(&page, "m_newMaterialButton");
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("Problem Converting Value to a Double\n\nAt Label:  Mean atomic wt (amu):")});
    EXPECT_TRUE(Child<QGroupBox>(&page, "m_materialPropsGroupBox")->isEnabled());
    EXPECT_EQ(Text("m_materialNameEdit"), QStringLiteral("Material_1"));
    EXPECT_EQ(page.StorePageParams(false), 1);
}

// The default-file box lists the opacity tables of the directory in force.
TEST_F(SetupMaterialsPage, TheDefaultFilesAreTheTablesOfTheOpacityDirectory)
{
    WriteFile(OpacityDir() + QStringLiteral("/a.zkr"));
    WriteFile(OpacityDir() + QStringLiteral("/B.zkr"));
    WriteFile(OpacityDir() + QStringLiteral("/c.txt"));
    // A directory: the listing goes by the name's ending, so d.zkr appears among the files, while
    // c.txt is left out.
    QDir().mkpath(OpacityDir() + QStringLiteral("/d.zkr"));
    const QString other = QString::fromStdString(temp.path().string()) + QStringLiteral("/env");
    QDir().mkpath(other);
    // The ending matches in either case, and the listing above sorts without regard to case, with
    // B.zkr between a.zkr and d.zkr.
    WriteFile(other + QStringLiteral("/E.ZKR"));
    const struct Case {
        const char* name;
        int useUserDir;
        QByteArray environment;  // null: unset
        QStringList files;
    } cases[] = {
        {"the user's directory", 1, QByteArray(), {"a.zkr", "B.zkr", "d.zkr"}},
        {"the environment's", 0, other.toUtf8(), {"E.ZKR"}},
        {"none set", 0, QByteArray(), {}},
        {"a missing directory", 0, (other + QStringLiteral("/none")).toUtf8(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lasts for one round and has to be in place before ShowAsHost, when the box is filled.
        // The user's directory stays set throughout, so the rounds with 0 also show that it is
        // then ignored.
        const ScopedEnvironment environment("VUV_KOLMENDATA_DIR", c.environment);
        mainWindow.preferences.useUserRuroredizDir = c.useUserDir;
        ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
        auto* files = Child<QComboBox>(&page, "m_opacFilesCombo");
        QStringList listed;
        for (int i = 0; i < files->count(); ++i)
            listed << files->itemText(i);
        EXPECT_EQ(listed, c.files);
    }
}

TEST_F(SetupMaterialsPage, ANewOpacityDirectoryKeepsTheShownFileWhereItCan)
{
    const QString second = QString::fromStdString(temp.path().string()) + QStringLiteral("/second");
    QDir().mkpath(second);
    for (const char* name : {"/a.zkr", "/b.zkr"})
        WriteFile(OpacityDir() + QString::fromLatin1(name));
    // b.zkr is in both directories, a.zkr in the first alone. 0.zkr is the first entry of the
    // second and so the fallback.
    for (const char* name : {"/0.zkr", "/b.zkr"})
        WriteFile(second + QString::fromLatin1(name));
    MaterialRecord& stored = AddStoredMaterial(mainWindow.Params(), QStringLiteral("tab"), 20.0, {});
    stored.materialType = MaterialRecord::kOpacityTable;
    stored.opacityFile = QStringLiteral("b.zkr");
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    auto* files = Child<QComboBox>(&page, "m_opacFilesCombo");
    EXPECT_EQ(files->currentText(), QStringLiteral("b.zkr"));

    mainWindow.preferences.userRuroredizDir = second;
    // Changing the preference doesn't reach the open page by itself; this call makes it refill the
    // box. The shown b.zkr is found again by name and stays.
    page.OnOpacityDirChanged();
    EXPECT_EQ(files->currentText(), QStringLiteral("b.zkr"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored(0).opacityFile, QStringLiteral("b.zkr"));

    mainWindow.preferences.userRuroredizDir = OpacityDir();
    page.OnOpacityDirChanged();
    ChooseItem(files, QStringLiteral("a.zkr"));
    mainWindow.preferences.userRuroredizDir = second;
    page.OnOpacityDirChanged();
    // a.zkr doesn't exist in the new directory, so the box falls back to its first entry, and the
    // next store writes 0.zkr to the material.
    EXPECT_EQ(files->currentText(), QStringLiteral("0.zkr"));
    ASSERT_EQ(page.StorePageParams(false), 0);
    EXPECT_EQ(Stored(0).opacityFile, QStringLiteral("0.zkr"));
}

TEST_F(SetupMaterialsPage, BrowsingForATableStartsBesideTheBoxPath)
{
    const QString ws = QString::fromStdString(temp.path().string()) + QStringLiteral("/ws");
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    NewMaterial(QStringLiteral("tab"), QStringLiteral("20"));
    Click(&page, "m_nonDCAOpacityModelRadio");
    Click(&page, "m_customOpacRadioBtn");
    // A relative path is resolved against the workspace directory, so tables/x.mg starts in
    // ws/tables. An empty box, or a relative path without a workspace directory, falls back to the
    // last directory used.
    const struct Case {
        const char* name;
        QString workspaceDir;
        QString typed;
        QString start;
    } cases[] = {
        {"an empty box", ws, QString(), QStringLiteral("/last/accessed")},
        {"an absolute path", ws, QStringLiteral("/tables/mg/x.mg"), QStringLiteral("/tables/mg")},
        {"a relative path", ws, QStringLiteral("tables/x.mg"), ws + QStringLiteral("/tables")},
        {"a relative path, never saved", QString(), QStringLiteral("tables/x.mg"), QStringLiteral("/last/accessed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow.SetWorkspaceDir(c.workspaceDir);
        TypeInto(&page, "m_customOpacFileEdit", c.typed);
        // Cleared for each case, so that the count of 1 and entry 0 belong to this click.
        mainWindow.choosers.clear();
        // An empty name is a cancelled chooser, after which the box has to keep the typed path.
        mainWindow.WillChoose(QString());
        Click(&page, "m_nonDCAOpacBrowseButton");
        ASSERT_EQ(mainWindow.choosers.size(), 1u);
        EXPECT_EQ(mainWindow.choosers[0].caption, QStringLiteral("Select Multigroup Opacity File"));
        EXPECT_EQ(mainWindow.choosers[0].startDirectory, c.start);
        EXPECT_EQ(mainWindow.choosers[0].filter, QStringLiteral("All files (*)"));
        EXPECT_EQ(Text("m_customOpacFileEdit"), c.typed);
    }
    mainWindow.WillChoose(QStringLiteral("/tables/chosen.mg"));
    Click(&page, "m_nonDCAOpacBrowseButton");
    EXPECT_EQ(Text("m_customOpacFileEdit"), QStringLiteral("/tables/chosen.mg"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupMaterialsPage, AFileThatCannotBeReadLeavesThePageHidden)
{
    mainWindow.hydroFile.result = 3;
    // The reader's own result, 3, is passed on to the caller unchanged, so the page isn't shown
    // and the message names the file from the parameters.
    EXPECT_EQ(mainWindow.ShowAsHost(page), 3);
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Unable to read the hydro file \nsim.exo")});
}

TEST(SetupMaterialsNavigation, HelpBackAndNextReachTheHost)
{
    FakeMainWindow mainWindow;
    MaterialParamsWgtImpl page{nullptr, mainWindow};
    Click(&page, "m_helpButton");
    Click(&page, "m_backButton");
    Click(&page, "m_nextButton");
    // The page passes each button on to the main window without having been shown first. The calls
    // are compared in the order of the clicks, so swapping Back and Next would be noticed.
    EXPECT_EQ(mainWindow.calls,
              (std::vector<std::string>{"help setup/materials.html", "OnPlasmaParamsBtn", "OnAtomicDataBtn"}));
}

}  // namespace
}  // namespace didevod::test
