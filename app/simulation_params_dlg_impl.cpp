#include "app/simulation_params_dlg_impl.h"

#include "app/main_window.h"
#include "app/preferences_dialog_impl.h"
#include "app/simulation_menu.h"
#include "workspace/workspace_data.h"

#include <QIcon>
#include <QLineEdit>

SimulationParamsDlgImpl::SimulationParamsDlgImpl(TSMainWindow& mainWindow)
    : SimulationParametersDlg(&mainWindow, QStringLiteral("run dlg"), true), mainWindow_(mainWindow)
{
    setWindowIcon(QIcon(mainWindow.GetApplicationIcon()));
}

void SimulationParamsDlgImpl::ShowDialog()
{
    const PreferencesDialogImpl& preferences = mainWindow_.GetPreferencesDialog();
    m_runNameEditBox->setText(mainWindow_.Workspace().current().runTimes.runName);
    m_workingDirEditBox->setText(preferences.UseDefaultRunDirectory() != 0 ? mainWindow_.GetWorkspaceDir()
                                                                           : preferences.GetUserRunDirectory());
    exec();
}

void SimulationParamsDlgImpl::OnRunButton()
{
    TVNRunParams& runData = mainWindow_.Workspace().current().runTimes;
    runData.SetRunName(m_runNameEditBox->text().trimmed());
    runData.SetRunDirectory(m_workingDirEditBox->text().trimmed());
    accept();
    mainWindow_.SimulationMenu().StartSimulation();
}

void SimulationParamsDlgImpl::OnHelpButton()
{
    mainWindow_.ShowHelpPage(QStringLiteral("running_sims/run_simulation.html"));
}

void SimulationParamsDlgImpl::OnBrowseButton()
{
    const QString directory =
        mainWindow_.ChooseDirectory(QStringLiteral("Choose Working Directory"), m_workingDirEditBox->text());
    if (!directory.isEmpty())
        m_workingDirEditBox->setText(directory);
}
