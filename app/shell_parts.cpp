#include "app/shell_parts.h"

#include "app/hydrocode_file_data.h"
#include "app/run_engine.h"
#include "app/simulation_params_dlg_impl.h"

#include <QWidget>

ShellParts DefaultShellParts()
{
    ShellParts parts;
    parts.makeEngine = [] { return MakeDriverRunEngine(); };
    parts.makePages = [](QWidget* frame, MainWindowServices& mainWindow) {
        return CreateSetupPages(frame, mainWindow);
    };
    parts.makeRunDialog = [](TSMainWindow& mainWindow) -> std::unique_ptr<RunDialog> {
        return std::make_unique<SimulationParamsDlgImpl>(mainWindow);
    };
    parts.makeHydroFileData = [] { return std::make_unique<HydrocodeFileData>(); };
    // The data and geometry display windows are not built yet.
    parts.makeDisplayWindows = [](TSMainWindow&) { return std::vector<std::unique_ptr<QWidget>>(); };
    return parts;
}
