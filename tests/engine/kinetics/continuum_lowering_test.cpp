// Continuum lowering: Stewart-Pyatt limits, occupation probabilities and the
// per-transition values derived from them.

#include "engine/kinetics/continuum_lowering.h"
#include "engine/kinetics/ion_stage_populations.h"
#include "engine/kinetics/lte_populations.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "kinetics_test_support.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace kf = kinetics_fixture;

namespace {

// Owns the stage table that the occupation tests pass by reference, so it outlives the call that
// uses it.
class ContinuumLowering : public KineticsTest {
protected:
    // S(s, g) with the given stage fractions of gas 1.
    const engine_array<double, 2>& stage_table(std::initializer_list<double> gas1)
    {
        // The species count comes from the loaded model, so a model must be loaded before this is
        // called. Filling with zero makes the stages left out of the list empty, and each call
        // replaces the table handed out before.
        allocate_r8_2d(stages, "stages", "test", max_ion_stages, atomic_module().num_atomic_species, 0.0);
        std::int32_t stage = 1;
        for (double v : gas1) stages(stage++, 1) = v;
        return stages;
    }
    engine_array<double, 2> stages;
};

TEST_F(ContinuumLowering, StewartPyattMatchesReferenceValues)
{
    // Here x is the Debye length over the ion-sphere radius: 1.6623 / 1.3357 = 1.2445. Dividing
    // each result by its reference value makes the tolerance relative.
    const stewart_pyatt_values v = stewart_pyatt(1e23, 1e23, 100.0);
    EXPECT_NEAR(v.ion_sphere_radius / 1.3357e-8, 1.0, 1e-4);
    EXPECT_NEAR(v.debye_length / 1.6623e-8, 1.0, 1e-4);
    EXPECT_NEAR(v.x / 1.2445, 1.0, 1e-4);
    EXPECT_NEAR(v.lowering_per_charge / 8.0473, 1.0, 1e-4);
    struct Case {
        double n_i, ne, te, cl;
    };
    // The first case checks the scaling. Densities 1000 times lower and a temperature 10 times
    // lower stretch both lengths by 10, so x stays at 1.2445 and the lowering is a tenth of
    // 8.0473.
    for (const Case c : {Case{1e20, 1e20, 10.0, 0.80473}, Case{1e24, 1e25, 1000.0, 31.374},
                         Case{1e18, 1e18, 1000.0, 0.0086627}}) {
        SCOPED_TRACE(c.n_i);
        EXPECT_NEAR(stewart_pyatt(c.n_i, c.ne, c.te).lowering_per_charge / c.cl, 1.0, 1e-4);
    }
}

TEST_F(ContinuumLowering, StewartPyattTendsToIonSphereAndDebyeLimits)
{
    // Debye length far below the ion sphere: the ion-sphere limit 2.16e-7/a.
    const stewart_pyatt_values dense = stewart_pyatt(1e25, 1e25, 1e-4);
    EXPECT_LT(dense.x, 1e-3);
    EXPECT_NEAR(dense.lowering_per_charge * dense.ion_sphere_radius / 2.16e-7, 1.0, 1e-5);
    // x limited to 100: (1+x^3)^(2/3) - x^2 -> 2/(3x), i.e. 1.44e-9/a.
    const stewart_pyatt_values dilute = stewart_pyatt(1e10, 1e10, 1e4);
    // Without the limit x would be about 1800 at this density and temperature.
    EXPECT_EQ(dilute.x, 100.0);
    EXPECT_NEAR(dilute.lowering_per_charge * dilute.ion_sphere_radius / 1.44e-9, 1.0, 1e-3);
}

TEST_F(ContinuumLowering, LoweringOfEachStageIsCappedByItsIonisationEnergy)
{
    kf::load_atomic_model(kf::toy_helium());
    struct Case {
        double n_i, te;
    };
    // Only the last case reaches the caps. There the lowering per charge is above 54.4 eV, so
    // level 3 is held at 24.6 and level 4 at 79.0 - 24.6 = 54.4. In the other two it stays below 8
    // eV and the uncapped values are compared.
    for (const Case c : {Case{1e20, 10.0}, Case{1e22, 30.0}, Case{1e25, 100.0}}) {
        SCOPED_TRACE(c.n_i);
        const double cl = stewart_pyatt(c.n_i, 1.5 * c.n_i, c.te).lowering_per_charge;
        ioniz_pot_lowering_model_B(c.n_i, 1.5 * c.n_i, c.te);
        // Levels 1 and 2 belong to the lowest stage, which has no stage beneath it whose
        // ionisation energy could be lowered. Level 3 takes the lowering once and level 4 twice.
        EXPECT_EQ(atomic_module().declow(1), 0.0);
        EXPECT_EQ(atomic_module().declow(2), 0.0);
        EXPECT_DOUBLE_EQ(atomic_module().declow(3), std::min(cl, 24.6));
        EXPECT_DOUBLE_EQ(atomic_module().declow(4), std::min(2.0 * cl, 79.0 - 24.6));
    }
}

TEST_F(ContinuumLowering, NoChargedPerturbersLeaveEveryLevelWhole)
{
    kf::atomic_model he = kf::toy_helium();
    for (kf::level& l : he.levels) l.enbind = 0.05;  // n* = 3.2 and more: strongly perturbed when Ne > 1
    kf::load_atomic_model(he);
    const std::vector<double> f = {1.0};
    // Half the ions carry one charge, which gives 0.5 free electrons per cm^3. Below one, even
    // these weakly bound levels must come out at exactly 1.
    occ_prob_model_B(1.0, f.data(), stage_table({0.5, 0.5, 0.0}));  // Ne = 0.5 cm^-3
    for (std::int32_t l = 1; l <= 4; ++l) EXPECT_EQ(atomic_module().ocprob(l), 1.0) << l;

    // The same levels now meet 1e22 * (0.5 * 1 + 0.5 * 2) = 1.5e22 free electrons per cm^3.
    occ_prob_model_B(1e22, f.data(), stage_table({0.0, 0.5, 0.5}));
    EXPECT_LT(atomic_module().ocprob(2), 0.5);  // an excited level dissolves
    EXPECT_GE(atomic_module().ocprob(1), 0.5);  // a ground keeps at least one half
    EXPECT_GE(atomic_module().ocprob(3), 0.5);
}

TEST_F(ContinuumLowering, PressureIonisedStageScalesTheLowerGroundsByPowersOfTenth)
{
    kf::atomic_model li;
    li.izgas = {3};
    // Level 3, the ground of stage 3, is given a huge radius. The stage table below puts every ion
    // in the neutral stage, so there are no free electrons and the size of the level is what
    // destroys it.
    li.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                 {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 5.4},
                 {.gas = 1, .stage = 3, .statwt = 2.0, .energy = 81.0, .elradm = 1000.0},
                 {.gas = 1, .stage = 3, .statwt = 8.0, .energy = 172.0},
                 {.gas = 1, .stage = 4, .statwt = 1.0, .energy = 203.0}};
    kf::load_atomic_model(li);
    const std::vector<double> f = {1.0};
    occ_prob_model_B(1e18, f.data(), stage_table({1.0, 0.0, 0.0, 0.0}));
    const module_atomic& a = atomic_module();
    EXPECT_DOUBLE_EQ(a.ocprob(3), 9.499999663884276e-16);
    // The excited level of the destroyed stage drops to exactly zero, while its ground keeps a
    // tiny value for the lower stages to be scaled from.
    EXPECT_EQ(a.ocprob(4), 0.0);
    // The factor is 0.1 in single precision. Each stage further down takes it once more: about
    // 9.5e-16, then 9.5e-17, then 9.5e-18.
    EXPECT_DOUBLE_EQ(a.ocprob(2), 0.10000000149011612 * a.ocprob(3));
    EXPECT_DOUBLE_EQ(a.ocprob(1), 0.10000000149011612 * a.ocprob(2));
    EXPECT_EQ(a.ocprob(5), 1.0);  // the bare nucleus is not perturbed
}

TEST_F(ContinuumLowering, ZoneStateWithPhysicalShellsStaysInRangeAndIsCopiedPerZone)
{
    kf::atomic_model he = kf::toy_helium();
    const double hartree_binding[] = {0.9, 0.15, 2.0, 50.0};
    const double bohr_radius[] = {1.0, 5.0, 0.75, 0.0};
    for (std::size_t l = 0; l < 4; ++l) {
        he.levels[l].enbind = hartree_binding[l];
        he.levels[l].elradm = bohr_radius[l];
    }
    kf::load_atomic_model(he);
    kf::load_plasma({.materials = {{.atomic_weight = 4.0, .gases = {1}, .fractions = {1.0}}},
                     .zones = {{.te = 20.0F, .ti = 20.0F, .density = {1.0F}},
                               {.te = 20.0F, .ti = 20.0F, .density = {1.0F}}}});
    // The value 0 switches the lowering on; the fixture's default leaves it off, as the next test
    // relies on.
    kinetics_settings().cont_lowering_model = 0;
    const std::vector<double> f = {1.0};
    // The density 1e24 must stay last, because the check on level 2 after the loop reads the state
    // that the final pass leaves.
    for (const double n : {1e16, 1e21, 1e24}) {
        SCOPED_TRACE(n);
        cont_lowering(2, 20.0, 20.0, n, n, f.data(), 0.0);
        ASSERT_FALSE(engine_error_state.error_flag);
        const module_atomic& a = atomic_module();
        for (std::int32_t l = 1; l <= 4; ++l) {
            // The bound applies to the result of cont_lowering. occ_prob_model_B on its own can
            // return exactly zero, as the lithium test shows.
            EXPECT_GE(a.ocprob(l), 1e-20);
            EXPECT_LE(a.ocprob(l), 1.0);
            // The zone copies are single precision, so the double must be narrowed before an exact
            // comparison.
            EXPECT_EQ(a.ocprob_tot(l, 2), static_cast<float>(a.ocprob(l)));
            EXPECT_EQ(a.declow_tot(l, 2), static_cast<float>(a.declow(l)));
        }
        for (std::int32_t i = 1; i <= 2; ++i) {
            EXPECT_GE(photoiz_xsec_module().hv_edge_w_cont_low(i), 0.0F);
            EXPECT_LE(photoiz_xsec_module().hv_edge_w_cont_low(i), photoiz_xsec_module().hvedge(i));
        }
    }
    EXPECT_LT(atomic_module().ocprob(2), 1e-3);  // the 1s2s level is dissolved at 1e24
    EXPECT_EQ(atomic_module().ocprob_tot.extent(1), 4);
    EXPECT_EQ(atomic_module().ocprob_tot.extent(2), 2);
}

TEST_F(ContinuumLowering, LoweringOffKeepsEdgesButStillWeightsLevels)
{
    kf::atomic_model he = kf::toy_helium();
    // The levels vector counts from 0 and the engine from 1, so this is level 2, the one checked
    // at the end.
    he.levels[1].enbind = 0.15;
    he.levels[1].elradm = 5.0;
    kf::load_atomic_model(he);
    kf::load_plasma({.materials = {{.atomic_weight = 4.0, .gases = {1}, .fractions = {1.0}}},
                     .zones = {{.te = 20.0F, .ti = 20.0F, .density = {1.0F}}}});
    const std::vector<double> f = {1.0};
    cont_lowering(1, 20.0, 20.0, 1e23, 1e23, f.data(), 0.0);
    ASSERT_FALSE(engine_error_state.error_flag);
    for (std::int32_t l = 1; l <= 4; ++l) EXPECT_EQ(atomic_module().declow(l), 0.0);
    for (std::int32_t i = 1; i <= 2; ++i)
        EXPECT_EQ(photoiz_xsec_module().hv_edge_w_cont_low(i), photoiz_xsec_module().hvedge(i));
    EXPECT_LT(atomic_module().ocprob(2), 1.0);
}

TEST_F(ContinuumLowering, LoweredEdgeFollowsTheNextStagesGroundAndNeverGoesNegative)
{
    kf::load_atomic_model(kf::toy_helium());
    kf::load_plasma({.materials = {{.atomic_weight = 4.0, .gases = {1}, .fractions = {1.0}}},
                     .zones = {{.te = 20.0F, .ti = 20.0F, .density = {1.0F}}}});
    kinetics_settings().cont_lowering_model = 0;
    const std::vector<double> f = {1.0};
    cont_lowering(1, 20.0, 20.0, 1e16, 1e16, f.data(), 0.0);  // allocates the per-zone copies
    module_atomic& a = atomic_module();
    // These values are planted after the call, which would overwrite them. The live array and the
    // zone copy get different numbers, so the result tells which one was read.
    a.declow(3) = 4.0;
    a.declow(4) = 70.0;
    a.declow_tot(3, 1) = 1.5F;
    // A zone argument of 0 reads the live values, giving 20.6, and 1 reads the copy for zone 1,
    // giving 23.1.
    EXPECT_FLOAT_EQ(get_lowered_edge_energy(1, 0), 24.6F - 4.0F);
    EXPECT_FLOAT_EQ(get_lowered_edge_energy(1, 1), 24.6F - 1.5F);
    // The planted 70 eV is more than the 54.4 eV between levels 3 and 4, so the edge stops at
    // zero.
    EXPECT_EQ(get_lowered_edge_energy(2, 0), 0.0F);
    kinetics_settings().cont_lowering_model = -1;
    // With lowering off, the 4.0 still stored for level 3 is ignored.
    EXPECT_EQ(get_lowered_edge_energy(1, 0), 24.6F);
}

TEST_F(ContinuumLowering, PopulationRatioIsCappedByPhaseAndMethod)
{
    kf::atomic_model h = kf::hydrogen_three_levels();
    // The added transition becomes number 4, the one queried at the end.
    h.transitions.push_back({.type = 10, .upper = 3, .lower = 1, .etrans = 13.6});
    kf::load_atomic_model(h);
    module_atomic& a = atomic_module();
    const double gr = 2.0 / 8.0;  // transition 1: 1s (g 2) -> n = 2 (g 8)
    struct Case {
        double upper_ocprob;
        bool nonlocal;
        std::int32_t method;
        double expected;
    };
    // The ratio is the statistical weight ratio times lower over upper occupation, so 1e-8 above
    // gives 1e8. The occupation part is capped at 1e10, or at 1000 when the nonlocal phase is
    // active with method 2. An upper level at 1e-20 gives zero instead of the cap.
    for (const Case c : {Case{1.0, false, 1, gr}, Case{1e-8, false, 1, 1e8 * gr}, Case{1e-8, true, 1, 1e8 * gr},
                         Case{1e-8, false, 2, 1e8 * gr}, Case{1e-8, true, 2, 1000.0 * gr},
                         Case{1e-15, false, 1, 1e10 * gr}, Case{1e-20, false, 1, 0.0}}) {
        SCOPED_TRACE(c.upper_ocprob);
        a.ocprob(2) = c.upper_ocprob;
        run_state().nonlocal_phase_active = c.nonlocal;
        run_switches().popul_soln_method = c.method;
        EXPECT_DOUBLE_EQ(get_photo_trans_pop_ratio(1, 0), c.expected);
    }
    EXPECT_EQ(get_photo_trans_pop_ratio(4, 0), 0.0);  // type 10 carries no ratio
}

TEST_F(ContinuumLowering, UnboundOuterElectronIsRefusedWithLevelAndValue)
{
    struct Case {
        double enbind;
        const char* shown;
    };
    const Case cases[] = {{0.0, "0.0000E+00"}, {-0.3, "-3.0000E-01"}, {std::nan(""), "NaN"},
                          {std::numeric_limits<double>::infinity(), "Infinity"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enbind);
        // The error record is reset for each row, since the refusal from the row before would
        // otherwise satisfy the checks.
        engine_error_state = engine_error_record{};
        kf::atomic_model he = kf::toy_helium();
        // The bad value goes in through the model, so the model is built and loaded again for each
        // row.
        he.levels[1].enbind = c.enbind;
        kf::load_atomic_model(he);
        const std::vector<double> f = {1.0};
        occ_prob_model_B(1e23, f.data(), stage_table({0.0, 0.5, 0.5}));
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        const std::string_view message = engine_error_state.trimmed_message();
        EXPECT_NE(message.find("-occ_prob_model_B-"), std::string_view::npos) << message;
        EXPECT_NE(message.find("level        2"), std::string_view::npos) << message;
        EXPECT_NE(message.find(c.shown), std::string_view::npos) << message;
    }
}

TEST_F(ContinuumLowering, ZoneCopiesFollowTheSizeOfTheActiveModel)
{
    kf::load_atomic_model(kf::toy_helium());
    kf::load_plasma({.materials = {{.atomic_weight = 4.0, .gases = {1}, .fractions = {1.0}}},
                     .zones = {{.te = 20.0F, .ti = 20.0F, .density = {1.0F}},
                               {.te = 20.0F, .ti = 20.0F, .density = {1.0F}},
                               {.te = 20.0F, .ti = 20.0F, .density = {1.0F}}}});
    module_atomic& a = atomic_module();
    // One copy starts too small and the other too large. Both must end at 4 levels by 3 zones, so
    // neither growing alone nor keeping a roomy array is enough.
    allocate_r4_2d(a.ocprob_tot, "ocprob_tot", "test", 2, 1, 1.0);  // left by another model
    allocate_r4_2d(a.declow_tot, "declow_tot", "test", 9, 3, 0.0);
    const std::vector<double> f = {1.0};
    cont_lowering(3, 20.0, 20.0, 1e20, 1e20, f.data(), 0.0);
    ASSERT_FALSE(engine_error_state.error_flag);
    for (const engine_array<float, 2>* copy : {&a.ocprob_tot, &a.declow_tot}) {
        EXPECT_EQ(copy->extent(1), 4);
        EXPECT_EQ(copy->extent(2), 3);
    }
    // The last level of the last zone is the far corner of the resized array.
    EXPECT_EQ(a.ocprob_tot(4, 3), static_cast<float>(a.ocprob(4)));
}

TEST_F(ContinuumLowering, FailedReferenceSolveLeavesLevelsWholeAndNamesTheZone)
{
    kf::load_atomic_model(kf::toy_helium());
    kf::load_plasma({.materials = {{.atomic_weight = 4.0, .gases = {1}, .fractions = {1.0}}},
                     .zones = {{.te = 20.0F, .ti = 20.0F, .density = {1.0F}}}});
    kinetics_settings().cont_lowering_model = 0;
    const std::vector<double> f = {1.0};
    cont_lowering(1, 20.0, 20.0, 1e24, 1e24, f.data(), 0.0);  // leaves lowered, dissolved levels
    // The NaN in the last argument makes this call fail. The values of the first call must not
    // survive it: occupations go back to 1 and lowerings to 0, so later steps see unperturbed
    // levels.
    cont_lowering(1, 20.0, 20.0, 1e20, 1e20, f.data(), std::nan(""));
    ASSERT_EQ(engine_error_state.error_code, 1);
    EXPECT_NE(log.find("\nException reported in -cont_lowering-:  mzon =       1\n"), std::string::npos) << log;
    for (std::int32_t l = 1; l <= 4; ++l) {
        EXPECT_EQ(atomic_module().ocprob(l), 1.0);
        EXPECT_EQ(atomic_module().declow(l), 0.0);
    }
}

TEST_F(ContinuumLowering, BadOutermostShellIsRefused)
{
    kf::atomic_model he = kf::toy_helium();
    kf::load_atomic_model(he);
    // Set after loading, directly in the engine's array, so the model itself stays valid and only
    // level 2 carries the bad shell number.
    atomic_module().max_shell_number(2) = 21;
    const std::vector<double> f = {1.0};
    occ_prob_model_B(1e20, f.data(), stage_table({0.5, 0.5}));
    ASSERT_TRUE(engine_error_state.error_flag);
    // This code differs from the 1 reported for an unbound electron, although both messages name
    // the level.
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_NE(engine_error_state.trimmed_message().find("level        2"), std::string_view::npos)
        << engine_error_state.trimmed_message();
}

}  // namespace
