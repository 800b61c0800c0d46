/*
 * Connects the geometry form to the geometry record of the current workspace. ShowPage copies the
 * record into members and from there into the widgets, while StorePageParams validates the entries
 * and writes them back. The geometry code decides which transformation and bounds controls are
 * visible, both on loading and on a radio click. The checked radio, not the loaded code, supplies
 * the value to store, with the stored code as fallback. Hidden controls still matter, because
 * their values take part in checking and storing.
 */
#include "setup/geometry_params_wgt_impl.h"

#include "setup/form_widgets.h"
#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "setup/page_file_read.h"
#include "setup/page_navigation.h"
#include "workspace/count_limits.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// These texts are also keys: OnActivateTransformationCombo recognises the repeat choice by
// comparing the entry with kRepeatSector, so the list and the comparison must share the constant.
const QString kNone = QStringLiteral("None");
const QString kRepeatSector = QStringLiteral("Repeat disk sector about z-axis");
const QString kReduceRz = QStringLiteral("Reduce 2-D cylindrical R-Z to 1-D spherical");

constexpr int kMinSectors = count_limits::kRepeatingSectors.min;
constexpr int kMaxSectors = count_limits::kRepeatingSectors.max;
// Lower end used when the count is read back, whereas kMinSectors limits what the validator
// accepts while typing.
constexpr int kLeastStoredSectors = count_limits::kStoredRepeatingSectors.min;
constexpr double kBoundLimit = 1e20;

// Decides both whether the transformation box can appear and whether its values are written back,
// so a geometry added here also needs suitable list entries in UpdateTransformationControls.
bool HasTransformation(int code)
{
    return code == GeometryRunParams::kCartesianXY || code == GeometryRunParams::kCylindricalRZ ||
           code == GeometryRunParams::kCartesian3D;
}

bool RepeatsSectors(int code)
{
    return code == GeometryRunParams::kCartesianXY || code == GeometryRunParams::kCartesian3D;
}

}  // namespace

GeometryParamsWgtImpl::GeometryParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                             Qt::WindowFlags flags)
    : GeometryParamsWgt(parent, name, flags),
      mainWindow_(mainWindow),
      sectorsValidator_(new QIntValidator(kMinSectors, kMaxSectors, this))
{
    // Restricts typing only; setText bypasses a validator, so a loaded count outside its range
    // still appears, and CheckPageParams does its own range check.
    m_numSectorsEdit->setValidator(sectorsValidator_);
}

int GeometryParamsWgtImpl::ShowPage()
{
    return ShowPageAfterFileRead(mainWindow_, *this, [this] {
        LoadPageParams();
        ApplyGeometryCode(geometryCode_);
        LoadWidgets();
    });
}

void GeometryParamsWgtImpl::LoadPageParams()
{
    const GeometryRunParams& params = mainWindow_.Workspace().current().geometry;
    // Stays the loaded code when the user clicks another radio; CheckedCode reads the later choice
    // from the buttons.
    geometryCode_ = params.geometryType;
    numDimensions_ = params.numDimensions;
    transformation_ = params.transformationId;
    numSectors_ = params.numRepeatingSectors;
    yMin_ = params.bound1Min;
    yMax_ = params.bound1Max;
    zMin_ = params.bound2Min;
    zMax_ = params.bound2Max;
}

void GeometryParamsWgtImpl::LoadWidgets()
{
    m_numDimensionsEdit->setText(QString::number(numDimensions_));
    CheckLoadedCodeOnly();
    EnableDimensionGroups(numDimensions_);
    // Has to come before the index is set, because it rebuilds the list and thereby drops any
    // selection.
    ApplyGeometryCode(geometryCode_);
    if (HasTransformation(geometryCode_))
        m_transformationComboBox->setCurrentIndex(transformation_);
    // Setting the index from code does not emit textActivated, so the sector fields are updated by
    // hand. With a repeating geometry, index 0 leaves them hidden and index 1 shows them.
    OnActivateTransformationCombo(m_transformationComboBox->currentText());
    m_numSectorsEdit->setText(QString::number(numSectors_));
    m_InfExtEdit_YMin->setText(DisplayedNumber(yMin_));
    m_InfExtEdit_YMax->setText(DisplayedNumber(yMax_));
    m_InfExtEdit_ZMin->setText(DisplayedNumber(zMin_));
    m_InfExtEdit_ZMax->setText(DisplayedNumber(zMax_));
}

// A radio checked for an earlier workspace would otherwise be stored as
// this one's choice.
void GeometryParamsWgtImpl::CheckLoadedCodeOnly()
{
    // The order must follow the codes from 1 to 8, since code n selects entry n - 1: code 5 checks
    // radios[4], the cylindrical R-Z button.
    QRadioButton* const radios[] = {m_1dPlanarRadioButton,   m_1dCylRadioButton,     m_1dSphRadioButton,
                                    m_2dCartXYRadioButton,   m_2dCylRZRadioButton,   m_2dCylRPhiRadioButton,
                                    m_2dSphRThetaRadioButton, m_3dCartXYZRadioButton};
    // Qt ignores a plain setChecked(false) on the checked button of an exclusive set, hence the
    // helper.
    for (QRadioButton* radio : radios)
        UncheckRadio(radio);
    // A code outside the table leaves every radio unchecked, and CodeToStore then keeps the stored
    // code.
    if (geometryCode_ >= 1 && geometryCode_ <= static_cast<int>(std::size(radios)))
        radios[geometryCode_ - 1]->setChecked(true);
}

void GeometryParamsWgtImpl::EnableDimensionGroups(int numDimensions)
{
    // Any other count leaves the groups enabled or disabled as they were.
    if (numDimensions < 1 || numDimensions > 3)
        return;
    m_1dGeomButtonGroup->setEnabled(numDimensions == 1);
    m_2dGeomButtonGroup->setEnabled(numDimensions == 2);
    m_3dGeomButtonGroup->setEnabled(numDimensions == 3);
}

void GeometryParamsWgtImpl::ApplyGeometryCode(int code)
{
    UpdateTransformationControls(code);
    UpdateBoundsControls(code);
}

// Both conditions are needed: the format counts only while the model is a simulation file.
bool GeometryParamsWgtImpl::IsParticleFile() const
{
    const SimTypeRunParams& simType = mainWindow_.Workspace().current().simType;
    return simType.hydroModelId == SimTypeRunParams::kSimulationFile &&
           (simType.fileFormatId == SimTypeRunParams::kLsp || simType.fileFormatId == SimTypeRunParams::kLsp2);
}

void GeometryParamsWgtImpl::UpdateTransformationControls(int code)
{
    if (IsParticleFile() || !HasTransformation(code)) {
        m_specialParamsGroupBox->hide();
        return;
    }
    // Refilling selects the first entry, None, which is why the sector fields are hidden next. A
    // click on a geometry radio, even the checked one, therefore resets the transformation.
    m_transformationComboBox->clear();
    m_transformationComboBox->addItems({kNone, RepeatsSectors(code) ? kRepeatSector : kReduceRz});
    m_numDiskSectorsLabel->hide();
    m_numSectorsEdit->hide();
    m_specialParamsGroupBox->show();
}

void GeometryParamsWgtImpl::UpdateBoundsControls(int code)
{
    const bool showY = code == GeometryRunParams::kPlanar1D;
    // Planar 1-D shows both pairs of bounds, cylindrical 1-D and Cartesian X-Y show only Z, and
    // the rest hide the group.
    const bool showZ = showY || code == GeometryRunParams::kCylindrical1D || code == GeometryRunParams::kCartesianXY;
    if (!showZ) {
        m_compBoundsGroupBox->hide();
        return;
    }
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* widget : {static_cast<QWidget*>(m_InfExtLabel_YMin), static_cast<QWidget*>(m_InfExtEdit_YMin),
                            static_cast<QWidget*>(m_InfExtLabel_YMax), static_cast<QWidget*>(m_InfExtEdit_YMax)})
        widget->setVisible(showY);
    for (QWidget* widget : {static_cast<QWidget*>(m_InfExtLabel_ZMin), static_cast<QWidget*>(m_InfExtEdit_ZMin),
                            static_cast<QWidget*>(m_InfExtLabel_ZMax), static_cast<QWidget*>(m_InfExtEdit_ZMax)})
        widget->show();
    m_compBoundsGroupBox->show();
}

void GeometryParamsWgtImpl::OnActivateTransformationCombo(const QString& text)
{
    const bool repeat = text == kRepeatSector;
    m_numDiskSectorsLabel->setVisible(repeat);
    m_numSectorsEdit->setVisible(repeat);
}

bool GeometryParamsWgtImpl::SectorsShown() const
{
    // Asks whether the field would be visible if the page were, so it works while the page is off
    // screen and yields false when the enclosing group is hidden.
    return m_numSectorsEdit->isVisibleTo(this);
}

std::optional<int> GeometryParamsWgtImpl::CheckedCode() const
{
    struct Choice {
        const QRadioButton* radio;
        int code;
    };
    const std::initializer_list<Choice> groups[] = {
        {{m_1dPlanarRadioButton, 1}, {m_1dCylRadioButton, 2}, {m_1dSphRadioButton, 3}},
        {{m_2dCartXYRadioButton, 4}, {m_2dCylRZRadioButton, 5}, {m_2dCylRPhiRadioButton, 6},
         {m_2dSphRThetaRadioButton, 7}},
        {{m_3dCartXYZRadioButton, 8}},
    };
    if (numDimensions_ < 1 || numDimensions_ > 3)
        return std::nullopt;
    // Only the group for the file's dimensions is searched, as another box may hold a check of its
    // own. With two dimensions and the R-Z radio checked the result is 5; a check in the 1-D box
    // is ignored.
    for (const Choice& choice : groups[numDimensions_ - 1])
        if (choice.radio->isChecked())
            return choice.code;
    return std::nullopt;
}

int GeometryParamsWgtImpl::CodeToStore() const
{
    return CheckedCode().value_or(mainWindow_.Workspace().current().geometry.geometryType);
}

// The run repeats sectors by their count alone, so while the geometry and
// its transformation are as stored the stored count stays; a geometry or
// transformation the user chose instead has a single sector.
int GeometryParamsWgtImpl::HiddenSectorCount() const
{
    const GeometryRunParams& stored = mainWindow_.Workspace().current().geometry;
    // The transformation is compared only for geometries that have one. If X-Y is stored with
    // transformation 1 and 8 sectors, choosing None gives index 0, which differs from 1, so the
    // count becomes 1.
    const bool asStored = CodeToStore() == stored.geometryType &&
                          (!HasTransformation(stored.geometryType) ||
                           m_transformationComboBox->currentIndex() == stored.transformationId);
    return asStored ? stored.numRepeatingSectors : 1;
}

int GeometryParamsWgtImpl::CheckPageParams()
{
    bool ok = false;
    const auto readBound = [&ok](const QLineEdit* edit, const QLabel* label) {
        return GetLabeledLineEditDouble(edit, label, -kBoundLimit, kBoundLimit, &ok, true);
    };
    const auto increasing = [](double min, double max, const char* axis) {
        if (max > min)
            return true;
        workspace_messages::ShowWarning(QStringLiteral("Maximum value for %1 bounds must be > minimum value.\n\n"
                                                       "Adjust either the minimum or maximum value.")
                                            .arg(QLatin1String(axis)));
        return false;
    };
    // Both pairs are checked whether or not they are visible, stopping at the first fault. Values
    // go into locals, so a refusal leaves the members unchanged.
    const double yMin = readBound(m_InfExtEdit_YMin, m_InfExtLabel_YMin);
    if (!ok)
        return 1;
    const double yMax = readBound(m_InfExtEdit_YMax, m_InfExtLabel_YMax);
    if (!ok || !increasing(yMin, yMax, "Y"))
        return 1;
    const double zMin = readBound(m_InfExtEdit_ZMin, m_InfExtLabel_ZMin);
    if (!ok)
        return 1;
    const double zMax = readBound(m_InfExtEdit_ZMax, m_InfExtLabel_ZMax);
    if (!ok || !increasing(zMin, zMax, "Z"))
        return 1;
    // A repeated sector needs a count the engine can take; a hidden count
    // must not turn a plain mesh into repeated sectors.
    int sectors = HiddenSectorCount();
    // An empty count stores 0, and a stored 0 shows as such: the run takes
    // either as one sector.
    if (RepeatsSectors(CodeToStore()) && SectorsShown()) {
        const bool empty = m_numSectorsEdit->text().trimmed().isEmpty();
        sectors = empty ? kLeastStoredSectors
                        : GetLabeledLineEditInt(m_numSectorsEdit, m_numDiskSectorsLabel, kLeastStoredSectors,
                                                kMaxSectors, &ok, true);
        // When the field is empty no number was read, so ok says nothing about the count and is
        // skipped.
        if (!empty && !ok)
            return 1;
    }
    yMin_ = yMin;
    yMax_ = yMax;
    zMin_ = zMin;
    zMax_ = zMax;
    numSectors_ = sectors;
    return 0;
}

int GeometryParamsWgtImpl::StorePageParams(bool)
{
    // Must precede the writes below, because HiddenSectorCount compares the widgets with the
    // record as still stored.
    if (const int errors = CheckPageParams(); errors > 0)
        return errors;
    GeometryRunParams& params = mainWindow_.Workspace().current().geometry;
    params.geometryType = CodeToStore();
    if (HasTransformation(params.geometryType)) {
        // A stored transformation the list does not offer stays as it is.
        if (m_transformationComboBox->currentIndex() >= 0)
            params.transformationId = m_transformationComboBox->currentIndex();
        // Geometries without a transformation leave the stored transformation and sector count
        // untouched.
        params.numRepeatingSectors = numSectors_;
    }
    params.bound1Min = yMin_;
    params.bound1Max = yMax_;
    params.bound2Min = zMin_;
    params.bound2Max = zMax_;
    return 0;
}

// Each click only refreshes the dependent controls; the workspace is not changed until
// StorePageParams runs.
void GeometryParamsWgtImpl::On1DPlanarRadioBtn() { ApplyGeometryCode(GeometryRunParams::kPlanar1D); }
void GeometryParamsWgtImpl::On1DCylindricalRadioBtn() { ApplyGeometryCode(GeometryRunParams::kCylindrical1D); }
void GeometryParamsWgtImpl::On1DSphericalRadioBtn() { ApplyGeometryCode(GeometryRunParams::kSpherical1D); }
void GeometryParamsWgtImpl::On2DCartesianRadioBtn() { ApplyGeometryCode(GeometryRunParams::kCartesianXY); }
void GeometryParamsWgtImpl::On2DCylindricalRZRadioBtn() { ApplyGeometryCode(GeometryRunParams::kCylindricalRZ); }
void GeometryParamsWgtImpl::On3DCartesianRadioBtn() { ApplyGeometryCode(GeometryRunParams::kCartesian3D); }

void GeometryParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::Geometry);
}

// Neither this slot nor OnNextButton calls StorePageParams itself; they hand the page's identifier
// to the navigation helper.
void GeometryParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::Geometry);
}

void GeometryParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::Geometry);
}
