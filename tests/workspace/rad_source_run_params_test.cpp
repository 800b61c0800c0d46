/*
 * Takes the radiation source settings of the two boundaries, Rmin and Rmax, through reading,
 * validation, file checks, writing and export to the engine record. Input is either section text
 * put together from string helpers or tables filled with computed values, and a sink collects the
 * warnings for comparison. Reading accepts a well-formed section even if its content is unusable;
 * validation and export are what refuse it. The geometry stored in the same set decides which
 * sources reach the record and in which slot, so tests of placement set it before they export.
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

using didevod::test::OutOfRangeWarning;
using didevod::test::CapturingSink;
using didevod::test::ReadSection;
using didevod::test::SectionText;

// Both sources are on, Rmin with model 1 (one-temperature table) and Rmax with model 2
// (two-temperature table). The first path is padded with blanks that the reader has to strip, and
// the second is empty.
const std::string kSwitches = "   Rad source at Rmin is on        = 1\n"
                              "   Rad source at Rmax is on        = 1\n"
                              "   Rad source model at Rmin        = 1\n"
                              "   Rad source model at Rmax        = 2\n"
                              "   Vovuro filepath for Rmin        =   flux/a.dat  \n"
                              "   Vovuro filepath for Rmax        = \n";

// With zero rows neither column headings nor values follow the two counts. The title is free text:
// the tests pass "x" and "y" and the section still reads.
std::string EmptyTable(const char* title)
{
    return std::string(" [table format=1]: ") + title + "\n  # table rows = 0\n  # table cols = 3\n";
}

// Values are stored column by column: a heading, then one line with that column's value for all
// rows. The heading says seconds, yet the 1.5 is expected back as 1.5, so the reader does not
// convert it.
const std::string k1TTable = " [table format=1]:    Time-dependent Drive Temperatures at Rmin:\n"
                             "  # table rows = 2\n"
                             "  # table cols = 2\n"
                             "Time (sec):\n"
                             "           0         1.5  \n"
                             "Drive temperature (eV):\n"
                             "         100         200  \n";

// The declared column count and the third column change together. Two columns therefore still give
// well-formed text, which reads without error and is left for validation to refuse.
std::string TwoTTable(int cols)
{
    std::string text = " [table format=1]:    Time-dependent Drive and Brightness Temperatures at Rmax:\n"
                       "  # table rows = 3\n"
                       "  # table cols = " + std::to_string(cols) + "\n"
                       "Time (ns):\n"
                       "           0           1           2  \n"
                       "Drive temperature (eV):\n"
                       "         100         150         200  \n";
    if (cols == 3)
        text += "Brightness temperature (eV):\n"
                "          90         140         190  \n";
    return text;
}

// The tables come in a fixed order: the first fills rmin1TTable and the last rmax2TTable, with two
// empty ones between them.
std::string Section(int twoTCols)
{
    return kSwitches + k1TTable + EmptyTable("x") + EmptyTable("y") + TwoTTable(twoTCols) + "#\n";
}

// Column 0 holds the row number as the time, and column c holds 100 * c + 50 * r. Row 2 of a
// three-column table is thus 2, 200, 300, so a swapped row or column shows up in the expected
// values. Zero rows leave the table empty.
void FillTable(TableRowList& table, int rows, int cols)
{
    table.Resize(rows, cols, 0.0);
    for (int r = 0; r < rows; ++r) {
        TableRow* row = table.FindRow(r);
        for (int c = 0; c < cols; ++c)
            row->SetColumnVal(c, c == 0 ? r : 100.0 * c + 50.0 * r);
    }
}

class WorkspaceRadSourceTest : public ::testing::Test {
protected:
    RadSourceRunParams& sources() { return set->radSource; }

    // Starts from a new record, so a zero found after a failed export means that nothing was
    // written there. The previous record is destroyed, and references into it must not be used
    // after another call.
    int Export()
    {
        record = std::make_unique<EngineInputRecord>();
        return sources().LoadRunParamsToStruct(*record);
    }

    CapturingSink sink;
    std::unique_ptr<WorkspaceRunParams> set = didevod::test::NewSet();
    std::unique_ptr<EngineInputRecord> record = std::make_unique<EngineInputRecord>();
};

TEST_F(WorkspaceRadSourceTest, ReadsSwitchesPathsAndTablesOfBothKinds)
{
    ASSERT_EQ(ReadSection(sources(), Section(3), 1), 0);
    EXPECT_EQ(sources().rminSourceOn, 1);
    EXPECT_EQ(sources().rmaxSourceModel, 2);
    EXPECT_EQ(sources().rminVovuroFile, QStringLiteral("flux/a.dat"));
    EXPECT_TRUE(sources().rmaxVovuroFile.isEmpty());
    EXPECT_EQ(sources().rmin1TTable.count(), 2);
    EXPECT_EQ(sources().rmin1TTable.GetValue(1, 0), 1.5);
    EXPECT_EQ(sources().rmin1TTable.GetValue(1, 1), 200.0);
    EXPECT_EQ(sources().rmax2TTable.numCols(), 3);
    EXPECT_EQ(sources().rmax2TTable.GetValue(2, 2), 190.0);
    EXPECT_TRUE(sources().rmax1TTable.HasNoRows());
    EXPECT_EQ(sources().Validate(), 0);
}

TEST_F(WorkspaceRadSourceTest, TwoTemperatureTableWithoutBrightnessColumnIsRefused)
{
    ASSERT_EQ(ReadSection(sources(), Section(2), 1), 0);
    // Planar geometry exports both sources, which puts the faulty Rmax table into slot 1, the one
    // examined below.
    set->geometry.geometryType = 1;
    EXPECT_EQ(sources().Validate(), 1);
    EXPECT_EQ(sink.warnings,
              QStringList{QStringLiteral("The 2T table for r max has fewer than 3 columns.")});
    // The export would otherwise hand the engine -9999999 as temperatures.
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(record->rad_source.brightness_temperature[1][0], 0.0);
}

TEST_F(WorkspaceRadSourceTest, DamagedTablesAreReadErrors)
{
    const std::string huge = " [table format=1]: big\n  # table rows = 2000000\n  # table cols = 2\n";
    const std::string negative = " [table format=1]: bad\n  # table rows = -4\n  # table cols = 2\n";
    // The cut at 200 characters falls inside the line of drive temperatures. The text up to and
    // including their heading takes 192 characters, and the next 8 are blanks, so the values are
    // announced but absent. The other two tables are refused for their row counts.
    for (const std::string& table : {huge, negative, TwoTTable(3).substr(0, 200)}) {
        // A new set for each damaged table keeps whatever a failed read left behind out of the
        // next case.
        auto fresh = didevod::test::NewSet();
        EXPECT_EQ(ReadSection(fresh->radSource, kSwitches + k1TTable + EmptyTable("x") + table, 1), 1);
    }
}

TEST_F(WorkspaceRadSourceTest, TimeColumnIsWrittenInNanosecondsAndSectionReadsBackToTheSameBytes)
{
    ASSERT_EQ(ReadSection(sources(), Section(3), 1), 0);
    // The sum is not exactly 0.3 in binary floating point. It compares equal after the round trip
    // only if the writer prints enough digits, 17 significant ones for a double.
    sources().rmax2TTable.FindRow(1)->SetColumnVal(0, 0.1 + 0.2);
    const std::string written = SectionText(sources());
    // The input gave the Rmin table a heading in seconds. On writing, the heading becomes
    // nanoseconds for that table too.
    EXPECT_EQ(written.find("Time (sec):"), std::string::npos);
    EXPECT_NE(written.find("\nTime (ns):\n"), std::string::npos);
    auto copy = didevod::test::NewSet();
    ASSERT_EQ(ReadSection(copy->radSource, written, 1), 0);
    EXPECT_EQ(copy->radSource.rmax2TTable.GetValue(1, 0), 0.1 + 0.2);
    EXPECT_EQ(SectionText(copy->radSource), written);
}

TEST_F(WorkspaceRadSourceTest, SourceChecksNameTheBoundaryAndWhatIsMissing)
{
    // A row selects the boundary (0 for Rmin, 1 for Rmax), its model, the size of the table to
    // fill and the file path. An empty message means that CheckSource must accept the source.
    struct Case {
        int which;
        int model;
        int rows;
        int cols;
        const char* path;
        QString message;
    };
    // The row limit is inclusive: 1000 rows pass and 1001 do not. A filled table does not make up
    // for a missing file under model 3. Model 7 passes CheckSource, which leaves unknown models to
    // the range check in Validate.
    const std::vector<Case> cases = {
        {0, 1, 0, 2, "", QStringLiteral("No values entered in the 1T table for r min.")},
        {1, 2, 0, 3, "", QStringLiteral("No values entered in the 2T table for r max.")},
        {0, 3, 2, 3, "", QStringLiteral("No Vovuro file for r min.")},
        {1, 3, 0, 0, "", QStringLiteral("No Vovuro file for r max.")},
        {0, 1, 2, 1, "", QStringLiteral("The 1T table for r min has fewer than 2 columns.")},
        {1, 1, 1000, 2, "", QString()},
        {1, 1, 1001, 2, "",
         QStringLiteral("Number of rows in the 1T table for r max exceeds the max. allowed (1000).")},
        {0, 3, 0, 0, "flux.dat", QString()},
        {0, 7, 0, 0, "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.which << ", model " << c.model);
        // Returns the other boundary to its switched-off default, so the warnings of Validate come
        // from the source of this case alone.
        set->SetDefaults();
        const bool rmin = c.which == RadSourceRunParams::kRmin;
        (rmin ? sources().rminSourceOn : sources().rmaxSourceOn) = 1;
        (rmin ? sources().rminSourceModel : sources().rmaxSourceModel) = c.model;
        (rmin ? sources().rminVovuroFile : sources().rmaxVovuroFile) = QString::fromLatin1(c.path);
        // Model 2 uses the two-temperature table. The other models fill the one-temperature table,
        // including model 3, which reads a file and has to ignore it.
        TableRowList& table = c.model == 2 ? (rmin ? sources().rmin2TTable : sources().rmax2TTable)
                                           : (rmin ? sources().rmin1TTable : sources().rmax1TTable);
        FillTable(table, c.rows, c.cols);
        const QStringList expected = c.message.isEmpty() ? QStringList() : QStringList{c.message};
        sink.warnings.clear();
        EXPECT_EQ(sources().CheckSource(c.which), c.message.isEmpty() ? 0 : 1);
        EXPECT_EQ(sink.warnings, expected);
        sink.warnings.clear();
        // Validation refuses a model outside the three first.
        const bool knownModel = c.model >= RadSourceRunParams::kOneTemperatureTable &&
                                c.model <= RadSourceRunParams::kVovuroFile;
        // For an unknown model the range warning is the single one expected; no message about
        // tables or files joins it.
        const QStringList validation =
            knownModel ? expected
                       : QStringList{OutOfRangeWarning(rmin ? "Rad source model at Rmin" : "Rad source model at Rmax",
                                                       "[ 1 , 3 ]")};
        EXPECT_EQ(sources().Validate(), validation.isEmpty() ? 0 : 1);
        EXPECT_EQ(sink.warnings, validation);
    }
}

// A two-temperature model without rows and a file model without a path would both be refused if
// their sources were on.
TEST_F(WorkspaceRadSourceTest, SwitchedOffSourcesAreNotChecked)
{
    sources().rminSourceModel = 2;
    sources().rmaxSourceModel = 3;
    EXPECT_EQ(sources().Validate(), 0);
    EXPECT_TRUE(sink.warnings.isEmpty());
}

TEST_F(WorkspaceRadSourceTest, ExportPlacesSourcesBySlotAndGeometry)
{
    sources().rminSourceOn = 1;
    sources().rmaxSourceOn = 1;
    sources().rminSourceModel = 2;
    sources().rmaxSourceModel = 3;
    FillTable(sources().rmin2TTable, 3, 3);
    sources().rmin2TTable.FindRow(1)->SetColumnVal(0, 1.5);
    sources().rmaxVovuroFile = QStringLiteral("/data/vovuro.dat");

    set->geometry.geometryType = 1;  // planar: both, r min first
    ASSERT_EQ(Export(), 0);
    // Refers to the record of this first export. The loop below exports again, which replaces the
    // record, and so reads through the pointer instead.
    const RadSourceInput& input = record->rad_source;
    EXPECT_EQ(record->run_counts.num_rad_sources, 2);
    EXPECT_EQ(input.source_on[0], 1);
    EXPECT_EQ(input.source_boundary[0], 1);
    EXPECT_EQ(input.source_model[0], 2);
    EXPECT_EQ(input.num_table_rows[0], 3);
    EXPECT_EQ(input.drive_table_time[0][1], 1.5);  // nanoseconds, unchanged
    // Row 2 from FillTable: 100 * 1 + 50 * 2 = 200 for the drive and 100 * 2 + 50 * 2 = 300 for
    // the brightness.
    EXPECT_EQ(input.drive_temperature[0][2], 200.0);
    EXPECT_EQ(input.brightness_temperature[0][2], 300.0);
    EXPECT_EQ(input.source_on[1], 1);
    EXPECT_EQ(input.source_boundary[1], 2);
    // The engine numbers its models differently: the file model is 3 in the run parameters and 1
    // in the record, while the two-temperature table is 2 in both.
    EXPECT_EQ(input.source_model[1], 1);
    EXPECT_STREQ(input.source_file[1], "/data/vovuro.dat");

    struct Case {
        int geometry;
        int sources;
        int boundary;
    };
    // Both switches stay on throughout. Geometries 2 and 3 take just the Rmax source, which moves
    // to slot 0 with boundary code 8, and its file model appears there as 1. The remaining
    // geometries export no source at all.
    for (const Case& c : {Case{2, 1, 8}, Case{3, 1, 8}, Case{4, 0, 0}, Case{5, 0, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.geometry);
        set->geometry.geometryType = c.geometry;
        ASSERT_EQ(Export(), 0);
        EXPECT_EQ(record->run_counts.num_rad_sources, c.sources);
        EXPECT_EQ(record->rad_source.source_boundary[0], c.boundary);
        EXPECT_EQ(record->rad_source.source_model[0], c.sources == 0 ? 0 : 1);
        EXPECT_EQ(record->rad_source.source_on[1], 0);
    }
}

TEST_F(WorkspaceRadSourceTest, OneTemperatureTableRepeatsItsDriveAsBrightness)
{
    set->geometry.geometryType = 3;
    sources().rmaxSourceOn = 1;
    // The table has no brightness column, so the drive value must fill both arrays: 100 * 1 + 50 *
    // 1 = 150 in row 1. Geometry 3 places this Rmax source in slot 0.
    FillTable(sources().rmax1TTable, 2, 2);
    ASSERT_EQ(Export(), 0);
    const RadSourceInput& input = record->rad_source;
    EXPECT_EQ(input.num_table_rows[0], 2);
    EXPECT_EQ(input.drive_temperature[0][1], 150.0);
    EXPECT_EQ(input.brightness_temperature[0][1], 150.0);
}

TEST_F(WorkspaceRadSourceTest, ExportRefusesATableTheRecordCannotHold)
{
    set->geometry.geometryType = 1;
    sources().rminSourceOn = 1;
    FillTable(sources().rmin1TTable, 1001, 2);
    // The export refuses the table without a prior call to Validate, and the row count checked
    // below stays zero because the copying has not begun.
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(sink.warnings, QStringList{QStringLiteral(
                                 "Number of rows in the 1T table for r min exceeds the max. allowed (1000).")});
    EXPECT_EQ(record->rad_source.num_table_rows[0], 0);
}

TEST_F(WorkspaceRadSourceTest, RunCopyWritesRelativeFluxPathsAbsolute)
{
    set->SetWorkspaceDir(QStringLiteral("/w"));
    sources().rminVovuroFile = QStringLiteral("flux.dat");
    sources().rmaxVovuroFile = QStringLiteral("/abs/other.dat");
    EXPECT_NE(SectionText(sources(), true).find("Rmin        = /w/flux.dat\n"), std::string::npos);
    EXPECT_NE(SectionText(sources(), true).find("Rmax        = /abs/other.dat\n"), std::string::npos);
    EXPECT_NE(SectionText(sources(), false).find("Rmin        = flux.dat\n"), std::string::npos);
    // The absolute path exists in the written text alone. The stored setting stays relative, so an
    // ordinary save afterwards still writes it as entered.
    EXPECT_EQ(sources().rminVovuroFile, QStringLiteral("flux.dat"));
}

TEST_F(WorkspaceRadSourceTest, FileCheckResolvesAgainstTheWorkspaceAndFailsWhenBrowsingIsDeclined)
{
    didevod::test::TempDir dir;
    // An empty file is enough, since the check looks for the file and does not judge its content.
    std::ofstream(dir.path() / "flux.dat") << "";
    set->SetWorkspaceDir(QString::fromStdString(dir.path().string()));
    sources().rminSourceOn = 1;
    sources().rminSourceModel = 3;
    sources().rminVovuroFile = QStringLiteral("flux.dat");
    EXPECT_EQ(sources().CheckFiles(0), 0);

    sources().rmaxSourceOn = 1;
    sources().rmaxSourceModel = 3;
    sources().rmaxVovuroFile = QStringLiteral("missing.dat");
    // The argument 1 lets the check ask the sink for a replacement, and with no answer set the
    // request counts as declined. The unusable path is then cleared. One request is recorded
    // because flux.dat, for Rmin, was found.
    EXPECT_EQ(sources().CheckFiles(1), 1);
    EXPECT_TRUE(sources().rmaxVovuroFile.isEmpty());
    EXPECT_EQ(sink.browsedFor.size(), 1);

    sink.browseAnswer = QString::fromStdString((dir.path() / "flux.dat").string());
    // The declined request above cleared the path, so it has to be entered again; an empty one
    // would not test the replacement of a missing file.
    sources().rmaxVovuroFile = QStringLiteral("missing.dat");
    EXPECT_EQ(sources().CheckFiles(1), 0);
    EXPECT_EQ(sources().rmaxVovuroFile, sink.browseAnswer);
}

}  // namespace
