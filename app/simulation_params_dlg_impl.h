#pragma once

#include "app/run_dialog.h"
#include "app/simulation_parameters_dlg.h"

class TSMainWindow;

// The run dialog (object name "run dlg", modal): proposes the run name and
// the working directory, and on Run checks both, creates a missing working
// directory (one level), stores them in the run-data parameters and starts
// the run. A failed check keeps the dialog open and changes nothing.
//
// The run name is taken without surrounding blanks and must be a single
// directory name. A relative working directory lies in the workspace
// directory, or without one in the directory the application started in.
class SimulationParamsDlgImpl : public SimulationParametersDlg, public RunDialog {
    Q_OBJECT

public:
    explicit SimulationParamsDlgImpl(TSMainWindow& mainWindow);

    void ShowDialog() override;
    // Fills the edits with the proposed run name and working directory.
    void LoadProposal();

public slots:
    void OnRunButton() override;
    void OnHelpButton() override;
    void OnBrowseButton() override;

private:
    // The working directory absolute, created when missing; empty after a
    // warning when it cannot be made.
    QString MakeWorkingDirectory(const QString& entry) const;

    TSMainWindow& mainWindow_;
    QString workingDir_;  // as proposed: where Browse starts
};
