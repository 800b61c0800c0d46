// The detector: image grid and lines of sight, positions, the crystal check,
// the filter files and the Schlieren switches.

#include "store_test_support.h"

#include "engine/los/detector_values.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/bit_of_int.h"
#include "engine/runtime/stored_run_input.h"

#include <cmath>
#include <limits>

namespace {

using store_test::set_text;
using store_test::StoreFixture;

// The fixture's record is changed in place and then passed to the store; the input type is a
// separate argument because type 3, the single uniform cell, places the detector differently.
class StoreDetector : public StoreFixture {
protected:
    void store(std::int32_t input_data_type = 1)
    {
        store_detector_params(input_data_type, input().detector, input().detector_response);
    }
    void pixels(std::int32_t shape, std::int32_t n1, std::int32_t n2, std::int32_t portion)
    {
        auto& d = input().detector;
        d.detector_shape = shape;
        d.pixel_count_1 = n1;
        d.pixel_count_2 = n2;
        d.portion_code = portion;
    }
};

TEST_F(StoreDetector, ImageGridAndLinesOfSightByShapeAndPortion)
{
    struct row {
        std::int32_t shape, n1, n2, portion, grid_1, grid_2, lines_of_sight;
    };
    // Shape 0 is a rectangular grid, where portions 1, 2 and 4 halve both axes, the first or the
    // second, keeping the middle pixel: 101 becomes (101 + 1) / 2 = 51. For shape 1 the first
    // point along axis 1 is shared by all positions of axis 2, so 10 by 10 gives 1 + 9 * 10 = 91
    // lines of sight. Portion 1 reduces it to a single row of 10.
    const row rows[] = {
        {0, 101, 101, 1, 51, 51, 2601}, {0, 101, 101, 2, 51, 101, 5151}, {0, 101, 101, 4, 101, 51, 5151},
        {0, 101, 101, 0, 101, 101, 10201}, {0, 1, 1, 0, 1, 1, 1}, {1, 10, 10, 0, 10, 10, 91},
        {1, 10, 10, 1, 10, 1, 10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "shape " << r.shape << " portion " << r.portion);
        SetUp();
        // The check for exactly one post below must count this row's callbacks alone.
        callbacks.clear();
        pixels(r.shape, r.n1, r.n2, r.portion);
        store();
        ASSERT_FALSE(engine_error_state.error_flag) << error_text();
        EXPECT_EQ(detector_settings().num_image_x_pts, r.grid_1);
        EXPECT_EQ(detector_settings().num_image_y_pts, r.grid_2);
        EXPECT_EQ(detector_values().num_los, r.lines_of_sight);
        const auto posts = infos_of_kind(18);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].value1, r.lines_of_sight);
        EXPECT_EQ(posts[0].text, "");
    }
}

TEST_F(StoreDetector, RefusesAnEmptyImageGridAndTooManyLinesOfSight)
{
    pixels(0, 0, 5, 0);
    store();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(error_text(), "FATAL ERROR:  The number of grid points for each dimension in the image plane must "
                            "be > 0   [Exception thrown in -store_detector_params-]");
    EXPECT_TRUE(infos_of_kind(18).empty());

    SetUp();
    // The product, 10 to the power 10, is beyond a 32-bit integer. The message has to show it in
    // full, so it must be formed in a wider type before the allocation refuses it.
    pixels(0, 100000, 100000, 0);
    store();
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(error_text(), "FATAL ERROR:  Bad value for <num_los>:  10000000000   "
                            "[Exception thrown in -allocate_los_param_arrays-]");
    EXPECT_TRUE(infos_of_kind(18).empty());
}

TEST_F(StoreDetector, PixelSpacingIsTheExtentOverTheGaps)
{
    // Eleven points leave ten gaps, so 0.5 / 10 = 0.05. A single point has no gap to divide by,
    // and the spacing is then the full extent, 0.2.
    pixels(0, 11, 1, 0);
    input().detector.detector_extent_1 = 0.5;
    input().detector.detector_extent_2 = 0.2;
    store();
    EXPECT_DOUBLE_EQ(detector_settings().image_dx, 0.05);
    EXPECT_EQ(detector_settings().image_dy, 0.2);
}

TEST_F(StoreDetector, PositionsFromSphericalCoordinatesAndForTheSingleCell)
{
    auto& d = input().detector;
    // Geometry 1 reads a position as distance, polar angle and azimuth, with the angles in
    // degrees.
    d.orientation_geometry = 1;
    d.detector_position[0] = 2.0;
    d.detector_position[1] = 60.0;
    d.detector_position[2] = 30.0;
    // At distance 0 the angles no longer matter, and the result must be the origin exactly.
    d.center_of_projection[0] = 0.0;
    store();
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    const auto& p = detector_values().detector_position;
    // 2 (sin 60 cos 30, sin 60 sin 30, cos 60)
    EXPECT_NEAR(p[0], 1.5, 1e-9);
    EXPECT_NEAR(p[1], std::sqrt(3.0) / 2.0, 1e-9);
    EXPECT_NEAR(p[2], 1.0, 1e-9);
    EXPECT_EQ(detector_values().center_of_projection, (los_point{0.0, 0.0, 0.0}));

    SetUp();
    input().detector.detector_position[1] = 5.0;
    // For a single cell the given position is ignored and the detector sits just outside the
    // origin on the x axis. The expected number is -1e-4 rounded to single precision.
    store(3);
    EXPECT_EQ(detector_values().detector_position, (los_point{-9.999999747378752e-05, 0.0, 0.0}));
}

TEST_F(StoreDetector, RefusesOutOfRangeOrNonFiniteSphericalPositions)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string thrown = "Exception thrown in -store_detector_params-:  ";
    struct row {
        bool viewing_point;
        double r, polar;
        std::string message;
    };
    // The detector's and the viewing point's limits are the same but carry separate messages. A
    // NaN is reported by the lower-limit check of its quantity.
    const row rows[] = {
        {false, -1.0, 10.0, thrown + "Distance to Detector < 0."},
        {false, nan, 10.0, thrown + "Distance to Detector < 0."},
        {false, 1.0, -0.1, thrown + "Detector Polar Angle < 0 degrees"},
        {false, 1.0, nan, thrown + "Detector Polar Angle < 0 degrees"},
        {false, 1.0, 180.002, thrown + "Detector Polar Angle > 180 degrees"},
        {true, -1.0, 10.0, thrown + "Distance to Viewing Point < 0."},
        {true, 1.0, -5.0, thrown + "Viewing Point Polar Angle < 0 degrees"},
        {true, 1.0, 181.0, thrown + "Viewing Point Polar Angle > 180 degrees"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        SetUp();
        auto& d = input().detector;
        d.orientation_geometry = 1;
        double* point = r.viewing_point ? d.center_of_projection : d.detector_position;
        point[0] = r.r;
        point[1] = r.polar;
        store();
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(error_text(), r.message);
    }
    SetUp();
    input().detector.orientation_geometry = 1;
    // Together with the refused 180.002 above, this places the tolerance between 0.0005 and 0.002
    // degrees.
    input().detector.detector_position[1] = 180.0005;
    store();
    EXPECT_FALSE(engine_error_state.error_flag) << "within the single-precision tolerance of 180";
}

TEST_F(StoreDetector, SphericalCrystalImagingNeedsTheCrystalInTheDetectorPlane)
{
    auto& d = input().detector;
    d.projection_geometry = 3;
    // A height difference of 1e-9 is refused here, while 5e-11 passes below, so the heights need
    // to agree only within a small tolerance.
    d.center_of_projection[2] = 1.0e-9;
    store();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(error_text(), "Exception thrown in -store_detector_params-:  Use of spherical crystal imaging requires "
                            "detector and spherical crystal positions to have same <z> value");

    for (const double z : {5.0e-11, std::numeric_limits<double>::quiet_NaN()}) {
        SetUp();
        input().detector.projection_geometry = 3;
        input().detector.center_of_projection[2] = z;
        store();
        // NaN is the only value in this loop that should fail, so the test for it doubles as the
        // expected flag.
        EXPECT_EQ(engine_error_state.error_flag, std::isnan(z)) << z;
    }
}

TEST_F(StoreDetector, SchlierenModeBitsAndFilterFiles)
{
    struct row {
        std::int32_t mode;
        bool schlieren, shadowgraphy;
    };
    // The lowest bit of the mode switches Schlieren on and the next one shadowgraphy, so 3 means
    // both.
    for (const row r : {row{0, false, false}, row{1, true, false}, row{2, false, true}, row{3, true, true}}) {
        SetUp();
        input().detector_response.schlieren_mode = r.mode;
        store();
        EXPECT_EQ(detector_settings().schlieren_on, r.schlieren) << r.mode;
        EXPECT_EQ(detector_settings().shadowgraphy_on, r.shadowgraphy) << r.mode;
    }

    SetUp();
    // The file counts must be set before the allocation, which sizes the name and transmission
    // arrays from them; the store then only fills in the names.
    detector_values().num_xrd_filter_files = 2;
    detector_values().num_framing_camera_filter_files = 1;
    allocate_detector_param_arrays();
    set_text(input().detector_response.xrd_filter_file[1], "xrd_2.frf");
    set_text(input().detector_response.framing_camera_filter_file[0], "ffc_1.frf");
    store();
    EXPECT_EQ(store_test::trimmed(detector_values().xrd_frf_filename(2)), "xrd_2.frf");
    EXPECT_EQ(detector_values().xrd_frf_filename(2).size(), 320u);
    EXPECT_EQ(store_test::trimmed(detector_filter_arrays().ffc_frf_filename(1)), "ffc_1.frf");
    EXPECT_EQ(detector_values().tf_xrd.extent(1), 2);
}

TEST(StoreBitOfInt, ReadsOneBitCountedFromOne)
{
    struct row {
        std::int32_t n, v, bit;
    };
    // Bit 1 is the lowest, so 5, binary 101, has bits 1 and 3 set. For a negative value a set bit
    // is returned as -1, not 1, while positions 0 and 33 lie outside the 32 bits and give 0. The
    // smallest integer is written as a difference because 2147483648 does not fit an int.
    const row rows[] = {{1, 5, 1}, {2, 5, 0}, {3, 5, 1}, {0, 5, 0}, {33, -1, 0},
                        {32, -2147483647 - 1, -1}, {1, -1, -1}, {2, -3, 0}, {31, 1 << 30, 1}};
    for (const row r : rows) EXPECT_EQ(get_bit_of_int(r.n, r.v), r.bit) << r.n << " of " << r.v;
}

}  // namespace
