#pragma once

#include "app/display_menu.h"

class TSMainWindow;

// The Display menu's openers of the simulation-file data windows and the
// information dialog, found among the main window's display windows by
// their object names ("exo window", "lsp window", "View Hydro Info Dlg")
// when the menu asks; a window the main window lacks opens nothing.
DisplayWindowOpeners MakeDisplayWindowOpeners(TSMainWindow& mainWindow);
