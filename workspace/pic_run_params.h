#pragma once

// The one setting of particle-in-cell (LSP and LSP-2) input: whether the hot
// electrons are read and modelled; and the species names of the current
// file, which the file information fills and the component keeps only for
// the pages.

#include "workspace/run_params_component.h"

#include <QStringList>

class PICRunParams : public RunParamsComponent {
public:
    PICRunParams() { SetDefaults(nullptr); }
    PICRunParams(const PICRunParams&) = delete;
    // The owner and the hot-electron setting; the species names stay.
    PICRunParams& operator=(const PICRunParams& other);

    const char* SectionName() const override { return "PIC"; }
    int FormatId() const override { return 1; }

    void SetDefaults(WorkspaceRunParams* owner) override;
    void Write(std::ostream& out, int formatId, bool runCopy) const override;
    int Read(std::istream& in, int formatId) override;
    int Validate() override { return 0; }
    int CheckFiles(int) override { return 0; }
    // The hot-electron setting for LSP and LSP-2 files, 0 for every other
    // input.
    int LoadRunParamsToStruct(EngineInputRecord& record) override;

    int hotElectronModel = 1;
    QStringList nameList;
};
