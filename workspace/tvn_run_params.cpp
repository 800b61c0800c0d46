#include "workspace/tvn_run_params.h"

#include <ostream>

void TVNRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void TVNRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int TVNRunParams::Read(std::istream&, int)
{
    return 0;
}

int TVNRunParams::Validate()
{
    return 0;
}

int TVNRunParams::CheckFiles(int)
{
    return 0;
}

int TVNRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
