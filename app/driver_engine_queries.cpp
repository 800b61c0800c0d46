#include "app/driver_engine_queries.h"

#include "app/message_helpers.h"
#include "app/run_engine.h"
#include "engine/los/detector_values.h"
#include "engine/los/grid_intersection.h"
#include "engine/driver/run_parameters.h"
#include "engine/run_input/store_input.h"
#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_file_queries.h"
#include "engine/state/module_hydro.h"
#include "engine/hydro/lsp_state.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_error.h"
#include "setup/engine_queries.h"
#include "setup/hydro_file_info_record.h"
#include "workspace/engine_input_record.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kRefused = 1;
constexpr std::int32_t kStoreDescriptionMode = 1;
constexpr std::int32_t kStoreDetectorMode = 2;
constexpr std::int32_t kSphericalCrystalProjection = 3;

// Every field of the application's record beside its engine twin, in one
// list: `match` is called with (record field, engine field).
template <typename Record, typename Info, typename Match>
void MatchFields(Record& record, Info& info, Match match)
{
    match(record.times, info.times);
    match(record.entryValues, info.species_masses);
    match(record.numTimes, info.num_times);
    match(record.inputType, info.file_format);
    match(record.numDimensions, info.num_dimensions);
    match(record.numNodes, info.num_nodes);
    match(record.numNodalVars, info.num_nodal_variables);
    match(record.numElements, info.num_zones);
    match(record.numElementVars, info.num_element_variables);
    match(record.numBlocks, info.num_blocks);
    match(record.entryCount, info.num_species);
    match(record.numEnergyBins, info.num_energy_bins);
    match(record.elementsPerBlock, info.zones_per_block);
    match(record.cellCounts, info.grid_cells);
    match(record.entryKinds, info.species_kinds);
    match(record.entryIndices, info.material_integers);
    match(record.fileName, info.file_path);
    match(record.title, info.title);
    match(record.elementVarNames, info.element_variable_names);
    for (std::size_t d = 0; d < info.coordinate_names.size(); ++d) {
        match(record.coordNames[d], info.coordinate_names[d]);
        match(record.nodalVarNames[d], info.nodal_variable_names[d]);
    }
}

// Record to engine. A text field is read up to its first NUL, never past
// the field.
struct ToEngine {
    template <typename From, typename To>
    void operator()(const From& from, To& to) const
    {
        to = from;
    }
    template <typename From, typename To, std::size_t N>
    void operator()(const From (&from)[N], std::array<To, N>& to) const
    {
        std::copy(std::begin(from), std::end(from), to.begin());
    }
    template <std::size_t N>
    void operator()(const char (&from)[N], std::string& to) const
    {
        to.assign(from, std::find(from, from + N, '\0'));
    }
};

// Engine to record. The engine's texts are at most as long as the record's
// fields (the readers refuse longer names and titles); a text that fills
// its field has no NUL.
struct FromEngine {
    template <typename To, typename From>
    void operator()(To& to, const From& from) const
    {
        to = from;
    }
    template <typename To, typename From, std::size_t N>
    void operator()(To (&to)[N], const std::array<From, N>& from) const
    {
        std::copy(from.begin(), from.end(), std::begin(to));
    }
    template <std::size_t N>
    void operator()(char (&to)[N], const std::string& from) const
    {
        std::memset(to, 0, N);
        std::memcpy(to, from.data(), std::min(from.size(), N));
    }
};

// For a file without nodal variables the EXODUS-II reader stands the
// number of dimensions in for their count, with empty names: the file
// itself has none.
std::int32_t FileNodalVariables(const hydro_file_info_type& info)
{
    const auto named = static_cast<std::size_t>(std::clamp<std::int32_t>(info.num_nodal_variables, 0, 3));
    const auto begin = info.nodal_variable_names.begin();
    const bool unnamed = std::all_of(begin, begin + named, [](const std::string& name) {
        return name.find_first_not_of(std::string(" \0", 2)) == std::string::npos;
    });
    return named > 0 && unnamed ? 0 : info.num_nodal_variables;
}

void CopyToEngine(const HydroFileInfoRecord& record, hydro_file_info_type& info)
{
    MatchFields(record, info, ToEngine{});
}

void CopyFromEngine(const hydro_file_info_type& info, HydroFileInfoRecord& record)
{
    MatchFields(record, info, FromEngine{});
    record.numNodalVars = FileNodalVariables(info);
}

// The connectivity of the record's elements: room for eight node numbers
// each, made a piece at a time so that a stop of the batch start's read
// does not wait for the room of a large mesh. No elements: empty lists,
// nothing to ask the engine.
int ReadConnectivity(HydroFileInfoRecord& record)
{
    record.nodesPerElement.clear();
    record.elementNodes.clear();
    record.numConnectivityEntries = 0;
    const auto elements = static_cast<std::size_t>(std::max(record.numElements, 0));
    if (elements == 0)
        return 0;
    const std::size_t nodeEntries = elements * hydro_file_limits::kNodesPerElement;
    try {
        record.nodesPerElement.reserve(elements);
        record.elementNodes.reserve(nodeEntries);
    } catch (const std::bad_alloc&) {
        ShowWarning(QStringLiteral("Memory allocation error. See log file or console info for details."));
        return kRefused;
    }
    // Reserved, the lists grow without reallocating.
    const auto zeroed = [](std::vector<std::int32_t>& list) {
        return [&list](std::size_t, std::size_t end) { list.resize(end); };
    };
    if (!in_pieces_unless_stopped(elements, zeroed(record.nodesPerElement)) ||
        !in_pieces_unless_stopped(nodeEntries, zeroed(record.elementNodes)))
        return kRefused;
    std::int32_t status = 0;
    get_hydro_connectivity(hydro_file_limits::kNodesPerElement, record.elementNodes, record.nodesPerElement,
                           status);
    if (status == 0 && reading_stopped())
        return kRefused;
    if (status != 0)
        return status;
    long long entries = 0;
    const auto begin = record.nodesPerElement.begin();
    if (!in_pieces_unless_stopped(elements, [&](std::size_t first, std::size_t end) {
            entries = std::accumulate(begin + static_cast<std::ptrdiff_t>(first),
                                      begin + static_cast<std::ptrdiff_t>(end), entries);
        }))
        return kRefused;
    record.numConnectivityEntries = static_cast<std::int32_t>(std::min<long long>(entries, INT32_MAX));
    return 0;
}

bool Holds(std::span<double> buffer, long long count)
{
    return count >= 0 && static_cast<unsigned long long>(count) <= buffer.size();
}

long long Zones()
{
    return std::max(plasma_num_zones(), 0);
}

// Material species (kind 0) of the file described last.
int FileMaterialSpecies()
{
    const hydro_file_info_type& info = hydro_file_info();
    const int species = std::clamp<int>(info.num_species, 0, static_cast<int>(info.species_kinds.size()));
    return static_cast<int>(std::count(info.species_kinds.begin(), info.species_kinds.begin() + species, 0));
}

// The LSP readers keep the densities of the engine's materials, each
// weighted by its atomic weight, and a run stores its own materials. The
// plot windows show the density of every ion species of the file, before
// any run as after one: while this lives, the engine's materials are the
// file's ion species, each weighted by its own mass, and the run's come
// back after.
class FileIonSpeciesAsMaterials {
public:
    FileIonSpeciesAsMaterials()
        : runMaterials_(plasma_num_materials()), runWeightsHeld_(plasma_module().material_atomic_weight.allocated())
    {
        auto& weights = plasma_module().material_atomic_weight;
        for (std::int32_t m = 1; runWeightsHeld_ && m <= weights.extent(1); ++m)
            runWeights_.push_back(weights(m));
        const hydro_file_info_type& info = hydro_file_info();
        std::vector<double> ionMasses;
        for (int s = 0; s < std::clamp<int>(info.num_species, 0, static_cast<int>(info.species_kinds.size())); ++s) {
            if (info.species_kinds[static_cast<std::size_t>(s)] == 0)
                ionMasses.push_back(info.species_masses[static_cast<std::size_t>(s)]);
        }
        set_ = SetMaterials(ionMasses);
    }
    ~FileIonSpeciesAsMaterials()
    {
        if (runWeightsHeld_)
            SetMaterials(runWeights_);
        else
            plasma_module().material_atomic_weight.release();
        plasma_num_materials() = runMaterials_;
    }
    FileIonSpeciesAsMaterials(const FileIonSpeciesAsMaterials&) = delete;
    FileIonSpeciesAsMaterials& operator=(const FileIonSpeciesAsMaterials&) = delete;

    bool IsSet() const { return set_; }

private:
    static bool SetMaterials(const std::vector<double>& weights)
    {
        const auto count = static_cast<std::int32_t>(weights.size());
        if (!plasma_module().material_atomic_weight.allocate("material_atomic_weight", count))
            return false;
        for (std::int32_t m = 1; m <= count; ++m)
            plasma_module().material_atomic_weight(m) = weights[static_cast<std::size_t>(m - 1)];
        plasma_num_materials() = count;
        return true;
    }

    std::int32_t runMaterials_;
    bool runWeightsHeld_;
    std::vector<double> runWeights_;
    bool set_ = false;
};

// The status of an engine routine that reports through the error state: its
// message shown as a warning, the code returned.
int ReportedEngineStatus()
{
    if (!engine_error_state.error_flag)
        return 0;
    // The message is blank-padded to its field, without a terminator.
    std::string message(engine_error_state.error_message, engine_message_length);
    message.erase(message.find_last_not_of(std::string(" \0", 2)) + 1);
    EngineWarning(message.c_str());
    return engine_error_state.error_code != 0 ? engine_error_state.error_code : kRefused;
}

// The simulation-file readers' messages: code 1 is a warning, any other
// code a fatal error.
void ShowHydroFileMessage(std::int32_t code, const char* message)
{
    if (code == 1)
        EngineWarning(message);
    else
        EngineFatalError(message);
}

// The readers' messages are shown as boxes while a set of queries lives;
// once the last has ended they go to standard output again, so that no
// read after the window's end waits on a box nobody answers.
class ShownHydroFileMessages {
public:
    ShownHydroFileMessages()
    {
        if (living_++ == 0)
            set_hydro_file_message_hook(&ShowHydroFileMessage);
    }
    ~ShownHydroFileMessages()
    {
        if (--living_ == 0)
            set_hydro_file_message_hook(nullptr);
    }
    ShownHydroFileMessages(const ShownHydroFileMessages&) = delete;
    ShownHydroFileMessages& operator=(const ShownHydroFileMessages&) = delete;

private:
    static inline int living_ = 0;  // made and ended on the window's thread
};

class DriverEngineQueries final : public EngineQueries {
public:

    int GetHydroFileInfo(HydroFileInfoRecord& record) override
    {
        CopyToEngine(record, hydro_file_info());
        std::int32_t status = 0;
        get_hydro_info(status);
        if (status != 0)
            return status;
        if (reading_stopped())
            return kRefused;
        CopyFromEngine(hydro_file_info(), record);
        return ReadConnectivity(record);
    }

    int GetNetCDFHydroData(int timeIndex, int variable, std::span<double> values) override
    {
        return ZoneData(timeIndex, variable, values);
    }

    int GetHydroGridData(int timeIndex, std::span<double> positions, int nodePositionReadMode,
                         int numNodes) override
    {
        const long long dimensions = std::max(hydro_grid_module().num_dimensions, 0);
        if (numNodes < 0 || !Holds(positions, numNodes * dimensions))
            return kRefused;
        std::int32_t status = 0;
        get_hydro_grid_data(timeIndex, nodePositionReadMode, numNodes, positions, status);
        if (status == 0 && reading_stopped())
            return kRefused;
        return status;
    }

    int GetLspElecBinBounds(std::span<double> bounds) override
    {
        if (!Holds(bounds, std::max(module_lsp().lsp_num_energy_bins, 0) + 1LL))
            return kRefused;
        std::int32_t status = 0;
        get_lsp_elec_bin_bd(bounds, status);
        return status;
    }

    int GetLspPlotData(int timeIndex, int material, int variable, std::span<double> values) override
    {
        constexpr int kDensity = 1;
        if (!Holds(values, Zones()) || (variable == kDensity && (material < 1 || material > FileMaterialSpecies())))
            return kRefused;
        std::int32_t status = 0;
        if (variable != kDensity) {
            get_lsp_plot_data(timeIndex, material, variable, values, status);
            return status;
        }
        const FileIonSpeciesAsMaterials species;
        if (!species.IsSet())
            return kRefused;
        get_lsp_plot_data(timeIndex, material, variable, values, status);
        return status;
    }

    int GetLspHydroData(int timeIndex, int bin, std::span<double> values) override
    {
        return ZoneData(timeIndex, bin, values);
    }

    int GetLspHotDataPerZone(int timeIndex, int zone, std::span<double> values) override
    {
        if (zone < 0 || zone >= Zones() || !Holds(values, std::max(module_lsp().lsp_num_energy_bins, 0)))
            return kRefused;
        std::int32_t status = 0;
        get_lsp_hotdata_per_zone(timeIndex, zone, values, status);
        return status;
    }

    int StoreRunInputInEngine(const EngineInputRecord& record) override
    {
        return StoreRunInput(record, kStoreDescriptionMode);
    }

    int PrepareEngineLOSGeometry(const EngineInputRecord& record) override
    {
        if (const int status = StoreRunInput(record, kStoreDetectorMode); status != 0)
            return status;
        init2();
        return ReportedEngineStatus();
    }

    int GetEngineGridData(int los, int backlighterPoint, Vector3& start, Vector3& end,
                          Vector3& detectorGridPoint) override
    {
        const detector_values_type& detector = detector_values();
        if (los < 1 || los > detector.num_los || backlighterPoint < 1 || backlighterPoint > detector.num_rays_per_los)
            return kRefused;
        const bool crystal = detector.image_projection_type == kSphericalCrystalProjection;
        const auto& grid = detector.pos_det_grid;
        if (crystal && (!grid.allocated() || grid.extent(1) < 3 || grid.extent(2) < los))
            return kRefused;
        std::int32_t detectorPoint = los;
        std::int32_t backlighter = backlighterPoint;
        get_los_end_points(detectorPoint, backlighter, start, end);
        if (crystal)
            detectorGridPoint = {grid(1, los), grid(2, los), grid(3, los)};
        return 0;
    }

    int GetCrystalDetectorVectors(Vector3& rowlandCentre, Vector3& crystalPoint, Vector3& curvatureCentre,
                                  Vector3& backlighterPoint) override
    {
        const auto& vectors = detector_values().crystal_geometry_vectors;
        rowlandCentre = vectors[0];
        crystalPoint = vectors[1];
        curvatureCentre = vectors[2];
        backlighterPoint = vectors[3];
        return 0;
    }

private:
    // EXODUS-II element variables and LSP hot-electron bins: one value per zone.
    static int ZoneData(int timeIndex, int index, std::span<double> values)
    {
        if (!Holds(values, Zones()))
            return kRefused;
        std::int32_t status = 0;
        get_hydro_data(timeIndex, index, values, status);
        return status;
    }

    static int StoreRunInput(const EngineInputRecord& record, std::int32_t mode)
    {
        // A query starts afresh: an error or an abort of the last run does
        // not stop its set-up.
        engine_error_state.error_flag = false;
        user_abort_state = 0;
        CopyRunInputToEngine(record);
        store_workspace_input(mode);
        return ReportedEngineStatus();
    }

    ShownHydroFileMessages shownMessages_;
};

}  // namespace

std::unique_ptr<EngineQueries> MakeDriverEngineQueries()
{
    return std::make_unique<DriverEngineQueries>();
}
