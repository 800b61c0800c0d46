#pragma once

// What a hot-electron-density plot window asks of the simulation-file
// window that owns it: the energy distribution of the hot electrons in one
// zone at that window's current time.

#include <QString>

class VGLGraphWidget;
class VPlotData;

class EnergyDistributionSource {
public:
    virtual ~EnergyDistributionSource() = default;

    // A line plot of the zone's distribution made on the graph widget, and
    // its title (also when there is no plot); null when the zone has none.
    // The source checks the zone against its mesh.
    virtual VPlotData* MakeEnergyDistributionPlot(int zone, VGLGraphWidget* graph, QString& title) = 0;
};
