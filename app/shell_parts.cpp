#include "app/shell_parts.h"

#include "app/driver_engine_queries.h"
#include "app/main_window.h"
#include "app/run_engine.h"
#include "app/simulation_params_dlg_impl.h"
#include "display/exodus_plot_wgt_impl.h"
#include "display/image_plane_plot_wgt.h"
#include "display/lsp_plot_wgt_impl.h"
#include "display/view_netcdf_info_dlg_impl.h"
#include "display/table_plot_window.h"
#include "display/view_los_window_impl.h"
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
    parts.makeDisplayWindows = [](TSMainWindow& mainWindow) {
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.push_back(std::make_unique<ExodusPlotWgtImpl>(nullptr, mainWindow));
        windows.push_back(std::make_unique<LSPPlotWgtImpl>(nullptr, mainWindow));
        windows.push_back(std::make_unique<ViewNetCDFInfoDlgImpl>(&mainWindow, mainWindow));
        // The line-of-sight window is all 3-D views; without OpenGL the menu does not offer it.
        if (mainWindow.IsOpenGLAvailable())
            windows.push_back(std::make_unique<ViewLOSWindowImpl>(nullptr, mainWindow));
        return windows;
    };
    parts.makeImagePlaneDisplay = [](QWidget* frame) -> ImagePlaneDisplay* { return new ImagePlanePlotWgt(frame); };
    parts.tablePlotterFactory = std::make_shared<GraphTablePlotterFactory>();
    return parts;
}
