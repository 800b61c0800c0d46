#pragma once

#include "app/command_line.h"
#include "app/run_control_host.h"
#include "app/shell_parts.h"
#include "setup/main_window_services.h"

#include <QMainWindow>
#include <QMargins>
#include <QPixmap>
#include <QString>

#include <memory>
#include <vector>

class EngineQueries;
class HydrocodeFileData;
class MWHelpMenu;
class MainWindowPrimaryWidgetImpl;
class MWDisplayMenu;
class MWEditMenu;
class MWFileMenu;
class MWSimulationMenu;
class MWViewMenu;
class PeriodicTableSelectorImpl;
class PreferencesDialogImpl;
class ProgressController;
class QCloseEvent;
class RunDialog;
class RunEngine;
struct RunStartRead;
class TableCopyBuffer;
class WorkspaceData;

// The application's main window and the owner of what the user works with:
// the workspace, the simulation file's header, the progress controller, the
// menus, the page host with the set-up pages, the dialogs and the display
// windows. Interactively it shows the page host; in batch mode it is never
// shown: its constructor takes the workspace, run name and output directory
// from the command line and starts the run, and the process ends through
// ExitProgram when the run has ended or as soon as its start fails.
class TSMainWindow : public QMainWindow, public RunControlHost, public MainWindowServices {
    Q_OBJECT

public:
    explicit TSMainWindow(const CommandLineOptions& options, ShellParts parts = DefaultShellParts());
    ~TSMainWindow() override;

    // Ends the process at once with `status` (0 when every step completed).
    [[noreturn]] static void ExitProgram(int status = 0);

    // A new workspace without name and its companions, all flags lowered. File > New
    // runs it again, followed by UpdateCaption and InitGui, and only while
    // no run is active: it replaces the progress controller.
    void InitData();
    // The interactive window: pages, dialogs and display windows made anew,
    // the window shown, the preferences file read again.
    void InitGui();
    // "DIDEVOD", or "DIDEVOD:  " and the workspace name.
    void UpdateCaption();

    bool IsBatch() const override { return batch_; }
    bool Overwrite() const { return overwrite_; }
    QString GetApplicationDir() const override { return applicationDir_; }
    QString GetWorkspaceDir() const override { return workspaceDir_; }
    QString GetDidevodDir() const override;
    QString GetWorkspaceName() const { return workspaceName_; }
    void SetWorkspaceDir(const QString& dir);
    void SetWorkspaceName(const QString& name);
    QString RunStartDirectory() const override { return runStartDirectory_; }
    // The current directory when the window was made: relative paths without
    // a workspace directory resolve against it, never against a run's.
    QString ProcessStartDirectory() const { return processStartDirectory_; }
    void SetRunStartDirectory(const QString& dir) { runStartDirectory_ = dir; }
    void ShowStatusMessage(const QString& text) override;
    void EndBatch(int status) override { ExitProgram(status); }
    // A batch run asked to stop (a termination signal): aborted as Abort All
    // aborts it, so that the process ends with status 3; a run that has not
    // ended 20 s later ends with the process, with the same status.
    void StopBatchRun();
    // The program asked to end by a termination request (a desktop
    // session's logout, a queue's time limit, Ctrl-C in its terminal),
    // whatever the window shows. Nobody is there to answer a question: the
    // workspace's edits, those still in the page shown included, are
    // neither asked about nor saved (standard output says so), and a
    // question open (a save question, the offer of the viewer, a message)
    // is closed, with its escape answer, as the program ends. A run is
    // aborted as Abort All aborts it and the program ends, with status 3 as
    // a batch run ends then, once the run has stopped; a run that has not
    // stopped 20 s later ends with the process. Without a run the program
    // ends at once, with status 0.
    void EndOnTerminationRequest();
    ImagePlaneDisplay* MakeImagePlaneDisplay(QWidget* frame) override { return parts_.makeImagePlaneDisplay(frame); }

    WorkspaceData& Workspace() override { return *workspace_; }
    PageHost& GetPageHost() override;
    SetupPage* GetPage(SetupPageId page) override;
    SetupPreferences& GetPreferences() override;
    PeriodicTableSelectorImpl& GetPeriodicTableSelector() override { return *periodicTableSelector_; }
    TableCopyBuffer& GetTableCopyBuffer() override { return *tableCopyBuffer_; }
    QDialog* GetMathParserDefsDlg() override;
    TablePlotterFactory* GetTablePlotterFactory() override { return parts_.tablePlotterFactory.get(); }
    QString GetProductName() const override { return productName_; }
    // The application's version text, such as "6.2.2Beta".
    QString GetProductVersion() const;
    const QPixmap& GetApplicationIcon() const override { return applicationIcon_; }
    bool IsOpenGLAvailable() const override { return openGLAvailable_; }

    int ReadHydroFile(bool useReadSet) override;
    bool IsHydroFileRead() const override { return hydroFileRead_; }
    HydrocodeFileData& GetHydroFileData() override { return *hydroFileData_; }
    EngineQueries& GetEngineQueries() override { return *guardedQueries_; }
    void ClearHydroFileRead() override { hydroFileRead_ = false; }
    void CloseHydroFile() override;
    void SetSingleCellMode() override;
    void SetHydroFileMode() override;
    // Whether a value that the workspace file holds differs from the
    // workspace as made new, opened or last saved. Edits that the page
    // shown has not stored yet (a field still being typed in) are not in
    // it: every way out asks MWFileMenu::HoldsUnsavedEdits, which stores the
    // page first.
    bool IsWorkspaceModified() const;
    // MWFileMenu::HoldsUnsavedEdits for a way out that nobody answers (a
    // termination request): what the page's checks would ask is answered
    // unseen.
    bool HoldsUnsavedEditsUnattended();
    // Takes the workspace as it is now for the one saved.
    void KeepWorkspaceAsSaved();
    bool IsRunActive() const override;
    void ShowHelpPage(const QString& page) override;
    QString ChooseOpenFile(const QString& caption, const QString& startDirectory, const QString& filter) override;
    QString ChooseSaveFile(const QString& caption, const QString& startDirectory, const QString& filter) override;
    QString ChooseDirectory(const QString& caption, const QString& startDirectory) override;
    QColor ChooseColor(const QColor& initial, QWidget* parent) override;
    LosView3D* GetCurrentLosView3D() override;
    int RunModalDialog(QDialog& dialog) override;
    bool AskInformationYesNo(const QString& caption, const QString& text) override;
    bool StartDetached(const QString& program, const QStringList& arguments) override;

    // The page host; null in batch mode.
    MainWindowPrimaryWidgetImpl* PrimaryWidget() const { return pageHost_; }
    PreferencesDialogImpl& GetPreferencesDialog() { return *preferences_; }
    RunDialog& GetRunDialog() { return *runDialog_; }
    MWFileMenu& FileMenu() { return *fileMenu_; }
    MWSimulationMenu& SimulationMenu() { return *simulationMenu_; }
    MWHelpMenu& HelpMenu() { return *helpMenu_; }
    ProgressController& Progress() { return *progressController_; }
    // The display window of that object name, or null.
    QWidget* FindDisplayWindow(const QString& objectName) const;

public slots:
    void HideDisplayWindows() override;
    void OpenWorkspace();
    void SaveWorkspace();

protected:
    // The window never goes away by itself: it leaves as File > Exit does.
    void closeEvent(QCloseEvent* event) override;
    // Once the window manager has framed the window it is placed, frame
    // included, within the free area of its screen: at the first move that
    // finds the frame, or when the frame is seen, for a manager that frames
    // the window where it stands and so sends no move.
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Aborts the run as Abort All does, and ends the process with status 3
    // if the run has not ended 20 s later (the request's last guard,
    // plot/termination_watchdog.h).
    void AbortRunOnTermination();
    // Leaves every event loop with `status` and writes the preferences
    // file, asking nothing.
    void EndWithoutAsking(int status);
    // The usual place and size, within the free area of the window's screen
    // given the frame: the one the platform reports, none before it is shown.
    void PlaceWithinScreen();
    // Places the window within the screen, frame included, when the frame
    // differs from the one it was last placed for: a move is also the
    // manager's answer to a geometry, after which the frame is measured
    // afresh. A move the user makes keeps the frame, and the window stays.
    void PlaceForFrame();
    void CreatePages();
    // The scroll area that holds the page host, for the central box.
    static QWidget* CreatePageHostScrollArea(QWidget* pageHost);
    // The scroll area that fills the page frame; the widget inside it, which
    // holds the pages.
    static QWidget* CreatePageScrollArea(QWidget* pageFrame);
    // The box captioned with the product name that says the preferences file
    // was not taken in full.
    void ShowPreferencesReadError() const;
    void CreateDialogs();
    // The preferences live as long as the window; made once, before the
    // preferences file is first read.
    void CreatePreferences();
    void CreateMenus();
    void CreateToolBar();
    void RunBatch(const CommandLineOptions& options);
    void SetSimulationKind(int kind);
    // The file's information and mesh, in a window off its thread and
    // stopped when asked: for a run's start (run_start_read.h), where in a
    // batch run a termination request during the read ends the process, or
    // for a page, a dialog or a display window (window_hydro_file_read.h).
    RunStartRead ReadHydroFileData(const QString& fileName, int fileFormatId, bool forRunStart);

    const QString productName_ = QStringLiteral("DIDEVOD");
    ShellParts parts_;
    QPixmap applicationIcon_;
    QString applicationDir_;
    bool openGLAvailable_ = false;
    bool batch_;
    bool overwrite_ = false;
    // The frame the window was last placed for; whether its frame is watched.
    QMargins placedForFrame_;
    bool frameWatched_ = false;
    bool hydroFileRead_ = false;
    QString workspaceDir_;
    QString workspaceName_;
    QString runStartDirectory_;
    QString processStartDirectory_;
    std::unique_ptr<WorkspaceData> workspace_;
    std::unique_ptr<EngineQueries> engineQueries_;
    std::unique_ptr<EngineQueries> guardedQueries_;
    std::unique_ptr<HydrocodeFileData> hydroFileData_;
    std::unique_ptr<TableCopyBuffer> tableCopyBuffer_;
    std::unique_ptr<RunEngine> engine_;
    std::unique_ptr<ProgressController> progressController_;
    std::unique_ptr<MWFileMenu> fileMenu_;
    std::unique_ptr<MWEditMenu> editMenu_;
    std::unique_ptr<MWViewMenu> viewMenu_;
    std::unique_ptr<MWSimulationMenu> simulationMenu_;
    std::unique_ptr<MWDisplayMenu> displayMenu_;
    MainWindowPrimaryWidgetImpl* pageHost_ = nullptr;  // scrolled within the central box
    std::unique_ptr<PreferencesDialogImpl> preferences_;
    std::unique_ptr<RunDialog> runDialog_;
    std::unique_ptr<PeriodicTableSelectorImpl> periodicTableSelector_;
    std::vector<std::unique_ptr<QWidget>> displayWindows_;
    std::unique_ptr<QDialog> mathParserDefsDlg_;
    // Declared last so that it goes first: the help viewers it closes still
    // reach the whole window while they write their files.
    std::unique_ptr<MWHelpMenu> helpMenu_;
};
