// The three work-array families of the two-dimensional short
// characteristics, each described once by its ordered list of rows.

#include "engine/radtrans/scrt_work_arrays.h"

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_sweep_plan.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_plasma.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <variant>

namespace {

using S = scrt_work_arrays;
using array_member = std::variant<engine_array<std::int32_t, 1> S::*, engine_array<std::int32_t, 2> S::*,
                                  engine_array<std::int32_t, 3> S::*, engine_array<double, 2> S::*,
                                  engine_array<double, 3> S::*, engine_array<double, 4> S::*>;

// Extents by the counts they use; the last two are always (Z, A) but in R.
enum class shape { za, r, p_za, p1_za, i_za, xyz_p_za };

// The array is a pointer to member, so one table serves whichever family object it is applied to.
// The variant's alternative fixes element type and rank, while the shape is chosen separately: the
// two must agree by hand, as the compiler does not compare them.
struct work_row {
    std::string_view name;  // after the family's prefix
    array_member array;
    shape extents;
};

// The member pointer converts to the variant alternative of exactly its type, so an array of a
// type or rank that the variant does not list fails to compile.
constexpr work_row row(std::string_view name, array_member array, shape extents)
{
    return {name, array, extents};
}

// Keeps the order of both tables, which is the order of allocation and release. The result's
// length is part of its type, so a row added to a table must be matched in the declared sizes of
// that table and of the joined lists that use it.
template <std::size_t N, std::size_t M>
constexpr std::array<work_row, N + M> join(const std::array<work_row, N>& head, const std::array<work_row, M>& tail)
{
    std::array<work_row, N + M> rows{};
    std::copy(head.begin(), head.end(), rows.begin());
    std::copy(tail.begin(), tail.end(), rows.begin() + N);
    return rows;
}

// The two sides of a chord as RZ and XY record them.
const std::array<work_row, 11> recorded_sides = {
    row("num_start_int_pt", &S::num_start_int_pt, shape::za),
    row("r_start_int_pt", &S::r_start_int_pt, shape::xyz_p_za),
    row("indices_start_int_cell", &S::indices_start_int_cell, shape::p_za),
    row("dl_start_int_cell", &S::dl_start_int_cell, shape::p1_za),
    row("dl_beyond_start_int_cells", &S::dl_beyond_start_int_cells, shape::za),
    row("num_end_int_pt", &S::num_end_int_pt, shape::za),
    row("r_end_int_pt", &S::r_end_int_pt, shape::xyz_p_za),
    row("indices_end_int_cell", &S::indices_end_int_cell, shape::p_za),
    row("dl_end_int_cell", &S::dl_end_int_cell, shape::p1_za),
    row("dl_beyond_end_int_cells", &S::dl_beyond_end_int_cells, shape::za),
    row("intsected_cell_dl", &S::intsected_cell_dl, shape::za),
};

// The sweep orders, chord optics and intensities: every family.
const std::array<work_row, 15> sweep_arrays = {
    row("mzon_minus_index", &S::mzon_minus_index, shape::r),
    row("iangle_minus_index", &S::iangle_minus_index, shape::r),
    row("ray_index_minus", &S::ray_index_minus, shape::za),
    row("mzon_plus_index", &S::mzon_plus_index, shape::r),
    row("iangle_plus_index", &S::iangle_plus_index, shape::r),
    row("ray_index_plus", &S::ray_index_plus, shape::za),
    row("exm_half_tau", &S::exm_half_tau, shape::za),
    row("e0", &S::e0, shape::za),
    row("tau", &S::tau, shape::za),
    row("ximinus_after", &S::ximinus_after, shape::za),
    row("ximinus", &S::ximinus, shape::za),
    row("ximinus_before", &S::ximinus_before, shape::za),
    row("xiplus_before", &S::xiplus_before, shape::za),
    row("xiplus", &S::xiplus, shape::za),
    row("xiplus_after", &S::xiplus_after, shape::za),
};

// The ratio rows are named without the members' _by_direction ending, so they carry the same names
// as the rows of end_ratios. No family joins both tables, which keeps the array names within a
// family distinct.
const std::array<work_row, 6> rz_interpolation = {
    row("iangle_before", &S::iangle_before, shape::i_za),
    row("wt_iangle_before", &S::wt_iangle_before, shape::i_za),
    row("dl_ratio_before", &S::dl_ratio_before_by_direction, shape::i_za),
    row("iangle_after", &S::iangle_after, shape::i_za),
    row("wt_iangle_after", &S::wt_iangle_after, shape::i_za),
    row("dl_ratio_after", &S::dl_ratio_after_by_direction, shape::i_za),
};

// One ratio per ray and side, without the leading direction extent of the RZ rows.
const std::array<work_row, 2> end_ratios = {
    row("dl_ratio_before", &S::dl_ratio_before, shape::za),
    row("dl_ratio_after", &S::dl_ratio_after, shape::za),
};

// Pie slices record each side with its slices.
const std::array<work_row, 17> pie_sides = {
    row("num_start_short_rt_cells", &S::num_start_short_rt_cells, shape::za),
    row("num_start_int_pt_slice_1", &S::num_start_int_pt_slice_1, shape::za),
    row("num_start_int_pt_slice_n", &S::num_start_int_pt_slice_n, shape::za),
    row("r_start_int_pt", &S::r_start_int_pt, shape::xyz_p_za),
    row("indices_start_int_cell", &S::indices_start_int_cell, shape::p_za),
    row("indices_start_int_pieslice", &S::indices_start_int_pieslice, shape::p_za),
    row("dl_start_int_cell", &S::dl_start_int_cell, shape::p1_za),
    row("dl_beyond_start_int_cells", &S::dl_beyond_start_int_cells, shape::za),
    row("num_end_short_rt_cells", &S::num_end_short_rt_cells, shape::za),
    row("num_end_int_pt_slice_1", &S::num_end_int_pt_slice_1, shape::za),
    row("num_end_int_pt_slice_n", &S::num_end_int_pt_slice_n, shape::za),
    row("r_end_int_pt", &S::r_end_int_pt, shape::xyz_p_za),
    row("indices_end_int_cell", &S::indices_end_int_cell, shape::p_za),
    row("indices_end_int_pieslice", &S::indices_end_int_pieslice, shape::p_za),
    row("dl_end_int_cell", &S::dl_end_int_cell, shape::p1_za),
    row("dl_beyond_end_int_cells", &S::dl_beyond_end_int_cells, shape::za),
    row("intsected_cell_dl", &S::intsected_cell_dl, shape::za),
};

// 11 recorded sides + 6 interpolation rows + 15 sweep rows = 32.
const std::array<work_row, 32> rz_rows = join(join(recorded_sides, rz_interpolation), sweep_arrays);
// 11 + 2 + 15 = 28.
const std::array<work_row, 28> xy_rows = join(join(recorded_sides, end_ratios), sweep_arrays);
// 17 + 2 + 15 = 34.
const std::array<work_row, 34> pie_rows = join(join(pie_sides, end_ratios), sweep_arrays);

// The clamped extents of a shape, leading ones first; unused ones are 1.
std::array<std::int32_t, 4> extents_of(shape s, const scrt_work_arrays& family)
{
    // The clamps give each array at least one element along each extent, even when a count is
    // still zero.
    const std::int32_t z = std::max(plasma_module().num_zones, 1);
    const std::int32_t a = std::max(angle_set_2d().num_angles_rr_2d_grid, 1);
    const std::int32_t p = std::max(family.num_points, 1);
    switch (s) {
    case shape::za: return {z, a, 1, 1};
    // num_rays is read from the family and not computed from Z * A, so it must be set before the
    // family is allocated; left at 0 it gives index arrays of length 1.
    case shape::r: return {std::max(family.num_rays, 1), 1, 1, 1};
    case shape::p_za: return {p, z, a, 1};
    // One less than the points, because the last recorded cell's path is kept apart in dl_beyond.
    // P = 5 gives 4, and P = 1 gives 0, raised to 1.
    case shape::p1_za: return {std::max(family.num_points - 1, 1), z, a, 1};
    case shape::i_za: return {std::max(family.num_angles_interpol, 1), z, a, 1};
    case shape::xyz_p_za: return {3, p, z, a};
    }
    // Each enumerator returns inside the switch; this line gives the function a value on the
    // remaining path.
    return {1, 1, 1, 1};
}

// Visitor for std::visit with one overload per alternative of array_member. Each overload passes
// as many leading extents as its array has dimensions, and an alternative added without an
// overload does not compile. It holds the name by reference, so it must not outlive the string
// built by allocate_family.
struct allocate_row {
    scrt_work_arrays& family;
    const std::string& name;
    std::string_view owner;
    std::array<std::int32_t, 4> n;

    void operator()(engine_array<std::int32_t, 1> S::*m) const { allocate_i4_1d(family.*m, name, owner, n[0], 0); }
    void operator()(engine_array<std::int32_t, 2> S::*m) const
    {
        allocate_i4_2d(family.*m, name, owner, n[0], n[1], 0);
    }
    void operator()(engine_array<std::int32_t, 3> S::*m) const
    {
        allocate_i4_3d(family.*m, name, owner, n[0], n[1], n[2], 0);
    }
    void operator()(engine_array<double, 2> S::*m) const { allocate_r8_2d(family.*m, name, owner, n[0], n[1], 0.0); }
    void operator()(engine_array<double, 3> S::*m) const
    {
        allocate_r8_3d(family.*m, name, owner, n[0], n[1], n[2], 0.0);
    }
    void operator()(engine_array<double, 4> S::*m) const
    {
        allocate_r8_4d(family.*m, name, owner, n[0], n[1], n[2], n[3], 0.0);
    }
};

// The family's counts must be final on entry, since the extents are worked out from them row by
// row.
void allocate_family(scrt_work_arrays& family, std::span<const work_row> rows, std::string_view owner)
{
    for (const work_row& r : rows) {
        const std::string name = std::string(family.prefix) + std::string(r.name);
        std::visit(allocate_row{family, name, owner, extents_of(r.extents, family)}, r.array);
        // Checked after each row, so the first failure stops the loop and the later arrays are not
        // requested. Nothing is rolled back here; release_family can be run on the partly
        // allocated family.
        if (engine_error_state.error_flag) return;
    }
}

// Needs no extents, so it works even if zone, angle or point counts have changed since the
// allocation.
void release_family(scrt_work_arrays& family, std::span<const work_row> rows)
{
    for (const work_row& r : rows)
        std::visit([&family](auto member) { (family.*member).release(); }, r.array);
}

}  // namespace

// The family is created on the first call and the same object is returned from then on, so callers
// share its arrays and counts. The prefix is stored as a view, which is valid because it points to
// a string literal.
scrt_work_arrays& scrt_2drz_work()
{
    static scrt_work_arrays family("scrt_2drz_");
    return family;
}

scrt_work_arrays& scrt_2dxy_work()
{
    static scrt_work_arrays family("scrt_2dxy_");
    return family;
}

scrt_work_arrays& scrt_2dpi_work()
{
    static scrt_work_arrays family("scrt_2dpi_");
    return family;
}

// num_points is set first because extents_of reads it for the point and cell arrays. num_rays and
// num_angles_interpol are not set here and are used as the family holds them. __func__ passes this
// routine's name as owner, so renaming the routine changes the owner too.
void alloc_scrt_2drz()
{
    scrt_2drz_work().num_points = kinetics_settings().scrt_2drz_num_adjacent_rt_cells;
    allocate_family(scrt_2drz_work(), rz_rows, __func__);
}

void alloc_scrt_2dxy()
{
    scrt_2dxy_work().num_points = kinetics_settings().scrt_2dxy_num_adjacent_rt_cells;
    allocate_family(scrt_2dxy_work(), xy_rows, __func__);
}

// Unlike the RZ and XY routines this one copies no point count. The set-up must have stored
// num_points in the family already; at its initial 0 the extents would leave room for one point
// per side.
void alloc_scrt_2dpi()
{
    allocate_family(scrt_2dpi_work(), pie_rows, __func__);
}

// The plan holds copies of the family's geometry and would not notice the release, so it is reset
// together with the arrays. The family's own counts, such as num_rays, keep their values.
void dealloc_scrt_2drz()
{
    release_family(scrt_2drz_work(), rz_rows);
    scrt_2drz_plan() = scrt_sweep_plan{};
}

void dealloc_scrt_2dxy()
{
    release_family(scrt_2dxy_work(), xy_rows);
    scrt_2dxy_plan() = scrt_sweep_plan{};
}

// Resetting the plan also discards its sweep orders, so a later set-up has to build both again.
void dealloc_scrt_2dpi()
{
    release_family(scrt_2dpi_work(), pie_rows);
    scrt_2dpi_plan() = scrt_sweep_plan{};
}
