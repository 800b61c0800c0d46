#pragma once

// The elements of a run and the atomic-model file each one uses.
// Its own lines, validation, file checks and export are not built yet: the
// section holds only its closing line, reads nothing and exports nothing.

#include "workspace/run_params_component.h"

class AtomicDataRunParams : public RunParamsComponent {
public:
    AtomicDataRunParams() { SetDefaults(nullptr); }

    const char* SectionName() const override { return "Atomic"; }
    int FormatId() const override { return 3; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    int Validate() override;
    int CheckFiles(int mode) override;
    int LoadRunParamsToStruct(EngineInputRecord& record) override;
};
