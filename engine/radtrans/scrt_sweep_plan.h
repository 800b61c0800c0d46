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
// The geometry supplies its rules (scrt_member_rules):
// - side_length: the count n of a side, whose cells 1..n-1 lie between the
//   chord and the last cell n (-1 at the grid boundary);
// - upwind: the upwind directions of one ray and side;
// - continuation: how the last cell's values are continued to the chord end
//   (recorded_cells: RZ and XY; pie_slices, see scrt_continuation);
// - differs: the inequality its messages write ("<>" or "/=").
// scrt_rz_rules takes the interpolated directions of the RZ family
// (scrt_interpolation_directions.h); the XY and pie-slice rules take the
// ray's own direction (scrt_xy.h, scrt_pie.h).
//
// build_scrt_sweep_plan(family, rules, plan): fills the plan from the
//   family (its counts, cells, lengths, chords and the angle weights). The
//   cells must have passed the range checks of the set-up. The sweep orders
//   are added by the order pass (scrt_sweep_order.h).
// scrt_sweep_plan_bytes(plan): the memory the plan holds.

#include "engine/radtrans/scrt_work_arrays.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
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

// recorded_cells: the last cell's leaving value, or, where that cell's chord
//   is thin (tau < 1) and the ray clips it (ratio < 0.04), the value that
//   far along its chord; a ratio not above 0 is a fault, raised once the
//   value is finished. Only a side whose chord end is on the boundary
//   starts from the vacuum value when the orders are built.
// pie_slices: interpolated along the last cell's chord when it is thin or
//   clipped, never past the cell's leaving value (ratio capped at 1); a
//   negative ratio is a fault. Every side that ends at the boundary
//   integrates from the vacuum value and needs no other ray.
enum class scrt_continuation { recorded_cells, pie_slices };

struct scrt_sweep_plan {
    scrt_continuation continuation = scrt_continuation::recorded_cells;
    std::string_view differs = "<>";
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
using scrt_side_length = std::int32_t (*)(const scrt_work_arrays& family, scrt_side side, std::int32_t mzon,
                                          std::int32_t iangle);

struct scrt_member_rules {
    scrt_side_length side_length;
    scrt_upwind_rule upwind;
    scrt_continuation continuation;
    std::string_view differs;
};

// The recorded count of a side of the RZ and XY families.
std::int32_t scrt_recorded_side_length(const scrt_work_arrays& family, scrt_side side, std::int32_t mzon,
                                       std::int32_t iangle);

extern const scrt_member_rules scrt_rz_rules;

// The XY and pie-slice upwind rule: the ray's own direction, weight 1, the
// side's ratio dl_ratio_before / dl_ratio_after (Z, A).
scrt_upwind_direction scrt_own_direction_rule(const scrt_work_arrays& family, scrt_side side, std::int32_t j,
                                              std::int32_t mzon, std::int32_t iangle);
// The ratios of that rule, for every ray (zones outer, directions inner),
// start sides first: the path through the side's last cell k divided by
// k's own chord in the same direction; -1.0 when the side ends at the
// boundary (k = -1), and 1.0, the leaving value, when k's chord is not
// above 0.
void scrt_own_direction_ratios(scrt_work_arrays& family, scrt_side_length side_length);

// The sweep records of each family, built by its set-up and cleared with
// its work arrays.
scrt_sweep_plan& scrt_2drz_plan();
scrt_sweep_plan& scrt_2dxy_plan();
scrt_sweep_plan& scrt_2dpi_plan();

void build_scrt_sweep_plan(const scrt_work_arrays& family, const scrt_member_rules& rules, scrt_sweep_plan& plan);
std::size_t scrt_sweep_plan_bytes(const scrt_sweep_plan& plan);
