// The non-local population march: relaxation of real zones, the order of
// its progress posts, convergence, errors, aborts, acceleration and the
// boundary views it hands to the photo-rates.

#include "engine/radtrans/nonlocal_populations.h"

#include "engine/state/engine_error.h"
#include "engine/state/module_radbc.h"
#include "tests/engine/radtrans/nonlocal_march_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using nonlocal_march::MarchTest;
using nonlocal_march::post;

constexpr int sweep_started = 8, zone_done = 11, step_done = 9, converged = 7;

// A zone solve driven by the test: it records the zones it is asked for,
// fails or asks for an abort where told, and otherwise moves group 1 by 1 %
// between 0.5 and 0.505 (gas kept at 1), or scales every group by 1.2.
struct scripted_solve {
    std::vector<int> zones;
    int failing_zone = 0;
    int aborting_zone = 0;
    std::int32_t abort_request = 0;
    bool scale = false;
};
scripted_solve& script()
{
    static scripted_solve s;
    return s;
}

void scripted_time_dependent(const std::int32_t& zone, const double&, const double&, const double&, const double&,
                             const double& n_dca, const double*, const double& ne_other, const double* initial,
                             double* populations, double& ne)
{
    scripted_solve& s = script();
    s.zones.push_back(zone);
    if (zone == s.failing_zone) {
        raise_engine_error(engine_error_code_exception, "Exception thrown in -scripted-:  zone solve failed");
        return;
    }
    if (zone == s.aborting_zone) SetAbortRequest(s.abort_request);
    if (s.scale) {
        populations[0] = 1.2 * initial[0];
        populations[1] = 1.2 * initial[1];
    } else {
        populations[0] = initial[0] > 0.5025 ? 0.5 : 0.505;
        populations[1] = 1.0 - populations[0];
    }
    ne = ne_other + 4.0 * n_dca;
}

class KineticsNonlocalMarch : public MarchTest {
protected:
    void SetUp() override
    {
        MarchTest::SetUp();
        script() = scripted_solve{};
        cr_test::carbon_two_levels();
    }
    // Two carbon zones held at 0.5 / 0.5, advanced by the scripted solve.
    void use_scripted_zones()
    {
        load_zones(2, 1e20, 100.0F);
        for (std::int32_t d = 1; d <= 2; ++d) set_populations(d, {0.5, 0.5});
        population_solvers().time_dependent = &scripted_time_dependent;
    }
    int sweeps() const
    {
        const std::vector<post> posts = information();
        return static_cast<int>(std::count_if(posts.begin(), posts.end(),
                                              [](const post& p) { return p.kind == sweep_started; }));
    }
};

TEST_F(KineticsNonlocalMarch, CarbonZonesRelaxFromLteToTheCollisionalRadiativeRatio)
{
    load_zones(3, 1e20, 100.0F);
    ASSERT_NEAR(populations(1)[1] / populations(1)[0], 0.138, 1e-3);
    compute_nonlocal_dca_populs();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const std::vector<post> posts = information();
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back(), (post{converged, -1}));
    const int steps = posts[posts.size() - 2].value;
    EXPECT_GE(steps, 3);
    EXPECT_LT(steps, 151);
    for (std::int32_t d = 1; d <= 3; ++d) {
        const std::vector<double> p = populations(d);
        EXPECT_NEAR(p[1] / p[0], 0.0059554, 1e-3 * 0.0059554) << "zone " << d;
        EXPECT_NEAR(plasma_module().elec_density(d), 4e20, 1e-5 * 4e20);
    }
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(count("meshhv_lm"), 0);
    EXPECT_EQ(count("calc_rad_rates_nonlocal"), 0);
    EXPECT_EQ(log.rfind("Population time step 1.000E-14 is done, maximum delta pop is ", 0), 0u) << log;
    EXPECT_NE(log.find("  zone=      "), std::string::npos);
}

TEST_F(KineticsNonlocalMarch, CollisionalHydrogenInLteConvergesAtStepThreeInOrder)
{
    cr_test::collisional_hydrogen();
    load_zones(2, 1e16, 1.0F);
    compute_nonlocal_dca_populs();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const std::vector<post> expected = {
        {sweep_started, -1}, {zone_done, 1}, {zone_done, 2}, {step_done, 1}, {sweep_started, -1}, {zone_done, 1},
        {zone_done, 2},      {step_done, 2}, {sweep_started, -1}, {zone_done, 1}, {zone_done, 2}, {step_done, 3},
        {converged, -1}};
    EXPECT_EQ(information(), expected);
}

TEST_F(KineticsNonlocalMarch, MarchWithoutConvergenceRunsEveryStepAndWarns)
{
    use_scripted_zones();
    compute_nonlocal_dca_populs();
    ASSERT_FALSE(engine_error_state.error_flag);
    const std::vector<post> posts = information();
    ASSERT_GE(posts.size(), 3u);
    EXPECT_EQ(posts[posts.size() - 3], (post{step_done, 151}));
    EXPECT_EQ(posts[posts.size() - 2], (post{converged, -1}));
    EXPECT_EQ(posts.back().kind, 31);
    EXPECT_EQ(warnings(), (std::vector<std::string>{"WARNING: Possible convergence problems in population calculation."}));
    EXPECT_EQ(sweeps(), 151);
    for (std::int32_t d = 1; d <= 2; ++d) EXPECT_EQ(populations(d), (std::vector<double>{0.505, 0.495}));
}

TEST_F(KineticsNonlocalMarch, SingleStepGridSweepsOnceWithoutFinalPassOrWarning)
{
    use_scripted_zones();
    script().scale = true;
    struct Case {
        std::int32_t steps;
        std::vector<double> expected;  // zone 1 after the march
    };
    // Two steps end at the grid's last step: the final pass normalises the
    // gas; one step does not.
    for (const Case& c : {Case{1, {0.6, 0.6}}, Case{2, {0.5, 0.5}}}) {
        SCOPED_TRACE(c.steps);
        callbacks.clear();
        for (std::int32_t d = 1; d <= 2; ++d) set_populations(d, {0.5, 0.5});
        run_state().num_tdep_pop_times = c.steps;
        allocate_r8_1d(run_state().tdep_pop_simulation_time, "tdep_pop_simulation_time", "test", c.steps + 1, 0.0);
        for (std::int32_t i = 2; i <= c.steps + 1; ++i) run_state().tdep_pop_simulation_time(i) = 1e-9 * (i - 1);
        compute_nonlocal_dca_populs();
        ASSERT_FALSE(engine_error_state.error_flag);
        EXPECT_EQ(sweeps(), c.steps);
        EXPECT_EQ(populations(1)[0], c.expected[0]);
        EXPECT_EQ(populations(1)[1], c.expected[1]);
        EXPECT_EQ(warnings().size(), c.steps > 1 ? 1u : 0u);
    }
}

TEST_F(KineticsNonlocalMarch, ZoneSolveErrorEndsTheMarchKeepingTheZonesDone)
{
    use_scripted_zones();
    script().failing_zone = 2;
    compute_nonlocal_dca_populs();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -scripted-:  zone solve failed");
    EXPECT_EQ(information(), (std::vector<post>{{sweep_started, -1}, {zone_done, 1}}));
    EXPECT_EQ(populations(1), (std::vector<double>{0.505, 0.495}));
    EXPECT_EQ(populations(2), (std::vector<double>{0.5, 0.5}));
}

TEST_F(KineticsNonlocalMarch, AbortAfterAZoneEndsTheMarchAtOnceAndReportsOnce)
{
    struct Case {
        std::int32_t request;
        int control;
        std::string text;
    };
    for (const Case& c : {Case{1, 4, "Timestep aborted by user."}, Case{2, 5, "Simulation aborted by user."}}) {
        SCOPED_TRACE(c.request);
        callbacks.clear();
        SetAbortRequest(0);
        user_abort_state = 0;
        use_scripted_zones();
        script() = scripted_solve{.zones = {}, .aborting_zone = 1, .abort_request = c.request};
        compute_nonlocal_dca_populs();
        EXPECT_FALSE(engine_error_state.error_flag);
        EXPECT_EQ(information(), (std::vector<post>{{sweep_started, -1}}));
        EXPECT_EQ(script().zones, (std::vector<int>{1}));
        const std::vector<didevod::test::RecordedPost> controls = callbacks.controls();
        ASSERT_EQ(controls.size(), 1u);
        EXPECT_EQ(controls[0].kind_or_code, c.control);
        EXPECT_EQ(controls[0].text, c.text);
    }
}

TEST_F(KineticsNonlocalMarch, AccelerationExtrapolatesEveryEighthStepFromStep32InSteadySteps)
{
    use_scripted_zones();
    std::vector<int> extrapolated_at;
    set_service_observer([&](std::string_view service) {
        if (service == "ng_accel_populs") {
            const std::vector<post> posts = information();
            extrapolated_at.push_back(1 + static_cast<int>(std::count_if(
                                              posts.begin(), posts.end(), [](const post& p) { return p.kind == step_done; })));
        }
        return true;
    });
    struct Case {
        bool accelerate;
        std::int32_t time_dependent_run;
        std::vector<int> expected;
    };
    std::vector<int> every_eighth;
    for (int t = 32; t <= 151; t += 8) every_eighth.push_back(t);
    for (const Case& c : {Case{true, 0, every_eighth}, Case{false, 0, {}}, Case{true, 1, {}}}) {
        SCOPED_TRACE(testing::Message() << c.accelerate << " " << c.time_dependent_run);
        callbacks.clear();
        extrapolated_at.clear();
        kinetics_settings().accel_convergence = c.accelerate;
        hydro_input_settings().time_dependent_run = c.time_dependent_run;
        compute_nonlocal_dca_populs();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(extrapolated_at, c.expected);
    }
}

TEST_F(KineticsNonlocalMarch, TraceOfModelledMatterWithoutDcaZoneIsNotSolved)
{
    load_zones(3, 1e20, 100.0F);
    population_solvers().time_dependent = &scripted_time_dependent;
    population_stores_module().dca_zone_index(2) = -1;
    plasma_module().elec_density(2) = 7.0F;
    run_state().num_tdep_pop_times = 1;
    compute_nonlocal_dca_populs();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(script().zones, (std::vector<int>{1, 3}));
    EXPECT_EQ(plasma_module().elec_density(2), 0.0F);  // its tabular materials' electrons: none
}

TEST_F(KineticsNonlocalMarch, RefusedSettingsAndZonesOutsideTheStore)
{
    struct Case {
        const char* name;
        void (*arrange)();
        std::int32_t code;
        std::string message;
    };
    const Case cases[] = {
        {"solution method", [] { run_switches().popul_soln_method = 3; }, 1,
         " Bad value for <popul_soln_method>:         3   [Exception thrown in -compute_nonlocal_dca_populs-]"},
        {"empty grid", [] { run_state().num_tdep_pop_times = 0; }, 1,
         " Bad value for <num_tdep_pop_sim_times>:         0   [Exception thrown in -compute_nonlocal_dca_populs-]"},
        {"DCA zone beyond the store", [] { population_stores_module().dca_zone_index(2) = 5; }, 9999,
         "Exception thrown in -compute_nonlocal_dca_populs-:  zone not in the population store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_error_state = engine_error_record{};
        load_zones(2, 1e20, 100.0F);
        c.arrange();
        compute_nonlocal_dca_populs();
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
    }
}

// --- the boundary views the photo-rates read ---

class KineticsNonlocalEdges : public KineticsNonlocalMarch {
protected:
    static constexpr std::int32_t n = 4;

    void SetUp() override
    {
        KineticsNonlocalMarch::SetUp();
        use_scripted_zones();
        run_state().num_tdep_pop_times = 1;
        kinetics_settings().photo_exc_multiplier = 1.0;
        skipped_services = {"save_max_iz_fracs_nonlocal", "meshhv_lm", "set_rad_bc_intensities",
                            "calc_rad_rates_nonlocal"};
        radbc_module().num_rr_phot_energies = n;
        set_service_observer([this](std::string_view service) {
            services.emplace_back(service);
            if (service == "calc_rad_rates_nonlocal") {
                const module_radbc& b = radbc_module();
                seen_edge1 = b.radbc_intens_edge1.associated() ? b.radbc_intens_edge1.data() : nullptr;
                seen_edge2 = b.radbc_intens_edge2.associated() ? b.radbc_intens_edge2.data() : nullptr;
            }
            return !skipped_services.contains(std::string(service));
        });
    }
    void TearDown() override
    {
        release_radbc_incident_flux();
        radbc_module().num_rad_sources = 0;
        radbc_module().radbc_edge.release();
        KineticsNonlocalMarch::TearDown();
    }

    struct source {
        bool on;
        std::int32_t edge;
        std::int32_t length;  // incident intensities held, 0 none
    };
    // The sources, with their intensities; returns where each one's are.
    std::vector<const double*> load_sources(const std::vector<source>& sources)
    {
        radbc_module().num_rad_sources = static_cast<std::int32_t>(sources.size());
        alloc_radbc_edge();
        std::vector<const double*> data;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            radbc_edge_record& r = radbc_module().radbc_edge(static_cast<std::int32_t>(i + 1));
            r.on_flag = sources[i].on;
            r.boundary_code = sources[i].edge;
            r.model_kind = 2;
            if (sources[i].length > 0) allocate_radbc_arrays(&r.table_block, sources[i].length);
            data.push_back(sources[i].length > 0 ? r.table_block.incident_flux.data() : nullptr);
        }
        return data;
    }

    const double* seen_edge1 = nullptr;
    const double* seen_edge2 = nullptr;
};

TEST_F(KineticsNonlocalEdges, SourcesAttachByEdgeAndAStaleViewNeverReachesTheRates)
{
    engine_array<double, 1> stale("stale");
    ASSERT_TRUE(stale.allocate("stale", n));
    struct Case {
        const char* name;
        std::vector<source> sources;
        int edge1_source;  // index into the sources, -1 none
        int edge2_source;
    };
    const Case cases[] = {
        {"both edges, then edge 2 replaced", {{true, 8, n}, {true, 0, 0}, {true, 2, n}}, 0, 2},
        {"edge 1 only", {{true, 1, n}}, 0, -1},
        {"disabled, short and dark sources", {{false, 1, n}, {true, 2, n - 1}, {true, 1, 0}}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<const double*> data = load_sources(c.sources);
        radbc_module().radbc_intens_edge2.associate(stale);
        compute_nonlocal_dca_populs();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(seen_edge1, c.edge1_source < 0 ? nullptr : data[static_cast<std::size_t>(c.edge1_source)]);
        EXPECT_EQ(seen_edge2, c.edge2_source < 0 ? nullptr : data[static_cast<std::size_t>(c.edge2_source)]);
        EXPECT_FALSE(radbc_module().radbc_intens_edge1.associated());
        EXPECT_FALSE(radbc_module().radbc_intens_edge2.associated());
        EXPECT_FALSE(radbc_module().radbc_incident_flux_slot_1.allocated());
    }
}

TEST_F(KineticsNonlocalEdges, UnknownEdgeIsRefusedAndNoViewIsLeft)
{
    load_sources({{true, 1, n}, {true, 5, n}});
    radbc_module().radbc_intens_edge2.associate(radbc_module().radbc_incident_flux_slot_1);
    compute_nonlocal_dca_populs();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              " Bad value for boundary condition edge:  edge index =      5   [Exception thrown in "
              "-compute_nonlocal_dca_populs-]");
    EXPECT_FALSE(radbc_module().radbc_intens_edge1.associated());
    EXPECT_FALSE(radbc_module().radbc_intens_edge2.associated());
    EXPECT_EQ(count("calc_rad_rates_nonlocal"), 0);
}

}  // namespace
