// The viewer's readers of what the atomic kinetics writes, on batch runs of
// the shipped examples: the populations of a time-dependent run and the
// heating and cooling rates of a non-local one agree with the files' own
// lines and with what physics asks of them; damaged copies keep what comes
// before the fault and say what is wrong.

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "viewer/heating_cooling_files.h"
#include "viewer/population_files.h"
#include "viewer/population_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <sstream>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// The numbers of the file's lines that do not start with "#" and hold
// exactly `count` words, read with the C++ library rather than the viewer.
std::vector<std::vector<double>> PlainRows(const fs::path& file, std::size_t count)
{
    std::vector<std::vector<double>> rows;
    std::istringstream lines(ReadFileText(file));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('#'))
            continue;
        std::istringstream words(line);
        std::vector<double> row;
        for (std::string word; words >> word;)
            row.push_back(std::strtod(word.c_str(), nullptr));
        if (row.size() == count)
            rows.push_back(row);
    }
    return rows;
}

QString CopyWithText(const TempDir& directory, const fs::path& file, const std::string& text)
{
    const fs::path copy = directory.path() / file.filename();
    WriteFileText(copy, text);
    return Q(copy);
}

class HeatedTimeDependentPopulations : public testing::Test {
protected:
    void SetUp() override
    {
        run = RunDirectoryOf(HeatedTimeDependentRun());
        ASSERT_FALSE(run.empty());
    }
    fs::path run;
};

// Three zones of carbon, ten groups from the Li-like ground level to the
// bare nucleus; every zone's populations are the file's and sum to 1.
TEST_F(HeatedTimeDependentPopulations, EveryStepsZonesHoldTheFilesPopulations)
{
    for (int index = 1; index <= 6; ++index) {
        SCOPED_TRACE(index);
        const fs::path file = StepFile(run, index, ".pop");
        const FileRead<PopulationFile> read = ReadPopulationFile(Q(file));
        EXPECT_EQ(read.problem, "");
        ASSERT_EQ(read.data.groups.size(), 10u);
        EXPECT_EQ(read.data.groups.front().ionStage, 4);
        EXPECT_EQ(read.data.groups.back().ionStage, 7);
        EXPECT_EQ(read.data.groups[2].configuration, "1s(1)2p(1)");
        EXPECT_EQ(read.data.Elements(), std::vector<int>{6});
        EXPECT_EQ(read.data.IonStages(6), (std::vector<int>{4, 5, 6, 7}));
        ASSERT_EQ(read.data.zones.size(), 3u);
        // The zone blocks' lines "group population" follow the three tables.
        const std::vector<std::vector<double>> rows = PlainRows(file, 2);
        ASSERT_EQ(rows.size(), 10u + 3 * 10u);
        for (std::size_t z = 0; z < 3; ++z) {
            const ZonePopulations& zone = read.data.zones[z];
            EXPECT_EQ(zone.hydroZone, static_cast<int>(z + 1));
            ASSERT_TRUE(zone.electronDensity.has_value()) << "a local file gives the electron density";
            EXPECT_GT(*zone.electronDensity, 1e19);
            for (std::size_t g = 0; g < 10; ++g)
                EXPECT_EQ(zone.populations[g], rows[10 + z * 10 + g][1]);
            const double sum = std::accumulate(zone.populations.begin(), zone.populations.end(), 0.0);
            EXPECT_NEAR(sum, 1.0, 1e-3) << "the populations are fractions of the element";
            double fractions = 0.0;
            for (int stage : {4, 5, 6, 7})
                fractions += read.data.StageFraction(zone, 6, stage);
            EXPECT_NEAR(fractions, 1.0, 1e-12);
        }
    }
}

// The table of every zone's ion-stage fractions, made in one pass, holds
// what each zone's own sums give, and each element's stages sum to 1; on
// one zone of aluminium, three zones of carbon and five of hydrogen and
// carbon.
TEST(StageFractionTables, HoldEveryZonesFractionsOfEveryElement)
{
    const struct {
        const ExampleRun& (*run)();
        std::size_t zones;
        std::vector<ElementStage> stages;
    } cases[] = {
        {SingleCellCrRun, 1, {{13, 11}, {13, 12}, {13, 13}, {13, 14}}},
        {HeatedTimeDependentRun, 3, {{6, 4}, {6, 5}, {6, 6}, {6, 7}}},
        {SphereNonlocalRun, 5, {{1, 1}, {1, 2}, {6, 4}, {6, 5}, {6, 6}, {6, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run().name);
        const fs::path run = RunDirectoryOf(c.run());
        ASSERT_FALSE(run.empty());
        const FileRead<PopulationFile> read = ReadPopulationFile(Q(StepFile(run, 1, ".pop")));
        ASSERT_EQ(read.problem, "");
        const StageFractions table = StageFractionsOf(read.data);
        EXPECT_EQ(table.stages, c.stages);
        ASSERT_EQ(table.hydroZones.size(), c.zones);
        for (std::size_t z = 0; z < c.zones; ++z) {
            EXPECT_EQ(table.hydroZones[z], read.data.zones[z].hydroZone);
            std::map<int, double> sums;
            for (std::size_t s = 0; s < table.stages.size(); ++s) {
                const ElementStage& stage = table.stages[s];
                EXPECT_EQ(table.At(z, s),
                          read.data.StageFraction(read.data.zones[z], stage.atomicNumber, stage.ionStage));
                sums[stage.atomicNumber] += table.At(z, s);
            }
            for (const auto& [element, sum] : sums)
                EXPECT_NEAR(sum, 1.0, 1e-12) << "Z=" << element;
        }
    }
}

// A local file lists the zones in the order a line of sight crosses them;
// the curves against zone run in the mesh's order, each value with its zone.
TEST(StageFractionTables, CurvesAgainstZoneRunInHydroZoneOrder)
{
    PopulationFile file;
    file.groups = {{1, 1, -13.6, "1s(1)"}, {1, 1, -3.4, "2p(1)"}, {1, 2, 0.0, ""}};
    file.zones = {{3, 1e20, {0.25, 0.25, 0.5}}, {1, 1e20, {0.75, 0.125, 0.125}}, {2, 1e20, {0.5, 0.25, 0.25}}};
    const std::vector<Curve> stages = StageFractionCurvesAgainstZone(StageFractionsOf(file), 1);
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].name, "Z=1, stage 1");
    EXPECT_EQ(stages[0].x, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(stages[0].y, (std::vector<double>{0.875, 0.75, 0.5}));
    EXPECT_EQ(stages[1].y, (std::vector<double>{0.125, 0.25, 0.5}));
    const std::vector<Curve> levels = LevelPopulationCurvesAgainstZone(file, {1, 1});
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].name, "Group 2: 2p(1)");
    EXPECT_EQ(levels[1].x, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(levels[1].y, (std::vector<double>{0.125, 0.25, 0.25}));
}

// Each element's populations are fractions of that element alone: a zone's
// level populations are a curve per element, and none runs on into the
// next element's groups.
TEST(StageFractionTables, AZonesLevelPopulationsAreACurvePerElement)
{
    PopulationFile file;
    file.groups = {{1, 1, 0.0, "1s(1)"}, {1, 2, 13.6, ""}, {6, 5, 0.0, "1s(2)"}, {6, 5, 304.4, "1s(1)2p(1)"},
                   {6, 6, 392.1, "1s(1)"}};
    file.zones = {{7, std::nullopt, {0.25, 0.75, 0.5, 0.125, 0.375}}};
    const std::vector<Curve> curves = LevelPopulationCurves(file, 0);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].name, "Zone 7, Z=1");
    EXPECT_EQ(curves[0].x, (std::vector<double>{1, 2}));
    EXPECT_EQ(curves[0].y, (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(curves[1].name, "Zone 7, Z=6");
    EXPECT_EQ(curves[1].x, (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(curves[1].y, (std::vector<double>{0.5, 0.125, 0.375}));

    // One element: one curve, named by its zone alone.
    file.groups.resize(2);
    file.zones[0].populations.resize(2);
    const std::vector<Curve> hydrogen = LevelPopulationCurves(file, 0);
    ASSERT_EQ(hydrogen.size(), 1u);
    EXPECT_EQ(hydrogen[0].name, "Zone 7");
    EXPECT_EQ(hydrogen[0].x, (std::vector<double>{1, 2}));
}

TEST_F(HeatedTimeDependentPopulations, ADamagedFileKeepsTheZonesBeforeTheFault)
{
    TempDir directory;
    const fs::path file = StepFile(run, 2, ".pop");
    const std::string text = ReadFileText(file);
    const std::size_t lastBlock = text.rfind("# DCA zone index");
    std::string garbled = text;
    garbled.replace(text.find("     3        ", lastBlock), 14, "     3    xx  ");
    std::string wrongCount = text;
    wrongCount.replace(text.find("(    10 groups)"), 15, "(    99 groups)");
    std::string hugeZone = text;
    hugeZone.replace(text.find("Hydro zone index =      3", lastBlock), 25, "Hydro zone index = 1e+300");
    std::string hugeCount = text;
    hugeCount.replace(text.find("(    10 groups)"), 15, "(1e+300 groups)");
    std::string strayLine = text;
    strayLine.insert(lastBlock, "    11        1.0000E-01\n");
    const std::string preamble = text.substr(0, text.find("# Energy Levels From ATM Files"));
    // The rows of the first zone block, and those of the table of groups.
    const std::size_t firstRows = text.find('\n', text.find("# index", text.find("# DCA zone index"))) + 1;
    const std::size_t firstRowsEnd = text.find("\n#", firstRows) + 1;
    const std::size_t groupRows = text.find('\n', text.find("# index", text.find("groups)"))) + 1;
    const std::size_t groupRowsEnd = text.find("\n#", groupRows) + 1;
    std::string rowsDeleted = text;
    rowsDeleted.erase(firstRows, firstRowsEnd - firstRows);
    std::string rowDeleted = text;
    const std::size_t lastRow = text.rfind('\n', firstRowsEnd - 2) + 1;
    rowDeleted.erase(lastRow, firstRowsEnd - lastRow);
    std::string noGroupCount = text;
    noGroupCount.replace(text.find("(    10 groups)"), 15, "(     0 groups)");
    std::string noGroups = noGroupCount;
    noGroups.erase(groupRows, groupRowsEnd - groupRows);
    const struct {
        const char* what;
        std::string text;
        std::size_t zones;
        const char* problem;
    } cases[] = {
        {"cut inside the last block", text.substr(0, text.size() - 40), 2,
         "heated_time_dependent_0002.pop: the block of zone 3 should have 10 lines and the file holds 8 of them."},
        {"a garbled population", garbled, 2,
         "heated_time_dependent_0002.pop: line 91 should give the population of group 3 but reads \"3    xx  "},
        {"more groups than lines", wrongCount, 0,
         "heated_time_dependent_0002.pop: the table of groups should have 99 lines and the file holds 10 of them "
         "before line 38."},
        {"a hydro zone beyond any integer", hugeZone, 2,
         "heated_time_dependent_0002.pop: line 86 should name a zone but reads \"# DCA zone index =      3       "
         "Hydro zone index = 1e+300"},
        {"a count beyond any integer", hugeCount, 0,
         "heated_time_dependent_0002.pop: line 24 should give the number of groups but reads \"# Energy Levels, "
         "collapsed     (1e+300 groups)\": columns 33-38 hold \"1e+300\", which is no whole number from 0 to "
         "2147483647."},
        {"a line outside the blocks", strayLine, 2,
         "heated_time_dependent_0002.pop: line 86 lies outside the tables and the zone blocks: \"11        "
         "1.0000E-01\". The zones before it are shown."},
        {"a block without its rows", rowsDeleted, 0,
         "heated_time_dependent_0002.pop: the block of zone 1 should have 10 lines and the file holds 0 of them "
         "before line 61."},
        {"a block one row short", rowDeleted, 0,
         "heated_time_dependent_0002.pop: the block of zone 1 should have 10 lines and the file holds 9 of them "
         "before line 68."},
        {"a zone block and a count of no groups", noGroupCount, 0,
         "heated_time_dependent_0002.pop: line 56 begins the block of zone 1, but the table of groups lists no "
         "group."},
        {"a zone block and a table of no groups", noGroups, 0,
         "heated_time_dependent_0002.pop: line 46 begins the block of zone 1, but the table of groups lists no "
         "group."},
        {"no levels", preamble, 0, "heated_time_dependent_0002.pop: the file holds the populations of no zone."},
        {"empty", "", 0,
         "heated_time_dependent_0002.pop: the file is empty: the step wrote no populations (did it fail or was it "
         "stopped?)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FileRead<PopulationFile> read = ReadPopulationFile(CopyWithText(directory, file, c.text));
        EXPECT_EQ(read.data.zones.size(), c.zones);
        EXPECT_TRUE(read.problem.startsWith(c.problem)) << read.problem.toStdString();
    }
}

// Five zones of the tenuous sphere: the rates per mass are those per volume
// over the mass density, in joules (1 eV = 1.6021789633902107e-19 J).
TEST(SphereNonlocalRates, TheZonesRatesAreTheFilesAndAgreePerMassAndPerVolume)
{
    const fs::path run = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(run.empty());
    const fs::path file = StepFile(run, 1, ".hcr");
    const FileRead<HeatingCoolingRates> read = ReadHeatingCoolingRates(Q(file));
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.data.minPhotonEnergy, 100.0);
    EXPECT_EQ(read.data.maxPhotonEnergy, 800.0);
    const std::vector<std::vector<double>> rows = PlainRows(file, 6);
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_EQ(read.data.zones.size(), 5u);
    constexpr double joulesPerEv = 1.6021789633902107e-19;
    for (std::size_t z = 0; z < 5; ++z) {
        const ZoneRates& zone = read.data.zones[z];
        EXPECT_EQ(zone.zone, static_cast<int>(z + 1));
        EXPECT_EQ(zone.massDensity, rows[z][1]);
        EXPECT_EQ(zone.heatingPerVolume, rows[z][2]);
        EXPECT_EQ(zone.coolingPerVolume, rows[z][3]);
        EXPECT_GT(zone.heatingPerVolume, 0.0);
        EXPECT_NEAR(zone.heatingPerMass, zone.heatingPerVolume / zone.massDensity * joulesPerEv,
                    1e-5 * zone.heatingPerMass);
        EXPECT_NEAR(zone.coolingPerMass, zone.coolingPerVolume / zone.massDensity * joulesPerEv,
                    1e-5 * zone.coolingPerMass);
    }
}

TEST(SphereNonlocalRates, ADamagedFileSaysWhatIsWrong)
{
    const fs::path run = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(run.empty());
    const fs::path file = StepFile(run, 1, ".hcr");
    const std::string text = ReadFileText(file);
    TempDir directory;
    std::string moreZones = text;
    moreZones.replace(text.find("Zones:        5"), 15, "Zones:        9");
    std::string noCount = text;
    noCount.replace(text.find("# Number of Zones:"), 18, "# Number of Cells:");
    const struct {
        const char* what;
        std::string text;
        std::size_t zones;
        const char* problem;
    } cases[] = {
        {"cut inside the last zone", text.substr(0, text.size() - 20), 4,
         "sphere_nonlocal_0001.hcr: the file ends inside a line: it was cut short while it was written (was the run "
         "stopped?). The zones before it are shown."},
        {"a count the lines do not meet", moreZones, 5,
         "sphere_nonlocal_0001.hcr: the header gives 9 zones and the file holds 5 of them."},
        {"no count", noCount, 0, "sphere_nonlocal_0001.hcr: the header does not give the number of zones."},
        {"a line out of order", text.substr(0, text.rfind("       5 ")) + "       7   1.0E+00 1 1 1 1\n", 4,
         "sphere_nonlocal_0001.hcr: line 21 should hold the rates of zone 5 but reads \"7   1.0E+00 1 1 1 1\": "
         "columns 9-23 hold \"1.0E+00 1 1\", which stops short of the field's last column. The zones before it are "
         "shown."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FileRead<HeatingCoolingRates> read = ReadHeatingCoolingRates(CopyWithText(directory, file, c.text));
        EXPECT_EQ(read.data.zones.size(), c.zones);
        EXPECT_EQ(read.problem, c.problem);
    }
}

}  // namespace
}  // namespace didevod::test
