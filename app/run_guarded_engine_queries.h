#pragma once

#include "setup/engine_queries.h"

#include <QString>

#include <functional>

// The engine's queries, refused while the simulation thread uses the engine:
// then every query returns 1 with the run-active warning and does not
// reach the engine. A query's engine error is its own failure, returned as
// its status: it is never posted as the failure of a time step.
class RunGuardedEngineQueries final : public EngineQueries {
public:
    // `simulationRunning` tells whether the simulation thread uses the engine now.
    RunGuardedEngineQueries(EngineQueries& engine, std::function<bool()> simulationRunning);

    int GetHydroFileInfo(HydroFileInfoRecord& record) override;
    int GetNetCDFHydroData(int timeIndex, int variable, std::span<double> values) override;
    int GetHydroGridData(int timeIndex, std::span<double> positions, int nodePositionReadMode,
                         int numNodes) override;
    int GetLspElecBinBounds(std::span<double> bounds) override;
    int GetLspPlotData(int timeIndex, int material, int variable, std::span<double> values) override;
    int GetLspHydroData(int timeIndex, int bin, std::span<double> values) override;
    int GetLspHotDataPerZone(int timeIndex, int zone, std::span<double> values) override;
    int StoreRunInputInEngine(const EngineInputRecord& record) override;
    int PrepareEngineLOSGeometry(const EngineInputRecord& record) override;
    int GetEngineGridData(int los, int backlighterPoint, Vector3& start, Vector3& end,
                          Vector3& detectorGridPoint) override;
    int GetCrystalDetectorVectors(Vector3& rowlandCentre, Vector3& crystalPoint, Vector3& curvatureCentre,
                                  Vector3& backlighterPoint) override;

private:
    // The engine's answer, or 1 after the warning while a run uses the engine.
    template <typename Query>
    int Ask(Query query);

    EngineQueries& engine_;
    std::function<bool()> simulationRunning_;
};
