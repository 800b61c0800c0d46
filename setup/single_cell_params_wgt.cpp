/*
 * Builds the form for a single plasma cell as three rows of label, entry box and unit list, with
 * the page buttons below. The widgets are created from a table, then given their texts and unit
 * choices, and finally put in tab order and connected.
 */
#include "setup/single_cell_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/page_frame.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kForm = "SingleCellParamsWgt";

}  // namespace

SingleCellParamsWgt::SingleCellParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(405, 406);
    auto* column = new QVBoxLayout(this);
    BuildParameterGroup();
    column->addWidget(groupBox2);
    // The page buttons have to exist before SetTabOrder and ConnectPageButtons run, since both
    // work on them.
    AddPageButtonFrame(this, column);
    languageChange();
    SetTabOrder();
    ConnectPageButtons(this);
}

void SingleCellParamsWgt::BuildParameterGroup()
{
    groupBox2 = Named(new QGroupBox(this), "groupBox2");
    auto* grid = new QGridLayout(groupBox2);
    // The table holds references to the member pointers, so assigning through a row in the loop
    // sets the member itself. A new quantity needs an entry here, its texts in languageChange and
    // a place in the tab order.
    const struct {
        QLabel*& label;
        const char* labelName;
        QLineEdit*& edit;
        const char* editName;
        QComboBox*& units;
        const char* unitsName;
    } rows[] = {
        {textLabel1, "textLabel1", m_temperatureEdit, "m_temperatureEdit", m_tempUnitsCombo, "m_tempUnitsCombo"},
        {textLabel1_2, "textLabel1_2", m_densityEdit, "m_densityEdit", m_densityUnitsCombo, "m_densityUnitsCombo"},
        {textLabel1_3, "textLabel1_3", m_charSizeEdit, "m_charSizeEdit", m_sizeCombo, "m_sizeCombo"},
    };
    int line = 0;
    for (const auto& row : rows) {
        row.label = Named(new QLabel(groupBox2), row.labelName);
        row.edit = Named(new QLineEdit(groupBox2), row.editName);
        row.units = Named(new QComboBox(groupBox2), row.unitsName);
        grid->addWidget(row.label, line, 0);
        grid->addWidget(row.edit, line, 1);
        grid->addWidget(row.units, line, 2);
        ++line;
    }
}

void SingleCellParamsWgt::SetTabOrder()
{
    QWidget* const order[] = {m_temperatureEdit, m_tempUnitsCombo, m_densityEdit, m_densityUnitsCombo,
                              m_charSizeEdit,    m_sizeCombo,      m_nextButton,  m_helpButton,
                              m_backButton};
    // Links each widget to the one before it: the nine widgets take eight calls, the first joining
    // the temperature box to its unit list.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void SingleCellParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Set Parameters for 0-D Plasma"));
    groupBox2->setTitle(QStringLiteral("Parameters for Single Cell Plasma"));
    textLabel1->setText(QStringLiteral("Temperature:"));
    textLabel1_2->setText(QStringLiteral("Mass Density:"));
    textLabel1_3->setText(QStringLiteral("Areal Mass:"));
    // SingleCellParamsWgtImpl stores the chosen position, not the text, as the unit. The order of
    // the items is thus part of the saved data: index 1 means eV here, and moving an item would
    // change what stored parameters mean.
    SetItems(m_tempUnitsCombo, {QStringLiteral("deg-K"), QStringLiteral("eV"), QStringLiteral("KeV")});
    SetItems(m_densityUnitsCombo, {QStringLiteral("g/cm^3"), QStringLiteral("kg/m^3"), QStringLiteral("Mg/m^3")});
    SetItems(m_sizeCombo, {QStringLiteral("g/cm^2"), QStringLiteral("kg/m^2"), QStringLiteral("Mg/m^2")});
}

void SingleCellParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void SingleCellParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void SingleCellParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
