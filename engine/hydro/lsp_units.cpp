/*
 * Rescales the loaded plasma arrays in place from the units named in the run's settings. Each
 * conversion looks its factor up by quantity kind before touching data, so an unrecognised unit
 * leaves the arrays as read, raises the engine error and answers false. The data must already be
 * loaded, and a second call would scale it again.
 */
#include "engine/hydro/lsp_units.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/hydro_units.h"
#include "engine/hydro/plasma_access.h"
#include "engine/runtime/engine_warning.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <string>

namespace {

constexpr std::size_t unit_text_length = 16;
constexpr std::size_t message_length = 320;

// Pads the unit to a fixed 16 characters so that the error text and the notice in the main output
// show the same field.
void refuse_unit(const char* routine, const char* quantity, const char* output_label, const std::string& unit) {
    const std::string shown = padded_text(unit, unit_text_length);
    raise_engine_error(1, free_format_message({"Exception thrown in -", routine, "-:  Bad value for ", quantity,
                                               " units:  ", shown},
                                              message_length));
    write_main_output("");
    write_main_output(std::string("Exception reported in -") + routine + "-: ");
    write_main_output(std::string(" io_status, ") + output_label + " units =    " + shown);
}

}  // namespace

bool convert_lsp_positions(const char* routine) {
    const std::string& unit = hydro_input_settings().distance_units;
    const auto conversion = find_unit_conversion(hydro_unit_kind::distance, unit);
    if (!conversion) {
        refuse_unit(routine, "distance", "distance", unit);
        return false;
    }
    return convert_unless_stopped(hydro_grid_module().node_position, *conversion);
}

bool convert_lsp_temperatures(const char* routine) {
    const std::string& unit = hydro_input_settings().temperature_units;
    const auto conversion = find_unit_conversion(hydro_unit_kind::temperature, unit);
    if (!conversion) {
        refuse_unit(routine, "temperature", "temperature", unit);
        return false;
    }
    // One conversion serves the three arrays in turn. A stop during the ion array answers false
    // with the electron array already converted and the radiation array still in input units.
    for (auto* array : {&plasma_elec_temperature(), &plasma_ion_temperature(), &plasma_rad_temperature()})
        if (!convert_unless_stopped(*array, *conversion)) return false;
    return true;
}

bool convert_lsp_densities(const char* routine) {
    const std::string& unit = hydro_input_settings().density_units;
    const auto conversion = find_unit_conversion(hydro_unit_kind::density, unit);
    if (!conversion) {
        // The two labels differ here: the error text says "density", the main output notice "mass
        // density".
        refuse_unit(routine, "density", "mass density", unit);
        return false;
    }
    return convert_unless_stopped(plasma_material_density(), *conversion);
}
