/*
 * Stores the hot-electron setting in the workspace and exports it only for particle-in-cell files.
 * The setting itself is kept for other formats, so it applies again when the format goes back to
 * LSP.
 */
#include "workspace/pic_run_params.h"

#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/workspace_run_params.h"

#include <istream>
#include <ostream>

PICRunParams& PICRunParams::operator=(const PICRunParams& other)
{
    RunParamsComponent::operator=(other);
    hotElectronModel = other.hotElectronModel;
    return *this;
}

void PICRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
    hotElectronModel = 1;
    nameList.clear();
}

void PICRunParams::Write(std::ostream& out, int, bool) const
{
    WriteIntLine(out, "   Hot Electron Model        = ", hotElectronModel);
    out << "#\n";
}

int PICRunParams::Read(std::istream& in, int)
{
    hotElectronModel = ReadIntValue(in);
    return 0;
}

int PICRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    // Without an owner the format is taken as Exodus, so 0 is exported whatever the setting.
    const int format = owner() != nullptr ? owner()->simType.fileFormatId : SimTypeRunParams::kExodus;
    const bool particleInCell = format == SimTypeRunParams::kLsp || format == SimTypeRunParams::kLsp2;
    record.material.hot_electron_model = particleInCell ? hotElectronModel : 0;
    return 0;
}
