// What the detector records of a ray: solid angles, the integration window,
// the image spectra and the space-resolved spectra.

#include "tests/engine/los/los_image_fixture.h"

#include "engine/los/detector_signals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace didevod::test {
namespace {

// The largest solid angle a signal keeps, pi as the engine writes it.
constexpr double largest_solid_angle = 3.1415926536;

// The fixture brings up the detector and a grid of three photon energies; each test then changes
// the one or two settings it is about. Expected fluxes are sums over the integration weights of
// that grid, which come to 700 for a spectrum of ones, the third energy carrying 250 of it.
class LosSignals : public LosImageFixture {
protected:
    // A ray whose three spectra are `total`, `plasma` and `back` at every energy.
    static ray_detection detect(std::int32_t los, double total, double plasma, double back, los_signals& signals)
    {
        ray_spectra spectra{std::vector<double>(3, total), std::vector<double>(3, plasma), std::vector<double>(3, back)};
        ray_detection detection;
        detect_ray_signals(los, 1, spectra, detection, signals);
        return detection;
    }
};

TEST_F(LosSignals, SolidAnglesFollowTheProjection)
{
    // Read before the loop, because the cases overwrite element 5 while two of the expected values
    // are built from its original area.
    const double area = detector_pixel_areas().rect_det_pixel_area(5);  // an inner pixel
    struct solid_angle_case {
        const char* name;
        std::int32_t input_type;
        std::int32_t projection;
        float pixel_area;
        double omega_pl;
        double omega_bl;
    };
    // The uniform cell gives 1 whatever the pixel's area, and the crystal projection gives 0.
    // Between them, parallel rays take the area itself for the plasma and a quarter of it for the
    // back light. The clamped cases follow the same rule first: 1000 and 250 both exceed pi and
    // are cut to it, while -1 and -0.25 are both raised to 0.
    const solid_angle_case cases[] = {
        {"uniform cell", 3, 0, static_cast<float>(area), 1.0, 1.0},
        {"parallel rays", 0, 0, static_cast<float>(area), area, area / 4},
        {"crystal", 0, 3, static_cast<float>(area), 0.0, 0.0},
        {"clamped above", 0, 0, 1e3f, largest_solid_angle, largest_solid_angle},
        {"clamped below", 0, 0, -1.0f, 0.0, 0.0},
    };
    for (const solid_angle_case& c : cases) {
        SCOPED_TRACE(c.name);
        hydro_input_settings().grid.input_data_type = c.input_type;
        detector_values().image_projection_type = c.projection;
        allocate_r8_1d(detector_values().bl_source_grid_area, "bl_source_grid_area", "test", 1, 0.0);
        detector_pixel_areas().rect_det_pixel_area(5) = c.pixel_area;
        // No case expects -1, so an output that the call leaves unset fails the comparison.
        double omega_pl = -1, omega_bl = -1;
        EXPECT_TRUE(get_det_src_solid_angle(5, 1, omega_pl, omega_bl));
        EXPECT_DOUBLE_EQ(omega_pl, c.omega_pl);
        EXPECT_DOUBLE_EQ(omega_bl, c.omega_bl);
    }
}

TEST_F(LosSignals, TheUniformCellDetectsItsWholeSpectrum)
{
    hydro_input_settings().grid.input_data_type = 3;
    los_signals signals;
    const ray_detection d = detect(1, 5.0, 3.0, 2.0, signals);
    // The detected spectrum is the total of 5, with no area factor, because both solid angles of
    // the uniform cell are 1. The signal is then 5 times the weight sum of 700.
    EXPECT_EQ(d.detected, (std::vector<double>{5.0, 5.0, 5.0}));
    EXPECT_DOUBLE_EQ(signals.total_increment, 700 * 5.0);
    EXPECT_DOUBLE_EQ(signals.pixel_signal, 700 * 5.0);
}

TEST_F(LosSignals, TheWindowEndsAtTheSinglePrecisionUpperLimit)
{
    hydro_input_settings().grid.input_data_type = 3;
    // The factor is 1.00001 rounded to single precision and widened again, so the edge lies
    // slightly above 800.008. A limit computed in double precision would end just below it and
    // drop the first energy of the loop.
    const double edge = 800 * 1.0000100135803223;
    // The edge itself belongs to the window; the next larger double is already outside.
    for (const auto& [energy, inside] : {std::pair{edge, true}, std::pair{std::nextafter(edge, 1e9), false}}) {
        // Only the energy moves and its weight stays, so losing it takes 250 off the signal: 700
        // becomes 450.
        photon_grid_module().photen(3) = energy;
        los_signals signals;
        const ray_detection d = detect(1, 1.0, 1.0, 0.0, signals);
        EXPECT_EQ(d.detected[2], inside ? 1.0 : 0.0) << energy;
        EXPECT_DOUBLE_EQ(signals.pixel_signal, inside ? 700.0 : 450.0) << energy;
        add_ray_to_image_spectra(1, d);
    }
    // Both rays were added to the same element, 1 from the ray at the edge and 0 from the one
    // beyond it.
    EXPECT_EQ(detector_values().sintgf(3), 1.0) << "only the energy inside the window";
}

TEST_F(LosSignals, AnUnknownDetectorShapeRecordsNothingAndFailsTheStep)
{
    scripted_zone_values() = {1e-6, 1e-3, 0};
    // Shapes 0 and 1 are used elsewhere in these tests as rectangle and disk; 7 is neither. The
    // failure arrives through the shared error record, which is why the flag is asserted before
    // the message is compared.
    detector_values().detector_shape = 7;
    std::int32_t points = 0;
    double pixel = 0.0;
    calc_los_props(1, points, pixel);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -get_det_src_solid_angle-:  Bad value for <detector_shape>");
    // The spectra and the total flux are still zero, so the ray was given up before anything of it
    // was accumulated.
    for (std::int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(detector_values().sintgf(i), 0.0);
    EXPECT_EQ(detector_values().total_detector_flux, 0.0);
}

TEST_F(LosSignals, RectanglePortionsWeighTheSpaceResolvedSpectra)
{
    // Code 8: the first row lies on the symmetry line; a later row stands
    // also for its mirror image, which the vertical spectrum sees apart.
    detector_settings_type& d = detector_settings();
    d.image_portion_code = 8;
    d.num_image_x_pts = 2;
    d.num_image_y_pts = 2;
    d.spect_1d_resolve_mode = 3;
    detector_spectra_type& s = detector_spectra();
    allocate_r4_2d(s.spect_1d_resolved_horiz, "spect_1d_resolved_horiz", "test", 3, 2, 0.0f);
    allocate_r4_2d(s.spect_1d_resolved_vert, "spect_1d_resolved_vert", "test", 3, 2, 0.0f);
    ray_detection detection;
    detection.detected = {8, 8, 8};
    // With the parts at zero, the expected values can only come from the detected spectrum, which
    // is what a rectangle adds up.
    detection.plasma = detection.back_light = {0, 0, 0};
    add_ray_to_image_spectra(1, detection);  // row 1, column 1
    EXPECT_EQ(s.spect_1d_resolved_horiz(1, 1), 8.0f);
    EXPECT_EQ(s.spect_1d_resolved_vert(1, 1), 8.0f);
    add_ray_to_image_spectra(2, detection);  // row 2, column 1
    // Lines of sight 1 and 2 share column 1, and both rows count in full there: 8 + 8 = 16.
    EXPECT_EQ(s.spect_1d_resolved_horiz(1, 1), 16.0f);
    // Half of 8, since the other half belongs to the mirror row, which has no element of its own.
    EXPECT_EQ(s.spect_1d_resolved_vert(1, 2), 4.0f);
}

TEST_F(LosSignals, DiskStripsSplitThePlasmaLightTheSameWayInBothDirections)
{
    // Two strips each way, sharing the pixel's area 1:3; the back light is
    // split evenly. Both directions must sum to the pixel's detected flux.
    detector_values().detector_shape = 1;
    detector_settings().spect_1d_resolve_mode = 3;
    detector_spectra_type& s = detector_spectra();
    s.num_ximage_pts = 2;
    s.num_yimage_pts = 2;
    allocate_r4_2d(s.spect_1d_resolved_horiz, "spect_1d_resolved_horiz", "test", 3, 2, 0.0f);
    allocate_r4_2d(s.spect_1d_resolved_vert, "spect_1d_resolved_vert", "test", 3, 2, 0.0f);
    detector_pixel_areas_type& areas = detector_pixel_areas();
    // A factor of 1 leaves the strip shares as the only weights on the plasma light.
    areas.los_scale_factor = 1.0;
    allocate_r4_2d(areas.disk_det_pixel_area_horiz, "disk_det_pixel_area_horiz", "test", 2, 9, 0.0f);
    allocate_r4_2d(areas.disk_det_pixel_area_vert, "disk_det_pixel_area_vert", "test", 2, 9, 0.0f);
    for (auto* shares : {&areas.disk_det_pixel_area_horiz, &areas.disk_det_pixel_area_vert}) {
        (*shares)(1, 1) = 0.25f;
        (*shares)(2, 1) = 0.75f;
    }
    ray_detection detection;
    detection.omega_bl = 0.5;
    // Zero here, unlike in the rectangle test: a disk's strips are built from the plasma and
    // back-light parts.
    detection.detected = {0, 0, 0};
    detection.plasma = {4, 4, 4};
    detection.back_light = {8, 8, 8};
    add_ray_to_image_spectra(1, detection);
    for (std::int32_t t = 1; t <= 2; ++t) {
        EXPECT_EQ(s.spect_1d_resolved_vert(1, t), s.spect_1d_resolved_horiz(1, t)) << t;
        // Strip 1 gets 0.25 * 4 + 0.5 * 8 / 2 = 3 and strip 2 gets 0.75 * 4 + 2 = 5. Together they
        // make 8, the pixel's 4 of plasma light plus 0.5 * 8 of back light.
        EXPECT_FLOAT_EQ(s.spect_1d_resolved_horiz(1, t), areas.disk_det_pixel_area_horiz(t, 1) * 4.0f + 0.5f * 8 / 2);
    }
}

}  // namespace
}  // namespace didevod::test
