/*
 * Gives a newly constructed parameter set the workspace directory first, then exports it into a
 * record the caller owns.
 */
#include "workspace/default_record.h"

#include "workspace/engine_input_record.h"
#include "workspace/workspace_run_params.h"

std::unique_ptr<EngineInputRecord> ExportDefaultRecord(const QString& workspaceDir)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    set->SetWorkspaceDir(workspaceDir);
    auto record = std::make_unique<EngineInputRecord>();
    set->LoadRunParamsToStruct(*record);
    return record;
}
