/*
 * Prepares what the phases of a run rest on: output names from the run header, checked and
 * normalised material compositions, the atomic data and tables, simulation data interpolated in
 * time, and the detector geometry. Results go into shared module state, and failures are raised in
 * the engine error state, which the callers have to test because the public routines return no
 * status. The header must be taken over before the data input, and the input store must have
 * filled the compositions and weights by then. For a time-dependent step the step number becomes a
 * time, the time a pair of data sets with a weight, and that pair drives the interpolation.
 */
#include "engine/driver/run_parameters.h"

#include "engine/atomic/load_atomic_data.h"
#include "engine/driver/intersected_zones.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/time_interpolation.h"
#include "engine/los/detector_setup.h"
#include "engine/los/detector_solid_angles.h"
#include "engine/los/detector_values.h"
#include "engine/opacity/opacity_tables.h"
#include "engine/runtime/engine_input.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/service_seam.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_plasma.h"
#include "engine/state/numeric_utils.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

constexpr std::int32_t max_species_in_materials = 30;  // rows of atomic_fraction_in_matr

// A header text up to its first NUL, without trailing blanks.
template <std::size_t Capacity>
std::string header_text(const char (&text)[Capacity])
{
    // The view covers the whole array, so a text that fills it without a closing NUL is not read
    // past its end.
    return std::string(without_padding(std::string_view(text, Capacity)));
}

// The result can be put straight before a file name: "" gives "./", "out" gives "out/", and "out/"
// stays as it is.
std::string prefix_of_run_directory(const std::string& directory)
{
    if (directory.empty())
        return "./";
    return directory.back() == '/' ? directory : directory + "/";
}

void write_abundance_header(std::int32_t num_species)
{
    for (const char* line : {"", "", "Fractional Elemental Abundances For Each RH Material", ""})
        fortran::write_line(main_output_unit, line);
    fortran::write_line(main_output_unit, "Material   Gas Species Index:");
    // The lower bound keeps a negative count from turning into a huge unsigned size.
    std::vector<std::int32_t> species(static_cast<std::size_t>(std::max(num_species, 0)));
    for (std::size_t g = 0; g < species.size(); ++g)
        species[g] = static_cast<std::int32_t>(g + 1);
    // Ten indices to a row: 23 species give rows of 10, 10 and 3. The colon ends the output when
    // the numbers run out, so exactly ten leave no empty second row.
    static const fortran::Format numbers("(' index',T12,10(I4,7X):/(10(I4,7X)))");
    fortran::write_formatted(main_output_unit, numbers, {species});
}

// Divides the fractions of material m by their sum; false (and engine error
// 1) when the sum cannot be divided by, the fractions left as they are.
bool normalize_material(std::int32_t m, std::int32_t num_species)
{
    // Fractions 1 and 3 have the sum 4 and become 0.25 and 0.75. The sum is complete before the
    // first division, so all fractions are divided by the same value.
    module_plasma& plasma = plasma_module();
    double sum = 0.0;
    for (std::int32_t k = 1; k <= num_species; ++k)
        sum += plasma.atomic_fraction_in_matr(k, m);
    // Written as a negated comparison so that a NaN sum is refused too; an infinite sum passes
    // that test and needs the second one.
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        raise_message_error(engine_error_code_phase, {"Exception thrown in -input_hydro_and_atomic_data-: ",
                                                      "  Sum of number fractions .le. 0 for material #:  ", m});
        return false;
    }
    for (std::int32_t k = 1; k <= num_species; ++k)
        plasma.atomic_fraction_in_matr(k, m) /= sum;
    return true;
}

void write_material_fractions(std::int32_t m, std::int32_t num_species)
{
    module_plasma& plasma = plasma_module();
    // The fractions of one material are gathered in a list of their own, because the writer takes
    // them as a single item after the material number.
    std::vector<double> fractions(static_cast<std::size_t>(num_species));
    for (std::int32_t k = 1; k <= num_species; ++k)
        fractions[static_cast<std::size_t>(k - 1)] = plasma.atomic_fraction_in_matr(k, m);
    // The nine blanks of a continuation row equal the width of the number column, I5 plus 4X, so
    // that 13 species put the last three under the first three.
    static const fortran::Format line("(I5,4X,10F11.7:/(9X,10F11.7))");
    fortran::write_formatted(main_output_unit, line, {m, fractions});
}

// Step 2 of the data input; false after an error.
bool normalize_and_write_compositions()
{
    const module_plasma& plasma = plasma_module();
    const std::int32_t num_species = atomic_module().num_atomic_species;
    // The species number is used as a row index below, so 31 would reach beyond the 30 rows.
    if (num_species < 0 || num_species > max_species_in_materials) {
        raise_bad_value("input_hydro_and_atomic_data", "num_atomic_species");
        return false;
    }
    // The extents are checked before the loop touches the arrays. With no materials the loop does
    // not run, and unallocated arrays are then no error.
    if (plasma.num_materials > 0 &&
        (!plasma.num_atoms_in_matr.allocated() || plasma.num_atoms_in_matr.extent(1) < plasma.num_materials ||
         plasma.atomic_fraction_in_matr.extent(2) < plasma.num_materials)) {
        raise_bad_value("input_hydro_and_atomic_data", "num_materials");
        return false;
    }
    write_abundance_header(num_species);
    for (std::int32_t m = 1; m <= plasma.num_materials; ++m) {
        // A material without atoms may have fractions that sum to zero, so it is not normalised;
        // its row is still written, with the fractions as they stand.
        if (plasma.num_atoms_in_matr(m) > 0 && !normalize_material(m, num_species))
            return false;
        write_material_fractions(m, num_species);
    }
    return true;
}

// Stops at the first species whose weight is zero or negative, so the message names the lowest
// such index.
bool atomic_weights_positive()
{
    const module_atomic& atomic = atomic_module();
    for (std::int32_t g = 1; g <= atomic.num_atomic_species; ++g) {
        if (atomic.atomwt(g) <= 0.0) {
            raise_message_error(engine_error_code_phase, {"Exception thrown in -input_hydro_and_atomic_data-: ",
                                                          "  Atomic weight .le. 0 for gas species #:  ", g});
            return false;
        }
    }
    return true;
}

double distance(const los_point& a, const los_point& b)
{
    // The three-argument hypot does not overflow in the intermediate squares, whatever length unit
    // the coordinates have.
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// False after an error (engine error 9999 for an unknown projection).
bool set_detector_distances()
{
    detector_values_type& detector = detector_values();
    const los_point& d = detector.detector_position;
    switch (detector.image_projection_type) {
    case 0:
    case 1:
    case 2:
        // Measured to the origin, while the view distance below is measured to the centre of
        // projection; the two agree only when that centre is as far from the detector as the
        // origin.
        run_state().distance_to_detector = distance(d, los_point{});
        run_state().detector_view_distance = distance(d, detector.center_of_projection);
        return true;
    case 3: {
        // The path is folded at the crystal, so its two legs are added: legs of 3 and 4 give 7,
        // even where the straight line would be 5. Both distances share this first leg and differ
        // in where the second one ends.
        const double detector_to_crystal = distance(d, detector.crystal_point);
        run_state().distance_to_detector =
            detector_to_crystal + distance(detector.image_source_point, detector.crystal_point);
        run_state().detector_view_distance =
            detector_to_crystal + distance(detector.backlighter_point, detector.crystal_point);
        return true;
    }
    default:
        raise_bad_value("init2", "image_projection_type");
        return false;
    }
}

}  // namespace

void set_run_parameters()
{
    const RunHeader& header = engine_input().run_header;
    step_output().output_prefix = prefix_of_run_directory(header_text(header.run_directory));
    step_output().run_name = header_text(header.run_name);
    step_output().run_mode = header.run_mode;
    // A bad mode raises the error but does not return, so the remaining settings are still filled
    // in; the caller finds the error by the flag.
    if (step_output().run_mode != 0 && step_output().run_mode != 1)
        raise_message_error(engine_error_code_exception, {"Fatal exception thrown in -set_run_parameters-:",
                                                          "  Bad value for <run_mode>"});
    run_state().workspace_copy_path = header_text(header.workspace_copy_path);
    // Module state kept from an earlier run, cleared here together with the population flags.
    detector_values().los_trace_switch = 0;
    clear_population_flags();
}

void input_hydro_and_atomic_data()
{
    // Both checks work on what the input store has supplied and come before any table is read, so
    // unusable input ends the phase early.
    if (!normalize_and_write_compositions() || !atomic_weights_positive())
        return;
    std::int32_t mode = 0;
    if (enter_service("read_atomic_data"))
        read_atomic_data(mode);
    // After each read an error or abort request leaves the remaining tables unread; read_run_data
    // does the reporting.
    if (step_stopped())
        return;
    if (enter_service("load_tabular_opacities"))
        load_tabular_opacities();
    if (step_stopped())
        return;
    if (enter_service("read_opaque_emitter_tables"))
        read_opaque_emitter_tables();
    if (step_stopped())
        return;
    const run_switches_type& switches = run_switches();
    // Time-dependent steps do not search for the zones themselves, so it is done here once per
    // run. Steady steps do it on their own after their simulation data.
    if (switches.keep_local_populs && switches.tdep_populations)
        find_all_intersected_zones();
}

// For times 0, 2, 6 and t = 3 the result is sets 2 and 3 with weight (3 - 2) / (6 - 2) = 0.25.
data_set_bracket bracket_data_set_time(const double* times, std::int32_t n, double t)
{
    // The count is tested first, so an empty list is never read; it yields set 1, and callers have
    // to rule that case out beforehand.
    if (n <= 1 || t < times[0])
        return {1, 1, 0.0};
    if (t > times[n - 1])
        return {n, n, 0.0};
    int j = 0;
    locate_in_array(times, n, t, j);
    // Keeps j and j + 1 both inside the list. At t = T(n) the pair is the last two sets and the
    // weight 1, provided their times differ.
    j = std::clamp(j, 1, n - 1);
    const double interval = times[j] - times[j - 1];
    // Two equal times would divide by zero, so the lower set is then taken alone.
    const double weight = interval > 0.0 ? std::clamp((t - times[j - 1]) / interval, 0.0, 1.0) : 0.0;
    return {j, j + 1, weight};
}

namespace {

std::int32_t num_grid_steps()
{
    const engine_array<double, 1>& grid = hydro_input_settings().time_dependent_sim_times;
    return grid.allocated() ? grid.extent(1) : 0;
}

// The smaller of the stored count and the allocated length, so a count ahead of its array cannot
// lead past the end. Zero stands for no known times.
std::int32_t num_known_data_sets()
{
    const module_hydro_times& times = hydro_times_module();
    return times.hydro_sim_times.allocated() ? std::min(times.num_hydro_sim_times, times.hydro_sim_times.extent(1))
                                             : 0;
}

}  // namespace

std::optional<data_set_bracket> step_data_set_bracket(std::int32_t step)
{
    const std::int32_t num_data_sets = num_known_data_sets();
    // All three tests come before any access to the grid or the data-set times.
    if (step < 1 || step > num_grid_steps() || num_data_sets < 1)
        return std::nullopt;
    const engine_array<double, 1>& grid = hydro_input_settings().time_dependent_sim_times;
    // With grid times 10 and 14 for steps 1 and 2, step 2 is interpolated at 12. The test for step
    // 1 also avoids reading grid(0).
    const double t = step == 1 ? grid(1) : 0.5 * (grid(step) + grid(step - 1));
    return bracket_data_set_time(hydro_times_module().hydro_sim_times.data(), num_data_sets, t);
}

void setup_tdep_temp_dens(std::int32_t step)
{
    // step_data_set_bracket makes this test as well, but its empty result does not tell the
    // reasons apart. Testing here first lets the error name the step, and leaves missing data sets
    // as the only cause below.
    if (step < 1 || step > num_grid_steps()) {
        raise_bad_value("setup_tdep_temp_dens", "step");
        return;
    }
    const std::optional<data_set_bracket> bracket = step_data_set_bracket(step);
    if (!bracket) {
        raise_bad_value("setup_tdep_temp_dens", "num_data_sets");
        return;
    }
    module_hydro_times& times = hydro_times_module();
    // The stored index is the lower set of the pair, also when the weight leans towards the upper
    // one.
    times.time_index = bracket->lower;
    if (enter_service("interpolate_hydro_data"))
        interpolate_hydro_data(bracket->lower, bracket->upper, bracket->weight);
    // Only adds a note to the main output; the flag stays raised for the caller to report.
    if (engine_error_state.error_flag) {
        fortran::write_line(main_output_unit, "");
        fortran::write_line(main_output_unit, "Exception reported in -setup_tdep_temp_dens-: ");
        fortran::write_line(main_output_unit, "");
    }
}

void init2()
{
    if (enter_service("set_los_grid_positions"))
        set_los_grid_positions();
    // The distances are set only once the grid positions have succeeded, and a failure in either
    // leaves the scale factor and solid angles untouched.
    if (step_stopped() || !set_detector_distances())
        return;
    if (enter_service("set_nonortho_los_scale_factor"))
        set_nonortho_los_scale_factor();
    if (step_stopped())
        return;
    // Shapes other than 0 and 1 pass without solid angles being set and without an error.
    const std::int32_t shape = detector_values().detector_shape;
    if (shape == 0 && enter_service("set_solid_angles_rect_det"))
        set_solid_angles_rect_det();
    else if (shape == 1 && enter_service("set_solid_angles_disk_det"))
        set_solid_angles_disk_det();
}
