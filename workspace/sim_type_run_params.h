#pragma once

// What kind of simulation a workspace runs: steady state or time dependent,
// from a simulation file or a uniform single cell, the file's format and name.

#include "workspace/run_params_component.h"

#include <QString>

class SimTypeRunParams : public RunParamsComponent {
public:
    enum CollRadModel { kSteadyState = 0, kTimeDependent = 1 };
    enum HydroModel { kSimulationFile = 0, kSingleCell = 1 };
    enum FileFormat { kExodus = 0, kPdb = 1, kLsp = 2, kLsp2 = 3 };

    SimTypeRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Simulation Type"; }
    int FormatId() const override { return 1; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    bool IsSingleCell() const { return hydroModelId != kSimulationFile; }
    // The file name as the engine needs it: relative names resolved against
    // the workspace directory.
    QString ResolvedFileName() const;

    int collRadModelId = kSteadyState;
    int hydroModelId = kSimulationFile;
    int fileFormatId = kExodus;
    QString hydroFileName;

private:
    QString WorkspaceDir() const;
};
