// The per-energy sweep of the short characteristics and its RZ entry
// points.

#include "engine/radtrans/scrt_sweep.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_sweep_order.h"
#include "engine/radtrans/transfer_messages.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace {

// Half depths up to this (a single-precision constant) take the series.
constexpr double small_depth = static_cast<double>(1.0e-7F);
// A thin upwind cell (chord depth below 1) that the ray clips by less than
// this share of its chord passes on little more than what enters it.
constexpr double thin_cell_depth = 1.0;
constexpr double max_dl_ratio_interp = 0.04;
// No radiation enters the grid from outside.
constexpr double vacuum_intensity = 0.0;
constexpr double not_computed = -1.0;

// One sense: its incoming side, the intensities entering and leaving each
// chord, and the centre values.
struct sense_arrays {
    const scrt_side_plan& incoming;
    double* entering;
    double* centre;
    double* leaving;
    bool plus;
};

sense_arrays minus_sense(const scrt_sweep_plan& plan, const scrt_sweep_views& v)
{
    return {plan.after, v.ximinus_after, v.ximinus, v.ximinus_before, false};
}

sense_arrays plus_sense(const scrt_sweep_plan& plan, const scrt_sweep_views& v)
{
    return {plan.before, v.xiplus_before, v.xiplus, v.xiplus_after, true};
}

// The zone's data, zones from 1.
struct zone_data {
    const double* source;
    const float* kappa;
    const float* sigma;

    double extinction(std::int32_t zone) const
    {
        const auto i = static_cast<std::size_t>(zone - 1);
        return static_cast<double>(kappa[i] + sigma[i]);
    }
    double source_of(std::int32_t zone) const { return source[static_cast<std::size_t>(zone - 1)]; }
};

// exp(-depth) and 1 - exp(-depth); false (with the fault) when the
// exponent is out of the guarded exponential's range.
bool attenuation(double depth, double& transmitted, double& emitted, scrt_sweep_result& result)
{
    if (!(-depth < exp_overflow_argument)) {
        result.fault = scrt_sweep_fault::exponent_out_of_range;
        result.exponent = -depth;
        return false;
    }
    transmitted = guarded_exp(-depth);
    emitted = depth <= small_depth ? depth * (1.0 - depth / 2.0) : 1.0 - transmitted;
    return true;
}

bool fail(scrt_sweep_result& result, scrt_sweep_fault fault)
{
    result.fault = fault;
    return false;
}

// The value a ray of cell k leaves in direction j, or its share along the
// cell's chord.
double upwind_value(const scrt_sweep_plan& plan, const sense_arrays& s, const double* tau, std::size_t upwind,
                    double ratio)
{
    const double leaving = s.leaving[upwind];
    const double entering = s.entering[upwind];
    const bool thin = tau[upwind] < thin_cell_depth;
    const bool clipped = ratio < max_dl_ratio_interp;
    if (plan.continuation == scrt_continuation::pie_slices) {
        // A ray through the wide part of a wedge cell has a ratio above 1;
        // the value then stays the one leaving the cell.
        if (thin || clipped) return entering + (leaving - entering) * std::min(ratio, 1.0);
        return leaving;
    }
    if (thin && clipped) return entering + (leaving - entering) * ratio;
    return leaving;
}

// A ratio the member refuses: not above 0 (finished first) in RZ and XY,
// below 0 (at once) in pie slices. False when the value must stop at once.
bool ratio_accepted(const scrt_sweep_plan& plan, double ratio, scrt_sweep_result& result)
{
    if (plan.continuation == scrt_continuation::pie_slices) return ratio >= 0.0 || fail(result, scrt_sweep_fault::ratio_not_positive);
    if (ratio <= 0.0) result.fault = scrt_sweep_fault::ratio_not_positive;
    return true;
}

// The start value at the last recorded cell; false on a fault that stops
// at once.
bool start_value(const scrt_sweep_plan& plan, const sense_arrays& s, const double* tau, std::size_t slot,
                 double& value, scrt_sweep_result& result)
{
    const std::int32_t k = s.incoming.last_cell[slot];
    if (k == -1) {
        value = s.incoming.count[slot] == 1 ? s.entering[slot] : vacuum_intensity;
        return value >= 0.0 || fail(result, scrt_sweep_fault::boundary_negative);
    }
    if (k < 1 || k > plan.num_zones) return fail(result, scrt_sweep_fault::upwind_not_a_cell);
    const auto interpol = static_cast<std::size_t>(plan.num_interpol);
    const std::size_t first = slot * interpol;
    if (s.leaving[s.incoming.upwind_slot[first]] < 0.0) return fail(result, scrt_sweep_fault::upwind_not_computed);
    double weighted = 0.0;
    double weights = 0.0;
    for (std::size_t j = first; j < first + interpol; ++j) {
        const double ratio = s.incoming.upwind_ratio[j];
        if (!ratio_accepted(plan, ratio, result)) return false;
        const auto upwind = static_cast<std::size_t>(s.incoming.upwind_slot[j]);
        if (s.leaving[upwind] < 0.0) continue;
        weighted += s.incoming.upwind_weight[j] * upwind_value(plan, s, tau, upwind, ratio);
        weights += s.incoming.upwind_weight[j];
    }
    value = weighted / weights;
    return true;
}

// The incoming value of one ray in one sense; false on a fault.
bool incoming_value(const scrt_sweep_plan& plan, const sense_arrays& s, const zone_data& zones, const double* tau,
                    std::size_t slot, double& value, scrt_sweep_result& result)
{
    double intensity = 0.0;
    if (!start_value(plan, s, tau, slot, intensity, result)) return false;
    const std::int32_t begin = s.incoming.intermediate_begin[slot];
    for (std::int32_t i = s.incoming.intermediate_begin[slot + 1] - 1; i >= begin; --i) {
        const auto at = static_cast<std::size_t>(i);
        const std::int32_t cell = s.incoming.intermediate_cell[at];
        double transmitted = 0.0;
        double emitted = 0.0;
        if (!attenuation(zones.extinction(cell) * s.incoming.intermediate_length[at], transmitted, emitted, result))
            return false;
        intensity = intensity * transmitted + zones.source_of(cell) * emitted;
    }
    if (intensity < 0.0) return fail(result, scrt_sweep_fault::incoming_negative);
    if (result.fault != scrt_sweep_fault::none) return false;
    assert(std::isfinite(intensity));
    value = intensity;
    return true;
}

bool chord_optics(const scrt_sweep_plan& plan, const zone_data& zones, const scrt_sweep_views& v,
                  scrt_sweep_result& result)
{
    for (std::int32_t iangle = 1; iangle <= plan.num_angles; ++iangle)
        for (std::int32_t mzon = 1; mzon <= plan.num_zones; ++mzon) {
            const std::size_t slot = plan.slot(mzon, iangle);
            const double half_depth = plan.chord[slot] * 0.5 * zones.extinction(mzon);
            if (!attenuation(half_depth, v.exm_half_tau[slot], v.e0[slot], result)) return false;
            v.tau[slot] = 2.0 * half_depth;
        }
    return true;
}

bool sweep_sense(const scrt_sweep_plan& plan, const sense_arrays& s, const std::vector<std::int32_t>& order,
                 const zone_data& zones, const scrt_sweep_views& v, scrt_sweep_result& result)
{
    result.plus_sense = s.plus;
    for (const std::int32_t r : order) {
        const auto slot = static_cast<std::size_t>(r);
        double intensity = 0.0;
        if (!incoming_value(plan, s, zones, v.tau, slot, intensity, result)) return false;
        const double emitted = zones.source_of(plan.zone_of(slot)) * v.e0[slot];
        s.entering[slot] = intensity;
        s.centre[slot] = intensity * v.exm_half_tau[slot] + emitted;
        s.leaving[slot] = s.centre[slot] * v.exm_half_tau[slot] + emitted;
    }
    return true;
}

std::string_view pie_fault_detail(scrt_sweep_fault fault, bool plus)
{
    switch (fault) {
    case scrt_sweep_fault::boundary_negative:
    case scrt_sweep_fault::upwind_not_computed:
        return plus ? "at short-rt boundary: xiplus_before_aux < 0" : "at short-rt boundary: ximinus_after_aux < 0";
    case scrt_sweep_fault::upwind_not_a_cell: return plus ? "mzon_before out of range" : "mzon_after out of range";
    case scrt_sweep_fault::ratio_not_positive:
        return plus ? "at short-rt boundary: dl_ratio_before < 0" : "at short-rt boundary: dl_ratio_after < 0";
    case scrt_sweep_fault::incoming_negative: return plus ? "xiplus_before < 0" : "ximinus_after < 0";
    case scrt_sweep_fault::none:
    case scrt_sweep_fault::exponent_out_of_range: break;
    }
    return {};
}

std::string_view fault_detail(scrt_sweep_fault fault, bool plus)
{
    switch (fault) {
    case scrt_sweep_fault::boundary_negative:
        return plus ? "at boundary: xiplus_before_aux < 0" : "at boundary: ximinus_after_aux < 0";
    case scrt_sweep_fault::upwind_not_a_cell:
        return plus ? "mzon_before < 1 .and. mzon_before <> -1" : "mzon_after < 1 .and. mzon_after <> -1";
    case scrt_sweep_fault::upwind_not_computed: return plus ? "xiplus_before_aux < 0" : "ximinus_after_aux < 0";
    case scrt_sweep_fault::ratio_not_positive: return plus ? "dl_ratio_before <= 0" : "dl_ratio_after <= 0";
    case scrt_sweep_fault::incoming_negative: return plus ? "xiplus_before < 0" : "ximinus_after < 0";
    case scrt_sweep_fault::none:
    case scrt_sweep_fault::exponent_out_of_range: break;
    }
    return {};
}

// The family's arrays as the kernel's views.
scrt_sweep_views family_views(scrt_work_arrays& f)
{
    return {f.exm_half_tau.data(),  f.e0.data(),     f.tau.data(),           f.ximinus_after.data(), f.ximinus.data(),
            f.ximinus_before.data(), f.xiplus_before.data(), f.xiplus.data(), f.xiplus_after.data()};
}

// Whether the member's plan was built for the current zones and directions
// and the family's arrays still hold them.
bool rays_set_up(const scrt_sweep_member& m)
{
    const scrt_sweep_plan& plan = m.plan;
    return plan.num_zones == plasma_module().num_zones && plan.num_angles == angle_set_2d().num_angles_rr_2d_grid &&
           plan.num_rays() > 0 && static_cast<std::int32_t>(plan.minus_order.size()) == plan.num_rays() &&
           static_cast<std::int32_t>(plan.plus_order.size()) == plan.num_rays() &&
           m.family.ximinus.size() == plan.num_rays();
}

}  // namespace

scrt_sweep_views scrt_sweep_scratch::views(const scrt_sweep_plan& plan)
{
    const auto rays = static_cast<std::size_t>(plan.num_rays());
    storage.resize(9 * rays);
    double* p = storage.data();
    return {p, p + rays, p + 2 * rays, p + 3 * rays, p + 4 * rays, p + 5 * rays, p + 6 * rays, p + 7 * rays,
            p + 8 * rays};
}

scrt_sweep_result scrt_sweep_energy(const scrt_sweep_plan& plan, const double* source, const float* kappa,
                                    const float* sigma, double* mean_intensity, const scrt_sweep_views& v)
{
    const auto zones_count = static_cast<std::size_t>(plan.num_zones);
    const auto rays = static_cast<std::size_t>(plan.num_rays());
    std::fill(mean_intensity, mean_intensity + zones_count, 0.0);
    for (double* xi : {v.ximinus_after, v.ximinus, v.ximinus_before, v.xiplus_before, v.xiplus, v.xiplus_after})
        std::fill(xi, xi + rays, not_computed);
    scrt_vacuum_boundary(plan, v.ximinus_after, v.xiplus_before);
    const zone_data zones{source, kappa, sigma};
    scrt_sweep_result result;
    if (!chord_optics(plan, zones, v, result)) return result;
    if (!sweep_sense(plan, minus_sense(plan, v), plan.minus_order, zones, v, result)) return result;
    if (!sweep_sense(plan, plus_sense(plan, v), plan.plus_order, zones, v, result)) return result;
    // Each zone sums its directions in increasing order, visited in the
    // arrays' own order.
    for (std::int32_t iangle = 1; iangle <= plan.num_angles; ++iangle) {
        const double weight = plan.angle_weight[static_cast<std::size_t>(iangle - 1)];
        for (std::int32_t mzon = 1; mzon <= plan.num_zones; ++mzon) {
            const std::size_t slot = plan.slot(mzon, iangle);
            mean_intensity[mzon - 1] += 0.5 * (v.ximinus[slot] + v.xiplus[slot]) * weight;
        }
    }
    return result;
}

void raise_scrt_sweep_fault(const scrt_sweep_plan& plan, std::string_view prefix, const scrt_sweep_result& result)
{
    if (result.fault == scrt_sweep_fault::exponent_out_of_range) {
        guarded_exp(result.exponent);
        return;
    }
    const std::string routine =
        std::string(prefix) + (result.plus_sense ? "get_xiplus_before" : "get_ximinus_after");
    const bool pie = plan.continuation == scrt_continuation::pie_slices;
    raise_consistency_error(routine, pie ? pie_fault_detail(result.fault, result.plus_sense)
                                         : fault_detail(result.fault, result.plus_sense));
}

void scrt_member_ang_averaged(const scrt_sweep_member& m, const double* source, const float* kappa,
                              const float* sigma, double* mean_intensity)
{
    start_stop_timer(m.timer, 0);
    const std::int32_t geometry = hydro_input_settings().grid.geometry_type;
    if (geometry != m.geometry) return raise_bad_2d_value("geometry_type", geometry, m.routine);
    if (plasma_module().num_zones != photon_grid_module().num_rad_trans_zones)
        return raise_consistency_error(m.routine,
                                       "num_zones " + std::string(m.differs) + " num_rad_trans_zones");
    if (!rays_set_up(m)) return raise_consistency_error(m.routine, "rays not set up");
    const scrt_sweep_result result =
        scrt_sweep_energy(m.plan, source, kappa, sigma, mean_intensity, family_views(m.family));
    if (!result) return raise_scrt_sweep_fault(m.plan, m.family.prefix, result);
    start_stop_timer(m.timer, 1);
}

void scrt_member_incoming(const scrt_sweep_member& m, const float* kappa, const float* sigma, const double* source,
                          std::int32_t mzon, std::int32_t iangle, double& value, bool plus)
{
    const scrt_sweep_views v = family_views(m.family);
    const sense_arrays s = plus ? plus_sense(m.plan, v) : minus_sense(m.plan, v);
    scrt_sweep_result result;
    result.plus_sense = plus;
    if (!incoming_value(m.plan, s, {source, kappa, sigma}, v.tau, m.plan.slot(mzon, iangle), value, result))
        raise_scrt_sweep_fault(m.plan, m.family.prefix, result);
}

namespace {

scrt_sweep_member rz_member()
{
    return {"scrt_2drz_ang_averaged", 221, 58, scrt_2drz_work(), scrt_2drz_plan(), "<>"};
}

}  // namespace

void scrt_2drz_ang_averaged(const double* source, const float* kappa, const float* sigma, double* mean_intensity)
{
    scrt_member_ang_averaged(rz_member(), source, kappa, sigma, mean_intensity);
}

void scrt_2drz_get_ximinus_after(const float* kappa, const float* sigma, const double* source, std::int32_t mzon,
                                 std::int32_t iangle, double& value)
{
    scrt_member_incoming(rz_member(), kappa, sigma, source, mzon, iangle, value, false);
}

void scrt_2drz_get_xiplus_before(const float* kappa, const float* sigma, const double* source, std::int32_t mzon,
                                 std::int32_t iangle, double& value)
{
    scrt_member_incoming(rz_member(), kappa, sigma, source, mzon, iangle, value, true);
}
