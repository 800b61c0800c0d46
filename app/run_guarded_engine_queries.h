#pragma once

#include "setup/engine_queries.h"

#include <QString>

#include <functional>

// The engine's queries, refused while the simulation thread uses the engine:
// then every query returns 1 with the run-active warning and does not
// reach the engine. A query's engine error is its own failure, returned as
// its status: it is never posted as the failure of a time step.
//
// Every query that reads the simulation file (its description, a time
// step's values or node positions, the particle-in-cell data) asked on the
// window's thread is read as the window reads the file
// (window_hydro_file_read.h): off that thread, with the dialog and its
// Cancel, the window that draws (SelectionDraws) asking. A read stopped
// (the Cancel, the asking window's close or destruction, the program
// ending, another such read running) returns 1 without a message, and the
// draw learns it was stopped; so does a read whose draw's window was
// destroyed as it ended. A query asked within a read off the window's
// thread, or without a window, reads at once.
//
// While such a read runs, the window's thread (whose events go on) may ask
// again: a query of the file or of the run input is refused as stopped,
// without a message, as the engine's readers and input are the read's; the
// detector's geometry, which the read leaves alone, is answered. Neither is
// refused as if a run used the engine.
//
// While it lives, a display window's draw prepares what it plots
// (SelectionDraws::Prepare) as such a read: the work, its queries with it,
// runs off the window's thread with the dialog and its Cancel. Of several
// living at once the newest prepares; when it ends, the newest of those
// left takes over.
class RunGuardedEngineQueries final : public EngineQueries {
public:
    // `simulationRunning` tells whether the simulation thread uses the engine now.
    RunGuardedEngineQueries(EngineQueries& engine, std::function<bool()> simulationRunning);
    ~RunGuardedEngineQueries() override;
    RunGuardedEngineQueries(const RunGuardedEngineQueries&) = delete;
    RunGuardedEngineQueries& operator=(const RunGuardedEngineQueries&) = delete;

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
    // What a query asked on the window's thread gets while a read of the
    // window runs off it.
    enum class DuringWindowRead { kRefused, kAnswered };

    // The engine's answer, or 1 after the warning while a run uses the engine.
    template <typename Query>
    int Ask(Query query, DuringWindowRead during = DuringWindowRead::kRefused);
    // Ask, for a query that reads the simulation file, named by `fileName`
    // (the one the engine reads by default).
    template <typename Query>
    int AskReading(Query query, const std::function<QString()>& fileName = EngineFileName);
    static QString EngineFileName();
    // Runs a draw's work as a read of the engine's file; true when it ran to its end.
    bool Prepare(const std::function<void()>& work);
    // Installs the newest living object's Prepare for the draws, or none.
    static void InstallNewestPreparer();

    EngineQueries& engine_;
    std::function<bool()> simulationRunning_;
};
