#pragma once

// Which variables of an EXODUS-II simulation file give the node positions,
// the temperature, the total density and the material fractions, whether the
// mesh is static or moving, and the units of the file's values.

#include "workspace/run_params_component.h"

#include <QString>
#include <QStringList>

class HydrocodeVarsRunParams : public RunParamsComponent {
public:
    // Positions from the file's coordinates (static mesh) or from nodal
    // variables (moving mesh).
    enum GridType { kStaticGrid = 1, kMovingGrid = 2 };
    // The fraction variables are partial densities or volume fractions.
    enum MaterialModel { kPartialDensities = 0, kVolumeFractions = 1 };

    HydrocodeVarsRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Hydrocode Variables"; }
    int FormatId() const override { return 1; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    // 0, or 1 when the fraction count is unreadable or negative or the
    // stream fails before the names are read.
    int Read(std::istream& in, int formatId) override;
    // 1 after the first warning: variables used twice, no fractions, a grid
    // type or material model the engine cannot take, names too long.
    int Validate() override;
    int CheckFiles(int) override { return 0; }
    // Writes nothing for a uniform single cell; non-zero after a warning for
    // a grid type or material model the engine cannot take.
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    const QString& GetTemperatureVariable() const { return temperatureVariable; }
    const QString& GetDensityVariable() const { return densityVariable; }
    const QString& GetPosition1Variable() const { return position1Variable; }

    int gridType = kStaticGrid;
    int materialModel = kVolumeFractions;
    int numMaterialFracVariables = 0;
    int temperatureUnit = 0;
    int densityUnit = 0;
    int positionUnit = 0;
    QString temperatureVariable;
    QString densityVariable;
    QString position1Variable;
    QString position2Variable;
    QString position3Variable;
    QStringList materialFracVariables;

private:
    int ValidateVariableUse() const;
    int ValidateEngineCodes() const;
    int ValidateNameLengths() const;
};
