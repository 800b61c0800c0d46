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

constexpr unsigned char kSentinel = 0x5a;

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
            ADD_FAILURE() << "first differing byte at offset " << i << ": " << int(a[i]) << " instead of "
                          << int(e[i]);
            return;
        }
    }
}

// The stored format, names, grid type and name lengths → the result, the
// record's bytes and the reason handed back.
TEST(SetupHydroVarsRecord, FillsTheGridInputFromTheStoredWorkspace)
{
    const std::string longName(319, 'a');
    const struct Case {
        const char* name;
        int format;
        std::string fileName;
        int gridType;
        QString positions[3];
        int result;
        const char* problem;
        // What is written into an expected record that starts as the sentinel.
        void (*expect)(SimulationFileInput&);
    } cases[] = {
        {"an LSP file", SimTypeRunParams::kLsp, "/data/run.exo", 1, {"x", "y", ""}, 1, "", nullptr},
        {"a static grid", SimTypeRunParams::kExodus, "/data/run.exo", 1, {"x", "y", ""}, 0, "",
         [](SimulationFileInput& input) {
             input.input_data_type = 1;
             Expect(input.hydro_file_name, "/data/run.exo");
             input.node_position_read_mode = 0;
             Expect(input.position_var_name[0], "x");
             Expect(input.position_var_name[1], "y");
             Expect(input.position_var_name[2], " ");
         }},
        {"a moving grid", SimTypeRunParams::kExodus, "/data/run.exo", 2, {"xn", "", "zn"}, 0, "",
         [](SimulationFileInput& input) {
             input.input_data_type = 1;
             Expect(input.hydro_file_name, "/data/run.exo");
             input.node_position_read_mode = 2;
             Expect(input.position_var_name_alt[0], "xn");
             Expect(input.position_var_name_alt[1], " ");
             Expect(input.position_var_name_alt[2], "zn");
         }},
        {"a position the file does not offer", SimTypeRunParams::kExodus, "/data/run.exo", 1, {"", "y", ""}, 2, "",
         [](SimulationFileInput& input) {
             input.input_data_type = 1;
             Expect(input.hydro_file_name, "/data/run.exo");
         }},
        {"a grid type neither static nor moving", SimTypeRunParams::kExodus, "/data/run.exo", 3, {"x", "y", ""}, 2,
         "",
         [](SimulationFileInput& input) {
             input.input_data_type = 1;
             Expect(input.hydro_file_name, "/data/run.exo");
         }},
        {"a file name of 319 bytes fits", SimTypeRunParams::kExodus, "/" + longName.substr(1), 1, {"x", "", ""}, 0,
         "",
         [](SimulationFileInput& input) {
             input.input_data_type = 1;
             Expect(input.hydro_file_name, "/" + std::string(318, 'a'));
             input.node_position_read_mode = 0;
             Expect(input.position_var_name[0], "x");
             Expect(input.position_var_name[1], " ");
             Expect(input.position_var_name[2], " ");
         }},
        {"a file name of 320 bytes", SimTypeRunParams::kExodus, "/" + longName, 1, {"x", "", ""}, 3,
         "Hydro file name is longer than the 319 characters allowed.", nullptr},
        {"a position name of 33 bytes", SimTypeRunParams::kExodus, "/data/run.exo", 1,
         {QString(33, QLatin1Char('p')), "", ""}, 3, "Position 1 variable is longer than the 32 characters allowed.",
         nullptr},
        {"a name the engine cannot carry", SimTypeRunParams::kExodus, "/data/run.exo", 2, {"xn", "yn", "\u03a9"}, 3,
         "Position 3 variable contains characters that cannot be passed to the engine.", nullptr},
        {"Latin-1 names keep their bytes", SimTypeRunParams::kExodus, "/data/run.exo", 1, {"x\u00e9", "", ""}, 0, "",
         [](SimulationFileInput& input) {
             input.input_data_type = 1;
             Expect(input.hydro_file_name, "/data/run.exo");
             input.node_position_read_mode = 0;
             Expect(input.position_var_name[0], "x\xe9");
             Expect(input.position_var_name[1], " ");
             Expect(input.position_var_name[2], " ");
         }},
    };
    WorkspaceRunParams params;
    params.SetDefaults();
    FakeMainWindow mainWindow;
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
        const auto expected = SentinelRecord();
        if (c.expect != nullptr)
            c.expect(expected->simulation_file);
        QString problem = QStringLiteral("untouched");
        EXPECT_EQ(LoadHydroGridInput(params, mainWindow.hydroFileData, *record, &problem), c.result);
        EXPECT_EQ(problem, c.result == 3 ? QString::fromLatin1(c.problem) : QStringLiteral("untouched"));
        ExpectSameBytes(*record, *expected);
    }
}

TEST(SetupHydroVarsRecord, TheWindowReachesItThroughTheEXODUSPage)
{
    FakeMainWindow mainWindow;
    PageMessages messages;
    HydrocodeVarsParamsWgtImpl page(nullptr, mainWindow);
    EXPECT_EQ(HydrocodeVarsParamsWgtImpl::Of(mainWindow), nullptr);
    mainWindow.pages.Set(SetupPageId::HydroVars, &page);
    ASSERT_EQ(HydrocodeVarsParamsWgtImpl::Of(mainWindow), &page);

    UseSimulationFile(mainWindow, {.name = QStringLiteral("/data/r.exo"), .coordinates = {"r", "z"}});
    HydrocodeVarsRunParams& stored = mainWindow.Params().hydrocodeVars;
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
