// The angle-set checks of the RZ short characteristics.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/scrt_angle_checks.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Runs the check of the short-characteristics angle set over a list of good and spoilt inputs.
// Each case builds a real angle set for its order, may overwrite one direction, sets the number of
// interpolated directions and then compares the error record with the expected outcome. No mesh is
// needed, only the geometry type, and the shared state is put back at the end.
struct AngleCheckCase {
    const char* name;
    std::int32_t order;
    std::int32_t interpolated;
    std::int32_t changed_angle;  // 0: none
    std::array<double, 3> direction;
    std::string detail;  // empty: passes
};

TEST(ScrtRzAngleChecks, AngleSetsTheShortCharacteristicsCannotUseAreRefused)
{
    // Makes (tilt, -1.0e-12, tilt) a unit vector to within rounding, so that only the sign of y
    // can be refused.
    const double tilt = std::sqrt(0.5);
    // The upper limit depends on the order: order 4 has 12 angles and allows 3 directions, while
    // order 2 has 4 angles, and 3 exceeds 4/2. The last two lengths bracket the tolerance, as an
    // excess of 0.00005 passes and 0.0002 does not.
    const AngleCheckCase cases[] = {
        {"order 4, one direction", 4, 1, 0, {}, ""},
        {"order 4, three directions", 4, 3, 0, {}, ""},
        {"no interpolation", 4, 0, 0, {}, "scrt_2drz_num_angles_interpol < 1 .or. scrt_2drz_num_angles_interpol > 3"},
        {"four directions", 4, 4, 0, {}, "scrt_2drz_num_angles_interpol < 1 .or. scrt_2drz_num_angles_interpol > 3"},
        {"three of four", 2, 3, 0, {}, "scrt_2drz_num_angles_interpol > num_angles_rr_2d_grid/2"},
        {"below the half-space", 4, 1, 5, {tilt, -1.0e-12, tilt},
         "negative value for y-component of radtrans angle-direction"},
        {"length 1.00005", 4, 1, 7, {0.0, 1.00005, 0.0}, ""},
        {"length 1.0002", 4, 1, 7, {0.0, 1.0002, 0.0}, "radtrans angle-direction not normalized to one"},
    };
    hydro_input_settings().grid.geometry_type = 221;
    for (const AngleCheckCase& c : cases) {
        engine_error_state = engine_error_record{};
        kinetics_settings().rad_trans_2d_angle_model = c.order;
        // Rebuilding the set for each case also wipes out the direction overwritten by the case
        // before.
        set_2d_radtrans_angles();
        ASSERT_FALSE(engine_error_state.error_flag);
        if (c.changed_angle > 0)
            for (std::int32_t i = 1; i <= 3; ++i)
                angle_set_2d().ray_2d_cos_angle(i, c.changed_angle) = c.direction[static_cast<std::size_t>(i - 1)];
        scrt_2drz_work().num_angles_interpol = c.interpolated;
        scrt_2drz_cchk_radtrans_angles();
        const std::string expected =
            c.detail.empty() ? "" : "Exception thrown in -scrt_2drz_cchk_radtrans_angles-: " + c.detail;
        EXPECT_EQ(engine_error_state.trimmed_message(), expected) << c.name;
        EXPECT_EQ(engine_error_state.error_code, c.detail.empty() ? 0 : 9999) << c.name;
    }
    scrt_2drz_work().num_angles_interpol = 1;
    release_2d_radtrans_angles();
    engine_error_state = engine_error_record{};
}

}  // namespace
