// The per-photon-energy arrays of a step, the backlighter spectrum and the
// extra photon energies.

#include "engine/los/detector_spectra.h"
#include "engine/los/detector_values.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_photon_grid.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

// Energies are given in a 0-based vector and stored in the engine's 1-based array. Only the grid
// changes here, so a test that reads spectra on a new grid also calls
// allocate_photon_energy_arrays afterwards.
void use_photon_grid(const std::vector<double>& energies)
{
    alloc_photon_energy_grid();
    num_photon_energies = static_cast<std::int32_t>(energies.size());
    for (std::int32_t i = 1; i <= num_photon_energies; ++i)
        photon_grid_module().photen(i) = energies[static_cast<std::size_t>(i - 1)];
}

// Planck intensity in the internal unit, eV.
double planck(double e, double t)
{
    // expm1 keeps its precision when e is small against t. For e = 100 and t = 200 this is
    // 1.301e14 / (exp(0.5) - 1), about 2.005e14.
    return 1.301e8 * e * e * e / std::expm1(e / t);
}

// One row of the backlighter table, with time in seconds and the band limits and temperatures in
// eV. The tests fill it by position, so the field order matters.
struct model_time {
    double time;
    double line_lower;
    double line_upper;
    double line_temperature;
    double continuum_temperature;
};

// Replaces the whole backlighter table, so a test can switch models halfway. An empty list gives a
// count of 0 and the copying loop does not run.
void use_backlighter(std::int32_t type, const std::vector<model_time>& times)
{
    backlighter_settings_type& bl = backlighter_settings();
    bl.backlighter_spectral_type = type;
    const auto n = static_cast<std::int32_t>(times.size());
    // The number of model times is kept with the run controls, apart from the table itself, and
    // both have to agree.
    run_control_values().num_backlighter_model_times = n;
    allocate_r8_1d(bl.backlighter_model_time, "backlighter_model_time", "test", n, 0.0);
    allocate_r8_1d(bl.line_bl_min_phot_energy, "line_bl_min_phot_energy", "test", n, 0.0);
    allocate_r8_1d(bl.line_bl_max_phot_energy, "line_bl_max_phot_energy", "test", n, 0.0);
    allocate_r8_1d(bl.line_bl_brightness_temp, "line_bl_brightness_temp", "test", n, 0.0);
    allocate_r8_1d(bl.cont_bl_brightness_temp, "cont_bl_brightness_temp", "test", n, 0.0);
    for (std::int32_t k = 1; k <= n; ++k) {
        const model_time& m = times[static_cast<std::size_t>(k - 1)];
        bl.backlighter_model_time(k) = m.time;
        bl.line_bl_min_phot_energy(k) = m.line_lower;
        bl.line_bl_max_phot_energy(k) = m.line_upper;
        bl.line_bl_brightness_temp(k) = m.line_temperature;
        bl.cont_bl_brightness_temp(k) = m.continuum_temperature;
    }
}

// The engine state behind these tests is global, so each test starts from the same 3 energies, 4
// lines of sight and no filter files. Settings that SetUp does not cover have to be put back by
// the test that changes them.
class LosDetectorSpectrum : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        detector_settings().write_spectrum_each_los = 0;
        detector_settings().spect_1d_resolve_mode = 0;
        detector_values().num_los = 4;
        detector_values().num_xrd_filter_files = 0;
        detector_values().num_framing_camera_filter_files = 0;
        // The grid, num_los and the spectrum flag come before the allocation, which takes its
        // array extents from them.
        use_photon_grid({100.0, 300.0, 800.0});
        allocate_photon_energy_arrays();
    }
    // The fillers are registered globally, so they are taken out before another test can reach
    // them.
    void TearDown() override { register_backlighter_spectrum_sources(nullptr, nullptr); }

    // Returns a 0-based copy, so point 1 of the engine array is element 0 here.
    static std::vector<double> spectrum()
    {
        const auto& s = detector_spectra().spec_intens_back_boundary;
        return {s.begin(), s.end()};
    }
};

TEST_F(LosDetectorSpectrum, AContinuumBacklighterIsAPlanckSpectrum)
{
    use_backlighter(3, {{0.0, 0.0, 0.0, 0.0, 200.0}});
    double t = 0.0;
    set_backlighter_spectrum(t);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // Literal values keep this check independent of planck(). The second is 1.301e8 * 300^3 /
    // (exp(1.5) - 1), about 1.009e15.
    const std::vector<double> expected = {2.0054838013803744e14, 1.0089068636042576e15, 1.242789162663426e15};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(spectrum()[i], expected[i], 1e-12 * expected[i]);
}

TEST_F(LosDetectorSpectrum, TemperaturesFollowTheModelTimes)
{
    // 100 eV at 1 ns and 300 eV at 3 ns: 200 eV at 2 ns, the end values
    // outside.
    use_backlighter(3, {{1e-9, 0.0, 0.0, 0.0, 100.0}, {3e-9, 0.0, 0.0, 0.0, 300.0}});
    // The temperature rises by 100 eV per ns, so extrapolation would give 0 eV at time 0 and 500
    // eV at 5 ns. The expected 100 and 300 eV show that the end values are held.
    for (const auto& [time, temperature] : std::vector<std::pair<double, double>>{
             {2e-9, 200.0}, {0.0, 100.0}, {5e-9, 300.0}}) {
        SCOPED_TRACE(time);
        double t = time;
        set_backlighter_spectrum(t);
        ASSERT_FALSE(engine_error_state.error_flag);
        EXPECT_NEAR(spectrum()[0], planck(100.0, temperature), 1e-12 * planck(100.0, temperature));
    }
}

TEST_F(LosDetectorSpectrum, ALineAddsItsPlanckSpectrumInsideItsBand)
{
    // Both band limits, 250 and 400 eV, are grid points, so the test settles that the band
    // includes its ends. The arrays must grow from 3 to 6 points before the spectrum is set.
    use_photon_grid({100.0, 250.0, 300.0, 400.0, 500.0, 800.0});
    allocate_photon_energy_arrays();
    use_backlighter(4, {{0.0, 250.0, 400.0, 1000.0, 200.0}});
    double t = 0.0;
    set_backlighter_spectrum(t);
    ASSERT_FALSE(engine_error_state.error_flag);
    const std::vector<double> energies = {100.0, 250.0, 300.0, 400.0, 500.0, 800.0};
    for (std::size_t i = 0; i < energies.size(); ++i) {
        const double e = energies[i];
        // At 300 eV the continuum gives about 1.01e15 and the line about 1.004e16, so the sum is
        // near 1.105e16. At 500 eV only the continuum is left.
        const double expected = planck(e, 200.0) + (e >= 250.0 && e <= 400.0 ? planck(e, 1000.0) : 0.0);
        EXPECT_NEAR(spectrum()[i], expected, 1e-12 * expected) << e << " eV";
    }

    // A line alone at a temperature of 0 adds nothing and is no error.
    use_backlighter(2, {{0.0, 250.0, 400.0, 0.0, 200.0}});
    set_backlighter_spectrum(t);
    EXPECT_FALSE(engine_error_state.error_flag);
    // The exact zeros also show that the 200 eV continuum temperature in the table is ignored for
    // type 2, and that the previous spectrum was cleared.
    EXPECT_EQ(spectrum(), std::vector<double>(6, 0.0));
}

TEST_F(LosDetectorSpectrum, WithoutABacklighterTheSpectrumIsLeftAlone)
{
    // The 7 is a marker: a call that cleared the spectrum for type 1 would leave zeros. The empty
    // table is accepted here, while types 2 and 5 refuse it.
    detector_spectra().spec_intens_back_boundary.fill(7.0);
    use_backlighter(1, {});
    double t = 0.0;
    set_backlighter_spectrum(t);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(spectrum(), std::vector<double>(3, 7.0));
}

TEST_F(LosDetectorSpectrum, UnusableBacklighterModelsAreRefused)
{
    struct refused_case {
        std::int32_t type;
        std::vector<model_time> times;
        const char* message;
    };
    // A temperature of exactly 0 is refused as well as a negative one, and a valid line at 500 eV
    // does not make up for a bad continuum. Type 5 fails on its missing model times, not on its
    // missing source.
    const std::vector<refused_case> cases = {
        {3, {{0.0, 0.0, 0.0, 0.0, 0.0}},
         "FATAL ERROR:  Continuum backlighter temperature .le. 0.   [Exception thrown in -set_backlighter_spectrum-]"},
        {4, {{0.0, 100.0, 900.0, 500.0, -5.0}},
         "FATAL ERROR:  Continuum backlighter temperature .le. 0.   [Exception thrown in -set_backlighter_spectrum-]"},
        {2, {}, "FATAL ERROR:  Number of backlighter model times < 1.   [Exception thrown in -set_backlighter_spectrum-]"},
        {5, {}, "FATAL ERROR:  Number of backlighter model times < 1.   [Exception thrown in -set_backlighter_spectrum-]"},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.type);
        // The error record is cleared for each case, so a flag left by the previous one cannot
        // pass for a new refusal.
        engine_error_state = engine_error_record{};
        use_backlighter(c.type, c.times);
        double t = 0.0;
        set_backlighter_spectrum(t);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
    }
}

// The radiation sources fill types 5 and 6 at the step's time, on a
// spectrum cleared first.
std::vector<std::pair<char, double>> filler_calls;

// Adds to point 1 instead of assigning, so leftovers show: on an uncleared 7 the result would be
// 8.
void record_table(const double& time)
{
    filler_calls.emplace_back('6', time);
    detector_spectra().spec_intens_back_boundary(1) += 1.0;
}

// Marks point 2, so the result tells which of the two fillers ran.
void record_files(const double& time)
{
    filler_calls.emplace_back('5', time);
    detector_spectra().spec_intens_back_boundary(2) += 1.0;
}

TEST_F(LosDetectorSpectrum, FileAndBoundaryTableBacklightersComeFromTheRadiationSources)
{
    // The boundary-table filler is the first argument and the file filler the second.
    register_backlighter_spectrum_sources(&record_table, &record_files);
    filler_calls.clear();
    detector_spectra().spec_intens_back_boundary.fill(7.0);
    use_backlighter(6, {});  // the table needs no model times
    double t = 2.5e-9;
    set_backlighter_spectrum(t);
    EXPECT_EQ(spectrum(), (std::vector<double>{1.0, 0.0, 0.0}));
    // A single model time with zero temperatures is enough for type 5, since its temperatures are
    // not checked.
    use_backlighter(5, {{0.0, 0.0, 0.0, 0.0, 0.0}});
    set_backlighter_spectrum(t);
    // The 1 that the table filler left at point 1 is gone, so the clearing happens on every switch
    // of source.
    EXPECT_EQ(spectrum(), (std::vector<double>{0.0, 1.0, 0.0}));
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(filler_calls, (std::vector<std::pair<char, double>>{{'6', 2.5e-9}, {'5', 2.5e-9}}));

    // Type 5 is still selected, so the same call now meets a missing filler and has to raise an
    // error.
    register_backlighter_spectrum_sources(nullptr, nullptr);
    set_backlighter_spectrum(t);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -compute_file_backlighter_intens-:  not connected");
}

TEST_F(LosDetectorSpectrum, ExtraPhotonEnergiesFindTheirGridPoints)
{
    use_photon_grid({10, 20, 50, 100, 150, 200, 300, 500});
    spectral_settings_type& s = spectral_settings();
    s.num_extra_photon_energies = 3;
    s.extra_photon_energy[0] = 300.0;
    // The relative difference is 0.0002 / 300, about 6.7e-7, so this still matches point 7 instead
    // of moving on to 500 eV.
    s.extra_photon_energy[1] = 300.0002;  // within one part in 10^6
    s.extra_photon_energy[2] = 2000.0;    // above the grid: its last point
    std::string log;
    fortran::capture_standard_output(&log);
    find_extra_photon_energy_indices();
    // Capture ends before the checks, as the log string is local to this test.
    fortran::capture_standard_output(nullptr);
    ASSERT_FALSE(engine_error_state.error_flag);
    const auto& index = detector_spectra().extra_photon_energy_index;
    // Indices are 1-based: 300 eV is the 7th of the 8 points. Only the three entries in use are
    // compared.
    EXPECT_EQ(std::vector<std::int32_t>(index.begin(), index.begin() + 3), (std::vector<std::int32_t>{7, 7, 8}));
    EXPECT_EQ(log,
              "\n\nPhoton Energies FOR OPTICAL DEPTH IMAGING\n\n\n"
              " i_hv,iphot,extra_photon_energy,photen =     1     7 3.00000E+02 3.00000E+02\n"
              " i_hv,iphot,extra_photon_energy,photen =     2     7 3.00000E+02 3.00000E+02\n"
              " i_hv,iphot,extra_photon_energy,photen =     3     8 2.00000E+03 5.00000E+02\n");

    s.num_extra_photon_energies = 17;
    find_extra_photon_energy_indices();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Bad value for <num_extra_photon_energies>"
              "[Exception thrown in -find_extra_photon_energy_indices-]");
    // SetUp does not reset this count, so the refused 17 would otherwise reach later tests.
    s.num_extra_photon_energies = 0;
}

TEST_F(LosDetectorSpectrum, PerPixelSpectraExistOnlyWhenWritten)
{
    EXPECT_EQ(detector_spectra().sintgf_for_plasma.size(), 0);
    EXPECT_EQ(detector_spectra().sintgf_for_bl.size(), 0);
    EXPECT_EQ(detector_values().sintgf.size(), 3);

    // The flag takes effect only at the next allocation, hence the second call.
    detector_settings().write_spectrum_each_los = 1;
    allocate_photon_energy_arrays();
    for (const auto* array : {&detector_spectra().sintgf_for_plasma, &detector_spectra().sintgf_for_bl}) {
        EXPECT_EQ(array->extent(1), 3);
        EXPECT_EQ(array->extent(2), 4);
        // 3 energies times 4 lines of sight make 12 values, all starting at zero.
        EXPECT_EQ(std::vector<double>(array->begin(), array->end()), std::vector<double>(12, 0.0));
    }
}

TEST_F(LosDetectorSpectrum, SpaceResolvedSpectraFollowTheDetectorShape)
{
    detector_settings().num_image_x_pts = 5;
    detector_settings().num_image_y_pts = 3;
    // Each row is shape, mode and the two expected extents. The 9 by 9 row shows that shape 1 does
    // not take its extents from the 5 by 3 image.
    for (const auto& [shape, mode, x, y] : std::vector<std::array<std::int32_t, 4>>{
             {0, 0, 0, 0}, {0, 1, 5, 3}, {1, 2, 9, 9}}) {
        detector_values().detector_shape = shape;
        detector_settings().spect_1d_resolve_mode = mode;
        allocate_photon_energy_arrays();
        EXPECT_EQ(detector_spectra().spect_1d_resolved_horiz.extent(2), x);
        EXPECT_EQ(detector_spectra().spect_1d_resolved_vert.extent(2), y);
    }
    // The shape is not part of SetUp, unlike the resolve mode, so it is restored here.
    detector_values().detector_shape = 0;
}

// A memory budget of the whole process (its suite name ends in "Budget"),
// which the thread-sanitizer step leaves out.
using LosDetectorSpectrumBudget = LosDetectorSpectrum;

TEST_F(LosDetectorSpectrumBudget, ALargeImageWithoutPerPixelSpectraStaysSmall)
{
    std::vector<double> energies(10000);
    for (std::size_t i = 0; i < energies.size(); ++i) energies[i] = 1.0 + static_cast<double>(i);
    use_photon_grid(energies);
    // One per-pixel array of 10000 energies by 100000 lines of sight would take 8e9 bytes, far
    // beyond the limit checked below.
    detector_values().num_los = 100000;
    allocate_photon_energy_arrays();
    ASSERT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(detector_spectra().sintgf_for_plasma.size(), 0);
    EXPECT_EQ(detector_spectra().sintgf_for_bl.size(), 0);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so the limit is 1 GiB. It is the peak since the process
    // started, so tests run earlier in the same process count too.
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024L) << "peak resident kilobytes";
    detector_values().num_los = 4;
}

}  // namespace
}  // namespace didevod::test
