// The opacity, emissivity and scattering of a zone.

#include "engine/opacity/opacity_totals.h"
#include "engine/opacity/zone_opacity_constants.h"
#include "engine/state/fortran_units.h"
#include "engine/opacity/opacity_tables.h"
#include "engine/state/module_opacity_tables.h"
#include "tests/engine/opacity/table_test_support.h"
#include "tests/engine/opacity/zone_opacity_test_support.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

using namespace opacity_test;

namespace {

// Checks the opacity, emissivity and scattering of a zone against closed forms, LTE, emitter and
// opacity tables, and the error messages. A test loads an atomic model, zones and perhaps tables
// into the engine's global modules, runs the zone calculation on a grid of energies, and reads the
// returned arrays, the error record and the state that the calculation leaves behind. That state
// passes from one zone to the next, so several tests run two zones in a row or in both orders.
// Computed values below 1e-99 are stored as that floor, so an exact 0 in a result means that
// nothing was stored.
constexpr double planck_constant = 1.3007854740001047e8;  // 2/(hc)^2 of B = P E^3/(e^(E/T) - 1)

// The source function expected in LTE, emissivity over opacity. expm1 keeps its digits where the
// energy is far below the temperature and the exponential is close to 1.
double planck(double energy, double te) { return planck_constant * energy * energy * energy / std::expm1(energy / te); }

// Hydrogen ground level and bare ion, without transitions.
class OpacityZoneFreeFree : public ZoneOpacityTest {
protected:
    // With no transitions in the model, lines and edges contribute nothing and the free-free and
    // scattering terms can be compared alone.
    static void load_bare_hydrogen()
    {
        kinetics_fixture::atomic_model h;
        h.izgas = {1};
        h.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                    {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 13.6}};
        kinetics_fixture::load_atomic_model(h);
        allocate_transition_arrays();
    }
};

TEST_F(OpacityZoneFreeFree, BareIonsAtOneKiloelectronvolt)
{
    load_bare_hydrogen();
    const double te = 1000.0, n = 1.0e20, ne = 1.0e20;
    const std::vector<double> populations = {0.0, 1.0};
    const std::vector<double> fractions = {1.0};
    // Must come before opacs: it sets the free-free constants of the zone, which opacs then scales
    // to each energy.
    sfcons(te, n, ne, populations.data(), fractions.data());
    ASSERT_FALSE(engine_error_state.error_flag);
    const free_free_zone_constants& ff = free_free_constants();
    EXPECT_NEAR(ff.gaunt_ff, 1.2289921835247948, 1e-12 * 1.23);
    EXPECT_NEAR(ff.conabs_ff, 93.27394863556837, 1e-12 * 93.3);
    EXPECT_NEAR(ff.conems_ff, 1.2132939363745417e10, 1e-12 * 1.21e10);

    struct Case {
        double energy;
        double opacity;
        double emissivity;
    };
    // The opacity is conabs_ff / E^3 * (1 - e^(-E/T)): at 100 eV, 9.3274e-5 * 0.0951626 =
    // 8.876e-6. The emissivity is conems_ff * e^(-E/T), here 1.2133e10 * 0.904837 = 1.0978e10.
    for (const Case& c : {Case{100.0, 8.876189782141978e-06, 1.097833752707826e10},
                          Case{1000.0, 5.8960380535661666e-08, 4.463458952901659e9}}) {
        double kappa = 0.0, eta = 0.0, sigma = 0.0;
        opacs(1, c.energy, populations.data(), 1, te, te, ne, fractions.data(), kappa, eta, sigma, nullptr, nullptr,
              nullptr);
        EXPECT_NEAR(kappa, c.opacity, 1e-12 * c.opacity) << c.energy;
        EXPECT_NEAR(eta, c.emissivity, 1e-12 * c.emissivity) << c.energy;
        // The scattering is 6.653e-25 times the electron density of 1e20 and does not change with
        // the energy.
        EXPECT_NEAR(sigma, 6.653e-05, 1e-12 * 6.653e-05) << c.energy;
    }
}

TEST_F(OpacityZoneFreeFree, FarAboveTheTemperatureOnlyAbsorptionRemains)
{
    load_bare_hydrogen();
    const std::vector<double> populations = {0.0, 1.0};
    const std::vector<double> fractions = {1.0};
    sfcons(1.0, 1.0e20, 1.0e20, populations.data(), fractions.data());
    double kappa = 0.0, eta = 0.0, sigma = 0.0;
    opacs(1, 300.0, populations.data(), 1, 1.0, 1.0, 1.0e20, fractions.data(), kappa, eta, sigma, nullptr, nullptr,
          nullptr);
    // At E/T = 300 the exponential is about 5e-131, which a double still holds, so an exact 0 asks
    // for a cut-off and not for underflow. The factor for stimulated emission is then 1, which
    // leaves conabs_ff / E^3.
    EXPECT_EQ(eta, 0.0);
    EXPECT_DOUBLE_EQ(kappa, free_free_constants().conabs_ff / (300.0 * 300.0 * 300.0));
}

class OpacityZoneKirchhoff : public ZoneOpacityTest {
protected:
    // Runs after the base set-up and leaves one hydrogen zone at 10 eV; the populations are up to
    // each test.
    void SetUp() override
    {
        ZoneOpacityTest::SetUp();
        load_hydrogen();
        load_zones({hydrogen_material()}, {{.te = 10.0F, .ne = 1.0e20F, .density = {hydrogen_density(1.0e20)}}});
    }
    const double te = 10.0;
};

TEST_F(OpacityZoneKirchhoff, LtePopulationsEmitThePlanckSourceFunction)
{
    // The zone keeps its electron density in single precision, and 1.0e20F is not exactly 1e20.
    // The populations are made from the same rounded number, so they are in LTE with the density
    // the zone uses.
    const std::vector<double> populations = lte_populations(te, static_cast<double>(1.0e20F));
    const std::vector<double> energies = energy_grid(5.0, 50.0, 200);
    const zone_result r = zone_opacities(1, energies, populations);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // The ratio checked below would mean little if no line or edge took part, so the state left by
    // the calculation is read first.
    EXPECT_TRUE(opacity_sum_zone_state().use_planck_line_source);
    EXPECT_GT(opacity_sum_zone_state().num_trans_bb_use, 0);
    EXPECT_GT(opacity_sum_zone_state().num_trans_bf_use, 0);
    double largest_line_opacity = 0.0;
    for (std::size_t i = 0; i < energies.size(); ++i) {
        EXPECT_NEAR(r.emissivity[i] / r.opacity[i], planck(energies[i], te), 1e-7 * planck(energies[i], te))
            << energies[i];
        largest_line_opacity = std::max(largest_line_opacity, r.opacity[i]);
    }
    // The line centre and the edge both dominate the free-free somewhere.
    EXPECT_GT(largest_line_opacity, 100.0 * r.opacity.front());
    // Compares the first energy at or above 13.6 with the last one below 13.4, one on either side
    // of the hydrogen edge. lower_bound relies on the grid being in ascending order.
    EXPECT_GT(r.opacity[static_cast<std::size_t>(std::lower_bound(energies.begin(), energies.end(), 13.6) - energies.begin())],
              2.0 * r.opacity[static_cast<std::size_t>(std::lower_bound(energies.begin(), energies.end(), 13.4) - energies.begin()) - 1]);
}

TEST_F(OpacityZoneKirchhoff, OverpopulatedExcitedLevelSwitchesThePlanckFormOff)
{
    std::vector<double> populations = lte_populations(te, static_cast<double>(1.0e20F));
    // Index 1 is level 2, the excited level. At 2e6 times its LTE population the Planck form is
    // off; divided by 4, at 5e5 times, it is on again. The limit lies between the two, and the
    // second run shows that a zone with matter sets the switch anew.
    populations[1] *= 2.0e6;
    zone_opacities(1, energy_grid(5.0, 50.0, 20), populations);
    EXPECT_FALSE(opacity_sum_zone_state().use_planck_line_source);
    populations[1] /= 4.0;
    zone_opacities(1, energy_grid(5.0, 50.0, 20), populations);
    EXPECT_TRUE(opacity_sum_zone_state().use_planck_line_source);
}

class OpacityZoneMaterials : public ZoneOpacityTest {
protected:
    void SetUp() override
    {
        ZoneOpacityTest::SetUp();
        load_hydrogen();
    }
};

// With both densities 0 the zone is valid and raises no error, but its arrays hold 1e-99 and not
// 0.
TEST_F(OpacityZoneMaterials, EmptyZoneStoresTheFloorEverywhere)
{
    load_zones({hydrogen_material(), hydrogen_material()}, {{.te = 10.0F, .ne = 1.0e20F, .density = {0.0F, 0.0F}}});
    const zone_result r = zone_opacities(1, energy_grid(1.0, 100.0, 7), lte_populations(10.0, 1.0e20));
    ASSERT_FALSE(engine_error_state.error_flag);
    for (const auto* values : {&r.opacity, &r.emissivity, &r.scattering})
        for (double v : *values) EXPECT_EQ(v, 1.0e-99);
}

TEST_F(OpacityZoneMaterials, NoEnergiesStoreNothing)
{
    load_zones({hydrogen_material()}, {{.te = 10.0F, .ne = 1.0e20F, .density = {hydrogen_density(1.0e20)}}});
    const std::vector<double> populations = lte_populations(10.0, 1.0e20);
    for (const std::int32_t n : {0, -3}) {
        std::vector<double> out(3, -1.0);
        const std::vector<double> energies = {10.0, 20.0, 30.0};
        // One array serves as all three outputs, so a write to any of them would show. A count of
        // 0 or less is no error.
        calc_zone_opacities(1, n, energies.data(), populations.data(), 1, 1, out.data(), out.data(), out.data(),
                            nullptr, nullptr, nullptr);
        EXPECT_FALSE(engine_error_state.error_flag);
        EXPECT_EQ(out, std::vector<double>(3, -1.0)) << n;
    }
}

TEST_F(OpacityZoneMaterials, AnEmitterReplacesWhatTheMaterialsBeforeItGave)
{
    // Material 1 hydrogen, material 2 the emitter; a zone with both, and one
    // with the emitter alone.
    load_zones({hydrogen_material(), emitter_material()},
               {{.te = 10.0F, .ne = 1.0e20F, .density = {hydrogen_density(1.0e20), 1.0F}},
                {.te = 10.0F, .ne = 1.0e20F, .density = {0.0F, 1.0F}}});
    // The emitter's table holds pairs of energy and emissivity. Values between two entries are
    // interpolated linearly and held at the end values outside: 10.2 gives 1000 + 0.02 * 2000 =
    // 1040, while 5 and 60 take the first and the last entry.
    make_emitter(2, {{10.0, 1.0e3}, {20.0, 3.0e3}, {40.0, 7.0e3}});
    const std::vector<double> energies = {5.0, 10.2, 15.0, 30.0, 60.0};
    const std::vector<double> expected = {1.0e3, 1.0e3 + 0.02 * 2.0e3, 2.0e3, 5.0e3, 7.0e3};
    for (const std::int32_t zone : {1, 2}) {
        SCOPED_TRACE(zone);
        const zone_result r = zone_opacities(zone, energies, lte_populations(10.0, 1.0e20));
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        for (std::size_t i = 0; i < energies.size(); ++i) {
            // An emitter sets the opacity to 1e30 whatever the other materials gave, so both zones
            // must agree.
            EXPECT_EQ(r.opacity[i], 1.0e30);
            EXPECT_DOUBLE_EQ(r.emissivity[i], expected[i]);
        }
        // The emitter is matter without a table: its free electrons
        // scatter, and the emitter does not replace that (zone 1 adds a
        // little from the far wing of its line).
        const double thomson = 6.653e-25 * static_cast<double>(1.0e20F);
        EXPECT_GE(r.scattering.back(), thomson);
        EXPECT_NEAR(r.scattering.back(), thomson, 1e-3 * thomson);
    }
}

TEST_F(OpacityZoneMaterials, AZoneWithoutAtomicMatterKeepsThePreviousPlanckSwitch)
{
    load_zones({hydrogen_material()}, {{.te = 10.0F, .ne = 1.0e20F, .density = {hydrogen_density(1.0e20)}},
                                       {.te = 10.0F, .ne = 1.0e20F, .density = {0.0F}}});
    std::vector<double> populations = lte_populations(10.0, 1.0e20);
    populations[1] *= 2.0e6;
    // The first zone turns the switch off through its overpopulated level. The second has LTE
    // populations but no matter, so it does not decide anew and the value of the zone before
    // stays; after an empty zone the switch says nothing about that zone.
    zone_opacities(1, {20.0}, populations);
    zone_opacities(2, {20.0}, lte_populations(10.0, 1.0e20));
    EXPECT_FALSE(opacity_sum_zone_state().use_planck_line_source);
}

class OpacityZoneMessages : public ZoneOpacityTest {
protected:
    void SetUp() override
    {
        ZoneOpacityTest::SetUp();
        load_hydrogen();
        load_zones({hydrogen_material()}, {{.te = 10.0F, .ne = 1.0e20F, .density = {hydrogen_density(1.0e20)}}});
        // From here the engine's main output goes into unit6_, so the capture has to end before
        // the fixture and its string are gone.
        didevod::fortran::capture_standard_output(&unit6_);
    }
    void TearDown() override
    {
        didevod::fortran::capture_standard_output(nullptr);
        // The table counts are global and would be seen by later tests. A table count above 0
        // without groups is itself an error, so both are cleared.
        opacity_tables_module().num_tabular_opac_tables = 0;
        opacity_tables_module().num_hnu_table_groups = 0;
        ZoneOpacityTest::TearDown();
    }
    std::string message() const { return std::string(engine_error_state.trimmed_message()); }
    // The populations belong to the one valid zone; the bad-zone cases must be refused before they
    // matter.
    zone_result run(std::int32_t zone) { return zone_opacities(zone, {10.0, 20.0}, lte_populations(10.0, 1.0e20)); }

    std::string unit6_;
};

// The index follows in a field nine characters wide, so the blanks here and in the cases below are
// part of the text compared.
const std::string zone_message = "FATAL ERROR:  Zone index is out of range:  mzon =  ";
const std::string thrown_in_zone_opacities = "  [Exception thrown in -calc_zone_opacities-]";

TEST_F(OpacityZoneMessages, ZoneOutsideTheMeshIsRefusedAndNothingIsComputed)
{
    struct Case {
        std::int32_t zone;
        const char* field;
    };
    // With one zone loaded the valid index is 1, so 0 and 2 are the nearest values outside on
    // either side.
    for (const Case& c : {Case{0, "        0"}, Case{2, "        2"}, Case{-12345, "   -12345"}}) {
        engine_error_state = engine_error_record{};
        const zone_result r = run(c.zone);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(message(), zone_message + c.field + thrown_in_zone_opacities);
        // A zone that is computed stores at least 1e-99, so zeros show that the call returned
        // before it stored its results.
        EXPECT_EQ(r.opacity, std::vector<double>(2, 0.0));
        EXPECT_EQ(r.emissivity, std::vector<double>(2, 0.0));
    }
    EXPECT_EQ(message(), "FATAL ERROR:  Zone index is out of range:  mzon =     -12345  [Exception thrown in "
                         "-calc_zone_opacities-]");
}

TEST_F(OpacityZoneMessages, TablesWithoutGroupsAreRefusedBeforeTheZoneIsChecked)
{
    opacity_tables_module().num_tabular_opac_tables = 1;
    opacity_tables_module().num_hnu_table_groups = 0;
    // Zone 0 would be refused as well, yet the message is the one about groups. That fixes the
    // order of the two checks.
    for (const std::int32_t zone : {1, 0}) {
        engine_error_state = engine_error_record{};
        run(zone);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(message(), "FATAL ERROR:  Number of frequency groups is < 1.    [Exception thrown in "
                             "-calc_zone_opacities-]");
    }
}

TEST_F(OpacityZoneMessages, TableIndexOutsideTheTablesIsABadValue)
{
    allocate_initial_kolm_arrays(1);
    // No tables are loaded, so 3 points beyond them.
    opacity_tables_module().tabular_opac_table_id(1) = 3;
    run(1);
    // Reset before the assertions, because a failing ASSERT leaves the test at once and the index
    // would stay in the global module.
    opacity_tables_module().tabular_opac_table_id(1) = 0;
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(message(), "Exception thrown in -calc_zone_opacities-:  Bad value for <tabular_opac_table_id>");
}

TEST_F(OpacityZoneMessages, EmptyImplicitGroupEndsTheZoneInsteadOfLooping)
{
    load_hydrogen(1);
    // Transition 1 is marked while its implicit group has no members. Stepping on by the size of
    // such a group would not advance, so the engine has to end with an error.
    atrans_module().use_exit_chan_pop(1) = 1;
    ASSERT_EQ(atrans_module().num_same_l_u_impl(1), 0);
    run(1);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    // The spelling is that of the engine's message and must match letter for letter.
    EXPECT_EQ(message(), "infinit loop in implicit transitions");
}

TEST_F(OpacityZoneMessages, AZoneWhoseSetUpFailsSumsNoLinesOfTheZoneBefore)
{
    // The good run fills the shared zone state with lines. If the failing run below went on to the
    // sums, it could add up those lines, and the result would not be 0.
    ASSERT_FALSE(run(1).opacity.empty());
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    ASSERT_GT(opacity_sum_zone_state().num_trans_bb_use, 0);
    // Loads the model again before marking the transition, so the next set-up fails while the
    // state still describes the first run.
    load_hydrogen(1);
    atrans_module().use_exit_chan_pop(1) = 1;
    const zone_result r = run(1);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(message(), "infinit loop in implicit transitions");
    EXPECT_EQ(r.opacity, std::vector<double>(2, 0.0));
    EXPECT_EQ(r.emissivity, std::vector<double>(2, 0.0));
}

TEST_F(OpacityZoneMessages, EmitterTableOutsideTheEmittersIsABadValue)
{
    load_zones({hydrogen_material(), emitter_material()},
               {{.te = 10.0F, .ne = 1.0e20F, .density = {0.0F, 1.0F}}});
    make_emitter(2, {{10.0, 1.0}});
    // One emitter table is made, so index 2 is the first one outside. It has to be set after
    // make_emitter, which gives material 2 its table.
    plasma_module().emitter_table_id(2) = 2;
    run(1);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(message(), "Exception thrown in -opaque_emitter_emissivity-:  Bad value for <emitter_table_id>");
}

class OpacityZonePurity : public ZoneOpacityTest {};

// Runs six zones upwards and then downwards and asks for equal results to the last bit. Zones of
// different temperature and density follow one another, so a constant left over from the neighbour
// would differ between the two passes.
TEST_F(OpacityZonePurity, ZoneResultsDoNotDependOnTheOrderOfTheZones)
{
    load_hydrogen();
    // Hot and cool, dense and thin, an emitter zone, an empty zone.
    load_zones({hydrogen_material(), emitter_material()},
               {{.te = 10.0F, .ne = 1.0e20F, .density = {hydrogen_density(1.0e20), 0.0F}},
                {.te = 2.0F, .ne = 1.0e18F, .density = {hydrogen_density(1.0e19), 0.0F}},
                {.te = 30.0F, .ne = 1.0e21F, .density = {hydrogen_density(1.0e21), 0.0F}},
                {.te = 10.0F, .ne = 1.0e20F, .density = {hydrogen_density(1.0e20), 0.5F}},
                {.te = 10.0F, .ne = 1.0e20F, .density = {0.0F, 0.0F}},
                {.te = 5.0F, .ne = 1.0e19F, .density = {hydrogen_density(1.0e18), 0.0F}}});
    make_emitter(2, {{10.0, 1.0}, {40.0, 2.0}});
    std::vector<std::vector<double>> populations;
    for (std::int32_t k = 1; k <= 6; ++k)
        populations.push_back(lte_populations(plasma_module().elec_temperature(k), plasma_module().elec_density(k)));
    // This is the excited level of zone 2. Zones 1 and 3 each follow it in one of the passes, so a
    // Planck switch that is not set anew would show there.
    populations[1][1] *= 1.0e7;  // far from LTE: no Planck form
    const std::vector<double> energies = energy_grid(2.0, 60.0, 300);

    std::vector<zone_result> ascending(6), descending(6);
    for (std::int32_t k = 1; k <= 6; ++k) ascending[k - 1] = zone_opacities(k, energies, populations[k - 1]);
    for (std::int32_t k = 6; k >= 1; --k) descending[k - 1] = zone_opacities(k, energies, populations[k - 1]);
    // Checked once for both passes: an error in any zone would make the comparison below
    // worthless.
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(ascending[k].opacity, descending[k].opacity);
        EXPECT_EQ(ascending[k].emissivity, descending[k].emissivity);
        EXPECT_EQ(ascending[k].scattering, descending[k].scattering);
    }
    // Equal results in both orders would prove nothing if the zones had the same opacities to
    // begin with.
    EXPECT_NE(ascending[0].opacity, ascending[2].opacity) << "the zones differ";
}

// The zone's sums are made kernel by kernel over the whole grid, the cross
// sections read from the grid's table; each energy must still get exactly
// what the sums at that energy alone give, for a recombination edge (type
// 6) and an edge emitting the Planck intensity (type 8), in LTE and far
// from it.
TEST_F(OpacityZonePurity, TheSumsOverTheGridAreThoseOfEachEnergyAlone)
{
    load_hydrogen();
    load_zones({hydrogen_material()}, {{.te = 10.0F, .ne = 1.0e20F, .density = {hydrogen_density(1.0e20)}},
                                       {.te = 2.0F, .ne = 1.0e18F, .density = {hydrogen_density(1.0e19)}}});
    const std::vector<double> energies = energy_grid(2.0, 60.0, 547);
    const auto n = static_cast<std::int32_t>(energies.size());
    for (const std::int32_t edge_type : {6, 8}) {
        // Transition 2 is the edge of the hydrogen model. Changing its type in the global array is
        // enough, since the zone calculation that follows sets itself up again.
        atrans_module().ittype(2) = edge_type;
        for (std::int32_t k = 1; k <= 2; ++k) {
            SCOPED_TRACE(testing::Message() << "edge type " << edge_type << ", zone " << k);
            std::vector<double> populations =
                lte_populations(plasma_module().elec_temperature(k), plasma_module().elec_density(k));
            // Zone 2 is taken far from LTE, so the sums are compared with the Planck form on and
            // off.
            if (k == 2) populations[1] *= 1.0e7;
            const zone_result r = zone_opacities(k, energies, populations);
            ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
            // The calls to opacs below use the constants the zone calculation has just left
            // behind. Another zone computed in between would change them.
            const zone_opacity_scalars& s = current_zone_opacity_scalars();
            for (std::int32_t i = 1; i <= n; ++i) {
                const auto j = static_cast<std::size_t>(i - 1);
                double opacity = 0.0, emissivity = 0.0, scattering = 0.0;
                // The index i counts from 1 and selects the energy in the grid's table of cross
                // sections; it must belong to the energy passed beside it.
                opacs(i, energies[j], populations.data(), k, s.te, s.ti, s.ne, nullptr, opacity, emissivity,
                      scattering, nullptr, nullptr, nullptr);
                // The floor is applied when a zone stores its results and not by opacs, so it is
                // added here before the exact comparison.
                EXPECT_EQ(r.opacity[j], std::max(opacity, 1.0e-99)) << energies[j];
                EXPECT_EQ(r.emissivity[j], std::max(emissivity, 1.0e-99)) << energies[j];
                EXPECT_EQ(r.scattering[j], std::max(scattering, 1.0e-99)) << energies[j];
            }
        }
    }
}

// A tabular material read from a table file whose Planck group opacities
// are the same in every group and at every temperature and density:
// absorption 1 cm^2/g and emission as given.
class OpacityZoneTabular : public ZoneOpacityTest {
protected:
    // Ends the capture of the main output and clears both table counts before the base class tears
    // down; they are global and outlive the test.
    void TearDown() override
    {
        didevod::fortran::capture_standard_output(nullptr);
        opacity_tables_module().num_tabular_opac_tables = 0;
        opacity_tables_module().num_hnu_table_groups = 0;
        ZoneOpacityTest::TearDown();
    }

    // Material m (from 1) of `count` takes the table; the others none.
    void store_table(std::int32_t m, std::int32_t count, double emission)
    {
        didevod::test::eosopa_table_spec spec = didevod::test::f6_table();
        // The three arrays are filled with constants over their full size, so interpolation
        // between groups, temperatures or densities cannot change a value.
        const std::size_t values = spec.planck_abs.size();
        spec.ross.assign(values, 1.0);
        spec.planck_abs.assign(values, 1.0);
        spec.planck_ems.assign(values, emission);
        // Entries left empty stand for materials without a table. The table goes to entry m - 1
        // because materials count from 1.
        std::vector<std::filesystem::path> files(static_cast<std::size_t>(count));
        files[static_cast<std::size_t>(m - 1)] = didevod::test::write_eosopa_text(dir_.path() / "flat.txt", spec);
        table_test::store_and_load(files);
        ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    }
    // One material serves for tables and emitters alike; what it becomes depends on whether a
    // table or an emitter is then assigned to its index.
    static kinetics_fixture::material tabular_material() { return emitter_material(); }

    // Holds the table file, which is written anew each time store_table is called.
    didevod::test::TempDir dir_;
};

constexpr std::int32_t table_groups = 3;  // every group of the table
constexpr float tabular_density = 0.01F;  // g/cm^3
// The density as the zone stores it, in single precision, times 1 cm^2/g.
constexpr double tabular_opacity = 0.009999999776482582;  // cm^-1

TEST_F(OpacityZoneTabular, FlatGroupOpacitiesGiveTheDensityAndThePlanckSource)
{
    const std::vector<double> energies = energy_grid(1.0, 900.0, 60);
    struct Case {
        double emission;      // cm^2/g, absorption 1 cm^2/g
        double source_ratio;  // of the source function to the Planck form
        double tolerance;     // log10 0 is exact in single precision; log10 0.5 is not
    };
    // The loader caps an emission above the absorption at the absorption.
    for (const Case& c : {Case{1.0, 1.0, 1e-12}, Case{0.5, 0.5, 1e-7}, Case{2.0, 1.0, 1e-12}}) {
        // An emission of 0.5 against an absorption of 1 halves the source function, while 2.0 is
        // cut to 1.0 and gives the same as the first case.
        SCOPED_TRACE(c.emission);
        store_table(1, 1, c.emission);
        load_zones({tabular_material()}, {{.te = 100.0F, .ne = 1.0e21F, .density = {tabular_density}}});
        // The populations are empty because the zone's one material takes its values from the
        // table and the atomic model has no part in it.
        const zone_result r = zone_opacities(1, energies, {}, table_groups);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        for (std::size_t i = 0; i < energies.size(); ++i) {
            const double source = c.source_ratio * planck(energies[i], 100.0);
            EXPECT_NEAR(r.opacity[i], tabular_opacity, 1e-12 * tabular_opacity) << energies[i];
            EXPECT_NEAR(r.emissivity[i] / r.opacity[i], source, c.tolerance * source) << energies[i];
            EXPECT_EQ(r.scattering[i], 1.0e-99) << "a table scatters nothing";
        }
    }
}

TEST_F(OpacityZoneTabular, ATableAfterAnEmitterAddsBeforeItIsReplaced)
{
    const std::vector<double> energies = {50.0, 100.0, 300.0};
    const std::vector<std::pair<double, double>> emitter = {{50.0, 4.0e11}, {300.0, 9.0e11}};
    const std::vector<double> emitted = {4.0e11, 5.0e11, 9.0e11};
    struct Case {
        const char* order;
        std::int32_t table_material, emitter_material;
        bool table_counts;
    };
    // Materials are taken in the order of their index. A table after the emitter adds its emission
    // to the emitter's; a table before it is overwritten together with everything else.
    for (const Case& c : {Case{"emitter, then table", 2, 1, true}, Case{"table, then emitter", 1, 2, false}}) {
        SCOPED_TRACE(c.order);
        store_table(c.table_material, 2, 1.0);
        load_hydrogen();
        load_zones({tabular_material(), tabular_material()},
                   {{.te = 100.0F, .ne = 1.0e21F, .density = {tabular_density, tabular_density}}});
        make_emitter(c.emitter_material, emitter);
        // The emitter's material has no table, so it counts as matter of
        // the atomic model, which the emitter then replaces.
        const zone_result r = zone_opacities(1, energies, lte_populations(100.0, 1.0e21), table_groups);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        for (std::size_t i = 0; i < energies.size(); ++i) {
            // At 100 eV the table gives 0.01 * 7.57e13 = 7.57e11, against 5e11 from the emitter.
            // The two are of the same size, so a missing or extra term could not hide in the
            // tolerance.
            const double table = c.table_counts ? tabular_opacity * planck(energies[i], 100.0) : 0.0;
            // Exact in both orders: the 0.01 that the table adds is far below the spacing of
            // doubles near 1e30.
            EXPECT_EQ(r.opacity[i], 1.0e30);
            EXPECT_NEAR(r.emissivity[i], emitted[i] + table, 1e-12 * (emitted[i] + table)) << energies[i];
        }
    }
}

TEST_F(OpacityZoneTabular, AFailingLookupNamesItsMaterialInTheMainOutput)
{
    // The hydrogen of material 1 leaves an error pending (an implicit group
    // without lines), which the lookup of material 2 then reports.
    store_table(2, 2, 1.0);
    load_hydrogen(1);
    // The same empty implicit group as in the message tests. The zone calculation does not stop at
    // material 1 but goes on to the table of material 2.
    atrans_module().use_exit_chan_pop(1) = 1;
    load_zones({hydrogen_material(), tabular_material()},
               {{.te = 10.0F, .ne = 1.0e20F, .density = {hydrogen_density(1.0e20), tabular_density}}});
    const zone_result r = zone_opacities(1, {10.0, 20.0}, lte_populations(10.0, 1.0e20), table_groups);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    // The error record keeps the text and code of the first failure; the lookup and the zone
    // calculation add their own lines to the main output instead.
    EXPECT_EQ(std::string(engine_error_state.trimmed_message()), "infinit loop in implicit transitions");
    // After the table's header, which the load writes.
    EXPECT_TRUE(table_test::main_output().ends_with("\nException reported in -lookup_opacities-\n"
                                                    "Exception reported in -calc_zone_opacities-:  imat =    2\n"))
        << table_test::main_output();
    // The failed zone stores no results, not even the floor.
    EXPECT_EQ(r.opacity, std::vector<double>(2, 0.0));
}

}  // namespace
