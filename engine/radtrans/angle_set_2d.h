#pragma once
// The discrete directions shared by every two-dimensional transfer (RZ 221,
// XY 211, pie slices 212), built from the S_N order of the run input
// (kinetics_settings().rad_trans_2d_angle_model: 2, 4, 6 or 8).
//
// Every direction has a non-negative second (y) cosine and stands for
// itself and its opposite, which the transfer sweeps together; the weights
// sum to 1, so a weighted sum of the mean of both senses is the average
// over the whole sphere.
//
// set_2d_radtrans_angles(): fills angle_set_2d() for the current geometry
//   code. A geometry other than 211, 212 or 221 or an order other than 2,
//   4, 6 or 8 raises code 1 "FATAL ERROR:  Bad value for <name>:" with the
//   value in an I8 field and "   [Exception thrown in -<routine>-]"; the
//   previous set is then released and nothing is allocated. Allocation
//   failures raise 9000 under the owner "allocate_2d_rad_trans_arrays".

#include "engine/state/engine_array.h"

#include <cstdint>
#include <span>
#include <string_view>

// One first-octant direction: cosines along x, y, z and its weight before
// normalisation (the octant weights of an order sum to pi / 2).
struct octant_direction {
    double mu, eta, xi, weight;
};

// The first-octant directions of an S_N order; empty for an order other
// than 2, 4, 6 or 8.
std::span<const octant_direction> octant_set(std::int32_t order);

struct angle_set_2d_state {
    std::int32_t num_angles_rr_2d_grid = 0;
    engine_array<double, 2> ray_2d_cos_angle{"ray_2d_cos_angle"};  // (3, angles): x, y, z
    engine_array<double, 1> ray_2d_angle_wt{"ray_2d_angle_wt"};    // (angles)
};

angle_set_2d_state& angle_set_2d();

void set_2d_radtrans_angles();

// Releases the angle set; the count becomes 0.
void release_2d_radtrans_angles();

// Raises code 1 "FATAL ERROR:  Bad value for <name>:  " + value (I8) +
// "   [Exception thrown in -routine-]", the refusal of the two-dimensional
// set-ups.
void raise_bad_2d_value(std::string_view name, std::int32_t value, std::string_view routine);
