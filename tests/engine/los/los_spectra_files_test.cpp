// The space-resolved spectrum files of a step (.srh, .srv, .sra): line
// format, photon-energy window, positions of rectangles and disks, which
// files are written, and refusals of counts the arrays cannot hold.

#include "engine/los/detector_signals.h"
#include "engine/los/detector_spectra.h"
#include "engine/los/detector_values.h"
#include "engine/los/spectra_and_images.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_photon_grid.h"
#include "tests/engine/los/detector_fixture.h"
#include "tests/engine/los/failed_write_check.h"
#include "tests/engine/los/grid_fixtures.h"
#include "tests/support/file_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace didevod::test {
namespace {

namespace fortran = didevod::fortran;

// The lines of the three files after a write. A file that got no output is an empty vector,
// because write() opens all three in any case.
struct spectra_files {
    std::vector<std::string> srh, srv, sra;
};

// The detector, the photon grid, the output units and the error record are global, so each test
// has to build them again. The order is prepare(), then any change to spectra or counts, then
// write(), which returns the files as lines. write() does not judge the error record; that is left
// to the test.
class LosSpectraFiles : public ::testing::Test {
protected:
    void SetUp() override { engine_error_state = engine_error_record{}; }

    void TearDown() override
    {
        // Closing comes before the reset, because a close can itself record an error, which would
        // otherwise leak into the next test.
        close_output_units();
        engine_error_state = engine_error_record{};
    }

    // A detector of unit spacing on the grid 100, 300, 800 eV (range 100
    // to 800), with zeroed spectra.
    static void prepare(detector_case c, const std::vector<double>& energies = {100, 300, 800})
    {
        detector_values().num_xrd_filter_files = 0;  // no filter channels
        detector_values().num_framing_camera_filter_files = 0;
        store_detector(c);
        // An ASSERT in a helper leaves only the helper. The calling test runs on, which is one
        // reason the tests look at the error flag again after writing.
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        module_photon_grid& grid = photon_grid_module();
        // The count has to be set before the grid arrays, which take their length from it.
        num_photon_energies = static_cast<std::int32_t>(energies.size());
        allocate_r8_1d(grid.photen, "photen", "test", num_photon_energies, 0.0);
        allocate_r8_1d(grid.photen_intgr_wt, "photen_intgr_wt", "test", num_photon_energies, 1.0);
        for (std::int32_t i = 1; i <= num_photon_energies; ++i)
            grid.photen(i) = energies[static_cast<std::size_t>(i - 1)];
        spectral_settings().min_photon_energy = 100;
        spectral_settings().max_photon_energy = 800;
        // Allocated last, when the detector, the energy count and the window are in place. A count
        // changed after this point no longer matches the arrays, which the test of refused counts
        // relies on.
        allocate_detector_param_arrays();
        allocate_photon_energy_arrays();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    }

    void open_files()
    {
        for (const auto& [unit, name] : {std::pair{resolved_spectrum_h_unit, "s.srh"},
                                         std::pair{resolved_spectrum_v_unit, "s.srv"},
                                         std::pair{all_pixel_spectrum_unit, "s.sra"}}) {
            // A test that writes more than once reuses the same names, and lines left from an
            // earlier case must not be taken for new output.
            std::filesystem::remove(directory.path() / name);
            ASSERT_EQ(fortran::open_unit(unit, (directory.path() / name).string()), 0);
        }
    }

    spectra_files write()
    {
        // All three units are opened whatever the detector asks for, so a file that should not be
        // written can be checked for being empty.
        open_files();
        write_space_resolved_spectra();
        // The files are read back by name, so the units must be closed first for buffered lines to
        // reach them.
        close_output_units();
        return {SplitLines(ReadFileText(directory.path() / "s.srh")),
                SplitLines(ReadFileText(directory.path() / "s.srv")),
                SplitLines(ReadFileText(directory.path() / "s.sra"))};
    }

    // The files of a detector of its own, after a fresh set-up.
    spectra_files write_afresh(const detector_case& c)
    {
        // The framework resets the fixture only between tests. Loops over several detectors do it
        // by hand here, so that an error from one case does not fail the next.
        TearDown();
        SetUp();
        prepare(c);
        return write();
    }

    grid_test::InTempDirectory directory;
};

// The mode selects the resolved spectra: 1 the vertical one, 2 the horizontal one, 3 both and 0
// neither. A nonzero each_los asks for the spectrum of every pixel as well.
detector_case rectangle(int portion, int pixels_x, int pixels_y, int mode, int each_los = 0)
{
    detector_case c;
    c.portion = portion;
    c.pixels_1 = pixels_x;
    c.pixels_2 = pixels_y;
    // The extent runs from the first pixel centre to the last, so 5 pixels span 4. A single row or
    // column has extent 0.
    c.extent_1 = pixels_x - 1;  // spacing 1
    c.extent_2 = pixels_y - 1;
    c.resolve_mode = mode;
    c.per_pixel_spectra = each_los;
    return c;
}

// The second value of every line: the positions of the first energy.
std::vector<double> positions_of(const std::vector<std::string>& lines, std::size_t count)
{
    std::vector<double> positions;
    // The lines of one energy stand together, so the first count lines are its positions. A file
    // with fewer lines gives a shorter vector, which the caller's comparison then reports.
    for (std::size_t k = 0; k < count && k < lines.size(); ++k) {
        std::istringstream in(lines[k]);
        double e = 0.0, p = 0.0;
        in >> e >> p;
        positions.push_back(p);
    }
    return positions;
}

TEST_F(LosSpectraFiles, LinesHoldEnergyPositionAndValueInsideTheWindowOnly)
{
    // 99.998 and 800.009 lie outside [100 x 0.99999, 800 x 1.00001] in single precision.
    prepare(rectangle(0, 3, 1, 2), {99.998, 99.9995, 300, 800.008, 800.009});
    detector_spectra_type& s = detector_spectra();
    // Each value names its own place: 2.00400 is energy 4 at position 2. A swapped index or a
    // shifted energy would show in the expected lines.
    for (std::int32_t i = 1; i <= 5; ++i)
        for (std::int32_t t = 1; t <= 3; ++t)
            s.spect_1d_resolved_horiz(i, t) = static_cast<float>(i * 1e-3 + t);
    // An exact zero is written as 1.00000E-30, as the fifth expected line shows.
    s.spect_1d_resolved_horiz(3, 2) = 0.0f;
    const spectra_files f = write();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // Three of the five energies are inside the window, with three positions each, which makes
    // nine lines. The energy is the outer loop, and the positions fall from 1 to -1 as the column
    // number rises.
    const std::vector<std::string> expected = {
        " 9.99995E+01   1.00000E+00   1.00200E+00  ", " 9.99995E+01   0.00000E+00   2.00200E+00  ",
        " 9.99995E+01  -1.00000E+00   3.00200E+00  ", " 3.00000E+02   1.00000E+00   1.00300E+00  ",
        " 3.00000E+02   0.00000E+00   1.00000E-30  ", " 3.00000E+02  -1.00000E+00   3.00300E+00  ",
        " 8.00008E+02   1.00000E+00   1.00400E+00  ", " 8.00008E+02   0.00000E+00   2.00400E+00  ",
        " 8.00008E+02  -1.00000E+00   3.00400E+00  ",
    };
    EXPECT_EQ(f.srh, expected);
    // Mode 2 asks for the horizontal spectrum only; the other two files exist but hold nothing.
    EXPECT_TRUE(f.srv.empty());
    EXPECT_TRUE(f.sra.empty());
}

TEST_F(LosSpectraFiles, PositionsFollowTheImagePortionAndTheDetectorShape)
{
    struct position_case {
        const char* what;
        detector_case detector;
        bool vertical;
        std::vector<double> expected;
    };
    detector_case disk;
    disk.shape = 1;
    disk.pixels_1 = 3;
    disk.pixels_2 = 4;
    // Three radial points at 0, 1 and 2 give a diameter of 2 * 3 - 1 = 5 positions, from -2 to 2.
    disk.extent_1 = 2;  // radius: spacing 1 between the 3 radial points
    disk.resolve_mode = 3;
    // Half images keep 3 of 5 columns or rows, including the one on the axis, and the code decides
    // which side that is. On a rectangle, horizontal positions fall with the index while vertical
    // ones rise; on a disk they rise in both directions.
    const position_case cases[] = {
        {"whole image, 5 columns", rectangle(0, 5, 3, 2), false, {2, 1, 0, -1, -2}},
        {"code 2, columns 1 to 3", rectangle(2, 5, 3, 2), false, {0, -1, -2}},
        {"code 6, columns end on the axis", rectangle(6, 5, 3, 2), false, {2, 1, 0}},
        {"code 8, rows from the axis", rectangle(8, 3, 5, 1), true, {0, 1, 2}},
        {"code 4, rows end on the axis", rectangle(4, 3, 5, 1), true, {-2, -1, 0}},
        {"disk, horizontal diameter", disk, false, {-2, -1, 0, 1, 2}},
        {"disk, vertical diameter", disk, true, {-2, -1, 0, 1, 2}},
    };
    for (const position_case& c : cases) {
        SCOPED_TRACE(c.what);
        const spectra_files f = write_afresh(c.detector);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        const std::vector<std::string>& lines = c.vertical ? f.srv : f.srh;
        // One block of positions for each of the three energies, all of which lie inside the
        // window. The size is checked first so that the comparison below works on a complete first
        // block.
        ASSERT_EQ(lines.size(), 3 * c.expected.size());
        // The positions are whole numbers, which the file's decimal format keeps exactly, so they
        // can be compared without a tolerance.
        EXPECT_EQ(positions_of(lines, c.expected.size()), c.expected);
    }
}

TEST_F(LosSpectraFiles, OnlyTheRequestedFilesAreWritten)
{
    struct files_case {
        const char* what;
        detector_case detector;
        bool srh, srv, sra;
    };
    detector_case disk_each_los;
    disk_each_los.shape = 1;
    disk_each_los.pixels_1 = 2;
    disk_each_los.pixels_2 = 4;
    // Asks for pixel spectra on a disk, where the request has no effect: the case expects all
    // three files to stay empty.
    disk_each_los.per_pixel_spectra = 1;
    const files_case cases[] = {
        {"horizontal only", rectangle(0, 3, 3, 2), true, false, false},
        {"vertical only", rectangle(0, 3, 3, 1), false, true, false},
        {"both and every pixel", rectangle(0, 3, 3, 3, 1), true, true, true},
        {"every pixel alone", rectangle(0, 3, 3, 0, 1), false, false, true},
        {"nothing", rectangle(0, 3, 3, 0, 0), false, false, false},
        {"a disk has no pixel file", disk_each_los, false, false, false},
    };
    for (const files_case& c : cases) {
        SCOPED_TRACE(c.what);
        const spectra_files f = write_afresh(c.detector);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        // The spectra are all zero here, yet a requested file is not empty, because zeros are
        // written as 1E-30 instead of being skipped.
        EXPECT_EQ(!f.srh.empty(), c.srh);
        EXPECT_EQ(!f.srv.empty(), c.srv);
        EXPECT_EQ(!f.sra.empty(), c.sra);
    }
}

TEST_F(LosSpectraFiles, EveryPixelGetsItsPositionAndSpectrumInLineOfSightOrder)
{
    detector_case c = rectangle(0, 3, 3, 0, 1);
    c.extent_1 = c.extent_2 = 0.004;  // spacing 0.002 cm
    prepare(c);
    detector_spectra_type& s = detector_spectra();
    for (std::int32_t los = 1; los <= 9; ++los) {
        for (std::int32_t i = 1; i <= 3; ++i) {
            // The file holds the sum of the two parts. For line of sight 1 that is 2.9E16 +
            // 0.03229E16 = 2.93229E16, so leaving out the back light would change the printed
            // digits.
            s.sintgf_for_plasma(i, los) = 2.9e16 * los;
            s.sintgf_for_bl(i, los) = 3.229e14 * los;
        }
    }
    // Both parts must be zero for the sum to be zero and bring out the 1E-30 written in its place.
    s.sintgf_for_plasma(2, 9) = s.sintgf_for_bl(2, 9) = 0.0;
    const spectra_files f = write();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // Each pixel takes six lines: a "#", its position, another "#" and one line for each of the
    // three energies.
    ASSERT_EQ(f.sra.size(), 9u * 6u);
    const std::vector<std::string> first(f.sra.begin(), f.sra.begin() + 6);
    // The numbers have a fixed width and a minus sign takes the place of the leading blank, so the
    // two coordinates can run together. A reader has to split this line by column, not by blanks.
    EXPECT_EQ(first, (std::vector<std::string>{"#", " 0.20000E-02-0.20000E-02", "#", " 1.00000E+02 2.93229E+16",
                                               " 3.00000E+02 2.93229E+16", " 8.00000E+02 2.93229E+16"}));
    // The vertical index runs fastest.
    const char* positions[] = {" 0.20000E-02-0.20000E-02", " 0.20000E-02 0.00000E+00", " 0.20000E-02 0.20000E-02",
                               " 0.00000E+00-0.20000E-02", " 0.00000E+00 0.00000E+00", " 0.00000E+00 0.20000E-02",
                               "-0.20000E-02-0.20000E-02", "-0.20000E-02 0.00000E+00", "-0.20000E-02 0.20000E-02"};
    for (std::size_t p = 0; p < 9; ++p)
        EXPECT_EQ(f.sra[6 * p + 1], positions[p]) << p;
    EXPECT_EQ(f.sra[6 * 8 + 4], " 3.00000E+02 1.00000E-30");
}

// Code 8 (symmetry line on the first row) on a 3x3 detector: a first-row
// pixel counts once in both spectra, a later-row pixel once in the
// horizontal one and half in the vertical one (its mirror image lies in
// another row).
TEST_F(LosSpectraFiles, HalfImagePixelsAreWeightedForTheWholeImage)
{
    prepare(rectangle(8, 3, 3, 3));
    // Three columns of two rows: only the row on the symmetry line and the one beyond it are
    // computed.
    ASSERT_EQ(detector_values().num_los, 6);
    for (std::int32_t los = 1; los <= 6; ++los) {
        ray_detection d;
        // Only the first energy carries light, so the first block of each file is enough to check
        // the weights.
        d.detected = {10.0 * los, 0, 0};
        d.plasma = d.back_light = {0, 0, 0};
        add_ray_to_image_spectra(los, d);
    }
    const spectra_files f = write();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    // Column x holds lines of sight 2x - 1 (first row) and 2x; row 1 the odd
    // ones, row 2 the even ones.
    const std::vector<std::string> srh = {" 1.00000E+02   1.00000E+00   3.00000E+01  ",
                                          " 1.00000E+02   0.00000E+00   7.00000E+01  ",
                                          " 1.00000E+02  -1.00000E+00   1.10000E+02  "};
    const std::vector<std::string> srv = {" 1.00000E+02   0.00000E+00   9.00000E+01  ",
                                          " 1.00000E+02   1.00000E+00   6.00000E+01  "};
    ASSERT_EQ(f.srh.size(), 9u);
    ASSERT_EQ(f.srv.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(f.srh.begin(), f.srh.begin() + 3), srh);
    EXPECT_EQ(std::vector<std::string>(f.srv.begin(), f.srv.begin() + 2), srv);
}

TEST_F(LosSpectraFiles, CountsTheArraysCannotHoldAreRefusedBeforeAnythingIsWritten)
{
    struct count_case {
        const char* name;
        // Changes a single count after prepare() has sized the arrays. The lambdas capture
        // nothing, so they convert to a plain function pointer.
        void (*spoil)();
    };
    // Most cases go one past what was allocated; num_yimage_pts is set to -1 to cover a negative
    // count, too.
    const count_case cases[] = {
        {"num_ximage_pts", [] { ++detector_spectra().num_ximage_pts; }},
        {"num_yimage_pts", [] { detector_spectra().num_yimage_pts = -1; }},
        {"num_image_x_pts", [] { ++detector_settings().num_image_x_pts; }},
        {"num_image_y_pts", [] { ++detector_settings().num_image_y_pts; }},
        {"num_photon_energies", [] { ++num_photon_energies; }},
        {"num_los", [] { ++detector_values().num_los; }},
    };
    for (const count_case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Both resolved spectra and the pixel file are requested, so that each of the six counts
        // matters to some file. Calling prepare() again also restores the count spoiled by the
        // case before.
        prepare(rectangle(0, 3, 3, 3, 1));
        c.spoil();
        const spectra_files f = write();
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("Exception thrown in -write_space_resolved_spectra-:  Bad value for <") + c.name + ">");
        // The horizontal file is empty for each bad count, so the counts are checked ahead of its
        // first line.
        EXPECT_TRUE(f.srh.empty());
    }
}

TEST_F(LosSpectraFiles, ASpectrumFileThatCannotBeWrittenFailsTheStepAtItsClose)
{
    struct full_file_case {
        std::int32_t unit;
        const char* kind;
    };
    for (const full_file_case& c : {full_file_case{resolved_spectrum_h_unit, "Space-resolved(h) Spectrum"},
                                    full_file_case{resolved_spectrum_v_unit, "Space-resolved(v) Spectrum"},
                                    full_file_case{all_pixel_spectrum_unit, "All-pixel(a) Spectrum"}}) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        prepare(rectangle(0, 3, 3, 3, 1));
        open_files();
        fortran::close_unit(c.unit);
        // On Linux, /dev/full can be opened like a file, but writes to it fail for lack of space.
        // The other two units keep their ordinary files, so only this one can be at fault.
        ASSERT_EQ(fortran::open_unit(c.unit, "/dev/full"), 0);
        write_space_resolved_spectra();
        // The writer itself reports nothing; the lost output shows only when the unit is closed,
        // where the message has to name the kind of file.
        ASSERT_FALSE(engine_error_state.error_flag);
        expect_close_fails_naming(c.kind);
    }
}

}  // namespace
}  // namespace didevod::test
