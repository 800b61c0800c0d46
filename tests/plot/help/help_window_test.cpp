/*
 * Drives the help window through its menus, combo box, buttons and text browser, much as a user
 * would, and reads the results back from the same widgets. Visited pages flow from the browser
 * into the combo and the History menu, and on closing, history and bookmarks are written to files
 * that the next window loads. Dialogs and printers are replaced through static hooks, which a test
 * must set before triggering the action and clear afterwards. Windows that a test closes are made
 * with new, because closing deletes them; the others can live on the stack.
 */
#include "plot/blocking_calls.h"
#include "plot/help_list_file.h"
#include "plot/help_window.h"

#include "tests/plot/failing_paths.h"
#include "tests/plot/help/help_fixture.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/requested_termination.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

using didevod::test::HelpDataDir;
using didevod::test::HelpTest;
using didevod::test::OpenHelpWindows;

QString Page(const char* name)
{
    return HelpDataDir() + QLatin1Char('/') + QLatin1String(name);
}

// The title has to match in full, including the "&" that marks a shortcut letter, so "&File" is
// found and "File" is not. Without a match the result is null.
QMenu* MenuNamed(VHelpWindow& window, const QString& title)
{
    for (QAction* action : window.menuBar()->actions()) {
        if (action->menu() != nullptr && action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

QAction* ItemNamed(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Separators are left out, so that a menu can be compared with a plain list of its entries.
QStringList ItemTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts.append(action->text());
        }
    }
    return texts;
}

QComboBox* PathCombo(VHelpWindow& window)
{
    return window.findChild<QComboBox*>(QStringLiteral("pathCombo"));
}

// Both ends are included: 6 to 25 gives twenty pages.
QStringList NumberedPages(int first, int last)
{
    QStringList pages;
    for (int i = first; i <= last; ++i) {
        pages.append(QStringLiteral("/help/page%1.html").arg(i));
    }
    return pages;
}

class HelpWindow : public HelpTest {};

TEST_F(HelpWindow, CaptionIsThePageTitleOrElseItsPath)
{
    VHelpWindow titled(Page("titled.html"), QStringLiteral("."), nullptr, "help viewer");
    EXPECT_EQ(titled.windowTitle(), QStringLiteral("Help viewer - Line properties"));
    EXPECT_EQ(titled.objectName(), QStringLiteral("help viewer"));
    // This window is on the stack and never closed, so the attribute is only read here; a real
    // close would delete an object that was not made with new.
    EXPECT_TRUE(titled.testAttribute(Qt::WA_DeleteOnClose));

    VHelpWindow plain(Page("plain.html"), QStringLiteral("."), nullptr, nullptr);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Help viewer - ") + Page("plain.html"));
}

TEST_F(HelpWindow, HistoryMenuKeepsTheLastTwentyEntriesOfTheFile)
{
    // The file has to exist before the window is built, since the test reads the menu straight
    // after construction. Of its 25 entries the first five are dropped and pages 6 to 25 stay in
    // their order.
    ASSERT_TRUE(WriteHelpListFile(VHelpWindow::HistoryFilePath(), NumberedPages(1, 25)));
    VHelpWindow window(Page("titled.html"), QStringLiteral("."), nullptr, nullptr);
    EXPECT_EQ(ItemTexts(MenuNamed(window, QStringLiteral("History"))), NumberedPages(6, 25));
}

TEST_F(HelpWindow, VisitingAKnownPageAddsNoSecondHistoryItem)
{
    VHelpWindow window(Page("titled.html"), QStringLiteral("."), nullptr, nullptr);
    QMenu* history = MenuNamed(window, QStringLiteral("History"));
    EXPECT_TRUE(ItemTexts(history).isEmpty());  // the home page is in the combo already

    // Moving to a new page adds it to the History menu and puts it at the top of the combo, which
    // already holds the home page.
    window.Browser()->setSource(QUrl::fromLocalFile(Page("plain.html")));
    EXPECT_EQ(ItemTexts(history), QStringList{Page("plain.html")});
    EXPECT_EQ(PathCombo(window)->itemText(0), Page("plain.html"));
    // Going back and forward visits both pages again, yet the menu keeps its one entry and the
    // combo its two.
    window.Browser()->backward();
    window.Browser()->forward();
    EXPECT_EQ(ItemTexts(history), QStringList{Page("plain.html")});
    EXPECT_EQ(PathCombo(window)->count(), 2);

    // Choosing in the combo a page the History menu holds adds nothing.
    emit PathCombo(window)->textActivated(Page("plain.html"));
    EXPECT_EQ(ItemTexts(history), QStringList{Page("plain.html")});
    // A page typed into the combo joins the History menu.
    emit PathCombo(window)->textActivated(Page("titled.html"));
    EXPECT_EQ(ItemTexts(history), (QStringList{Page("plain.html"), Page("titled.html")}));
}

TEST_F(HelpWindow, ClosingWritesBothFilesThatTheNextWindowReads)
{
    // An entry from an earlier session shows whether the window extends the stored history or
    // overwrites it.
    ASSERT_TRUE(WriteHelpListFile(VHelpWindow::HistoryFilePath(), {QStringLiteral("/old.html")}));
    {
        auto* window = new VHelpWindow(Page("titled.html"), QStringLiteral("."), nullptr, nullptr);
        window->Browser()->setSource(QUrl::fromLocalFile(Page("plain.html")));
        // The bookmark is taken from the page now shown, plain.html, not from the home page.
        ItemNamed(MenuNamed(*window, QStringLiteral("Bookmarks")), QStringLiteral("Add Bookmark"))
            ->trigger();
        window->show();
        EXPECT_TRUE(window->close());
        // A window with WA_DeleteOnClose is deleted through a deferred event. No event loop runs
        // in the test, so the event is delivered by hand; otherwise the closed window would still
        // be listed below.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(OpenHelpWindows().isEmpty());

    // The oldest entry comes first, with the new page after it. The home page is absent, because
    // opening a window on it adds nothing to the history.
    const QStringList history{QStringLiteral("/old.html"), Page("plain.html")};
    const QStringList bookmarks{Page("plain.html")};
    QFile historyFile(VHelpWindow::HistoryFilePath());
    ASSERT_TRUE(historyFile.open(QIODevice::ReadOnly));
    // The raw bytes are compared, so the test covers the format on disk as well as the names.
    EXPECT_EQ(historyFile.readAll(), EncodeHelpList(history));
    QFile bookmarkFile(VHelpWindow::BookmarkFilePath());
    ASSERT_TRUE(bookmarkFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(bookmarkFile.readAll(), EncodeHelpList(bookmarks));

    VHelpWindow second(Page("titled.html"), QStringLiteral("."), nullptr, nullptr);
    EXPECT_EQ(ItemTexts(MenuNamed(second, QStringLiteral("History"))), history);
    const QStringList bookmarkItems = ItemTexts(MenuNamed(second, QStringLiteral("Bookmarks")));
    EXPECT_EQ(bookmarkItems, (QStringList{QStringLiteral("Add Bookmark"), Page("plain.html")}));

    // A chosen bookmark shows its page.
    second.Browser()->setSource(QUrl::fromLocalFile(Page("titled.html")));
    ItemNamed(MenuNamed(second, QStringLiteral("Bookmarks")), Page("plain.html"))->trigger();
    EXPECT_EQ(second.Browser()->source(), QUrl::fromLocalFile(Page("plain.html")));
}

TEST_F(HelpWindow, BackwardAndForwardFollowTheBrowser)
{
    VHelpWindow window(Page("titled.html"), QStringLiteral("."), nullptr, nullptr);
    QMenu* go = MenuNamed(window, QStringLiteral("&Go"));
    QAction* backward = ItemNamed(go, QStringLiteral("&Backward"));
    QAction* forward = ItemNamed(go, QStringLiteral("&Forward"));
    auto* backwardButton = window.findChild<QToolButton*>(QStringLiteral("Backward"));
    auto* forwardButton = window.findChild<QToolButton*>(QStringLiteral("Forward"));
    // All four pointers are checked at once, before the first of them is used.
    ASSERT_TRUE(backward && forward && backwardButton && forwardButton);
    // With a single page visited there is nowhere to go in either direction. Each menu item and
    // its button have to agree at every stage of the test.
    EXPECT_FALSE(backward->isEnabled() || forward->isEnabled());
    EXPECT_FALSE(backwardButton->isEnabled() || forwardButton->isEnabled());

    window.Browser()->setSource(QUrl::fromLocalFile(Page("plain.html")));
    EXPECT_TRUE(backward->isEnabled() && backwardButton->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    // One step back reaches the first page: its title returns to the caption, Forward opens up and
    // Backward closes again.
    backward->trigger();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Help viewer - Line properties"));
    EXPECT_TRUE(forward->isEnabled() && forwardButton->isEnabled());
    EXPECT_FALSE(backward->isEnabled() || backwardButton->isEnabled());
}

TEST_F(HelpWindow, HoveredLinkShowsInTheStatusBar)
{
    VHelpWindow window(Page("titled.html"), QStringLiteral("."), nullptr, nullptr);
    // The signal is sent directly in place of a mouse over a link. The address appears as given,
    // still relative and not resolved against the page.
    emit window.Browser()->highlighted(QUrl(QStringLiteral("plain.html")));
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("plain.html"));
}

TEST_F(HelpWindow, NewWindowOpensOnTheCurrentPageAndAboutShowsNothing)
{
    auto* window = new VHelpWindow(Page("titled.html"), QStringLiteral("."), nullptr, nullptr);
    // Counted before the two Help items are triggered, so that a dialog opened by either of them
    // would raise the number.
    const qsizetype topLevels = QApplication::topLevelWidgets().count();
    MenuNamed(*window, QStringLiteral("&Help"))->actions().at(0)->trigger();
    MenuNamed(*window, QStringLiteral("&Help"))->actions().at(1)->trigger();
    EXPECT_EQ(QApplication::topLevelWidgets().count(), topLevels);

    ItemNamed(MenuNamed(*window, QStringLiteral("&File")), QStringLiteral("&New Window"))->trigger();
    const QList<VHelpWindow*> windows = OpenHelpWindows();
    ASSERT_EQ(windows.size(), 2);
    // The order of topLevelWidgets() is not defined, so the new window is found as the one that is
    // not the first.
    VHelpWindow* second = windows[0] == window ? windows[1] : windows[0];
    EXPECT_EQ(second->Browser()->source(), QUrl::fromLocalFile(Page("titled.html")));
    // The new window has its own search path and does not take over the "." of the window it was
    // opened from.
    EXPECT_EQ(second->Browser()->searchPaths(), QStringList{QStringLiteral("helpbrowser")});
    EXPECT_TRUE(second->isVisible());
}

TEST_F(HelpWindow, ExitClosesEveryWindow)
{
    auto* first = new VHelpWindow(Page("titled.html"), QStringLiteral("."), nullptr, nullptr);
    auto* second = new VHelpWindow(Page("plain.html"), QStringLiteral("."), nullptr, nullptr);
    first->show();
    second->show();
    ItemNamed(MenuNamed(*first, QStringLiteral("&File")), QStringLiteral("E&xit"))->trigger();
    // Exit is chosen in the first window alone, but both have to go. As after a single close, the
    // deletions are still queued and must be delivered before counting.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(OpenHelpWindows().isEmpty());
}

TEST_F(HelpWindow, EmptyHomeOpensWithoutADocument)
{
    VHelpWindow window(QString(), QStringLiteral("."), nullptr, nullptr);
    EXPECT_TRUE(window.Browser()->source().isEmpty());
    // The combo still receives an entry for the home page, with an empty text.
    EXPECT_EQ(PathCombo(window)->count(), 1);
    EXPECT_TRUE(PathCombo(window)->itemText(0).isEmpty());
}

// Open File's chooser, answered by the plotting library's dialog runner:
// a cancel, or a choice made once the program is asked to end, opens
// nothing.
TEST_F(HelpWindow, OpenFileShowsTheChosenFileAndACancelChangesNothing)
{
    struct Case {
        const char* what;
        const char* chosen;  // null: cancelled
        bool askedToEnd;
        const char* shown;
    };
    const Case cases[] = {
        {"cancelled", nullptr, false, "titled.html"},
        {"chosen", "plain.html", false, "plain.html"},
        {"chosen once the program is asked to end", "plain.html", true, "titled.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VHelpWindow window(Page("titled.html"), QStringLiteral("."), nullptr, nullptr);
        QAction* open = ItemNamed(MenuNamed(window, QStringLiteral("&File")), QStringLiteral("&Open File"));
        // Declared outside the runner so that the request is still in force when the window acts
        // on the chosen file. It ends with the round, before the next case starts.
        std::optional<didevod::test::RequestedTermination> request;
        int chooserRuns = 0;
        // The runner takes the place of showing the dialog: it picks the file itself and returns
        // the answer a user would give. A dialog that is not a file chooser is rejected and not
        // counted, so the count of one below proves that the chooser was really asked for.
        SetPlotDialogRunner([&](QDialog& dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(&dialog);
            chooserRuns += chooser != nullptr ? 1 : 0;
            if (chooser == nullptr || c.chosen == nullptr) {
                return int(QDialog::Rejected);
            }
            chooser->selectFile(Page(c.chosen));
            if (c.askedToEnd) {
                request.emplace();
            }
            return int(QDialog::Accepted);
        });
        open->trigger();
        // The runner refers to local variables of this round, so it has to be removed before they
        // go out of scope.
        SetPlotDialogRunner(nullptr);
        EXPECT_EQ(chooserRuns, 1);
        EXPECT_EQ(window.Browser()->source().toString(), QUrl::fromLocalFile(Page(c.shown)).toString());
    }
}

// Counts the page objects in the PDF text. A search for "/Type /Page" also stops at the "/Type
// /Pages" node that groups them, so the twelve characters at each hit are compared with that
// longer name and such hits are skipped.
int PdfPageCount(const QByteArray& pdf)
{
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
        if (pdf.mid(at, 12) != "/Type /Pages") {
            ++pages;
        }
    }
    return pages;
}

TEST_F(HelpWindow, PrintsEveryPageAndACancelWritesNothing)
{
    const QString longPage = WorkPath(QStringLiteral("long.html"));
    {
        QFile file(longPage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>");
        for (int i = 1; i <= 150; ++i) {
            file.write(QStringLiteral("<p>Paragraph %1 of the long page.</p>").arg(i).toUtf8());
        }
        file.write("</body></html>");
    }
    VHelpWindow window(longPage, QStringLiteral("."), nullptr, nullptr);
    QAction* print = ItemNamed(MenuNamed(window, QStringLiteral("&File")), QStringLiteral("&Print"));
    const QString pdfPath = WorkPath(QStringLiteral("page.pdf"));

    // A setup that returns no printer stands for a cancelled print dialog. It runs first, while
    // the PDF file does not exist yet, so any output would be noticed.
    VHelpWindow::SetPrinterSetup([](QWidget*) { return std::unique_ptr<QPrinter>(); });
    print->trigger();
    EXPECT_FALSE(QFile::exists(pdfPath));

    VHelpWindow::SetPrinterSetup([pdfPath](QWidget*) {
        auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setFullPage(true);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
        return printer;
    });
    print->trigger();
    VHelpWindow::SetPrinterSetup(nullptr);
    QFile pdf(pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The exact number of pages depends on the fonts of the machine. Two or more is enough to show
    // that printing went on past the first page.
    EXPECT_GE(PdfPageCount(pdf.readAll()), 2);
}

// Printed to a PDF file that cannot be written, the page says why in the
// words of every writer of the library, and the path keeps what it held:
// the PDF engine itself gave no reason, and left a cut file on a full disk.
TEST_F(HelpWindow, PrintingToAPdfFileThatCannotBeWrittenSaysWhy)
{
    VHelpWindow window(WorkPath(QStringLiteral("page.html")), QStringLiteral("."), nullptr, nullptr);
    QAction* print = ItemNamed(MenuNamed(window, QStringLiteral("&File")), QStringLiteral("&Print"));
    for (const didevod::test::FailingPath& place : didevod::test::FailingPathsIn(WorkPath(QString()),
                                                                                QStringLiteral("page.pdf"))) {
        SCOPED_TRACE(place.path.toStdString());
        // A fresh recorder for each place means that exactly one message is expected from each
        // attempt.
        const didevod::test::RecordingPlotMessages messages;
        // The path is captured by value, so the setup holds its own copy whenever the window calls
        // it.
        VHelpWindow::SetPrinterSetup([path = place.path](QWidget*) {
            auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        });
        print->trigger();
        VHelpWindow::SetPrinterSetup(nullptr);
        EXPECT_EQ(messages.Texts(), QStringList{place.failure});
        // isFile() is false for a directory as well as for a missing path, so this check also fits
        // a place where a directory stands in the way.
        EXPECT_FALSE(QFileInfo(place.path).isFile()) << "no file, whole or cut";
    }
}

}  // namespace
