// Opacity-table materials, opaque emitters and the choice of the reference
// photon-group grid, with scripted table headers.

#include "store_test_support.h"

#include "engine/run_input/store_routines.h"
#include "engine/state/module_plasma.h"
#include "tests/support/scripted_table_headers.h"

namespace {

using store_test::set_text;
using store_test::StoreFixture;

eos_opacity_table_header header_with_groups(std::int32_t groups, double first, double ratio)
{
    eos_opacity_table_header h;
    h.num_groups = groups;
    h.n_temp_eos_tbl = 10;
    h.n_dens_eos_tbl = 12;
    h.n_temp_opc_tbl = 20 + groups / 10;
    h.n_dens_opc_tbl = 8;
    double bound = first;
    for (std::int32_t g = 0; g <= groups; ++g, bound *= ratio) h.group_boundaries[g] = static_cast<float>(bound);
    return h;
}

class StoreOpacityTables : public StoreFixture {
protected:
    // Materials in order, each a table file name, or an opaque emitter when
    // the name starts with "emitter".
    void materials(std::initializer_list<const char*> files)
    {
        auto& r = input();
        r.run_counts.num_materials = static_cast<std::int32_t>(files.size());
        int i = 0;
        for (const char* file : files) {
            const bool emitter = std::string_view(file).starts_with("emitter");
            r.material.material_uses_opacity_table[i] = 1;
            r.material.opaque_emitter[i] = emitter ? 1 : 0;
            set_text(emitter ? r.material.opaque_emitter_file[i] : r.opacity_file.opacity_file[i], file);
            ++i;
        }
        store_run_control_params(r.run_counts.num_materials, 1, 0, 0, 0, 0, 0, 5, 0, 0);
        allocate_initial_arrays();
        ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    }
    void script(const char* file, const eos_opacity_table_header& header)
    {
        scripted::table_headers()[file] = header;
    }
    void store() { store_tabular_opacity_params(input().material, input().opacity_file); }
    const module_opacity_tables& v() const { return opacity_tables_module(); }

    scripted::table_headers_installed headers;
};

TEST_F(StoreOpacityTables, ReferenceIsTheFinestGridEndingLowest)
{
    script("a.tbl", header_with_groups(100, 1.0, 1.05));
    script("b.tbl", header_with_groups(100, 1.0, 1.04));
    materials({"a.tbl", "b.tbl"});
    store();
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    EXPECT_EQ(v().num_opacity_tables, 2);
    EXPECT_EQ(v().num_reference_groups, 100);
    const auto b = header_with_groups(100, 1.0, 1.04);
    EXPECT_EQ(v().hnu_table_grid(101), double(b.group_boundaries[100]));
    for (std::int32_t g : {1, 50, 100})
        EXPECT_EQ(v().hnu_table_avg(g), 0.5 * (double(b.group_boundaries[g - 1]) + double(b.group_boundaries[g])));
    EXPECT_TRUE(v().regroup_opacities_for_material(1));
    EXPECT_FALSE(v().regroup_opacities_for_material(2)) << "the reference itself";
    EXPECT_EQ(v().tabular_opac_table_id(2), 2);
    EXPECT_EQ(v().opacity_table_format_type(1), 3);
    EXPECT_EQ(v().num_fr_groups_in_mat(1), 100);
}

TEST_F(StoreOpacityTables, ALaterTableWithMoreGroupsBecomesTheReference)
{
    script("a.tbl", header_with_groups(100, 1.0, 1.05));
    script("b.tbl", header_with_groups(100, 1.0, 1.04));
    script("c.tbl", header_with_groups(120, 1.0, 1.05));
    materials({"a.tbl", "b.tbl", "c.tbl"});
    store();
    EXPECT_EQ(v().num_reference_groups, 120);
    EXPECT_EQ(v().hnu_table_grid(121), double(header_with_groups(120, 1.0, 1.05).group_boundaries[120]));
    EXPECT_TRUE(v().regroup_opacities_for_material(1));
    EXPECT_TRUE(v().regroup_opacities_for_material(2));
    EXPECT_FALSE(v().regroup_opacities_for_material(3));
}

TEST_F(StoreOpacityTables, NearlyEqualBoundariesNeedNoRegrouping)
{
    script("ref.tbl", header_with_groups(50, 1.0, 1.1));
    script("close.tbl", header_with_groups(50, 1.0 + 5.0e-6, 1.1));
    script("far.tbl", header_with_groups(50, 1.0 + 5.0e-5, 1.1));
    materials({"ref.tbl", "close.tbl", "far.tbl"});
    store();
    ASSERT_EQ(v().hnu_table_grid(1), 1.0) << "the grid ending lowest is the reference";
    EXPECT_FALSE(v().regroup_opacities_for_material(2));
    EXPECT_TRUE(v().regroup_opacities_for_material(3));
}

TEST_F(StoreOpacityTables, OpaqueEmittersAreNeverTables)
{
    script("a.tbl", header_with_groups(10, 1.0, 2.0));
    materials({"emitter_1.dat", "a.tbl", "emitter_2.dat"});
    store();
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    const auto& plasma = plasma_module();
    EXPECT_EQ(v().num_opacity_tables, 1);
    EXPECT_EQ(v().tabular_opac_table_id(1), 0);
    EXPECT_EQ(v().tabular_opac_table_id(2), 1);
    EXPECT_EQ(v().use_tabular_group_opacities(1), 0);
    EXPECT_EQ(plasma.num_opaque_emitters, 2);
    EXPECT_EQ(plasma.emitter_table_id(3), 2);
    EXPECT_EQ(plasma.is_opaque_emitter(3), 1);
    EXPECT_EQ(store_test::trimmed(plasma.opaque_emit_filename(2)), "emitter_2.dat");
    EXPECT_EQ(store_test::trimmed(v().tabular_group_opacity_filename(1)), "a.tbl");
}

TEST_F(StoreOpacityTables, RefusesHeadersBeyondTheGroupStore)
{
    for (const std::int32_t groups : {max_opacity_groups + 1, -1}) {
        SCOPED_TRACE(groups);
        SetUp();
        eos_opacity_table_header h;
        h.num_groups = groups;
        script("big.tbl", h);
        materials({"big.tbl"});
        store();
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_TRUE(store_test::ends_with(error_text(), "   [Exception thrown in -store_tabular_opacity_params-]"));
        EXPECT_EQ(engine_message_buffer.code, 9999) << "exported at once";
    }
}

}  // namespace

namespace {

TEST_F(StoreOpacityTables, TablesWithoutGroupsLeaveNoReference)
{
    materials({"unscripted.tbl", "also_unscripted.tbl"});
    store();
    EXPECT_FALSE(engine_error_state.error_flag) << error_text();
    EXPECT_EQ(v().num_opacity_tables, 2);
    EXPECT_EQ(v().num_reference_groups, 0);
    EXPECT_FALSE(v().regroup_opacities_for_material(1));
    EXPECT_FALSE(v().regroup_opacities_for_material(2));
}

}  // namespace
