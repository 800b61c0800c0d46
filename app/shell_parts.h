#pragma once

// The parts of the main window that are made elsewhere: the engine its runs
// use, the set-up pages, the run dialog, the reader of the simulation file's
// header and the display windows. Tests replace them with doubles.

#include "setup/setup_page_set.h"

#include <functional>
#include <memory>
#include <vector>

class HydrocodeFileData;
class MainWindowServices;
class QWidget;
class RunDialog;
class RunEngine;
class TSMainWindow;

struct ShellParts {
    std::function<std::unique_ptr<RunEngine>()> makeEngine;
    // The fourteen pages, children of `frame`.
    std::function<SetupPageSet(QWidget* frame, MainWindowServices& mainWindow)> makePages;
    // A dialog with the main window as its parent.
    std::function<std::unique_ptr<RunDialog>(TSMainWindow& mainWindow)> makeRunDialog;
    std::function<std::unique_ptr<HydrocodeFileData>()> makeHydroFileData;
    // Top-level windows that every page switch hides.
    std::function<std::vector<std::unique_ptr<QWidget>>(TSMainWindow& mainWindow)> makeDisplayWindows;
};

// The application's own parts.
ShellParts DefaultShellParts();
