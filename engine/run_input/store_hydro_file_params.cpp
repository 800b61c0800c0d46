// The description of the simulation file: its name, the variables to read
// and their units, and the hot-electron switch.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Hot electrons from a particle-in-cell file are read in mode 3.
constexpr std::int32_t hot_electron_read_mode = 3;

// A name of the record blank-padded to its field; the frame has padded it
// already, and a store called on its own must not keep the NULs.
template <std::size_t N>
std::string padded(const char (&text)[N])
{
    std::string name(text, strnlen(text, N));
    name.resize(N, ' ');
    return name;
}

// Unit texts go over as the bytes of their field.
template <std::size_t N>
std::string whole_buffer(const char (&text)[N])
{
    return std::string(text, N);
}

void copy_variable_names(const SimulationFileInput& file)
{
    auto& settings = hydro_input_settings();
    const std::string blank_name(record_text::variable_name, ' ');
    settings.kw_elec_temperature = padded(file.temperature_var_name);
    settings.kw_ion_temperature = blank_name;
    settings.kw_rad_temperature = blank_name;
    settings.kw_total_density = padded(file.density_var_name);

    auto& fractions = settings.kw_volume_fraction;
    const std::int32_t count = std::min(plasma_module().num_materials, fractions.extent());
    for (std::int32_t i = 1; i <= count; ++i)
        fractions.assign(i, padded(file.material_var_name[i - 1]));
    for (int k = 0; k < 3; ++k) {
        settings.kw_coord[k] = padded(file.position_var_name[k]);
        settings.kw_displ[k] = padded(file.position_var_name_alt[k]);
    }
}

}  // namespace

void store_hydro_file_params(const SimulationFileInput& file, const std::int32_t& hot_electron_model)
{
    auto& settings = hydro_input_settings();
    settings.density_lookup_mode = file.material_model;
    settings.node_position_read_mode = file.node_position_read_mode;
    settings.grid.input_data_type = file.input_data_type;
    settings.datafile_name = padded(file.hydro_file_name);
    run_control_values().first_time_index = file.time_index[0];

    copy_variable_names(file);

    settings.temperature_units = whole_buffer(file.temperature_units);
    settings.density_units = whole_buffer(file.density_units);
    settings.distance_units = whole_buffer(file.position_units);

    const bool hot_electrons = hot_electron_model == 1;
    hydro_zone_module().include_hot_electrons = hot_electrons;
    rate_coefs_module().hot_elec_model = hot_electrons ? hot_electron_read_mode : 0;
}
