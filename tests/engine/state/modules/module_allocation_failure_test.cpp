// What an allocation failure reports, and what each routine does next: the
// routines made of helper calls go on with their next array, the inline
// routines stop at their first failure.

#include "engine/state/active_atomic_model.h"

#include "module_test_support.h"
#include "transcription.h"

#include <functional>

namespace module_test {
namespace {

// One failing allocation and the state the module arrays must be in afterwards. The strings are
// literals, so the pointers stay valid for the whole run.
struct FailureCase {
    const char* label;
    // Sets the counts for this case and may also run the routine once beforehand, so that arrays
    // from an earlier allocation exist when the failure comes.
    std::function<void()> prepare;
    // The routine is looked up by name in run_allocation_routine, so the string must be spelled as
    // that function expects it.
    const char* routine;
    const char* failing;
    // The owner printed in the report, which need not be the routine that was called:
    // alloc_photon_energy_grid reports "allocate_initial_arrays", and the two arrays of
    // alloc_rad_rate_phot_energy_grid that fail in the table report two different owners.
    const char* owner;
    const char* sizes;  // the five 8-column size fields of the report
    // Arrays that must exist at the end. For a routine that goes on, this includes arrays
    // allocated after the failing one; for one that stops, only those it had reached before, or
    // those left from the preparation.
    std::vector<const char*> allocated_after;
    // Arrays a stopping routine must not have reached. This holds only if the preparation did not
    // allocate them; otherwise they belong in the list of kept extents.
    std::vector<const char*> not_allocated_after;
    // Arrays that keep the extent an earlier allocation gave them.
    std::vector<std::pair<const char*, std::int32_t>> kept_extents;
};

class AllocationFailure : public ModuleTest, public ::testing::WithParamInterface<FailureCase> {};

// Runs one routine with a single array made to fail, then compares the printed report, the error
// state and the arrays left behind. Adding a row to the table is enough to cover another routine.
TEST_P(AllocationFailure, ReportsOnceAndContinuesAsItsRoutineDoes) {
    const FailureCase& c = GetParam();
    set_active_model_module_atomic(population);
    c.prepare();
    // The failure is armed after the preparation, because a preparation that allocates the same
    // array must succeed first.
    fail_allocation_of(c.failing);
    run_allocation_routine(c.routine);

    const std::vector<alloc_report> found = reports();
    // Exactly one report is required, so a routine that goes on must not report its later arrays
    // as well. The check is fatal because found[0] is read next, and it prints the whole output to
    // show what was reported instead.
    ASSERT_EQ(found.size(), 1u) << unit6_;
    EXPECT_EQ(found[0].owner, c.owner);
    EXPECT_EQ(found[0].array, c.failing);
    EXPECT_EQ(found[0].sizes, c.sizes);
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9000);
    // The failing array ends up unallocated even when the preparation had allocated it:
    // photoexcitation_model_for_gas has extent 2 before "photo_models_keep_earlier" runs the
    // routine again, and none afterwards.
    EXPECT_FALSE(array_row(c.failing).allocated());
    for (const char* name : c.allocated_after) EXPECT_TRUE(array_row(name).allocated()) << name;
    for (const char* name : c.not_allocated_after) EXPECT_FALSE(array_row(name).allocated()) << name;
    // Only the first extent is compared, so an old and a new allocation must differ in that
    // dimension to be told apart.
    for (const auto& [name, extent] : c.kept_extents) EXPECT_EQ(array_row(name).extent(1), extent) << name;
}

// Stands in for a preparation when the fixture's own counts will do. The field cannot be left
// empty, because calling an empty std::function throws.
void nothing() {}

// Each sizes string holds five right-aligned fields of eight columns, with zeros for dimensions
// the array lacks: "       3       4       0       0       0" is a 3 by 4 array. The spacing is
// compared exactly, so a changed extent must keep its field eight columns wide.
const FailureCase failure_cases[] = {
    {"photon_grid", nothing, "alloc_photon_energy_grid", "photen", "allocate_initial_arrays",
     "   80000       0       0       0       0", {"xfreq"}, {"photen_intgr_wt"}, {}},
    {"rate_grid", nothing, "alloc_rad_rate_phot_energy_grid", "rad_rate_phot_energy",
     "compute_nonlocal_dca_populs", "   80000       0       0       0       0", {},
     {"rad_rate_phot_en_wt", "xfreq_rr", "d_tau_total"}, {}},
    {"rate_grid_frequencies", nothing, "alloc_rad_rate_phot_energy_grid", "xfreq_rr", "allocate_initial_arrays",
     "     101       0       0       0       0", {"rad_rate_phot_energy", "rad_rate_phot_en_wt"}, {"d_tau_total"},
     {}},
    {"material_density", nothing, "alloc_material_density", "material_density", "allocate_plasma_param_arrays",
     "       3       4       0       0       0", {}, {}, {}},
    {"plasma_params_stop", nothing, "alloc_plasma_params", "ion_temperature", "allocate_plasma_param_arrays",
     "       4       0       0       0       0", {"elec_temperature"}, {"rad_temperature", "elec_density"}, {}},
    {"material_tables_stop", nothing, "alloc_init_arr_module_plasma", "num_atoms_in_matr", "allocate_initial_arrays",
     "       3       0       0       0       0", {"material_atomic_weight", "material_id"},
     {"atomic_fraction_in_matr", "meanZ", "opaque_emit_filename", "is_opaque_emitter", "emitter_table_id"}, {}},
    {"material_helpers_go_on", nothing, "alloc_init_arr_module_plasma", "opaque_emit_filename",
     "alloc_init_arr_module_plasma", "       3       0       0       0       0", {"meanZ", "is_opaque_emitter", "emitter_table_id"},
     {}, {}},
    {"emitter_tables_go_on", nothing, "alloc_opaque_emitters_data", "emitter_table_num_points",
     "alloc_opaque_emitters_data", "       2       0       0       0       0",
     {"opaque_emit_hv_from_file", "opaque_emit_intens_from_file"}, {}, {}},
    {"rate_coefficients_go_on", nothing, "alloc_transitions_module_rate_coefs", "radrec",
     "alloc_transitions_module_rate_coefs", "       6       0       0       0       0",
     {"collup", "colldn", "dielrc", "elcapt", "sponem", "rad_up", "rad_dn", "einblu", "einbul", "autoiz",
      "rcc_diag", "rcc_effDR"},
     {}, {}},
    {"photo_models_stop", nothing, "alloc_initial_module_rate_coefs", "photoexcitation_model_for_gas",
     "alloc_initial_module_rate_coefs", "       2       0       0       0       0", {},
     {"photoionization_model_for_gas"}, {}},
    {"photo_models_keep_earlier",
     [] {
         // Allocates both model arrays at the fixture's count of 2 before the count becomes 3. The
         // second run fails at its first array and stops, so photoionization_model_for_gas still
         // has extent 2 while the report shows the new size, 3.
         alloc_initial_module_rate_coefs();
         atomic_module().num_atomic_species = 3;
     },
     "alloc_initial_module_rate_coefs", "photoexcitation_model_for_gas", "alloc_initial_module_rate_coefs",
     "       3       0       0       0       0", {"photoionization_model_for_gas"}, {},
     {{"photoionization_model_for_gas", 2}}},
    {"photo_rate_tables_stop",
     [] {
         // A first allocation of 1 by 1 gives all four tables an extent that the second run, at 2
         // by 3, would change. When spon_rate_dn then fails, phot_rate_up already has first extent
         // 2, while bb_profile_norm, which comes later, is still at 1.
         photon_grid_module().num_rr_dca_zones = 1;
         photon_grid_module().num_photo_trans = 1;
         alloc_nonlocal_photo_rate_tables();
         photon_grid_module().num_rr_dca_zones = 2;
         photon_grid_module().num_photo_trans = 3;
     },
     "alloc_nonlocal_photo_rate_tables", "spon_rate_dn", "allocate_nonlocal_rad_rate_arrs",
     "       2       3       0       0       0", {"phot_rate_up", "phot_rate_dn", "bb_profile_norm"}, {},
     {{"phot_rate_up", 2}, {"bb_profile_norm", 1}}},
    {"rays_stop",
     [] {
         // Ten rays of four cells are reported as 4 and then 10, since the cell is the first
         // dimension of the intersection arrays and the ray the second.
         rays_2d_module().num_rays_2d = 10;
         rays_2d_module().max_cells_per_ray_2d = 4;
     },
     "allocate_2d_rad_trans_arrays", "ray_2d_intsected_cell_dl", "allocate_2d_rad_trans_arrays",
     "       4      10       0       0       0", {"ray_2d_intsected_cell_index"},
     {"ray_2d_r_start", "ray_2d_rr_spec_intens_back"}, {}},
    {"zone_map_stop", [] { photon_grid_module().num_rr_dca_zones = 2; }, "alloc_rad_trans_index",
     "veds_index_for_rr_dca_zone", "allocate_nonlocal_rad_rate_arrs", "       2       0       0       0       0", {},
     {"rad_trans_index"}, {}},
    {"photo_transition_map", [] { photon_grid_module().num_photo_trans = 3; }, "alloc_photo_trans_index",
     "trans_index_for_photo_trans", "allocate_nonlocal_rad_rate_arrs", "       3       0       0       0       0",
     {"photo_trans_index"}, {}, {}},
    {"level_texts_go_on", nothing, "alloc_atomic_level_module_atomic", "config_level",
     "alloc_atomic_level_module_atomic", "       5       0       0       0       0",
     {"config2_level", "energy_level", "strkr2_level"}, {}, {}},
    {"group_map_two_sizes", nothing, "alloc_atomic_group_spec_module_atomic", "map_group_to_level_spec",
     "alloc_atomic_group_spec_module_atomic", "       3       3       0       0       0", {"shell_number_group_spec"},
     {}, {}},
    {"level_species_slots", nothing, "alloc_initial_module_atomic", "level_selection_level",
     "alloc_initial_module_atomic", "   75000       2       0       0       0", {"ion_index_level"}, {}, {}},
};

// The label becomes part of the test's name, so it must be unique in the table and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AllocationFailure, ::testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// Every array names its transcribed owner when it alone cannot be
// allocated, with counts under which every conditional array is wanted.
TEST_F(ModuleTest, EveryArrayReportsItsTranscribedOwner) {
    // Without these counts some arrays would be skipped rather than attempted, and a skipped array
    // makes no report, which would fail the check for exactly one.
    photon_grid_module().num_rr_dca_zones = 2;
    photon_grid_module().num_rad_trans_zones = 4;
    photon_grid_module().num_photo_trans = 3;
    rays_2d_module().num_rays_2d = 2;
    components_module().num_opac_comps = 1;
    components_module().implicit_trans_option = 1;
    rate_coefs_module().hot_elec_model = 3;
    rate_coefs_module().ion_impact_option = 1;
    photoiz_xsec_module().max_pix_grid_points = 2;
    set_active_model_module_atomic(population);
    for (const transcribed_array& array : transcribed_arrays()) {
        // Rows without a routine have nothing to run, and the allocate_radbc routines need a table
        // block as argument, so neither can be run by name here.
        if (array.routine == "-" || array.routine.starts_with("allocate_radbc")) continue;
        SCOPED_TRACE(array.name);
        // One fixture serves the whole loop, so the output and the error state are cleared by
        // hand; otherwise the reports of earlier arrays would be counted again.
        unit6_.clear();
        engine_error_state = engine_error_record();
        fail_allocation_of(array.name);
        run_allocation_routine(array.routine);
        const std::vector<alloc_report> found = reports();
        // A wrong number of reports ends the whole test, so the arrays after the one named in the
        // trace have not been checked in that run.
        ASSERT_EQ(found.size(), 1u);
        // The report shows the first 40 characters of a longer name.
        EXPECT_EQ(found[0].owner, array.owner.substr(0, 40));
        // Cutting the expected name at 40 characters leaves shorter names unchanged, so the same
        // comparison serves both.
        EXPECT_EQ(found[0].array, array.name.substr(0, 40));
        EXPECT_EQ(engine_error_state.error_code, 9000);
    }
}

// Here the failure comes from the size itself and not from fail_allocation_of, so the test shows
// that an impossible extent takes the same reporting path as a refused allocation.
TEST_F(ModuleTest, ASizeThatOverflowsIsAnAllocationFailure) {
    // Each count still fits a 32-bit integer, whose largest value is 2147483647, but their product
    // is 4e18 elements, which exceeds a signed 64-bit byte count for any element of three bytes or
    // more.
    photon_grid_module().num_rr_dca_zones = 2000000000;
    photon_grid_module().num_photo_trans = 2000000000;
    alloc_nonlocal_photo_rate_tables();
    const std::vector<alloc_report> found = reports();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].array, "phot_rate_up");
    // The number 2000000000 has ten digits and does not fit a field of eight, so each of the two
    // fields is filled with asterisks, giving sixteen in a row.
    EXPECT_EQ(found[0].sizes, "****************       0       0       0");
    EXPECT_EQ(engine_error_state.error_code, 9000);
    // The routine stops at phot_rate_up, so the next table is not attempted and no second report
    // appears.
    EXPECT_FALSE(array_row("phot_rate_dn").allocated());
}

}  // namespace
}  // namespace module_test
