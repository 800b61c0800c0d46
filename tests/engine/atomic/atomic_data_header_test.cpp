// The format probe and the header of an atomic data file: version, grid
// sizes, atomic number and the rate-table grids.

#include "atomic_data_test_support.h"

#include "engine/state/fortran_io.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace atomic_data_test;

namespace {

// Output past 199 characters is cut off without notice, because snprintf stops at the buffer's
// size; the formats used below stay far shorter.
std::string printed(const char* format, auto... values)
{
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Builds the text of a header from a few values. The defaults give a version 14 header for atomic
// number 6, and the cases below override them by position, so the order of the members is part of
// their meaning: {14, {3, 3, 0, 0}, false, 6, 11} changes only the temperature count.
struct header_file {
    int version = 14;
    std::vector<int> grids = {3, 3, 0, 0};
    bool commented_last_grid_line = false;
    int atomic_number = 6;
    int temperatures = 3;
    int densities = 1;

    std::vector<std::string> lines() const
    {
        // The label is padded to 17 columns, which puts the version in columns 18 and 19. The
        // formats that follow fix the columns of their numbers in the same way, so a change to a
        // width moves the value.
        std::vector<std::string> out = {printed("%-17s%2d", "Format version:", version)};
        for (std::size_t k = 0; k < grids.size(); ++k) {
            const bool comment = commented_last_grid_line && k + 1 == grids.size();
            // One line per grid with the count in columns 54 and 55. A commented last line begins
            // with # but still carries its count there.
            out.push_back(printed("%-53s%2d", comment ? "# last grid line" : "grid line", grids[k]));
        }
        if (commented_last_grid_line) out.insert(out.end(), {"# a comment", "# another", "first line after"});
        for (int k = 1; k <= 6; ++k) out.push_back(printed("text line %d", k));
        out.push_back(printed("%-27s%3d%20s%7.2f", "Atomic number:", atomic_number, "", 55.85));
        // After the count come the first grid value and the step in powers of ten: 3 temperatures
        // from 10 with step 0.5 are 10, 31.6 and 100.
        out.push_back(printed("%-17s%5d%-13s%11.4E%-14s%11.4E", "Temperatures:", temperatures, "", 10.0, "", 0.5));
        out.push_back(printed("%-17s%5d%-13s%11.4E%-14s%11.4E", "Densities:", densities, "", 1.0e20, "", 1.0));
        return out;
    }
};

// One header with the results expected from it. A negative user_atomic_number asks for the file's
// own number. The five grid results are compared for refused headers too, whereas message_part is
// used only when error_code is not 0.
struct header_case {
    const char* name;
    header_file file;
    double user_atomic_number;
    int error_code;  // 0: none
    const char* message_part;
    int pix, collision, proton, relativistic_electrons, relativistic_ions;
};

class AtomicDataHeader : public ::testing::Test {
protected:
    didevod::test::TempDir temp;

    // Writes the header, probes and reads it for gas 1.
    void read_header(const std::vector<std::string>& lines, double& atomic_number)
    {
        const std::filesystem::path path = temp.path() / "header.dat";
        atomic_test::write_lines(path, lines);
        atomic_test::prepare_gases(1);
        atomic_module().zozevu_filename.assign(1, path.string());
        // Starts at 7, a value the probe is not expected to give, so that a 0 afterwards shows the
        // probe has set it.
        int variant = 7;
        open_zozevu_file(atomic_data_unit, atomic_module().zozevu_filename(1), variant);
        ASSERT_EQ(variant, 0);
        read_atomic_data_file_header(atomic_data_unit, 1, atomic_number, variant);
        didevod::fortran::close_unit(atomic_data_unit);
    }
};

TEST_F(AtomicDataHeader, ReadsGridsAtomicNumberAndRateGrids)
{
    // The fourth grid value marks relativistic electron data and doubles the collision count: {5,
    // 8, 0, 1, 0} in version 12 gives 16. In version 14 it must also equal the collision count, so
    // 4 with 4 gives 8 while 5 with 4 is refused, with the doubled 8 already stored. A third value
    // above 0 sets the proton grid and the ion format id.
    const header_case cases[] = {
        {"v3 reads no grid line", {3, {}}, -1, 0, "", 0, 0, 0, 0, 0},
        {"v4 sets the photoionisation grid", {4, {}}, -1, 0, "", 20, 0, 0, 0, 0},
        {"v12 doubles a relativistic collision grid", {12, {5, 8, 0, 1, 0}}, -1, 0, "", 5, 16, 0, 1, 0},
        {"v14 proton grid", {14, {3, 4, 5, 0}}, -1, 0, "", 3, 4, 5, 0, 1},
        {"v14 relativistic grid", {14, {3, 4, 0, 4}}, -1, 0, "", 3, 8, 0, 1, 0},
        {"comment lines after a commented grid line", {5, {3, 3}, true}, -1, 0, "", 3, 3, 0, 0, 0},
        {"user atomic number truncated", {14, {3, 3, 0, 0}, false, 26}, 26.7, 0, "", 3, 3, 0, 0, 0},
        {"user atomic number differs", {14, {3, 3, 0, 0}, false, 26}, 25, 1,
         "  User Atomic Number does not match Atomic Number :            25          26", 3, 3, 0, 0, 0},
        {"relativistic grid unlike the collision grid", {14, {3, 4, 0, 5}}, -1, 9999,
         "-read_atomic_data_file_header-: X-sections data are not supported in  ", 3, 8, 0, 1, 0},
        {"too many temperatures", {14, {3, 3, 0, 0}, false, 6, 11}, -1, 1, "rate-table temperature points", 3, 3, 0,
         0, 0},
        {"too many densities", {14, {3, 3, 0, 0}, false, 6, 3, 5}, -1, 1, "rate-table density points", 3, 3, 0, 0,
         0},
        {"no temperatures", {14, {3, 3, 0, 0}, false, 6, 0}, -1, 1, "rate-table temperature points", 3, 3, 0, 0, 0},
        {"negative grid", {14, {3, -1, 0, 0}}, -1, 1, "grid point count", 3, -1, 0, 0, 0},
    };
    for (const header_case& c : cases) {
        SCOPED_TRACE(c.name);
        double atomic_number = c.user_atomic_number;
        read_header(c.file.lines(), atomic_number);
        const auto& atomic = atomic_module();
        EXPECT_EQ(engine_error_state.error_flag, c.error_code != 0) << error_message();
        if (c.error_code != 0) {
            EXPECT_EQ(engine_error_state.error_code, c.error_code);
            EXPECT_NE(error_message().find(c.message_part), std::string::npos) << error_message();
        }
        // Checked after a refusal as well, since the grid counts are stored before the later
        // checks fail; the negative grid case expects its -1 to be kept.
        EXPECT_EQ(atomic.num_points_for_pix_grid(1), c.pix);
        EXPECT_EQ(atomic.num_points_for_col_xsec_grid(1), c.collision);
        EXPECT_EQ(atomic.num_points_for_proton_xsec_grid(1), c.proton);
        EXPECT_EQ(atomic.relativistic_ele_format_id(1), c.relativistic_electrons);
        EXPECT_EQ(atomic.relativistic_ion_format_id(1), c.relativistic_ions);
        if (c.error_code == 0) {
            EXPECT_EQ(atomic.atomic_table_format_type(1), c.file.version);
            EXPECT_EQ(atomic.izgas(1), c.file.atomic_number);
            // A user value that is not negative comes back unchanged, fraction included: 26.7
            // matches the file's 26 once truncated and stays 26.7.
            EXPECT_EQ(atomic_number, c.user_atomic_number < 0 ? c.file.atomic_number : c.user_atomic_number);
            // The literal 3 holds because the cases that pass all keep the default temperature
            // count.
            EXPECT_EQ(atdata_module().ndatte(1), 3);
            EXPECT_EQ(atdata_module().temin(1), 10.0);
            // The upper end is computed from the start, step and count: 10 * 10^(0.5 * 2) = 100,
            // hence the comparison with a rounding tolerance.
            EXPECT_DOUBLE_EQ(atdata_module().temax(1), 100.0);
            EXPECT_EQ(atdata_module().demin(1), 1.0e20);
        }
    }
}

// With one point the step is taken zero times, so the end must equal the start of 10 exactly,
// although the header still gives a step of 0.5.
TEST_F(AtomicDataHeader, SingleTemperatureGridEndsWhereItBegins)
{
    header_file file;
    file.temperatures = 1;
    double atomic_number = -1;
    read_header(file.lines(), atomic_number);
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(atdata_module().temax(1), atdata_module().temin(1));
}

TEST_F(AtomicDataHeader, UnknownVersionIsRefusedWithThePath)
{
    header_file file;
    file.version = 2;
    file.grids = {};
    double atomic_number = -1;
    read_header(file.lines(), atomic_number);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(error_message(), " Exception thrown in -read_atomic_data_file_header-:  Bad value for <format_version> in  " +
                                   (temp.path() / "header.dat").string());
    // The format type reads back as 3 after the refusal, not as the 2 written in the file.
    EXPECT_EQ(atomic_module().atomic_table_format_type(1), 3);
}

TEST_F(AtomicDataHeader, ProbeTellsTextFromRecords)
{
    // The unit is left at the file's first line or record.
    struct probe_case {
        std::filesystem::path path;
        int variant;
        std::string first;
    };
    // This text file opens with #, as does the first record of c14.bin, so the probe cannot tell
    // the two kinds apart by that character alone.
    const std::filesystem::path commented = temp.path() / "commented.dat";
    atomic_test::write_lines(commented, {"# a text file whose first line is a comment", "Format version:  14"});
    const probe_case cases[] = {{fixture("c14.bin"), -1, "# Format version:14"},
                                {fixture("c14.dat"), 0, "Format version:  14"},
                                {commented, 0, "# a text file whose first line is a comment"}};
    for (const probe_case& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Cleared for each file, so that an error from one probe cannot be taken for the result of
        // the next.
        engine_error_state = engine_error_record{};
        int variant = 7;
        open_zozevu_file(atomic_data_unit, c.path.string(), variant);
        EXPECT_FALSE(engine_error_state.error_flag) << error_message();
        EXPECT_EQ(variant, c.variant);
        std::string first;
        if (c.variant == -1) {
            // The record is read into a string that already has its length, here 100 blanks; the
            // comparison below uses the trimmed text.
            first.assign(100, ' ');
            EXPECT_EQ(didevod::fortran::read_unformatted(atomic_data_unit, {first}), 0);
        } else {
            EXPECT_EQ(didevod::fortran::read_line(atomic_data_unit, first), 0);
        }
        EXPECT_EQ(atomic_test::trimmed(first), c.first);
        didevod::fortran::close_unit(atomic_data_unit);
    }
}

TEST_F(AtomicDataHeader, MissingFileNamesTheFirst120Characters)
{
    // Neither a missing file nor one that is no regular file is read.
    std::vector<std::string> paths = didevod::test::PathsThatAreNoRegularFiles(temp);
    // A name of 150 characters makes the path longer than 120 whatever the temporary directory is,
    // so the message has to cut it. For a shorter path substr(0, 120) gives the whole path.
    paths.push_back((temp.path() / std::string(150, 'm')).string());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine_error_state = engine_error_record{};
        int variant = 7;
        open_zozevu_file(atomic_data_unit, path, variant);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(error_message(), " Cannot open ZOZEVU Atomic Data file:  " + path.substr(0, 120) +
                                       "   [Exception thrown in -open_zozevu_file-]");
    }
}

}  // namespace
