// Allocation of the module arrays: fills, the counts that size or switch
// off arrays, and what each routine reports and leaves behind when one of
// its arrays cannot be allocated.

#include "engine/state/active_atomic_model.h"

#include "module_test_support.h"
#include "transcription.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

namespace module_test {
namespace {

// Counts under which every conditional array of the tables is allocated.
void set_counts_that_allocate_everything() {
    // Several of these counts act as switches: with no rate zones, for example, the photo rate
    // tables are skipped altogether. A new conditional array needs its count set here, or the fill
    // test fails on its check that the array is allocated.
    photon_grid_module().num_rr_dca_zones = 2;
    photon_grid_module().num_rad_trans_zones = 4;
    photon_grid_module().num_photo_trans = 3;
    rays_2d_module().num_rays_2d = 2;
    rays_2d_module().max_cells_per_ray_2d = 3;
    radbc_module().num_rad_sources = 2;
    atrans_module().num_lw_mod = 3;
    // The implicit component array needs both this count and the option on the next line; with the
    // count alone, only the two other component arrays are allocated.
    components_module().num_opac_comps = 2;
    components_module().implicit_trans_option = 1;
    // Model 3 switches on collup_he and colldn_he, and the option on the next line switches on the
    // separate pair collup_ionimp and colldn_ionimp.
    rate_coefs_module().hot_elec_model = 3;
    rate_coefs_module().ion_impact_option = 1;
    // Without grid points the tabulated cross-section arrays, such as pix_value_level and
    // pix_normalized_grid, are not allocated at all.
    photoiz_xsec_module().max_pix_grid_points = 2;
    atdata_module().max_col_xsec_grid_points = 2;
}

// Every routine of the transcription that allocates by table row; the
// count views refer to the population model, as in a time step.
std::set<std::string> transcribed_routines() {
    // A set, because a routine appears once for each array it allocates but must run only once.
    std::set<std::string> routines;
    for (const transcribed_array& array : transcribed_arrays()) {
        // Rows marked "-" name no routine, and the allocate_radbc routines take a table block,
        // which a call by name cannot supply.
        if (array.routine == "-" || array.routine.starts_with("allocate_radbc")) continue;
        routines.insert(array.routine);
    }
    return routines;
}

// The set is sorted, so the routines run in alphabetical order and not in the order of the
// transcription. An allocation that relied on another routine having run first could therefore
// break here.
void run_every_routine() {
    set_active_model_module_atomic(population);
    for (const std::string& routine : transcribed_routines()) run_allocation_routine(routine);
}

// Text elements are written as the letter c followed by their length, so the first character tells
// them from numeric codes such as "r4" and from "rec".
bool is_text(const std::string& element) { return element[0] == 'c'; }

// Rounds the expected value to single precision for "r4" arrays, since the comparisons are exact.
// A fill of 1.0e30, for example, is stored as 1.0000000150474662e30 and would not equal the double
// 1.0e30.
double as_stored(const std::string& element, double value) {
    return element == "r4" ? double(static_cast<float>(value)) : value;
}

using ModuleFills = ModuleTest;

// Allocates everything once and then goes through the transcription, so an array whose routine is
// wrong or whose condition is not met shows up as unallocated under its own name.
TEST_F(ModuleFills, EveryArrayHoldsItsTranscribedFill) {
    set_counts_that_allocate_everything();
    run_every_routine();
    // Stops at once if an allocation failed, because the loop would otherwise only list the arrays
    // that are missing as a result, without the message that explains them.
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    for (const transcribed_array& expected : transcribed_arrays()) {
        SCOPED_TRACE(expected.name);
        const module_array_row& row = array_row(expected.name);
        if (expected.routine == "-" || expected.routine.starts_with("allocate_radbc")) {
            // Nothing in this test allocates these arrays, so finding one allocated would mean
            // that some other routine had touched it.
            EXPECT_FALSE(row.allocated());
            continue;
        }
        ASSERT_TRUE(row.allocated());
        // Records have no single fill value to compare, and material_id starts with numbered
        // labels, which MaterialsAreLabelledByNumberUntilNamed checks.
        if (expected.element == "rec" || expected.name == "material_id") continue;
        if (is_text(expected.element)) {
            // Blank is the only text fill this branch can compare. An array with another one, as
            // material_id has, must be excluded above and given its own test.
            ASSERT_EQ(expected.fill, "blank");
            for (const std::string& text : texts_of(expected.name))
                EXPECT_EQ(text, std::string(std::atoi(expected.element.c_str() + 1), ' '));
            continue;
        }
        // Logical fills are transcribed as words and compared as 0 and 1; all others are read as
        // decimal numbers.
        const double fill = expected.fill == "false" ? 0.0
                             : expected.fill == "true" ? 1.0
                                                       : std::strtod(expected.fill.c_str(), nullptr);
        // A fatal check reports only the first wrong element, where photen alone, with 80000
        // elements, could otherwise print that many failures. It also ends the test, so later
        // arrays go unchecked until the first is right.
        for (double value : values_of(expected.name)) ASSERT_EQ(value, as_stored(expected.element, fill));
    }
}

// Repeats selected fills as literal numbers, independently of the transcription, so that an error
// made in both the module tables and the transcription still shows here.
TEST_F(ModuleFills, NamedFillsAsTheModelsNeedThem) {
    struct Case {
        const char* array;
        double value;
    };
    // The float nearest 1.0e30 is 1.0000000150474662e30; ln(1e-100) as a
    // float is -230.258514.
    const Case cases[] = {
        {"scsplt_level_pop", -9},           {"scsplt_level_spec", -9},
        {"ocprob_group_pop", 1.0},          {"ocprob_group_spec", 1.0},
        {"max_iz_fraction", 1.0},           {"atomic_table_format_type", 3},
        {"width_dp_exp_1_group_pop", 1.0},  {"width_dp_exp_2_group_spec", 1.0},
        {"stark_width_mult_group_pop", 1.0}, {"stark_width_mult_group_spec", 1.0},
        {"width_dp_ne_crit_group_pop", 1.0000000150474662e30},
        {"width_dp_ne_crit_group_spec", 1.0000000150474662e30},
        {"one_minus_pibeta_level", 1.0},    {"one_minus_pibeta_group_pop", 1.0},
        {"one_minus_pibeta_group_spec", 1.0}, {"pibeta_group_pop", 0.0},
        {"lw_mod_multiplier", 1.0},         {"lw_mod_constant", 0.0},
        {"set_matr_densities_to_value", -1.0},
        {"photo_trans_index", -1},          {"rad_trans_index", -1},
        {"veds_index_for_rr_dca_zone", -1}, {"trans_index_for_photo_trans", -1},
        {"rad_rate_phot_energy", 0.0},      {"d_tau_total", 0.0},
        {"rdreca_group_pop", -230.25851440429688},
        {"dielra_group_spec", -230.25851440429688},
    };
    set_counts_that_allocate_everything();
    run_every_routine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.array);
        const std::vector<double> values = values_of(c.array);
        // The loop below would pass on an empty array without comparing anything, so each array
        // must have at least one element.
        ASSERT_FALSE(values.empty());
        for (double value : values) ASSERT_EQ(value, c.value);
    }
    // The extent follows num_lw_mod, which set_counts_that_allocate_everything sets to 3.
    EXPECT_EQ(values_of("lw_mod_multiplier").size(), 3u);
}

// The three materials come from the fixture's counts, and the labels are in place directly after
// allocation, with no other call needed.
TEST_F(ModuleFills, MaterialsAreLabelledByNumberUntilNamed) {
    alloc_init_arr_module_plasma();
    const std::vector<std::string> labels = texts_of("material_id");
    ASSERT_EQ(labels.size(), 3u);
    // "Material_01" has 11 characters and is padded with 89 blanks to the full 100. The literal
    // zero in front of the number is right only for materials 1 to 9.
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(labels[m - 1], "Material_0" + std::to_string(m) + std::string(100 - 11, ' '));
}

// Counts decide extents, and whether an array is allocated at all.
struct CountCase {
    const char* label;
    // Changes only the counts the case is about; the others keep the fixture's values, which is
    // where extents such as 6 transitions or 5 groups come from.
    std::function<void()> set_counts;
    const char* routine;
    // Expected extents for each array, first dimension first. The length of the list is also the
    // expected rank, so {10, 0} means a two-dimensional array without columns, not a missing one.
    std::vector<std::pair<const char*, std::vector<std::int32_t>>> extents;
    // Arrays the routine must skip completely, which differs from allocating them with an extent
    // of zero.
    std::vector<const char*> not_allocated;
};

class ModuleCounts : public ModuleTest, public ::testing::WithParamInterface<CountCase> {};

// Checks one routine under one set of counts. To see how a count affects an array, compare cases
// that differ in it, such as the pair with and without hot electrons.
TEST_P(ModuleCounts, SizeTheArraysOfTheirRoutine) {
    const CountCase& c = GetParam();
    c.set_counts();
    set_active_model_module_atomic(population);
    run_allocation_routine(c.routine);
    // Skipping an array or giving it no elements is a normal result, so neither the error flag nor
    // a report may appear.
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_TRUE(reports().empty());
    for (const auto& [name, extents] : c.extents) {
        SCOPED_TRACE(name);
        const module_array_row& row = array_row(name);
        ASSERT_TRUE(row.allocated());
        // Must be fatal, because the loop below runs to the row's rank and would read past the end
        // of the expected list if that rank were larger.
        ASSERT_EQ(row.rank, static_cast<int>(extents.size()));
        // Dimensions are counted from 1 in the registry and from 0 in the list.
        for (int d = 1; d <= row.rank; ++d) EXPECT_EQ(row.extent(d), extents[d - 1]);
    }
    for (const char* name : c.not_allocated) EXPECT_FALSE(array_row(name).allocated()) << name;
}

// Gives several arrays the same extents, so that a case lists the extents once and the names
// beside them.
std::vector<std::pair<const char*, std::vector<std::int32_t>>> each_with(
    std::initializer_list<const char*> names, std::vector<std::int32_t> extents) {
    std::vector<std::pair<const char*, std::vector<std::int32_t>>> rows;
    for (const char* name : names) rows.emplace_back(name, extents);
    return rows;
}

// Appends the lists in argument order, for cases whose arrays fall into groups of different
// extents. Each part must be a list as each_with returns it.
template <class... Parts>
std::vector<std::pair<const char*, std::vector<std::int32_t>>> joined(Parts... parts) {
    std::vector<std::pair<const char*, std::vector<std::int32_t>>> rows;
    (rows.insert(rows.end(), parts.begin(), parts.end()), ...);
    return rows;
}

// The cases separate two effects of a zero count. Without rate zones the photo rate tables are
// skipped, even with 50 photo transitions; with 10 zones and no photo transitions they are
// allocated as 10 by 0. A negative count, such as -5 zones, gives an extent of 0 and no error.
const CountCase count_cases[] = {
    {"rays_10_by_4", [] { rays_2d_module().num_rays_2d = 10; rays_2d_module().max_cells_per_ray_2d = 4; },
     "allocate_2d_rad_trans_arrays",
     joined(each_with({"ray_2d_intsected_cell_dl", "ray_2d_intsected_cell_index"}, {4, 10}),
            each_with({"ray_2d_r_start", "ray_2d_r_end"}, {3, 10}),
            each_with({"ray_2d_angle_index_for_ray", "ray_2d_rr_spec_intens_back"}, {10})),
     {}},
    {"hot_electrons_add_two_rate_arrays", [] { rate_coefs_module().hot_elec_model = 3; },
     "alloc_transitions_module_rate_coefs",
     each_with({"collup", "colldn", "radrec", "dielrc", "elcapt", "sponem", "rad_up", "rad_dn", "einblu",
                "einbul", "autoiz", "rcc_diag", "rcc_effDR", "collup_he", "colldn_he"},
               {6}),
     {"collup_ionimp", "colldn_ionimp"}},
    {"without_hot_electrons", [] {}, "alloc_transitions_module_rate_coefs", each_with({"collup", "rcc_effDR"}, {6}),
     {"collup_he", "colldn_he", "collup_ionimp", "colldn_ionimp"}},
    {"no_rate_zones_no_photo_tables",
     [] { photon_grid_module().num_rr_dca_zones = 0; photon_grid_module().num_photo_trans = 50; },
     "alloc_nonlocal_photo_rate_tables", {}, {"phot_rate_up", "phot_rate_dn", "spon_rate_dn", "bb_profile_norm"}},
    {"rate_zones_without_photo_transitions",
     [] { photon_grid_module().num_rr_dca_zones = 10; photon_grid_module().num_photo_trans = 0; },
     "alloc_nonlocal_photo_rate_tables",
     each_with({"phot_rate_up", "phot_rate_dn", "spon_rate_dn", "bb_profile_norm"}, {10, 0}), {}},
    {"no_tabulated_cross_sections_full_set", [] {}, "alloc_trans_level_module_photoiz_xsec",
     each_with({"hvedge_level", "pixs0_level", "pibeta_level", "one_minus_pibeta_level", "pisexp_level",
                "ishell_index_level"},
               {7}),
     {"pix_value_level"}},
    {"no_tabulated_cross_sections_model", [] {}, "alloc_trans_group_pop_module_photoiz_xsec",
     each_with({"hvedge_group_pop", "hv_edge_w_cont_low_group_pop", "pixs0_group_pop", "pibeta_group_pop",
                "one_minus_pibeta_group_pop", "pisexp_group_pop", "ishell_index_group_pop"},
               {6}),
     {"pix_value_group_pop"}},
    {"no_tabulated_cross_sections_grid", [] {}, "alloc_pix_normalized_grid_module_photoiz_xsec", {},
     {"pix_normalized_grid"}},
    {"forty_point_grid", [] { photoiz_xsec_module().max_pix_grid_points = 40; },
     "alloc_pix_normalized_grid_module_photoiz_xsec", each_with({"pix_normalized_grid"}, {40, 2}), {}},
    {"forty_point_cross_sections", [] { photoiz_xsec_module().max_pix_grid_points = 40; },
     "alloc_trans_group_spec_module_photoiz_xsec", each_with({"pix_value_group_spec"}, {40, 5}), {}},
    {"no_components", [] { components_module().implicit_trans_option = 1; },
     "alloc_transitions_module_components", {}, {"add_bb_opac_comp", "add_bf_opac_comp", "add_impl_bb_opac_comp"}},
    {"components_without_implicit_transitions", [] { components_module().num_opac_comps = 2; },
     "alloc_transitions_module_components", each_with({"add_bb_opac_comp", "add_bf_opac_comp"}, {6, 2}),
     {"add_impl_bb_opac_comp"}},
    {"components_with_implicit_transitions",
     [] { components_module().num_opac_comps = 2; components_module().implicit_trans_option = 1; },
     "alloc_transitions_module_components",
     joined(each_with({"add_bb_opac_comp"}, {6, 2}), each_with({"add_impl_bb_opac_comp"}, {2, 2})), {}},
    {"exit_channels_per_implicit_transition", [] {}, "alloc_trans_group_pop_module_atrans",
     joined(each_with({"use_exit_chan_pop", "widstk_impl_group_pop"}, {2}), each_with({"etrans_group_pop"}, {6})),
     {}},
    {"no_implicit_transitions", [] { atrans_module().num_trans_impl = 0; }, "alloc_trans_level_module_atrans",
     joined(each_with({"etrans_impl", "index_min_de_impl"}, {0}), each_with({"llower_level"}, {7})), {}},
    {"no_opaque_emitters", [] { plasma_module().num_opaque_emitters = 0; }, "alloc_opaque_emitters_data",
     joined(each_with({"emitter_table_num_points"}, {0}),
            each_with({"opaque_emit_hv_from_file", "opaque_emit_intens_from_file"}, {10000, 0})),
     {}},
    {"negative_counts_give_empty_arrays", [] { plasma_module().num_zones = -5; }, "alloc_plasma_params",
     each_with({"elec_temperature", "elec_density"}, {0}), {}},
    {"group_map_has_a_column_per_merged_level", [] { atomic_module().max_levels_in_a_group = 4; },
     "alloc_atomic_group_pop_module_atomic", each_with({"map_group_to_level_pop"}, {4, 5}), {}},
    {"photon_grid_has_full_capacity", [] {}, "alloc_photon_energy_grid",
     joined(each_with({"photen", "photen_intgr_wt"}, {80000}), each_with({"xfreq"}, {101})), {}},
    {"no_photo_transitions_no_reverse_map", [] {}, "alloc_photo_trans_index",
     each_with({"photo_trans_index"}, {6}), {"trans_index_for_photo_trans"}},
    {"no_rate_zones_no_zone_map", [] {}, "alloc_rad_trans_index", each_with({"rad_trans_index"}, {4}),
     {"veds_index_for_rr_dca_zone"}},
};

// Test names are made from the labels, so two cases with the same label would be rejected.
INSTANTIATE_TEST_SUITE_P(Cases, ModuleCounts, ::testing::ValuesIn(count_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// The two map routines look alike but treat an existing array differently when their count drops
// to zero, and this test fixes that difference.
TEST_F(ModuleTest, AMapWhoseCountIsNotPositiveKeepsItsEarlierArray) {
    photon_grid_module().num_rr_dca_zones = 3;
    photon_grid_module().num_photo_trans = 2;
    set_active_model_module_atomic(population);
    alloc_rad_trans_index();
    alloc_photo_trans_index();
    // The last element of each map gets a value other than the fill of -1, so a map that was
    // filled again can be told from one left alone.
    photon_grid_module().veds_index_for_rr_dca_zone(3) = 17;
    photon_grid_module().trans_index_for_photo_trans(2) = 5;

    // With zero counts neither routine allocates anew, so the maps keep their extents of 3 and 2
    // from the first calls.
    photon_grid_module().num_rr_dca_zones = 0;
    photon_grid_module().num_photo_trans = 0;
    alloc_rad_trans_index();
    alloc_photo_trans_index();
    // The zone map is set to -1 again, the photo-transition map is not.
    EXPECT_EQ(values_of("veds_index_for_rr_dca_zone"), std::vector<double>(3, -1.0));
    // The 5 written above is still there, while the 17 in the zone map has been replaced by -1.
    // Code that lowers the count to zero can thus still find old entries in this map.
    EXPECT_EQ(values_of("trans_index_for_photo_trans"), (std::vector<double>{-1.0, 5.0}));
}

}  // namespace
}  // namespace module_test
