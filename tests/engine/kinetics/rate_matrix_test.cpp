// The rate-equation matrix: conservation, signs, the rates it holds and the
// level window of a zone.

#include "engine/kinetics/rate_matrix.h"
#include "tests/engine/kinetics/cr_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace cr_test;

// Four stages of a lithium-like toy: ground and one excited level in each
// of the first three stages, the bare nucleus last.
kinetics_fixture::atomic_model toy_lithium()
{
    kinetics_fixture::atomic_model m;
    m.izgas = {3};
    m.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                {.gas = 1, .stage = 1, .statwt = 6.0, .energy = 1.85},
                {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 5.39},
                {.gas = 1, .stage = 2, .statwt = 3.0, .energy = 64.39},
                {.gas = 1, .stage = 3, .statwt = 2.0, .energy = 81.03},
                {.gas = 1, .stage = 3, .statwt = 6.0, .energy = 172.8},
                {.gas = 1, .stage = 4, .statwt = 1.0, .energy = 203.48}};
    m.transitions = {{.type = 1, .upper = 2, .lower = 1, .etrans = 1.85},
                     {.type = 6, .upper = 3, .lower = 1, .etrans = 5.39},
                     {.type = 6, .upper = 3, .lower = 2, .etrans = 3.54},
                     {.type = 1, .upper = 4, .lower = 3, .etrans = 59.0},
                     {.type = 6, .upper = 5, .lower = 3, .etrans = 75.64},
                     {.type = 6, .upper = 5, .lower = 4, .etrans = 16.64},
                     {.type = 1, .upper = 6, .lower = 5, .etrans = 91.77},
                     {.type = 6, .upper = 7, .lower = 5, .etrans = 122.45},
                     {.type = 6, .upper = 7, .lower = 6, .etrans = 30.68}};
    return m;
}

// Every rate array of every transition filled with distinct positive
// values spanning many decades.
void fill_rates()
{
    module_rate_coefs& r = rate_coefs_module();
    const std::int32_t transitions = static_cast<std::int32_t>(r.collup.extent(1));
    double v = 1.0;
    auto next = [&v]() { return v = std::fmod(v * 7.31 + 0.37, 97.0) * 1e-3 + 1e-12; };
    for (std::int32_t it = 1; it <= transitions; ++it) {
        r.collup(it) = next() * 1e-8;
        r.colldn(it) = next() * 1e-9;
        r.radrec(it) = next() * 1e-12;
        r.dielrc(it) = next() * 1e-12;
        r.elcapt(it) = next() * 1e-14;
        r.autoiz(it) = next() * 1e10;
        r.sponem(it) = next() * 1e9;
        r.rad_up(it) = next() * 1e5;
        r.rad_dn(it) = next() * 1e4;
        r.rcc_diag(it) = std::fmod(next() * 13.0, 1.0);
        atdata_module().spn2ph(it) = static_cast<float>(next() * 1e6);
    }
}

class KineticsMatrix : public CrTest {
protected:
    void build(std::int32_t gas, double ne)
    {
        allocate_rate_eqn_arrays();
        std::int32_t lte_flag = 1;
        set_rate_eqn_matrix_coefs(1, gas, nullptr, ne, 1.0, 1e18, nullptr, stage_sums, lte_flag);
        EXPECT_EQ(lte_flag, 0);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    }
    engine_array<double, 2> stage_sums{"stage_sums"};
};

TEST_F(KineticsMatrix, ColumnsConserveParticlesAndSignsHold)
{
    for (const std::int32_t photo : {0, 1}) {
        for (const double ne : {1e12, 1e21, 1e24}) {
            SCOPED_TRACE(testing::Message() << "photo " << photo << " ne " << ne);
            load(kinetics_fixture::combined(kinetics_fixture::hydrogen_three_levels(), toy_lithium()), {});
            one_zone(1e18, 10.0F, {0.5, 0.5});
            run_switches().photoexcitation_model = photo;
            run_switches().photoionization_model = photo;
            fill_rates();
            atomic_module().ocprob(6) = 0.3;
            set_zone_level_ranges(1);
            for (std::int32_t gas = 1; gas <= 2; ++gas) {
                build(gas, ne);
                const one_based_table<double> m = req_coef();
                const std::int32_t n = atomic_module().nlevzn(gas);
                double largest = 0.0;
                for (std::int32_t i = 1; i <= n; ++i)
                    for (std::int32_t j = 1; j <= n; ++j) largest = std::max(largest, std::abs(m(i, j)));
                ASSERT_GT(largest, 0.0);
                for (std::int32_t j = 1; j <= n + 1; ++j) {
                    double column = 0.0;
                    for (std::int32_t i = 1; i <= n; ++i) {
                        column += m(i, j);
                        if (i == j) EXPECT_LE(m(i, j), 0.0);
                        else EXPECT_GE(m(i, j), 0.0) << i << "," << j;
                    }
                    EXPECT_LE(std::abs(column), 1e-12 * largest) << "column " << j;
                }
            }
        }
    }
}

TEST_F(KineticsMatrix, EntriesAreTheRatesOfEachProcess)
{
    load(kinetics_fixture::hydrogen_three_levels(), {});
    one_zone(1e18, 10.0F, {1.0});
    fill_rates();
    set_zone_level_ranges(1);
    const double ne = 3e19;
    build(1, ne);
    const module_rate_coefs& r = rate_coefs_module();
    const one_based_table<double> m = req_coef();
    const double spn2ph = atdata_module().spn2ph(1);
    // 1s <-> n=2 (transition 1), 1s <-> ion (2), n=2 <-> ion (3).
    EXPECT_DOUBLE_EQ(m(2, 1), ne * r.collup(1) + r.rad_up(1));
    EXPECT_DOUBLE_EQ(m(1, 2), ne * r.colldn(1) + r.sponem(1) + spn2ph + r.rad_dn(1));
    for (const auto& [it, low] : {std::pair{2, 1}, std::pair{3, 2}}) {
        EXPECT_DOUBLE_EQ(m(3, low), ne * r.collup(it) + r.rad_up(it) + r.autoiz(it)) << it;
        EXPECT_DOUBLE_EQ(m(low, 3),
                         ne * ne * r.colldn(it) + ne * (r.radrec(it) + r.dielrc(it) + r.elcapt(it) + r.rad_dn(it)))
            << it;
    }
    EXPECT_EQ(m(1, 4), 0.0);  // the right-hand side
}

TEST_F(KineticsMatrix, ReabsorbedFractionActsOnlyWithAPhotoModel)
{
    load(kinetics_fixture::hydrogen_three_levels(), {});
    one_zone(1e18, 10.0F, {1.0});
    fill_rates();
    set_zone_level_ranges(1);
    auto entries = [&]() {
        build(1, 1e20);
        std::vector<double> out;
        for (std::int32_t j = 1; j <= 3; ++j)
            for (std::int32_t i = 1; i <= 3; ++i) out.push_back(req_coef()(i, j));
        return out;
    };
    rate_coefs_module().rcc_diag(1) = 0.0;
    const std::vector<double> thin = entries();
    rate_coefs_module().rcc_diag(1) = 0.75;
    EXPECT_EQ(entries(), thin);
    run_switches().photoexcitation_model = 1;
    const std::vector<double> thick = entries();
    // Three quarters of the 2 -> 1 decay is reabsorbed.
    EXPECT_NEAR(thin[3] - thick[3], 0.75 * rate_coefs_module().sponem(1), 1e-9 * thin[3]);
    EXPECT_NEAR(thick[4] - thin[4], 0.75 * rate_coefs_module().sponem(1), 1e-9 * thin[3]);
}

TEST_F(KineticsMatrix, LevelWithoutOccupationProbabilityReceivesNothing)
{
    load(kinetics_fixture::hydrogen_three_levels(), {});
    one_zone(1e18, 10.0F, {1.0});
    fill_rates();
    atomic_module().ocprob(2) = 0.0;
    set_zone_level_ranges(1);
    build(1, 1e20);
    EXPECT_EQ(req_coef()(2, 1), 0.0);
    EXPECT_EQ(req_coef()(2, 3), 0.0);
    EXPECT_LT(req_coef()(2, 2), 0.0);
}

TEST_F(KineticsMatrix, WindowKeepsTheStagesThatMatterAtTheTemperature)
{
    struct Case {
        float te;
        bool time_dependent;
        std::int32_t first, last;
    };
    // Ionisation energies 5.39, 75.64, 122.45 eV.
    const Case cases[] = {{1.0F, false, 1, 5},   {10.0F, false, 1, 7}, {100.0F, false, 3, 7},
                          {1000.0F, false, 5, 7}, {1.0F, true, 1, 7},   {1000.0F, true, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.te << (c.time_dependent ? " tdep" : ""));
        load(toy_lithium(), {});
        one_zone(1e18, c.te, {1.0});
        run_switches().tdep_populations = c.time_dependent;
        set_zone_level_ranges(1);
        EXPECT_EQ(atomic_module().lminzn(1), c.first);
        EXPECT_EQ(atomic_module().lmaxzn(1), c.last);
        EXPECT_EQ(atomic_module().nlevzn(1), c.last - c.first + 1);
    }
}

TEST_F(KineticsMatrix, TransitionIndexOutsideTheModelIsRefused)
{
    load(kinetics_fixture::hydrogen_three_levels(), {});
    one_zone(1e18, 10.0F, {1.0});
    const std::vector<int> last_upper(3, 3);
    InitTransitionTrackers(TRANSITION_TABLE_POP, 3, last_upper);
    set_transition_index(2, 1, 1);
    set_transition_index(3, 1, 99);
    set_zone_level_ranges(1);
    allocate_rate_eqn_arrays();
    std::int32_t flag = 0;
    set_rate_eqn_matrix_coefs(1, 1, nullptr, 1e20, 1.0, 1e18, nullptr, stage_sums, flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
}

TEST_F(KineticsMatrix, StorageIsSizedByTheLargestGas)
{
    load(kinetics_fixture::combined(kinetics_fixture::hydrogen_three_levels(), toy_lithium()), {});
    allocate_rate_eqn_arrays();
    EXPECT_EQ(req_coef_rows(), 8);
    EXPECT_EQ(req_coef_bytes(), 8U * 8U * sizeof(double));
}

TEST_F(KineticsMatrix, CouplingParameterOfAHydrogenPlasma)
{
    load(kinetics_fixture::hydrogen_three_levels(), {});
    one_zone(1e22, 2.0F, {1.0});
    const double n = plasma_module().material_density(1, 1) * 6.022e23;
    double gamma = 0.0;
    calc_coupling_parameter(1, 0.25 * n, gamma);
    EXPECT_NEAR(gamma, 0.75 * 0.75 * std::cbrt(n / static_cast<double>(7.993e19F)) / 2.0, 1e-12 * gamma);
}

}  // namespace
