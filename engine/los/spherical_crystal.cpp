/*
 * Places the elements of a spherical-crystal imaging set-up and finds where each ray reflects from
 * the crystal. setup_sph_crystal_vectors derives the Rowland centre, curvature centre and
 * backlighter point from the crystal radius, the Bragg angle and the detector position, and stores
 * them in detector_values(). set_sph_xtal_reflection_pts then solves for one reflection point per
 * ray and line of sight by Newton iteration. The set-up has to run first, because the iteration
 * starts at the stored crystal point and is held to the sphere around the stored curvature centre.
 * Failures are raised as engine errors.
 */
#include "engine/los/spherical_crystal.h"

#include "engine/los/geometry_constants.h"
#include "engine/los/los_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/lapack_routines.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int max_newton_steps = 51;
constexpr double converged_step = 1.0e-8;  // cm

using vec = los_point;

vec operator+(const vec& a, const vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
vec operator-(const vec& a, const vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
vec operator*(double s, const vec& a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(const vec& a, const vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const vec& a) { return std::sqrt(dot(a, a)); }

// Unit vectors in the crystal plane: u from the crystal toward the
// detector, p perpendicular to it in the orientation's sense.
struct plane_axes {
    vec u{};
    vec p{};
};

// Works in x and y alone, so both axes have a zero z component. A detector that differs from the
// crystal just in z has no direction here and is refused like a coinciding one.
bool crystal_plane_axes(const vec& crystal, const vec& detector, double sense, plane_axes& axes)
{
    const double dx = detector[0] - crystal[0];
    const double dy = detector[1] - crystal[1];
    if (dx == 0.0 && dy == 0.0) {
        raise_thrown(engine_error_code_exception, "setup_sph_crystal_vectors", "detector and crystal coincide.");
        return false;
    }
    if (dx == 0.0) {
        // The limit dx -> 0+ of the sloped case below.
        const double side = dy > 0.0 ? 1.0 : -1.0;
        axes.u = {0.0, side, 0.0};
        axes.p = {-sense * side, 0.0, 0.0};
        return true;
    }
    // An offset of (3, 4) gives m = 4/3 and cos_alpha = 0.6, so u = (0.6, 0.8, 0) and, for sense
    // 1, p = (-0.8, 0.6, 0). The sign of dx enters u but not p: for (-3, -4) u turns round and p
    // stays the same.
    const double m = dy / dx;
    const double cos_alpha = 1.0 / std::sqrt(1.0 + m * m);
    const double sgn = dx < 0.0 ? -1.0 : 1.0;
    axes.u = {sgn * cos_alpha, sgn * cos_alpha * m, 0.0};
    axes.p = {-m * cos_alpha * sense, cos_alpha * sense, 0.0};
    return true;
}

bool crystal_parameters_valid(double radius, double bragg_deg)
{
    // The negated comparisons here and below also refuse NaN.
    if (!(radius > 0.0) || !std::isfinite(radius)) {
        raise_thrown(engine_error_code_exception, "setup_sph_crystal_vectors", "Bad value for <crystal radius>");
        return false;
    }
    // The open range keeps the sine of the angle positive; setup_sph_crystal_vectors divides by it
    // and by a distance proportional to it.
    if (!(bragg_deg > 0.0 && bragg_deg < 180.0)) {
        raise_thrown(engine_error_code_exception, "setup_sph_crystal_vectors", "Bad value for <Bragg angle>");
        return false;
    }
    return true;
}

void report_no_convergence(int steps)
{
    std::string text;
    didevod::fortran::write_formatted(text, didevod::fortran::Format("(A,I4,A)"),
                                      {" Iteration loop did not converge:   iteration number =", steps,
                                       "   [Exception thrown in -get_sph_xtal_relect_pt-]"});
    didevod::fortran::write_line(main_output_unit, text);
    raise_engine_error(engine_error_code_phase, text);
}

// Solves J delta = -F (3 x 3) with equilibration; false when the system is
// singular or too ill-conditioned for its solution to mean anything.
bool solve_newton_step(std::array<double, 9> jacobian, const vec& residual, vec& delta)
{
    const int order = 3, nrhs = 1, ld = 3;
    std::array<double, 9> factor{};
    std::array<int, 3> pivots{};
    std::array<double, 3> row_scale{}, column_scale{}, rhs{-residual[0], -residual[1], -residual[2]};
    std::array<double, 12> work{};
    std::array<int, 3> iwork{};
    char equed = 'N';
    double rcond = 0.0, ferr = 0.0, berr = 0.0;
    int info = 0;
    // "E" asks LAPACK to equilibrate where needed and then factor, and "N" solves with the matrix
    // as stored, by columns. The three closing ones are the lengths of the character arguments in
    // the Fortran calling convention.
    lapack().dgesvx("E", "N", &order, &nrhs, jacobian.data(), &ld, factor.data(), &ld, pivots.data(), &equed,
                    row_scale.data(), column_scale.data(), rhs.data(), &ld, delta.data(), &ld, &rcond, &ferr,
                    &berr, work.data(), iwork.data(), &info, 1, 1, 1);
    // rcond estimates the reciprocal condition number; below about 2.2e-16 the step would have no
    // correct digits. A NaN fails the comparison as well.
    return info == 0 && rcond >= std::numeric_limits<double>::epsilon();
}

// j picks a point of the backlighter grid and i one of the detector grid, both counted from 1.
bool source_and_detector_exist(std::int32_t j, std::int32_t i)
{
    const detector_values_type& det = detector_values();
    return j >= 1 && j <= det.pos_blt_grid.extent(2) && i >= 1 && i <= det.pos_det_grid.extent(2) &&
           det.pos_blt_grid.extent(1) == 3 && det.pos_det_grid.extent(1) == 3;
}

vec column(const engine_array<double, 2>& points, std::int32_t k)
{
    return {points(1, k), points(2, k), points(3, k)};
}

}  // namespace

void setup_sph_crystal_vectors()
{
    const detector_settings_type& settings = detector_settings();
    detector_values_type& det = detector_values();
    // A refused set-up leaves the display nothing of an earlier one.
    det.crystal_geometry_vectors = {};
    const double radius = settings.crystal_radius_cm;
    if (!crystal_parameters_valid(radius, settings.bragg_angle_deg)) return;
    // For theta = 30 degrees and radius 100, the Rowland centre lies at 25 u + 43.3 p from the
    // crystal and the backlighter at -25 u + 43.3 p. The two are 50 apart, so the backlighter is
    // on the Rowland circle of radius 50, as the crystal is.
    const double theta = settings.bragg_angle_deg * radians_per_degree;
    const double s1 = std::sin(theta), c1 = std::cos(theta);
    const double s2 = std::sin(2 * theta), c2 = std::cos(2 * theta);
    const vec crystal = det.center_of_projection;
    const double sense = backlighter_settings().crystal_orientation == 0 ? 1.0 : -1.0;
    plane_axes axes;
    if (!crystal_plane_axes(crystal, det.detector_position, sense, axes)) return;

    det.crystal_point = crystal;
    det.rowland_centre = crystal + (radius / 2) * (s1 * axes.u + c1 * axes.p);
    // By the half-angle formula this equals radius * sin(theta), 50 in the example above. The
    // direction used next makes an angle of 180 degrees - 2 theta with u.
    const double backlighter_distance = radius * std::sqrt((1 - c2) * 0.5);
    det.backlighter_point = crystal + backlighter_distance * (s2 * axes.p - c2 * axes.u);
    // The factor is 2, which puts the curvature centre one radius from the crystal, so the crystal
    // point lies on the sphere used by the reflection search.
    det.curvature_centre = crystal + (radius / (radius / 2)) * (det.rowland_centre - crystal);
    const double d = norm(det.detector_position - crystal);
    if (d > 0.0) {
        // Mirror equation 1/d + 1/distance = 2 / (radius * sin(theta)); q is the reciprocal of the
        // distance. With radius 100, 30 degrees and d = 50, q = 0.04 - 0.02 and the distance is
        // 50. At d = 25 or less q is not positive, and image_source_distance keeps the value it
        // had.
        const double q = 2 / (radius * s1) - 1 / d;
        if (q > 0.0) det.image_source_distance = 1 / q;
    }
    det.image_source_point =
        crystal + (det.image_source_distance / backlighter_distance) * (det.backlighter_point - crystal);
    // Filled last, so the vectors stay cleared when a check above has refused the set-up.
    det.crystal_geometry_vectors = {det.rowland_centre, det.crystal_point, det.curvature_centre,
                                    det.backlighter_point};
}

// Residual and Jacobian of the reflection law at a trial point. On the sphere n has length radius,
// so t * n is twice the part of d along the normal, and d - t * n is the mirrored detector
// direction reversed. Adding s scaled to the length of d gives zero exactly when the source lies
// along the mirrored direction.
bool get_sx_relection_params(const los_point& point, const los_point& source, const los_point& detector,
                             los_point& residual, std::array<double, 9>& jacobian)
{
    const detector_values_type& det = detector_values();
    const double radius = detector_settings().crystal_radius_cm;
    const vec d = detector - point;
    const vec s = source - point;
    const vec n = det.curvature_centre - point;
    const double d_len = norm(d);
    const double s_len = norm(s);
    // Both rho and the gradients divide by this distance.
    if (s_len == 0.0) {
        raise_thrown(engine_error_code_exception, "get_sx_relection_params", "b/l - reflection distance is zero.");
        return false;
    }
    const double rho = d_len / s_len;
    const double k = 2 / (radius * radius);
    const double t = k * dot(n, d);
    residual = d - t * n + rho * s;

    // Gradient of t with respect to the point, which enters through n as well as d.
    const vec g = k * (2.0 * point - det.curvature_centre - detector);
    // The length of d has no gradient at zero, so a zero vector stands in for it.
    const vec grad_d = d_len > 0.0 ? (-1.0 / d_len) * d : vec{};
    const vec grad_s = (-1.0 / s_len) * s;
    const vec grad_rho = (1.0 / s_len) * (grad_d - rho * grad_s);
    // Stored by columns as LAPACK expects: the derivative of component a with respect to
    // coordinate b is at 3 * b + a. The diagonal term collects -1 from d, t from -t * n and -rho
    // from rho * s.
    for (int b = 0; b < 3; ++b)
        for (int a = 0; a < 3; ++a)
            jacobian[static_cast<std::size_t>(3 * b + a)] =
                (a == b ? t - rho - 1 : 0.0) + s[static_cast<std::size_t>(a)] * grad_rho[static_cast<std::size_t>(b)] -
                n[static_cast<std::size_t>(a)] * g[static_cast<std::size_t>(b)];
    return true;
}

void get_sph_xtal_relect_pt(std::int32_t j, std::int32_t i, los_point& point)
{
    const detector_values_type& det = detector_values();
    const double radius = detector_settings().crystal_radius_cm;
    if (!source_and_detector_exist(j, i)) {
        raise_thrown(engine_error_code_exception, "get_sph_xtal_relect_pt", "Bad value for <i_los>");
        return;
    }
    const vec source = column(det.pos_blt_grid, j);
    const vec detector = column(det.pos_det_grid, i);
    point = det.crystal_point;
    for (int step = 1; step <= max_newton_steps; ++step) {
        vec residual{};
        std::array<double, 9> jacobian{};
        if (!get_sx_relection_params(point, source, detector, residual, jacobian)) return;
        vec delta{};
        if (!solve_newton_step(jacobian, residual, delta)) {
            raise_thrown(engine_error_code_exception, "get_sph_xtal_relect_pt", "singular reflection-point system.");
            return;
        }
        const vec moved = point + delta;
        // A Newton step generally leaves the sphere, so the moved point is brought back along the
        // line to the curvature centre. At the centre itself that line has no direction, hence the
        // test for zero.
        const double r = norm(moved - det.curvature_centre);
        if (r == 0.0) {
            raise_thrown(engine_error_code_exception, "get_sph_xtal_relect_pt", "distance to reflection pt is zero.");
            return;
        }
        point = det.curvature_centre + (radius / r) * (moved - det.curvature_centre);
        // Convergence is judged by the Newton step before it is projected, and the point has
        // already been updated by then. After an error or a failed iteration, point holds the last
        // iterate and is no solution.
        if (norm(delta) < converged_step) return;
    }
    report_no_convergence(max_newton_steps);
}

void set_sph_xtal_reflection_pts()
{
    detector_values_type& det = detector_values();
    if (det.image_projection_type != 3) return;
    const auto& points = det.pos_refl_sph_xtal;
    // The result array must already have these extents; nothing is allocated here.
    if (points.extent(2) != det.num_los || points.extent(3) != det.num_rays_per_los) {
        raise_fatal_bad_value("<num_rays_per_los>", "set_sph_xtal_reflection_pts");
        return;
    }
    abort_poll poll;
    // The ray number selects the backlighter grid point and the line of sight the detector grid
    // point, so num_rays_per_los may not exceed the number of backlighter points.
    for (std::int32_t j = 1; j <= det.num_rays_per_los; ++j) {
        for (std::int32_t i = 1; i <= det.num_los; ++i, poll.done(1)) {
            // A requested stop returns without raising an error here and leaves the remaining
            // points unset.
            if (poll.requested())
                return;
            los_point p{};
            get_sph_xtal_relect_pt(j, i, p);
            if (engine_error_state.error_flag) return;
            for (int c = 1; c <= 3; ++c) det.pos_refl_sph_xtal(c, i, j) = p[static_cast<std::size_t>(c - 1)];
        }
    }
}
