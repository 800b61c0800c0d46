// Pictures of the Spectral Grid and Backlighter pages and of their dialogs.

#include "app/main_window.h"
#include "app/main_window_primary_widget_impl.h"
#include "setup/add_backlighter_time_dlg_impl.h"
#include "setup/setup_page.h"
#include "setup/simple_add_items_dlg_impl.h"
#include "tests/app/screenshot_files.h"
#include "tests/app/user_environment.h"
#include "tests/setup/modal_dialog.h"
#include "tests/setup/page_input.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using didevod::test::Click;
using didevod::test::TypeInto;
using didevod::test::WhileModal;

// Drives a real main window rather than the scripted shell of the other tests. The order of steps
// is the order of the pictures, and each dialog is pictured inside its own callback, as it is
// closed once WhileModal returns.
TEST(SetupSpectralScreenshots, TheGridAndBacklighterPagesAndTheirDialogsArePictured)
{
    // Saving a picture does not make its directory, so each save would fail without this; mkpath
    // also succeeds when the directory is already there.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    // Made before the window and destroyed after it, so the window spends its whole life in this
    // user's environment.
    const didevod::test::ConfiguredUser user;
    CommandLineOptions options;
    auto* window = new TSMainWindow(options);
    window->show();
    QApplication::processEvents();
    std::vector<QString> paths;

    // A single cell needs no simulation file when the first page is left.
    Click(window->GetPage(SetupPageId::SimType)->PageWidget(), "m_singleCellRadio");
    // Goes straight to the page, passing over those that Next would visit.
    window->PrimaryWidget()->OnBacklighterBtn();
    QWidget* backlighter = window->GetPage(SetupPageId::Backlighter)->PageWidget();
    Click(backlighter, "m_lineButton");
    WhileModal<AddBacklighterTimeDlgImpl>([&] { Click(backlighter, "m_addButton"); },
                                          [&](AddBacklighterTimeDlgImpl& dialog) {
                                              TypeInto(&dialog, "m_timeEdit", QStringLiteral("1e-9"));
                                              paths.push_back(SavedScreenshot(dialog, "backlighter_time_step.png"));
                                              Click(&dialog, "m_okButton");
                                          });
    paths.push_back(SavedScreenshot(*window, "backlighter_page_line.png"));
    Click(backlighter, "m_fileButton");
    // The line source's step is still in the list. It is selected and deleted so that the next
    // page picture shows the file's step alone. Item 0 exists only because the dialog above was
    // accepted; in an empty list topLevelItem gives null.
    backlighter->findChild<QTreeWidget*>(QStringLiteral("m_spectralListView"))->topLevelItem(0)->setSelected(true);
    Click(backlighter, "m_deleteButton");
    WhileModal<AddBacklighterTimeDlgImpl>([&] { Click(backlighter, "m_addButton"); },
                                          [&](AddBacklighterTimeDlgImpl& dialog) {
                                              // Only the path is typed here; the time stays as the
                                              // dialog opens with it.
                                              TypeInto(&dialog, "m_filepathEdit",
                                                       QStringLiteral("backlighters/titanium_foil_spectrum.txt"));
                                              paths.push_back(SavedScreenshot(dialog, "backlighter_time_step_file.png"));
                                              Click(&dialog, "m_okButton");
                                          });
    paths.push_back(SavedScreenshot(*window, "backlighter_page_file.png"));

    window->PrimaryWidget()->OnSpectralGridBtn();
    QWidget* grid = window->GetPage(SetupPageId::SpectralGrid)->PageWidget();
    WhileModal<SimpleAddItemsDlgImpl>([&] { Click(grid, "m_addExtraPhotonEnergyBtn"); },
                                      [&](SimpleAddItemsDlgImpl& dialog) {
                                          TypeInto(&dialog, "m_editBox0", QStringLiteral("1865.2"));
                                          paths.push_back(SavedScreenshot(dialog, "add_items_dialog.png"));
                                          Click(&dialog, "m_okButton");
                                      });
    paths.push_back(SavedScreenshot(*window, "spectral_grid_page.png"));

    // Three dialogs and three views of the window make six. The results of WhileModal are not
    // looked at above, so a dialog that never opened is noticed here, as a count of five.
    ASSERT_EQ(paths.size(), 6u);
    // QFileInfo gives size 0 for a file that does not exist, so the bound of 1000 bytes catches a
    // missing picture as well as a nearly empty one.
    for (const QString& path : paths)
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    // The window has no parent to delete it, and it has to go before the user's environment does
    // at the end of the scope.
    delete window;
}

}  // namespace
