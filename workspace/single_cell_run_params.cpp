/*
 * Holds the temperature, density and size of a uniform cell, each with a unit index, and carries
 * them through the workspace section into the engine record. Read takes the values in the order in
 * which Write puts them out. The export fills the record only when its input type already says
 * single cell, so SimTypeRunParams must have exported into the same record before.
 */
#include "workspace/single_cell_run_params.h"

#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/unit_names.h"
#include "workspace/workspace_messages.h"
#include "workspace/value_ranges.h"

#include <QString>

#include <cmath>
#include <istream>
#include <ostream>

namespace {

// Must equal the input type that SimTypeRunParams::LoadRunParamsToStruct sets for a single cell.
constexpr int kUniformCellInput = 3;

}  // namespace

void SingleCellRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
    uniformTemperature = 10.0;
    temperatureUnit = 1;
    uniformDensity = 0.01;
    densityUnit = 0;
    characteristicSize = 1e-05;
    sizeUnit = 0;
}

void SingleCellRunParams::Write(std::ostream& out, int, bool) const
{
    WriteDoubleLine(out, "   Uniform Temperature       = ", uniformTemperature);
    WriteIntLine(out, "   Uniform Temperature Units = ", temperatureUnit);
    WriteDoubleLine(out, "   Uniform Density           = ", uniformDensity);
    WriteIntLine(out, "   Uniform Density Units     = ", densityUnit);
    WriteDoubleLine(out, "   Characteristic Size       = ", characteristicSize);
    WriteIntLine(out, "   Size Units                = ", sizeUnit);
    out << "#\n";
}

int SingleCellRunParams::Read(std::istream& in, int)
{
    uniformTemperature = ReadDoubleValue(in);
    temperatureUnit = ReadIntValue(in);
    uniformDensity = ReadDoubleValue(in);
    densityUnit = ReadIntValue(in);
    characteristicSize = ReadDoubleValue(in);
    sizeUnit = ReadIntValue(in);
    return 0;
}

int SingleCellRunParams::Validate()
{
    // The unit indices come first; the export later turns them into unit names.
    if (CheckIntegersInRange({{"Uniform Temperature Units", temperatureUnit, 0, 2},
                              {"Uniform Density Units", densityUnit, 0, 2},
                              {"Size Units", sizeUnit, 0, 2}}) != 0)
        return 1;
    const char* problem = nullptr;
    // Written as !(x > 0.0) so that NaN is refused as well, which x <= 0.0 would let through. The
    // chain stops at the first problem, so one warning is shown at most.
    if (!(uniformTemperature > 0.0))
        problem = "The plasma temperature is <= 0.";
    else if (!(uniformDensity > 0.0))
        problem = "The plasma density is <= 0.";
    else if (!(characteristicSize > 0.0) || !std::isfinite(characteristicSize))
        problem = "The characteristic size is <= 0 or not finite.";
    if (problem == nullptr)
        return 0;
    workspace_messages::ShowWarning(QString::fromLatin1(problem));
    return 1;
}

int SingleCellRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    SimulationFileInput& input = record.simulation_file;
    // For any other input type the uniform fields stay as they are, and this counts as success.
    if (input.input_data_type != kUniformCellInput)
        return 0;
    input.uniform_temperature = uniformTemperature;
    input.uniform_density = uniformDensity;
    // The size goes into the areal-mass field, and its unit name is taken from the areal-mass
    // names to match. Values are exported as entered, without conversion, so each one relies on
    // the unit name copied below.
    input.uniform_areal_mass = characteristicSize;
    CopyUnitName(input.temperature_units, TemperatureUnitName(temperatureUnit));
    CopyUnitName(input.density_units, DensityUnitName(densityUnit));
    CopyUnitName(input.areal_mass_units, ArealMassUnitName(sizeUnit));
    return 0;
}
