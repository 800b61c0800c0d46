#pragma once
// Hand-set short-characteristics work arrays, for the tests of one incoming
// value that need no mesh: the geometry's arrays are allocated and the test
// fills in the chord lists it needs; and the intensities a sweep stored.

#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/short_characteristics.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_plasma.h"

#include <cstdint>
#include <vector>

namespace scrt_hand_set {

// What differs between the geometries: the setting of the number of
// adjacent cells, the work arrays and their allocation and release.
struct geometry {
    std::int32_t kinetics_settings_type::*adjacent_cells;
    scrt_work_arrays& (*work)();
    void (*allocate)();
    void (*release)();
};

inline geometry rz()
{
    return {&kinetics_settings_type::scrt_2drz_num_adjacent_rt_cells, scrt_2drz_work, alloc_scrt_2drz,
            dealloc_scrt_2drz};
}

inline geometry xy()
{
    return {&kinetics_settings_type::scrt_2dxy_num_adjacent_rt_cells, scrt_2dxy_work, alloc_scrt_2dxy,
            dealloc_scrt_2dxy};
}

// Every side of zones 1..zones, directions 1..angles records only the
// chord's end on the grid boundary.
inline void record_boundary_sides(scrt_work_arrays& f, std::int32_t zones, std::int32_t angles)
{
    for (std::int32_t z = 1; z <= zones; ++z)
        for (std::int32_t a = 1; a <= angles; ++a) {
            f.num_start_int_pt(z, a) = 1;
            f.num_end_int_pt(z, a) = 1;
            f.indices_start_int_cell(1, z, a) = -1;
            f.indices_end_int_cell(1, z, a) = -1;
        }
}

// Two zones and two directions of weight 0.5, direction 1 along the first
// coordinate and direction 2 along the second; the geometry's arrays hold
// four rays with lists of `adjacent_cells` cells, every side on the boundary.
inline scrt_work_arrays& set_up_two_zones(const geometry& g, std::int32_t adjacent_cells)
{
    angle_set_2d_state& set = angle_set_2d();
    allocate_r8_2d(set.ray_2d_cos_angle, "ray_2d_cos_angle", "test", 3, 2, 0.0);
    allocate_r8_1d(set.ray_2d_angle_wt, "ray_2d_angle_wt", "test", 2, 0.5);
    set.num_angles_rr_2d_grid = 2;
    set.ray_2d_cos_angle(1, 1) = 1.0;
    set.ray_2d_cos_angle(2, 2) = 1.0;
    plasma_module().num_zones = 2;
    kinetics_settings().*g.adjacent_cells = adjacent_cells;
    scrt_work_arrays& f = g.work();
    f.num_rays = 4;
    g.allocate();
    record_boundary_sides(f, 2, 2);
    return f;
}

// Releases what set_up_two_zones made and puts the settings it changed back.
inline void tear_down(const geometry& g)
{
    g.release();
    release_2d_radtrans_angles();
    plasma_module().num_zones = 0;
    kinetics_settings().*g.adjacent_cells = kinetics_settings_type{}.*g.adjacent_cells;
    engine_error_state = engine_error_record{};
}

// Every intensity stored in a family's work arrays, after a sweep.
inline std::vector<double> stored_intensities(const scrt_work_arrays& f)
{
    std::vector<double> all;
    for (const engine_array<double, 2>* xi :
         {&f.ximinus_after, &f.ximinus, &f.ximinus_before, &f.xiplus_before, &f.xiplus, &f.xiplus_after})
        all.insert(all.end(), xi->data(), xi->data() + xi->size());
    return all;
}

}  // namespace scrt_hand_set
