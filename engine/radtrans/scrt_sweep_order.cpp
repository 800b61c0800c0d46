// The sweep orders of the short characteristics.

#include "engine/radtrans/scrt_sweep_order.h"

#include "engine/radtrans/transfer_messages.h"
#include "engine/state/engine_error.h"

#include <string>

namespace {

constexpr double not_available = -2.0;
constexpr double available = -1.0;

// One propagation sense: its markers, its incoming side and its outputs.
struct sense {
    std::string_view name;  // "(-)" or "(+)"
    engine_array<double, 2>& entering;
    engine_array<double, 2>& centre;
    engine_array<double, 2>& leaving;
    const scrt_side_plan& incoming;
    engine_array<std::int32_t, 1>& mzon_index;
    engine_array<std::int32_t, 1>& iangle_index;
    engine_array<std::int32_t, 2>& ray_index;
    std::vector<std::int32_t>& order;
};

// Whether the first `ne` upwind rays of the slot have their places.
bool upwind_rays_placed(const sense& s, const scrt_sweep_plan& plan, std::size_t slot, std::int32_t ne)
{
    if (s.incoming.last_cell[slot] == -1) return true;
    const auto interpol = static_cast<std::size_t>(plan.num_interpol);
    for (std::size_t j = 0; j < static_cast<std::size_t>(ne); ++j) {
        const std::int32_t upwind = s.incoming.upwind_slot[slot * interpol + j];
        if (upwind < 0 || s.leaving.data()[upwind] == not_available) return false;
    }
    return true;
}

// One pass over all rays; true when a ray was placed or marked.
bool order_pass(sense& s, const scrt_sweep_plan& plan, std::int32_t ne, std::int32_t& ray_index)
{
    bool changed = false;
    for (std::int32_t mzon = 1; mzon <= plan.num_zones; ++mzon)
        for (std::int32_t iangle = 1; iangle <= plan.num_angles; ++iangle) {
            if (s.centre(mzon, iangle) == available) continue;
            const std::size_t slot = plan.slot(mzon, iangle);
            if (s.entering(mzon, iangle) != not_available) {
                ++ray_index;
                s.centre(mzon, iangle) = available;
                s.leaving(mzon, iangle) = available;
                s.mzon_index(ray_index) = mzon;
                s.iangle_index(ray_index) = iangle;
                s.ray_index(mzon, iangle) = ray_index;
                s.order.push_back(static_cast<std::int32_t>(slot));
                changed = true;
            } else if (upwind_rays_placed(s, plan, slot, ne)) {
                s.entering(mzon, iangle) = available;
                changed = true;
            }
        }
    return changed;
}

void order_sense(sense s, const scrt_work_arrays& family, const scrt_sweep_plan& plan)
{
    const std::string routine = std::string(family.prefix) + "get_rt_index_order";
    const std::string prefix = "in " + std::string(s.name) + " direction: ";
    const std::int32_t num_rays = plan.num_rays();
    s.order.clear();
    std::int32_t ray_index = 0;
    std::int32_t ne = plan.num_interpol;
    for (std::int32_t loop_counter = 1;; ++loop_counter) {
        if (loop_counter > 2 * num_rays)
            return raise_consistency_error(routine,
                                           prefix + "loop_counter > 2 * " + std::string(family.prefix) + "num_rays");
        if (order_pass(s, plan, ne, ray_index)) continue;
        if (ray_index >= num_rays || ne < 2) break;
        --ne;
    }
    if (ray_index != num_rays)
        raise_consistency_error(routine, prefix + "ray_index " + std::string(plan.differs) + " " +
                                             std::string(family.prefix) + "num_rays");
}

}  // namespace

void scrt_vacuum_boundary(const scrt_sweep_plan& plan, double* ximinus_after, double* xiplus_before)
{
    const bool any_length = plan.continuation == scrt_continuation::pie_slices;
    auto at_vacuum = [any_length](const scrt_side_plan& side, std::size_t slot) {
        return side.last_cell[slot] == -1 && (any_length || side.count[slot] == 1);
    };
    const auto rays = static_cast<std::size_t>(plan.num_rays());
    for (std::size_t slot = 0; slot < rays; ++slot)
        if (at_vacuum(plan.after, slot)) ximinus_after[slot] = 0.0;
    for (std::size_t slot = 0; slot < rays; ++slot)
        if (at_vacuum(plan.before, slot)) xiplus_before[slot] = 0.0;
}

void build_scrt_sweep_orders(scrt_work_arrays& f, scrt_sweep_plan& plan)
{
    order_sense({"(-)", f.ximinus_after, f.ximinus, f.ximinus_before, plan.after, f.mzon_minus_index,
                 f.iangle_minus_index, f.ray_index_minus, plan.minus_order},
                f, plan);
    if (engine_error_state.error_flag) return;
    order_sense({"(+)", f.xiplus_before, f.xiplus, f.xiplus_after, plan.before, f.mzon_plus_index,
                 f.iangle_plus_index, f.ray_index_plus, plan.plus_order},
                f, plan);
}

void scrt_init_xi(scrt_work_arrays& f)
{
    for (engine_array<double, 2>* xi :
         {&f.ximinus_after, &f.ximinus, &f.ximinus_before, &f.xiplus_before, &f.xiplus, &f.xiplus_after})
        xi->fill(not_available);
}

void scrt_set_boundary_xi(scrt_work_arrays& f, const scrt_sweep_plan& plan)
{
    scrt_vacuum_boundary(plan, f.ximinus_after.data(), f.xiplus_before.data());
}

void scrt_2drz_init_xi()
{
    scrt_init_xi(scrt_2drz_work());
}

void scrt_2drz_set_boundary_xi()
{
    scrt_set_boundary_xi(scrt_2drz_work(), scrt_2drz_plan());
}

void scrt_2drz_get_rt_index_order()
{
    build_scrt_sweep_orders(scrt_2drz_work(), scrt_2drz_plan());
}
