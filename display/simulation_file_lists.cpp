/*
 * Builds the rows of two lists from a workspace's variable mapping and a simulation file's
 * contents. ExodusVariableRows puts the mapped variables first, asking MaterialNameOf for the
 * label of each fraction, and then appends the file's remaining names. FillTimesList takes its
 * upper bound from UsableTimeCount, so its reads stay within the stored times. The functions keep
 * no state between calls.
 */
#include "display/simulation_file_lists.h"

#include "setup/hydrocode_file_data.h"
#include "workspace/hydrocode_vars_run_params.h"
#include "workspace/material_run_params.h"

#include <QTreeWidget>

#include <algorithm>

namespace {

const QString kNoMaterial = QStringLiteral("material name");

// Compares the file's name of the variable, not the displayed text, because a mapped row's text
// carries a suffix and would not match the plain name.
bool Listed(const std::vector<VariableRow>& rows, const QString& variable)
{
    return std::any_of(rows.begin(), rows.end(), [&variable](const VariableRow& row) { return row.variable == variable; });
}

}  // namespace

QString TemperatureRowSuffix()
{
    return QStringLiteral("(electron temperature)");
}

QString DensityRowSuffix()
{
    return QStringLiteral("(total density)");
}

std::vector<VariableRow> ExodusVariableRows(const HydrocodeVarsRunParams& hydroVars,
                                            const MaterialRunParams& materials, const QStringList& fileVariables)
{
    std::vector<VariableRow> rows;
    if (!hydroVars.temperatureVariable.isEmpty())
        rows.push_back({hydroVars.temperatureVariable + TemperatureRowSuffix(), hydroVars.temperatureVariable});
    if (!hydroVars.densityVariable.isEmpty())
        rows.push_back({hydroVars.densityVariable + DensityRowSuffix(), hydroVars.densityVariable});
    for (const QString& fraction : hydroVars.materialFracVariables) {
        QString material = MaterialNameOf(materials, fraction);
        if (material.isEmpty())
            material = kNoMaterial;
        rows.push_back({fraction + QLatin1Char('(') + material + QLatin1Char(')'), fraction});
    }
    for (const QString& variable : fileVariables) {
        // Leaves out empty names, variables already shown in a mapped row, and a name that the
        // file repeats.
        if (!variable.isEmpty() && !Listed(rows, variable))
            rows.push_back({variable, variable});
    }
    return rows;
}

QString MaterialNameOf(const MaterialRunParams& materials, const QString& variable)
{
    // Walks the linked list from its head and stops at the first match, so list order decides when
    // several materials use the same variable.
    for (const MaterialRecord* material = materials.materials.head(); material != nullptr; material = material->next) {
        if (material->hydroVariable == variable)
            return material->name;
    }
    return {};
}

int UsableTimeCount(const HydrocodeFileData& file)
{
    // With numTimes 5 and three stored times the result is 3; a negative count gives 0.
    return std::clamp(file.numTimes, 0, static_cast<int>(file.times.size()));
}

void FillTimesList(QTreeWidget* list, const HydrocodeFileData& file)
{
    list->clear();
    // Runs from the last time to the first because each item is inserted at the top, which leaves
    // index 1 as the first row.
    for (int index = UsableTimeCount(file); index >= 1; --index) {
        const double time = file.times[static_cast<std::size_t>(index - 1)];
        list->insertTopLevelItem(0,
                                 new QTreeWidgetItem(QStringList{QString::number(index), QString::number(time, 'g', 6)}));
    }
}
