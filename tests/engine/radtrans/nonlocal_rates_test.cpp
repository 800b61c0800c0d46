// The non-local photo-rates through the whole call: the uniform cell
// against the closed-form mean intensity of a slab, the multipliers, the
// refused geometries, the skip of transparent energies, the zone pass
// and its failures, and the independence of the thread count.

#include "engine/radtrans/nonlocal_rates.h"
#include "engine/radtrans/rate_grid_optics.h"
#include "engine/radtrans/ray_table_2d.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "engine/state/fortran_io.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_plasma.h"
#include "mesh_2d_fixture.h"
#include "rate_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace rf = rate_fixture;

namespace {

constexpr double source_function = 2.0e-3;  // S0
// The timer of the transfer along the two-dimensional ray table.
constexpr std::int32_t ray_table_sweep_timer = 45;

class RadRatesCall : public ::testing::Test {
protected:
    void SetUp() override { didevod::fortran::capture_standard_output(&log); }
    void TearDown() override
    {
        didevod::fortran::capture_standard_output(nullptr);
        set_engine_thread_count(0);
        set_engine_allocation_failure_hook(nullptr);
    }

    static float line_up(std::int32_t q)
    {
        return rate_coefs_module().phot_rate_up(q, photon_grid_module().photo_trans_index(rf::line_transition));
    }

    // A grid of 161 energies over +-4 Doppler widths of the line.
    static void load_line_grid() { rf::load_uniform_grid(161, 10.2 - 80 * 5.0e-6, 5.0e-6); }

    static void load_cell()
    {
        rf::plasma_setup s;
        s.uniform_cell = true;
        s.cell_thickness = 0.01;
        s.zones = {{}};
        rf::load_plasma(s);
        load_line_grid();
    }

    static void load_slab(std::vector<rf::zone> zones)
    {
        rf::plasma_setup s;
        for (std::size_t k = 0; k <= zones.size(); ++k) s.nodes.push_back(0.01F * static_cast<float>(k));
        s.zones = std::move(zones);
        rf::load_plasma(s);
        load_line_grid();
    }

    std::string log;
};

// One zone of optical depth tau and source S0 without incident radiation:
// J = S0 (1 - (E2(0) - E2(tau)... )) as the slab transfer gives it, so every
// resolved line gets einblu J.
TEST_F(RadRatesCall, UniformCellGivesTheLineRatesOfItsMeanIntensity)
{
    const struct Case {
        double tau;
        double j_over_s;
        double tolerance;
    } cases[] = {{1.0, 0.609684, 1e-5}, {100.0, 0.995, 1e-3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tau);
        load_cell();
        const double kappa = c.tau / 0.01;
        const rf::opacity_double optics({{.kappa = kappa, .eta = kappa * source_function, .sigma = 0.0}});
        calc_rad_rates_nonlocal();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        const double expected = 3.0e9 * c.j_over_s * source_function;
        EXPECT_NEAR(line_up(1), expected, c.tolerance * expected);
    }
}

// Both multipliers 0: nothing runs, nothing is allocated, no timer starts
// and the rates stay as they were.
TEST_F(RadRatesCall, BothMultipliersZeroLeaveEverythingUntouched)
{
    load_cell();
    rate_coefs_module().phot_rate_up.fill(1.5F);
    rate_coefs_module().spon_rate_dn.fill(-2.0F);
    const rf::rate_arrays before = rf::rate_arrays::current();
    kinetics_settings().photo_exc_multiplier = kinetics_settings().photo_iz_multiplier = 0.0;
    static int allocations = 0;
    allocations = 0;
    set_engine_allocation_failure_hook([](std::string_view) {
        ++allocations;
        return false;
    });
    const double timer_calls_before = timer_calls(7);
    calc_rad_rates_nonlocal();
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_TRUE(rf::rate_arrays::current().identical(before));
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(timer_calls(7), timer_calls_before);
    // One multiplier is enough to run.
    kinetics_settings().photo_iz_multiplier = 1.0;
    const rf::opacity_double optics({{.kappa = 100.0, .eta = 100.0 * source_function}});
    calc_rad_rates_nonlocal();
    EXPECT_GT(allocations, 0);
    EXPECT_FALSE(rf::rate_arrays::current().identical(before));
}

TEST_F(RadRatesCall, RefusedGeometriesAndTransfersSayWhy)
{
    struct Case {
        const char* what;
        std::int32_t geometry;
        std::int32_t energies;
        std::int32_t code;
        std::string message;
    } cases[] = {
        {"three dimensions", 311, 161, 1,
         " Bad value for <geometry_type>:       311   [Exception thrown in -calc_rad_rates_nonlocal-]"},
        {"XY without short characteristics", 211, 161, 9999,
         "Exception thrown in -calc_rad_rates_nonlocal-: long characteristics not yet implemented for 2DXY geometry"},
        {"pie slices without short characteristics", 212, 161, 9999,
         "Exception thrown in -calc_rad_rates_nonlocal-: long characteristics not yet implemented for 2DPI geometry"},
        {"XY without energies", 211, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load_slab({{}});
        rate_coefs_module().phot_rate_up.fill(7.0F);
        radbc_module().num_rr_phot_energies = c.energies;
        const rf::opacity_double optics({{.kappa = 100.0, .eta = 100.0 * source_function}});
        // The set-up of the one-zone slab serves the two-dimensional cell of
        // the same size: the maps are those of one zone.
        if (c.geometry == 311) {
            hydro_input_settings().grid.geometry_type = 311;
        } else {
            mesh_2d::mesh_spec cell = mesh_2d::rz_mesh({0.0, 0.01}, {0.0, 0.01});
            cell.geometry = c.geometry;
            ASSERT_TRUE(mesh_2d::load_mesh(cell));
        }
        calc_rad_rates_nonlocal();
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        if (c.code == 9999) {
            EXPECT_EQ(c.message.size(), 105U);
        }
        if (c.energies == 0) {
            EXPECT_EQ(line_up(1), 0.0F);
        }
    }
}

// RZ without short characteristics solves every photon energy along the
// ray table (its timer counts the solutions) and raises nothing. The table
// is the cell's own, made as a run makes it, not one an earlier test left.
TEST_F(RadRatesCall, RzWithoutShortCharacteristicsSolvesAlongTheRayTable)
{
    load_slab({{}});
    kinetics_settings().use_scrt_2drz = false;
    mesh_2d::mesh_spec cell = mesh_2d::rz_mesh({0.0, 0.01}, {0.0, 0.01});
    ASSERT_TRUE(mesh_2d::load_mesh(cell));
    kinetics_settings().rad_trans_2d_angle_model = 4;
    set_rt_angle_grid_2D();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    ASSERT_EQ(ray_table_2d().num_ray_2d_intsects_by_angle.extent(1), 1);
    const rf::opacity_double optics({{.kappa = 100.0, .eta = 100.0 * source_function}});
    const double sweeps_before = timer_calls(ray_table_sweep_timer);
    calc_rad_rates_nonlocal();
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(timer_calls(ray_table_sweep_timer) - sweeps_before, radbc_module().num_rr_phot_energies);
}

// A transparent first zone that holds no rate zone leaves the rates of the
// zones behind it as they are without it; a slab transparent throughout
// still passes the radiation that shines in at an edge.
TEST_F(RadRatesCall, TransparentZonesSkipAnEnergyOnlyWhenNothingShinesThrough)
{
    const rf::zone_optics clear{.kappa = 1.0e-99, .eta = 1.0e-99, .sigma = 1.0e-99};
    const rf::zone_optics thick{.kappa = 50.0, .eta = 50.0 * source_function, .sigma = 5.0};
    load_slab({{}, {}});
    {
        const rf::opacity_double optics({thick, thick});
        calc_rad_rates_nonlocal();
    }
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const float without_zone[] = {line_up(1), line_up(2)};
    load_slab({{.ion_density = 0.0}, {}, {}});
    ASSERT_EQ(photon_grid_module().num_rr_dca_zones, 2);
    {
        const rf::opacity_double optics({clear, thick, thick});
        calc_rad_rates_nonlocal();
    }
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    for (std::int32_t q = 1; q <= 2; ++q) {
        EXPECT_GT(without_zone[q - 1], 0.0F);
        EXPECT_NEAR(line_up(q), without_zone[q - 1], 1e-6 * without_zone[q - 1]);
    }
    // Transparent everywhere: only the incident radiation reaches the zone.
    load_slab({{}});
    engine_array<double, 1> incident("incident");
    allocate_r8_1d(incident, "incident", "test", radbc_module().num_rr_phot_energies, source_function);
    radbc_module().radbc_intens_edge1.associate(incident);
    {
        const rf::opacity_double optics({clear});
        calc_rad_rates_nonlocal();
    }
    radbc_module().radbc_intens_edge1.nullify();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_NEAR(line_up(1), 3.0e9 * 0.5 * source_function, 1e-5 * 3.0e9 * source_function);
}

// Several blocks of energies over a stratified slab with both edges
// lit: one thread and four give the same four arrays.
TEST_F(RadRatesCall, RatesDoNotDependOnTheThreadCount)
{
    std::vector<rf::zone> zones;
    std::vector<rf::zone_optics> optics;
    for (std::int32_t k = 0; k < 9; ++k) {
        zones.push_back({.te = 2.0F + 3.0F * k, .ti = 1.0F + 2.0F * k});
        optics.push_back({.kappa = 10.0 * (k + 1), .eta = 10.0 * (k + 1) * source_function / (1 + k % 3), .sigma = static_cast<double>(k)});
    }
    load_slab(zones);
    rf::load_log_grid(517, 2.0, 200.0);
    atrans_module().widdop(rf::line_transition) = 0.02F;
    engine_array<double, 1> incident("incident");
    allocate_r8_1d(incident, "incident", "test", radbc_module().num_rr_phot_energies, source_function);
    radbc_module().radbc_intens_edge1.associate(incident);
    radbc_module().radbc_intens_edge2.associate(incident);
    const rf::opacity_double prescribed(optics);
    std::vector<rf::rate_arrays> results;
    split_loops_regardless_of_work(true);
    for (const std::int32_t threads : {1, 4}) {
        set_engine_thread_count(threads);
        calc_rad_rates_nonlocal();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        results.push_back(rf::rate_arrays::current());
    }
    split_loops_regardless_of_work(false);
    radbc_module().radbc_intens_edge1.nullify();
    radbc_module().radbc_intens_edge2.nullify();
    EXPECT_TRUE(results[0].identical(results[1]));
    EXPECT_GT(rate_coefs_module().spon_rate_dn(5, photon_grid_module().photo_trans_index(rf::ground_edge)), 0.0F);
}

// Prescribed optics that write a line for each zone and fail at zone 4.
void optics_failing_at_zone_4(const std::int32_t& zone, const std::int32_t& n, const double* energies,
                              const double* populations, const std::int32_t& g1, const std::int32_t& g2,
                              double* kappa, double* eta, double* sigma, double* kappa_c, double* eta_c,
                              double* sigma_c)
{
    didevod::fortran::write_line(main_output_unit, "optics of zone " + std::to_string(zone));
    if (zone == 4) {
        raise_engine_error(engine_error_code_exception, "no optics for zone 4");
        return;
    }
    rf::prescribed_opacities(zone, n, energies, populations, g1, g2, kappa, eta, sigma, kappa_c, eta_c, sigma_c);
}

// Zones computed on several threads: the output and the error are those of
// the zones in turn, up to the failing one, and the tables keep nothing of
// the zones after it.
TEST_F(RadRatesCall, AZoneThatFailsBesideOthersFailsAsInItsTurn)
{
    std::vector<rf::zone> zones(9);
    load_slab(zones);
    rf::load_log_grid(517, 2.0, 200.0);
    rf::prescribed_optics() = std::vector<rf::zone_optics>(9, {.kappa = 10.0, .eta = 1.0e-3, .sigma = 0.0});
    set_rate_grid_opacity_source(&optics_failing_at_zone_4);
    std::vector<std::string> logs, errors;
    split_loops_regardless_of_work(true);
    for (const std::int32_t threads : {1, 4}) {
        set_engine_thread_count(threads);
        log.clear();
        engine_error_state = engine_error_record{};
        calc_rad_rates_nonlocal();
        logs.push_back(log);
        errors.emplace_back(engine_error_state.trimmed_message());
        const engine_array<float, 2>& opacity = photon_grid_module().opac_all_zones;
        for (std::int32_t z = 5; z <= 9; ++z)
            for (std::int32_t k = 1; k <= opacity.extent(2); ++k) ASSERT_EQ(opacity(z, k), 0.0F) << z << " " << k;
        EXPECT_GT(opacity(3, 1), 0.0F);
    }
    split_loops_regardless_of_work(false);
    set_rate_grid_opacity_source(nullptr);
    engine_error_state = engine_error_record{};
    EXPECT_EQ(errors[0], "no optics for zone 4");
    EXPECT_NE(logs[0].find("optics of zone 3\noptics of zone 4\n"), std::string::npos) << logs[0];
    EXPECT_EQ(logs[0].find("optics of zone 5"), std::string::npos);
    EXPECT_EQ(errors[1], errors[0]);
    EXPECT_EQ(logs[1], logs[0]);
}

// An opaque emitter (opacity 1e30) gives a finite optical depth and the
// mean intensity of its source; an opacity below the smallest single-
// precision value is kept in the optical depth but stored as 0.
TEST_F(RadRatesCall, ExtremeOpacitiesStayFinite)
{
    load_cell();
    {
        const rf::opacity_double optics({{.kappa = 1.0e30, .eta = 1.0e30 * source_function}});
        calc_rad_rates_nonlocal();
    }
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const module_rate_coefs& r = rate_coefs_module();
    for (const engine_array<float, 2>* a : {&r.phot_rate_up, &r.phot_rate_dn, &r.spon_rate_dn, &r.bb_profile_norm})
        for (const float v : *a) EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(line_up(1), 3.0e9 * source_function, 1e-5 * 3.0e9 * source_function);

    const rf::opacity_double optics({{.kappa = 1.0e-46, .eta = 1.0e-46, .sigma = 0.0}});
    const std::int32_t n = radbc_module().num_rr_phot_energies;
    engine_array<double, 2> dtau("dtau"), source("source");
    allocate_r8_2d(dtau, "dtau", "test", 1, n, 0.0);
    allocate_r8_2d(source, "source", "test", 1, n, 0.0);
    allocate_r4_2d(photon_grid_module().opac_all_zones, "opac_all_zones", "test", 1, n, 1.0);
    allocate_r4_2d(photon_grid_module().scat_all_zones, "scat_all_zones", "test", 1, n, 1.0);
    ASSERT_TRUE(calc_rate_grid_zone_optics(n, dtau, source));
    EXPECT_EQ(photon_grid_module().opac_all_zones(1, 1), 0.0F);
    EXPECT_DOUBLE_EQ(dtau(1, 1), 1.0e-48);
}

// What the zone pass hands the opacities: zeros for a zone without DCA
// populations (which still gets its opacities), the DCA store's column for
// a DCA zone; a store of another model is refused.
TEST_F(RadRatesCall, ZonePassPassesEachZoneItsOwnPopulations)
{
    load_slab({{.ion_density = 0.0}, {}});
    module_population_stores& stores = population_stores_module();
    for (std::int32_t g = 1; g <= 3; ++g) stores.dca_zone_populs(g, 1) = 0.25 * g;
    static std::vector<std::vector<double>> seen;
    seen.clear();
    set_rate_grid_opacity_source([](const std::int32_t& zone, const std::int32_t& n, const double* e,
                                    const double* pop, const std::int32_t& g1, const std::int32_t& g2, double* k,
                                    double* eta, double* s, double* kc, double* ec, double* sc) {
        seen.emplace_back(pop, pop + 3);
        rf::prescribed_optics() = {{.kappa = 1.0, .eta = 1.0}, {.kappa = 1.0, .eta = 1.0}};
        rf::prescribed_opacities(zone, n, e, pop, g1, g2, k, eta, s, kc, ec, sc);
    });
    calc_rad_rates_nonlocal();
    set_rate_grid_opacity_source(nullptr);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0], std::vector<double>(3, 0.0));
    EXPECT_EQ(seen[1], (std::vector<double>{0.25, 0.5, 0.75}));
    EXPECT_EQ(photon_grid_module().opac_all_zones(1, 1), 1.0F);

    allocate_r8_2d(stores.dca_zone_populs_group_pop, "dca_zone_populs_group_pop", "test", 2, 1, 0.0);
    const rf::opacity_double optics({{.kappa = 1.0, .eta = 1.0}, {.kappa = 1.0, .eta = 1.0}});
    calc_rad_rates_nonlocal();
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -calc_rad_rates_nonlocal-:  dca_zone_populs does not fit the active atomic model");
}

// The first failure ends the call and stays the error on record: a
// failing continuum lowering (its per-zone copies cannot be allocated) is
// logged and stops the pass before any opacity; a zone without DCA matter
// never asks for the lowering; a failing opacity stops before the next
// zone; a boundary view shorter than the grid is refused.
TEST_F(RadRatesCall, FirstFailureEndsTheCallAndStaysOnRecord)
{
    static std::int32_t opacity_calls = 0;
    const zone_opacity_routine failing = [](const std::int32_t& zone, const std::int32_t&, const double*,
                                            const double*, const std::int32_t&, const std::int32_t&, double*,
                                            double*, double*, double*, double*, double*) {
        ++opacity_calls;
        raise_engine_error(9999, "opacity of zone " + std::to_string(zone) + " failed");
    };
    const engine_allocation_failure_hook no_lowering_copies = [](std::string_view name) {
        return name == "ocprob_tot";
    };
    // Lowering copies refused: the DCA zone fails before its opacities.
    load_slab({{}, {.ion_density = 0.0}});
    atomic_module().ocprob_tot.release();
    set_engine_allocation_failure_hook(no_lowering_copies);
    opacity_calls = 0;
    set_rate_grid_opacity_source(failing);
    calc_rad_rates_nonlocal();
    EXPECT_EQ(engine_error_state.error_code, 9000);
    EXPECT_EQ(opacity_calls, 0);
    EXPECT_TRUE(log.ends_with("\n\nException reported in -calc_rad_rates_nonlocal-\n")) << log;

    // A zone without DCA matter asks for no lowering (the refusal stays
    // installed); the first opacity failure is the one on record.
    load_slab({{.ion_density = 0.0}, {}});
    atomic_module().ocprob_tot.release();
    calc_rad_rates_nonlocal();
    EXPECT_EQ(engine_error_state.trimmed_message(), "opacity of zone 1 failed");
    EXPECT_EQ(opacity_calls, 1);
    set_rate_grid_opacity_source(nullptr);
    set_engine_allocation_failure_hook(nullptr);

    engine_error_state = engine_error_record{};
    engine_array<double, 1> short_view("short");
    allocate_r8_1d(short_view, "short", "test", radbc_module().num_rr_phot_energies - 1, 0.0);
    radbc_module().radbc_intens_edge2.associate(short_view);
    calc_rad_rates_nonlocal();
    radbc_module().radbc_intens_edge2.nullify();
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -calc_rad_rates_nonlocal-:  boundary intensities do not match the rate grid");
}

}  // namespace
