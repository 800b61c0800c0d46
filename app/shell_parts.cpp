#include "app/shell_parts.h"

#include "app/driver_engine_queries.h"
#include "app/run_engine.h"
#include "app/simulation_params_dlg_impl.h"
#include "display/image_plane_plot_wgt.h"
#include "display/table_plot_window.h"
#include "setup/engine_queries.h"
#include "setup/hydrocode_file_data.h"

#include <QWidget>

ShellParts DefaultShellParts()
{
    ShellParts parts;
    parts.makeEngine = [] { return MakeDriverRunEngine(); };
    parts.makeEngineQueries = [] { return MakeDriverEngineQueries(); };
    parts.makePages = [](QWidget* frame, MainWindowServices& mainWindow) {
        return CreateSetupPages(frame, mainWindow);
    };
    parts.makeRunDialog = [](TSMainWindow& mainWindow) -> std::unique_ptr<RunDialog> {
        return std::make_unique<SimulationParamsDlgImpl>(mainWindow);
    };
    parts.makeHydroFileData = [](EngineQueries& queries) { return std::make_unique<HydrocodeFileData>(queries); };
    // The data and geometry display windows are not built yet.
    parts.makeDisplayWindows = [](TSMainWindow&) { return std::vector<std::unique_ptr<QWidget>>(); };
    parts.makeImagePlaneDisplay = [](QWidget* frame) -> ImagePlaneDisplay* { return new ImagePlanePlotWgt(frame); };
    parts.tablePlotterFactory = std::make_shared<GraphTablePlotterFactory>();
    return parts;
}
