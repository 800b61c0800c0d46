/*
 * Types entries into the dialog, clicks its buttons and compares whether it closed, its result,
 * the messages shown and the value it holds. The fixture accepts 42 first, so a refused or
 * cancelled entry shows as a value that is still 42. The dialog is shown rather than executed, so
 * Enter has to put the result and the entry back before it types. Messages gather in one list,
 * which is emptied before the step whose messages are compared.
 */
#include "setup/simple_add_items_dlg_impl.h"
#include "tests/setup/page_harness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// The page's dialog, with a value of 42 accepted before the case runs.
class AddItemsDialog : public testing::Test {
protected:
    AddItemsDialog()
    {
        dialog.show();
        dialog.SetValueKind(SimpleAddItemsDlgImpl::kRealInRange);
        dialog.SetBounds(-1e30, 1e30);
        Enter(QStringLiteral("42"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Value(), 42.0);
        messages.texts.clear();
    }

    // Types the text into the shown dialog and clicks OK.
    void Enter(const QString& text)
    {
        // show() leaves the result as it was, unlike exec(), so the Accepted of an earlier entry
        // would otherwise still stand after a refused one.
        dialog.setResult(0);
        dialog.show();
        dialog.ResetEntry();
        TypeInto(&dialog, "m_editBox0", text);
        Click(&dialog, "m_okButton");
    }

    FakeMainWindow mainWindow;
    PageMessages messages;
    // Built after mainWindow, which its initialiser passes in, and destroyed before it; the
    // members must keep this order.
    SimpleAddItemsDlgImpl dialog{nullptr, mainWindow, QStringLiteral("add"), true};
};

using SetupSpectralAddItemsDialog = AddItemsDialog;

TEST_F(SetupSpectralAddItemsDialog, ShowsOnlyItsLabelEntryOkAndCancel)
{
    // This dialog is never shown, so isVisible would be false for its children. isVisibleTo tells
    // whether a child would appear if the dialog did.
    SimpleAddItemsDlgImpl fresh(nullptr, mainWindow);
    EXPECT_EQ(fresh.objectName(), QStringLiteral("SimpleAddItemsDlg"));
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Add Item"));
    EXPECT_EQ(fresh.m_label0->text(), QStringLiteral("Label:"));
    EXPECT_TRUE(fresh.isSizeGripEnabled());
    EXPECT_FALSE(fresh.m_button0->isVisibleTo(&fresh));
    EXPECT_FALSE(fresh.m_helpButton->isVisibleTo(&fresh));
    EXPECT_TRUE(fresh.m_okButton->isVisibleTo(&fresh));
    EXPECT_TRUE(fresh.m_cancelButton->isVisibleTo(&fresh));
    EXPECT_EQ(fresh.Value(), 0.0);
}

// One entry under a kind, a label and bounds: whether OK closes the dialog,
// the message shown, and the value afterwards (42 is the value of before).
TEST_F(SetupSpectralAddItemsDialog, OkClosesOnlyOnAnEntryItsKindAccepts)
{
    const QString photonRange = QStringLiteral("Value out of range.\n\nAt Label:  Photon Energy (eV)\n\n"
                                               "Allowable range =  [ 0.0001 , 1e+10 ]");
    const QString depthRange =
        QStringLiteral("Value out of range.\n\nAt Label:  Optical Depth\n\nAllowable range =  [ 0 , 1e+20 ]");
    const QString depthConversion = QStringLiteral("Problem Converting Value to a Double\n\nAt Label:  Optical Depth");
    // Both bounds belong to the range: 0.0001 and 1e10 are taken, 0 and 1.1e10 are not. An entry
    // of nan gets the range message, not the conversion one, so the range check itself has to
    // refuse it although nan is neither below 0 nor above 1e20.
    const struct Case {
        const char* name;
        int kind;
        const char* label;
        double lower, upper;
        const char* typed;
        bool closes;
        QString message;
        double value;
    } cases[] = {
        {"a photon energy of 0", 1, "Photon Energy (eV)", 0.0001, 1e10, "0", false, photonRange, 42.0},
        {"the lower bound", 1, "Photon Energy (eV)", 0.0001, 1e10, "0.0001", true, {}, 0.0001},
        {"the upper bound", 1, "Photon Energy (eV)", 0.0001, 1e10, "1e10", true, {}, 1e10},
        {"above the upper bound", 1, "Photon Energy (eV)", 0.0001, 1e10, "1.1e10", false, photonRange, 42.0},
        {"an optical depth of 0", 1, "Optical Depth", 0.0, 1e20, "0", true, {}, 0.0},
        {"a negative optical depth", 1, "Optical Depth", 0.0, 1e20, "-1", false, depthRange, 42.0},
        {"an empty entry", 1, "Optical Depth", 0.0, 1e20, "", false, depthConversion, 42.0},
        {"not a number", 1, "Optical Depth", 0.0, 1e20, "nan", false, depthRange, 42.0},
        {"infinity", 1, "Optical Depth", 0.0, 1e20, "inf", false, depthRange, 42.0},
        {"kind 0 takes an empty entry and reads nothing", 0, "Optical Depth", 0.0, 1e20, "", true, {}, 42.0},
        {"kind 0 does not read a number either", 0, "Optical Depth", 0.0, 1e20, "7", true, {}, 42.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        dialog.SetValueKind(c.kind);
        dialog.SetLabelText(QString::fromLatin1(c.label));
        dialog.SetBounds(c.lower, c.upper);
        Enter(QString::fromLatin1(c.typed));
        EXPECT_EQ(!dialog.isVisible(), c.closes);
        // A refused entry leaves the 0 that Enter set. Rejected is 0 too, so the visibility above
        // is what tells a refusal from a cancel.
        EXPECT_EQ(dialog.result(), c.closes ? QDialog::Accepted : 0);
        EXPECT_EQ(messages.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(dialog.Value(), c.value);
        if (!c.closes) {
            EXPECT_EQ(dialog.m_editBox0->text(), QString::fromLatin1(c.typed)) << "the user's text stays";
        }
        // Accepting 42 again gives the next row its starting value; without it the row above the
        // upper bound would find the 1e10 of the row before.
        dialog.SetValueKind(SimpleAddItemsDlgImpl::kRealInRange);
        dialog.SetBounds(-1e30, 1e30);
        Enter(QStringLiteral("42"));
    }
}

TEST_F(SetupSpectralAddItemsDialog, CancelAfterARefusedEntryKeepsTheLastAcceptedValue)
{
    dialog.SetBounds(0.0, 1e20);
    Enter(QStringLiteral("-1"));
    ASSERT_TRUE(dialog.isVisible());
    Click(&dialog, "m_cancelButton");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Value(), 42.0);
}

TEST_F(SetupSpectralAddItemsDialog, ResetEntryEmptiesTheEntryAndFocusesIt)
{
    TypeInto(&dialog, "m_editBox0", QStringLiteral("17"));
    // The focus is moved away first, so that ResetEntry has to bring it back to the entry.
    dialog.m_okButton->setFocus();
    dialog.ResetEntry();
    EXPECT_TRUE(dialog.m_editBox0->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), dialog.m_editBox0);
}

}  // namespace
}  // namespace didevod::test
