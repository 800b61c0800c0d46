#pragma once

// The parts of the main window that are made elsewhere: the engine its runs
// use, the engine's queries outside runs, the set-up pages, the run dialog,
// the simulation file's description, the display windows and the calendar.
// Tests replace them with doubles.

#include "setup/setup_page_set.h"

#include <QDate>

#include <functional>
#include <memory>
#include <vector>

class EngineQueries;
class HydrocodeFileData;
class ImagePlaneDisplay;
class MainWindowServices;
class QWidget;
class RunDialog;
class RunEngine;
class TablePlotterFactory;
class TSMainWindow;

struct ShellParts {
    std::function<std::unique_ptr<RunEngine>()> makeEngine;
    std::function<std::unique_ptr<EngineQueries>()> makeEngineQueries;
    // The fourteen pages, children of `frame`.
    std::function<SetupPageSet(QWidget* frame, MainWindowServices& mainWindow)> makePages;
    // A dialog with the main window as its parent.
    std::function<std::unique_ptr<RunDialog>(TSMainWindow& mainWindow)> makeRunDialog;
    // Reads through `queries`, which refuse while a run uses the engine.
    std::function<std::unique_ptr<HydrocodeFileData>(EngineQueries& queries)> makeHydroFileData;
    // Top-level windows that every page switch hides.
    std::function<std::vector<std::unique_ptr<QWidget>>(TSMainWindow& mainWindow)> makeDisplayWindows;
    // The progress monitor's detector image, its widget a child of `frame`;
    // null for none.
    std::function<ImagePlaneDisplay*(QWidget* frame)> makeImagePlaneDisplay;
    // Makes the set-up tables' plot windows; null for none.
    std::shared_ptr<TablePlotterFactory> tablePlotterFactory;
    // The date whose year ends the About box's copyright notice.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
};

// The application's own parts.
ShellParts DefaultShellParts();
