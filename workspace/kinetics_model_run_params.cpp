#include "workspace/kinetics_model_run_params.h"

#include <ostream>

void KineticsModelRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void KineticsModelRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int KineticsModelRunParams::Read(std::istream&, int)
{
    return 0;
}

int KineticsModelRunParams::Validate()
{
    return 0;
}

int KineticsModelRunParams::CheckFiles(int)
{
    return 0;
}

int KineticsModelRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
