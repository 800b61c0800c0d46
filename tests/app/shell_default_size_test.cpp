// Every control of every set-up page within reach in the window at its
// default size of 800 x 600: a page larger than its share of the window
// scrolls.

#include "app/about_box_dialog.h"
#include "app/main_window_primary_widget_impl.h"
#include "app/preferences_dialog_impl.h"
#include "app/simulation_params_dlg_impl.h"
#include "setup/backlighter_params_wgt_impl.h"
#include "setup/detector_params_wgt_impl.h"
#include "setup/file_column_selector_impl.h"
#include "setup/file_reading_table_impl.h"
#include "setup/filter_resp_func_dlg_impl.h"
#include "setup/kinetics_model_params_wgt_impl.h"
#include "setup/line_width_params_dlg_impl.h"
#include "setup/los_detector_dlg_impl.h"
#include "setup/periodic_table_selector_impl.h"
#include "setup/simple_add_items_dlg_impl.h"
#include "setup/spectral_params_wgt_impl.h"
#include "setup/add_backlighter_time_dlg_impl.h"
#include "setup/fr_table_x_grid_dlg_impl.h"
#include "setup/fr_table_y_vals_dlg_impl.h"
#include "setup/page_navigation.h"
#include "setup/setup_page.h"
#include "tests/app/page_visits.h"
#include "tests/app/shell_support.h"
#include "tests/app/widget_reach.h"
#include "tests/setup/page_input.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// The pages of shipped examples of one and two dimensions and of a single
// cell, each visited as the user visits it, with its larger state open and
// every tab and stacked page shown in turn.
TEST(ShellDefaultSize, EveryControlOfEveryPageIsWithinReach)
{
    std::set<SetupPageId> visited;
    for (const char* example : {"exodus_1d.spw", "exodus_rz.spw", "single_cell_lte.spw"}) {
        SCOPED_TRACE(example);
        TempDir workspaceDir;
        ShellWindow shell(CopyExample(workspaceDir.path(), example), ShellPages::ApplicationReadingFiles);
        TSMainWindow& window = *shell.window;
        // The window opens within the test screen's 800 pixels, frame
        // included; its usual size is the one looked at.
        window.resize(800, 600);
        ASSERT_EQ(window.size(), QSize(800, 600));
        auto* scrollArea = window.findChild<QScrollArea*>(QStringLiteral("page scroll area"));
        ASSERT_NE(scrollArea, nullptr);
        for (int i = 0; i < kSetupPageCount; ++i) {
            const SetupPageId id = PageAt(i);
            SetupPage* page = window.GetPage(id);
            Visit(shell.Host(), id);
            QApplication::processEvents();
            if (shell.Host().CurrentPage() != page)
                continue;  // not a page of this workspace
            visited.insert(id);
            QWidget* widget = page->PageWidget();
            SCOPED_TRACE(widget->objectName().toStdString());
            if (auto* advanced = widget->findChild<QAbstractButton*>(QStringLiteral("m_advancedButton")))
                ClickButton(advanced);
            ForEachContainerPage(*widget, [&](const std::string& shown) {
                const std::vector<std::string> problems = UnreachableControls(window, *widget, scrollArea);
                EXPECT_TRUE(problems.empty()) << shown << ':' << JoinedProblems(problems);
            });
            EXPECT_EQ(window.size(), QSize(800, 600)) << "the window keeps its size";
        }
    }
    EXPECT_EQ(visited.size(), std::size_t(kSetupPageCount));
}

// Help, Back and Next of every page lie in view at the default size with
// nothing scrolled: the page's content scrolls above them.
TEST(ShellDefaultSize, PageButtonsAreInViewWithoutScrolling)
{
    for (const char* example : {"exodus_1d.spw", "exodus_rz.spw", "single_cell_lte.spw"}) {
        SCOPED_TRACE(example);
        TempDir workspaceDir;
        ShellWindow shell(CopyExample(workspaceDir.path(), example), ShellPages::ApplicationReadingFiles);
        TSMainWindow& window = *shell.window;
        auto* scrollArea = window.findChild<QScrollArea*>(QStringLiteral("page scroll area"));
        ASSERT_NE(scrollArea, nullptr);
        for (int i = 0; i < kSetupPageCount; ++i) {
            const SetupPageId id = PageAt(i);
            SetupPage* page = window.GetPage(id);
            Visit(shell.Host(), id);
            QApplication::processEvents();
            if (shell.Host().CurrentPage() != page)
                continue;
            QWidget* widget = page->PageWidget();
            SCOPED_TRACE(widget->objectName().toStdString());
            EXPECT_EQ(scrollArea->verticalScrollBar()->maximum(), 0) << "the window does not scroll the page";
            auto* help = widget->findChild<QPushButton*>(QStringLiteral("m_helpButton"));
            ASSERT_NE(help, nullptr);
            for (auto* button : help->parentWidget()->findChildren<QPushButton*>()) {
                if (!button->isVisibleTo(&window))
                    continue;
                const QRect inView(button->mapTo(scrollArea->viewport(), QPoint(0, 0)), button->size());
                EXPECT_TRUE(scrollArea->viewport()->rect().contains(inView)) << button->text().toStdString();
            }
        }
    }
}

// Each dialog the pages and menus open, at the size it opens with: every
// control lies within it, and it fits a screen of the window's default size.
TEST(ShellDefaultSize, EveryControlOfEveryDialogIsWithinReach)
{
    ShellWindow shell(std::nullopt, ShellPages::Application);
    TSMainWindow& window = *shell.window;
    const auto page = [&](SetupPageId id) { return window.GetPage(id); };
    auto* table = new FileReadingTableImpl(nullptr, window, 2, QStringLiteral("table"));
    const std::unique_ptr<QWidget> tableOwner(table);
    AboutBoxDialog about(&window);
    SimulationParamsDlgImpl runDialog(window);
    LOSDetectorDlgImpl viewSettings(nullptr, window, QStringLiteral("LOS_detector_params_dlg"), true);
    viewSettings.ShowViewVolumeGroup(true);
    FileColumnSelectorImpl columns(table, window, 2);
    const std::vector<QWidget*> dialogs = {
        &window.GetPeriodicTableSelector(),
        &window.GetPreferencesDialog(),
        &runDialog,
        &about,
        &viewSettings,
        &dynamic_cast<KineticsModelParamsWgtImpl*>(page(SetupPageId::KineticsModel))->LineWidthDialog(),
        &dynamic_cast<DetectorParamsWgtImpl*>(page(SetupPageId::Detector))->ResponseFnDialog(),
        &dynamic_cast<BacklighterParamsWgtImpl*>(page(SetupPageId::Backlighter))->TimeStepDialog(),
        &dynamic_cast<SpectralParamsWgtImpl*>(page(SetupPageId::SpectralGrid))->AddItemsDialog(),
        table,
        &table->XGridDialog(),
        &table->YValuesDialog(),
        &columns,
    };
    for (QWidget* dialog : dialogs) {
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        QApplication::processEvents();
        ForEachContainerPage(*dialog, [&](const std::string& shown) {
            const std::vector<std::string> problems = UnreachableControls(*dialog, *dialog, nullptr);
            EXPECT_TRUE(problems.empty()) << shown << ':' << JoinedProblems(problems);
        });
        EXPECT_LE(dialog->frameGeometry().width(), 800);
        EXPECT_LE(dialog->frameGeometry().height(), 600);
        dialog->hide();
    }
}

}  // namespace
}  // namespace didevod::test
