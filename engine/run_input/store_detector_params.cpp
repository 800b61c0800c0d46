// The detector: its shape and pixels, the image-plane grid and the number
// of lines of sight, the detector and viewing-point positions, the filter
// responses and the Schlieren and shadowgraphy switches.

#include "engine/los/detector_values.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/bit_of_int.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/store_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Turns the detector part of the run input into pixel spacings, an image grid, Cartesian
// positions, filter file names and the Schlieren switches. The order of the steps counts: the grid
// is derived from the pixel counts, shape and portion code stored just before it, and must be
// known before the line-of-sight arrays are allocated. The crystal check reads the positions back
// from the shared detector values, so it follows their conversion. Each failure raises an engine
// error and returns, leaving the values stored up to then in place.
constexpr std::string_view routine = "store_detector_params";
// Single-precision constants of the detector geometry.
constexpr double single_cell_detector_x = -9.999999747378752e-05;  // cm
// Slightly above 180, so that an angle of 180 degrees carrying a small rounding error still
// passes.
constexpr double largest_polar_angle = 180.00100708007812;        // degrees
constexpr double crystal_z_tolerance = 1.000000013351432e-10;     // cm
constexpr double radians_per_degree = 0.01745329252;
constexpr std::int32_t spherical_crystal_projection = 3;
constexpr std::int32_t image_count_kind = 18;

std::string thrown(std::string_view detail)
{
    return "Exception thrown in -" + std::string(routine) + "-:  " + std::string(detail);
}

// The outer pixels sit on the edges of the extent, so there is one interval fewer than pixels: 10
// cm over 11 pixels gives 1 cm. A single pixel takes the whole extent, which also avoids a
// division by zero.
double pixel_spacing(double extent, std::int32_t pixels)
{
    return pixels > 1 ? extent / (pixels - 1) : extent;
}

// Read together with halves_second: codes 1, 3, 5 and 7 halve both directions, 2 and 6 the first
// alone, 4 and 8 the second alone, and other codes neither.
bool halves_first(std::int32_t portion)
{
    return portion == 1 || portion == 2 || portion == 3 || portion == 5 || portion == 6 || portion == 7;
}

bool halves_second(std::int32_t portion)
{
    return portion == 1 || portion == 3 || portion == 4 || portion == 5 || portion == 7 || portion == 8;
}

void set_image_grid(detector_settings_type& d, std::int32_t shape)
{
    // Halving rounds up so that an odd count keeps its middle pixel: 101 pixels give 51 points and
    // 100 give 50. For the other shapes the first direction is never reduced, and portion code 1
    // collapses the second to a single point.
    if (shape == 0) {
        d.num_image_x_pts = halves_first(d.image_portion_code) ? (d.num_pixels_x + 1) / 2 : d.num_pixels_x;
        d.num_image_y_pts = halves_second(d.image_portion_code) ? (d.num_pixels_y + 1) / 2 : d.num_pixels_y;
    } else {
        d.num_image_x_pts = d.num_pixels_x;
        d.num_image_y_pts = d.image_portion_code == 1 ? 1 : d.num_pixels_y;
    }
}

// A point given as (distance, polar angle, azimuth) in degrees, converted
// to Cartesian coordinates; false (error raised) when out of range.
bool to_cartesian(const double (&spherical)[3], std::string_view what, std::string_view distance_name,
                  los_point& point)
{
    const double r = spherical[0];
    const double polar = spherical[1];
    const double azimuth = spherical[2];
    // The negated comparison catches NaN as well as negative distances, and the finite test
    // catches infinity; all of them get the "< 0." message. A distance of zero is valid and gives
    // the origin.
    if (!(r >= 0.0) || !std::isfinite(r)) {
        raise_engine_error(engine_error_code_phase, thrown("Distance to " + std::string(distance_name) + " < 0."));
        return false;
    }
    if (!(polar >= 0.0)) {
        raise_engine_error(engine_error_code_phase, thrown(std::string(what) + " Polar Angle < 0 degrees"));
        return false;
    }
    if (polar > largest_polar_angle || !std::isfinite(polar)) {
        raise_engine_error(engine_error_code_phase, thrown(std::string(what) + " Polar Angle > 180 degrees"));
        return false;
    }
    // Any finite azimuth is accepted, negative or beyond 360 degrees, because sine and cosine are
    // periodic.
    if (!std::isfinite(azimuth)) {
        raise_engine_error(engine_error_code_phase, thrown(std::string(what) + " Azimuthal Angle is not a number"));
        return false;
    }
    const double t = polar * radians_per_degree;
    const double p = azimuth * radians_per_degree;
    // The polar angle is measured from the z axis and the azimuth from x towards y. Distance 10,
    // polar angle 90 and azimuth 0 give x = 10, y = 0 and a z that is zero up to rounding.
    point = {r * std::sin(t) * std::cos(p), r * std::sin(t) * std::sin(p), r * std::cos(t)};
    return true;
}

bool store_positions(const std::int32_t& input_data_type, const DetectorInput& in)
{
    auto& det = detector_values();
    double detector[3] = {in.detector_position[0], in.detector_position[1], in.detector_position[2]};
    if (input_data_type == 3) {
        detector[0] = single_cell_detector_x;
        detector[1] = detector[2] = 0.0;
    }
    // Geometry code 1 marks the positions as spherical; with any other code they are taken as
    // Cartesian and stored without a range check.
    if (in.orientation_geometry != 1) {
        det.detector_position = {detector[0], detector[1], detector[2]};
        det.center_of_projection = {in.center_of_projection[0], in.center_of_projection[1],
                                    in.center_of_projection[2]};
        return true;
    }
    // If the detector position is refused, the viewing point is not converted and keeps its former
    // value.
    return to_cartesian(detector, "Detector", "Detector", det.detector_position) &&
           to_cartesian(in.center_of_projection, "Viewing Point", "Viewing Point", det.center_of_projection);
}

// Compares the stored Cartesian z values, so the projection type and both positions must be in
// place first. Projections other than the spherical crystal pass without a comparison.
bool crystal_in_detector_plane()
{
    const auto& det = detector_values();
    if (det.image_projection_type != spherical_crystal_projection) return true;
    if (std::fabs(det.center_of_projection[2] - det.detector_position[2]) <= crystal_z_tolerance) return true;
    raise_engine_error(engine_error_code_phase,
                       "Exception thrown in -store_detector_params-:  Use of spherical crystal imaging requires "
                       "detector and spherical crystal positions to have same <z> value");
    return false;
}

void copy_filter_files(const DetectorResponseInput& response)
{
    auto& det = detector_values();
    auto& ffc = detector_filter_arrays().ffc_frf_filename;
    const auto name = [](const char* text) { return std::string_view(text, strnlen(text, record_text::path)); };
    // Both loops stop at the smaller of the file count and the name array, so names beyond the
    // array are not copied.
    for (std::int32_t f = 1; f <= std::min(det.num_framing_camera_filter_files, ffc.extent()); ++f)
        ffc.assign(f, name(response.framing_camera_filter_file[f - 1]));
    for (std::int32_t f = 1; f <= std::min(det.num_xrd_filter_files, det.xrd_frf_filename.extent()); ++f)
        det.xrd_frf_filename.assign(f, name(response.xrd_filter_file[f - 1]));
}

}  // namespace

void store_detector_params(const std::int32_t& input_data_type, const DetectorInput& detector,
                           const DetectorResponseInput& response)
{
    auto& d = detector_settings();
    auto& det = detector_values();
    d.vertical_of_image_aligns_with = detector.image_plane_alignment;
    d.image_portion_code = detector.portion_code;
    det.image_projection_type = detector.projection_geometry;
    d.bragg_angle_deg = response.bragg_angle_deg;
    d.crystal_radius_cm = response.crystal_radius_cm;
    d.spect_1d_resolve_mode = detector.spatially_resolved_spectra;
    d.write_spectrum_each_los = detector.spectrum_per_pixel;
    // The step opens the space-resolved and per-pixel spectrum files it writes.
    step_output().spatially_resolved_spectra = d.spect_1d_resolve_mode;
    step_output().spectrum_per_pixel = d.write_spectrum_each_los;
    det.detector_shape = detector.detector_shape;
    d.image_length_x = detector.detector_extent_1;
    d.image_length_y = detector.detector_extent_2;
    d.num_pixels_x = detector.pixel_count_1;
    d.num_pixels_y = detector.pixel_count_2;
    // The spacing uses the full pixel counts, not the image grid, so a halved image keeps the
    // pixel size of the whole detector.
    d.image_dx = pixel_spacing(d.image_length_x, d.num_pixels_x);
    d.image_dy = pixel_spacing(d.image_length_y, d.num_pixels_y);

    set_image_grid(d, det.detector_shape);
    if (d.num_image_x_pts < 1 || d.num_image_y_pts < 1) {
        raise_engine_error(engine_error_code_phase,
                           "FATAL ERROR:  The number of grid points for each dimension in the image plane must be > "
                           "0   " + store_exception_tag(routine));
        return;
    }
    // The flag may already be set by an earlier store. Remembering it makes only an error that
    // first appears during the allocation end this store.
    const bool failed_before = engine_error_state.error_flag;
    allocate_los_param_arrays();
    if (engine_error_state.error_flag && !failed_before) {
        export_engine_error();
        return;
    }
    // Sent only after the grid has been accepted and the allocation has raised no new error, but
    // before the positions are checked, so it may be followed by a position error.
    PostInfoMessageInt(image_count_kind, "", det.num_los);

    if (!store_positions(input_data_type, detector) || !crystal_in_detector_plane()) return;
    copy_filter_files(response);
    const std::int32_t schlieren_bit = 1;
    const std::int32_t shadowgraphy_bit = 2;
    // The two switches are separate bits of one integer, so either, both or neither can be on.
    d.schlieren_on = get_bit_of_int(schlieren_bit, response.schlieren_mode) != 0;
    d.shadowgraphy_on = get_bit_of_int(shadowgraphy_bit, response.schlieren_mode) != 0;
    d.probe_laser_wavelength = response.laser_wavelength;
    d.schlieren_direction = response.schlieren_alignment;
}
