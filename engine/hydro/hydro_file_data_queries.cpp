/*
 * Answers queries for the mesh, node positions, zone values and hot electron data of the current
 * file. The input data type and path in hydro_input_settings() choose a reader, which in most
 * queries leaves its result in shared module arrays. The query checks engine_error_state, tests
 * sizes, copies the values into the caller's span and, for zone and node values, releases the
 * module array. Outputs are zeroed first. A stop noticed while zeroing or copying ends the query
 * early with status still 0, so a zero status alone does not mean the output is complete.
 */
#include "engine/hydro/hydro_file_queries.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_query_support.h"
#include "engine/hydro/lsp2_reader.h"
#include "engine/hydro/lsp_hot_electrons.h"
#include "engine/hydro/lsp_reader.h"
#include "engine/hydro/lsp_state.h"
#include "engine/hydro/particle_input.h"
#include "engine/hydro/pdb_input.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Zeros in `values`, a piece at a time: false when a stop of the reading
// ends the filling (an output of a whole mesh's size is worth a look).
template <typename T>
bool zeroed_unless_stopped(std::span<T> values) {
    // Pieces are half-open ranges while subspan takes a length: a piece from 4 to 7 fills
    // subspan(4, 3).
    return in_pieces_unless_stopped(values.size(), [values](std::size_t first, std::size_t end) {
        std::ranges::fill(values.subspan(first, end - first), T{});
    });
}

// A query's start: no failure, its output zeroed; false when a stop of the
// reading ended the zeroing, and with it the query.
bool start_data_query(std::span<double> output, std::int32_t& status) {
    // Both are reset before the zeroing, so a query that a stop ends here does not pass on the
    // failure of an earlier one.
    status = 0;
    engine_error_state.error_flag = false;
    return zeroed_unless_stopped(output);
}

// The code picks the reader throughout: 1 is EXODUS, 2 is pdb, 5 is LSP and 6 is LSP-2.
std::int32_t input_data_type() { return hydro_input_settings().grid.input_data_type; }
bool particle_input() { return input_data_type() == 5 || input_data_type() == 6; }

// The warning's opening for a refusal of `routine`, naming the kind of file
// the run reads.
std::string query_failure(std::string_view routine) {
    // Any code other than 2, 5 and 6 is called a NetCDF file. With code 2, the routine
    // "get_hydro_grid_data" gives "Exception reported in -get_hydro_grid_data- pdb file: ".
    const std::string_view file = particle_input() ? "LSP file" : input_data_type() == 2 ? "pdb file" : "NetCDF file";
    return std::string("Exception reported in -").append(routine).append("- ").append(file).append(": ");
}

// Tells whether the module's arrays cover every zone and the full width of a node list, which the
// loops of get_hydro_connectivity rely on when they index them. Allocation is tested before any
// extent is asked, and a mesh without zones counts as absent.
bool mesh_present() {
    const auto& grid = hydro_grid_module();
    const std::int32_t zones = plasma_num_zones();
    return zones >= 1 && grid.num_nodes_for_element.allocated() && grid.num_nodes_for_element.extent(1) >= zones &&
           grid.node_indices_for_element.allocated() && grid.node_indices_for_element.extent(2) >= zones &&
           grid.node_indices_for_element.extent(1) >= grid.max_nodes_per_element;
}

// Reads the mesh into the grid module with the reader of the current data type. The error flag
// must be clear on entry, since a flag left set would make a good read look failed. The pdb and
// LSP cases set two dimensions before their reader runs.
bool read_connectivity() {
    auto& grid = hydro_grid_module();
    const std::string& path = hydro_input_settings().datafile_name;
    switch (input_data_type()) {
        case 1: get_exodus_connectivity(path); break;
        case 2:
            grid.num_dimensions = 2;
            get_pdb_connectivity(path);
            break;
        case 5:
        case 6:
            grid.num_dimensions = 2;
            get_lsp_connectivity();
            break;
        default: break;
    }
    // An unlisted data type reads nothing, so its result rests on whether the module already holds
    // a mesh.
    return !engine_error_state.error_flag && mesh_present();
}

// One value per zone of the first `zones`, widened, looking at a stop of the
// reading by the zones done: what a stop leaves half copied is the read's,
// which then tells it stopped.
void copy_zone_values(std::int32_t zones, std::span<double> values, auto value_of_zone) {
    // A negative zone count becomes 0 here, as the cast would otherwise turn it into a huge size.
    // Positions in the span start at 0 and zone numbers at 1, so values[0] gets zone 1. The span
    // must have room for all the zones: nothing here checks it.
    in_pieces_unless_stopped(static_cast<std::size_t>(std::max(zones, 0)), [&](std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end; ++k) values[k] = value_of_zone(static_cast<std::int32_t>(k) + 1);
    });
}

// The density is indexed by bin, then zone, both from 1. The caller has checked the bin.
void copy_hot_electron_bin(std::int32_t bin, std::span<double> values) {
    auto& density = hydro_zone_module().hot_elec_density;
    // Adding 0.0f turns a negative zero into a positive one and leaves other values as they are.
    copy_zone_values(plasma_num_zones(), values,
                     [&](std::int32_t z) { return double{static_cast<float>(0.0f + density(bin, z))}; });
    density.release();
}

// Reads the hot electron density of all bins and hands over one. The bin can only be checked after
// the read, against the extent of the array the reader filled.
void get_lsp_hydro_data(std::int32_t time_index, std::int32_t bin, std::span<double> values, std::int32_t& status) {
    constexpr const char* failure = "Exception reported in -get_hydro_data- LSP file: ";
    const std::string& path = hydro_input_settings().datafile_name;
    if (input_data_type() == 5) get_lsp_hot_elec_dens(path, time_index);
    else get_lsp2_hot_elec_dens(path, time_index);
    if (!query_reader_succeeded(failure, status)) return;
    if (bin < 1 || bin > hydro_zone_module().hot_elec_density.extent(1)) return report_query_failure(failure, status);
    copy_hot_electron_bin(bin, values);
}

void get_exodus_hydro_data(std::int32_t time_index, std::int32_t variable, std::span<double> values,
                           std::int32_t& status) {
    // The requested variable is picked up from the electron temperature array, whatever quantity
    // it is, so the read overwrites any temperatures held there. They are released after the copy.
    get_exodus_data(time_index, variable);
    if (!query_reader_succeeded("Exception reported in -get_hydro_data- NetCDF file: ", status)) return;
    auto& temperature = plasma_elec_temperature();
    copy_zone_values(plasma_num_zones(), values, [&](std::int32_t z) { return double{temperature(z)}; });
    temperature.release();
}

// Drops the three zone arrays that a plot query reads from. It is called after a failed read too,
// so that no partial state stays behind.
void release_zone_state() {
    plasma_material_density().release();
    plasma_ion_temperature().release();
    plasma_elec_temperature().release();
}

// One value per zone of a single-precision zone array, widened, for as many
// zones as `values` holds.
void copy_zone_array(std::span<double> values, auto value_of_zone) {
    // The smaller of the two sizes bounds the copy: with 100 zones and 120 values, 100 are copied
    // and the last 20 keep their zeros.
    copy_zone_values(std::min<std::int32_t>(plasma_num_zones(), static_cast<std::int32_t>(values.size())), values,
                     value_of_zone);
}

// The node numbers of the first `zones` zones, false when a stop of the
// reading (which also ends the connectivity's read before it) ends the count.
bool count_packed_nodes(std::int32_t zones, std::int64_t& packed) {
    // The sum is 64 bits wide because 32-bit counts over many zones can exceed the range of one.
    // It is added to `packed`, which the caller must start at 0. The stop is asked for once more
    // after the loop, to catch one that came during the last zone.
    const auto& grid = hydro_grid_module();
    for (std::int32_t z = 1; z <= zones; ++z) {
        if (reading_stop_requested()) return false;
        packed += grid.num_nodes_for_element(z);
        reading_work_done(1);
    }
    return !reading_stop_requested();
}

}  // namespace

// Gives one quantity per zone of a particle file: 1 is the density of `material`, 2 the ion
// temperature and 3 the electron temperature. The material matters only for 1. An unknown variable
// or a material out of range is not a failure: the output stays zero and the status 0.
void get_lsp_plot_data(std::int32_t time_index, std::int32_t material, std::int32_t variable,
                       std::span<double> values, std::int32_t& status) {
    constexpr const char* failure = "Exception reported in -get_hydro_data- LSP file: ";
    if (!start_data_query(values, status)) return;
    if (!particle_input()) return report_query_failure(failure, status);
    const std::string& path = hydro_input_settings().datafile_name;
    if (input_data_type() == 5) get_lsp_temp_dens(path, time_index);
    else get_lsp2_temp_dens(path, time_index);
    if (!query_reader_succeeded(failure, status)) return release_zone_state();
    const auto& density = plasma_material_density();
    switch (variable) {
        case 1:
            // Materials count from 1, and the upper bound is known only once the reader has sized
            // the array.
            if (material >= 1 && material <= density.extent(1))
                copy_zone_array(values, [&](std::int32_t z) { return double{density(material, z)}; });
            break;
        case 2: copy_zone_array(values, [](std::int32_t z) { return double{plasma_ion_temperature()(z)}; }); break;
        case 3: copy_zone_array(values, [](std::int32_t z) { return double{plasma_elec_temperature()(z)}; }); break;
        default: break;
    }
    release_zone_state();
}

// Packs the node numbers of the zones one after another without padding: zones of 4 and 3 nodes
// fill node_lists[0] to [3] and [4] to [6], with 4 and 3 in node_counts. A reader finds a zone's
// start by summing the counts before it.
void get_hydro_connectivity(std::int32_t max_nodes_per_element_in, std::span<std::int32_t> node_lists,
                            std::span<std::int32_t> node_counts, std::int32_t& status) {
    const std::string failure = query_failure("get_hydro_connectivity");
    status = 0;
    engine_error_state.error_flag = false;
    if (!zeroed_unless_stopped(node_lists) || !zeroed_unless_stopped(node_counts)) return;
    if (!read_connectivity()) return report_query_failure(failure.c_str(), status);
    const auto& grid = hydro_grid_module();
    // The caller's limit is compared with the mesh's widest element allowed, not with each zone's
    // count, and its refusal has a message of its own.
    if (grid.max_nodes_per_element > max_nodes_per_element_in) {
        status = 1;
        return report_hydro_file_error(
            1, "Exception reported in -get_hydro_connectivity-: num_nodes_for_element > max_nodes_per_element_in.");
    }
    const std::int32_t zones = plasma_num_zones();
    std::int64_t packed = 0;
    // The counts are summed in a first pass so that both spans can be checked before anything is
    // written to them.
    if (!count_packed_nodes(zones, packed)) return;
    if (node_counts.size() < static_cast<std::size_t>(zones) || node_lists.size() < static_cast<std::size_t>(packed))
        return report_query_failure(failure.c_str(), status);
    std::size_t next = 0;
    for (std::int32_t z = 1; z <= zones; ++z) {
        if (reading_stop_requested()) return;
        const std::int32_t count = grid.num_nodes_for_element(z);
        node_counts[static_cast<std::size_t>(z - 1)] = count;
        // The bound keeps k within the rows that mesh_present checked.
        for (std::int32_t k = 1; k <= std::min(count, grid.max_nodes_per_element); ++k)
            node_lists[next++] = grid.node_indices_for_element(k, z);
        // A zone without nodes still counts as one unit of work, so progress is reported for it as
        // well.
        reading_work_done(std::max(count, 1));
    }
}

// `index` is an element variable for an EXODUS file and an energy bin, from 1, for a particle
// file. Other data types are refused.
void get_hydro_data(std::int32_t time_index, std::int32_t index, std::span<double> values, std::int32_t& status) {
    if (!start_data_query(values, status)) return;
    const bool exodus = input_data_type() == 1;
    const char* failure = exodus ? "Exception reported in -get_hydro_data- NetCDF file: "
                                 : "Exception reported in -get_hydro_data- LSP file: ";
    if (!exodus && !particle_input()) return report_query_failure(failure, status);
    // The copies below write one value per zone without looking at the size of the span, so a
    // short one is refused before the file is read.
    if (values.size() < static_cast<std::size_t>(std::max(plasma_num_zones(), 0)))
        return report_query_failure(failure, status);
    if (exodus) return get_exodus_hydro_data(time_index, index, values, status);
    get_lsp_hydro_data(time_index, index, values, status);
}

// Leaves the node positions in the grid module for the caller to take. The coordinate and
// displacement names come from the settings, where get_hydro_info puts them, so that query has to
// come first.
void get_exodus_grid_data(std::int32_t time_index, std::int32_t& status) {
    engine_error_state.error_flag = false;
    status = 0;
    auto& settings = hydro_input_settings();
    get_hydro_grid(settings.datafile_name, time_index, settings.node_position_read_mode, settings.kw_coord,
                   settings.kw_displ);
    if (engine_error_state.error_flag)
        report_query_failure("Exception reported in -get_exodus_grid_data- NetCDF file: ", status);
}

// Gives the positions of the first n nodes, one whole dimension after another. With n = 5, the
// second coordinate of node 3 is at (2 - 1) * 5 + 2 = 7.
void get_hydro_grid_data(std::int32_t time_index, std::int32_t node_position_read_mode, std::int32_t n,
                         std::span<double> positions, std::int32_t& status) {
    const std::string failure = query_failure("get_hydro_grid_data");
    if (!start_data_query(positions, status)) return;
    if (input_data_type() == 1) {
        // The mode is passed on through the settings and stays there after the query.
        hydro_input_settings().node_position_read_mode = node_position_read_mode;
        get_exodus_grid_data(time_index, status);
    } else {
        get_lsp_hydro_grid_data(time_index, status);
    }
    auto& grid = hydro_grid_module();
    auto& node_position = grid.node_position;
    // What a stop of the reading left half read is handed to nobody.
    if (reading_stopped()) return node_position.release();
    const std::int32_t dimensions = node_position.allocated() ? node_position.extent(2) : 0;
    // An unallocated array is ruled out before its extent is asked, and a negative n before it is
    // cast to an unsigned size. n may be smaller than the number of nodes held.
    if (engine_error_state.error_flag || !node_position.allocated() || n < 0 || n > node_position.extent(1) ||
        positions.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(dimensions))
        return report_query_failure(failure.c_str(), status);
    const auto nodes = static_cast<std::size_t>(n);
    for (std::int32_t d = 1; d <= dimensions; ++d) {
        const std::span<double> column = positions.subspan(static_cast<std::size_t>(d - 1) * nodes, nodes);
        const bool copied = in_pieces_unless_stopped(nodes, [&](std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i) column[i] = node_position(static_cast<std::int32_t>(i) + 1, d);
        });
        // Leaves the loop instead of returning, so that the positions are still released below.
        if (!copied) break;
    }
    node_position.release();
}

// Gives the energy bin boundaries as the first data set holds them; the query takes no time index.
void get_lsp_elec_bin_bd(std::span<double> boundaries, std::int32_t& status) {
    constexpr const char* failure = "Exception reported in -get_lsp_elec_bin_bd- LSP file: ";
    if (!start_data_query(boundaries, status)) return;
    if (!particle_input()) return report_query_failure(failure, status);
    const std::string& path = hydro_input_settings().datafile_name;
    constexpr std::int32_t first_data_set = 1;
    if (input_data_type() == 5) get_lsp_elec_energy_bin_bd(path, first_data_set);
    else get_lsp2_elec_bin_bd(path, first_data_set);
    if (!query_reader_succeeded(failure, status)) return;
    auto& energy = hydro_zone_module().energy_elec_bin_bd;
    // The number of boundaries is known only after the read, so the size is checked here and a
    // larger span keeps zeros at its end.
    if (boundaries.size() < static_cast<std::size_t>(energy.size())) return report_query_failure(failure, status);
    std::copy(energy.begin(), energy.end(), boundaries.begin());
    energy.release();
}

// Gives the hot electron density of every energy bin in one zone. `zone` counts from 0 here,
// unlike the zone numbers that index the module's arrays: with 10 zones, 0 to 9 are accepted.
void get_lsp_hotdata_per_zone(std::int32_t time_index, std::int32_t zone, std::span<double> values,
                              std::int32_t& status) {
    constexpr const char* failure = "Exception reported in -get_lsp_hotdata_per_zone- LSP file: ";
    if (!start_data_query(values, status)) return;
    // The bin count is the one already in the LSP module, so the file's header must have been read
    // before this query.
    const std::size_t bins = static_cast<std::size_t>(std::max(module_lsp().lsp_num_energy_bins, 0));
    if (!particle_input() || zone < 0 || zone >= plasma_num_zones() || values.size() < bins)
        return report_query_failure(failure, status);
    const std::string& path = hydro_input_settings().datafile_name;
    // The readers write straight into the caller's span, so there is no module array to copy from
    // or release.
    if (input_data_type() == 5) get_lsp_zone_hot_elec_dens(path, time_index, zone, values);
    else get_lsp2_zone_hot_elec_dens(path, time_index, zone, values);
    query_reader_succeeded(failure, status);
}
