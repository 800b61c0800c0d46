// The per-ray records of the short-characteristics sweep.

#include "engine/radtrans/scrt_sweep_plan.h"

#include "engine/radtrans/angle_set_2d.h"
#include "engine/state/module_plasma.h"

namespace {

// The family's arrays of one side.
struct recorded_side {
    // Both members refer to the family's own arrays and copy nothing, so the struct is good only
    // while the family's arrays stay allocated.
    const engine_array<std::int32_t, 3>& cells;
    const engine_array<double, 3>& lengths;
};

recorded_side recorded(const scrt_work_arrays& f, scrt_side side)
{
    if (side == scrt_side::before) return {f.indices_start_int_cell, f.dl_start_int_cell};
    return {f.indices_end_int_cell, f.dl_end_int_cell};
}

// Counts capacity, not size, so the spare room that push_back leaves in the intermediate lists is
// included.
template <class T>
std::size_t bytes_of(const std::vector<T>& v)
{
    return v.capacity() * sizeof(T);
}

// The plan's num_zones, num_angles and num_interpol must be set beforehand, since num_rays(),
// slot() and the array sizes here depend on them. The side is emptied first, so a repeated build
// does not append to the old intermediate lists.
void build_side(const scrt_work_arrays& f, const scrt_member_rules& rules, scrt_side side, scrt_sweep_plan& plan)
{
    scrt_side_plan& s = side == scrt_side::before ? plan.before : plan.after;
    const recorded_side r = recorded(f, side);
    const auto rays = static_cast<std::size_t>(plan.num_rays());
    const auto interpol = static_cast<std::size_t>(plan.num_interpol);
    s = scrt_side_plan{};
    s.count.resize(rays);
    s.last_cell.resize(rays);
    // The extra entry lets a reader take the cells of slot s as intermediate_begin[s] up to, but
    // not including, intermediate_begin[s + 1], the last slot included.
    s.intermediate_begin.resize(rays + 1);
    s.upwind_direction.resize(rays * interpol);
    s.upwind_slot.resize(rays * interpol);
    s.upwind_weight.resize(rays * interpol);
    s.upwind_ratio.resize(rays * interpol);
    // Directions outside and zones inside visit the slots as 0, 1, 2 and so on. The intermediate
    // lists grow by push_back, so another loop order would break the begin offsets.
    for (std::int32_t a = 1; a <= plan.num_angles; ++a)
        for (std::int32_t z = 1; z <= plan.num_zones; ++z) {
            const std::size_t slot = plan.slot(z, a);
            // n must be at least 1, because cell n is read next even when it is the boundary
            // marker.
            const std::int32_t n = rules.side_length(f, side, z, a);
            s.count[slot] = n;
            s.last_cell[slot] = r.cells(n, z, a);
            s.intermediate_begin[slot] = static_cast<std::int32_t>(s.intermediate_cell.size());
            // With n = 3, cells 1 and 2 go to the intermediate lists and cell 3 stays in
            // last_cell; with n = 1 the slot's range is empty.
            for (std::int32_t j = 1; j < n; ++j) {
                s.intermediate_cell.push_back(r.cells(j, z, a));
                s.intermediate_length.push_back(r.lengths(j, z, a));
            }
            for (std::size_t j = 0; j < interpol; ++j) {
                const scrt_upwind_direction d = rules.upwind(f, side, static_cast<std::int32_t>(j) + 1, z, a);
                const std::size_t at = slot * interpol + j;
                s.upwind_direction[at] = d.direction;
                s.upwind_weight[at] = d.weight;
                s.upwind_ratio[at] = d.ratio;
                // The test comes before slot() because that function does its arithmetic in
                // unsigned numbers: a last cell of -1 would wrap to a huge index instead of
                // marking the boundary.
                const bool upwind_is_zone = s.last_cell[slot] >= 1 && s.last_cell[slot] <= plan.num_zones;
                // With Z = 3, last cell 2 and direction 4, the slot is (2 - 1) + 3 * 3 = 10.
                s.upwind_slot[at] =
                    upwind_is_zone ? static_cast<std::int32_t>(plan.slot(s.last_cell[slot], d.direction)) : -1;
            }
        }
    s.intermediate_begin[rays] = static_cast<std::int32_t>(s.intermediate_cell.size());
}

std::size_t side_bytes(const scrt_side_plan& s)
{
    return bytes_of(s.count) + bytes_of(s.last_cell) + bytes_of(s.intermediate_begin) +
           bytes_of(s.intermediate_cell) + bytes_of(s.intermediate_length) + bytes_of(s.upwind_direction) +
           bytes_of(s.upwind_slot) + bytes_of(s.upwind_weight) + bytes_of(s.upwind_ratio);
}

}  // namespace

std::int32_t scrt_recorded_side_length(const scrt_work_arrays& f, scrt_side side, std::int32_t mzon,
                                       std::int32_t iangle)
{
    return side == scrt_side::before ? f.num_start_int_pt(mzon, iangle) : f.num_end_int_pt(mzon, iangle);
}

namespace {

scrt_upwind_direction rz_upwind_rule(const scrt_work_arrays& f, scrt_side side, std::int32_t j, std::int32_t mzon,
                                     std::int32_t iangle)
{
    if (side == scrt_side::before)
        return {f.iangle_before(j, mzon, iangle), f.wt_iangle_before(j, mzon, iangle),
                f.dl_ratio_before_by_direction(j, mzon, iangle)};
    return {f.iangle_after(j, mzon, iangle), f.wt_iangle_after(j, mzon, iangle),
            f.dl_ratio_after_by_direction(j, mzon, iangle)};
}

}  // namespace

// j is ignored, so with I = 2 both entries would hold the same direction at weight 1; the rule
// fits families that keep num_angles_interpol at 1.
scrt_upwind_direction scrt_own_direction_rule(const scrt_work_arrays& f, scrt_side side, std::int32_t /*j*/,
                                              std::int32_t mzon, std::int32_t iangle)
{
    return {iangle, 1.0, side == scrt_side::before ? f.dl_ratio_before(mzon, iangle) : f.dl_ratio_after(mzon, iangle)};
}

// Must run before build_scrt_sweep_plan for a family using scrt_own_direction_rule, as that rule
// copies these ratios into the plan. The chords of all zones have to be known by then, since the
// divisor belongs to cell k and not to the ray's own zone.
void scrt_own_direction_ratios(scrt_work_arrays& f, scrt_side_length side_length)
{
    const std::int32_t num_angles = angle_set_2d().num_angles_rr_2d_grid;
    for (const scrt_side side : {scrt_side::before, scrt_side::after}) {
        const bool before = side == scrt_side::before;
        const engine_array<std::int32_t, 3>& cells = before ? f.indices_start_int_cell : f.indices_end_int_cell;
        const engine_array<double, 2>& beyond = before ? f.dl_beyond_start_int_cells : f.dl_beyond_end_int_cells;
        engine_array<double, 2>& ratio = before ? f.dl_ratio_before : f.dl_ratio_after;
        for (std::int32_t z = 1; z <= plasma_module().num_zones; ++z)
            for (std::int32_t a = 1; a <= num_angles; ++a) {
                const std::int32_t k = cells(side_length(f, side, z, a), z, a);
                // Handled before the chord lookup, because k is an index into intsected_cell_dl
                // and -1 names no zone.
                if (k == -1) {
                    ratio(z, a) = -1.0;
                    continue;
                }
                const double chord = f.intsected_cell_dl(k, a);
                // A path of 0.3 through a cell whose chord is 1.2 gives 0.25. The test on the
                // chord also keeps a zero chord out of the division.
                ratio(z, a) = chord > 0.0 ? beyond(z, a) / chord : 1.0;
            }
    }
}

// The extern declaration in the header gives this const object external linkage; without it the
// name would be local to this source.
const scrt_member_rules scrt_rz_rules = {scrt_recorded_side_length, rz_upwind_rule,
                                         scrt_continuation::recorded_cells, "<>"};

scrt_sweep_plan& scrt_2drz_plan()
{
    static scrt_sweep_plan plan;
    return plan;
}

scrt_sweep_plan& scrt_2dxy_plan()
{
    static scrt_sweep_plan plan;
    return plan;
}

scrt_sweep_plan& scrt_2dpi_plan()
{
    static scrt_sweep_plan plan;
    return plan;
}

// Starts from an empty plan, which also drops minus_order and plus_order, so the sweep orders have
// to be built again after each call.
void build_scrt_sweep_plan(const scrt_work_arrays& f, const scrt_member_rules& rules, scrt_sweep_plan& plan)
{
    const angle_set_2d_state& set = angle_set_2d();
    plan = scrt_sweep_plan{};
    plan.continuation = rules.continuation;
    plan.differs = rules.differs;
    plan.num_zones = plasma_module().num_zones;
    plan.num_angles = set.num_angles_rr_2d_grid;
    plan.num_interpol = f.num_angles_interpol;
    // num_rays() multiplies the two counts assigned just above, so this resize cannot move ahead
    // of them.
    plan.chord.resize(static_cast<std::size_t>(plan.num_rays()));
    for (std::int32_t a = 1; a <= plan.num_angles; ++a) {
        // Direction a lands at index a - 1, because the loop runs upward from 1 on an empty
        // vector.
        plan.angle_weight.push_back(set.ray_2d_angle_wt(a));
        for (std::int32_t z = 1; z <= plan.num_zones; ++z) plan.chord[plan.slot(z, a)] = f.intsected_cell_dl(z, a);
    }
    build_side(f, rules, scrt_side::before, plan);
    build_side(f, rules, scrt_side::after, plan);
}

std::size_t scrt_sweep_plan_bytes(const scrt_sweep_plan& plan)
{
    return bytes_of(plan.chord) + bytes_of(plan.angle_weight) + side_bytes(plan.before) + side_bytes(plan.after) +
           bytes_of(plan.minus_order) + bytes_of(plan.plus_order);
}
