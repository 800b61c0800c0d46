#include "workspace/atomic_data_run_params.h"

#include <ostream>

void AtomicDataRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void AtomicDataRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int AtomicDataRunParams::Read(std::istream&, int)
{
    return 0;
}

int AtomicDataRunParams::Validate()
{
    return 0;
}

int AtomicDataRunParams::CheckFiles(int)
{
    return 0;
}

int AtomicDataRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
