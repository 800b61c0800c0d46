// Filter response files of the X-ray diode and framing-camera channels:
// what is read, what is refused, and the responses on the photon grid.

#include "engine/los/detector_spectra.h"
#include "engine/los/detector_values.h"
#include "engine/los/response_functions.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_photon_grid.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// Selects which of the two sets of filter files a test fills. Both are run through the same cases,
// and they differ in the arrays used and in the wording of the messages.
enum class channel { xrd, ffc };

// Shared setup: each test starts with no error and with the engine's main output going to log_. A
// test writes a response file, points one channel at it with use_channel, has the engine read it,
// then looks at the error state, the tables and the log.
class LosDetectorResponse : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        fortran::capture_standard_output(&log_);
    }
    // Ends the capture before log_ is destroyed, so the output unit does not keep a pointer to a
    // dead string.
    void TearDown() override { fortran::capture_standard_output(nullptr); }

    std::string write_file(const std::string& name, const std::string& text)
    {
        const std::string path = (dir_.path() / name).string();
        // Binary mode keeps the CR LF endings of the test text as written on every platform. The
        // temporary stream closes at the end of the statement, so the file is complete before its
        // path is returned. An existing file of the same name is replaced.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // One channel of the given kind reading `path`; the other kind has none.
    static void use_channel(channel kind, const std::string& path)
    {
        detector_values_type& det = detector_values();
        // Keep this order: both counts are set before the arrays are allocated, and the file name
        // is stored after that. Setting the other kind to 0 also drops a channel left by an
        // earlier case, as the engine state outlives a case.
        det.num_xrd_filter_files = kind == channel::xrd ? 1 : 0;
        det.num_framing_camera_filter_files = kind == channel::ffc ? 1 : 0;
        allocate_detector_param_arrays();
        if (kind == channel::xrd)
            det.xrd_frf_filename.assign(1, path);
        else
            detector_filter_arrays().ffc_frf_filename.assign(1, path);
    }

    // Energies the engine stored for channel 1 of the given kind. The tables count from 1, channel
    // first and point second, and counts(1) says how many entries are filled.
    static std::vector<float> read_energies(channel kind)
    {
        const mesh_response_tables_type& t = mesh_response_tables();
        const auto& counts = kind == channel::xrd ? t.num_xrd_resp_fn_hv_pts : t.num_ffc_resp_fn_hv_pts;
        const auto& grid = kind == channel::xrd ? t.xrd_resp_fn_hv_grid : t.ffc_resp_fn_hv_grid;
        std::vector<float> energies;
        for (std::int32_t k = 1; k <= counts(1); ++k) energies.push_back(grid(1, k));
        return energies;
    }

    TempDir dir_;
    std::string log_;
};

// Text of a response file with energies 1 to count and a constant response of 0.5. Energies rise
// strictly and both values are in range, so nothing but the number of pairs can get the file
// refused.
std::string pairs(int count)
{
    std::ostringstream text;
    for (int k = 1; k <= count; ++k) text << k << " " << 0.5 << "\n";
    return text.str();
}

TEST_F(LosDetectorResponse, ReadableFilesGiveTheirEnergies)
{
    struct readable_case {
        const char* name;
        std::string text;
        // Left empty for the file of 10000 pairs, where the number of points is checked and not
        // each value.
        std::vector<float> energies;
    };
    // The table covers what a reader must accept, including both limits: exactly 10000 pairs, and
    // responses of 0 and 1e10. For the repeated energy, 20 * 1.0001 = 20.002, and the long literal
    // is the nearest single-precision value. It stays below the next energy, 30, so the grid still
    // rises.
    const std::vector<readable_case> cases = {
        {"comments of both kinds", "! filter\n# Be 25 um\n10 0.1\n20 0.3\n30 0.5\n", {10, 20, 30}},
        {"commas and CR LF", "!\r\n10.0, 0.1\r\n2.0e1,0.3\r\n\r\n30 , 0.5\r\n", {10, 20, 30}},
        {"a repeated energy moves up by one part in 10^4", "10 0.1\n20 0.2\n20 0.3\n30 0.4\n",
         {10, 20, 20.00200080871582f, 30}},
        {"the most pairs a table holds", pairs(10000), {}},
        {"responses at both ends of their range", "10 0\n20 1e10\n", {10, 20}},
    };
    for (const channel kind : {channel::xrd, channel::ffc}) {
        for (const readable_case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == channel::xrd ? " (XRD)" : " (FFC)"));
            // Errors stay set until cleared, so each case starts from a fresh record.
            engine_error_state = engine_error_record{};
            use_channel(kind, write_file("response.dat", c.text));
            set_detector_response_fns();
            ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
            const std::vector<float> energies = read_energies(kind);
            if (c.energies.empty())
                EXPECT_EQ(energies.size(), 10000u);
            else
                EXPECT_EQ(energies, c.energies);
        }
    }
    // The log is not cleared between cases, so this one check covers every file read above.
    EXPECT_EQ(log_, "");
}

// For each unusable file the test checks the error code, the full message, the record printed to
// the main output and that no response function is left counted. Files are written without an
// error in any other place, so one cause is tested at a time.
TEST_F(LosDetectorResponse, UnusableFilesAreRefusedWithTheirChannelsName)
{
    struct refused_case {
        const char* name;
        std::string text;  // empty: the file does not exist
        std::string xrd_message;
        std::string ffc_message;
        std::string report;  // record line of the main output, before the path
    };
    // Ending shared by most messages. An @ in an expected message stands for the file path, which
    // is known once the temporary directory exists and is put in below.
    const std::string tag = "   [Exception thrown in -set_detector_response_fns-]";
    const auto range = [&](const std::string& file) {
        return " Photon energy or response out of range (photon energy 0 to 1E+10 eV, response 0 to 1E+10) in " +
               file + " Filter Response Function file:  @" + tag;
    };
    std::string comments_only;
    // The two pairs after these 999 comment lines are valid, yet the file is expected to be
    // refused as holding fewer than 2 data points. Leading comments are thus limited in number.
    for (int k = 0; k < 999; ++k) comments_only += "! note\n";
    comments_only += "10 0.1\n20 0.2\n";
    // Spacing in the messages is compared literally, including the double blank in one Framing
    // Camera text. 1e308 fits a double but not a float. 1.0000001e10 is 1000 above the bound and
    // rounds to 10000001024 in single precision, the next float after 1e10, so it is too large in
    // either type. 10001 pairs is one more than the table holds.
    const std::vector<refused_case> cases = {
        {"missing file", "", " Cannot open XRD Filter Response Function file:  @" + tag,
         " Cannot open Framing Camera Filter Response Function file:  @" + tag, ""},
        {"decreasing energy", "10 0.1\n20 0.2\n15 0.3\n",
         " Exception thrown in -set_detector_response_fns- reading XRD Response Function file:  Photon energies "
         "are not monotonically increasing.",
         " Exception thrown in -set_detector_response_fns- reading Framing Camera Response Function file:  Photon "
         "energies are not monotonically increasing.",
         " record number, file =      3    "},
        {"too many pairs", pairs(10001),
         " Exception thrown in -set_detector_response_fns-:  Number of frequency points in XRD Response Function "
         "file exceeds <max_resp_fn_hv_pts>",
         " Exception thrown in -set_detector_response_fns-:  Number of frequency points in Framing Camera Response  "
         "Function file exceeds <max_resp_fn_hv_pts>",
         " max_resp_fn_hv_pts, file =  10000    "},
        {"comments only", "! a\n# b\n",
         " XRD Filter Response Function file has fewer than 2 data points:  @" + tag,
         " Framing Camera Filter Response Function file has fewer than 2 data points:  @" + tag, ""},
        {"999 comment lines", comments_only,
         " XRD Filter Response Function file has fewer than 2 data points:  @" + tag,
         " Framing Camera Filter Response Function file has fewer than 2 data points:  @" + tag, ""},
        {"one pair", "# one\n10 0.1\n", " XRD Filter Response Function file has fewer than 2 data points:  @" + tag,
         " Framing Camera Filter Response Function file has fewer than 2 data points:  @" + tag, ""},
        {"a record of one number", "10 0.1\n20\n30 0.5\n",
         " Bad data record in XRD Filter Response Function file:  @" + tag,
         " Bad data record in Framing Camera Filter Response Function file:  @" + tag, ""},
        {"a record that is no number", "10 0.1\n20 abc\n",
         " Bad data record in XRD Filter Response Function file:  @" + tag,
         " Bad data record in Framing Camera Filter Response Function file:  @" + tag, ""},
        {"a response beyond single precision", "10 0.1\n20 1e308\n30 0.5\n", range("XRD"),
         range("Framing Camera"), " record number, file =      2    "},
        {"a negative response", "10 0.1\n20 0.2\n30 -2147483648\n", range("XRD"), range("Framing Camera"),
         " record number, file =      3    "},
        {"a response just above the bound", "10 1.0000001e10\n20 0.2\n", range("XRD"), range("Framing Camera"),
         " record number, file =      1    "},
        {"a photon energy beyond the bound", "10 0.1\n2e10 0.2\n", range("XRD"), range("Framing Camera"),
         " record number, file =      2    "},
    };
    for (const channel kind : {channel::xrd, channel::ffc}) {
        for (const refused_case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == channel::xrd ? " (XRD)" : " (FFC)"));
            engine_error_state = engine_error_record{};
            // The log is compared as a whole below, so output of the previous case has to go
            // first.
            log_.clear();
            // No test text is empty on purpose, so an empty one can mean a file that was never
            // written. The name differs from response.dat, which earlier cases leave behind.
            const std::string path = c.text.empty() ? (dir_.path() / "absent.dat").string()
                                                    : write_file("response.dat", c.text);
            use_channel(kind, path);
            set_detector_response_fns();
            ASSERT_TRUE(engine_error_state.error_flag);
            EXPECT_EQ(engine_error_state.error_code, 1);
            std::string expected = kind == channel::xrd ? c.xrd_message : c.ffc_message;
            // Messages without an @ are left as they are. Those cases name the file in the printed
            // report instead.
            if (const auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, path);
            EXPECT_EQ(engine_error_state.trimmed_message(), expected);
            if (c.report.empty()) {
                EXPECT_EQ(log_, "");
            } else {
                std::string column = path;
                // The report prints the path in a column of 100 characters, filled with blanks. A
                // path of 40 characters, for example, is followed by 60 blanks before the line
                // ends.
                column.resize(100, ' ');
                const std::string kind_name = kind == channel::xrd ? "XRD" : "Framing Camera";
                EXPECT_EQ(log_, "\nException reported in -set_detector_response_fns- reading " + kind_name +
                                    " file: \n" + c.report + column + "\n");
            }
            // A refused file must leave neither kind with a counted response function, so later
            // steps find none to interpolate.
            EXPECT_EQ(mesh_response_tables().num_xrd_resp_fns + mesh_response_tables().num_ffc_resp_fns, 0);
        }
    }
}

// Such paths exist, yet they must give the same message and code as a missing file, for both kinds
// of channel.
TEST_F(LosDetectorResponse, AFileThatIsNoRegularFileCannotBeOpened)
{
    // A device never ends and a FIFO blocks: both are refused before reading.
    const std::string tag = "   [Exception thrown in -set_detector_response_fns-]";
    for (const std::string& path : PathsThatAreNoRegularFiles(dir_)) {
        for (const channel kind : {channel::xrd, channel::ffc}) {
            SCOPED_TRACE(path + (kind == channel::xrd ? " (XRD)" : " (FFC)"));
            engine_error_state = engine_error_record{};
            use_channel(kind, path);
            set_detector_response_fns();
            ASSERT_TRUE(engine_error_state.error_flag);
            EXPECT_EQ(engine_error_state.error_code, 1);
            const std::string file = kind == channel::xrd ? "XRD" : "Framing Camera";
            EXPECT_EQ(engine_error_state.trimmed_message(),
                      " Cannot open " + file + " Filter Response Function file:  " + path + tag);
        }
    }
    // Covers every path and both kinds, as the log is not cleared in the loops.
    EXPECT_EQ(log_, "");
}

TEST_F(LosDetectorResponse, ResponsesAreInterpolatedOntoThePhotonGrid)
{
    use_channel(channel::xrd, write_file("xrd.dat", "10 0.1\n20 0.3\n30 0.5\n"));
    set_detector_response_fns();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // The file spans 10 to 30 eV. The list holds points inside it, on both ends, just beyond each
    // end by about 1 part in 10^7, and further out by 1 part in 10^6 or more.
    const std::vector<double> energies = {9.99999, 9.999999, 10.0, 15.0, 25.0, 30.0, 30.000003, 30.0001};
    // Inside, the response is linear between pairs: 15 lies halfway from 10 to 20, so 0.1 + 0.5 *
    // 0.2 = 0.2. Just beyond an end the line is continued: 0.1 - 0.000001 * 0.02 = 0.09999998.
    // Further out the response is 0.
    const std::vector<double> expected = {0.0, 0.09999998, 0.1, 0.2, 0.4, 0.5, 0.50000006, 0.0};
    // The order matters: the energy grid must exist before photen is written, and the number of
    // energies and the two settings are in place before the arrays that follow the grid are
    // allocated.
    alloc_photon_energy_grid();
    num_photon_energies = static_cast<std::int32_t>(energies.size());
    for (std::int32_t i = 1; i <= num_photon_energies; ++i) photon_grid_module().photen(i) = energies[i - 1];
    detector_settings().write_spectrum_each_los = 0;
    detector_settings().spect_1d_resolve_mode = 0;
    allocate_photon_energy_arrays();
    interp_resp_fns_to_hv_grid();
    ASSERT_FALSE(engine_error_state.error_flag);
    for (std::int32_t i = 1; i <= num_photon_energies; ++i)
        EXPECT_NEAR(detector_spectra().re_xrd(i, 1), expected[static_cast<std::size_t>(i - 1)], 1e-7)
            << "at " << energies[static_cast<std::size_t>(i - 1)] << " eV";
}

}  // namespace
}  // namespace didevod::test
