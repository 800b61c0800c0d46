/*
 * Loads one data set of an EXODUS-II file into the grid and plasma arrays and converts it to the
 * engine's units. get_exodus_hydro_data reads the file information, the connectivity and the
 * data-set time, then the positions, temperatures and densities through load_fields, and converts
 * last. The readers return nothing and leave their results in process-wide state, so
 * step_stopped() is asked between them and ends the load when true. Conversion has to wait for all
 * fields, because a blank ion or radiation name copies the electron temperature while it is still
 * in the file's units.
 */
#include "engine/hydro/exodus_loader.h"

#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/hydro_units.h"
#include "engine/hydro/plasma_access.h"
#include "engine/runtime/engine_warning.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

namespace {

constexpr const char* loader_name = "get_exodus_hydro_data";

// A failure is reported; a load that an abort request ended is not.
void report_load_failure() {
    if (!last_call_failed()) return;
    write_main_output("");
    write_main_output("Exception reported in -get_exodus_hydro_data-");
    write_main_output("");
}

// The ion or radiation temperature: read under its own name, or a copy of
// the electron temperature when the name is blank.
bool load_or_copy_temperature(const std::string& path, std::int32_t t, const std::string& name,
                              const char* kind, engine_array<float, 1>& target) {
    // get_hydro_temp is not given `target`: it chooses its array from `kind`. The two arguments
    // must therefore mean the same temperature, or the read and the copy would fill different
    // arrays.
    if (!is_blank_name(name)) {
        get_hydro_temp(path, t, name, kind);
        return !step_stopped();
    }
    // The copy needs the electron temperature in place already, which load_fields ensures by
    // reading it first.
    const auto& electrons = plasma_elec_temperature();
    allocate_r4_1d(target, std::string(target.name()), loader_name, plasma_num_zones(), 0.0);
    if (engine_error_state.error_flag) return false;
    std::copy(electrons.begin(), electrons.end(), target.begin());
    return true;
}

// Prints its own report because get_exodus_hydro_data does not call report_load_failure after the
// conversion. The two labels are separate since they differ for density, which is printed as "mass
// density".
void refuse_unit(const char* quantity, const char* output_label, const std::string& unit) {
    raise_engine_error(1, free_format_message({"Exception thrown in -get_exodus_hydro_data-:",
                                               "  Bad value for ", quantity, " units:  ",
                                               padded_text(unit, 16)},
                                              320));
    write_main_output("");
    write_main_output("Exception reported in -get_exodus_hydro_data-: ");
    write_main_output(std::string(" io_status, ") + output_label + " units =    " + padded_text(unit, 16));
}

// Steps 11 to 13: node positions, temperatures and densities to cm, eV and
// g/cm^3. A refused unit leaves the earlier conversions applied; a stop
// ends them.
void convert_to_engine_units() {
    // Each unit is looked up just before it is applied, so an unknown density unit is found only
    // after positions and temperatures have been converted. Running this twice on the same arrays
    // would apply the factors twice.
    const auto& settings = hydro_input_settings();
    const auto distance = find_unit_conversion(hydro_unit_kind::distance, settings.distance_units);
    if (!distance) return refuse_unit("distance", "distance", settings.distance_units);
    if (!convert_unless_stopped(hydro_grid_module().node_position, *distance)) return;

    const auto temperature =
        find_unit_conversion(hydro_unit_kind::temperature, settings.temperature_units);
    if (!temperature) return refuse_unit("temperature", "temperature", settings.temperature_units);
    // A copied ion or radiation temperature is an array of its own, so it needs the conversion as
    // much as the electron one does.
    for (auto* array : {&plasma_elec_temperature(), &plasma_ion_temperature(), &plasma_rad_temperature()})
        if (!convert_unless_stopped(*array, *temperature)) return;

    const auto density = find_unit_conversion(hydro_unit_kind::density, settings.density_units);
    if (!density) return refuse_unit("density", "mass density", settings.density_units);
    // Nothing follows this conversion, so its result on a stop has nothing left to skip.
    convert_unless_stopped(plasma_material_density(), *density);
}

// False stands for a raised error as well as for a stop; report_load_failure tells the two apart
// afterwards.
bool load_fields(const std::string& path, std::int32_t t, std::int32_t read_mode,
                 std::int32_t lookup_mode, exodus_name_triple& kw_coord,
                 exodus_name_triple& kw_displ, const std::string& kw_elec_temperature,
                 const std::string& kw_ion_temperature, const std::string& kw_rad_temperature,
                 const std::string& kw_total_density, const engine_text_array& kw_volume_fraction) {
    get_hydro_grid(path, t, read_mode, kw_coord, kw_displ);
    if (step_stopped()) return false;
    // Without an electron temperature the ion and radiation copies would
    // have nothing to copy: refuse the load.
    if (is_blank_name(kw_elec_temperature)) {
        raise_engine_error(1, free_format_message({"Exception thrown in -get_exodus_hydro_data-:  ",
                                                   "Temperature name is wrong."},
                                                  200));
        return false;
    }
    get_hydro_temp(path, t, kw_elec_temperature, "elec");
    // The || operators keep the order: no ion or radiation copy is made unless the electron read
    // has ended well, and the radiation step waits for the ion step.
    if (step_stopped() ||
        !load_or_copy_temperature(path, t, kw_ion_temperature, "ion", plasma_ion_temperature()) ||
        !load_or_copy_temperature(path, t, kw_rad_temperature, "rad", plasma_rad_temperature()))
        return false;
    get_hydro_den(path, t, kw_total_density, kw_volume_fraction, lookup_mode);
    return !step_stopped();
}

}  // namespace

void get_exodus_hydro_data(const std::string& datafile_name, std::int32_t time_index,
                           std::int32_t node_position_read_mode, std::int32_t density_lookup_mode,
                           exodus_name_triple& kw_coord, exodus_name_triple& kw_displ,
                           const std::string& kw_elec_temperature,
                           const std::string& kw_ion_temperature,
                           const std::string& kw_rad_temperature,
                           const std::string& kw_total_density,
                           const engine_text_array& kw_volume_fraction, double& hydro_sim_time) {
    get_exodus_file_info(datafile_name);
    if (!step_stopped()) get_exodus_connectivity(datafile_name);
    if (!step_stopped()) get_exodus_dataset_time(datafile_name, time_index, hydro_sim_time);
    if (step_stopped()) return report_load_failure();
    // The test respects case and looks only at the beginning: "Didudirad run" sets the flag, "A
    // Didudirad run" does not. A title too long for the reader was replaced by "didevod" and does
    // not set it either.
    if (exodus_reader().title.starts_with("Didudirad")) hydro_times_module().didudirad_mesh_flag = true;
    if (!load_fields(datafile_name, time_index, node_position_read_mode, density_lookup_mode,
                     kw_coord, kw_displ, kw_elec_temperature, kw_ion_temperature,
                     kw_rad_temperature, kw_total_density, kw_volume_fraction))
        return report_load_failure();
    // One zero per zone; convert_to_engine_units does not touch this array.
    allocate_r4_1d(plasma_elec_density(), "elec_density", loader_name, plasma_num_zones(), 0.0);
    if (engine_error_state.error_flag) return;
    convert_to_engine_units();
}
