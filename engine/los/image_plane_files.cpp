/*
 * Writes the detector images and the optical-depth iso-surfaces of a step as text, each to its own
 * unit: a header of '#' lines, then one record per line of sight. The header is to be written
 * before the records, as lines appear in the order of the calls; its counts tell a reader how many
 * values of each kind a record holds. Values are computed from the prime ray, whose npts points
 * bound npts - 1 segments, and write_record then breaks them into lines. The public functions
 * write nothing unless step_files_open() holds.
 */
#include "engine/los/image_plane_files.h"

#include "engine/los/detector_spectra.h"
#include "engine/los/detector_values.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/spectra_and_images.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_plasma.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace fortran = didevod::fortran;

namespace {

constexpr std::int32_t detector_image_values_per_line = 90;
constexpr std::int32_t iso_surface_values_per_line = 50;
// Beyond the first line of a record, so 90 values a line allow 90 x 101 = 9090 values and 50 a
// line allow 5050.
constexpr std::int32_t max_continuation_lines = 100;
constexpr double smallest_signal = 1.0e-15;
// Floor for intensities and optical depths. It keeps the logarithm finite: a zero intensity is
// written as -30.
constexpr double smallest_intensity = 1.0e-30;
// The optical depth of a ray that misses the mesh: 1e-30 in single precision.
constexpr double missed_ray_depth = 1.0000000031710769e-30;
// Upper bound of the schlieren value, which is the magnitude of a path integral.
constexpr double schlieren_limit = 3.1415926536;
// Cannot be mistaken for a result, since a position that was reached is a distance divided by a
// length and so not negative.
constexpr double unreached = -1.0;
// A position at or above this counts as reached, which avoids comparing with -1 for equality.
constexpr double still_unreached = static_cast<double>(-0.1f);

// The gate of the public functions here: all three conditions must hold, otherwise they return
// before computing anything.
bool step_files_open()
{
    return aplication_name == 1 && step_output().spectrum_step && step_output().run_mode == 0;
}

void write_grid_lines(std::int32_t unit)
{
    const detector_settings_type& d = detector_settings();
    const std::int32_t shape = detector_values().detector_shape;
    // Other detector shapes get no grid lines, not even the closing '#'.
    if (shape != 0 && shape != 1)
        return;
    const bool disk = shape == 1;
    // The letters become part of the format text, so these formats are built on each call rather
    // than kept static: shape 1 prints N[r] and N[t], shape 0 prints N[x] and N[y].
    const std::string a = disk ? "r" : "x";
    const std::string b = disk ? "t" : "y";
    const fortran::Format counts("('#  Image Plane Grid Parameters:',T34,'N[" + a + "] =',I8,T60,'N[" + b +
                                 "] =',I8)");
    const fortran::Format spacings("('#',T34,'D[" + a + "] (cm) =',1PE11.3,T60,'D[" + b + "] (cm) =',1PE11.3)");
    const fortran::Format lengths("('#',T34,'L[" + a + "] (cm) =',1PE11.3,T60,'L[" + b + "] (cm) =',1PE11.3)");
    fortran::write_formatted(unit, counts, {d.num_image_x_pts, d.num_image_y_pts});
    // On a disk the second spacing is printed as 0, whatever image_dy holds.
    fortran::write_formatted(unit, spacings, {d.image_dx, disk ? 0.0 : d.image_dy});
    fortran::write_formatted(unit, lengths, {d.image_length_x, d.image_length_y});
    fortran::write_line(unit, "#");
}

void write_plot_energies(std::int32_t unit)
{
    static const fortran::Format energy("('#    Plot photon energy[',I3.3,']:  ',1PE12.4)");
    const spectral_settings_type& s = spectral_settings();
    // Numbered from 1 in the file and stored from 0: the line for [001] shows element 0.
    for (std::int32_t n = 1; n <= s.num_extra_photon_energies; ++n)
        fortran::write_formatted(unit, energy, {n, s.extra_photon_energy[static_cast<std::size_t>(n - 1)]});
    fortran::write_line(unit, "#");
}

void write_detector_image_header()
{
    const detector_values_type& detector = detector_values();
    const detector_filter_arrays_type& filters = detector_filter_arrays();
    const detector_settings_type& d = detector_settings();
    const std::int32_t xrd = detector.num_xrd_filter_files;
    const std::int32_t ffc = detector.num_framing_camera_filter_files;
    const std::int32_t unit = detector_images_unit;
    static const fortran::Format count_line("(A,I3)");
    // The caption passed in ends with an open bracket that this format closes, so m = 3 prints as
    // [03]: before the path.
    static const fortran::Format path_line("(A,I2.2,']:  ',A)");
    write_grid_lines(unit);
    fortran::write_formatted(unit, count_line, {"#  Total Number of Filter Response Fns: ", ffc + xrd});
    fortran::write_formatted(unit, count_line, {"#    Number of FFC Filter Response Fns: ", ffc});
    fortran::write_formatted(unit, count_line, {"#    Number of XRD Filter Response Fns: ", xrd});
    fortran::write_line(unit, "#");
    // The two switches are printed as counts of 1 or 0. They tell a reader whether each record
    // ends with a schlieren value, a shadowgraphy value, both or neither.
    fortran::write_formatted(unit, count_line, {"#    Number of Schlieren images:        ", d.schlieren_on ? 1 : 0});
    fortran::write_formatted(unit, count_line, {"#    Number of Shadowgraphy images:     ", d.shadowgraphy_on ? 1 : 0});
    fortran::write_line(unit, "#");
    fortran::write_formatted(unit, count_line,
                             {"#    Number of plot photon energies:    ", spectral_settings().num_extra_photon_energies});
    fortran::write_line(unit, "#");
    // FFC paths come before XRD paths, the order in which detector_image_values places the
    // signals.
    for (std::int32_t m = 1; m <= ffc; ++m)
        fortran::write_formatted(unit, path_line, {"#    File Path for FFC Response Fn[", m, filters.ffc_frf_filename(m)});
    for (std::int32_t m = 1; m <= xrd; ++m)
        fortran::write_formatted(unit, path_line, {"#    File Path for XRD Response Fn[", m, detector.xrd_frf_filename(m)});
    fortran::write_line(unit, "#");
    write_plot_energies(unit);
}

void write_iso_surface_header()
{
    const spectral_settings_type& s = spectral_settings();
    const std::int32_t unit = iso_surfaces_unit;
    static const fortran::Format count_line("(A,I3)");
    static const fortran::Format depth("('#    Optical depth iso-surf[',I3.3,']:  ',1PE12.4)");
    write_grid_lines(unit);
    fortran::write_formatted(unit, count_line, {"#    Number of plot photon energies:    ", s.num_extra_photon_energies});
    fortran::write_formatted(unit, count_line, {"#    Number of optical depth iso-surfs: ", s.num_iso_surfaces});
    fortran::write_line(unit, "#");
    fortran::write_line(unit, "#");
    write_plot_energies(unit);
    // The depths are listed in the order in which each record repeats its positions for every plot
    // energy.
    for (std::int32_t k = 1; k <= s.num_iso_surfaces; ++k)
        fortran::write_formatted(unit, depth, {k, s.iso_surface_optical_depth[static_cast<std::size_t>(k - 1)]});
    fortran::write_line(unit, "#");
}

bool all_finite(std::span<const double> values)
{
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

// A record: the leading fields (made of lead_values), then the values
// `per_line` a line, each continuation line indented `indent` blanks. False
// (error 9999 from `routine`, nothing written) when the values need more than
// the record's continuation lines. A value that is not a finite number is
// noted on the unit.
bool write_record(std::int32_t unit, std::string_view routine, std::string lead,
                  std::initializer_list<double> lead_values, const std::vector<double>& values,
                  std::int32_t per_line, const std::string& value_field, std::int32_t indent)
{
    const std::size_t line_size = static_cast<std::size_t>(per_line);
    if (values.size() > line_size * (1 + max_continuation_lines)) {
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -" + std::string(routine) + "-:  Too many values for one record");
        return false;
    }
    const fortran::Format field("(1P" + value_field + ")");
    std::string line = std::move(lead);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // The test on k keeps the first values on the line of the leading fields. Breaking before
        // a value rather than after one leaves no blank last line: 180 values at 90 a line make
        // exactly two lines.
        if (k > 0 && k % line_size == 0) {
            fortran::write_line(unit, line);
            line.assign(static_cast<std::size_t>(indent), ' ');
        }
        // Each value is formatted alone and appended, so the line breaks are decided by this loop
        // and not by the format.
        std::string text;
        fortran::write_formatted(text, field, {values[k]});
        line += text;
    }
    fortran::write_line(unit, line);
    // The record is written first and keeps the value as it is. The leading fields come a second
    // time as numbers because the lead itself is already text.
    if (!all_finite(lead_values) || !all_finite(values))
        fortran::note_non_finite_output(unit);
    return true;
}

// Sums segment length times total mass density along the ray. Segments of 0.1 and 0.2 with
// densities 2 and 5 give 0.2 + 1.0 = 1.2; a ray with fewer than two points gives 0.
double areal_density(const prime_ray_record& prime)
{
    const module_plasma& plasma = plasma_module();
    double sum = 0.0;
    for (std::int32_t j = 1; j <= prime.npts - 1; ++j) {
        const double ds = los_segment_length(prime.positions.data(), j);
        // The zone stored with point j is the element after it, the one segment j runs through.
        // Zone 0 lies outside the mesh and adds nothing, and it must not be used as an index into
        // the densities.
        const std::int32_t z = prime.zones[static_cast<std::size_t>(j - 1)];
        double rho = 0.0;
        if (z > 0)
            for (std::int32_t m = 1; m <= plasma.num_materials; ++m)
                rho += plasma.material_density(m, z);
        sum += ds * rho;
    }
    return sum;
}

// The path integral of a per-segment integrand along the prime ray.
double along_prime_ray(const prime_ray_record& prime, const std::vector<double>& integrand)
{
    double sum = 0.0;
    for (std::int32_t j = 1; j <= prime.npts - 1; ++j) {
        const double ds = los_segment_length(prime.positions.data(), j);
        // Entry j - 1 belongs to the segment from point j to point j + 1, so the integrand needs
        // at least npts - 1 entries.
        sum += ds * integrand[static_cast<std::size_t>(j - 1)];
    }
    return sum;
}

// The order is FFC signals, XRD signals, areal density, the logarithm of the intensity per energy,
// the optical depth per energy, then schlieren and shadowgraphy when switched on. Two FFC and one
// XRD filter with three energies and both images make 2 + 1 + 1 + 3 + 3 + 2 = 12 values.
std::vector<double> detector_image_values(const prime_ray_record& prime, const los_signals& signals)
{
    std::vector<double> values;
    // The order of the arguments to max matters: a NaN signal compares false and passes through
    // unchanged, so write_record can still note it.
    for (double v : signals.intensity_ffc)
        values.push_back(std::max(v, smallest_signal));
    for (double v : signals.intensity_xrd)
        values.push_back(std::max(v, smallest_signal));
    values.push_back(areal_density(prime));
    const std::size_t energies = prime.intensity_to_detector.size();
    for (std::size_t n = 0; n < energies; ++n)
        values.push_back(std::log10(std::max(prime.intensity_to_detector[n], smallest_intensity)));
    for (std::size_t n = 0; n < energies; ++n) {
        // The constant fills the column of a ray that misses, so each record keeps the same number
        // of values and dtau is not read for it.
        if (prime.npts < 1) {
            values.push_back(missed_ray_depth);
            continue;
        }
        double tau = 0.0;
        for (double d : prime.dtau[n])
            tau += d;
        values.push_back(std::max(tau, smallest_intensity));
    }
    const detector_settings_type& d = detector_settings();
    // The sign of the integral is dropped before the cap. A ray that misses is written as 0, no
    // deflection, to keep the column.
    if (d.schlieren_on)
        values.push_back(
            prime.npts >= 1 ? std::min(std::abs(along_prime_ray(prime, prime.schlieren_integrand)), schlieren_limit)
                            : 0.0);
    // Falls from 1 toward 0 as the integral grows in either direction: 3 and -3 both give 0.25. A
    // ray that misses gets 1, the value of a zero integral.
    if (d.shadowgraphy_on)
        values.push_back(prime.npts >= 1 ? 1.0 / (std::abs(along_prime_ray(prime, prime.shadowgraphy_integrand)) + 1.0)
                                         : 1.0);
    return values;
}

// P(k, n): where along the prime ray, as a fraction of its length from the
// detector-side end a, the optical depth seen from the detector reaches
// iso-surface k at plot energy n.
std::vector<double> iso_surface_positions(const prime_ray_record& prime, const los_point& a, const los_point& b)
{
    const spectral_settings_type& s = spectral_settings();
    const std::size_t surfaces = static_cast<std::size_t>(s.num_iso_surfaces);
    const std::size_t energies = prime.dtau.size();
    // All surfaces of one energy stand together: with 3 surfaces, k = 2 at n = 1 is entry 1 x 3 +
    // 2 = 5. An entry the walk never fills stays at -1.
    std::vector<double> p(surfaces * energies, unreached);
    const double length = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                    (b[2] - a[2]) * (b[2] - a[2]));
    if (prime.npts < 1)
        return p;
    for (std::size_t n = 0; n < energies; ++n) {
        // Optical depth gathered up to the start of segment j; it begins again at zero for each
        // energy.
        double t = 0.0;
        for (std::int32_t j = 1; j <= prime.npts - 1; ++j) {
            const double dtau = prime.dtau[n][static_cast<std::size_t>(j - 1)];
            const double next = t + dtau;
            for (std::size_t k = 0; k < surfaces; ++k) {
                double& value = p[n * surfaces + k];
                const double depth = s.iso_surface_optical_depth[k];
                // Skips a surface already found, so the crossing nearest the detector is kept, and
                // one that lies beyond this segment. A segment without optical depth is left out
                // because the next step divides by dtau. A depth equal to next is found in the
                // following segment that has optical depth, with f = 0.
                if (value >= still_unreached || !(depth < next) || dtau == 0.0)
                    continue;
                // The depth is taken to grow evenly within a segment: with t = 0.6, dtau = 0.8 and
                // depth 1.0, f is 0.5, the middle of the segment.
                const double f = (depth - t) / dtau;
                // Points to x of point j; the same coordinate of point j + 1 lies three places
                // further on.
                const double* p0 = &prime.positions[3 * static_cast<std::size_t>(j - 1)];
                double distance2 = 0.0;
                for (std::size_t c = 0; c < 3; ++c) {
                    const double x = p0[c] + f * (p0[c + 3] - p0[c]);
                    distance2 += (x - a[c]) * (x - a[c]);
                }
                // Measured from a rather than from the first crossing, so the empty stretch before
                // the mesh counts: 3 out of a length of 12 gives 0.25.
                value = std::sqrt(distance2) / length;
            }
            t = next;
        }
    }
    return p;
}

}  // namespace

void write_image_grid_header()
{
    if (!step_files_open())
        return;
    write_detector_image_header();
    write_iso_surface_header();
}

void write_detector_image_record(std::int32_t los, const prime_ray_record& prime, const los_signals& signals)
{
    if (!step_files_open())
        return;
    const engine_array<double, 2>& rimage = detector_values().rimage;
    // The fields take 2 x 12 + 11 + 8 = 43 characters, which is the indent passed below, so
    // continuation lines start under the first value.
    static const fortran::Format lead_format("(1P,2E12.4,E11.3,I8)");
    const double signal = std::max(signals.pixel_signal, smallest_signal);
    std::string lead;
    fortran::write_formatted(lead, lead_format, {rimage(1, los), rimage(2, los), signal, los});
    write_record(detector_images_unit, "write_detector_image_record", std::move(lead),
                 {rimage(1, los), rimage(2, los), signal}, detector_image_values(prime, signals),
                 detector_image_values_per_line, "E11.3", 43);
}

void write_iso_surface_record(std::int32_t los, const prime_ray_record& prime)
{
    if (!step_files_open())
        return;
    // get_los_end_points takes its indices by non-const reference, so the 1 needs a variable.
    std::int32_t first_ray = 1;
    los_point a{};
    los_point b{};
    get_los_end_points(los, first_ray, a, b);
    // Without end points neither the leading fields nor the fractions can be formed. The flag also
    // stops the record when it was set by an earlier error.
    if (engine_error_state.error_flag)
        return;
    const engine_array<double, 2>& rimage = detector_values().rimage;
    static const fortran::Format lead_format("(1P,2E13.4,3E15.7,2X,3E15.7,I8)");
    std::string lead;
    fortran::write_formatted(lead, lead_format,
                             {rimage(1, los), rimage(2, los), a[0], a[1], a[2], b[0], b[1], b[2], los});
    write_record(iso_surfaces_unit, "write_iso_surface_record", std::move(lead),
                 {rimage(1, los), rimage(2, los), a[0], a[1], a[2], b[0], b[1], b[2]},
                 iso_surface_positions(prime, a, b), iso_surface_values_per_line, "E16.8", 118);
}
