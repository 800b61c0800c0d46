// Pictures of the set-up window and of the run-dialog and progress-monitor
// forms, written for review by eye. Runs on a (virtual) X display.

#include "app/main_window.h"
#include "app/preferences_dialog_impl.h"
#include "app/progress_wgt.h"
#include "app/simulation_parameters_dlg.h"
#include "setup/setup_page.h"
#include "tests/setup/page_input.h"
#include "tests/app/user_environment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QString Saved(QWidget& widget, const char* name)
{
    widget.show();
    QApplication::processEvents();
    const QString path = QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
    EXPECT_TRUE(widget.grab().save(path)) << name;
    return path;
}

TEST(ShellScreenshots, TheWindowAndTheFormsArePictured)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    const didevod::test::ConfiguredUser user;
    CommandLineOptions options;
    auto* window = new TSMainWindow(options);
    SimulationParametersDlg runDialog;
    ProgressWgt progress;
    PreferencesDialogImpl& preferences = window->GetPreferencesDialog();
    preferences.UpdateDialogFromSettings();
    const QString paths[] = {Saved(*window, "main_window.png"), Saved(runDialog, "run_dialog.png"),
                             Saved(progress, "progress_monitor.png"), Saved(preferences, "preferences.png")};
    for (const QString& path : paths)
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    delete window;
}

TEST(ShellScreenshots, TheSimulationTypeAndSingleCellPagesArePictured)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    const didevod::test::ConfiguredUser user;
    CommandLineOptions options;
    auto* window = new TSMainWindow(options);
    window->show();
    QApplication::processEvents();
    QWidget* simType = window->GetPage(SetupPageId::SimType)->PageWidget();
    const QString simTypePath = Saved(*simType, "sim_type_page.png");
    didevod::test::Click(simType, "m_singleCellRadio");
    didevod::test::Click(simType, "m_nextButton");
    QWidget* singleCell = window->GetPage(SetupPageId::SingleCell)->PageWidget();
    ASSERT_TRUE(singleCell->isVisible());
    const QString singleCellPath = Saved(*singleCell, "single_cell_page.png");
    for (const QString& path : {simTypePath, singleCellPath})
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    delete window;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
