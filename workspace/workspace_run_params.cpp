/*
 * Holds the components of one parameter set and applies defaults, owner pointers and exports to
 * them through a single list. Code that replaces components has to finish by pointing them at this
 * set.
 */
#include "workspace/workspace_run_params.h"

WorkspaceRunParams::WorkspaceRunParams()
{
    SetDefaults();
}

WorkspaceRunParams& WorkspaceRunParams::operator=(const WorkspaceRunParams& other)
{
    if (this == &other)
        return *this;
    workspaceDir_ = other.workspaceDir_;
    simType = other.simType;
    geometry = other.geometry;
    hydrocodeVars = other.hydrocodeVars;
    singleCell = other.singleCell;
    materials = other.materials;
    atomicData = other.atomicData;
    kineticsModel = other.kineticsModel;
    pic = other.pic;
    radSource = other.radSource;
    backlighter = other.backlighter;
    detector = other.detector;
    spectralGrid = other.spectralGrid;
    runTimes = other.runTimes;
    // This must come after the copies, or an assignment that carries the owner along would undo
    // it.
    PointComponentsHere();
    return *this;
}

void WorkspaceRunParams::SetWorkspaceDir(const QString& dir)
{
    workspaceDir_ = dir;
    PointComponentsHere();
}

void WorkspaceRunParams::SetDefaults()
{
    for (RunParamsComponent* component : ComponentsInRunOrder())
        component->SetDefaults(this);
    workspaceDir_.clear();
}

int WorkspaceRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    for (RunParamsComponent* component : ComponentsInRunOrder()) {
        // The components before a failing one have already worked on the record, so it may be
        // partly filled when the status is not 0.
        const int status = component->LoadRunParamsToStruct(record);
        if (status != 0)
            return status;
    }
    return 0;
}

WorkspaceRunParams::ComponentList WorkspaceRunParams::ComponentsInRunOrder()
{
    // A new component needs an entry here, in operator= and in the file order, with kNumComponents
    // raised. Too few entries would still compile and leave null pointers, which the loops
    // dereference.
    return {&simType,      &geometry,      &hydrocodeVars, &singleCell, &materials,
            &atomicData,   &kineticsModel, &pic,           &radSource,  &backlighter,
            &detector,     &spectralGrid,  &runTimes};
}

void WorkspaceRunParams::PointComponentsHere()
{
    for (RunParamsComponent* component : ComponentsInRunOrder())
        component->SetOwner(this);
}
