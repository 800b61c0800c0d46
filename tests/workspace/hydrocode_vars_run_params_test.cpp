/*
 * Tests the component that names the variables of a hydrodynamics file and their units. Text tests
 * write and read sections, including damaged ones; validation tests spoil one setting of a usable
 * set and expect one exact warning; export tests look at the simulation file fields of the engine
 * record. The component consults its neighbours: the number of dimensions from the geometry, the
 * single-cell choice from the simulation type, and the input data type already in the record. This
 * is why several tests build a whole WorkspaceRunParams and why the simulation type is exported
 * first.
 */
#include "tests/workspace/capturing_sink.h"
#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using didevod::test::CapturingSink;

// Validation and export both report this same text, so two tests share it. The two line breaks at
// its end are part of the comparison.
const QString kBadGridType = QStringLiteral(
    "FATAL ERROR in HydrocodeVarsRunParams::LoadRunParamsToStruct:  Bad value for node position read mode.\n\n");

// Gives a set of names that passes validation in one, two or three dimensions. The names are
// distinct and there are two fractions, so a test can break a single rule and know which one was
// reported. Grid type, material model and units are left as they are.
void SetUsableVariables(HydrocodeVarsRunParams& vars)
{
    vars.temperatureVariable = QStringLiteral("temp");
    vars.densityVariable = QStringLiteral("dens");
    vars.position1Variable = QStringLiteral("x");
    vars.position2Variable = QStringLiteral("y");
    vars.position3Variable = QStringLiteral("z");
    vars.materialFracVariables = QStringList{QStringLiteral("rho_c"), QStringLiteral("rho_au")};
}

// An unset position name is written as one blank after the equals sign and must come back as an
// empty string, not as a name made of a blank. Otherwise an unused axis would look named after
// loading.
TEST(WorkspaceHydrocodeVarsTest, EmptyPositionNamesRoundTripThroughABlank)
{
    HydrocodeVarsRunParams vars;
    vars.gridType = 2;
    vars.materialModel = 0;
    vars.temperatureUnit = 2;
    vars.densityUnit = 1;
    vars.positionUnit = 1;
    vars.temperatureVariable = QStringLiteral("temp");
    vars.densityVariable = QStringLiteral("dens");
    vars.position1Variable = QStringLiteral("x");
    // The second name has a space inside, so the reader must take the rest of the line and not
    // stop at the first word.
    vars.materialFracVariables = QStringList{QStringLiteral("rho_c"), QStringLiteral("rho au")};
    std::ostringstream out;
    vars.Write(out, 1, false);
    const std::string text = out.str();
    // The fraction count is written ahead of the units, while the fraction names come last. The
    // reader has to remember the count until it reaches them.
    EXPECT_EQ(text,
              "   Grid type                     = 2\n"
              "   Material model                = 0\n"
              "   Num material frac variables   = 2\n"
              "   Temperature unit              = 2\n"
              "   Total density unit            = 1\n"
              "   Position unit                 = 1\n"
              "   Temperature variable          = temp\n"
              "   Total density variable        = dens\n"
              "   Position 1 variable           = x\n"
              "   Position 2 variable           =  \n"
              "   Position 3 variable           =  \n"
              "   Material frac variable        = rho_c\n"
              "   Material frac variable        = rho au\n"
              "#\n");

    HydrocodeVarsRunParams again;
    std::istringstream in(text);
    ASSERT_EQ(again.Read(in, 1), 0);
    // Read stops in front of the closing mark and leaves it to its caller. Reading a line too many
    // or too few would shift all that follows in a workspace file.
    EXPECT_EQ(ReadLine(in), "#");
    EXPECT_TRUE(again.position2Variable.isEmpty());
    EXPECT_TRUE(again.position3Variable.isEmpty());
    EXPECT_EQ(again.materialFracVariables, vars.materialFracVariables);
    EXPECT_EQ(again.numMaterialFracVariables, 2);
    std::ostringstream rewritten;
    // Writing the copy again compares the fields that have no check of their own, such as the
    // units and the grid type.
    again.Write(rewritten, 1, false);
    EXPECT_EQ(rewritten.str(), text);
}

TEST(WorkspaceHydrocodeVarsTest, DamagedFractionListsAreReadErrors)
{
    // The two parts are shared by both damaged sections, so that only the fraction count and the
    // fraction lines make the difference.
    const std::string head = "   Grid type = 1\n   Material model = 1\n";
    const std::string units = "   T unit = 0\n   D unit = 0\n   P unit = 0\n"
                              "   T = t\n   D = d\n   P1 = x\n   P2 = y\n   P3 = z\n";
    // The first section announces -1 fractions. The second announces 3 but holds one, so the text
    // ends while names are still due. Both must return 1 and not a shortened list.
    for (const std::string& section : {head + "   Num = -1\n" + units + "#\n",
                                       head + "   Num = 3\n" + units + "   F = a\n"}) {
        HydrocodeVarsRunParams vars;
        std::istringstream in(section);
        EXPECT_EQ(vars.Read(in, 1), 1) << section;
    }
}

TEST(WorkspaceHydrocodeVarsTest, ValidateReportsTheFirstMisuseOfAVariable)
{
    struct Case {
        const char* description;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(HydrocodeVarsRunParams&);
        int dimensions;
        QString warning;
    };
    // Position names are compared only as far as the dimensions reach: equal names for 1 and 2
    // pass in 1-D and fail in 2-D, and equal names for 2 and 3 pass in 2-D and fail in 3-D. Two
    // empty names count as equal, so leaving both temperature and density blank gives the same
    // warning as a repeated name.
    const Case cases[] = {
        {"same temperature and density", [](HydrocodeVarsRunParams& v) { v.densityVariable = v.temperatureVariable; },
         2, QStringLiteral("Temperature and Total Density variables are the same")},
        {"both empty", [](HydrocodeVarsRunParams& v) { v.temperatureVariable.clear(); v.densityVariable.clear(); },
         2, QStringLiteral("Temperature and Total Density variables are the same")},
        {"positions 1 and 2 in 2-D", [](HydrocodeVarsRunParams& v) { v.position2Variable = v.position1Variable; },
         2, QStringLiteral("Position variables are not unique.")},
        {"positions 1 and 2 in 1-D", [](HydrocodeVarsRunParams& v) { v.position2Variable = v.position1Variable; },
         1, {}},
        {"positions 3 and 2 in 3-D", [](HydrocodeVarsRunParams& v) { v.position3Variable = v.position2Variable; },
         3, QStringLiteral("Position variables are not unique.")},
        {"positions 3 and 2 in 2-D", [](HydrocodeVarsRunParams& v) { v.position3Variable = v.position2Variable; },
         2, {}},
        {"no fractions", [](HydrocodeVarsRunParams& v) { v.materialFracVariables.clear(); },
         2, QStringLiteral("No Material Fractions variables entered.")},
        {"fraction is the density", [](HydrocodeVarsRunParams& v) { v.materialFracVariables[1] = v.densityVariable; },
         2, QStringLiteral("Material Fractions variable dens has already been used.")},
        {"single partial density is the density",
         [](HydrocodeVarsRunParams& v) {
             // With model 0 a lone fraction may reuse the density variable, because it then
             // describes all the material. The next case keeps the default model, where the same
             // reuse is refused.
             v.materialModel = 0;
             v.materialFracVariables = QStringList{v.densityVariable};
         },
         2, {}},
        {"single volume fraction is the density",
         [](HydrocodeVarsRunParams& v) { v.materialFracVariables = QStringList{v.densityVariable}; },
         2, QStringLiteral("Material Fractions variable dens has already been used.")},
        {"grid type 3", [](HydrocodeVarsRunParams& v) { v.gridType = 3; }, 2, kBadGridType},
        {"material model 2", [](HydrocodeVarsRunParams& v) { v.materialModel = 2; }, 2,
         QStringLiteral("FATAL ERROR in HydrocodeVarsRunParams::LoadRunParamsToStruct:  Bad value for material "
                        "model.\n\n")},
        {"name of 33 characters", [](HydrocodeVarsRunParams& v) { v.position3Variable = QString(33, QLatin1Char('z')); },
         2, QStringLiteral("Position 3 variable is longer than the 32 characters allowed.")},
    };
    // The last case has a name of 33 characters for position 3 in 2-D: the limit of 32 is applied
    // even to an axis that the comparison of names ignores.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Made anew for each case, so the list holds the warnings of this case only.
        CapturingSink sink;
        auto set = std::make_unique<WorkspaceRunParams>();
        // Validate reads the dimension count from the geometry of the set that owns the component,
        // so it has to be set there.
        set->geometry.numDimensions = c.dimensions;
        SetUsableVariables(set->hydrocodeVars);
        // Applied after the usable names, since these would otherwise overwrite the change.
        c.change(set->hydrocodeVars);
        EXPECT_EQ(set->hydrocodeVars.Validate(), c.warning.isEmpty() ? 0 : 1);
        // Comparing the whole list also proves that validation stops at the first problem and does
        // not add further messages.
        EXPECT_EQ(sink.warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
}

TEST(WorkspaceHydrocodeVarsTest, ExportFillsTheSimulationFileFields)
{
    struct Case {
        int inputDataType;
        int gridType;
        int temperatureUnit;
        const char* temperatureUnits;
    };
    // Unit 2 becomes "keV" for input type 1 but "eV" for type 5, so the text depends on both
    // numbers. Unit 0 is "K" for types 1 and 6. Unit 3 is not in the list and must be refused.
    const Case cases[] = {{1, 1, 2, "keV"}, {1, 2, 0, "K"}, {5, 1, 2, "eV"}, {6, 2, 0, "K"}, {1, 1, 3, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputDataType << '/' << c.gridType << '/' << c.temperatureUnit);
        HydrocodeVarsRunParams vars;
        SetUsableVariables(vars);
        vars.gridType = c.gridType;
        vars.materialModel = 0;
        vars.temperatureUnit = c.temperatureUnit;
        vars.densityUnit = 2;
        vars.positionUnit = 1;
        auto record = std::make_unique<EngineInputRecord>();
        // Set before the export, which reads it from the record to choose the temperature unit's
        // text.
        record->simulation_file.input_data_type = c.inputDataType;
        if (c.temperatureUnit > 2) {
            EXPECT_EQ(vars.LoadRunParamsToStruct(*record), 1) << "a unit code outside the list is refused";
            // A refused export has no fields worth comparing, so the case ends here.
            continue;
        }
        ASSERT_EQ(vars.LoadRunParamsToStruct(*record), 0);
        const SimulationFileInput& input = record->simulation_file;
        EXPECT_STREQ(input.temperature_units, c.temperatureUnits);
        EXPECT_STREQ(input.density_units, "Mg/m^3");
        EXPECT_STREQ(input.position_units, "m");
        EXPECT_STREQ(input.temperature_var_name, "temp");
        EXPECT_STREQ(input.density_var_name, "dens");
        EXPECT_EQ(input.material_model, 0);
        const bool moving = c.gridType == 2;
        // Grid type 1 becomes mode 0 and grid type 2 becomes mode 2; the stored number is not
        // passed on as it is.
        EXPECT_EQ(input.node_position_read_mode, moving ? 2 : 0);
        // The names go to one of two arrays according to the grid type. Checking that the other
        // stays empty shows that they are not written to both.
        const auto& filled = moving ? input.position_var_name_alt : input.position_var_name;
        const auto& untouched = moving ? input.position_var_name : input.position_var_name_alt;
        EXPECT_STREQ(filled[0], "x");
        EXPECT_STREQ(filled[2], "z");
        EXPECT_STREQ(untouched[0], "");
    }
}

TEST(WorkspaceHydrocodeVarsTest, SingleCellRunExportsNothingFromTheFileVariables)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    set->simType.hydroModelId = SimTypeRunParams::kSingleCell;
    // This value makes the export fail in a run from a file, so the 0 returned below shows that
    // the component returned before looking at it.
    set->hydrocodeVars.gridType = 3;  // not even checked
    set->singleCell.temperatureUnit = 2;
    auto record = std::make_unique<EngineInputRecord>();
    // Goes first, in the order of a full export, so that the record's input type is in place when
    // the other components run.
    set->simType.LoadRunParamsToStruct(*record);
    EXPECT_EQ(set->hydrocodeVars.LoadRunParamsToStruct(*record), 0);
    EXPECT_EQ(set->singleCell.LoadRunParamsToStruct(*record), 0);
    EXPECT_STREQ(record->simulation_file.temperature_units, "keV") << "from the single cell";
    // The single cell fills in a temperature unit but no position unit; a text here would have
    // come from the file variables.
    EXPECT_STREQ(record->simulation_file.position_units, "");
}

TEST(WorkspaceHydrocodeVarsTest, BadEngineCodesStopTheExportWithoutEndingTheProcess)
{
    CapturingSink sink;
    auto set = std::make_unique<WorkspaceRunParams>();
    set->simType.fileFormatId = SimTypeRunParams::kLsp;  // an LSP run does not validate these
    set->hydrocodeVars.gridType = 3;
    auto record = std::make_unique<EngineInputRecord>();
    // Exports the complete set, so the error must travel from the component up to the caller.
    EXPECT_NE(set->LoadRunParamsToStruct(*record), 0);
    EXPECT_EQ(sink.warnings, QStringList{kBadGridType});
    // The message begins with "FATAL ERROR" but has to arrive as an ordinary warning, so that the
    // program goes on after a bad workspace.
    EXPECT_TRUE(sink.fatalErrors.isEmpty());
    // The LSP file format is exported as input type 5, which shows how far the export came before
    // it stopped.
    EXPECT_EQ(record->simulation_file.input_data_type, 5) << "the components before it were exported";
    EXPECT_STREQ(record->simulation_file.temperature_units, "");
}

}  // namespace
