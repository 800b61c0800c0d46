#include "workspace/material_run_params.h"

#include <ostream>

void MaterialRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void MaterialRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int MaterialRunParams::Read(std::istream&, int)
{
    return 0;
}

int MaterialRunParams::Validate()
{
    return 0;
}

int MaterialRunParams::CheckFiles(int)
{
    return 0;
}

int MaterialRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
