/*
 * Builds the plasma and mesh state of a time step from two data sets of the input and a weight.
 * The dispatcher records the pair of indices and picks a routine by input type. For EXODUS files
 * the mesh description is read first, then temperatures are interpolated and converted, then
 * densities and positions are read, interpolated and converted. Each read lands in the shared
 * engine arrays, so values needed later are copied out before the next read. Results stay in those
 * arrays, and errors or stops are found by testing the engine state after each stage.
 */
#include "engine/hydro/time_interpolation.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/hydro_units.h"
#include "engine/hydro/particle_input.h"
#include "engine/hydro/plasma_access.h"
#include "engine/hydro/plasma_presence_check.h"
#include "engine/hydro/uniform_cell.h"
#include "engine/runtime/engine_warning.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <vector>

namespace {

// Owner name given to allocations and the routine name in the messages of this path.
constexpr const char* interpolation_name = "interpolate_exodus_data";

// A failure is reported; an interpolation that an abort request ended is not.
void report_interpolation_failure() {
    if (!last_call_failed()) return;
    write_main_output("");
    write_main_output("Exception reported in -interpolate_exodus_data-");
    write_main_output("");
}

// One temperature array at j1 and j2, interpolated; a blank ion or
// radiation name copies the electron temperature instead.
bool interpolate_temperature(std::int32_t j1, std::int32_t j2, double w, const std::string& name,
                             const char* kind, engine_array<float, 1>& target) {
    // Returns false when the allocation failed or the step was stopped. The blank-name branch
    // needs electron temperatures already interpolated and still in file units, because the caller
    // converts all three arrays afterwards.
    const std::string& path = hydro_input_settings().datafile_name;
    if (is_blank_name(name)) {
        allocate_r4_1d(target, std::string(target.name()), "interpolate_exodus_temperature",
                       plasma_num_zones(), 0.0);
        if (engine_error_state.error_flag) return false;
        const auto& electrons = plasma_elec_temperature();
        std::copy(electrons.begin(), electrons.end(), target.begin());
        return true;
    }
    get_hydro_temp(path, j1, name, kind);
    if (step_stopped()) return false;
    // Both reads write into the same target array, so the first set is saved before the second
    // read replaces it. With j2 equal to j1 the copy makes the difference zero and the weight has
    // no effect.
    std::vector<double> t1(target.begin(), target.end());
    std::vector<double> t2 = t1;
    if (j2 != j1) {
        get_hydro_temp(path, j2, name, kind);
        if (step_stopped()) return false;
        t2.assign(target.begin(), target.end());
    }
    for (std::size_t z = 0; z < t1.size(); ++z) {
        // A stop here leaves the zones already done interpolated and the rest as last read; false
        // tells the caller not to use the array.
        if (reading_stop_requested()) return false;
        // Worked in double and narrowed only at the end: 100 and 300 with w = 0.25 give 100 + 0.25
        // * 200 = 150.
        target.data()[z] = static_cast<float>(t1[z] + w * (t2[z] - t1[z]));
        reading_work_done(1);
    }
    return true;
}

// Raises code 1 and prints the refused unit to the main output. The two labels are separate
// because the texts differ, for example "density" in the error and "mass density" in the output.
void refuse_unit(const char* routine, const char* quantity, const char* output_label,
                 const std::string& unit) {
    raise_engine_error(1, free_format_message({"Exception thrown in -", routine, "-:  Bad value for ",
                                               quantity, " units:  ", padded_text(unit, 16)},
                                              200));
    write_main_output("");
    write_main_output(std::string("Exception reported in -") + routine + "-: ");
    write_main_output(std::string(" io_status, ") + output_label + " units =    " + padded_text(unit, 16));
}

// Positions and densities of the interpolated state to cm and g/cm^3. False
// after a refused unit or a stop.
bool convert_positions_and_densities() {
    // Positions are converted before the density unit is looked up, so a refused density unit
    // leaves positions in cm and densities still in the file's units.
    const auto& settings = hydro_input_settings();
    const auto distance = find_unit_conversion(hydro_unit_kind::distance, settings.distance_units);
    if (!distance) {
        refuse_unit(interpolation_name, "distance", "distance", settings.distance_units);
        return false;
    }
    if (!convert_unless_stopped(hydro_grid_module().node_position, *distance)) return false;
    const auto density = find_unit_conversion(hydro_unit_kind::density, settings.density_units);
    if (!density) {
        refuse_unit(interpolation_name, "density", "mass density", settings.density_units);
        return false;
    }
    return convert_unless_stopped(plasma_material_density(), *density);
}

// Double-precision copies of both data sets, local to one interpolation: densities as materials by
// zones, positions as nodes by dimensions.
struct data_set_pair {
    engine_array<double, 2> density_time1{"density_time1"};
    engine_array<double, 2> density_time2{"density_time2"};
    engine_array<double, 2> node_position_time1{"node_position_time1"};
    engine_array<double, 2> node_position_time2{"node_position_time2"};
};

// Sizes come from the counts in the engine state, so the file's description must have been read
// before. The error flag is tested once, after all four requests.
bool allocate_pair(data_set_pair& pair) {
    const auto& grid = hydro_grid_module();
    const std::int32_t materials = plasma_num_materials(), zones = plasma_num_zones();
    allocate_r8_2d(pair.density_time1, "density_time1", interpolation_name, materials, zones, 0.0);
    allocate_r8_2d(pair.density_time2, "density_time2", interpolation_name, materials, zones, 0.0);
    allocate_r8_2d(pair.node_position_time1, "node_position_time1", interpolation_name,
                   grid.num_nodes, grid.num_dimensions, 0.0);
    allocate_r8_2d(pair.node_position_time2, "node_position_time2", interpolation_name,
                   grid.num_nodes, grid.num_dimensions, 0.0);
    return !engine_error_state.error_flag;
}

// Copies in storage order without a size check: the target must have been allocated with at least
// the extents of the source.
template <class Source>
void widen_into(const Source& source, engine_array<double, 2>& target) {
    std::copy(source.begin(), source.end(), target.begin());
}

// Densities and positions of data set j, in the file's units, widened; a
// data set without density is refused.
bool read_data_set(std::int32_t j, engine_array<double, 2>& density, engine_array<double, 2>& position) {
    auto& settings = hydro_input_settings();
    get_hydro_den(settings.datafile_name, j, settings.kw_total_density, settings.kw_volume_fraction,
                  settings.density_lookup_mode);
    // Density is checked before the positions are read, so a refused data set leaves the position
    // copy untouched.
    if (step_stopped() || !check_density_present(interpolation_name, j)) return false;
    widen_into(plasma_material_density(), density);
    get_hydro_grid(settings.datafile_name, j, settings.node_position_read_mode, settings.kw_coord,
                   settings.kw_displ);
    if (step_stopped()) return false;
    widen_into(hydro_grid_module().node_position, position);
    return true;
}

// Data set j2 first, so that the engine state holds data set j1 afterwards.
bool read_pair(std::int32_t j1, std::int32_t j2, data_set_pair& pair) {
    // When both indices are equal only one read is made and the second pair of arrays stays zero;
    // the caller then skips the interpolation that would use them.
    if (j2 != j1 && !read_data_set(j2, pair.density_time2, pair.node_position_time2)) return false;
    return read_data_set(j1, pair.density_time1, pair.node_position_time1);
}

}  // namespace

void interpolate_exodus_temperature(std::int32_t j1, std::int32_t j2, double w) {
    const auto& settings = hydro_input_settings();
    // The electron name is required because blank ion and radiation names fall back on the
    // electron array.
    if (is_blank_name(settings.kw_elec_temperature))
        return raise_engine_error(1, free_format_message({"Exception thrown in -interpolate_exodus_temperature-:  ",
                                                          "Temperature name is wrong."},
                                                         200));
    // The order matters: electrons come first as the source of the fallback copies, and the first
    // false result skips the remaining arrays.
    if (!interpolate_temperature(j1, j2, w, settings.kw_elec_temperature, "elec", plasma_elec_temperature()) ||
        !interpolate_temperature(j1, j2, w, settings.kw_ion_temperature, "ion", plasma_ion_temperature()) ||
        !interpolate_temperature(j1, j2, w, settings.kw_rad_temperature, "rad", plasma_rad_temperature()))
        return report_interpolation_failure();
    const auto conversion = find_unit_conversion(hydro_unit_kind::temperature, settings.temperature_units);
    if (!conversion)
        return refuse_unit("interpolate_exodus_temperature", "temperature", "temperature",
                           settings.temperature_units);
    // Conversion follows all three interpolations, so copied electron values are converted exactly
    // once. A stop between arrays leaves the later ones in file units.
    for (auto* array : {&plasma_elec_temperature(), &plasma_ion_temperature(), &plasma_rad_temperature()})
        if (!convert_unless_stopped(*array, *conversion)) return;
}

void interpolate_exodus_data(std::int32_t j1, std::int32_t j2, double w) {
    // Held until the function returns, so that the reading, interpolation and conversion below all
    // run within one polled reading.
    const abort_polled_reads reads;
    const std::string& path = hydro_input_settings().datafile_name;
    // The connectivity is read from the file at every call: after a step's
    // conversion to one dimension the engine's own is no longer the file's.
    get_exodus_file_info(path);
    if (!step_stopped()) get_exodus_connectivity(path);
    if (step_stopped()) return report_interpolation_failure();
    data_set_pair pair;
    if (!allocate_pair(pair)) return;
    // This returns nothing, so the test on the next line is what detects a refused unit, a failed
    // read or a stop.
    interpolate_exodus_temperature(j1, j2, w);
    if (step_stopped() || !read_pair(j1, j2, pair)) return report_interpolation_failure();
    // With equal indices the engine arrays already hold data set j1 from the last read, so no
    // interpolation is needed and w is ignored.
    if (j2 != j1) {
        interpolate_zone_values(w, pair.density_time1, pair.density_time2, pair.node_position_time1,
                                pair.node_position_time2);
        if (step_stopped()) return;
    }
    // Both data sets stay in file units until here, so one conversion of the interpolated result
    // is enough.
    if (!convert_positions_and_densities()) return;
    // Electron density is only allocated and zeroed here; an allocation error is left in the
    // engine state for the caller.
    allocate_r4_1d(plasma_elec_density(), "elec_density", interpolation_name, plasma_num_zones(), 0.0);
}

// The indices are recorded before the dispatch, so they are set even for input types that do not
// interpolate.
void interpolate_hydro_data(std::int32_t j1, std::int32_t j2, double w) {
    hydro_times_module().interpolation_lower_data_set = j1;
    hydro_times_module().interpolation_upper_data_set = j2;
    switch (hydro_input_settings().grid.input_data_type) {
        case 1: interpolate_exodus_data(j1, j2, w); break;
        // The uniform cell does not change in time: every step gets the cell itself.
        case 3: setup_uniform_cell_plasma_grid(); break;
        case 5: interpolate_lsp_temp_dens(j1, j2, w); break;
        case 6: interpolate_lsp2_temp_dens(j1, j2, w); break;
        default: break;
    }
    // Only the error flag is tested, so a step that an abort request ended without an error prints
    // nothing.
    if (engine_error_state.error_flag) report_interpolation_failure();
}
