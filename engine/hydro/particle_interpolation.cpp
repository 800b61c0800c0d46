/*
 * Fills the plasma and hydro modules with the state at a time between two particle data sets, with
 * one code path serving both formats through a table of function pointers. The readers write into
 * shared module arrays, so each data set is copied into double-precision work arrays before the
 * next read replaces it. The header and connectivity come first, then zone state, electron density
 * and radiation temperature, then unit conversion for LSP, and the hot electrons last. A false
 * return from a step means either an engine error or a stop, and only an error gets a notice.
 */
#include "engine/hydro/particle_input.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/lsp2_reader.h"
#include "engine/hydro/lsp_hot_electrons.h"
#include "engine/hydro/lsp_messages.h"
#include "engine/hydro/lsp_reader.h"
#include "engine/hydro/lsp_state.h"
#include "engine/hydro/lsp_units.h"
#include "engine/hydro/plasma_access.h"
#include "engine/hydro/plasma_presence_check.h"
#include "engine/hydro/time_interpolation.h"
#include "engine/runtime/engine_warning.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <algorithm>
#include <array>

namespace {

// What differs between the two formats.
struct particle_format {
    // Given as the owner of the allocations and named in error texts and notices; hot_routine does
    // the same for the hot-electron part.
    const char* routine;
    const char* hot_routine;
    void (*read_header)(const std::string& path);
    void (*read_temp_dens)(const std::string& path, std::int32_t index);
    void (*read_grid)(const std::string& path, std::int32_t index);
    void (*read_hot_densities)(const std::string& path, std::int32_t index);
    // Also selects the hot-electron entry point at the end of interpolate_particle_data.
    bool converts_units;
};

// Adapts get_lsp2_info to the read_header pointer, which takes the path alone.
void read_lsp2_header(const std::string& path) {
    std::array<double, lsp_max_species> masses{};  // not kept
    get_lsp2_info(path, masses);
}

// The initialisers are positional and must follow the member order of particle_format; swapping
// two readers of the same signature would still compile.
const particle_format lsp_format{"interpolate_lsp_temp_dens", "interpolate_lsp_hot_elec_dens", get_lsp_info,
                                 get_lsp_temp_dens, get_lsp_grid, get_lsp_hot_elec_dens, true};
const particle_format lsp2_format{"interpolate_lsp2_temp_dens", "interpolate_lsp2_hot_elec_dens", read_lsp2_header,
                                  get_lsp2_temp_dens, get_lsp2_grid, get_lsp2_hot_elec_dens, false};

// The notice of a failure; a stop of the reading (abort_polled_reads.h),
// no failure, has none.
void write_notice(const std::string& text) {
    if (!engine_error_state.error_flag) return;
    write_main_output("");
    write_main_output(text);
    write_main_output("");
}

// Copies of both data sets, alive for one interpolation. The node positions are allocated later,
// in read_positions, because their extents are taken from the grid module after the first grid
// read.
struct zone_work_arrays {
    engine_array<double, 1> elec_temperature_time1{"elec_temperature_time1"};
    engine_array<double, 1> elec_temperature_time2{"elec_temperature_time2"};
    engine_array<double, 1> ion_temperature_time1{"ion_temperature_time1"};
    engine_array<double, 1> ion_temperature_time2{"ion_temperature_time2"};
    engine_array<double, 2> density_time1{"density_time1"};
    engine_array<double, 2> density_time2{"density_time2"};
    engine_array<double, 2> node_position_time1{"node_position_time1"};
    engine_array<double, 2> node_position_time2{"node_position_time2"};
};

// Needs the zone and material counts to be set already, so it runs after the header is read. The
// error flag is looked at once, after all six allocations.
bool allocate_zone_work(zone_work_arrays& work, const char* owner) {
    const std::int32_t zones = plasma_num_zones(), materials = plasma_num_materials();
    allocate_r8_1d(work.elec_temperature_time1, "elec_temperature_time1", owner, zones, 0.0);
    allocate_r8_1d(work.elec_temperature_time2, "elec_temperature_time2", owner, zones, 0.0);
    allocate_r8_1d(work.ion_temperature_time1, "ion_temperature_time1", owner, zones, 0.0);
    allocate_r8_1d(work.ion_temperature_time2, "ion_temperature_time2", owner, zones, 0.0);
    allocate_r8_2d(work.density_time1, "density_time1", owner, materials, zones, 0.0);
    allocate_r8_2d(work.density_time2, "density_time2", owner, materials, zones, 0.0);
    return !engine_error_state.error_flag;
}

// Copies in storage order up to the smaller of the two sizes, so a short source leaves the rest of
// the target at its initial zero and a long one cannot overrun it.
template <class Source, class Target>
void widen(const Source& source, Target& target) {
    std::copy_n(source.begin(), std::min<std::int64_t>(source.size(), target.size()), target.begin());
}

// Temperatures and densities of data set j into the work arrays of slot 1 or
// 2; a data set without density is refused.
bool read_zone_state(const particle_format& format, std::int32_t j, engine_array<double, 1>& electrons,
                     engine_array<double, 1>& ions, engine_array<double, 2>& density) {
    format.read_temp_dens(hydro_input_settings().datafile_name, j);
    if (step_stopped() || !check_density_present(format.routine, j)) return false;
    widen(plasma_elec_temperature(), electrons);
    widen(plasma_ion_temperature(), ions);
    widen(plasma_material_density(), density);
    return true;
}

// Each read_grid replaces grid.node_position, so the first positions are saved before the second
// read. With i1 equal to i2 the second slot stays zero and is not used.
bool read_positions(const particle_format& format, std::int32_t i1, std::int32_t i2, zone_work_arrays& work) {
    const std::string& path = hydro_input_settings().datafile_name;
    auto& grid = hydro_grid_module();
    format.read_grid(path, i1);
    if (step_stopped()) return false;
    allocate_r8_2d(work.node_position_time1, "node_position_time1", format.routine, grid.num_nodes,
                   grid.num_dimensions, 0.0);
    allocate_r8_2d(work.node_position_time2, "node_position_time2", format.routine, grid.num_nodes,
                   grid.num_dimensions, 0.0);
    if (step_stopped()) return false;
    widen(grid.node_position, work.node_position_time1);
    if (i2 == i1) return true;
    format.read_grid(path, i2);
    if (step_stopped()) return false;
    widen(grid.node_position, work.node_position_time2);
    return true;
}

// False when a stop ends it.
bool interpolate_in_single_precision(double w, const engine_array<double, 1>& v1, const engine_array<double, 1>& v2,
                                     engine_array<float, 1>& target) {
    // Counts elements from 1 alongside the target, which must be visited in storage order and be
    // no longer than v1 and v2. For v1 = 100, v2 = 200 and w = 0.25 the result is 125. When i1
    // equals i2, v2 is still all zero, so only w = 0 gives v1 back unchanged.
    std::int32_t z = 0;
    return each_unless_stopped(target, [&](float& value) {
        ++z;
        value = static_cast<float>(v1(z) + w * (v2(z) - v1(z)));
    });
}

// Reads the file's header and the connectivity of its grid, which the
// interpolation of zone sizes and the ray geometry of the step need.
bool read_header_and_connectivity(const particle_format& format) {
    format.read_header(hydro_input_settings().datafile_name);
    if (!step_stopped()) get_lsp_connectivity();
    return !step_stopped();
}

// Leaves interpolated temperatures in the plasma module, still in the units of the file.
bool interpolate_zone_state(const particle_format& format, std::int32_t i1, std::int32_t i2, double w) {
    zone_work_arrays work;
    if (!allocate_zone_work(work, format.routine)) return false;
    // The short-circuit order matters: the second data set is read only if the first succeeded and
    // differs from it, and positions come after both.
    if (!read_zone_state(format, i1, work.elec_temperature_time1, work.ion_temperature_time1, work.density_time1) ||
        (i2 != i1 &&
         !read_zone_state(format, i2, work.elec_temperature_time2, work.ion_temperature_time2, work.density_time2)) ||
        !read_positions(format, i1, i2, work)) {
        write_notice(std::string("Exception reported in -") + format.routine + "-");
        return false;
    }
    // The plasma arrays hold the data set read last and are overwritten here; both inputs come
    // from the work arrays. A false result is a stop, so no notice is written.
    if (!interpolate_in_single_precision(w, work.elec_temperature_time1, work.elec_temperature_time2,
                                         plasma_elec_temperature()) ||
        !interpolate_in_single_precision(w, work.ion_temperature_time1, work.ion_temperature_time2,
                                         plasma_ion_temperature()))
        return false;
    // With a single data set the densities and node positions in the modules are already the ones
    // wanted.
    if (i2 != i1) {
        interpolate_zone_values(w, work.density_time1, work.density_time2, work.node_position_time1,
                                work.node_position_time2);
        if (step_stopped()) return false;
    }
    return true;
}

// Sets the electron density to zero and the radiation temperature to a copy of the electron
// temperature, so it must follow the temperature interpolation. The copy needs room for every
// electron temperature, which therefore must not outnumber the zones.
bool set_radiation_temperature_and_electron_density(const char* owner) {
    const std::int32_t zones = plasma_num_zones();
    allocate_r4_1d(plasma_elec_density(), "elec_density", owner, zones, 0.0);
    if (engine_error_state.error_flag) return false;
    allocate_r4_1d(plasma_rad_temperature(), "rad_temperature", owner, zones, 0.0);
    if (engine_error_state.error_flag) return false;
    const auto& electrons = plasma_elec_temperature();
    std::copy(electrons.begin(), electrons.end(), plasma_rad_temperature().begin());
    return true;
}

// Its reads and loops look at a stop as the load's do.
void interpolate_particle_data(const particle_format& format, std::int32_t i1, std::int32_t i2, double w) {
    // Stays in force to the end of the function and so covers the hot-electron reads too;
    // interpolate_hot_densities opens none of its own.
    const abort_polled_reads reads;
    if (!read_header_and_connectivity(format))
        return write_notice(std::string("Exception reported in -") + format.routine + "-");
    if (!interpolate_zone_state(format, i1, i2, w) || !set_radiation_temperature_and_electron_density(format.routine))
        return;
    // Conversion runs once, on the interpolated values; converting before the interpolation would
    // need it for both data sets. The chain ends at the first conversion that fails.
    if (format.converts_units &&
        !(convert_lsp_positions(format.routine) && convert_lsp_temperatures(format.routine) &&
          convert_lsp_densities(format.routine)))
        return;
    if (!hydro_zone_module().include_hot_electrons) return;
    if (format.converts_units) interpolate_lsp_hot_elec_dens(i1, i2, w);
    else interpolate_lsp2_hot_elec_dens(i1, i2, w);
    // The hot-electron routine has written its own notice by now; this one adds the name of the
    // calling routine.
    if (engine_error_state.error_flag) write_notice(std::string("Exception reported in -") + format.routine + "-");
}

// Hot-electron densities of data set j, widened into `target`; the data
// sets must have the bins of the header.
bool read_hot_densities(const particle_format& format, std::int32_t j, engine_array<double, 2>& target) {
    const std::string& path = hydro_input_settings().datafile_name;
    format.read_hot_densities(path, j);
    if (step_stopped()) return false;
    const auto& density = hydro_zone_module().hot_elec_density;
    // Equal extents are what allow interpolate_hot_densities to walk the module array and both
    // work arrays with one flat index.
    if (density.extent(1) != target.extent(1) || density.extent(2) != target.extent(2)) {
        raise_lsp_wrong_format(path);
        return false;
    }
    widen(density, target);
    return true;
}

// Needs the bin count in module_lsp and the zone count, so a header must have been read before.
// Both formats take the bin count from there.
void interpolate_hot_densities(const particle_format& format, std::int32_t i1, std::int32_t i2, double w) {
    const std::int32_t bins = module_lsp().lsp_num_energy_bins, zones = plasma_num_zones();
    engine_array<double, 2> time1, time2;
    allocate_r8_2d(time1, "hot_elec_dens_time1", format.hot_routine, bins, zones, 0.0);
    allocate_r8_2d(time2, "hot_elec_dens_time2", format.hot_routine, bins, zones, 0.0);
    if (step_stopped()) return;
    if (!read_hot_densities(format, i1, time1) || (i2 != i1 && !read_hot_densities(format, i2, time2))) {
        if (!engine_error_state.error_flag) return;
        write_main_output("");
        write_main_output(std::string("Exception reported in -") + format.hot_routine + "-: ");
        return;
    }
    // This array was the target of the last read; its values are already saved in time1 or time2,
    // so it can be overwritten in place.
    auto& density = hydro_zone_module().hot_elec_density;
    const double* first = time1.data();
    const double* second = time2.data();
    // Valid because the three arrays have the same extents and storage order. As with the
    // temperatures, time2 is zero when i1 equals i2, and w must then be 0 to keep the first data
    // set's values.
    std::size_t k = 0;  // bins by zones, from 0
    each_unless_stopped(density, [&](float& value) {
        value = static_cast<float>(first[k] + w * (second[k] - first[k]));
        ++k;
    });
}

}  // namespace

void interpolate_lsp_temp_dens(std::int32_t i1, std::int32_t i2, double w) {
    interpolate_particle_data(lsp_format, i1, i2, w);
}

void interpolate_lsp2_temp_dens(std::int32_t i1, std::int32_t i2, double w) {
    interpolate_particle_data(lsp2_format, i1, i2, w);
}

// Called directly or from interpolate_particle_data; it touches neither temperatures nor mass
// densities.
void interpolate_lsp_hot_elec_dens(std::int32_t i1, std::int32_t i2, double w) {
    interpolate_hot_densities(lsp_format, i1, i2, w);
}

void interpolate_lsp2_hot_elec_dens(std::int32_t i1, std::int32_t i2, double w) {
    interpolate_hot_densities(lsp2_format, i1, i2, w);
}
