#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class HelpWindow;
class QMenuBar;
class QString;
class QUrl;
class TSMainWindow;
struct HelpViewerFiles;

// The Help menu: "&Manual" (F1) shows the manual's first page through the
// main window's ShowHelpPage, "&About..." the About box. It also opens the
// built-in help viewers and closes those still open when it goes, so that
// each writes its history and bookmarks.
class MWHelpMenu : public QObject {
public:
    // Inserts the menu "&Help" into the menu bar; `today` gives the date
    // whose year ends the About box's copyright notice.
    MWHelpMenu(TSMainWindow& mainWindow, QMenuBar* menuBar, std::function<QDate()> today);
    ~MWHelpMenu() override;

    void ShowGettingStarted();
    // A new modal About box with the main window as its parent, deleted when it closes.
    void ShowAboutBox();
    // A new viewer named "help viewer" on `home` (nothing loaded when it is
    // empty), keeping its files in the home directory: none without one.
    HelpWindow* ShowHelpWindow(const QUrl& home);
    // A further viewer, shown, with the application's icon.
    HelpWindow* OpenHelpWindow(const HelpViewerFiles& files, const QUrl& home, const QString& searchPath,
                               const QString& name);

private:
    TSMainWindow& mainWindow_;
    std::function<QDate()> today_;
    std::vector<QPointer<HelpWindow>> viewers_;
};
