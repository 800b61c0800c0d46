/*
 * Checks the hydro file description and the display queries against the engine's real readers,
 * with small fixture files whose contents are known number by number. A read goes from
 * HydrocodeFileData through the EngineQueries object to the engine, and the tests then compare the
 * fields it filled, the returned status and the message boxes recorded by the script. Status 0
 * means success throughout. The abort request and the engine's stored values outlive a single
 * call, so tests that touch them set or reset them explicitly. The last test puts a recording
 * engine behind the run guard to see which calls get through.
 */
#include "app/driver_engine_queries.h"
#include "app/message_helpers.h"
#include "app/run_guarded_engine_queries.h"
#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/hydro_file_queries.h"
#include "engine/los/detector_values.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/step_checks.h"
#include "setup/engine_queries.h"
#include "setup/hydro_file_info_record.h"
#include "setup/hydrocode_file_data.h"
#include "tests/app/scoped_no_gui_mode.h"
#include "tests/app/scripted_dialogs.h"
#include "tests/app/test_application.h"
#include "tests/setup/recording_engine_queries.h"
#include "tests/support/abort_after_work.h"
#include "tests/support/temp_dir.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using didevod::test::RecordingEngineQueries;
using didevod::test::ScriptedDialogs;

// Joins the name to a directory fixed at compile time, so the tests do not depend on the working
// directory.
QString Fixture(const char* name)
{
    return QStringLiteral(DIDEVOD_HYDRO_FIXTURE_DIR "/") + QString::fromLatin1(name);
}

QString LspFixture(const char* name)
{
    return QStringLiteral(DIDEVOD_TEST_DATA_DIR "/hydro/lsp/") + QString::fromLatin1(name);
}

// The codes handed to ReadFile to choose the reader. The enumeration is unscoped so that each
// value converts to a plain number at the call.
enum FileFormat { kExodus = 0, kPdb = 1, kLsp = 2, kLsp2 = 3 };

// A planar slab of `zones` zones 1 micron thick at 100 eV, written by ncgen
// into `dir` as slab.exo.
std::filesystem::path WrittenSlab(const std::filesystem::path& dir, int zones)
{
    std::ostringstream cdl;
    // A row of zones shares its inner nodes, so there is one node more than there are zones. The
    // single value of time_whole further down gives the unlimited time dimension its length of
    // one.
    cdl << "netcdf slab {\ndimensions:\n\tlen_string = 33 ;\n\ttime_step = UNLIMITED ;\n\tnum_dim = 1 ;\n"
        << "\tnum_nodes = " << zones + 1 << " ;\n\tnum_elem = " << zones << " ;\n\tnum_el_blk = 1 ;\n"
        << "\tnum_el_in_blk1 = " << zones << " ;\n\tnum_nod_per_el1 = 2 ;\n\tnum_elem_var = 1 ;\n"
        << "variables:\n\tfloat time_whole(time_step) ;\n\tchar coor_names(num_dim, len_string) ;\n"
        << "\tfloat coord(num_dim, num_nodes) ;\n\tint connect1(num_el_in_blk1, num_nod_per_el1) ;\n"
        << "\t\tconnect1:elem_type = \"BAR2\" ;\n\tchar name_elem_var(num_elem_var, len_string) ;\n"
        << "\tfloat vals_elem_var1eb1(time_step, num_el_in_blk1) ;\n\n\t:title = \"planar slab\" ;\n"
        << "data:\n time_whole = 0 ;\n coor_names = \"x\" ;\n name_elem_var = \"te\" ;\n coord = ";
    // Node positions in centimetres, 1e-4 apart. The loop includes k == zones for the extra node,
    // and the last value closes the statement: two zones give "0, 0.0001, 0.0002 ;".
    for (int k = 0; k <= zones; ++k)
        cdl << k * 1e-4 << (k == zones ? " ;\n" : ", ");
    cdl << " connect1 = ";
    // Node numbers start at 1 and zone z joins nodes z and z + 1, so two zones give "1, 2, 2, 3
    // ;".
    for (int z = 1; z <= zones; ++z)
        cdl << z << ", " << z + 1 << (z == zones ? " ;\n" : ", ");
    cdl << " vals_elem_var1eb1 = ";
    for (int z = 1; z <= zones; ++z)
        cdl << 100 << (z == zones ? " ;\n" : ", ");
    cdl << "}\n";
    const std::filesystem::path text = dir / "slab.cdl";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the text before ncgen opens it.
    std::ofstream(text) << cdl.str();
    const std::filesystem::path mesh = dir / "slab.exo";
    const std::string command =
        std::string("\"") + DIDEVOD_NCGEN + "\" -o \"" + mesh.string() + "\" \"" + text.string() + "\"";
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void. The path is returned even when ncgen fails, and the reads that follow then
    // fail too.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return mesh;
}

// The simulation file's description read through the engine's own readers.
class HydroFileLists : public testing::Test {
protected:
    void SetUp() override
    {
        didevod::test::TestApplication();
        // Connects the description to the owner, whose pic.nameList a particle file read fills as
        // well. It runs in SetUp because owner is declared after data and does not exist yet when
        // data is constructed.
        data.Clear(&owner);
    }

    // The readers' messages are boxes, which the script records.
    const didevod::test::ScopedNoGuiMode boxesShown{false};
    ScriptedDialogs dialogs;
    // Must stay declared before data, which is constructed from a reference to the object held
    // here and is destroyed before it.
    std::unique_ptr<EngineQueries> queries = MakeDriverEngineQueries();
    HydrocodeFileData data{*queries};
    WorkspaceRunParams owner;
};

TEST_F(HydroFileLists, AnExodusMeshIsDescribedWithItsNamesAndConnectivity)
{
    ASSERT_EQ(data.ReadFile(Fixture("small.exo"), kExodus), 0);
    // The file stores its times in single precision.
    EXPECT_EQ(data.times, (std::vector<double>{0.0, 1e-9f, 2e-9f}));
    EXPECT_EQ(data.numTimes, 3);
    EXPECT_EQ(data.numDimensions, 2);
    EXPECT_EQ(data.numNodes, 6);
    EXPECT_EQ(data.numElements, 3);
    EXPECT_EQ(data.title, QStringLiteral("small test mesh"));
    EXPECT_EQ(data.elementVarNames, (QStringList{"te", "ti", "rho", "vf1", "vf2"}));
    EXPECT_EQ(data.coordNames, (QStringList{"r", "z"}));
    EXPECT_EQ(data.nodalVarNames, (QStringList{"rn", "zn"}));
    EXPECT_EQ(data.numPositionNames, 2);
    // One element in the first block and two in the second. With four nodes for the first element
    // and three for each of the others, the connectivity has 1 x 4 + 2 x 3 = 10 entries.
    EXPECT_EQ(data.elementsPerBlock, (std::vector<int>{1, 2}));
    EXPECT_EQ(data.nodesPerElement, (std::vector<std::int32_t>{4, 3, 3}));
    EXPECT_EQ(data.numConnectivityEntries, 10);
    // Only the counted entries are compared. They are packed element after element without
    // padding: 1, 2, 5, 4 for the four-node element, then 2, 3, 6 and 2, 6, 5.
    const std::vector<std::int32_t> packed(data.elementNodes.begin(), data.elementNodes.begin() + 10);
    EXPECT_EQ(packed, (std::vector<std::int32_t>{1, 2, 5, 4, 2, 3, 6, 2, 6, 5}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// The file's coordinate names whatever its nodal variables; no moving grid.
TEST_F(HydroFileLists, AMeshWithoutNodalVariablesKeepsItsCoordinateNames)
{
    ASSERT_EQ(data.ReadFile(Fixture("small_no_nodal_vars.exo"), kExodus), 0);
    EXPECT_EQ(data.numPositionNames, 2);
    EXPECT_EQ(data.coordNames, (QStringList{"r", "z"}));
    EXPECT_TRUE(data.nodalVarNames.isEmpty());
    EXPECT_EQ(data.elementVarNames.size(), 5);
}

TEST_F(HydroFileLists, ParticleFilesListTheirMaterialSpecies)
{
    ASSERT_EQ(data.ReadFile(LspFixture("run.lsp"), kLsp), 0);
    EXPECT_EQ(data.materialNames, QStringList{"12.00"});
    EXPECT_EQ(owner.pic.nameList, QStringList{"12.00"});
    // 2 x 1 x 2 gives four cells. The nine nodes below are 3 x 3, so the direction with a single
    // cell does not double them.
    EXPECT_EQ(data.cellCounts, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(data.numNodes, 9);
    EXPECT_EQ(data.numTimes, 2);

    // Read into the same object, so the species names of the first file have to be replaced both
    // in the description and in the owner.
    ASSERT_EQ(data.ReadFile(LspFixture("single_v1.lsp2"), kLsp2), 0);
    EXPECT_EQ(data.materialNames, (QStringList{"Hydrogen", "Carbon"}));
    EXPECT_EQ(owner.pic.nameList, (QStringList{"Hydrogen", "Carbon"}));
    EXPECT_EQ(data.entryKinds.back(), 2) << "the hot electrons close the list";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(HydroFileLists, ASecondReadKeepsNothingOfTheFirst)
{
    ASSERT_EQ(data.ReadFile(Fixture("small.exo"), kExodus), 0);
    // The two formats fill different fields. Going from mesh to particles shows that the mesh-only
    // fields are emptied, and the read back to the mesh further down shows the same for the
    // particle-only ones.
    ASSERT_EQ(data.ReadFile(LspFixture("run.lsp"), kLsp), 0);
    EXPECT_TRUE(data.title.isEmpty());
    EXPECT_TRUE(data.elementVarNames.isEmpty());
    EXPECT_TRUE(data.coordNames.isEmpty());
    EXPECT_TRUE(data.nodalVarNames.isEmpty());
    EXPECT_TRUE(data.elementsPerBlock.empty());
    EXPECT_EQ(data.numBlocks, 0);

    ASSERT_EQ(data.ReadFile(Fixture("small.exo"), kExodus), 0);
    EXPECT_TRUE(data.materialNames.isEmpty());
    EXPECT_TRUE(data.entryKinds.empty());
    EXPECT_EQ(data.entryCount, 0);
    // The cell counts keep their three places and go back to zero, unlike the lists, which become
    // empty.
    EXPECT_EQ(data.cellCounts, (std::vector<int>{0, 0, 0}));
}

TEST_F(HydroFileLists, APdbFileCannotBeReadAndLeavesNothing)
{
    // A good read first, so that the failing one has something to clear away.
    ASSERT_EQ(data.ReadFile(Fixture("small.exo"), kExodus), 0);
    // The same file under another format code: the code, not the file's content, decides which
    // reader is used.
    EXPECT_NE(data.ReadFile(Fixture("small.exo"), kPdb), 0);
    EXPECT_EQ(data.numTimes, 0);
    EXPECT_TRUE(data.elementVarNames.isEmpty());
    EXPECT_TRUE(data.nodesPerElement.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Exception reported in -get_pdb_dataset_times- pdb file: "))
        << dialogs.messages[0].text.toStdString();
}

// A stop of the batch start's polled reading leaves the description
// unread: nothing of the partial read is kept, and nothing is reported.
TEST_F(HydroFileLists, AReadThatAStopEndsKeepsNothingAndReportsNothing)
{
    // The request is made before the read starts, so the first look at it already finds it.
    SetAbortRequest(2);
    int status = 0;
    bool stopped = false;
    {
        // The polling holds only while this object lives, so the read happens inside the block,
        // and stopped() is asked before the block ends.
        const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
        status = data.ReadFile(Fixture("small.exo"), kExodus);
        stopped = reads.stopped();
    }
    // Taken before the request is cleared on the next line. Left set, the request would also end
    // the second read below.
    const bool pending = abort_request_pending();
    SetAbortRequest(0);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(pending);
    EXPECT_NE(status, 0);
    EXPECT_EQ(data.numElements, 0);
    EXPECT_TRUE(data.nodesPerElement.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    // The next read, unstopped, describes the file in full.
    ASSERT_EQ(data.ReadFile(Fixture("small.exo"), kExodus), 0);
    EXPECT_EQ(data.numElements, 3);
    EXPECT_EQ(data.nodesPerElement, (std::vector<std::int32_t>{4, 3, 3}));
}

// After the engine has described a large mesh, the batch start's query
// makes room for its connectivity, has the engine zero that room and fill
// it, and counts the entries handed over, all looking at a stop by the
// entries they go over: one made at any point of those ends the read within
// a look's work and a piece, both in the work reported and in the room
// made, and is left pending for the run.
TEST_F(HydroFileLists, AStopWhileTheStartTakesTheConnectivityEndsItWithinABoundedAmountOfWork)
{
    constexpr std::int64_t kZones = 10000;
    const didevod::test::TempDir dir;
    const std::string slab = WrittenSlab(dir.path(), kZones).string();
    // Builds a fresh record for each query, since a query fills the record it is given and
    // leftovers would distort the sizes compared later.
    const auto describedSlab = [&slab] {
        auto record = std::make_unique<HydroFileInfoRecord>();
        record->inputType = kHydroInputExodus;
        std::memcpy(record->fileName, slab.data(), slab.size());
        return record;
    };
    // The work an undisturbed query reports from start to end, used to place a request shortly
    // before the finish.
    std::int64_t whole = 0;
    {
        const didevod::test::abort_after_work meter;
        const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
        ASSERT_EQ(queries->GetHydroFileInfo(*describedSlab()), 0);
        whole = meter.work_done();
    }
    // The work of the engine's description alone, which is where the connectivity stages begin.
    // The call is given no file name here, so it has to come after the query that named the slab
    // to the engine.
    std::int64_t described = 0;
    {
        const didevod::test::abort_after_work meter;
        const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
        std::int32_t status = 0;
        get_hydro_info(status);
        ASSERT_EQ(status, 0);
        described = meter.work_done();
    }
    // Entries of room for the slab: one node count and eight node numbers a zone, 10000 + 80000 =
    // 90000.
    const std::int64_t room = kZones + 8 * kZones;
    struct Case {
        const char* stage;
        std::int64_t requestAt;
    };
    // Each request falls inside its stage. Counted from the end of the description, the first
    // three come at 5000, 50000 and 135000 entries, each halfway through its stage, and the last
    // comes 5000 entries before the query's end.
    const Case cases[] = {
        {"making room for the node counts", described + kZones / 2},
        {"making room for the node numbers", described + kZones + 4 * kZones},
        {"the engine zeroing the room", described + room + room / 2},
        {"counting the entries handed over", whole - kZones / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        auto record = describedSlab();
        int status = 0;
        bool stopped = false;
        // Declared outside the inner block so that the request and its counters can still be
        // examined once the polled read is over.
        const didevod::test::abort_after_work stop(c.requestAt);
        {
            const abort_polled_reads reads(abort_polled_reads::request_use::left_pending);
            status = queries->GetHydroFileInfo(*record);
            stopped = reads.stopped();
        }
        // Checked first, because the bounds below mean nothing if the request was never reached.
        ASSERT_TRUE(stop.request_made()) << "the read reports the entries it goes over as work";
        // A piece may be as large as the interval between two looks, so the read may go on for at
        // most twice abort_poll_work after the request.
        const std::int64_t largestItem = abort_poll_work;
        EXPECT_LE(stop.work_after_request(), abort_poll_work + largestItem);
        // Both vectors are counted in entries, the unit the work is reported in, so their sizes
        // can be held against the request point. In the first case the limit is 5000 entries plus
        // twice abort_poll_work.
        const auto made = static_cast<std::int64_t>(record->nodesPerElement.size() + record->elementNodes.size());
        EXPECT_LE(made, c.requestAt - described + abort_poll_work + largestItem) << "room made after the request";
        EXPECT_TRUE(stopped);
        EXPECT_NE(status, 0);
        EXPECT_TRUE(abort_request_pending()) << "the request is left to the run";
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

// The thin queries of the display windows: buffers are checked against the
// engine's counts before anything is written.
class DisplayQueries : public HydroFileLists {
protected:
    // The value 7 marks untouched places: a buffer still equal to Filled(n) after a query was not
    // written to.
    std::vector<double> Filled(std::size_t size) const { return std::vector<double>(size, 7.0); }
};

TEST_F(DisplayQueries, PlotDataGivesOneValuePerZoneAndZerosForAnUnknownVariable)
{
    ASSERT_EQ(data.ReadFile(LspFixture("run.lsp"), kLsp), 0);
    const auto zones = static_cast<std::size_t>(data.numElements);
    ASSERT_EQ(zones, 4u);
    std::vector<double> values = Filled(zones);
    // The third argument picks the variable. Number 4 is unknown, and the call still succeeds,
    // overwriting the sevens with zeros.
    EXPECT_EQ(queries->GetLspPlotData(1, 1, 4, values), 0);
    EXPECT_EQ(values, std::vector<double>(zones, 0.0));

    EXPECT_EQ(queries->GetLspPlotData(1, 1, 2, values), 0);
    EXPECT_EQ(values, (std::vector<double>{150, 160, 170, 180})) << "ion temperatures";
    EXPECT_EQ(queries->GetLspPlotData(1, 1, 3, values), 0);
    EXPECT_EQ(values, (std::vector<double>{200, 210, 220, 230})) << "electron temperatures";

    // One place short of the four zones. The size check comes before the variable is considered,
    // so even the unknown one is refused and no zeros are written.
    std::vector<double> shortBuffer = Filled(zones - 1);
    EXPECT_EQ(queries->GetLspPlotData(1, 1, 4, shortBuffer), 1);
    EXPECT_EQ(shortBuffer, Filled(zones - 1));
    // No materials stored in the engine yet: the density of the file's ion
    // species (10^21 per cm^3 a zone more, of 12 atomic mass units) all the same.
    values = Filled(zones);
    EXPECT_EQ(queries->GetLspPlotData(1, 1, 1, values), 0);
    // 12 x 1.6605e-24 = 1.9926e-23 grams an ion, so zone 1 expects about 0.0199 and zone 4 about
    // 0.0797 grams per cubic centimetre, each within a thousandth of its value.
    constexpr double kCarbonGrams = 12.0 * 1.6605e-24;
    for (std::size_t zone = 0; zone < zones; ++zone)
        EXPECT_NEAR(values[zone], (zone + 1) * 1.0e21 * kCarbonGrams, 1e-3 * (zone + 1) * 1.0e21 * kCarbonGrams)
            << "zone " << zone + 1;
    EXPECT_EQ(queries->GetLspPlotData(1, 2, 1, values), 1) << "the second species is the electrons";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DisplayQueries, AFileWithoutElementsHasAnEmptyConnectivity)
{
    auto record = std::make_unique<HydroFileInfoRecord>();
    // With no input file there is nothing to describe. That counts as success, and the time set
    // beforehand must survive.
    record->inputType = kHydroInputNone;
    record->numTimes = 1;
    record->times = {5e-9};
    EXPECT_EQ(queries->GetHydroFileInfo(*record), 0);
    EXPECT_EQ(record->numTimes, 1) << "the record comes back as it went";
    EXPECT_EQ(record->times[0], 5e-9);
    EXPECT_EQ(record->numElements, 0);
    EXPECT_TRUE(record->nodesPerElement.empty());
    EXPECT_TRUE(record->elementNodes.empty());
    EXPECT_EQ(record->numConnectivityEntries, 0);
}

TEST_F(DisplayQueries, BuffersShorterThanTheEnginesCountsAreLeftAlone)
{
    ASSERT_EQ(data.ReadFile(Fixture("small.exo"), kExodus), 0);
    // The mesh has three elements, so two places are one too few.
    std::vector<double> temperatures = Filled(2);
    EXPECT_EQ(queries->GetNetCDFHydroData(1, 1, temperatures), 1);
    EXPECT_EQ(temperatures, Filled(2));
    temperatures = Filled(3);
    EXPECT_EQ(queries->GetNetCDFHydroData(1, 1, temperatures), 0);
    EXPECT_EQ(temperatures, (std::vector<double>{100, 200, 300}));

    std::vector<double> positions = Filled(11);
    EXPECT_EQ(queries->GetHydroGridData(1, positions, 0, 6), 1) << "six nodes in two dimensions";
    EXPECT_EQ(positions, Filled(11));
    positions = Filled(12);
    EXPECT_EQ(queries->GetHydroGridData(1, positions, 0, 6), 0);
    // All first coordinates come before all second ones. Node 5 is therefore (1, 1), from places 5
    // and 11 counted from one, and the element 1, 2, 5, 4 is a unit square.
    EXPECT_EQ(positions, (std::vector<double>{0, 1, 2, 0, 1, 2, 0, 0, 0, 1, 1, 1}));

    // The engine keeps the lines of sight an earlier window set up in this
    // process; here there are none.
    detector_values().num_los = 0;
    EngineQueries::Vector3 start{7, 7, 7};
    EngineQueries::Vector3 end{7, 7, 7};
    EngineQueries::Vector3 detectorPoint{7, 7, 7};
    EXPECT_EQ(queries->GetEngineGridData(1, 1, start, end, detectorPoint), 1) << "no lines of sight set up";
    EXPECT_EQ(start, (EngineQueries::Vector3{7, 7, 7}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DisplayQueries, WhileARunUsesTheEngineEveryQueryIsRefused)
{
    RecordingEngineQueries engine;
    bool running = true;
    // The guard asks the function at each query, and the lambda holds running by reference, so
    // changing the variable later switches the same guard over.
    RunGuardedEngineQueries guarded(engine, [&] { return running; });
    HydroFileInfoRecord* record = new HydroFileInfoRecord;
    const std::unique_ptr<HydroFileInfoRecord> owned(record);
    const auto input = std::make_unique<EngineInputRecord>();
    std::vector<double> buffer(4, 7.0);
    EngineQueries::Vector3 a{};
    EngineQueries::Vector3 b{};
    EngineQueries::Vector3 c{};
    EngineQueries::Vector3 d{};
    // One call of each guarded query, in a fixed order. A query added here changes the elevens
    // expected below.
    const auto askAll = [&] {
        return std::vector<int>{
            guarded.GetHydroFileInfo(*record),
            guarded.GetNetCDFHydroData(1, 1, buffer),
            guarded.GetHydroGridData(1, buffer, 0, 2),
            guarded.GetLspElecBinBounds(buffer),
            guarded.GetLspPlotData(1, 1, 1, buffer),
            guarded.GetLspHydroData(1, 1, buffer),
            guarded.GetLspHotDataPerZone(1, 0, buffer),
            guarded.StoreRunInputInEngine(*input),
            guarded.PrepareEngineLOSGeometry(*input),
            guarded.GetEngineGridData(1, 1, a, b, c),
            guarded.GetCrystalDetectorVectors(a, b, c, d),
        };
    };
    // A refusal returns 1 without reaching the engine behind the guard, and each refused query
    // shows its own message.
    EXPECT_EQ(askAll(), std::vector<int>(11, 1));
    EXPECT_TRUE(engine.calls.empty());
    ASSERT_EQ(dialogs.Texts(), std::vector<QString>(11, QStringLiteral("A simulation is running. \nPlease wait for it to finish \nor abort it.")));
    EXPECT_EQ(dialogs.messages.front().caption, ApplicationName() + QStringLiteral(" Warning"));

    running = false;
    engine.status = 0;
    // Forgets the refusals, so that the empty list at the end speaks for the second round alone.
    dialogs.messages.clear();
    EXPECT_EQ(askAll(), std::vector<int>(11, 0));
    EXPECT_EQ(engine.calls.size(), 11u);
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
