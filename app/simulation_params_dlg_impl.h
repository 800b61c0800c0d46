#pragma once

#include "app/run_dialog.h"
#include "app/simulation_parameters_dlg.h"

class TSMainWindow;

// The run dialog (object name "run dlg", modal): proposes the run name and
// the working directory, and on Run stores both in the run-data parameters
// and starts the run. The start checks them: the run name is a single
// directory name and the working directory exists.
class SimulationParamsDlgImpl : public SimulationParametersDlg, public RunDialog {
    Q_OBJECT

public:
    explicit SimulationParamsDlgImpl(TSMainWindow& mainWindow);

    void ShowDialog() override;

public slots:
    void OnRunButton() override;
    void OnHelpButton() override;
    void OnBrowseButton() override;

private:
    TSMainWindow& mainWindow_;
};
