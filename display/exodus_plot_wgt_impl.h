#pragma once

// The data window of an EXODUS-II simulation file: its variables, named
// after what the workspace maps them to (electron temperature, total
// density, material fractions), and its times; each variable drawn at the
// chosen time as a line plot over the zones of a one-dimensional mesh
// (x: zone centre or zone number) or as a contour plot over a
// two-dimensional mesh. Units on the axes are those the workspace declares.

#include "display/plot_params_window_impl.h"

class ExodusPlotWgtImpl : public PlotParamsWindowImpl {
    Q_OBJECT

public:
    ExodusPlotWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const char* name = "exo window",
                      Qt::WindowFlags flags = Qt::Window);

    // Shows the x-variable buttons only for a one-dimensional mesh.
    void ShowWindow() override;
    QString GetVariableUnits() const override;
    // "Zone" for zone numbers on a one-dimensional mesh, else the position unit.
    QString GetXUnits() const;

public slots:
    void OnHelpButton() override;
    void OnTimeSelection(QTreeWidgetItem* item) override;
    void OnVariableSelection(QListWidgetItem* item) override;
    void OnEnergyBinSelection(QListWidgetItem*) override {}
    void OnXVariableBtn(int id) override;

protected:
    // Hands the engine the file and its position variables: refused, after
    // "Not an exodus file.", "Grid variables not set." or the name that does
    // not fit, with nothing stored.
    bool PrepareEngine() override;
    void FillLists() override;
    void PlotSelection() override;
    ValuesRead VariableValuesRead(int t, const QString& variable, TVNSPlotWindow* window) override;

private:
    void AppendVariable(const QString& itemText, const QString& variable);
    TVNSPlotWindow* OpenVariableWindow(const QString& variable, const QString& itemText);
};
