/*
 * Takes a run's name and working directory from the user and turns them into a started run.
 * ShowDialog refills both edits from the preferences and the current workspace each time, so text
 * typed at an earlier showing is not kept. OnRunButton tests the entries first and touches the
 * disk last, through MakeWorkingDirectory, so a refused name leaves no new directory behind. The
 * run-data parameters are written only after that has succeeded.
 */
#include "app/simulation_params_dlg_impl.h"

#include "app/main_window.h"
#include "app/message_helpers.h"
#include "app/preferences_dialog_impl.h"
#include "app/run_directory.h"
#include "app/simulation_menu.h"
#include "plot/blocking_calls.h"
#include "workspace/system_reason.h"
#include "workspace/workspace_data.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>

SimulationParamsDlgImpl::SimulationParamsDlgImpl(TSMainWindow& mainWindow)
    : SimulationParametersDlg(&mainWindow, QStringLiteral("run dlg"), true), mainWindow_(mainWindow)
{
    setWindowIcon(QIcon(mainWindow.GetApplicationIcon()));
}

void SimulationParamsDlgImpl::LoadProposal()
{
    const PreferencesDialogImpl& preferences = mainWindow_.GetPreferencesDialog();
    workingDir_ = preferences.UseDefaultRunDirectory() != 0 ? mainWindow_.GetWorkspaceDir()
                                                            : preferences.GetUserRunDirectory();
    m_workingDirEditBox->setText(workingDir_);
    m_runNameEditBox->setText(mainWindow_.Workspace().current().runTimes.runName);
    m_runNameEditBox->setFocus();
}

void SimulationParamsDlgImpl::ShowDialog()
{
    LoadProposal();
    RunPlotDialog(*this);
}

void SimulationParamsDlgImpl::OnRunButton()
{
    // No directory is made and no run starts once the program is asked to end.
    if (RejectedOnceAskedToEnd(*this))
        return;
    // During a run the current directory is the run's: nothing is made now.
    if (mainWindow_.IsRunActive()) {
        ShowWarning(SimulationAlreadyRunningText());
        return;
    }
    const QString runName = m_runNameEditBox->text().trimmed();
    const QString entry = m_workingDirEditBox->text().trimmed();
    if (runName.isEmpty()) {
        ShowWarning(QStringLiteral("No run name entered."));
        return;
    }
    if (entry.isEmpty()) {
        ShowWarning(QStringLiteral("No working directory entered."));
        return;
    }
    if (!IsValidRunName(runName)) {
        ShowWarning(InvalidRunNameMessage(runName));
        return;
    }
    const QString workingDir = MakeWorkingDirectory(entry);
    // MakeWorkingDirectory has already warned, so the dialog just stays open for another entry.
    if (workingDir.isEmpty())
        return;
    TVNRunParams& runData = mainWindow_.Workspace().current().runTimes;
    runData.SetRunName(runName);
    runData.SetRunDirectory(workingDir);
    // accept() hides the dialog but returns here, so the run is started from within this slot,
    // after its parameters are stored.
    accept();
    mainWindow_.SimulationMenu().StartSimulation();
}

QString SimulationParamsDlgImpl::MakeWorkingDirectory(const QString& entry) const
{
    const QString base = mainWindow_.GetWorkspaceDir().isEmpty() ? mainWindow_.ProcessStartDirectory()
                                                                 : mainWindow_.GetWorkspaceDir();
    // With base /home/ws, the entry "a/../runs" gives /home/ws/runs, while an absolute entry such
    // as /data/runs ignores the base.
    const QString path = QDir::cleanPath(QDir(base).absoluteFilePath(entry));
    // An existing directory is taken as it is, whatever it holds; a link to a directory counts as
    // one.
    if (QFileInfo(path).isDir())
        return path;
    const std::error_code failure = MakeDirectory(path);
    if (!failure)
        return path;
    ShowWarning(WithSystemReason(QStringLiteral("Unable to create directory ") + path, failure));
    return QString();
}

void SimulationParamsDlgImpl::OnHelpButton()
{
    mainWindow_.ShowHelpPage(QStringLiteral("running_sims/run_simulation.html"));
}

void SimulationParamsDlgImpl::OnBrowseButton()
{
    const QString directory = mainWindow_.ChooseDirectory(QStringLiteral("Choose Working Directory"), workingDir_);
    // An empty answer keeps the text typed so far. workingDir_ is not updated by a choice, so the
    // next Browse starts at the proposal again.
    if (!directory.isEmpty())
        m_workingDirEditBox->setText(directory);
}
