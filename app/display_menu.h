#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenuBar;
class TSMainWindow;
class WorkspaceRunParams;

// Which Display items make sense for a parameter set: by its simulation
// kind, its simulation file's name and format and its geometry.
struct DisplayItemStates {
    bool hydroData = false;
    bool hydroFileInfo = false;
    bool detectorTarget = false;

    bool operator==(const DisplayItemStates&) const = default;
};
DisplayItemStates DisplayItemStatesFor(const WorkspaceRunParams& params);

// The display windows as the Display menu opens them. An empty function
// opens nothing.
struct DisplayWindowOpeners {
    // The EXODUS-II data window for format 0, the particle-in-cell one otherwise.
    std::function<void(int fileFormat)> showDataWindow;
    // Fills the simulation-file information dialog and runs it.
    std::function<void()> showHydroFileInfo;
    // The line-of-sight window, which commits the page shown itself.
    std::function<void()> showLineOfSight;
};

// The Display menu: the data and geometry windows of the current simulation
// file. Each time it opens it commits the page shown and enables the items
// that fit the workspace. The windows that read the file through the engine
// are refused while a run is active; the information dialog only while the
// run's simulation thread would have to share the engine's readers with it.
class MWDisplayMenu : public QObject {
public:
    // Inserts the menu "&Display" into the menu bar. Without OpenGL only
    // "Hydro File Info" is shown.
    MWDisplayMenu(TSMainWindow& mainWindow, QMenuBar* menuBar, bool openGLAvailable,
                  DisplayWindowOpeners openers = {});

    void AboutToShow();
    void DisplayHydroData();
    void DisplayHydroInfo();
    void DisplayDetectorTarget();

private:
    void StoreShownPage() const;

    TSMainWindow& mainWindow_;
    DisplayWindowOpeners openers_;
    QAction* hydroData_;
    QAction* hydroFileInfo_;
    QAction* detectorTarget_;
};
