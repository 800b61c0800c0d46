/*
 * Builds the widget groups that the variables pages share and translates between stored codes and
 * combo box items. An item's index is its code, so the order of the item lists matters. The group
 * makers return plain structs of pointers, while Qt's parent chain owns the widgets. ShowCode and
 * ChosenCode work as a pair around an edit.
 */
#include "setup/hydro_vars_form_parts.h"

#include "setup/form_widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

QStringList TemperatureUnitItems()
{
    return {QStringLiteral("deg-K"), QStringLiteral("eV"), QStringLiteral("keV")};
}

QStringList DensityUnitItems()
{
    return {QStringLiteral("g/cm^3"), QStringLiteral("kg/m^3"), QStringLiteral("Mg/m^3")};
}

QStringList MaterialModelItems()
{
    return {QStringLiteral("Partial density [ rho(i) ]"), QStringLiteral("Volume fraction [ rho(i) / rho(total) ]")};
}

GridTypeWidgets MakeGridTypeGroup(QWidget* parent)
{
    GridTypeWidgets widgets{};
    widgets.group = Named(new QGroupBox(QStringLiteral("Grid Type"), parent), "m_gridTypeButtonGroup");
    auto* column = new QVBoxLayout(widgets.group);
    // Qt makes radio buttons of one parent exclude each other, so both must be children of this
    // group box.
    widgets.staticRadio =
        Named(new QRadioButton(QStringLiteral("Static (Eulerian)     "), widgets.group), "m_staticRadio");
    widgets.absoluteRadio =
        Named(new QRadioButton(QStringLiteral("Moving (Lagrangian)"), widgets.group), "m_absoluteRadio");
    column->addWidget(widgets.staticRadio);
    column->addWidget(widgets.absoluteRadio);
    column->addStretch();
    return widgets;
}

UnitsWidgets MakeUnitsGroup(QWidget* parent, const char* groupName, const char* distanceLabelName)
{
    UnitsWidgets widgets{};
    widgets.group = Named(new QGroupBox(QStringLiteral("Units"), parent), groupName);
    auto* grid = new QGridLayout(widgets.group);
    widgets.distanceLabel = Named(new QLabel(QStringLiteral("Distance:"), widgets.group), distanceLabelName);
    widgets.positionUnits = Named(new QComboBox(widgets.group), "m_positionUnitsCombo");
    widgets.positionUnits->setDuplicatesEnabled(false);
    FillWithoutDuplicates(widgets.positionUnits, {QStringLiteral("cm"), QStringLiteral("m")});
    widgets.angleLabel = Named(new QLabel(QStringLiteral("Angle:"), widgets.group), "m_angleUnitsLabel");
    widgets.angleUnits = Named(new QComboBox(widgets.group), "m_angleUnitsCombo");
    SetItems(widgets.angleUnits, {QStringLiteral("deg"), QStringLiteral("rad")});
    widgets.angleLabel->setEnabled(false);
    widgets.angleUnits->setEnabled(false);
    grid->addWidget(widgets.distanceLabel, 0, 0);
    grid->addWidget(widgets.positionUnits, 0, 1);
    grid->addWidget(widgets.angleLabel, 1, 0);
    grid->addWidget(widgets.angleUnits, 1, 1);
    // The empty row below takes the spare height, which keeps the two unit rows together at the
    // top.
    grid->setRowStretch(2, 1);
    return widgets;
}

void FillWithoutDuplicates(QComboBox* box, const QStringList& texts)
{
    box->clear();
    for (const QString& text : texts) {
        // The comparison is exact and minds case, so "Te" and "TE" both stay. A dropped repeat
        // moves later items up: "a", "a", "b" puts "b" at index 1, so texts used as codes must
        // differ.
        if (box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            box->addItem(text);
    }
}

void ShowCode(QComboBox* box, int code)
{
    box->setCurrentIndex(code >= 0 && code < box->count() ? code : -1);
}

int ChosenCode(const QComboBox* box, int loaded)
{
    const int index = box->currentIndex();
    // A stored code 7 shown in a box of three items leaves index -1, and reading back returns the
    // 7 passed as `loaded`. An unknown code thus survives until the user picks an item.
    return index >= 0 ? index : loaded;
}
