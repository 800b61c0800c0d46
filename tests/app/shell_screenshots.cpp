// Pictures of the set-up window, of the run-dialog and progress-monitor
// forms, of the About box and of the help viewer, written for review by eye.
// Runs on a (virtual) X display.

#include "app/about_box_dialog.h"
#include "app/engine_events.h"
#include "app/help_menu.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/preferences_dialog_impl.h"
#include "app/progress_controller.h"
#include "app/progress_wgt.h"
#include "app/progress_wgt_impl.h"
#include "app/shell_parts.h"
#include "app/simulation_parameters_dlg.h"
#include "app/simulation_params_dlg_impl.h"
#include "setup/detector_params_wgt_impl.h"
#include "setup/filter_resp_func_dlg_impl.h"
#include "setup/los_detector_dlg_impl.h"
#include "setup/page_host.h"
#include "setup/periodic_table_selector_impl.h"
#include "setup/setup_page.h"
#include "tests/app/page_visits.h"
#include "tests/app/run_control_support.h"
#include "tests/app/screenshot_files.h"
#include "tests/setup/page_input.h"
#include "tests/app/user_environment.h"
#include "tests/support/temp_dir.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_data.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

QString Saved(QWidget& widget, const char* name)
{
    return SavedScreenshot(widget, name);
}

TEST(ShellScreenshots, TheWindowAndTheFormsArePictured)
{
    // mkpath also succeeds when the directory exists, so the tests can run in any order and again
    // over older pictures.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    // Declared before the window is made and destroyed after it is deleted, so the user's
    // environment is in place for the window's whole life.
    const didevod::test::ConfiguredUser user;
    CommandLineOptions options;
    auto* window = new TSMainWindow(options);
    SimulationParametersDlg runDialog;
    ProgressWgt progress;
    PreferencesDialogImpl& preferences = window->GetPreferencesDialog();
    // Fills the dialog's fields from the stored settings before it is pictured, as nothing here
    // opens it in the usual way.
    preferences.UpdateDialogFromSettings();
    const QString paths[] = {Saved(*window, "main_window.png"), Saved(runDialog, "run_dialog.png"),
                             Saved(progress, "progress_monitor.png"), Saved(preferences, "preferences.png")};
    // A file that does not exist has size 0, so one check covers both a picture that was not saved
    // and one with next to nothing in it.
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
    // A page counts as visible only when its window is shown too, so the window is shown and its
    // events handled before any page is used.
    QApplication::processEvents();
    QWidget* simType = window->GetPage(SetupPageId::SimType)->PageWidget();
    const QString simTypePath = Saved(*simType, "sim_type_page.png");
    // The choice must be made before Next is clicked, since the test expects that button to lead
    // to the single-cell page.
    didevod::test::Click(simType, "m_singleCellRadio");
    didevod::test::Click(simType, "m_nextButton");
    QWidget* singleCell = window->GetPage(SetupPageId::SingleCell)->PageWidget();
    // Stops the test if the clicks led elsewhere; otherwise a picture of a hidden page could pass
    // the size check.
    ASSERT_TRUE(singleCell->isVisible());
    const QString singleCellPath = Saved(*singleCell, "single_cell_page.png");
    for (const QString& path : {simTypePath, singleCellPath})
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    delete window;
}

// The element selector as the Materials page opens it, and the Materials
// and Atomic Data pages of a single-cell workspace with two materials.
TEST(ShellScreenshots, TheElementSelectorAndTheCompositionPagesArePictured)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    const didevod::test::ConfiguredUser user;
    CommandLineOptions options;
    auto* window = new TSMainWindow(options);
    window->show();
    QApplication::processEvents();
    PeriodicTableSelectorImpl& selector = window->GetPeriodicTableSelector();
    selector.ResetSelection();
    const QString selectorPath = Saved(selector, "periodic_table_selector.png");
    // Hidden again so that the selector does not stay open over the pages pictured next.
    selector.hide();

    QWidget* simType = window->GetPage(SetupPageId::SimType)->PageWidget();
    didevod::test::Click(simType, "m_singleCellRadio");
    WorkspaceRunParams& params = window->Workspace().current();
    // Each element gets an equal share of its material: CH holds elements 1 and 6 at 1.0 / 2 = 0.5
    // each, and Al holds element 13 at 1.0. The weight 6.5 for CH is the mean of about 1 and 12.
    for (const auto& [name, weight, elements] :
         {std::tuple{"CH", 6.5, std::vector<int>{1, 6}}, std::tuple{"Al", 26.98, std::vector<int>{13}}}) {
        MaterialRecord* material = params.materials.materials.AddNewItem();
        material->SetOwner(&params);
        material->name = QString::fromLatin1(name);
        material->meanAtomicWeight = weight;
        for (const int z : elements)
            material->AddElement(z, -1)->numberFraction = 1.0 / static_cast<double>(elements.size());
    }
    // Derives the element list of the atomic data from the materials, so it must follow the loop
    // that completes them and precede the Atomic Data page.
    params.atomicData.UpdateElementsFromMaterials();
    // The handlers of the page buttons are called directly. Each picture is taken before the next
    // handler changes the page.
    window->GetPageHost().OnMaterialsBtn();
    const QString materialsPath = Saved(*window->GetPage(SetupPageId::Materials)->PageWidget(), "materials_page.png");
    window->GetPageHost().OnAtomicDataBtn();
    const QString atomicPath = Saved(*window->GetPage(SetupPageId::AtomicData)->PageWidget(), "atomic_data_page.png");
    for (const QString& path : {selectorPath, materialsPath, atomicPath})
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    delete window;
}

// The monitor in the middle of the second of three time indices, after an
// engine error in the first; and the run dialog with its proposal.
TEST(ShellScreenshots, TheMonitorMidRunAndTheRunDialogArePictured)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    const didevod::test::ConfiguredUser user;
    // The controller is built on the host and the engine, so both are declared first and outlive
    // it.
    didevod::test::FakeRunHost host;
    host.batch = false;
    // The application's own detector image, on a 20 x 20 pixel detector.
    host.openGL = true;
    // Must be set before the controller is made from the host below.
    host.makeImagePlane = DefaultShellParts().makeImagePlaneDisplay;
    didevod::test::ScriptedEngine engine;
    ProgressController controller(host, engine);
    ProgressWgtImpl& monitor = *controller.ProgressWidget();
    auto input = std::make_unique<EngineInputRecord>();
    std::strcpy(input->run_header.run_name, "r1");
    // 20 pixels over an extent of 1.9 lie 1.9 / 19 = 0.1 apart, which is the step used for the
    // records further down. A change here has to be repeated there.
    input->detector.pixel_count_1 = input->detector.pixel_count_2 = 20;
    input->detector.detector_extent_1 = input->detector.detector_extent_2 = 1.9;
    input->simulation_file.num_time_indices = 3;
    // Gives the time indices 3, 5 and 7; the events below name the first two of them.
    for (const int i : {0, 1, 2})
        input->simulation_file.time_index[i] = 3 + 2 * i;
    // The run must be started before events are shown, as it gives the monitor the input they
    // refer to.
    monitor.StartRun(*input, SimulationRunInfo{"r1", "r1.swc", "lte_cell.spw", "/home/user/runs"});
    // Sends one event as the engine would, with -1 for the fields these events do not use. The
    // real value is -1.0 unless given, as it is for the pixel events at the end.
    const auto info = [&](int kind, const char* text, int value, double realValue = -1.0) {
        monitor.DisplayInformationEvent(InformationEvent(kind, QString::fromLatin1(text), value, -1, -1, realValue));
    };
    // The same value goes into the event and beside it, so the two cannot differ.
    const auto control = [&](int code, const char* text, int value) {
        monitor.DisplayControlEvent(ControlEvent(code, QString::fromLatin1(text), value), value);
    };
    info(4, "Simulation started for time index ", 3);
    // The first time index ends here with an error and an abort. The next start event carries 5,
    // so the monitor goes on to the second index with the error behind it.
    control(6, "Exception thrown in -calc_los_props-:  Bad value for <crystal radius>", 3);
    control(2, "Timestep Aborted.", 3);
    info(4, "Simulation started for time index ", 5);
    info(1, "Getting simulation data", -1);
    info(29, "", 812);
    info(21, "", 10);
    info(9, "", 6);
    info(22, "", 40);
    info(11, "", 25);
    // The 400 agrees with the 20 x 20 pixels and with the number of records below, and the 130 in
    // the next event with the last pixel of the final loop. Change them together.
    info(18, "", 400);
    info(13, "", 130);
    info(19, "", 51);
    // Called by hand, so the picture does not depend on when a timer would fire.
    monitor.OnTimeout();
    info(15, "", 20);
    std::vector<los_display_record> records(400);
    for (int k = 0; k < 400; ++k) {
        // The remainder gives the column and the whole quotient the row: k = 45 is column 5, row
        // 2, so the pair is -0.5 and 0.2. Over all records the first value runs down to -1.9 and
        // the second up to 1.9.
        const double pq[2] = {-0.1 * (k % 20), 0.1 * (k / 20)};
        // Copies the two doubles as raw bytes to the start of the record's words; the rest of the
        // record stays zero.
        std::memcpy(records[std::size_t(k)].words.data(), pq, sizeof pq);
    }
    monitor.DisplayInformationEvent(InformationEvent(25, records));
    // Pixels count from 1 here, unlike the records. The values rise evenly from 1e8 to 1.3e10, and
    // stopping at 130 of 400 leaves the image part filled, as in the middle of a run.
    for (int pixel = 1; pixel <= 130; ++pixel)
        info(24, "", pixel, 1e8 * pixel);
    controller.ShowProgressWindow();
    // window() gives the top-level window around the monitor, so the picture shows the whole
    // window and not just the form inside it.
    const QString monitorPath = Saved(*monitor.window(), "progress_monitor_mid_run.png");
    EXPECT_GT(QFileInfo(monitorPath).size(), 1000);

    CommandLineOptions options;
    auto* window = new TSMainWindow(options);
    // The directory and the run name are set before the proposal is loaded, because the dialog is
    // given nothing but the window.
    window->SetWorkspaceDir(QStringLiteral("/home/user/workspaces"));
    window->Workspace().current().runTimes.SetRunName(QStringLiteral("lte_cell"));
    auto* runDialog = new SimulationParamsDlgImpl(*window);  // the window deletes it
    runDialog->LoadProposal();
    const QString dialogPath = Saved(*runDialog, "run_dialog_proposal.png");
    EXPECT_GT(QFileInfo(dialogPath).size(), 1000);
    delete window;
}

TEST(ShellScreenshots, TheAboutBoxAndTheHelpViewerArePictured)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    const didevod::test::ConfiguredUser user;
    // The viewer is given a local file address, so the page has to exist as a real file; it is put
    // in the test user's home.
    QFile page(QString::fromStdString(user.home.File("index.html").string()));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Didevod Manual</title></head><body><h1>Didevod Manual</h1>"
               "<p><a href=\"setup/geometry.html\">Geometry</a></p></body></html>");
    // Closing flushes the buffered text to disk. Without it the viewer could load an empty or
    // partial page.
    page.close();

    CommandLineOptions options;
    auto* window = new TSMainWindow(options);
    QString aboutPath;
    // ShowAboutBox does not return while the modal box is open, so the picture is taken from
    // inside its event loop. A zero timer set beforehand fires once that loop runs, and accept()
    // then closes the box. If no About box is active, aboutPath stays empty and the size check
    // fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<AboutBoxDialog*>(QApplication::activeModalWidget())) {
            aboutPath = Saved(*box, "about_box.png");
            box->accept();
        }
    });
    window->HelpMenu().ShowAboutBox();
    HelpWindow* viewer = window->HelpMenu().ShowHelpWindow(QUrl::fromLocalFile(page.fileName()));
    const QString viewerPath = Saved(*viewer, "help_viewer.png");
    for (const QString& path : {aboutPath, viewerPath})
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    delete window;
}

// The four tabs of the Detector page, with the upper-right quadrant and the
// sector chosen, and its two dialogs.
TEST(ShellScreenshots, TheDetectorPageAndItsDialogsArePictured)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    const didevod::test::ConfiguredUser user;
    CommandLineOptions options;
    auto* window = new TSMainWindow(options);
    window->show();
    // Makes sure the window's own Detector page is of the class built separately below, so that
    // the pictures show the page users get.
    ASSERT_NE(dynamic_cast<DetectorParamsWgtImpl*>(window->GetPage(SetupPageId::Detector)), nullptr);
    DetectorRunParams& detector = window->Workspace().current().detector;
    // Set in the workspace before the separate page is made and shown, so the page can start from
    // these values.
    detector.portionToComputeID = 7;
    detector.circularType = DetectorRunParams::kSector;
    detector.projectionGeometry = 3;
    detector.xrdFiles.AddNewItem()->filePath = QStringLiteral("filters/xrd1.dat");
    detector.xrdFiles.AddNewItem()->filePath = QStringLiteral("filters/xrd2.dat");
    // A page of its own, at its full size: the virtual display is smaller than the set-up window.
    auto pageOwner = std::make_unique<DetectorParamsWgtImpl>(nullptr, *window);
    // The page has no parent, so its owner must delete it by hand before the window it refers to.
    DetectorParamsWgtImpl* page = pageOwner.get();
    page->ShowPage();
    std::vector<QString> paths;
    // The names follow the order of the tabs, because the loop uses one index for both.
    const char* const tabs[] = {"detector_image_plane.png", "detector_xrds.png", "detector_framing_cameras.png",
                                "detector_elec_density.png"};
    for (int tab = 0; tab < 4; ++tab) {
        page->tabWidget4->setCurrentIndex(tab);
        paths.push_back(Saved(*page, tabs[tab]));
    }
    // Back to the first tab for the disk picture. The click comes after the tab pictures, which
    // show the sector, because it changes the choice.
    page->tabWidget4->setCurrentIndex(0);
    page->m_circleBtn->click();
    paths.push_back(Saved(*page, "detector_disk.png"));
    FilterRespFuncDlgImpl& responseDialog = page->ResponseFnDialog();
    paths.push_back(Saved(responseDialog, "filter_response_dialog.png"));
    // The dialog belongs to the page and is not deleted here, so it is hidden before the next one
    // is pictured.
    responseDialog.hide();
    LOSDetectorDlgImpl viewSettings(nullptr, *window, QStringLiteral("LOS_detector_params_dlg"), true);
    viewSettings.ShowViewVolumeGroup(true);
    viewSettings.SetDlgValues(nullptr);
    paths.push_back(Saved(viewSettings, "view_3d_settings.png"));
    // The sizes are checked after the last picture, so one poor picture does not keep the others
    // from being written.
    for (const QString& path : paths)
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    pageOwner.reset();
    delete window;
}

// The window at its default size with each page of a shipped example, the
// larger state of each page shown and scrolled to its end.
TEST(ShellScreenshots, EachPageIsPicturedInTheWindowAtItsDefaultSize)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
    const didevod::test::ConfiguredUser user;
    didevod::test::TempDir workspaceDir;
    const std::filesystem::path examples = std::filesystem::path(DIDEVOD_SOURCE_DIR) / "examples";
    // The window opens a copy, so nothing it may write next to the workspace ends up in the source
    // tree. The whole directory is copied because a workspace may refer to files beside it.
    std::filesystem::copy(examples, workspaceDir.path(), std::filesystem::copy_options::recursive);
    CommandLineOptions options;
    // Has to be set before the window is made, as the options are handed to its constructor.
    options.workspace = (workspaceDir.path() / "exodus_rz.spw").string();
    auto* window = new TSMainWindow(options);
    // The pictures are meant to show how pages fit this size, so another size ends the test at
    // once.
    ASSERT_EQ(window->size(), QSize(800, 600));
    auto* scrollArea = window->findChild<QScrollArea*>(QStringLiteral("page scroll area"));
    ASSERT_NE(scrollArea, nullptr);
    for (int i = 0; i < kSetupPageCount; ++i) {
        didevod::test::Visit(*window->PrimaryWidget(), PageAt(i));
        // A page that does not belong to the workspace cannot be reached, and the current page
        // then differs from the one asked for.
        if (window->PrimaryWidget()->CurrentPage() != window->GetPage(PageAt(i)))
            continue;  // not a page of this workspace
        QWidget* page = window->GetPage(PageAt(i))->PageWidget();
        // Some pages have no such button. Where there is one, the click brings out the larger
        // state before both pictures.
        if (auto* advanced = page->findChild<QAbstractButton*>(QStringLiteral("m_advancedButton")))
            advanced->click();
        // Lets the layout settle after the click, so that the scroll bars' maxima used below fit
        // the larger page.
        QApplication::processEvents();
        const std::string name = "default_size_" + page->objectName().toStdString();
        EXPECT_GT(QFileInfo(Saved(*window, (name + ".png").c_str())).size(), 1000) << name;
        // The maximum is 0 when the page fits, so the second picture then shows the same view as
        // the first.
        scrollArea->verticalScrollBar()->setValue(scrollArea->verticalScrollBar()->maximum());
        scrollArea->horizontalScrollBar()->setValue(scrollArea->horizontalScrollBar()->maximum());
        EXPECT_GT(QFileInfo(Saved(*window, (name + "_end.png").c_str())).size(), 1000) << name;
    }
    delete window;
}

}  // namespace

int main(int argc, char** argv)
{
    // The application must exist before any widget is made. It takes Qt's own options out of the
    // arguments, and GoogleTest then reads what is left.
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
