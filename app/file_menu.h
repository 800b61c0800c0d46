#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;
class TSMainWindow;

constexpr int kMaxRecentWorkspaces = 10;

// Puts `path` at the front of the recent-workspace list. A path already in
// the list moves to the front; a full list of `kMaxRecentWorkspaces` first
// loses its oldest entry, so it never grows beyond that here.
void AddRecentWorkspace(QStringList& recentWorkspaces, const QString& path);

// The File menu: a new workspace, opening one (also from the list of recent
// workspaces), saving it, saving it under a new name, and leaving the
// application. Before a modified workspace is lost the user is asked whether
// to save it; New, Open, the recent items and Exit are refused while a run
// is active. The recent list lives here; the preferences file keeps it.
class MWFileMenu : public QObject {
public:
    // Inserts the menu "&File" into the menu bar.
    MWFileMenu(TSMainWindow& mainWindow, QMenuBar* menuBar);

    void NewWorkspace();
    void OpenWorkspace();
    // Opens the recent workspace at `position` (0 the most recent).
    void GetWorkspaceToOpen(int position);
    // Leaves the event loop, unless a run is active or the user keeps the
    // workspace; the preferences file is written first.
    void ExitApp();

    // 0 when opened; 11 for a workspace of the old style; otherwise the
    // reader's code. Every failure has been reported and leaves the open
    // workspace as it was.
    int LoadWorkspace(const QString& path);
    // 0 when written; otherwise the errors of the page shown, or 1 when the
    // user did not name a file, refused to overwrite one or it could not be
    // written.
    int SaveWorkspaceFile();
    int SaveWorkspaceFileAs();
    // 0 Yes (save), 1 No, 2 Cancel.
    int AskSaveWorkspace();
    // Stores the page shown, as leaving it for another page does, and tells
    // whether the workspace then differs from the one made new, opened or
    // last saved. A page that cannot be stored holds edits the workspace
    // lacks: that counts as a difference.
    bool HoldsUnsavedEdits();

    QStringList& RecentWorkspaces() { return recentWorkspaces_; }

private:
    enum class Leave { Stop, WithoutSaving, AfterSaving };

    // Lists the recent workspaces in the submenu as it opens.
    void AboutToShow();
    bool RefuseWhileRunActive() const;
    // Asks about saving a workspace that holds unsaved edits and saves it
    // when told to.
    Leave SaveBeforeLeaving();
    void ChooseAndLoadWorkspace();
    // The save chooser, the overwrite question and the write.
    int ChooseAndWriteWorkspace();
    // Writes the current parameter set to `path`; a written workspace is
    // no longer modified.
    int WriteWorkspace(const QString& path);
    int StoreShownPage() const;

    TSMainWindow& mainWindow_;
    QMenu* recentMenu_;
    QStringList recentWorkspaces_;
};
