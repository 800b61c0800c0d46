#pragma once
// The set-up application's questions about a simulation file, answered on
// the GUI thread outside runs: times, sizes, names, species, connectivity,
// node positions and single fields. Every entry clears the engine error
// flag, runs the reader of the file's format, copies what it left into the
// caller's buffers and answers with status 0, or 1 after a failure that it
// reported through report_hydro_file_error. Indices and buffer sizes given
// by the caller are checked before use. No entry ends the process.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t hydro_info_max_species = 20;

// The file-information record exchanged with the application; the engine
// keeps its copy in hydro_file_info(). The times, the blocks and the
// element-variable names are as many as the file holds.
struct hydro_file_info_type {
    std::vector<double> times;                                    // s
    std::array<double, hydro_info_max_species> species_masses{};  // amu, -1.0 electrons
    std::int32_t num_times = 0;
    std::int32_t file_format = 0;  // input_data_type of the file
    std::int32_t num_dimensions = 0;
    std::int32_t num_nodes = 0;
    std::int32_t num_nodal_variables = 0;
    std::int32_t num_zones = 0;
    std::int32_t num_element_variables = 0;
    std::int32_t num_blocks = 0;
    std::int32_t num_species = 0;
    std::int32_t num_energy_bins = 0;
    std::vector<std::int32_t> zones_per_block;
    std::array<std::int32_t, 3> grid_cells{};
    std::array<std::int32_t, hydro_info_max_species> species_kinds{};  // 0 ion, 1 electron, 2 hot
    std::array<std::int32_t, hydro_info_max_species> material_integers{};
    std::string file_path;  // 320 characters in the application's record
    std::string title;      // 256
    std::vector<std::string> element_variable_names;  // 33 characters each
    std::array<std::string, 3> coordinate_names;
    std::array<std::string, 3> nodal_variable_names;
};

hydro_file_info_type& hydro_file_info();
// Every field of the engine's record back to zero or empty.
void clear_hydro_file_info();

// Sets the engine error state (flag, code, the message blanked from its
// first NUL) and shows the message: code 1 as a warning, any other code as
// a fatal error, both through the installed hook (the application's message
// helpers); without a hook the message goes to standard output. The
// engine itself never ends the process.
void report_hydro_file_error(std::int32_t code, const std::string& message);
using hydro_file_message_hook = void (*)(std::int32_t code, const char* message);
void set_hydro_file_message_hook(hydro_file_message_hook hook);

// By the record's file format: 1 EXODUS-II, 2 PDB (always refused), 5 LSP,
// 6 LSP-2 (get_lsp2_file_info); sets input_data_type and datafile_name from
// the record and fills it.
void get_hydro_info(std::int32_t& status);
void get_lsp2_file_info(std::int32_t& status);

// Node counts of every zone and their node numbers packed zone after zone;
// refused when a zone has more nodes than `max_nodes_per_element_in`.
void get_hydro_connectivity(std::int32_t max_nodes_per_element_in, std::span<std::int32_t> node_lists,
                            std::span<std::int32_t> node_counts, std::int32_t& status);

// EXODUS-II: element variable `index` of data set `time_index`; LSP and
// LSP-2: the hot-electron density of bin `index`. One value per zone.
void get_hydro_data(std::int32_t time_index, std::int32_t index, std::span<double> values,
                    std::int32_t& status);

// LSP and LSP-2 plot data of data set `time_index` (named get_hydro_data in
// its messages): variable 1 the mass density of `material` (from 1, one of
// the num_materials rows the readers keep), 2 the ion and 3 the electron
// temperature, one value per zone; other variables leave zeros.
void get_lsp_plot_data(std::int32_t time_index, std::int32_t material, std::int32_t variable,
                       std::span<double> values, std::int32_t& status);

// The first n positions of every dimension, dimension d in the d-th block
// of n values.
void get_hydro_grid_data(std::int32_t time_index, std::int32_t node_position_read_mode, std::int32_t n,
                         std::span<double> positions, std::int32_t& status);
void get_exodus_grid_data(std::int32_t time_index, std::int32_t& status);

// LSP and LSP-2: energy boundaries (eV) of the bins of data set 1, and the
// hot-electron densities per bin of zone `zone` (from 0).
void get_lsp_elec_bin_bd(std::span<double> boundaries, std::int32_t& status);
void get_lsp_hotdata_per_zone(std::int32_t time_index, std::int32_t zone, std::span<double> values,
                              std::int32_t& status);
