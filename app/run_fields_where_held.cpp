/*
 * Lists the reads a run may make of its hydro file as the product of variable names and data sets.
 * NamesOf picks the workspace's names for element or nodal variables and DataSetsOf the time
 * indices; RunFieldsWhereHeld pairs them, element variables first.
 */
#include "app/run_fields_where_held.h"

#include "engine/hydro/hydro_text.h"
#include "workspace/workspace_run_params.h"

#include <QString>

#include <string>

namespace {

using didevod::hydro::netcdf_field_read;

// The name as the engine takes it from the run's input: Latin-1 bytes
// without their padding.
std::string EngineName(const QString& name)
{
    return clean_name(name.toLatin1().toStdString());
}

// The names of `kind` the run's readers may read.
std::vector<std::string> NamesOf(const WorkspaceRunParams& params, netcdf_field_read::variable_kind kind)
{
    const HydrocodeVarsRunParams& variables = params.hydrocodeVars;
    std::vector<QString> names;
    if (kind == netcdf_field_read::variable_kind::nodal) {
        // Node positions are asked for only on a moving grid; for other grid types the nodal list
        // stays empty.
        if (variables.gridType == HydrocodeVarsRunParams::kMovingGrid)
            names = {variables.position1Variable, variables.position2Variable, variables.position3Variable};
    } else {
        names = {variables.temperatureVariable, variables.densityVariable};
        for (const MaterialRecord* material = params.materials.materials.head(); material != nullptr;
             material = material->next)
            names.push_back(material->hydroVariable);
    }
    std::vector<std::string> engineNames;
    // Blank names, such as an unused third position, are dropped here. Duplicates are kept: two
    // materials naming one variable list it twice.
    for (const QString& name : names)
        if (!is_blank_name(name.toLatin1().toStdString()))
            engineNames.push_back(EngineName(name));
    return engineNames;
}

// The data sets the run may read: every one for a time-dependent run.
std::vector<std::int32_t> DataSetsOf(const WorkspaceRunParams& params)
{
    if (params.simType.collRadModelId == SimTypeRunParams::kTimeDependent)
        return {netcdf_field_read::every_data_set};
    std::vector<std::int32_t> dataSets;
    // Indices below 1 select no data set: {0, 3, 5} gives {3, 5}.
    for (const int index : params.runTimes.hydroTimeIndices)
        if (index >= 1)
            dataSets.push_back(index);
    return dataSets;
}

}  // namespace

std::vector<netcdf_field_read> RunFieldsWhereHeld(const WorkspaceRunParams& params)
{
    std::vector<netcdf_field_read> fields;
    const std::vector<std::int32_t> dataSets = DataSetsOf(params);
    // Temperature, density and one material at data sets 3 and 5 give 3 x 2 = 6 entries. Without a
    // data set the result is empty, whatever the names.
    for (const auto kind : {netcdf_field_read::variable_kind::element, netcdf_field_read::variable_kind::nodal})
        for (const std::string& name : NamesOf(params, kind))
            for (const std::int32_t dataSet : dataSets)
                fields.push_back({kind, name, dataSet});
    return fields;
}
