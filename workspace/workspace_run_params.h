#pragma once

// One complete set of simulation parameters: one object of each run-parameter
// component, the periodic table and the workspace directory against which
// relative file paths are resolved. Every component points back at the set
// that holds it.

#include "workspace/atomic_data_run_params.h"
#include "workspace/backlighter_run_params.h"
#include "workspace/detector_run_params.h"
#include "workspace/element_table.h"
#include "workspace/geometry_run_params.h"
#include "workspace/hydrocode_vars_run_params.h"
#include "workspace/kinetics_model_run_params.h"
#include "workspace/material_run_params.h"
#include "workspace/pic_run_params.h"
#include "workspace/rad_source_run_params.h"
#include "workspace/sim_type_run_params.h"
#include "workspace/single_cell_run_params.h"
#include "workspace/spectral_run_params.h"
#include "workspace/tvn_run_params.h"

#include <QString>

#include <array>

class WorkspaceRunParams {
public:
    static constexpr int kNumComponents = 13;
    using ComponentList = std::array<RunParamsComponent*, kNumComponents>;

    WorkspaceRunParams();
    WorkspaceRunParams(const WorkspaceRunParams&) = delete;
    // Copies the workspace directory and every component (the element table
    // is the same in every set), then points the components at this set.
    WorkspaceRunParams& operator=(const WorkspaceRunParams& other);

    const QString& workspaceDir() const { return workspaceDir_; }
    void SetWorkspaceDir(const QString& dir);

    // Every component at its defaults and pointing at this set; the
    // workspace directory empty.
    void SetDefaults();

    // The components' exports in their fixed order; stops at the first that
    // fails and returns its status.
    int LoadRunParamsToStruct(EngineInputRecord& record);

    // Simulation type, geometry, hydrocode variables, single cell, materials,
    // atomic data, kinetics model, particle-in-cell, radiation source,
    // backlighter, detector, spectral grid, run times: the order of defaults,
    // copies and exports.
    ComponentList ComponentsInRunOrder();

    AtomicDataRunParams atomicData;
    BacklighterRunParams backlighter;
    DetectorRunParams detector;
    SimTypeRunParams simType;
    GeometryRunParams geometry;
    HydrocodeVarsRunParams hydrocodeVars;
    KineticsModelRunParams kineticsModel;
    MaterialRunParams materials;
    PICRunParams pic;
    RadSourceRunParams radSource;
    SingleCellRunParams singleCell;
    SpectralRunParams spectralGrid;
    TVNRunParams runTimes;
    ElementTable elements;

private:
    void PointComponentsHere();

    QString workspaceDir_;
};
