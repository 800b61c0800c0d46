// Opacity-table materials, opaque emitters and the choice of the common
// photon-group grid, from the headers of small table files.

#include "store_test_support.h"

#include "engine/run_input/store_routines.h"
#include "engine/state/module_plasma.h"
#include "tests/support/eosopa_table_writer.h"
#include "tests/support/temp_dir.h"

#include <cmath>

namespace {

using store_test::set_text;
using store_test::StoreFixture;

// A table of `groups` groups from `first` eV, each `ratio` times wider.
didevod::test::eosopa_table_spec table_with_groups(int groups, double first, double ratio)
{
    // f6_table() supplies the parts of a valid table that are not replaced here. Bounds,
    // temperatures and value arrays depend on each other in size, so they are changed together.
    didevod::test::eosopa_table_spec s = didevod::test::f6_table();
    s.group_bounds.clear();
    // A table of n groups has n + 1 bounds: 3 groups from 1.0 with ratio 2.0 give 1, 2, 4 and 8.
    for (int g = 0; g <= groups; ++g) s.group_bounds.push_back(first * std::pow(ratio, g));
    s.temp_opc = {5.0, 10.0, 20.0};
    // One value is needed for each combination of group, opacity temperature and density, so the
    // count must be taken after temp_opc has been replaced.
    const std::size_t values = static_cast<std::size_t>(groups) * s.temp_opc.size() * s.dens_opc.size();
    s.ross.assign(values, 1.0);
    s.planck_ems.assign(values, 2.0);
    s.planck_abs.assign(values, 3.0);
    return s;
}

// Tests write small files with table(), describe the run with materials(), which also sizes the
// engine arrays, and then call store(). Results are read through v(), while emitters are checked
// in the plasma module.
class StoreOpacityTables : public StoreFixture {
protected:
    // Materials in order, each a table file name in the temporary
    // directory, or an opaque emitter when the name starts with "emitter".
    void materials(std::initializer_list<const char*> files)
    {
        auto& r = input();
        r.run_counts.num_materials = static_cast<std::int32_t>(files.size());
        int i = 0;
        for (const char* file : files) {
            const bool emitter = std::string_view(file).starts_with("emitter");
            // Emitters carry this flag as well, so opaque_emitter alone tells the two kinds of
            // material apart.
            r.material.material_uses_opacity_table[i] = 1;
            r.material.opaque_emitter[i] = emitter ? 1 : 0;
            // A table name becomes a full path in the temporary directory, where table() writes.
            // An emitter name is stored as given, since the fixture writes no file for it.
            set_text(emitter ? r.material.opaque_emitter_file[i] : r.opacity_file.opacity_file[i],
                     emitter ? std::string(file) : (dir.path() / file).string());
            ++i;
        }
        // The material count must reach the engine before the allocation, which sizes the arrays
        // from it.
        store_run_control_params(r.run_counts.num_materials, 1, 0, 0, 0, 0, 0, 5, 0, 0);
        allocate_initial_arrays();
        ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    }
    void table(const char* file, const didevod::test::eosopa_table_spec& spec)
    {
        didevod::test::write_eosopa_text(dir.path() / file, spec);
    }
    void store() { store_tabular_opacity_params(input().material, input().opacity_file); }
    const module_opacity_tables& v() const { return opacity_tables_module(); }

    didevod::test::TempDir dir;
};

TEST_F(StoreOpacityTables, CommonGridIsTheFinestEndingLowest)
{
    // Both tables have 100 groups starting at 1.0 eV. A ratio of 1.05 ends near 131.5 eV and 1.04
    // near 50.5 eV, so the second table has the lower end and its bounds become the common grid.
    table("a.tbl", table_with_groups(100, 1.0, 1.05));
    table("b.tbl", table_with_groups(100, 1.0, 1.04));
    materials({"a.tbl", "b.tbl"});
    store();
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    EXPECT_EQ(v().num_tabular_opac_tables, 2);
    EXPECT_EQ(v().num_hnu_table_groups, 100);
    const auto b = table_with_groups(100, 1.0, 1.04);
    // The 100 groups have 101 bounds, so this is the upper end of the grid. The tolerance is
    // relative because the bounds pass through a text file.
    EXPECT_NEAR(v().hnu_table_grid(101), b.group_bounds[100], 1e-8 * b.group_bounds[100]) << "written to 9 figures";
    for (std::int32_t g : {1, 50, 100})
        EXPECT_EQ(v().hnu_table_avg(g), 0.5 * (v().hnu_table_grid(g) + v().hnu_table_grid(g + 1)));
    EXPECT_TRUE(v().regroup_opacities_for_material(1));
    EXPECT_FALSE(v().regroup_opacities_for_material(2)) << "the common grid's own table";
    EXPECT_EQ(v().tabular_opac_table_id(2), 2);
    EXPECT_EQ(v().opacity_table_format_type(1), 6) << "the format of the file";
    EXPECT_EQ(v().num_fr_groups_in_mat(1), 100);
    EXPECT_EQ(v().n_temp_opc_tbl(1), 3);
    // table_with_groups() replaces only the opacity temperatures, three of them; the two
    // equation-of-state temperatures are those of f6_table().
    EXPECT_EQ(v().n_temp_eos_tbl(1), 2);
    EXPECT_EQ(v().num_el_present_kolm(1), 1);
    EXPECT_EQ(v().num_ions_in_kolm(1), 7);
    EXPECT_EQ(v().opacity_present_kolm(1), 1);
    EXPECT_EQ(v().max_n_temp_opc_tbl, 3);
    EXPECT_EQ(v().ross_tab_opac.extent(1), 100);
    // The last dimension counts tables, the first one groups.
    EXPECT_EQ(v().ross_tab_opac.extent(4), 2);
}

TEST_F(StoreOpacityTables, ALaterTableWithMoreGroupsGivesTheGrid)
{
    // Of the two 10-group tables, b ends lower, near 28.9 eV against 57.7 for a. Table c ends
    // highest, near 129.7 eV, but has 12 groups and must win: the number of groups is compared
    // before the upper end.
    table("a.tbl", table_with_groups(10, 1.0, 1.5));
    table("b.tbl", table_with_groups(10, 1.0, 1.4));
    table("c.tbl", table_with_groups(12, 1.0, 1.5));
    materials({"a.tbl", "b.tbl", "c.tbl"});
    store();
    EXPECT_EQ(v().num_hnu_table_groups, 12);
    const double last = table_with_groups(12, 1.0, 1.5).group_bounds[12];
    EXPECT_NEAR(v().hnu_table_grid(13), last, 1e-8 * last);
    EXPECT_TRUE(v().regroup_opacities_for_material(1));
    EXPECT_TRUE(v().regroup_opacities_for_material(2));
    EXPECT_FALSE(v().regroup_opacities_for_material(3));
}

TEST_F(StoreOpacityTables, NearlyEqualBoundariesNeedNoRegrouping)
{
    // Starting 5e-6 or 5e-5 higher shifts each bound by that relative amount. The first must count
    // as equal and the second must not, so the tolerance lies between them. With 5 groups
    // everywhere the reference wins by ending lowest, at 32 eV against 32.00016 for the close
    // table.
    table("ref.tbl", table_with_groups(5, 1.0, 2.0));
    table("close.tbl", table_with_groups(5, 1.0 + 5.0e-6, 2.0));
    table("far.tbl", table_with_groups(5, 1.0 + 5.0e-5, 2.0));
    materials({"ref.tbl", "close.tbl", "far.tbl"});
    store();
    ASSERT_EQ(v().hnu_table_grid(1), 1.0) << "the grid ending lowest";
    EXPECT_FALSE(v().regroup_opacities_for_material(2));
    EXPECT_TRUE(v().regroup_opacities_for_material(3));
}

TEST_F(StoreOpacityTables, OpaqueEmittersAreNeverTables)
{
    table("a.tbl", didevod::test::f6_table());
    // Tables and emitters are numbered separately. Materials 1 and 3 become emitters 1 and 2,
    // material 2 becomes table 1, and a table id of 0 means that the material has no table.
    materials({"emitter_1.dat", "a.tbl", "emitter_2.dat"});
    store();
    // No emitter files are written by this test, so the store has to succeed without them.
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    const auto& plasma = plasma_module();
    EXPECT_EQ(v().num_tabular_opac_tables, 1);
    EXPECT_EQ(v().tabular_opac_table_id(1), 0);
    EXPECT_EQ(v().tabular_opac_table_id(2), 1);
    EXPECT_FALSE(v().use_tabular_group_opacities(1));
    EXPECT_TRUE(v().use_tabular_group_opacities(2));
    EXPECT_EQ(plasma.num_opaque_emitters, 2);
    EXPECT_EQ(plasma.emitter_table_id(3), 2);
    EXPECT_EQ(plasma.is_opaque_emitter(3), 1);
    // File names are indexed by emitter or table number, not by material: emitter 2 is material 3,
    // and table 1 below is material 2.
    EXPECT_EQ(store_test::trimmed(plasma.opaque_emit_filename(2)), "emitter_2.dat");
    EXPECT_EQ(store_test::trimmed(v().tabular_group_opacity_filename(1)), (dir.path() / "a.tbl").string());
}

TEST_F(StoreOpacityTables, ARefusedHeaderStopsTheStoreAndIsExported)
{
    auto big = didevod::test::f6_table();
    // The group count is put one above the limit while the arrays keep their small size, so the
    // refusal can be tested without a huge file.
    big.written_groups = max_opacity_groups + 1;
    table("big.tbl", big);
    materials({"big.tbl"});
    store();
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_TRUE(store_test::ends_with(error_text(), "  [Exception thrown in -get_opacity_table_grid-]"));
    // SetUp() resets this buffer, so the code found here must come from this store.
    EXPECT_EQ(engine_message_buffer.code, 9999) << "exported at once";
}

TEST_F(StoreOpacityTables, TablesWithoutOpacitiesLeaveNoCommonGrid)
{
    auto eos_only = didevod::test::f6_table();
    // Such tables are still counted as tables but offer no photon groups. The expected result is
    // two tables, a grid of zero groups and nothing to regroup.
    eos_only.opacity_present = 0;
    table("a.tbl", eos_only);
    table("b.tbl", eos_only);
    materials({"a.tbl", "b.tbl"});
    store();
    EXPECT_FALSE(engine_error_state.error_flag) << error_text();
    EXPECT_EQ(v().num_tabular_opac_tables, 2);
    EXPECT_EQ(v().num_hnu_table_groups, 0);
    EXPECT_FALSE(v().regroup_opacities_for_material(1));
    EXPECT_FALSE(v().regroup_opacities_for_material(2));
    // The equation-of-state storage still needs room for both tables.
    EXPECT_EQ(v().ztab.extent(3), 2);
}

}  // namespace

namespace {

TEST_F(StoreOpacityTables, TabulatedAedOpacitiesAreRefused)
{
    table("a.tbl", table_with_groups(10, 1.0, 1.5));
    materials({"a.tbl", "a.tbl"});
    // materials() writes 1 for each material, so the 2 has to be set after that call or it would
    // be overwritten.
    input().material.material_uses_opacity_table[1] = 2;
    store();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -store_tabular_opac_params-:  "
                                                    "Opacity option 2 (tabulated aed data) is not supported.");
    // The first material is a valid table, so a count of 0 shows that the option is refused before
    // any table is stored.
    EXPECT_EQ(v().num_tabular_opac_tables, 0) << "nothing is stored";
}

}  // namespace
