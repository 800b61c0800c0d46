// The one routine that marks the zones the lines of sight cross, for the
// driver's intersected zones and the kinetics' line-strength summary.

#include "engine/kinetics/crossed_zones.h"
#include "engine/hydro/spatial_grid.h"
#include "engine/los/connect_lines_of_sight.h"
#include "engine/los/crossed_zones.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/detector_values.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_plasma.h"
#include "engine/hydro/hydro_input_settings.h"
#include "tests/engine/los/grid_fixtures.h"
#include "tests/support/parallel_lines_of_sight.h"
#include "tests/support/recording_callbacks.h"
#include "tests/support/scripted_line_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Lines that each cross the same number of zones, an abort request arriving
// while one of them is traced.
struct long_lines {
    // Zero is a valid count: such a line crosses nothing but still costs the pass one unit of
    // work.
    std::int32_t crossings_per_line = 0;
    // Counted from 1, because the tracer compares it with the counter after incrementing it.
    std::int32_t request_during_line = 0;
    std::int32_t traced = 0;
};
// Shared with the tracer through a global because the intersector is installed as a plain function
// pointer and can carry no state of its own.
long_lines lines_of_test;

void trace_long_line(std::int32_t& /*los*/, std::int32_t& /*max_crossings*/, std::int32_t& /*input_data_type*/,
                     std::int32_t& /*num_repeating_sectors*/, los_point& /*start*/, los_point& /*end*/,
                     std::int32_t& /*option*/, std::int32_t& num_crossings, std::int32_t* zones,
                     std::int32_t* second_indices, double* points)
{
    // The request is raised before the crossings are filled in, so the line that raises it still
    // returns a complete result.
    if (++lines_of_test.traced == lines_of_test.request_during_line)
        SetAbortRequest(2);
    num_crossings = lines_of_test.crossings_per_line;
    for (std::int32_t k = 0; k < num_crossings; ++k) {
        // Zones cycle through 1, 2, 3, 4, 1 and so on, which keeps every crossing inside the
        // four-zone marks array however long the line is.
        zones[k] = 1 + k % 4;
        second_indices[k] = 0;
        // Each crossing owns three consecutive doubles, so crossing k starts at offset 3 * k.
        std::fill_n(points + 3 * k, 3, 0.0);
    }
}

// Fixture for passes over a four-zone mesh whose lines cross scripted zones. Error state, captured
// output and the number of lines are global, so SetUp establishes them and TearDown resets the
// output, the lines and the message buffer.
class CrossedZones : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        reset_engine_message_buffer();
        didevod::fortran::capture_standard_output(&log);
        didevod::test::use_parallel_lines_of_sight(2);
        allocate_l4_1d(marks, "marks", "test", 4, false);
    }
    void TearDown() override
    {
        // The capture points at this fixture's log member, so it has to be detached before the
        // fixture is destroyed.
        didevod::fortran::capture_standard_output(nullptr);
        didevod::test::use_parallel_lines_of_sight(0);
        reset_engine_message_buffer();
    }

    // Walks the marks by 1-based zone number, so the result is ascending and free of duplicates
    // whatever order the lines crossed the zones in.
    std::vector<std::int32_t> marked_zones() const
    {
        std::vector<std::int32_t> zones;
        for (std::int32_t z = 1; z <= marks.extent(1); ++z)
            if (marks(z))
                zones.push_back(z);
        return zones;
    }

    std::string log;
    engine_array<engine_logical, 1> marks{"marks"};
    scripted::line_geometry_installed geometry;
};

TEST_F(CrossedZones, MarkEveryZoneOfTheMeshOnceAndCountTheNewOnes)
{
    scripted::crossings().lines[1].zones = {4, 2, 4, 0};
    scripted::crossings().lines[2].zones = {2, 5, -1, 3};
    marks(3) = true;
    // Starting from 10 rather than 0 shows that the routine adds to the caller's count: two new
    // zones give 12, not 2.
    std::int32_t newly_marked = 10;
    ASSERT_TRUE(mark_crossed_zones("find_all_intersected_zones", marks, newly_marked));
    EXPECT_EQ(marked_zones(), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(newly_marked, 12) << "zones 2 and 4; zone 3 was marked before, 0, -1 and 5 lie off the mesh";
    EXPECT_EQ(log, "");
}

TEST_F(CrossedZones, ARayGeometryFailureIsLoggedUnderTheCallersName)
{
    for (const char* routine : {"find_all_intersected_zones", "save_max_iz_fracs_local"}) {
        SCOPED_TRACE(routine);
        // The log and the error state would otherwise carry over from the previous name, and the
        // exact comparison of the log below would fail.
        log.clear();
        engine_error_state = engine_error_record{};
        reset_engine_message_buffer();
        // The first line succeeds, so the logged line number must be that of the failing second
        // line and not simply the first one traced.
        scripted::crossings().lines[1].zones = {1};
        scripted::crossings().lines[2] = {.zones = {3}, .message_code = 42, .message = "ray left the mesh"};
        std::int32_t newly_marked = 0;
        EXPECT_FALSE(mark_crossed_zones(routine, marks, newly_marked));
        EXPECT_EQ(engine_error_state.error_code, 42);
        EXPECT_EQ(engine_error_state.trimmed_message(), "ray left the mesh");
        EXPECT_EQ(log, "\nException reported in -" + std::string(routine) + "-:  i_los =     2\n\n");
    }
}

TEST_F(CrossedZones, ACrossingCountBeyondTheLimitIsRefusedUnderTheCallersName)
{
    // Every entry is zone 1, which is on the mesh, so only the number of crossings, one above the
    // limit, can cause the refusal.
    scripted::crossings().lines[1].zones.assign(max_crossings_per_los + 1, 1);
    std::int32_t newly_marked = 0;
    EXPECT_FALSE(mark_crossed_zones("save_max_iz_fracs_local", marks, newly_marked));
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -save_max_iz_fracs_local-:  Bad value for <num_intersections>");
    // Zone 1 stays unmarked although the line names it, so an oversized count has to be rejected
    // before any of its crossings are marked.
    EXPECT_EQ(marked_zones(), std::vector<std::int32_t>{});
}

TEST_F(CrossedZones, TheKineticsReachTheRoutineOnceConnected)
{
    scripted::crossings().lines[1].zones = {2};
    std::int32_t newly_marked = 0;
    // Without a registered marker the call must fail with an engine error. That error carries the
    // name mark_crossed_zones, not the name the caller passed.
    register_crossed_zone_marker(nullptr);
    EXPECT_FALSE(mark_zones_crossed_by_lines_of_sight("save_max_iz_fracs_local", marks, newly_marked));
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -mark_crossed_zones-:  not connected");

    // Clears the error left by the unconnected call before the same call is tried again with the
    // marker in place.
    engine_error_state = engine_error_record{};
    connect_lines_of_sight();
    EXPECT_TRUE(mark_zones_crossed_by_lines_of_sight("save_max_iz_fracs_local", marks, newly_marked));
    EXPECT_EQ(marked_zones(), std::vector<std::int32_t>{2});
    register_crossed_zone_marker(nullptr);
}

TEST_F(CrossedZones, TheSimulationDataInputHandsItsMeshToTheRayGeometryOnceConnected)
{
    register_spatial_grid_loader(nullptr);
    EXPECT_NE(registered_spatial_grid_loader(), &LoadSpatialGrid);
    connect_lines_of_sight();
    EXPECT_EQ(registered_spatial_grid_loader(), &LoadSpatialGrid);
    // connect_lines_of_sight sets the loader as well as the marker, so both registrations are
    // removed to keep them from reaching later tests.
    register_spatial_grid_loader(nullptr);
    register_crossed_zone_marker(nullptr);
}

// However many zones each line crosses, the pass ends after at most
// abort_poll_work units of work (a line and each zone it crosses) past the
// line during which the request arrived, not after a fixed number of lines.
TEST_F(CrossedZones, AnAbortRequestEndsThePassWithinABoundedAmountOfWork)
{
    didevod::test::RecordingCallbacks receiver;
    didevod::test::use_parallel_lines_of_sight(3000);
    // Replaces the scripted geometry for this test, since the crossings here are generated per
    // call rather than listed line by line.
    set_line_grid_intersector(&trace_long_line);
    struct Case {
        std::int32_t crossings_per_line;
        std::int32_t request_during_line;
    };
    // The cases run from lines that cross nothing, where each costs 1 unit, to lines of 20000
    // crossings, where each costs 20001. A poll after a fixed number of lines could not satisfy
    // the same bound at both ends.
    for (const Case c : {Case{0, 5}, Case{3, 300}, Case{600, 7}, Case{5000, 7}, Case{20000, 1}}) {
        SCOPED_TRACE(testing::Message() << c.crossings_per_line << " crossings a line, request during line "
                                        << c.request_during_line);
        lines_of_test = {c.crossings_per_line, c.request_during_line, 0};
        // The previous case leaves its request and an abort state of 2 behind; both are cleared so
        // that this case starts with no abort pending.
        SetAbortRequest(0);
        user_abort_state = 0;
        receiver.clear();
        std::int32_t newly_marked = 0;
        EXPECT_FALSE(mark_crossed_zones("save_max_iz_fracs_local", marks, newly_marked));
        // An abort also makes the routine return false, but unlike a geometry failure it must
        // leave the error flag unset.
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        const std::int64_t lines_after_request = lines_of_test.traced - c.request_during_line;
        // A negative difference would mean the pass stopped before the line that raises the
        // request was reached.
        EXPECT_GE(lines_after_request, 0);
        EXPECT_LE(lines_after_request * (1 + c.crossings_per_line), abort_poll_work);
        EXPECT_EQ(user_abort_state, 2);
        ASSERT_EQ(receiver.controls().size(), 1u) << "the request is answered once";
    }
    SetAbortRequest(0);
    user_abort_state = 0;
}

}  // namespace

namespace {

// The marks of a pass on the mesh's own ray geometry: a 6 x 6 r-z mesh of
// unit cells about the z axis, crossed by 40 straight lines of sight along
// x, each at the height of one of the rows 0 .. 3 and passing the axis at
// a distance of its own (0.5 .. 3.5): each marks the cells of its row out
// from that distance; rows 4 and 5 are never crossed.
class CrossedZonesThreads : public ::testing::Test {
protected:
    static constexpr std::int32_t mesh_cells = 6;
    static constexpr std::int32_t lines = 40;

    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        reset_engine_message_buffer();
        didevod::fortran::capture_standard_output(&log);
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_FALSE(grid_test::Load(grid_test::RZGrid(mesh_cells)).error.raised);
        spatial_grid_settings& grid = hydro_input_settings().grid;
        grid.input_data_type = 1;
        grid.num_repeating_sectors = 1;
        // 36 zones, the same size as the marks array that mark_on allocates.
        plasma_module().num_zones = mesh_cells * mesh_cells;
        didevod::test::use_parallel_lines_of_sight(lines);
        detector_values_type& det = detector_values();
        for (std::int32_t i = 1; i <= lines; ++i) {
            // For i % 4 = 0, 1, 2, 3 the height is 0.5, 1.5, 2.5, 3.5 and the distance aside 0.5,
            // 3.5, 2.5, 1.5. The 40 lines therefore repeat four distinct paths ten times each, and
            // most of them meet only zones that are already marked.
            const double height = i % 4 + 0.5;
            const double aside = (3 * i) % 4 + 0.5;
            // The mesh reaches a radius of 6, so ends at x = -7 and 7 lie outside it and the line
            // crosses its whole row.
            det.pos_det_grid(1, i) = -7.0;
            det.pos_det_grid(2, i) = aside;
            det.pos_det_grid(3, i) = height;
            det.pos_blt_grid(1, i) = 7.0;
            det.pos_blt_grid(2, i) = aside;
            det.pos_blt_grid(3, i) = height;
        }
    }

    void TearDown() override
    {
        didevod::fortran::capture_standard_output(nullptr);
        didevod::test::use_parallel_lines_of_sight(0);
        // mark_on changes the splitting and the thread count for the whole process, so both are
        // reset here.
        split_loops_regardless_of_work(false);
        set_engine_thread_count(0);
        reset_engine_message_buffer();
    }

    struct pass {
        bool done = false;
        std::int32_t newly_marked = 0;
        // Entry 0 holds zone 1. A plain vector lets two passes be compared with a single equality.
        std::vector<bool> marks;
    };

    // Runs one complete pass on the given number of threads with fresh, unset marks, so that
    // passes do not influence one another and their results can be compared directly.
    static pass mark_on(int threads)
    {
        set_engine_thread_count(threads);
        // Forty short lines are little work, so splitting is requested explicitly for the threaded
        // passes.
        split_loops_regardless_of_work(threads > 1);
        engine_array<engine_logical, 1> marks{"marks"};
        allocate_l4_1d(marks, "marks", "test", mesh_cells * mesh_cells, false);
        pass out;
        out.done = mark_crossed_zones("find_all_intersected_zones", marks, out.newly_marked);
        for (std::int32_t z = 1; z <= marks.extent(1); ++z)
            out.marks.push_back(marks(z));
        return out;
    }

    std::string log;
};

// Traced ahead on several threads a block at a time, the lines mark the
// zones, and count them, as one thread tracing them in their turn does.
TEST_F(CrossedZonesThreads, LinesTracedAheadMarkTheZonesOneThreadMarks)
{
    const pass serial = mark_on(1);
    ASSERT_TRUE(serial.done) << engine_error_state.trimmed_message();
    const auto marked = std::count(serial.marks.begin(), serial.marks.end(), true);
    // The marks start out unset and the count at 0, so the count must equal the number of marks
    // even though ten lines cross each marked zone.
    EXPECT_EQ(serial.newly_marked, marked);
    // A line at distance 3.5 misses columns 0 to 2 of its row and marks the 3 remaining cells;
    // distances 0.5, 2.5 and 1.5 leave 6, 4 and 5, for 18 in all.
    EXPECT_EQ(marked, 6 + 3 + 4 + 5) << "rows 0 .. 3 from the axis, 3, 2 and 1 cells out";
    // Three threads do not divide the 40 lines evenly, so unequal shares are covered too.
    for (const int threads : {2, 3, 8}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const pass out = mark_on(threads);
        EXPECT_TRUE(out.done) << engine_error_state.trimmed_message();
        EXPECT_EQ(out.marks, serial.marks);
        EXPECT_EQ(out.newly_marked, serial.newly_marked);
    }
    EXPECT_EQ(log, "");
}

}  // namespace
