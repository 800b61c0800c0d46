#pragma once

// The dialog "Hydro File Information": the name of the workspace's
// simulation file and the sizes of its mesh, filled anew before each run of
// the dialog.

#include "display/view_netcdf_info_dlg.h"

class MainWindowServices;

class ViewNetCDFInfoDlgImpl : public ViewNetCDFInfoDlg {
    Q_OBJECT

public:
    ViewNetCDFInfoDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const char* name = "View Hydro Info Dlg",
                          bool modal = true, Qt::WindowFlags flags = {});

    // Reads the file's description through the main window. The file name
    // is shown in every case; the counts only when the read succeeded (the
    // main window reported a failure), so that no earlier file's counts
    // appear under the new name.
    void SetHydroFileInfo();

private:
    MainWindowServices& mainWindow_;
};
