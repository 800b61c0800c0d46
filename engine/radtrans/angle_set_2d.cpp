// The level-symmetric S_N directions of the first octant with this system's
// weights (only their ratios matter), mirrored in x and z.

#include "engine/radtrans/angle_set_2d.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <array>
#include <string>

namespace {

// Turns a first-octant table into the normalised direction set shared through angle_set_2d(). The
// set-up releases the old set, checks the geometry code and the order, allocates, then writes four
// sign copies of each table row and divides the weights by their sum. The count is written last,
// so a set-up that stops early leaves it at 0. A row must be a unit vector, because its cosines
// are used as they stand, while its weight may have any common scale.
constexpr octant_direction order2[] = {
    {0.5773503184, 0.5773503184, 0.5773503184, 1.570796251},
};
constexpr octant_direction order4[] = {
    {0.2958759069, 0.2958759069, 0.9082483053, 0.5235986710},
    {0.2958759069, 0.9082483053, 0.2958759069, 0.5235986710},
    {0.9082483053, 0.2958759069, 0.2958759069, 0.5235986710},
};
constexpr octant_direction order6[] = {
    {0.1838669926, 0.1838669926, 0.9656013250, 0.1609517038},
    {0.1838669926, 0.6950513721, 0.6950513721, 0.3626469076},
    {0.1838669926, 0.9656013250, 0.1838669926, 0.1609517038},
    {0.6950513721, 0.1838669926, 0.6950513721, 0.3626469076},
    {0.6950513721, 0.6950513721, 0.1838669926, 0.3626469076},
    {0.9656013250, 0.1838669926, 0.1838669926, 0.1609517038},
};
constexpr octant_direction order8[] = {
    {0.1422555000, 0.1422555000, 0.9795542955, 0.1712359041},
    {0.1422555000, 0.5773503184, 0.8040087223, 0.09922839701},
    {0.1422555000, 0.8040087223, 0.5773503184, 0.09922839701},
    {0.1422555000, 0.9795542955, 0.1422555000, 0.1712359041},
    {0.5773503184, 0.1422555000, 0.8040087223, 0.09922839701},
    {0.5773503184, 0.5773503184, 0.5773503184, 0.4617179036},
    {0.5773503184, 0.8040087223, 0.1422555000, 0.09922839701},
    {0.8040087223, 0.1422555000, 0.5773503184, 0.09922839701},
    {0.8040087223, 0.5773503184, 0.1422555000, 0.09922839701},
    {0.9795542955, 0.1422555000, 0.1422555000, 0.1712359041},
};

bool is_2d_geometry(std::int32_t geometry)
{
    return geometry == 211 || geometry == 212 || geometry == 221;
}

// Signs of the x and z cosines of the four copies of one octant direction.
constexpr std::array<std::array<double, 2>, 4> mirror_signs = {{{1.0, 1.0}, {-1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}}};

}  // namespace

// The empty span is what set_2d_radtrans_angles tests to refuse an order. The others view constant
// tables, so they stay valid for the whole run.
std::span<const octant_direction> octant_set(std::int32_t order)
{
    switch (order) {
    case 2: return order2;
    case 4: return order4;
    case 6: return order6;
    case 8: return order8;
    default: return {};
    }
}

angle_set_2d_state& angle_set_2d()
{
    static angle_set_2d_state state;
    return state;
}

void release_2d_radtrans_angles()
{
    angle_set_2d_state& set = angle_set_2d();
    set.ray_2d_cos_angle.release();
    set.ray_2d_angle_wt.release();
    set.num_angles_rr_2d_grid = 0;
}

void raise_bad_2d_value(std::string_view name, std::int32_t value, std::string_view routine)
{
    static const didevod::fortran::Format message_format("(A,I8,A)");
    std::string message;
    didevod::fortran::write_formatted(message, message_format,
                                      {"FATAL ERROR:  Bad value for <" + std::string(name) + ">:  ", value,
                                       "   [Exception thrown in -" + std::string(routine) + "-]"});
    raise_engine_error(engine_error_code_phase, message);
}

void set_2d_radtrans_angles()
{
    // Released before the checks, so a refused geometry or order leaves an empty set and not the
    // directions of an earlier run.
    release_2d_radtrans_angles();
    const std::int32_t geometry = hydro_input_settings().grid.geometry_type;
    if (!is_2d_geometry(geometry)) {
        raise_bad_2d_value("geometry_type", geometry, __func__);
        return;
    }
    const std::int32_t order = kinetics_settings().rad_trans_2d_angle_model;
    const std::span<const octant_direction> octant = octant_set(order);
    if (octant.empty()) {
        raise_bad_2d_value("rad_trans_2d_angle_model", order, __func__);
        return;
    }
    // The tables have 1, 3, 6 and 10 rows, giving 4, 12, 24 or 40 directions.
    const auto num_angles = static_cast<std::int32_t>(4 * octant.size());
    angle_set_2d_state& set = angle_set_2d();
    allocate_r8_2d(set.ray_2d_cos_angle, "ray_2d_cos_angle", "allocate_2d_rad_trans_arrays", 3, num_angles, 0.0);
    if (engine_error_state.error_flag) return;
    allocate_r8_1d(set.ray_2d_angle_wt, "ray_2d_angle_wt", "allocate_2d_rad_trans_arrays", num_angles, 0.0);
    if (engine_error_state.error_flag) {
        // The cosines were already allocated when the weights failed; releasing both avoids a
        // half-built set.
        release_2d_radtrans_angles();
        return;
    }
    double weight_sum = 0.0;
    std::int32_t angle = 0;
    for (const octant_direction& direction : octant) {
        // Copies of one row are adjacent: row r, counted from 1, fills angles 4r - 3 to 4r, so the
        // second row of order 4 has angles 5 to 8. The signs run (+,+), (-,+), (+,-), (-,-) in x
        // and z.
        for (const auto& signs : mirror_signs) {
            ++angle;
            set.ray_2d_cos_angle(1, angle) = signs[0] * direction.mu;
            // Not mirrored, which keeps the y cosine positive in every direction.
            set.ray_2d_cos_angle(2, angle) = direction.eta;
            set.ray_2d_cos_angle(3, angle) = signs[1] * direction.xi;
            set.ray_2d_angle_wt(angle) = direction.weight;
            weight_sum += direction.weight;
        }
    }
    // The sum includes the four copies. For order 2 it is 4 * 1.5708 = 6.2832 and each weight
    // becomes 0.25; for order 4 the twelve equal weights become 1/12.
    for (double& weight : set.ray_2d_angle_wt)
        weight /= weight_sum;
    set.num_angles_rr_2d_grid = num_angles;
}
