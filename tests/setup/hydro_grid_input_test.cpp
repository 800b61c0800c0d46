/*
 * Runs the grid part of the hydro input against records prefilled with one byte value, so that
 * each byte the load writes, and each it should leave alone, can be checked. The table test stores
 * a format, file name, grid type and three positions, calls LoadHydroGridInput and compares the
 * record with one built by ExpectedRecord. Both records start from SentinelRecord, which is what
 * makes a raw byte comparison valid. The second test takes the route through the page registered
 * in the window instead, and reads the names back as plain strings.
 */
#include "setup/hydro_grid_input.h"
#include "setup/hydrocode_vars_params_wgt_impl.h"
#include "tests/setup/simulation_file_fixture.h"
#include "workspace/engine_input_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace didevod::test {
namespace {

// The value is not zero, so a stray NUL or a cleared field differs from untouched memory.
constexpr unsigned char kSentinel = 0x5a;

// The memset replaces whatever the constructor set and also covers padding, so two fresh records
// are equal in all their bytes.
std::unique_ptr<EngineInputRecord> SentinelRecord()
{
    auto record = std::make_unique<EngineInputRecord>();
    std::memset(static_cast<void*>(record.get()), kSentinel, sizeof(EngineInputRecord));
    return record;
}

// Writes the text and its NUL into the field of an expected record; the
// bytes after the NUL keep the sentinel.
template <std::size_t N>
void Expect(char (&field)[N], const std::string& text)
{
    // The copy has no bound of its own: text must be shorter than N. A blank name " " writes two
    // bytes, the space and the NUL.
    std::memcpy(field, text.c_str(), text.size() + 1);
}

// Byte for byte, so that a field written past its NUL or a field written
// at all where nothing should be shows.
void ExpectSameBytes(const EngineInputRecord& actual, const EngineInputRecord& expected)
{
    const auto* a = reinterpret_cast<const unsigned char*>(&actual);
    const auto* e = reinterpret_cast<const unsigned char*>(&expected);
    for (std::size_t i = 0; i < sizeof(EngineInputRecord); ++i) {
        if (a[i] != e[i]) {
            // The casts to int print the bytes as numbers instead of characters. Stopping at the
            // first difference gives one message per case, not one per byte.
            ADD_FAILURE() << "first differing byte at offset " << i << ": " << int(a[i]) << " instead of "
                          << int(e[i]);
            return;
        }
    }
}

// What the grid input writes into a record.
enum class Written {
    Nothing,
    Header,      // the input type and the file name
    StaticGrid,  // the header, read mode 0 and the static-grid names
    MovingGrid,  // the header, read mode 2 and the moving-grid names
};

// The sentinel record with what the grid input should have written.
std::unique_ptr<EngineInputRecord> ExpectedRecord(Written written, const std::string& fileName,
                                                  const std::string (&names)[3])
{
    auto record = SentinelRecord();
    SimulationFileInput& input = record->simulation_file;
    // The levels build on each other: each return leaves the later fields at the sentinel, which
    // is how a load that stops halfway is described.
    if (written == Written::Nothing)
        return record;
    input.input_data_type = 1;
    Expect(input.hydro_file_name, fileName);
    if (written == Written::Header)
        return record;
    const bool moving = written == Written::MovingGrid;
    input.node_position_read_mode = moving ? 2 : 0;
    // All three names are expected for either grid type, and the array of the other type keeps the
    // sentinel.
    for (int k = 0; k < 3; ++k)
        Expect(moving ? input.position_var_name_alt[k] : input.position_var_name[k], names[k]);
    return record;
}

// The stored format, names, grid type and name lengths → the result, the
// record's bytes and the reason handed back.
TEST(SetupHydroVarsRecord, FillsTheGridInputFromTheStoredWorkspace)
{
    const std::string run = "/data/run.exo";
    // One slash and 318 letters make 319 bytes, which fill a 320-byte field together with the NUL.
    // The case that adds one more letter must be refused.
    const std::string longest = "/" + std::string(318, 'a');
    const struct Case {
        const char* name;
        int format;
        std::string fileName;
        int gridType;
        QString positions[3];
        // 0 is a filled record, 1 another file format, 2 a position or grid type that cannot be
        // used after the header went in, and 3 a text that does not fit or cannot be encoded, with
        // nothing written.
        int result;
        const char* problem;
        Written written;
        // An empty stored position two or three is expected as a single blank, not as an empty
        // string.
        std::string names[3];  // the record's bytes of the written names
    } cases[] = {
        {"an LSP file", SimTypeRunParams::kLsp, run, 1, {"x", "y", ""}, 1, "", Written::Nothing, {}},
        {"a static grid", SimTypeRunParams::kExodus, run, 1, {"x", "y", ""}, 0, "", Written::StaticGrid,
         {"x", "y", " "}},
        {"a moving grid", SimTypeRunParams::kExodus, run, 2, {"xn", "", "zn"}, 0, "", Written::MovingGrid,
         {"xn", " ", "zn"}},
        {"a position the file does not offer", SimTypeRunParams::kExodus, run, 1, {"", "y", ""}, 2, "",
         Written::Header, {}},
        {"a grid type neither static nor moving", SimTypeRunParams::kExodus, run, 3, {"x", "y", ""}, 2, "",
         Written::Header, {}},
        {"a file name of 319 bytes fits", SimTypeRunParams::kExodus, longest, 1, {"x", "", ""}, 0, "",
         Written::StaticGrid, {"x", " ", " "}},
        {"a file name of 320 bytes", SimTypeRunParams::kExodus, longest + "a", 1, {"x", "", ""}, 3,
         "Hydro file name is longer than the 319 characters allowed.", Written::Nothing, {}},
        {"a position name of 33 bytes", SimTypeRunParams::kExodus, run, 1, {QString(33, QLatin1Char('p')), "", ""},
         3, "Position 1 variable is longer than the 32 characters allowed.", Written::Nothing, {}},
        {"a name the engine cannot carry", SimTypeRunParams::kExodus, run, 2, {"xn", "yn", "\u03a9"}, 3,
         "Position 3 variable contains characters that cannot be passed to the engine.", Written::Nothing, {}},
        {"Latin-1 names keep their bytes", SimTypeRunParams::kExodus, run, 1, {"x\u00e9", "", ""}, 0, "",
         Written::StaticGrid, {"x\xe9", " ", " "}},
    };
    WorkspaceRunParams params;
    params.SetDefaults();
    FakeMainWindow mainWindow;
    // Static cases take their names from coordNames, moving ones from nodalVarNames. The 33-letter
    // name is in neither list, yet 3 is expected and not 2, so texts are checked before the header
    // is written.
    mainWindow.hydroFileData.coordNames = {"x", "y", QStringLiteral("x\u00e9")};
    mainWindow.hydroFileData.nodalVarNames = {"xn", "yn", "zn"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        params.simType.fileFormatId = c.format;
        params.simType.hydroFileName = QString::fromStdString(c.fileName);
        params.hydrocodeVars.gridType = c.gridType;
        params.hydrocodeVars.position1Variable = c.positions[0];
        params.hydrocodeVars.position2Variable = c.positions[1];
        params.hydrocodeVars.position3Variable = c.positions[2];
        const auto record = SentinelRecord();
        // The marker text shows that the reason is set for result 3 and left alone for the other
        // results.
        QString problem = QStringLiteral("untouched");
        EXPECT_EQ(LoadHydroGridInput(params, mainWindow.hydroFileData, *record, &problem), c.result);
        EXPECT_EQ(problem, c.result == 3 ? QString::fromLatin1(c.problem) : QStringLiteral("untouched"));
        ExpectSameBytes(*record, *ExpectedRecord(c.written, c.fileName, c.names));
    }
}

TEST(SetupHydroVarsRecord, TheWindowReachesItThroughTheEXODUSPage)
{
    FakeMainWindow mainWindow;
    PageMessages messages;
    // Declared after the window it is built on, so it is destroyed first.
    HydrocodeVarsParamsWgtImpl page(nullptr, mainWindow);
    EXPECT_EQ(HydrocodeVarsParamsWgtImpl::Of(mainWindow), nullptr);
    mainWindow.pages.Set(SetupPageId::HydroVars, &page);
    ASSERT_EQ(HydrocodeVarsParamsWgtImpl::Of(mainWindow), &page);

    UseSimulationFile(mainWindow, {.name = QStringLiteral("/data/r.exo"), .coordinates = {"r", "z"}});
    HydrocodeVarsRunParams& stored = mainWindow.Params().hydrocodeVars;
    // The stored order is the reverse of the file's, so names copied from the file instead of the
    // workspace would fail below.
    stored.position1Variable = QStringLiteral("z");
    stored.position2Variable = QStringLiteral("r");
    const auto record = SentinelRecord();
    EXPECT_EQ(HydrocodeVarsParamsWgtImpl::Of(mainWindow)->LoadHydroVarsToStruct(*record), 0);
    EXPECT_STREQ(record->simulation_file.hydro_file_name, "/data/r.exo");
    EXPECT_STREQ(record->simulation_file.position_var_name[0], "z");
    EXPECT_STREQ(record->simulation_file.position_var_name[1], "r");
    EXPECT_TRUE(messages.texts.isEmpty());
}

}  // namespace
}  // namespace didevod::test
