// The set-up of the RZ short characteristics: its refusal of other
// geometries and the two sweep orders it builds.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/radtrans/scrt_sweep_order.h"
#include "engine/radtrans/scrt_sweep_plan.h"
#include "tests/engine/radtrans/scrt_rz_fixture.h"

#include <gtest/gtest.h>

namespace {

class ScrtRzSetUp : public ::testing::Test {
protected:
    void TearDown() override { scrt_rz::tear_down(); }
};

TEST_F(ScrtRzSetUp, AnotherGeometryIsRefusedBeforeAnythingIsAllocated)
{
    ASSERT_TRUE(mesh_2d::load_mesh(mesh_2d::grid4()));
    release_2d_radtrans_angles();
    hydro_input_settings().grid.geometry_type = 211;
    engine_error_state = engine_error_record{};
    scrt_2drz_set_rt_angle_grid();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Bad value for <geometry_type>:       211   [Exception thrown in "
              "-scrt_2drz_set_rt_angle_grid-]");
    EXPECT_EQ(angle_set_2d().num_angles_rr_2d_grid, 0);
    EXPECT_FALSE(scrt_2drz_work().num_start_int_pt.allocated());
    EXPECT_FALSE(scrt_2drz_work().xiplus_after.allocated());
}

// Each order is a permutation whose inverse is the ray_index array, and a
// ray with a real upwind cell comes after that cell's ray in its first
// upwind direction.
TEST_F(ScrtRzSetUp, EveryRayFollowsTheRayItTakesItsIncomingValueFrom)
{
    ASSERT_TRUE(scrt_rz::set_up(mesh_2d::grid4(), 4)) << engine_error_state.trimmed_message();
    const scrt_work_arrays& f = scrt_2drz_work();
    ASSERT_EQ(f.num_rays, 16 * 12);
    struct sense {
        const char* name;
        const engine_array<std::int32_t, 1>& mzon;
        const engine_array<std::int32_t, 1>& iangle;
        const engine_array<std::int32_t, 2>& position;
        const engine_array<std::int32_t, 2>& count;
        const engine_array<std::int32_t, 3>& cells;
        const engine_array<std::int32_t, 3>& upwind;
    };
    const sense senses[] = {
        {"minus", f.mzon_minus_index, f.iangle_minus_index, f.ray_index_minus, f.num_end_int_pt,
         f.indices_end_int_cell, f.iangle_after},
        {"plus", f.mzon_plus_index, f.iangle_plus_index, f.ray_index_plus, f.num_start_int_pt,
         f.indices_start_int_cell, f.iangle_before},
    };
    for (const sense& s : senses) {
        std::int32_t with_upwind_cell = 0;
        for (std::int32_t r = 1; r <= f.num_rays; ++r)
            EXPECT_EQ(s.position(s.mzon(r), s.iangle(r)), r) << s.name << " ray " << r;
        for (std::int32_t z = 1; z <= 16; ++z)
            for (std::int32_t a = 1; a <= 12; ++a) {
                const std::int32_t k = s.cells(s.count(z, a), z, a);
                if (k == -1) continue;
                ++with_upwind_cell;
                EXPECT_LT(s.position(k, s.upwind(1, z, a)), s.position(z, a)) << s.name << " zone " << z << " angle " << a;
            }
        EXPECT_GT(with_upwind_cell, 0) << s.name;
    }
}

TEST_F(ScrtRzSetUp, RaysOfASingleCellAreOrderedZoneMajor)
{
    ASSERT_TRUE(scrt_rz::set_up(mesh_2d::cell1(), 4)) << engine_error_state.trimmed_message();
    const scrt_work_arrays& f = scrt_2drz_work();
    for (std::int32_t r = 1; r <= 12; ++r) {
        EXPECT_EQ(f.mzon_minus_index(r), 1);
        EXPECT_EQ(f.iangle_minus_index(r), r);
        EXPECT_EQ(f.mzon_plus_index(r), 1);
        EXPECT_EQ(f.iangle_plus_index(r), r);
    }
}

// Two rays that each take their incoming value from the other cannot be
// ordered.
TEST_F(ScrtRzSetUp, CircularDependenceEndsTheOrderWithItsError)
{
    ASSERT_TRUE(scrt_rz::set_up(mesh_2d::grid4(), 4)) << engine_error_state.trimmed_message();
    scrt_sweep_plan& plan = scrt_2drz_plan();
    const std::size_t first = plan.slot(6, 1);
    const std::size_t second = plan.slot(7, 1);
    for (const auto& [slot, other] : {std::pair{first, second}, std::pair{second, first}}) {
        plan.after.count[slot] = 1;
        plan.after.last_cell[slot] = plan.zone_of(other);
        plan.after.upwind_slot[slot] = static_cast<std::int32_t>(other);
    }
    scrt_2drz_init_xi();
    scrt_2drz_set_boundary_xi();
    scrt_2drz_get_rt_index_order();
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -scrt_2drz_get_rt_index_order-: in (-) direction: ray_index <> scrt_2drz_num_rays");
}

}  // namespace
