// The non-local set-up of the transfer: which zones are DCA and rate zones,
// which transitions are photo-transitions, the transfer order, the choice
// of the transfer method and its refusals.

#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/uniform_cell.h"
#include "engine/kinetics/nonlocal_transfer_setup.h"
#include "engine/kinetics/nonlocal_zone_setup.h"
#include "engine/kinetics/population_stores.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/radtrans/nonlocal_transport.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_population_stores.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/module_registry.h"
#include "tests/support/kinetics_fixture.h"
#include "tests/support/recording_spatial_grid.h"
#include "transfer_1d_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace t1 = transfer_1d_test;
namespace kf = kinetics_fixture;

namespace {

// Checks the tables that the non-local set-up leaves in the engine modules: zone kinds,
// photo-transition numbers, DCA zone maps, transfer order and angle grid. Most tests load a small
// mesh, run the set-up in part or whole and read the module state back; the rest provoke a refusal
// and compare its code and message. That state is shared by the whole process, so the fixture
// clears errors and short-characteristics switches before a test, and drops the transfer
// registration, opacity table ids and grid settings after it.
class RadTrans1dSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        kinetics_settings().use_scrt_2drz = kinetics_settings().use_scrt_2dxy = false;
        kinetics_settings().use_scrt_2dpi = false;
    }
    void TearDown() override
    {
        register_nonlocal_transfer_setup({});
        opacity_tables_module().tabular_opac_table_id.release();
        hydro_input_settings().grid = spatial_grid_settings{};
        engine_error_state = engine_error_record{};
    }
};

// The first two cases bracket the limit: with a total of 1e8, a density of 1.0 is still a trace
// and 2.0 is not. The third shows that gases are not summed, as two photo-gases of 1.0 each make
// no rate zone although together they hold 2.0. The last has no gas with a photo-model, so it is a
// DCA zone without being a rate zone.
TEST_F(RadTrans1dSetup, ZoneKindComparesEachDensityStrictlyWithATraceOfTheTotal)
{
    // Indexed by gas: the first has no photo-model, the second has photoexcitation model 2 and the
    // third photoionization model 101.
    const std::int32_t excitation[] = {0, 2, 0};
    const std::int32_t ionization[] = {0, 0, 101};
    const struct {
        const char* what;
        std::vector<double> gases;
        double n_dca, n_all;
        bool dca, rate;
    } cases[] = {
        {"DCA matter exactly at the trace", {0.0, 1.0, 0.0}, 1.0, 1e8, false, false},
        {"DCA matter above the trace", {0.0, 2.0, 0.0}, 2.0, 1e8, true, true},
        {"photo-gases at the trace", {5.0, 1.0, 1.0}, 7.0, 1e8, true, false},
        {"photo-ionised gas above it", {5.0, 0.0, 1.5}, 6.5, 1e8, true, true},
        {"gas without photo-models", {5.0, 0.0, 0.0}, 5.0, 5.0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const zone_kind kind = zone_kind_from_densities(c.gases, c.n_dca, c.n_all, excitation, ionization);
        EXPECT_EQ(kind.dca, c.dca);
        EXPECT_EQ(kind.rate, c.rate);
    }
}

// Lines need model 2, an oscillator strength above the minimum and an
// energy strictly inside the rate grid; bound-free transitions model 101
// and an edge above 0.
TEST_F(RadTrans1dSetup, PhotoTransitionsAreNumberedInTransitionOrder)
{
    // Each rejected entry fails on one point: entries 2 and 3 sit exactly on the ends of the rate
    // grid, entry 4 has exactly the minimum oscillator strength, and entry 5 has an edge of 0.
    // Entry 7 has both a strength and an edge that would pass, so it is its type that keeps it
    // out.
    kf::atomic_model m = kf::hydrogen_three_levels();
    m.transitions = {
        {.type = 1, .upper = 2, .lower = 1, .etrans = 10.2, .oscstr = 0.4},
        {.type = 1, .upper = 2, .lower = 1, .etrans = rate_grid_hvmin, .oscstr = 0.4},
        {.type = 2, .upper = 2, .lower = 1, .etrans = rate_grid_hvmax, .oscstr = 0.4},
        {.type = 1, .upper = 2, .lower = 1, .etrans = 10.2, .oscstr = 0.01},
        {.type = 6, .upper = 3, .lower = 1, .etrans = 13.6, .hvedge = 0.0F},
        {.type = 7, .upper = 3, .lower = 2, .etrans = 3.4, .hvedge = 3.4F},
        {.type = 11, .upper = 3, .lower = 1, .etrans = 13.6, .oscstr = 0.4, .hvedge = 13.6F},
        {.type = 5, .upper = 2, .lower = 1, .etrans = 10.2, .oscstr = 0.02},
    };
    kf::load_atomic_model(m);
    // The per-gas model arrays must exist before gas 1 is given its models below.
    run_allocation_routine("alloc_initial_module_rate_coefs");
    rate_coefs_module().photoexcitation_model_for_gas(1) = 2;
    rate_coefs_module().photoionization_model_for_gas(1) = 101;
    kinetics_settings().mesh_min_osc_str = 0.01;
    module_photon_grid& g = photon_grid_module();
    // The count comes first because the index arrays are allocated from it; the mapping step then
    // fills them.
    get_num_photo_trans(g.num_photo_trans);
    EXPECT_EQ(g.num_photo_trans, 3);
    alloc_photo_trans_index();
    setup_rr_dca_trans_mapping();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // 1 marks a line, 2 a bound-free transition and 0 neither. Photo-transitions are numbered
    // without gaps in transition order, so transitions 1, 6 and 8 become 1, 2 and 3, and the
    // others hold -1.
    const std::int32_t kind[] = {1, 0, 0, 0, 0, 2, 0, 1};
    const std::int32_t number[] = {1, -1, -1, -1, -1, 2, -1, 3};
    for (std::int32_t k = 1; k <= 8; ++k) {
        EXPECT_EQ(atrans_module().update_rad_rate_integral(k), kind[k - 1]) << k;
        EXPECT_EQ(g.photo_trans_index(k), number[k - 1]) << k;
    }
    // The reverse map must lead back from each photo-transition number to its transition.
    EXPECT_EQ(g.trans_index_for_photo_trans(1), 1);
    EXPECT_EQ(g.trans_index_for_photo_trans(2), 6);
    EXPECT_EQ(g.trans_index_for_photo_trans(3), 8);
    // With both models off, the same transitions must count as none, which shows that the gas's
    // models decide and not the transition data alone.
    rate_coefs_module().photoexcitation_model_for_gas(1) = 0;
    rate_coefs_module().photoionization_model_for_gas(1) = 0;
    get_num_photo_trans(g.num_photo_trans);
    EXPECT_EQ(g.num_photo_trans, 0);
    // SetUp does not reset this minimum, so a later test would otherwise inherit it.
    kinetics_settings().mesh_min_osc_str = 0.0;
}

// Zone 2 holds a trace of hydrogen in a tabular material: it is marked as
// holding DCA matter but is no DCA zone. The DCA count follows the zones
// taken, so every DCA zone's hydro zone is a zone and the stores are sized
// for them alone.
TEST_F(RadTrans1dSetup, TraceZoneBetweenDcaZonesLeavesNoHoleInTheDcaMaps)
{
    kf::load_atomic_model(kf::hydrogen_three_levels());
    run_allocation_routine("alloc_initial_module_rate_coefs");
    rate_coefs_module().photoexcitation_model_for_gas(1) = 2;
    kf::plasma plasma;
    plasma.materials = {{.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}},
                        {.atomic_weight = 27.0, .tabular_table = 1, .gases = {1}, .fractions = {1.0}}};
    // A hydrogen number density of 1e9 is far below a trace here: material 2 at density 10 and
    // atomic weight 27 has about 2e23 atoms per cubic centimetre. In zone 3 hydrogen makes up
    // about a third of the atoms, so that zone does count.
    const float trace = static_cast<float>(kf::mass_density_for(1e9, 1.0));
    plasma.zones = {{.density = {0.01F, 0.0F}}, {.density = {trace, 10.0F}}, {.density = {0.02F, 1.0F}}};
    kf::load_plasma(plasma);
    // Only material 2 gets a table; the entry for material 1 stays 0. TearDown releases the array.
    allocate_i4_1d(opacity_tables_module().tabular_opac_table_id, "tabular_opac_table_id", "test", 2, 0);
    opacity_tables_module().tabular_opac_table_id(2) = 1;
    t1::load_unit_zones(111, 3);
    // Loading the mesh set the number of materials to 0, so the plasma's two must be put back
    // before the set-up looks at them.
    plasma_module().num_materials = 2;
    run_control_values().num_angles_rr1 = 3;
    // The transfer set-up is connected first so that the DCA initialisation can run it; TearDown
    // clears the registration again.
    connect_nonlocal_transport();
    init_nonlocal_dca_params();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(run_state().num_dca_zones, 2);
    const module_population_stores& s = population_stores_module();
    EXPECT_EQ(s.hydro_zone_from_dca(1), 1);
    EXPECT_EQ(s.hydro_zone_from_dca(2), 3);
    // Zone 3 must get DCA number 2, not 3. Had the skipped zone used up a number, the maps would
    // have a hole and the stores sized from the count would be one zone too short.
    const std::int32_t dca[] = {1, -1, 2};
    for (std::int32_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(s.dca_zone_index(k), dca[k - 1]) << k;
        EXPECT_EQ(s.rr_dca_zone_index(k), dca[k - 1]) << k;
    }
    // The transfer side keeps its own count and reverse map, which must agree with the population
    // stores.
    EXPECT_EQ(photon_grid_module().num_rr_dca_zones, 2);
    EXPECT_EQ(photon_grid_module().veds_index_for_rr_dca_zone(2), 3);
    // The group populations must have two zone columns, one for each DCA zone, and not three for
    // the hydro zones.
    allocate_dcazone_pop_arrays();
    EXPECT_EQ(population_stores_module().dca_zone_populs_group_pop.extent(2), 2);
}

// The example slab, five zones of a CH material read from its EXODUS-II
// file, through the whole non-local set-up of a step.
TEST_F(RadTrans1dSetup, ExampleSlabMeshSetsUpAsFiveDcaZonesInMeshOrder)
{
    const recorded::spatial_grid_recorded grid_loader;
    kf::load_atomic_model(kf::hydrogen_three_levels());
    kf::plasma plasma;
    // 6.5 is the mean atomic weight of CH, (12 + 1) / 2.
    plasma.materials = {{.atomic_weight = 6.5, .gases = {1}, .fractions = {1.0}}};
    // The zones are left at their defaults; they only size the plasma arrays for the five zones
    // that the file fills.
    plasma.zones.resize(5);
    kf::load_plasma(plasma);
    hydro_input_settings_type& s = hydro_input_settings();
    s.grid = {};
    s.grid.input_data_type = 1;
    s.grid.geometry_type = 111;
    // The settings are kept once they are complete and before the file is loaded.
    keep_spatial_grid_settings();
    s.datafile_name = DIDEVOD_SOURCE_DIR "/examples/data/exodus_1d.exo";
    s.kw_coord = {"x", "", ""};
    s.kw_displ = {"", "", ""};
    // One name for the one material: the variable in the file that holds its density.
    allocate_char_1d(s.kw_volume_fraction, 33, "kw_volume_fraction", "test", 1, " ");
    s.kw_volume_fraction.assign(1, "rho_ch");
    double time = 0.0;
    get_exodus_hydro_data(s.datafile_name, 1, 0, 0, s.kw_coord, s.kw_displ, "te", "", "", "", s.kw_volume_fraction,
                          time);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    run_control_values().num_angles_rr1 = 5;
    run_control_values().num_angles_rr2 = 0;
    connect_nonlocal_transport();
    init_nonlocal_dca_params();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(run_state().num_dca_zones, 5);
    EXPECT_EQ(photon_grid_module().num_rad_trans_zones, 5);
    // The file lists its zones in order of increasing position, so transfer order, hydro zone and
    // DCA number all coincide.
    for (std::int32_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(photon_grid_module().rad_trans_index(k), k);
        EXPECT_EQ(photon_grid_module().veds_index_for_rt_zone(k), k);
        EXPECT_EQ(population_stores_module().hydro_zone_from_dca(k), k);
    }
    // Ten points on the first ray is two for each of the five zones.
    EXPECT_EQ(ray_grid_1d().ray_1d_num_pts(1), 10);
    // TearDown does not release this list, so the test does it.
    s.kw_volume_fraction.release();
}

// The expected positions follow from the zone centres. In the third case these are 0.5, 2.5 and
// 1.5, which gives positions 1, 3 and 2 whichever way round a zone lists its nodes. In the fourth,
// zones 1 and 3 both have their centre at 0.5 and keep their order, so zone 2 at 1.5 comes last.
TEST_F(RadTrans1dSetup, TransferOrderFollowsIncreasingZoneCentres)
{
    const struct {
        const char* what;
        std::vector<float> x;
        std::vector<std::pair<std::int32_t, std::int32_t>> zones;
        std::vector<std::int32_t> position;
    } cases[] = {
        {"inside out", {0, 1, 2, 3}, {{1, 2}, {2, 3}, {3, 4}}, {1, 2, 3}},
        {"outside in", {3, 2, 1, 0}, {{1, 2}, {2, 3}, {3, 4}}, {3, 2, 1}},
        {"nodes listed downwards", {0, 1, 2, 3}, {{2, 1}, {4, 3}, {3, 2}}, {1, 3, 2}},
        {"equal centres keep zone order", {0, 1, 2}, {{1, 2}, {2, 3}, {2, 1}}, {1, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t1::load_mesh(131, c.x, c.zones);
        ASSERT_TRUE(t1::set_up_transfer(0, 3)) << engine_error_state.trimmed_message();
        for (std::int32_t k = 1; k <= 3; ++k) {
            // The two maps must be inverses of each other: zone to transfer position, and position
            // back to zone.
            const std::int32_t i = photon_grid_module().rad_trans_index(k);
            EXPECT_EQ(i, c.position[static_cast<std::size_t>(k - 1)]) << k;
            EXPECT_EQ(photon_grid_module().veds_index_for_rt_zone(i), k);
        }
    }
}

TEST_F(RadTrans1dSetup, UniformCellIsASingleZoneOfFiveDirections)
{
    t1::load_unit_zones(0, 1);
    // Loading the mesh set the input type to 1, so the uniform cell has to be chosen after it.
    hydro_input_settings().grid.input_data_type = 3;
    ASSERT_TRUE(t1::set_up_transfer(5, 0)) << engine_error_state.trimmed_message();
    EXPECT_EQ(photon_grid_module().num_rad_trans_zones, 1);
    EXPECT_EQ(photon_grid_module().veds_index_for_rt_zone(1), 1);
    EXPECT_EQ(ray_grid_1d().ray_1d_num_pts.extent(1), 5);
    // The index counts from 0 here, so this is the third of five directions, the middle one, whose
    // cosine is 0.5 on a range of 0 to 1.
    EXPECT_EQ(ray_grid_1d().ray_1d_cos_angle[2], 0.5);
}

// One way to spoil a good set-up: arrange changes the loaded slab, call runs the step that must
// refuse it, and code and message are what that step must leave in the error state.
struct refusal {
    const char* what;
    std::function<void()> arrange;
    std::function<void()> call;
    std::int32_t code;
    std::string message;
};

// Takes the angle counts from the run control values, so that a case can change them, and leaves
// out the transition mapping. Later steps are skipped once an error is set, so the message
// compared is that of the first refusal.
void run_setup()
{
    module_photon_grid& pg = photon_grid_module();
    pg.num_angles_rr_grid = run_control_values().num_angles_rr1;
    pg.num_impact_params = run_control_values().num_angles_rr2;
    get_rr_dca_zone_mapping_params(pg.num_rr_dca_zones);
    for (void (*step)() : {allocate_nonlocal_rad_rate_arrs, setup_rr_dca_zone_mapping, setup_rad_rate_rt_angles})
        if (!engine_error_state.error_flag) step();
}

// Changes only the geometry code; the nodes and zones stay those of the slab already loaded.
void set_geometry(std::int32_t code)
{
    hydro_input_settings().grid.geometry_type = code;
}

// Every case starts from the same slab of two unit zones with three nodes, three angles and two
// impact parameters, and then breaks it. The shell of no thickness moves node 2 onto node 1 at 0,
// and the node outside the mesh is number 4 of 3.
TEST_F(RadTrans1dSetup, RefusesWhatItCannotLayOut)
{
    // Messages are compared in full, padding included: the refused settings are printed
    // right-justified in ten columns and the zone number in eight.
    const refusal cases[] = {
        {"geometry 311", [] { set_geometry(311); }, run_setup, 1,
         " Bad value for <geometry_type>:       311   [Exception thrown in -get_rr_dca_zone_mapping_params-]"},
        {"uniform cell of two zones", [] { hydro_input_settings().grid.input_data_type = 3; }, run_setup, 1,
         "FATAL ERROR:  Number of zones <> 1.   [Exception thrown in -setup_rr_dca_zone_mapping-]"},
        {"no zones", [] { plasma_module().num_zones = 0; }, allocate_nonlocal_rad_rate_arrs, 1,
         " Exception thrown in -allocate_nonlocal_rad_rate_arrs-:  num_zones .le. 0"},
        {"six planar directions", [] { run_control_values().num_angles_rr1 = 6; }, run_setup, 1,
         "FATAL ERROR:  Bad value for <num_angles_rr_grid>:         6   [Exception thrown in "
         "-set_rt_angle_grid_1D_planar-]"},
        {"no planar directions", [] { run_control_values().num_angles_rr1 = -2; }, run_setup, 1,
         "FATAL ERROR:  Bad value for <num_angles_rr_grid>:        -2   [Exception thrown in "
         "-set_rt_angle_grid_1D_planar-]"},
        {"one polar direction", [] { set_geometry(121); run_control_values().num_angles_rr1 = 1; }, run_setup, 9999,
         "STOPPED in -set_rt_angle_grid_1D_sph_cyl-: Bad value for <num_angles_cyl_z_dir>."},
        {"seven polar directions", [] { set_geometry(121); run_control_values().num_angles_rr1 = 7; }, run_setup,
         9999, "STOPPED in -set_rt_angle_grid_1D_sph_cyl-: Bad value for <num_angles_cyl_z_dir>."},
        {"XY without short characteristics", [] { set_geometry(211); }, run_setup, 9999,
         "Exception thrown in -setup_rad_rate_rt_angles-: long characteristics not yet implemented for 2DXY geometry"},
        {"pie slices without short characteristics", [] { set_geometry(212); }, run_setup, 9999,
         "Exception thrown in -setup_rad_rate_rt_angles-: long characteristics not yet implemented for 2DPI geometry"},
        {"RZ with short characteristics",
         [] {
             // Short characteristics must be on, as only then does the RZ geometry reach the
             // choice of angle model, where 3 is refused.
             set_geometry(221);
             kinetics_settings().use_scrt_2drz = true;
             kinetics_settings().rad_trans_2d_angle_model = 3;
         },
         run_setup, 1,
         "FATAL ERROR:  Bad value for <rad_trans_2d_angle_model>:         3   [Exception thrown in "
         "-set_2d_radtrans_angles-]"},
        {"shell of no thickness", [] { set_geometry(131); hydro_grid_module().node_position(2, 1) = 0.0F; },
         run_setup, 1,
         "FATAL ERROR:  Bad value for <geometry_type>:       131   [Exception thrown in "
         "-set_rt_angle_grid_1D_sph_cyl-]"},
        {"planar grid on a sphere", [] { set_geometry(131); }, [] { set_rt_angle_grid_1D_planar(2); }, 1,
         "FATAL ERROR:  Bad value for <geometry_type>:       131   [Exception thrown in "
         "-set_rt_angle_grid_1D_planar-]"},
        {"node outside the mesh", [] { hydro_grid_module().node_indices_for_element(2, 2) = 4; }, run_setup, 9999,
         "Exception thrown in -setup_rr_dca_zone_mapping-:  bad node index for zone       2"},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // An error left by the case before would make the set-up skip its steps, and its message
        // would be compared in place of the new one.
        engine_error_state = engine_error_record{};
        kinetics_settings().use_scrt_2drz = false;
        // Reloading undoes what the last case did to the geometry code, input type, zone count and
        // nodes. It must come before arrange, which would otherwise be overwritten.
        t1::load_unit_zones(111, 2);
        run_control_values().num_angles_rr1 = 3;
        run_control_values().num_angles_rr2 = 2;
        c.arrange();
        c.call();
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
    }
    kinetics_settings().use_scrt_2drz = false;
}

// The zone mapping checks the nodes before the angle grid is built, so a full set-up would stop
// there. The mesh is therefore damaged after a good set-up and the grid routine called directly.
// Node 0 tests the lower end of the 1-based range, where the refusal table tests the upper end.
TEST_F(RadTrans1dSetup, CurvedGridRefusesANodeOutsideTheMesh)
{
    t1::load_unit_zones(131, 3);
    ASSERT_TRUE(t1::set_up_transfer(0, 3)) << engine_error_state.trimmed_message();
    hydro_grid_module().node_indices_for_element(1, 3) = 0;
    set_rt_angle_grid_1D_sph_cyl();
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -set_rt_angle_grid_1D_sph_cyl-:  bad node index for zone       3");
}

// A curved grid whose direction-by-zone arrays cannot be had is an
// allocation error, raised before any weight is written.
TEST_F(RadTrans1dSetup, CurvedGridThatCannotBeAllocatedIsAnAllocationError)
{
    t1::load_unit_zones(131, 4);
    // Only the array of this name fails, so the allocations before it go through as usual.
    set_engine_allocation_failure_hook([](std::string_view name) { return name == "ray_1d_path_factor"; });
    const bool built = t1::set_up_transfer(0, 4);
    // The hook is removed before the checks, so that no later allocation in the process can fail
    // by it.
    set_engine_allocation_failure_hook(nullptr);
    EXPECT_FALSE(built);
    EXPECT_EQ(engine_error_state.error_code, 9000);
}

}  // namespace
