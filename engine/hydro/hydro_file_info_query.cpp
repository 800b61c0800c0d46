/*
 * Fills the shared hydro_file_info() record with what a file holds: its times, counts, names and
 * species. The caller sets the format and path in the record; they are copied to the input
 * settings, where the readers and the later data queries find them. Each reader fills module
 * state, which is copied into the record only after its success is checked. A failure ends the
 * query at once, so the record may then be partly new and partly old.
 */
#include "engine/hydro/hydro_file_queries.h"

#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_query_support.h"
#include "engine/hydro/lsp2_reader.h"
#include "engine/hydro/lsp_reader.h"
#include "engine/hydro/lsp_state.h"
#include "engine/hydro/pdb_input.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <algorithm>

namespace {

// Together these turn a mass in electron masses into atomic mass units: 1836 * 9.11e-28 /
// 1.661e-24 is about 1.007.
constexpr double electron_mass = 9.11e-28;       // g
constexpr double atomic_mass_unit = 1.661e-24;  // g
// The refusal of an LSP file's header or species, which names the file's own format.
constexpr const char* lsp_info_failure = "Exception reported in -get_hydro_info- LSP file: ";

// The record's format and path must be set before this runs, as they replace those in the settings
// for every later query.
void start_information_query(std::int32_t& status) {
    status = 0;
    engine_error_state.error_flag = false;
    auto& settings = hydro_input_settings();
    settings.grid.input_data_type = hydro_file_info().file_format;
    settings.datafile_name = hydro_file_info().file_path;
}

// Takes only the first num_times entries, so the module's array may be longer than the count but
// must not be shorter. A negative count is kept as 0.
void copy_times(hydro_file_info_type& record) {
    const auto& times = hydro_times_module();
    record.num_times = std::max(times.num_hydro_sim_times, 0);
    record.times.assign(times.hydro_sim_times.begin(), times.hydro_sim_times.begin() + record.num_times);
}

// Counts that LSP and LSP-2 headers share.
void copy_particle_counts(hydro_file_info_type& record) {
    // These come from module state, so the header must have been read first.
    const auto& lsp = module_lsp();
    record.num_zones = plasma_num_zones();
    record.num_energy_bins = lsp.lsp_num_energy_bins;
    record.grid_cells = lsp.lsp_grid_dims;
}

// Entries count from 1, and one past the end of the table gives an empty name instead of an access
// out of range.
std::string text_of(const engine_text_array& table, std::int32_t i) {
    return i <= table.extent() ? std::string(table(i)) : std::string();
}

// Reads the times, then the counts and element names, then the coordinate and nodal names. The
// last step uses the number of dimensions that the second one left in the grid module.
void get_exodus_hydro_info(std::int32_t& status) {
    auto& record = hydro_file_info();
    auto& settings = hydro_input_settings();
    const std::string& path = settings.datafile_name;
    get_exodus_dataset_times(path);
    if (!query_reader_succeeded("Exception reported in -get_exodus_dataset_times- NetCDF file: ", status)) return;
    copy_times(record);
    get_exodus_file_info(path);
    if (!query_reader_succeeded("Exception reported in -get_hydro_info- NetCDF file: ", status)) return;
    const auto& reader = exodus_reader();
    const auto& grid = hydro_grid_module();
    record.num_dimensions = grid.num_dimensions;
    record.num_nodes = grid.num_nodes;
    record.num_nodal_variables = reader.num_nod_var_len;
    record.num_zones = plasma_num_zones();
    record.num_element_variables = reader.num_elem_var_len;
    record.num_blocks = grid.num_blocks;
    record.title = reader.title;
    // The record outlives a query and the names are appended, so those of an earlier file must go
    // first.
    record.element_variable_names.clear();
    for (std::int32_t v = 1; v <= reader.num_elem_var_len; ++v)
        record.element_variable_names.push_back(text_of(reader.name_elem_var, v));
    const auto& zones_in_block = reader.num_el_in_blk_len;
    record.zones_per_block.assign(zones_in_block.begin(), zones_in_block.end());
    get_exodus_coord_nodal_names();
    if (!query_reader_succeeded("Exception reported in -get_exodus_coord_nodal_names- NetCDF file: ", status)) return;
    // The record and the settings are filled for three dimensions at most. Slots beyond the file's
    // own dimensions keep what they held.
    for (std::int32_t d = 1; d <= std::min(grid.num_dimensions, 3); ++d) {
        const auto slot = static_cast<std::size_t>(d - 1);
        record.coordinate_names[slot] = text_of(reader.coor_names, d);
        record.nodal_variable_names[slot] = text_of(reader.name_nod_var, d);
        // get_exodus_grid_data hands these names to the reader to find the coordinates and
        // displacements.
        settings.kw_coord[slot] = record.coordinate_names[slot];
        settings.kw_displ[slot] = record.nodal_variable_names[slot];
    }
}

void get_lsp_hydro_info(std::int32_t& status) {
    auto& record = hydro_file_info();
    const std::string& path = hydro_input_settings().datafile_name;
    get_lsp_dataset_times(path);
    if (!query_reader_succeeded("Exception reported in -get_lsp_dataset_times- LSP file: ", status)) return;
    copy_times(record);
    get_lsp_info(path);
    if (!query_reader_succeeded(lsp_info_failure, status)) return;
    const auto& lsp = module_lsp();
    record.num_species = lsp.lsp_num_species;
    record.num_dimensions = 2;
    // Clearing first leaves 0 in the slots past the file's species, whatever an earlier file had
    // there.
    record.species_kinds.fill(0);
    std::copy(lsp.lsp_species_kind.begin(), lsp.lsp_species_kind.end(), record.species_kinds.begin());
    copy_particle_counts(record);
    std::array<double, hydro_info_max_species> masses{};
    get_lsp_species_masses(path, masses);
    if (!query_reader_succeeded(lsp_info_failure, status)) return;
    // A mass of -1 is a marker and passes through unchanged; others are converted from electron
    // masses to atomic mass units. Slots the reader leaves alone stay 0.
    for (std::size_t s = 0; s < masses.size(); ++s)
        record.species_masses[s] = masses[s] == -1.0 ? -1.0 : masses[s] * electron_mass / atomic_mass_unit;
}

}  // namespace

// One read gives the times, counts and masses together. The query can be called directly or
// through get_hydro_info, in which case the start runs twice with the same effect.
void get_lsp2_file_info(std::int32_t& status) {
    start_information_query(status);
    auto& record = hydro_file_info();
    std::array<double, hydro_info_max_species> masses{};
    get_lsp2_info(hydro_input_settings().datafile_name, masses);
    if (!query_reader_succeeded("Exception reported in -get_lsp2_file_info- LSP file: ", status)) return;
    copy_times(record);
    const std::int32_t species = module_lsp().lsp_num_species;
    const auto last = static_cast<std::size_t>(species);
    // One entry is added after the file's own species for the hot electrons. With 2 species the
    // record has 3, and index 2 gets the hot electron kind and the mass marker -1, so the species
    // count must stay below the arrays' size.
    record.num_species = species + 1;
    record.num_dimensions = hydro_grid_module().num_dimensions;
    copy_particle_counts(record);
    record.species_kinds.fill(0);
    record.species_kinds[last] = lsp_hot_electron;
    // These masses are stored as the reader gives them, without the conversion that
    // get_lsp_hydro_info makes.
    record.species_masses = masses;
    record.species_masses[last] = -1.0;
}

// Chooses the query by the record's file format. An unlisted format reads nothing and returns with
// status 0.
void get_hydro_info(std::int32_t& status) {
    start_information_query(status);
    switch (hydro_file_info().file_format) {
        case 1: return get_exodus_hydro_info(status);
        case 2:
            // For a pdb file only the times are read, and they stay in the module state: nothing
            // is copied into the record here.
            get_pdb_dataset_times(hydro_input_settings().datafile_name);
            query_reader_succeeded("Exception reported in -get_pdb_dataset_times- pdb file: ", status);
            return;
        case 5: return get_lsp_hydro_info(status);
        case 6: return get_lsp2_file_info(status);
        default: return;
    }
}
