// Lines of sight placed for every projection: the image-plane grid, its
// orientation in space, the backlighter spot and the end points.

#include "detector_fixture.h"

#include "engine/los/detector_setup.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/image_frames.h"
#include "engine/runtime/engine_callbacks.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// A position in the image plane, u horizontal and v vertical, so the pixel tables below read as
// pairs. image_coordinates fills these from the engine and expect_points compares them one by one.
struct uv {
    double u;
    double v;
};

std::vector<uv> image_coordinates()
{
    const detector_values_type& det = detector_values();
    std::vector<uv> points;
    // The engine arrays count from 1, with the component first and the line of sight second. Entry
    // k of the returned vector is therefore line of sight k + 1.
    for (std::int32_t i = 1; i <= det.num_los; ++i) points.push_back({det.rimage(1, i), det.rimage(2, i)});
    return points;
}

void expect_points(const std::vector<uv>& actual, const std::vector<uv>& expected)
{
    // A size mismatch leaves this helper at once, because the loop below indexes both vectors up
    // to the expected size. It does not end the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("line of sight " + std::to_string(k + 1));
        EXPECT_NEAR(actual[k].u, expected[k].u, 1e-9);
        EXPECT_NEAR(actual[k].v, expected[k].v, 1e-9);
    }
}

// Runs both stages, storing the detector and then computing the grid, and stops after the first
// stage if it raised an error. The assertions return from this helper alone, so the test goes on.
// Tests that expect a refusal call the stages themselves.
void place(const detector_case& c)
{
    store_detector(c);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    set_los_grid_positions();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
}

// Offset of pixel i from the detector centre, in global axes. The grid counts components from 1
// while the position counts them from 0, hence the shifted indices.
los_point detector_offset(std::int32_t i)
{
    const detector_values_type& det = detector_values();
    return {det.pos_det_grid(1, i) - det.detector_position[0], det.pos_det_grid(2, i) - det.detector_position[1],
            det.pos_det_grid(3, i) - det.detector_position[2]};
}

double distance(const los_point& a, const los_point& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Position of source point j, counted from 1. The spot tests take j = 1 as the centre and the
// rings after it.
los_point source_point(std::int32_t j)
{
    const detector_values_type& det = detector_values();
    return {det.pos_blt_grid(1, j), det.pos_blt_grid(2, j), det.pos_blt_grid(3, j)};
}

// Checks order as well as position, since other arrays use the same line-of-sight number. On the
// rectangle u falls from 1 to -1 in the outer step and v rises in the inner one. The left half
// keeps u <= 0, and the upper right quarter keeps u >= 0 and v >= 0.
TEST(LosDetectorImageGrid, PixelsFollowTheImagePortionAndShape)
{
    struct grid_case {
        const char* name;
        detector_case detector;
        std::vector<uv> expected;
    };
    // Ring spacing of the disk cases: pixels_1 = 3 counts the centre as a ring, so extent_1 = 2.0
    // is split into 2 steps of 1. With pixels_2 = 4 angles that gives 1 + 2 * 4 = 9 pixels, each
    // ring going from the top to negative u first.
    const double r = 1.0;
    const std::vector<grid_case> cases = {
        {"whole rectangle",
         {.portion = 0},
         {{1, -1}, {1, 0}, {1, 1}, {0, -1}, {0, 0}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}}},
        {"left half", {.portion = 2}, {{0, -1}, {0, 0}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}}},
        {"upper right quarter", {.portion = 7}, {{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
        {"disk, rings from the top",
         {.shape = 1, .pixels_1 = 3, .pixels_2 = 4, .extent_1 = 2.0},
         {{0, 0}, {0, r}, {-r, 0}, {0, -r}, {r, 0}, {0, 2 * r}, {-2 * r, 0}, {0, -2 * r}, {2 * r, 0}}},
        {"disk, one radial line", {.shape = 1, .portion = 1, .pixels_1 = 3, .pixels_2 = 4, .extent_1 = 2.0},
         {{0, 0}, {0, 1}, {0, 2}}},
    };
    for (const grid_case& c : cases) {
        SCOPED_TRACE(c.name);
        place(c.detector);
        expect_points(image_coordinates(), c.expected);
    }
}

// The vertical code picks the global axis that v follows: 1 is y and 2 is z. Each case looks up
// one pixel by its image coordinates and checks where it lies in space, which fixes the signs as
// well. Seen from z, for example, v = 1 must come out at y = -1.
TEST(LosDetectorImageGrid, TheImageVerticalFollowsTheChosenAxis)
{
    struct axis_case {
        const char* name;
        int vertical;
        los_point detector;
        uv pixel;
        los_point offset;
    };
    const std::vector<axis_case> cases = {
        {"z axis seen from x, vertical pixel", 2, {10, 0, 0}, {0, 1}, {0, 0, 1}},
        {"z axis seen from x, horizontal pixel", 2, {10, 0, 0}, {1, 0}, {0, -1, 0}},
        {"y axis seen from z, vertical pixel", 1, {0, 0, 10}, {0, 1}, {0, -1, 0}},
    };
    for (const axis_case& c : cases) {
        SCOPED_TRACE(c.name);
        place({.detector = c.detector, .vertical = c.vertical});
        const std::vector<uv> pixels = image_coordinates();
        bool found = false;
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            // Pixels are found by value and not by index, so the test does not depend on the order
            // of the grid. The index is then turned back into a number counted from 1.
            if (std::fabs(pixels[k].u - c.pixel.u) < 1e-12 && std::fabs(pixels[k].v - c.pixel.v) < 1e-12) {
                expect_point(detector_offset(static_cast<std::int32_t>(k + 1)), c.offset, 1e-9);
                found = true;
            }
        }
        // Without this flag, a pixel missing from the grid would let the case pass with nothing
        // compared.
        EXPECT_TRUE(found);
    }
}

// The detector lies on the x axis and the vertical is x too (code 0). The axis then has no
// component in the image plane, so no vertical direction can be derived from it.
TEST(LosDetectorImageGrid, AnAxisAlongTheViewIsRefused)
{
    store_detector({.detector = {10, 0, 0}, .vertical = 0});
    set_los_grid_positions();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Bad value for <vertical_of_image_aligns_with> projection angle"
              "[Exception thrown in -setup_det_image_plane-]");
}

TEST(LosDetectorImageGrid, TheProgressWindowGetsTheImageCoordinatesOnce)
{
    RecordingCallbacks receiver;
    place({.portion = 2});
    // Drops whatever was posted while placing the detector, so the count of one below belongs to
    // the second call alone.
    receiver.clear();
    set_los_grid_positions();
    std::vector<RecordedPost> kind25;
    for (const RecordedPost& post : receiver.posts())
        if (post.event_type == 1100 && post.kind_or_code == info_kind_los_records) kind25.push_back(post);
    ASSERT_EQ(kind25.size(), 1u);
    // Read after the second call, so the records are compared with the grid that this call left in
    // the engine.
    const std::vector<uv> expected = image_coordinates();
    ASSERT_EQ(kind25.front().records.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        double pair[2];
        // The first 16 bytes of a record hold u and v as two doubles. Copying the bytes keeps
        // every bit, which is why the comparison below is exact and needs no tolerance.
        std::memcpy(pair, kind25.front().records[k].words.data(), sizeof pair);
        EXPECT_EQ(pair[0], expected[k].u);
        EXPECT_EQ(pair[1], expected[k].v);
    }
}

// Round trip between the two conversions: an image offset is turned into a global point relative
// to `from`, then converted back. It fails if the two disagree on the origin, an axis or a sign.
TEST(LosDetectorFrames, ImageCoordinatesInvertTheGlobalOffset)
{
    // The fixed seed repeats the same 200 trials on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(30);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
    for (int trial = 0; trial < 200; ++trial) {
        const los_point from{coordinate(random), coordinate(random), coordinate(random)};
        const los_point to{coordinate(random), coordinate(random), coordinate(random)};
        const double u = coordinate(random), v = coordinate(random), w = coordinate(random);
        const los_point offset = image_to_global_offset(u, v, w, get_direction_angles(from, to));
        const los_point point{from[0] + offset[0], from[1] + offset[1], from[2] + offset[2]};
        double u2 = 0, v2 = 0, w2 = 0;
        global_to_image_coords(point, from, to, u2, v2, w2);
        // The tolerance is scaled by 40, the width of the coordinate range, which gives 4e-11.
        EXPECT_NEAR(u2, u, 1e-12 * 40);
        EXPECT_NEAR(v2, v, 1e-12 * 40);
        EXPECT_NEAR(w2, w, 1e-12 * 40);
        // w runs along the direction from `from` to `to`.
        const double length = distance(from, to);
        double uw = 0, vw = 0, ww = 0;
        global_to_image_coords(to, from, to, uw, vw, ww);
        EXPECT_NEAR(ww, length, 1e-12 * 40);
        // The target lies on the w axis itself, so both of its image coordinates must vanish. The
        // hypotenuse tests them together.
        EXPECT_NEAR(std::hypot(uw, vw), 0.0, 1e-12 * 40);
    }
}

TEST(LosDetectorEndPoints, EachProjectionJoinsItsPixelToItsSource)
{
    // Point projection: every line of sight ends at the viewing point.
    place({.projection = 1, .detector = {10, 0, 0}, .viewing = {1, 2, 3}});
    for (std::int32_t i = 1; i <= detector_values().num_los; ++i) {
        los_point start{}, end{};
        std::int32_t ray = 1;
        get_los_end_points(i, ray, start, end);
        ASSERT_FALSE(engine_error_state.error_flag);
        expect_point(end, {1, 2, 3}, 0.0);
        // Turning the image plane in space keeps lengths, so a pixel is as far from the detector
        // centre as its image coordinates are from zero. Pixel (1, 1), for example, lies at the
        // square root of 2.
        EXPECT_NEAR(distance(start, {10, 0, 0}), std::hypot(detector_values().rimage(1, i),
                                                            detector_values().rimage(2, i)), 1e-12);
    }
    // Parallel rays: each pixel's ray is shifted by the same offset at both
    // ends, so all rays are parallel to the axis.
    place({.projection = 0, .detector = {10, 0, 0}, .viewing = {-5, 0, 0}});
    for (std::int32_t i = 1; i <= detector_values().num_los; ++i) {
        los_point start{}, end{};
        std::int32_t ray = 1;
        get_los_end_points(i, ray, start, end);
        // The common shift cancels in the difference, which leaves detector minus viewing point:
        // 10 - (-5) = 15 along x for every pixel.
        expect_point({start[0] - end[0], start[1] - end[1], start[2] - end[2]}, {15, 0, 0}, 1e-12);
    }
}

TEST(LosDetectorEndPoints, IndicesOutsideTheGridAreRefused)
{
    place({.projection = 2, .radial_points = 2, .azimuthal_points = 3, .spot_radius = 0.1, .exponent = 2});
    const std::int32_t num_los = detector_values().num_los;
    const std::int32_t rays = detector_values().num_rays_per_los;
    // One centre point plus one ring of 3: 1 + (2 - 1) * 3 = 4 rays for each line of sight.
    ASSERT_EQ(rays, 4);
    struct index_case {
        std::int32_t i;
        std::int32_t j;
        const char* name;
    };
    // Both indices count from 1, so 0 and one past the last are the nearest bad values at either
    // end. The other index stays valid, so the message must name the one at fault.
    for (const index_case& c : {index_case{0, 1, "i_los"}, index_case{num_los + 1, 1, "i_los"},
                                index_case{1, 0, "i_ray"}, index_case{1, rays + 1, "i_ray"}}) {
        // Clears the error of the previous case, which would otherwise satisfy the assertion below
        // without a new refusal.
        engine_error_state = engine_error_record{};
        std::int32_t i = c.i, j = c.j;
        los_point start{-7, -7, -7}, end{-7, -7, -7};
        get_los_end_points(i, j, start, end);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("Exception thrown in -get_los_end_points-:  Bad value for <") + c.name + ">");
    }
}

// A spot of 3 rings (the centre and two rings of 4) of radius 1 cm and
// exponent 2.
detector_case three_ring_spot()
{
    return {.projection = 2, .radial_points = 3, .azimuthal_points = 4, .spot_radius = 1.0, .exponent = 2.0};
}

TEST(LosDetectorSpot, RingsProfilesAndAreasOfASuperGaussianSpot)
{
    place(three_ring_spot());
    const detector_values_type& det = detector_values();
    // The centre plus two rings of 4 gives 1 + 2 * 4 = 9 points, and each line of sight gets a ray
    // to every one of them.
    ASSERT_EQ(det.num_bl_source_pts, 9);
    ASSERT_EQ(det.num_rays_per_los, 9);
    // The outer ring sits where the profile has fallen to 3 percent: exp(-r^2) = 0.03 gives r =
    // sqrt(ln(100 / 3)) = 1.87258. The inner ring lies halfway.
    const double r2 = 0.9362902724742982, r3 = 1.8725805449485964;
    const los_point centre = det.backlighter_point;
    expect_point(source_point(1), centre, 0.0);
    EXPECT_NEAR(det.bl_spatial_profile(1), 1.0, 1e-12);
    // The centre point owns the disk out to half a ring spacing: pi * (0.93629 / 2)^2 = 0.68851.
    EXPECT_NEAR(det.bl_source_grid_area(1), 0.68851103310272, 1e-12 * 0.69);
    for (std::int32_t j = 2; j <= 5; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(distance(source_point(j), centre), r2, 1e-12);
        // The profile at the inner ring is exp(-0.93629^2) = 0.41618.
        EXPECT_NEAR(det.bl_spatial_profile(j), 0.41617914502878167, 1e-12 * 0.42);
        // A ring owns the annulus reaching half a spacing to either side, shared equally by its 4
        // points: pi * (1.5^2 - 0.5^2) * 0.93629^2 / 4 = 1.37702.
        EXPECT_NEAR(det.bl_source_grid_area(j), 1.3770220662054398, 1e-12 * 1.4);
    }
    for (std::int32_t j = 6; j <= 9; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(distance(source_point(j), centre), r3, 1e-12 * 2);
        EXPECT_NEAR(det.bl_spatial_profile(j), 0.03, 1e-12 * 0.03);
        EXPECT_NEAR(det.bl_source_grid_area(j), 2.7540441324108804, 1e-12 * 2.8);
    }
    double total = 0.0;
    for (std::int32_t j = 1; j <= 9; ++j) total += det.bl_source_grid_area(j);
    // The pieces leave no gap and do not overlap, so they add up to a disk of 2.5 ring spacings:
    // pi * (2.5 * 0.93629)^2 = 17.2128.
    EXPECT_NEAR(total, 17.212775827568002, 1e-12 * 17.3);
}

// Checks the same geometry for other ring counts and exponents, with a view along no global axis,
// so that a spot left in a coordinate plane would show.
TEST(LosDetectorSpot, AreasAddUpToTheOuterDiskAndTheSpotFacesTheDetector)
{
    struct spot_case {
        int radial;
        int azimuthal;
        double radius;
        double exponent;
    };
    for (const spot_case& c : {spot_case{2, 3, 0.5, 2.0}, spot_case{4, 6, 1.0, 4.0}, spot_case{7, 8, 0.02, 1.0}}) {
        SCOPED_TRACE(std::to_string(c.radial) + " x " + std::to_string(c.azimuthal));
        place({.projection = 2, .detector = {10, 3, -2}, .viewing = {-1, 0.5, 0.2}, .radial_points = c.radial,
               .azimuthal_points = c.azimuthal, .spot_radius = c.radius, .exponent = c.exponent});
        const detector_values_type& det = detector_values();
        const double r_last = c.radius * std::pow(std::log(100.0 / 3.0), 1.0 / c.exponent);
        // The outer ring's area reaches half a spacing beyond its points. For 2 rings, radius 0.5
        // and exponent 2, r_last is 0.93629 and r_outer 1.40444. Each case needs at least 2 rings,
        // or the spacing would divide by zero.
        const double r_outer = r_last + r_last / (c.radial - 1) / 2;
        double total = 0.0;
        const los_point axis{det.detector_position[0] - det.backlighter_point[0],
                             det.detector_position[1] - det.backlighter_point[1],
                             det.detector_position[2] - det.backlighter_point[2]};
        for (std::int32_t j = 1; j <= det.num_bl_source_pts; ++j) {
            total += det.bl_source_grid_area(j);
            const los_point p = source_point(j);
            // Dot product with the viewing axis, zero for a point in the plane facing the
            // detector. The axis is not normalised, so the value is the distance from that plane
            // times the axis length.
            const double along = (p[0] - det.backlighter_point[0]) * axis[0] +
                                 (p[1] - det.backlighter_point[1]) * axis[1] +
                                 (p[2] - det.backlighter_point[2]) * axis[2];
            EXPECT_NEAR(along, 0.0, 1e-12) << "point " << j << " leaves the plane facing the detector";
        }
        EXPECT_NEAR(total, std::numbers::pi * r_outer * r_outer, 1e-9 * total);
    }
}

// With a single ring there is just the centre, so the 6 azimuthal points add nothing: 1 + (1 - 1)
// * 6 = 1. The point must equal the viewing point exactly.
TEST(LosDetectorSpot, APointBacklighterKeepsOneSourcePoint)
{
    place({.projection = 2, .viewing = {-3, 1, 0}, .radial_points = 1, .azimuthal_points = 6, .spot_radius = 1.0,
           .exponent = 2.0});
    const detector_values_type& det = detector_values();
    EXPECT_EQ(det.num_bl_source_pts, 1);
    EXPECT_EQ(det.num_rays_per_los, 1);
    expect_point(source_point(1), {-3, 1, 0}, 0.0);
}

TEST(LosDetectorSpot, ACrystalImageTracesEverySourcePointForEveryPixel)
{
    place({.projection = 3, .pixels_1 = 2, .pixels_2 = 2, .extent_1 = 0.2, .extent_2 = 0.2, .radial_points = 2,
           .azimuthal_points = 6, .spot_radius = 0.01, .exponent = 2.0});
    const detector_values_type& det = detector_values();
    EXPECT_EQ(det.num_los, 4);
    EXPECT_EQ(det.num_bl_source_pts, 7);
    EXPECT_EQ(det.num_rays_per_los, 7);
    // Three coordinates for each ray: 4 pixels times 7 source points (1 + 1 * 6) makes 28 rays.
    EXPECT_EQ(det.pos_refl_sph_xtal.size(), 3 * 28);
}

// Three rings with no azimuthal points would have nothing to place on the outer two. Storing the
// detector already raises the error, so the grid is not computed here. The blanks around the
// number belong to the expected text.
TEST(LosDetectorSpot, ASpotOfSeveralRingsNeedsAzimuthalPoints)
{
    store_detector({.projection = 2, .radial_points = 3, .azimuthal_points = 0, .spot_radius = 1.0, .exponent = 2.0});
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Bad value for <num_azimuthal_points>:         0   "
              "[Exception thrown in -allocate_los_param_arrays-]");
}

}  // namespace
}  // namespace didevod::test
