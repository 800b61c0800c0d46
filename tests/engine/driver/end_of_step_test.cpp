/*
 * Runs finish_time_step on small hand-set results and compares the text of the run_0003 output
 * files, then checks the inputs that must fail the step. SetUp puts the shared engine modules in a
 * known state and opens the units of time index 3; the tests then fill the detector and photon
 * grid modules before calling finish_time_step. The units are closed before a file is read,
 * because file_text opens it afresh by name and could miss text still held in a buffer. Refusals
 * are read back from engine_error_state.
 */
#include "engine/driver/end_of_step.h"

#include "engine/runtime/output_files.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_photon_grid.h"
#include "tests/engine/driver/driver_test_support.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace didevod::test {
namespace {

// A file that cannot be opened gives an empty string, just as an empty file does, so a comparison
// with "" does not show that the file exists.
std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a file after its first `skip` lines.
std::vector<std::string> lines_after(const std::string& text, std::size_t skip)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    if (lines.size() <= skip)
        return {};
    return {lines.begin() + static_cast<std::ptrdiff_t>(skip), lines.end()};
}

class EndOfStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_driver_state();
        alloc_photon_energy_grid();
        spectral_settings().min_photon_energy = 1.0;
        spectral_settings().max_photon_energy = 5000.0;
        hydro_times_module().hydro_sim_time = 2.5e-9;
        run_state().distance_to_detector = 100.0;
        init_timers();
        open_output_files(3);
        ASSERT_FALSE(engine_error_state.error_flag);
    }
    void TearDown() override { fortran::close_all_units(); }

    // The engine arrays count from 1, so points[0] goes to element 1. The photon count and the
    // size of sintgf are set together here; photen was allocated in SetUp, so the points have to
    // fit in it.
    void set_spectrum(const std::vector<std::pair<double, double>>& points)
    {
        num_photon_energies = static_cast<std::int32_t>(points.size());
        allocate_r8_1d(detector_values().sintgf, "sintgf", "test", num_photon_energies, 0.0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto k = static_cast<std::int32_t>(i + 1);
            photon_grid_module().photen(k) = points[i].first;
            detector_values().sintgf(k) = points[i].second;
        }
    }

    void set_xrd_filters(const std::vector<std::pair<const char*, double>>& filters)
    {
        detector_values_type& detector = detector_values();
        detector.num_xrd_filter_files = static_cast<std::int32_t>(filters.size());
        ASSERT_TRUE(detector.xrd_frf_filename.allocate("xrd_frf_filename", filter_file_name_length,
                                                       detector.num_xrd_filter_files));
        allocate_r8_1d(detector.tf_xrd, "tf_xrd", "test", detector.num_xrd_filter_files, 0.0);
        for (std::size_t i = 0; i < filters.size(); ++i) {
            const auto k = static_cast<std::int32_t>(i + 1);
            detector.xrd_frf_filename.assign(k, filters[i].first);
            detector.tf_xrd(k) = filters[i].second;
        }
    }

    step_directory directory;
    RecordingCallbacks receiver;
};

TEST_F(EndOfStep, SpectrumKeepsThePointsOfTheSpectralGridAndAFloorOfIntensity)
{
    // 0.5 falls below the range and is dropped, while 1.0 sits on the limit and is kept with its
    // zero intensity raised to 1E-30. The upper limit has a small tolerance: 5000.04 is still
    // written and 5000.06 is not.
    set_spectrum({{0.5, 2.0}, {1.0, 0.0}, {2500.0, 3.25e-7}, {5000.04, 1.0}, {5000.06, 1.0}});
    finish_time_step();
    ASSERT_FALSE(engine_error_state.error_flag);
    close_output_units();
    // The file begins with no header of its own.
    EXPECT_EQ(lines_after(file_text("run_0003.sis"), 0),
              (std::vector<std::string>{" 1.00000E+00 1.00000E-30", " 2.50000E+03 3.25000E-07",
                                        " 5.00004E+03 1.00000E+00"}));
}

TEST_F(EndOfStep, SummaryFileHoldsTheTimeAndEveryXrdFilter)
{
    // The trailing blanks of the second name must not show between the quotes, and its zero flux
    // must still give a row.
    set_xrd_filters({{"filters/be_25um.dat", 1.5}, {"al.dat   ", 0.0}, {"x", 2.25e3}});
    finish_time_step();
    close_output_units();
    // After the three header lines of the file.
    EXPECT_EQ(lines_after(file_text("run_0003.sim"), 3),
              (std::vector<std::string>{
                  "# Simulation properties",
                  "time = 2.50000000E-09",
                  "# xrd filter results space-integrated",
                  "count_xrd = 3",
                  "xrd001 = (  1.5000E+00 'filters/be_25um.dat')",
                  "xrd002 = (  0.0000E+00 'al.dat')",
                  "xrd003 = (  2.2500E+03 'x')",
              }));
}

TEST_F(EndOfStep, MainOutputHoldsFluxDistanceAndFilterTables)
{
    detector_values().total_detector_flux = 4.5e12;
    set_xrd_filters({{"a.dat", 7.0}});
    finish_time_step();
    close_output_units();
    const std::string log = file_text("run_0003.log");
    for (const char* line : {
             "\nTOTAL FLUX AT DETECTOR (space- and time-integrated) =  4.5000E+12  erg/cm2/s\n",
             "\nDISTANCE TO DETECTOR                                =  1.0000E+02  cm\n",
             "\nXRD Fluxes For Each Filter Response Function (erg/cm2/s)\n"
             "(based on space- and hv-integrated flux and response function)\n\n"
             "   Resp.Fn.        Flux (erg/cm2/s)\n"
             "   --------        ----------------\n\n"
             "      1             7.0000E+00\n",
             "\nFFC Fluxes For Each Filter Response Function (erg/cm2/s)\n",
             "\n************ TIMING STATISTICS ****************\n",
         })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n---\n" << log;
    // The step goes on writing on the line-of-sight log.
    EXPECT_EQ(step_output().run_mode, 1);
    EXPECT_EQ(engine_input().run_header.run_mode, 1);
    EXPECT_TRUE(std::filesystem::exists("run_0003.ilo"));
}

TEST_F(EndOfStep, CountsBeyondTheirArraysAreRefused)
{
    set_spectrum({{1.0, 1.0}});
    // set_spectrum sized sintgf for one point. Raising the count afterwards makes a loop up to the
    // count run past the array, which is why the step has to refuse it before reading.
    num_photon_energies = 2;
    finish_time_step();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -finish_time_step-:  Bad value for <num_photon_energies>");
}

TEST_F(EndOfStep, AResultThatIsNotAFiniteNumberFailsTheStepNamingItBeforeItIsWritten)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Each case spoils one quantity, with NaN and both signs of infinity among them. The filter
    // and spectrum cases put the bad value second, so a check of the first element alone would
    // miss it.
    const struct {
        const char* quantity;
        std::function<void()> spoil;
    } cases[] = {
        {"The total flux at the detector", [&] { detector_values().total_detector_flux = infinity; }},
        {"The distance to the detector", [&] { run_state().distance_to_detector = nan; }},
        {"An XRD filter flux", [&] { set_xrd_filters({{"a.dat", 1.0}, {"b.dat", nan}}); }},
        {"The space-integrated spectrum", [&] { set_spectrum({{10.0, 1.0}, {20.0, -infinity}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        // The framework calls TearDown and SetUp once around the whole test, so the loop repeats
        // them itself: the units of the previous case must be closed before they are opened again,
        // and its error flag cleared.
        TearDown();
        SetUp();
        // A finite flux and zero counts leave nothing else to object to. They are set before
        // spoil, which may overwrite them.
        detector_values().total_detector_flux = 1.0;
        detector_values().num_xrd_filter_files = 0;
        num_photon_energies = 0;
        c.spoil();
        finish_time_step();
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("Exception thrown in -finish_time_step-:  ") + c.quantity + " is not a finite number.");
        close_output_units();
        // For the spectrum case this shows that the good first point, 10.0, was not written before
        // the bad second one was found.
        EXPECT_EQ(file_text("run_0003.sis"), "");
    }
}

}  // namespace
}  // namespace didevod::test
