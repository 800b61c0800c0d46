// Allocation of the atomic-model tables and of the rate-data module: extents,
// initial values, a second run in the same process, hot-electron-only
// tables and the failure report.

#include "atomic_test_model.h"

#include "engine/atomic/atdata_allocation.h"
#include "engine/atomic/atm_file_reader.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_module_allocation.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_rate_coefs.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace {

struct TableState {
    std::string name;
    // True only when the table holds storage and carries the expected name, so storage allocated
    // under another name counts as missing.
    bool allocated;
    std::int64_t size;
};

template <class Array>
TableState state_of(const char* name, const Array& table)
{
    return {name, table.allocated() && table.name() == name, table.size()};
}

// A text table keeps its rows in an inner array, which carries the name and is measured in rows,
// not characters. This overload is more specialised than the generic template, so it is picked for
// the text tables and then hands the inner array to that template.
template <int N>
TableState state_of(const char* name, const atm_text_table<N>& table)
{
    return state_of(name, table.storage());
}

// The atomic-model tables, written out here independently of their table.
std::vector<TableState> atm_table_states()
{
    const atm_file_tables& t = atm_tables();
    // The order has a meaning: the test of a failing allocation takes the entries before the
    // failing table as allocated and the rest as not reached. A new table has to go in at its
    // place in the allocation order, and the expected count of 22 has to follow.
    return {
        state_of("atm_file_atomic_number", t.atm_file_atomic_number),
        state_of("atm_file_format", t.atm_file_format),
        state_of("atm_file_num_levels_level", t.atm_file_num_levels_level),
        state_of("atm_file_num_levels_group_pop", t.atm_file_num_levels_group_pop),
        state_of("atm_file_num_levels_group_spec", t.atm_file_num_levels_group_spec),
        state_of("atm_file_num_trans_level", t.atm_file_num_trans_level),
        state_of("atm_num_trans_impl_in_gas", t.atm_num_trans_impl_in_gas),
        state_of("atm_num_trans_rad_in_gas", t.atm_num_trans_rad_in_gas),
        state_of("atm_file_energy_level", t.atm_file_energy_level),
        state_of("atm_file_config_level", t.atm_file_config_level),
        state_of("atm_file_term_sym_level", t.atm_file_term_sym_level),
        state_of("atm_file_config_group_pop", t.atm_file_config_group_pop),
        state_of("atm_file_config_group_spec", t.atm_file_config_group_spec),
        state_of("atm_file_config_etdp", t.atm_file_config_etdp),
        state_of("atm_file_config_etds", t.atm_file_config_etds),
        state_of("atm_file_term_sym_group", t.atm_file_term_sym_group),
        state_of("atm_num_levels_in_a_group_pop", t.atm_num_levels_in_a_group_pop),
        state_of("atm_num_levels_in_a_group_spec", t.atm_num_levels_in_a_group_spec),
        state_of("atm_file_sc_index_pop", t.atm_file_sc_index_pop),
        state_of("atm_file_sc_index_spec", t.atm_file_sc_index_spec),
        state_of("atm_file_split_index_pop", t.atm_file_split_index_pop),
        state_of("atm_file_split_index_spec", t.atm_file_split_index_spec),
    };
}

// A table whose name is left out here is taken for a level table and expected to hold 75000 rows
// per gas, so the spelling must match the names in atm_table_states().
const std::vector<std::string> per_gas_tables = {
    "atm_file_atomic_number",   "atm_file_format",           "atm_file_num_levels_level",
    "atm_file_num_levels_group_pop", "atm_file_num_levels_group_spec", "atm_file_num_trans_level",
    "atm_num_trans_impl_in_gas", "atm_num_trans_rad_in_gas",
};

bool is_per_gas(const std::string& name)
{
    return std::find(per_gas_tables.begin(), per_gas_tables.end(), name) != per_gas_tables.end();
}

class AtomicAtmAlloc : public ::testing::Test {
protected:
    // The allocation hook, the output capture, the hot-electron switch and the error record
    // outlive a test and would leak into the next one. The capture may still point at a string
    // local to the finished test body, so it has to be cleared before anything prints again.
    void TearDown() override
    {
        set_engine_allocation_failure_hook(nullptr);
        didevod::fortran::capture_standard_output(nullptr);
        rate_coefs_module().hot_elec_model = 0;
        engine_error_state = engine_error_record{};
    }
};

TEST_F(AtomicAtmAlloc, TablesHaveTheirCapacityForEveryGasAndNoneForZeroGases)
{
    // With zero gases the tables still count as allocated, with size 0. With two gases a per-gas
    // table holds 2 elements and a level table 75000 * 2 = 150000.
    for (int gases : {0, 2}) {
        SCOPED_TRACE(gases);
        atomic_test::prepare_gases(gases);
        ASSERT_FALSE(engine_error_state.error_flag);
        const auto states = atm_table_states();
        ASSERT_EQ(states.size(), 22u);
        for (const TableState& s : states) {
            EXPECT_TRUE(s.allocated) << s.name;
            EXPECT_EQ(s.size, is_per_gas(s.name) ? gases : std::int64_t{75000} * gases) << s.name;
        }
        const auto& atdata = atdata_module();
        EXPECT_TRUE(atdata.temin.allocated());
        EXPECT_EQ(atdata.temin.size(), gases);
        EXPECT_EQ(atdata.ndatde.size(), gases);
    }
}

TEST_F(AtomicAtmAlloc, SecondInitialisationLeavesNothingOfTheFirstRun)
{
    didevod::test::TempDir tmp;
    atomic_test::prepare_gases(2);
    atomic_test::install_model(tmp.path(), atomic_test::read_lines(atomic_test::fixture("c5.atm")), 2);
    read_atomic_model_file(2);
    ASSERT_FALSE(engine_error_state.error_flag);
    // Proves that the read wrote something other than the initial -9. Without it the checks after
    // the second preparation could pass on tables that were never filled.
    ASSERT_EQ(atm_tables().atm_file_split_index_pop(2, 2), 2);

    // The gas count is the same as before, so an unchanged extent must not serve as a reason to
    // keep the old contents.
    atomic_test::prepare_gases(2);
    const atm_file_tables& t = atm_tables();
    for (int g = 1; g <= 2; ++g) {
        EXPECT_EQ(t.atm_file_format(g), -1);
        EXPECT_EQ(t.atm_file_num_levels_level(g), 0);
        for (int row = 1; row <= 6; ++row) {
            EXPECT_EQ(t.atm_file_split_index_pop(row, g), -9);
            EXPECT_EQ(t.atm_file_split_index_spec(row, g), -9);
            EXPECT_EQ(t.atm_file_sc_index_spec(row, g), 0);
            EXPECT_EQ(t.atm_file_energy_level(row, g), 0.0);
            EXPECT_EQ(t.atm_file_config_level(row, g), std::string(130, ' '));
            EXPECT_EQ(t.atm_file_term_sym_level(row, g), std::string(10, ' '));
        }
    }
}

TEST_F(AtomicAtmAlloc, GroupRateTablesStartAtTheLogarithmOfTheirFloor)
{
    atomic_test::prepare_gases(1);
    auto& atrans = atrans_module();
    // Three different counts, so a table sized by the wrong one shows up. At 10 values per
    // transition rdreca has 10 * 4 = 40 elements for levels, 10 * 3 = 30 for population groups and
    // 10 * 2 = 20 for spectral groups; dielra has four times as many: 160, 120 and 80.
    atrans.num_trans_level = 4;
    atrans.num_trans_group_pop = 3;
    atrans.num_trans_group_spec = 2;
    alloc_trans_level_module_atdata();
    alloc_trans_col_level_module_atdata();
    alloc_trans_group_pop_module_atdata();
    alloc_trans_col_group_pop_module_atdata();
    alloc_trans_group_spec_module_atdata();
    alloc_trans_col_group_spec_module_atdata();
    ASSERT_FALSE(engine_error_state.error_flag);

    // ln(1e-100) = -100 ln 10, kept in single precision.
    const float floor = static_cast<float>(-100.0 * std::log(10.0));
    // Ties the computed floor to a written number. 1e-100 itself is too small for a float, but its
    // logarithm fits easily.
    EXPECT_FLOAT_EQ(floor, -230.258514f);
    const auto& d = atdata_module();
    struct Case {
        const char* name;
        std::span<const float> values;
        std::int64_t size;
        float initial;
    };
    // The spans are views, not copies, and stay valid only while the tables are not reallocated,
    // which holds to the end of this test.
    const auto all = [](const auto& a) { return std::span<const float>(a.data(), std::size_t(a.size())); };
    // The group rate tables hold logarithms and start at the floor; the level tables and
    // spnema_group_pop start at a plain 0.
    const std::vector<Case> cases = {
        {"rdreca_group_pop", all(d.rdreca_group_pop), 30, floor},
        {"cldexa_group_pop", all(d.cldexa_group_pop), 30, floor},
        {"clreca_group_pop", all(d.clreca_group_pop), 30, floor},
        {"dielra_group_pop", all(d.dielra_group_pop), 120, floor},
        {"rdreca_group_spec", all(d.rdreca_group_spec), 20, floor},
        {"cldexa_group_spec", all(d.cldexa_group_spec), 20, floor},
        {"clreca_group_spec", all(d.clreca_group_spec), 20, floor},
        {"dielra_group_spec", all(d.dielra_group_spec), 80, floor},
        {"spnema_group_pop", all(d.spnema_group_pop), 3, 0.0f},
        {"rdreca_level", all(d.rdreca_level), 40, 0.0f},
        {"cldexa_level", all(d.cldexa_level), 40, 0.0f},
        {"clreca_level", all(d.clreca_level), 40, 0.0f},
        {"dielra_level", all(d.dielra_level), 160, 0.0f},
        {"autiza_level", all(d.autiza_level), 4, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(static_cast<std::int64_t>(c.values.size()), c.size);
        for (float v : c.values) ASSERT_EQ(v, c.initial);
    }
}

TEST_F(AtomicAtmAlloc, CrossSectionTablesExistOnlyWithHotElectrons)
{
    // From released tables: a test before this one may have left them allocated.
    dealloc_module_atdata();
    // Has to come after the release, because that also frees temin, which preparing the gases
    // allocates.
    atomic_test::prepare_gases(1);
    auto& atrans = atrans_module();
    auto& d = atdata_module();
    atrans.num_trans_level = 4;
    atrans.num_trans_group_pop = 3;
    // With 4 level transitions, 7 grid points each give the 28 elements expected of
    // col_xsec_tab_value_level below.
    d.max_col_xsec_grid_points = 7;
    for (int hot : {0, 3}) {
        SCOPED_TRACE(hot);
        rate_coefs_module().hot_elec_model = hot;
        alloc_trans_col_level_module_atdata();
        alloc_trans_col_group_pop_module_atdata();
        ASSERT_FALSE(engine_error_state.error_flag);
        EXPECT_EQ(d.col_xsec_thresh_level.allocated(), hot != 0);
        EXPECT_EQ(d.col_xsec_log_step_group_pop.allocated(), hot != 0);
        EXPECT_EQ(d.col_xsec_tab_value_group_pop.allocated(), hot != 0);
        EXPECT_EQ(d.col_xsec_tab_value_level.size(), hot != 0 ? 28 : 0);
        EXPECT_TRUE(d.dielra_level.allocated());

        // Each pass ends with released tables, so the allocated() checks of the next pass cannot
        // be met or spoiled by what this one left behind.
        dealloc_module_atdata();
        EXPECT_FALSE(d.dielra_level.allocated());
        EXPECT_FALSE(d.col_xsec_tab_value_group_pop.allocated());
        EXPECT_FALSE(d.temin.allocated());
    }
}

TEST_F(AtomicAtmAlloc, FailedTableIsReportedAndTheLaterOnesStayUnallocated)
{
    std::string output;
    didevod::fortran::capture_standard_output(&output);
    // Returning true makes the allocation of that name fail. The table is the tenth in
    // atm_table_states(), so nine are allocated before it.
    set_engine_allocation_failure_hook([](std::string_view name) { return name == "atm_file_config_level"; });
    atomic_module().num_atomic_species = 2;
    allocate_initial_atomic_arrays();
    set_engine_allocation_failure_hook(nullptr);

    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9000);
    EXPECT_NE(output.find("allocate_initial_atomic_arrays"), std::string::npos) << output;
    EXPECT_NE(output.find("atm_file_config_level"), std::string::npos) << output;
    // The report has to show the requested extents: 75000 rows by 2 gases, then zeros for the
    // extents this table does not use.
    EXPECT_NE(output.find("   75000       2       0       0       0"), std::string::npos) << output;
    // Turns false at the failing table itself, which must be unallocated too. If earlier tests
    // left these tables allocated, passing also requires that the old ones are released before the
    // new allocation stops.
    bool before_failure = true;
    for (const TableState& s : atm_table_states()) {
        if (s.name == "atm_file_config_level") before_failure = false;
        EXPECT_EQ(s.allocated, before_failure) << s.name;
    }
}

}  // namespace
