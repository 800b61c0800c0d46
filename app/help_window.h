#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class MWHelpMenu;
class QAction;
class QCloseEvent;
class QComboBox;
class QMenu;
class QTextBrowser;
class QUrl;

// Where a help viewer keeps its history and bookmarks between starts of the
// application; an empty path keeps that list only while the viewer lives.
struct HelpViewerFiles {
    QString bookmarks;
    QString history;
};

// The built-in help viewer: a small browser of local HTML pages with
// Backward, Forward and Home, an editable path list, a History menu of the
// pages visited (the last 20 of the history file first) and a Bookmarks
// menu. It deletes itself when closed, after writing both files; the
// viewer closed last decides what they hold. Links and typed paths load
// local files only.
class HelpWindow : public QMainWindow {
    Q_OBJECT

public:
    // `home` is loaded at once unless it is empty; `searchPath` is the
    // folder the browser looks in for relative names; `name` the object name.
    HelpWindow(MWHelpMenu& helpMenu, const HelpViewerFiles& files, const QUrl& home, const QString& searchPath,
               const QString& name);

    QTextBrowser* Browser() const { return browser_; }
    QComboBox* PathList() const { return pathList_; }
    QMenu* HistoryMenu() const { return historyMenu_; }
    QMenu* BookmarksMenu() const { return bookmarksMenu_; }

public slots:
    // After every change of the page shown: the caption, the path list and History.
    void textChanged(const QUrl& source);
    void about();
    void openFile();
    void newWindow();
    void pathSelected(const QString& text);
    void addBookmark();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateBrowser(const QStringList& searchPaths);
    void CreateMenus(const QStringList& history, const QStringList& bookmarks);
    QMenu* CreateFileMenu();
    QMenu* CreateGoMenu();
    void CreateToolBar();
    void FollowLink(const QUrl& link);
    void Load(const QString& page);
    void AddHistoryItem(const QString& page);
    void AddBookmarkItem(const QString& menuText, const QString& page);
    QAction* AddPageItem(QMenu* menu, const QString& menuText, const QString& page);
    void WriteFiles() const;

    QPointer<MWHelpMenu> helpMenu_;
    HelpViewerFiles files_;
    QTextBrowser* browser_ = nullptr;
    QComboBox* pathList_ = nullptr;
    QAction* backwardAction_ = nullptr;
    QAction* forwardAction_ = nullptr;
    QAction* homeAction_ = nullptr;
    QMenu* historyMenu_ = nullptr;
    QMenu* bookmarksMenu_ = nullptr;
    // The pages behind the History and Bookmarks items, in the order the
    // items were added.
    QList<QAction*> historyItems_;
    QList<QAction*> bookmarkItems_;
};
