/*
 * Exercises the line width dialog, which turns the stored list of rules into table rows of check
 * boxes, combo boxes and line edits and writes the rows back on OK. A test puts rules into the
 * list, calls Open() to load them, works on the cell widgets and closes with OK or Cancel. OK
 * checks the values first: a bad one raises a message, keeps the dialog open and leaves the list
 * alone. The lists within a row depend on each other, the ions on the element and the lower levels
 * on the upper one, so the order of choices matters in several tests.
 */
#include "setup/line_width_params_dlg_impl.h"
#include "tests/setup/page_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

using Dlg = LineWidthParamsDlg;

// One rule as the workspace holds it.
struct Rule {
    bool apply;
    // In the first four, -1 stands for "All"; for transitionType it is 0. The ion is given by its
    // electron count, so 3 is Li-like and 10 is Ne-like.
    int atomicNumber, numElectrons, upperLevel, lowerLevel, transitionType;
    // Each flag is separate from its value: a value is kept and stored even while its flag is off.
    bool useMultiplier;
    double multiplier;
    bool useConstant;
    double constant;
};

// Appends, so the first rule added is records.head() and the last is records.tail().
void AddRule(LineWidthList& list, const Rule& rule)
{
    LineWidthRecord* record = list.records.AddNewItem();
    record->apply = rule.apply;
    record->atomicNumber = rule.atomicNumber;
    record->numElectrons = rule.numElectrons;
    record->upperLevel = rule.upperLevel;
    record->lowerLevel = rule.lowerLevel;
    record->transitionType = rule.transitionType;
    record->useMultiplier = rule.useMultiplier;
    record->multiplier = rule.multiplier;
    record->useConstant = rule.useConstant;
    record->constant = rule.constant;
}

// The null check leaves only this helper when it fails, so the calling test goes on. The numbers
// are compared exactly, which works for values that the dialog's text reproduces in full.
void ExpectRule(const LineWidthRecord* record, const Rule& rule)
{
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->apply, rule.apply);
    EXPECT_EQ(record->atomicNumber, rule.atomicNumber);
    EXPECT_EQ(record->numElectrons, rule.numElectrons);
    EXPECT_EQ(record->upperLevel, rule.upperLevel);
    EXPECT_EQ(record->lowerLevel, rule.lowerLevel);
    EXPECT_EQ(record->transitionType, rule.transitionType);
    EXPECT_EQ(record->useMultiplier, rule.useMultiplier);
    EXPECT_EQ(record->multiplier, rule.multiplier);
    EXPECT_EQ(record->useConstant, rule.useConstant);
    EXPECT_EQ(record->constant, rule.constant);
}

// The dialog over a workspace whose atomic data holds argon and carbon.
class SetupLineWidthDialog : public testing::Test {
protected:
    // The dialog member is built before this body adds the elements, so it has to pick them up
    // later, when it is loaded. The element box lists them in this order, Ar before C.
    SetupLineWidthDialog()
    {
        for (int atomicNumber : {18, 6})
            Params().atomicData.elements.AddNewItem()->SetElement(atomicNumber, -1);
    }

    WorkspaceRunParams& Params() { return mainWindow.Params(); }
    LineWidthList& Stored() { return *Params().kineticsModel.lineWidths; }
    QTableWidget* Table() { return Child<QTableWidget>(&dialog, "m_lineWidthParamsTable"); }
    // The row is the logical one and does not change when the user drags a row elsewhere. This
    // helper and the two below give null when the column holds another kind of widget, so the
    // column must fit the helper.
    QComboBox* Combo(int row, int column) { return qobject_cast<QComboBox*>(Table()->cellWidget(row, column)); }
    QCheckBox* Check(int row, int column) { return qobject_cast<QCheckBox*>(Table()->cellWidget(row, column)); }
    QLineEdit* Text(int row, int column) { return qobject_cast<QLineEdit*>(Table()->cellWidget(row, column)); }
    // Loading comes first, so each opening starts from the stored rules and not from what the
    // widgets held. show() does not block, so the test can go on clicking while the dialog is
    // open.
    void Open()
    {
        dialog.LoadLineWidthSettings();
        dialog.show();
    }
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i)
            Click(&dialog, "m_addButton");
    }
    // Select adds to the selection and Rows widens each index to its full row, so {1, 3} ends as
    // two separate selected rows.
    void SelectRows(std::initializer_list<int> rows)
    {
        Table()->clearSelection();
        for (int row : rows)
            Table()->selectionModel()->select(Table()->model()->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The written form of the list lets a test check in one comparison that nothing in it changed.
    std::string StoredText() { return WrittenTextOf(Stored()); }
    static std::string WrittenTextOf(const LineWidthList& list)
    {
        std::ostringstream out;
        list.Write(out);
        return out.str();
    }

    // Declared before the dialog, which is built with a reference to it and destroyed first.
    FakeMainWindow mainWindow;
    PageMessages messages;
    LineWidthParamsDlgImpl dialog{nullptr, mainWindow, QStringLiteral("line width dlg"), true};
};

TEST_F(SetupLineWidthDialog, NewRowReadsAllAndStoresTheDefaults)
{
    Open();
    Click(&dialog, "m_addButton");
    ASSERT_EQ(Table()->rowCount(), 1);
    EXPECT_TRUE(Check(0, Dlg::kApplyColumn)->isChecked());
    for (int column : {Dlg::kElementColumn, Dlg::kIonColumn, Dlg::kUpperLevelColumn, Dlg::kLowerLevelColumn,
                       Dlg::kTransitionTypeColumn})
        EXPECT_EQ(Combo(0, column)->currentText(), QStringLiteral("All")) << column;
    EXPECT_FALSE(Check(0, Dlg::kMultiplierColumn)->isChecked());
    EXPECT_FALSE(Check(0, Dlg::kConstantColumn)->isChecked());
    EXPECT_EQ(Check(0, Dlg::kMultiplierColumn)->text(), QStringLiteral("apply"));
    EXPECT_EQ(Text(0, Dlg::kMultiplierValueColumn)->text(), QStringLiteral("1.0"));
    EXPECT_EQ(Text(0, Dlg::kConstantValueColumn)->text(), QStringLiteral("1.0"));
    // "All" and the levels n=1 to n=10. The upper list starts at n=2.
    EXPECT_EQ(ComboItems(Combo(0, Dlg::kLowerLevelColumn)).size(), 11);
    EXPECT_EQ(ComboItems(Combo(0, Dlg::kUpperLevelColumn)).mid(0, 2), (QStringList{"All", "n=2"}));

    ChooseItem(Child<QComboBox>(&dialog, "m_lineWidthUnitsCombo"), QStringLiteral("mAngstroms"));
    Click(&dialog, "m_okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(Stored().records.count(), 1);
    // The "All" choices come back as -1 and the transition type as 0; both values are stored as
    // 1.0 although neither flag is set.
    ExpectRule(Stored().records.head(), {true, -1, -1, -1, -1, 0, false, 1.0, false, 1.0});
    EXPECT_EQ(Stored().lineWidthUnits, 2);
}

// Argon gives 19 ion entries, "All" and one for each electron count from H-like (1) to Ar-like
// (18); carbon gives 7.
TEST_F(SetupLineWidthDialog, ElementsAndIonsFollowTheAtomicData)
{
    Open();
    AddRows(2);
    EXPECT_EQ(ComboItems(Combo(0, Dlg::kElementColumn)), (QStringList{"All", "Ar", "C"}));
    // With the element on "All" the list is as long as that of the heaviest element present: 18
    // for argon, plus "All".
    const QStringList allIons = ComboItems(Combo(0, Dlg::kIonColumn));
    ASSERT_EQ(allIons.size(), 19);
    ChooseItem(Combo(0, Dlg::kElementColumn), QStringLiteral("Ar"));
    const QStringList argonIons = ComboItems(Combo(0, Dlg::kIonColumn));
    ASSERT_EQ(argonIons.size(), 19);
    EXPECT_EQ(argonIons.front(), QStringLiteral("All"));
    EXPECT_EQ(argonIons[1], QStringLiteral("H-like"));
    EXPECT_EQ(argonIons.back(), QStringLiteral("Ar-like"));

    // Row 0 is set to 2 electrons and row 1 to 10 before both change to carbon. He-like fits into
    // carbon's 6 and is kept; Ne-like does not and falls back to "All".
    ChooseItem(Combo(0, Dlg::kIonColumn), QStringLiteral("He-like"));
    ChooseItem(Combo(1, Dlg::kElementColumn), QStringLiteral("Ar"));
    ChooseItem(Combo(1, Dlg::kIonColumn), QStringLiteral("Ne-like"));
    ChooseItem(Combo(0, Dlg::kElementColumn), QStringLiteral("C"));
    ChooseItem(Combo(1, Dlg::kElementColumn), QStringLiteral("C"));
    EXPECT_EQ(ComboItems(Combo(0, Dlg::kIonColumn)).size(), 7);
    EXPECT_EQ(Combo(0, Dlg::kIonColumn)->currentText(), QStringLiteral("He-like"));
    EXPECT_EQ(Combo(1, Dlg::kIonColumn)->currentText(), QStringLiteral("All"));

    ChooseItem(Combo(0, Dlg::kIonColumn), QStringLiteral("Li-like"));
    Click(&dialog, "m_okButton");
    ASSERT_EQ(Stored().records.count(), 2);
    EXPECT_EQ(Stored().records.head()->atomicNumber, 6);
    EXPECT_EQ(Stored().records.head()->numElectrons, 3);
    EXPECT_EQ(Stored().records.tail()->numElectrons, -1);
}

// The upper level is itself still offered as a lower level: with n=3 the list ends at n=3. A lower
// level beyond the new limit falls back to "All", as n=5 does here, and one within it is kept, as
// n=2 is when the limit rises to 7.
TEST_F(SetupLineWidthDialog, TheUpperLevelBoundsTheLowerLevels)
{
    Open();
    AddRows(1);
    ChooseItem(Combo(0, Dlg::kLowerLevelColumn), QStringLiteral("n=5"));
    ChooseItem(Combo(0, Dlg::kUpperLevelColumn), QStringLiteral("n=3"));
    EXPECT_EQ(ComboItems(Combo(0, Dlg::kLowerLevelColumn)), (QStringList{"All", "n=1", "n=2", "n=3"}));
    EXPECT_EQ(Combo(0, Dlg::kLowerLevelColumn)->currentText(), QStringLiteral("All"));
    ChooseItem(Combo(0, Dlg::kLowerLevelColumn), QStringLiteral("n=2"));
    ChooseItem(Combo(0, Dlg::kUpperLevelColumn), QStringLiteral("n=7"));
    EXPECT_EQ(Combo(0, Dlg::kLowerLevelColumn)->currentText(), QStringLiteral("n=2"));
    // A row added later starts with the full list; the limit belongs to the row it was chosen in.
    AddRows(1);
    EXPECT_EQ(ComboItems(Combo(1, Dlg::kLowerLevelColumn)).size(), 11);

    Click(&dialog, "m_okButton");
    EXPECT_EQ(Stored().records.head()->upperLevel, 7);
    EXPECT_EQ(Stored().records.head()->lowerLevel, 2);
}

TEST_F(SetupLineWidthDialog, MultiplierAndConstantExcludeEachOther)
{
    Open();
    AddRows(1);
    // The steps build on each other, starting with both boxes off. Switching one on switches the
    // other off, and switching one off switches the other on, so from the first click onward
    // exactly one of the two is set.
    const struct Step {
        int column;
        bool multiplier, constant;  // afterwards
    } steps[] = {
        {Dlg::kMultiplierColumn, true, false},
        {Dlg::kMultiplierColumn, false, true},
        {Dlg::kConstantColumn, true, false},
        {Dlg::kConstantColumn, false, true},
    };
    for (const Step& step : steps) {
        ClickButton(Check(0, step.column));
        EXPECT_EQ(Check(0, Dlg::kMultiplierColumn)->isChecked(), step.multiplier);
        EXPECT_EQ(Check(0, Dlg::kConstantColumn)->isChecked(), step.constant);
    }
}

// A bad value in the third row keeps the dialog open and the workspace as it was.
TEST_F(SetupLineWidthDialog, BadValuesNameTheirRowAndStoreNothing)
{
    // The values are checked although both flags of a new row are off, and an empty text is
    // refused like a zero. The message counts rows from 1, so row index 2 is named row 3.
    const struct Case {
        int column;
        const char* text;
        const char* message;
    } cases[] = {
        {Dlg::kMultiplierValueColumn, "0", "Bad value for the multiplier in row 3."},
        {Dlg::kMultiplierValueColumn, "-1", "Bad value for the multiplier in row 3."},
        {Dlg::kMultiplierValueColumn, "abc", "Bad value for the multiplier in row 3."},
        {Dlg::kConstantValueColumn, "0", "Bad value for the constant in row 3."},
        {Dlg::kConstantValueColumn, "", "Bad value for the constant in row 3."},
    };
    AddRule(Stored(), {true, 18, 2, 3, 1, 1, true, 2.5, false, 1.0});
    const std::string before = StoredText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list of messages grows over the test, so it is emptied for each case.
        messages.texts.clear();
        // Reloads the one stored rule; together with the three new rows the table has four, and
        // index 2 is one of the new ones.
        Open();
        AddRows(3);
        Text(2, c.column)->setText(QString::fromLatin1(c.text));
        Click(&dialog, "m_okButton");
        EXPECT_EQ(messages.texts, QStringList{QString::fromLatin1(c.message)});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(StoredText(), before);
    }
}

// The order on the screen decides, not the logical row. The rows hold 1, 2, 3; moving the last to
// the front shows 3, 1, 2, and that is the order stored.
TEST_F(SetupLineWidthDialog, RowsAreStoredAndNamedInTheOrderShown)
{
    Open();
    AddRows(3);
    for (int row = 0; row < 3; ++row)
        Text(row, Dlg::kMultiplierValueColumn)->setText(QString::number(row + 1));
    Table()->verticalHeader()->moveSection(2, 0);
    Click(&dialog, "m_okButton");
    ASSERT_EQ(Stored().records.count(), 3);
    EXPECT_EQ(Stored().records.head()->multiplier, 3.0);
    EXPECT_EQ(Stored().records.head()->next->multiplier, 1.0);
    EXPECT_EQ(Stored().records.tail()->multiplier, 2.0);

    Open();
    AddRows(2);
    // Logical row 0 becomes the second row shown, so the message names row 2. This needs the
    // reopened dialog to start in plain order: with the earlier move still in force, the same step
    // would put row 0 first.
    Table()->verticalHeader()->moveSection(0, 1);
    Text(0, Dlg::kMultiplierValueColumn)->setText(QStringLiteral("abc"));
    Click(&dialog, "m_okButton");
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Bad value for the multiplier in row 2.")});
}

TEST_F(SetupLineWidthDialog, HelpShowsTheLineWidthSectionOfTheKineticsPage)
{
    Open();
    Click(&dialog, "m_helpButton");
    EXPECT_EQ(mainWindow.calls, std::vector<std::string>{"help setup/kinetics_model.html#line_widths"});
    EXPECT_TRUE(dialog.isVisible());
}

// Duplicate needs exactly one selected row, Delete at least one. The multipliers 1 to 5 mark the
// rows, so the survivors can be told apart.
TEST_F(SetupLineWidthDialog, SelectionEnablesDuplicateAndDelete)
{
    Open();
    AddRows(5);
    for (int row = 0; row < 5; ++row)
        Text(row, Dlg::kMultiplierValueColumn)->setText(QString::number(row + 1));
    SelectRows({1});
    EXPECT_TRUE(Child<QPushButton>(&dialog, "m_duplicateButton")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(&dialog, "m_deleteButton")->isEnabled());
    SelectRows({1, 3});
    EXPECT_FALSE(Child<QPushButton>(&dialog, "m_duplicateButton")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(&dialog, "m_deleteButton")->isEnabled());
    // Removing row 1 moves the later rows up, so taking index 3 next would remove the value 5. The
    // right result is 1, 3, 5, which needs the rows removed from the bottom up or tracked some
    // other way.
    Click(&dialog, "m_deleteButton");
    ASSERT_EQ(Table()->rowCount(), 3);
    // The deletion leaves nothing selected, so both buttons must go off again.
    EXPECT_FALSE(Child<QPushButton>(&dialog, "m_duplicateButton")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&dialog, "m_deleteButton")->isEnabled());
    QStringList left;
    for (int row = 0; row < 3; ++row)
        left << Text(row, Dlg::kMultiplierValueColumn)->text();
    EXPECT_EQ(left, (QStringList{"1", "3", "5"}));
}

// A copy is appended at the end. Its source is the selected row, or the first row when none is
// selected.
TEST_F(SetupLineWidthDialog, DuplicateCopiesTheSelectedOrFirstRow)
{
    Open();
    // With no rows to copy, the click still adds one.
    Click(&dialog, "m_duplicateButton");
    EXPECT_EQ(Table()->rowCount(), 1);

    // The element is chosen before the ion and the upper level before the lower one, because the
    // first choice of each pair refills the list of the second.
    ChooseItem(Combo(0, Dlg::kElementColumn), QStringLiteral("Ar"));
    ChooseItem(Combo(0, Dlg::kIonColumn), QStringLiteral("Ne-like"));
    ChooseItem(Combo(0, Dlg::kUpperLevelColumn), QStringLiteral("n=4"));
    ChooseItem(Combo(0, Dlg::kLowerLevelColumn), QStringLiteral("n=2"));
    ClickButton(Check(0, Dlg::kConstantColumn));
    Text(0, Dlg::kConstantValueColumn)->setText(QStringLiteral("0.25"));
    AddRows(1);
    Text(1, Dlg::kMultiplierValueColumn)->setText(QStringLiteral("7"));
    // Nothing is selected, so the copy in row 2 has to match row 0 and not the 7 typed into row 1.
    Table()->clearSelection();
    Click(&dialog, "m_duplicateButton");
    ASSERT_EQ(Table()->rowCount(), 3);
    EXPECT_EQ(Combo(2, Dlg::kIonColumn)->currentText(), QStringLiteral("Ne-like"));
    EXPECT_EQ(Combo(2, Dlg::kLowerLevelColumn)->currentText(), QStringLiteral("n=2"));
    EXPECT_TRUE(Check(2, Dlg::kConstantColumn)->isChecked());
    EXPECT_FALSE(Check(2, Dlg::kMultiplierColumn)->isChecked());
    EXPECT_EQ(Text(2, Dlg::kConstantValueColumn)->text(), QStringLiteral("0.25"));

    SelectRows({1});
    Click(&dialog, "m_duplicateButton");
    ASSERT_EQ(Table()->rowCount(), 4);
    EXPECT_EQ(Text(3, Dlg::kMultiplierValueColumn)->text(), QStringLiteral("7"));
    EXPECT_TRUE(Table()->selectionModel()->selectedRows().isEmpty());

    // Duplicating reads the source row with the same check as OK: the value is refused under the
    // name of row 2 and no row is added.
    Text(1, Dlg::kMultiplierValueColumn)->setText(QStringLiteral("-7"));
    SelectRows({1});
    Click(&dialog, "m_duplicateButton");
    EXPECT_EQ(Table()->rowCount(), 4);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Bad value for the multiplier in row 2.")});
}

// The same dialog object is opened twice. Cancel leaves the stored list alone, and the second
// opening must replace the edited widgets, so the two added rows and the typed 9 are gone.
TEST_F(SetupLineWidthDialog, CancelForgetsTheEditsAndTheNextOpeningShowsTheStoredRules)
{
    AddRule(Stored(), {false, 18, 10, 5, 2, 2, true, 0.5, false, 3.0});
    const std::string before = StoredText();
    Open();
    AddRows(2);
    Text(0, Dlg::kMultiplierValueColumn)->setText(QStringLiteral("9"));
    Click(&dialog, "m_cancelButton");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(StoredText(), before);
    Open();
    ASSERT_EQ(Table()->rowCount(), 1);
    EXPECT_EQ(Text(0, Dlg::kMultiplierValueColumn)->text(), QStringLiteral("0.5"));
    EXPECT_EQ(Combo(0, Dlg::kIonColumn)->currentText(), QStringLiteral("Ne-like"));
    EXPECT_EQ(Combo(0, Dlg::kTransitionTypeColumn)->currentText(), QStringLiteral("Non autoionizing"));
}

// Values a workspace file may hold that the lists do not offer show "All"
// and are stored as "All".
TEST_F(SetupLineWidthDialog, StoredValuesOutsideTheListsBecomeAll)
{
    AddRule(Stored(), {true, 26, 3, 4, 2, 1, false, 1.0, false, 1.0});    // iron is not in the atomic data
    AddRule(Stored(), {true, 6, 9, 12, 0, 5, false, 1.0, false, 1.0});    // beyond carbon's ions, the levels and types
    Stored().lineWidthUnits = 7;
    Open();
    // Losing the element does not lose the ion: with "All" elements the ions go up to argon's 18,
    // so 3 electrons still reads Li-like.
    EXPECT_EQ(Combo(0, Dlg::kElementColumn)->currentText(), QStringLiteral("All"));
    EXPECT_EQ(Combo(0, Dlg::kIonColumn)->currentText(), QStringLiteral("Li-like"));
    EXPECT_EQ(Combo(1, Dlg::kIonColumn)->currentText(), QStringLiteral("All"));
    EXPECT_EQ(Combo(1, Dlg::kUpperLevelColumn)->currentText(), QStringLiteral("All"));
    EXPECT_EQ(Combo(1, Dlg::kLowerLevelColumn)->currentText(), QStringLiteral("All"));
    EXPECT_EQ(Combo(1, Dlg::kTransitionTypeColumn)->currentText(), QStringLiteral("All"));
    // The units behave differently from the fields of a rule: an unknown unit shows no selection,
    // and OK leaves the stored 7 as it is.
    EXPECT_EQ(Child<QComboBox>(&dialog, "m_lineWidthUnitsCombo")->currentIndex(), -1);
    Click(&dialog, "m_okButton");
    // The unknown element 26 becomes -1 and the rest of the rule is unchanged. In the second rule
    // only carbon remains: 9 electrons, levels 12 and 0 and type 5 all turn into their "All"
    // values.
    ExpectRule(Stored().records.head(), {true, -1, 3, 4, 2, 1, false, 1.0, false, 1.0});
    ExpectRule(Stored().records.tail(), {true, 6, -1, -1, -1, 0, false, 1.0, false, 1.0});
    EXPECT_EQ(Stored().lineWidthUnits, 7);
}

// Lawrencium has more electrons than the ion list has entries.
TEST(SetupLineWidthIons, TheIonListNeverRunsPastItsLastEntry)
{
    FakeMainWindow mainWindow;
    mainWindow.Params().atomicData.elements.AddNewItem()->SetElement(103, -1);
    // 102 electrons is the last ion in the list, No-like, so this rule also tests that the final
    // entry can be selected.
    AddRule(*mainWindow.Params().kineticsModel.lineWidths, {true, 103, 102, -1, -1, 0, false, 1.0, false, 1.0});
    LineWidthParamsDlgImpl dialog(nullptr, mainWindow);
    dialog.LoadLineWidthSettings();
    auto* table = Child<QTableWidget>(&dialog, "m_lineWidthParamsTable");
    auto* ions = qobject_cast<QComboBox*>(table->cellWidget(0, Dlg::kIonColumn));
    // "All" and 102 ions. Element 103 would ask for one more, which the list does not have.
    EXPECT_EQ(ions->count(), 103);
    EXPECT_EQ(ions->currentText(), QStringLiteral("No-like"));
    // The test goes on using the ions pointer after this change, so the box has to be refilled in
    // place and not replaced. "All" follows the heaviest element and meets the same limit.
    ChooseItem(qobject_cast<QComboBox*>(table->cellWidget(0, Dlg::kElementColumn)), QStringLiteral("All"));
    EXPECT_EQ(ions->count(), 103);
}

// The rules mix the cases that could be lost on the way through the widgets: a rule that is
// switched off, "All" choices, the highest level 10, small numbers such as 1e-6, and values such
// as 1.23457 whose flag is off.
TEST_F(SetupLineWidthDialog, AnOkWithoutEditsKeepsEveryRule)
{
    AddRule(Stored(), {true, 18, 2, 3, 1, 1, true, 2.5, false, 1.0});
    AddRule(Stored(), {false, -1, -1, 10, 9, 2, false, 1.23457, true, 4.5e-3});
    AddRule(Stored(), {true, 6, 4, -1, -1, 0, false, 1e-6, true, 7.0});
    Stored().lineWidthUnits = 1;
    const std::string before = StoredText();
    Open();
    Click(&dialog, "m_okButton");
    EXPECT_EQ(StoredText(), before);
    EXPECT_TRUE(messages.texts.isEmpty());
}

}  // namespace
}  // namespace didevod::test
