#pragma once
// The hydrogen-like model and zones of the zone-opacity tests: 1s (g 2),
// n = 2 (g 8, 10.2 eV) and the bare ion (g 1, 13.6 eV); transition 1 the
// line 1s -> 2 (f 0.4162), transition 2 the edge 1s -> bare (6.3e-18 cm^2),
// continuum lowering off, the escape and line arrays sized.

#include "engine/kinetics/opacity_sums.h"
#include "engine/opacity/zone_opacities.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_plasma.h"
#include "tests/engine/opacity/opacity_test_support.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace opacity_test {

class ZoneOpacityTest : public OpacityTest {
protected:
    void SetUp() override
    {
        OpacityTest::SetUp();
        forget_stored_tables();
        saved_lowering_ = kinetics_settings().cont_lowering_model;
        kinetics_settings().cont_lowering_model = -1;
    }
    void TearDown() override
    {
        kinetics_settings().cont_lowering_model = saved_lowering_;
        plasma_module().num_opaque_emitters = 0;
        OpacityTest::TearDown();
    }

    // A material reads a table only when the test itself stores one, not
    // because an earlier test in the same program left its tables stored.
    static void forget_stored_tables()
    {
        module_opacity_tables& tables = opacity_tables_module();
        tables.num_tabular_opac_tables = 0;
        tables.tabular_opac_table_id.release();
    }

    // The model with line widths of hydrogen at a few eV; g_l/g_u stored
    // for both transitions; implicit lines zero-filled.
    static void load_hydrogen(std::int32_t implicit_lines = 0)
    {
        kinetics_fixture::atomic_model h;
        h.izgas = {1};
        h.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                    {.gas = 1, .stage = 1, .statwt = 8.0, .energy = 10.2},
                    {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 13.6}};
        h.transitions = {{.type = 1, .upper = 2, .lower = 1, .etrans = 10.2, .oscstr = 0.4162},
                         {.type = 6, .upper = 3, .lower = 1, .etrans = 13.6, .hvedge = 13.6F, .pixs0 = 6.3e-18F}};
        h.implicit_transitions = implicit_lines;
        kinetics_fixture::load_atomic_model(h);
        allocate_transition_arrays();
        module_atrans& t = atrans_module();
        t.gl_over_gu(1) = 2.0 / 8.0;
        t.gl_over_gu(2) = 2.0 / 1.0;
        t.widdop_group_pop(1) = 5.9e-3F;  // 4 pi x the Doppler width (eV) at Ti = 1 eV
        t.widnat_group_pop(1) = 1.0e-4F;
    }

    // Saha-Boltzmann populations at te and ne, normalised to 1.
    static std::vector<double> lte_populations(double te, double ne)
    {
        const double phi = saha * ne / std::pow(te, 1.5);
        const double bare = 1.0;
        const double ground = 2.0 * phi * std::exp(13.6 / te) * bare;
        const double excited = 4.0 * std::exp(-10.2 / te) * ground;
        const double sum = ground + excited + bare;
        return {ground / sum, excited / sum, bare / sum};
    }

    // Zones of 1 cm in a row, each (te, ne, densities by material).
    struct zone_values {
        float te;
        float ne;
        std::vector<float> density;  // g/cm^3 per material
    };
    static void load_zones(const std::vector<kinetics_fixture::material>& materials,
                           const std::vector<zone_values>& zones)
    {
        std::vector<kinetics_fixture::zone> z;
        std::vector<std::array<double, 3>> nodes;
        std::vector<std::vector<std::int32_t>> elements;
        for (std::size_t k = 0; k < zones.size(); ++k) {
            z.push_back({.te = zones[k].te, .ti = zones[k].te, .density = zones[k].density});
            nodes.push_back({static_cast<double>(k), 0.0, 0.0});
            elements.push_back({static_cast<std::int32_t>(k + 1), static_cast<std::int32_t>(k + 2)});
        }
        nodes.push_back({static_cast<double>(zones.size()), 0.0, 0.0});
        kinetics_fixture::load_plasma({materials, z});
        load_mesh(1, nodes, elements);
        for (std::size_t k = 0; k < zones.size(); ++k)
            plasma_module().elec_density(static_cast<std::int32_t>(k + 1)) = zones[k].ne;
    }

    static kinetics_fixture::material hydrogen_material()
    {
        return {.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}};
    }
    // A material without gases, to be drawn as an opaque emitter.
    static kinetics_fixture::material emitter_material() { return {.atomic_weight = 12.0, .gases = {}, .fractions = {}}; }
    static float hydrogen_density(double ions) { return static_cast<float>(kinetics_fixture::mass_density_for(ions, 1.0)); }

    // Material m drawn by emitter 1 with the (energy, value) points.
    static void make_emitter(std::int32_t m, const std::vector<std::pair<double, double>>& table)
    {
        module_plasma& p = plasma_module();
        p.num_opaque_emitters = 1;
        alloc_opaque_emitters_data();
        p.is_opaque_emitter(m) = 1;
        p.emitter_table_id(m) = 1;
        p.emitter_table_num_points(1) = static_cast<std::int32_t>(table.size());
        for (std::size_t j = 0; j < table.size(); ++j) {
            p.opaque_emit_hv_from_file(static_cast<std::int32_t>(j + 1), 1) = table[j].first;
            p.opaque_emit_intens_from_file(static_cast<std::int32_t>(j + 1), 1) = table[j].second;
        }
    }

    static std::vector<double> energy_grid(double first, double last, std::size_t n)
    {
        std::vector<double> e(n);
        for (std::size_t i = 0; i < n; ++i) e[i] = first + (last - first) * static_cast<double>(i) / static_cast<double>(n - 1);
        return e;
    }

private:
    std::int32_t saved_lowering_ = 0;
};

// The three outputs of one call, tabular groups 1..last_group filled.
struct zone_result {
    std::vector<double> opacity, emissivity, scattering;
};

inline zone_result zone_opacities(std::int32_t zone, const std::vector<double>& energies,
                                  const std::vector<double>& populations, std::int32_t last_group = 1)
{
    const auto n = static_cast<std::int32_t>(energies.size());
    zone_result r{std::vector<double>(energies.size(), -1.0), std::vector<double>(energies.size(), -1.0),
                  std::vector<double>(energies.size(), -1.0)};
    calc_zone_opacities(zone, n, energies.data(), populations.data(), 1, last_group, r.opacity.data(), r.emissivity.data(),
                        r.scattering.data(), nullptr, nullptr, nullptr);
    return r;
}

}  // namespace opacity_test
