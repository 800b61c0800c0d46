// The forms of the Spectral Grid and Backlighter pages and of their dialogs
// without their behaviour: each button reaches the slot of its role, which
// only reports that it is not implemented.

#include "setup/add_backlighter_time_dlg.h"
#include "setup/backlighter_params_wgt.h"
#include "setup/simple_add_items_dlg.h"
#include "setup/spectral_params_wgt.h"
#include "tests/app/captured_warnings.h"
#include "tests/setup/page_harness.h"

#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace didevod::test {
namespace {

// Pairs a button's object name with the signature its slot reports. The ending common to all
// reports is added by the check.
struct SlotCase {
    const char* button;
    std::string report;
};

// Clicks the buttons in the order given and expects exactly one report from each, so a button
// connected to nothing, to two slots or to another button's slot fails.
void ExpectEachButtonReachesItsSlot(QWidget& form, const std::vector<SlotCase>& cases)
{
    form.show();
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.button);
        // Created anew for each button, so that the comparison sees the reports of this click
        // alone.
        const CapturedWarnings warnings;
        Click(&form, c.button);
        EXPECT_EQ(warnings.Texts(), std::vector<std::string>{c.report + ": Not implemented yet"});
    }
}

TEST(SetupSpectralForms, EachButtonReachesTheSlotOfItsRole)
{
    // Qt needs an application object before the first widget is constructed, so this call has to
    // come before the page.
    TestApplication();
    SpectralParamsWgt page;
    EXPECT_EQ(page.objectName(), QStringLiteral("SpectralParamsWgt"));
    // Object names and slot names do not always match: m_addOpticalDepthIsoSurfBtn leads to
    // OnAddOptDepthIsoSurfBtn(). Renaming either side means changing this table.
    ExpectEachButtonReachesItsSlot(
        page, {{"m_helpButton", "SpectralParamsWgt::OnHelpButton()"},
               {"m_backButton", "SpectralParamsWgt::OnBackButton()"},
               {"m_nextButton", "SpectralParamsWgt::OnNextButton()"},
               {"m_addExtraPhotonEnergyBtn", "SpectralParamsWgt::OnAddExtraPhotonEnergyBtn()"},
               {"m_deleteExtraPhotonEnergyBtn", "SpectralParamsWgt::OnDeleteExtraPhotonEnergyBtn()"},
               {"m_addOpticalDepthIsoSurfBtn", "SpectralParamsWgt::OnAddOptDepthIsoSurfBtn()"},
               {"m_deleteOpticalDepthIsoSurfBtn", "SpectralParamsWgt::OnDeleteOptDepthIsoSurfBtn()"}});
    // The dialog is shown like a plain widget rather than run modally, so each click returns at
    // once and the next button can be tried.
    SimpleAddItemsDlg dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("SimpleAddItemsDlg"));
    ExpectEachButtonReachesItsSlot(dialog, {{"m_okButton", "SimpleAddItemsDlg::OnOKButton()"},
                                            {"m_cancelButton", "SimpleAddItemsDlg::OnCancelButton()"},
                                            {"m_helpButton", "SimpleAddItemsDlg::OnHelpButton()"}});
}

TEST(SetupBacklighterForms, EachButtonReachesTheSlotOfItsRole)
{
    TestApplication();
    BacklighterParamsWgt page;
    EXPECT_EQ(page.objectName(), QStringLiteral("BacklighterParamsWgt"));
    // Checked before the clicks below, which move the selection to other radio buttons.
    EXPECT_TRUE(page.m_noneButton->isChecked());
    // Where a click also unchecks another radio button, still only one report may appear, so a
    // slot must answer the click and not each change of state.
    ExpectEachButtonReachesItsSlot(
        page, {{"m_lineButton", "BacklighterParamsWgt::OnLineRadio()"},
               {"m_continuumButton", "BacklighterParamsWgt::OnContinuumRadio()"},
               {"m_lineContinuumButton", "BacklighterParamsWgt::OnLineContinuumRadio()"},
               {"m_useExtRadSrcButton", "BacklighterParamsWgt::OnUseExtRadSrcRadio()"},
               {"m_fileButton", "BacklighterParamsWgt::OnFileRadio()"},
               {"m_noneButton", "BacklighterParamsWgt::OnNoneRadio()"},
               {"m_addButton", "BacklighterParamsWgt::OnAddButton()"},
               {"m_editButton", "BacklighterParamsWgt::OnEditButton()"},
               {"m_deleteButton", "BacklighterParamsWgt::OnDeleteButton()"},
               {"m_distributedBLBtn", "BacklighterParamsWgt::OnDistributedBLRadio()"},
               {"m_uniformBLBtn", "BacklighterParamsWgt::OnUniformBLRadio()"},
               {"m_helpButton", "BacklighterParamsWgt::OnHelpButton()"},
               {"m_backButton", "BacklighterParamsWgt::OnBackButton()"},
               {"m_nextButton", "BacklighterParamsWgt::OnNextButton()"}});
    {
        // The inner block ends this capture before the dialog's buttons are tried.
        const CapturedWarnings warnings;
        // The list view given as parent owns the row and deletes it, so there is no delete here.
        auto* row = new QTreeWidgetItem(page.m_spectralListView, QStringList{QStringLiteral("1e-09")});
        // Emitting the signal directly avoids simulating a double click with the mouse. The signal
        // also carries a column, which the slot does not take, as its reported signature shows.
        emit page.m_spectralListView->itemDoubleClicked(row, 0);
        EXPECT_EQ(warnings.Texts(), std::vector<std::string>{"BacklighterParamsWgt::OnDoubleClickSpectralListViewItem("
                                                             "QTreeWidgetItem*): Not implemented yet"});
    }
    AddBacklighterTimeDlg dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("AddBacklighterTimeDlg"));
    // The Browse button belongs to this dialog alone, the other three have the same names as in
    // SimpleAddItemsDlg.
    ExpectEachButtonReachesItsSlot(dialog, {{"m_okButton", "AddBacklighterTimeDlg::OnOKButton()"},
                                            {"m_cancelButton", "AddBacklighterTimeDlg::OnCancelButton()"},
                                            {"m_helpButton", "AddBacklighterTimeDlg::OnHelpButton()"},
                                            {"m_fileBrowseButton", "AddBacklighterTimeDlg::OnBrowseFileBLButton()"}});
}

}  // namespace
}  // namespace didevod::test
