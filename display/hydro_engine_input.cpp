/*
 * Has LoadHydroGridInput fill the simulation-file part of an engine input record and turns each
 * refusal into a warning for the user, so that callers only need to look at the returned bool.
 */
#include "display/hydro_engine_input.h"

#include "setup/hydro_grid_input.h"
#include "setup/main_window_services.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

bool FillHydroEngineInput(MainWindowServices& mainWindow, EngineInputRecord& record)
{
    return FillHydroEngineInput(mainWindow.Workspace().current(), mainWindow.GetHydroFileData(), record);
}

bool FillHydroEngineInput(const WorkspaceRunParams& params, const HydrocodeFileData& file,
                          EngineInputRecord& record)
{
    QString problem;
    switch (LoadHydroGridInput(params, file, record, &problem)) {
    case kHydroGridInputFilled:
        return true;
    case kHydroGridNotExodus:
        workspace_messages::ShowWarning(QStringLiteral("Not an exodus file."));
        return false;
    case kHydroGridVariablesNotSet:
        workspace_messages::ShowWarning(QStringLiteral("Grid variables not set."));
        return false;
    // Other results have no fixed wording; LoadHydroGridInput is handed `problem` for the reason,
    // and that text is shown as it stands.
    default:
        workspace_messages::ShowWarning(problem);
        return false;
    }
}
