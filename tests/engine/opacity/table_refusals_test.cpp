// Damaged, unsupported and truncated table files are refused with a
// message naming the file, never read on.

#include "table_test_support.h"

#include "engine/opacity/opacity_tables.h"
#include "engine/state/engine_error.h"
#include "tests/support/file_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using didevod::test::eosopa_table_spec;
using didevod::test::f6_table;

using table_test::v;

class TableRefusals : public table_test::table_files {
protected:
    // The end of a message naming the file and the routine.
    static std::string tail(const std::filesystem::path& path, const char* routine)
    {
        return path.string() + "   [Exception thrown in -" + routine + "-]";
    }
};

TEST_F(TableRefusals, ScansRefuseWithTheirOwnTexts)
{
    eosopa_table_spec blank = f6_table();
    blank.format_id = "  ";
    eosopa_table_spec too_many_groups = f6_table();
    too_many_groups.written_groups = 10001;
    eosopa_table_spec six_elements = f6_table();
    six_elements.written_elements = 6;
    eosopa_table_spec record_format_two = f6_table();
    record_format_two.format = 2;
    const auto bad_number = [&] {
        std::string t = didevod::test::eosopa_text(f6_table());
        t.replace(t.find("10.0 100.0"), 10, "10.0 1x0.0");
        return raw("bad_number", t);
    };
    struct Case {
        std::filesystem::path file;
        int code;
        std::string message;
    };
    const std::filesystem::path empty = raw("empty", "");
    const std::filesystem::path six = text("six", six_elements);
    const std::filesystem::path malformed = bad_number();
    const Case cases[] = {
        {text("blank", blank), 1, "Rurorediz file format is not supported"},
        {didevod::test::write_eosopa_records(dir.path() / "f2.bin", record_format_two), 1,
         "Rurorediz file format is not supported"},
        {text("groups", too_many_groups), 9999,
         "FATAL ERROR:  Number of groups in tabular opacity file (  10001) exceeds max allowed (  10000).  "
         "[Exception thrown in -get_opacity_table_grid-]"},
        {six, 1, "FATAL ERROR:  More than 5 elements in tabular opacity file:  " + tail(six, "get_opacity_table_grid")},
        {empty, 1, " Error reading Rurorediz Data file:  " + tail(empty, "get_opacity_table_grid")},
        {malformed, 1, " Error reading Rurorediz Data file:  " + tail(malformed, "get_opacity_table_grid")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        table_test::store_tables({c.file});
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(table_test::error_text(), c.message);
    }
}

TEST_F(TableRefusals, TenThousandGroupsPassTheScan)
{
    eosopa_table_spec s = f6_table();
    s.group_bounds.clear();
    for (int g = 0; g <= 10000; ++g) s.group_bounds.push_back(1.0 + 0.1 * g);
    s.ross.assign(10000 * 4, 1.0);
    s.planck_abs = s.planck_ems = s.ross;
    table_test::store_tables({text("t", s)});
    ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    EXPECT_EQ(v().num_hnu_table_groups, 10000);
    EXPECT_NEAR(v().hnu_table_grid(10001), 1001.0, 1e-9);
}

TEST_F(TableRefusals, LoadsRefuseWithTheirOwnTexts)
{
    eosopa_table_spec format_8 = f6_table();
    format_8.format = 7;
    format_8.format_id = " 8";
    format_8.aux_ids = {1};
    eosopa_table_spec zero_density = f6_table();
    zero_density.dens_eos = {0.0, 1e21};
    eosopa_table_spec stages = f6_table();
    stages.ion_fractions = 1;
    stages.num_ion_stages = 6;
    stages.ion_fraction_values.assign(7 * 4, 0.1);  // the file holds the 7 stages of its range
    struct Case {
        std::filesystem::path file;
        int code;
        std::string message;
    };
    const std::filesystem::path density = text("density", zero_density);
    const std::filesystem::path ranges = text("stages", stages);
    const Case cases[] = {
        {text("format8", format_8), 2,
         "FATAL ERROR:  File format ID is incorrect for tabular opacity file, material #:  1  "
         "[Exception thrown in -read_eosopa_file-]"},
        {density, 1, "FATAL ERROR:  Density <= 0 in tabular opacity file:  " + tail(density, "read_eosopa_file")},
        {ranges, 1, "FATAL ERROR:  Bad value for ion stages in tabular opacity file:  " + tail(ranges, "read_eosopa_file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        table_test::store_tables({c.file});
        ASSERT_FALSE(engine_error_state.error_flag) << "the scan passes: " << table_test::error_text();
        load_tabular_opacities();
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(table_test::error_text(), c.message);
    }
}

TEST_F(TableRefusals, AMissingFileStopsTheLoadAtItsTable)
{
    const std::filesystem::path long_dir = dir.path() / std::string(100, 'd') / std::string(40, 'e');
    std::filesystem::create_directories(long_dir);
    const std::filesystem::path first = text("first", f6_table());
    const std::filesystem::path second = didevod::test::write_eosopa_text(long_dir / "second", f6_table());
    const std::filesystem::path third = text("third", f6_table());
    table_test::store_tables({first, second, third});
    ASSERT_FALSE(engine_error_state.error_flag) << table_test::error_text();
    std::filesystem::remove(second);
    load_tabular_opacities();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(table_test::error_text(), " Cannot open Rurorediz Data file:  " + second.string().substr(0, 120) +
                                            "   [Exception thrown in -open_eosopa_file-]");
    EXPECT_FLOAT_EQ(v().ztab(1, 1, 1), std::log10(2.0f)) << "the table before stays loaded";
    EXPECT_EQ(v().ztab(1, 1, 3), 0.0f) << "the table after is not loaded";
}

TEST_F(TableRefusals, AFileChangedSinceTheScanKeepsTheLastSizeMessage)
{
    const std::filesystem::path file = text("t", f6_table());
    table_test::store_tables({file});
    ASSERT_FALSE(engine_error_state.error_flag);
    eosopa_table_spec larger = f6_table();
    larger.temp_eos = {10.0, 30.0, 100.0};
    larger.dens_eos = {1e20, 3e20, 1e21};
    larger.eos_tables.assign(12, std::vector<double>(9, 1.0));
    text("t", larger);
    load_tabular_opacities();
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(table_test::error_text(), "increase num_eos_temp_pts in read_eosopa_file");
    EXPECT_EQ(v().ztab(1, 1, 1), 0.0f) << "nothing is stored";
}

// Every cut of the text fixture after a line, and of its unformatted twin
// at a byte offset, is a refusal: never a crash, never a table.
TEST_F(TableRefusals, EveryTruncationIsRefused)
{
    const std::string whole_text = didevod::test::eosopa_text(f6_table());
    const std::string whole_records = didevod::test::eosopa_records(f6_table());
    std::vector<std::string> cuts;
    for (std::size_t end = whole_text.find('\n'); end + 1 < whole_text.size(); end = whole_text.find('\n', end + 1))
        cuts.push_back(whole_text.substr(0, end + 1));
    for (std::size_t size = 0; size < whole_records.size(); ++size) cuts.push_back(whole_records.substr(0, size));
    for (const std::string& cut : cuts) {
        const std::filesystem::path file = raw("cut", cut);
        table_test::store_and_load({file});
        ASSERT_TRUE(engine_error_state.error_flag) << cut.size() << " bytes were taken for a table";
        ASSERT_TRUE(engine_error_state.error_code == 1 || engine_error_state.error_code == 9999)
            << table_test::error_text();
    }
}

}  // namespace

namespace {

// Counts and values the file gives that its use cannot take.
TEST_F(TableRefusals, BadCountsAndValuesNameWhatIsWrong)
{
    struct Case {
        const char* from;
        const char* to;
        const char* name;
        const char* routine;
    };
    const Case cases[] = {
        {"2\n10.0 100.0\n", "1\n10.0\n", "number of temperatures", "get_opacity_table_grid"},
        {"2\n10.0 100.0\n", "1000000000\n10.0 100.0\n", "number of temperatures", "get_opacity_table_grid"},
        {"1.0 10.0 100.0 1000.0", "1.0 100.0 10.0 1000.0", "group boundaries", "get_opacity_table_grid"},
        {"2\n10.0 100.0\n", "2\n100.0 10.0\n", "temperature", "read_eosopa_file"},
        {"2\n1e+20 1e+21\n", "2\n1e+21 1e+20\n", "density", "read_eosopa_file"},
        {"2.0 4.0 1.5 3.5", "2.0 nan 1.5 3.5", "ztab", "read_eosopa_file"},
        {" ion stages\n                                  7\n", " ion stages\n                               1000\n",
         "number of ion stages", "get_opacity_table_grid"},
        {"                                  0\n atomic", "                             999999\n atomic", "number of levels",
         "get_opacity_table_grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string t = didevod::test::eosopa_text(f6_table());
        t.replace(t.find(c.from), std::string(c.from).size(), c.to);
        const std::filesystem::path file = raw("bad", t);
        table_test::store_and_load({file});
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(table_test::error_text(), "FATAL ERROR:  Bad value for " + std::string(c.name) +
                                                " in tabular opacity file:  " + tail(file, c.routine));
    }
}

}  // namespace
