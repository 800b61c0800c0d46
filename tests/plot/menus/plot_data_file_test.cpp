/*
 * Writes line plots and a contour grid to text files in the fixture's temporary folder and
 * compares what ReadAll brings back with the full expected text. A failed write is judged by the
 * returned bool, the texts gathered in messages and what remains on disk. The recorder keeps its
 * texts until cleared, so the loop over failing paths clears it before each call. The rules that
 * turn a name or a filter into an extension or a format are checked on strings alone.
 */
#include "plot/plot_data_file.h"
#include "tests/plot/failing_paths.h"
#include "tests/plot/file_size_limit.h"
#include "tests/plot/menus/menu_fixture.h"

#include <QDir>

namespace {

using namespace didevod::test;

// Adds nothing to MenuFixture but the suite's name. Google Test builds a new object for each test,
// so the graph, folder and message list start fresh and file names can repeat.
class PlotDataFile : public MenuFixture {};

TEST_F(PlotDataFile, OnePlotIsWrittenAsTheHeaderAndOneBlockOfSixteenCharacterFields)
{
    VPlotData* plot = NewLinePlot(QStringLiteral("Temp"), DoubleArray{0, 1.5, -2.25e-7}, DoubleArray{1, 2e10, 3});
    const QString path = Path(QStringLiteral("out.vpd"));
    ASSERT_TRUE(WritePlotDataFile(path, {plot}, QString(), nullptr));
    // Numbers have six decimals and are padded on the left to 16 characters: 0.000000e+00 has 12,
    // so four blanks precede it, and the minus of -2.250000e-07 takes one of them. The empty
    // application name leaves the second line as a bare "# ".
    EXPECT_EQ(ReadAll(path), QStringLiteral("# Format ID: 1\n"
                                            "# \n"
                                            "# \n"
                                            "# Dataset: Temp\n"
                                            "# Number of points = 3\n"
                                            "#        X                Y\n"
                                            "    0.000000e+00    1.000000e+00\n"
                                            "    1.500000e+00    2.000000e+10\n"
                                            "   -2.250000e-07    3.000000e+00\n"
                                            "#\n"));
}

TEST_F(PlotDataFile, TheApplicationNameAndAnEmptyColumnNameShowInTheHeaders)
{
    VPlotData* plot = NewLinePlot(QString(), DoubleArray{1}, DoubleArray{2});
    const QString path = Path(QStringLiteral("named.vpd"));
    ASSERT_TRUE(WritePlotDataFile(path, {plot}, QStringLiteral("Dodazud"), nullptr));
    const QStringList lines = ReadAll(path).split('\n');
    EXPECT_EQ(lines.value(1), "# Dodazud");
    EXPECT_EQ(lines.value(3), "# Dataset:  ") << "\"# Dataset: \" and one blank for the missing name";
}

TEST_F(PlotDataFile, AFileThatCannotBeOpenedOrWrittenIsReportedWithTheSystemsReasonAndNotTakenForWritten)
{
    VPlotData* plot = NewLinePlot(QStringLiteral("Temp"), DoubleArray{1, 2}, DoubleArray{3, 4});
    VContourPlot* contour = NewContourFixture(graph.get());
    // Both writers must report the same text for a path. Texts() is compared as a whole list, so a
    // second message fails the test too.
    for (const FailingPath& place : FailingPathsIn(folder.path(), QStringLiteral("out.dat"))) {
        messages.Clear();
        EXPECT_FALSE(WritePlotDataFile(place.path, {plot}, QString(), nullptr));
        EXPECT_EQ(messages.Texts(), QStringList{place.failure});
        messages.Clear();
        EXPECT_FALSE(WriteContourExport(place.path, *contour, ContourExportFormat::Tecplot, nullptr));
        EXPECT_EQ(messages.Texts(), QStringList{place.failure});
    }
}

TEST_F(PlotDataFile, AFileThatFailsHalfwayLeavesTheOldFileAndNoPartialOne)
{
    // Where InFileSizeLimitChild() is false, the test hands over to the child run and returns, so
    // the steps below run only where it is true. On POSIX systems a write past the size limit
    // raises SIGXFSZ, which by default ends the process.
    if (!didevod::test::InFileSizeLimitChild())
        return didevod::test::RunInChildWithDefaultFileSizeSignal();
    VPlotData* plot = NewLinePlot(QStringLiteral("Temp"), DoubleArray{1, 2}, DoubleArray{3, 4});
    const QString path = Path(QStringLiteral("out.vpd"));
    ASSERT_TRUE(WritePlotDataFile(path, {plot}, QString(), nullptr));
    const QString old = ReadAll(path);
    // 1000 rows of two 16-character fields and a line end need 33,000 bytes, while the limit below
    // allows just 100 more than the old file, so the write cannot finish.
    VPlotData* longer = NewLinePlot(QStringLiteral("Temp"), DoubleArray(1000, 1.0), DoubleArray(1000, 2.0));
    {
        FileSizeLimit limit(old.size() + 100);
        EXPECT_FALSE(WritePlotDataFile(path, {longer}, QString(), nullptr));
    }
    EXPECT_EQ(messages.Texts(), QStringList{"Unable to write file " + path + "\nFile too large. The file keeps its old content."});
    EXPECT_EQ(ReadAll(path), old);
    // The exact listing catches a leftover under whatever name; QDir::Hidden adds those that start
    // with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.vpd"});
}

TEST_F(PlotDataFile, NamesGetTheirExtensionsByTheRulesOfEachSave)
{
    EXPECT_EQ(WithExtension("out", ".vpd"), "out.vpd");
    EXPECT_EQ(WithExtension("out.vpd", ".vpd"), "out.vpd");
    EXPECT_EQ(WithExtension("out.VPD", ".vpd"), "out.VPD.vpd") << "the comparison is case-sensitive";
    // Unlike WithExtension, this keeps an extension that is already there, even another one:
    // grid.txt stays as it is for comma-separated output. A dot in a folder name does not count,
    // so run.1/grid still gets .dat.
    const struct {
        const char* name;
        ContourExportFormat format;
        const char* expected;
    } cases[] = {
        {"grid", ContourExportFormat::AsciiTable, "grid.dat"},
        {"grid", ContourExportFormat::Tecplot, "grid.dat"},
        {"grid", ContourExportFormat::CommaSeparated, "grid.csv"},
        {"grid.txt", ContourExportFormat::CommaSeparated, "grid.txt"},
        {"run.1/grid", ContourExportFormat::AsciiTable, "run.1/grid.dat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithContourExportExtension(c.name, c.format), c.expected) << c.name;
    }
    // Two semicolons are Qt's separator between name filters. A file dialog hands back the chosen
    // filter as text, so each text must lead back to its format.
    const QStringList filters = ContourExportFilter().split(";;");
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(ContourExportFormatOfFilter(filters[0]), ContourExportFormat::AsciiTable);
    EXPECT_EQ(ContourExportFormatOfFilter(filters[1]), ContourExportFormat::Tecplot);
    EXPECT_EQ(ContourExportFormatOfFilter(filters[2]), ContourExportFormat::CommaSeparated);
}

TEST_F(PlotDataFile, TheContourFixtureExportsInAllThreeFormats)
{
    VContourPlot* plot = NewContourFixture(graph.get());
    ASSERT_EQ(plot->GetContourDataSet()->GetName(), "c") << "another data set holds the name";
    // The fixture stores node values with x running fastest, so node (1, 10) is the fifth value,
    // 11, as in the Tecplot output. The other two formats run through y first and print it fourth,
    // after (0, 0), (0, 10) and (1, 0).
    const struct {
        ContourExportFormat format;
        const char* expected;
    } cases[] = {
        {ContourExportFormat::AsciiTable, "# c\n"
                                          "#   x    y    z\n"
                                          "    0.000000e+00    0.000000e+00    0.000000e+00\n"
                                          "    0.000000e+00    1.000000e+01    1.000000e+01\n"
                                          "    1.000000e+00    0.000000e+00    1.000000e+00\n"
                                          "    1.000000e+00    1.000000e+01    1.100000e+01\n"
                                          "    2.000000e+00    0.000000e+00    2.000000e+00\n"
                                          "    2.000000e+00    1.000000e+01    1.200000e+01\n"},
        // Point format: i runs fastest.
        {ContourExportFormat::Tecplot, "variables = \"x\", \"y\", \"z\",\n"
                                       "zone, f=point, i=3, j=2, t=\"c\"\n"
                                       "    0.000000e+00    0.000000e+00    0.000000e+00\n"
                                       "    1.000000e+00    0.000000e+00    1.000000e+00\n"
                                       "    2.000000e+00    0.000000e+00    2.000000e+00\n"
                                       "    0.000000e+00    1.000000e+01    1.000000e+01\n"
                                       "    1.000000e+00    1.000000e+01    1.100000e+01\n"
                                       "    2.000000e+00    1.000000e+01    1.200000e+01\n"},
        {ContourExportFormat::CommaSeparated, "c\n"
                                              "x, y, z\n"
                                              "0.000000e+00,0.000000e+00,0.000000e+00\n"
                                              "0.000000e+00,1.000000e+01,1.000000e+01\n"
                                              "1.000000e+00,0.000000e+00,1.000000e+00\n"
                                              "1.000000e+00,1.000000e+01,1.100000e+01\n"
                                              "2.000000e+00,0.000000e+00,2.000000e+00\n"
                                              "2.000000e+00,1.000000e+01,1.200000e+01\n"},
    };
    for (const auto& c : cases) {
        // The enum value goes into the name, so the three outputs do not overwrite one another.
        const QString path = Path(QStringLiteral("c%1.txt").arg(int(c.format)));
        ASSERT_TRUE(WriteContourExport(path, *plot, c.format, nullptr));
        EXPECT_EQ(ReadAll(path), QString::fromLatin1(c.expected)) << int(c.format);
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(PlotDataFile, AGridWithoutNodeValuesForEveryNodeWritesNothing)
{
    auto* set = new ContourDataSet(graph.get(), QString(), QString());
    // A mesh region: no grid of nodes to export.
    set->AddRegion(new RegionData(DoubleArray{0, 0, 0, 1, 0, 0, 1, 1, 0}, {3}, DoubleArray{4.0}, {}, true, 0));
    auto* plot = new VContourPlot(set, QStringLiteral("Default"), graph.get(), false);
    const QString path = Path(QStringLiteral("mesh.dat"));
    EXPECT_FALSE(WriteContourExport(path, *plot, ContourExportFormat::AsciiTable, nullptr));
    EXPECT_EQ(messages.Texts(), QStringList{"No node values to export."});
    // The folder is new for this test, so a file here could come only from the refused export.
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
