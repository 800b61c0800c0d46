#pragma once

// How the display windows list a simulation file's variables and times.
// Variables the workspace maps are named after what they stand for:
// "TEMP(electron temperature)", "RHO(total density)", a fraction variable
// followed by its material's name in parentheses (or "(material name)"
// when no material uses it); then every other variable of the file, in file
// order, by its plain name. Times are listed 1 .. N from the top, each with
// up to six significant digits.

#include <QString>
#include <QStringList>

#include <vector>

class HydrocodeFileData;
class HydrocodeVarsRunParams;
class MaterialRunParams;
class QTreeWidget;

struct VariableRow {
    QString text;      // as the list shows it
    QString variable;  // the file's name of the variable
};

// The suffixes that mark the temperature and the total-density rows.
QString TemperatureRowSuffix();
QString DensityRowSuffix();

// The rows of an EXODUS-II file's variable list, in list order.
std::vector<VariableRow> ExodusVariableRows(const HydrocodeVarsRunParams& hydroVars,
                                            const MaterialRunParams& materials, const QStringList& fileVariables);

// The name of the first material mapped to the file's variable or species;
// empty when none is.
QString MaterialNameOf(const MaterialRunParams& materials, const QString& variable);

// The file's times as they can be used: at most its time count of them.
int UsableTimeCount(const HydrocodeFileData& file);
// Replaces the items of a two-column time list (index from 1, time) with the
// file's times.
void FillTimesList(QTreeWidget* list, const HydrocodeFileData& file);
