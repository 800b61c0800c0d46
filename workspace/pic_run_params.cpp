#include "workspace/pic_run_params.h"

#include <ostream>

void PICRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void PICRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int PICRunParams::Read(std::istream&, int)
{
    return 0;
}

int PICRunParams::Validate()
{
    return 0;
}

int PICRunParams::CheckFiles(int)
{
    return 0;
}

int PICRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
