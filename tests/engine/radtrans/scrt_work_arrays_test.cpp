// The work-array families of the two-dimensional short characteristics:
// their order, their shapes, their refills and releases, and a failure
// part-way through.

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_plasma.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The allocation hook is a plain function pointer and cannot carry state of its own, so the names
// it sees are collected in this static list. It outlives a single run and has to be cleared before
// each one.
std::vector<std::string>& allocated_names()
{
    static std::vector<std::string> names;
    return names;
}

// Returning false lets the allocation go ahead, so this hook observes the order without changing
// the outcome.
bool RecordAllocation(std::string_view name)
{
    allocated_names().emplace_back(name);
    return false;
}

// Returning true makes the allocation of this one name fail; the arrays before it in the XY order
// are allocated normally.
bool FailTenthXyArray(std::string_view name)
{
    return name == "scrt_2dxy_dl_beyond_end_int_cells";
}

std::vector<std::string> Prefixed(std::string_view prefix, const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const std::string& name : names) out.push_back(std::string(prefix) + name);
    return out;
}

class ScrtRzWorkArrays : public ::testing::Test {
protected:
    // The counts are set directly, without a mesh or an angle set, because the shapes depend only
    // on them. Here 60 rays are 5 zones times 12 directions.
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        plasma_module().num_zones = 5;
        angle_set_2d().num_angles_rr_2d_grid = 12;
        for (scrt_work_arrays* family : {&scrt_2drz_work(), &scrt_2dxy_work(), &scrt_2dpi_work()})
            family->num_rays = 60;
        kinetics_settings().scrt_2drz_num_adjacent_rt_cells = 3;
        kinetics_settings().scrt_2dxy_num_adjacent_rt_cells = 3;
        scrt_2dpi_work().num_points = 3;
    }
    void TearDown() override
    {
        // The hook is removed first so that it cannot act on later allocations; the arrays and
        // counts are shared between tests and are put back after it.
        set_engine_allocation_failure_hook(nullptr);
        dealloc_scrt_2drz();
        dealloc_scrt_2dxy();
        dealloc_scrt_2dpi();
        angle_set_2d().num_angles_rr_2d_grid = 0;
        plasma_module().num_zones = 0;
        // Individual tests change this count to 1 or to two thousand million, so it is returned to
        // 3 here.
        kinetics_settings().scrt_2drz_num_adjacent_rt_cells = 3;
        engine_error_state = engine_error_record{};
    }
};

struct FamilyCase {
    void (*allocate)();
    std::vector<std::string> names;
};

TEST_F(ScrtRzWorkArrays, EachFamilyAllocatesItsArraysInItsOrder)
{
    // These ten names follow the count of start points in both the RZ and the XY family. The pie
    // family is written out separately because it also has arrays for the slices.
    const std::vector<std::string> sides = {"r_start_int_pt",        "indices_start_int_cell", "dl_start_int_cell",
                                            "dl_beyond_start_int_cells", "num_end_int_pt",     "r_end_int_pt",
                                            "indices_end_int_cell",  "dl_end_int_cell",       "dl_beyond_end_int_cells",
                                            "intsected_cell_dl"};
    const std::vector<std::string> sweep = {"mzon_minus_index", "iangle_minus_index", "ray_index_minus",
                                            "mzon_plus_index",  "iangle_plus_index",  "ray_index_plus",
                                            "exm_half_tau",     "e0",                 "tau",
                                            "ximinus_after",    "ximinus",            "ximinus_before",
                                            "xiplus_before",    "xiplus",             "xiplus_after"};
    std::vector<std::string> rz = {"num_start_int_pt"};
    rz.insert(rz.end(), sides.begin(), sides.end());
    // The XY list is copied at this point, before the direction and weight arrays are added,
    // because those belong to RZ alone. Moving the copy below the loop would put them into the XY
    // list too.
    std::vector<std::string> xy = rz;
    for (const char* name : {"iangle_before", "wt_iangle_before", "dl_ratio_before", "iangle_after",
                             "wt_iangle_after", "dl_ratio_after"})
        rz.emplace_back(name);
    // The fifteen sweep arrays close each of the three families, after the arrays that describe
    // the chords.
    rz.insert(rz.end(), sweep.begin(), sweep.end());
    xy.insert(xy.end(), {"dl_ratio_before", "dl_ratio_after"});
    xy.insert(xy.end(), sweep.begin(), sweep.end());
    std::vector<std::string> pie = {
        "num_start_short_rt_cells", "num_start_int_pt_slice_1", "num_start_int_pt_slice_n", "r_start_int_pt",
        "indices_start_int_cell",   "indices_start_int_pieslice", "dl_start_int_cell",     "dl_beyond_start_int_cells",
        "num_end_short_rt_cells",   "num_end_int_pt_slice_1",   "num_end_int_pt_slice_n",   "r_end_int_pt",
        "indices_end_int_cell",     "indices_end_int_pieslice", "dl_end_int_cell",          "dl_beyond_end_int_cells",
        "intsected_cell_dl",        "dl_ratio_before",          "dl_ratio_after"};
    pie.insert(pie.end(), sweep.begin(), sweep.end());
    const FamilyCase cases[] = {{&alloc_scrt_2drz, Prefixed("scrt_2drz_", rz)},
                                {&alloc_scrt_2dxy, Prefixed("scrt_2dxy_", xy)},
                                {&alloc_scrt_2dpi, Prefixed("scrt_2dpi_", pie)}};
    // The totals catch a name lost from the lists themselves: 1 + 10 + 6 + 15 = 32 for RZ, 1 + 10
    // + 2 + 15 = 28 for XY and 19 + 15 = 34 for pie.
    ASSERT_EQ(cases[0].names.size(), 32U);
    ASSERT_EQ(cases[1].names.size(), 28U);
    ASSERT_EQ(cases[2].names.size(), 34U);
    for (const FamilyCase& c : cases) {
        // Without this the names of the previous family would stand in front of this one's and the
        // comparison would fail.
        allocated_names().clear();
        set_engine_allocation_failure_hook(&RecordAllocation);
        c.allocate();
        set_engine_allocation_failure_hook(nullptr);
        EXPECT_FALSE(engine_error_state.error_flag);
        EXPECT_EQ(allocated_names(), c.names);
    }
}

TEST_F(ScrtRzWorkArrays, ShapesFollowTheCountsAndNeverFallBelowOne)
{
    scrt_work_arrays& rz = scrt_2drz_work();
    alloc_scrt_2drz();
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(rz.r_start_int_pt.extent(1), 3);
    // The second extent is the number of adjacent cells, followed by the zones and the directions,
    // so this array holds 3 x 3 x 5 x 12 = 540 values.
    EXPECT_EQ(rz.r_start_int_pt.extent(2), 3);
    EXPECT_EQ(rz.r_start_int_pt.extent(3), 5);
    EXPECT_EQ(rz.r_start_int_pt.extent(4), 12);
    // Path lengths lie between successive points, so three points need only two of them.
    EXPECT_EQ(rz.dl_end_int_cell.extent(1), 2);
    EXPECT_EQ(rz.wt_iangle_after.extent(1), 1);
    EXPECT_EQ(rz.mzon_plus_index.extent(1), 60);
    EXPECT_EQ(rz.xiplus.size(), 60);

    // With all counts at zero and one adjacent cell, each extent is raised to at least 1. The
    // points keep their fixed first extent of 3, giving 3 x 1 x 1 x 1, and the path lengths, which
    // would have 1 - 1 = 0 entries, get one.
    plasma_module().num_zones = 0;
    angle_set_2d().num_angles_rr_2d_grid = 0;
    rz.num_rays = 0;
    kinetics_settings().scrt_2drz_num_adjacent_rt_cells = 1;
    // This allocation runs over the arrays of the first without a release between them, so it also
    // shows that existing arrays take on the new shape.
    alloc_scrt_2drz();
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(rz.r_start_int_pt.size(), 3);
    EXPECT_EQ(rz.dl_start_int_cell.size(), 1);
    EXPECT_EQ(rz.indices_end_int_cell.size(), 1);
    EXPECT_EQ(rz.mzon_minus_index.size(), 1);
    EXPECT_EQ(rz.tau.size(), 1);
}

TEST_F(ScrtRzWorkArrays, SecondAllocationRefillsAndReleasesAreHarmlessWhenRepeated)
{
    dealloc_scrt_2dpi();  // never allocated
    scrt_work_arrays& xy = scrt_2dxy_work();
    alloc_scrt_2dxy();
    // Nonzero marks are written so that the zeros read after the second allocation prove a refill
    // and not merely untouched memory.
    xy.tau(2, 3) = 4.5;
    xy.indices_start_int_cell(1, 2, 3) = -1;
    alloc_scrt_2dxy();
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(xy.tau(2, 3), 0.0);
    EXPECT_EQ(xy.indices_start_int_cell(1, 2, 3), 0);
    EXPECT_FALSE(xy.iangle_before.allocated());  // RZ's own
    dealloc_scrt_2dxy();
    // The repeated release finds nothing allocated and must neither fail nor raise the error flag.
    dealloc_scrt_2dxy();
    EXPECT_FALSE(xy.tau.allocated());
    EXPECT_FALSE(xy.r_start_int_pt.allocated());
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(ScrtRzWorkArrays, FailureKeepsTheArraysBeforeItUntilTheRelease)
{
    std::string unit6;
    // The capture holds a pointer to the local string, so it is ended with a null pointer before
    // the test returns.
    didevod::fortran::capture_standard_output(&unit6);
    set_engine_allocation_failure_hook(&FailTenthXyArray);
    alloc_scrt_2dxy();
    set_engine_allocation_failure_hook(nullptr);
    didevod::fortran::capture_standard_output(nullptr);
    EXPECT_EQ(engine_error_state.error_code, 9000);
    EXPECT_NE(unit6.find("alloc_scrt_2dxy"), std::string::npos) << unit6;
    const scrt_work_arrays& xy = scrt_2dxy_work();
    EXPECT_TRUE(xy.num_start_int_pt.allocated());
    EXPECT_TRUE(xy.r_end_int_pt.allocated());
    EXPECT_TRUE(xy.dl_end_int_cell.allocated());  // the ninth
    EXPECT_FALSE(xy.dl_beyond_end_int_cells.allocated());
    EXPECT_FALSE(xy.intsected_cell_dl.allocated());
    // This is the last array of the family, so the allocation stopped at the failure and did not
    // skip over it to the remaining names.
    EXPECT_FALSE(xy.xiplus_after.allocated());
    // The release has to cope with a family that is only partly allocated, freeing the nine arrays
    // that exist.
    dealloc_scrt_2dxy();
    EXPECT_FALSE(xy.num_start_int_pt.allocated());
    EXPECT_FALSE(xy.dl_end_int_cell.allocated());
}

// 3 x NA x Z x A doubles beyond any memory: an allocation failure, not a
// wrapped size.
TEST_F(ScrtRzWorkArrays, AbsurdAdjacentCellCountFailsAsAnAllocationError)
{
    std::string unit6;
    didevod::fortran::capture_standard_output(&unit6);
    // The request is 3 x 2,000,000,000 x 5 x 12 = 3.6e11 doubles, nearly 2.9e12 bytes. The first
    // product, 6e9, already exceeds 32 bits, so the size must be computed in a wider type.
    kinetics_settings().scrt_2drz_num_adjacent_rt_cells = 2'000'000'000;
    alloc_scrt_2drz();
    didevod::fortran::capture_standard_output(nullptr);
    EXPECT_EQ(engine_error_state.error_code, 9000);
    // This array is indexed by zone and direction only, so the huge count does not affect it; the
    // failure comes at the next array, the first with an extent for adjacent cells.
    EXPECT_TRUE(scrt_2drz_work().num_start_int_pt.allocated());
    EXPECT_FALSE(scrt_2drz_work().r_start_int_pt.allocated());
}

}  // namespace
