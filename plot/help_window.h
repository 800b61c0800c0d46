#pragma once

// The plotting library's own viewer of its HTML help: a browser with back,
// forward and home navigation, a combo of visited pages, and History and
// Bookmarks menus kept in ".history" and ".bookmarks" in the current
// directory. Each window reads both files when it opens and writes them
// when it is destroyed, so the last window closed decides their contents.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QPrinter;
class QTextBrowser;
class QToolButton;

class VHelpWindow : public QMainWindow {
    Q_OBJECT

public:
    // Sets up a printer, or answers null when the user cancels. Default:
    // a screen-resolution, full-page printer through the print dialog.
    using PrinterSetup = std::function<std::unique_ptr<QPrinter>(QWidget* parent)>;

    VHelpWindow(const QString& home, const QString& path, QWidget* parent, const char* name);
    ~VHelpWindow() override;

    static void SetPrinterSetup(PrinterSetup setup);

    static QString HistoryFilePath();
    static QString BookmarkFilePath();

    QTextBrowser* Browser() const { return browser_; }

private slots:
    void setBackwardAvailable(bool available);
    void setForwardAvailable(bool available);
    void textChanged();
    void about();
    void aboutQt();
    void openFile();
    void newWindow();
    void print();
    void pathSelected(const QString& path);
    void histChosen(int id);
    void bookmChosen(int id);
    void addBookmark();

private:
    void ReadListFiles();
    void WriteListFiles() const;
    void CreateBrowser(const QString& home, const QString& path);
    void CreateMenus();
    void CreateToolBar();
    void AddHistoryItem(const QString& page);
    void AddBookmarkItem(const QString& caption, const QString& page);
    QString Context() const;
    void ShowPage(const QString& page);

    QTextBrowser* browser_ = nullptr;
    QComboBox* pathCombo_ = nullptr;
    QMenu* historyMenu_ = nullptr;
    QMenu* bookmarkMenu_ = nullptr;
    QAction* backwardAction_ = nullptr;
    QAction* forwardAction_ = nullptr;
    QUrl shownSource_;
    QStringList history_;
    QStringList bookmarks_;
    // Menu items have no ids of their own: they are numbered from a
    // counter, so ascending ids are the order in which items were added.
    std::map<int, QString> historyMap_;
    std::map<int, QString> bookmarkMap_;
    int nextItemId_ = 1;
};
