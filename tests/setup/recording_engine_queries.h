/*
 * Lets a test play the engine: it sets `status` and `fill` before the code under test runs, then
 * reads `calls` and `requestedFiles`. Every override goes through one private recorder, so `calls`
 * keeps the names in call order with repeats, and a single status answers all queries alike. Apart
 * from GetHydroFileInfo, the queries leave their output spans and vectors as the caller passed
 * them, even when they report 0.
 */
#pragma once

// The engine's queries as a script: each call is recorded by name and
// answered with `status`; GetHydroFileInfo fills the record through `fill`
// when the status is 0.

#include "setup/engine_queries.h"
#include "setup/hydro_file_info_record.h"

#include <functional>
#include <string>
#include <vector>

namespace didevod::test {

class RecordingEngineQueries : public EngineQueries {
public:
    int GetHydroFileInfo(HydroFileInfoRecord& record) override
    {
        Record("GetHydroFileInfo");
        // Taken before `fill` runs, which gets the record by reference and could change the name;
        // requests that then fail are listed too.
        requestedFiles.emplace_back(record.fileName);
        // An empty `fill` is skipped, since calling an empty std::function throws; the record then
        // goes back unchanged with status 0.
        if (status == 0 && fill)
            fill(record);
        return status;
    }
    int GetNetCDFHydroData(int, int, std::span<double>) override { return Record("GetNetCDFHydroData"); }
    int GetHydroGridData(int, std::span<double>, int, int) override { return Record("GetHydroGridData"); }
    int GetLspElecBinBounds(std::span<double>) override { return Record("GetLspElecBinBounds"); }
    int GetLspPlotData(int, int, int, std::span<double>) override { return Record("GetLspPlotData"); }
    int GetLspHydroData(int, int, std::span<double>) override { return Record("GetLspHydroData"); }
    int GetLspHotDataPerZone(int, int, std::span<double>) override { return Record("GetLspHotDataPerZone"); }
    int StoreRunInputInEngine(const EngineInputRecord&) override { return Record("StoreRunInputInEngine"); }
    int PrepareEngineLOSGeometry(const EngineInputRecord&) override { return Record("PrepareEngineLOSGeometry"); }
    int GetEngineGridData(int, int, Vector3&, Vector3&, Vector3&) override { return Record("GetEngineGridData"); }
    int GetCrystalDetectorVectors(Vector3&, Vector3&, Vector3&, Vector3&) override
    {
        return Record("GetCrystalDetectorVectors");
    }

    int status = 0;
    std::function<void(HydroFileInfoRecord&)> fill;
    std::vector<std::string> calls;
    std::vector<std::string> requestedFiles;

private:
    int Record(const char* call)
    {
        calls.emplace_back(call);
        return status;
    }
};

}  // namespace didevod::test
