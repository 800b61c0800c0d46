/*
 * Weighs one ray's plasma light and back light by the solid angles under which they reach the
 * detector, and sums the results into signals and image spectra. detect_ray_signals goes first: it
 * takes over the ray's spectra, fills the detection record and adds to the caller's signals.
 * add_ray_to_image_spectra then reads that record and adds to the arrays shared by the whole step.
 * Pixel areas, scale factor, photon grid, responses and spectra must be set up before either runs.
 * A bad detector shape travels as a flag in the record, and raising the error is left to the
 * caller.
 */
#include "engine/los/detector_signals.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/detector_solid_angles.h"
#include "engine/los/detector_spectra.h"
#include "engine/los/detector_values.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_photon_grid.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr double pi = 3.1415926536;
constexpr std::int32_t uniform_cell_input = 3;
// The detector-integration window: the spectral range widened by the
// single-precision values of 0.99999 and 1.00001.
constexpr double window_low_factor = 0.9999899864196777;
constexpr double window_high_factor = 1.0000100135803223;

double clamp_to_hemisphere(double omega)
{
    return std::clamp(omega, 0.0, pi);
}

// Turns the 1-based energy index of the engine arrays into a std::vector position, so 1 gives 0.
// An index below 1 would wrap to a huge unsigned value.
std::size_t slot(std::int32_t i)
{
    return static_cast<std::size_t>(i - 1);
}

// The portion weights of a rectangle pixel: the symmetry factor cx cy its
// area carries, the factor m of a pixel on a symmetry line and the mirror
// factors h and v of the two directions.
struct portion_weights {
    double cxcy = 1.0;
    double m = 1.0;
    double h = 1.0;
    double v = 1.0;
};

bool code_in(std::int32_t code, std::initializer_list<std::int32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

portion_weights rectangle_weights(std::int32_t los, std::int32_t mode)
{
    const detector_settings_type& d = detector_settings();
    const std::int32_t code = d.image_portion_code;
    // Undoes the line-of-sight order, in which the vertical index runs fastest. With 5 vertical
    // points, line of sight 7 gives ix = 6 / 5 + 1 = 2 and iy = 7 - 5 = 2.
    const std::int32_t ix = (los - 1) / d.num_image_y_pts + 1;
    const std::int32_t iy = los - (ix - 1) * d.num_image_y_pts;
    portion_weights w;
    if (code == 0)
        return w;
    // These lists must agree with halves_horizontally and halves_vertically in
    // detector_solid_angles.cpp: the pixel areas already carry those factors, and dividing by cxcy
    // takes them out again.
    const double cx = code_in(code, {1, 2, 3, 5, 6, 7}) ? 2.0 : 1.0;
    const double cy = code_in(code, {1, 3, 4, 5, 7, 8}) ? 2.0 : 1.0;
    w.cxcy = cx * cy;
    // A pixel on a symmetry line has an area with half the spacing across that line; doubling
    // gives it back its full width. With code 1 the corner ix = iy = 1 has area dx/2 * dy/2 * 4 =
    // dx dy and m = 4, so m / cxcy = 1 leaves dx dy.
    if (ix == 1 && code_in(code, {1, 2, 3}))
        w.m *= 2.0;
    if (ix == d.num_image_x_pts && code_in(code, {5, 6, 7}))
        w.m *= 2.0;
    if (iy == 1 && code_in(code, {1, 7, 8}))
        w.m *= 2.0;
    if (iy == d.num_image_y_pts && code_in(code, {3, 4, 5}))
        w.m *= 2.0;
    // The horizontally resolved spectrum sums over iy, so a row off the symmetry line counts
    // twice, for itself and its mirror image, while the row on the line counts once. The vertical
    // one does the same with ix.
    const bool horizontal = mode == 2 || mode == 3;
    const bool vertical = mode == 1 || mode == 3;
    if (horizontal && ((code_in(code, {1, 7, 8}) && iy > 1) || (code_in(code, {3, 4, 5}) && iy < d.num_image_y_pts)))
        w.h = 2.0;
    if (vertical && ((code_in(code, {1, 2, 3}) && ix > 1) || (code_in(code, {5, 6, 7}) && ix < d.num_image_x_pts)))
        w.v = 2.0;
    return w;
}

void add_rectangle_strips(std::int32_t los, std::int32_t mode, const ray_detection& detection)
{
    detector_spectra_type& spectra = detector_spectra();
    const std::int32_t ix = (los - 1) / detector_settings().num_image_y_pts + 1;
    const std::int32_t iy = los - (ix - 1) * detector_settings().num_image_y_pts;
    const portion_weights w = rectangle_weights(los, mode);
    for (std::int32_t i = 1; i <= num_photon_energies; ++i) {
        const double detected = detection.detected[slot(i)];
        if (mode == 2 || mode == 3)
            spectra.spect_1d_resolved_horiz(i, ix) += static_cast<float>(w.m * detected * w.h / w.cxcy);
        if (mode == 1 || mode == 3)
            spectra.spect_1d_resolved_vert(i, iy) += static_cast<float>(w.m * detected * w.v / w.cxcy);
    }
}

// A disk's strips take every photon energy. Both directions divide only the
// back light by the number of strips: the strips' shares of the pixel area
// already split the plasma light, so the strips sum to the detected flux.
void add_disk_strips(std::int32_t los, std::int32_t mode, const ray_detection& detection)
{
    detector_spectra_type& spectra = detector_spectra();
    const detector_pixel_areas_type& areas = detector_pixel_areas();
    const std::int32_t rays = detector_values().num_rays_per_los;
    const double distance = run_state().distance_to_detector;
    // This is the plasma weight without the pixel area, M^2 / D^2 shared among the rays. Each
    // strip's share of the area multiplies it below, so omega_pl and its clamp play no part here.
    double g = areas.los_scale_factor * areas.los_scale_factor / (distance * distance);
    if (rays > 1)
        g /= rays;
    const auto add = [&](engine_array<float, 2>& strips, const engine_array<float, 2>& shares, std::int32_t count) {
        for (std::int32_t i = 1; i <= num_photon_energies; ++i)
            for (std::int32_t t = 1; t <= count; ++t)
                strips(i, t) += static_cast<float>(shares(t, los) * detection.plasma[slot(i)] * g +
                                                   detection.omega_bl * detection.back_light[slot(i)] / count);
    };
    if ((mode == 2 || mode == 3) && spectra.num_ximage_pts > 0)
        add(spectra.spect_1d_resolved_horiz, areas.disk_det_pixel_area_horiz, spectra.num_ximage_pts);
    if ((mode == 1 || mode == 3) && spectra.num_yimage_pts > 0)
        add(spectra.spect_1d_resolved_vert, areas.disk_det_pixel_area_vert, spectra.num_yimage_pts);
}

}  // namespace

photon_energy_window detector_window()
{
    // The slight widening keeps grid points that equal a range limit within rounding: a range of
    // 100 to 1000 becomes about 99.999 to 1000.010.
    const spectral_settings_type& range = spectral_settings();
    return {range.min_photon_energy * window_low_factor, range.max_photon_energy * window_high_factor};
}

bool get_det_src_solid_angle(std::int32_t los, std::int32_t ray, double& omega_pl, double& omega_bl)
{
    omega_pl = 0.0;
    omega_bl = 0.0;
    // This case comes before the shape test, so it succeeds whatever the detector shape and needs
    // no pixel areas.
    if (hydro_input_settings().grid.input_data_type == uniform_cell_input) {
        omega_pl = 1.0;
        omega_bl = 1.0;
        return true;
    }
    const detector_values_type& detector = detector_values();
    const detector_pixel_areas_type& areas = detector_pixel_areas();
    const double d = run_state().distance_to_detector;
    const double db = run_state().detector_view_distance;
    double area = 0.0;
    if (detector.detector_shape == 0)
        area = areas.rect_det_pixel_area(los);
    else if (detector.detector_shape == 1)
        area = areas.disk_det_pixel_area(los);
    else
        return false;
    const double d_omega = area / (d * d);
    const double m2 = areas.los_scale_factor * areas.los_scale_factor;
    switch (detector.image_projection_type) {
    case 0:
        omega_pl = d_omega;
        // The back light sees the same pixel from Db instead of D, so this equals area / Db^2.
        // With area 4, D = 100 and Db = 200, the plasma gets 4e-4 and the back light 0.25 * 4e-4 =
        // 1e-4.
        omega_bl = (d / db) * (d / db) * d_omega;
        break;
    case 1: {
        const double rb = backlighter_settings().backlighter_radius;
        omega_pl = m2 * d_omega;
        // The solid angle of the whole backlighter disk is split evenly, so that the sum over the
        // lines of sight gives it back once.
        omega_bl = pi * rb * rb / (db * db) / detector.num_los;
        break;
    }
    case 2:
        // Dividing by the rays makes their sum an average for the plasma. The back light needs no
        // such division, because each ray brings its own piece of the spot's area.
        omega_pl = m2 * d_omega / detector.num_rays_per_los;
        omega_bl = detector.bl_source_grid_area(ray) / (db * db) / detector.num_los;
        break;
    default:
        // Any projection other than 0, 1 and 2 ends here, with omega_pl left at 0, so that plasma
        // light adds nothing to the detected flux.
        omega_bl = detector.bl_source_grid_area(ray) / (db * db) / detector.num_los;
        break;
    }
    omega_pl = clamp_to_hemisphere(omega_pl);
    omega_bl = clamp_to_hemisphere(omega_bl);
    return true;
}

void detect_ray_signals(std::int32_t los, std::int32_t ray, ray_spectra& spectra, ray_detection& detection,
                        los_signals& signals)
{
    const std::size_t n = static_cast<std::size_t>(num_photon_energies);
    detection.detected.assign(n, 0.0);
    // The vectors are moved out, not copied, so the caller must not read spectra.plasma or
    // spectra.back_light afterwards. spectra.total stays in place and is still read below.
    detection.plasma = std::move(spectra.plasma);
    detection.back_light = std::move(spectra.back_light);
    detection.bad_shape = !get_det_src_solid_angle(los, ray, detection.omega_pl, detection.omega_bl);
    if (detection.bad_shape)
        return;
    const module_photon_grid& grid = photon_grid_module();
    const detector_spectra_type& responses = detector_spectra();
    const std::int32_t rays = detector_values().num_rays_per_los;
    const photon_energy_window window = detector_window();
    for (std::int32_t i = 1; i <= num_photon_energies; ++i) {
        if (!window.holds(grid.photen(i)))
            continue;
        // The pixel signal is an intensity averaged over the rays, with no solid angle in it; the
        // flux below carries the omegas instead.
        double s = grid.photen_intgr_wt(i) * spectra.total[slot(i)];
        if (rays > 1)
            s /= rays;
        const double w = detection.omega_pl * detection.plasma[slot(i)] +
                         detection.omega_bl * detection.back_light[slot(i)];
        // Stored without the integration weight, so that the image spectra stay values per photon
        // energy; f holds the weighted flux for the sums.
        detection.detected[slot(i)] = w;
        const double f = grid.photen_intgr_wt(i) * w;
        signals.pixel_signal += s;
        signals.total_increment += f;
        // The size of flxxrd sets the number of channels. The caller must give intensity_xrd at
        // least that size, and re_xrd must have as many columns; the framing camera loop has the
        // same needs.
        for (std::size_t m = 0; m < signals.flxxrd.size(); ++m) {
            const double r = responses.re_xrd(i, static_cast<std::int32_t>(m + 1));
            signals.flxxrd[m] += r * f;
            signals.intensity_xrd[m] += r * s;
        }
        for (std::size_t m = 0; m < signals.flxffc.size(); ++m) {
            const double r = responses.re_ffc(i, static_cast<std::int32_t>(m + 1));
            signals.flxffc[m] += r * f;
            signals.intensity_ffc[m] += r * s;
        }
    }
}

void add_ray_to_image_spectra(std::int32_t los, const ray_detection& detection)
{
    if (detection.bad_shape)
        return;
    detector_spectra_type& spectra = detector_spectra();
    engine_array<double, 1>& sintgf = detector_values().sintgf;
    const std::int32_t rays = detector_values().num_rays_per_los;
    // allocate_photon_energy_arrays gives these arrays no columns unless per-pixel spectra are
    // asked for, so being allocated is not enough and the extent is tested too.
    const bool per_pixel = spectra.sintgf_for_plasma.allocated() && spectra.sintgf_for_plasma.extent(2) >= los;
    for (std::int32_t i = 1; i <= num_photon_energies; ++i) {
        // These sums go to shared arrays without a lock, so calls must not overlap. The order of
        // the rays can change the last digits of the sums.
        sintgf(i) += detection.detected[slot(i)];
        if (per_pixel) {
            // The per-pixel spectra take the intensities without solid angles and, unlike sintgf,
            // at energies outside the detector window too.
            spectra.sintgf_for_plasma(i, los) += rays >= 2 ? detection.plasma[slot(i)] / rays : detection.plasma[slot(i)];
            spectra.sintgf_for_bl(i, los) +=
                rays >= 2 ? detection.back_light[slot(i)] / rays : detection.back_light[slot(i)];
        }
    }
    const std::int32_t mode = detector_settings().spect_1d_resolve_mode;
    if (mode < 1)
        return;
    if (detector_values().detector_shape == 0)
        add_rectangle_strips(los, mode, detection);
    else
        add_disk_strips(los, mode, detection);
}

void raise_bad_detector_shape()
{
    raise_bad_value("get_det_src_solid_angle", "detector_shape");
}
