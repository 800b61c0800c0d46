#pragma once

// The values of HydrocodeVarsRunParams that the EXODUS-II and PDB variables
// pages edit between showing and storing.

#include <QString>
#include <QStringList>

class HydrocodeVarsRunParams;

struct HydroVarsWorkingCopy {
    void Load(const HydrocodeVarsRunParams& params);
    void Store(HydrocodeVarsRunParams& params) const;

    int gridType = 0;  // 0 while the EXODUS-II page presses a radio
    int materialModel = 0;
    int numMaterialFracVariables = 0;
    int temperatureUnit = 0;
    int densityUnit = 0;
    int positionUnit = 0;
    QString temperatureVariable;
    QString densityVariable;
    QString positionVariables[3];
    QStringList materialFracVariables;
};
