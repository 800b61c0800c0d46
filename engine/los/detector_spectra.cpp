/*
 * Prepares the spectral arrays of a step, fills the backlighter's boundary spectrum for a given
 * time and locates extra photon energies on the grid. allocate_photon_energy_arrays must run
 * before set_backlighter_spectrum, which rejects a spectrum array shorter than the photon grid.
 * Continuum and line sources are computed here from tables over model time, while the radiation
 * boundary and file sources are reached through registered function pointers. The energies
 * themselves come from the photon grid module, which has to be filled before the spectrum or the
 * indices are set.
 */
#include "engine/los/detector_spectra.h"

#include "engine/los/detector_values.h"
#include "engine/los/los_messages.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/interpolation.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/planck_intensity.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::string_view arrays_owner = "allocate_photon_energy_arrays";
constexpr std::string_view spectrum_routine = "set_backlighter_spectrum";
constexpr std::int32_t line_backlighter = 2;
constexpr std::int32_t continuum_backlighter = 3;
constexpr std::int32_t line_and_continuum_backlighter = 4;
constexpr std::int32_t file_backlighter = 5;
constexpr std::int32_t radiation_boundary_backlighter = 6;
// The single-precision value of 0.999999: an extra energy finds the grid
// point that lies on it within rounding.
constexpr double extra_energy_tolerance = 0.9999989867210388;

void unconnected_radiation_boundary_table(const double& /*sim_time*/)
{
    raise_not_connected("compute_radbc_backlter_intens");
}

void unconnected_backlighter_files(const double& /*sim_time*/)
{
    raise_not_connected("compute_file_backlighter_intens");
}

// Both pointers start at functions that report the missing connection, so a call through them
// never meets a null pointer and an unregistered source does not pass silently as a dark
// backlighter.
backlighter_spectrum_filler radiation_boundary_filler = &unconnected_radiation_boundary_table;
backlighter_spectrum_filler file_filler = &unconnected_backlighter_files;

void spectral_image_counts(detector_spectra_type& spectra)
{
    const detector_settings_type& d = detector_settings();
    spectra.num_ximage_pts = spectra.num_yimage_pts = 0;
    // Must match strips_wanted in detector_solid_angles.cpp, which decides whether a disk's strip
    // shares are allocated.
    if (d.write_spectrum_each_los != 1 && d.spect_1d_resolve_mode < 1) return;
    if (detector_values().detector_shape == 0) {
        spectra.num_ximage_pts = d.num_image_x_pts;
        spectra.num_yimage_pts = d.num_image_y_pts;
    } else {
        // A disk's strips run across the full diameter, with the centre strip counted once: 5
        // radial points give 9 strips.
        spectra.num_ximage_pts = spectra.num_yimage_pts = 2 * d.num_image_x_pts - 1;
    }
}

// The model-time table value at time t, its nearest end outside.
double at_model_time(const engine_array<double, 1>& table, double t)
{
    const backlighter_settings_type& bl = backlighter_settings();
    // The smallest of the stored count and the two table lengths is used, so that the
    // interpolation does not read past the end of either table.
    const std::int32_t n = std::min({run_control_values().num_backlighter_model_times,
                                     bl.backlighter_model_time.extent(1), table.extent(1)});
    double value = 0.0;
    interpolator_1D(bl.backlighter_model_time.data(), table.data(), n, t, 0.0, 0, value);
    return value;
}

// Adds the Planck spectrum of temperature T at the energies inside [lo, hi].
void add_planck_spectrum(double temperature, double lo, double hi)
{
    auto& spectrum = detector_spectra().spec_intens_back_boundary;
    const auto& photen = photon_grid_module().photen;
    for (std::int32_t i = 1; i <= num_photon_energies; ++i) {
        const double e = photen(i);
        // Both limits are inclusive, and energies outside keep what they had. The intensity is
        // added rather than assigned, so a line can lie on top of the continuum. The temperature
        // must be positive, as it divides the energy; both callers test this first.
        if (e < lo || e > hi) continue;
        double b = 0.0;
        calc_planckian_intensity(e, e / temperature, b);
        spectrum(i) += b;
    }
}

bool model_times_available(std::int32_t type)
{
    // The radiation boundary source is exempt from needing model times. A file source is not,
    // although its filler receives just the simulation time.
    if (type == radiation_boundary_backlighter || run_control_values().num_backlighter_model_times >= 1) return true;
    raise_engine_error(engine_error_code_phase, "FATAL ERROR:  Number of backlighter model times < 1.   "
                                                "[Exception thrown in -set_backlighter_spectrum-]");
    return false;
}

void add_continuum(double t)
{
    const double temperature = at_model_time(backlighter_settings().cont_bl_brightness_temp, t);
    // Written as a negated comparison so that a NaN temperature is refused as well as zero or a
    // negative one.
    if (!(temperature > 0.0)) {
        raise_engine_error(engine_error_code_phase, "FATAL ERROR:  Continuum backlighter temperature .le. 0.   "
                                                    "[Exception thrown in -set_backlighter_spectrum-]");
        return;
    }
    // Infinite limits let the whole photon grid through the range test.
    add_planck_spectrum(temperature, -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::infinity());
}

void add_line(double t)
{
    const backlighter_settings_type& bl = backlighter_settings();
    const double lower = at_model_time(bl.line_bl_min_phot_energy, t);
    const double upper = at_model_time(bl.line_bl_max_phot_energy, t);
    const double temperature = at_model_time(bl.line_bl_brightness_temp, t);
    // Unlike the continuum, a line whose temperature is zero or below is no error: it simply adds
    // nothing at that time.
    if (temperature > 0.0) add_planck_spectrum(temperature, lower, upper);
}

}  // namespace

detector_spectra_type& detector_spectra()
{
    static detector_spectra_type spectra;
    return spectra;
}

void register_backlighter_spectrum_sources(backlighter_spectrum_filler radiation_boundary_table,
                                           backlighter_spectrum_filler backlighter_files)
{
    // A null argument restores the error-raising default, so either source can be disconnected
    // without touching the other.
    radiation_boundary_filler =
        radiation_boundary_table != nullptr ? radiation_boundary_table : &unconnected_radiation_boundary_table;
    file_filler = backlighter_files != nullptr ? backlighter_files : &unconnected_backlighter_files;
}

void allocate_photon_energy_arrays()
{
    detector_spectra_type& s = detector_spectra();
    const detector_values_type& det = detector_values();
    const std::int32_t n = num_photon_energies;
    // Without per-pixel output the two per-pixel arrays get zero columns, which
    // add_ray_to_image_spectra recognises by their extent.
    const std::int32_t per_pixel_los = detector_settings().write_spectrum_each_los == 1 ? det.num_los : 0;
    spectral_image_counts(s);
    allocate_r8_1d(s.spec_intens_back_boundary, "spec_intens_back_boundary", arrays_owner, n, 0.0);
    allocate_r8_1d(detector_values().sintgf, "sintgf", arrays_owner, n, 0.0);
    allocate_r8_2d(s.sintgf_for_plasma, "sintgf_for_plasma", arrays_owner, n, per_pixel_los, 0.0);
    allocate_r8_2d(s.sintgf_for_bl, "sintgf_for_bl", arrays_owner, n, per_pixel_los, 0.0);
    allocate_r4_2d(s.spect_1d_resolved_horiz, "spect_1d_resolved_horiz", arrays_owner, n, s.num_ximage_pts, 0.0);
    allocate_r4_2d(s.spect_1d_resolved_vert, "spect_1d_resolved_vert", arrays_owner, n, s.num_yimage_pts, 0.0);
    // Response arrays are touched just when their kind of filter file is present; otherwise they
    // stay as they were.
    if (det.num_xrd_filter_files > 0)
        allocate_r4_2d(s.re_xrd, "re_xrd", arrays_owner, n, det.num_xrd_filter_files, 0.0);
    if (det.num_framing_camera_filter_files > 0)
        allocate_r4_2d(s.re_ffc, "re_ffc", arrays_owner, n, det.num_framing_camera_filter_files, 0.0);
}

void set_backlighter_spectrum(double& sim_time)
{
    const std::int32_t type = backlighter_settings().backlighter_spectral_type;
    // Types below 2 have no spectrum to compute here, and the array is left as it stands.
    if (type < line_backlighter) return;
    if (!model_times_available(type)) return;
    auto& spectrum = detector_spectra().spec_intens_back_boundary;
    if (spectrum.extent(1) < num_photon_energies) {
        raise_fatal_bad_value("<num_photon_energies>", spectrum_routine);
        return;
    }
    // Clearing must come before the sources, because the Planck terms add to what is there and
    // would otherwise pile up from one call to the next.
    spectrum.fill(0.0);
    if (type == radiation_boundary_backlighter) radiation_boundary_filler(sim_time);
    if (type == file_backlighter) file_filler(sim_time);
    if (type == continuum_backlighter || type == line_and_continuum_backlighter) {
        add_continuum(sim_time);
        // A failed continuum ends the set-up here, so the line is not added to a spectrum already
        // in error.
        if (engine_error_state.error_flag) return;
    }
    if (type == line_backlighter || type == line_and_continuum_backlighter) add_line(sim_time);
}

void find_extra_photon_energy_indices()
{
    namespace f = didevod::fortran;
    const spectral_settings_type& settings = spectral_settings();
    const std::int32_t count = settings.num_extra_photon_energies;
    // extra_photon_energy and extra_photon_energy_index are indexed up to count below, so a larger
    // count is refused before either is accessed.
    if (count > max_extra_photon_energies) {
        raise_fatal_bad_value("<num_extra_photon_energies>", "find_extra_photon_energy_indices");
        return;
    }
    if (count < 1) return;
    // An empty grid has to stop here: the fallback index below would be 0, which is no element of
    // the 1-based photen.
    if (num_photon_energies < 1) {
        raise_fatal_bad_value("<num_photon_energies>", "find_extra_photon_energy_indices");
        return;
    }
    const auto& photen = photon_grid_module().photen;
    for (const char* line : {"", "", "Photon Energies FOR OPTICAL DEPTH IMAGING", "", ""})
        f::write_line(main_output_unit, line);
    const f::Format report("(A,2I6,1P,2E12.5)");
    for (std::int32_t n = 1; n <= count; ++n) {
        const double energy = settings.extra_photon_energy[static_cast<std::size_t>(n - 1)];
        // An energy above the whole grid keeps this fallback, the last grid point.
        std::int32_t index = num_photon_energies;
        for (std::int32_t i = 1; i <= num_photon_energies; ++i) {
            // Takes the first point not below the energy, less the tolerance, which relies on
            // photen rising with its index. On a grid of 100, 200 and 300, an energy of 200.0001
            // is compared as about 199.9999 and gives index 2, while 250 gives 3 and 400 falls
            // back to 3.
            if (photen(i) >= energy * extra_energy_tolerance) {
                index = i;
                break;
            }
        }
        detector_spectra().extra_photon_energy_index[static_cast<std::size_t>(n - 1)] = index;
        f::write_formatted(main_output_unit, report,
                           {" i_hv,iphot,extra_photon_energy,photen =", n, index, energy, photen(index)});
    }
}
