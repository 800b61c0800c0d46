// The two sides of the RZ short characteristics: the recording rule against
// a scripted intersection, the range checks, and the chords on real meshes.

#include "engine/hydro/simulation_data_phase.h"
#include "engine/los/grid_intersection.h"
#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_ray_intersections.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "tests/engine/radtrans/mesh_2d_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Zones of the points of each scripted line; point k lies at x = k^2 / 100
// so that every path length differs. Lines without a script leave the
// grid from their start zone at once.
std::map<std::int32_t, std::vector<std::int32_t>>& scripted_lines()
{
    static std::map<std::int32_t, std::vector<std::int32_t>> lines;
    return lines;
}

double ScriptedX(std::int32_t k)
{
    return 0.01 * k * k;
}

void ScriptedIntersection(std::int32_t& line, std::int32_t& /*max_points*/, std::int32_t& /*input_type*/,
                          std::int32_t& /*copies*/, los_point& /*start*/, los_point& /*end*/, std::int32_t& start_zone,
                          std::int32_t& count, std::int32_t* cells, std::int32_t* copy_indices, double* points)
{
    const auto found = scripted_lines().find(line);
    const std::vector<std::int32_t> zones = found != scripted_lines().end() ? found->second
                                                                              : std::vector<std::int32_t>{start_zone, 0};
    count = static_cast<std::int32_t>(zones.size());
    for (std::size_t k = 0; k < zones.size(); ++k) {
        cells[k] = zones[k];
        copy_indices[k] = 1;
        points[3 * k] = ScriptedX(static_cast<std::int32_t>(k) + 1);
        points[3 * k + 1] = 0.0;
        points[3 * k + 2] = 0.0;
    }
}

// Angle set, counts and work arrays for the mesh loaded.
void PrepareFamily(std::int32_t order, double grid_size)
{
    engine_error_state = engine_error_record{};
    kinetics_settings().rad_trans_2d_angle_model = order;
    kinetics_settings().scrt_2drz_num_adjacent_rt_cells = 3;
    simulation_data_scratch().characteristic_grid_size = grid_size;
    set_2d_radtrans_angles();
    scrt_2drz_work().num_rays = plasma_module().num_zones * angle_set_2d().num_angles_rr_2d_grid;
    alloc_scrt_2drz();
}

struct RecordingCase {
    const char* name;
    std::vector<std::int32_t> zones;  // of the scripted start side of ray (1, 1)
    std::vector<std::int32_t> cells;  // recorded
    std::int32_t first_point;         // scripted point of recorded point 1
    std::int32_t beyond_from;         // beyond = |p(from + 1) - p(from)|; 0 for -1.0
    std::string error;
};

class ScrtRzRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mesh_2d::load_mesh(mesh_2d::cell1()));
        PrepareFamily(2, 1.0);
        scripted_lines().clear();
        set_line_grid_intersector(&ScriptedIntersection);
    }
    void TearDown() override
    {
        set_line_grid_intersector(nullptr);
        dealloc_scrt_2drz();
        engine_error_state = engine_error_record{};
    }
};

TEST_F(ScrtRzRecording, SideRecordsTheCellsBeyondTheChordByTheRule)
{
    const std::string thrown = "Exception thrown in -scrt_2drz_setup_ray_intsections-:  ";
    const RecordingCase cases[] = {
        {"leaves the grid from the zone", {1, 0}, {-1}, 2, 0, ""},
        {"ten zones crossed", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}, {2, 3, 4}, 2, 4, ""},
        {"two zones, then the boundary", {1, 2, 3, 0}, {2, 3, -1}, 2, 0, ""},
        {"back into the own zone", {1, 2, 3, 1, 4, 0}, {2, 3}, 2, 3, ""},
        {"first crossing inside the zone", {1, 1, 2, 3, 4, 5, 0}, {2, 3, 4}, 3, 5, ""},
        {"gap at the first candidate", {1, 0, 2, 3, 0}, {-1}, 2, 0, ""},
        {"gap at the second candidate", {1, 2, 0, 3, 4, 0}, {2, -1}, 2, 0, ""},
        {"gap at the third candidate", {1, 2, 3, 0, 4, 0}, {2, 3, -1}, 2, 0, ""},
        {"two crossings inside the zone", {1, 1, 1, 2, 0}, {}, 0, 0, thrown + "indices_vol_els_intersected(2:3) = mzon"},
        {"nothing beyond the zone", {1, 1, 1}, {}, 0, 0, thrown + "no cell recorded on a half-line"},
        {"one point", {1}, {}, 0, 0, thrown + "num_intersections_pts <= 1"},
        {"starts in another zone", {2, 0}, {}, 0, 0, thrown + "indices_vol_els_intersected(1) <> mzon"},
    };
    const scrt_work_arrays& f = scrt_2drz_work();
    for (const RecordingCase& c : cases) {
        scripted_lines() = {{1, c.zones}};
        alloc_scrt_2drz();
        engine_error_state = engine_error_record{};
        scrt_2drz_setup_ray_intsections();
        if (!c.error.empty()) {
            EXPECT_EQ(engine_error_state.error_code, 9999) << c.name;
            EXPECT_EQ(engine_error_state.trimmed_message(), c.error) << c.name;
            continue;
        }
        ASSERT_FALSE(engine_error_state.error_flag) << c.name << ": " << engine_error_state.trimmed_message();
        const auto n = static_cast<std::int32_t>(c.cells.size());
        ASSERT_EQ(f.num_start_int_pt(1, 1), n) << c.name;
        for (std::int32_t j = 1; j <= n; ++j) {
            EXPECT_EQ(f.indices_start_int_cell(j, 1, 1), c.cells[static_cast<std::size_t>(j - 1)]) << c.name;
            EXPECT_EQ(f.r_start_int_pt(1, j, 1, 1), ScriptedX(c.first_point + j - 1)) << c.name;
        }
        for (std::int32_t j = 1; j < n; ++j)
            EXPECT_DOUBLE_EQ(f.dl_start_int_cell(j, 1, 1), ScriptedX(c.first_point + j) - ScriptedX(c.first_point + j - 1))
                << c.name;
        const double beyond = c.beyond_from == 0 ? -1.0 : ScriptedX(c.beyond_from + 1) - ScriptedX(c.beyond_from);
        EXPECT_DOUBLE_EQ(f.dl_beyond_start_int_cells(1, 1), beyond) << c.name;
        // Both sides of every other ray leave at once: the chord joins their
        // recorded ends, here the same scripted point.
        EXPECT_EQ(f.num_end_int_pt(1, 1), 1) << c.name;
        EXPECT_DOUBLE_EQ(f.intsected_cell_dl(1, 1), std::abs(ScriptedX(c.first_point) - ScriptedX(2))) << c.name;
    }
}

struct RangeCase {
    bool end_side;
    std::int32_t position;  // 1 intermediate, 2 final
    std::int32_t cell;
    std::string detail;
};

TEST_F(ScrtRzRecording, CellsOutsideTheZonesAreRefusedByTheChecks)
{
    const RangeCase cases[] = {
        {false, 1, 0, "intermediate-start mzon_int out of range"},
        {false, 2, 2, "final-start mzon_int out of range"},
        {true, 1, -1, "intermediate-end mzon_int out of range"},
        {true, 2, -2, "final-end mzon_int out of range"},
    };
    scrt_work_arrays& f = scrt_2drz_work();
    for (const RangeCase& c : cases) {
        engine_error_state = engine_error_record{};
        scrt_2drz_setup_ray_intsections();
        ASSERT_FALSE(engine_error_state.error_flag);
        scrt_2drz_cchk_ray_intsections();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        auto& count = c.end_side ? f.num_end_int_pt : f.num_start_int_pt;
        auto& cells = c.end_side ? f.indices_end_int_cell : f.indices_start_int_cell;
        count(1, 3) = 2;
        cells(1, 1, 3) = 1;
        cells(2, 1, 3) = -1;
        cells(static_cast<std::int32_t>(c.position), 1, 3) = c.cell;
        scrt_2drz_cchk_ray_intsections();
        EXPECT_EQ(engine_error_state.error_code, 9999) << c.detail;
        EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -scrt_2drz_cchk_ray_intsections-: " + c.detail);
    }
}

// Through the grid itself: each chord of the single cell is the line's
// chord through the cylinder r <= 1, 0 <= z <= 1, and on "grid4" both chord
// ends of every ray lie on its zone's faces.
TEST(ScrtRzChords, ChordsOfRealMeshesEndOnTheZoneFaces)
{
    ASSERT_TRUE(mesh_2d::load_mesh(mesh_2d::cell1()));
    PrepareFamily(4, 1.0);
    scrt_2drz_setup_ray_intsections();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const scrt_work_arrays& f = scrt_2drz_work();
    const angle_set_2d_state& set = angle_set_2d();
    for (std::int32_t a = 1; a <= 12; ++a) {
        const double dx = set.ray_2d_cos_angle(1, a), dy = set.ray_2d_cos_angle(2, a), dz = set.ray_2d_cos_angle(3, a);
        const double lateral = dx * dx + dy * dy;
        const double root = std::sqrt(0.25 * dx * dx + lateral * 0.75);
        const double t_out = std::min((root - 0.5 * dx) / lateral, 0.5 / std::abs(dz));
        const double t_in = std::max((-root - 0.5 * dx) / lateral, -0.5 / std::abs(dz));
        // The tabulated cosines are of unit length only to 1e-7.
        const double length = std::sqrt(lateral + dz * dz) * (t_out - t_in);
        EXPECT_NEAR(f.intsected_cell_dl(1, a), length, 1e-9) << "angle " << a;
        EXPECT_EQ(f.indices_start_int_cell(1, 1, a), -1);
        EXPECT_EQ(f.dl_beyond_end_int_cells(1, a), -1.0);
    }

    ASSERT_TRUE(mesh_2d::load_mesh(mesh_2d::grid4()));
    PrepareFamily(4, 1.0);
    scrt_2drz_setup_ray_intsections();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    scrt_2drz_cchk_ray_intsections();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    auto on_face = [](double value, double lo) {
        return std::abs(value - lo) < 1e-9 || std::abs(value - lo - 0.25) < 1e-9;
    };
    for (std::int32_t z = 1; z <= 16; ++z) {
        const double r0 = 0.25 * ((z - 1) % 4), z0 = 0.25 * ((z - 1) / 4);
        for (std::int32_t a = 1; a <= 12; ++a)
            for (const auto* points : {&f.r_start_int_pt, &f.r_end_int_pt}) {
                const double rho = std::hypot((*points)(1, 1, z, a), (*points)(2, 1, z, a));
                EXPECT_TRUE(on_face(rho, r0) || on_face((*points)(3, 1, z, a), z0)) << "zone " << z << " angle " << a;
            }
    }
    dealloc_scrt_2drz();
}

}  // namespace
