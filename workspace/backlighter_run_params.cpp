#include "workspace/backlighter_run_params.h"

#include <ostream>

void BacklighterRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void BacklighterRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int BacklighterRunParams::Read(std::istream&, int)
{
    return 0;
}

int BacklighterRunParams::Validate()
{
    return 0;
}

int BacklighterRunParams::CheckFiles(int)
{
    return 0;
}

int BacklighterRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
