#include "workspace/spectral_run_params.h"

#include <ostream>

void SpectralRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
}

void SpectralRunParams::Write(std::ostream& out, int, bool) const
{
    out << "#\n";
}

int SpectralRunParams::Read(std::istream&, int)
{
    return 0;
}

int SpectralRunParams::Validate()
{
    return 0;
}

int SpectralRunParams::CheckFiles(int)
{
    return 0;
}

int SpectralRunParams::LoadRunParamsToStruct(EngineInputRecord&)
{
    return 0;
}
