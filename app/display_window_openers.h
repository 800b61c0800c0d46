#pragma once

#include "app/display_menu.h"

class TSMainWindow;

// The Display menu's openers of the simulation-file data windows, the
// information dialog and the line-of-sight window, found among the main
// window's display windows by their object names ("exo window", "lsp
// window", "View Hydro Info Dlg", "view LOS") when the menu asks; a window
// the main window lacks opens nothing.
DisplayWindowOpeners MakeDisplayWindowOpeners(TSMainWindow& mainWindow);
