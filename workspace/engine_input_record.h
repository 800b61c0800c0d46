/*
 * Fixes the memory layout of a run's input as nested plain structs with no pointers, so that a
 * group can be moved by copying its bytes. The constants size the arrays and text buffers, and the
 * groups are then lined up in one record. Array capacities are constant, so the number of entries
 * in use travels separately, either in the same group or in the counts group at the front. The
 * order, type and size of the members are all part of the contract with the receiving side: a
 * change to any of them shifts what follows within its group and has to be made on both sides
 * together.
 */
#pragma once

// The plain record through which a run's parameters travel from the workspace
// to the engine. Thirteen groups, each a contiguous block that the simulation
// thread copies into the engine's storage of the same layout.
//
// Conventions:
// - Every field starts at zero or empty: a record made with `EngineInputRecord
//   record;` (or `{}`) is fully defined, so fields that no export writes for a
//   run's settings read 0 in the engine.
// - Text fields hold a NUL-terminated text inside a fixed buffer; the size of
//   the buffer is the capacity including the NUL.
// - Two-index arrays keep the engine's order, first index fastest. C declares
//   them the other way round: `element_number_fraction[j][i]` is element j of
//   material i, `drive_table_time[s][r]` is row r of source slot s. Indices are
//   0-based here; the engine adds 1.

#include <cstdint>
#include <type_traits>

namespace record_capacity {
// The valid indices run from 0 to 19. Raising a capacity makes every array that uses it longer and
// moves the members behind it, even for runs that need no more entries.
inline constexpr int materials = 20;
inline constexpr int elements = 30;  // per material, and in the atomic data
// Shared by the time indices of SimulationFileInput and the two time-dependent arrays of
// MaterialInput, so those change size together.
inline constexpr int sim_times = 1024;
inline constexpr int backlighter_times = 128;
inline constexpr int extra_photon_energies = 16;
inline constexpr int iso_surfaces = 16;
inline constexpr int rad_source_slots = 6;  // slots 1 and 2 are used
// Rows per source slot. Each of the three drive tables holds 6 x 1000 doubles, 48,000 bytes, so
// this is the most expensive capacity to raise.
inline constexpr int drive_table_rows = 1000;
inline constexpr int filter_files = 30;  // of each kind
inline constexpr int line_width_records = 20;
}  // namespace record_capacity

namespace record_text {
// Sizes count bytes, not characters: a name with multi-byte characters fills its buffer sooner
// than its length suggests.
inline constexpr int run_name = 64;
inline constexpr int path = 320;
// Leaves 32 bytes for the name. The odd size is harmless where it is used, because only further
// char arrays follow these names in their struct and no number has to be aligned after them.
inline constexpr int variable_name = 33;
inline constexpr int unit = 16;
inline constexpr int material_name = 100;
inline constexpr int intensity_unit = 32;
}  // namespace record_text

// Holds counts for arrays in other groups that carry none themselves, such as the filter files of
// DetectorResponseInput and the records of LineWidthInput. Nothing here ties a count to its
// capacity, so the code that fills the record must keep, for example, num_materials at 20 or less
// and num_line_width_records at 20 or less.
struct RunCounts {
    int32_t num_materials{};
    int32_t num_atomic_elements{};
    int32_t num_xrd_filter_files{};
    int32_t num_framing_camera_filter_files{};
    int32_t num_rad_sources{};
    int32_t num_line_width_records{};
};

// Takes 4 + 64 + 2 x 320 = 708 bytes and needs only 4-byte alignment.
struct RunHeader {
    int32_t run_mode{};
    char run_name[record_text::run_name]{};
    char run_directory[record_text::path]{};
    char workspace_copy_path[record_text::path]{};
};

struct SimulationFileInput {
    double uniform_temperature{};
    double uniform_density{};
    double uniform_areal_mass{};
    double material_number_fraction[record_capacity::materials]{};
    // Says how many entries of time_index are meaningful. The unused ones are 0, which cannot be
    // told from a stored 0 without this count.
    int32_t num_time_indices{};
    int32_t time_index[record_capacity::sim_times]{};
    int32_t material_model{};
    int32_t node_position_read_mode{};
    int32_t input_data_type{};  // 1 EXODUS-II, 2 PDB, 3 uniform cell, 5 LSP, 6 LSP-2
    char hydro_file_name[record_text::path]{};
    char temperature_var_name[record_text::variable_name]{};
    char density_var_name[record_text::variable_name]{};
    // One row of 33 bytes per material, each with its own NUL, so the names are found by row and
    // not by scanning past the previous text.
    char material_var_name[record_capacity::materials][record_text::variable_name]{};
    char position_var_name[3][record_text::variable_name]{};
    char position_var_name_alt[3][record_text::variable_name]{};
    char temperature_units[record_text::unit]{};
    char density_units[record_text::unit]{};
    char position_units[record_text::unit]{};
    char areal_mass_units[record_text::unit]{};
};

// Filled by GeometryRunParams::LoadRunParamsToStruct. The sector count is a whole number there and
// is converted to double for this layout.
struct GeometryInput {
    double bound_1_min{};
    double bound_1_max{};
    double bound_2_min{};
    double bound_2_max{};
    double num_repeating_sectors{};
    int32_t geometry_type{};
};

struct MaterialInput {
    double mean_atomic_weight[record_capacity::materials]{};
    // The element comes first in the C declaration, so the 20 materials of one element lie next to
    // each other: element 2 of material 5 is at flat position 2 x 20 + 5 = 45. Swapping the two
    // indices would still compile, but would reach another entry.
    double element_number_fraction[record_capacity::elements][record_capacity::materials]{};
    double tdep_sim_time[record_capacity::sim_times]{};
    int32_t material_uses_opacity_table[record_capacity::materials]{};
    int32_t num_material_elements[record_capacity::materials]{};
    // Uses the same [element][material] order as element_number_fraction, so one pair of indices
    // addresses the fraction, the atomic number and the isotope index of the same constituent.
    int32_t element_atomic_number[record_capacity::elements][record_capacity::materials]{};
    int32_t element_isotope_index[record_capacity::elements][record_capacity::materials]{};
    int32_t tdep_spectrum_flag[record_capacity::sim_times]{};
    int32_t opaque_emitter[record_capacity::materials]{};
    char material_name[record_capacity::materials][record_text::material_name]{};
    char opaque_emitter_file[record_capacity::materials][record_text::path]{};
    // These integers follow the texts without a gap, since the two text arrays before them take
    // 2,000 + 6,400 bytes, a multiple of 4. A material_name size that broke this would add padding
    // here.
    int32_t population_model{};
    int32_t dca_photo_exc_type{};
    int32_t dca_photo_ion_type{};
    int32_t hot_electron_model{};
    int32_t num_tdep_sim_times{};
    int32_t time_dependent{};
};

// The arrays are indexed by element alone, unlike the element arrays of MaterialInput, which also
// need a material. The same index selects the weight, number, isotope and model file of one
// element.
struct AtomicModelInput {
    double element_atomic_weight[record_capacity::elements]{};
    double element_atomic_number_real[record_capacity::elements]{};
    double coll_exc_multiplier{};
    double coll_iz_multiplier{};
    double photo_exc_multiplier{};
    double photo_iz_multiplier{};
    double spont_emis_multiplier{};
    double rad_rec_multiplier{};
    double autoiz_diel_rec_multiplier{};
    double min_osc_strength{};
    int32_t element_isotope[record_capacity::elements]{};
    int32_t kin_num_pts_continuum{};
    int32_t kin_num_pts_per_bb{};
    int32_t doubly_excited_trans{};
    int32_t num_angles_rr1{};
    int32_t num_angles_rr2{};
    int32_t rz_angle_model{};
    int32_t accel_convergence{};
    int32_t no_continuum_lowering{};
    int32_t num_cells_short_char{};
    int32_t write_heat_cool_rates{};
    char atomic_model_file[record_capacity::elements][record_text::path]{};
};

struct OpacityFileInput {
    char opacity_file[record_capacity::materials][record_text::path]{};
};

struct SpectralGridInput {
    double min_photon_energy{};
    double max_photon_energy{};
    double min_line_strength{};
    // Filled from the front, with num_extra_photon_energies giving the entries in use, at most 16.
    // The optical depths work the same way with num_iso_surfaces.
    double extra_photon_energy[record_capacity::extra_photon_energies]{};
    double iso_surface_optical_depth[record_capacity::iso_surfaces]{};
    int32_t num_pts_continuum{};
    int32_t num_pts_per_bb{};
    int32_t num_extra_photon_energies{};
    int32_t num_iso_surfaces{};
};

// The time arrays and the file paths are parallel: one index, 0 to 127, selects the time, the
// energies, the temperatures, the multiplier and the path that belong together.
struct BacklighterInput {
    double backlighter_model_time[record_capacity::backlighter_times]{};
    double line_bl_min_phot_energy[record_capacity::backlighter_times]{};
    double line_bl_max_phot_energy[record_capacity::backlighter_times]{};
    double line_bl_brightness_temp[record_capacity::backlighter_times]{};
    double cont_bl_brightness_temp[record_capacity::backlighter_times]{};
    double file_bl_intens_multiplier[record_capacity::backlighter_times]{};
    double spot_radius{};
    double supergaussian_exponent{};
    double foil_tilt_angle{};
    double uniform_spot_radius{};
    int32_t backlighter_type{};
    int32_t num_backlighter_times{};
    int32_t include_file_energies{};
    int32_t rad_source_boundary{};
    int32_t num_radial_points{};
    int32_t num_azimuthal_points{};
    char file_photon_energy_units[record_text::unit]{};
    char file_intensity_units[record_text::intensity_unit]{};
    char file_bl_filepath[record_capacity::backlighter_times][record_text::path]{};
};

// By far the largest group, because the three drive tables take 144,000 bytes whether or not a
// table is used.
struct RadSourceInput {
    double source_extra_value[record_capacity::rad_source_slots]{};
    // The 1000 rows of one slot are contiguous: row 10 of slot 1 is at flat position 1 x 1000 + 10
    // = 1010. The two temperature tables use the same indices, and num_table_rows gives the rows
    // in use for each slot.
    double drive_table_time[record_capacity::rad_source_slots][record_capacity::drive_table_rows]{};
    double drive_temperature[record_capacity::rad_source_slots][record_capacity::drive_table_rows]{};
    double brightness_temperature[record_capacity::rad_source_slots][record_capacity::drive_table_rows]{};
    int32_t source_on[record_capacity::rad_source_slots]{};
    int32_t source_model[record_capacity::rad_source_slots]{};
    int32_t source_boundary[record_capacity::rad_source_slots]{};
    int32_t num_table_rows[record_capacity::rad_source_slots]{};
    char source_file[record_capacity::rad_source_slots][record_text::path]{};
};

struct DetectorInput {
    double detector_extent_1{};
    double detector_extent_2{};
    double center_of_projection[3]{};
    double detector_position[3]{};
    int32_t orientation_geometry{};
    int32_t detector_shape{};
    int32_t pixel_count_1{};
    int32_t pixel_count_2{};
    int32_t portion_code{};
    int32_t image_plane_alignment{};
    int32_t projection_geometry{};
    int32_t spatially_resolved_spectra{};
    int32_t spectrum_per_pixel{};
};

struct DetectorResponseInput {
    double laser_wavelength{};
    double bragg_angle_deg{};
    double crystal_radius_cm{};
    double xrd_resistance{};
    double xrd_effective_area{};
    int32_t schlieren_mode{};
    int32_t schlieren_alignment{};
    int32_t crystal_orientation{};
    // The two file lists have separate counts in RunCounts, so one may be empty while the other is
    // filled.
    char framing_camera_filter_file[record_capacity::filter_files][record_text::path]{};
    char xrd_filter_file[record_capacity::filter_files][record_text::path]{};
};

// One record is spread over nine parallel arrays at the same index, so adding, moving or removing
// a record must touch all nine. The units field is single and applies to the whole set.
struct LineWidthInput {
    double lw_multiplier[record_capacity::line_width_records]{};
    double lw_constant[record_capacity::line_width_records]{};
    int32_t lw_atomic_number[record_capacity::line_width_records]{};
    int32_t lw_num_electrons[record_capacity::line_width_records]{};
    int32_t lw_upper_level[record_capacity::line_width_records]{};
    int32_t lw_lower_level[record_capacity::line_width_records]{};
    int32_t lw_transition_type[record_capacity::line_width_records]{};
    int32_t lw_use_multiplier[record_capacity::line_width_records]{};
    int32_t lw_use_constant[record_capacity::line_width_records]{};
    int32_t line_width_units{};
};

// About 260 kilobytes in all, which matters when one is placed on a thread's stack. The members
// need no initializers here, as those inside the groups apply. Alignment can leave gaps between
// groups: the first two end at byte 732, but simulation_file, which starts with doubles, begins at
// 736 where doubles are aligned to 8 bytes. Each group should therefore be addressed through its
// member and not by adding up sizes.
struct EngineInputRecord {
    RunCounts run_counts;
    RunHeader run_header;
    SimulationFileInput simulation_file;
    GeometryInput geometry;
    MaterialInput material;
    AtomicModelInput atomic_model;
    OpacityFileInput opacity_file;
    SpectralGridInput spectral_grid;
    BacklighterInput backlighter;
    RadSourceInput rad_source;
    DetectorInput detector;
    DetectorResponseInput detector_response;
    LineWidthInput line_width;
};

// The simulation thread copies the record group by group as plain bytes.
static_assert(std::is_trivially_copyable_v<EngineInputRecord>);
// Standard layout keeps the members in memory in their declared order. A virtual function or
// members of mixed access would fail here. Padding and matching sizes on the engine's side are not
// checked by either assertion.
static_assert(std::is_standard_layout_v<EngineInputRecord>);
