// What each pixel stands for: its area on the detector and the scale of a
// view through a point.

#include "detector_fixture.h"

#include "engine/hydro/spatial_grid.h"
#include "engine/los/detector_solid_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// Checks the area given to each detector pixel mainly through conservation: whatever the shape,
// image portion or pixel count, the areas must add up to the whole detector. Each case goes
// through store_detector, which fills the shared settings, then through one engine routine, and is
// read back from the shared detector_pixel_areas. rectangle_areas and disk_areas wrap that
// sequence and return copies, so a result outlives the next case. The scale factor of a view and
// the polygon area formula are checked against values worked out by hand.
constexpr double pi = std::numbers::pi;

std::vector<double> rectangle_areas(const detector_case& c)
{
    store_detector(c);
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
    // used in a function that returns a vector.
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    set_solid_angles_rect_det();
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const auto& areas = detector_pixel_areas().rect_det_pixel_area;
    return {areas.begin(), areas.end()};
}

double sum(const std::vector<double>& values)
{
    double total = 0.0;
    for (const double v : values) total += v;
    return total;
}

TEST(LosDetectorPixelAreas, RectanglePixelsShareTheEdges)
{
    // Pixels sit on the detector's rim as well as inside it, so an edge pixel keeps half a cell
    // and a corner pixel a quarter: 4 x 0.25 + 4 x 0.5 + 1 = 4.
    EXPECT_EQ(rectangle_areas({.portion = 0}),
              (std::vector<double>{0.25, 0.5, 0.25, 0.5, 1, 0.5, 0.25, 0.5, 0.25}));
    // With both axes halved, four of the nine pixels remain and each also stands for its mirror
    // images: the centre 1, the edges 2 x 0.5 and the corner 4 x 0.25, again 4 in total.
    EXPECT_EQ(rectangle_areas({.portion = 7}), (std::vector<double>{1, 1, 1, 1}));
}

// Every image portion of every odd detector stands for the whole detector:
// the halved axes are counted twice.
TEST(LosDetectorPixelAreas, RectangleAreasAddUpToTheDetectorForEveryPortion)
{
    for (int portion = 0; portion <= 8; ++portion) {
        for (const int nx : {3, 5, 9}) {
            for (const int ny : {3, 7}) {
                SCOPED_TRACE("portion " + std::to_string(portion) + ", " + std::to_string(nx) + " x " +
                             std::to_string(ny));
                const double width = 2.5, height = 1.5;
                const std::vector<double> areas =
                    rectangle_areas({.portion = portion, .pixels_1 = nx, .pixels_2 = ny, .extent_1 = width,
                                     .extent_2 = height});
                // The tolerance is relative, one millionth of the 3.75 detector area, which leaves
                // room for single-precision rounding.
                EXPECT_NEAR(sum(areas), width * height, 1e-6 * width * height);
            }
        }
    }
}

// One computed pixel along an axis stands for the whole length of that
// axis, whether the axis is halved or not.
TEST(LosDetectorPixelAreas, OnePixelAlongAnAxisStandsForItsWholeLength)
{
    struct lone_case {
        int portion;
        int nx;
        int ny;
    };
    // Covers a lone pixel on one axis or on both. For {0, 1, 3} the single column is 2 wide and
    // the three rows share the height 3 as 0.75, 1.5 and 0.75, which gives 6.
    for (const lone_case& c : {lone_case{0, 1, 1}, lone_case{0, 1, 3}, lone_case{0, 3, 1}, lone_case{2, 1, 3},
                               lone_case{4, 1, 1}, lone_case{7, 1, 1}, lone_case{8, 1, 5}}) {
        SCOPED_TRACE("portion " + std::to_string(c.portion) + ", " + std::to_string(c.nx) + " x " +
                     std::to_string(c.ny));
        const std::vector<double> areas =
            rectangle_areas({.portion = c.portion, .pixels_1 = c.nx, .pixels_2 = c.ny, .extent_1 = 2.0,
                             .extent_2 = 3.0});
        EXPECT_NEAR(sum(areas), 6.0, 1e-6);
    }
}

// Parallel arrays with one entry per pixel: the centre first, then ring by ring outward, with the
// angles counted up inside each ring.
struct disk_result {
    std::vector<double> areas;
    std::vector<std::int32_t> rings;
    std::vector<std::int32_t> angles;
};

disk_result disk_areas(const detector_case& c)
{
    store_detector(c);
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    set_solid_angles_disk_det();
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const detector_pixel_areas_type& a = detector_pixel_areas();
    return {{a.disk_det_pixel_area.begin(), a.disk_det_pixel_area.end()},
            {a.disk_det_rad_index.begin(), a.disk_det_rad_index.end()},
            {a.disk_det_theta_index.begin(), a.disk_det_theta_index.end()}};
}

TEST(LosDetectorPixelAreas, DiskPixelsAreRingSectors)
{
    // The ring spacing is 2 / (3 - 1) = 1 and cells end halfway between rings. The centre is a
    // disk of radius 0.5, ring 2 runs from 0.5 to 1.5 and ring 3 from 1.5 to the rim at 2. Divided
    // by four angles that gives pi / 4, 2 pi / 4 and 1.75 pi / 4. The centre is not split, so
    // there are 1 + 2 x 4 = 9 pixels.
    const disk_result disk = disk_areas({.shape = 1, .pixels_1 = 3, .pixels_2 = 4, .extent_1 = 2.0});
    ASSERT_EQ(disk.areas.size(), 9u);
    // Rounded to float first, because the comparison below is exact and the stored areas carry
    // only single precision.
    const float centre = static_cast<float>(pi / 4);
    const float ring2 = static_cast<float>(pi / 2);
    const float ring3 = static_cast<float>(1.37444678595);
    EXPECT_EQ(disk.areas, (std::vector<double>{centre, ring2, ring2, ring2, ring2, ring3, ring3, ring3, ring3}));
    EXPECT_EQ(disk.rings, (std::vector<std::int32_t>{1, 2, 2, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(disk.angles, (std::vector<std::int32_t>{1, 1, 2, 3, 4, 1, 2, 3, 4}));
    // Single-precision areas: the total holds to their rounding.
    EXPECT_NEAR(sum(disk.areas), 4 * pi, 4 * pi * 1e-6);
}

// Area of the disk of radius r between the lines x = lo and x = hi.
double disk_area_between(double r, double lo, double hi)
{
    // Area of the disk to the left of x: 0 at -r, half the disk at 0, all of it at r. The clamp is
    // needed because the outermost strips reach half a spacing past the rim, where asin and sqrt
    // would give NaN.
    const auto below = [r](double x) {
        x = std::clamp(x, -r, r);
        return r * r * (std::asin(x / r) + pi / 2) + x * std::sqrt(r * r - x * x);
    };
    return below(hi) - below(lo);
}

TEST(LosDetectorPixelAreas, DiskAreasAndStripsAddUpToTheDisk)
{
    struct disk_case {
        int portion;
        int rings;
        int angles;
        double radius;
    };
    for (const disk_case& c : {disk_case{0, 2, 3, 1.0}, disk_case{0, 3, 4, 2.0}, disk_case{0, 5, 8, 2.5},
                               disk_case{1, 4, 6, 1.5}}) {
        SCOPED_TRACE(std::to_string(c.rings) + " rings of " + std::to_string(c.angles) + ", portion " +
                     std::to_string(c.portion));
        const disk_result disk = disk_areas({.shape = 1, .portion = c.portion, .pixels_1 = c.rings,
                                             .pixels_2 = c.angles, .extent_1 = c.radius, .resolve_mode = 3});
        const double whole = pi * c.radius * c.radius;
        EXPECT_NEAR(sum(disk.areas), whole, whole * 1e-6);
        const detector_pixel_areas_type& a = detector_pixel_areas();
        // Strips are centred on the ring radii on both sides of the middle. Three rings of a disk
        // of radius 2 give five strips, centred at -2, -1, 0, 1 and 2.
        const std::int32_t strips = 2 * c.rings - 1;
        // Fatal, because the loops below index the table up to this count.
        ASSERT_EQ(a.disk_det_pixel_area_vert.extent(1), strips);
        const double dr = c.radius / (c.rings - 1);
        double all_strips = 0.0;
        for (std::int32_t s = 1; s <= strips; ++s) {
            double strip = 0.0;
            for (std::int32_t p = 1; p <= static_cast<std::int32_t>(disk.areas.size()); ++p) {
                strip += a.disk_det_pixel_area_vert(s, p);
                // Both tables must agree exactly, entry by entry, so summing one of them is
                // enough.
                EXPECT_EQ(a.disk_det_pixel_area_horiz(s, p), a.disk_det_pixel_area_vert(s, p));
            }
            const double centre = (s - 1) * dr - c.radius;
            // The tolerance scales with the whole disk, not with the strip, so narrow rim strips
            // are held to the same absolute error as wide ones.
            EXPECT_NEAR(strip, disk_area_between(c.radius, centre - dr / 2, centre + dr / 2), whole * 1e-6)
                << "strip " << s;
            all_strips += strip;
        }
        EXPECT_NEAR(all_strips, whole, whole * 1e-6);
    }
}

TEST(LosDetectorPixelAreas, StripsAreLeftOutUnlessASpectrumNeedsThem)
{
    disk_areas({.shape = 1, .pixels_1 = 3, .pixels_2 = 4, .extent_1 = 2.0});
    EXPECT_EQ(detector_pixel_areas().disk_det_pixel_area_vert.size(), 0);
    EXPECT_EQ(detector_pixel_areas().disk_det_pixel_area_horiz.size(), 0);
    disk_areas({.shape = 1, .pixels_1 = 3, .pixels_2 = 4, .extent_1 = 2.0, .per_pixel_spectra = 1});
    // Five strips by nine pixels. The request without spectra comes first and has to leave both
    // tables empty.
    EXPECT_EQ(detector_pixel_areas().disk_det_pixel_area_vert.size(), 5 * 9);
}

TEST(LosDetectorPixelAreas, AGridCountOtherThanTheLinesOfSightIsRefused)
{
    store_detector({.portion = 0});
    // Overwritten after the set-up, so that the count disagrees with the nine pixels of the 3 x 3
    // detector.
    detector_values().num_los = 8;
    set_solid_angles_rect_det();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Inconsistent LOS grid count. [Exception thrown in -set_solid_angles_rect_det-]");
}

TEST(LosDetectorScaleFactor, FollowsTheViewingPoint)
{
    struct scale_case {
        int projection;
        los_point viewing;
        double expected;
    };
    // The expected values match the viewing point's distance from the origin over its distance
    // from the detector: 5 / 15 for the view at 5 and 10 / 30 for the one at -10. A view at 30,
    // beyond the detector, and projection 0 both give 1.
    for (const scale_case& c : {scale_case{1, {0, 0, 5}, 1.0 / 3.0}, scale_case{1, {0, 0, 30}, 1.0},
                                scale_case{2, {0, 0, -10}, 1.0 / 3.0}, scale_case{0, {0, 0, 5}, 1.0}}) {
        SCOPED_TRACE(c.viewing[2]);
        store_detector({.projection = c.projection, .detector = {0, 0, 20}, .viewing = c.viewing});
        set_nonortho_los_scale_factor();
        ASSERT_FALSE(engine_error_state.error_flag);
        EXPECT_NEAR(detector_pixel_areas().los_scale_factor, c.expected, 1e-15);
    }
    store_detector({.projection = 3, .detector = {10, 0, 0}});
    set_nonortho_los_scale_factor();
    EXPECT_EQ(detector_pixel_areas().los_scale_factor, 0.0);

    // Viewing point and detector coincide, so the distance to divide by is zero and an error must
    // be raised instead.
    store_detector({.projection = 1, .detector = {0, 0, 20}, .viewing = {0, 0, 20}});
    set_nonortho_los_scale_factor();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -set_nonortho_los_scale_factor-:  Bad value for <denom>");
}

TEST(LosDetectorPixelAreas, PolygonAreaOfTheUnitSquareOpenOrClosed)
{
    // All x coordinates come first, then all y. The closed form repeats the first corner, which
    // adds an edge of zero length and must not change the area.
    const double open[] = {1, 2, 2, 1, 1, 1, 2, 2};
    const double closed[] = {1, 2, 2, 1, 1, 1, 1, 2, 2, 1};
    EXPECT_DOUBLE_EQ(polygon_area(4, open), 1.0);
    EXPECT_DOUBLE_EQ(polygon_area(5, closed), 1.0);
}

}  // namespace
}  // namespace didevod::test
