// The hand-over of the run input to the engine: pads the texts of the
// engine's copy of the record, refuses counts that do not fit their arrays,
// and runs the stores of the mode (0 a run, 1 the simulation-file
// description, 2 the backlighter and detector). A store that fails returns
// early; the stores after it still run, and the first error reaches the
// application once, at the end.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/run_input/store_input.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/engine_input.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/numeric_utils.h"
#include "workspace/engine_input_record.h"

namespace {

template <std::size_t N>
void pad(char (&text)[N])
{
    terminated_text_to_padded(text, static_cast<int>(N));
}

void pad_record_texts(EngineInputRecord& input)
{
    auto& file = input.simulation_file;
    for (int k = 0; k < 3; ++k) {
        pad(file.position_var_name[k]);
        pad(file.position_var_name_alt[k]);
    }
    for (auto& name : file.material_var_name) pad(name);
    pad(file.temperature_var_name);
    pad(file.density_var_name);
    pad(file.hydro_file_name);
    for (auto& path : input.atomic_model.atomic_model_file) pad(path);
    for (int i = 0; i < record_capacity::materials; ++i) {
        pad(input.opacity_file.opacity_file[i]);
        pad(input.material.opaque_emitter_file[i]);
    }
}

void store_for_run_only(EngineInputRecord& input)
{
    const auto& geometry = input.geometry;
    const auto& material = input.material;
    store_spatial_grid_params(geometry.geometry_type, geometry.num_repeating_sectors,
                              input.simulation_file.input_data_type, geometry.bound_1_min, geometry.bound_1_max,
                              geometry.bound_2_min, geometry.bound_2_max);
    store_uniform_cell_params(input.simulation_file);
    // A steady-state run must not inherit the time grid switch of an earlier
    // time-dependent run in the same process.
    if (material.time_dependent == 1)
        store_tdep_params(material.time_dependent, material.num_tdep_sim_times, material.tdep_sim_time);
    else
        hydro_input_settings().time_dependent_run = 0;
    store_atomic_model_params(material, input.atomic_model);
    store_advanced_modeling_params(input.atomic_model, input.run_counts.num_line_width_records, input.line_width);
    store_tabular_opacity_params(material, input.opacity_file);
    store_spectral_grid_params(input.spectral_grid);
}

}  // namespace

void store_workspace_input(std::int32_t mode)
{
    EngineInputRecord& input = engine_input();
    if (!run_input_counts_valid(input, mode)) {
        export_engine_error();
        return;
    }
    dealloc_all_atomic_modules();
    reset_engine_message_buffer();
    pad_record_texts(input);

    const auto& counts = input.run_counts;
    if (mode == 0) {
        const std::int32_t reset = 0;
        store_run_control_params(counts.num_materials, counts.num_atomic_elements, counts.num_xrd_filter_files,
                                 counts.num_framing_camera_filter_files, input.backlighter.num_backlighter_times,
                                 counts.num_rad_sources, reset, input.atomic_model.num_angles_rr1,
                                 input.atomic_model.num_angles_rr2, reset);
        allocate_initial_arrays();
        if (engine_error_state.error_flag) {
            export_engine_error();
            return;
        }
    }
    if (mode == 0 || mode == 1) store_hydro_file_params(input.simulation_file, input.material.hot_electron_model);
    if (mode == 1) return;

    if (mode == 0) store_for_run_only(input);
    store_backlighter_params(input.backlighter, counts.num_rad_sources, input.detector_response.crystal_orientation,
                             mode);
    if (mode == 0) store_ext_rad_src_params(input.material.population_model, input.backlighter, input.rad_source);
    store_detector_params(input.simulation_file.input_data_type, input.detector, input.detector_response);
    if (engine_error_state.error_flag) export_engine_error();
}
