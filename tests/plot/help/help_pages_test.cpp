/*
 * Checks how a help page is found and who shows it. The help folder set on the graph class is
 * cleaned and completed, a library page name is appended to it, and the result goes to the
 * configured browser program or, if that cannot be started, to a help window. Folder, browser and
 * screen size are process-wide, so tests set them before opening a page and the fixtures reset
 * them afterwards. The browser is played by a shell script in a separate process, so its output
 * has to be waited for.
 */
#include "plot/graph_widget.h"
#include "plot/help_pages.h"

#include "tests/plot/help/help_fixture.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTextBrowser>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using didevod::test::HelpDataDir;
using didevod::test::HelpTest;
using didevod::test::OpenHelpWindows;

class HelpFolder : public HelpTest {
protected:
    // The help folder is a static setting that the base fixture does not know about, so it is
    // cleared here before the base clean-up runs.
    void TearDown() override
    {
        VGLGraphWidget::SetPlotHelpPath(QString());
        HelpTest::TearDown();
    }
};

TEST_F(HelpFolder, IsCleanedAndEndsInTheLibraryFolderOnce)
{
    struct Case {
        QString given;
        QString expected;
    };
    // An empty path stays empty, while doubled slashes, "." steps and a trailing slash disappear.
    // A path already ending in the library folder is kept whatever its letter case, and with its
    // own spelling. Backslashes are kept as they are, and a last folder whose name merely begins
    // like the library's gets nothing appended.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("/opt/app/doc/html"), QStringLiteral("/opt/app/doc/html/VeltarPlot")},
        {QStringLiteral("/opt/app//doc/./html/"), QStringLiteral("/opt/app/doc/html/VeltarPlot")},
        {QStringLiteral("/x/HTML/veltarplot/"), QStringLiteral("/x/HTML/veltarplot")},
        {QStringLiteral("C:\\app\\html\\VeltarPlot"), QStringLiteral("C:\\app\\html\\VeltarPlot")},
        {QStringLiteral("/x/html/VeltarPlotOld"), QStringLiteral("/x/html/VeltarPlotOld")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        VGLGraphWidget::SetPlotHelpPath(c.given);
        EXPECT_EQ(VGLGraphWidget::GetHelpPath(), c.expected);
        // Feeding the result back in must change nothing, or the library folder would be appended
        // again on each call.
        VGLGraphWidget::SetPlotHelpPath(VGLGraphWidget::GetHelpPath());
        EXPECT_EQ(VGLGraphWidget::GetHelpPath(), c.expected);
    }
}

// A shell script standing in for a browser: it appends each argument it
// gets, one per line, to a file.
QString WriteRecordingBrowser(const QString& folder, const QString& record)
{
    const QString script = folder + QStringLiteral("/browser.sh");
    QFile file(script);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The quoted "$@" keeps an argument with spaces in one piece, and one arg() call fills in both
    // places marked %1. The closing "end" line tells the reader that the script has written
    // everything.
    file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n"
                              "printf 'end\\n' >> '%1'\n")
                   .arg(record)
                   .toUtf8());
    // The file has to be closed before it is run: its text must be on disk, and Linux refuses to
    // execute a file that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Polls every 20 ms for up to ten seconds, since the file may be absent or half written while the
// script runs. Text counts as complete once it ends in the "end" line; on a timeout the empty
// result fails the caller's comparison.
QByteArray WaitForRecord(const QString& record)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QFile file(record);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            if (text.endsWith("end\n")) {
                return text;
            }
        }
        QThread::msleep(20);
    }
    return {};
}

class HelpPages : public HelpTest {};

TEST_F(HelpPages, AConfiguredBrowserGetsThePageAsItsOneArgument)
{
    const QString record = WorkPath(QStringLiteral("arguments.txt"));
    SetPlotBrowserProgram(WriteRecordingBrowser(workDir_.path(), record));
    // A shell would split this name at the space, end the command at the semicolon and expand
    // $(x). Arriving as one unchanged line, it shows that no shell has handled it.
    const QString page = workDir_.path() + QStringLiteral("/folder/dialogs/line properties;$(x).html");
    OpenHelpPage(page);
    EXPECT_EQ(WaitForRecord(record), page.toUtf8() + "\nend\n");
    EXPECT_TRUE(OpenHelpWindows().isEmpty());
}

TEST_F(HelpPages, WithoutAStartableBrowserTheHelpWindowShowsThePage)
{
    const QString notExecutable = WorkPath(QStringLiteral("browser.txt"));
    // The unnamed QFile creates an empty file and closes it at the end of the statement. It has no
    // execute permission, which is what the third case needs.
    QFile(notExecutable).open(QIODevice::WriteOnly);
    // Four ways of having no browser to start: none set, a path that does not exist, a file
    // without execute permission, and a directory.
    const QString cases[] = {QString(), WorkPath(QStringLiteral("absent")), notExecutable,
                             workDir_.path()};
    const QString page = HelpDataDir() + QStringLiteral("/titled.html");
    for (const QString& program : cases) {
        SCOPED_TRACE(program.toStdString());
        SetPlotBrowserProgram(program);
        OpenHelpPage(page);
        const QList<VHelpWindow*> windows = OpenHelpWindows();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows[0]->objectName(), QStringLiteral("help viewer"));
        EXPECT_EQ(windows[0]->Browser()->source(), QUrl::fromLocalFile(page));
        EXPECT_EQ(windows[0]->Browser()->searchPaths(), QStringList{QStringLiteral(".")});
        EXPECT_TRUE(windows[0]->isVisible());
        // Deleting the window lets the next round expect exactly one again.
        delete windows[0];
    }
}

TEST_F(HelpPages, TheWindowIsMaximisedOnASmallDesktop)
{
    struct Case {
        QSize desktop;
        bool maximised;
    };
    // The limits are 400 wide and 500 high, and reaching either is enough: 400 x 800 and 800 x 500
    // are maximised, while 401 x 501, one more in both directions, is not.
    const Case cases[] = {{QSize(401, 501), false}, {QSize(400, 800), true},
                          {QSize(800, 500), true}, {QSize(1920, 1080), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktop.width() << "x" << c.desktop.height());
        SetPlotScreenSizeSource([size = c.desktop] { return size; });
        OpenHelpPage(QStringLiteral("/nowhere/missing.html"));
        const QList<VHelpWindow*> windows = OpenHelpWindows();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows[0]->isMaximized(), c.maximised);
        delete windows[0];
    }
}

class LibraryHelpPages : public HelpFolder {};

TEST_F(LibraryHelpPages, WithoutAHelpFolderNothingIsShown)
{
    didevod::test::RecordingPlotMessages messages;
    const QString record = WorkPath(QStringLiteral("arguments.txt"));
    // A working browser is set first, so that the missing record proves nothing was started. The
    // second call, without a browser, covers the way to the help window.
    SetPlotBrowserProgram(WriteRecordingBrowser(workDir_.path(), record));
    VGLGraphWidget graph(nullptr, "x", "y", "z", 1);
    ShowLibraryHelpPage(graph, QString::fromLatin1(kPlotManualPage));
    SetPlotBrowserProgram(QString());
    ShowLibraryHelpPage(graph, QStringLiteral("/dialogs/line_properties.html"));

    EXPECT_TRUE(OpenHelpWindows().isEmpty());
    EXPECT_TRUE(messages.Texts().isEmpty());
    // The script would run in its own process and write a little later, so the check waits before
    // concluding that no record exists.
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(record));
}

TEST_F(LibraryHelpPages, TheGraphHandsTheFolderPageToTheBrowserEvenWhenItIsMissing)
{
    VGLGraphWidget::SetPlotHelpPath(workDir_.path() + QStringLiteral("/html"));
    const QString record = WorkPath(QStringLiteral("arguments.txt"));
    SetPlotBrowserProgram(WriteRecordingBrowser(workDir_.path(), record));
    VGLGraphWidget graph(nullptr, "x", "y", "z", 1);
    ShowLibraryHelpPage(graph, QStringLiteral("/dialogs/line_properties.html"));
    // The library folder is added after "html" and the page name after that. Nothing was created
    // at this path, so whether the page exists is left to the browser.
    const QByteArray expected =
        (workDir_.path() + QStringLiteral("/html/VeltarPlot/dialogs/line_properties.html")).toUtf8();
    EXPECT_EQ(WaitForRecord(record), expected + "\nend\n");
}

// A help window opened from a modal dialog's Help takes the input; one
// opened without a modal dialog leaves the other windows alone.
TEST_F(LibraryHelpPages, AHelpWindowOpenedFromAModalDialogCanBeRead)
{
    const QString page = HelpDataDir() + QStringLiteral("/VeltarPlot/index.html");
    OpenHelpPage(page);
    ASSERT_EQ(OpenHelpWindows().size(), 1);
    EXPECT_EQ(OpenHelpWindows()[0]->windowModality(), Qt::NonModal);
    delete OpenHelpWindows()[0];

    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // The dialog has to be the active modal widget before the page is opened, otherwise the next
    // part would only repeat the non-modal case above.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    OpenHelpPage(page);
    ASSERT_EQ(OpenHelpWindows().size(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), OpenHelpWindows()[0]);
    delete OpenHelpWindows()[0];
    // Once the help window is gone, the dialog must have the input again.
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
}

// The help window opens wholly on the screen, its frame included, on a
// screen of 1280 x 1024 as on one lower than the window's own height.
TEST_F(LibraryHelpPages, AHelpWindowOpensWhollyOnTheScreen)
{
    for (const QSize screen : {QSize(1280, 1024), QSize(800, 600)}) {
        SCOPED_TRACE(screen.height());
        SetPlotScreenSizeSource([screen] { return screen; });
        OpenHelpPage(HelpDataDir() + QStringLiteral("/VeltarPlot/index.html"));
        ASSERT_EQ(OpenHelpWindows().size(), 1);
        VHelpWindow* window = OpenHelpWindows()[0];
        // The screen source supplies a size without a position, so the area takes its corner from
        // the real primary screen and its size from the case.
        const QRect area(QGuiApplication::primaryScreen()->availableGeometry().topLeft(), screen);
        // frameGeometry() includes the title bar and borders; geometry() would miss a frame that
        // sticks out.
        const QRect framed = window->frameGeometry();
        EXPECT_TRUE(area.contains(framed)) << "window " << framed.width() << " x " << framed.height() << " at "
                                           << framed.x() << ", " << framed.y();
        delete window;
    }
}

TEST_F(LibraryHelpPages, TheGraphOpensTheHelpWindowOnTheManual)
{
    // The data folder does not end in the library folder, so that is appended here too. With no
    // browser set, the page goes to the help window.
    VGLGraphWidget::SetPlotHelpPath(HelpDataDir());
    VGLGraphWidget graph(nullptr, "x", "y", "z", 1);
    ShowLibraryHelpPage(graph, QString::fromLatin1(kPlotManualPage));
    const QList<VHelpWindow*> windows = OpenHelpWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->Browser()->source(),
              QUrl::fromLocalFile(HelpDataDir() + QStringLiteral("/VeltarPlot/index.html")));
}

}  // namespace
