#pragma once

// The fourteen set-up pages and the one table of their navigation: what the
// page host does when it switches to each, and where each page's Help, Back
// and Next buttons lead.

#include "setup/page_host.h"

class MainWindowServices;

enum class SetupPageId {
    SimType,
    Geometry,
    HydroVars,  // the EXODUS-II variables page
    SingleCell,
    Pdb,
    Pic,  // LSP and LSP-2 files
    Materials,
    AtomicData,
    KineticsModel,
    RadSource,
    Backlighter,
    Detector,
    SpectralGrid,
    SimulationTimes,
};

// The pages in the order they are laid out and listed.
inline constexpr int kSetupPageCount = 14;

inline constexpr int PageIndex(SetupPageId page)
{
    return static_cast<int>(page);
}

inline constexpr SetupPageId PageAt(int index)
{
    return static_cast<SetupPageId>(index);
}

// One of the page host's button slots; null for none.
using HostSlot = void (PageHost::*)();

// A Back or Next target, chosen by the simulation kind and file format of
// the current parameter set as stored.
struct PageTarget {
    HostSlot simulationFile;  // kind 0, formats other than 2 and 3
    HostSlot lspFile;         // kind 0, formats 2 and 3 (LSP and LSP-2)
    HostSlot singleCell;      // kind 1
    HostSlot otherKind;       // any other kind

    HostSlot For(int kind, int format) const;
};

// One row of the navigation table.
struct PageRule {
    // The page left for this one is committed with the simulation-file check.
    bool needsFile;
    // When this page cannot be shown, the Simulation Type page is shown instead.
    bool fallback;
    // Below the manual's HTML directory.
    const char* helpPath;
    PageTarget back;
    PageTarget next;
};

const PageRule& PageRuleOf(SetupPageId page);

// "Run Simulation" commits the page shown with the simulation-file check.
inline constexpr bool kRunSimulationNeedsFile = true;

// What a page's Help, Back and Next buttons do: show the page's help, or
// call the host slot of its row for the current parameter set. They store
// nothing themselves; the host commits the page when it switches.
void ShowPageHelp(MainWindowServices& mainWindow, SetupPageId page);
void GoBack(MainWindowServices& mainWindow, SetupPageId page);
void GoNext(MainWindowServices& mainWindow, SetupPageId page);
