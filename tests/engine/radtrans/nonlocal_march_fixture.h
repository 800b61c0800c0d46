#pragma once
// The DCA zones of the non-local march tests: one material of one gas in
// every zone, each zone its own DCA zone, started from LTE on the 151-step
// population time grid, with both photo multipliers 0 and the engine's
// posts and service calls recorded.

#include "engine/kinetics/ionisation_time_grid.h"
#include "engine/kinetics/lte_populations.h"
#include "engine/kinetics/population_solvers.h"
#include "engine/kinetics/population_stores.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/service_seam.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_population_stores.h"
#include "engine/state/module_radbc.h"
#include "engine/state/module_rate_coefs.h"
#include "tests/engine/kinetics/cr_test_support.h"
#include "tests/support/recording_callbacks.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace nonlocal_march {

// A post as the tests compare them: kind and integer value (-1 for none).
struct post {
    int kind;
    int value;
    bool operator==(const post&) const = default;
};

class MarchTest : public cr_test::CrTest {
protected:
    void SetUp() override
    {
        cr_test::CrTest::SetUp();
        set_service_observer([this](std::string_view service) {
            services.emplace_back(service);
            return !skipped_services.contains(std::string(service));
        });
    }
    void TearDown() override
    {
        set_service_observer(nullptr);
        population_solvers() = default_population_solvers();
        SetAbortRequest(0);
        user_abort_state = 0;
        hydro_input_settings().time_dependent_run = 0;
        kinetics_settings().accel_convergence = false;
        kinetics_settings().photo_exc_multiplier = kinetics_settings().photo_iz_multiplier = 1.0;
        radbc_module().radbc_intens_edge1.nullify();
        radbc_module().radbc_intens_edge2.nullify();
        cr_test::CrTest::TearDown();
    }

    // `zones` zones of n ions/cm^3 at Te of the loaded model, in LTE.
    void load_zones(std::int32_t zones, double n_ions, float te)
    {
        kinetics_fixture::plasma p;
        p.materials = {{.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}}};
        for (std::int32_t k = 0; k < zones; ++k)
            p.zones.push_back(
                {.te = te, .ti = te, .density = {static_cast<float>(kinetics_fixture::mass_density_for(n_ions, 1.0))}});
        kinetics_fixture::load_plasma(p);
        alloc_initial_module_rate_coefs();
        kinetics_settings().dca_population_model = 1;
        kinetics_settings().photo_exc_multiplier = kinetics_settings().photo_iz_multiplier = 0.0;
        run_switches().nonlocal_dca_population_model = 1;
        run_switches().popul_soln_method = 2;
        setup_tdep_ioniz_time_grid(false, 0.0);
        map_dca_zones(zones);
        plasma_module().meanZ(1) = 1.0;
        const double fraction = 1.0;
        for (std::int32_t k = 1; k <= zones; ++k) {
            std::vector<double> lte(static_cast<std::size_t>(groups()), 0.0);
            double ne = 0.0;
            ltepop(te, n_ions, &fraction, 0.0, lte.data(), ne);
            set_populations(k, lte);
            plasma_module().elec_density(k) = static_cast<float>(ne);
        }
    }

    // Zone k is DCA zone k.
    static void map_dca_zones(std::int32_t zones)
    {
        module_population_stores& s = population_stores_module();
        run_state().num_dca_zones = zones;
        allocate_i4_1d(s.dca_zone_index, "dca_zone_index", "test", zones, 0);
        allocate_i4_1d(s.hydro_zone_from_dca, "hydro_zone_from_dca", "test", zones, 0);
        for (std::int32_t k = 1; k <= zones; ++k) s.dca_zone_index(k) = s.hydro_zone_from_dca(k) = k;
        allocate_dcazone_pop_arrays();
        s.dca_zone_populs.associate(s.dca_zone_populs_group_pop);
    }

    static void set_populations(std::int32_t d, const std::vector<double>& p)
    {
        for (std::size_t g = 0; g < p.size(); ++g)
            population_stores_module().dca_zone_populs(static_cast<std::int32_t>(g + 1), d) = p[g];
    }
    static std::vector<double> populations(std::int32_t d)
    {
        std::vector<double> p(static_cast<std::size_t>(groups()));
        for (std::size_t g = 0; g < p.size(); ++g)
            p[g] = population_stores_module().dca_zone_populs(static_cast<std::int32_t>(g + 1), d);
        return p;
    }

    // The information posts in order.
    std::vector<post> information() const
    {
        std::vector<post> out;
        for (const didevod::test::RecordedPost& p : callbacks.posts())
            if (p.event_type == 1100) out.push_back({p.kind_or_code, p.value1});
        return out;
    }
    int count(std::string_view service) const
    {
        return static_cast<int>(std::count(services.begin(), services.end(), service));
    }
    std::vector<std::string> warnings() const
    {
        std::vector<std::string> out;
        for (const didevod::test::RecordedPost& p : callbacks.posts())
            if (p.event_type == 1100 && p.kind_or_code == 31) out.push_back(p.text);
        return out;
    }

    didevod::test::RecordingCallbacks callbacks;
    std::vector<std::string> services;
    std::set<std::string> skipped_services;
};

}  // namespace nonlocal_march
