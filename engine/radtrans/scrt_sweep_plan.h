#pragma once
// What the short-characteristics sweep of a two-dimensional family needs
// at every photon energy, gathered once per set-up from the family's
// recorded sides (scrt_ray_intersections.h) and upwind directions, so that
// the sweep itself does no searching.
//
// Rays are addressed by their slot, (mzon - 1) + Z * (iangle - 1) from 0,
// the offset of (mzon, iangle) in the family's (Z, A) arrays; zones stay
// 1-based. Each ray has two incoming sides: `before` (the plus intensity
// entering at the upwind chord end) and `after` (the minus intensity
// entering at the downwind end). A side keeps its last recorded cell (-1 at
// the grid boundary), the intermediate cells between it and the chord with
// their path lengths (nearest the chord first), and per upwind direction j
// = 1..I the slot of the last cell's ray in that direction, its weight and
// its path-length ratio.
//
// The geometry decides the upwind directions: scrt_upwind_rule reads them
// for one ray and side. scrt_rz_upwind_rule takes the interpolated
// directions of the RZ family (scrt_interpolation_directions.h).
//
// build_scrt_sweep_plan(family, rule, plan): fills the plan from the family
//   (its counts, cells, lengths, chords and the angle weights). The cells
//   must have passed the range checks of the set-up. The sweep orders are
//   added by the order pass (scrt_sweep_order.h).
// scrt_sweep_plan_bytes(plan): the memory the plan holds.

#include "engine/radtrans/scrt_work_arrays.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct scrt_side_plan {
    std::vector<std::int32_t> count;               // recorded cells n, per slot
    std::vector<std::int32_t> last_cell;           // cell n, -1 at the boundary, per slot
    std::vector<std::int32_t> intermediate_begin;  // per slot, and one past the last
    std::vector<std::int32_t> intermediate_cell;   // cells 1..n-1 of each slot
    std::vector<double> intermediate_length;
    std::vector<std::int32_t> upwind_direction;    // I per slot
    std::vector<std::int32_t> upwind_slot;         // I per slot; -1 at the boundary
    std::vector<double> upwind_weight;             // I per slot
    std::vector<double> upwind_ratio;              // I per slot
};

struct scrt_sweep_plan {
    std::int32_t num_zones = 0;
    std::int32_t num_angles = 0;
    std::int32_t num_interpol = 1;
    std::vector<double> chord;         // per slot
    std::vector<double> angle_weight;  // per direction, from 0
    scrt_side_plan before, after;
    std::vector<std::int32_t> minus_order, plus_order;  // slots in sweep order

    std::int32_t num_rays() const { return num_zones * num_angles; }
    std::size_t slot(std::int32_t mzon, std::int32_t iangle) const
    {
        return static_cast<std::size_t>(mzon - 1) +
               static_cast<std::size_t>(num_zones) * static_cast<std::size_t>(iangle - 1);
    }
    std::int32_t zone_of(std::size_t slot) const { return static_cast<std::int32_t>(slot % num_zones) + 1; }
    std::int32_t angle_of(std::size_t slot) const { return static_cast<std::int32_t>(slot / num_zones) + 1; }
};

enum class scrt_side { before, after };

// The upwind direction j of one ray's side: grid direction, weight, ratio.
struct scrt_upwind_direction {
    std::int32_t direction;
    double weight;
    double ratio;
};
using scrt_upwind_rule = scrt_upwind_direction (*)(const scrt_work_arrays& family, scrt_side side, std::int32_t j,
                                                   std::int32_t mzon, std::int32_t iangle);

scrt_upwind_direction scrt_rz_upwind_rule(const scrt_work_arrays& family, scrt_side side, std::int32_t j,
                                          std::int32_t mzon, std::int32_t iangle);

// The sweep records of the RZ family, built by its set-up and cleared with
// its work arrays.
scrt_sweep_plan& scrt_2drz_plan();

void build_scrt_sweep_plan(const scrt_work_arrays& family, scrt_upwind_rule rule, scrt_sweep_plan& plan);
std::size_t scrt_sweep_plan_bytes(const scrt_sweep_plan& plan);
