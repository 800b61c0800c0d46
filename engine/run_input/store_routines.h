#pragma once
// The stores that store_workspace_input calls, in its order. Each reads the
// groups of the engine's copy of the run input it needs (texts already
// blank-padded where the frame pads them), writes engine values and module
// arrays, and reports a failure through the engine error state and returns.
//
//   store_run_control_params        counts, zone and hot-electron bin counts
//                                   reset, ray angles
//   allocate_initial_arrays         the run's initial arrays (error 9000)
//   store_hydro_file_params         simulation-file description
//   store_spatial_grid_params       geometry code, sectors, grid cutoffs
//   store_uniform_cell_params       the single cell (input type 3 only)
//   store_tdep_params               time grid of a time-dependent run
//   store_atomic_model_params       kinetics decision, materials, gases
//   store_advanced_modeling_params  multipliers, line points, line widths
//   store_tabular_opacity_params    opacity-table headers, common group grid
//   store_spectral_grid_params      spectral grid
//   store_backlighter_params        backlighter (mode 2: no time steps)
//   store_ext_rad_src_params        radiation-source records
//   store_detector_params           detector, image grid, kind 18 post

#include <cstdint>

struct RunCounts;
struct SimulationFileInput;
struct MaterialInput;
struct AtomicModelInput;
struct OpacityFileInput;
struct SpectralGridInput;
struct BacklighterInput;
struct RadSourceInput;
struct DetectorInput;
struct DetectorResponseInput;
struct LineWidthInput;
struct EngineInputRecord;

// The cutoff of the unbounded direction: 1.0e30 as a single-precision value.
inline constexpr double unbounded_grid_cutoff = 1.0000000150474662e30;

void store_run_control_params(const std::int32_t& num_materials, const std::int32_t& num_atomic_elements,
                              const std::int32_t& num_xrd_filter_files,
                              const std::int32_t& num_framing_camera_filter_files,
                              const std::int32_t& num_backlighter_times, const std::int32_t& num_rad_sources,
                              const std::int32_t& num_zones, const std::int32_t& num_angles_rr1,
                              const std::int32_t& num_angles_rr2, const std::int32_t& num_energy_bins);
void allocate_initial_arrays();
void store_hydro_file_params(const SimulationFileInput& file, const std::int32_t& hot_electron_model);

void store_spatial_grid_params(const std::int32_t& c_geometry_type, const double& num_repeating_sectors,
                               const std::int32_t& input_data_type, const double& bound_1_min,
                               const double& bound_1_max, const double& bound_2_min, const double& bound_2_max);
void store_uniform_cell_params(const SimulationFileInput& file);
void store_tdep_params(const std::int32_t& time_dependent, const std::int32_t& num_tdep_sim_times,
                       const double* tdep_sim_time);

void store_atomic_model_params(const MaterialInput& material, const AtomicModelInput& atomic);
void store_advanced_modeling_params(const AtomicModelInput& atomic, const std::int32_t& num_line_width_records,
                                    const LineWidthInput& line_width);

void store_tabular_opacity_params(const MaterialInput& material, const OpacityFileInput& opacity);
void store_spectral_grid_params(const SpectralGridInput& spectral);
void store_backlighter_params(const BacklighterInput& backlighter, const std::int32_t& num_rad_sources,
                              const std::int32_t& crystal_orientation, const std::int32_t& mode);
void store_ext_rad_src_params(const std::int32_t& population_model, const BacklighterInput& backlighter,
                              const RadSourceInput& sources);
void store_detector_params(const std::int32_t& input_data_type, const DetectorInput& detector,
                           const DetectorResponseInput& response);

// Refuses (error 9999) a count of the record that lies outside the array it
// sizes or indexes, for the stores of the mode, and a mode other than 0, 1
// and 2. True when all are valid.
bool run_input_counts_valid(const EngineInputRecord& input, std::int32_t mode);
