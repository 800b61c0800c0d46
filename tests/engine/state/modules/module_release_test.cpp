// The release of the atomic modules at the start of every run: every view
// null, the atomic, transition, photoionisation and rate-data arrays
// released, the file names, rate coefficients and component flags kept; a
// second run in the same process sees nothing of the first.

#include "engine/state/active_atomic_model.h"

#include "module_test_support.h"
#include "transcription.h"

#include <set>

namespace module_test {
namespace {

// A run's atomic model as the atomic-data input leaves it: everything
// allocated, the spectral model active, the collapse views on it.
void build_atomic_model() {
    // SetUp leaves these options and counts at zero. They are raised before the first allocation
    // because the routines below take no sizes as arguments and can only find them in the modules.
    rate_coefs_module().hot_elec_model = 3;
    rate_coefs_module().ion_impact_option = 1;
    photoiz_xsec_module().max_pix_grid_points = 2;
    components_module().num_opac_comps = 1;
    components_module().implicit_trans_option = 1;
    photon_grid_module().num_rr_dca_zones = 2;
    photon_grid_module().num_photo_trans = 3;
    alloc_file_names_module_atomic();
    alloc_initial_module_rate_coefs();
    alloc_initial_module_atomic();
    alloc_initial_module_atrans();
    alloc_atomic_level_module_atomic();
    alloc_atomic_map_module_atomic();
    alloc_trans_level_module_atrans();
    alloc_trans_level_module_photoiz_xsec();
    alloc_pix_normalized_grid_module_photoiz_xsec();
    alloc_group_arrays_of_both_models();
    associate_collapse_views(spectral);
    // The per-transition arrays are allocated with the population model active, then the spectral
    // model is made active again. A test that needs the population views must switch back itself,
    // as the second-run test does.
    set_active_atomic_model(population);
    alloc_transitions_module_components();
    alloc_transitions_module_atrans();
    alloc_transitions_module_rate_coefs();
    alloc_nonlocal_photo_rate_tables();
    run_allocation_routine("cont_lowering");
    set_active_atomic_model(spectral);
}

// Predicts from a transcription row whether the release frees the array: its module must be one of
// the four, and its name must not be one of the three file names. A row named atomic_data_dir
// therefore gives false whatever its module, and a rate-coefficient row gives false through its
// module.
bool released_with_the_atomic_modules(const transcribed_array& array) {
    static const std::set<std::string> released = {"module_atomic", "module_atrans", "module_photoiz_xsec",
                                                   "module_atdata"};
    static const std::set<std::string> file_names = {"atomic_model_filename", "atomic_data_dir",
                                                     "zozevu_filename"};
    return released.contains(array.module) && !file_names.contains(array.name);
}

TEST_F(ModuleTest, ReleasingTheAtomicModulesNullsEveryViewAndKeepsWhatTheNextRunReplaces) {
    build_atomic_model();
    // Stops here if an allocation failed, and prints the captured unit 6 text, where the failure
    // is reported.
    ASSERT_FALSE(engine_error_state.error_flag) << unit6_;
    // Every view must be set before the release; a view that had been null all along would pass
    // the null check below without proving anything.
    for (const module_view_row& view : module_view_registry()) ASSERT_NE(view.target(), nullptr) << view.view;

    dealloc_all_atomic_modules();
    for (const module_view_row& view : module_view_registry()) EXPECT_EQ(view.target(), nullptr) << view.view;
    // Rows of these modules, and rows with "-" as their routine, are left out. The check below
    // expects each array that is not released to be allocated, which cannot be asked of arrays the
    // set-up does not build.
    static const std::set<std::string> untouched = {"module_plasma", "module_photon_grid", "module_rays_2d",
                                                    "module_radbc", "module_population_stores",
                                                    "module_opacity_transitions", "module_meshhv_lm",
                                                    "module_opacity_tables"};
    for (const transcribed_array& array : transcribed_arrays()) {
        if (untouched.contains(array.module) || array.routine == "-")
            continue;
        // One comparison covers both directions: a released array must be unallocated, and a kept
        // one must still be allocated.
        EXPECT_EQ(array_row(array.name).allocated(), !released_with_the_atomic_modules(array)) << array.name;
    }
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(ModuleTest, RateDataViewsAreNotLeftOnReleasedArraysWhenTheirConditionTurnsFalse) {
    build_atomic_model();
    ASSERT_TRUE(atdata_module().col_xsec_thresh.associated());
    dealloc_all_atomic_modules();
    // With both options at zero the cross-section views have no array to stand on, so the
    // allocation and the model switch must leave them null and not on the storage just released.
    // The view cldexa, associated at the end, shows that the switch did set views.
    rate_coefs_module().hot_elec_model = 0;
    rate_coefs_module().ion_impact_option = 0;
    run_for_both_models({{"alloc_trans_group", "atrans"}, {"alloc_trans_col_group", "atdata"}});
    set_active_atomic_model(spectral);
    EXPECT_FALSE(atdata_module().col_xsec_thresh.associated());
    EXPECT_FALSE(atdata_module().col_xsec_tab_value.associated());
    EXPECT_FALSE(atdata_module().col_xsec_proton_tab_value.associated());
    EXPECT_TRUE(atdata_module().cldexa.associated());
}

TEST_F(ModuleTest, ASecondRunSeesNothingOfTheFirst) {
    module_atomic& atomic = atomic_module();
    // The first run has 2 species and 150 levels, the second 3 species and 40 levels. One extent
    // grows and the other shrinks, so a stale size shows in either direction.
    atomic.num_atomic_species = 2;
    atomic.num_levels_level = 150;
    atomic.num_levels_group_pop = 150;
    build_atomic_model();
    set_active_atomic_model(population);
    atomic.energy_level(150) = 42.0;
    atomic.energy(150) = 7.0;
    atomic.atomwt(2) = 4.0026;
    atomic.config_level.assign(150, "1s2");
    atomic.lkmax_level(2) = 150;

    dealloc_all_atomic_modules();
    for (const module_view_row& view : module_view_registry()) ASSERT_EQ(view.target(), nullptr) << view.view;

    atomic.num_atomic_species = 3;
    atomic.num_levels_level = 40;
    atomic.num_levels_group_pop = 40;
    build_atomic_model();
    set_active_atomic_model(population);
    EXPECT_EQ(atomic.energy_level.extent(1), 40);
    EXPECT_EQ(atomic.energy.extent(1), 40);
    EXPECT_EQ(atomic.config_level.extent(), 40);
    EXPECT_EQ(atomic.atomwt.extent(1), 3);
    EXPECT_EQ(atomic.igroun_level.extent(1), 3);
    // Species 2 was written in the first run and exists again in the second, so atomwt(2) and
    // lkmax_level(2) must be back at zero. Level 150 is gone, so the last level, 40, is checked
    // instead.
    EXPECT_EQ(atomic.energy_level(40), 0.0);
    EXPECT_EQ(atomic.energy(40), 0.0);
    EXPECT_EQ(atomic.atomwt(2), 0.0);
    EXPECT_EQ(atomic.lkmax_level(2), 0);
    EXPECT_EQ(atomic.config_level(40), std::string(130, ' '));
    // Not every array is filled with zero: the entry of species 3, which the first run did not
    // have, must hold 3.
    EXPECT_EQ(atomic.atomic_table_format_type(3), 3);
}

}  // namespace
}  // namespace module_test
