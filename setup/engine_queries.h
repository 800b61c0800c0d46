#pragma once

// The engine as the set-up pages and the display windows question it
// outside runs: the simulation file's description and data, and the
// detector geometry of the current workspace. The application implements
// it with the engine's own readers; while a run uses the engine every query
// is refused.
//
// Every query returns a status: 0 on success, otherwise non-zero after the
// failure was reported (a reader's warning), or 1 without a message when a
// buffer is shorter than the engine's count or an index lies outside what
// the engine holds; then nothing is written.

#include <array>
#include <span>

struct EngineInputRecord;
struct HydroFileInfoRecord;

class EngineQueries {
public:
    using Vector3 = std::array<double, 3>;

    virtual ~EngineQueries() = default;

    // Reads the file named in the record (its inputType and fileName) and
    // fills the rest, connectivity included. On failure the record is left
    // as it was.
    virtual int GetHydroFileInfo(HydroFileInfoRecord& record) = 0;

    // EXODUS-II: element variable `variable` of data set `timeIndex`, one
    // value per element.
    virtual int GetNetCDFHydroData(int timeIndex, int variable, std::span<double> values) = 0;
    // Node positions of data set `timeIndex`: the first `numNodes` positions
    // of each dimension, dimension after dimension. `nodePositionReadMode`
    // is the EXODUS-II grid mode (0 static, 2 moving).
    virtual int GetHydroGridData(int timeIndex, std::span<double> positions, int nodePositionReadMode,
                                 int numNodes) = 0;

    // LSP and LSP-2: the electron energy-bin bounds (bins + 1 values, eV).
    virtual int GetLspElecBinBounds(std::span<double> bounds) = 0;
    // LSP and LSP-2 plot data of every element of data set `timeIndex`:
    // variable 1 the mass density (g/cm^3) of material `material` (from 1,
    // one of the materials stored with StoreRunInputInEngine), 2 the ion and
    // 3 the electron temperature (eV); any other variable gives zeros.
    virtual int GetLspPlotData(int timeIndex, int material, int variable, std::span<double> values) = 0;
    // LSP and LSP-2: the hot-electron density of energy bin `bin` per element.
    virtual int GetLspHydroData(int timeIndex, int bin, std::span<double> values) = 0;
    // LSP and LSP-2: the hot-electron density of every bin in element `zone`
    // (from 0).
    virtual int GetLspHotDataPerZone(int timeIndex, int zone, std::span<double> values) = 0;

    // Loads the run input of a workspace into the engine: the simulation
    // file's description, or (LOS geometry) the backlighter and detector
    // with the detector set-up, so that the geometry queries below answer
    // for that workspace.
    virtual int StoreRunInputInEngine(const EngineInputRecord& record) = 0;
    virtual int PrepareEngineLOSGeometry(const EngineInputRecord& record) = 0;

    // The end points of line of sight (detector point `los`, backlighter
    // point `backlighterPoint`), and for a spherical-crystal projection the
    // detector-grid position of line of sight `los` (otherwise
    // `detectorGridPoint` is left alone). `los` lies in 1..the number of
    // image-plane lines of sight.
    virtual int GetEngineGridData(int los, int backlighterPoint, Vector3& start, Vector3& end,
                                  Vector3& detectorGridPoint) = 0;
    // The four points of the spherical-crystal set-up (cm) that the last
    // PrepareEngineLOSGeometry of projection 3 computed: the centre of the
    // Rowland circle, the crystal's reflection point C, its centre of
    // curvature and the backlighter point; zero when that set-up failed.
    virtual int GetCrystalDetectorVectors(Vector3& rowlandCentre, Vector3& crystalPoint, Vector3& curvatureCentre,
                                          Vector3& backlighterPoint) = 0;
};
