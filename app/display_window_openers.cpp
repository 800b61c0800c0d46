/*
 * Makes three closures that look their window up by name at each call and keep no pointer to it,
 * so a window may come or go between calls. They hold the main window by reference, so it must
 * outlive them.
 */
#include "app/display_window_openers.h"

#include "app/main_window.h"
#include "display/plot_params_window_impl.h"
#include "display/view_los_window_impl.h"
#include "display/view_netcdf_info_dlg_impl.h"
#include "workspace/sim_type_run_params.h"

DisplayWindowOpeners MakeDisplayWindowOpeners(TSMainWindow& mainWindow)
{
    DisplayWindowOpeners openers;
    openers.showDataWindow = [&mainWindow](int fileFormat) {
        const QString name = fileFormat == SimTypeRunParams::kExodus ? QStringLiteral("exo window")
                                                                     : QStringLiteral("lsp window");
        // The cast gives null both for a window not found and for one of another class, so either
        // case opens nothing.
        if (auto* window = qobject_cast<PlotParamsWindowImpl*>(mainWindow.FindDisplayWindow(name)))
            window->ShowWindow();
    };
    openers.showHydroFileInfo = [&mainWindow] {
        auto* dialog =
            qobject_cast<ViewNetCDFInfoDlgImpl*>(mainWindow.FindDisplayWindow(QStringLiteral("View Hydro Info Dlg")));
        if (dialog == nullptr)
            return;
        dialog->SetHydroFileInfo();
        mainWindow.RunModalDialog(*dialog);
    };
    openers.showLineOfSight = [&mainWindow] {
        if (auto* window = qobject_cast<ViewLOSWindowImpl*>(mainWindow.FindDisplayWindow(QStringLiteral("view LOS"))))
            window->ShowWindow();
    };
    return openers;
}
