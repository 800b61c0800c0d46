/*
 * Drives the Help menu of a whole main window, from the menu items to where a page ends up. A page
 * goes to the desktop first, whose part is played by shell.dialogs, which records the URLs; if the
 * desktop refuses or the page can't be used, a HelpWindow opens instead. The manual's root comes
 * from an environment variable that the tests set before they build the window. The About box is
 * modal, so it is read by a timer that runs while the box is open.
 */
#include "app/about_box_dialog.h"
#include "app/help_menu.h"
#include "app/help_window.h"
#include "app/progress_controller.h"
#include "app/progress_wgt_impl.h"
#include "app/simulation_params_dlg_impl.h"
#include "tests/app/help_support.h"
#include "tests/app/shell_support.h"
#include "tests/app/user_environment.h"
#include "tests/workspace/scoped_environment.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

using didevod::test::ItemTexts;
using didevod::test::ManualTree;
using didevod::test::NewViewer;
using didevod::test::OpenViewers;
using didevod::test::ScopedEnvironment;
using didevod::test::ShellWindow;
using didevod::test::ConfiguredUser;
using didevod::test::TestHome;

// Takes the last menu of the bar, wherever that is, and gives null for an empty bar.
QMenu* HelpMenuOf(const QMainWindow& window)
{
    const QList<QAction*> menus = window.menuBar()->actions();
    return menus.isEmpty() ? nullptr : menus.last()->menu();
}

QAction* ManualItem(const TSMainWindow& window)
{
    return HelpMenuOf(window)->actions().first();
}

// Accepts any QMainWindow, so it serves the help viewer as well as the main window.
QAction* AboutItem(const QMainWindow& window)
{
    return HelpMenuOf(window)->actions().last();
}

TEST(ShellHelpMenu, TheHelpMenuEndsTheMenuBar)
{
    const ShellWindow shell;
    EXPECT_EQ(ItemTexts(shell.window->menuBar()), (QStringList{"&File", "&Edit", "&View", "Sim&ulation", "&Display", "&Help"}));
    const QMenu* help = HelpMenuOf(*shell.window);
    ASSERT_NE(help, nullptr);
    // A separator is an action without text, hence the empty string in the middle.
    EXPECT_EQ(ItemTexts(help), (QStringList{"&Manual", "", "&About..."}));
    EXPECT_TRUE(help->actions().at(1)->isSeparator());
    EXPECT_EQ(ManualItem(*shell.window)->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST(ShellHelpMenu, TheManualGoesToTheDesktopOnceAsALocalFileUrl)
{
    const ManualTree manual;
    // The root is tried with and without a closing slash, and both must give the same URL.
    for (const QByteArray& root : {manual.Root(), manual.Root() + '/'}) {
        const ScopedEnvironment environment("VUV_DIDEVOD_DIR", root);
        ShellWindow shell;
        ManualItem(*shell.window)->trigger();
        EXPECT_EQ(shell.dialogs.urls, std::vector<QUrl>{manual.PageUrl(QStringLiteral("index.html"))})
            << root.constData();

        // F1 reaches the same item.
        shell.window->activateWindow();
        // Qt matches a window's shortcuts only while that window is active, so the key press has
        // to wait for the activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell.window));
        QTest::keyClick(shell.window, Qt::Key_F1);
        // One URL came from the menu item and the second from F1. Neither a viewer nor a child
        // process may appear beside them.
        EXPECT_EQ(shell.dialogs.urls.size(), 2U);
        EXPECT_TRUE(OpenViewers().empty());
        EXPECT_TRUE(shell.window->findChildren<QProcess*>().isEmpty());
    }
}

// The part after "#" must move into the URL's fragment and not stay in the file name: the local
// path ends in 3D_plots.html and the fragment is 3d_navigation.
TEST(ShellHelpMenu, AnAnchorBecomesTheUrlsFragment)
{
    const ManualTree manual;
    const ScopedEnvironment environment("VUV_DIDEVOD_DIR", manual.Root());
    ShellWindow shell;
    shell.window->ShowHelpPage(QStringLiteral("VeltarPLOT/general/3D_plots.html#3d_navigation"));
    ASSERT_EQ(shell.dialogs.urls.size(), 1U);
    EXPECT_TRUE(shell.dialogs.urls[0].toLocalFile().endsWith(QStringLiteral("/3D_plots.html")));
    EXPECT_EQ(shell.dialogs.urls[0].fragment(), QStringLiteral("3d_navigation"));
}

TEST(ShellHelpMenu, APageTheDesktopRefusesOpensInTheViewer)
{
    const ManualTree manual;
    const ConfiguredUser user;
    const TestHome& home = user.home;
    const ScopedEnvironment environment("VUV_DIDEVOD_DIR", manual.Root());
    ShellWindow shell(home);
    // Makes the desktop refuse. The URL is still recorded, so the count of one below shows that
    // the desktop was asked before the viewer opened.
    shell.dialogs.opensUrls = false;
    ManualItem(*shell.window)->trigger();
    EXPECT_EQ(shell.dialogs.urls.size(), 1U);
    const std::vector<HelpWindow*> viewers = OpenViewers();
    ASSERT_EQ(viewers.size(), 1U);
    EXPECT_EQ(viewers[0]->objectName(), QStringLiteral("help viewer"));
    EXPECT_EQ(viewers[0]->Browser()->source(), manual.PageUrl(QStringLiteral("index.html")));
    EXPECT_FALSE(viewers[0]->windowIcon().isNull());
}

// The Help of a modal dialog opens a viewer that takes the input, so that
// the page can be read before the dialog goes on.
TEST(ShellHelpMenu, AViewerOpenedFromAModalDialogCanBeRead)
{
    const ManualTree manual;
    const ConfiguredUser user;
    const ScopedEnvironment environment("VUV_DIDEVOD_DIR", manual.Root());
    ShellWindow shell(user.home);
    shell.dialogs.opensUrls = false;
    // The dialog is declared after the shell and so is destroyed first. In the other order its
    // parent window would try to delete an object on the stack.
    QDialog dialog(shell.window);
    dialog.setModal(true);
    dialog.show();
    HelpWindow* viewer = NewViewer([&] { shell.window->ShowHelpPage(QStringLiteral("setup/geometry.html")); });
    ASSERT_NE(viewer, nullptr);
    // Input goes to the modal widget on top. If the viewer were not modal, the open dialog would
    // block it.
    EXPECT_EQ(QApplication::activeModalWidget(), viewer);
    didevod::test::CloseViewer(viewer);
    // Closing the viewer must hand the input back to the dialog, which is still open.
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    // With no modal dialog left, the next viewer must not block the main window.
    dialog.hide();
    viewer = NewViewer([&] { shell.window->ShowHelpPage(QStringLiteral("index.html")); });
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowModality(), Qt::NonModal);
    didevod::test::CloseViewer(viewer);
}

TEST(ShellHelpMenu, PagesOutsideTheManualOrMissingOpenAnEmptyViewer)
{
    const ManualTree manual;
    const ConfiguredUser user;
    const TestHome& home = user.home;
    // Puts a link inside the manual folder that leads out of it, for the first case.
    manual.LinkOutside("doc/html/evil.html");

    // Three ways for a page to have no usable file: it leads outside, it is missing, or there is
    // no manual at the root. Each ends in an empty viewer, with no URL sent and no message shown.
    const struct Case {
        const char* page;
        QByteArray root;
    } cases[] = {
        {"evil.html", manual.Root()},
        {"setup/missing.html", manual.Root()},
        {"index.html", QByteArray()},  // the installation directory holds no manual
    };
    for (const Case& c : cases) {
        const ScopedEnvironment environment("VUV_DIDEVOD_DIR", c.root);
        ShellWindow shell(home);
        shell.window->ShowHelpPage(QString::fromLatin1(c.page));
        EXPECT_TRUE(shell.dialogs.urls.empty()) << c.page;
        const std::vector<HelpWindow*> viewers = OpenViewers();
        ASSERT_EQ(viewers.size(), 1U) << c.page;
        EXPECT_TRUE(viewers[0]->Browser()->source().isEmpty()) << c.page;
        EXPECT_TRUE(viewers[0]->Browser()->toPlainText().isEmpty()) << c.page;
        EXPECT_TRUE(shell.dialogs.messages.empty()) << c.page;
        // The test expects exactly one open viewer per case. Deletion of a closed window is put
        // off to the event loop, so it is forced here before the next case counts.
        viewers[0]->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Clicks the Help button of each form as connected in a full window, and expects the page that
// belongs to the form.
TEST(ShellHelpMenu, TheRunDialogAndTheProgressMonitorShowTheirPages)
{
    const ManualTree manual;
    const struct Case {
        const char* page;
        // The run dialog is a temporary object that lives until the end of its statement, long
        // enough for the click to be handled.
        std::function<void(ShellWindow&)> clickHelp;
    } cases[] = {
        {"running_sims/run_simulation.html",
         [](ShellWindow& shell) { SimulationParamsDlgImpl(*shell.window).m_helpButton->click(); }},
        {"running_sims/progress_window.html",
         [](ShellWindow& shell) { shell.window->Progress().ProgressWidget()->m_helpButton->click(); }},
    };
    const ScopedEnvironment environment("VUV_DIDEVOD_DIR", manual.Root());
    for (const Case& c : cases) {
        // The page is written first because a missing page would not reach the desktop.
        manual.Write(std::string("doc/html/") + c.page, "<html><title>Running</title></html>");
        ShellWindow shell;
        c.clickHelp(shell);
        EXPECT_EQ(shell.dialogs.urls, std::vector<QUrl>{manual.PageUrl(QString::fromLatin1(c.page))}) << c.page;
    }
}

// What the About box showed, read while it was open.
struct AboutBoxSeen {
    // Stays false when the timer finds no About box, so the tests assert it before trusting the
    // other fields.
    bool found = false;
    QString caption;
    QSize minimumSize;
    bool modal = false;
    QWidget* parent = nullptr;
    std::map<QString, QString> labels;
    QString okText;
    // Turns null by itself once the box is deleted, while the texts above are copies that outlast
    // it.
    QPointer<AboutBoxDialog> box;
};

// Opens the box through `open`, reads it from a timer and presses OK.
AboutBoxSeen OpenAboutBox(const std::function<void()>& open)
{
    AboutBoxSeen seen;
    // The timer is set before the box opens, because open() does not return until the modal box
    // closes. It then fires in the event loop that the box runs. The reference to seen holds as
    // long as that happens before this function returns.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<AboutBoxDialog*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seen.found = true;
        seen.box = box;
        seen.caption = box->windowTitle();
        seen.minimumSize = box->minimumSize();
        seen.modal = box->isModal() && box->objectName() == QStringLiteral("abox");
        seen.parent = box->parentWidget();
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            // Labels without a name would overwrite each other under one empty key.
            if (!label->objectName().isEmpty())
                seen.labels[label->objectName()] = label->text();
        }
        seen.okText = box->buttonOk->text();
        // Comes after the reading, since pressing OK closes the box.
        box->buttonOk->click();
    });
    open();
    return seen;
}

TEST(ShellHelpMenu, TheAboutBoxShowsTheVersionsAndTheCurrentYear)
{
    ShellWindow shell;
    // The shell supplies the date, so the expected year doesn't depend on the real clock.
    shell.today = QDate(2031, 6, 30);
    const AboutBoxSeen first = OpenAboutBox([&] { AboutItem(*shell.window)->trigger(); });
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.caption, QStringLiteral("About Didevod"));
    EXPECT_EQ(first.minimumSize, QSize(550, 294));
    EXPECT_TRUE(first.modal);
    EXPECT_EQ(first.parent, shell.window);
    EXPECT_EQ(first.okText, QStringLiteral("&OK"));
    EXPECT_TRUE(first.box.isNull()) << "the box is deleted when it closes";

    const std::map<QString, QString> expected = {
        {"TextLabel1", "Didevod"},
        {"m_versionLabel", "Version 6.2.2Beta"},
        {"m_physLibVersionLabel", "<nobr>Version 6.2.1</nobr>"},
        {"m_veltarPlotVersionLabel", "<nobr>Version 4.2.4</nobr>"},
        {"m_veltarUtilsVersionLabel", "<nobr>Version 2.1.1</nobr>"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(first.labels.at(name), text) << name.toStdString();
    EXPECT_TRUE(first.labels.at("m_copyrightLabel").endsWith(QStringLiteral("2031")));

    // Changes the date in the same running window: the year must be worked out at each opening and
    // not kept from the first, while the version texts stay the same.
    shell.today = QDate(2032, 1, 1);
    const AboutBoxSeen second = OpenAboutBox([&] { AboutItem(*shell.window)->trigger(); });
    ASSERT_TRUE(second.found);
    EXPECT_TRUE(second.labels.at("m_copyrightLabel").endsWith(QStringLiteral("2032")));
    for (const auto& [name, text] : expected)
        EXPECT_EQ(second.labels.at(name), text) << name.toStdString();
}

// The parent must be the main window, even though the viewer's own menu opened the box.
TEST(ShellHelpMenu, TheViewersAboutOpensTheSameBoxOverTheMainWindow)
{
    const ConfiguredUser user;
    const TestHome& home = user.home;
    ShellWindow shell(home);
    // An empty URL gives a viewer without a page, which is enough to reach its menu.
    HelpWindow* viewer = shell.window->HelpMenu().ShowHelpWindow(QUrl());
    const AboutBoxSeen seen = OpenAboutBox([&] { AboutItem(*viewer)->trigger(); });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.parent, shell.window);
    EXPECT_EQ(seen.labels.at("m_versionLabel"), QStringLiteral("Version 6.2.2Beta"));
}

}  // namespace
