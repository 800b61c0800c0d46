// Opaque-emitter spectrum files and the emission they give.

#include "engine/atomic/emitter_data_file.h"
#include "engine/atomic/load_atomic_data.h"
#include "engine/opacity/opaque_emitter_emissivity.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_plasma.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fortran = didevod::fortran;

constexpr double intensity_unit = 4.0 * 6.242e11 / 2.9978364e18;  // of I_lambda = 1 at 1 Angstrom
const std::string thrown_here = "   [Exception thrown in -read_emitter_data_file-]";

// Some messages carry the path as a field of 320 characters filled with blanks. The path must not
// be longer than that, because the subtraction is unsigned and would wrap round.
std::string padded(const std::string& path) { return path + std::string(320 - path.size(), ' '); }

// The reader works on global state: the error record, the plasma module and the captured main
// output. SetUp and TearDown therefore reset all three, so that a refusal expected in one test
// cannot show up in the next.
class OpacityEmitterFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        fortran::capture_standard_output(&unit6_);
    }
    void TearDown() override
    {
        // The capture holds a pointer to unit6_, so it must be released before the fixture and its
        // string are destroyed.
        fortran::capture_standard_output(nullptr);
        engine_error_state = engine_error_record{};
        // Reallocating with a count of zero keeps this test's emitter tables from reaching later
        // tests.
        plasma_module().num_opaque_emitters = 0;
        alloc_opaque_emitters_data();
    }

    // Emitters reading the given paths, material i drawn by emitter i.
    void prepare_emitters(const std::vector<std::string>& paths)
    {
        module_plasma& p = plasma_module();
        // Both counts must be set before the two allocation calls, which take no arguments and can
        // only size their arrays from the module.
        p.num_materials = static_cast<std::int32_t>(paths.size());
        p.num_opaque_emitters = p.num_materials;
        alloc_init_arr_module_plasma();
        alloc_opaque_emitters_data();
        for (std::int32_t i = 1; i <= p.num_materials; ++i) {
            // Emitters count from 1 as in the module's arrays, while the vector counts from 0,
            // hence i - 1.
            p.opaque_emit_filename.assign(i, paths[static_cast<std::size_t>(i - 1)]);
            p.is_opaque_emitter(i) = 1;
            p.emitter_table_id(i) = i;
        }
    }
    std::string write_file(const std::string& name, const std::string& text)
    {
        const std::string path = (dir_.path() / name).string();
        didevod::test::WriteFileText(path, text);
        return path;
    }
    // Reads text as the file of emitter 1.
    std::string read_text(const std::string& text)
    {
        // Each call replaces the same file and prepares the emitter afresh, so one test can run
        // many texts in turn. The error record and unit6_ are not reset here; a loop over cases
        // has to do that itself.
        const std::string path = write_file("emitter.txt", text);
        prepare_emitters({path});
        read_emitter_data_file(1);
        return path;
    }
    std::string message() const { return std::string(engine_error_state.trimmed_message()); }
    double energy(std::int32_t j) const { return plasma_module().opaque_emit_hv_from_file(j, 1); }
    double intensity(std::int32_t j) const { return plasma_module().opaque_emit_intens_from_file(j, 1); }
    std::int32_t points() const { return plasma_module().emitter_table_num_points(1); }

    didevod::test::TempDir dir_;
    std::string unit6_;
};

// Wavelengths 1 to count, each with intensity 1. They rise strictly, so the text passes the
// monotonic check and only the number of pairs can cause a refusal.
std::string pairs_text(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + " 1\n";
    return text;
}

// An energy is 12398 / wavelength, and the last pair of the file is stored first. Wavelengths 1,
// 2, 3 thus give rising energies 4132.67, 6199, 12398, while a file running 3, 2, 1 gives falling
// ones; the order is reversed, not sorted.
TEST_F(OpacityEmitterFile, ConvertsWavelengthsToPhotonEnergiesInReverseOrder)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> energies;
        std::vector<double> intensities;
    };
    // Expected values are listed in stored order. In the last case the text line ends the data, so
    // the pair "5 1" after it must not appear and two points remain.
    const std::vector<Case> cases = {
        {"increasing after a comment", "# c\n1 1\n2 1\n3 1\n", {12398.0 / 3.0, 6199.0, 12398.0},
         {9.0 * intensity_unit, 4.0 * intensity_unit, intensity_unit}},
        {"decreasing, comma-separated, CR LF", "3, 1\r\n2, 1\r\n1, 1\r\n", {12398.0, 6199.0, 12398.0 / 3.0},
         {intensity_unit, 4.0 * intensity_unit, 9.0 * intensity_unit}},
        {"one pair", "2 1\n", {6199.0}, {4.0 * intensity_unit}},
        {"data ended by a text line", "# a\n# b\n1 2.5\n2 2.5\nend of data\n5 1\n", {6199.0, 12398.0},
         {2.5 * 4.0 * intensity_unit, 2.5 * intensity_unit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_error_state = engine_error_record{};
        read_text(c.text);
        ASSERT_FALSE(engine_error_state.error_flag) << message();
        ASSERT_EQ(points(), static_cast<std::int32_t>(c.energies.size()));
        for (std::size_t j = 0; j < c.energies.size(); ++j) {
            EXPECT_DOUBLE_EQ(energy(static_cast<std::int32_t>(j + 1)), c.energies[j]);
            // The tolerance is relative, a few units in the last place of a double, because the
            // intensities span different powers of the wavelength.
            EXPECT_NEAR(intensity(static_cast<std::int32_t>(j + 1)), c.intensities[j], 1e-15 * c.intensities[j]);
        }
    }
    // The output is not cleared between the cases, so this one check shows that none of the
    // accepted files wrote anything.
    EXPECT_EQ(unit6_, "");
}

// The literals do not go through intensity_unit, so a wrong constant there cannot hide a wrong
// conversion. Doubling the wavelength multiplies the result by 4.
TEST_F(OpacityEmitterFile, KnownIntensitiesAtOneAndTwoAngstrom)
{
    read_text("1 1\n");
    EXPECT_NEAR(intensity(1), 8.328673305854849e-07, 1e-21);
    read_text("2 1\n");
    EXPECT_NEAR(intensity(1), 3.3314693223419397e-06, 1e-20);
}

TEST_F(OpacityEmitterFile, RefusesBadFilesWithTheirMessage)
{
    struct Case {
        const char* name;
        std::string text;
        std::string detail;  // the message up to the path
        bool indexed;        // "wavelength index =" + I4 before the path
        std::int32_t index;
        bool logged;         // also written to the main output
    };
    const std::string monotonic = "Wavelength in emitter data file must be monotonically increasing or decreasing";
    // The index counts from 1, and the third pair is the first to break the rule in the repeated,
    // turning, negative and zero cases. The last two still fall steadily, so it is the sign check
    // that refuses them. A comment followed by a text line gives the monotonic message with index
    // 2, although no pair was read.
    const std::vector<Case> cases = {
        {"repeated wavelength", "1 1\n2 1\n2 1\n", monotonic, true, 3, false},
        {"direction changes", "1 1\n3 1\n2 1\n", monotonic, true, 3, false},
        {"no pairs after comments", "# only\nnot numbers\n", monotonic, true, 2, false},
        {"comments only", "# one\n# two\n", "Problem reading emitter data file", false, 0, true},
        {"empty file", "", "Problem reading emitter data file", false, 0, true},
        {"infinite intensity", "1 1\n2 inf\n", "Problem reading emitter data file", false, 0, true},
        {"negative wavelength", "3 1\n2 1\n-1 1\n", "Wavelength in emitter data file must be positive", true, 3, true},
        {"zero wavelength", "2 1\n1 1\n0 1\n", "Wavelength in emitter data file must be positive", true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_error_state = engine_error_record{};
        // The output is compared as a whole below, so text from the previous case has to go first.
        unit6_.clear();
        const std::string path = read_text(c.text);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        // Four characters for the right-aligned number and one for the terminator: index 3 prints
        // as three blanks and a 3.
        char index[5];
        std::snprintf(index, sizeof index, "%4d", c.index);
        // Here the path is padded to 320 characters, so the closing text comes after the blanks.
        // The refusals that name a line and value use the bare path instead.
        const std::string expected = "FATAL ERROR:  " + c.detail + ":  " +
                                     (c.indexed ? "wavelength index =" + std::string(index) + ",    " : "") +
                                     "filepath:  " + padded(path) + thrown_here;
        EXPECT_EQ(message(), expected);
        EXPECT_EQ(unit6_, c.logged ? expected + "\n" : "");
        for (std::int32_t j = 1; j <= 3; ++j) EXPECT_EQ(energy(j), 0.0) << "nothing stored";
    }
}

// An intensity no source gives is refused where it is read, naming the
// file's line and value: a negative one, and one whose value per unit
// frequency (I lambda^2 times a constant) exceeds 1e50, which depends on its
// wavelength.
TEST_F(OpacityEmitterFile, RefusesIntensitiesNoSourceGivesNamingLineAndValue)
{
    struct Case {
        std::string text;
        std::string refusal;  // the message's start, "" when the file is taken
        std::string where;    // ",  line <n>:  <value>"
    };
    const std::string negative = "Negative intensity";
    const std::string too_large = "Intensity beyond any source (above 1e+50 per unit frequency at its wavelength)";
    // Line numbers count every line of the file, so the comment in the first case and the empty
    // line in the fourth are included. An intensity of 1e55 is taken at 1 Angstrom but refused at
    // 100, where lambda^2 is 1e4 times larger: with intensity_unit as the constant, these are
    // about 8.3e48 and 8.3e52 against the limit of 1e50. Zero is accepted.
    const Case cases[] = {
        {"# spectrum\n1 1\n2 -1\n", negative, ",  line 3:  -1"},
        {"1 1\n2 -1e-300\n", negative, ",  line 2:  -1e-300"},
        {"5 1e300\n6 1\n", too_large, ",  line 1:  1e+300"},
        {"1 1\n\n100 1e55\n", too_large, ",  line 3:  1e+55"},
        {"1 1e55\n2 1\n", "", ""},
        {"1 0\n2 1e50\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine_error_state = engine_error_record{};
        unit6_.clear();
        const std::string path = read_text(c.text);
        if (c.refusal.empty()) {
            EXPECT_FALSE(engine_error_state.error_flag) << message();
            EXPECT_EQ(points(), 2);
            continue;
        }
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        const std::string expected = "FATAL ERROR:  " + c.refusal + " in emitter data file:  filepath:  " + path +
                                     c.where + thrown_here;
        EXPECT_EQ(message(), expected);
        EXPECT_EQ(unit6_, expected + "\n");
        EXPECT_EQ(energy(1), 0.0) << "nothing stored";
    }
}

// Both sides of the limit are tried: 10000 pairs fit, one more refuses the whole file. As the
// order is reversed, the first energy comes from wavelength 10000 and is 1.2398.
TEST_F(OpacityEmitterFile, HoldsAtMostTenThousandPairs)
{
    read_text(pairs_text(10000));
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(points(), 10000);
    EXPECT_DOUBLE_EQ(energy(1), 12398.0 / 10000.0);
    EXPECT_DOUBLE_EQ(energy(10000), 12398.0);

    plasma_module().num_opaque_emitters = 0;
    const std::string path = read_text(pairs_text(10001));
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    const std::string expected =
        "FATAL ERROR:  Number of photon energy points exceeds maximum allowed in emitter data file:  filepath:  " +
        padded(path) + thrown_here;
    EXPECT_EQ(message(), expected);
    EXPECT_EQ(unit6_, expected + "\n");
    // Zero shows that neither the 10000 points loaded above nor a truncated part of the longer
    // file is left in the table.
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(energy(1), 0.0);
}

TEST_F(OpacityEmitterFile, MissingFileNamesAtMostTheFirst120Characters)
{
    for (const std::size_t length : {std::size_t{20}, std::size_t{200}}) {
        SCOPED_TRACE(length);
        engine_error_state = engine_error_record{};
        unit6_.clear();
        std::string path = (dir_.path() / "missing").string();
        // Fills the path with x up to the wanted length. A temporary directory whose path is
        // already longer leaves it as it is, since the min keeps the unsigned difference from
        // wrapping.
        path += std::string(length - std::min(length, path.size()), 'x');
        prepare_emitters({path});
        read_emitter_data_file(1);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        // A path shorter than 120 characters appears whole, without padding; of the 200-character
        // one only the first 120 are kept.
        const std::string expected = "FATAL ERROR:  Cannot open emitter data file:  filepath:  " +
                                     path.substr(0, 120) + thrown_here;
        EXPECT_EQ(message(), expected);
        EXPECT_EQ(unit6_, expected + "\n");
    }
}

TEST_F(OpacityEmitterFile, TheLoaderReadsEveryEmitterAndStopsAtTheFirstFailure)
{
    const std::string good = write_file("good.txt", "1 1\n2 1\n");
    // The repeated wavelength breaks the monotonic rule, so this file opens and is then refused.
    const std::string bad = write_file("bad.txt", "2 1\n2 1\n");
    prepare_emitters({good, good});
    read_opaque_emitter_tables();
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(plasma_module().emitter_table_num_points(2), 2);
    // Second point of the second emitter: wavelength 1 comes first in the file and is therefore
    // stored last.
    EXPECT_DOUBLE_EQ(plasma_module().opaque_emit_hv_from_file(2, 2), 12398.0);

    // The bad file comes first, so that the zero points of emitter 2 can only mean that the loader
    // stopped.
    prepare_emitters({bad, good});
    read_opaque_emitter_tables();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_NE(message().find("bad.txt"), std::string::npos);
    EXPECT_EQ(plasma_module().emitter_table_num_points(2), 0) << "the second emitter is not read";
}

// Fills the tables directly instead of through a file, which allows energies in either order and
// point counts that the reader would not produce.
class OpacityEmitterEmissivity : public OpacityEmitterFile {
protected:
    // Emitter 1 with the given (energy, value) points.
    void load_table(const std::vector<std::pair<double, double>>& table)
    {
        // The name is never opened, because the reader is not called; the call is needed for the
        // allocation and the table index.
        prepare_emitters({"unused"});
        module_plasma& p = plasma_module();
        p.emitter_table_num_points(1) = static_cast<std::int32_t>(table.size());
        for (std::size_t j = 0; j < table.size(); ++j) {
            p.opaque_emit_hv_from_file(static_cast<std::int32_t>(j + 1), 1) = table[j].first;
            p.opaque_emit_intens_from_file(static_cast<std::int32_t>(j + 1), 1) = table[j].second;
        }
    }
    double at(double energy) const
    {
        // The start value of -1 is no expected result, so a 0 after a refusal must have been
        // written by the function itself.
        double result = -1.0;
        opaque_emitter_emissivity(1, energy, result);
        return result;
    }
};

TEST_F(OpacityEmitterEmissivity, InterpolatesInsideAndHoldsTheEndValuesOutside)
{
    struct Case {
        double energy;
        double expected;
    };
    // Interpolation is linear in energy: 150 lies halfway between (100, 1) and (200, 3) and gives
    // 2, and 250 gives 5. At 50 and 1000 the nearest end value holds, with no extrapolation.
    const std::vector<Case> cases = {{50.0, 1.0}, {100.0, 1.0}, {150.0, 2.0}, {200.0, 3.0}, {250.0, 5.0},
                                     {300.0, 7.0}, {1000.0, 7.0}};
    load_table({{100.0, 1.0}, {200.0, 3.0}, {300.0, 7.0}});
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(at(c.energy), c.expected) << c.energy;
    // Falling energies are what the reader stores for a file of decreasing wavelengths, so the
    // lookup has to give the same results for them.
    load_table({{300.0, 7.0}, {200.0, 3.0}, {100.0, 1.0}});
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(at(c.energy), c.expected) << "descending " << c.energy;
    load_table({{200.0, 4.0}});
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(at(c.energy), 4.0) << "one point " << c.energy;
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(OpacityEmitterEmissivity, RefusesTableIndicesOutsideTheTables)
{
    struct Case {
        std::int32_t table_id;
        std::int32_t points;
        const char* name;
    };
    // The bad values sit just outside the valid ranges: table 0 and 2 where only table 1 exists,
    // and 0 and 10001 points where 1 to 10000 are possible.
    for (const Case& c : {Case{0, 1, "emitter_table_id"}, Case{2, 1, "emitter_table_id"},
                          Case{1, 0, "emitter_table_num_points"}, Case{1, 10001, "emitter_table_num_points"}}) {
        engine_error_state = engine_error_record{};
        // Has to come before the bad values are set, as it writes a valid table index and point
        // count itself.
        load_table({{200.0, 4.0}});
        plasma_module().emitter_table_id(1) = c.table_id;
        plasma_module().emitter_table_num_points(1) = c.points;
        EXPECT_EQ(at(200.0), 0.0);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(message(), "Exception thrown in -opaque_emitter_emissivity-:  Bad value for <" + std::string(c.name) +
                                 ">");
    }
}

}  // namespace
