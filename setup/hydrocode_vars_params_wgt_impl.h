#pragma once

#include "setup/hydro_vars_params_wgt.h"
#include "setup/hydro_vars_working_copy.h"
#include "setup/setup_page.h"

#include <QString>
#include <QStringList>

class MainWindowServices;
struct EngineInputRecord;

// The EXODUS-II variables page: maps the simulation file's variables onto
// the temperature, the total density, the node positions and the material
// fractions, on a working copy of HydrocodeVarsRunParams that is stored when
// the page is left. It also fills the simulation-file part of the display
// windows' input records from the stored workspace.
class HydrocodeVarsParamsWgtImpl : public HydroVarsParamsWgt, public SetupPage {
    Q_OBJECT

public:
    HydrocodeVarsParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                               Qt::WindowFlags flags = {});

    // The page of the window's page set; null while the window holds another page there.
    static HydrocodeVarsParamsWgtImpl* Of(MainWindowServices& mainWindow);

    QWidget* PageWidget() override { return this; }
    // Reads the simulation file first: 0 when shown, else the read's code
    // (the page then stays hidden and stores nothing until shown again).
    int ShowPage() override;
    // Always 0; stores nothing unless the page was loaded from a readable file.
    int StorePageParams(bool nextNeedsFile) override;
    // Reads the widgets into the working copy; always 0.
    int ReadWidgets();

    // The stored workspace's file name and grid variables into `record`
    // (see LoadHydroGridInput): 0 filled, 1 not an EXODUS-II file, 2 grid
    // variables not set, 3 a name that does not fit, with the reason in
    // `problem`.
    int LoadHydroVarsToStruct(EngineInputRecord& record, QString* problem = nullptr);

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;
    void OnStaticRadio() override;
    void OnAbsoluteRadio() override;
    void OnAddButton() override;
    void OnDeleteButton() override;
    void OnDblClickMatFracs(int index) override;
    void OnDblClickVarNames(int index) override;
    void OnHighlightMatFracs(int index) override;
    void OnHighlightVarNames(int index) override;

private:
    void LoadPageParams();
    void FillVariableLists();
    void LoadWidgets();
    void PreselectVariable(QComboBox* box, QString& name, const QString& fallbackPart);
    void PressGridTypeRadio();
    void TakeFractionsOutOfVariableList();
    void FillPositionCombos(const QStringList& names);
    void SetPositionLabels();
    // The current entry of the variable list to the end of the fraction
    // list; the current entry of the fraction list back into the variable
    // list (a volume fraction at the top, any other name at the end).
    void MoveToFractions();
    void MoveToVariables();
    // After every move: no entry current, both buttons disabled.
    void EndMove();

    MainWindowServices& mainWindow_;
    bool fileRead_ = false;
    HydroVarsWorkingCopy working_;
};
