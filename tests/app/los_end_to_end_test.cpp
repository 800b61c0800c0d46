// Batch runs of the bundled example workspaces: every time step writes its
// spectrum, detector image and iso-surfaces, and they obey the physics of
// the examples (Kirchhoff's law, saturation, the detector's geometry).

#include "examples/tools/example_workspace_parts.h"
#include "tests/app/los_end_to_end_support.h"
#include "workspace/workspace_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace didevod::test {
namespace {

// Runs batch programs on the bundled and on generated workspaces, then reads the result files back
// and checks them against formulas, fixed text columns or each other. The example tests share one
// set of runs, made once for the suite, and only read its files. The thread test compares runs on
// 2, 4 and 8 threads with a run on one thread, leaving out dates and timings. The grey-cell tests
// make a table, a workspace and a run for each opacity, and compare the spectrum with the closed
// formula for a uniform cell.
class LosEndToEndExamples : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        examples = new TempDir;
        out = new TempDir;
        home = new TempDir;
        const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
        fs::copy(source / "atomic_data", examples->path() / "atomic_data", fs::copy_options::recursive);
        fs::copy(source / "data", examples->path() / "data", fs::copy_options::recursive);
        // The workspaces are copied beside atomic_data and data, which keeps the layout of the
        // examples directory.
        for (const char* name : {"single_cell_lte", "single_cell_cr", "exodus_1d", "exodus_rz"}) {
            fs::copy_file(source / (std::string(name) + ".spw"), examples->path() / (std::string(name) + ".spw"));
            // The run takes the example's name, which is how step() finds its files in the shared
            // output directory. The exit status is only stored here, so a failed example fails the
            // tests that ask for it.
            outcomes.emplace_back(name, run_batch(examples->path() / (std::string(name) + ".spw"), name, out->path(),
                                                  home->path()));
        }
    }

    static void TearDownTestSuite()
    {
        delete examples;
        delete out;
        delete home;
        // Under --gtest_repeat the suite is set up again in the same process; outcomes left here
        // would come first in the list, and outcome() would return those of the earlier round.
        outcomes.clear();
    }

    // An unknown name gives a default outcome whose status is -1, so the caller's check for status
    // 0 fails. The reference holds until the suite is torn down.
    static const batch_outcome& outcome(const std::string& name)
    {
        for (const auto& [example, result] : outcomes)
            if (example == name)
                return result;
        static const batch_outcome none;
        return none;
    }

    static step_files step(const std::string& name, int index) { return step_of(out->path(), name, index); }

    static inline TempDir* examples = nullptr;
    static inline TempDir* out = nullptr;
    static inline TempDir* home = nullptr;
    static inline std::vector<std::pair<std::string, batch_outcome>> outcomes;
};

struct example_step {
    const char* name;
    int index;
    double min_energy;
    double max_energy;
    // Records expected in each image file, one per detector pixel: 9 for the slab's 3 by 3 grid.
    std::size_t lines_of_sight;
};

const example_step example_steps[] = {
    {"single_cell_lte", 1, 100, 800, 1},
    {"single_cell_cr", 1, 1400, 2500, 1},
    {"exodus_1d", 1, 100, 800, 9},
    {"exodus_1d", 2, 100, 800, 9},
    {"exodus_rz", 1, 1400, 2500, 4},
};

TEST_F(LosEndToEndExamples, EveryExampleWritesItsSpectrumImageAndIsoSurfaces)
{
    for (const example_step& e : example_steps) {
        SCOPED_TRACE(testing::Message() << e.name << " t" << e.index);
        ASSERT_EQ(outcome(e.name).status, 0) << outcome(e.name).out;
        const step_files files = step(e.name, e.index);
        const auto spectrum = read_spectrum(files);
        // Fatal, because front() and back() below need a spectrum that is not empty.
        ASSERT_GT(spectrum.size(), 10u);
        // The limits are widened by about one part in 100000: a range of 100 to 800 eV admits
        // 99.999 to 800.008 eV.
        EXPECT_GE(spectrum.front().first, 0.9999899864196777 * e.min_energy);
        EXPECT_LE(spectrum.back().first, 1.0000100135803223 * e.max_energy);
        // Pairs compare by energy first and by value second, so this checks that the energies do
        // not decrease.
        EXPECT_TRUE(std::is_sorted(spectrum.begin(), spectrum.end()));
        for (const std::string& line : SplitLines(files.text(".sis"))) {
            // Two columns of 12 characters each, with the decimal point at index 2 of its column,
            // hence at 2 and 14 in the line.
            ASSERT_EQ(line.size(), 24u) << line;
            EXPECT_EQ(line[2], '.') << line;
            EXPECT_EQ(line[14], '.') << line;
        }
        const double flux = total_flux(files);
        // total_flux() gives NaN when the log lacks its label, and a comparison with NaN fails
        // here too.
        EXPECT_NEAR(flux, trapezoid(spectrum), 1e-3 * flux);
        for (const char* extension : {".dti", ".ods"}) {
            const std::vector<std::string> lines = SplitLines(files.text(extension));
            // Header lines up to index 6 are read next, so a shorter file has to stop the test.
            ASSERT_GE(lines.size(), 8u);
            EXPECT_TRUE(lines[2].starts_with("#  DIDEVOD Image Plane Output File.  RUN NAME:  ")) << lines[2];
            EXPECT_TRUE(lines[4].starts_with("#  Date and Time of Calculation:")) << lines[4];
            EXPECT_TRUE(lines[6].starts_with("#  Image Plane Grid Parameters:")) << lines[6];
            const std::vector<std::string> records = image_records(files, extension);
            ASSERT_EQ(records.size(), e.lines_of_sight);
            // The line-of-sight number is 8 characters wide, at offset 35 in .dti and 118 in .ods,
            // and counts from 1. The std::string makes the comparison one of text rather than of
            // pointers.
            for (std::size_t l = 0; l < records.size(); ++l)
                EXPECT_EQ(std::stoi(records[l].substr(extension == std::string(".dti") ? 35 : 118, 8)),
                          static_cast<int>(l + 1));
        }
    }
}

TEST_F(LosEndToEndExamples, TheLteCellObeysKirchhoffAndSaturatesInCarbonLymanAlpha)
{
    ASSERT_EQ(outcome("single_cell_lte").status, 0);
    const step_files files = step("single_cell_lte", 1);
    const auto spectrum = read_spectrum(files);
    double best_ratio = 0.0;
    for (const auto& [e, value] : spectrum) {
        // A uniform cell in LTE with nothing behind it cannot outshine the Planck intensity at its
        // own temperature, here 100 eV; the factor below leaves room for rounding.
        const double bound = planck_output(e, 100.0);
        EXPECT_LE(value, bound * (1 + 1e-6)) << e;
        // Only points within 1 eV of the line count; with none there the ratio stays 0 and the
        // check after the loop fails.
        if (std::abs(e - 367.354) <= 1.0)
            best_ratio = std::max(best_ratio, value / bound);
    }
    EXPECT_GE(best_ratio, 0.99) << "the optically thick line reaches the Planck intensity";

    const std::vector<std::string> dti = image_records(files, ".dti");
    ASSERT_EQ(dti.size(), 1u);
    // The .dti columns used in these tests: two positions of 12 characters, the pixel value in 11
    // from offset 24, the line number in 8 from 35, and the areal density in 11 from 43.
    EXPECT_EQ(dti[0].substr(0, 24), "  0.0000E+00  0.0000E+00");
    EXPECT_EQ(dti[0].substr(35, 19), "       1  1.000E-04");
    const double pixel = std::stod(dti[0].substr(24, 11));
    EXPECT_NEAR(pixel, trapezoid(spectrum), 1e-3 * pixel);

    const std::vector<std::string> ods = image_records(files, ".ods");
    ASSERT_EQ(ods.size(), 1u);
    const std::vector<double> v = numbers_of(ods[0]);
    ASSERT_GE(v.size(), 9u);
    // The detector of a uniform cell is stored at x = -1e-4 cm (single
    // precision); the ray runs from it to the viewing point.
    EXPECT_EQ(std::vector<double>(v.begin() + 2, v.begin() + 8),
              (std::vector<double>{-9.9999997e-05, 0, 0, -1, 0, 0}));
}

TEST_F(LosEndToEndExamples, TheSlabLooksTheSameFromEveryPixel)
{
    ASSERT_EQ(outcome("exodus_1d").status, 0);
    // Highest zone temperature in eV at each time step; the second data set is twice as hot as the
    // first.
    const double hottest[] = {300.0, 600.0};
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        const step_files files = step("exodus_1d", index);
        const std::vector<std::string> dti = image_records(files, ".dti");
        ASSERT_EQ(dti.size(), 9u);
        // In the order of the records: the first coordinate falls from 2e-3 and changes slowest,
        // the second rises and changes fastest.
        const std::vector<std::pair<double, double>> positions = {
            {2e-3, -2e-3}, {2e-3, 0}, {2e-3, 2e-3}, {0, -2e-3}, {0, 0}, {0, 2e-3}, {-2e-3, -2e-3}, {-2e-3, 0}, {-2e-3, 2e-3}};
        for (std::size_t l = 0; l < dti.size(); ++l) {
            // Compared as text, so the pixels agree to the last printed digit. The position and
            // the line number, which differ between records, lie outside both ranges.
            EXPECT_EQ(dti[l].substr(24, 11), dti[0].substr(24, 11));
            EXPECT_EQ(dti[l].substr(43), dti[0].substr(43));
            const std::vector<double> v = numbers_of(dti[l]);
            EXPECT_NEAR(v[0], positions[l].first, 1e-12);
            EXPECT_NEAR(v[1], positions[l].second, 1e-12);
        }
        // Density times thickness: 0.01 g/cm3 over 0.005 cm gives 5e-5 g/cm2.
        EXPECT_EQ(dti[0].substr(43, 11), "  5.000E-05");
        const auto spectrum = read_spectrum(files);
        const double pixel = std::stod(dti[0].substr(24, 11));
        // With all pixels alike, the spectrum is one pixel's times 1.6e-5, the area in cm2 of the
        // 4e-3 by 4e-3 square that the positions span.
        EXPECT_NEAR(trapezoid(spectrum), 1.6e-5 * pixel, 1e-3 * 1.6e-5 * pixel);
        for (const auto& [e, value] : spectrum)
            EXPECT_LE(value, 1.6e-5 * planck_output(e, hottest[index - 1]) * (1 + 1e-6)) << e;

        const double tau = std::stod(dti[0].substr(65, 11));
        const std::vector<std::string> ods = image_records(files, ".ods");
        ASSERT_EQ(ods.size(), 9u);
        for (std::size_t l = 0; l < ods.size(); ++l) {
            const std::vector<double> v = numbers_of(ods[l]);
            ASSERT_EQ(v.size(), 10u);
            const double u = positions[l].first, w = positions[l].second;
            // The ray runs from x = 1 to x = -1 at fixed y and z; y is the first detector
            // coordinate with its sign turned, so the pixel at (2e-3, -2e-3) has y = -2e-3 and z =
            // -2e-3.
            const std::vector<double> ends{1, -u, w, -1, -u, w};
            for (std::size_t k = 0; k < 6; ++k)
                EXPECT_NEAR(v[2 + k], ends[k], 1e-12);
            // The last number is a fraction f of the ray, at x = 1 - 2f: 0.4975 is x = 0.005 and
            // 0.5 is x = 0, the two faces of the slab. A ray whose whole optical depth stays below
            // 1 has -1 instead.
            if (tau < 1.0) {
                EXPECT_EQ(v[9], -1.0);
            } else {
                EXPECT_GE(v[9], 0.4975);
                EXPECT_LE(v[9], 0.5);
            }
        }
    }
}

TEST_F(LosEndToEndExamples, TheCylinderIsCrossedAlongItsChords)
{
    ASSERT_EQ(outcome("exodus_rz").status, 0);
    const std::vector<std::string> dti = image_records(step("exodus_rz", 1), ".dti");
    ASSERT_EQ(dti.size(), 4u);
    // Density 0.01 g/cm3 times the chord 2 sqrt(R^2 - b^2). With R = 3e-3 cm, b = 1.5e-3 gives
    // 5.196e-3 cm and b = 5e-4 gives 5.916e-3 cm, the same on both sides of the axis.
    const char* areal[] = {"  5.196E-05", "  5.916E-05", "  5.916E-05", "  5.196E-05"};
    for (std::size_t l = 0; l < 4; ++l)
        EXPECT_EQ(dti[l].substr(43, 11), areal[l]) << l;
}

}  // namespace
}  // namespace didevod::test

namespace didevod::test {
namespace {

// The lines of a result file without the date of the calculation, which
// two runs never share.
std::vector<std::string> without_date(const std::string& text)
{
    std::vector<std::string> lines = SplitLines(text);
    std::erase_if(lines,
                  [](const std::string& line) { return line.find("Date and Time of Calculation") != std::string::npos; });
    return lines;
}

// The lines of a .log above its timing report, without the date banner.
std::vector<std::string> above_timing_report(const std::string& log)
{
    // Without the banner, find() gives npos and the whole log is kept.
    return without_date(log.substr(0, log.find("************ TIMING STATISTICS")));
}

// The workspace `from` with some of its lines replaced: (line start, new line).
void write_variant(const fs::path& from, const fs::path& to,
                   const std::vector<std::pair<std::string, std::string>>& replaced)
{
    std::string text;
    for (std::string line : SplitLines(ReadFileText(from))) {
        // Matches only at the start of a line. A start that fits no line changes nothing and is
        // not reported, so the text given has to agree with the workspace file, spaces included.
        for (const auto& [start, with] : replaced)
            if (line.rfind(start, 0) == 0) line = with;
        text += line + "\n";
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // run reads it.
    std::ofstream(to) << text;
}

// Every loop is split among the threads (threaded_batch), however small.
TEST(LosEndToEndThreads, EveryThreadCountWritesWhatOneWrites)
{
    TempDir examples, home;
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    fs::copy(source / "atomic_data", examples.path() / "atomic_data", fs::copy_options::recursive);
    fs::copy(source / "data", examples.path() / "data", fs::copy_options::recursive);
    for (const char* name : {"exodus_1d", "exodus_rz", "exodus_1d_nonlocal"})
        fs::copy_file(source / (std::string(name) + ".spw"), examples.path() / (std::string(name) + ".spw"));
    // The cylinder with collisional-radiative populations whose photo-rates
    // come from short characteristics.
    write_variant(source / "exodus_rz.spw", examples.path() / "exodus_rz_scrt.spw",
                  {{"   Population model ", "   Population model          = 1"},
                   {"   Photon processes model ", "   Photon processes model    = 2"}});
    struct example {
        const char* name;
        std::vector<int> steps;
        const char* zone_computations;  // 5 zones a step of the slab, 3 of the cylinder
    };
    for (const example& e : {example{"exodus_1d", {1, 2}, "10"}, example{"exodus_rz", {1}, "3"},
                             example{"exodus_1d_nonlocal", {1}, "5"}, example{"exodus_rz_scrt", {1}, "3"}}) {
        SCOPED_TRACE(e.name);
        const fs::path workspace = examples.path() / (std::string(e.name) + ".spw");
        TempDir serial_out;
        // The reference run. The others use the same run name and home, so their file names match
        // and only the output directory differs.
        const batch_outcome serial =
            run_batch(QStringLiteral(DIDEVOD_THREADED_BATCH), {"1"}, workspace, "r", serial_out.path(), home.path());
        ASSERT_EQ(serial.status, 0) << serial.out << serial.err;
        // The newline ends the number, so that an expected 3 does not match 30.
        EXPECT_NE(serial.err.find(std::string("zone properties computed: ") + e.zone_computations + "\n"),
                  std::string::npos)
            << serial.err;
        for (const char* threads : {"2", "4", "8"}) {
            SCOPED_TRACE(std::string(threads) + " threads");
            // A fresh directory for each thread count, so files of an earlier count cannot stand
            // in for ones this run did not write.
            TempDir parallel_out;
            const batch_outcome parallel = run_batch(QStringLiteral(DIDEVOD_THREADED_BATCH), {threads}, workspace,
                                                     "r", parallel_out.path(), home.path());
            ASSERT_EQ(parallel.status, 0) << parallel.out << parallel.err;
            EXPECT_EQ(parallel.out, serial.out) << "the events reported";
            // This includes the count of computed zones, so the threads may not compute a zone
            // twice.
            EXPECT_EQ(parallel.err, serial.err);
            for (int index : e.steps) {
                const step_files a = step_of(serial_out.path(), "r", index);
                const step_files b = step_of(parallel_out.path(), "r", index);
                for (const fs::directory_entry& file : fs::directory_iterator(a.directory)) {
                    const std::string name = file.path().filename().string();
                    // Logs are compared only down to their timing report, since run times differ
                    // from run to run.
                    if (file.path().extension() == ".log") {
                        EXPECT_EQ(above_timing_report(a.text(".log")), above_timing_report(b.text(".log")));
                        continue;
                    }
                    EXPECT_EQ(without_date(ReadFileText(file.path())), without_date(ReadFileText(b.directory / name)))
                        << name;
                }
            }
        }
    }
}

}  // namespace
}  // namespace didevod::test

namespace didevod::test {
namespace {

// A uniform cell, 0.01 g/cm^3 over 0.01 cm, of one grey tabular material
// (constant group opacity k0 in cm^2/g, emission equal to absorption), seen
// by a 1x1 detector along x; plot energy 300 eV; optionally a continuum
// backlighter at 200 eV.
void write_grey_cell(const fs::path& workspace, double temperature, const std::string& table, bool backlit)
{
    using namespace didevod::examples;
    const bool written = WriteExampleWorkspace(QString::fromStdString(workspace.string()), [&](WorkspaceRunParams& set) {
        SetSingleCell(set, temperature, 100, 800);
        // Puts a grid point at 300 eV, where value_at() looks for one.
        set.spectralGrid.extraPhotonEnergies.AddNewItem()->value = 300;
        AddOpacityTableMaterial(set, QStringLiteral("grey"), QString::fromStdString(table), 12.011, 1.0);
        set.kineticsModel.populationModel = KineticsModelRunParams::kLte;
        set.kineticsModel.photonProcessesModel = KineticsModelRunParams::kNoPhotonProcesses;
        if (backlit) {
            set.backlighter.spectralType = BacklighterRunParams::kContinuum;
            // The same 200 eV appears in the backlighter test's expected intensity; change both
            // together.
            set.backlighter.timeSteps.AddNewItem()->continuumDriveTemp = 200;
        }
    });
    // A fatal assertion needs a void function and leaves only this one; the caller goes on.
    ASSERT_TRUE(written);
}

void write_grey_table(const fs::path& file, double k0)
{
    QProcess python;
    python.start(QStringLiteral(DIDEVOD_PYTHON),
                 {QString::fromStdString((fs::path(DIDEVOD_SOURCE_DIR) / "examples" / "data" / "make_carbon_table.py")
                                             .string()),
                  "--out", QString::fromStdString(file.string()), "--constant-opacity", QString::number(k0, 'g', 17)});
    // The opacity was passed with 17 significant digits, enough for the script to read back the
    // same double.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

// The optical depth k0 rho L with the cell's single-precision rho and L.
double grey_depth(double k0)
{
    return k0 * static_cast<double>(0.01f) * static_cast<double>(0.01f);
}

// Takes the first point within a millionth of the energy, 3e-4 eV at 300 eV. A missing point is
// recorded as a failure and gives 0, so the caller's loop goes on to its other energies.
double value_at(const std::vector<std::pair<double, double>>& spectrum, double energy)
{
    for (const auto& [e, v] : spectrum)
        if (std::abs(e - energy) < 1e-6 * energy)
            return v;
    ADD_FAILURE() << "no point at " << energy << " eV";
    return 0.0;
}

// The table and workspace are overwritten by each run, but the results go to g1, g2 and so on, so
// files returned earlier stay readable until the fixture is destroyed.
class LosEndToEndGreyCell : public testing::Test {
protected:
    step_files run(double temperature, double k0, bool backlit)
    {
        const fs::path table = dir.path() / "grey.txt";
        write_grey_table(table, k0);
        const fs::path workspace = dir.path() / "grey.spw";
        write_grey_cell(workspace, temperature, "grey.txt", backlit);
        const std::string name = "g" + std::to_string(++runs);
        const batch_outcome outcome = run_batch(workspace, name, out.path(), home.path());
        EXPECT_EQ(outcome.status, 0) << outcome.out;
        return step_of(out.path(), name, 1);
    }

    TempDir dir, out, home;
    int runs = 0;
};

TEST_F(LosEndToEndGreyCell, TheCellEmitsThePlanckSpectrumTimesItsAbsorptance)
{
    // Optical depths of about 1e-4, 1 and 1000: a thin cell, one in between and one that is
    // saturated.
    for (const double k0 : {1.0, 1e4, 1e7}) {
        SCOPED_TRACE(k0);
        const auto spectrum = read_spectrum(run(100, k0, false));
        const double tau = grey_depth(k0);
        // The expected value is B (1 - exp(-tau)). Writing it with expm1 keeps the digits at tau =
        // 1e-4, where subtracting from 1 would lose several.
        for (const double e : {100.0, 300.0, 800.0})
            EXPECT_NEAR(value_at(spectrum, e), planck_output(e, 100) * -std::expm1(-tau),
                        1e-5 * planck_output(e, 100) * -std::expm1(-tau))
                << e;
    }
}

TEST_F(LosEndToEndGreyCell, ACoolCellDimsTheBacklighter)
{
    // At 1 eV the cell's own emission is negligible from 100 eV up, so the backlighter's intensity
    // times exp(-tau) is the whole signal, here about 0.37 of it.
    const step_files files = run(1, 1e4, true);
    const auto spectrum = read_spectrum(files);
    const double tau = grey_depth(1e4);
    for (const double e : {100.0, 300.0, 800.0}) {
        // The backlighter's constant is 1.301e8, not planck_factor; the two differ by 1.6e-4 of
        // their value, more than the 1e-5 allowed below.
        const double expected = output_factor * 1.301e8 * e * e * e / std::expm1(e / 200) * std::exp(-tau);
        EXPECT_NEAR(value_at(spectrum, e), expected, 1e-5 * expected) << e;
    }
    const std::vector<std::string> dti = image_records(files, ".dti");
    ASSERT_EQ(dti.size(), 1u);
    // The last column is the optical depth, 1e4 x 0.01 x 0.01 = 1.
    EXPECT_EQ(dti[0].substr(54), "  1.716E+01  1.000E+00");
}

}  // namespace
}  // namespace didevod::test
