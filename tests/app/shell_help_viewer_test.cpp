/*
 * Drives the built-in manual viewer through the real shell window and checks what a user sees and
 * what is left on disk. A test builds a manual tree, a home directory and a shell window, opens
 * viewers through the shell, then acts on them through menus, links and the path list. The lists
 * live in the viewer while it is open and reach .lu_history and .lu_bookmarks when it closes, so
 * the file checks come after CloseViewer or after the shell is gone. The desktop size, environment
 * variables and current directory are process-wide, so scoped objects or an explicit reset put
 * them back.
 */
#include "app/help_menu.h"
#include "app/help_window.h"
#include "plot/help_list_file.h"
#include "plot/help_pages.h"
#include "tests/app/help_support.h"
#include "tests/app/shell_support.h"
#include "tests/app/user_environment.h"
#include "tests/workspace/scoped_environment.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using didevod::test::CloseViewer;
using didevod::test::ItemTexts;
using didevod::test::ListFileBytes;
using didevod::test::ManualTree;
using didevod::test::NewViewer;
using didevod::test::ReadFileText;
using didevod::test::ReadListFile;
using didevod::test::RunInEventLoop;
using didevod::test::ScopedEnvironment;
using didevod::test::ShellWindow;
using didevod::test::TempDir;
using didevod::test::ConfiguredUser;
using didevod::test::TestHome;
using didevod::test::WriteFileText;

// The size of the desktop the viewers are placed on while the object lives.
class ScopedDesktopSize {
public:
    // Setting the size in the constructor and clearing the source in the destructor keeps one
    // test's desktop from leaking into the next.
    explicit ScopedDesktopSize(QSize size) { Set(size); }
    ~ScopedDesktopSize() { SetPlotScreenSizeSource(nullptr); }
    // Static, so a test can change the size while a session already holds an object of this class.
    // The lambda keeps its own copy of the size, so the caller's variable may go out of scope, and
    // that session's destructor still clears whichever source was set last.
    static void Set(QSize size)
    {
        SetPlotScreenSizeSource([size] { return size; });
    }
};

// The manual in $M, HOME in $H, the set-up window, and a desktop that
// takes no URL, so that every page opens in the built-in viewer; the
// desktop is larger than a viewer, which opens at its own size.
class HelpSession {
public:
    // The manual is declared before the environment guard, so its root exists when the variable is
    // set. Both precede the shell, which therefore starts with the variable already pointing at
    // this tree.
    HelpSession() : root_("VUV_DIDEVOD_DIR", manual.Root()) { shell.dialogs.opensUrls = false; }

    // Goes through the shell window's own entry point and not a viewer constructor, so page lookup
    // and the refused desktop request are part of what is tested. Callers assert that the result
    // is not null before they use it.
    HelpWindow* Open(const QString& page = QStringLiteral("index.html"))
    {
        return NewViewer([&] { shell.window->ShowHelpPage(page); });
    }

    // Member order matters here: members are built from top to bottom and destroyed from bottom to
    // top, whatever their access level. Moving one can pull the manual, the variable or the home
    // directory away from a shell that still uses it.
    ManualTree manual;

private:
    ScopedEnvironment root_;
    ScopedDesktopSize desktop_{QSize(1280, 1024)};

public:
    ConfiguredUser user;
    const TestHome& home = user.home;
    ShellWindow shell{user.home};  // built last, gone first: the viewers it closes write into $H
};

// Matches the whole text, ampersands included, and returns the first hit. A miss records a failure
// without ending the test and returns null.
QAction* ActionOf(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    ADD_FAILURE() << "no item " << text.toStdString();
    return nullptr;
}

// An action counts only if it carries a submenu, so a separator or plain item in the menu bar is
// passed over even when its text matches.
QMenu* MenuOf(const HelpWindow& viewer, const QString& title)
{
    for (QAction* action : viewer.menuBar()->actions()) {
        if (action->text() == title && action->menu() != nullptr)
            return action->menu();
    }
    ADD_FAILURE() << "no menu " << title.toStdString();
    return nullptr;
}

// The menu is searched anew on each call, so the enabled state read from the result is the current
// one.
QAction* GoItem(const HelpWindow& viewer, const char* text)
{
    return ActionOf(MenuOf(viewer, QStringLiteral("&Go")), QString::fromLatin1(text));
}

// Follows a link of the page shown, as a click on it does.
void FollowLink(HelpWindow& viewer, const char* href)
{
    // Emitting the signal avoids having to find the link's position on the page. A relative
    // address such as setup/geometry.html is passed on unresolved, so resolving it is left to
    // whatever is connected to the signal.
    emit viewer.Browser()->anchorClicked(QUrl(QString::fromLatin1(href)));
}

// Reads the combo box from its top entry down, so comparisons with this list also check the order,
// in which the newest page comes first.
QStringList PathList(const HelpWindow& viewer)
{
    QStringList texts;
    for (int i = 0; i < viewer.PathList()->count(); ++i)
        texts.append(viewer.PathList()->itemText(i));
    return texts;
}

// The History menu's items, and the Bookmarks menu's after "Add Bookmark" and its separator.
QStringList History(const HelpWindow& viewer)
{
    return ItemTexts(viewer.HistoryMenu());
}
QStringList Bookmarks(const HelpWindow& viewer)
{
    return ItemTexts(viewer.BookmarksMenu(), 2);
}

// Follows one viewer from opening to closing and then a second one that starts from the files the
// first left. The steps depend on each other: each expected list is the result of the visits
// before it.
TEST(ShellHelpViewer, AWalkThroughKeepsPathListHistoryAndBookmarks)
{
    HelpSession session;
    const QString index = session.manual.Page(QStringLiteral("index.html"));
    const QString geometry = session.manual.Page(QStringLiteral("setup/geometry.html"));
    HelpWindow* viewer = session.Open();
    ASSERT_NE(viewer, nullptr);

    EXPECT_EQ(viewer->objectName(), QStringLiteral("help viewer"));
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Didevod Manual"));
    EXPECT_EQ(viewer->size(), QSize(640, 700));
    EXPECT_TRUE(viewer->testAttribute(Qt::WA_DeleteOnClose));
    // The empty string stands for an entry without text between Bookmarks and Help, so its
    // position is checked too.
    EXPECT_EQ(ItemTexts(viewer->menuBar()), (QStringList{"&File", "&Go", "History", "Bookmarks", "", "&Help"}));
    const struct Item {
        const char* menu;
        const char* text;
        const char* shortcut;
    } items[] = {
        {"&File", "&New Window", "Alt+N"}, {"&File", "&Open File", "Alt+O"}, {"&File", "&Close", "Alt+Q"},
        {"&File", "E&xit", "Alt+X"},       {"&Go", "&Backward", "Alt+Left"}, {"&Go", "&Forward", "Alt+Right"},
        {"&Go", "&Home", ""},              {"&Help", "&About ...", ""},
    };
    for (const Item& item : items) {
        const QAction* action = ActionOf(MenuOf(*viewer, QString::fromLatin1(item.menu)), QString::fromLatin1(item.text));
        // A fatal check, because the next line dereferences the action.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut().toString(), QString::fromLatin1(item.shortcut)) << item.text;
    }
    EXPECT_EQ(ItemTexts(MenuOf(*viewer, QStringLiteral("Bookmarks"))), (QStringList{"Add Bookmark", ""}));
    auto* toolBar = viewer->findChild<QToolBar*>(QStringLiteral("Toolbar"));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->windowTitle(), QStringLiteral("Toolbar"));
    EXPECT_TRUE(toolBar->actions().contains(GoItem(*viewer, "&Backward")));
    EXPECT_FALSE(GoItem(*viewer, "&Backward")->isEnabled());
    EXPECT_FALSE(GoItem(*viewer, "&Forward")->isEnabled());
    // The opening page enters the path list but not the History menu, which takes pages the user
    // went to from there.
    EXPECT_EQ(PathList(*viewer), QStringList{index});
    EXPECT_TRUE(History(*viewer).isEmpty());

    FollowLink(*viewer, "setup/geometry.html");
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Geometry"));
    EXPECT_TRUE(GoItem(*viewer, "&Backward")->isEnabled());
    EXPECT_EQ(PathList(*viewer), (QStringList{geometry, index}));
    EXPECT_EQ(viewer->PathList()->currentText(), geometry);
    // Only the page reached by the link is listed. The index was where the viewer opened, so it
    // stays out of the History menu even though it is in the path list.
    EXPECT_EQ(History(*viewer), QStringList{geometry});

    // Going back changes the page and the current path entry, but moves nothing in the lists. That
    // is why the later visit to Geometry can show that a page already listed is not added twice.
    GoItem(*viewer, "&Backward")->trigger();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Didevod Manual"));
    EXPECT_TRUE(GoItem(*viewer, "&Forward")->isEnabled());
    EXPECT_EQ(viewer->PathList()->currentText(), index);
    FollowLink(*viewer, "setup/geometry.html");
    EXPECT_EQ(PathList(*viewer), (QStringList{geometry, index})) << "a second visit adds nothing";
    EXPECT_EQ(History(*viewer), QStringList{geometry});

    ActionOf(viewer->BookmarksMenu(), QStringLiteral("Add Bookmark"))->trigger();
    // A bookmark added in this viewer shows the page's title, while the file stores its path. A
    // viewer that reads the file therefore shows the path, as the second half of this test
    // expects.
    EXPECT_EQ(Bookmarks(*viewer), QStringList{"Geometry"});
    // Closing writes both files, so they can be read only after this call.
    CloseViewer(viewer);
    EXPECT_EQ(ReadListFile(session.home.File(".lu_history")), QStringList{geometry});
    EXPECT_EQ(ReadListFile(session.home.File(".lu_bookmarks")), QStringList{geometry});
    EXPECT_TRUE(session.shell.dialogs.messages.empty());

    // The next viewer starts from both files; its bookmark brings Geometry back.
    HelpWindow* next = session.Open();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(History(*next), QStringList{geometry});
    ASSERT_EQ(Bookmarks(*next), QStringList{geometry});
    // The last item is the bookmark itself, since "Add Bookmark" and the separator come first in
    // the menu.
    next->BookmarksMenu()->actions().last()->trigger();
    EXPECT_EQ(next->Browser()->source(), session.manual.PageUrl(QStringLiteral("setup/geometry.html")));
    EXPECT_EQ(next->windowTitle(), QStringLiteral("Geometry"));
}

// The frame a window manager draws around `window` where the window was
// asked to go, which is where its frame's corner goes: a title bar of 25
// pixels above and borders of 1. Offscreen windows have no frame of their own.
QRect DrawnFrame(const QWidget& window)
{
    // For a viewer of 640 x 700 these numbers give a frame of 642 x 726: one pixel of border on
    // each side, 25 above and one below.
    constexpr int kTitleBar = 25;
    constexpr int kBorder = 1;
    return QRect(window.pos(), window.size() + QSize(2 * kBorder, kTitleBar + kBorder));
}

// The manual window opens wholly on the desktop's free area, its frame
// included, and centred in it: at its own size on a large desktop, shrunk
// to fit one of 800 x 600.
TEST(ShellHelpViewer, OpensWhollyOnTheDesktopCentredAndNoLargerThanIt)
{
    HelpSession session;
    // The test replaces only the size of the desktop, so the area starts at the corner the real
    // screen reports, which need not be 0, 0.
    const QPoint origin = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    for (const QSize desktop : {QSize(1280, 1024), QSize(800, 600)}) {
        SCOPED_TRACE(desktop.height());
        // Replaces the size the session was built with, and must come before the viewer opens,
        // since placement happens on opening.
        ScopedDesktopSize::Set(desktop);
        HelpWindow* viewer = session.Open();
        ASSERT_NE(viewer, nullptr);
        const QRect area(origin, desktop);
        const QRect framed = DrawnFrame(*viewer);
        EXPECT_TRUE(area.contains(framed)) << "frame " << framed.width() << " x " << framed.height() << " at "
                                           << framed.x() << ", " << framed.y();
        // Centred, up to rounding and the room kept for a larger frame.
        EXPECT_LE(std::abs(framed.center().x() - area.center().x()), 5);
        EXPECT_LE(std::abs(framed.center().y() - area.center().y()), 5);
        // A desktop of 1024 lines has room for the usual 700, so the size must be exact. One of
        // 600 has not: with 26 pixels of frame the viewer can be at most 574 high to fit, and the
        // check below accepts no less than 560.
        if (desktop.height() > 700) {
            EXPECT_EQ(viewer->size(), QSize(640, 700));
        } else {
            // No more shrunk than the room for a frame asks.
            EXPECT_GE(viewer->height(), desktop.height() - 40);
        }
        // Each viewer is closed before the next size is tried, so only one is open at a time.
        CloseViewer(viewer);
    }
}

// The limit applies when the file is read, not when it is written. Of 25 stored pages the viewer
// keeps numbers 6 to 25, and one more visit makes the list 21 long.
TEST(ShellHelpViewer, TheHistoryMenuShowsTheLastTwentyPagesOfTheFile)
{
    HelpSession session;
    QStringList pages;
    for (int i = 1; i <= 25; ++i)
        pages.append(session.manual.Page(QStringLiteral("page%1.html").arg(i)));
    // Converting to std::string keeps the length of the byte array, so zero bytes inside the list
    // format are not taken for an end.
    WriteFileText(session.home.File(".lu_history"), ListFileBytes(pages).toStdString());

    HelpWindow* viewer = session.Open();
    ASSERT_NE(viewer, nullptr);
    // Dropping the first five leaves the newest twenty, because the file runs from oldest to
    // newest.
    EXPECT_EQ(History(*viewer), pages.mid(5));
    FollowLink(*viewer, "setup/geometry.html");
    CloseViewer(viewer);

    const std::string written = ReadFileText(session.home.File(".lu_history"));
    // The first four bytes hold the number of entries, highest byte first: hexadecimal 15 is 21,
    // the twenty pages kept plus the one just visited.
    EXPECT_EQ(QByteArray::fromStdString(written.substr(0, 4)), QByteArray::fromHex("00000015"));
    EXPECT_EQ(ReadListFile(session.home.File(".lu_history")),
              pages.mid(5) << session.manual.Page(QStringLiteral("setup/geometry.html")));
}

// Covers the ways to a page other than a link. What decides whether a page joins the History menu
// is whether the path list already had it, or whether it is the home page chosen there for the
// first time.
TEST(ShellHelpViewer, AHistoryItemOrTypedPathOpensItsPage)
{
    HelpSession session;
    const QString geometry = session.manual.Page(QStringLiteral("setup/geometry.html"));
    const QString index = session.manual.Page(QStringLiteral("index.html"));
    WriteFileText(session.home.File(".lu_history"), ListFileBytes({geometry}).toStdString());
    HelpWindow* viewer = session.Open();
    ASSERT_NE(viewer, nullptr);

    // A page from the file that the path list lacks enters it and the History menu again.
    viewer->HistoryMenu()->actions().first()->trigger();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Geometry"));
    EXPECT_EQ(PathList(*viewer), (QStringList{geometry, index}));
    EXPECT_EQ(History(*viewer), (QStringList{geometry, geometry}));

    // Choosing the home page in the path list makes it a History item too.
    emit viewer->PathList()->textActivated(index);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Didevod Manual"));
    EXPECT_EQ(History(*viewer), (QStringList{geometry, geometry, index}));

    // A typed path with an anchor opens the page at the anchor; the path list and History take it once.
    const QString plots = session.manual.Page(QStringLiteral("VeltarPLOT/general/3D_plots.html")) +
                          QStringLiteral("#3d_navigation");
    // The field shows the path of the current page, so it is emptied first or the typed keys would
    // join that text.
    viewer->PathList()->lineEdit()->clear();
    QTest::keyClicks(viewer->PathList()->lineEdit(), plots);
    QTest::keyClick(viewer->PathList()->lineEdit(), Qt::Key_Return);
    // The fragment survives in the source address, and the entry in both lists keeps it as typed,
    // so one page with and without an anchor makes two different entries.
    EXPECT_EQ(viewer->Browser()->source().fragment(), QStringLiteral("3d_navigation"));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("3D Plots"));
    EXPECT_EQ(PathList(*viewer).first(), plots);
    EXPECT_EQ(History(*viewer), (QStringList{geometry, geometry, index, plots}));

    // Open File loads the file chosen.
    session.shell.dialogs.WillChoose(geometry);
    ActionOf(MenuOf(*viewer, QStringLiteral("&File")), QStringLiteral("&Open File"))->trigger();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Geometry"));
    // An unused answer would mean that the menu item never asked for a file.
    EXPECT_TRUE(session.shell.dialogs.ScriptUsedUp());
}

// A web address is dropped: the page, the path list and the History menu stay as they were. The
// link is not handed to the desktop either, because the one recorded address comes from opening
// the index page.
TEST(ShellHelpViewer, LinksLeadOnlyToLocalFiles)
{
    HelpSession session;
    HelpWindow* viewer = session.Open();
    ASSERT_NE(viewer, nullptr);
    FollowLink(*viewer, "https://example.org/manual.html");
    EXPECT_EQ(viewer->Browser()->source(), session.manual.PageUrl(QStringLiteral("index.html")));
    EXPECT_EQ(PathList(*viewer).size(), 1);
    EXPECT_TRUE(History(*viewer).isEmpty());
    EXPECT_EQ(session.shell.dialogs.urls.size(), 1U) << "only the refused index page went to the desktop";
}

// Opens the same page twice, with and without the anchor, so the plain viewer serves as the
// comparison for the scroll position.
TEST(ShellHelpViewer, AnAnchoredPageOpensScrolledToItsAnchor)
{
    HelpSession session;
    HelpWindow* plain = session.Open(QStringLiteral("VeltarPLOT/general/3D_plots.html"));
    HelpWindow* anchored = session.Open(QStringLiteral("VeltarPLOT/general/3D_plots.html#3d_navigation"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(anchored, nullptr);
    // Pending events are handled before the scroll bars are read, so that layout and scrolling
    // queued on opening have taken effect.
    QCoreApplication::processEvents();
    EXPECT_EQ(plain->Browser()->verticalScrollBar()->value(), 0);
    // Being past the middle of the range tells a jump to the anchor from a small accidental shift.
    EXPECT_GT(anchored->Browser()->verticalScrollBar()->value(), anchored->Browser()->verticalScrollBar()->maximum() / 2);
    EXPECT_EQ(anchored->Browser()->source().fragment(), QStringLiteral("3d_navigation"));
}

// Both viewers read the files before either changed them, and neither learns of the other's pages.
// Each writes its whole lists on closing, with no merging, so Geometry from the first viewer is
// lost when the second closes.
TEST(ShellHelpViewer, TheViewerClosedLastDecidesBothFiles)
{
    HelpSession session;
    HelpWindow* first = session.Open();
    HelpWindow* second = session.Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    FollowLink(*first, "setup/geometry.html");
    ActionOf(first->BookmarksMenu(), QStringLiteral("Add Bookmark"))->trigger();
    ActionOf(second->BookmarksMenu(), QStringLiteral("Add Bookmark"))->trigger();
    EXPECT_EQ(Bookmarks(*second), QStringList{"Didevod Manual"});

    CloseViewer(first);
    CloseViewer(second);
    // The second viewer followed no link, so its empty history replaces the one entry written just
    // before.
    EXPECT_EQ(ReadListFile(session.home.File(".lu_history")), QStringList());
    EXPECT_EQ(ReadListFile(session.home.File(".lu_bookmarks")),
              QStringList{session.manual.Page(QStringLiteral("index.html"))});
}

// Sets up its parts by hand in place of a HelpSession, because the shell has to end inside the
// test while the home directory stays for the final check.
TEST(ShellHelpViewer, CloseEndsOneViewerExitTheApplicationWhoseEndClosesTheRest)
{
    const ManualTree manual;
    const ConfiguredUser user;
    const TestHome& home = user.home;
    const ScopedEnvironment root("VUV_DIDEVOD_DIR", manual.Root());
    {
        ShellWindow shell(home);
        shell.dialogs.opensUrls = false;
        const auto open = [&] { return NewViewer([&] { shell.window->ShowHelpPage(QStringLiteral("index.html")); }); };
        // The viewer deletes itself on closing, so a guarded pointer is needed to see that it is
        // gone.
        const QPointer<HelpWindow> first = open();
        HelpWindow* second = open();
        ASSERT_TRUE(first && second != nullptr);
        ActionOf(MenuOf(*first, QStringLiteral("&File")), QStringLiteral("&Close"))->trigger();
        // Deletion on close is deferred to the event loop, and none is running here. Without this
        // call the pointer would still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull());
        EXPECT_TRUE(second->isVisible());

        const int exited = RunInEventLoop(
            second, [&] { ActionOf(MenuOf(*second, QStringLiteral("&File")), QStringLiteral("E&xit"))->trigger(); },
            5000);
        EXPECT_EQ(exited, 0) << "the main window told the application to end";

        // A viewer still open when the application ends writes its files too.
        HelpWindow* last = open();
        ASSERT_NE(last, nullptr);
        // Gives this viewer something to write. It is left open on purpose, so that the end of the
        // block, which destroys the shell, has to close it.
        FollowLink(*last, "setup/geometry.html");
    }
    EXPECT_EQ(ReadListFile(home.File(".lu_history")),
              QStringList{manual.Page(QStringLiteral("setup/geometry.html"))});
}

// The further viewer takes over the page but not the object name: only the one the shell opens is
// called "help viewer".
TEST(ShellHelpViewer, ANewWindowStartsFromThePageShown)
{
    HelpSession session;
    HelpWindow* viewer = session.Open();
    ASSERT_NE(viewer, nullptr);
    FollowLink(*viewer, "setup/geometry.html");
    HelpWindow* further =
        NewViewer([&] { ActionOf(MenuOf(*viewer, QStringLiteral("&File")), QStringLiteral("&New Window"))->trigger(); });
    ASSERT_NE(further, nullptr);
    EXPECT_EQ(further->Browser()->source(), session.manual.PageUrl(QStringLiteral("setup/geometry.html")));
    EXPECT_EQ(further->windowTitle(), QStringLiteral("Geometry"));
    EXPECT_EQ(further->objectName(), QString());
    EXPECT_EQ(further->Browser()->searchPaths(), QStringList{"helpbrowser"});
}

TEST(ShellHelpViewer, DamagedFilesKeepTheirGoodPagesAndAreReplaced)
{
    // The path names no file in the manual tree. Reading a list keeps an entry whether or not its
    // page exists.
    const QString kept = QStringLiteral("/manual/kept.html");
    // The second case announces twelve bytes of text, of which four follow. The third loses its
    // last four bytes, so the second page is incomplete while the first is whole and has to
    // survive.
    const struct Case {
        const char* what;
        QByteArray bytes;
        QStringList pages;
    } cases[] = {
        {"a count of billions", QByteArray::fromHex("FFFFFFFE" "00000000"), {}},
        {"a string running past the end", QByteArray::fromHex("00000001" "0000000C" "0061002E"), {}},
        {"a good page, then a page cut short", ListFileBytes({kept, QStringLiteral("/manual/cut.html")}).chopped(4), {kept}},
    };
    // Each case gets its own session, so no list or message carries over. The same bytes go into
    // both files because both use one format.
    for (const Case& c : cases) {
        HelpSession session;
        WriteFileText(session.home.File(".lu_history"), c.bytes.toStdString());
        WriteFileText(session.home.File(".lu_bookmarks"), c.bytes.toStdString());
        HelpWindow* viewer = session.Open();
        ASSERT_NE(viewer, nullptr) << c.what;
        EXPECT_EQ(History(*viewer), c.pages) << c.what;
        EXPECT_EQ(Bookmarks(*viewer), c.pages) << c.what;
        FollowLink(*viewer, "setup/geometry.html");
        CloseViewer(viewer);
        // What could be read plus the new page is written back as a sound list, so the damage does
        // not outlive the first close.
        EXPECT_EQ(ReadListFile(session.home.File(".lu_history")),
                  c.pages + QStringList{session.manual.Page(QStringLiteral("setup/geometry.html"))})
            << c.what;
        EXPECT_EQ(ReadListFile(session.home.File(".lu_bookmarks")), c.pages) << c.what;
        EXPECT_TRUE(session.shell.dialogs.messages.empty()) << c.what;
    }
}

// Makes a directory unwritable for as long as it lives: by its mode, and
// where that does not bind (the superuser) by the immutable flag.
class ReadOnlyDirectory {
public:
    // The mode is tried first and then tested with a real write, since a privileged process can
    // create files whatever the mode says.
    explicit ReadOnlyDirectory(const std::filesystem::path& path) : path_(path)
    {
        chmod(path_.c_str(), 0555);
        if (!Writable())
            return;
        immutable_ = SetImmutable(true);
    }
    ~ReadOnlyDirectory()
    {
        // The flag has to go before the mode, because Linux refuses to change the mode of an
        // immutable directory. It is cleared only if this object managed to set it.
        if (immutable_)
            SetImmutable(false);
        chmod(path_.c_str(), 0755);
    }
    // Two copies would each undo the protection, the first of them while the other still relies on
    // it.
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    // Answers by trying to create a file, which covers the mode, privileges and the flag alike.
    // When creation works, the file is removed again, so the directory's contents stay as they
    // were.
    bool Writable() const
    {
        const std::filesystem::path probe = path_ / "probe";
        const int fd = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0)
            return false;
        close(fd);
        unlink(probe.c_str());
        return true;
    }

private:
    // Reads the flags, changes one bit and writes them back, so other flags of the directory are
    // kept. If reading fails nothing is written, and the result is false, as on a file system
    // without these flags.
    bool SetImmutable(bool on) const
    {
        const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    std::filesystem::path path_;
    bool immutable_ = false;
};

// The viewer has changes for both files when it closes into a directory that takes no new files.
// The contents put there beforehand must still be there, byte for byte, afterwards.
TEST(ShellHelpViewer, UnwritableFilesAreReportedOnceEachAndKeptAsTheyWere)
{
    HelpSession session;
    const std::string history = ListFileBytes({session.manual.Page(QStringLiteral("index.html"))}).toStdString();
    const std::string bookmarks = ListFileBytes({}).toStdString();
    WriteFileText(session.home.File(".lu_history"), history);
    WriteFileText(session.home.File(".lu_bookmarks"), bookmarks);
    HelpWindow* viewer = session.Open();
    ASSERT_NE(viewer, nullptr);
    FollowLink(*viewer, "setup/geometry.html");
    ActionOf(viewer->BookmarksMenu(), QStringLiteral("Add Bookmark"))->trigger();
    {
        // The protection covers the close alone; on leaving the block the directory is writable
        // again for the cleanup.
        const ReadOnlyDirectory readOnly(session.home.Path());
        if (readOnly.Writable())
            GTEST_SKIP() << "the home directory cannot be made read-only here";
        CloseViewer(viewer);
    }
    // Each with the reason its writing gives, such as "Permission denied".
    std::vector<QString> failures;
    // The expected texts come from calling the writer directly under the same protection, since
    // the system's reason differs between a refusing mode and the immutable flag. The order,
    // history before bookmarks, is checked as well.
    for (const char* name : {".lu_history", ".lu_bookmarks"}) {
        const ReadOnlyDirectory readOnly(session.home.Path());
        QString failure;
        EXPECT_FALSE(WriteHelpListFile(QString::fromStdString(session.home.File(name).string()), {}, &failure));
        failures.push_back(failure);
    }
    const QString home = QString::fromStdString(session.home.Path().string());
    // Only the first line is fixed text; the system's reason follows after the line break and is
    // left out here.
    EXPECT_EQ(failures.front().section('\n', 0, 0), "Unable to open file " + home + "/.lu_history");
    EXPECT_EQ(session.shell.dialogs.Texts(), failures);
    EXPECT_EQ(ReadFileText(session.home.File(".lu_history")), history);
    EXPECT_EQ(ReadFileText(session.home.File(".lu_bookmarks")), bookmarks);
}

// The device can be opened but refuses each write for lack of space, so this reaches the failure
// after opening, whose message says "write" and not "open".
TEST(ShellHelpViewer, AListFileOnAFullDiskSaysSo)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no full device here";
    HelpSession session;
    // The link puts the device in the place of the history file. Reading it yields zero bytes
    // without end, so the viewer opening at all also shows that loading a list does not wait for
    // an end of file.
    std::filesystem::create_symlink("/dev/full", session.home.File(".lu_history"));
    HelpWindow* viewer = session.Open();
    ASSERT_NE(viewer, nullptr);
    FollowLink(*viewer, "setup/geometry.html");
    CloseViewer(viewer);
    const QString home = QString::fromStdString(session.home.Path().string());
    EXPECT_EQ(session.shell.dialogs.Texts(),
              std::vector<QString>{"Unable to write file " + home + "/.lu_history\nNo space left on device"});
    EXPECT_EQ(ReadListFile(session.home.File(".lu_bookmarks")), QStringList{});
}

// Tries HOME unset, as a null byte array, and HOME set to nothing. In both cases the lists work
// while the viewer is open and are dropped without a message when it closes.
TEST(ShellHelpViewer, WithoutAHomeDirectoryNoFileIsWrittenAnywhere)
{
    for (const QByteArray& home : {QByteArray(), QByteArray("")}) {
        // An empty directory becomes the current one, so a list file written under a relative name
        // would turn up here.
        const TempDir current;
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(current.path().string())));
        {
            HelpSession session;
            // Declared after the session, so it overrides the HOME set up there and is undone
            // before the session ends.
            const ScopedEnvironment noHome("HOME", home);
            HelpWindow* viewer = session.Open();
            ASSERT_NE(viewer, nullptr);
            FollowLink(*viewer, "setup/geometry.html");
            ActionOf(viewer->BookmarksMenu(), QStringLiteral("Add Bookmark"))->trigger();
            EXPECT_EQ(History(*viewer).size(), 1);
            CloseViewer(viewer);
            EXPECT_TRUE(session.shell.dialogs.messages.empty());
            EXPECT_FALSE(std::filesystem::exists(session.home.File(".lu_history")));
            EXPECT_FALSE(std::filesystem::exists(session.home.File(".lu_bookmarks")));
        }
        // The previous directory is restored before the temporary one is removed at the end of the
        // round.
        QDir::setCurrent(previous);
        EXPECT_TRUE(std::filesystem::is_empty(current.path())) << "HOME " << (home.isNull() ? "unset" : "empty");
    }
}

}  // namespace
