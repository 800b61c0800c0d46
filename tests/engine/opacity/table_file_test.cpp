// Table files of every format, text and unformatted: what the scan and the
// load store, with the floors, scales and caps of the stored values.

#include "table_test_support.h"

#include "engine/opacity/opacity_tables.h"
#include "engine/state/engine_error.h"
#include "tests/support/file_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace {

using didevod::test::eosopa_table_spec;
using didevod::test::f6_table;

using table_test::v;

using TableFile = table_test::table_files;

// The f6 table laid out as another format.
eosopa_table_spec as_format(int format)
{
    // Starts from the f6 table and changes only what the format needs, so that one set of expected
    // values serves all formats.
    eosopa_table_spec s = f6_table();
    s.format = format;
    s.format_id = " " + std::to_string(format);
    // Format 1 is recognised by its first line alone, so the format number is left out.
    if (format == 1) {
        s.first_line = "*****  no format line";
        s.format_id.clear();
    }
    if (format == 7) s.aux_ids = {601};
    // Three frequency-integrated opacities, each at the four points of two temperatures by two
    // densities.
    if (format == 2) s.frequency_integrated = {{1.0, 2.0, 3.0, 4.0}, {5.0, 6.0, 7.0, 8.0}, {9.0, 10.0, 11.0, 12.0}};
    // Tables that start with zero get values that depend on their position t, so that two tables
    // swapped on reading would be noticed. The last one, t = 11, becomes 11, 11.5, 12, 13.
    for (std::size_t t = 0; t < 12; ++t)
        if (s.eos_tables[t][0] == 0.0) s.eos_tables[t] = {double(t), double(t) + 0.5, double(t) + 1.0, double(t) + 2.0};
    return s;
}

TEST_F(TableFile, EveryFormatLoadsTheSameTable)
{
    struct Case {
        int format;
        bool unformatted;
    };
    // The unformatted cases start at format 4; formats 1 to 3 are tried as text.
    const Case cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {7, false},
                          {4, true},  {5, true},  {6, true},  {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << (c.unformatted ? " unformatted" : " text"));
        table_test::store_and_load({file("t", c.unformatted, as_format(c.format))});
        ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
        EXPECT_EQ(v().opacity_table_format_type(1), c.format);
        EXPECT_FLOAT_EQ(v().ztab(2, 1, 1), std::log10(4.0f));
        EXPECT_FLOAT_EQ(v().planck_abs_tab_opac(3, 2, 2, 1), std::log10(0.1f));
        EXPECT_FLOAT_EQ(v().ross_tab_opac(1, 1, 2, 1), std::log10(50.0f)) << "Rosseland 5 s, s = 10";
        EXPECT_FLOAT_EQ(v().planck_ems_tab_opac(2, 2, 1, 1), std::log10(0.1f));
        // Formats 1 to 5 bring the derivative tables and later ones leave them at zero. The
        // expected 2 is the first value of table t = 2, and 13 the last value of table t = 11,
        // both filled in by as_format.
        const bool derivatives = c.format <= 5;
        EXPECT_EQ(v().ettotl(1, 1, 1), derivatives ? 2.0f : 0.0f);
        EXPECT_EQ(v().pettab(2, 2, 1), derivatives ? 13.0f : 0.0f);
        // Formats 2 and 4 upwards name their elements, but the range of ion stages is checked from
        // format 4 only. An auxiliary identifier comes with format 7 alone; the others keep -1.
        const bool elements = c.format >= 4 || c.format == 2;
        EXPECT_EQ(v().num_el_present_kolm(1), elements ? 1 : 0);
        if (elements) {
            EXPECT_EQ(v().atomn_kolm(1, 1), 6);
            EXPECT_DOUBLE_EQ(v().rel_fractions_kolm(1, 1), 1.0);
            EXPECT_EQ(v().elem_aux_id_kolm(1, 1), c.format == 7 ? 601 : -1);
        }
        if (c.format >= 4) {
            EXPECT_EQ(v().iz_stage_kolm_min(1, 1), 1);
            EXPECT_EQ(v().iz_stage_kolm_max(1, 1), 7);
            EXPECT_EQ(v().num_ions_in_kolm(1), 7);
        }
        if (c.format == 2) {
            // Last value of the second row, held as given and not as a logarithm like the group
            // opacities.
            EXPECT_EQ(v().planck_abs_tab_opac_freq_int(2, 2, 1), 8.0f);
        }
    }
}

TEST_F(TableFile, TheFormatComesFromLineOneAndTheFormatLine)
{
    struct Case {
        const char* first_line;
        const char* format_id;
        int format;
    };
    // A number field without an integer leaves the format of line 1.
    const Case cases[] = {{"*****", "", 1}, {"wwwww", "", 1}, {"wwwww", " 4", 4}, {"  ***", " 6", 6}, {"*****", "ab", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_line);
        // as_format lays out the body to suit the expected format; the two lines that decide the
        // format are then replaced by those of the case.
        eosopa_table_spec s = as_format(c.format);
        s.first_line = c.first_line;
        s.format_id = c.format_id;
        table_test::store_and_load({text("t", s)});
        ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
        EXPECT_EQ(v().opacity_table_format_type(1), c.format);
    }
}

// Three elements instead of the usual one. Their numbers and fractions are checked at different
// positions, so a miscounted line or shifted fields would show.
TEST_F(TableFile, FormatTwoCountsItsElementsFromTheLineLength)
{
    eosopa_table_spec s = as_format(2);
    s.atomic_numbers = {1, 6, 8};
    s.fractions = {0.5, 0.3, 0.2};
    table_test::store_and_load({text("t", s)});
    ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    EXPECT_EQ(v().num_el_present_kolm(1), 3) << "the line ends in column 55";
    EXPECT_EQ(v().atomn_kolm(3, 1), 8);
    EXPECT_NEAR(v().rel_fractions_kolm(2, 1), 0.3, 1e-7);
}

TEST_F(TableFile, AuxiliaryIdentifiersKeepMinusOneWhereNoneIsGiven)
{
    eosopa_table_spec two = as_format(6);
    two.atomic_numbers = {6, 1};
    two.fractions = {0.5, 0.5};
    two.lowest_stage = {1, 1};
    two.highest_stage = {7, 2};
    // Total over both elements: stages 1 to 7 and 1 to 2 make 7 + 2 = 9. It has to follow the
    // stage ranges set above.
    two.num_ion_stages = 9;
    table_test::store_and_load({text("a", as_format(7)), text("b", two)});
    ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    // The slots add up over the tables, 1 + 2 = 3, and each table has a column of that length.
    // Entries beyond a table's own elements keep their defaults: -1 for the identifier and 0 for
    // the atomic number.
    EXPECT_EQ(v().num_element_slots_kolm, 3);
    EXPECT_EQ(v().elem_aux_id_kolm(1, 1), 601);
    EXPECT_EQ(v().elem_aux_id_kolm(2, 1), -1);
    EXPECT_EQ(v().elem_aux_id_kolm(3, 1), -1);
    EXPECT_EQ(v().elem_aux_id_kolm(2, 2), -1);
    EXPECT_EQ(v().atomn_kolm(2, 2), 1);
    EXPECT_EQ(v().atomn_kolm(3, 2), 0);
    EXPECT_EQ(v().iz_stage_kolm_max(2, 2), 2);
}

// With the opacities marked absent, the group count and the opacity grid sizes must be zero, while
// the equation of state still loads.
TEST_F(TableFile, WithoutOpacitiesOnlyTheEquationOfStateIsRead)
{
    for (const bool unformatted : {false, true}) {
        SCOPED_TRACE(unformatted);
        eosopa_table_spec s = as_format(6);
        s.opacity_present = 0;
        table_test::store_and_load({file("t", unformatted, s)});
        ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
        EXPECT_EQ(v().n_temp_opc_tbl(1), 0);
        EXPECT_EQ(v().n_dens_opc_tbl(1), 0);
        EXPECT_EQ(v().num_fr_groups_in_mat(1), 0);
        EXPECT_EQ(v().opacity_present_kolm(1), 0);
        EXPECT_EQ(v().num_hnu_table_groups, 0);
        for (const auto* absent : {&v().ettotl, &v().enntab, &v().enttab, &v().eettab, &v().pnttab, &v().pettab})
            EXPECT_EQ((*absent)(1, 1, 1), 0.0f);
        EXPECT_FLOAT_EQ(v().ztab(1, 2, 1), std::log10(1.5f));
    }
}

// The fractions in the file run over the stages first, then temperature, then density. Table 1
// fills slots 1 to 7 and table 2, with stages 2 to 6, fills slots 8 to 12, so a slot number is not
// a stage number.
TEST_F(TableFile, IonFractionsOfTwoTablesTakeConsecutiveSlots)
{
    for (const bool unformatted : {false, true}) {
        SCOPED_TRACE(unformatted);
        eosopa_table_spec seven = as_format(6);
        seven.ion_fractions = 1;
        for (int i = 0; i < 7 * 4; ++i) seven.ion_fraction_values.push_back(0.01 * (i + 1));
        eosopa_table_spec five = seven;
        five.lowest_stage = {2};
        five.highest_stage = {6};
        five.num_ion_stages = 5;
        five.ion_fraction_values.clear();
        for (int i = 0; i < 5 * 4; ++i) five.ion_fraction_values.push_back(0.5 + 0.01 * i);
        table_test::store_and_load({file("a", unformatted, seven), file("b", unformatted, five)});
        ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
        ASSERT_EQ(v().num_ion_slots_kolm, 12);
        for (std::int32_t j = 1; j <= 12; ++j) EXPECT_EQ(v().iz_stage_kolm_id(j), j);
        // Slot 3 at (T 2, n 1) of table 1 and slot 8 + 1 at (T 1, n 2) of table 2.
        EXPECT_NEAR(v().ion_frac_tab_kolm(3, 2, 1), 0.01 * (7 + 3), 1e-7);
        EXPECT_NEAR(v().ion_frac_tab_kolm(9, 1, 2), 0.5 + 0.01 * (2 * 5 + 1), 1e-7);
    }
}

// Tables are stored as log10, so a zero needs a floor: -30 for the equation of state, -20 for an
// opacity and a fixed value for the temperature. Emission above the absorption is lowered to it,
// here from 12 to 10, stored as 1. Pressures are scaled by 1e-7, and etotl is kept as read.
TEST_F(TableFile, StoredValuesTakeTheirFloorsScalesAndCaps)
{
    eosopa_table_spec s = f6_table();
    s.temp_eos = {0.0, 100.0};
    s.eos_tables[0][2] = 0.0;  // ztab at (T 1, n 2)
    // Groups run fastest in the list, so index 1 is group 2 at the first temperature and density.
    s.ross[1] = 0.0;           // group 2 at the first point
    s.planck_ems[0] = 12.0;    // above the absorption, 10
    table_test::store_and_load({text("t", s)});
    ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    EXPECT_EQ(v().ttbeos(1, 1), -4.064682582381963);
    EXPECT_EQ(v().ztab(1, 2, 1), -30.0f);
    EXPECT_EQ(v().ross_tab_opac(2, 1, 1, 1), -20.0f);
    EXPECT_EQ(v().planck_ems_tab_opac(1, 1, 1, 1), v().planck_abs_tab_opac(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(v().planck_abs_tab_opac(1, 1, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(v().pntab(1, 1, 1), 1.6e8f * 1e-7f);
    EXPECT_FLOAT_EQ(v().petab(2, 2, 1), 5.6e10f * 1e-7f);
    EXPECT_FLOAT_EQ(v().etotl(2, 1, 1), 2.0e12f) << "as read";
    EXPECT_DOUBLE_EQ(v().dtbeos(2, 1), std::log10(double(1.0e21f)));
    EXPECT_TRUE(table_test::main_output().starts_with("\n\n\n\n\n" + s.first_line + "\n"))
        << "five empty lines, then the header echoed";
    // The warning gives the values as read, before the cap, so 12 still appears although 10 is
    // what gets stored.
    EXPECT_NE(table_test::main_output().find(" WARNING in -read_eosopa_file-:  ig,it,id,kmat,planck_ems_tab_opac, "
                                             "planck_abs_tab_opac =     1     1     1     1     1.200E+01     1.000E+01"),
              std::string::npos)
        << table_test::main_output();
}

// The 30 groups at 4 points make 120 emission values of 2 above an absorption of 1, which is 20
// more than the number of warnings allowed.
TEST_F(TableFile, AtMostOneHundredEmissionWarningsATable)
{
    eosopa_table_spec s = f6_table();
    // Needs 31 boundaries for 30 groups, and the three opacity lists below must match that count
    // at all four points.
    s.group_bounds.clear();
    for (int g = 0; g <= 30; ++g) s.group_bounds.push_back(1.0 + g);
    s.ross.assign(30 * 4, 1.0);
    s.planck_abs.assign(30 * 4, 1.0);
    s.planck_ems.assign(30 * 4, 2.0);
    table_test::store_and_load({text("t", s)});
    ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    std::istringstream lines(table_test::main_output());
    int warnings = 0;
    for (std::string line; std::getline(lines, line);) warnings += line.starts_with(" WARNING in -read_eosopa_file-");
    EXPECT_EQ(warnings, 100);
    // This is the last of the 120 values, beyond the hundredth warning: the limit silences the
    // message but the cap still applies.
    EXPECT_EQ(v().planck_ems_tab_opac(30, 2, 2, 1), 0.0f) << "capped at log10(1)";
}

TEST_F(TableFile, TheUnformattedTwinGivesBitIdenticalArrays)
{
    using snapshot = std::vector<std::vector<float>>;
    // Copies the arrays out of the global tables, since the next load replaces them.
    const auto take = [] {
        snapshot s;
        for (const auto* a : {&v().ztab, &v().etotl, &v().entab, &v().eetab, &v().pntab, &v().petab})
            s.emplace_back(a->data(), a->data() + a->size());
        for (const auto* a : {&v().ross_tab_opac, &v().planck_abs_tab_opac, &v().planck_ems_tab_opac})
            s.emplace_back(a->data(), a->data() + a->size());
        // The grids are doubles, so the float snapshot rounds them and is only a coarse check of
        // these arrays.
        for (const auto* a : {&v().ttbeos, &v().dtbeos, &v().ttbopc, &v().dtbopc})
            for (std::int64_t i = 0; i < a->size(); ++i) s.push_back({float(a->data()[i]), float(a->data()[i] * 1e-3)});
        return s;
    };
    table_test::store_and_load({table_test::f6_fixture()});
    ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    const snapshot from_text = take();
    const std::vector<double> grid_text(v().ttbeos.data(), v().ttbeos.data() + v().ttbeos.size());
    table_test::store_and_load({records("twin", f6_table())});
    ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    EXPECT_EQ(take(), from_text);
    // Compares the temperature grid in full double precision, which the rounded snapshot cannot
    // do.
    EXPECT_EQ(std::vector<double>(v().ttbeos.data(), v().ttbeos.data() + v().ttbeos.size()), grid_text);
}

}  // namespace

namespace {

// A table on groups (1, 2, 4) eV beside one on (1, 4, 8, 16) eV: the first
// is regrouped onto the second's grid when it is loaded.
TEST_F(TableFile, ATableOnOtherGroupsIsRegroupedWhenLoaded)
{
    eosopa_table_spec two_groups = f6_table();
    two_groups.group_bounds = {1.0, 2.0, 4.0};
    two_groups.temp_opc = {1.0, 2.0};
    two_groups.ross.clear();
    // Gives each of the four points the group values 10 and 1. These groups and temperatures are
    // those of the two-group regrouping test, so the same means are expected.
    for (int point = 0; point < 4; ++point)
        for (double value : {10.0, 1.0}) two_groups.ross.push_back(value);
    two_groups.planck_abs = two_groups.planck_ems = two_groups.ross;
    eosopa_table_spec three_groups = f6_table();
    three_groups.group_bounds = {1.0, 4.0, 8.0, 16.0};
    table_test::store_and_load({text("a", two_groups), text("b", three_groups)});
    ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    EXPECT_TRUE(v().regroup_opacities_for_material(1));
    EXPECT_FALSE(v().regroup_opacities_for_material(2));
    // The common grid is that of the second table, which therefore needs no regrouping.
    EXPECT_EQ(v().num_hnu_table_groups, 3);
    struct Case {
        std::int32_t group, temperature;
        double planck, rosseland;
    };
    // Common group 1, (1, 4) eV, covers the whole first table and gets its weighted means. Group
    // 3, (8, 16) eV, lies above it and takes the value of the nearest table group, 1.
    const Case cases[] = {{1, 1, 3.3451790, 1.1944802}, {1, 2, 2.5008663, 1.1299958}, {3, 1, 1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << ", temperature " << c.temperature);
        // Both densities hold the same input, so they must give the same means; an error in the
        // density index would show here.
        for (std::int32_t d = 1; d <= 2; ++d) {
            // The regrouped values are stored as log10 and are raised back before the comparison.
            EXPECT_NEAR(std::pow(10.0, v().planck_abs_tab_opac(c.group, c.temperature, d, 1)) / c.planck, 1.0, 1e-5);
            EXPECT_NEAR(std::pow(10.0, v().ross_tab_opac(c.group, c.temperature, d, 1)) / c.rosseland, 1.0, 1e-5);
        }
    }
}

}  // namespace
