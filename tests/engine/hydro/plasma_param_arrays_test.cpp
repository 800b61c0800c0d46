/*
 * Exercises the routine that sizes the plasma arrays from the zone and material counts held in
 * shared module state. It takes no arguments and returns nothing, so each test sets the counts,
 * calls it, and then reads the arrays and the engine error state.
 */
#include "hydro_test_fixture.h"

#include "engine/hydro/plasma_param_arrays.h"

namespace {

class PlasmaParamArrays : public HydroTest {};

TEST_F(PlasmaParamArrays, RefusesEmptyMeshOrNoMaterials) {
    struct Case {
        std::int32_t zones, materials;
        const char* expected;
    };
    // The first case has both counts at zero and expects the zone message, so the zone count is
    // checked first.
    const Case cases[] = {
        {0, 0, " Exception thrown in -allocate_plasma_param_arrays-:  num_zones .le. 0"},
        {-1, 2, " Exception thrown in -allocate_plasma_param_arrays-:  num_zones .le. 0"},
        {3, 0, " Exception thrown in -allocate_plasma_param_arrays-:  num_materials .le. 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        clear_error();
        // Released before the call, so that the last check of the loop speaks of this call and not
        // of an earlier allocation.
        plasma_module().material_density.release();
        plasma_num_zones() = c.zones;
        plasma_num_materials() = c.materials;
        allocate_plasma_param_arrays();
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), c.expected);
        EXPECT_FALSE(plasma_material_density().allocated()) << "nothing is allocated";
    }
}

TEST_F(PlasmaParamArrays, ZeroesZoneArraysAndForgetsOldRadiationField) {
    auto& memory = nonlocal_memory_module();
    // Plays the field left by an earlier step, 4 energies by 2 zones; the call must drop the array
    // and its energy count together.
    ASSERT_TRUE(memory.rad_en_dens_all_zones_old.allocate("rad_en_dens_all_zones_old", 4, 2));
    memory.num_stored_photon_energies = 4;
    auto& zone = hydro_zone_module();
    zone.hot_elec_fraction.release();
    plasma_num_zones() = 3;
    plasma_num_materials() = 2;
    plasma_hot_elec_model() = 0;
    allocate_plasma_param_arrays();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(plasma_material_density().extent(1), 2);
    EXPECT_EQ(plasma_material_density().extent(2), 3);
    ASSERT_EQ(zone.mean_flux.extent(1), 4) << "one value more than zones";
    for (double flux : zone.mean_flux) EXPECT_EQ(flux, 0.0);
    EXPECT_FALSE(zone.hot_elec_fraction.allocated()) << "no hot electrons, no hot-electron arrays";
    EXPECT_FALSE(memory.rad_en_dens_all_zones_old.allocated());
    EXPECT_EQ(memory.num_stored_photon_energies, 0);

    plasma_hot_elec_model() = 3;
    zone.num_energy_bins = 5;
    allocate_plasma_param_arrays();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(zone.hot_elec_density.extent(1), 5);
    // 5 energy bins have 6 boundaries.
    EXPECT_EQ(zone.energy_elec_bin_bd.extent(1), 6);
}

}  // namespace
