#pragma once

// The data window of a particle-in-cell (LSP or LSP-2) simulation file: the
// species densities and temperatures, the electron temperature and the
// hot-electron density of each energy bin, each drawn at the chosen time as
// a contour plot over the two-dimensional grid. A hot-electron-density plot
// window opens, for a picked zone, the energy distribution of the hot
// electrons there, which this window makes.

#include "display/energy_distribution_source.h"
#include "display/plot_params_window_impl.h"

class LSPPlotWgtImpl : public PlotParamsWindowImpl, public EnergyDistributionSource {
    Q_OBJECT

public:
    LSPPlotWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const char* name = "lsp window",
                   Qt::WindowFlags flags = Qt::Window);

    // Hides the x-variable buttons, then shows the window.
    void ShowWindow() override;

    // The densities of every energy bin in the zone (from 0) at the current
    // time, over the bin means shown in the list, titled with the zone's
    // centre and the time. Null when the zone is not one of the mesh, no
    // time was drawn yet, a bin text is not a number or the read fails.
    VPlotData* MakeEnergyDistributionPlot(int zone, VGLGraphWidget* graph, QString& title) override;

public slots:
    void OnHelpButton() override;
    void OnTimeSelection(QTreeWidgetItem* item) override;
    void OnVariableSelection(QListWidgetItem* item) override;
    void OnEnergyBinSelection(QListWidgetItem* item) override;
    void OnXVariableBtn(int) override {}

protected:
    void FillLists() override;
    void PlotSelection() override;
    // The energy bins are chosen only for the hot-electron density.
    void FollowRestoredSelection() override;
    ValuesRead VariableValuesRead(int t, const QString& variable, TVNSPlotWindow* window) override;

private:
    bool IsLsp2() const;
    bool IsHotElectronItemSelected() const;
    void FillEnergyBinList();
    TVNSPlotWindow* OpenVariableWindow(const QString& name);
    // The engine's species and quantity of the list entry at `position`;
    // false when it names none.
    bool SpeciesOfListPosition(int position, int& species, int& quantity) const;
    ValuesRead ListedVariableRead(int t, const QString& variable);
    // The read of the engine's particle-in-cell values at t: a species'
    // quantity, or with `bin` (from 1) the hot electrons of that bin.
    ValuesRead EngineRead(int t, int species, int quantity, int bin = 0);
};
