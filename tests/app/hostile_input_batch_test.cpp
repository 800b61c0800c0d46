// Batch runs of the example workspaces and data files given hostile values:
// non-finite numbers, numbers beyond any physical meaning, codes outside
// their sets, counts at the edge of the integers. Each is refused naming
// its field, or computes finite results; no run ends with status 0 while a
// result file shows NaN or Infinity.

#include "tests/app/los_end_to_end_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// The value of the workspace line that carries `label` becomes `value`.
std::string with_value(const std::string& text, const std::string& label, const std::string& value)
{
    const std::size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    if (at == std::string::npos)
        return text;
    const std::size_t value_begin = text.find("= ", at) + 2;
    const std::size_t line_end = text.find('\n', value_begin);
    return text.substr(0, value_begin) + value + text.substr(line_end);
}

// The big-endian float `from` becomes `to` at its first `count` places.
void replace_floats(const fs::path& file, std::uint32_t from, std::uint32_t to, int count)
{
    std::string bytes = ReadFileText(file);
    const auto big_endian = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF),
                           static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
    };
    const std::string old_bytes = big_endian(from);
    const std::string new_bytes = big_endian(to);
    std::size_t at = 0;
    for (int k = 0; k < count; ++k) {
        at = bytes.find(old_bytes, at);
        ASSERT_NE(at, std::string::npos) << "place " << k + 1;
        bytes.replace(at, 4, new_bytes);
    }
    WriteFileText(file, bytes);
}

// Result files of the run that show a number that is not finite, as the
// engine's writer shows one; the workspace copy is the input.
std::vector<std::string> files_showing_non_finite(const fs::path& run)
{
    static const std::regex not_finite(R"((^|[^A-Za-z])(NaN|-?Inf(inity)?)([^A-Za-z]|$))");
    std::vector<std::string> files;
    if (!fs::exists(run))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(run)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".swc")
            continue;
        if (std::regex_search(ReadFileText(entry.path()), not_finite))
            files.push_back(entry.path().filename().string());
    }
    return files;
}

constexpr std::uint32_t float_0_01 = 0x3C23D70A;   // the example slab's density, g/cm^3
constexpr std::uint32_t float_1e_9 = 0x3089705F;   // its second data-set time, s
constexpr std::uint32_t largest_float = 0x7F7FFFFF;
constexpr std::uint32_t minus_infinity = 0xFF800000;

struct hostile_case {
    const char* name;
    const char* example;
    // Changes the workspace text, or the files beside it in `dir`.
    std::function<std::string(const std::string& workspace, const fs::path& dir)> change;
    int status;
    std::string says;  // a text the run's output holds
};

std::function<std::string(const std::string&, const fs::path&)> set_value(std::string label, std::string value)
{
    return [label, value](const std::string& text, const fs::path&) { return with_value(text, label, value); };
}

// The spherical-crystal projection, with the crystal's `label` set to `value`.
std::function<std::string(const std::string&, const fs::path&)> crystal_with(std::string label, std::string value)
{
    return [label, value](const std::string& text, const fs::path&) {
        return with_value(with_value(text, "Projection geometry", "3"), label, value);
    };
}

// One XRD filter whose response file holds `pairs`.
std::function<std::string(const std::string&, const fs::path&)> xrd_filter(std::string pairs)
{
    return [pairs](const std::string& text, const fs::path& dir) {
        WriteFileText(dir / "xrd.dat", pairs);
        return with_value(text, "Number of XRD filter response functions", "1\n    Resp. function filepath    = xrd.dat");
    };
}

std::string out_of_range(const std::string& label, const std::string& range)
{
    return "Value out of range.\n\nAt Label:  " + label + "\n\nAllowable range =  " + range;
}

// The line of a data file that starts with `line_start` becomes `line`.
std::function<std::string(const std::string&, const fs::path&)> data_line(std::string file, std::string line_start,
                                                                          std::string line)
{
    return [file, line_start, line](const std::string& text, const fs::path& dir) {
        const fs::path path = dir / "data" / file;
        std::string data = ReadFileText(path);
        const std::size_t at = data.find("\n" + line_start);
        EXPECT_NE(at, std::string::npos) << line_start;
        if (at != std::string::npos)
            data.replace(at + 1, data.find('\n', at + 1) - at - 1, line);
        WriteFileText(path, data);
        return text;
    };
}

std::string not_an_integer(const std::string& label, const std::string& text)
{
    return "Problem Converting Value to a Integer\n\nAt Label:  " + label + "\n\nText read:  " + text;
}

// Runs each case on a copy of its example and checks status and message; a
// run that succeeds must show only finite numbers.
void run_hostile_cases(const std::vector<hostile_case>& cases)
{
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    for (const hostile_case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, out, home;
        fs::copy(source / "atomic_data", dir.path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(source / "data", dir.path() / "data", fs::copy_options::recursive);
        const fs::path workspace = dir.path() / (std::string(c.example) + ".spw");
        WriteFileText(workspace, c.change(ReadFileText(source / (std::string(c.example) + ".spw")), dir.path()));
        const batch_outcome outcome = run_batch(QStringLiteral(DIDEVOD_EXECUTABLE), {}, workspace, "r", out.path(),
                                                home.path());
        EXPECT_EQ(outcome.status, c.status) << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << outcome.out;
        if (outcome.status == 0) {
            EXPECT_EQ(files_showing_non_finite(out.path() / "r"), std::vector<std::string>{});
        }
    }
}

TEST(HostileInputBatch, CodesOutsideTheirSetsAndNumbersThatAreNoIntegersAreRefusedBeforeTheRun)
{
    const std::string population = out_of_range("Population model", "[ 0 , 2 ]");
    const std::string photon = out_of_range("Photon processes model", "[ 0 , 3 ]");
    const std::string sectors = out_of_range("Number of repeating sectors", "[ 0 , 1000 ]");
    run_hostile_cases({
        {"population model 3", "heated_time_dependent", set_value("Population model", "3"), 2, population},
        {"population model 7", "heated_time_dependent", set_value("Population model", "7"), 2, population},
        {"population model INT_MIN", "heated_time_dependent", set_value("Population model", "-2147483648"), 2,
         population},
        {"photon processes model 99", "heated_time_dependent", set_value("Photon processes model", "99"), 2,
         photon},
        // 0, which an empty sectors field stores, runs as one sector.
        {"repeating sectors 1001", "pie_short_characteristics", set_value("Number of repeating sectors", "1001"), 2,
         sectors},
        {"repeating sectors -1", "pie_short_characteristics", set_value("Number of repeating sectors", "-1"), 2,
         sectors},
        {"repeating sectors 1e8", "xy_short_characteristics",
         set_value("Number of repeating sectors", "100000000"), 2,
         "Component being read:  <Geometry Data>.\n\n" + sectors},
        {"pixels 1e2", "single_cell_lte", set_value("Pixel count horiz.", "1e2"), 2,
         not_an_integer("Pixel count horiz.", "1e2")},
        {"pixels 2.9", "single_cell_lte", set_value("Pixel count horiz.", "2.9"), 2,
         not_an_integer("Pixel count horiz.", "2.9")},
        {"density unit 1e300", "exodus_1d", set_value("Total density unit", "1e300"), 2,
         not_an_integer("Total density unit", "1e300")},
        {"portion 1e300", "single_cell_lte", set_value("Portion to compute ID", "1e300"), 2,
         not_an_integer("Portion to compute ID", "1e300")},
        {"pixels +3 with blanks", "single_cell_lte", set_value("Pixel count horiz.", " +3 \t"), 0, ""},
    });
}

TEST(HostileInputBatch, ARunWhosePixelSpectraCannotFitItsFileSystemIsRefusedBeforeItStarts)
{
    const auto huge_spectra = [](const std::string& text, const fs::path&) {
        std::string changed = with_value(text, "Spectrum per pixel", "1");
        changed = with_value(changed, "Pixel count horiz.", "10000");
        changed = with_value(changed, "Pixel count vert.", "10000");
        return with_value(changed, "Num pts in continuum      = 500", "10000");
    };
    run_hostile_cases({
        {"10000 x 10000 spectra of 10000 points", "single_cell_lte", huge_spectra, 2,
         "The run would write at least 25.0 TB (the spectrum of every pixel), more than the "},
    });
}

TEST(HostileInputBatch, NegativeIntensitiesOfSpectrumFilesAreRefusedNamingFileLineAndValue)
{
    run_hostile_cases({
        {"backlighter -1e308", "foil_spot_file_backlighter",
         data_line("backlighter_falling.txt", "200.0 ", "200.0 -1e308"), 3,
         "backlighter_falling.txt,  line 8:  -1e+308"},
        {"backlighter -1", "foil_spot_file_backlighter", data_line("backlighter_falling.txt", "200.0 ", "200.0 -1"),
         3, "backlighter_falling.txt,  line 8:  -1   [Exception thrown in -read_backlighter_data_file-]"},
        {"backlighter 0", "foil_spot_file_backlighter", data_line("backlighter_falling.txt", "200.0 ", "200.0 0"), 0,
         ""},
        {"incident flux -1e308", "cylinder_incident_flux",
         data_line("vovuro_hohlraum.txt", "1.200000e+01 ", "1.200000e+01 -1e308"), 3,
         "vovuro_hohlraum.txt,  line 10:  -1e+308"},
        {"emitter -1", "opaque_emitter", data_line("emitter_planck_150ev.txt", "5.0 ", "5.0 -1"), 3,
         "emitter_planck_150ev.txt,  line 3:  -1"},
    });
}

TEST(HostileInputBatch, ExtremeHotElectronDensitiesAndEmitterIntensitiesAreRefusedWhereTheyAreRead)
{
    run_hostile_cases({
        {"hot electrons 1e40", "lsp_hot_electrons",
         data_line("carbon_hot_electrons.lsp", "1.600E+20 8.000E+19", "1.0E+40 8.000E+19 1.600E+19"), 3,
         "carbon_hot_electrons.lsp,  line 33:  1e+40"},
        {"hot electrons -1e22", "lsp_hot_electrons",
         data_line("carbon_hot_electrons.lsp", "1.600E+20 8.000E+19", "-1.0E+22 8.000E+19 1.600E+19"), 3,
         "Hot-electron density outside 0 to 3.4028234663852886e+38 in LSP file:  filepath:  "},
        {"hot electrons 3.4e38", "lsp_hot_electrons",
         data_line("carbon_hot_electrons.lsp", "1.600E+20 8.000E+19", "3.4E+38 8.000E+19 1.600E+19"), 0, ""},
        {"emitter 1e300", "opaque_emitter", data_line("emitter_planck_150ev.txt", "20.0 ", "20.0 1e300"), 3,
         "emitter_planck_150ev.txt,  line 33:  1e+300   [Exception thrown in -read_emitter_data_file-]"},
        {"emitter 1e40", "opaque_emitter", data_line("emitter_planck_150ev.txt", "20.0 ", "20.0 1e40"), 0, ""},
    });
}

TEST(HostileInputBatch, EachValueIsRefusedNamingItsFieldOrComputesFiniteResults)
{
    const std::string continuum_range = out_of_range("Num pts in continuum", "[ 2 , 10000 ]");
    const std::string filter_range = "Photon energy or response out of range (photon energy 0 to 1E+10 eV, response "
                                     "0 to 1E+10) in XRD Filter Response Function file";
    run_hostile_cases({
        {"max photon energy inf", "single_cell_lte", set_value("Max photon energy", "inf"), 2,
         out_of_range("Max photon energy", "[ 0.0001 , 1e+10 ]")},
        {"max photon energy 1e4", "single_cell_lte", set_value("Max photon energy", "1e4"), 0, ""},
        {"min photon energy NaN", "single_cell_lte", set_value("Min photon energy", "NaN"), 2,
         out_of_range("Min photon energy", "[ 0.0001 , 1e+10 ]")},
        {"continuum INT_MAX", "single_cell_lte", set_value("Num pts in continuum", "2147483647"), 2, continuum_range},
        {"continuum INT_MAX - 1", "single_cell_lte", set_value("Num pts in continuum", "2147483646"), 2,
         continuum_range},
        {"continuum 2e7", "single_cell_lte", set_value("Num pts in continuum", "20000000"), 2, continuum_range},
        {"continuum 10000", "single_cell_lte", set_value("Num pts in continuum", "10000"), 0, ""},
        {"density 1e30", "single_cell_lte", set_value("Uniform Density", "1e30"), 3,
         "mass density of material 1 in zone 1 = 1.0000E+30 g/cm^3 is outside the allowed range 0 to 1.0E+06 "
         "g/cm^3"},
        {"density 1e3", "single_cell_lte", set_value("Uniform Density", "1e3"), 0, ""},
        {"detector width NaN", "single_cell_lte", set_value("Detector width", "NaN"), 2,
         out_of_range("Detector width", "[ 1e-10 , 1e+20 ]")},
        {"detector width -1", "single_cell_lte", set_value("Detector width", "-1"), 2,
         out_of_range("Detector width", "[ 1e-10 , 1e+20 ]")},
        {"detector height 0", "single_cell_lte", set_value("Detector height", "0"), 2,
         out_of_range("Detector height", "[ 1e-10 , 1e+20 ]")},
        {"projection 99", "single_cell_lte", set_value("Projection geometry", "99"), 2,
         out_of_range("Projection geometry", "[ 0 , 3 ]")},
        {"crystal Bragg angle 0", "single_cell_lte", crystal_with("Bragg angle (degrees)", "0"), 2,
         out_of_range("Bragg angle (degrees)", "[ 0.1 , 89.9 ]")},
        {"crystal radius 0", "single_cell_lte", crystal_with("Crystal radius (cm)", "0"), 2,
         out_of_range("Crystal radius (cm)", "[ 0.01 , 1000 ]")},
        {"max photon energy below the min", "single_cell_lte", set_value("Max photon energy", "0.5"), 2,
         "Maximum photon energy must be > minimum photon energy."},
        {"portion 42", "single_cell_lte", set_value("Portion to compute ID", "42"), 2,
         out_of_range("Portion to compute ID", "[ 0 , 8 ]")},
        {"detector at NaN", "exodus_1d", set_value("Detector pos 1", "NaN"), 2,
         out_of_range("Detector pos 1", "[ -1e+20 , 1e+20 ]")},
        {"detector at 1e300", "exodus_1d", set_value("Detector pos 1", "1e300"), 2,
         out_of_range("Detector pos 1", "[ -1e+20 , 1e+20 ]")},
        {"detector at 100 cm", "exodus_1d", set_value("Detector pos 1", "100"), 0, ""},
        {"filter response 1e308", "exodus_1d", xrd_filter("100 0.5\n300 1e308\n800 0.5\n"), 3, filter_range},
        {"filter response -2147483648", "exodus_1d", xrd_filter("100 0.5\n300 -2147483648\n800 0.5\n"), 3,
         filter_range},
        {"filter response 1", "exodus_1d", xrd_filter("100 0.5\n300 1\n800 0.5\n"), 0, ""},
        {"density 3.4e38 in four zones", "exodus_1d",
         [](const std::string& text, const fs::path& dir) {
             replace_floats(dir / "data" / "exodus_1d.exo", float_0_01, largest_float, 4);
             return text;
         },
         3, "mass density of material 1 in zone 1 = 3.4028E+38 g/cm^3 is outside the allowed range"},
        {"time of -Infinity", "exodus_1d",
         [](const std::string& text, const fs::path& dir) {
             replace_floats(dir / "data" / "exodus_1d.exo", float_1e_9, minus_infinity, 1);
             return text;
         },
         3, "simulation time of data set 2 is not a finite number"},
    });
}

TEST(HostileInputBatch, AFileWhoseTimesCannotBeListedIsNotReadEither)
{
    // The record count of the 1-D mesh left open, as a streaming writer
    // leaves it: the library would take it as four thousand million records.
    TempDir dir, out, home;
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    fs::copy(source / "atomic_data", dir.path() / "atomic_data", fs::copy_options::recursive);
    fs::copy(source / "data", dir.path() / "data", fs::copy_options::recursive);
    const fs::path mesh = dir.path() / "data" / "exodus_1d.exo";
    std::string bytes = ReadFileText(mesh);
    bytes.replace(4, 4, std::string(4, '\xFF'));
    WriteFileText(mesh, bytes);
    const fs::path workspace = dir.path() / "exodus_1d.spw";
    fs::copy_file(source / "exodus_1d.spw", workspace);
    const batch_outcome outcome = run_batch(workspace, "r", out.path(), home.path());
    EXPECT_EQ(outcome.status, 3) << outcome.out;
    EXPECT_NE(outcome.out.find("Unable to read the hydro file"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("Simulation completed for time index"), std::string::npos) << outcome.out;
    EXPECT_TRUE(outcome.out.ends_with("\nIncomplete timesteps: 1 2 \n")) << outcome.out;
}

TEST(HostileInputBatch, ParticleAndIncidentFluxValuesOutsideTheirRangeAreRefusedNamingFileAndLine)
{
    run_hostile_cases({
        {"LSP ion density 3.5e38", "lsp_hot_electrons",
         data_line("carbon_hot_electrons.lsp", "5.0E+20 100.0", "3.5E+38 100.0"), 3,
         "carbon_hot_electrons.lsp,  line 23:  3.5e+38"},
        {"LSP-2 bin centre 2147483648", "lsp2_hot_electrons", data_line("carbon_hot_electrons.lsp2", "0.6", "2147483648"),
         3, "carbon_hot_electrons.lsp2,  line 30:  2147483648"},
        {"incident photon energy -1", "cylinder_incident_flux",
         data_line("vovuro_hohlraum.txt", "1.200000e+01 ", "-1 2.601183e+08"), 3,
         "vovuro_hohlraum.txt,  line 10:  -1   [Exception thrown in -read_vovuro_radbc_intensities-]"},
    });
}

// The mesh `mesh` (without extension) of the examples copied into dir/data,
// written again by ncgen in container kind `kind`; its path.
fs::path rewrite_mesh(const fs::path& dir, const std::string& mesh, const char* kind)
{
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "data" / (mesh + ".cdl");
    const fs::path written = dir / "data" / (mesh + ".exo");
    const std::string command = std::string("\"") + DIDEVOD_NCGEN + "\" -k " + kind + " -o \"" + written.string() +
                                "\" \"" + source.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return written;
}

// The little-endian bytes of `values` single-precision numbers.
std::string little_endian_floats(std::initializer_list<float> values)
{
    std::string bytes;
    for (float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>(bits >> (8 * k) & 0xFF);
    }
    return bytes;
}

// Damages the chunk index of a netCDF-4 file as a few changed bits of a
// chunk B-tree node do: the entry of the chunk of a two-dimensional
// variable that starts at record `record` and holds `chunk` is pointed, by
// one changed byte, at a run of zero bytes of the file. The library then
// reads that chunk as zeros without reporting an error. False when the
// entry or such a byte is not found.
bool point_chunk_at_zeros(std::string& bytes, std::uint64_t record, const std::string& chunk)
{
    // An entry: chunk size and filter mask (4 bytes each), the chunk's
    // offset in each dimension and in the element (8 bytes each), then the
    // chunk's address (8 bytes), all little-endian.
    std::string key;
    const auto append = [&key](std::uint64_t value, int size) {
        for (int k = 0; k < size; ++k)
            key += static_cast<char>(value >> (8 * k) & 0xFF);
    };
    append(chunk.size(), 4);
    append(0, 4);
    append(record, 8);
    append(0, 8);
    append(0, 8);
    for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
        const std::size_t address_at = at + key.size();
        std::uint64_t address = 0;
        for (int k = 0; k < 8; ++k)
            address |= std::uint64_t{static_cast<unsigned char>(bytes[address_at + k])} << (8 * k);
        if (bytes.compare(address, chunk.size(), chunk) != 0)
            continue;
        const std::string zeros(chunk.size(), '\0');
        for (int k = 0; k < 8; ++k) {
            for (int value = 0; value < 256; ++value) {
                const std::uint64_t changed =
                    (address & ~(std::uint64_t{0xFF} << (8 * k))) | std::uint64_t(value) << (8 * k);
                if (changed + chunk.size() <= bytes.size() && bytes.compare(changed, chunk.size(), zeros) == 0) {
                    bytes[address_at + k] = static_cast<char>(value);
                    return true;
                }
            }
        }
    }
    return false;
}

// A data set whose every zone has zero density would run to a blank image
// and spectrum: its step is refused naming the variable, the data set and
// the file, in a run of local emission as in a non-local one, and for a
// netCDF-4 file whose damaged chunk index the library reads as zeros.
TEST(HostileInputBatch, ADataSetWithoutDensityIsRefusedNamingVariableDataSetAndFile)
{
    const auto vacuum = [](const fs::path& dir) {
        replace_floats(dir / "data" / "exodus_1d.exo", float_0_01, 0, 10);
    };
    const auto damaged_chunk_index = [](const fs::path& dir) {
        const fs::path mesh = rewrite_mesh(dir, "exodus_1d", "nc4");
        std::string bytes = ReadFileText(mesh);
        ASSERT_TRUE(point_chunk_at_zeros(bytes, 1, little_endian_floats({0.01f, 0.01f, 0.01f, 0.01f, 0.01f})));
        WriteFileText(mesh, bytes);
    };
    const struct {
        const char* name;
        const char* example;
        std::function<void(const fs::path&)> change;
        std::vector<int> refused_data_sets;
        const char* incomplete;
    } cases[] = {
        {"no density in either data set", "exodus_1d", vacuum, {1, 2}, "1 2 "},
        {"no density, non-local populations", "exodus_1d_nonlocal", vacuum, {1}, "1 "},
        {"netCDF-4 whose chunk index gives zeros for data set 2", "exodus_1d", damaged_chunk_index, {2}, "2 "},
    };
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, out, home;
        fs::copy(source / "atomic_data", dir.path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(source / "data", dir.path() / "data", fs::copy_options::recursive);
        c.change(dir.path());
        const fs::path workspace = dir.path() / (std::string(c.example) + ".spw");
        fs::copy_file(source / (std::string(c.example) + ".spw"), workspace);
        const batch_outcome outcome = run_batch(workspace, "r", out.path(), home.path());
        EXPECT_EQ(outcome.status, 3) << outcome.out << outcome.err;
        for (int data_set : c.refused_data_sets) {
            const std::string refusal =
                "Exception thrown in -setup_mesh_n_thermo_props-:  density is zero or negative in every zone: "
                "variable rho_ch of data set " +
                std::to_string(data_set) + " in file " + (dir.path() / "data" / "exodus_1d.exo").string();
            EXPECT_NE(outcome.out.find(refusal), std::string::npos) << outcome.out;
        }
        EXPECT_EQ(outcome.out.find("photo_trans_index"), std::string::npos) << outcome.out;
        EXPECT_TRUE(outcome.out.ends_with(std::string("\nIncomplete timesteps: ") + c.incomplete + "\n"))
            << outcome.out;
    }
}

// An example run on its mesh written again by ncgen in another container
// kind, with some bytes of the written file changed.
struct rewritten_mesh_case {
    const char* name;
    const char* example;
    const char* mesh;  // the example's mesh, without extension
    const char* kind;  // ncgen's -k
    std::function<void(std::string& bytes)> damage;
    int status;
};

TEST(HostileInputBatch, ANetcdf4FileThatCrashesOrCannotBeOpenedIsRefusedBeforeTheRun)
{
    const auto set_bytes = [](std::size_t offset, std::string replacement) {
        return [offset, replacement](std::string& bytes) { bytes.replace(offset, replacement.size(), replacement); };
    };
    const auto flip_byte = [](std::size_t offset) {
        return [offset](std::string& bytes) { bytes[offset] = static_cast<char>(~bytes[offset]); };
    };
    const auto as_written = [](std::string&) {};
    const rewritten_mesh_case cases[] = {
        {"netCDF-4 with a garbage pointer", "sphere_nonlocal", "tenuous_sphere_1d", "nc4",
         set_bytes(4021, std::string("\x00\x01", 2)), 2},
        {"netCDF-4 classic whose times cannot be listed", "foil_point_backlighter", "foil_1d", "nc7",
         flip_byte(13601), 2},
        {"netCDF-4 as written", "sphere_nonlocal", "tenuous_sphere_1d", "nc4", as_written, 0},
        {"netCDF-4 classic as written", "foil_point_backlighter", "foil_1d", "nc7", as_written, 0},
    };
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    for (const rewritten_mesh_case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, out, home;
        fs::copy(source / "atomic_data", dir.path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(source / "data", dir.path() / "data", fs::copy_options::recursive);
        const fs::path mesh = rewrite_mesh(dir.path(), c.mesh, c.kind);
        std::string bytes = ReadFileText(mesh);
        c.damage(bytes);
        WriteFileText(mesh, bytes);
        const fs::path workspace = dir.path() / (std::string(c.example) + ".spw");
        fs::copy_file(source / (std::string(c.example) + ".spw"), workspace);
        const batch_outcome outcome = run_batch(workspace, "r", out.path(), home.path());
        EXPECT_EQ(outcome.status, c.status) << outcome.out << outcome.err;
        const std::string refusal = std::string(c.mesh) + ".exo is damaged or not a netCDF file";
        if (c.status == 2) {
            EXPECT_NE(outcome.out.find(refusal), std::string::npos) << outcome.out;
            EXPECT_EQ(outcome.out.find("Simulation started"), std::string::npos) << outcome.out;
            EXPECT_FALSE(fs::exists(out.path() / "r")) << "refused before the run directory is made";
        } else {
            EXPECT_EQ(outcome.out.find(refusal), std::string::npos) << outcome.out;
        }
    }
}

}  // namespace
}  // namespace didevod::test
