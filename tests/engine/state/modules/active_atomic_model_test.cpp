// The switch of the active atomic model: every view follows the model
// selected, under both values of its condition; writes go through to the
// selected model only; views follow reallocation of their targets.

#include "engine/state/active_atomic_model.h"

#include "module_test_support.h"
#include "transcription.h"

namespace module_test {
namespace {

// Both models allocated, the population model larger than the spectral one
// (4 and 3 groups, 6 and 5 transitions), with the rate-data tables.
void allocate_both_models() {
    alloc_initial_module_atomic();
    alloc_atomic_level_module_atomic();
    alloc_atomic_map_module_atomic();
    alloc_group_arrays_of_both_models();
}

void set_view_conditions(bool hold) {
    photoiz_xsec_module().max_pix_grid_points = hold ? 3 : 0;
    rate_coefs_module().hot_elec_model = hold ? 3 : 0;
    rate_coefs_module().ion_impact_option = hold ? 1 : 0;
    atdata_module().max_col_xsec_grid_points = 2;
    atdata_module().max_proton_xsec_grid_points = 2;
}

std::vector<transcribed_view> switched_views() {
    std::vector<transcribed_view> views;
    for (const transcribed_view& view : transcribed_views())
        if (view.kind == "view") views.push_back(view);
    return views;
}

class SwitchedView : public ModuleTest, public ::testing::WithParamInterface<transcribed_view> {
protected:
    const void* target() const { return view_row(GetParam().view).target(); }
    const void* population_target() const { return array_row(GetParam().population_target).array; }
    const void* spectral_target() const { return array_row(GetParam().spectral_target).array; }
    bool conditional() const { return GetParam().condition != "-"; }
};

TEST_P(SwitchedView, RefersToTheArrayOfTheSelectedModel) {
    set_view_conditions(true);
    allocate_both_models();
    set_active_atomic_model(population);
    EXPECT_EQ(target(), population_target());
    set_active_atomic_model(spectral);
    EXPECT_EQ(target(), spectral_target());
    ASSERT_FALSE(engine_error_state.error_flag);
}

TEST_P(SwitchedView, KeepsItsTargetWhileItsConditionIsFalse) {
    set_view_conditions(false);
    allocate_both_models();
    set_active_atomic_model(population);
    EXPECT_EQ(target(), conditional() ? nullptr : population_target());
    set_view_conditions(true);
    set_active_atomic_model(spectral);
    EXPECT_EQ(target(), spectral_target());
    set_view_conditions(false);
    set_active_atomic_model(population);
    EXPECT_EQ(target(), conditional() ? spectral_target() : population_target());
}

TEST_P(SwitchedView, IsMovedOnlyByItsOwnPartOfTheSwitch) {
    set_view_conditions(true);
    const bool level_part = GetParam().switched_by == "set_active_model_module_atomic";
    set_active_model_module_atomic(spectral);
    EXPECT_EQ(target(), level_part ? spectral_target() : nullptr);
    set_active_model_module_atrans(population);
    EXPECT_EQ(target(), level_part ? spectral_target() : population_target());
}

INSTANTIATE_TEST_SUITE_P(EveryView, SwitchedView, ::testing::ValuesIn(switched_views()),
                         [](const auto& info) { return info.param.view; });

class ActiveModelSwitch : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        set_view_conditions(true);
        allocate_both_models();
    }
};

TEST_F(ActiveModelSwitch, WritesThroughViewsReachOnlyTheSelectedModel) {
    module_atomic& atomic = atomic_module();
    module_atrans& atrans = atrans_module();
    module_photoiz_xsec& photoiz = photoiz_xsec_module();
    set_active_atomic_model(population);
    atomic.energy(1) = 5.0;
    atomic.config.assign(2, "1s2 2p");
    atrans.etrans(6) = 1.5e3;
    photoiz.hvedge(1) = 13.6f;
    atdata_module().dielra(10, 4, 6) = -1.0f;

    EXPECT_EQ(atomic.energy_group_pop(1), 5.0);
    EXPECT_EQ(atomic.energy_group_spec(1), 0.0);
    EXPECT_EQ(atomic.config_group_pop(2).substr(0, 7), "1s2 2p ");
    EXPECT_EQ(atomic.config_group_spec(2), std::string(130, ' '));
    EXPECT_EQ(atrans.etrans_group_pop(6), 1.5e3);
    EXPECT_EQ(photoiz.hvedge_group_pop(1), 13.6f);
    EXPECT_EQ(photoiz.hvedge_group_spec(1), 0.0f);
    EXPECT_EQ(atdata_module().dielra_group_pop(10, 4, 6), -1.0f);

    set_active_atomic_model(spectral);
    EXPECT_EQ(atomic.energy(1), 0.0);
    EXPECT_EQ(atrans.etrans.extent(1), 5);
}

TEST_F(ActiveModelSwitch, CountViewsReadAndWriteTheSelectedCounts) {
    module_atomic& atomic = atomic_module();
    module_atrans& atrans = atrans_module();
    set_active_atomic_model(spectral);
    EXPECT_EQ(atomic.num_levels, 3);
    EXPECT_EQ(atomic.num_trans, 5);
    atomic.num_levels_group_spec = 8;
    EXPECT_EQ(atomic.num_levels, 8);

    set_active_model_module_atomic(population);
    atomic.num_trans = 120;
    EXPECT_EQ(atrans.num_trans_group_pop, 120);
    EXPECT_EQ(atrans.num_trans_group_spec, 5);
    EXPECT_EQ(atomic.num_levels, 4);
}

TEST_F(ActiveModelSwitch, AnIndexOtherThanZeroOrOneChangesNothing) {
    set_active_atomic_model(spectral);
    std::vector<const void*> before;
    for (const module_view_row& view : module_view_registry()) before.push_back(view.target());
    for (std::int32_t model : {2, -1}) {
        set_active_atomic_model(model);
        set_active_model_module_atomic(model);
        set_active_model_module_atrans(model);
        associate_collapse_views(model);
    }
    std::size_t n = 0;
    for (const module_view_row& view : module_view_registry()) EXPECT_EQ(view.target(), before[n++]) << view.view;
}

TEST_F(ActiveModelSwitch, CollapseViewsKeepTheModelCollapsedLast) {
    module_atomic& atomic = atomic_module();
    associate_collapse_views(spectral);
    set_active_atomic_model(population);
    EXPECT_TRUE(atomic.scconf_etd.target() == &atomic.scconf_level_etds);
    associate_collapse_views(population);
    set_active_atomic_model(spectral);
    EXPECT_TRUE(atomic.scindx.is_associated_with(atomic.scindx_level_pop));
    EXPECT_TRUE(atomic.scsplt.is_associated_with(atomic.scsplt_level_pop));
    EXPECT_TRUE(atomic.scconf.target() == &atomic.scconf_level_pop);
    EXPECT_TRUE(atomic.scconf_etd.target() == &atomic.scconf_level_etdp);
}

TEST_F(ActiveModelSwitch, ViewsFollowTheirTargetThroughReallocation) {
    module_atomic& atomic = atomic_module();
    set_active_atomic_model(population);
    atomic.energy(1) = 2.5;
    atomic.num_levels_group_pop = 9;
    atomic.max_levels_in_a_group = 4;
    alloc_atomic_group_pop_module_atomic();
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(atomic.energy.extent(1), 9);
    EXPECT_EQ(atomic.energy(1), 0.0);
    EXPECT_EQ(atomic.ocprob(9), 1.0);
    EXPECT_EQ(atomic.map_group_to_level.extent(2), 5);
    EXPECT_EQ(atomic.config.extent(), 9);
    EXPECT_EQ(atomic.num_levels, 9);
}

#ifdef DIDEVOD_BOUNDS_CHECKS
TEST(ModuleViewsDeathTest, UsingANullViewStopsWithItsName) {
    engine_count_view count("num_trans");
    EXPECT_DEATH((void)static_cast<std::int32_t>(count), "num_trans");
    engine_text_view text("config");
    EXPECT_DEATH((void)text(1), "config");
}
#else
TEST(ModuleViewsDeathTest, UsingANullViewStopsWithItsName) { GTEST_SKIP() << "bounds checks are off"; }
#endif

}  // namespace
}  // namespace module_test
