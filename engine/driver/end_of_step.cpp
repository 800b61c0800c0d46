/*
 * Ends a time step in one of three ways: a step without spectrum records its time, a spectrum step
 * whose run mode is already non-zero closes the units, and otherwise the full set of summaries is
 * written. In the full case counts and values are checked before the first summary line, so bad
 * results leave no partial summary. The writers take their data from shared detector, photon grid
 * and run state and rely on those checks for their indexing. Closing the units comes after the
 * last report, and the run mode is changed before output is reopened.
 */
#include "engine/driver/end_of_step.h"

#include "engine/los/detector_values.h"
#include "engine/los/spectra_and_images.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/engine_input.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/service_seam.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/runtime/timers.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_photon_grid.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fortran = didevod::fortran;

namespace {

// The spectral grid's limits widened by the single-precision factors the
// summary always used.
constexpr double grid_low_factor = static_cast<double>(0.99999f);
constexpr double grid_high_factor = static_cast<double>(1.00001f);
// Floor for the written spectrum: zero, negative and smaller values all appear as 1e-30.
constexpr double smallest_written_intensity = 1.0e-30;

void write_simulation_time()
{
    // Static, so the format is built on the first call and reused in later steps.
    static const fortran::Format time_line("('time =',1PE15.8)");
    fortran::write_line(simulation_summary_unit, "# Simulation properties");
    fortran::write_formatted(simulation_summary_unit, time_line, {hydro_times_module().hydro_sim_time});
}

void write_flux_and_distance()
{
    static const fortran::Format flux_line("('TOTAL FLUX AT DETECTOR (space- and time-integrated) =',1PE12.4,"
                                           "'  erg/cm2/s')");
    static const fortran::Format distance_line("('DISTANCE TO DETECTOR',18X,14X,'=',1PE12.4,'  cm')");
    fortran::write_line(main_output_unit, "");
    fortran::write_line(main_output_unit, "");
    fortran::write_formatted(main_output_unit, flux_line, {detector_values().total_detector_flux});
    fortran::write_formatted(main_output_unit, distance_line, {run_state().distance_to_detector});
    for (int line = 0; line < 3; ++line)
        fortran::write_line(main_output_unit, "");
}

// The caller must have checked count against the size of fluxes, as the loop indexes 1 to count
// directly. A count of 0 still prints the title and the column heading.
void write_filter_fluxes(std::string_view title, std::int32_t count, const engine_array<double, 1>& fluxes)
{
    static const fortran::Format heading("(T4,'Resp.Fn.',T20,'Flux (erg/cm2/s)')");
    static const fortran::Format rule("(T4,'--------',T20,'----------------')");
    static const fortran::Format flux_line("(I7,T19,1PE12.4)");
    fortran::write_line(main_output_unit, "");
    fortran::write_line(main_output_unit, "");
    fortran::write_line(main_output_unit, title);
    fortran::write_line(main_output_unit, "(based on space- and hv-integrated flux and response function)");
    fortran::write_line(main_output_unit, "");
    fortran::write_formatted(main_output_unit, heading, {});
    fortran::write_formatted(main_output_unit, rule, {});
    fortran::write_line(main_output_unit, "");
    for (std::int32_t i = 1; i <= count; ++i)
        fortran::write_formatted(main_output_unit, flux_line, {i, fluxes(i)});
}

// A file name without its trailing blanks, keeping at least its first character.
std::string_view filter_file_name(std::string_view name)
{
    // For an all-blank name this returns one blank. An empty name is fine too, since substr(0, 1)
    // of an empty view is empty.
    const std::string_view trimmed = without_trailing_blanks(name);
    return trimmed.empty() ? name.substr(0, 1) : trimmed;
}

void write_xrd_summary()
{
    const detector_values_type& detector = detector_values();
    static const fortran::Format count_line("('count_xrd =',I2)");
    static const fortran::Format xrd_line("('xrd',I3.3,' = (',1PE12.4,1X,A,A,A)");
    // The time comes first, so the simulation summary starts with the same lines whether or not
    // the step has a spectrum.
    write_simulation_time();
    fortran::write_line(simulation_summary_unit, "# xrd filter results space-integrated");
    fortran::write_formatted(simulation_summary_unit, count_line, {detector.num_xrd_filter_files});
    // I3.3 pads the index with zeros, so the first filter is written as xrd001. The quotes and the
    // closing bracket are passed as text items around the file name.
    for (std::int32_t i = 1; i <= detector.num_xrd_filter_files; ++i)
        fortran::write_formatted(simulation_summary_unit, xrd_line,
                                 {i, detector.tf_xrd(i), "'", filter_file_name(detector.xrd_frf_filename(i)), "')"});
}

void write_integrated_spectrum()
{
    const spectral_settings_type& spectral = spectral_settings();
    const engine_array<double, 1>& sintgf = detector_values().sintgf;
    const engine_array<double, 1>& photen = photon_grid_module().photen;
    // The slight widening keeps grid points that sit on a limit: limits 100 and 1000 accept about
    // 99.999 to 1000.01.
    const double low = spectral.min_photon_energy * grid_low_factor;
    const double high = spectral.max_photon_energy * grid_high_factor;
    static const fortran::Format point_line("(1P2E12.5)");
    for (std::int32_t i = 1; i <= num_photon_energies; ++i) {
        // Points outside the limits are skipped, not clipped, so the file can hold fewer lines
        // than there are photon energies.
        if (photen(i) < low || photen(i) > high)
            continue;
        fortran::write_formatted(integrated_spectrum_unit, point_line,
                                 {photen(i), std::max(sintgf(i), smallest_written_intensity)});
    }
}

// The counts read below size the arrays they index: false (error 9999) otherwise.
bool summary_counts_fit()
{
    const detector_values_type& detector = detector_values();
    // A count of 0 is valid. The size is compared in 64 bits, so a large array cannot wrap to a
    // small or negative number.
    const auto fits = [](std::int32_t count, std::int64_t size) { return count >= 0 && count <= size; };
    // The same index runs over photen and sintgf, so the shorter of the two sets the bound.
    if (!fits(num_photon_energies, std::min(photon_grid_module().photen.size(), detector.sintgf.size()))) {
        raise_bad_value("finish_time_step", "num_photon_energies");
        return false;
    }
    // Fluxes and file names are read side by side, so the count has to fit both arrays.
    if (!fits(detector.num_xrd_filter_files, std::min(detector.tf_xrd.size(), detector.xrd_frf_filename.size()))) {
        raise_bad_value("finish_time_step", "num_xrd_filter_files");
        return false;
    }
    if (!fits(detector.num_framing_camera_filter_files, detector.tf_ffc.size())) {
        raise_bad_value("finish_time_step", "num_framing_camera_filter_files");
        return false;
    }
    return true;
}

void raise_not_finite(const std::string& quantity)
{
    // Records the error and leaves stopping to the caller, which returns false right after.
    raise_engine_error(engine_error_code_phase,
                       "Exception thrown in -finish_time_step-:  " + quantity + " is not a finite number.");
}

bool all_finite(const engine_array<double, 1>& values, std::int32_t count)
{
    // Indexes without a bound of its own, so the counts must have been validated first. With a
    // count of 0 the answer is true.
    for (std::int32_t i = 1; i <= count; ++i)
        if (!std::isfinite(values(i))) return false;
    return true;
}

// The summaries' values are finite numbers: a NaN or an infinity is no
// result. False (error 1 naming the quantity) otherwise.
bool summary_results_finite()
{
    // Stops at the first bad quantity, so one error is raised even if several are not finite. The
    // test matters for the spectrum: std::max with a NaN as its first argument returns that NaN,
    // and the intensity floor would not catch it.
    const detector_values_type& detector = detector_values();
    if (!std::isfinite(detector.total_detector_flux)) {
        raise_not_finite("The total flux at the detector");
        return false;
    }
    if (!std::isfinite(run_state().distance_to_detector)) {
        raise_not_finite("The distance to the detector");
        return false;
    }
    if (!all_finite(detector.tf_xrd, detector.num_xrd_filter_files)) {
        raise_not_finite("An XRD filter flux");
        return false;
    }
    if (!all_finite(detector.tf_ffc, detector.num_framing_camera_filter_files)) {
        raise_not_finite("A framing camera filter flux");
        return false;
    }
    if (!all_finite(detector.sintgf, num_photon_energies)) {
        raise_not_finite("The space-integrated spectrum");
        return false;
    }
    return true;
}

}  // namespace

void finish_time_step()
{
    reset_engine_message_buffer();
    // This branch leaves the output units open.
    if (!step_output().spectrum_step) {
        write_simulation_time();
        return;
    }
    // Reached when the summaries have already been written under run mode 0, or the run started in
    // another mode; the units are closed and nothing is added.
    if (step_output().run_mode != 0) {
        close_output_units();
        return;
    }
    // The order is essential: the finiteness test loops up to the counts that the first test
    // validates. On failure the function returns with the units open and the run mode unchanged.
    if (!summary_counts_fit() || !summary_results_finite())
        return;
    const detector_values_type& detector = detector_values();
    write_flux_and_distance();
    write_filter_fluxes("XRD Fluxes For Each Filter Response Function (erg/cm2/s)", detector.num_xrd_filter_files,
                        detector.tf_xrd);
    write_filter_fluxes("FFC Fluxes For Each Filter Response Function (erg/cm2/s)",
                        detector.num_framing_camera_filter_files, detector.tf_ffc);
    write_xrd_summary();
    write_integrated_spectrum();
    if (enter_service("write_space_resolved_spectra"))
        write_space_resolved_spectra();
    // Has to precede close_output_units, like the other reports.
    write_timing_report();
    close_output_units();
    // The run mode is held in two places, and both must change together. With step_output() at 1,
    // another spectrum call takes the closing branch above.
    engine_input().run_header.run_mode = 1;
    step_output().run_mode = 1;
    open_output_files(current_time_index);
}
