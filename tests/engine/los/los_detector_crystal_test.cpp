// Imaging through a spherically bent crystal: the Rowland geometry and the
// reflection points, checked against the sphere and the law of reflection.

#include "detector_fixture.h"

#include "engine/los/detector_setup.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/spherical_crystal.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/fortran_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// Tests the crystal geometry and the reflection point search with independent vector algebra, so
// that expected values come from the sphere and the law of reflection and not from the engine's
// own formulas. A case is written by store_detector, after which either setup_sph_crystal_vectors
// computes the crystal's geometry alone or set_los_grid_positions also fills the pixel, source and
// reflection points. place_pair takes a shortcut between the two: it puts one chosen source and
// detector point into the shared grids, so that a single search can be run on them. Results and
// errors are read from engine-wide state, which makes the order of these calls matter.
los_point minus(const los_point& a, const los_point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double dot(const los_point& a, const los_point& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double length(const los_point& a)
{
    return std::sqrt(dot(a, a));
}

// The vector must not be zero: its length is divided by unchecked, and the result would be NaN.
los_point unit(const los_point& a)
{
    const double l = length(a);
    return {a[0] / l, a[1] / l, a[2] / l};
}

los_point cross(const los_point& a, const los_point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The crystal at the origin, the detector 10 cm along x, 45 degrees, 20 cm.
detector_case crystal_case()
{
    // One pixel is enough here, as most tests look at the geometry or place their own points. Each
    // call returns a fresh copy, so a test can change fields without touching another.
    return {.projection = 3, .pixels_1 = 1, .pixels_2 = 1, .extent_1 = 0.1, .extent_2 = 0.1,
            .detector = {10, 0, 0}, .viewing = {0, 0, 0}};
}

// Needs a case that the engine accepts. A fatal assertion here leaves only this helper: the
// calling test is marked as failed but carries on.
void set_up_crystal(const detector_case& c)
{
    store_detector(c);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    setup_sph_crystal_vectors();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
}

TEST(LosDetectorCrystal, RowlandCircleBacklighterAndImageSource)
{
    set_up_crystal(crystal_case());
    const detector_values_type& det = detector_values();
    // The Rowland circle has half the crystal's radius of curvature, 10 cm. At 45 degrees the
    // chord from crystal to backlighter is 20 sin 45 = 14.14 = h, and the curvature centre (h, h)
    // lies 20 cm from the crystal, with the circle's centre halfway.
    const double h = 10.0 * std::sqrt(2.0);
    expect_point(det.rowland_centre, {h / 2, h / 2, 0}, 1e-9);
    expect_point(det.backlighter_point, {0, h, 0}, 1e-9);
    expect_point(det.curvature_centre, {h, h, 0}, 1e-9);
    // This is 10 + 10 sqrt(2), and it satisfies the concave mirror equation: 1 / 10 + 1 / 24.142 =
    // 2 / (20 sin 45).
    EXPECT_NEAR(det.image_source_distance, 24.14213562, 1e-8);
    expect_point(det.image_source_point, {0, det.image_source_distance, 0}, 1e-9);

    // The other orientation puts the backlighter on the opposite side of the line from crystal to
    // detector. det refers to the shared values, so it shows the second set-up without being
    // fetched again.
    detector_case mirrored = crystal_case();
    mirrored.orientation = 1;
    set_up_crystal(mirrored);
    expect_point(det.backlighter_point, {0, -h, 0}, 1e-9);
}

// What the 3-D view of the crystal reads: O, C, K and B, in that order; a
// refused set-up leaves none of an earlier one.
TEST(LosDetectorCrystal, TheDisplayReadsTheRowlandCentreCrystalCurvatureCentreAndBacklighter)
{
    set_up_crystal(crystal_case());
    const detector_values_type& det = detector_values();
    const double h = 10.0 * std::sqrt(2.0);
    const los_point expected[] = {{h / 2, h / 2, 0}, {0, 0, 0}, {h, h, 0}, {0, h, 0}};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE("vector " + std::to_string(k));
        expect_point(det.crystal_geometry_vectors[k], expected[k], 1e-9);
    }

    // Changed in place, without storing the detector again, so that the vectors of the good set-up
    // are still there when the bad one starts.
    detector_settings().crystal_radius_cm = 0.0;
    setup_sph_crystal_vectors();
    EXPECT_TRUE(engine_error_state.error_flag);
    // Zero tolerance: the vectors must have been cleared, not merely have become small.
    for (const los_point& vector : det.crystal_geometry_vectors) expect_point(vector, {0, 0, 0}, 0.0);
    // The flag is shared by the whole process, and the failure here was intended.
    engine_error_state = engine_error_record{};
}

TEST(LosDetectorCrystal, TheBacklighterSeesTheCrystalAtTheBraggAngle)
{
    for (const double bragg : {20.0, 45.0, 70.0, 110.0}) {
        // The detectors lie in different directions and at different distances, so the relations
        // have to hold for more than the axis-aligned 10 cm layout.
        for (const los_point detector : {los_point{10, 0, 0}, los_point{-3, 7, 0}, los_point{4, -9, 0}}) {
            SCOPED_TRACE(std::to_string(bragg) + " degrees");
            detector_case c = crystal_case();
            c.bragg_angle = bragg;
            c.detector = detector;
            set_up_crystal(c);
            const detector_values_type& det = detector_values();
            // B and C on the Rowland circle, K at the far end of its diameter.
            EXPECT_NEAR(length(minus(det.backlighter_point, det.rowland_centre)), 10.0, 1e-9);
            EXPECT_NEAR(length(minus(det.crystal_point, det.rowland_centre)), 10.0, 1e-9);
            EXPECT_NEAR(length(minus(det.curvature_centre, det.crystal_point)), 20.0, 1e-9);
            // The ray from B to C and the ray from C toward the detector
            // make the Bragg angle with the surface (the tangent at C).
            const los_point normal = unit(minus(det.curvature_centre, det.crystal_point));
            // The dot product with the normal gives the cosine of the angle to the normal, which
            // is the sine of the angle to the surface; asin therefore yields the grazing angle
            // directly. The absolute value makes the normal's sense irrelevant.
            const double grazing_in = std::asin(std::fabs(dot(unit(minus(det.backlighter_point, det.crystal_point)), normal)));
            const double grazing_out = std::asin(std::fabs(dot(unit(minus(detector, det.crystal_point)), normal)));
            // Angles past 90 degrees fold back, so 110 is expected to graze at 70 degrees.
            const double theta = std::min(bragg, 180.0 - bragg) * 0.01745329252;
            EXPECT_NEAR(grazing_in, theta, 1e-9);
            EXPECT_NEAR(grazing_out, theta, 1e-9);
        }
    }
}

TEST(LosDetectorCrystal, EveryReflectionPointLiesOnTheSphereAndObeysTheLawOfReflection)
{
    detector_case c = crystal_case();
    c.pixels_1 = c.pixels_2 = 2;
    c.extent_1 = c.extent_2 = 0.4;
    c.radial_points = 2;
    c.azimuthal_points = 6;
    c.spot_radius = 0.05;
    c.exponent = 2.0;
    store_detector(c);
    set_los_grid_positions();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const detector_values_type& det = detector_values();
    // Four pixels times seven source points: the centre of the spot plus six azimuths on its
    // second ring.
    ASSERT_EQ(det.num_los * det.num_rays_per_los, 28);
    for (std::int32_t j = 1; j <= det.num_rays_per_los; ++j) {
        for (std::int32_t i = 1; i <= det.num_los; ++i) {
            SCOPED_TRACE("pixel " + std::to_string(i) + ", source " + std::to_string(j));
            const los_point p{det.pos_refl_sph_xtal(1, i, j), det.pos_refl_sph_xtal(2, i, j),
                              det.pos_refl_sph_xtal(3, i, j)};
            const los_point s{det.pos_blt_grid(1, j), det.pos_blt_grid(2, j), det.pos_blt_grid(3, j)};
            const los_point d{det.pos_det_grid(1, i), det.pos_det_grid(2, i), det.pos_det_grid(3, i)};
            // The bound is one part in 10^9 of the 20 cm radius.
            EXPECT_LE(std::fabs(length(minus(p, det.curvature_centre)) - 20.0), 1e-9 * 20.0);
            const los_point normal = unit(minus(det.curvature_centre, p));
            const los_point to_source = unit(minus(s, p));
            const los_point to_detector = unit(minus(d, p));
            // Equal angles alone would admit a whole cone of directions around the normal. The
            // next check, a triple product of zero, adds that source, detector and normal lie in
            // one plane, and together the two state the law of reflection.
            EXPECT_NEAR(std::acos(dot(to_source, normal)), std::acos(dot(to_detector, normal)), 1e-8);
            EXPECT_NEAR(dot(cross(to_source, to_detector), normal), 0.0, 1e-8);
            // The line of sight runs from the reflection point to the source.
            los_point start{}, end{};
            // Copies, so the loop counters stay as they are whatever the call does with its
            // arguments.
            std::int32_t ii = i, jj = j;
            get_los_end_points(ii, jj, start, end);
            // Compared exactly: the line's ends must be the stored points themselves, not
            // recomputed ones.
            expect_point(start, p, 0.0);
            expect_point(end, s, 0.0);
        }
    }
}

// Reflection points of given source and detector points, set directly.
void place_pair(const los_point& source, const los_point& detector)
{
    detector_values_type& det = detector_values();
    // Both grids become 3 x 1 arrays, so the only valid pixel and source number afterwards is 1.
    // The crystal's geometry is left alone and has to be set up beforehand.
    allocate_r8_2d(det.pos_blt_grid, "pos_blt_grid", "test", 3, 1, 0.0);
    allocate_r8_2d(det.pos_det_grid, "pos_det_grid", "test", 3, 1, 0.0);
    for (int k = 1; k <= 3; ++k) {
        det.pos_blt_grid(k, 1) = source[static_cast<std::size_t>(k - 1)];
        det.pos_det_grid(k, 1) = detector[static_cast<std::size_t>(k - 1)];
    }
}

TEST(LosDetectorCrystal, APairSymmetricAboutTheAxisReflectsAtTheCrystalPoint)
{
    set_up_crystal(crystal_case());
    // The source is the detector's mirror image about the line from C to K.
    const los_point axis = unit(minus(detector_values().curvature_centre, detector_values().crystal_point));
    const los_point detector{10, 0, 0};
    // Mirrors the detector with s = 2 (d . a) a - d. For d = (10, 0, 0) and the axis at 45 degrees
    // this gives the source (0, 10, 0), and by symmetry the ray must turn at the crystal point,
    // the origin.
    const double along = 2 * dot(detector, axis);
    place_pair({along * axis[0] - detector[0], along * axis[1] - detector[1], along * axis[2] - detector[2]},
               detector);
    los_point p{};
    get_sph_xtal_relect_pt(1, 1, p);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    expect_point(p, {0, 0, 0}, 1e-12);
}

TEST(LosDetectorCrystal, TheJacobianIsTheDerivativeOfTheResidual)
{
    set_up_crystal(crystal_case());
    const los_point source{1.0, 13.0, 0.3}, detector{9.0, -0.5, -0.2};
    // Neither point is on the sphere: the first is about 19.93 cm from the curvature centre, the
    // second about 20.08. The derivative is thus tested on both sides of the surface.
    for (const los_point p : {los_point{0.2, -0.1, 0.05}, los_point{-0.4, 0.3, -0.2}}) {
        los_point f{};
        std::array<double, 9> jacobian{};
        ASSERT_TRUE(get_sx_relection_params(p, source, detector, f, jacobian));
        // Central differences have an error that shrinks with the square of the step, while
        // rounding grows as the step gets smaller; 1e-6 keeps both below the tolerance used here.
        const double h = 1e-6;
        for (int b = 0; b < 3; ++b) {
            los_point up = p, down = p;
            up[static_cast<std::size_t>(b)] += h;
            down[static_cast<std::size_t>(b)] -= h;
            los_point f_up{}, f_down{};
            std::array<double, 9> unused{};
            get_sx_relection_params(up, source, detector, f_up, unused);
            get_sx_relection_params(down, source, detector, f_down, unused);
            for (int a = 0; a < 3; ++a) {
                const double numeric = (f_up[static_cast<std::size_t>(a)] - f_down[static_cast<std::size_t>(a)]) / (2 * h);
                // The matrix is stored by columns: entry 3 b + a is the derivative of residual a
                // with respect to coordinate b, so entry 5 belongs to residual 2 and coordinate 1.
                EXPECT_NEAR(jacobian[static_cast<std::size_t>(3 * b + a)], numeric, 1e-6) << a << ", " << b;
            }
        }
    }
}

TEST(LosDetectorCrystal, FailedSearchesAreReported)
{
    struct failure_case {
        const char* name;
        los_point source;
        los_point detector;
        const char* message;
    };
    set_up_crystal(crystal_case());
    // A point of the plane tangent to the crystal at C.
    const los_point axis = unit(minus(detector_values().curvature_centre, detector_values().crystal_point));
    // Swapping the components and negating one gives a vector perpendicular to the axis. Since the
    // crystal is at the origin, that vector is itself a point of the tangent plane, 7 cm out at
    // about (4.95, -4.95, 0).
    const los_point tangent{7 * axis[1], -7 * axis[0], 0};
    const std::vector<failure_case> cases = {
        {"source at the crystal", {0, 0, 0}, {10, 0, 0},
         "Exception thrown in -get_sx_relection_params-:  b/l - reflection distance is zero."},
        // Source and detector at one point of the tangent plane: the Newton
        // system is singular at the start.
        {"singular system", tangent, tangent,
         "Exception thrown in -get_sph_xtal_relect_pt-:  singular reflection-point system."},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated for each case because the previous one leaves the error flag raised, and the
        // set-up starts again from a clear one.
        set_up_crystal(crystal_case());
        place_pair(c.source, c.detector);
        los_point p{};
        get_sph_xtal_relect_pt(1, 1, p);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        // A failed search must still hand back ordinary numbers, not NaN or infinity.
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
    }
}

// Source and detector far off the crystal's working geometry, where the
// search wanders without settling: reported to the main output too.
TEST(LosDetectorCrystal, ASearchThatDoesNotSettleIsReported)
{
    set_up_crystal(crystal_case());
    place_pair({39.77478465842124, 34.604588909453241, -29.750044178215518},
               {39.923241237221887, -21.112881896146462, -8.2735419069912552});
    std::string log;
    fortran::capture_standard_output(&log);
    los_point p{};
    get_sph_xtal_relect_pt(1, 1, p);
    // Capturing ends before the first fatal assertion; an early return would otherwise leave the
    // output unit pointing at a destroyed string.
    fortran::capture_standard_output(nullptr);
    const std::string text =
        " Iteration loop did not converge:   iteration number =  51   [Exception thrown in -get_sph_xtal_relect_pt-]";
    ASSERT_TRUE(engine_error_state.error_flag);
    // Not settling carries code 1, unlike the code 9999 of the searches that cannot go on.
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(), text);
    // The printed line equals the stored message, leading blank included, plus a line end.
    EXPECT_EQ(log, text + "\n");
    // Even without convergence the returned point lies on the crystal sphere.
    EXPECT_NEAR(length(minus(p, detector_values().curvature_centre)), 20.0, 1e-9) << "the last point stays";
}

TEST(LosDetectorCrystal, UnusableCrystalParametersAreRefused)
{
    struct parameter_case {
        double radius;
        double bragg;
        los_point detector;
        const char* detail;
    };
    // Zero and negative radii are both refused, and so are both ends of the Bragg angle range, 0
    // and 180 degrees, while angles between them such as 110 are accepted elsewhere in these
    // tests. The last case leaves no direction from crystal to detector.
    const std::vector<parameter_case> cases = {
        {0.0, 45.0, {10, 0, 0}, "Bad value for <crystal radius>"},
        {-5.0, 45.0, {10, 0, 0}, "Bad value for <crystal radius>"},
        {20.0, 0.0, {10, 0, 0}, "Bad value for <Bragg angle>"},
        {20.0, 180.0, {10, 0, 0}, "Bad value for <Bragg angle>"},
        {20.0, 45.0, {0, 0, 0}, "detector and crystal coincide."},
    };
    for (const parameter_case& c : cases) {
        SCOPED_TRACE(c.detail);
        detector_case d = crystal_case();
        d.crystal_radius = c.radius;
        d.bragg_angle = c.bragg;
        d.detector = c.detector;
        // Stored directly because set_up_crystal would report the expected error as a failure.
        store_detector(d);
        setup_sph_crystal_vectors();
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("Exception thrown in -setup_sph_crystal_vectors-:  ") + c.detail);
    }
}

TEST(LosDetectorCrystal, ADetectorStraightAboveTheCrystalTakesTheLimitOfTheSlopedCase)
{
    for (const int orientation : {0, 1}) {
        for (const double side : {1.0, -1.0}) {
            SCOPED_TRACE(std::to_string(orientation) + (side > 0 ? " above" : " below"));
            detector_case c = crystal_case();
            c.orientation = orientation;
            // An offset of 1e-9 over 10 cm tilts the direction by 1e-10 and moves the backlighter
            // by only some 1e-9 cm, far below the tolerance of 1e-6. A backlighter on the wrong
            // side would be about 28 cm away.
            c.detector = {1e-9, 10 * side, 0};
            set_up_crystal(c);
            const los_point nearly = detector_values().backlighter_point;
            c.detector = {0, 10 * side, 0};
            set_up_crystal(c);
            const los_point straight = detector_values().backlighter_point;
            expect_point(straight, nearly, 1e-6);
            // The backlighter belongs 14.14 cm from the crystal. This rules out agreement between
            // two results that both collapsed to the origin.
            EXPECT_GT(length(straight), 14.0);
        }
    }
}

}  // namespace
}  // namespace didevod::test
