/*
 * Exercises the backlighter part of a WorkspaceRunParams: reading and writing its section in three
 * formats, validating, checking its files and exporting to the engine record. The spectral type
 * decides which other fields count: type 5 uses the files of the time steps, and type 4 uses an
 * external radiation source on one boundary. The fixture gives each test a set, a sink that
 * catches the warnings and a record, and tests go from stored fields to Validate, CheckFiles or
 * Export. Stored paths stay as entered; they are made absolute in the export and in the run copy.
 */
#include "tests/support/temp_dir.h"
#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/component_test_support.h"
#include "workspace/engine_input_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using didevod::test::AddStep;
using didevod::test::CapturingSink;
using didevod::test::ReadSection;
using didevod::test::SectionText;

// The section is put together from blocks in file order: type lines, spot lines, uniform spot
// line, time steps. A format is imitated by leaving out the blocks it did not have.
const std::string kTypeLines = "   Backlighter spectral type = 5\n"
                               "   Ext. rad. source bd. ID   = 1\n"
                               "   File photon en. units     = 2\n"
                               "   File intensity units      = 0\n";
// Present from format 2 on. The values differ from the defaults, so a reader that skipped them
// would be noticed.
const std::string kSpotLines = "   Spot radius (microns)     = 40\n"
                               "   Number radial points      = 5\n"
                               "   Number azimuthal points   = 6\n"
                               "   Supergaussian exponent    = 2.5\n"
                               "   Foil tilt angle           = 45\n";
// Present in format 3 alone of the formats read here.
const std::string kUniformSpotLine = "   Uniform spot rad.(mcrns)  = 7\n";
const std::string kOneStep = "  Number of backlighter time steps = 1\n"
                             "    Time                       = 1e-09\n"
                             "    Line B/L min. photon en.   = 1000\n"
                             "    Line B/L max. photon en.   = 2000\n"
                             "    Line B/L brightness temp   = 300\n"
                             "    Continuum B/L drive temp   = 250\n"
                             "    File B/L filepath          =  bl/a.dat \n"
                             "    File B/L intensity mult.   = 0.5\n"
                             "    Include File Energies      = 1\n";

// GoogleTest builds a new fixture object for each test, so no state passes between tests. The sink
// is declared first and thus outlives the set, which keeps it registered while the set is built
// and destroyed.
class WorkspaceBacklighterTest : public ::testing::Test {
protected:
    BacklighterRunParams& backlighter() { return set->backlighter; }

    // Starts from a new record at each call, so a value seen afterwards was written by this export
    // and is not left from an earlier one.
    int Export()
    {
        record = std::make_unique<EngineInputRecord>();
        return backlighter().LoadRunParamsToStruct(*record);
    }

    CapturingSink sink;
    std::unique_ptr<WorkspaceRunParams> set = didevod::test::NewSet();
    std::unique_ptr<EngineInputRecord> record = std::make_unique<EngineInputRecord>();
};

// Values that a format lacks must stay at their defaults, and the lines after the gap must still
// be read in step.
TEST_F(WorkspaceBacklighterTest, OlderFormatsKeepTheDefaultsOfTheSpotValuesTheyLack)
{
    struct Case {
        int formatId;
        std::string text;
        double spotRadius;
        int radialPoints;
        double uniformSpotRadius;
    };
    // Format 1 has no spot values, so radius 100, 2 radial points and uniform radius 10 remain.
    // Format 2 reads 40 and 5 but keeps 10, and format 3 reads 7 as well.
    const std::vector<Case> cases = {
        {1, kTypeLines + kOneStep, 100, 2, 10},
        {2, kTypeLines + kSpotLines + kOneStep, 40, 5, 10},
        {3, kTypeLines + kSpotLines + kUniformSpotLine + kOneStep, 40, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatId);
        auto fresh = didevod::test::NewSet();
        BacklighterRunParams& read = fresh->backlighter;
        ASSERT_EQ(ReadSection(read, c.text, c.formatId), 0);
        EXPECT_EQ(read.spectralType, 5);
        EXPECT_EQ(read.extRadSourceBoundary, 1);
        EXPECT_EQ(read.filePhotonEnergyUnits, 2);
        EXPECT_EQ(read.spotRadius, c.spotRadius);
        EXPECT_EQ(read.numRadialPoints, c.radialPoints);
        EXPECT_EQ(read.uniformSpotRadius, c.uniformSpotRadius);
        ASSERT_EQ(read.timeSteps.count(), 1);
        const BacklighterTimeRecord& step = *read.timeSteps.head();
        EXPECT_EQ(step.time, 1e-09);
        EXPECT_EQ(step.continuumDriveTemp, 250.0);
        EXPECT_EQ(step.filePath, QStringLiteral("bl/a.dat"));
        EXPECT_EQ(step.fileIntensityMult, 0.5);
        EXPECT_EQ(step.includeFileEnergies, 1);
    }
}

// The lines before the steps are complete format 3 text, so the error can come from the steps
// alone.
TEST_F(WorkspaceBacklighterTest, DamagedTimeStepsAreReadErrors)
{
    const std::string fixed = kTypeLines + kSpotLines + kUniformSpotLine;
    const std::string negative = "  Number of backlighter time steps = -2\n";
    // Cuts the step after five of its eight lines, in front of the file path, so the input ends in
    // the middle of a step.
    const std::string truncated = kOneStep.substr(0, kOneStep.find("    File B/L"));
    for (const std::string& steps : {negative, truncated}) {
        auto fresh = didevod::test::NewSet();
        EXPECT_EQ(ReadSection(fresh->backlighter, fixed + steps, 3), 1);
    }
}

TEST_F(WorkspaceBacklighterTest, SectionLayoutAndByteIdenticalRoundTrip)
{
    backlighter().spectralType = 5;
    // In binary this sum is not equal to 0.3; it needs 17 significant digits. Written with fewer,
    // it would come back as another number and fail the exact comparison below.
    backlighter().spotRadius = 0.1 + 0.2;
    AddStep(backlighter(), 0, "bl/a.dat", 1)->lineMinPhotonEnergy = 1234.5;
    AddStep(backlighter(), 1e-09, "bl/b.dat");
    const std::string written = SectionText(backlighter());
    // The first step follows the count line without a separator between them, a layout the reader
    // relies on.
    EXPECT_NE(written.find("\n  Number of backlighter time steps = 2\n    Time                       = 0\n"),
              std::string::npos);
    EXPECT_NE(written.find("\n    File B/L filepath          = bl/b.dat\n"), std::string::npos);
    auto copy = didevod::test::NewSet();
    ASSERT_EQ(ReadSection(copy->backlighter, written, 3), 0);
    EXPECT_EQ(copy->backlighter.spotRadius, 0.1 + 0.2);
    EXPECT_EQ(SectionText(copy->backlighter), written);
}

// The engine numbers its types differently, so the stored value must be translated and not copied.
TEST_F(WorkspaceBacklighterTest, SpectralTypesMapToTheEngineTypes)
{
    // Indexed by the stored type. The order is not rising at the end: type 4 becomes 6 while type
    // 5 stays 5.
    const int engineTypes[] = {0, 2, 3, 4, 6, 5};
    for (int type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        backlighter().spectralType = type;
        ASSERT_EQ(Export(), 0);
        EXPECT_EQ(record->backlighter.backlighter_type, engineTypes[type]);
        EXPECT_EQ(record->backlighter.spot_radius, 100.0);
        EXPECT_EQ(record->backlighter.foil_tilt_angle, 90.0);
        EXPECT_EQ(record->backlighter.num_radial_points, 2);
    }
}

// For type 4 the stored units and time steps belong to another kind of backlighter. They are
// filled in here to show that the export ignores them and writes its fixed units and no steps.
TEST_F(WorkspaceBacklighterTest, RadiationSourceBacklighterExportsFixedUnitsItsBoundaryAndNoSteps)
{
    backlighter().spectralType = 4;
    backlighter().filePhotonEnergyUnits = 2;
    backlighter().fileIntensityUnits = 3;
    AddStep(backlighter(), 0, "bl/a.dat", 1);
    // Boundaries 0, 1 and 2 are exported as 1, 2 and 8, so the code cannot be had by adding one.
    const int boundaryCodes[] = {1, 2, 8};
    for (int boundary = 0; boundary <= 2; ++boundary) {
        SCOPED_TRACE(boundary);
        backlighter().extRadSourceBoundary = boundary;
        ASSERT_EQ(Export(), 0);
        const BacklighterInput& input = record->backlighter;
        EXPECT_EQ(input.rad_source_boundary, boundaryCodes[boundary]);
        EXPECT_STREQ(input.file_photon_energy_units, "eV");
        EXPECT_STREQ(input.file_intensity_units, "erg/cm^2/s/ster/eV");
        EXPECT_EQ(input.num_backlighter_times, 0);
        EXPECT_EQ(input.include_file_energies, 0);
        EXPECT_STREQ(input.file_bl_filepath[0], "");
    }
}

// The record has one include flag for the whole backlighter, although each step stores its own.
// The last step decides: 1 followed by 0 exports 0.
TEST_F(WorkspaceBacklighterTest, TimeStepsExportInOrderWithTheLastIncludeFlagAndAbsoluteFiles)
{
    set->SetWorkspaceDir(QStringLiteral("/w"));
    backlighter().spectralType = 5;
    backlighter().filePhotonEnergyUnits = 1;
    backlighter().fileIntensityUnits = 1;
    AddStep(backlighter(), 0, "bl/a.dat", 1)->fileIntensityMult = 2;
    AddStep(backlighter(), 1e-09, "/abs/b.dat", 0)->lineBrightnessTemp = 300;
    ASSERT_EQ(Export(), 0);
    const BacklighterInput& input = record->backlighter;
    EXPECT_EQ(input.num_backlighter_times, 2);
    // The boundary is exported for type 4; with type 5 it stays 0.
    EXPECT_EQ(input.rad_source_boundary, 0);
    EXPECT_STREQ(input.file_photon_energy_units, "keV");
    EXPECT_STREQ(input.file_intensity_units, "");
    EXPECT_EQ(input.include_file_energies, 0);
    EXPECT_EQ(input.backlighter_model_time[1], 1e-09);
    EXPECT_EQ(input.file_bl_intens_multiplier[0], 2.0);
    EXPECT_EQ(input.line_bl_brightness_temp[1], 300.0);
    // The relative path is joined to the workspace directory /w, while the absolute one passes
    // through unchanged.
    EXPECT_STREQ(input.file_bl_filepath[0], "/w/bl/a.dat");
    EXPECT_STREQ(input.file_bl_filepath[1], "/abs/b.dat");
    // Export must not write the absolute path back, or the workspace could no longer be moved with
    // its files.
    EXPECT_EQ(backlighter().timeSteps.head()->filePath, QStringLiteral("bl/a.dat"));
}

// A source that is switched off gives result 2, while a boundary outside its range gives 1, so a
// caller can tell the two apart.
TEST_F(WorkspaceBacklighterTest, RadiationSourceBacklighterNeedsItsSourceSwitchedOn)
{
    const QString turnOn = QStringLiteral("\nTo use this source as a backlighter, it must be turned on.");
    struct Case {
        int boundary;
        int geometry;
        int result;
        QString message;
    };
    // The name of the side depends on the geometry as well as on the boundary: boundary 2 is
    // called r max in geometry 3 but x max in geometry 2. Boundary 5 is refused by the range check
    // before a source is looked for.
    const std::vector<Case> cases = {
        {0, 1, 2, QStringLiteral("No external radiation source at x min! ") + turnOn},
        {1, 1, 2, QStringLiteral("No external radiation source at x max. ") + turnOn},
        {2, 3, 2, QStringLiteral("No external radiation source at r max. ") + turnOn},
        {2, 2, 2, QStringLiteral("No external radiation source at x max. ") + turnOn},
        {5, 1, 1, didevod::test::OutOfRangeWarning("Ext. rad. source bd. ID", "[ 0 , 2 ]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boundary " << c.boundary << ", geometry " << c.geometry);
        // Clears what the previous case stored, as the cases share one set.
        set->SetDefaults();
        backlighter().spectralType = 4;
        backlighter().extRadSourceBoundary = c.boundary;
        set->geometry.geometryType = c.geometry;
        sink.warnings.clear();
        EXPECT_EQ(backlighter().Validate(), c.result);
        EXPECT_EQ(sink.warnings, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }

    // A source that is on is checked as the source page checks it.
    set->SetDefaults();
    backlighter().spectralType = 4;
    backlighter().extRadSourceBoundary = 2;
    // Now the source is on but its table is still empty, so the complaint comes from the check of
    // the source and the result is 1.
    set->radSource.rmaxSourceOn = 1;
    sink.warnings.clear();
    EXPECT_EQ(backlighter().Validate(), 1);
    EXPECT_EQ(sink.warnings,
              QStringList{QStringLiteral("No values entered in the 1T table for r max.")});
}

// Validate looks for blank names among the steps there are, so a file backlighter without steps
// passes it; CheckFiles is what refuses that case.
TEST_F(WorkspaceBacklighterTest, FileBacklighterNeedsAFileForEveryTimeStep)
{
    backlighter().spectralType = 5;
    EXPECT_EQ(backlighter().Validate(), 0);
    EXPECT_EQ(backlighter().CheckFiles(2), 1);  // no step, no spectrum

    AddStep(backlighter(), 0, "bl/a.dat");
    // The warning identifies the step by its time, because steps have no name.
    AddStep(backlighter(), 1.5e-09, "");
    EXPECT_EQ(backlighter().Validate(), 1);
    EXPECT_EQ(sink.warnings,
              QStringList{QStringLiteral("The file name for backlighter time = 1.5e-09 is blank.")});

    // Type 2 takes nothing from files, so the blank name that failed above no longer matters to
    // either check.
    backlighter().spectralType = 2;
    sink.warnings.clear();
    EXPECT_EQ(backlighter().Validate(), 0);
    EXPECT_EQ(backlighter().CheckFiles(2), 0);
}

TEST_F(WorkspaceBacklighterTest, FileCheckResolvesRelativeFilesAgainstTheWorkspace)
{
    didevod::test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "bl");
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // check runs. It is empty, which is enough as the check does not read it.
    std::ofstream(dir.path() / "bl" / "a.dat") << "";
    set->SetWorkspaceDir(QString::fromStdString(dir.path().string()));
    backlighter().spectralType = 5;
    AddStep(backlighter(), 0, "bl/a.dat");
    EXPECT_EQ(backlighter().CheckFiles(0), 0);
    AddStep(backlighter(), 1e-09, "bl/missing.dat");
    // Mode 1 asks for a replacement. The sink's answer is still empty, which counts as none
    // chosen, so the check fails.
    EXPECT_EQ(backlighter().CheckFiles(1), 1);
    // One question for two steps: the file that exists is not asked about.
    EXPECT_EQ(sink.browsedFor.size(), 1);
    // The replacement is used for the check only.
    sink.browseAnswer = QString::fromStdString((dir.path() / "bl" / "a.dat").string());
    EXPECT_EQ(backlighter().CheckFiles(1), 0);
    // The step keeps its missing path, unlike an atomic element, which takes over the chosen file.
    EXPECT_EQ(backlighter().timeSteps.tail()->filePath, QStringLiteral("bl/missing.dat"));
}

TEST_F(WorkspaceBacklighterTest, MoreTimeStepsThanTheRecordHoldsAreRefused)
{
    backlighter().spectralType = 2;
    // One step more than the record holds, at distinct times 1e-10 apart.
    for (int k = 0; k < 129; ++k)
        AddStep(backlighter(), k * 1e-10, "");
    const QStringList expected{
        QStringLiteral("Number of backlighter time steps exceeds the max. allowed (128).")};
    EXPECT_EQ(backlighter().Validate(), 1);
    EXPECT_EQ(sink.warnings, expected);
    sink.warnings.clear();
    // The export repeats the check itself and stops before writing the count, so the new record
    // still shows 0 steps.
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(sink.warnings, expected);
    EXPECT_EQ(record->backlighter.num_backlighter_times, 0);

    // Dropping one step gives exactly 128, the largest count that both calls accept.
    backlighter().timeSteps.RemoveItem(backlighter().timeSteps.tail());
    sink.warnings.clear();
    EXPECT_EQ(backlighter().Validate(), 0);
    EXPECT_EQ(Export(), 0);
    EXPECT_EQ(record->backlighter.num_backlighter_times, 128);
}

// The second argument of SectionText selects the run copy; the same stored path must come out
// absolute there and relative in a normal save.
TEST_F(WorkspaceBacklighterTest, RunCopyWritesRelativeFilesAbsoluteAndCopiesAreDeep)
{
    set->SetWorkspaceDir(QStringLiteral("/w"));
    AddStep(backlighter(), 0, "bl/a.dat");
    EXPECT_NE(SectionText(backlighter(), true).find("filepath          = /w/bl/a.dat\n"),
              std::string::npos);
    EXPECT_NE(SectionText(backlighter(), false).find("filepath          = bl/a.dat\n"),
              std::string::npos);

    BacklighterRunParams copy;
    // The copy needs its own steps. If the lists shared items, the change to the original below
    // would show up in it.
    copy = backlighter();
    backlighter().timeSteps.head()->filePath = QStringLiteral("changed");
    ASSERT_EQ(copy.timeSteps.count(), 1);
    EXPECT_EQ(copy.timeSteps.head()->filePath, QStringLiteral("bl/a.dat"));
}

}  // namespace
