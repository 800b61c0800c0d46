// Incident-flux files of the view-factor code as the sources of model 1.

#include "engine/radtrans/boundary_sources.h"
#include "engine/radtrans/source_models.h"
#include "engine/state/engine_allocation.h"
#include "radbc_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <filesystem>

namespace {

using namespace radbc_test;
namespace fs = std::filesystem;

// W cm^-2 eV^-1 to eV cm^-2 s^-1 sr^-1 Hz^-1.
constexpr double unit_flux_intensity = 8216.4233;

// Writes small incident-flux files, reads them back through a model-1 boundary source and checks
// the intensities or the exact error. The helpers build a file from the bottom up: a header line,
// a block of one header and its points, then the two opening lines with the count of photon
// energies. Most tests pass a path to evaluate, which sets up one source and calls the reader; the
// last one goes through the general boundary set-up instead. The file named here has spectra at
// 1e-9 and 3e-9 s.
const fs::path two_blocks = fs::path(DIDEVOD_TEST_DATA_DIR) / "radtrans" / "vovuro_two_blocks.dat";

// The label with its trailing blank fills 22 columns and the padding 28 more, so the time field
// starts in column 51.
std::string header_line(const std::string& time_field)
{
    return std::string("#  INCIDENT SPECTRUM: ").append(28, ' ') + time_field;
}

// Five lines stand between the header and the points, and the reader passes over them.
std::string block(const std::string& time_field, const std::string& points)
{
    return header_line(time_field) + "\nh1\nh2\nh3\nh4\nh5\n" + points;
}

// Label and padding take 30 columns, so the count field starts in column 31. Changing the padding
// would shift the number out of its field.
std::string file_with(const std::string& count_field, const std::string& body)
{
    return "Vovuro incident flux test file\n" + std::string("Number of photon energies:").append(4, ' ') +
           count_field + "\n" + body;
}

// Right-justified in ten columns, as the count field expects.
const std::string count_3 = "         3";

class RadBcVovuroFile : public RadBcTest {
protected:
    // The intensities of a model-1 source reading path at time; the output
    // starts at -1 so that an untouched value shows.
    std::vector<double> evaluate(const fs::path& path, double time, const std::vector<double>& energies)
    {
        // The source set here is the only one, so it is number 1 in the call below.
        set_sources(111, {{.model = 1, .edge = 1, .file = path.string()}});
        std::vector<double> out(energies.size(), -1.0);
        set_vovuro_radbc_intensities(1, time, static_cast<std::int32_t>(energies.size()), energies.data(),
                                     out.data());
        return out;
    }
    fs::path write(const std::string& name, const std::string& text)
    {
        const fs::path path = dir_.path() / name;
        didevod::test::WriteFileText(path, text);
        return path;
    }
    didevod::test::TempDir dir_;
};

// At 1000 eV the flux is 2 in the first spectrum and 6 in the second, so halfway in time, at 2e-9
// s, it is 4. At that time it is 2 at 100 eV, and 550 eV lies midway between the two energies,
// which gives 3. Times and energies beyond the ends take the nearest end value.
TEST_F(RadBcVovuroFile, SpectraAreInterpolatedInTimeAndEnergyWithEndValuesOutside)
{
    const struct {
        double time;
        double energy;
        double flux;
    } cases[] = {
        {2e-9, 1000.0, 4.0},  {2e-9, 550.0, 3.0},    {2e-9, 50.0, 2.0},    {2e-9, 20000.0, 8.0},
        {0.5e-9, 1000.0, 2.0}, {1e-9, 1000.0, 2.0},  {5e-9, 1000.0, 6.0},  {3e-9, 100.0, 3.0},
        {0.5e-9, 100.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + " s, " + std::to_string(c.energy) + " eV");
        const std::vector<double> out = evaluate(two_blocks, c.time, {c.energy});
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        expect_relative(out[0], c.flux * unit_flux_intensity, 1e-7);
    }
    // A literal intensity, 3 times 8216.4233, checks the result without going through the unit
    // constant.
    expect_relative(evaluate(two_blocks, 2e-9, {550.0})[0], 24649.27, 1e-6);
}

TEST_F(RadBcVovuroFile, CrLfLinesAndFixedPointTimesReadAsTheSameFile)
{
    std::string text = didevod::test::ReadFileText(two_blocks);
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    expect_relative(evaluate(write("crlf.dat", crlf), 2e-9, {1000.0})[0], 4.0 * unit_flux_intensity, 1e-7);

    // "       10000" is 1.0 s in F12.4; a blank time field is 0 s.
    const fs::path fixed = write("fixed.dat", file_with(count_3, block("", "1 5\n2 5\n3 5\n") +
                                                                     block("       10000", "1 1\n2 2\n3 3\n")));
    // At 2 eV the flux is 5 at 0 s and 2 at 1 s, so 0.5 s gives 3.5. A time of -1 s lies before
    // the first block and takes its value.
    const struct {
        double time;
        double flux;
    } cases[] = {{-1.0, 5.0}, {0.0, 5.0}, {0.5, 3.5}, {1.0, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        expect_relative(evaluate(fixed, c.time, {2.0})[0], c.flux * unit_flux_intensity, 1e-7);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    }
}

TEST_F(RadBcVovuroFile, AHeaderIsRecognisedOnItsFirstTwentyTwoColumns)
{
    // This header ends after 21 columns, so the missing column 22 has to count as blank. The flux
    // equals the energy at each point, so 3 eV between 2 and 4 must give 3.
    const fs::path cut = write("cut.dat", file_with(count_3, "#  INCIDENT SPECTRUM:\nh1\nh2\nh3\nh4\nh5\n1 1\n2 2\n4 4\n"));
    expect_relative(evaluate(cut, 1e-9, {3.0})[0], 3.0 * unit_flux_intensity, 1e-7);
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
}

// One malformed file: its text, the time at which it is evaluated, and the error code and message
// it must leave.
struct bad_file {
    const char* name;
    std::string text;
    double time;
    std::int32_t code;
    std::string message;
};

const std::string read_error = "Error occured reading Vovuro incident flux file";
// Some messages bring their own six blanks before the bracket, so the cases for them drop the
// three leading blanks with substr(3).
const std::string tag = "   [Exception thrown in -read_vovuro_radbc_intensities-]";

std::vector<bad_file> bad_files()
{
    const std::string first = block("  1.0000E-09", "100.0 1.0\n1000.0 2.0\n10000.0 4.0\n");
    std::string thousand_and_one;
    // Counting from 0 to 1000 inclusive gives 1001 blocks.
    for (int k = 0; k <= 1000; ++k) thousand_and_one += first;
    // Two cases need a time of 2e-9 s, which lies between their block times, so that both blocks
    // matter. The case for column 22 replaces the first 22 characters with as many others, so that
    // nothing else in the header moves.
    return {
        {"no header", file_with(count_3, "text\n100.0 1.0\n"), 0.0, 9999, " No times in the Vovuro file.      " + tag.substr(3)},
        {"column 22 not blank", file_with(count_3, "#  INCIDENT SPECTRUM:x" + first.substr(22)), 0.0, 9999,
         " No times in the Vovuro file.      " + tag.substr(3)},
        {"count 0", file_with("         0", first), 0.0, 9999,
         " Bad value for number of photon energies in Vovuro file:  number =      0" + tag},
        {"count not a number", file_with("     three", first), 0.0, 1, read_error},
        {"no line 2", "Vovuro incident flux test file\n", 0.0, 9999, " No times in the Vovuro file.      " + tag.substr(3)},
        {"second block cut short", file_with(count_3, first + block("  3.0000E-09", "100.0 3.0\n1000.0 6.0\n")),
         2e-9, 1, read_error},
        {"flux not a number", file_with(count_3, block("  1.0000E-09", "100.0 1.0\n1000.0 abc\n10000.0 4.0\n")),
         0.0, 1, read_error},
        {"one number on a line", file_with(count_3, block("  1.0000E-09", "100.0 1.0\n1000.0\n10000.0 4.0\n")),
         0.0, 1, read_error},
        {"header time not a number", file_with(count_3, block("   soon     ", "100.0 1.0\n1000.0 2.0\n10000.0 4.0\n")),
         0.0, 1, read_error},
        {"1001 headers", file_with(count_3, thousand_and_one), 0.0, 1, read_error},
        {"block times decrease",
         file_with(count_3, block("  3.0000E-09", "100.0 3.0\n1000.0 6.0\n10000.0 12.0\n") + first), 2e-9, 1,
         read_error},
    };
}

TEST_F(RadBcVovuroFile, MalformedFilesFailAndLeaveTheIntensities)
{
    for (const bad_file& c : bad_files()) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the code and message compared belong to this file alone.
        engine_error_state = engine_error_record{};
        const std::vector<double> out = evaluate(write("bad.dat", c.text), c.time, {500.0, 5000.0});
        EXPECT_EQ(engine_error_state.error_code, c.code);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        // Both outputs must still hold the starting -1: a failed read may not leave part of a
        // spectrum behind.
        EXPECT_EQ(out, (std::vector<double>{-1.0, -1.0}));
    }
}

// A photon energy outside 0 to 1e10 eV, or one out of the order of those
// before it, is refused naming the file, its line and its value.
TEST_F(RadBcVovuroFile, PhotonEnergiesOutsideTheirRangeOrOrderAreRefusedNamingLineAndValue)
{
    const std::string range = "Photon energy outside 0 to 1e+10 eV";
    const struct {
        std::string points;  // on lines 9 to 11
        std::string refusal;  // "" when the file is read
        int line;
        std::string value;
    } cases[] = {
        {"100.0 1.0\n-1 2.0\n10000.0 4.0\n", range, 10, "-1"},
        {"-1 1.0\n1000.0 2.0\n10000.0 4.0\n", range, 9, "-1"},
        {"100.0 1.0\n1000.0 2.0\n1e11 4.0\n", range, 11, "1e+11"},
        {"100.0 1.0\n10000.0 2.0\n1000.0 4.0\n",
         "Photon energy out of order (the energies must rise or fall strictly)", 11, "1000"},
        {"0 1.0\n1000.0 2.0\n1e10 4.0\n", "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        engine_error_state = engine_error_record{};
        const fs::path path = write("energies.dat", file_with(count_3, block("  1.0000E-09", c.points)));
        const std::vector<double> out = evaluate(path, 0.0, {500.0});
        // For a file that must be read, the absence of an error is all that is checked; the
        // interpolated values are covered by other tests.
        if (c.refusal.empty()) {
            EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
            continue;
        }
        EXPECT_EQ(engine_error_state.error_code, 1);
        // The value is printed as a number and not copied from the file, so 1e11 appears as 1e+11.
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  "FATAL ERROR:  " + c.refusal + " in Vovuro incident flux file:  filepath:  " + path.string() +
                      ",  line " + std::to_string(c.line) + ":  " + c.value + tag);
        EXPECT_EQ(out, (std::vector<double>{-1.0}));
    }
}

TEST_F(RadBcVovuroFile, AMissingFileIsNamedInTheMessage)
{
    const fs::path missing = dir_.path() / "absent.dat";
    // The returned intensities are ignored, as only the error state matters here.
    evaluate(missing, 0.0, {500.0});
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(), " Cannot open Vovuro input file:  " + missing.string() + tag);
}

TEST_F(RadBcVovuroFile, AWorkArrayThatCannotBeAllocatedIsAnAllocationFailure)
{
    // Fails only the reader's work array of this name; the hook is cleared before the checks so
    // that later tests allocate normally.
    set_engine_allocation_failure_hook([](std::string_view name) { return name == "Vovuro intensity"; });
    evaluate(two_blocks, 2e-9, {500.0});
    set_engine_allocation_failure_hook(nullptr);
    EXPECT_EQ(engine_error_state.error_code, 9000);
}

// Reaches the reader through the boundary set-up, with the source on edge 2. At 2e-9 s the flux is
// 2 at 50 eV, the end value, and 4 at 1000 eV; times 8216.4233 these give the two literals.
TEST_F(RadBcVovuroFile, ASourceOfModelOneIsEvaluatedThroughTheBoundarySetUp)
{
    set_sources(111, {{.model = 1, .edge = 2, .file = two_blocks.string()}});
    const std::vector<double> energies = {50.0, 1000.0};
    set_rad_bc_intensities(2e-9, 2, energies.data());
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const std::vector<double> out = incident_intensities(1);
    ASSERT_EQ(out.size(), 2u);
    expect_relative(out[0], 16432.85, 1e-6);
    expect_relative(out[1], 32865.69, 1e-6);
}

}  // namespace
