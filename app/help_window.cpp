/*
 * Shows local help pages in a text browser and keeps a path list, a History menu and a Bookmarks
 * menu in step with it. Pages are opened through the browser's setSource, whose sourceChanged
 * signal runs textChanged, and that one slot updates the caption, the path list and History. Pages
 * travel as text in the menus and list files, and PageText and PageUrl convert between that text
 * and URLs. The constructor reads the list files and builds browser, menus and tool bar in that
 * order, since each step uses objects made by the one before. closeEvent writes the lists back
 * from the data stored in the menu actions.
 */
#include "app/help_window.h"

#include "app/help_menu.h"
#include "app/message_helpers.h"
#include "app/user_dialogs.h"
#include "plot/help_list_file.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace {

// The History menu shows at most this many pages of the history file.
constexpr qsizetype kHistoryFileItems = 20;

// How a page is written in the path list, the menus' lists and the files: a
// local file as its path, followed by "#" and the anchor when it has one.
QString PageText(const QUrl& source)
{
    if (!source.isLocalFile())
        return source.toString();
    // toLocalFile leaves the anchor out, so it is added again by hand. An empty URL is not a local
    // file and gives an empty text, which callers take as no page shown.
    const QString path = source.toLocalFile();
    return source.hasFragment() ? path + QLatin1Char('#') + source.fragment() : path;
}

// The URL of a page text: a "file:" URL as it is, otherwise a path, whose
// last "#" starts an anchor unless the whole text names a file. A relative
// path is left relative for the browser to resolve.
QUrl PageUrl(const QString& text)
{
    if (text.startsWith(QLatin1String("file:")))
        return QUrl(text);
    QString path = text;
    QString anchor;
    const qsizetype hash = text.lastIndexOf(QLatin1Char('#'));
    // "/docs/a.html#top" splits into "/docs/a.html" and "top", but if a file "/docs/a#1.html"
    // exists, its name stays whole.
    if (hash >= 0 && !QFileInfo::exists(text)) {
        path = text.left(hash);
        anchor = text.mid(hash + 1);
    }
    QUrl url;
    if (QFileInfo(path).isAbsolute()) {
        url = QUrl::fromLocalFile(path);
    } else {
        // Without a scheme the URL stays relative; fromLocalFile would mark it as a "file:" URL.
        url.setPath(path);
    }
    // A text ending in "#" gives an empty anchor. Setting it would still make hasFragment true,
    // and PageText would then show a trailing "#".
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

// Menu texts are plain text: an "&" is shown, not taken for a shortcut.
QString PlainMenuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// A list file's pages: those read before any damage, without entries that
// name no page.
QStringList ReadPages(const QString& path)
{
    if (path.isEmpty())
        return {};
    QStringList pages = ReadHelpListFile(path);
    pages.removeIf([](const QString& page) { return page.isEmpty(); });
    return pages;
}

// Writes the pages in the order the items were added, oldest first. The constructor relies on this
// order when it keeps the end of the history.
void WriteOrWarn(const QString& path, const QList<QAction*>& items)
{
    if (path.isEmpty())
        return;
    QStringList pages;
    for (const QAction* item : items)
        pages.append(item->data().toString());
    // The writer's message names the file and gives the system's reason.
    if (QString failure; !WriteHelpListFile(path, pages, &failure))
        ShowWarning(failure);
}

}  // namespace

HelpWindow::HelpWindow(MWHelpMenu& helpMenu, const HelpViewerFiles& files, const QUrl& home,
                       const QString& searchPath, const QString& name)
    : helpMenu_(&helpMenu), files_(files)
{
    setObjectName(name);
    // Qt deletes the window after an accepted close, so it must be created with new, and a plain
    // pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    QStringList history = ReadPages(files_.history);
    // Keeps the newest entries, which stand last: of 25 pages, mid(5) drops the first five.
    if (history.size() > kHistoryFileItems)
        history = history.mid(history.size() - kHistoryFileItems);
    const QStringList bookmarks = ReadPages(files_.bookmarks);

    CreateBrowser({searchPath});
    // This already runs textChanged, but pathList_ is still null, so only the caption is set. The
    // History menu does not exist yet either.
    if (!home.isEmpty())
        browser_->setSource(home);
    resize(640, 700);
    CreateMenus(history, bookmarks);
    CreateToolBar();
    // The home page enters the path list here because textChanged could not add it. It gets no
    // History item until it is chosen in the path list.
    if (!home.isEmpty())
        pathList_->addItem(PageText(browser_->source()));
    browser_->setFocus();
}

void HelpWindow::CreateBrowser(const QStringList& searchPaths)
{
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("help browser"));
    browser_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    browser_->setSearchPaths(searchPaths);
    // Links are followed here, and only to local files.
    browser_->setOpenExternalLinks(false);
    // The browser would otherwise load a clicked link itself; now it only emits anchorClicked, and
    // FollowLink decides.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::textChanged);
    // When the mouse leaves a link the signal carries an empty URL, which clears the message.
    connect(browser_, qOverload<const QUrl&>(&QTextBrowser::highlighted), this,
            [this](const QUrl& link) { statusBar()->showMessage(link.toString()); });
    setCentralWidget(browser_);
}

void HelpWindow::CreateMenus(const QStringList& history, const QStringList& bookmarks)
{
    menuBar()->addMenu(CreateFileMenu());
    menuBar()->addMenu(CreateGoMenu());

    historyMenu_ = menuBar()->addMenu(tr("History"));
    for (const QString& page : history)
        AddHistoryItem(page);

    bookmarksMenu_ = menuBar()->addMenu(tr("Bookmarks"));
    bookmarksMenu_->addAction(tr("Add Bookmark"), this, &HelpWindow::addBookmark);
    bookmarksMenu_->addSeparator();
    // The file holds only pages, no titles, so a bookmark added under a page's title shows its
    // path after a restart.
    for (const QString& page : bookmarks)
        AddBookmarkItem(page, page);

    menuBar()->addSeparator();
    QMenu* helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->addAction(tr("&About ..."), this, &HelpWindow::about);
}

QMenu* HelpWindow::CreateFileMenu()
{
    auto* menu = new QMenu(tr("&File"), this);
    menu->addAction(tr("&New Window"), QKeySequence(tr("Alt+N")), this, &HelpWindow::newWindow);
    menu->addAction(tr("&Open File"), QKeySequence(tr("Alt+O")), this, &HelpWindow::openFile);
    menu->addSeparator();
    menu->addAction(tr("&Close"), QKeySequence(tr("Alt+Q")), this, &QWidget::close);
    // Closing the windows takes them through closeEvent, where the lists are written.
    menu->addAction(tr("E&xit"), QKeySequence(tr("Alt+X")), qApp, &QApplication::closeAllWindows);
    return menu;
}

QMenu* HelpWindow::CreateGoMenu()
{
    auto* menu = new QMenu(tr("&Go"), this);
    backwardAction_ = menu->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Backward"),
                                      QKeySequence(tr("Alt+Left")), browser_, &QTextBrowser::backward);
    forwardAction_ = menu->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("&Forward"),
                                     QKeySequence(tr("Alt+Right")), browser_, &QTextBrowser::forward);
    homeAction_ = menu->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("&Home"), browser_,
                                  &QTextBrowser::home);
    // At most the home page has been loaded by now, so there is nowhere to go in either direction;
    // the signals connected below take over from here.
    backwardAction_->setEnabled(false);
    forwardAction_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, backwardAction_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardAction_, &QAction::setEnabled);
    return menu;
}

void HelpWindow::CreateToolBar()
{
    QToolBar* toolBar = addToolBar(tr("Toolbar"));
    toolBar->setObjectName(QStringLiteral("Toolbar"));
    toolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // The tool bar shares the Go menu's actions, so both are enabled and disabled together.
    // CreateMenus must therefore have run first.
    toolBar->addAction(backwardAction_);
    toolBar->addAction(forwardAction_);
    toolBar->addAction(homeAction_);
    toolBar->addSeparator();
    pathList_ = new QComboBox(toolBar);
    pathList_->setObjectName(QStringLiteral("path list"));
    pathList_->setEditable(true);
    // The list grows through the pages shown, not through what is typed; a
    // typed path is taken when Return is pressed.
    pathList_->setInsertPolicy(QComboBox::NoInsert);
    pathList_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(pathList_, &QComboBox::textActivated, this, &HelpWindow::pathSelected);
    connect(pathList_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { pathSelected(pathList_->currentText()); });
    toolBar->addWidget(pathList_);
}

void HelpWindow::textChanged(const QUrl& source)
{
    // The browser reports the new source before source() returns it.
    const QString page = PageText(source);
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? page : title);
    if (page.isEmpty() || pathList_ == nullptr)
        return;
    // The whole text must match, including case and anchor, so two anchors of one file are two
    // entries.
    const int index = pathList_->findText(page, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0) {
        // Setting the index from code does not emit textActivated, so the page is not loaded a
        // second time.
        pathList_->setCurrentIndex(index);
        return;
    }
    pathList_->insertItem(0, page);
    pathList_->setCurrentIndex(0);
    AddHistoryItem(page);
}

void HelpWindow::FollowLink(const QUrl& link)
{
    // A relative link is taken from the current page: "b.html" on "/docs/a.html" becomes
    // "/docs/b.html". Testing the resolved URL lets such links pass as local files.
    const QUrl target = browser_->source().resolved(link);
    if (!target.isLocalFile()) {
        statusBar()->showMessage(tr("Only local pages open here: ") + link.toString());
        return;
    }
    browser_->setSource(target);
}

void HelpWindow::Load(const QString& page)
{
    browser_->setSource(PageUrl(page));
}

void HelpWindow::pathSelected(const QString& text)
{
    Load(text);
    // Reads the page back from the browser, since a relative path typed by the user may have been
    // resolved to another text.
    const QString page = PageText(browser_->source());
    // Load has already run textChanged, which adds History items only for pages new to the path
    // list. This check covers a page listed there but missing from History, such as the home page,
    // without adding one twice.
    const bool inHistory = std::any_of(historyItems_.cbegin(), historyItems_.cend(),
                                       [&](const QAction* item) { return item->data().toString() == page; });
    if (!page.isEmpty() && !inHistory)
        AddHistoryItem(page);
}

void HelpWindow::addBookmark()
{
    const QString page = PageText(browser_->source());
    // With no page shown there is nothing to come back to.
    if (!page.isEmpty())
        AddBookmarkItem(windowTitle(), page);
}

void HelpWindow::openFile()
{
    const QString path = CurrentUserDialogs().Choose({ChooserKind::OpenFile, QString(), QString(), QString()});
    // Builds the URL directly instead of through PageUrl, so a "#" in the chosen file name is
    // never read as an anchor.
    if (!path.isEmpty())
        browser_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void HelpWindow::newWindow()
{
    // The pointer turns null if the help menu is destroyed first, and the command then does
    // nothing. The new window starts with the current page as its home and shares the same list
    // files.
    if (helpMenu_)
        helpMenu_->OpenHelpWindow(files_, browser_->source(), QStringLiteral("helpbrowser"), QString());
}

void HelpWindow::about()
{
    if (helpMenu_)
        helpMenu_->ShowAboutBox();
}

void HelpWindow::AddHistoryItem(const QString& page)
{
    historyItems_.append(AddPageItem(historyMenu_, page, page));
}

void HelpWindow::AddBookmarkItem(const QString& menuText, const QString& page)
{
    bookmarkItems_.append(AddPageItem(bookmarksMenu_, menuText, page));
}

QAction* HelpWindow::AddPageItem(QMenu* menu, const QString& menuText, const QString& page)
{
    QAction* item = menu->addAction(PlainMenuText(menuText));
    // The page is kept as data because the item's text may be a title and has its "&" doubled;
    // WriteOrWarn and pathSelected read it from here.
    item->setData(page);
    connect(item, &QAction::triggered, this, [this, page] { Load(page); });
    return item;
}

void HelpWindow::closeEvent(QCloseEvent* event)
{
    // Runs while the menus still own the listed actions. A failed write only shows a warning: the
    // other list is still written and the window still closes.
    WriteOrWarn(files_.history, historyItems_);
    WriteOrWarn(files_.bookmarks, bookmarkItems_);
    QMainWindow::closeEvent(event);
}
