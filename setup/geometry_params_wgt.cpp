/*
 * Lays out a page for choosing a mesh geometry, stacking a dimension count, three groups of radio
 * buttons, a grid of bounds and a transformation box above the page's button frame. The Build
 * methods create the widgets and assign them to the public members; languageChange then gives them
 * their texts, and ConnectSlots wires the signals. That order matters, because the last two steps
 * dereference the members filled before them. The slots here only report themselves, and a derived
 * page overrides them.
 */
#include "setup/geometry_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/page_frame.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Serves both as the default object name and as the form name in the reports of the stub slots.
constexpr const char* kForm = "GeometryParamsWgt";

}  // namespace

GeometryParamsWgt::GeometryParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setMinimumSize(451, 501);
    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildDimensionsRow());
    column->addWidget(BuildGeometryGroups());
    // Unlike the two builders above, this one and BuildSpecialParamsGroup return nothing but set
    // their group box member, so each must run before the addWidget that uses that member.
    BuildBoundsGroup();
    column->addWidget(m_compBoundsGroupBox);
    BuildSpecialParamsGroup();
    column->addWidget(m_specialParamsGroupBox);
    AddPageButtonFrame(this, column);
    // Runs this class's version even when a derived page is being built, because virtual calls in
    // a constructor do not reach overrides.
    languageChange();
    ConnectSlots();
}

QWidget* GeometryParamsWgt::BuildDimensionsRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    textLabel3 = Named(new QLabel(row), "textLabel3");
    m_numDimensionsEdit = Named(new QLineEdit(row), "m_numDimensionsEdit");
    // The count is for display only: code can still set the text, but the user cannot type over
    // it.
    m_numDimensionsEdit->setReadOnly(true);
    m_numDimensionsEdit->setAlignment(Qt::AlignRight);
    m_numDimensionsEdit->setMaximumWidth(33);
    layout->addWidget(textLabel3);
    layout->addWidget(m_numDimensionsEdit);
    layout->addStretch();
    return row;
}

QWidget* GeometryParamsWgt::BuildGeometryGroups()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    using Radios = std::initializer_list<std::pair<QRadioButton**, const char*>>;
    // Takes the box by reference and the radios by pointer to pointer, so that one helper can both
    // create the widgets and fill the members. Calling it three times places the boxes from left
    // to right in the order of the calls.
    const auto group = [&](QGroupBox*& box, const char* name, Radios radios) {
        box = Named(new QGroupBox(row), name);
        auto* buttons = new QVBoxLayout(box);
        // Radio buttons with the same parent exclude one another. As each box is the parent of its
        // own radios, up to three can be checked at once, one per box, and code reading the choice
        // must first decide which box counts.
        for (const auto& [radio, radioName] : radios) {
            *radio = Named(new QRadioButton(box), radioName);
            buttons->addWidget(*radio);
        }
        // The stretch takes the spare height, so that the single 3-D radio stays at the top beside
        // the group of four.
        buttons->addStretch();
        layout->addWidget(box);
    };
    group(m_1dGeomButtonGroup, "m_1dGeomButtonGroup",
          {{&m_1dPlanarRadioButton, "m_1dPlanarRadioButton"},
           {&m_1dCylRadioButton, "m_1dCylRadioButton"},
           {&m_1dSphRadioButton, "m_1dSphRadioButton"}});
    group(m_2dGeomButtonGroup, "m_2dGeomButtonGroup",
          {{&m_2dCartXYRadioButton, "m_2dCartXYRadioButton"},
           {&m_2dCylRZRadioButton, "m_2dCylRZRadioButton"},
           {&m_2dCylRPhiRadioButton, "m_2dCylRPhiRadioButton"},
           {&m_2dSphRThetaRadioButton, "m_2dSphRThetaRadioButton"}});
    group(m_3dGeomButtonGroup, "m_3dGeomButtonGroup", {{&m_3dCartXYZRadioButton, "m_3dCartXYZRadioButton"}});
    // These two geometries are shown but cannot be clicked. Qt keeps an explicit disable on a
    // child, so enabling the whole 2-D group later does not make them selectable; code can still
    // check them with setChecked.
    m_2dCylRPhiRadioButton->setEnabled(false);
    m_2dSphRThetaRadioButton->setEnabled(false);
    return row;
}

void GeometryParamsWgt::BuildBoundsGroup()
{
    m_compBoundsGroupBox = Named(new QGroupBox(this), "m_compBoundsGroupBox");
    auto* grid = new QGridLayout(m_compBoundsGroupBox);
    // The label and edit fields are references to the class's pointer members, so assigning
    // through a table row sets the member itself. The array being const does not prevent this,
    // since it protects the references and not what they refer to.
    const struct {
        QLabel*& label;
        const char* labelName;
        QLineEdit*& edit;
        const char* editName;
        int line, column;
    } cells[] = {
        {m_InfExtLabel_YMin, "m_InfExtLabel_YMin", m_InfExtEdit_YMin, "m_InfExtEdit_YMin", 0, 0},
        {m_InfExtLabel_YMax, "m_InfExtLabel_YMax", m_InfExtEdit_YMax, "m_InfExtEdit_YMax", 0, 2},
        {m_InfExtLabel_ZMin, "m_InfExtLabel_ZMin", m_InfExtEdit_ZMin, "m_InfExtEdit_ZMin", 1, 0},
        {m_InfExtLabel_ZMax, "m_InfExtLabel_ZMax", m_InfExtEdit_ZMax, "m_InfExtEdit_ZMax", 1, 2},
    };
    for (const auto& cell : cells) {
        cell.label = Named(new QLabel(m_compBoundsGroupBox), cell.labelName);
        cell.edit = Named(new QLineEdit(m_compBoundsGroupBox), cell.editName);
        grid->addWidget(cell.label, cell.line, cell.column);
        grid->addWidget(cell.edit, cell.line, cell.column + 1);
    }
}

void GeometryParamsWgt::BuildSpecialParamsGroup()
{
    m_specialParamsGroupBox = Named(new QGroupBox(this), "m_specialParamsGroupBox");
    auto* grid = new QGridLayout(m_specialParamsGroupBox);
    // The combo box is left empty here, so whoever shows the page must fill it before an index can
    // be selected.
    m_transformationLabel = Named(new QLabel(m_specialParamsGroupBox), "m_transformationLabel");
    m_transformationComboBox = Named(new QComboBox(m_specialParamsGroupBox), "m_transformationComboBox");
    m_numDiskSectorsLabel = Named(new QLabel(m_specialParamsGroupBox), "m_numDiskSectorsLabel");
    m_numSectorsEdit = Named(new QLineEdit(m_specialParamsGroupBox), "m_numSectorsEdit");
    grid->addWidget(m_transformationLabel, 0, 0);
    grid->addWidget(m_transformationComboBox, 0, 1);
    grid->addWidget(m_numDiskSectorsLabel, 1, 0);
    grid->addWidget(m_numSectorsEdit, 1, 1);
}

// Radios are connected through clicked, which fires on user action and not on setChecked, so code
// that checks a radio must update the dependent controls itself. The two disabled 2-D radios have
// no connection, as they cannot be clicked.
void GeometryParamsWgt::ConnectSlots()
{
    connect(m_1dPlanarRadioButton, &QRadioButton::clicked, this, &GeometryParamsWgt::On1DPlanarRadioBtn);
    connect(m_1dCylRadioButton, &QRadioButton::clicked, this, &GeometryParamsWgt::On1DCylindricalRadioBtn);
    connect(m_1dSphRadioButton, &QRadioButton::clicked, this, &GeometryParamsWgt::On1DSphericalRadioBtn);
    connect(m_2dCartXYRadioButton, &QRadioButton::clicked, this, &GeometryParamsWgt::On2DCartesianRadioBtn);
    connect(m_2dCylRZRadioButton, &QRadioButton::clicked, this, &GeometryParamsWgt::On2DCylindricalRZRadioBtn);
    connect(m_3dCartXYZRadioButton, &QRadioButton::clicked, this, &GeometryParamsWgt::On3DCartesianRadioBtn);
    // The textActivated signal is sent when the user picks an entry, even the current one, and not
    // when code calls setCurrentIndex.
    connect(m_transformationComboBox, &QComboBox::textActivated, this,
            &GeometryParamsWgt::OnActivateTransformationCombo);
    ConnectPageButtons(this);
}

// Touches only texts, so it can be called again at any time after construction without disturbing
// the entries, checks or visibility.
void GeometryParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Set Geometry"));
    textLabel3->setText(QStringLiteral("  Number of Dimensions in Hydrocode File:"));
    m_1dGeomButtonGroup->setTitle(QStringLiteral("1-D Geometry"));
    m_1dPlanarRadioButton->setText(QStringLiteral("Planar (x)"));
    m_1dCylRadioButton->setText(QStringLiteral("Cylindrical (r)"));
    m_1dSphRadioButton->setText(QStringLiteral("Spherical (r)"));
    m_2dGeomButtonGroup->setTitle(QStringLiteral("2-D Geometry"));
    m_2dCartXYRadioButton->setText(QStringLiteral("Cartesian (x,y)"));
    m_2dCylRZRadioButton->setText(QStringLiteral("Cylindrical (r,z)"));
    m_2dCylRPhiRadioButton->setText(QStringLiteral("Cylindrical (r,phi)"));
    m_2dSphRThetaRadioButton->setText(QStringLiteral("Spherical (r,theta)"));
    m_3dGeomButtonGroup->setTitle(QStringLiteral("3-D Geometry"));
    m_3dCartXYZRadioButton->setText(QStringLiteral("Cartesian (x,y,z)"));
    m_compBoundsGroupBox->setTitle(QStringLiteral("Computational Bounds for Infinite-Extent Dimensions (cm)"));
    m_InfExtLabel_YMin->setText(QStringLiteral("Y(min):"));
    m_InfExtLabel_YMax->setText(QStringLiteral("Y(max):"));
    m_InfExtLabel_ZMin->setText(QStringLiteral("Z(min):"));
    m_InfExtLabel_ZMax->setText(QStringLiteral("Z(max):"));
    m_specialParamsGroupBox->setTitle(QStringLiteral("Special Parameters"));
    m_transformationLabel->setText(QStringLiteral("Transformation:"));
    m_numDiskSectorsLabel->setText(QStringLiteral("Total Number of Disk Sectors:"));
}

// Reached only when a derived class leaves the slot as it is; the signature is written out by
// hand, so it must be kept in step when a slot is renamed.
void GeometryParamsWgt::On1DPlanarRadioBtn() { ReportNotImplemented(kForm, "On1DPlanarRadioBtn()"); }
void GeometryParamsWgt::On1DCylindricalRadioBtn() { ReportNotImplemented(kForm, "On1DCylindricalRadioBtn()"); }
void GeometryParamsWgt::On1DSphericalRadioBtn() { ReportNotImplemented(kForm, "On1DSphericalRadioBtn()"); }
void GeometryParamsWgt::On2DCartesianRadioBtn() { ReportNotImplemented(kForm, "On2DCartesianRadioBtn()"); }
void GeometryParamsWgt::On2DCylindricalRZRadioBtn() { ReportNotImplemented(kForm, "On2DCylindricalRZRadioBtn()"); }
void GeometryParamsWgt::On3DCartesianRadioBtn() { ReportNotImplemented(kForm, "On3DCartesianRadioBtn()"); }
void GeometryParamsWgt::OnActivateTransformationCombo(const QString&)
{
    ReportNotImplemented(kForm, "OnActivateTransformationCombo(const QString&)");
}
void GeometryParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void GeometryParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void GeometryParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
