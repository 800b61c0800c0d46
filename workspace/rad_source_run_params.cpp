#include "workspace/rad_source_run_params.h"

#include <ostream>

void RadSourceRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void RadSourceRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int RadSourceRunParams::Read(std::istream&, int)
{
    return 0;
}

int RadSourceRunParams::Validate()
{
    return 0;
}

int RadSourceRunParams::CheckFiles(int)
{
    return 0;
}

int RadSourceRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
