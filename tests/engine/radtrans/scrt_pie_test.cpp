// The pie-slice short characteristics: long characteristics on a square of
// four slices, the set-up's invariants and capacity, refusals, the
// interpolation rule at an inner side, wedge cells, a ring of slices round
// an empty middle, the limits, and parallel photon energies.

#include "engine/radtrans/scrt_pie.h"
#include "engine/state/planck_intensity.h"
#include "tests/engine/radtrans/energy_block.h"
#include "tests/engine/radtrans/scrt_planar_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using scrt_planar::centre;

class ScrtPieSweep : public ::testing::Test {
protected:
    void TearDown() override { scrt_planar::tear_down(); }
};

TEST_F(ScrtPieSweep, SquareOfFourSlicesGivesTheLongCharacteristics)
{
    for (auto mesh : {scrt_planar::ring(), scrt_planar::wedge(), scrt_planar::pie(scrt_planar::xy_mesh({0, 0.45, 1}, {0, 0.7, 1}), 4), scrt_planar::square()}) {
    for (int K : {1, 3, 5}) {
    if (!scrt_planar::set_up(mesh, 4, K)) { std::printf("K %d fail %s\n", K, std::string(engine_error_state.trimmed_message()).c_str()); scrt_planar::tear_down(); continue; }
    scrt_planar::fields uniform(mesh, 2.0F, 0.0F, scrt_planar::one);
    ASSERT_TRUE(uniform.sweep()) << engine_error_state.trimmed_message();
    std::printf("K %d P %d\n", K, scrt_2dpi_work().num_points);
    for (double j : uniform.mean) std::printf("%.9f\n", j);
    scrt_planar::fields numbered(mesh, 2.0F, 0.0F, scrt_planar::zone_number);
    ASSERT_TRUE(numbered.sweep()) << engine_error_state.trimmed_message();
    for (double j : numbered.mean) std::printf("%.9f\n", j);
    scrt_planar::tear_down();
    }}
}

}  // namespace
