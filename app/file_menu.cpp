/*
 * Carries out the File menu's commands on the main window's workspace. The commands that replace
 * or leave the workspace test for an active run first, then go through SaveBeforeLeaving, which
 * stores the shown page, asks and saves. Saving stores the shown page, then ends in WriteWorkspace
 * for a file already on disk or in ChooseAndWriteWorkspace for one still to be named. Loading and
 * saving return 0 for success, and the window's folder and name and the recent list change only
 * after the file operation has succeeded. KeepWorkspaceAsSaved then ends each of them, or is
 * followed only by updates of the window, so that later questions compare with the file.
 */
#include "app/file_menu.h"

#include "app/application_icons.h"
#include "app/main_window.h"
#include "app/main_window_primary_widget_impl.h"
#include "app/message_helpers.h"
#include "app/preferences_dialog_impl.h"
#include "app/run_active_warning.h"
#include "app/user_dialogs.h"
#include "app/workspace_file_read.h"
#include "workspace/workspace_data.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

const QString kWorkspaceFilter = QStringLiteral("Workspace (*.spw);;All files (*)");
const QString kChooserName = QStringLiteral("wksp filepath");

// A name without the extension ".spw" (or ".SPW") gets it.
QString WithWorkspaceExtension(const QString& name)
{
    if (name.endsWith(QStringLiteral(".spw")) || name.endsWith(QStringLiteral(".SPW")))
        return name;
    // The extension is appended and replaces nothing: "run.txt" becomes "run.txt.spw".
    return name + QStringLiteral(".spw");
}

bool AskOverwrite(const QString& name)
{
    MessageRequest question;
    question.icon = MessageIcon::Warning;
    question.caption = QStringLiteral("Overwrite existing file?");
    question.text = QStringLiteral("The file '") + name + QStringLiteral("' already exists.    \n\n") +
                    QStringLiteral("Would you like to overwrite it?");
    question.buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
    // Dismissing the question with Escape counts as "No" (index 1), so a file is overwritten only
    // on an explicit "Yes".
    question.escapeButton = 1;
    const bool overwrite = AskQuestion(question) == 0;
    QCoreApplication::processEvents();
    return overwrite;
}

// A menu item shows "&" as a mnemonic mark unless it is doubled.
QString MenuText(const QString& text)
{
    // The replacement works on a copy, so the stored path keeps its single "&": "/a&b.spw" is
    // shown through "/a&&b.spw".
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

void AddRecentWorkspace(QStringList& recentWorkspaces, const QString& path)
{
    if (recentWorkspaces.size() >= kMaxRecentWorkspaces)
        recentWorkspaces.removeLast();
    // The index is taken before the prepend, which moves the older entry one place on: found at 3,
    // it is removed at 4. Searching after the prepend would find the new entry at 0 instead.
    const qsizetype older = recentWorkspaces.indexOf(path);
    recentWorkspaces.prepend(path);
    if (older >= 0)
        recentWorkspaces.removeAt(older + 1);
}

MWFileMenu::MWFileMenu(TSMainWindow& mainWindow, QMenuBar* menuBar) : mainWindow_(mainWindow)
{
    QMenu* popup = menuBar->addMenu(QStringLiteral("&File"));
    popup->setObjectName(QStringLiteral("file menu"));
    popup->addAction(QStringLiteral("&New..."), QKeySequence(Qt::CTRL | Qt::Key_N), this,
                     &MWFileMenu::NewWorkspace);
    popup->addAction(OpenWorkspaceIcon(), QStringLiteral("&Open Workspace..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                     this, &MWFileMenu::OpenWorkspace);
    popup->addSeparator();
    popup->addAction(SaveWorkspaceIcon(), QStringLiteral("&Save Workspace..."), QKeySequence(Qt::CTRL | Qt::Key_S),
                     this, [this] { SaveWorkspaceFile(); });
    popup->addAction(QStringLiteral("Save &As..."), this, [this] { SaveWorkspaceFileAs(); });
    popup->addSeparator();
    recentMenu_ = popup->addMenu(QStringLiteral("Recent Wo&rkspaces"));
    recentMenu_->setObjectName(QStringLiteral("recent workspaces menu"));
    // The submenu is filled only when it opens, so code that changes recentWorkspaces_ need not
    // touch the menu.
    connect(recentMenu_, &QMenu::aboutToShow, this, &MWFileMenu::AboutToShow);
    popup->addSeparator();
    popup->addAction(QStringLiteral("E&xit"), this, &MWFileMenu::ExitApp);
}

// Rebuilds the whole list at each opening, because the items carry positions rather than paths and
// each AddRecentWorkspace can shift those positions.
void MWFileMenu::AboutToShow()
{
    recentMenu_->clear();
    for (int position = 0; position < recentWorkspaces_.size(); ++position) {
        recentMenu_->addAction(MenuText(recentWorkspaces_[position]), this,
                               [this, position] { GetWorkspaceToOpen(position); });
    }
}

// Shows the warning itself, so a caller only has to return on true. Callers test it before
// SaveBeforeLeaving: during a run the user is not asked about saving for a command that is refused
// anyway.
bool MWFileMenu::RefuseWhileRunActive() const
{
    if (!mainWindow_.IsRunActive())
        return false;
    ShowRunActiveWarning();
    return true;
}

// The answer is the index into the button list, which SaveBeforeLeaving switches on; a changed
// button order must change there too. Escape gives 2, "Cancel", so dismissing the question keeps
// the workspace.
int MWFileMenu::AskSaveWorkspace()
{
    MessageRequest question;
    question.icon = MessageIcon::Information;
    question.caption = mainWindow_.GetProductName();
    question.text = QStringLiteral("Save Workspace File ?");
    question.buttons = {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")};
    question.defaultButton = 0;
    question.escapeButton = 2;
    return AskQuestion(question);
}

bool MWFileMenu::HoldsUnsavedEdits()
{
    // The page is stored before the comparison, since input still in its fields is not yet part of
    // the workspace and IsWorkspaceModified would miss it. A positive result is a count of errors,
    // which settles the answer without comparing. Without a primary widget only the workspace is
    // compared.
    MainWindowPrimaryWidgetImpl* host = mainWindow_.PrimaryWidget();
    if (host != nullptr && host->StoreCurrentPageBeforeLeaving() > 0)
        return true;
    return mainWindow_.IsWorkspaceModified();
}

MWFileMenu::Leave MWFileMenu::SaveBeforeLeaving()
{
    if (!HoldsUnsavedEdits())
        return Leave::WithoutSaving;
    switch (AskSaveWorkspace()) {
    // A save that does not return 0 stops the command, and that includes a cancelled file chooser
    // or a refused overwrite, which return 1. Otherwise "Yes" could lose the edits it was meant to
    // keep.
    case 0: return SaveWorkspaceFile() == 0 ? Leave::AfterSaving : Leave::Stop;
    case 1: return Leave::WithoutSaving;
    default: return Leave::Stop;
    }
}

void MWFileMenu::NewWorkspace()
{
    if (RefuseWhileRunActive())
        return;
    mainWindow_.ClearHydroFileRead();
    mainWindow_.HideDisplayWindows();
    if (SaveBeforeLeaving() == Leave::Stop)
        return;
    // The new workspace reads the preferences file again: what this session
    // changed must be in it.
    mainWindow_.GetPreferencesDialog().WritePreferencesFile();
    mainWindow_.InitData();
    mainWindow_.UpdateCaption();
    mainWindow_.InitGui();
    mainWindow_.PrimaryWidget()->ShowSimTypePage();
}

void MWFileMenu::OpenWorkspace()
{
    if (RefuseWhileRunActive() || SaveBeforeLeaving() == Leave::Stop)
        return;
    mainWindow_.ClearHydroFileRead();
    mainWindow_.HideDisplayWindows();
    ChooseAndLoadWorkspace();
}

void MWFileMenu::ChooseAndLoadWorkspace()
{
    PreferencesDialogImpl& preferences = mainWindow_.GetPreferencesDialog();
    const ChooserRequest request{ChooserKind::OpenFile, QStringLiteral("Open Workspace File"),
                           preferences.UseDefaultWorkspaceDirectory() == 1 ? preferences.GetLastAccessedDirectory()
                                                                           : preferences.GetUserWorkspaceDirectory(),
                           kWorkspaceFilter, kChooserName};
    const QString path = CurrentUserDialogs().Choose(request);
    if (path.isEmpty())
        return;
    LoadWorkspace(path);
    // The folder is remembered whatever LoadWorkspace returned, so a later chooser can start there
    // even after a failed load.
    preferences.SetLastAccessedDirectory(QFileInfo(path).absolutePath());
}

void MWFileMenu::GetWorkspaceToOpen(int position)
{
    if (RefuseWhileRunActive() || SaveBeforeLeaving() == Leave::Stop)
        return;
    mainWindow_.ClearHydroFileRead();
    mainWindow_.HideDisplayWindows();
    const QString path = recentWorkspaces_.value(position);
    if (QFileInfo(path).isFile())
        LoadWorkspace(path);
    else
        ShowWarning(QStringLiteral("The workspace could not be found."));
}

// Reads the file before anything else is changed: a nonzero result returns at once, with the
// window's folder and name and the recent list as they were. KeepWorkspaceAsSaved comes last, so
// that the data directories applied after the read do not count as an edit of the user's.
int MWFileMenu::LoadWorkspace(const QString& path)
{
    QCoreApplication::processEvents();
    // Made absolute first, so that folder, name and recent entry do not depend on the current
    // directory: "runs/a.spw" opened from "/home" gives the folder "/home/runs" and the name
    // "a.spw".
    const QFileInfo file(QFileInfo(path).absoluteFilePath());
    if (const int result = ReadWorkspaceFile(mainWindow_.Workspace(), file.filePath(), true); result != 0)
        return result;
    mainWindow_.SetWorkspaceDir(file.absolutePath());
    mainWindow_.SetWorkspaceName(file.fileName());
    // The data directories in force are the preferences', whatever the file says.
    mainWindow_.GetPreferencesDialog().ApplyDataDirectories();
    if (MainWindowPrimaryWidgetImpl* host = mainWindow_.PrimaryWidget())
        host->ShowSimTypePage();
    AddRecentWorkspace(recentWorkspaces_, file.filePath());
    // Nothing of it has been changed yet, whatever happened to the workspace before.
    mainWindow_.KeepWorkspaceAsSaved();
    return 0;
}

// Returns the number of errors on the shown page, or 0 when there is no primary widget and so
// nothing to store. Both save commands call it first; without it the file would lack what was just
// typed.
int MWFileMenu::StoreShownPage() const
{
    MainWindowPrimaryWidgetImpl* host = mainWindow_.PrimaryWidget();
    return host != nullptr ? host->StoreCurrentPage(false, false) : 0;
}

int MWFileMenu::SaveWorkspaceFile()
{
    if (const int errors = StoreShownPage(); errors > 0)
        return errors;
    const QString name = mainWindow_.GetWorkspaceName();
    const QString path = mainWindow_.GetWorkspaceDir() + QLatin1Char('/') + name;
    // The empty name needs its own test: the path is then only the folder and a slash, which
    // exists as a directory and would be taken for the file to write. A named file that has since
    // vanished from disk goes to the chooser as well.
    if (name.isEmpty() || !QFileInfo::exists(path))
        return ChooseAndWriteWorkspace();
    return WriteWorkspace(path);
}

int MWFileMenu::WriteWorkspace(const QString& path)
{
    // A failed write returns before KeepWorkspaceAsSaved, so the workspace still counts as
    // modified and leaving it asks again.
    if (const int result = mainWindow_.Workspace().WriteWorkspace(path, false, false); result != 0)
        return result;
    // What is on disk is what the window holds: leaving asks nothing more.
    mainWindow_.KeepWorkspaceAsSaved();
    return 0;
}

int MWFileMenu::SaveWorkspaceFileAs()
{
    if (const int errors = StoreShownPage(); errors > 0)
        return errors;
    return ChooseAndWriteWorkspace();
}

// Returns 1 when the user cancels the chooser or refuses to overwrite, which callers treat like a
// failed write. Until SaveWorkspaceAs has succeeded, the window keeps its old folder and name.
int MWFileMenu::ChooseAndWriteWorkspace()
{
    const ChooserRequest request{ChooserKind::SaveFile, QStringLiteral("Save Workspace To File"),
                           mainWindow_.GetWorkspaceDir() + QLatin1Char('/') + mainWindow_.GetWorkspaceName(),
                           kWorkspaceFilter, kChooserName};
    const QString chosen = CurrentUserDialogs().Choose(request);
    if (chosen.isEmpty())
        return 1;
    // The extension is added before the test for an existing file, so the question concerns the
    // file really written: for "run" it looks for "run.spw".
    const QString name = WithWorkspaceExtension(chosen);
    if (QFileInfo::exists(name) && !AskOverwrite(name))
        return 1;
    const QFileInfo file(QFileInfo(name).absoluteFilePath());
    // In another folder the relative file names are renamed to name the
    // same files from there.
    if (const int result = mainWindow_.Workspace().SaveWorkspaceAs(file.filePath()); result != 0)
        return result;
    mainWindow_.KeepWorkspaceAsSaved();
    AddRecentWorkspace(recentWorkspaces_, file.filePath());
    // Compared before SetWorkspaceDir below; afterwards the two folders would be equal and the
    // page would not be reloaded.
    const bool folderChanged = file.absolutePath() != mainWindow_.GetWorkspaceDir();
    mainWindow_.SetWorkspaceDir(file.absolutePath());
    mainWindow_.SetWorkspaceName(file.fileName());
    // After a change of folder the shown page still holds the relative names from before the save,
    // so it is loaded again from the workspace.
    MainWindowPrimaryWidgetImpl* host = mainWindow_.PrimaryWidget();
    if (folderChanged && host != nullptr)
        host->ReloadCurrentPage();
    return 0;
}

void MWFileMenu::ExitApp()
{
    if (RefuseWhileRunActive())
        return;
    PreferencesDialogImpl& preferences = mainWindow_.GetPreferencesDialog();
    // Written before the question, so the preferences are on disk even if the user then chooses to
    // stay.
    preferences.WritePreferencesFile();
    const Leave leave = SaveBeforeLeaving();
    if (leave == Leave::Stop)
        return;
    if (leave == Leave::AfterSaving)
        preferences.WritePreferencesFile();  // a Save As adds to the recent list
    // Leaves the event loop without asking the windows to close again.
    QCoreApplication::exit(0);
}
