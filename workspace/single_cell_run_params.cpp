#include "workspace/single_cell_run_params.h"

#include <ostream>

void SingleCellRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void SingleCellRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int SingleCellRunParams::Read(std::istream&, int)
{
    return 0;
}

int SingleCellRunParams::Validate()
{
    return 0;
}

int SingleCellRunParams::CheckFiles(int)
{
    return 0;
}

int SingleCellRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
