#pragma once

// What a set-up page test needs: the main window as a double that holds a
// real workspace and records what the page asks of it, the page host that
// records its slots, a simulation-file read scripted by the test, the
// user's messages captured as the application shows them, scripted file
// dialogs, and the show-and-store comparison of a component. Pages are
// driven as the user drives them (tests/setup/page_input.h).

#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "setup/page_host.h"
#include "setup/periodic_table_selector_impl.h"
#include "setup/setup_page.h"
#include "setup/setup_page_set.h"
#include "setup/setup_preferences.h"
#include "setup/table_copy_buffer.h"
#include "tests/app/scripted_colors.h"
#include "tests/app/test_application.h"
#include "tests/setup/page_input.h"
#include "tests/setup/recording_engine_queries.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QDialog>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace didevod::test {

// What the pages tell the user, stripped of leading and trailing white space
// as the application's message helpers show it. Questions are answered from
// the script; one the script does not expect fails the test and answers No.
// Registered for its lifetime in place of the sink before it.
class PageMessages : public WorkspaceMessageSink {
public:
    PageMessages() : previous_(workspace_messages::Sink()) { workspace_messages::SetSink(this); }
    ~PageMessages() override { workspace_messages::SetSink(previous_); }
    PageMessages(const PageMessages&) = delete;
    PageMessages& operator=(const PageMessages&) = delete;

    void WillAnswer(bool yes) { answers_.push_back(yes); }
    bool ScriptUsedUp() const { return answers_.empty(); }

    void ShowWarning(const QString& text, const QString&) override { texts << text.trimmed(); }
    void ShowInformation(const QString& text, bool) override { texts << text.trimmed(); }
    void ShowFatalError(const QString& text) override { ADD_FAILURE() << "fatal error: " << text.toStdString(); }
    int AskContinueOrCancel(const QString& text) override { return AskWarningYesNo(text) ? 0 : 1; }
    bool AskWarningYesNo(const QString& text) override
    {
        texts << text.trimmed();
        questions << text.trimmed();
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    }
    void ShowStatusText(const QString&, int) override {}
    QString BrowseForMissingFile(const QString&, const QString&, int) override { return {}; }

    // Warnings and questions in the order shown.
    QStringList texts;
    QStringList questions;

private:
    WorkspaceMessageSink* previous_;
    std::deque<bool> answers_;
};

// The host as the pages' Back and Next buttons see it: each slot adds its
// name to the main window's call log. The current page is set by the test
// (ShowAsHost does it as the host does before it shows a page).
class RecordingPageHost : public PageHost {
public:
    explicit RecordingPageHost(std::vector<std::string>& calls) : calls_(calls) {}

    SetupPage* CurrentPage() const override { return current; }

    void OnGeometryBtn() override { calls_.push_back("OnGeometryBtn"); }
    void OnRunSimulationBtn() override { calls_.push_back("OnRunSimulationBtn"); }
    void OnSimTypeBtn() override { calls_.push_back("OnSimTypeBtn"); }
    void OnPlasmaParamsBtn() override { calls_.push_back("OnPlasmaParamsBtn"); }
    void OnMaterialsBtn() override { calls_.push_back("OnMaterialsBtn"); }
    void OnAtomicDataBtn() override { calls_.push_back("OnAtomicDataBtn"); }
    void OnKineticsModelBtn() override { calls_.push_back("OnKineticsModelBtn"); }
    void OnExtRadSourceBtn() override { calls_.push_back("OnExtRadSourceBtn"); }
    void OnBacklighterBtn() override { calls_.push_back("OnBacklighterBtn"); }
    void OnDetectorBtn() override { calls_.push_back("OnDetectorBtn"); }
    void OnSpectralGridBtn() override { calls_.push_back("OnSpectralGridBtn"); }
    void OnSimulationTimesBtn() override { calls_.push_back("OnSimulationTimesBtn"); }

    SetupPage* current = nullptr;

private:
    std::vector<std::string>& calls_;
};

// The user's directory settings as the test sets them.
class FakePreferences : public SetupPreferences {
public:
    int UseDefaultWorkspaceDirectory() const override { return useDefaultWorkspaceDir; }
    QString GetLastAccessedDirectory() const override { return lastAccessedDir; }
    QString GetUserWorkspaceDirectory() const override { return userWorkspaceDir; }
    void SetLastAccessedDirectory(const QString& directory) override { lastAccessedDir = directory; }
    int UseUserRuroredizDirectory() const override { return useUserRuroredizDir; }
    QString GetUserRuroredizDirectory() const override { return userRuroredizDir; }

    int useDefaultWorkspaceDir = 1;
    QString lastAccessedDir = QStringLiteral("/last/accessed");
    QString userWorkspaceDir = QStringLiteral("/user/workspaces");
    int useUserRuroredizDir = 0;
    QString userRuroredizDir;
};

// Makes the test application before anything of a widget is made.
struct WithTestApplication {
    WithTestApplication() { TestApplication(); }
};

// The simulation file's description as the test fills it, with the PDB
// materials that no read of a real file gives.
class FakeHydroFileData : public HydrocodeFileData {
public:
    using HydrocodeFileData::HydrocodeFileData;
    std::vector<PdbMaterial> PdbMaterials() const override { return pdbMaterials; }

    std::vector<PdbMaterial> pdbMaterials;
};

// The main window of a page under test: a real workspace with the default
// parameter set, and a log of what the page asked of the window.
class FakeMainWindow : private WithTestApplication, public MainWindowServices {
public:
    static inline const QString kRunActiveText =
        QStringLiteral("A simulation is running. \nPlease wait for it to finish \nor abort it.");

    // The simulation-file read as the test scripts it.
    struct HydroFileScript {
        int result = 0;         // the reader's code: 0 read, else failed
        int numDimensions = 1;  // of a file read
        int reads = 0;          // reads of the file itself
        // The host's refresh after a successful read; by default the current
        // page is shown again, as the host does for most pages.
        std::function<void()> refresh;
    };

    struct ProcessStart {
        QString program;
        QStringList arguments;
    };

    struct ChooserCall {
        std::string kind;  // "open", "save" or "directory"
        QString caption;
        QString startDirectory;
        QString filter;
    };

    FakeMainWindow()
    {
        workspace.SetProductName(QStringLiteral("DIDEVOD"));
        workspace.current().SetDefaults();
    }

    // Every call the page made of the window, in order: the host's slots by
    // name, "SetSingleCellMode", "SetHydroFileMode", "HideDisplayWindows",
    // "CloseHydroFile", "ClearHydroFileRead", "ReadHydroFile" (each read of the
    // file itself) and "help " followed by the help path.
    std::vector<std::string> calls;

    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    WorkspaceRunParams& Params() { return workspace.current(); }

    void SetWorkspaceDir(const QString& dir)
    {
        workspaceDir = dir;
        workspace.current().SetWorkspaceDir(dir);
    }

    // The next file or directory dialog answers `path`; empty cancels it.
    void WillChoose(const QString& path) { choices_.push_back(path); }
    bool ChoicesUsedUp() const { return choices_.empty(); }

    // The next modal dialog runs `userActions` (the user's clicks, given the
    // dialog) in place of its event loop and ends with the result they leave;
    // a dialog the script does not expect fails the test and is rejected.
    void WillRunDialog(std::function<void(QDialog&)> userActions) { dialogScripts_.push_back(std::move(userActions)); }
    bool DialogsUsedUp() const { return dialogScripts_.empty(); }
    // The answer to the next information question.
    void WillAnswerInformation(bool yes) { informationAnswers_.push_back(yes); }

    // Shows the page as the host does: it becomes the current page first.
    int ShowAsHost(SetupPage& page)
    {
        host.current = &page;
        return page.ShowPage();
    }

    WorkspaceData& Workspace() override { return workspace; }
    PageHost& GetPageHost() override { return host; }
    SetupPage* GetPage(SetupPageId page) override { return pages.Page(page); }
    SetupPreferences& GetPreferences() override { return preferences; }
    PeriodicTableSelectorImpl& GetPeriodicTableSelector() override { return periodicTableSelector_; }
    TableCopyBuffer& GetTableCopyBuffer() override { return tableCopyBuffer_; }
    QDialog* GetMathParserDefsDlg() override { return nullptr; }
    TablePlotterFactory* GetTablePlotterFactory() override { return tablePlotterFactory; }
    QString GetProductName() const override { return QStringLiteral("DIDEVOD"); }
    const QPixmap& GetApplicationIcon() const override { return icon_; }
    bool IsOpenGLAvailable() const override { return openGLAvailable; }
    QString GetWorkspaceDir() const override { return workspaceDir; }
    QString GetDidevodDir() const override { return QStringLiteral("/didevod/"); }

    // As the application's read: nothing for a single cell or a file read
    // already, a warning for an empty name, a refusal while a run is active,
    // then the scripted result; a successful read sets the dimensions and
    // the mark and refreshes the host.
    int ReadHydroFile(bool useReadSet) override
    {
        WorkspaceRunParams& params = useReadSet ? workspace.readBuffer() : workspace.current();
        const SimTypeRunParams& simType = params.simType;
        if (simType.hydroModelId == SimTypeRunParams::kSingleCell || hydroFileRead)
            return 0;
        if (simType.hydroFileName.isEmpty()) {
            workspace_messages::ShowWarning(QStringLiteral("No hydro file has been entered"));
            return 1;
        }
        if (simType.fileFormatId < SimTypeRunParams::kExodus || simType.fileFormatId > SimTypeRunParams::kLsp2)
            return 0;
        if (runActive) {
            workspace_messages::ShowWarning(kRunActiveText);
            return 1;
        }
        calls.push_back("ReadHydroFile");
        ++hydroFile.reads;
        if (hydroFile.result != 0) {
            workspace_messages::ShowWarning(QStringLiteral("Unable to read the hydro file \n") + simType.hydroFileName);
            return hydroFile.result;
        }
        workspace.current().geometry.SetNumDimensions(hydroFile.numDimensions);
        hydroFileRead = true;
        if (hydroFile.refresh)
            hydroFile.refresh();
        else if (host.current != nullptr)
            host.current->ShowPage();
        return 0;
    }

    bool IsHydroFileRead() const override { return hydroFileRead; }
    HydrocodeFileData& GetHydroFileData() override { return hydroFileData; }
    EngineQueries& GetEngineQueries() override { return engineQueries; }
    void ClearHydroFileRead() override
    {
        calls.push_back("ClearHydroFileRead");
        hydroFileRead = false;
    }
    void CloseHydroFile() override { calls.push_back("CloseHydroFile"); }

    // As the application's modes, without page buttons.
    void SetSingleCellMode() override
    {
        calls.push_back("SetSingleCellMode");
        WorkspaceRunParams& params = workspace.current();
        params.simType.hydroModelId = SimTypeRunParams::kSingleCell;
        params.detector.SetDefaults(&params);
        params.runTimes.ResetHydroTimeIndices();
    }
    void SetHydroFileMode() override
    {
        calls.push_back("SetHydroFileMode");
        workspace.current().simType.hydroModelId = SimTypeRunParams::kSimulationFile;
    }
    void HideDisplayWindows() override { calls.push_back("HideDisplayWindows"); }

    bool IsRunActive() const override { return runActive; }
    void ShowHelpPage(const QString& page) override { calls.push_back("help " + page.toStdString()); }

    QString ChooseOpenFile(const QString& caption, const QString& startDirectory, const QString& filter) override
    {
        return Choose({"open", caption, startDirectory, filter});
    }
    QString ChooseSaveFile(const QString& caption, const QString& startDirectory, const QString& filter) override
    {
        return Choose({"save", caption, startDirectory, filter});
    }
    QString ChooseDirectory(const QString& caption, const QString& startDirectory) override
    {
        return Choose({"directory", caption, startDirectory, QString()});
    }

    QColor ChooseColor(const QColor& initial, QWidget*) override { return colors.Answer(initial); }
    LosView3D* GetCurrentLosView3D() override { return losView3D; }
    int RunModalDialog(QDialog& dialog) override
    {
        dialog.setResult(QDialog::Rejected);
        if (dialogScripts_.empty()) {
            ADD_FAILURE() << "unexpected modal dialog: " << dialog.windowTitle().toStdString();
            return QDialog::Rejected;
        }
        const std::function<void(QDialog&)> userActions = std::move(dialogScripts_.front());
        dialogScripts_.pop_front();
        dialog.show();
        userActions(dialog);
        dialog.hide();
        return dialog.result();
    }

    bool AskInformationYesNo(const QString& caption, const QString& text) override
    {
        informationQuestions.push_back({caption, text});
        if (informationAnswers_.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool yes = informationAnswers_.front();
        informationAnswers_.pop_front();
        return yes;
    }

    // Records the start; with startProcesses set the program is really started.
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        processStarts.push_back({program, arguments});
        if (startProcesses)
            return QProcess::startDetached(program, arguments);
        return processStartResult;
    }

    WorkspaceData workspace;
    RecordingPageHost host{calls};
    FakePreferences preferences;
    SetupPageSet pages;
    HydroFileScript hydroFile;
    // The simulation file's description as the test fills it.
    RecordingEngineQueries engineQueries;
    FakeHydroFileData hydroFileData{engineQueries};
    std::vector<ChooserCall> choosers;
    ScriptedColors colors;
    LosView3D* losView3D = nullptr;     // the line-of-sight window's current view, as the test sets it
    TablePlotterFactory* tablePlotterFactory = nullptr;  // as the test registers one
    bool openGLAvailable = false;
    // Information questions asked, as (caption, text).
    std::vector<std::pair<QString, QString>> informationQuestions;
    std::vector<ProcessStart> processStarts;
    bool startProcesses = false;
    bool processStartResult = true;
    bool hydroFileRead = false;
    bool runActive = false;
    QString workspaceDir;

private:
    QString Choose(ChooserCall call)
    {
        choosers.push_back(std::move(call));
        if (choices_.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << choosers.back().caption.toStdString();
            return {};
        }
        const QString path = choices_.front();
        choices_.pop_front();
        return path;
    }

    QPixmap icon_;
    PeriodicTableSelectorImpl periodicTableSelector_{nullptr, icon_};
    TableCopyBuffer tableCopyBuffer_;
    std::deque<QString> choices_;
    std::deque<std::function<void(QDialog&)>> dialogScripts_;
    std::deque<bool> informationAnswers_;
};

// The component as the workspace file writes it: equal texts, equal components.
inline std::string WrittenText(const RunParamsComponent& component)
{
    std::ostringstream out;
    component.Write(out, component.FormatId(), false);
    return out.str();
}

// Shows the page and stores it again at once, as a visit without edits
// does: the component must come back as it was.
inline void ExpectShowAndStoreKeep(FakeMainWindow& mainWindow, SetupPage& page,
                                   const RunParamsComponent& component, bool nextNeedsFile = false)
{
    const std::string before = WrittenText(component);
    ASSERT_EQ(mainWindow.ShowAsHost(page), 0);
    ASSERT_EQ(page.StorePageParams(nextNeedsFile), 0);
    EXPECT_EQ(WrittenText(component), before);
}

// Saves the current set as `path` and opens it again over a reset set, with
// the file's directory as the workspace directory.
inline void SaveAndReopen(FakeMainWindow& mainWindow, const QString& path)
{
    ASSERT_EQ(mainWindow.workspace.WriteWorkspace(path, false, false), 0);
    mainWindow.Params().SetDefaults();
    QFile file(path);
    ASSERT_EQ(mainWindow.workspace.ReadWorkspace(file, true), 0);
    mainWindow.SetWorkspaceDir(QFileInfo(path).absolutePath());
}

}  // namespace didevod::test
