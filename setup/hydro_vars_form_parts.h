#pragma once

// What the EXODUS-II and PDB variables pages have in common: the unit and
// model boxes with their items in code order, the "Grid Type" radios, the
// "Units" group, and how a stored code is shown in a box and read back.

#include "setup/form_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QStringList>

#include <cstddef>

class QRadioButton;
class QWidget;

QStringList TemperatureUnitItems();  // codes 0 kelvin, 1 eV, 2 keV
QStringList DensityUnitItems();      // codes 0 g/cm^3, 1 kg/m^3, 2 Mg/m^3
QStringList MaterialModelItems();    // codes 0 partial density, 1 volume fraction

// The group `m_gridTypeButtonGroup` "Grid Type" with `m_staticRadio` over
// `m_absoluteRadio`; the two radios exclude each other and start unchecked.
struct GridTypeWidgets {
    QGroupBox* group;
    QRadioButton* staticRadio;
    QRadioButton* absoluteRadio;
};
GridTypeWidgets MakeGridTypeGroup(QWidget* parent);

// One row of a group of variables: a label, the field of the variable's
// name and, where the variable has one, its unit box; made with the object
// names given.
template <typename Field>
struct VariableRow {
    QLabel*& label;
    const char* labelName;
    Field*& field;
    const char* fieldName;
    QComboBox** units = nullptr;
    const char* unitsName = nullptr;
};

// A titled group of variable rows, the fields stretching: "Plasma
// Properties" (temperature over density, with units) and "Position
// Variable" (Pos1 to Pos3).
template <typename Field, std::size_t N>
QGroupBox* MakeVariableGroup(QWidget* parent, const char* groupName, const QString& title,
                             const VariableRow<Field> (&rows)[N])
{
    auto* group = Named(new QGroupBox(title, parent), groupName);
    auto* grid = new QGridLayout(group);
    int line = 0;
    for (const VariableRow<Field>& row : rows) {
        row.label = Named(new QLabel(group), row.labelName);
        row.field = Named(new Field(group), row.fieldName);
        grid->addWidget(row.label, line, 0);
        grid->addWidget(row.field, line, 1);
        if (row.units != nullptr) {
            *row.units = Named(new QComboBox(group), row.unitsName);
            grid->addWidget(*row.units, line, 2);
        }
        ++line;
    }
    grid->setColumnStretch(1, 1);
    return group;
}

// The group "Units": "Distance:" with `m_positionUnitsCombo` ("cm", "m"),
// over "Angle:" with `m_angleUnitsCombo` ("deg", "rad"), both of the angle
// row always disabled. The group and the distance label are named by the page.
struct UnitsWidgets {
    QGroupBox* group;
    QLabel* distanceLabel;
    QComboBox* positionUnits;
    QLabel* angleLabel;
    QComboBox* angleUnits;
};
UnitsWidgets MakeUnitsGroup(QWidget* parent, const char* groupName, const char* distanceLabelName);

// Fills a box that takes no entry twice: later repeats of a text are left
// out (the box's own duplicate rule covers only typed entries).
void FillWithoutDuplicates(QComboBox* box, const QStringList& texts);

// Makes the item of a stored code current; a code outside the items leaves
// no item current.
void ShowCode(QComboBox* box, int code);
// The code of the current item, or `loaded` (the code shown) while no item is current.
int ChosenCode(const QComboBox* box, int loaded);
