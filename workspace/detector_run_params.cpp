#include "workspace/detector_run_params.h"

#include <ostream>

void DetectorRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void DetectorRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int DetectorRunParams::Read(std::istream&, int)
{
    return 0;
}

int DetectorRunParams::Validate()
{
    return 0;
}

int DetectorRunParams::CheckFiles(int)
{
    return 0;
}

int DetectorRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
