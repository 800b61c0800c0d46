// The zone opacities of the example step on the photon-energy grid its
// own step built, with the example library's cross sections: the table of
// cross sections per grid against their direct evaluation, and the sums
// over the whole grid against those at each energy alone.

#include "engine/kinetics/zone_populations.h"
#include "engine/opacity/opacity_totals.h"
#include "engine/opacity/photoiz_xsec.h"
#include "engine/opacity/photoiz_xsec_grid.h"
#include "engine/opacity/zone_opacities.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/active_counts.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "tests/examples/example_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class ExampleXsecGrid : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string reason;
        step_ran_ = didevod::test::run_example_step("exodus_1d.spw", reason);
        reason_ = reason;
    }
    void SetUp() override
    {
        ASSERT_TRUE(step_ran_) << reason_;
        engine_error_state = engine_error_record{};
    }

    static std::vector<double> grid()
    {
        const double* e = &photon_grid_module().photen(1);
        return {e, e + num_photon_energies};
    }

    static bool step_ran_;
    static std::string reason_;
};
bool ExampleXsecGrid::step_ran_ = false;
std::string ExampleXsecGrid::reason_;

// Transitions drawn at random from the bound-free ones of the model (all
// of them when there are fewer), each over the whole grid: equal to the
// last bit.
TEST_F(ExampleXsecGrid, TabulatedCrossSectionsAreTheDirectOnesOverTheWholeGrid)
{
    const std::vector<double> e = grid();
    ASSERT_GT(e.size(), 500U);
    const std::shared_ptr<const photoiz_xsec_grid> table =
        photoiz_xsec_grid_of(e.data(), static_cast<std::int32_t>(e.size()));
    std::vector<std::int32_t> edges;
    for (std::int32_t t = 1; t <= active_num_trans(); ++t) {
        const std::int32_t type = atrans_module().ittype(t);
        if (type >= 6 && type <= 10) edges.push_back(t);
        else EXPECT_EQ(table->row(t), nullptr) << t;
    }
    ASSERT_GT(edges.size(), 10U);
    std::mt19937 random(81);
    std::shuffle(edges.begin(), edges.end(), random);
    edges.resize(std::min<std::size_t>(edges.size(), 40));
    for (const std::int32_t t : edges) {
        const double* row = table->row(t);
        ASSERT_NE(row, nullptr) << t;
        for (std::size_t i = 0; i < e.size(); ++i)
            ASSERT_EQ(row[i], calc_photoiz_xsec(e[i], t)) << "transition " << t << " at " << e[i] << " eV";
    }
    EXPECT_FALSE(engine_error_state.error_flag);
}

// Every zone of the mesh with its own populations.
TEST_F(ExampleXsecGrid, ZoneSumsOverTheGridAreThoseOfEachEnergyAlone)
{
    const std::vector<double> e = grid();
    const auto n = static_cast<std::int32_t>(e.size());
    std::vector<double> opacity(e.size()), emissivity(e.size()), scattering(e.size());
    std::vector<double> populations(static_cast<std::size_t>(std::max(active_num_levels(), 1)));
    for (std::int32_t zone = 1; zone <= plasma_module().num_zones; ++zone) {
        SCOPED_TRACE(zone);
        double ne = 0.0;
        calc_pops_n_elec_dens(zone, ne, populations.data());
        calc_zone_opacities(zone, n, e.data(), populations.data(), photon_mesh_results().spec_grid_min_mgo_group,
                            photon_mesh_results().spec_grid_max_mgo_group, opacity.data(), emissivity.data(),
                            scattering.data(), nullptr, nullptr, nullptr);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        const zone_opacity_scalars& s = current_zone_opacity_scalars();
        std::int32_t differing = 0;
        for (std::int32_t i = 1; i <= n; ++i) {
            const auto j = static_cast<std::size_t>(i - 1);
            double kappa = 0.0, eta = 0.0, sigma = 0.0;
            opacs(i, e[j], populations.data(), zone, s.te, s.ti, s.ne, nullptr, kappa, eta, sigma, nullptr, nullptr,
                  nullptr);
            if (opacity[j] != std::max(kappa, 1.0e-99) || emissivity[j] != std::max(eta, 1.0e-99) ||
                scattering[j] != std::max(sigma, 1.0e-99))
                ++differing;
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
