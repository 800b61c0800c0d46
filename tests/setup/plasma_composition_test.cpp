/*
 * Follows a plasma composition from the Materials page to the Atomic Data page. Both pages work on
 * the run parameters of one fake main window: storing the materials brings the list of atomic
 * elements up to date, and showing the Atomic Data page then displays it. The tests therefore
 * show, edit and store the materials before they look at the atomic data. The last test also sends
 * the parameters through a saved workspace.
 */
#include "setup/atomic_data_params_wgt_impl.h"
#include "setup/material_params_wgt_impl.h"
#include "tests/setup/composition_support.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// The Materials and Atomic Data pages over one workspace saved in $T/ws, a
// run on an EXODUS-II file with two fraction variables and the opacity
// tables of $T/opacity.
class PlasmaComposition : public testing::Test {
protected:
    // Runs after the members are built, so the pages already exist when the workspace gets its
    // folder, file name and fraction variables; the tests show them only afterwards. The folders
    // are made here so that tests can put model and opacity files into them.
    PlasmaComposition()
    {
        QDir().mkpath(Ws() + QStringLiteral("/models"));
        QDir().mkpath(OpacityDir());
        mainWindow.SetWorkspaceDir(Ws());
        WorkspaceRunParams& params = mainWindow.Params();
        params.simType.hydroFileName = QStringLiteral("sim.exo");
        params.hydrocodeVars.materialFracVariables = {QStringLiteral("vf1"), QStringLiteral("vf2")};
        mainWindow.preferences.useUserRuroredizDir = 1;
        mainWindow.preferences.userRuroredizDir = OpacityDir();
    }

    QString Ws() const { return QString::fromStdString(temp.path().string()) + QStringLiteral("/ws"); }
    QString OpacityDir() const { return QString::fromStdString(temp.path().string()) + QStringLiteral("/opacity"); }
    QTreeWidget* MaterialElements() { return Child<QTreeWidget>(&materials, "m_dcaElementsListView"); }
    QTreeWidget* AtomicElements() { return Child<QTreeWidget>(&atomicData, "m_elementsListView"); }
    const LinkedList<AtomicElementRecord>& StoredAtomicElements() { return mainWindow.Params().atomicData.elements; }

    // The member hides the free function of the same name, so the call has to be qualified to
    // reach the helper; the same holds for NewMaterial.
    void AddElement(const char* button) { didevod::test::AddElement(mainWindow, &materials, button); }
    void NewMaterial(const QString& name, const QString& weight) { didevod::test::NewMaterial(&materials, name, weight); }
    // The material shown loses the element of the row.
    void DeleteElementRow(int row)
    {
        // The delete button works on the current item, so the row is made current first. Qt
        // returns null for a row outside the list, so the row must exist.
        MaterialElements()->setCurrentItem(MaterialElements()->topLevelItem(row));
        Click(&materials, "m_deleteDCAElementButton");
    }
    // A failed assertion leaves only this helper; the calling test carries on with whatever the
    // parameters hold by then.
    void StoreMaterials() { ASSERT_EQ(materials.StorePageParams(false), 0); }

    TempDir temp;
    FakeMainWindow mainWindow;
    PageMessages messages;
    // Declared after the window it is built with, so that it is destroyed before that window.
    MaterialParamsWgtImpl materials{nullptr, mainWindow};
    AtomicDataParamsWgtImpl atomicData{nullptr, mainWindow};
};

using SetupCompositionPages = PlasmaComposition;

TEST_F(SetupCompositionPages, LeavingTheMaterialsGivesTheAtomicDataItsElements)
{
    ASSERT_EQ(mainWindow.ShowAsHost(materials), 0);
    NewMaterial(QStringLiteral("Al"), QStringLiteral("26.98"));
    AddElement("m_buttonZ13");
    NewMaterial(QStringLiteral("Au"), QStringLiteral("196.97"));
    AddElement("m_buttonZ79");
    StoreMaterials();
    ASSERT_EQ(mainWindow.ShowAsHost(atomicData), 0);
    EXPECT_EQ(ColumnTexts(AtomicElements(), 1), QStringList({"Al", "Au"}));
    // Neither element has been given a model, so the same default caption is expected twice.
    EXPECT_EQ(ColumnTexts(AtomicElements(), 3), QStringList(2, QStringLiteral("Default:  Emission K-shell Spectroscopy")));
    EXPECT_TRUE(Child<QRadioButton>(&atomicData, "m_defaultATModelRadio")->isChecked());
    // No row was clicked: showing the page selects the first element by itself.
    EXPECT_EQ(Child<QLineEdit>(&atomicData, "m_elementIDEdit")->text(), QStringLiteral("Al  ( Z = 13 )"));
    EXPECT_TRUE(mainWindow.DialogsUsedUp());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SetupCompositionPages, HydrogenAndDeuteriumBecomeTwoAtomicElements)
{
    ASSERT_EQ(mainWindow.ShowAsHost(materials), 0);
    NewMaterial(QStringLiteral("DH"), QStringLiteral("1.5"));
    AddElement("m_buttonZ1_2");
    AddElement("m_buttonZ1");
    StoreMaterials();
    ASSERT_EQ(mainWindow.ShowAsHost(atomicData), 0);
    // Both records have atomic number 1, so matching elements by number alone would merge them
    // into one row. The symbols in the next column keep them apart.
    EXPECT_EQ(ColumnTexts(AtomicElements(), 0), QStringList({"1", "1"}));
    EXPECT_EQ(ColumnTexts(AtomicElements(), 1), QStringList({"H", "D"}));
    ClickRow(AtomicElements(), 1);
    EXPECT_EQ(Child<QLineEdit>(&atomicData, "m_elemNameEdit")->text(), QStringLiteral("Deuterium"));
}

// A custom model survives the removal and return of its element within
// one visit of the Materials page, but not across two visits.
TEST_F(SetupCompositionPages, AnElementKeepsItsModelWhileTheAtomicDataHoldIt)
{
    // The path is absolute although the file lies inside the workspace; it is expected back
    // exactly as typed, not shortened to a relative one.
    const QString ironModel = Ws() + QStringLiteral("/models/fe.atm");
    WriteFile(ironModel);
    ASSERT_EQ(mainWindow.ShowAsHost(materials), 0);
    NewMaterial(QStringLiteral("steel"), QStringLiteral("55"));
    AddElement("m_buttonZ26");
    StoreMaterials();
    ASSERT_EQ(mainWindow.ShowAsHost(atomicData), 0);
    Click(&atomicData, "m_customATModelRadio");
    TypeInto(&atomicData, "m_customATMFileEdit", ironModel);
    ASSERT_EQ(atomicData.StorePageParams(false), 0);

    ASSERT_EQ(mainWindow.ShowAsHost(materials), 0);
    // Between the removal and the return nothing is stored, so the atomic data still hold iron
    // with its custom model. At the store iron is among the materials again and its record is
    // kept: specifier 1 and the same path.
    DeleteElementRow(0);
    AddElement("m_buttonZ26");
    StoreMaterials();
    ASSERT_EQ(StoredAtomicElements().count(), 1);
    EXPECT_EQ(StoredAtomicElements().head()->atmSpecifier, 1);
    EXPECT_EQ(StoredAtomicElements().head()->customModelFile, ironModel);

    ASSERT_EQ(mainWindow.ShowAsHost(materials), 0);
    // This time the store happens while iron is gone. Its atomic record is dropped together with
    // the custom model, and carbon, number 6, is the one element left.
    DeleteElementRow(0);
    AddElement("m_buttonZ6");
    StoreMaterials();
    ASSERT_EQ(StoredAtomicElements().count(), 1);
    EXPECT_EQ(StoredAtomicElements().head()->atomicNumber, 6);

    ASSERT_EQ(mainWindow.ShowAsHost(materials), 0);
    // Iron comes back as a new element next to carbon. With no earlier record to take a model
    // from, it gets specifier 0, default model 4 and an empty file name.
    AddElement("m_buttonZ26");
    StoreMaterials();
    ASSERT_EQ(StoredAtomicElements().count(), 2);
    const AtomicElementRecord* iron = StoredAtomicElements().tail();
    EXPECT_EQ(iron->atomicNumber, 26);
    EXPECT_EQ(iron->atmSpecifier, 0);
    EXPECT_EQ(iron->defaultModelID, 4);
    EXPECT_TRUE(iron->customModelFile.isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Every field of the materials and the atomic data, in stored order,
// including the model choices the material elements carry.
std::string CompositionText(const WorkspaceRunParams& params)
{
    std::string text = WrittenText(params.materials) + WrittenText(params.atomicData);
    // Follows the stored order, so swapped records change the text. A material without elements,
    // like the opacity table below, adds no line here and is covered by WrittenText alone.
    for (const MaterialRecord* m = params.materials.materials.head(); m != nullptr; m = m->next) {
        for (const AtomicElementRecord* e = m->elements.head(); e != nullptr; e = e->next)
            text += m->name.toStdString() + " " + e->symbol.toStdString() + " " + std::to_string(e->atmSpecifier) +
                    " " + std::to_string(e->defaultModelID) + " " + e->customModelFile.toStdString() + "\n";
    }
    return text;
}

// A workspace shown and stored on both pages without edits, then written
// and read back, is the workspace it was.
TEST_F(SetupCompositionPages, AVisitWithoutEditsKeepsTheCompositionThroughTheFile)
{
    WriteFile(Ws() + QStringLiteral("/models/c.atm"));
    WriteFile(OpacityDir() + QStringLiteral("/au.zkr"));
    WorkspaceRunParams& params = mainWindow.Params();
    MaterialRecord& ch = AddStoredMaterial(params, QStringLiteral("CH"), 6.5, {{1, -1, 0.5}, {6, -1, 0.5}});
    ch.hydroVariable = QStringLiteral("vf1");
    // One element gets a default model other than the usual and the other a custom file, so both
    // kinds of choice have to survive the visit.
    ch.elements.head()->defaultModelID = 6;
    ch.elements.tail()->atmSpecifier = 1;
    ch.elements.tail()->customModelFile = QStringLiteral("models/c.atm");
    // Gold has no elements and takes its data from an opacity table, which is why the atomic data
    // count 2 elements and not 3 at the end.
    MaterialRecord& gold = AddStoredMaterial(params, QStringLiteral("gold"), 196.967, {});
    gold.hydroVariable = QStringLiteral("vf2");
    gold.materialType = MaterialRecord::kOpacityTable;
    gold.opacityFile = QStringLiteral("au.zkr");
    // Has to follow the assignments above: it carries the model choices of the material elements
    // over to the atomic data, and an earlier call would miss them.
    params.atomicData.UpdateElementsFromMaterials();
    const std::string original = CompositionText(params);
    // The shorter text, without the model choices on the material elements, is the one compared
    // after reopening; the fuller one checks the page visits, where nothing goes through a file.
    const std::string originalFile = WrittenText(params.materials) + WrittenText(params.atomicData);

    ASSERT_EQ(mainWindow.ShowAsHost(materials), 0);
    StoreMaterials();
    ASSERT_EQ(mainWindow.ShowAsHost(atomicData), 0);
    ASSERT_EQ(atomicData.StorePageParams(false), 0);
    EXPECT_EQ(CompositionText(params), original);
    EXPECT_TRUE(messages.texts.isEmpty());

    SaveAndReopen(mainWindow, Ws() + QStringLiteral("/composition.spw"));
    EXPECT_EQ(WrittenText(params.materials) + WrittenText(params.atomicData), originalFile);
    ASSERT_EQ(params.atomicData.elements.count(), 2);
    EXPECT_EQ(params.atomicData.elements.head()->defaultModelID, 6);
    // The relative path stays relative through both the pages and the file.
    EXPECT_EQ(params.atomicData.elements.tail()->customModelFile, QStringLiteral("models/c.atm"));
    ASSERT_EQ(params.materials.materials.count(), 2);
    EXPECT_EQ(params.materials.materials.head()->GetCompositionText(), QStringLiteral("H(0.5); C(0.5)"));
    EXPECT_EQ(params.materials.materials.tail()->opacityFile, QStringLiteral("au.zkr"));
}

}  // namespace
}  // namespace didevod::test
