// Bound-free and line opacity sums of a zone, with cross sections and
// profiles of the test's own.

#include "engine/kinetics/opacity_sums.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_opacity_transitions.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_registry.h"
#include "tests/engine/kinetics/cr_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace cr_test;

// Being constant, it reduces a bound-free absorption to conabs x lower population x cross section:
// for transition 2 that is 1e16 x 0.5 x 2e-18 = 0.01.
constexpr double cross_section = 2e-18;
double constant_xsec(const double&, const std::int32_t&) { return cross_section; }

// opacs_bb passes this factor to the profile but does not return it, so the profile keeps it here
// for LineEmissionFactorInPlanckForm to read. It starts at -1, which none of the expected factors
// equals.
double seen_emission_factor = -1.0;
// Absorption = absorption factor, emission = emission factor x P,
// scattering 0.1 x absorption factor.
void flat_profile(const double&, const double&, const double& p, const double&, const double&, const double&,
                  const double&, const double&, const double&, const double& absorption, const double& emission,
                  double& a, double& e, double& s)
{
    seen_emission_factor = p;
    a = absorption;
    e = emission * p;
    s = 0.1 * absorption;
}

// Hydrogen with one line (transition 1) and two edges (transitions 2 and 3). The tests call
// opacs_bf or opacs_bb directly and compare the sums with formulas worked out by hand. The inputs
// live in module state that outlasts a test, so SetUp fills them anew each time.
class KineticsOpacity : public CrTest {
protected:
    void SetUp() override
    {
        CrTest::SetUp();
        load(kinetics_fixture::hydrogen_three_levels(), {});
        atrans_module().ittype(2) = 8;  // 1s edge: Kirchhoff's form
        // With no components the tests may pass null pointers for the sums per component.
        components_module().num_opac_comps = 0;
        allocate_transition_arrays();
        module_opacity_transitions& o = opacity_transitions_module();
        for (std::int32_t t = 1; t <= 3; ++t) {
            o.compute_bf_opac(t) = true;
            o.compute_bb_opac(t) = true;
            o.conabs(t) = 1e16;
            o.conems(t) = 3e5;
            // The edge is held in single precision and etrans in double, so the two can differ by
            // rounding. Tests that depend on the edge therefore set values such as 0.5, 3.5 or
            // 2.75, which both types hold exactly.
            photoiz_xsec_module().hv_edge_w_cont_low(t) = static_cast<float>(atrans_module().etrans(t));
        }
        atrans_module().trans_indx_bf_use(1) = 2;
        atrans_module().trans_indx_bf_use(2) = 3;
        atrans_module().trans_indx_bb_use(1) = 1;
        opacity_sum_zone& z = opacity_sum_zone_state();
        // Clears what an earlier test left in the zone, such as line_emis_planck_form, before the
        // counts of the two lists above are set.
        z = opacity_sum_zone{};
        z.num_bf_trans_use = 2;
        z.num_bb_trans_use = 1;
        opacity_sum_service_calls() = {&constant_xsec, &flat_profile};
    }
    void with_components(std::vector<std::int32_t> types, std::vector<std::int32_t> stages)
    {
        // The count must be in place before the allocation, and it is read before types is moved
        // from.
        components_module().num_opac_comps = static_cast<std::int32_t>(types.size());
        run_allocation_routine("alloc_transitions_module_components");
        opacity_sum_zone_state().opac_comp_type = std::move(types);
        opacity_sum_zone_state().opac_comp_ionstage_upper = std::move(stages);
    }
    std::vector<double> pops{0.5, 0.1, 0.4};
    // Starting from -1, an output that the call never wrote cannot pass for a sum of zero.
    double abs = -1.0, em = -1.0, sc = -1.0;
};

TEST_F(KineticsOpacity, PlanckIntensity)
{
    for (const double te : {0.5, 1.0, 7.0}) {
        for (const double e : {0.1, 1.0, 30.0}) {
            const double q = std::exp(-e / te);
            // The ratio to the formula is compared with 1, because the intensities span many
            // orders of magnitude: at E = 30 and Te = 0.5, q is exp(-60), about 9e-27.
            EXPECT_NEAR(planck_intensity_ev(e, te) / (2.0 * e * e * e / 1.53753254473984e-8 * q / (1.0 - q)), 1.0, 1e-14);
        }
    }
    // A fixed number guards the constant as well: 2 / 1.53753e-8 / (e - 1) = 7.57027e7.
    EXPECT_NEAR(planck_intensity_ev(1.0, 1.0), 7.57027e7, 1e2);
}

// Edge of type 8 in the LTE model at E = Te = 1 eV: emission = a x B.
TEST_F(KineticsOpacity, BoundFreeEmissionObeysKirchhoffInLte)
{
    // Transition energy and edge move together to 0.5 eV, so that a photon of 1 eV lies above
    // both.
    atrans_module().etrans(2) = 0.5;
    photoiz_xsec_module().hv_edge_w_cont_low(2) = 0.5F;
    opacity_sum_zone_state().num_bf_trans_use = 1;
    opacs_bf(0.0, 1.0, pops.data(), 1.0, abs, em, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(abs, cross_section * 1e16 * 0.5);
    EXPECT_NEAR(em / abs, 7.57027e7, 1e2);
    // Exact equality holds only if the emission is formed as this very product, 0.01 x 7.57e7.
    EXPECT_EQ(em, abs * planck_intensity_ev(1.0, 1.0));
    // Outside LTE the dielectronic escape factor scales the emission.
    kinetics_settings().dca_population_model = 1;
    // The factor is looked up by transition, here 2. The LTE result stays in em, so the second
    // call writes to em_cr.
    rate_coefs_module().rcc_effDR(2) = 0.25;
    double em_cr = 0.0;
    opacs_bf(0.0, 1.0, pops.data(), 1.0, abs, em_cr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(em_cr, 0.25 * em);
}

TEST_F(KineticsOpacity, BoundFreeThresholdsAndStimulatedRecombination)
{
    module_opacity_transitions& o = opacity_transitions_module();
    struct Case {
        double energy;
        double dnilte;
        bool absorbs, emits;
    };
    const double te = 2.0;
    // Transition 3 (n = 2 edge, type 6), its edge moved to 3.5 eV, a value
    // that single precision holds exactly.
    atrans_module().etrans(3) = 3.5;
    photoiz_xsec_module().hv_edge_w_cont_low(3) = 3.5F;
    // The last case raises only dnilte: absorption is then no longer positive, while the emission
    // stays at 3e5 x 125 x 2e-18 x exp(-0.75), about 3.5e-11.
    const Case cases[] = {
        {3.5, 0.0, true, true},       // x = 0 counts
        {3.4999, 0.0, false, false},  // below the edge
        {5.0, 0.0, true, true},
        {5.0, 1e3, false, true},    // stimulated recombination outweighs absorption
    };
    atrans_module().trans_indx_bf_use(1) = 3;
    opacity_sum_zone_state().num_bf_trans_use = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        // Set for every case, so the 1e3 of one case cannot reach another.
        o.dnilte(3) = c.dnilte;
        opacs_bf(0.0, c.energy, pops.data(), te, abs, em, nullptr, nullptr);
        EXPECT_EQ(abs > 0.0, c.absorbs);
        EXPECT_EQ(em > 0.0, c.emits);
        if (c.emits) {
            const double x = c.energy - 3.5;
            EXPECT_NEAR(em, 3e5 * std::pow(c.energy, 3) * cross_section * std::exp(-x / te), 1e-12 * em);
        }
    }
}

// With lowering on, x is measured from the lowered limit of the next
// stage's ground; off, from the transition energy, while the edge test
// keeps the lowered edge in both cases.
TEST_F(KineticsOpacity, LoweringShiftsTheThresholdEnergy)
{
    atrans_module().trans_indx_bf_use(1) = 3;
    opacity_sum_zone_state().num_bf_trans_use = 1;
    // The transition energy is 3.4 eV, so lowering by 0.5 puts the limit at 2.9. At E = 3.0, x is
    // 0.1 with lowering on and the edge contributes; with it off, x is -0.4 and nothing is added,
    // although the photon is above the edge of 2.75.
    atomic_module().declow(3) = 0.5;
    photoiz_xsec_module().hv_edge_w_cont_low(3) = 2.75F;
    for (const auto& [lowering, contributes] : {std::pair{0, true}, std::pair{-1, false}}) {
        kinetics_settings().cont_lowering_model = lowering;
        opacs_bf(0.0, 3.0, pops.data(), 2.0, abs, em, nullptr, nullptr);
        EXPECT_EQ(abs > 0.0, contributes) << lowering;
        if (contributes) {
            EXPECT_NEAR(em, 3e5 * 27.0 * cross_section * std::exp(-(3.0 - 3.4 + 0.5) / 2.0), 1e-12 * em);
        }
    }
}

TEST_F(KineticsOpacity, ComponentOfTypeTwoTakesEmissionOrAbsorption)
{
    // Component 1: type 2 for upper stage 2; component 2: type 2 for stage 3;
    // component 3: an ordinary one.
    with_components({2, 2, 1}, {2, 3, 0});
    components_module().add_bf_opac_comp(3, 1) = true;
    components_module().add_bf_opac_comp(3, 2) = true;
    components_module().add_bf_opac_comp(3, 3) = true;
    atrans_module().trans_indx_bf_use(1) = 3;
    opacity_sum_zone_state().num_bf_trans_use = 1;
    std::vector<double> abs_c(3, -1.0), em_c(3, -1.0);
    opacs_bf(0.0, 5.0, pops.data(), 2.0, abs, em, abs_c.data(), em_c.data());
    // If abs were zero, the comparison below could not tell the components apart.
    ASSERT_GT(abs, 0.0);
    EXPECT_EQ(abs_c, (std::vector<double>{0.0, abs, abs}));
    EXPECT_EQ(em_c, (std::vector<double>{em, 0.0, em}));
}

TEST_F(KineticsOpacity, LinesCountOnlyInsideTheirOpenWindow)
{
    // The lower limit is exact in single precision, so the photon of 10.0 equals it and a closed
    // window would let it in.
    atrans_module().hvmin_for_opacbb(1) = 10.0F;
    atrans_module().hvmax_for_opacbb(1) = 10.4F;
    for (const auto& [e, inside] : {std::pair{10.0, false}, std::pair{10.2, true}, std::pair{10.4, false}}) {
        std::vector<double> none;
        opacs_bb(0.0, e, pops.data(), 1, 1.0, 1.0, 1e20, nullptr, abs, em, sc, none.data(), none.data(), none.data());
        EXPECT_EQ(abs > 0.0, inside) << e;
        EXPECT_EQ(sc > 0.0, inside) << e;
    }
}

TEST_F(KineticsOpacity, LineEmissionFactorInPlanckForm)
{
    // A window this wide keeps all the energies below inside it, leaving the factor as the only
    // thing that varies.
    atrans_module().hvmin_for_opacbb(1) = 0.0F;
    atrans_module().hvmax_for_opacbb(1) = 1e6F;
    struct Case {
        bool planck;
        double energy, te, factor;
    };
    const Case cases[] = {{false, 10.2, 1.0, 1.0},
                          {true, 10.2, 1.0, std::pow(10.2, 3) / (std::exp(10.2) - 1.0)},
                          {true, 30.0, 1.0, std::pow(30.0, 3) * std::exp(-30.0)},
                          {true, 101.0, 1.0, 0.0}};
    for (const Case& c : cases) {
        opacity_sum_zone_state().line_emis_planck_form = c.planck;
        opacs_bb(0.0, c.energy, pops.data(), 1, c.te, 1.0, 1e20, nullptr, abs, em, sc, nullptr, nullptr, nullptr);
        // The tolerance is relative for large factors and close to 1e-12 absolute for small ones.
        EXPECT_NEAR(seen_emission_factor, c.factor, 1e-12 * (1.0 + c.factor)) << c.energy;
    }
}

}  // namespace
