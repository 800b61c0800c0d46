// The manual as a user meets it, on a (virtual) X display: Help > Manual,
// the Help button of every set-up page and the axes dialog's Help each open
// a viewer on their page of the manual in the source tree; the viewers, and
// the dialogs the manual shows pictures of, are written for review by eye.

#include "app/help_window.h"
#include "app/main_window.h"
#include "plot/axes_properties_dialog.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/help_window.h"
#include "plot/plot_data.h"
#include "setup/page_navigation.h"
#include "setup/setup_page.h"
#include "tests/app/help_support.h"
#include "tests/app/screenshot_files.h"
#include "tests/app/scripted_dialogs.h"
#include "tests/app/user_environment.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QFile>
#include <QKeySequence>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using didevod::test::NewViewer;

const QString kHtmlDir = QStringLiteral(DIDEVOD_SOURCE_DIR "/doc/html");

// The file of a manual page, and the file a viewer shows, by canonical path.
QString PageFile(const QString& page)
{
    return QFileInfo(QDir(kHtmlDir).filePath(page)).canonicalFilePath();
}

QString ShownFile(const QTextBrowser* browser)
{
    return QFileInfo(browser->source().toLocalFile()).canonicalFilePath();
}

// The title of a manual page as the rich-text browser reads it.
QString PageTitle(const QString& page)
{
    QFile file(QDir(kHtmlDir).filePath(page));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    return document.metaInformation(QTextDocument::DocumentTitle);
}

// The set-up window of a user with the manual of the source tree, whose
// desktop opens no URL, so that the built-in viewer shows every page.
class ManualScreenshots : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR)));
        dialogs.opensUrls = false;
        CommandLineOptions options;
        window = std::make_unique<TSMainWindow>(options);
        window->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        for (HelpWindow* viewer : didevod::test::OpenViewers())
            didevod::test::CloseViewer(viewer);
        window.reset();
    }

    // Shows the viewer, checks that it shows `page` with the page's title,
    // and writes its picture as `name`.
    void ExpectShows(HelpWindow* viewer, const QString& page, const std::string& name)
    {
        ASSERT_NE(viewer, nullptr) << page.toStdString();
        EXPECT_EQ(ShownFile(viewer->Browser()), PageFile(page)) << page.toStdString();
        EXPECT_EQ(viewer->Browser()->documentTitle(), PageTitle(page)) << page.toStdString();
        EXPECT_FALSE(viewer->Browser()->toPlainText().trimmed().isEmpty()) << page.toStdString();
        const QString path = SavedScreenshot(*viewer, name.c_str());
        EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
    }

    const didevod::test::ConfiguredUser user;
    const didevod::test::ScopedEnvironment manualRoot{"VUV_DIDEVOD_DIR", QByteArray(DIDEVOD_SOURCE_DIR)};
    didevod::test::ScriptedDialogs dialogs;
    std::unique_ptr<TSMainWindow> window;
};

TEST_F(ManualScreenshots, HelpManualShowsTheContents)
{
    QAction* manual = nullptr;
    for (QAction* menu : window->menuBar()->actions()) {
        if (menu->menu() == nullptr)
            continue;
        for (QAction* item : menu->menu()->actions()) {
            if (item->text() == QStringLiteral("&Manual"))
                manual = item;
        }
    }
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->shortcut(), QKeySequence(Qt::Key_F1));
    ExpectShows(NewViewer([&] { manual->trigger(); }), QStringLiteral("index.html"), "manual_index.png");
}

TEST_F(ManualScreenshots, EverySetupPagesHelpShowsItsPage)
{
    for (int index = 0; index < kSetupPageCount; ++index) {
        const QString page = QString::fromLatin1(PageRuleOf(PageAt(index)).helpPath);
        QWidget* form = window->GetPage(PageAt(index))->PageWidget();
        auto* help = form->findChild<QPushButton*>(QStringLiteral("m_helpButton"));
        ASSERT_NE(help, nullptr) << page.toStdString();
        const std::string name = "manual_" + QFileInfo(page).baseName().toStdString() + ".png";
        ExpectShows(NewViewer([help] { help->click(); }), page, name);
    }
}

// The plotting library's help folder is set when the window starts; the
// axes dialog of a graph shows its own page in the library's viewer.
TEST_F(ManualScreenshots, TheAxesDialogsHelpShowsItsPage)
{
    // The library's viewer keeps its history in the current directory.
    const didevod::test::TempDir workDir;
    const QString previousDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(workDir.path().string())));

    auto graph = std::make_unique<VGLGraphWidget>(nullptr, QStringLiteral("Photon energy (eV)"),
                                                  QStringLiteral("Intensity"), QStringLiteral("Z"), 1);
    graph->resize(500, 400);
    graph->show();
    auto* plot = new VPlotData(QStringLiteral("spectrum"), DoubleArray(std::vector<double>{1, 2, 3, 4, 5}),
                               DoubleArray(std::vector<double>{0.2, 1.5, 0.7, 2.4, 1.1}), graph.get());
    ASSERT_TRUE(graph->GetActiveLayer()->AddLinePlot(plot, Qt::blue, false, false, false, false));
    graph->GetActiveLayer()->RescaleAll(true);
    graph->GetMenuAxes()->AxesProperties();
    auto* dialog = graph->findChild<DlgAxesProperties*>(QStringLiteral("dlgAxesProperties"));
    ASSERT_NE(dialog, nullptr);
    const QString dialogPath = SavedScreenshot(*dialog, "axes_properties.png");
    EXPECT_GT(QFileInfo(dialogPath).size(), 1000);

    dialog->m_helpBtn->click();
    VHelpWindow* viewer = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<VHelpWindow*>(widget); shown != nullptr && shown->isVisible())
            viewer = shown;
    }
    ASSERT_NE(viewer, nullptr);
    const QString page = QStringLiteral("VeltarPlot/dialogs/axes_properties.html");
    EXPECT_EQ(ShownFile(viewer->Browser()), PageFile(page));
    EXPECT_EQ(viewer->Browser()->documentTitle(), PageTitle(page));
    const QString viewerPath = SavedScreenshot(*viewer, "manual_axes_properties.png");
    EXPECT_GT(QFileInfo(viewerPath).size(), 1000);
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog->close();
    graph.reset();
    EXPECT_TRUE(QDir::setCurrent(previousDir));
}

}  // namespace
