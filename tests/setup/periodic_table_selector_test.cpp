/*
 * Drives the element selection dialog by clicks and checks the selection, the dialog result, the
 * messages and the layout of its buttons. The fixture resets the selector and opens it, so each
 * test starts with a visible dialog and no selection. An element or isotope button stores its
 * choice, fills the hidden property boxes and accepts the dialog; the blank button gives a message
 * and the fillers do nothing, and both leave the dialog open. A selection outlives the closing of
 * the dialog, so ResetSelection has to come before open when it is used again.
 */
#include "setup/periodic_table_selector_impl.h"
#include "tests/setup/page_harness.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

const QString kBeyondTable =
    QStringLiteral("Atomic Number exceeds data arrays in SetSelectedElement.\n\nSelect another element.");

// The selector as the Materials page uses it: reset, then opened.
class SelectorTest : public testing::Test {
protected:
    // open returns at once, unlike exec, so the test can go on to click in the visible dialog.
    SelectorTest()
    {
        selector.ResetSelection();
        selector.open();
    }

    QString Box(const char* name) { return Child<QLineEdit>(&selector, name)->text(); }

    // Declared first because Qt needs an application object before a pixmap or widget is created;
    // the icon in turn precedes the selector that receives it.
    WithTestApplication application;
    PageMessages messages;
    QPixmap icon;
    PeriodicTableSelectorImpl selector{nullptr, icon};
};

using SetupPeriodicTableSelector = SelectorTest;

// One click on a button of the freshly opened dialog: whether it ends the
// dialog accepted, and the selection it leaves in the results and in the
// (hidden) property boxes.
TEST_F(SetupPeriodicTableSelector, AClickSelectsTheElementOrIsotopeOfItsButton)
{
    const ElementTable table;
    // An isotope index of -1 stands for the element itself and counting starts at 0 for its
    // separate isotopes: for hydrogen 0 is deuterium and 1 is tritium, for helium 0 is Helium3.
    // The last two rows are buttons that select nothing, which leaves atomic number 0 and empty
    // texts.
    const struct Case {
        const char* button;
        bool accepted;
        int atomicNumber;
        int isotopeIndex;
        const char* name;
        const char* symbol;
    } cases[] = {
        {"m_buttonZ26", true, 26, -1, "Iron", "Fe"},
        {"m_buttonZ1", true, 1, -1, "Hydrogen", "H"},
        {"m_buttonZ1_2", true, 1, 0, "Deuterium", "D"},
        {"m_buttonZ1_3", true, 1, 1, "Tritium", "T"},
        {"m_buttonZ2_3", true, 2, 0, "Helium3", "He3"},
        {"m_buttonZ103", true, 103, -1, "Lawrencium", "Lw"},
        {"m_buttonZ104", false, 0, -1, "", ""},
        {"pushButton111_40", false, 0, -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // All cases share one dialog, so the messages and the selection of the case before are
        // cleared first. Otherwise the message of m_buttonZ104 would still be there when the
        // filler after it is checked.
        messages.texts.clear();
        selector.ResetSelection();
        selector.open();
        Click(&selector, c.button);
        EXPECT_EQ(selector.isVisible(), !c.accepted);
        // open sets the result to 0, which is QDialog::Rejected, so a dialog that is still open
        // reports Rejected too. The visibility check before this line tells the two apart.
        EXPECT_EQ(selector.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(selector.GetAtomicNumber(), c.atomicNumber);
        EXPECT_EQ(selector.GetName(), QString::fromLatin1(c.name));
        EXPECT_EQ(selector.GetSymbol(), QString::fromLatin1(c.symbol));
        EXPECT_EQ(Box("m_elementNameEdit"), QString::fromLatin1(c.name));
        EXPECT_EQ(Box("m_elementSymbolEdit"), QString::fromLatin1(c.symbol));
        // Index, weight and the two number boxes are compared just for clicks that select
        // something. The expected weight comes from the element table, with the same arguments
        // that the selection should hold.
        if (c.accepted) {
            EXPECT_EQ(selector.GetIsotopeIndex(), c.isotopeIndex);
            EXPECT_EQ(selector.GetAtomicWeight(), table.GetAtomicWeight(c.atomicNumber, c.isotopeIndex));
            EXPECT_EQ(Box("m_elementAtNumberEdit"), QString::number(c.atomicNumber));
            EXPECT_EQ(Box("m_elementAtWeightEdit"),
                      QString::number(table.GetAtomicWeight(c.atomicNumber, c.isotopeIndex), 'g', 6));
        }
        // Of the two buttons that select nothing, m_buttonZ104 is the one that explains itself
        // with a message; the filler stays silent.
        const bool blank = QString::fromLatin1(c.button) == QStringLiteral("m_buttonZ104");
        EXPECT_EQ(messages.texts, blank ? QStringList{kBeyondTable} : QStringList{});
    }
}

TEST_F(SetupPeriodicTableSelector, IronShowsItsWeightWithSixDigits)
{
    Click(&selector, "m_buttonZ26");
    EXPECT_EQ(Box("m_elementNameEdit"), QStringLiteral("Iron"));
    EXPECT_EQ(Box("m_elementSymbolEdit"), QStringLiteral("Fe"));
    EXPECT_EQ(Box("m_elementAtNumberEdit"), QStringLiteral("26"));
    // Written out as a literal, where the test above computes the text from the table. Six
    // significant digits are the limit, not a fixed width: 55.847 has five and gets no trailing
    // zero.
    EXPECT_EQ(Box("m_elementAtWeightEdit"), QStringLiteral("55.847"));
}

TEST_F(SetupPeriodicTableSelector, TheBlankButtonKeepsTheDialogOpenForAnotherChoice)
{
    Click(&selector, "m_buttonZ104");
    ASSERT_TRUE(selector.isVisible());
    Click(&selector, "m_buttonZ6");
    EXPECT_FALSE(selector.isVisible());
    EXPECT_EQ(selector.result(), QDialog::Accepted);
    EXPECT_EQ(selector.GetAtomicNumber(), 6);
    EXPECT_EQ(selector.GetIsotopeIndex(), -1);
    // Exactly one message: the first click gave it, and the valid choice that followed added none.
    EXPECT_EQ(messages.texts, QStringList{kBeyondTable});
}

TEST_F(SetupPeriodicTableSelector, CancelAfterAResetSelectsNothing)
{
    Click(&selector, "m_buttonZ79");
    // The click has already accepted and closed the dialog with element 79. The reset works on the
    // closed dialog and clears both the results and the boxes.
    selector.ResetSelection();
    EXPECT_EQ(selector.GetAtomicNumber(), 0);
    for (const char* box : {"m_elementNameEdit", "m_elementSymbolEdit", "m_elementAtNumberEdit", "m_elementAtWeightEdit"})
        EXPECT_TRUE(Box(box).isEmpty()) << box;
    // Opening again also takes the result back from Accepted, left by the first click, so the
    // Rejected below does not carry anything over from that click.
    selector.open();
    Click(&selector, "m_cancelButton");
    EXPECT_FALSE(selector.isVisible());
    EXPECT_EQ(selector.result(), QDialog::Rejected);
    EXPECT_EQ(selector.GetAtomicNumber(), 0);
}

TEST_F(SetupPeriodicTableSelector, ShowsTheTableAndCancelOnly)
{
    EXPECT_EQ(selector.windowTitle(), QStringLiteral("Select Element"));
    EXPECT_EQ(selector.objectName(), QStringLiteral("pts"));
    EXPECT_TRUE(selector.isModal());
    // isVisibleTo asks whether the widget would show if the dialog did, so it tests that the group
    // box and the OK button are themselves hidden, whatever the state of the window.
    EXPECT_FALSE(Child<QGroupBox>(&selector, "m_elementPropsGroupBox")->isVisibleTo(&selector));
    EXPECT_FALSE(Child<QPushButton>(&selector, "m_okButton")->isVisibleTo(&selector));
    EXPECT_EQ(Child<QPushButton>(&selector, "m_cancelButton")->text(), QStringLiteral("&Cancel"));
    const ElementTable table;
    for (int z = 1; z <= ElementTable::kMaxAtomicNumber; ++z) {
        // The Latin-1 bytes are a temporary that lives until the end of this statement, long
        // enough for the lookup that uses the pointer.
        const auto* button = Child<QPushButton>(&selector, QStringLiteral("m_buttonZ%1").arg(z).toLatin1().constData());
        EXPECT_EQ(button->text(), table.GetSymbol(z, -1)) << z;
        EXPECT_EQ(button->size(), QSize(24, 24)) << z;
    }
    const auto* blank = Child<QPushButton>(&selector, "m_buttonZ104");
    EXPECT_TRUE(blank->text().isEmpty());
    EXPECT_TRUE(blank->isFlat());
    EXPECT_EQ(Child<QPushButton>(&selector, "m_buttonZ1_2")->size(), QSize(16, 16));
    EXPECT_EQ(Child<QPushButton>(&selector, "m_buttonZ2_3")->size(), QSize(28, 20));
    EXPECT_TRUE(selector.ElementButtonsEnabled());
}

// Every filler is flat and blank, 35 cannot be clicked, and a click on any
// of the others selects nothing and keeps the dialog open.
TEST_F(SetupPeriodicTableSelector, TheFillersDoNothing)
{
    const QList<QPushButton*> fillers =
        selector.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^pushButton111_")));
    // The 46 fillers are the 35 disabled ones counted below and 11 that can be clicked.
    ASSERT_EQ(fillers.size(), 46);
    int disabled = 0;
    for (QPushButton* filler : fillers) {
        EXPECT_TRUE(filler->isFlat());
        EXPECT_TRUE(filler->text().isEmpty());
        // Disabled fillers are counted and skipped; the rest get a real click, after which the
        // dialog must still be visible for the next one.
        if (!filler->isEnabled()) {
            ++disabled;
            continue;
        }
        ClickButton(filler);
        EXPECT_TRUE(selector.isVisible()) << filler->objectName().toStdString();
    }
    EXPECT_EQ(disabled, 35);
    EXPECT_EQ(selector.GetAtomicNumber(), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// The nine rows of the table, by the number of cells each holds and the
// buttons at their ends.
TEST_F(SetupPeriodicTableSelector, TheButtonsStandInNineRows)
{
    // A null last button means that the row ends in a filler, as the seventh does. The cells add
    // up to 17 + 6 * 18 + 2 * 14 = 153, which equals 103 elements, the blank button, 3 isotopes
    // and 46 fillers.
    const struct Row {
        const char* layout;
        int cells;
        const char* first;
        const char* last;
    } rows[] = {
        {"layout17", 17, "m_buttonZ1", "m_buttonZ2"},         {"layout22_3", 18, "m_buttonZ3", "m_buttonZ10"},
        {"layout22_3_2", 18, "m_buttonZ11", "m_buttonZ18"},   {"layout22_2", 18, "m_buttonZ19", "m_buttonZ36"},
        {"layout22_2_2", 18, "m_buttonZ37", "m_buttonZ54"},   {"layout22_2_3", 18, "m_buttonZ55", "m_buttonZ86"},
        {"layout22_2_4", 18, "m_buttonZ87", nullptr},         {"layout22_2_5", 14, "m_buttonZ58", "m_buttonZ71"},
        {"layout22_2_6", 14, "m_buttonZ90", "m_buttonZ103"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout);
        const auto* layout = selector.findChild<QLayout*>(QString::fromLatin1(row.layout));
        ASSERT_NE(layout, nullptr);
        // Asserted before the cells are read, because itemAt returns null past the end of a layout
        // and the result is dereferenced at once.
        ASSERT_EQ(layout->count(), row.cells);
        EXPECT_EQ(layout->itemAt(0)->widget()->objectName(), QString::fromLatin1(row.first));
        const QString last = layout->itemAt(row.cells - 1)->widget()->objectName();
        // Compares two conditions: the last cell is a filler exactly when the row names no last
        // button. Both a missing and an unexpected filler fail here.
        EXPECT_EQ(last.startsWith(QStringLiteral("pushButton111_")), row.last == nullptr);
        if (row.last != nullptr) {
            EXPECT_EQ(last, QString::fromLatin1(row.last));
        }
    }
    const auto* first = selector.findChild<QLayout*>(QStringLiteral("layout17"));
    // The isotope buttons stand beside their elements in the first row: deuterium and tritium
    // right after hydrogen in cell 0, and Helium3 in cell 15, just before helium in cell 16.
    EXPECT_EQ(first->itemAt(1)->widget()->objectName(), QStringLiteral("m_buttonZ1_2"));
    EXPECT_EQ(first->itemAt(2)->widget()->objectName(), QStringLiteral("m_buttonZ1_3"));
    EXPECT_EQ(first->itemAt(15)->widget()->objectName(), QStringLiteral("m_buttonZ2_3"));
    const auto* seventh = selector.findChild<QLayout*>(QStringLiteral("layout22_2_4"));
    EXPECT_EQ(seventh->itemAt(3)->widget()->objectName(), QStringLiteral("m_buttonZ104"));
}

TEST_F(SetupPeriodicTableSelector, TheElementButtonsCanBeDisabledTogether)
{
    // The switch reaches the isotope buttons as well as the elements but leaves Cancel enabled, so
    // the dialog can still be closed.
    selector.EnableElementButtons(false);
    EXPECT_FALSE(Child<QPushButton>(&selector, "m_buttonZ1")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&selector, "m_buttonZ103")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&selector, "m_buttonZ2_3")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(&selector, "m_cancelButton")->isEnabled());
    EXPECT_FALSE(selector.ElementButtonsEnabled());
    selector.EnableElementButtons(true);
    EXPECT_TRUE(selector.ElementButtonsEnabled());
}

}  // namespace
}  // namespace didevod::test
