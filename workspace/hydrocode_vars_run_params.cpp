/*
 * Holds, stores and checks the names of the variables to take from a simulation file, then copies
 * them with their units into the engine record. SetDefaults runs first, from the constructor with
 * a null owner, and leaves the fraction list empty for Read to fill in the order Write used.
 * Validate stops at the first problem it shows. LoadRunParamsToStruct repeats only the check of
 * the codes before it touches the record, so it does not depend on Validate having run for those.
 */
#include "workspace/hydrocode_vars_run_params.h"

#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/record_limits.h"
#include "workspace/unit_names.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"
#include "workspace/value_ranges.h"

#include <istream>
#include <ostream>
#include <utility>

namespace {

// Values of the record's input_data_type that change the loading: 3 leaves the record as it is, 5
// fixes the temperature unit to eV.
constexpr int kUniformCellInput = 3;
constexpr int kLspInput = 5;
// The engine's node-position read mode for a moving mesh.
constexpr int kReadPositionsFromVariables = 2;

// ValidateEngineCodes shows this text, so it appears for a failed Validate as well as for a failed
// load.
const QString kBadGridType = QStringLiteral(
    "FATAL ERROR in HydrocodeVarsRunParams::LoadRunParamsToStruct:  Bad value for node position "
    "read mode.\n\n");
const QString kBadMaterialModel = QStringLiteral(
    "FATAL ERROR in HydrocodeVarsRunParams::LoadRunParamsToStruct:  Bad value for material "
    "model.\n\n");

// An empty name is written as one blank, which reads back empty.
QString WrittenName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

// The array reference fixes the field size at compile time: a record field of another length does
// not compile here instead of being overrun.
int CopyName(char (&field)[record_text::variable_name], const QString& name, const char* label)
{
    return CopyRecordText(field, name, RecordTextEncoding::Latin1, QString::fromLatin1(label));
}

}  // namespace

void HydrocodeVarsRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
    gridType = kStaticGrid;
    materialModel = kVolumeFractions;
    numMaterialFracVariables = 0;
    temperatureUnit = 0;
    densityUnit = 0;
    positionUnit = 0;
    temperatureVariable.clear();
    densityVariable.clear();
    position1Variable.clear();
    position2Variable.clear();
    position3Variable.clear();
    materialFracVariables.clear();
}

// The count written is the list's length: a count that disagreed with the
// names that follow would shift every later value of the file.
void HydrocodeVarsRunParams::Write(std::ostream& out, int, bool) const
{
    WriteIntLine(out, "   Grid type                     = ", gridType);
    WriteIntLine(out, "   Material model                = ", materialModel);
    WriteIntLine(out, "   Num material frac variables   = ",
                 static_cast<int>(materialFracVariables.size()));
    WriteIntLine(out, "   Temperature unit              = ", temperatureUnit);
    WriteIntLine(out, "   Total density unit            = ", densityUnit);
    WriteIntLine(out, "   Position unit                 = ", positionUnit);
    WriteTextLine(out, "   Temperature variable          = ", temperatureVariable);
    WriteTextLine(out, "   Total density variable        = ", densityVariable);
    WriteTextLine(out, "   Position 1 variable           = ", position1Variable);
    // Positions 2 and 3 may be empty, since ValidateVariableUse compares them only above one and
    // two dimensions, so these two go through WrittenName.
    WriteTextLine(out, "   Position 2 variable           = ", WrittenName(position2Variable));
    WriteTextLine(out, "   Position 3 variable           = ", WrittenName(position3Variable));
    for (const QString& name : materialFracVariables)
        WriteTextLine(out, "   Material frac variable        = ", name);
    out << "#\n";
}

// Values come in exactly the order Write puts them out, because each read takes the next value and
// the labels are not compared. The fraction names are appended, so the list must be empty on
// entry, as SetDefaults leaves it.
int HydrocodeVarsRunParams::Read(std::istream& in, int)
{
    gridType = ReadIntValue(in);
    materialModel = ReadIntValue(in);
    numMaterialFracVariables = ReadIntValue(in);
    temperatureUnit = ReadIntValue(in);
    densityUnit = ReadIntValue(in);
    positionUnit = ReadIntValue(in);
    // The count is tested before it drives the loop below. A count of 0 is accepted here and is
    // refused only later, by ValidateVariableUse.
    if (!in || numMaterialFracVariables < 0)
        return 1;
    for (QString* name : {&temperatureVariable, &densityVariable, &position1Variable,
                          &position2Variable, &position3Variable})
        *name = ReadStringValue(in).trimmed();
    // Testing the stream in each pass ends the loop soon after the input runs out, so a count of
    // 1000000 before three names does not grow the list a million times.
    for (int i = 0; i < numMaterialFracVariables && in; ++i)
        materialFracVariables.append(ReadStringValue(in).trimmed());
    return in ? 0 : 1;
}

// The checks form one chain, so only the first problem found is shown.
int HydrocodeVarsRunParams::ValidateVariableUse() const
{
    QString problem;
    // Without an owner the dimension count is 0, which turns both position comparisons off.
    const int dimensions = owner() != nullptr ? owner()->geometry.numDimensions : 0;
    // Two empty names are equal too, so leaving both variables blank is reported here.
    if (temperatureVariable == densityVariable) {
        problem = QStringLiteral("Temperature and Total Density variables are the same");
    } else if ((dimensions > 1 && position1Variable == position2Variable) ||
               (dimensions > 2 && (position3Variable == position1Variable ||
                                   position3Variable == position2Variable))) {
        // In 2-D only positions 1 and 2 are compared; 3-D adds the two pairs with position 3. A
        // leftover third name equal to the first therefore does no harm in a 2-D run.
        problem = QStringLiteral("Position variables are not unique.");
    } else if (materialFracVariables.isEmpty()) {
        problem = QStringLiteral("No Material Fractions variables entered.");
    } else if (materialModel == kPartialDensities && materialFracVariables.size() == 1) {
        // A single partial density may be the total density itself.
        return 0;
    } else {
        // The first clash ends the search, so the warning names the earliest fraction variable in
        // the list that reuses the temperature or density variable.
        for (const QString& name : materialFracVariables) {
            if (name == temperatureVariable || name == densityVariable) {
                problem = QStringLiteral("Material Fractions variable ") + name +
                          QStringLiteral(" has already been used.");
                break;
            }
        }
    }
    if (problem.isEmpty())
        return 0;
    workspace_messages::ShowWarning(problem);
    return 1;
}

int HydrocodeVarsRunParams::ValidateEngineCodes() const
{
    if (gridType != kStaticGrid && gridType != kMovingGrid) {
        workspace_messages::ShowWarning(kBadGridType);
        return 1;
    }
    if (materialModel != kPartialDensities && materialModel != kVolumeFractions) {
        workspace_messages::ShowWarning(kBadMaterialModel);
        return 1;
    }
    // The bounds are inclusive. They limit the codes that LoadRunParamsToStruct later turns into
    // unit names.
    return CheckIntegersInRange({{"Temperature unit", temperatureUnit, 0, 2},
                                 {"Total density unit", densityUnit, 0, 2},
                                 {"Position unit", positionUnit, 0, 1}});
}

// Uses the same size limit and Latin-1 encoding as CopyName, so that an overlong name is reported
// on validation and not first at the load.
int HydrocodeVarsRunParams::ValidateNameLengths() const
{
    const std::pair<const QString*, const char*> names[] = {
        {&temperatureVariable, "Temperature variable"},
        {&densityVariable, "Total density variable"},
        {&position1Variable, "Position 1 variable"},
        {&position2Variable, "Position 2 variable"},
        {&position3Variable, "Position 3 variable"},
    };
    for (const auto& [name, label] : names) {
        if (CheckRecordText(*name, record_text::variable_name, RecordTextEncoding::Latin1,
                            QString::fromLatin1(label)) != 0)
            return 1;
    }
    return 0;
}

// The || stops at the first failing check, so one call does not run the later checks after a
// warning.
int HydrocodeVarsRunParams::Validate()
{
    if (ValidateVariableUse() != 0 || ValidateEngineCodes() != 0)
        return 1;
    return ValidateNameLengths();
}

int HydrocodeVarsRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    SimulationFileInput& input = record.simulation_file;
    // This return comes before the code check, so a bad grid type or material model left in the
    // workspace does not stop a uniform single cell.
    if (input.input_data_type == kUniformCellInput)
        return 0;
    if (ValidateEngineCodes() != 0)
        return 1;
    // A moving mesh gives mode 2 and a static one 0. Any other grid type has already been refused
    // above.
    input.node_position_read_mode = gridType == kMovingGrid ? kReadPositionsFromVariables : 0;
    input.material_model = materialModel;
    // For input type 5 the stored temperatureUnit is ignored and the unit is eV.
    CopyUnitName(input.temperature_units,
                 input.input_data_type == kLspInput ? "eV" : TemperatureUnitName(temperatureUnit));
    CopyUnitName(input.density_units, DensityUnitName(densityUnit));
    CopyUnitName(input.position_units, PositionUnitName(positionUnit));
    // The statuses are added up instead of tested one by one, so a failed copy does not keep the
    // remaining names from being copied.
    int status = CopyName(input.temperature_var_name, temperatureVariable, "Temperature variable");
    status += CopyName(input.density_var_name, densityVariable, "Total density variable");
    // The record has separate position arrays for static and moving meshes. Only the chosen one is
    // filled; the other keeps what it held.
    auto& positions = gridType == kStaticGrid ? input.position_var_name : input.position_var_name_alt;
    status += CopyName(positions[0], position1Variable, "Position 1 variable");
    status += CopyName(positions[1], position2Variable, "Position 2 variable");
    status += CopyName(positions[2], position3Variable, "Position 3 variable");
    return status;
}
