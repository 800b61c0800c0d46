// The radiative heating and cooling rates of the zones of a slab: the
// transfer of the engine against the closed forms of grey matter in LTE,
// the sources on the faces, and the refusals.

#include "engine/radtrans/nonlocal_populations.h"

#include "engine/kinetics/zone_populations.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/radtrans/rate_grid_optics.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/service_seam.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_population_stores.h"
#include "engine/state/module_radbc.h"
#include "engine/state/planck_intensity.h"
#include "radbc_fixture.h"
#include "rate_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs calc_heatcool_rates on small slabs and checks the rates it prints against known answers.
// The fixture loads a slab, then an observer supplies the photon grid and, unless told otherwise,
// the boundary intensities at the moment the engine asks for them, while an opacity double
// supplies kappa and eta. Results are read back from the step's text file, not from memory. The
// engine's state is global, so sources, slab and switches must be in place before the call, and
// the fixture resets what it changed afterwards.
constexpr double te = 10.0;  // eV, every zone

// Planck intensity at the slab's own temperature. The opacity double, the edge sources and the
// expected integrals share it, so radiation and matter agree exactly where a test wants
// equilibrium.
double planck(double e)
{
    double b = 0.0;
    calc_planckian_intensity(e, e / te, b);
    return b;
}

// Grey matter in LTE: kappa the same at every energy (grey_kappa, or the
// zone's own entry of zone_kappa), eta = kappa B(E, Te), no scattering. Each
// zone's populations are kept as it hands them over.
double grey_kappa = 1.0;
// Indexed by zone - 1. Zones past its end fall back to grey_kappa, so an empty vector means a
// uniform slab.
std::vector<double> zone_kappa;
std::map<std::int32_t, std::vector<double>> handed_populations;

void grey_lte_opacities(const std::int32_t& zone, const std::int32_t& n, const double* energies,
                        const double* populations, const std::int32_t&, const std::int32_t&, double* kappa,
                        double* eta, double* sigma, double*, double*, double*)
{
    // Copied, because the tests compare after the engine has returned; a second call for the same
    // zone replaces the first.
    handed_populations[zone].assign(populations, populations + active_num_levels());
    const double zone_value =
        static_cast<std::size_t>(zone) <= zone_kappa.size() ? zone_kappa[static_cast<std::size_t>(zone - 1)] : grey_kappa;
    for (std::int32_t k = 0; k < n; ++k) {
        kappa[k] = zone_value;
        eta[k] = zone_value * planck(energies[k]);
        sigma[k] = 0.0;
    }
}

class KineticsHeatcoolSlab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The working directory is remembered before it is changed, as the engine writes its step
        // file relative to it and TearDown has to leave the temporary directory before dir_ is
        // destroyed.
        previous_ = fs::current_path();
        fs::current_path(dir_.path());
        step_output().run_name = "shot12";
        clear_sources();
        // Stands in for three services. False means the work was done or is not wanted here, true
        // lets the engine's own service run. The edge intensities are sampled on photen, so the
        // spectral grid has to be loaded by the earlier meshhv_lm call.
        set_service_observer([this](std::string_view service) {
            if (service == "meshhv_lm") load_spectral_grid();
            if (service == "set_rad_bc_intensities" && !evaluate_sources) shine_on_edges();
            if (service == "set_rad_bc_intensities") return evaluate_sources;
            return service != "meshhv_lm" && service != "init_nonlocal_dca_params";
        });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it is removed before the object goes away.
        set_service_observer(nullptr);
        set_rate_grid_opacity_source(nullptr);
        clear_sources();
        kinetics_settings().dca_population_model = 0;
        kinetics_settings().cont_lowering_model = -1;
        handed_populations.clear();
        zone_kappa.clear();
        hydro_times_module().hydro_sim_time = 0.0;
        fs::current_path(previous_);
        engine_error_state = engine_error_record{};
    }

    static void clear_sources()
    {
        deallocate_radbc_arrays();
        radbc_module().num_rad_sources = 0;
        radbc_module().radbc_edge.release();
    }

    // `zones` zones of 1 cm, each of optical depth dtau.
    void load_slab(std::int32_t zones, double dtau, double ion_density = 1.0e16)
    {
        rate_fixture::plasma_setup s;
        // One node more than zones, at 0, 1, 2 and so on: 3 zones need the 4 nodes 0 to 3.
        for (std::int32_t k = 0; k <= zones; ++k) s.nodes.push_back(static_cast<float>(k));
        s.zones.assign(static_cast<std::size_t>(zones), {.te = static_cast<float>(te), .ti = static_cast<float>(te),
                                                         .ion_density = ion_density});
        rate_fixture::load_plasma(s);
        kinetics_settings().dca_population_model = 0;
        kinetics_settings().photo_exc_multiplier = kinetics_settings().photo_iz_multiplier = 0.0;
        // With zones 1 cm wide the opacity per cm equals the optical depth of a zone, so dtau
        // serves as kappa directly.
        grey_kappa = dtau;
        set_rate_grid_opacity_source(&grey_lte_opacities);
    }

    // Log-spaced from 1 to 100 eV.
    void load_spectral_grid() const
    {
        alloc_photon_energy_grid();
        module_photon_grid& g = photon_grid_module();
        // With 40 energies, k = 1 gives 1 eV and k = 40 gives 100 eV. The max keeps a grid of one
        // energy from dividing 0 by 0; it then holds 1 eV alone.
        for (std::int32_t k = 1; k <= energies_; ++k)
            g.photen(k) = std::pow(100.0, static_cast<double>(k - 1) / std::max(energies_ - 1, 1));
        num_photon_energies = energies_;
        spectral_settings().min_photon_energy = g.photen(1);
        spectral_settings().max_photon_energy = g.photen(energies_);
    }

    // Sources at Te on the given edges (1, 2).
    void shine_on_edges() const
    {
        for (std::int32_t r = 1; r <= radbc_module().num_rad_sources; ++r) {
            radbc_table_block& block = radbc_module().radbc_edge(r).table_block;
            allocate_radbc_arrays(&block, energies_);
            // The incident intensity equals the source function of the slab, so an edge that
            // shines this way returns what a hot wall at Te would.
            for (std::int32_t k = 1; k <= energies_; ++k) block.incident_flux(k) = planck(photon_grid_module().photen(k));
        }
    }
    void add_sources(const std::vector<std::int32_t>& edges)
    {
        // alloc_radbc_edge takes no size argument, so the count is set before it is called.
        radbc_module().num_rad_sources = static_cast<std::int32_t>(edges.size());
        alloc_radbc_edge();
        for (std::size_t i = 0; i < edges.size(); ++i) {
            radbc_edge_record& r = radbc_module().radbc_edge(static_cast<std::int32_t>(i + 1));
            r.on_flag = true;
            r.boundary_code = edges[i];
            r.model_kind = 2;
        }
    }

    // The columns of a zone's line in the order they are printed, after the zone index.
    struct zone_line {
        double density, heating, cooling, heating_per_mass, cooling_per_mass;
    };
    std::vector<zone_line> zone_lines() const
    {
        std::vector<zone_line> out;
        // The name joins the run name from SetUp and the step number padded to four digits, so
        // callers must run step 7.
        const std::vector<std::string> lines = didevod::test::SplitLines(didevod::test::ReadFileText("shot12_0007.hcr"));
        // The first 16 lines are heading. A line that does not yield all six fields fails the
        // test, yet still adds an entry, with zeros in the fields not read.
        for (std::size_t i = 16; i < lines.size(); ++i) {
            zone_line z{};
            int index = 0;
            EXPECT_EQ(std::sscanf(lines[i].c_str(), "%d %lf %lf %lf %lf %lf", &index, &z.density, &z.heating,
                                  &z.cooling, &z.heating_per_mass, &z.cooling_per_mass),
                      6);
            out.push_back(z);
        }
        return out;
    }
    // Runs step 7 and returns heating / cooling by zone, which is 1 in radiative balance. Cooling
    // must not be zero, so tests with transparent zones or a single energy read the lines
    // themselves.
    std::vector<double> heating_over_cooling()
    {
        calc_heatcool_rates(7);
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
        // yields a value.
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        std::vector<double> out;
        for (const zone_line& z : zone_lines()) out.push_back(z.heating / z.cooling);
        return out;
    }

    // Read when the engine asks for its grid, so a test may change it at any point before
    // calc_heatcool_rates.
    std::int32_t energies_ = 40;
    bool evaluate_sources = false;  // the engine's own boundary sources, else shine_on_edges
    didevod::test::TempDir dir_;
    fs::path previous_;
};

TEST_F(KineticsHeatcoolSlab, ThickSlabIsInBalanceExceptAtItsFaces)
{
    load_slab(10, 60.0);
    const std::vector<double> ratio = heating_over_cooling();
    ASSERT_EQ(ratio.size(), 10u);
    // Both face zones are left out. Escape at a face reaches the next zone only through 60 optical
    // depths, a factor of about exp(-60).
    for (std::size_t z = 1; z < 9; ++z) EXPECT_NEAR(ratio[z], 1.0, 1e-6) << "zone " << z + 1;
    // A face zone loses what escapes: 1 - 1/(4 dtau) = 0.9958333 for exact
    // angle integration; the five directions of the planar grid give it to
    // about 2e-6.
    EXPECT_NEAR(ratio[0], 1.0 - 1.0 / 240.0, 3e-6);
    EXPECT_NEAR(ratio[9], 1.0 - 1.0 / 240.0, 3e-6);
}

TEST_F(KineticsHeatcoolSlab, ThinSlabAbsorbsLittleUnlessItsFacesShine)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> edges;
        std::vector<double> expected;
        double tolerance;
    };
    // The transfer is linear in its sources, which ties the rows together: lighting edge 1 alone
    // and edge 2 alone must add up to both faces plus one extra share of self-absorption. For the
    // first zone, 0.505616 + 0.501138 - 0.006754 = 1.
    const Case cases[] = {
        {"no source", {}, {0.006754, 0.006783, 0.006754}, 1e-4},
        {"source on edge 1", {1}, {0.505616, 0.503392, 0.501138}, 1e-4},
        {"sources on both faces", {1, 2}, {1.0, 1.0, 1.0}, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_slab(3, 1e-3);
        add_sources(c.edges);
        const std::vector<double> ratio = heating_over_cooling();
        ASSERT_EQ(ratio.size(), 3u);
        // The tolerance is relative, so 1e-4 on 0.006754 allows an error of only about 7e-7.
        for (std::size_t z = 0; z < 3; ++z)
            EXPECT_NEAR(ratio[z] / c.expected[z], 1.0, c.tolerance) << "zone " << z + 1 << ": " << ratio[z];
    }
}

// The sources are evaluated on the spectral grid, not on the photo-rate grid
// (of another length here): a drive table at Te on edge 1 lights the slab.
TEST_F(KineticsHeatcoolSlab, BoundarySourcesShineOnTheSpectralGrid)
{
    load_slab(3, 1e-3);
    // Seven points against the 40 of the spectral grid, so sampling the sources on the wrong grid
    // would change the result.
    rate_fixture::load_log_grid(7, 1.0, 100.0);
    // Both table rows hold Te, so the drive at time 0.5 is Te as well, and the expected ratios are
    // those of the slab lit on edge 1.
    radbc_test::set_sources(111, {{.model = 2, .edge = 1, .table = {{0.0, te, te}, {1.0, te, te}}}});
    hydro_times_module().hydro_sim_time = 0.5;
    evaluate_sources = true;
    const std::vector<double> ratio = heating_over_cooling();
    const std::vector<double> expected = {0.505616, 0.503392, 0.501138};
    ASSERT_EQ(ratio.size(), 3u);
    for (std::size_t z = 0; z < 3; ++z) EXPECT_NEAR(ratio[z] / expected[z], 1.0, 1e-4) << "zone " << z + 1;
}

// A transparent first zone leaves the photon energies to the zones behind
// it: the transfer is skipped only where every zone is transparent.
TEST_F(KineticsHeatcoolSlab, TransparentFirstZoneDoesNotDarkenTheRest)
{
    load_slab(3, 1.0);
    // Three entries cover all three zones, so the grey value given to load_slab goes unused here.
    zone_kappa = {0.0, 1.0, 1.0};
    calc_heatcool_rates(7);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const std::vector<zone_line> zones = zone_lines();
    ASSERT_EQ(zones.size(), 3u);
    // Exactly zero, since kappa = 0 also makes eta = 0. The zones behind only need a ratio clearly
    // above zero to show that their transfer was done.
    EXPECT_EQ(zones[0].heating, 0.0);
    EXPECT_EQ(zones[0].cooling, 0.0);
    for (std::size_t z = 1; z < 3; ++z) EXPECT_GT(zones[z].heating / zones[z].cooling, 0.1) << "zone " << z + 1;
}

TEST_F(KineticsHeatcoolSlab, RatesAreTheIntegralsOfTheirOwnTablesInEveryUnit)
{
    load_slab(3, 1e-3);
    calc_heatcool_rates(7);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // Cooling: 4 pi / h times the integral of eta = kappa B over the grid,
    // log-linear between the points.
    double integral = 0.0;
    const module_photon_grid& g = photon_grid_module();
    for (std::int32_t k = 1; k < energies_; ++k) {
        // The factor 1e-3 is the kappa of this slab. Passing through float gives the expected
        // integral the same single-precision rounding of its points.
        const double f1 = static_cast<double>(static_cast<float>(1e-3 * planck(g.photen(k))));
        const double f2 = static_cast<double>(static_cast<float>(1e-3 * planck(g.photen(k + 1))));
        const double w = g.photen(k + 1) - g.photen(k);
        // Between two points f = f1 exp(beta (E - E1)), whose integral is f1 (exp(beta w) - 1) /
        // beta. For f1 = 1, f2 = e and w = 1, beta is 1 and the piece is 1.71828. The end values
        // must differ, as beta is a divisor; expm1 keeps precision when they are close.
        const double beta = std::log(f2 / f1) / w;
        integral += f1 * std::expm1(beta * w) / beta;
    }
    for (const zone_line& z : zone_lines()) {
        EXPECT_NEAR(z.cooling / (3.038290767504835e15 * integral), 1.0, 1e-5);
        // The per-mass columns must be the volume rates times one constant over the printed
        // density, which checks the three columns against each other.
        EXPECT_NEAR(z.heating_per_mass / (z.heating * 1.6021789633902107e-19 / z.density), 1.0, 1e-5);
        EXPECT_NEAR(z.cooling_per_mass / (z.cooling * 1.6021789633902107e-19 / z.density), 1.0, 1e-5);
    }
}

TEST_F(KineticsHeatcoolSlab, SinglePhotonEnergyGivesNoRatesButEveryZone)
{
    // One energy leaves no interval to integrate over, so both rates are zero, but the file must
    // still list every zone.
    energies_ = 1;
    load_slab(3, 1.0);
    calc_heatcool_rates(7);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const std::vector<zone_line> zones = zone_lines();
    ASSERT_EQ(zones.size(), 3u);
    for (const zone_line& z : zones) {
        EXPECT_EQ(z.heating, 0.0);
        EXPECT_EQ(z.cooling, 0.0);
    }
}

TEST_F(KineticsHeatcoolSlab, LtePopulationsOfEachZoneUseItsOwnContinuumLowering)
{
    rate_fixture::plasma_setup s;
    s.nodes = {0.0F, 1.0F, 2.0F};
    // Same temperature, densities five decades apart: populations computed with the other zone's
    // lowering would not match.
    s.zones = {{.te = 10.0F, .ti = 10.0F, .ion_density = 1e22}, {.te = 10.0F, .ti = 10.0F, .ion_density = 1e17}};
    rate_fixture::load_plasma(s);
    kinetics_settings().dca_population_model = 0;
    kinetics_settings().cont_lowering_model = 0;
    set_rate_grid_opacity_source(&grey_lte_opacities);
    calc_heatcool_rates(7);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    for (std::int32_t zone : {1, 2}) {
        SCOPED_TRACE(zone);
        std::vector<double> own(static_cast<std::size_t>(active_num_levels()), 0.0);
        double ne = 0.0;
        // The reference is computed zone by zone after the run and compared with what the opacity
        // double was handed during it.
        calc_lte_pops_n_elec_dens(zone, ne, own.data());
        const std::vector<double>& handed = handed_populations.at(zone);
        ASSERT_EQ(handed.size(), own.size());
        // Relative to the level's own population; the tiny constant keeps the bound above zero for
        // an empty level.
        for (std::size_t g = 0; g < own.size(); ++g) EXPECT_NEAR(handed[g], own[g], 1e-12 * own[g] + 1e-300);
    }
    // The LTE path must not leave the shared population pointer associated.
    EXPECT_FALSE(population_stores_module().dca_zone_populs.associated());
}

TEST_F(KineticsHeatcoolSlab, RefusalsHaveTheirTexts)
{
    struct Case {
        const char* name;
        // A plain function pointer, so each arrangement can only touch global engine state.
        void (*arrange)();
        std::int32_t code;
        std::string message;
    };
    const Case cases[] = {
        {"collisional-radiative without populations",
         [] {
             kinetics_settings().dca_population_model = 1;
             // The model switch asks for stored populations while the pointer to them is empty.
             population_stores_module().dca_zone_populs.nullify();
         },
         9999, "Exception thrown in -calc_heatcool_rates-:  Pointer dca_zone_populs is disassociated in NLTE model"},
        {"three-dimensional mesh", [] { hydro_input_settings().grid.geometry_type = 311; }, 1,
         " Bad value for <geometry_type>:       311   [Exception thrown in -calc_heatcool_rates-]"},
        {"transfer mesh of another size", [] { photon_grid_module().num_rad_trans_zones = 2; }, 9999,
         "Exception thrown in -calc_heatcool_rates-:  num_rad_trans_zones <> num_zones"},
        {"boundary source on no edge", [] {
             radbc_module().num_rad_sources = 1;
             alloc_radbc_edge();
             radbc_module().radbc_edge(1).on_flag = true;
             // Only edges 1 and 2 bound the slab, so 3 is refused.
             radbc_module().radbc_edge(1).boundary_code = 3;
         },
         9999, " Bad value for boundary condition edge:  edge index =      3   [Exception thrown in -calc_heatcool_rates-]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_error_state = engine_error_record{};
        // Reloading first undoes the previous case's model, geometry and zone count; the
        // arrangement must come after it or it would be overwritten.
        load_slab(3, 1.0);
        c.arrange();
        calc_heatcool_rates(7);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        // A refusal must not leave the edge intensities allocated behind it.
        EXPECT_FALSE(radbc_module().radbc_intens_edge1.associated());
    }
}

// Populations read from a step's file are spectral groups (three here)
// while the population model (two groups) is active: nothing is copied
// from one model's array by the other's group count.
TEST_F(KineticsHeatcoolSlab, PopulationsOfTheOtherModelAreRefused)
{
    load_slab(2, 1.0);
    kinetics_settings().dca_population_model = 1;
    run_switches().nonlocal_dca_population_model = 1;
    engine_array<double, 2> spectral("spectral groups");
    // One level more than the active model, with the right number of zones, so the level count
    // alone is what has to be refused.
    ASSERT_TRUE(spectral.allocate("spectral groups", active_num_levels() + 1, 2));
    population_stores_module().dca_zone_populs.associate(spectral);
    calc_heatcool_rates(7);
    // The module points at the local array, so it is detached before the array goes out of scope,
    // and ahead of the assertions, which may return early.
    population_stores_module().dca_zone_populs.nullify();
    run_switches().nonlocal_dca_population_model = 0;
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -calc_heatcool_rates-:  dca_zone_populs does not fit the active atomic model");
}

}  // namespace
