/*
 * Takes the run-side components of a workspace (sources, backlighter, detector, spectral grid, run
 * times) through writing, reading and export to the engine record. Two fill functions build
 * contrasting sets, and the fixture's RunDump sends a set through the round trip and returns a
 * dump that is compared with a stored golden file. The other tests reuse these sets or small ones
 * of their own to check refusals: a table with an absurd row count and a path too long for its
 * record field. The golden files and the literal texts searched for depend on the values in the
 * fill functions, so they have to change together.
 */
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/component_test_support.h"
#include "tests/workspace/workspace_round_trip.h"
#include "workspace/default_record.h"
#include "workspace/engine_input_record.h"
#include "workspace/record_dump.h"
#include "workspace/workspace_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using didevod::test::AddStep;
using didevod::test::Q;
using didevod::test::ReadFileText;
using didevod::test::ReadWorkspaceFile;
using didevod::test::RoundTripDump;

// Makes an empty file. create_directories accepts folders that already exist, so several files may
// share one, as bl/a.dat and bl/b.dat do.
void TouchWithParents(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "";
}

// Replaces the contents of the table. The first row sets the number of columns, so there must be
// at least one row, and the others should have the same length.
void SetTable(TableRowList& table, const std::vector<std::vector<double>>& rows)
{
    table.SetNumColsAndClear(static_cast<int>(rows.front().size()));
    for (const std::vector<double>& row : rows)
        table.AddRow(static_cast<int>(row.size()), row.data());
}

// A planar EXODUS-II run driven from both boundaries and looked at through a
// file backlighter: r min by a 2T table, r max by an incident-flux file.
void FillPlanarSourcesBacklit(WorkspaceRunParams& set)
{
    set.simType.hydroFileName = QStringLiteral("data/run.exo");
    set.geometry.geometryType = 1;
    set.geometry.numDimensions = 1;

    RadSourceRunParams& sources = set.radSource;
    sources.rminSourceOn = 1;
    sources.rminSourceModel = 2;
    // The oversized-table test finds this table by its count of three rows, so adding or removing
    // a row here means changing the text it searches for.
    SetTable(sources.rmin2TTable, {{0, 100, 90}, {1, 150, 140}, {2, 200, 190}});
    sources.rmaxSourceOn = 1;
    sources.rmaxSourceModel = 3;
    sources.rmaxVovuroFile = QStringLiteral("flux/vovuro.dat");

    set.backlighter.spectralType = 5;
    // These relative names, like those of the flux and filter files, must match the list of files
    // that the golden test creates.
    AddStep(set.backlighter, 0, "bl/a.dat", 1);
    AddStep(set.backlighter, 1e-09, "bl/b.dat", 0);

    DetectorRunParams& detector = set.detector;
    detector.pixelCountHoriz = 21;
    detector.pixelCountVert = 11;
    detector.detectorWidth = 0.2;
    detector.detectorHeight = 0.1;
    detector.portionToComputeID = 7;
    detector.spatialResolvedSpect = 3;
    detector.xrdFiles.AddNewItem()->filePath = QStringLiteral("filters/xrd1.dat");
    detector.xrdFiles.AddNewItem()->filePath = QStringLiteral("filters/xrd2.dat");

    SpectralRunParams& grid = set.spectralGrid;
    grid.minPhotonEnergy = 100;
    grid.maxPhotonEnergy = 5000;
    grid.numPtsContinuum = 1000;
    grid.extraPhotonEnergies.AddNewItem()->value = 1500;
    grid.extraPhotonEnergies.AddNewItem()->value = 2500;
    grid.isoSurfaceOpticalDepths.AddNewItem()->value = 1.0;

    set.runTimes.hydroTimeIndices = {3, 12};
}

// A time-dependent cylindrical run whose outer source, a 1T table, is also
// the backlighter, seen by a disk detector.
void FillTdepCylindrical(WorkspaceRunParams& set)
{
    set.simType.collRadModelId = SimTypeRunParams::kTimeDependent;
    set.geometry.geometryType = 2;
    set.geometry.numDimensions = 1;

    set.radSource.rmaxSourceOn = 1;
    set.radSource.rmaxSourceModel = 1;
    SetTable(set.radSource.rmax1TTable, {{0, 100}, {1, 200}});

    set.backlighter.spectralType = 4;
    set.backlighter.extRadSourceBoundary = 2;

    DetectorRunParams& detector = set.detector;
    detector.detectorShape = 1;
    detector.detectorRadius = 0.3;
    detector.pixelCountRadial = 8;
    detector.pixelCountAngular = 12;
    detector.circularType = 10;

    TVNRunParams& times = set.runTimes;
    times.tdepTimeGrid.SetNumColsAndClear(1);
    for (int k = 0; k < 12; ++k) {
        // 1e10 is exact as a double and the division rounds correctly, so k = 3 gives the double
        // nearest to 3e-10. Multiplying by 1e-10 could miss it in the last digit, which a dump
        // with full precision would show.
        const double time = k / 1e10;
        times.tdepTimeGrid.AddRow(1, &time);
    }
    // The count and the flags go with the rows of the grid, one flag for each of the 12 times. The
    // two flags set belong to the last times, 1e-09 and 1.1e-09.
    times.numTdepTimes = 12;
    times.computeSpectrumFlags.assign(12, false);
    times.computeSpectrumFlags[10] = true;
    times.computeSpectrumFlags[11] = true;
}

class WorkspaceRunComponentsTest : public ::testing::Test {
protected:
    fs::path Path(const char* name) const { return tmp.path() / name; }

    // The round trip of the set, checking its run-side components.
    std::string RunDump(void (*fill)(WorkspaceRunParams&))
    {
        // The pointers refer to members of the set handed to the lambda, so they are valid only as
        // long as that set lives.
        return RoundTripDump(tmp.path(), sink, fill, [](WorkspaceRunParams& set) {
            return std::vector<RunParamsComponent*>{&set.radSource, &set.backlighter, &set.detector,
                                                    &set.spectralGrid, &set.runTimes};
        });
    }

    didevod::test::TempDir tmp;
    didevod::test::CapturingSink sink;
};

TEST_F(WorkspaceRunComponentsTest, PlanarSourcesWithFileBacklighterExportAsTheGoldenDump)
{
    for (const char* file :
         {"flux/vovuro.dat", "bl/a.dat", "bl/b.dat", "filters/xrd1.dat", "filters/xrd2.dat"})
        TouchWithParents(tmp.path() / file);
    const std::string dump = RunDump(FillPlanarSourcesBacklit);
    EXPECT_EQ(dump, ReadFileText(fs::path(DIDEVOD_TEST_DATA_DIR) / "workspace" / "planar_sources_backlit.record"));
    // The run copy holds every relative path absolute; the saved set keeps them relative.
    const std::string runCopy = ReadFileText(Path("set.swc"));
    const std::string saved = ReadFileText(Path("set.spw"));
    for (const char* file : {"flux/vovuro.dat", "bl/a.dat", "filters/xrd2.dat"}) {
        // The leading "= " and the line end make the search match a whole value. Without the "= ",
        // the relative name would also be found as the tail of an absolute path, and the check of
        // the saved set would prove nothing.
        EXPECT_NE(runCopy.find("= " + (tmp.path() / file).string() + "\n"), std::string::npos) << file;
        EXPECT_NE(saved.find(std::string("= ") + file + "\n"), std::string::npos) << file;
    }
}

TEST_F(WorkspaceRunComponentsTest, TimeDependentCylindricalRunExportsAsTheGoldenDump)
{
    // This set names no files, so none have to be created first.
    const std::string dump = RunDump(FillTdepCylindrical);
    EXPECT_EQ(dump, ReadFileText(fs::path(DIDEVOD_TEST_DATA_DIR) / "workspace" / "tdep_cylindrical.record"));
}

TEST_F(WorkspaceRunComponentsTest, OversizedTablesFailTheReadOfTheirSection)
{
    struct Case {
        void (*fill)(WorkspaceRunParams&);
        std::string rowsLine;
        QString section;
    };
    const std::vector<Case> cases = {
        {FillTdepCylindrical, "  # table rows = 12\n", QStringLiteral("TVN Run Data")},
        {FillPlanarSourcesBacklit, "  # table rows = 3\n", QStringLiteral("Ext. Radiation Source Data")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section.toStdString());
        WorkspaceData source;
        c.fill(source.current());
        ASSERT_EQ(source.WriteWorkspace(Q(Path("big.spw")), false, false), 0);
        std::string text = ReadFileText(Path("big.spw"));
        // The first match is the one altered, so the count must point to the table of the expected
        // section. The 12 rows of the time grid cannot be confused with the 2 rows of the 1T table
        // in the same set.
        const std::size_t at = text.find(c.rowsLine);
        // Going on without a match would make replace throw on an invalid position.
        ASSERT_NE(at, std::string::npos);
        // Only the announced count changes; the rows that follow stay as written. The read
        // therefore has to fail over the count, and the warning must name the section that holds
        // it.
        text.replace(at, c.rowsLine.size(), "  # table rows = 2000000\n");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back.
        std::ofstream(Path("big.spw"), std::ios::binary) << text;

        WorkspaceData target;
        // The sink is shared by the cases, so it is emptied to leave only the warnings of this
        // read.
        sink.warnings.clear();
        EXPECT_EQ(ReadWorkspaceFile(Path("big.spw"), target), 1);
        EXPECT_EQ(sink.warnings,
                  QStringList{QStringLiteral("Problem occurred reading workspace file.\n\n"
                                             "Component being read:  <") +
                              c.section + QStringLiteral(">.")});
    }
}

TEST_F(WorkspaceRunComponentsTest, PathsLongerThanTheRecordFieldAreRefusedNeverCut)
{
    // 320 bytes with its NUL is the field; 319 characters still fit.
    const QString fits = QStringLiteral("/") + QString(318, QLatin1Char('f'));
    const QString tooLong = QStringLiteral("/") + QString(319, QLatin1Char('l'));
    const QString limit = QStringLiteral(" is longer than the 319 characters allowed.");
    struct Case {
        const char* what;
        // Puts the path into one component and returns that component, so the loop can call it
        // without knowing its kind.
        RunParamsComponent* (*fill)(WorkspaceRunParams&, const QString&);
        QString label;
    };
    const std::vector<Case> cases = {
        {"incident-flux file",
         [](WorkspaceRunParams& set, const QString& path) -> RunParamsComponent* {
             set.geometry.geometryType = 2;
             set.radSource.rmaxSourceOn = 1;
             set.radSource.rmaxSourceModel = 3;
             set.radSource.rmaxVovuroFile = path;
             return &set.radSource;
         },
         QStringLiteral("The Vovuro file for r max")},
        {"backlighter file",
         [](WorkspaceRunParams& set, const QString& path) -> RunParamsComponent* {
             set.backlighter.spectralType = 5;
             set.backlighter.timeSteps.AddNewItem()->filePath = path;
             return &set.backlighter;
         },
         QStringLiteral("The backlighter file for time = 0")},
        {"XRD file",
         [](WorkspaceRunParams& set, const QString& path) -> RunParamsComponent* {
             set.detector.xrdFiles.AddNewItem()->filePath = path;
             return &set.detector;
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto set = std::make_unique<WorkspaceRunParams>();
        RunParamsComponent* component = c.fill(*set, tooLong);
        // The message for an XRD file contains the path itself, so its label can only be put
        // together here; an empty label in the table marks that case.
        const QString label = c.label.isEmpty() ? QStringLiteral("The XRD file ") + tooLong : c.label;
        sink.warnings.clear();
        // Validation and export must each refuse the path on their own. Clearing the sink between
        // them shows that each gives the message exactly once.
        EXPECT_EQ(component->Validate(), 1);
        EXPECT_EQ(sink.warnings, QStringList{label + limit});
        auto record = std::make_unique<EngineInputRecord>();
        sink.warnings.clear();
        EXPECT_EQ(component->LoadRunParamsToStruct(*record), 1);
        EXPECT_EQ(sink.warnings, QStringList{label + limit});
        // A refused path must leave its field empty, not cut to fit. The fields of the other two
        // components are checked along with it and are empty because nothing was loaded into them.
        EXPECT_STREQ(record->rad_source.source_file[0], "");
        EXPECT_STREQ(record->backlighter.file_bl_filepath[0], "");
        EXPECT_STREQ(record->detector_response.xrd_filter_file[0], "");

        // A fresh set is needed because two of the fill functions append to a list, and the
        // refused path would still be in the old one. The record can be reused, since its fields
        // were just found empty.
        auto fitting = std::make_unique<WorkspaceRunParams>();
        component = c.fill(*fitting, fits);
        sink.warnings.clear();
        EXPECT_EQ(component->LoadRunParamsToStruct(*record), 0);
        EXPECT_TRUE(sink.warnings.isEmpty());
        // Whichever field the component writes holds the whole path.
        EXPECT_EQ(std::strlen(record->rad_source.source_file[0]) +
                      std::strlen(record->backlighter.file_bl_filepath[0]) +
                      std::strlen(record->detector_response.xrd_filter_file[0]),
                  319u);
    }
}

}  // namespace
