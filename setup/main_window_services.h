#pragma once

// What the set-up pages, their dialogs and their tables use of the main
// window. The application's main window implements it; page tests implement
// it with a real workspace.

#include "setup/page_navigation.h"

#include <QColor>
#include <QString>
#include <QStringList>

class EngineQueries;
class HydrocodeFileData;
class LosView3D;
class PageHost;
class PeriodicTableSelectorImpl;
class QDialog;
class QPixmap;
class SetupPage;
class SetupPreferences;
class TableCopyBuffer;
class TablePlotterFactory;
class QWidget;
class WorkspaceData;

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The open workspace; pages edit its current parameter set.
    virtual WorkspaceData& Workspace() = 0;
    virtual PageHost& GetPageHost() = 0;
    virtual SetupPage* GetPage(SetupPageId page) = 0;
    virtual SetupPreferences& GetPreferences() = 0;
    virtual PeriodicTableSelectorImpl& GetPeriodicTableSelector() = 0;
    virtual TableCopyBuffer& GetTableCopyBuffer() = 0;
    // The expression-function help dialog, made on first use; null while the
    // application has none.
    virtual QDialog* GetMathParserDefsDlg() = 0;
    // Makes the plot windows of the tables; null while the application has none.
    virtual TablePlotterFactory* GetTablePlotterFactory() = 0;

    virtual QString GetProductName() const = 0;
    virtual const QPixmap& GetApplicationIcon() const = 0;
    virtual bool IsOpenGLAvailable() const = 0;
    // The directory of the workspace file; empty until it was saved or opened.
    virtual QString GetWorkspaceDir() const = 0;
    // The root of the manual: $VUV_DIDEVOD_DIR ending in a separator.
    virtual QString GetDidevodDir() const = 0;

    // Reads the header of the simulation file of the current set (or of the
    // read set) once per workspace: 0 when nothing had to be read or the
    // read succeeded, else a code after a warning, or 1 without one when
    // the read was stopped (its dialog's Cancel, the program ending). The
    // read runs off the window's thread, whose events go on meanwhile, the
    // user's input held back. A successful read refreshes the page shown,
    // which may enter the calling page again.
    virtual int ReadHydroFile(bool useReadSet) = 0;
    virtual bool IsHydroFileRead() const = 0;
    // What the simulation file holds, as read last.
    virtual HydrocodeFileData& GetHydroFileData() = 0;
    // The engine's readers and geometry; refused while a run uses the engine.
    virtual EngineQueries& GetEngineQueries() = 0;
    // The next page that needs the simulation file reads it again.
    virtual void ClearHydroFileRead() = 0;
    virtual void CloseHydroFile() = 0;
    virtual void SetSingleCellMode() = 0;
    virtual void SetHydroFileMode() = 0;
    virtual void HideDisplayWindows() = 0;

    // True from the start of a run until its end has been handled.
    virtual bool IsRunActive() const = 0;

    // Shows a page of the manual, given by its path below the manual's HTML directory.
    virtual void ShowHelpPage(const QString& page) = 0;

    // The file or directory the user chooses; empty when the user cancels.
    // The save chooser never asks about an existing file: its caller does.
    virtual QString ChooseOpenFile(const QString& caption, const QString& startDirectory, const QString& filter) = 0;
    virtual QString ChooseSaveFile(const QString& caption, const QString& startDirectory, const QString& filter) = 0;
    virtual QString ChooseDirectory(const QString& caption, const QString& startDirectory) = 0;
    // The colour the user chooses, starting from `initial`; invalid when the user cancels.
    virtual QColor ChooseColor(const QColor& initial, QWidget* parent) = 0;

    // The 3-D view that the line-of-sight window shows at present; null while
    // there is no such window.
    virtual LosView3D* GetCurrentLosView3D() = 0;

    // Runs the dialog modally: QDialog::Accepted or QDialog::Rejected.
    virtual int RunModalDialog(QDialog& dialog) = 0;
    // A Yes/No question with the information icon and Yes as the default;
    // true for Yes. Without a window the answer is No.
    virtual bool AskInformationYesNo(const QString& caption, const QString& text) = 0;
    // Starts a program with an argument list, without a shell, and does not
    // wait for it; false when it could not be started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};
