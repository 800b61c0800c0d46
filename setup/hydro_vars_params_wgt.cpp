/*
 * Lays out the form on which the variables of an EXODUS-II file are matched to physical
 * quantities, and wires its widgets to virtual slots. The constructor runs in a fixed order: the
 * build methods create the widgets, languageChange gives them texts and items, and the tab order
 * and connections come last because they need every widget to exist. The slots here only report
 * themselves, so the form has no behaviour until a derived class overrides them. All widgets are
 * public members owned by Qt's parent chain.
 */
#include "setup/hydro_vars_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/hydro_vars_form_parts.h"
#include "setup/page_frame.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Serves both as the default object name and as the form name in the slots' reports.
constexpr const char* kForm = "HydroVarsParamsWgt";

}  // namespace

HydroVarsParamsWgt::HydroVarsParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(611, 530);
    auto* column = new QVBoxLayout(this);
    // The build methods set the member pointers that the addWidget calls below use, so they must
    // run first.
    BuildPlasmaGroup();
    BuildNodePositionsGroup();
    BuildMaterialFractionsGroup();
    column->addWidget(ButtonGroup1);
    column->addWidget(buttonGroup6);
    // The stretch of 1 gives extra window height to this group, the one with the two lists.
    column->addWidget(m_materialFracsGroupBox, 1);
    // The three button members receive their widgets in this call, so it must come before the tab
    // order and the connections, which use them.
    Frame19 = MakePageButtonFrame(this, m_helpButton, m_backButton, m_nextButton);
    Frame19->setObjectName(QStringLiteral("Frame19"));
    column->addWidget(Frame19);
    // A virtual call from a constructor runs this class's own version; an override in a derived
    // class is not reached here.
    languageChange();
    SetTabOrder();
    ConnectSlots();
}

void HydroVarsParamsWgt::BuildPlasmaGroup()
{
    // Each row holds references to the label and field members and the address of the unit box
    // member, so MakeVariableGroup assigns the members itself. The labels stay blank until
    // languageChange.
    ButtonGroup1 = MakeVariableGroup<QComboBox>(
        this, "ButtonGroup1", QStringLiteral("Plasma Properties"),
        {{textLabel2, "textLabel2", m_elecTempCombo, "m_elecTempCombo", &m_tempUnitsCombo, "m_tempUnitsCombo"},
         {textLabel2_2, "textLabel2_2", m_densityCombo, "m_densityCombo", &m_densityUnitsCombo,
          "m_densityUnitsCombo"}});
}

void HydroVarsParamsWgt::BuildNodePositionsGroup()
{
    buttonGroup6 = Named(new QGroupBox(this), "buttonGroup6");
    auto* row = new QHBoxLayout(buttonGroup6);
    const GridTypeWidgets gridType = MakeGridTypeGroup(buttonGroup6);
    m_gridTypeButtonGroup = gridType.group;
    m_staticRadio = gridType.staticRadio;
    m_absoluteRadio = gridType.absoluteRadio;
    // These rows name no unit box, so the group gets two columns; the distance unit for the
    // positions sits in a group of its own.
    groupBox10 = MakeVariableGroup<QComboBox>(
        buttonGroup6, "groupBox10", QStringLiteral("Position Variable"),
        {{m_dim1Label, "m_dim1Label", m_position1Combo, "m_position1Combo"},
         {m_dim2Label, "m_dim2Label", m_position2Combo, "m_position2Combo"},
         {m_dim3Label, "m_dim3Label", m_position3Combo, "m_position3Combo"}});
    for (QComboBox* box : {m_position1Combo, m_position2Combo, m_position3Combo})
        box->setDuplicatesEnabled(false);
    m_dim3Label->setEnabled(false);
    const UnitsWidgets units = MakeUnitsGroup(buttonGroup6, "groupBox9", "textLabel1_3");
    groupBox9 = units.group;
    textLabel1_3 = units.distanceLabel;
    m_positionUnitsCombo = units.positionUnits;
    m_angleUnitsLabel = units.angleLabel;
    m_angleUnitsCombo = units.angleUnits;
    row->addWidget(m_gridTypeButtonGroup);
    // Spare width goes to the position variables, whose names can be long, while the groups on
    // either side keep their natural size.
    row->addWidget(groupBox10, 1);
    row->addWidget(groupBox9);
}

void HydroVarsParamsWgt::BuildMaterialFractionsGroup()
{
    m_materialFracsGroupBox = Named(new QGroupBox(this), "m_materialFracsGroupBox");
    auto* column = new QVBoxLayout(m_materialFracsGroupBox);
    // The row is made without a parent; addLayout below hands it to the column, which then owns
    // it. The inner layouts further down follow the same pattern.
    auto* modelRow = new QHBoxLayout;
    textLabel1_2 = Named(new QLabel(m_materialFracsGroupBox), "textLabel1_2");
    m_modelCombo = Named(new QComboBox(m_materialFracsGroupBox), "m_modelCombo");
    m_modelCombo->setDuplicatesEnabled(false);
    modelRow->addWidget(textLabel1_2);
    modelRow->addWidget(m_modelCombo);
    modelRow->addStretch();
    column->addLayout(modelRow);

    auto* lists = new QHBoxLayout;
    auto* fractions = new QVBoxLayout;
    textLabel1 = Named(new QLabel(m_materialFracsGroupBox), "textLabel1");
    m_materialFracsListBox = Named(new QListWidget(m_materialFracsGroupBox), "m_materialFracsListBox");
    fractions->addWidget(textLabel1);
    fractions->addWidget(m_materialFracsListBox);
    auto* buttons = new QVBoxLayout;
    m_addButton = Named(new QPushButton(m_materialFracsGroupBox), "m_addButton");
    m_deleteButton = Named(new QPushButton(m_materialFracsGroupBox), "m_deleteButton");
    // Equal stretches above and below keep the two buttons centred beside the lists.
    buttons->addStretch();
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    auto* variables = new QVBoxLayout;
    textLabel2_3 = Named(new QLabel(m_materialFracsGroupBox), "textLabel2_3");
    m_varNamesListBox = Named(new QListWidget(m_materialFracsGroupBox), "m_varNamesListBox");
    variables->addWidget(textLabel2_3);
    variables->addWidget(m_varNamesListBox);
    // Both lists have stretch 1 and share the width evenly; the button column between them has
    // none and stays narrow.
    lists->addLayout(fractions, 1);
    lists->addLayout(buttons);
    lists->addLayout(variables, 1);
    column->addLayout(lists, 1);
}

void HydroVarsParamsWgt::SetTabOrder()
{
    // The order follows the form from top to bottom. The angle unit box is left out, as it is
    // disabled and takes no keyboard focus.
    QWidget* const order[] = {m_elecTempCombo,      m_tempUnitsCombo,     m_densityCombo,    m_densityUnitsCombo,
                              m_staticRadio,        m_absoluteRadio,      m_position1Combo,  m_position2Combo,
                              m_position3Combo,     m_positionUnitsCombo, m_modelCombo,      m_materialFracsListBox,
                              m_addButton,          m_deleteButton,       m_varNamesListBox, m_helpButton,
                              m_backButton,         m_nextButton};
    // setTabOrder links one pair at a time, so the 18 widgets take 17 calls. The pairs must be
    // linked from first to last for the chain to hold together.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The connected slots are virtual, so a signal reaches the override of a derived class without a
// new connection. Connecting the same signal again in a derived class would run its slot twice.
void HydroVarsParamsWgt::ConnectSlots()
{
    ConnectPageButtons(this);
    connect(m_addButton, &QPushButton::clicked, this, &HydroVarsParamsWgt::OnAddButton);
    connect(m_deleteButton, &QPushButton::clicked, this, &HydroVarsParamsWgt::OnDeleteButton);
    // `clicked` follows a user's click or a call of click(), but not setChecked(), so code can set
    // a radio without running the slot.
    connect(m_staticRadio, &QRadioButton::clicked, this, &HydroVarsParamsWgt::OnStaticRadio);
    connect(m_absoluteRadio, &QRadioButton::clicked, this, &HydroVarsParamsWgt::OnAbsoluteRadio);
    // The signal carries the item while the slot takes a row, hence the lambda. Passing `this` as
    // context ends the connection together with the form.
    connect(m_materialFracsListBox, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OnDblClickMatFracs(m_materialFracsListBox->row(item)); });
    connect(m_varNamesListBox, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OnDblClickVarNames(m_varNamesListBox->row(item)); });
    // Unlike the radios' signal, this one also fires when code changes the current row, for
    // instance when a list is emptied. An override must therefore expect calls while the lists are
    // being filled, with -1 among the rows.
    connect(m_materialFracsListBox, &QListWidget::currentRowChanged, this, &HydroVarsParamsWgt::OnHighlightMatFracs);
    connect(m_varNamesListBox, &QListWidget::currentRowChanged, this, &HydroVarsParamsWgt::OnHighlightVarNames);
}

// Supplies the texts that the build methods left blank. The "Grid Type" and "Units" groups and the
// "Plasma Properties" and "Position Variable" titles get theirs when they are made and are not
// touched here.
void HydroVarsParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Map Hydrocode Variables to Physical Parameters"));
    textLabel2->setText(QStringLiteral("Electron Temperature:"));
    textLabel2_2->setText(QStringLiteral("Total Material Density:"));
    SetItems(m_tempUnitsCombo, TemperatureUnitItems());
    SetItems(m_densityUnitsCombo, DensityUnitItems());
    buttonGroup6->setTitle(QStringLiteral("Node Positions"));
    m_dim1Label->setText(QStringLiteral("Pos1:"));
    m_dim2Label->setText(QStringLiteral("Pos2:"));
    m_dim3Label->setText(QStringLiteral("Pos3:"));
    m_materialFracsGroupBox->setTitle(QStringLiteral("Material Fractions"));
    textLabel1_2->setText(QStringLiteral("Model:"));
    // Refilling empties the box first, and Qt then makes the first item current. Calling this
    // after a model has been shown therefore loses the selection, which has to be shown again.
    FillWithoutDuplicates(m_modelCombo, MaterialModelItems());
    textLabel1->setText(QStringLiteral("Variables used for Mapping to DIDEVOD Materials:"));
    m_addButton->setText(QStringLiteral("<<"));
    m_deleteButton->setText(QStringLiteral(">>"));
    textLabel2_3->setText(QStringLiteral("Hydro File Variable Names:"));
}

// The text passed on is the slot's signature, so a report tells which override is absent.
void HydroVarsParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void HydroVarsParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void HydroVarsParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
void HydroVarsParamsWgt::OnStaticRadio() { ReportNotImplemented(kForm, "OnStaticRadio()"); }
void HydroVarsParamsWgt::OnAbsoluteRadio() { ReportNotImplemented(kForm, "OnAbsoluteRadio()"); }
void HydroVarsParamsWgt::OnAddButton() { ReportNotImplemented(kForm, "OnAddButton()"); }
void HydroVarsParamsWgt::OnDeleteButton() { ReportNotImplemented(kForm, "OnDeleteButton()"); }
void HydroVarsParamsWgt::OnDblClickMatFracs(int) { ReportNotImplemented(kForm, "OnDblClickMatFracs(int)"); }
void HydroVarsParamsWgt::OnDblClickVarNames(int) { ReportNotImplemented(kForm, "OnDblClickVarNames(int)"); }
void HydroVarsParamsWgt::OnHighlightMatFracs(int) { ReportNotImplemented(kForm, "OnHighlightMatFracs(int)"); }
void HydroVarsParamsWgt::OnHighlightVarNames(int) { ReportNotImplemented(kForm, "OnHighlightVarNames(int)"); }
