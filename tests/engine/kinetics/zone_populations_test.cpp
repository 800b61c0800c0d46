// The zone population driver: methods, stores, tables and its errors.

#include "engine/kinetics/lte_populations.h"
#include "engine/kinetics/population_solvers.h"
#include "engine/kinetics/population_stores.h"
#include "engine/kinetics/steady_state_populations.h"
#include "engine/kinetics/tdep_rate_eqns.h"
#include "engine/kinetics/zone_composition.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/runtime/run_state.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_plasma.h"
#include "kinetics_test_support.h"

#include <cmath>
#include <limits>

namespace kf = kinetics_fixture;

namespace {

// What the time-dependent double was called with.
struct recorded_solver_call {
    std::int32_t zone;
    double t0;
    double t1;
    // A copy, because the pointer passed to the solver need not outlive the call or keep its
    // contents.
    std::vector<double> initial;
};
// Global because the solvers are plain function pointers and cannot carry state of their own.
// SetUp empties it; a test that checks a second run clears it in between.
std::vector<recorded_solver_call> recorded_calls;

// Returns the initial populations rotated by one group and ne = 1e15 per call.
void recording_time_dependent(const std::int32_t& zone, const double& t0, const double& t1, const double&,
                              const double&, const double&, const double*, const double&, const double* initial,
                              double* populations, double& ne)
{
    const std::int32_t groups = atomic_module().num_levels;
    recorded_calls.push_back({zone, t0, t1, std::vector<double>(initial, initial + groups)});
    // {a, b, c} becomes {b, c, a}, so a result differs from its input and a test can tell whether
    // the next interval started from the result or from the old start.
    for (std::int32_t l = 0; l < groups; ++l) populations[l] = initial[(l + 1) % groups];
    // The value counts the calls so far: after three intervals the driver must report 3e15.
    ne = 1e15 * static_cast<double>(recorded_calls.size());
}

void recording_steady_state(const std::int32_t& zone, const double&, const double&, const double&, const double*,
                            const double&, double* populations, double& ne)
{
    // This solver gets no time interval and no initial populations, so those fields stay zero and
    // empty.
    recorded_calls.push_back({zone, 0.0, 0.0, {}});
    // The three hydrogen groups then sum to 0.75, which a normalised solution would not, so the
    // numbers can be recognised as coming from here.
    std::fill_n(populations, static_cast<std::int32_t>(atomic_module().num_levels), 0.25);
    ne = 7e17;
}

// Starts each test with three-level hydrogen, the real solvers and no opacity tables. Stores, time
// grids and tables live in global module state, which the helpers below fill; they read the zone
// or material count from the plasma, so a test loads its plasma before calling intersect_all_zones
// or tabular_material_table.
class ZonePopulations : public KineticsTest {
protected:
    void SetUp() override
    {
        KineticsTest::SetUp();
        recorded_calls.clear();
        // The solver table is global. It is reset here and in TearDown, so a recording double
        // installed by one test cannot be called by another.
        population_solvers() = default_population_solvers();
        opacity_tables_module().num_tabular_opac_tables = 0;
        opacity_tables_module().num_hnu_table_groups = 0;
        opacity_tables_module().tabular_opac_table_id.release();
        kf::load_atomic_model(kf::hydrogen_three_levels());
        // Follows the model load, since the buffer needs one entry per group of the loaded model.
        p = group_populations();
    }
    void TearDown() override
    {
        population_solvers() = default_population_solvers();
        KineticsTest::TearDown();
    }

    // Hydrogen zones of the given ion densities (one material), Te in eV.
    static void hydrogen_zones(std::initializer_list<double> densities, float te = 2.0F)
    {
        kf::plasma p{.materials = {{.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}}}, .zones = {}};
        // The plasma keeps densities as float, so the ion density a zone really has is the
        // requested one rounded. Tests that need it exactly recompute it from the stored mass
        // density.
        for (double n : densities)
            p.zones.push_back({.te = te, .ti = te, .density = {static_cast<float>(kf::mass_density_for(n, 1.0))}});
        kf::load_plasma(p);
    }

    static void time_dependent_run(std::initializer_list<double> times)
    {
        kinetics_settings().dca_population_model = 1;
        run_switches().popul_soln_method = 2;
        // N times bound N - 1 intervals: {0, 1e-10, 1e-9, 1e-8} gives 3 intervals and an array of
        // 4 entries, with the start time at index 1.
        run_state().num_tdep_pop_times = static_cast<std::int32_t>(times.size()) - 1;
        allocate_r8_1d(run_state().tdep_pop_simulation_time, "tdep_pop_simulation_time", "test",
                       run_state().num_tdep_pop_times + 1, 0.0);
        std::int32_t i = 1;
        for (double t : times) run_state().tdep_pop_simulation_time(i++) = t;
        population_solvers().time_dependent = &recording_time_dependent;
    }

    // Zones 1..n intersected in order, local store allocated and viewed.
    static void intersect_all_zones()
    {
        const std::int32_t zones = plasma_module().num_zones;
        // Must be set before the allocation below, which sizes the local store by the number of
        // intersected zones.
        run_state().num_intersected_zones = zones;
        allocate_i4_1d(run_state().intersected_zone_index_reverse, "intersected_zone_index_reverse", "test", zones, 0);
        for (std::int32_t k = 1; k <= zones; ++k) run_state().intersected_zone_index_reverse(k) = k;
        allocate_local_popul_arrays();
    }

    // One tabular material whose log10 Z is linear in log10 Te and log10 n.
    static void tabular_material_table()
    {
        module_opacity_tables& v = opacity_tables_module();
        v.num_tabular_opac_tables = 1;
        v.num_hnu_table_groups = 10;
        // Ids start at 0, meaning no table; the test then assigns table 1 to its tabular material.
        allocate_i4_1d(v.tabular_opac_table_id, "tabular_opac_table_id", "test", plasma_module().num_materials, 0);
        allocate_i4_1d(v.n_temp_eos_tbl, "n_temp_eos_tbl", "test", 1, 2);
        allocate_i4_1d(v.n_dens_eos_tbl, "n_dens_eos_tbl", "test", 1, 2);
        allocate_r8_2d(v.ttbeos, "ttbeos", "test", 2, 1, 0.0);
        allocate_r8_2d(v.dtbeos, "dtbeos", "test", 2, 1, 0.0);
        allocate_r4_3d(v.ztab, "ztab", "test", 2, 2, 1, 0.0);
        // The grid holds logarithms: 1 to 1000 eV in temperature and 1e18 to 1e24 per cm^3 in ion
        // density.
        v.ttbeos(1, 1) = 0.0;
        v.ttbeos(2, 1) = 3.0;
        v.dtbeos(1, 1) = 18.0;
        v.dtbeos(2, 1) = 24.0;
        for (std::int32_t i = 1; i <= 2; ++i)
            for (std::int32_t j = 1; j <= 2; ++j)
                v.ztab(i, j, 1) = static_cast<float>(log10_zbar(v.ttbeos(i, 1), v.dtbeos(j, 1)));
    }
    // Being linear in both logarithms, it is reproduced by linear interpolation between the four
    // corners, so the expected charge is known anywhere on the grid. At the lowest corner it is
    // -0.5, at the highest -0.5 + 1.2 + 0.3 = 1, a mean charge of 10.
    static double log10_zbar(double log_te, double log_n) { return -0.5 + 0.4 * log_te + 0.05 * (log_n - 18.0); }

    std::vector<double> p;
    // An impossible density, so a driver that never writes its result is noticed.
    double ne = -1.0;
};

TEST_F(ZonePopulations, CallErrorsCarryTheirExactTexts)
{
    hydrogen_zones({1e18});
    struct Case {
        void (*driver)(const std::int32_t&, double&, double*);
        const char* name;
    };
    // Both drivers make the same checks, but each must put its own name in the message.
    for (const Case c : {Case{&calc_pops_n_elec_dens, "calc_pops_n_elec_dens"},
                         Case{&calc_lte_pops_n_elec_dens, "calc_lte_pops_n_elec_dens"}}) {
        SCOPED_TRACE(c.name);
        engine_error_state = engine_error_record{};
        c.driver(0, ne, p.data());
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("FATAL ERROR:  Zone index is out of range:  kzon =          0  [Exception thrown in -") +
                      c.name + "-]");

        // SetUp left the number of frequency groups at 0, so announcing one table is enough to
        // trigger this error. The count goes back to 0 straight after the call, or the temperature
        // check below would not be reached.
        engine_error_state = engine_error_record{};
        opacity_tables_module().num_tabular_opac_tables = 1;
        c.driver(1, ne, p.data());
        opacity_tables_module().num_tabular_opac_tables = 0;
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("FATAL ERROR:  Number of frequency groups is < 1.    [Exception thrown in -") + c.name +
                      "-]");

        engine_error_state = engine_error_record{};
        // NaN compares false with everything, so a plain test for te <= 0 would let it through.
        // The valid value is restored for the second driver's turn.
        plasma_module().elec_temperature(1) = std::numeric_limits<float>::quiet_NaN();
        c.driver(1, ne, p.data());
        plasma_module().elec_temperature(1) = 2.0F;
        // A bad temperature carries code 1, unlike the 9999 of the two call errors above.
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("FATAL ERROR:  Bad temperature in zone:  kzon =          1  [Exception thrown in -") +
                      c.name + "-]");
    }
}

TEST_F(ZonePopulations, UnknownMethodOfACollisionalRadiativeRunIsRefused)
{
    hydrogen_zones({1e18});
    kinetics_settings().dca_population_model = 1;
    // Methods 1 (steady state) and 2 (time-dependent) are the valid ones. The value matters here
    // because the population model above is collisional-radiative.
    run_switches().popul_soln_method = 3;
    calc_pops_n_elec_dens(1, ne, p.data());
    EXPECT_EQ(engine_error_state.error_code, 1);
    // This text differs in form from the others: it starts with a blank and has no FATAL ERROR
    // prefix.
    EXPECT_EQ(engine_error_state.trimmed_message(),
              " Bad value for <popul_soln_method>:         3   [Exception thrown in -calc_pops_n_elec_dens-]");

    // The LTE driver ignores the method.
    engine_error_state = engine_error_record{};
    calc_lte_pops_n_elec_dens(1, ne, p.data());
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_NEAR(gas_sum(p, 1), 1.0, 1e-12);
}

TEST_F(ZonePopulations, LteZoneWritesItsElectronDensity)
{
    hydrogen_zones({1e16, 1e20});
    for (std::int32_t k : {1, 2}) {
        calc_pops_n_elec_dens(k, ne, p.data());
        ASSERT_FALSE(engine_error_state.error_flag);
        std::vector<double> lte = group_populations();
        double ne_lte = 0.0;
        calc_lte_pops_n_elec_dens(k, ne_lte, lte.data());
        // Exact equality is intended: for an LTE run the general driver must give the very numbers
        // of the LTE driver, not merely close ones.
        EXPECT_EQ(ne, ne_lte);
        EXPECT_EQ(p, lte);
        // The plasma stores the electron density as float while the driver returns a double, so
        // the comparison needs the same rounding.
        EXPECT_EQ(plasma_module().elec_density(k), static_cast<float>(ne));
    }
}

TEST_F(ZonePopulations, TabularAndEmptyZonesHaveNoModelledPopulations)
{
    // Hydrogen is given no density in any of the zones, so whatever electrons appear come from the
    // tabular material alone.
    kf::load_plasma({.materials = {{.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}},
                                   {.atomic_weight = 27.0, .tabular_table = 1, .gases = {}, .fractions = {}}},
                     .zones = {{.te = 50.0F, .ti = 50.0F, .density = {0.0F, 1.0F}},
                               {.te = 0.5F, .ti = 0.5F, .density = {0.0F, 1.0e-4F}},
                               {.te = 50.0F, .ti = 50.0F, .density = {0.0F, 0.0F}}}});
    tabular_material_table();
    opacity_tables_module().tabular_opac_table_id(2) = 1;
    struct Case {
        std::int32_t zone;
        double log_te;  // where the table is read
        double rho;
    };
    // Zone 1: n = 6.022e23 / 27 = 2.23e22, so log10 Z = -0.5 + 0.4 * 1.699 + 0.05 * 4.348 = 0.397
    // and Z is about 2.49. In zone 2 log10 Te would be -0.30; the lookup is held at the first grid
    // point, 0, which gives Z of about 0.33.
    for (const Case c : {Case{1, std::log10(50.0), 1.0}, Case{2, 0.0, 1.0e-4}}) {  // 0.5 eV lies below the grid
        SCOPED_TRACE(c.zone);
        // Nonzero filling, so the zeros checked below must have been written by the driver.
        std::fill(p.begin(), p.end(), 0.3);
        calc_pops_n_elec_dens(c.zone, ne, p.data());
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        // The inner cast repeats the rounding the density underwent when it was stored in the
        // plasma.
        const double n = static_cast<double>(static_cast<float>(c.rho)) * 6.022e23 / 27.0;
        const double expected = std::pow(10.0, log10_zbar(c.log_te, std::log10(n))) * n;
        // The tolerance leaves room for the table's float entries.
        EXPECT_NEAR(ne / expected, 1.0, 1e-6);
        for (double v : p) EXPECT_EQ(v, 0.0);
    }
    // Neither material has any density here. ne still holds zone 2's positive value, so the zero
    // must be written.
    calc_pops_n_elec_dens(3, ne, p.data());
    EXPECT_EQ(ne, 0.0);
    EXPECT_EQ(plasma_module().elec_density(3), 0.0F);
}

TEST_F(ZonePopulations, StoredPopulationsComeBackBitForBit)
{
    hydrogen_zones({1e16, 1e18});
    intersect_all_zones();
    module_population_stores& s = population_stores_module();
    // Values that a detour through float or a renormalisation would change: 1e-99 would become 0,
    // and the long fractions would lose digits.
    const double stored[2][3] = {{0.1234567890123, 0.2, 0.6765432109877}, {1.0 / 3.0, 1e-99, 2.0 / 3.0}};
    for (std::int32_t z = 1; z <= 2; ++z) {
        for (std::int32_t l = 1; l <= 3; ++l) s.stored_local_pop(l, z) = stored[z - 1][l - 1];
        s.stored_local_e_dens(z) = 1.2345678901234e17 * z;
    }
    // Marks the store as final, which makes the driver copy from it instead of solving.
    run_state().local_pops_ready = true;
    for (const bool time_dependent : {false, true}) {
        SCOPED_TRACE(time_dependent);
        // The second pass installs the recording solver, so the empty call list checked after the
        // loop shows that a ready store takes precedence over the time-dependent method too.
        if (time_dependent) time_dependent_run({0.0, 1e-9});
        for (std::int32_t z = 1; z <= 2; ++z) {
            calc_pops_n_elec_dens(z, ne, p.data());
            ASSERT_FALSE(engine_error_state.error_flag);
            for (std::int32_t l = 1; l <= 3; ++l) EXPECT_EQ(p[l - 1], stored[z - 1][l - 1]);
            EXPECT_EQ(ne, s.stored_local_e_dens(z));
        }
    }
    EXPECT_TRUE(recorded_calls.empty());

    // Index 0 means the zone has no column in the store. The driver must report that rather than
    // read outside the array.
    run_state().intersected_zone_index_reverse(2) = 0;  // a zone the lines of sight miss
    calc_pops_n_elec_dens(2, ne, p.data());
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Zone is not in the population store:  kzon =          2  [Exception thrown in "
              "-calc_pops_n_elec_dens-]");
}

TEST_F(ZonePopulations, NonLocalPopulationsComeFromTheDcaStore)
{
    hydrogen_zones({1e18, 1e18});
    run_switches().nonlocal_dca_population_model = 1;
    // Set before the store is allocated below, because it fixes the number of columns.
    run_state().num_dca_zones = 1;
    module_population_stores& maps = population_stores_module();
    allocate_i4_1d(maps.dca_zone_index, "dca_zone_index", "test", 2, 0);
    // Zone 2 uses column 1, so zone and column numbers differ and a mix-up would show. Zone 1
    // keeps 0 and has no column.
    maps.dca_zone_index(2) = 1;
    allocate_dcazone_pop_arrays();
    const double stored[3] = {0.25, 0.15, 0.6};
    for (std::int32_t l = 1; l <= 3; ++l) population_stores_module().dca_zone_populs(l, 1) = stored[l - 1];
    calc_pops_n_elec_dens(2, ne, p.data());
    ASSERT_FALSE(engine_error_state.error_flag);
    for (std::int32_t l = 1; l <= 3; ++l) EXPECT_EQ(p[l - 1], stored[l - 1]);
    // The electron density is derived from the stored populations: the third group is the singly
    // charged ion, so 0.6 electrons per ion are expected.
    const double n = static_cast<double>(plasma_module().material_density(1, 2)) * 6.022e23;
    EXPECT_NEAR(ne / (0.6 * n), 1.0, 1e-12);

    calc_pops_n_elec_dens(1, ne, p.data());  // not a DCA zone
    EXPECT_EQ(engine_error_state.error_code, 9999);
}

TEST_F(ZonePopulations, TimeIntervalsChainTheSolverFromLte)
{
    hydrogen_zones({1e17});
    time_dependent_run({0.0, 1e-10, 1e-9, 1e-8});
    calc_pops_n_elec_dens(1, ne, p.data());
    ASSERT_FALSE(engine_error_state.error_flag);
    // Four times make three intervals, with one solver call for each.
    ASSERT_EQ(recorded_calls.size(), 3U);
    std::vector<double> lte = group_populations();
    double ne_lte = 0.0;
    calc_lte_pops_n_elec_dens(1, ne_lte, lte.data());
    // With no earlier step to continue from, the first interval must start from the zone's LTE
    // populations.
    EXPECT_EQ(recorded_calls[0].initial, lte);
    const double times[] = {0.0, 1e-10, 1e-9, 1e-8};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorded_calls[i].t0, times[i]);
        EXPECT_EQ(recorded_calls[i].t1, times[i + 1]);
        if (i == 0) continue;
        // Each interval starts from the previous result (the double rotates by one group).
        for (std::size_t l = 0; l < 3; ++l)
            EXPECT_EQ(recorded_calls[i].initial[l], recorded_calls[i - 1].initial[(l + 1) % 3]);
    }
    EXPECT_EQ(ne, 3e15);
    // The LTE reference call above came after the driver, so this also shows that
    // calc_lte_pops_n_elec_dens leaves the plasma's electron density alone.
    EXPECT_EQ(plasma_module().elec_density(1), 3e15F);

    // A later step starts from the previous step's stored populations.
    recorded_calls.clear();
    intersect_all_zones();
    for (std::int32_t l = 1; l <= 3; ++l) population_stores_module().stored_local_pop(l, 1) = 0.1 * l;
    // Unlike local_pops_ready, this flag does not end the calculation: the stored populations
    // serve as the starting point and the solver still runs over all three intervals.
    run_state().local_pops_computed = true;
    calc_pops_n_elec_dens(1, ne, p.data());
    ASSERT_EQ(recorded_calls.size(), 3U);
    // The last value is what 0.1 * 3 gives in double precision; a literal 0.3 would fail the exact
    // comparison.
    EXPECT_EQ(recorded_calls[0].initial, (std::vector<double>{0.1, 0.2, 0.30000000000000004}));
}

// A zone started from LTE must use its own continuum lowering, not the
// state left by the zone solved before it.
TEST_F(ZonePopulations, TimeDependentStartUsesTheZonesOwnLowering)
{
    kf::atomic_model h = kf::hydrogen_three_levels();
    h.levels[0].enbind = 0.5;
    h.levels[0].elradm = 1.5;
    h.levels[1].enbind = 0.125;
    h.levels[1].elradm = 6.0;
    kf::load_atomic_model(h);
    kinetics_settings().cont_lowering_model = 0;
    // The dense zone comes first on purpose: at 1e5 times the density its lowering is far
    // stronger, so a leftover would visibly shift the LTE start of the thin zone.
    hydrogen_zones({1e21, 1e16}, 1.5F);
    time_dependent_run({0.0, 1e-9});
    calc_pops_n_elec_dens(1, ne, p.data());
    calc_pops_n_elec_dens(2, ne, p.data());
    ASSERT_FALSE(engine_error_state.error_flag);
    ASSERT_EQ(recorded_calls.size(), 2U);
    std::vector<double> lte = group_populations();
    double ne_lte = 0.0;
    calc_lte_pops_n_elec_dens(2, ne_lte, lte.data());
    // One interval per zone, so entry 1 belongs to zone 2.
    for (std::size_t l = 0; l < 3; ++l) EXPECT_DOUBLE_EQ(recorded_calls[1].initial[l], lte[l]) << l;
}

TEST_F(ZonePopulations, SteadyStateGoesToItsSolver)
{
    // The other tests here replace the solvers with doubles, so the addresses are compared to make
    // sure the defaults point at the real ones.
    EXPECT_EQ(default_population_solvers().steady_state, &solve_stat_eq_eqns);
    EXPECT_EQ(default_population_solvers().time_dependent, &solve_tdep_rate_eqns);

    hydrogen_zones({1e17});
    kinetics_settings().dca_population_model = 1;
    run_switches().popul_soln_method = 1;
    population_solvers().steady_state = &recording_steady_state;
    calc_pops_n_elec_dens(1, ne, p.data());
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(recorded_calls.size(), 1U);
    EXPECT_EQ(ne, 7e17);
    // The solver's result must arrive unchanged; its sum of 0.75 shows that the driver does not
    // normalise it.
    EXPECT_EQ(p, (std::vector<double>{0.25, 0.25, 0.25}));
}

TEST_F(ZonePopulations, StoresAreSizedForTheRun)
{
    hydrogen_zones({1e17, 1e17, 1e17});
    // Differs from the three zones of the plasma, so a store sized by the wrong count is caught.
    run_state().num_intersected_zones = 2;
    run_state().num_dca_zones = 3;
    run_switches().nonlocal_dca_population_model = 1;
    run_switches().keep_local_populs = true;
    // Drops any earlier association, so the ones checked below were made by the call under test.
    population_stores_module().dca_zone_populs.nullify();
    population_stores_module().stored_local_pop.nullify();
    allocate_popul_storage_arrays();
    ASSERT_FALSE(engine_error_state.error_flag);
    const module_population_stores& s = population_stores_module();
    EXPECT_EQ(s.dca_zone_populs.extent(1), 3);
    EXPECT_EQ(s.dca_zone_populs.extent(2), 3);
    // The working pointers must refer to the arrays by group, not to those by level.
    EXPECT_TRUE(s.dca_zone_populs.is_associated_with(s.dca_zone_populs_group_pop));
    EXPECT_TRUE(s.stored_local_pop.is_associated_with(s.stored_local_pop_group_pop));
    // One column per intersected zone: 2, not 3.
    EXPECT_EQ(s.stored_local_pop_group_pop.extent(2), 2);
    EXPECT_EQ(s.stored_local_pop_level.extent(1), 3);
    EXPECT_EQ(s.stored_local_e_dens.extent(1), 2);
}

}  // namespace
