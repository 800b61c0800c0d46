// Line shapes of a zone (damping parameters, line-centre values) and the
// profile of one line at one photon energy.

#include "engine/opacity/line_profiles.h"
#include "engine/opacity/voigt_profile.h"
#include "engine/state/module_atrans.h"
#include "tests/engine/opacity/opacity_test_support.h"

#include <cmath>

using namespace opacity_test;

namespace {

class OpacityProfilesLineShapes : public OpacityTest {};

constexpr double e0 = 1000.0;      // eV
constexpr double te = 100.0;       // eV: w = 10
constexpr double p = 2.5;          // absorption factor
constexpr double q = 3.0;          // emission factor
constexpr double m = 0.5;          // emission factor P(E)

struct profile {
    double out1, out2, out3;
};

// A line of Doppler width 1 eV (cD = 4 pi, s = 1, no extra width) whose
// phi0 is H(a, 0) in single precision, as the zone set-up leaves it.
profile at(double energy, double a)
{
    double core = 0.0, rest = 0.0;
    voigt(a, 0.0, 0.0, 0.0, 1.0, core, rest);
    const double phi0 = static_cast<double>(static_cast<float>(core));
    profile out{};
    calc_line_profile_values(energy, e0, m, te, 1.0, a, line_width_scale, 0.0, phi0, p, q, out.out1, out.out2, out.out3);
    return out;
}

TEST_F(OpacityProfilesLineShapes, ProfileIsNormalisedToItsLineCentre)
{
    const profile centre = at(e0, 0.0);
    EXPECT_NEAR(centre.out1, p, 1e-7);
    EXPECT_NEAR(centre.out2, q * m, 1e-7);
    EXPECT_NEAR(centre.out3, 0.0, 1e-12);  // the split's e^-30 tail
    // Two Doppler widths out, a Gaussian line has fallen by e^-4.
    for (double detuning : {2.0, -2.0}) {
        const profile side = at(e0 + detuning, 0.0);
        EXPECT_NEAR(side.out1, p * std::exp(-4.0), 1e-9) << detuning;
        EXPECT_NEAR(side.out1, p * 0.0183156, 1e-7) << detuning;
    }
}

// Beyond 0.3 Te + E0 / 10 from the centre the whole profile is wing (rest).
TEST_F(OpacityProfilesLineShapes, FarWingGoesToTheRest)
{
    const double a = 0.3;
    const double energy = e0 + 0.3 * te + e0 / 10.0 + 5.0;
    const profile far = at(energy, a);
    double core = 0.0, rest = 0.0;
    voigt(a, 0.0, 0.0, 0.0, 1.0, core, rest);
    const double phi0 = static_cast<double>(static_cast<float>(core));
    voigt(a, energy - e0, 0.0, 0.0, energy / e0, core, rest);  // H without the split
    EXPECT_EQ(far.out1, 0.0);
    EXPECT_EQ(far.out2, 0.0);
    EXPECT_NEAR(far.out3, p * core / phi0, 1e-12 * p * core / phi0);
    EXPECT_GT(far.out3, 0.0);
}

// A line without width (D = 0, phi0 = 0) gives undefined values, which
// the clamps turn into 0.
TEST_F(OpacityProfilesLineShapes, LineWithoutWidthGivesZero)
{
    for (double energy : {e0, e0 + 1.0}) {
        profile out{-1.0, -1.0, -1.0};
        calc_line_profile_values(energy, e0, m, te, 1.0, 0.0, 0.0, 0.0, 0.0, p, q, out.out1, out.out2, out.out3);
        EXPECT_EQ(out.out1, 0.0) << energy;
        EXPECT_EQ(out.out2, 0.0) << energy;
        EXPECT_EQ(out.out3, 0.0) << energy;
    }
}

// The zone set-up: line 1 of the hydrogen model with a Doppler width of
// 1 eV and no Lorentz width has H(0, 0) = 1 and proflc = h / sqrt(pi).
TEST_F(OpacityProfilesLineShapes, ZoneSetUpGivesDampingAndLineCentreValues)
{
    kinetics_fixture::atomic_model model = hydrogen_line_and_edge();
    model.transitions.push_back({.type = 2, .upper = 2, .lower = 1, .etrans = 10.2, .oscstr = 0.0});
    model.transitions.push_back({.type = 3, .upper = 2, .lower = 1, .etrans = 10.2, .oscstr = 0.2});
    model.implicit_transitions = 2;
    kinetics_fixture::load_atomic_model(model);
    module_atrans& t = atrans_module();
    t.widdop_group_pop(1) = static_cast<float>(line_width_scale);  // per sqrt(eV)
    t.widdop_group_pop(4) = static_cast<float>(line_width_scale);
    t.widnat_group_pop(4) = static_cast<float>(0.5 * line_width_scale);  // a = 0.5
    t.avoigt(3) = 7.0;  // f = 0: left as it is
    t.phinu0(3) = 7.0F;
    t.avoigt(2) = 7.0;  // an edge: left as it is
    // Implicit line 1 used, with D = 4 pi (1 + 1) and G = Stark + natural;
    // implicit line 2 unused.
    t.use_exit_chan_pop(1) = 1;
    t.widdop_impl_group_pop(1) = static_cast<float>(line_width_scale);
    t.utawdth_impl(1) = static_cast<float>(line_width_scale);
    t.widstk_impl_group_pop(1) = 1.0e-16F;
    t.widnat_impl_group_pop(1) = 2.0F;
    t.avoigt_impl(2) = 7.0;
    t.phinu0_impl(2) = 7.0F;
    t.proflc_impl(2) = 7.0F;

    const double ti = 1.0, ne = 1.0e17, te_zone = 4.0;
    calc_avoigt_phinu0(te_zone, ti, ne);

    EXPECT_EQ(t.avoigt(1), 0.0);
    EXPECT_EQ(t.phinu0(1), 1.0F);
    EXPECT_NEAR(static_cast<double>(t.proflc(1)), 2.3334881e-15, 1e-21);
    EXPECT_NEAR(static_cast<double>(t.proflc(1)), 4.136e-15 / sqrt_pi, 1e-21);
    EXPECT_NEAR(t.avoigt(4), 0.5, 1e-7);
    EXPECT_NEAR(static_cast<double>(t.phinu0(4)), 0.6157, 0.045);  // H(0.5, 0) = 0.615690
    EXPECT_EQ(t.avoigt(3), 7.0);
    EXPECT_EQ(t.phinu0(3), 7.0F);
    EXPECT_EQ(t.avoigt(2), 7.0);

    const double d_impl = static_cast<double>(static_cast<float>(line_width_scale)) * 2.0;
    const double g_impl = static_cast<double>(1.0e-16F) * ne / std::sqrt(te_zone) + 2.0;
    EXPECT_NEAR(t.avoigt_impl(1), g_impl / d_impl, 1e-12);
    EXPECT_GT(t.proflc_impl(1), 0.0F);
    EXPECT_EQ(t.avoigt_impl(2), 0.0);
    EXPECT_EQ(t.phinu0_impl(2), 0.0F);
    EXPECT_EQ(t.proflc_impl(2), 0.0F);
}

// A line whose Doppler value is not positive gets no profile at all.
TEST_F(OpacityProfilesLineShapes, LineWithoutDopplerWidthGetsZeroShape)
{
    kinetics_fixture::load_atomic_model(hydrogen_line_and_edge());
    module_atrans& t = atrans_module();
    t.avoigt(1) = 3.0;
    t.phinu0(1) = 3.0F;
    t.proflc(1) = 3.0F;
    t.widnat_group_pop(1) = 1.0F;  // widdop and extra width stay 0
    calc_avoigt_phinu0(4.0, 1.0, 1.0e17);
    EXPECT_EQ(t.avoigt(1), 0.0);
    EXPECT_EQ(t.phinu0(1), 0.0F);
    EXPECT_EQ(t.proflc(1), 0.0F);
    EXPECT_FALSE(engine_error_state.error_flag);
}

}  // namespace
