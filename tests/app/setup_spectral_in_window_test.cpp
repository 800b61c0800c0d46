// A single-cell workspace walked page by page with Next in the set-up
// window, through the Backlighter and Spectral Grid pages to the run dialog.

#include "setup/add_backlighter_time_dlg_impl.h"
#include "setup/simple_add_items_dlg_impl.h"
#include "tests/app/shell_support.h"
#include "tests/setup/modal_dialog.h"
#include "tests/setup/page_input.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace didevod::test {
namespace {

// One walk over one workspace, each step starting from the state the last one left. The page
// checks are assertions, not expectations, because after a wrong turn the later clicks would go to
// a page that is not shown.
TEST(SetupSpectralInWindow, NextLeadsFromSimulationTypeThroughTheGridToTheRunDialog)
{
    TempDir workspaceDir;
    // The directory is declared before the window and so is removed after it, which keeps the
    // workspace in place for as long as the window may use it.
    ShellWindow shell(CopyExample(workspaceDir.path(), "single_cell_lte.spw"), ShellPages::Application);
    ASSERT_EQ(shell.Params().simType.hydroModelId, SimTypeRunParams::kSingleCell);
    const auto visible = [&] {
        std::vector<SetupPageId> pages;
        for (int i = 0; i < kSetupPageCount; ++i) {
            if (shell.ApplicationPage(PageAt(i))->isVisibleTo(shell.window))
                pages.push_back(PageAt(i));
        }
        return pages;
    };
    const auto next = [&](SetupPageId from) { Click(shell.ApplicationPage(from), "m_nextButton"); };

    // A single cell's walk has no Geometry page. The six pages take five presses of Next: the loop
    // runs i from 0 to 4 and stops at Backlighter, which is checked after it and left only once
    // its step is added.
    const SetupPageId walk[] = {SetupPageId::SimType,      SetupPageId::SingleCell,    SetupPageId::Materials,
                                SetupPageId::AtomicData,   SetupPageId::KineticsModel, SetupPageId::Backlighter};
    for (std::size_t i = 0; i + 1 < std::size(walk); ++i) {
        SCOPED_TRACE(PageIndex(walk[i]));
        ASSERT_EQ(visible(), std::vector<SetupPageId>{walk[i]});
        next(walk[i]);
    }
    ASSERT_EQ(visible(), std::vector<SetupPageId>{SetupPageId::Backlighter});
    // Compares the smallest size the page's layout can take with the room its parent gives it; a
    // larger need would leave controls cut off or squeezed.
    const auto fits = [](QWidget* page) {
        const QSize needed = page->minimumSizeHint();
        const QSize area = page->parentWidget()->size();
        EXPECT_LE(needed.width(), area.width()) << page->objectName().toStdString();
        EXPECT_LE(needed.height(), area.height()) << page->objectName().toStdString();
    };

    QWidget* backlighter = shell.ApplicationPage(SetupPageId::Backlighter);
    fits(backlighter);
    Click(backlighter, "m_lineButton");
    // The click on Add does not return while the dialog is open, so the second function fills it
    // in and presses OK from within that call. For a line source the time is all that has to be
    // typed.
    ASSERT_TRUE(WhileModal<AddBacklighterTimeDlgImpl>([&] { Click(backlighter, "m_addButton"); },
                                                      [](AddBacklighterTimeDlgImpl& dialog) {
                                                          TypeInto(&dialog, "m_timeEdit", QStringLiteral("1e-9"));
                                                          Click(&dialog, "m_okButton");
                                                      }));
    next(SetupPageId::Backlighter);
    ASSERT_EQ(visible(), std::vector<SetupPageId>{SetupPageId::SpectralGrid});
    EXPECT_EQ(shell.Params().backlighter.spectralType, BacklighterRunParams::kLine);
    ASSERT_EQ(shell.Params().backlighter.timeSteps.count(), 1);
    // Exact equality holds because the text 1e-9 and the literal convert to the same double.
    EXPECT_EQ(shell.Params().backlighter.timeSteps.head()->time, 1e-9);

    QWidget* grid = shell.ApplicationPage(SetupPageId::SpectralGrid);
    fits(grid);
    EXPECT_EQ(Child<QLineEdit>(grid, "m_minPhotonEnergyEdit")->text(), QStringLiteral("100"));
    EXPECT_EQ(Child<QLineEdit>(grid, "m_maxPhotonEnergyEdit")->text(), QStringLiteral("800"));
    ASSERT_TRUE(WhileModal<SimpleAddItemsDlgImpl>([&] { Click(grid, "m_addExtraPhotonEnergyBtn"); },
                                                  [](SimpleAddItemsDlgImpl& dialog) {
                                                      TypeInto(&dialog, "m_editBox0", QStringLiteral("450"));
                                                      Click(&dialog, "m_okButton");
                                                  }));
    // The minimum is 100, so a maximum of 100 tests the edge: 100 > 100 is false and Next is
    // refused. The 900 typed later passes.
    TypeInto(grid, "m_maxPhotonEnergyEdit", QStringLiteral("100"));
    next(SetupPageId::SpectralGrid);
    // The list holds the boxes shown since the window was made, so this one entry also proves that
    // the earlier pages were left without a message.
    EXPECT_EQ(shell.dialogs.Texts(), std::vector<QString>{QStringLiteral(
                                         "Maximum photon energy must be > minimum photon energy.\n\n"
                                         "Adjust either the minimum or maximum value.")});
    EXPECT_EQ(shell.runDialogCalls, 0);
    EXPECT_EQ(visible(), std::vector<SetupPageId>{SetupPageId::SpectralGrid});

    TypeInto(grid, "m_maxPhotonEnergyEdit", QStringLiteral("900"));
    next(SetupPageId::SpectralGrid);
    EXPECT_EQ(shell.runDialogCalls, 1);
    EXPECT_EQ(visible(), std::vector<SetupPageId>{SetupPageId::SpectralGrid}) << "the page stays shown";
    EXPECT_EQ(shell.Params().spectralGrid.maxPhotonEnergy, 900.0);
    // The energy was added before the refused Next; a count of one shows that the second attempt
    // neither lost nor doubled it.
    ASSERT_EQ(shell.Params().spectralGrid.extraPhotonEnergies.count(), 1);
    EXPECT_EQ(shell.Params().spectralGrid.extraPhotonEnergies.head()->value, 450.0);
}

}  // namespace
}  // namespace didevod::test
