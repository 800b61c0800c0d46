#pragma once

#include "setup/hydro_vars_working_copy.h"
#include "setup/pdb_params_wgt.h"
#include "setup/setup_page.h"

class MainWindowServices;

// The PDB variables page: the PDB variable names of the temperature, the
// total density and the node positions, typed with their units, the grid
// type and the material-fraction model, on a working copy of
// HydrocodeVarsRunParams. The material fractions are the file's materials
// by index. Nothing on the page is checked.
class PDBParamsWgtImpl : public PDBParamsWgt, public SetupPage {
    Q_OBJECT

public:
    PDBParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                     Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Reads the simulation file first: 0 when shown, else the read's code
    // (the page then stays hidden and stores nothing until shown again).
    int ShowPage() override;
    // Always 0; stores nothing unless the page was loaded from a readable file.
    int StorePageParams(bool nextNeedsFile) override;
    // Reads the widgets into the working copy; always 0.
    int ReadWidgets();

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;

private:
    void LoadPageParams();
    void FillMaterialList();
    void LoadWidgets();

    MainWindowServices& mainWindow_;
    bool fileRead_ = false;
    HydroVarsWorkingCopy working_;
};
