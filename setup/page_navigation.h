#pragma once

// The fourteen set-up pages and what the page host does when it switches to
// each; the one table of the pages' navigation.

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

struct PageRule {
    // The page left for this one is committed with the simulation-file check.
    bool needsFile;
    // When this page cannot be shown, the Simulation Type page is shown instead.
    bool fallback;
};

PageRule PageRuleOf(SetupPageId page);
