// Spectrum files of the backlighter: reading them, the backlighter spectrum
// between its time steps, and the energies offered to the photon mesh.

#include "engine/los/detector_spectra.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/radtrans/boundary_sources.h"
#include "engine/radtrans/source_models.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the backlighter's spectrum-file code on small files and compares spectra, point lists and
// error texts. The fixture prepares the shared engine state: the units, a five-point photon grid,
// an output array and a table of time steps. set_time_steps has to come before
// compute_file_backlighter_intens or get_file_backlighter_hv, which find their files through that
// table, whereas read hands one path straight to read_backlighter_data_file. Failures are reported
// through engine_error_state, so tests that provoke several errors reset it between them.
const fs::path flat = fs::path(DIDEVOD_TEST_DATA_DIR) / "radtrans" / "bl_flat.dat";
const std::string reader_tag = "   [Exception thrown in -read_backlighter_data_file-]";
// 1 erg cm^-2 s^-1 sr^-1 eV^-1 in the engine's intensity unit.
constexpr double erg_unit = 1.0 / 387.34299439065364;

struct time_step {
    double time;
    fs::path file;
    // Scales the intensities of the file: with 2.0, a value of 1.5 becomes 3.0.
    double multiplier;
};

class RadBcSpectrumFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        set_units("eV");
        alloc_photon_energy_grid();
        // Chosen around a spectrum that runs from 100 to 400 eV: one point below it, one on each
        // end, one between file points and one above it.
        set_grid({50.0, 100.0, 150.0, 400.0, 500.0});
    }
    // The settings are global and outlive the fixture, so the backlighter type, the number of
    // times and the grid size go back to zero for later tests.
    void TearDown() override
    {
        set_units("eV");
        backlighter_settings().backlighter_spectral_type = 0;
        run_control_values().num_backlighter_model_times = 0;
        num_photon_energies = 0;
        engine_error_state = engine_error_record{};
    }

    // The reader takes its units from these settings and not from arguments, so they have to be in
    // place before a file is read.
    static void set_units(const std::string& energy_unit)
    {
        backlighter_settings().file_photon_energy_units = energy_unit;
        backlighter_settings().file_intensity_units = "erg/cm^2/s/ster/eV";
    }
    static void set_grid(const std::vector<double>& energies)
    {
        num_photon_energies = static_cast<std::int32_t>(energies.size());
        for (std::int32_t i = 1; i <= num_photon_energies; ++i) photon_grid_module().photen(i) = energies[i - 1];
        // Filled with -1.0, which no expected spectrum contains, so a grid point the code fails to
        // write cannot pass for a zero intensity.
        allocate_r8_1d(detector_spectra().spec_intens_back_boundary, "spec_intens_back_boundary", "test",
                       num_photon_energies, -1.0);
    }
    static void set_time_steps(const std::vector<time_step>& steps)
    {
        backlighter_settings_type& bl = backlighter_settings();
        // Both functions under test refuse a type other than 5.
        bl.backlighter_spectral_type = 5;
        const auto n = static_cast<std::int32_t>(steps.size());
        run_control_values().num_backlighter_model_times = n;
        allocate_r8_1d(bl.backlighter_model_time, "backlighter_model_time", "test", n, 0.0);
        allocate_r8_1d(bl.file_bl_intens_multiplier, "file_bl_intens_multiplier", "test", n, 0.0);
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(bl.file_bl_filepath.allocate("file_bl_filepath", 320, n));
        // The engine arrays count from 1 and the vector from 0.
        for (std::int32_t t = 1; t <= n; ++t) {
            bl.backlighter_model_time(t) = steps[t - 1].time;
            bl.file_bl_intens_multiplier(t) = steps[t - 1].multiplier;
            bl.file_bl_filepath.assign(t, steps[t - 1].file.string());
        }
    }
    // Returns a copy, so a test can hold a spectrum while the engine array is computed again.
    static std::vector<double> spectrum()
    {
        const auto& s = detector_spectra().spec_intens_back_boundary;
        return {s.data(), s.data() + s.extent(1)};
    }
    fs::path write(const std::string& name, const std::string& text)
    {
        const fs::path path = dir_.path() / name;
        didevod::test::WriteFileText(path, text);
        return path;
    }

    // gtest makes a new fixture object for each test, so every test writes into its own directory
    // object.
    didevod::test::TempDir dir_;
};

void expect_spectrum(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // Stops here on a size mismatch, because the loop indexes both vectors by the expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "point " << i;
}

TEST_F(RadBcSpectrumFiles, OneFileIsInterpolatedOntoTheGridWithNothingOutsideIt)
{
    // 150 eV lies halfway between file points of intensity 1 and 2 at 100 and 200 eV, which gives
    // 1.5. 50 and 500 eV lie outside the file and get zero, not the end value.
    const std::vector<double> expected = {0.0, 1.0, 1.5, 1.0, 0.0};
    set_time_steps({{0.0, flat, 1.0}});
    compute_file_backlighter_intens(0.0);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    expect_spectrum(spectrum(), expected);

    // The same spectrum in other units: 0.1 to 0.4 keV are 100 to 400 eV, and 387.34299439065364
    // in file units is 1 in the engine's, so the expected values stay as they are.
    set_units("keV");
    set_time_steps({{0.0, write("kev.dat", "# keV\n0.1 387.34299439065364\n0.2 774.68598878130728\n0.4 387.34299439065364\n"), 1.0}});
    compute_file_backlighter_intens(0.0);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    expect_spectrum(spectrum(), expected);
}

TEST_F(RadBcSpectrumFiles, BetweenTwoTimeStepsTheFilesAreWeightedByTime)
{
    // One file with two multipliers gives 1.5 and 3.0 at 150 eV. A quarter of the way between the
    // times the result is 0.75 * 1.5 + 0.25 * 3.0 = 1.875. Before the first and after the last
    // time the nearer end is held.
    set_time_steps({{0.0, flat, 1.0}, {1e-9, flat, 2.0}});
    const struct {
        double time;
        double at_150;
    } cases[] = {{-1e-9, 1.5}, {0.0, 1.5}, {0.25e-9, 1.875}, {1e-9, 3.0}, {4e-9, 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        compute_file_backlighter_intens(c.time);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_NEAR(spectrum()[2], c.at_150, 1e-12);
        // 50 eV is below the first energy of the file, so it stays exactly zero whatever the time
        // weights are.
        EXPECT_EQ(spectrum()[0], 0.0);
    }
}

TEST_F(RadBcSpectrumFiles, ATimeOutsideEveryIntervalOfRepeatedTimesFails)
{
    set_time_steps({{0.0, flat, 1.0}, {0.0, flat, 1.0}, {1e-9, flat, 1.0}});
    // Comparisons with NaN are false, so this time is neither before the first step, nor after the
    // last, nor within an interval, and the search ends in the error.
    compute_file_backlighter_intens(std::nan(""));
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Backlighter model times are identical.   "
              "[Exception thrown in -compute_file_backlighter_intens-]");
}

// The reader gets bare pointers without a length, so both buffers have to hold the 10000 points it
// accepts at most. The count starts at -1 to tell an untouched value from an empty result.
struct read_result {
    std::int32_t count = -1;
    std::vector<double> energies = std::vector<double>(10000, 0.0);
    std::vector<double> intensities = std::vector<double>(10000, 0.0);
};

read_result read(const fs::path& path)
{
    read_result r;
    read_backlighter_data_file(path.string(), r.count, r.energies.data(), r.intensities.data());
    return r;
}

TEST_F(RadBcSpectrumFiles, UnitsConvertEveryPointAndDecreasingEnergiesAreAccepted)
{
    // Wavelengths convert as 12398 / value, so 1, 2 and 4 Angstrom become 12398, 6199 and 3099.5
    // eV, and rising wavelengths turn into falling energies. The other rows show that "eVx" is
    // taken as eV, and that a comma between the numbers and a blank line between points are
    // accepted.
    const struct {
        const char* unit;
        std::string data;
        std::vector<double> energies;
    } cases[] = {
        {"Angstrom", "1 1\n2 1\n4 1\n", {12398.0, 6199.0, 3099.5}},
        {"eVx", "100 1\n200 1\n", {100.0, 200.0}},
        {"keV", "1.5 1\n", {1500.0}},
        {"eV", "300, 1\n\n200 1\n", {300.0, 200.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        engine_error_state = engine_error_record{};
        set_units(c.unit);
        const read_result r = read(write("units.dat", c.data));
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        ASSERT_EQ(r.count, static_cast<std::int32_t>(c.energies.size()));
        for (std::size_t i = 0; i < c.energies.size(); ++i) {
            EXPECT_DOUBLE_EQ(r.energies[i], c.energies[i]);
            // The intensity column is 1 in each row, so the energy unit must not affect it.
            EXPECT_DOUBLE_EQ(r.intensities[i], erg_unit);
        }
    }
}

TEST_F(RadBcSpectrumFiles, TenThousandPointsAreTheMost)
{
    // The leading comment line does not count as a point, so this text is exactly at the limit.
    std::string text = "# generated\n";
    for (int i = 1; i <= 10000; ++i) text += std::to_string(i) + ".0 1.0\n";
    const fs::path full = write("full.dat", text);
    EXPECT_EQ(read(full).count, 10000);
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();

    // One point more than the buffers in read can hold, so it has to be refused before it is
    // stored.
    const fs::path over = write("over.dat", text + "10001.0 1.0\n");
    read(over);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Number of photon energy points exceeds maximum allowed in backlighter data file:  "
              "filepath:  " + over.string() + reader_tag);
}

TEST_F(RadBcSpectrumFiles, MalformedFilesFailWithTheirMessage)
{
    // The general read message depends only on the path, so the cases that expect it leave their
    // own message empty.
    const auto read_error = [](const fs::path& p) {
        return "FATAL ERROR:  Error reading backlighter data file:  filepath:  " + p.string() + reader_tag;
    };
    const struct {
        const char* name;
        const char* unit;
        std::string text;
        bool read_error;
        // An @ marks the place of the path, which is known only once the file is written. The
        // photon index counts from 1 and names the second point of the offending pair: a repeat at
        // points 2 and 3 reports 3.
        std::string message;
    } cases[] = {
        {"repeated wavelength", "Angstrom", "1 1\n2 1\n2 1\n", false,
         "FATAL ERROR:  Photon energies in backlighter data file must be monotonically increasing or decreasing:  "
         "photon index =   3,    filepath:  @" + reader_tag},
        {"equal first energies", "eV", "5 1\n5 1\n", false,
         "FATAL ERROR:  Photon energies in backlighter data file must be monotonically increasing or decreasing:  "
         "photon index =   2,    filepath:  @" + reader_tag},
        {"comments only", "eV", "# one\n# two\n", true, ""},
        {"empty", "eV", "", true, ""},
        {"comment after the data", "eV", "# c\n100 1\n# late\n200 1\n", true, ""},
        {"one number", "eV", "100 1\n200\n", true, ""},
        {"not a number", "eV", "100 1\n200 lots\n", true, ""},
        {"unknown energy unit", "nm", "100 1\n", false,
         "FATAL ERROR:  Bad string for photon energy unit conversion.   "
         "[Exception thrown in -read_backlighter_data_file-]"},
        {"wavelength zero", "Angstrom", "0 1\n", false,
         "FATAL ERROR:  Bad value for photon energy in backlighter data file:  filepath:  @" + reader_tag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the error of the previous case would still be there, and a file
        // wrongly accepted could go unnoticed.
        engine_error_state = engine_error_record{};
        set_units(c.unit);
        const fs::path path = write("bad.dat", c.text);
        read(path);
        std::string expected = c.read_error ? read_error(path) : c.message;
        if (const auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, path.string());
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(), expected);
    }
    // The energy unit is still the Angstrom of the last case, which is valid, so the intensity
    // unit alone causes this error.
    engine_error_state = engine_error_record{};
    backlighter_settings().file_intensity_units = "W/cm^2/sr/eV";
    read(flat);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Bad string for intensity unit conversion.   "
              "[Exception thrown in -read_backlighter_data_file-]");
}

TEST_F(RadBcSpectrumFiles, OnePointIsKeptWithoutAnOrderTest)
{
    // With a single point there is no neighbour to compare it with, so neither a rising nor a
    // falling order can be demanded.
    const read_result r = read(write("one.dat", "# single line\n250.0 387.34299439065364\n"));
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.energies[0], 250.0);
}

TEST_F(RadBcSpectrumFiles, AMissingFileIsNamedCutToItsMessageLength)
{
    // The 150 letters make the path longer than 120 characters whatever the temporary directory is
    // called, so the cut in the message is always exercised.
    const std::string long_name = dir_.path().string() + "/" + std::string(150, 'a') + ".dat";
    read(long_name);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Cannot open backlighter data file:  filepath:  " + long_name.substr(0, 120) + reader_tag);
}

TEST_F(RadBcSpectrumFiles, TheMeshIsOfferedTheEarlierFilesEnergiesInFileOrder)
{
    const fs::path later = write("later.dat", "700 1\n800 1\n");
    // The two files differ in length and in energies, so the count of 3 already shows that the
    // file of the earlier step was used and that the two were not merged.
    set_time_steps({{0.0, flat, 1.0}, {1e-9, later, 1.0}});
    std::vector<double> energies(10000, 0.0);
    std::int32_t count = 0;
    get_file_backlighter_hv(0.5e-9, count, energies.data());
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::vector<double>(energies.begin(), energies.begin() + 3), (std::vector<double>{100.0, 200.0, 400.0}));

    // The table of time steps is still valid here, so the type alone causes the errors of both
    // functions.
    backlighter_settings().backlighter_spectral_type = 4;
    get_file_backlighter_hv(0.5e-9, count, energies.data());
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Backlighter type .ne. 5.   [Exception thrown in -get_file_backlighter_hv-]");
    engine_error_state = engine_error_record{};
    compute_file_backlighter_intens(0.0);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Backlighter type .ne. 5.   [Exception thrown in -compute_file_backlighter_intens-]");
    engine_error_state = engine_error_record{};
    // The type goes back to 5 so that the check on the number of times is reached.
    backlighter_settings().backlighter_spectral_type = 5;
    run_control_values().num_backlighter_model_times = 0;
    compute_file_backlighter_intens(0.0);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Number of backlighter model times < 1.   "
              "[Exception thrown in -compute_file_backlighter_intens-]");
}

}  // namespace
