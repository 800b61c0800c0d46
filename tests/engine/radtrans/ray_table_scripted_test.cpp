// The ray table set-up against a scripted intersection that returns chosen
// cells and lengths per line: the checks on what the intersection hands
// back, the warning for a zone its own ray misses and the failures.
//
// The mesh is two rings side by side (r 0..1 and 1..2, z 0..1), order 2:
// zone 2 lies farther from the origin, so rays 1 to 4 are its own (angles 1
// to 4) and rays 5 to 8 those of zone 1.

#include "engine/los/grid_intersection.h"
#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/ray_table_2d.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_rays_2d.h"
#include "tests/engine/radtrans/mesh_2d_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using segment_list = std::vector<std::pair<std::int32_t, double>>;  // (cell, length)

// Replaces the line-grid intersection with a script, so that the table set-up can be fed cell
// lists no real mesh would give. The fixture installs the scripted function and a fresh script,
// and captures standard output; a test then edits the script and runs the set-up, which calls back
// once or more per line. Results are read from the shared ray, table, angle and error state. One
// test skips the callback's route and hands segments straight to the storing routine, over a table
// already built.
struct ray_script {
    segment_list default_segments = {{1, 1.0}, {2, 1.0}};
    std::map<std::int32_t, segment_list> lines;
    // Lines are numbered from 1, so 0 lets no line grow.
    std::int32_t growing_line = 0;  // gains a segment from its second call on
    std::int32_t failure_code = 0;
    std::string failure_message;
    // Counted per line, since the set-up first counts a line's segments and later asks again to
    // fill the table.
    std::map<std::int32_t, int> calls;
};

// The intersector is a plain function pointer with no room for context, so the script has to live
// in static storage.
ray_script& scripted_rays()
{
    static ray_script s;
    return s;
}

// Points along x from the line's start, one per segment boundary.
void scripted_intersection(std::int32_t& line, std::int32_t& /*max_points*/, std::int32_t& /*input_type*/,
                           std::int32_t& /*copies*/, los_point& start, los_point& /*end*/,
                           std::int32_t& /*start_zone*/, std::int32_t& count, std::int32_t* cells,
                           std::int32_t* copy_indices, double* points)
{
    ray_script& s = scripted_rays();
    const int call = ++s.calls[line];
    // The failure is raised on every call and leaves the count and the output buffers untouched.
    if (s.failure_code != 0) {
        raise_engine_error(s.failure_code, s.failure_message);
        return;
    }
    const auto found = s.lines.find(line);
    segment_list segments = found != s.lines.end() ? found->second : s.default_segments;
    // Repeating the last segment turns the default two into three, one more than the first call
    // reported.
    if (line == s.growing_line && call > 1) segments.push_back(segments.back());
    // There is one more point than segments. The default script gives points at x, x + 1 and x + 2
    // with cells 1, 2 and 0, the 0 marking the end of the line.
    count = static_cast<std::int32_t>(segments.size()) + 1;
    double x = start[0];
    for (std::size_t j = 0; j <= segments.size(); ++j) {
        cells[j] = j < segments.size() ? segments[j].first : 0;
        copy_indices[j] = 1;
        points[3 * j] = x;
        points[3 * j + 1] = start[1];
        points[3 * j + 2] = start[2];
        if (j < segments.size()) x += segments[j].second;
    }
}

class RaytableScripted : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script is static and keeps the edits and call counts of the previous test until it
        // is replaced here.
        scripted_rays() = ray_script{};
        ASSERT_TRUE(mesh_2d::load_mesh(mesh_2d::rz_mesh({0, 1, 2}, {0, 1})));
        kinetics_settings().rad_trans_2d_angle_model = 2;
        set_line_grid_intersector(&scripted_intersection);
        didevod::fortran::capture_standard_output(&log_);
        engine_error_state = engine_error_record{};
    }
    void TearDown() override
    {
        // The capture holds a pointer to log_, which dies with the fixture, so it is detached
        // first.
        didevod::fortran::capture_standard_output(nullptr);
        set_line_grid_intersector(nullptr);
        engine_error_state = engine_error_record{};
    }
    std::string message() const { return std::string(engine_error_state.trimmed_message()); }

    std::string log_;
};

TEST_F(RaytableScripted, ZoneMissedByItsOwnRayIsWarnedOnceAndTheSetUpGoesOn)
{
    scripted_rays().lines[1] = {{1, 1.0}};
    set_rt_angle_grid_2D();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    // Comparing the whole log also proves that the warning comes once, although lines are
    // intersected more than once.
    EXPECT_EQ(log_, "WARNING:  <num_ray_2d_intsects_by_angle> = 0:  mzon, iangle =       2       1\n");
    const ray_table_2d_state& table = ray_table_2d();
    EXPECT_EQ(table.num_ray_2d_intsects_by_angle(2, 1), 0);
    EXPECT_EQ(table.num_ray_2d_intsects_by_angle(2, 2), 1);
    EXPECT_EQ(table.num_ray_2d_intsects_by_angle(1, 1), 1);
    // Ray 5, zone 1's own ray of angle 1, runs on through zone 2 but does
    // not count for it.
    EXPECT_EQ(table.ray_2d_intsect_ray_index(1, 1), 5);
    EXPECT_EQ(rays_2d_module().ray_2d_intsected_cell_index(2, 5), 2);
}

struct FailureCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing and work only on
    // the script passed in.
    void (*arrange)(ray_script&);
    std::int32_t code;
    std::string message;
};

TEST_F(RaytableScripted, FailuresEndTheSetUpAndReleaseTheTable)
{
    const FailureCase cases[] = {
        {"zone 2 missed by every own ray",
         [](ray_script& s) {
             // Rays 5 to 8 still pass through zone 2 by default, but they belong to zone 1 and
             // cannot save it.
             for (std::int32_t line = 1; line <= 4; ++line) s.lines[line] = {{1, 1.0}};
         },
         9999,
         "Exception thrown in -setup_2d_ray_intsections-: zone not crossed by its own rays:  mzon =       2"},
        {"cell beyond the zones", [](ray_script& s) { s.lines[6] = {{1, 1.0}, {3, 1.0}}; }, 9999,
         "Exception thrown in -store_2d_ray_intsections-: cell index out of range"},
        {"more segments when filling", [](ray_script& s) { s.growing_line = 3; }, 9999,
         "Exception thrown in -store_2d_ray_intsections-: number of segments exceeds the counted maximum"},
        {"intersection failure",
         [](ray_script& s) {
             // Code and text must come out unchanged: the set-up passes on an error raised by the
             // intersection without putting its own in its place.
             s.failure_code = 3;
             s.failure_message = "Exception thrown in GetIntersectionOfLineWithGrid:  numIntersectionPts > maxNumPtsPerLOS";
         },
         3, "Exception thrown in GetIntersectionOfLineWithGrid:  numIntersectionPts > maxNumPtsPerLOS"},
    };
    for (const FailureCase& c : cases) {
        // A new script also zeroes the call counts. Without that, the growing line would already
        // be past its first call when counted, and the larger number would be taken as the
        // maximum.
        scripted_rays() = ray_script{};
        c.arrange(scripted_rays());
        engine_error_state = engine_error_record{};
        set_rt_angle_grid_2D();
        EXPECT_EQ(engine_error_state.error_code, c.code) << c.name;
        EXPECT_EQ(message(), c.message) << c.name;
        EXPECT_EQ(rays_2d_module().num_rays_2d, 0) << c.name;
        EXPECT_FALSE(ray_table_2d().ray_2d_intsect_ray_index.allocated()) << c.name;
        EXPECT_EQ(angle_set_2d().num_angles_rr_2d_grid, 0) << c.name;
    }
}

struct StoreCase {
    const char* name;
    // Number of points, not of segments: 3 points describe 2 segments.
    std::int32_t count;
    std::vector<std::int32_t> cells;
    std::string detail;
};

// A refused ray keeps what the table held for it.
TEST_F(RaytableScripted, SegmentsThatDoNotFitTheTableAreRefusedBeforeAnythingIsWritten)
{
    set_rt_angle_grid_2D();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const module_rays_2d& rays = rays_2d_module();
    // The default script gives two segments on each line, so the table has room for exactly two
    // per ray.
    ASSERT_EQ(rays.ray_2d_intsected_cell_index.extent(1), 2);
    // The first two lists open with cell 2, which is valid but differs from the stored cell 1, so
    // a write made before the check would show up below.
    const StoreCase cases[] = {
        {"cell beyond the zones", 3, {2, 3, 0}, "cell index out of range"},
        {"more segments than counted", 4, {2, 1, 2, 0}, "number of segments exceeds the counted maximum"},
        {"more points than the intersection returns", max_crossings_per_los + 1, {}, "point count out of range"},
    };
    for (const StoreCase& c : cases) {
        std::vector<std::int32_t> cells = c.cells;
        // Pads with cell 1 up to the stated count, so the arrays are really as long as the call
        // claims, even in the case that lists no cells.
        cells.resize(static_cast<std::size_t>(std::max(c.count, 1)), 1);
        // All points coincide, so any segment written from them would have length 0 instead of the
        // stored 1.
        const std::vector<double> points(3 * cells.size(), 0.25);
        engine_error_state = engine_error_record{};
        store_2d_ray_intsections(true, 1, c.count, cells.data(), points.data());
        EXPECT_EQ(engine_error_state.error_code, 9999) << c.name;
        EXPECT_EQ(message(), "Exception thrown in -store_2d_ray_intsections-: " + c.detail) << c.name;
        EXPECT_EQ(rays.ray_2d_num_cells_intsected(1), 2) << c.name;
        EXPECT_EQ(rays.ray_2d_intsected_cell_index(1, 1), 1) << c.name;
        EXPECT_EQ(rays.ray_2d_intsected_cell_dl(1, 1), 1.0F) << c.name;
    }
}

}  // namespace
