/*
 * Opens and closes the output files of a step in a temporary run directory and checks their names,
 * headers and errors. The settings in step_output and the index given to open_output_files decide
 * which files appear; close_output_units then ends the step, and it is also where values that are
 * not finite are reported. The tests therefore set the options, open, close, and then read the
 * files or engine_error_state. Relative names work because the fixture makes the step directory
 * the current one.
 */
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/output_files.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "tests/support/file_text.h"
#include "tests/support/recording_callbacks.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using didevod::test::ReadFileText;
using didevod::test::SplitLines;

// The single-digit month, day, hour, minute and second show that the banner pads with zeros. The
// 567 milliseconds show that it cuts and does not round: the time reads 09:07:04.5, not 04.6.
banner_date_time FixedDateTime()
{
    return {2026, 3, 5, 9, 7, 4, 567};
}

std::string Golden(const std::string& name)
{
    return ReadFileText(fs::path(DIDEVOD_TEST_DATA_DIR) / "engine/driver" / name);
}

// A run directory <tmp>/r1 with results/t0007 current, as during step 7.
class OutputFiles : public testing::Test {
protected:
    void SetUp() override
    {
        runDirectory = temp.path() / "r1";
        stepDirectory = runDirectory / "results" / "t0007";
        fs::create_directories(stepDirectory);
        // Must be saved before the next line changes it, since TearDown returns to this directory.
        previous = fs::current_path();
        fs::current_path(stepDirectory);
        set_banner_clock(&FixedDateTime);
        step_output().run_name = "r1";
        // Relative to the step directory, so the step's files land in t0007, while ../../r1.etd
        // leads up to the run directory.
        step_output().output_prefix = "./";
        step_output().run_mode = 0;
        step_output().spectrum_step = true;
        step_output().spatially_resolved_spectra = 0;
        step_output().spectrum_per_pixel = 0;
        engine_error_state.error_flag = false;
    }
    void TearDown() override
    {
        close_output_units();
        // The members are destroyed after TearDown, so the process has left the temporary
        // directory by the time temp goes.
        fs::current_path(previous);
        set_banner_clock(nullptr);
        engine_error_state.error_flag = false;
    }

    // A set makes the comparison independent of the order in which the directory is listed. The
    // .etd file lies two levels up and is added under its relative name, so one set describes the
    // whole step.
    std::set<std::string> StepFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(stepDirectory))
            names.insert(entry.path().filename().string());
        if (fs::exists(runDirectory / "r1.etd"))
            names.insert("../../r1.etd");
        return names;
    }

    didevod::test::TempDir temp;
    didevod::test::RecordingCallbacks recorder;
    fs::path runDirectory;
    fs::path stepDirectory;
    fs::path previous;
};

TEST_F(OutputFiles, StepFilesCarryTheirHeadersAndTheDateBanner)
{
    open_output_files(7);
    // Names are padded with blanks to a fixed length. The blank after the 13 characters of
    // ./r1_0007.log proves that the name ends there.
    EXPECT_EQ(unit_file_name(6).substr(0, 14), "./r1_0007.log ");
    EXPECT_EQ(unit_file_name(83).substr(0, 13), "../../r1.etd ");
    close_output_units();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    for (const char* name : {"r1_0007.log", "r1_0007.sim", "r1_0007.dti", "r1_0007.ods"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFileText(name), Golden(name));
    }
    EXPECT_EQ(ReadFileText(runDirectory / "r1.etd"), Golden("r1.etd"));
    EXPECT_EQ(ReadFileText("r1_0007.sis"), "");
}

TEST_F(OutputFiles, DatesAndTimesStandInTheirColumns)
{
    open_output_files(7);
    close_output_units();
    const auto log = SplitLines(ReadFileText("r1_0007.log"));
    ASSERT_GE(log.size(), 9u);
    // Columns count from 0: the frame starts at 19 and is 75 wide, so its last star stands at 93
    // and the line has 94 characters. The time starts 12 columns after the date, here (62 and 74)
    // as in the other files (35 and 47).
    EXPECT_EQ(log[1].find('*'), 19u);
    EXPECT_EQ(log[1].substr(19), std::string(75, '*'));
    const std::string& dated = log[3];
    EXPECT_EQ(dated.size(), 94u);
    EXPECT_EQ(dated[19], '*');
    EXPECT_EQ(dated.substr(29, 29), "Date and Time of Calculation:");
    EXPECT_EQ(dated.substr(62, 8), "03/05/26");
    EXPECT_EQ(dated.substr(74, 10), "09:07:04.5");
    EXPECT_EQ(dated[93], '*');
    for (const fs::path& file : {fs::path("r1_0007.dti"), fs::path("r1_0007.ods"), runDirectory / "r1.etd"}) {
        const auto lines = SplitLines(ReadFileText(file));
        ASSERT_EQ(lines.size(), 6u) << file;
        EXPECT_EQ(lines[4].substr(0, 32), "#  Date and Time of Calculation:");
        EXPECT_EQ(lines[4].substr(35, 8), "03/05/26");
        EXPECT_EQ(lines[4].substr(47, 10), "09:07:04.5");
    }
}

TEST_F(OutputFiles, TheIndexHasAtLeastFourDigitsInTheNames)
{
    // Four digits are a minimum, not a limit: 7 is padded to 0007, while 12345 keeps all five.
    const struct {
        std::int32_t index;
        std::string main;
    } cases[] = {{7, "./r1_0007.log"}, {12, "./r1_0012.log"}, {12345, "./r1_12345.log"}};
    for (const auto& c : cases) {
        open_output_files(c.index);
        const std::string_view name = unit_file_name(6);
        EXPECT_EQ(name.substr(0, name.find(' ')), c.main);
        close_output_units();
    }
}

// Without a spectrum step the other two settings have no effect, as the first case shows with 3
// and 1. With one, a resolved value of 1 gives .srv, 2 gives .srh and 3 gives both; the per-pixel
// case adds .sra.
TEST_F(OutputFiles, SettingsChooseTheFilesOfTheStep)
{
    const struct {
        bool spectrum;
        int resolved;
        int perPixel;
        std::set<std::string> files;
    } cases[] = {
        {false, 3, 1, {"r1_0007.log", "r1_0007.sim", "../../r1.etd"}},
        {true, 0, 0, {"r1_0007.log", "r1_0007.sis", "r1_0007.sim", "r1_0007.dti", "r1_0007.ods", "../../r1.etd"}},
        {true, 3, 0,
         {"r1_0007.log", "r1_0007.sis", "r1_0007.srh", "r1_0007.srv", "r1_0007.sim", "r1_0007.dti", "r1_0007.ods",
          "../../r1.etd"}},
        {true, 2, 1,
         {"r1_0007.log", "r1_0007.sis", "r1_0007.srh", "r1_0007.sra", "r1_0007.sim", "r1_0007.dti", "r1_0007.ods",
          "../../r1.etd"}},
        {true, 1, 0,
         {"r1_0007.log", "r1_0007.sis", "r1_0007.srv", "r1_0007.sim", "r1_0007.dti", "r1_0007.ods",
          "../../r1.etd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spectrum << ' ' << c.resolved << ' ' << c.perPixel);
        // Files left by the case before would be counted as this one's. The .etd file is outside
        // this directory and has to be removed by itself.
        for (const auto& entry : fs::directory_iterator(stepDirectory))
            fs::remove(entry.path());
        fs::remove(runDirectory / "r1.etd");
        step_output().spectrum_step = c.spectrum;
        step_output().spatially_resolved_spectra = c.resolved;
        step_output().spectrum_per_pixel = c.perPixel;
        open_output_files(7);
        close_output_units();
        EXPECT_FALSE(engine_error_state.error_flag);
        EXPECT_EQ(StepFiles(), c.files);
    }
}

// Files are opened in a fixed order, so the failure at .dti leaves .ods and .etd uncreated, while
// the log, opened earlier, still receives the status.
TEST_F(OutputFiles, AnImageFileThatCannotBeCreatedStopsTheLaterFiles)
{
    fs::create_directory("r1_0007.dti");  // a directory where the file should go
    open_output_files(7);
    close_output_units();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              " Exception thrown in -open_output_files-:  Problem opening Detector Images output file.");
    const auto controls = recorder.controls();
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].text,
              " Exception thrown in -open_output_files-:  Problem opening Detector Images output file.");
    EXPECT_FALSE(fs::exists("r1_0007.ods"));
    EXPECT_FALSE(fs::exists(runDirectory / "r1.etd"));

    const auto log = SplitLines(ReadFileText("r1_0007.log"));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "");
    const std::string prefix = "Exception reported in -open_output_files-:  io_status =";
    const std::string& status = log.back();
    // The status is a number in a field of five characters; stoi skips the blanks in front of it.
    // Its value depends on the system, so it is only required to be positive.
    ASSERT_EQ(status.size(), prefix.size() + 5);
    EXPECT_EQ(status.substr(0, prefix.size()), prefix);
    EXPECT_GT(std::stoi(status.substr(prefix.size())), 0);
}

TEST_F(OutputFiles, ANameLongerThanItsFieldIsRefusedNotCut)
{
    step_output().output_prefix = (temp.path() / std::string(330, 'p')).string() + "/";
    open_output_files(-1);
    ASSERT_TRUE(engine_error_state.error_flag);
    // A find result of 0 means that the message starts with this text; the status number after it
    // is left open.
    EXPECT_EQ(engine_error_state.trimmed_message().find(
                  " Exception thrown in -open_output_files-:  Problem opening main ascii output file.  io_status = "),
              0u);
    EXPECT_FALSE(didevod::fortran::unit_is_open(6));
}

// An index of -1 drops the number from the names, and the main file ends in .out where an indexed
// step has .log.
TEST_F(OutputFiles, WithoutATimeIndexFilesLieBesideTheOutputPrefix)
{
    step_output().output_prefix = runDirectory.string() + "/";
    step_output().spectrum_step = false;
    open_output_files(-1);
    close_output_units();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_TRUE(fs::exists(runDirectory / "r1.out"));
    EXPECT_TRUE(fs::exists(runDirectory / "r1.sim"));
    EXPECT_TRUE(fs::exists(runDirectory / "r1.etd"));
}

TEST_F(OutputFiles, AfterTheEndPhaseOnlyTheLineOfSightLogIsOpenedAndKept)
{
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // unit 6 opens the same file. Finding it unchanged afterwards shows that opening does not
    // empty the file.
    std::ofstream("r1_0007.ilo") << "kept\n";
    step_output().run_mode = 1;
    open_output_files(7);
    EXPECT_TRUE(didevod::fortran::unit_is_open(6));
    EXPECT_FALSE(didevod::fortran::unit_is_open(68));
    close_output_units();
    EXPECT_EQ(ReadFileText("r1_0007.ilo"), "kept\n");
    EXPECT_FALSE(fs::exists("r1_0007.log"));
}

TEST_F(OutputFiles, ApplicationModeForgetsTheFilesOfTheUnits)
{
    open_output_files(7);
    close_output_units();
    set_application_mode(1, 0, 500);
    // A forgotten name is a full field of blanks, not an empty string.
    EXPECT_EQ(unit_file_name(6), std::string(unit_file_name_length, ' '));
}

// Each file gets a finite number and then a NaN. Writing goes through, and the error comes from
// close_output_units, which names the kind of file and still closes the unit.
TEST_F(OutputFiles, AResultFileShowingANumberThatIsNotFiniteFailsTheStepNamingTheFile)
{
    namespace fortran = didevod::fortran;
    const fortran::Format value("(1PE12.4)");
    const struct {
        std::int32_t unit;
        const char* kind;
    } files[] = {
        {main_output_unit, "Main"},
        {integrated_spectrum_unit, "Space-Integrated Spectrum"},
        {detector_images_unit, "Detector Images"},
        {iso_surfaces_unit, "Iso-surfaces"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.kind);
        engine_error_state.error_flag = false;
        open_output_files(7);
        ASSERT_FALSE(engine_error_state.error_flag);
        fortran::write_formatted(file.unit, value, {1.5});
        fortran::write_formatted(file.unit, value, {std::nan("")});
        close_output_units();
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(engine_error_state.trimmed_message(), std::string("Exception thrown in -close_output_units-:  The ") +
                                                            file.kind +
                                                            " output file holds values that are not finite numbers "
                                                            "(NaN or Infinity).");
        EXPECT_FALSE(fortran::unit_is_open(file.unit));
    }
    // The counterpart with a finite number alone: it must pass, and the NaN of the rounds before
    // must not carry over into this step.
    engine_error_state.error_flag = false;
    open_output_files(7);
    fortran::write_formatted(integrated_spectrum_unit, value, {1.5});
    close_output_units();
    EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
}

}  // namespace
