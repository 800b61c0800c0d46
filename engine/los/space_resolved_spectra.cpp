// The space-resolved spectrum files of a step: the horizontal (.srh) and
// vertical (.srv) one-dimensional spectra and the spectrum of every pixel
// (.sra), written from what the lines of sight accumulated.

#include "engine/los/detector_signals.h"
#include "engine/los/detector_spectra.h"
#include "engine/los/detector_values.h"
#include "engine/los/spectra_and_images.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_photon_grid.h"

#include <algorithm>
#include <string_view>

namespace fortran = didevod::fortran;

namespace {

constexpr std::string_view routine = "write_space_resolved_spectra";
// Floor for the written spectrum values: a zero, a negative value or anything smaller is printed
// as 1.00000E-30.
constexpr double smallest_written_value = 1.0e-30;

// This test and the next are both false for a mode outside 1 to 3, so a mode of 4 gets past the
// early return of write_space_resolved_spectra and still writes neither strip file.
bool mode_has_horizontal(std::int32_t mode)
{
    return mode == 2 || mode == 3;
}

bool mode_has_vertical(std::int32_t mode)
{
    return mode == 1 || mode == 3;
}

bool code_in(std::int32_t code, std::initializer_list<std::int32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The lines of sight of the per-pixel file: held by its arrays, and each
// with a column and a row of the image.
bool pixel_counts_fit()
{
    const detector_settings_type& d = detector_settings();
    const detector_spectra_type& s = detector_spectra();
    const std::int32_t num_los = detector_values().num_los;
    const std::int32_t n = num_photon_energies;
    // The energy extents matter once there are lines of sight; with num_los 0 the pixel loop does
    // not run, so arrays without energies pass.
    if (num_los < 0 || s.sintgf_for_plasma.extent(2) < num_los || s.sintgf_for_bl.extent(2) < num_los ||
        (num_los > 0 && (s.sintgf_for_plasma.extent(1) < n || s.sintgf_for_bl.extent(1) < n))) {
        raise_bad_value(routine, "num_los");
        return false;
    }
    // write_all_pixel_spectra divides by num_image_y_pts to find a pixel's column, so a zero row
    // count has to end here.
    if (num_los > 0 && d.num_image_y_pts < 1) {
        raise_bad_value(routine, "i_y");
        return false;
    }
    if (num_los > static_cast<std::int64_t>(d.num_image_x_pts) * d.num_image_y_pts) {
        raise_bad_value(routine, "i_x");
        return false;
    }
    return true;
}

// The counts the writers index their arrays with; false (9999) when an
// array cannot hold them.
bool counts_fit()
{
    const detector_settings_type& d = detector_settings();
    const detector_spectra_type& s = detector_spectra();
    const detector_values_type& det = detector_values();
    const std::int32_t n = num_photon_energies;
    if (n < 0 || n > photon_grid_module().photen.extent(1)) {
        raise_bad_value(routine, "num_photon_energies");
        return false;
    }
    // The strip extent must match exactly, because num_ximage_pts is both the length given to
    // ximage and the loop bound of write_strip_spectrum. The energy extent may be larger than the
    // grid.
    if (s.num_ximage_pts < 0 || s.spect_1d_resolved_horiz.extent(2) != s.num_ximage_pts ||
        (s.num_ximage_pts > 0 && s.spect_1d_resolved_horiz.extent(1) < n)) {
        raise_bad_value(routine, "num_ximage_pts");
        return false;
    }
    if (s.num_yimage_pts < 0 || s.spect_1d_resolved_vert.extent(2) != s.num_yimage_pts ||
        (s.num_yimage_pts > 0 && s.spect_1d_resolved_vert.extent(1) < n)) {
        raise_bad_value(routine, "num_yimage_pts");
        return false;
    }
    // For a rectangle, set_positions fills num_image_x_pts entries of an array that holds
    // num_ximage_pts, so the first may not exceed the second. A disk loops over num_ximage_pts
    // itself and needs no such check.
    if (det.detector_shape == 0 && (d.num_image_x_pts > s.num_ximage_pts || d.num_image_x_pts < 0)) {
        raise_bad_value(routine, "num_image_x_pts");
        return false;
    }
    if (det.detector_shape == 0 && (d.num_image_y_pts > s.num_yimage_pts || d.num_image_y_pts < 0)) {
        raise_bad_value(routine, "num_image_y_pts");
        return false;
    }
    // The per-pixel checks run under the same condition that later lets the per-pixel file be
    // written; the two conditions must change together.
    return d.write_spectrum_each_los != 1 || det.detector_shape != 0 || pixel_counts_fit();
}

// Positions (cm) of the horizontal and vertical spectra: a rectangle's
// columns decrease and its rows increase from the image centre, or from
// the symmetry line of a computed half or quarter; a disk's strips lie on
// a diameter.
void set_positions(engine_array<double, 1>& ximage, engine_array<double, 1>& yimage)
{
    const detector_settings_type& d = detector_settings();
    const detector_spectra_type& s = detector_spectra();
    const std::int32_t code = d.image_portion_code;
    // Both directions of a disk use num_image_x_pts and image_dx, and the strip with that number
    // lies at 0: with 3 and 0.5 cm, five strips lie at -1, -0.5, 0, 0.5 and 1 cm.
    if (detector_values().detector_shape == 1) {
        for (std::int32_t t = 1; t <= s.num_ximage_pts; ++t)
            ximage(t) = (t - d.num_image_x_pts) * d.image_dx;
        for (std::int32_t t = 1; t <= s.num_yimage_pts; ++t)
            yimage(t) = (t - d.num_image_x_pts) * d.image_dx;
        return;
    }
    // A direction is filled if its strip file is asked for; the per-pixel file needs both,
    // whatever the mode.
    const bool each_los = d.write_spectrum_each_los == 1;
    if (mode_has_horizontal(d.spect_1d_resolve_mode) || each_los) {
        // The offset comes from the full pixel count, not from the number of columns computed.
        // With 5 pixels of 0.1 cm, c is 0.2 and the columns run 0.2, 0.1, 0 and on to -0.2; for
        // the remaining codes c is 0 and they run 0, -0.1, -0.2.
        const double c = code_in(code, {0, 4, 5, 6, 7, 8}) ? (d.num_pixels_x - 1) * 0.5 * d.image_dx : 0.0;
        for (std::int32_t t = 1; t <= d.num_image_x_pts; ++t)
            ximage(t) = c - (t - 1) * d.image_dx;
    }
    if (mode_has_vertical(d.spect_1d_resolve_mode) || each_los) {
        // The list of codes differs from the one for columns, so a code such as 2 offsets the rows
        // but not the columns.
        const double c = code_in(code, {0, 2, 3, 4, 5, 6}) ? (d.num_pixels_y - 1) * 0.5 * d.image_dy : 0.0;
        for (std::int32_t t = 1; t <= d.num_image_y_pts; ++t)
            yimage(t) = (t - 1) * d.image_dy - c;
    }
}

void write_strip_spectrum(std::int32_t unit, const engine_array<double, 1>& positions,
                          const engine_array<float, 2>& spectrum, std::int32_t strips)
{
    static const fortran::Format line("(1P,3(E12.5,'  '))");
    const engine_array<double, 1>& photen = photon_grid_module().photen;
    const photon_energy_window window = detector_window();
    for (std::int32_t i = 1; i <= num_photon_energies; ++i) {
        // Energies outside the detector window are left out, so the files can hold fewer energies
        // than the photon grid.
        if (!window.holds(photen(i)))
            continue;
        // Positions vary fastest: all strips of one energy come before the next energy. The float
        // is widened first because std::max needs two arguments of one type.
        for (std::int32_t t = 1; t <= strips; ++t)
            fortran::write_formatted(unit, line,
                                     {photen(i), positions(t),
                                      std::max(static_cast<double>(spectrum(i, t)), smallest_written_value)});
    }
}

// One block per line of sight: its image position, then its spectrum.
void write_all_pixel_spectra(const engine_array<double, 1>& ximage, const engine_array<double, 1>& yimage)
{
    // Without 1P a position of 0.2 prints as 0.20000E+00; the spectrum lines below use 1P and
    // would print it as 2.00000E-01.
    static const fortran::Format position_line("(2E12.5)");
    static const fortran::Format point_line("(1P,2E12.5)");
    const detector_settings_type& d = detector_settings();
    const detector_spectra_type& s = detector_spectra();
    const engine_array<double, 1>& photen = photon_grid_module().photen;
    const photon_energy_window window = detector_window();
    for (std::int32_t p = 1; p <= detector_values().num_los; ++p) {
        // Lines of sight are numbered down the rows of one column, then on to the next column.
        // With 4 rows, p = 6 gives ix = 5 / 4 + 1 = 2 and iy = 6 - 4 = 2.
        const std::int32_t ix = (p - 1) / d.num_image_y_pts + 1;
        const std::int32_t iy = p - (ix - 1) * d.num_image_y_pts;
        fortran::write_line(all_pixel_spectrum_unit, "#");
        fortran::write_formatted(all_pixel_spectrum_unit, position_line, {ximage(ix), yimage(iy)});
        fortran::write_line(all_pixel_spectrum_unit, "#");
        for (std::int32_t i = 1; i <= num_photon_energies; ++i) {
            if (!window.holds(photen(i)))
                continue;
            const double value = s.sintgf_for_plasma(i, p) + s.sintgf_for_bl(i, p);
            fortran::write_formatted(all_pixel_spectrum_unit, point_line,
                                     {photen(i), std::max(value, smallest_written_value)});
        }
    }
}

}  // namespace

void write_space_resolved_spectra()
{
    const detector_settings_type& d = detector_settings();
    const std::int32_t mode = d.spect_1d_resolve_mode;
    if (d.write_spectrum_each_los != 1 && mode < 1)
        return;
    // The checks come before the allocations and the first write, since the loops that follow
    // index their arrays by these counts without testing them again.
    if (!counts_fit())
        return;
    const detector_spectra_type& s = detector_spectra();
    engine_array<double, 1> ximage{"ximage"};
    engine_array<double, 1> yimage{"yimage"};
    allocate_r8_1d(ximage, "ximage", routine, s.num_ximage_pts, 0.0);
    if (engine_error_state.error_flag)
        return;
    allocate_r8_1d(yimage, "yimage", routine, s.num_yimage_pts, 0.0);
    if (engine_error_state.error_flag)
        return;
    // The positions have to be set before any of the three writers runs, as each prints them
    // beside its spectra.
    set_positions(ximage, yimage);
    if (mode_has_horizontal(mode))
        write_strip_spectrum(resolved_spectrum_h_unit, ximage, s.spect_1d_resolved_horiz, s.num_ximage_pts);
    if (mode_has_vertical(mode))
        write_strip_spectrum(resolved_spectrum_v_unit, yimage, s.spect_1d_resolved_vert, s.num_yimage_pts);
    if (d.write_spectrum_each_los == 1 && detector_values().detector_shape == 0)
        write_all_pixel_spectra(ximage, yimage);
}
