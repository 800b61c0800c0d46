/*
 * Checks the single cell section, and the hot electron model of the pic section, through
 * validation, text input and output, and export to the engine's record. Validation is tested on a
 * cell standing alone, while the export tests need a whole WorkspaceRunParams, because the
 * simulation type decides which of these values reach the record. The expected units and messages
 * are spelled out as literal text, so a change of wording in the sections has to be repeated here.
 */
#include "tests/workspace/capturing_sink.h"
#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace {

using didevod::test::CapturingSink;

// Runs the three sections over one record, simulation type first, and hands the record to the
// caller. A non-zero status from the cell or pic section marks the calling test as failed, but the
// record still comes back for further checks.
std::unique_ptr<EngineInputRecord> ExportCell(WorkspaceRunParams& set)
{
    auto record = std::make_unique<EngineInputRecord>();
    set.simType.LoadRunParamsToStruct(*record);
    EXPECT_EQ(set.singleCell.LoadRunParamsToStruct(*record), 0);
    EXPECT_EQ(set.pic.LoadRunParamsToStruct(*record), 0);
    return record;
}

TEST(WorkspaceSingleCellTest, DefaultCellValidatesAndExportsItsValuesAndUnits)
{
    CapturingSink sink;
    auto set = std::make_unique<WorkspaceRunParams>();
    // The only member changed from its default; the values and units below are therefore the
    // defaults of the cell itself.
    set->simType.hydroModelId = SimTypeRunParams::kSingleCell;
    EXPECT_EQ(set->singleCell.Validate(), 0);
    auto record = ExportCell(*set);
    const SimulationFileInput& input = record->simulation_file;
    EXPECT_EQ(input.uniform_temperature, 10.0);
    EXPECT_EQ(input.uniform_density, 0.01);
    EXPECT_EQ(input.uniform_areal_mass, 1e-05);
    EXPECT_STREQ(input.temperature_units, "eV");
    EXPECT_STREQ(input.density_units, "g/cm^3");
    EXPECT_STREQ(input.areal_mass_units, "g/cm^2");
    // Covers both the validation and the export above, neither of which may warn.
    EXPECT_TRUE(sink.warnings.isEmpty());
}

// One code means a different step for each quantity: 1 is eV for temperature but kg/m^3 for
// density. The codes 3 and -1 lie just outside the known range and give empty texts, yet the
// export still reports 0, as ExportCell expects.
TEST(WorkspaceSingleCellTest, UnitCodesMapToEngineUnitTexts)
{
    struct Case {
        int code;
        const char* temperature;
        const char* density;
        const char* arealMass;
    };
    const Case cases[] = {{0, "K", "g/cm^3", "g/cm^2"},
                          {1, "eV", "kg/m^3", "kg/m^2"},
                          {2, "keV", "Mg/m^3", "Mg/m^2"},
                          {3, "", "", ""},
                          {-1, "", "", ""}};
    for (const Case& c : cases) {
        auto set = std::make_unique<WorkspaceRunParams>();
        set->simType.hydroModelId = SimTypeRunParams::kSingleCell;
        set->singleCell.temperatureUnit = c.code;
        set->singleCell.densityUnit = c.code;
        // The size of the cell is exported as an areal mass, so its unit code selects a mass per
        // area, not a length.
        set->singleCell.sizeUnit = c.code;
        auto record = ExportCell(*set);
        EXPECT_STREQ(record->simulation_file.temperature_units, c.temperature) << c.code;
        EXPECT_STREQ(record->simulation_file.density_units, c.density) << c.code;
        EXPECT_STREQ(record->simulation_file.areal_mass_units, c.arealMass) << c.code;
    }
}

TEST(WorkspaceSingleCellTest, NonPositiveTemperatureDensityOrSizeFails)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QString hot = QStringLiteral("The plasma temperature is <= 0.");
    const QString dense = QStringLiteral("The plasma density is <= 0.");
    const QString sized = QStringLiteral("The characteristic size is <= 0 or not finite.");
    struct Case {
        double temperature;
        double density;
        double size;
        // Empty means that the cell validates without a warning.
        QString warning;
    };
    // The first row has both temperature and density at 0 but expects only the temperature
    // message, so validation stops at its first failure. NaN compares false with everything, so a
    // plain "<= 0" test would let the NaN rows through. The last row shows that any tiny positive
    // value, here 1e-300, is enough.
    const Case cases[] = {{0.0, 0.0, 1e-5, hot},     {-5.0, 1.0, 1e-5, hot},    {nan, 1.0, 1e-5, hot},
                          {10.0, 0.0, 1e-5, dense},  {10.0, -1e-9, 1e-5, dense}, {10.0, 1.0, 0.0, sized},
                          {10.0, 1.0, -1.0, sized},  {10.0, 1.0, inf, sized},    {10.0, 1.0, nan, sized},
                          {1e-300, 1e-300, 1e-300, {}}};
    for (const Case& c : cases) {
        // Created inside the loop so that each case starts with no warnings.
        CapturingSink sink;
        SingleCellRunParams cell;
        cell.uniformTemperature = c.temperature;
        cell.uniformDensity = c.density;
        cell.characteristicSize = c.size;
        EXPECT_EQ(cell.Validate(), c.warning.isEmpty() ? 0 : 1);
        EXPECT_EQ(sink.warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
}

TEST(WorkspaceSingleCellTest, FileInputLeavesTheCellOutAndHotElectronsOnlyForParticleInCell)
{
    struct Case {
        int fileFormat;
        int hotElectrons;
    };
    // The model is set to 1 in every case but reaches the record only for the two Lsp formats;
    // Exodus and pdb leave it at 0.
    const Case cases[] = {{SimTypeRunParams::kExodus, 0}, {SimTypeRunParams::kPdb, 0},
                          {SimTypeRunParams::kLsp, 1}, {SimTypeRunParams::kLsp2, 1}};
    for (const Case& c : cases) {
        auto set = std::make_unique<WorkspaceRunParams>();
        set->simType.fileFormatId = c.fileFormat;
        set->pic.hotElectronModel = 1;
        auto record = ExportCell(*set);
        EXPECT_EQ(record->material.hot_electron_model, c.hotElectrons) << c.fileFormat;
        // The cell's default temperature is 10, so a 0 here shows that the cell was left out and
        // not merely exported with its defaults.
        EXPECT_EQ(record->simulation_file.uniform_temperature, 0.0);
        EXPECT_STREQ(record->simulation_file.areal_mass_units, "");
    }
}

TEST(WorkspaceSingleCellTest, SectionsRoundTripByteIdentical)
{
    SingleCellRunParams cell;
    cell.uniformTemperature = 100.0;
    cell.temperatureUnit = 2;
    cell.uniformDensity = 0.1;
    cell.densityUnit = 1;
    cell.characteristicSize = 1e-4;
    cell.sizeUnit = 2;
    std::ostringstream out;
    cell.Write(out, 1, false);
    // The comparison is exact, down to the padding of the labels and the number style: 100.0 is
    // written as "100" and 1e-4 as "1e-04".
    EXPECT_EQ(out.str(),
              "   Uniform Temperature       = 100\n"
              "   Uniform Temperature Units = 2\n"
              "   Uniform Density           = 0.1\n"
              "   Uniform Density Units     = 1\n"
              "   Characteristic Size       = 1e-04\n"
              "   Size Units                = 2\n"
              "#\n");
    // Starts from the defaults, so the values set above can only arrive through the text.
    SingleCellRunParams again;
    std::istringstream in(out.str());
    ASSERT_EQ(again.Read(in, 1), 0);
    // Write puts out the closing "#" line, but Read stops in front of it and leaves it to the
    // caller.
    EXPECT_EQ(ReadLine(in), "#");
    std::ostringstream rewritten;
    again.Write(rewritten, 1, false);
    EXPECT_EQ(rewritten.str(), out.str());

    auto set = std::make_unique<WorkspaceRunParams>();
    // This name must appear neither in the text written below nor in the copy made at the end.
    set->pic.nameList = QStringList{QStringLiteral("electrons")};
    std::istringstream picIn("   Hot Electron Model        = 0\n#\n");
    ASSERT_EQ(set->pic.Read(picIn, 1), 0);
    EXPECT_EQ(set->pic.hotElectronModel, 0);
    std::ostringstream picOut;
    set->pic.Write(picOut, 1, false);
    EXPECT_EQ(picOut.str(), "   Hot Electron Model        = 0\n#\n");
    // A format that lets the model through, so the 0 comes from the section just read and not from
    // the model being left out.
    set->simType.fileFormatId = SimTypeRunParams::kLsp2;
    EXPECT_EQ(ExportCell(*set)->material.hot_electron_model, 0);

    auto copy = std::make_unique<WorkspaceRunParams>();
    *copy = *set;
    EXPECT_EQ(copy->pic.hotElectronModel, 0);
    EXPECT_TRUE(copy->pic.nameList.isEmpty()) << "the species names belong to the file read, not the set";
}

}  // namespace
