/*
 * Builds the widgets of the PDB variables form and wires its buttons, without loading or storing
 * parameters. The constructor makes three groups, stacks them in a column, lets the page-frame
 * helper rework that column and then fills in the texts. The order matters: the helper moves into
 * a scroll area what the column holds at that moment, and the texts need the widgets to exist. The
 * slots here are placeholders for a derived class to override.
 */
#include "setup/pdb_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/hydro_vars_form_parts.h"
#include "setup/page_frame.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kForm = "PDBParamsWgt";

}  // namespace

PDBParamsWgt::PDBParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(597, 533);
    // Made with the form as parent, the column becomes form->layout(), where MakePageButtonFrame
    // looks for the content to scroll.
    auto* column = new QVBoxLayout(this);
    BuildPlasmaGroup();
    BuildNodePositionsGroup();
    BuildMaterialGroup();
    column->addWidget(m_plasmaPropsGroupBox);
    column->addWidget(m_NodePositionsGroupBox);
    // The stretch of 1 gives spare height to the materials; it is carried over when the groups
    // move into the scroll area.
    column->addWidget(m_materialVarsGroupBox, 1);
    // Called after the groups are added and before the frame is: what the column holds now will
    // scroll, while the frame added below stays in view.
    Frame19 = MakePageButtonFrame(this, m_helpButton, m_backButton, m_nextButton);
    // The helper names the frame Frame21; this form uses its own name.
    Frame19->setObjectName(QStringLiteral("Frame19"));
    column->addWidget(Frame19);
    // Called from the constructor, this runs this class's version even when a derived object is
    // being built.
    languageChange();
    // The slots are virtual, so a click reaches a derived class's override although the connection
    // is made here.
    ConnectPageButtons(this);
}

void PDBParamsWgt::BuildPlasmaGroup()
{
    // The helper creates the labels, edits and combos and sets the members listed in each row,
    // which have no value before.
    m_plasmaPropsGroupBox = MakeVariableGroup<QLineEdit>(
        this, "m_plasmaPropsGroupBox", QStringLiteral("Plasma Properties"),
        {{textLabel2, "textLabel2", m_electronTemperatureEdit, "m_electronTemperatureEdit", &m_tempUnitsCombo,
          "m_tempUnitsCombo"},
         {textLabel2_2, "textLabel2_2", m_densityEdit, "m_densityEdit", &m_densityUnitsCombo,
          "m_densityUnitsCombo"}});
}

void PDBParamsWgt::BuildNodePositionsGroup()
{
    m_NodePositionsGroupBox = Named(new QGroupBox(this), "m_NodePositionsGroupBox");
    auto* row = new QHBoxLayout(m_NodePositionsGroupBox);
    const GridTypeWidgets gridType = MakeGridTypeGroup(m_NodePositionsGroupBox);
    m_gridTypeButtonGroup = gridType.group;
    m_staticRadio = gridType.staticRadio;
    m_absoluteRadio = gridType.absoluteRadio;
    // These rows name no combo: the position units have their own group, made next.
    groupBox11 = MakeVariableGroup<QLineEdit>(m_NodePositionsGroupBox, "groupBox11",
                                              QStringLiteral("Position Variable"),
                                              {{m_pos1Label, "m_pos1Label", m_pos1Edit, "m_pos1Edit"},
                                               {m_pos2Label, "m_pos2Label", m_pos2Edit, "m_pos2Edit"},
                                               {m_pos3Label, "m_pos3Label", m_pos3Edit, "m_pos3Edit"}});
    const UnitsWidgets units = MakeUnitsGroup(m_NodePositionsGroupBox, "groupBox12", "textLabel3");
    groupBox12 = units.group;
    textLabel3 = units.distanceLabel;
    m_positionUnitsCombo = units.positionUnits;
    m_angleUnitsLabel = units.angleLabel;
    m_angleUnitsCombo = units.angleUnits;
    row->addWidget(m_gridTypeButtonGroup);
    row->addWidget(groupBox11, 1);
    row->addWidget(groupBox12);
}

void PDBParamsWgt::BuildMaterialGroup()
{
    m_materialVarsGroupBox = Named(new QGroupBox(this), "m_materialVarsGroupBox");
    auto* grid = new QGridLayout(m_materialVarsGroupBox);
    textLabel1_2 = Named(new QLabel(m_materialVarsGroupBox), "textLabel1_2");
    m_modelCombo = Named(new QComboBox(m_materialVarsGroupBox), "m_modelCombo");
    // This setting stops only duplicates typed by a user; for items added by code the form relies
    // on FillWithoutDuplicates.
    m_modelCombo->setDuplicatesEnabled(false);
    textLabel1 = Named(new QLabel(m_materialVarsGroupBox), "textLabel1");
    m_pdbMaterialsListView = Named(new QTreeWidget(m_materialVarsGroupBox), "m_pdbMaterialsListView");
    m_pdbMaterialsListView->setRootIsDecorated(false);
    m_pdbMaterialsListView->setSelectionMode(QAbstractItemView::NoSelection);
    m_pdbMaterialsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows keep the order in which they are added, so the index column counts upwards.
    m_pdbMaterialsListView->setSortingEnabled(false);
    m_pdbMaterialsListView->setColumnCount(3);
    m_pdbMaterialsListView->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_pdbMaterialsListView->setMinimumWidth(220);
    grid->addWidget(textLabel1_2, 0, 0);
    grid->addWidget(m_modelCombo, 0, 1, Qt::AlignLeft);
    grid->addWidget(textLabel1, 1, 0, Qt::AlignTop);
    grid->addWidget(m_pdbMaterialsListView, 1, 1);
    // Spare width and height go to cell (1, 1), the material list.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
}

void PDBParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Map Hydrocode Variables to Physical Parameters"));
    textLabel2->setText(QStringLiteral("Electron Temperature:"));
    textLabel2_2->setText(QStringLiteral("Total Material Density:"));
    SetItems(m_tempUnitsCombo, TemperatureUnitItems());
    SetItems(m_densityUnitsCombo, DensityUnitItems());
    m_NodePositionsGroupBox->setTitle(QStringLiteral("Node Positions"));
    m_pos1Label->setText(QStringLiteral("Pos1:"));
    m_pos2Label->setText(QStringLiteral("Pos2:"));
    m_pos3Label->setText(QStringLiteral("Pos3:"));
    m_materialVarsGroupBox->setTitle(QStringLiteral("Material Fractions"));
    textLabel1_2->setText(QStringLiteral("Model:"));
    FillWithoutDuplicates(m_modelCombo, MaterialModelItems());
    textLabel1->setText(QStringLiteral("Materials:"));
    m_pdbMaterialsListView->setHeaderLabels(
        {QStringLiteral("Index"), QStringLiteral("Atomic #"), QStringLiteral("Atomic Wt.")});
}

void PDBParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void PDBParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void PDBParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
