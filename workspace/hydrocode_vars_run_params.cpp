#include "workspace/hydrocode_vars_run_params.h"

#include <ostream>

void HydrocodeVarsRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void HydrocodeVarsRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int HydrocodeVarsRunParams::Read(std::istream&, int)
{
    return 0;
}

int HydrocodeVarsRunParams::Validate()
{
    return 0;
}

int HydrocodeVarsRunParams::CheckFiles(int)
{
    return 0;
}

int HydrocodeVarsRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
