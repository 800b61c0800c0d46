// The bin integrals of the heating and cooling rates and the rate file.

#include "engine/kinetics/heatcool_integrals.h"
#include "engine/kinetics/heatcool_rates_file.h"

#include "engine/runtime/output_files.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_plasma.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the bin integrals against closed forms and the rate file against its exact text. The
// integral tests are pure calls, made through this wrapper for the log-linear rule. The file tests
// run in a temporary working directory, because the file name is relative, and take the run name
// and the material and atom counts from global modules filled in SetUp. They write through one
// helper with fixed photon-energy limits, then inspect the file or the engine's error record.
double loglin(double e_lo, double e_hi, double e1, double e2, double f1, double f2)
{
    // Starts at a value no case expects, so an integral that leaves its result unset cannot pass
    // for one that returns 0.
    double result = -1.0;
    integrate_loglin_overlap(e_lo, e_hi, e1, e2, f1, f2, result);
    return result;
}

// An exponential is a straight line in the logarithm, so the rule should reproduce its integral to
// rounding. For the first case that is 2 / -0.01 * (exp(-3) - exp(-1)), about 63.6.
TEST(KineticsHeatcoolIntegrals, ExactForExponentialsIncludingACutBin)
{
    struct Case {
        double c, beta;
        double e_lo, e_hi;  // window
        double e1, e2;      // bin
    };
    const Case cases[] = {
        {2.0, -0.01, 0.0, 1e9, 100.0, 300.0},    // whole bin
        {2.0, -0.01, 150.0, 250.0, 100.0, 300.0},  // window inside the bin
        {5e-3, 0.02, 0.0, 220.0, 100.0, 300.0},  // window cuts the bin's top
        {1e10, -0.5, 120.0, 1e9, 100.0, 130.0},  // window cuts the bin's foot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beta << " [" << c.e_lo << ", " << c.e_hi << "]");
        // The overlap of window and bin; in the second case it runs from 150 to 250.
        const double a = std::max(c.e_lo, c.e1), b = std::min(c.e_hi, c.e2);
        const double exact = c.c / c.beta * (std::exp(c.beta * b) - std::exp(c.beta * a));
        // The values belong to the bin's edges, not the overlap's, so a cut bin also tests the
        // interpolation to the cut.
        const double f1 = c.c * std::exp(c.beta * c.e1), f2 = c.c * std::exp(c.beta * c.e2);
        EXPECT_NEAR(loglin(c.e_lo, c.e_hi, c.e1, c.e2, f1, f2), exact, 1e-10 * std::abs(exact));
    }
}

TEST(KineticsHeatcoolIntegrals, FlatTinyEmptyAndSteepBins)
{
    struct Case {
        const char* name;
        double e_lo, e_hi, e1, e2, f1, f2;
        double expected;
    };
    // The first case tells the shortcut from an average: the overlap is 5 wide and f2 is 1, giving
    // 5.0 and not slightly more. In the last case ln(1e90) is about 207, beyond the limit of 199.
    const Case cases[] = {
        {"values within 1e-4: f2 times the overlap", 0.0, 15.0, 10.0, 20.0, 1.00005, 1.0, 5.0},
        {"a value below 1e-100 adds nothing", 0.0, 1e9, 10.0, 20.0, 9e-101, 1.0, 0.0},
        {"empty bin", 0.0, 1e9, 20.0, 20.0, 1.0, 2.0, 0.0},
        {"bin outside the window", 30.0, 40.0, 10.0, 20.0, 1.0, 2.0, 0.0},
        {"exponent above 199: the linear rule", 0.0, 1e9, 0.0, 1.0, 1.0, 1e90, 0.5 * (1.0 + 1e90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(loglin(c.e_lo, c.e_hi, c.e1, c.e2, c.f1, c.f2), c.expected);
    }
    double linear = -1.0;
    integrate_linear_overlap(12.0, 1e9, 10.0, 20.0, 1.0, 3.0, linear);
    // The overlap from 12 to 20 is 8 wide, and 2.0 is the mean of the two edge values. The values
    // are not interpolated to the cut at 12, which would give 17.6.
    EXPECT_DOUBLE_EQ(linear, 8.0 * 2.0);
}

class KineticsHeatcoolFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_error_state = engine_error_record{};
        previous_ = fs::current_path();
        // The writer's path starts with "./", so the working directory decides where the file
        // lands.
        fs::current_path(dir_.path());
        step_output().run_name = "shot12";
        plasma_module().num_materials = 1;
        atomic_module().num_atomic_species = 1;
    }
    void TearDown() override
    {
        // Leaves the temporary directory before dir_ is destroyed, which happens only after
        // TearDown.
        fs::current_path(previous_);
        engine_error_state = engine_error_record{};
    }
    bool write(std::int32_t index, const std::vector<heatcool_zone_rates>& zones)
    {
        return write_heatcool_rates_file(index, 100.0, 5000.0, zones);
    }

    didevod::test::TempDir dir_;
    fs::path previous_;
};

// The index is padded with zeros to four digits but never cut: 7 becomes 0007, while 12345 keeps
// all five.
TEST_F(KineticsHeatcoolFile, NamesCarryAtLeastFourDigitsOfTheTimeIndex)
{
    EXPECT_EQ(heatcool_rates_file_name(7), "./shot12_0007.hcr");
    EXPECT_EQ(heatcool_rates_file_name(12345), "./shot12_12345.hcr");
}

TEST_F(KineticsHeatcoolFile, HeaderAndZoneLinesHaveTheirLayout)
{
    // The zones cover an ordinary case, a zero rate beside a tiny one, and a zero density.
    ASSERT_TRUE(write(7, {{1.0, 1e3, 2.5e3}, {2.0, 0.0, 4.0e-20}, {0.0, 5.0, 6.0}}));
    const std::vector<std::string> lines = didevod::test::SplitLines(didevod::test::ReadFileText("shot12_0007.hcr"));
    const std::vector<std::string> header = {
        "# File format type:   1",
        "#",
        "# Radiative Heating-Cooling Rate file.",
        "# RUN NAME: shot12",
        "#",
        "# Minimum Photon Energy Considered (eV): 1.00000E+02",
        "# Maximum Photon Energy Considered (eV): 5.00000E+03",
        "# Number of Materials:    1",
        "# Number of DCA Atoms:    1",
        "# Number of Zones:        3",
        "#",
        "#  Zone        Mass         Radiative      Radiative     Radiative      Radiative",
        "#  Index      Density      Heating Rate  Cooling Rate   Heating Rate   Cooling Rate",
        "#             (g/cm3)       (eV/cm3/s)    (eV/cm3/s)   (Joules/g/s)   (Joules/g/s)",
        "# ---------------------------------------------------------------------------------",
        "#",
    };
    // Sixteen header lines and three zones; this has to stop the test, since the lines are indexed
    // below.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 16), header);
    // The last two columns are the rates times 1.60218E-19 J/eV, divided by the density: 1e3 gives
    // 1.60218E-016 at density 1.
    EXPECT_EQ(lines[16], "       1   1.00000E+000   1.00000E+003   2.50000E+003   1.60218E-016   4.00545E-016");
    // Eight characters for the index and five columns of fifteen.
    EXPECT_EQ(lines[16].size(), 83u);
    // Density 2 halves the result: 4e-20 * 1.60218e-19 / 2 = 3.20436e-39, printed with a
    // three-digit exponent.
    EXPECT_EQ(lines[17], "       2   2.00000E+000   0.00000E+000   4.00000E-020   0.00000E+000   3.20436E-039");
    // A zone without mass has no rate per unit mass.
    EXPECT_EQ(lines[18], "       3   0.00000E+000   5.00000E+000   6.00000E+000   0.00000E+000   0.00000E+000");
}

TEST_F(KineticsHeatcoolFile, FailedWritesAndUnopenableFilesAreErrors)
{
    struct Case {
        const char* name;
        void (*arrange)();
        std::string message;
    };
    // The two obstacles fail at different steps: /dev/full opens but refuses the data, whereas a
    // directory cannot be opened for writing at all. Each has its own message.
    const Case cases[] = {
        {"a device that is full", [] { fs::create_symlink("/dev/full", "shot12_0007.hcr"); },
         "Exception thrown in -calc_heatcool_rates-:  Problem writing radiative heating-cooling rates output file."},
        {"a directory of that name", [] { fs::create_directory("shot12_0007.hcr"); },
         "Exception thrown in -calc_heatcool_rates-:  Problem opening radiative heating-cooling rates output file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
        engine_error_state = engine_error_record{};
        c.arrange();
        // Taken before the write and without following links, so it is false for the link to
        // /dev/full. Afterwards the link must be gone, but the directory must still stand.
        const bool directory = fs::is_directory(fs::symlink_status("shot12_0007.hcr"));
        EXPECT_FALSE(write(7, {{1.0, 1e3, 2.5e3}}));
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message);
        EXPECT_EQ(fs::exists(fs::symlink_status("shot12_0007.hcr")), directory);  // a partial file is removed
        // Frees the name for the next case, which creates its own entry there.
        fs::remove_all("shot12_0007.hcr");
    }
}

}  // namespace
