#include "setup/hydro_file_info_record.h"
#include "setup/hydrocode_file_data.h"
#include "tests/setup/recording_engine_queries.h"
#include "tests/workspace/capturing_sink.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using didevod::test::CapturingSink;
using didevod::test::RecordingEngineQueries;

// N is deduced from the array itself, so the copy is cut to the field. A text of exactly N
// characters fills it without a closing NUL, which the readers have to cope with. Zeroing first
// removes the rest of a longer earlier text, so putting "" over "zn" gives an empty slot.
template <std::size_t N>
void Put(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// The values are indexed by the number of kinds, so both vectors need the same length, and that
// length may not exceed the 20 entries a record takes.
std::unique_ptr<HydroFileInfoRecord> ParticleRecord(std::int32_t inputType, std::vector<int> kinds,
                                                    std::vector<double> values)
{
    auto record = std::make_unique<HydroFileInfoRecord>();
    record->inputType = inputType;
    record->numDimensions = 2;
    record->entryCount = static_cast<int>(kinds.size());
    for (std::size_t e = 0; e < kinds.size(); ++e) {
        record->entryKinds[e] = kinds[e];
        record->entryValues[e] = values[e];
    }
    return record;
}

// Three elements of a two-block mesh: a square and two triangles.
std::unique_ptr<HydroFileInfoRecord> ExodusRecord()
{
    auto record = std::make_unique<HydroFileInfoRecord>();
    record->inputType = kHydroInputExodus;
    Put(record->fileName, "/data/mesh%1.exo");  // a path is data, even with a marker in it
    record->numTimes = 2;
    record->times = {0.0, 1e-9};
    record->numDimensions = 2;
    record->numNodes = 6;
    record->numNodalVars = 2;
    record->numElements = 3;
    record->numElementVars = 2;
    record->numBlocks = 2;
    record->elementsPerBlock = {1, 2};
    Put(record->title, "mesh");
    record->elementVarNames = {"te  ", "rho"};
    Put(record->coordNames[0], "r");
    Put(record->coordNames[1], "z");
    Put(record->nodalVarNames[0], "rn");
    Put(record->nodalVarNames[1], "zn");
    record->nodesPerElement = {4, 3, 3};
    // Holds 24 slots although the elements use just 4 + 3 + 3 = 10 of them. The slots held, not
    // those used, are the limit for numConnectivityEntries.
    record->elementNodes.assign(24, 0);
    record->numConnectivityEntries = 10;
    return record;
}

class HydroFileLists : public testing::Test {
protected:
    // Declared before the data object, which is constructed from it.
    RecordingEngineQueries queries;
    HydrocodeFileData data{queries};
    CapturingSink sink;
};

TEST_F(HydroFileLists, TheNodeCountOfAParticleGridFollowsItsCellAxes)
{
    // An axis of one cell is flat and adds no nodes; the others have one node more than cells. So
    // 50, 1, 80 gives 51 * 81 = 4131, and 2, 1, 2 gives 3 * 3 = 9.
    const struct {
        std::int32_t cells[3];
        int nodes;
    } cases[] = {{{50, 1, 80}, 51 * 81}, {{1, 40, 60}, 41 * 61}, {{2, 1, 2}, 9}, {{3, 4, 1}, 4 * 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cells[0] << " " << c.cells[1] << " " << c.cells[2]);
        auto record = ParticleRecord(kHydroInputLsp, {0}, {12.0});
        std::copy(std::begin(c.cells), std::end(c.cells), record->cellCounts);
        ASSERT_EQ(data.ExtractFileInfo(*record), 0);
        EXPECT_EQ(data.numNodes, c.nodes);
        EXPECT_EQ(data.cellCounts, (std::vector<int>(std::begin(c.cells), std::end(c.cells))));
    }
}

// LSP names a species by its mass; LSP-2 by the element of nearest atomic
// weight. Electrons (kinds 1 and 2) are no materials.
TEST_F(HydroFileLists, ParticleSpeciesAreNamedForTheMaterialPages)
{
    // A mass of 1.00728 becomes "1.01" for LSP, with two decimals, and "Hydrogen" for LSP-2. The
    // last case lies beyond both ends of the element table: 0 falls to its first entry and a
    // million to its last.
    const struct {
        std::int32_t inputType;
        std::vector<int> kinds;
        std::vector<double> values;
        QStringList names;
    } cases[] = {
        {kHydroInputLsp, {0, 1, 0}, {12.0, -1.0, 1.00728}, {"12.00", "1.01"}},
        {kHydroInputLsp2, {0, 0, 2}, {1.00728, 12.011, -1.0}, {"Hydrogen", "Carbon"}},
        {kHydroInputLsp2, {0, 0, 0}, {26.98, 238.03, 4.0026}, {"Aluminum", "Uranium", "Helium"}},
        {kHydroInputLsp2, {0, 0}, {0.0, 1.0e6}, {"Hydrogen", "Lawrencium"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(QLatin1Char(' ')).toStdString());
        WorkspaceRunParams owner;
        // Attaches the owner, whose name list is filled along with the description, and empties
        // what the previous case left.
        data.Clear(&owner);
        auto record = ParticleRecord(c.inputType, c.kinds, c.values);
        ASSERT_EQ(data.ExtractFileInfo(*record), 0);
        EXPECT_EQ(data.materialNames, c.names);
        EXPECT_EQ(data.numMaterialEntries, c.names.size());
        EXPECT_EQ(owner.pic.nameList, c.names);
        // The kinds keep the electrons that the names leave out, so the two lists can differ in
        // length: kinds 0, 1, 0 go with two names. An index into one is not an index into the
        // other.
        EXPECT_EQ(data.entryKinds, c.kinds);
    }
}

TEST_F(HydroFileLists, NamesAreReadWithinTheirFieldsAndStripped)
{
    auto record = ExodusRecord();
    // Names and titles of the full permitted length leave no room for a NUL, so reading must stop
    // at the field's end.
    const std::string fullName(hydro_file_limits::kNameLength, 'n');
    const std::string fullTitle(hydro_file_limits::kTitleLength, 't');
    record->elementVarNames[0] = std::string("te\0rho", 6);  // a name ends at its first NUL
    record->elementVarNames[1] = fullName;
    record->elementVarNames.push_back("beyond");  // more names than the count: not read
    Put(record->title, fullTitle);
    ASSERT_EQ(data.ExtractFileInfo(*record), 0);
    EXPECT_EQ(data.elementVarNames, (QStringList{"te", QString::fromStdString(fullName)}));
    EXPECT_EQ(data.title, QString::fromStdString(fullTitle));
    EXPECT_EQ(data.coordNames, (QStringList{"r", "z"}));
    EXPECT_EQ(data.nodalVarNames, (QStringList{"rn", "zn"}));
    EXPECT_EQ(data.elementsPerBlock, (std::vector<int>{1, 2}));
    EXPECT_EQ(data.times, (std::vector<double>{0.0, 1e-9}));
    EXPECT_EQ(data.nodesPerElement, (std::vector<std::int32_t>{4, 3, 3}));
    EXPECT_EQ(data.numConnectivityEntries, 10);
}

// Every dimension keeps its coordinate name; nodal names are kept only
// when there is one for every dimension.
TEST_F(HydroFileLists, PositionNamesNeedANodalNameForEveryDimension)
{
    const struct {
        const char* what;
        // Two dimensions need two nodal names. Three variables supply them and the third is not
        // taken, while one variable is too few and the list stays empty instead of half filled.
        int numNodalVars;
        const char* secondNodalName;
        QStringList coordNames;
        QStringList nodalNames;
    } cases[] = {
        {"a nodal name per dimension", 3, "zn", {"r", "z"}, {"rn", "zn"}},
        {"no nodal variables", 0, "zn", {"r", "z"}, {}},
        {"one nodal variable", 1, "zn", {"r", "z"}, {}},
        {"an empty second slot", 2, "", {"r", "z"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = ExodusRecord();
        record->numNodalVars = c.numNodalVars;
        Put(record->nodalVarNames[1], c.secondNodalName);
        data.Clear(nullptr);
        ASSERT_EQ(data.ExtractFileInfo(*record), 0);
        EXPECT_EQ(data.coordNames, c.coordNames);
        EXPECT_EQ(data.nodalVarNames, c.nodalNames);
        // The number follows the coordinate names, so it remains 2 even where the nodal names are
        // dropped.
        EXPECT_EQ(data.numPositionNames, c.coordNames.size());
    }
}

// A count that does not fit what the record holds is refused before
// anything is copied; the largest that fits is taken.
TEST_F(HydroFileLists, CountsOutsideTheRecordAreRefused)
{
    const struct {
        // Repeated word for word in the warning, so it has to match the name the code reports.
        const char* field;
        void (*set)(HydroFileInfoRecord&, int);
        int value;
        // The largest count accepted. It comes from the length of the matching list in
        // ExodusRecord, such as two times or three elements, or from a fixed size such as the 20
        // entries.
        int limit;
    } cases[] = {
        {"numTimes", [](HydroFileInfoRecord& r, int v) { r.numTimes = v; }, 2, 2},
        {"numDimensions", [](HydroFileInfoRecord& r, int v) { r.numDimensions = v; }, 3, 3},
        {"numElementVars", [](HydroFileInfoRecord& r, int v) { r.numElementVars = v; }, 2, 2},
        {"numBlocks", [](HydroFileInfoRecord& r, int v) { r.numBlocks = v; }, 2, 2},
        {"entryCount", [](HydroFileInfoRecord& r, int v) { r.entryCount = v; }, 20, 20},
        {"numElements", [](HydroFileInfoRecord& r, int v) { r.numElements = v; }, 3, 3},
        {"numConnectivityEntries", [](HydroFileInfoRecord& r, int v) { r.numConnectivityEntries = v; }, 24, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // For numTimes these are 2, 3 and -1: one that fits, the first that is too large, and a
        // negative one.
        for (const int value : {c.value, c.limit + 1, -1}) {
            // Built anew so that one count alone is out of step with the record.
            auto record = ExodusRecord();
            c.set(*record, value);
            // Without this the lists of the accepted case would still be there and hide whether
            // the refused one copied anything.
            data.Clear(nullptr);
            sink.warnings.clear();
            const bool fits = value >= 0 && value <= c.limit;
            EXPECT_EQ(data.ExtractFileInfo(*record), fits ? 0 : 1) << value;
            if (fits) {
                EXPECT_TRUE(sink.warnings.isEmpty());
                continue;
            }
            // The path must come through with its %1 intact. Chained QString::arg calls would take
            // that marker for a placeholder and put the field name into the path.
            EXPECT_EQ(sink.warnings, QStringList{"The simulation file /data/mesh%1.exo reports " +
                                                 QString::fromLatin1(c.field) + " = " + QString::number(value) +
                                                 ", outside 0 to " + QString::number(c.limit) + "."});
            EXPECT_TRUE(data.times.empty());
            EXPECT_TRUE(data.elementVarNames.isEmpty());
            EXPECT_TRUE(data.nodesPerElement.empty());
        }
    }
}

TEST_F(HydroFileLists, ReadFileAsksForTheFileInTheEnginesTerms)
{
    WorkspaceRunParams owner;
    owner.SetWorkspaceDir(QStringLiteral("/work/space"));
    data.Clear(&owner);
    std::vector<std::int32_t> inputTypes;
    // Notes the input type while the request is being served, which shows that it is set before
    // the engine is asked.
    queries.fill = [&](HydroFileInfoRecord& record) { inputTypes.push_back(record.inputType); };
    // Formats 0 to 3 become the engine's 1, 2, 5 and 6. An unknown format such as 7 is passed on
    // as 0 and not refused here.
    for (const int format : {0, 1, 2, 3, 7})
        EXPECT_EQ(data.ReadFile(QStringLiteral("data/../mesh.exo"), format), 0);
    EXPECT_EQ(inputTypes, (std::vector<std::int32_t>{1, 2, 5, 6, 0}));
    // The relative path is joined to the owner's workspace directory and its "data/.." is
    // resolved.
    EXPECT_EQ(queries.requestedFiles.front(), "/work/space/mesh.exo");
    EXPECT_TRUE(sink.warnings.isEmpty());
}

TEST_F(HydroFileLists, APathTheEngineCannotHoldIsRefusedUncut)
{
    // The slash and 318 letters make 319 characters, the longest path accepted; one more letter is
    // refused.
    const QString path = QStringLiteral("/") + QString(318, QLatin1Char('p'));
    EXPECT_EQ(data.ReadFile(path, 0), 0) << "319 characters fit";
    EXPECT_EQ(data.ReadFile(path + QLatin1Char('p'), 0), 1);
    // The one call is that of the accepted path: the long one is turned away before the engine is
    // asked.
    EXPECT_EQ(queries.calls.size(), 1u);
    EXPECT_EQ(sink.warnings, QStringList{"Hydro file name is longer than the 319 characters allowed."});
}

TEST_F(HydroFileLists, AFailedReadLeavesTheDescriptionCleared)
{
    queries.fill = [](HydroFileInfoRecord& record) {
        const auto exodus = ExodusRecord();
        record.numTimes = exodus->numTimes;
        record.times = exodus->times;
        record.elementVarNames = exodus->elementVarNames;
        record.numElementVars = 2;
    };
    // This read must succeed first, so that there is a description for the failed one to clear.
    ASSERT_EQ(data.ReadFile(QStringLiteral("/data/mesh.exo"), 0), 0);
    ASSERT_EQ(data.numTimes, 2);
    queries.status = 3;
    // The engine's status is handed back as it is, and the times of the first file must not remain
    // as if they belonged to the second.
    EXPECT_EQ(data.ReadFile(QStringLiteral("/data/other.exo"), 0), 3);
    EXPECT_EQ(data.numTimes, 0);
    EXPECT_TRUE(data.times.empty());
    EXPECT_TRUE(data.elementVarNames.isEmpty());
}

}  // namespace
