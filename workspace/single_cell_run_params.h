#pragma once

// The uniform single cell that replaces a simulation file: one temperature,
// one mass density and one characteristic size (an areal mass), each with its
// unit.

#include "workspace/run_params_component.h"

class SingleCellRunParams : public RunParamsComponent {
public:
    SingleCellRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Single Cell"; }
    int FormatId() const override { return 1; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    // 1 after a warning when the temperature or the density is not positive.
    int Validate() override;
    int CheckFiles(int) override { return 0; }
    // Writes the cell and its units only for a single-cell run; the values
    // go as entered, the engine converts them by their units.
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    double uniformTemperature = 10.0;
    int temperatureUnit = 1;  // eV
    double uniformDensity = 0.01;
    int densityUnit = 0;  // g/cm^3
    double characteristicSize = 1e-05;
    int sizeUnit = 0;  // g/cm^2
};
