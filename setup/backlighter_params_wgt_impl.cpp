/*
 * Carries the backlighter settings from the workspace to the form and back. LoadPageParams copies
 * them into members and LoadWidgets shows those members; time-step edits then change the page's
 * own list, while the spot fields are read back when the page is checked. StorePageParams writes
 * to the workspace's backlighter settings after CheckPageParams has found no error. The detector's
 * projection is the exception: the profile buttons change it in the workspace at once. The layout
 * table decides for each spectral type which groups are enabled and which list columns show.
 */
#include "setup/backlighter_params_wgt_impl.h"

#include "plot/blocking_calls.h"
#include "setup/add_backlighter_time_dlg_impl.h"
#include "setup/backlighter_time_list_view_item.h"
#include "setup/list_edit_guard.h"
#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "setup/page_navigation.h"
#include "workspace/count_limits.h"
#include "workspace/list_items_copy.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

using Type = BacklighterRunParams::SpectralType;
using Column = BacklighterTimeListViewItem::Column;

// The widths the time-step columns start with, in pixels.
constexpr int kColumnWidths[Column::kColumnCount] = {80, 110, 110, 130, 130, 100, 400};

// Gives each column a bit of its own, so that a set of columns fits in one unsigned value: column
// 3 gives 1 << 3 = 8.
constexpr unsigned Bit(Column column)
{
    return 1u << column;
}

// Shared by the line type and the line + continuum type, which adds the continuum column to it.
constexpr unsigned kLineColumns =
    Bit(Column::kLineMinPhotonEnergy) | Bit(Column::kLineMaxPhotonEnergy) | Bit(Column::kLineBrightnessTemp);

// What "Add..." does when a spectral type is chosen.
enum class AddState { Unchanged, Enabled, WhileEmpty };

// What each spectral type enables and which time-step columns it shows
// besides the time.
struct TypeLayout {
    bool boundaryCombo;
    bool fileUnits;
    bool finiteSize;
    bool timeSteps;
    // Unchanged leaves the button as the previous type set it, which does not show because both
    // types that use it disable the whole time-step group.
    AddState add;
    // A union of Bit values; a column whose bit is missing is hidden.
    unsigned columns;
};

// Indexed by the spectral type's value, so the rows have to stay in the order of the enumerators.
// SpectralTypeButton relies on the same order.
constexpr TypeLayout kLayouts[] = {
    /* none */ {false, false, false, false, AddState::Unchanged, 0},
    /* line */ {false, false, true, true, AddState::Enabled, kLineColumns},
    /* continuum */ {false, false, true, true, AddState::Enabled, Bit(Column::kContinuumTemp)},
    /* line + continuum */
    {false, false, true, true, AddState::Enabled, kLineColumns | Bit(Column::kContinuumTemp)},
    /* external radiation source */ {true, false, true, false, AddState::Unchanged, 0},
    /* file */
    {false, true, true, true, AddState::WhileEmpty, Bit(Column::kIntensityMult) | Bit(Column::kFilePath)},
};

}  // namespace

// The base constructor has already built and connected the form when this body runs. One dialog is
// created here and used for adding as well as editing time steps.
BacklighterParamsWgtImpl::BacklighterParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow,
                                                   const QString& name, Qt::WindowFlags flags)
    : BacklighterParamsWgt(parent, name, flags),
      mainWindow_(mainWindow),
      timeStepDialog_(new AddBacklighterTimeDlgImpl(this, mainWindow, QStringLiteral("abl dlg"), true))
{
    SetUpTimeStepList();
    OnNoneRadio();
    // The members have to be loaded first, as LoadWidgets takes what it shows from them.
    LoadPageParams();
    LoadWidgets();
    // Only the user's choice replaces the boundary that was loaded.
    connect(m_extRadSourceCombo, &QComboBox::activated, this, [this] { extRadSourceBoundary_ = BoundaryShown(); });
}

// Prepares the list once; RebuildTimeStepList later replaces its rows but leaves these settings
// alone. Single selection means that editing and deleting act on one step at a time.
void BacklighterParamsWgtImpl::SetUpTimeStepList()
{
    m_spectralListView->setRootIsDecorated(false);
    m_spectralListView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_spectralListView->setAllColumnsShowFocus(true);
    m_spectralListView->setSortingEnabled(true);
    m_spectralListView->sortByColumn(Column::kTime, Qt::AscendingOrder);
    QTreeWidgetItem* header = m_spectralListView->headerItem();
    for (int column = 0; column < Column::kColumnCount; ++column) {
        m_spectralListView->setColumnWidth(column, kColumnWidths[column]);
        header->setTextAlignment(column, Qt::AlignCenter);
    }
    // Paths vary in length and read better from the left, so this column departs from the centred
    // headers.
    header->setTextAlignment(Column::kFilePath, Qt::AlignLeft | Qt::AlignVCenter);
}

// Reloads everything from the workspace, so edits on the page that were not stored are dropped
// when it is shown again. Geometry and simulation type are read anew too, since they decide which
// boundaries can be offered.
int BacklighterParamsWgtImpl::ShowPage()
{
    const WorkspaceRunParams& params = mainWindow_.Workspace().current();
    // The external source can be chosen when the hydro model is not the single cell one and the
    // geometry has at most one dimension.
    const bool sourceAvailable =
        params.simType.hydroModelId != SimTypeRunParams::kSingleCell && params.geometry.numDimensions <= 1;
    m_useExtRadSrcButton->setEnabled(sourceAvailable);
    m_extRadSourceCombo->setEnabled(sourceAvailable);
    // Has to come before LoadWidgets, because LoadBoundary selects an entry by its index in the
    // filled combo.
    FillBoundaryCombo(params.geometry.geometryType);
    LoadPageParams();
    LoadWidgets();
    show();
    return 0;
}

// A planar geometry offers two boundaries and a spherical one just the outer. For other geometries
// the combo stays empty, which BoundaryShown allows for.
void BacklighterParamsWgtImpl::FillBoundaryCombo(int geometryType)
{
    m_extRadSourceCombo->clear();
    if (geometryType == GeometryRunParams::kPlanar1D)
        m_extRadSourceCombo->addItems({QStringLiteral("X min"), QStringLiteral("X max")});
    else if (geometryType == GeometryRunParams::kSpherical1D)
        m_extRadSourceCombo->addItem(QStringLiteral("R max"));
}

void BacklighterParamsWgtImpl::LoadPageParams()
{
    const BacklighterRunParams& params = mainWindow_.Workspace().current().backlighter;
    spectralType_ = params.spectralType;
    extRadSourceBoundary_ = params.extRadSourceBoundary;
    filePhotonEnergyUnits_ = params.filePhotonEnergyUnits;
    fileIntensityUnits_ = params.fileIntensityUnits;
    CopyListItems(timeSteps_, params.timeSteps);
    spotRadius_ = params.spotRadius;
    uniformSpotRadius_ = params.uniformSpotRadius;
    numRadialPoints_ = params.numRadialPoints;
    numAzimuthalPoints_ = params.numAzimuthalPoints;
    supergaussianExponent_ = params.supergaussianExponent;
    foilTiltAngle_ = params.foilTiltAngle;
}

// Setting a radio button from code does not emit clicked, so the effects of the chosen type and
// profile are applied by direct calls here.
void BacklighterParamsWgtImpl::LoadWidgets()
{
    // Comes before ApplySpectralType, which for the file type looks at the number of rows to
    // decide whether a step may be added.
    RebuildTimeStepList();
    // A stored value outside kLine to kFile is shown as none. It also keeps the index within the
    // button and layout tables, which are not checked again.
    const int type = spectralType_ >= Type::kLine && spectralType_ <= Type::kFile ? spectralType_ : Type::kNone;
    SpectralTypeButton(type)->setChecked(true);
    ApplySpectralType(type);
    LoadBoundary();
    const int units = filePhotonEnergyUnits_;
    // Units 0 and 1 select their own entry and any other value the third: a stored 5 shows as
    // angstroms.
    m_filePhotEnergyUnitsCombo->setCurrentIndex(units == 0 || units == 1 ? units : 2);
    m_fileIntensityUnitsCombo->setCurrentIndex(0);
    LoadProfile();
    m_spotRadiuslLneEdit->setText(DisplayedNumber(spotRadius_));
    m_numRadialPointsLineEdit->setText(QString::number(numRadialPoints_));
    m_numAzimuthPointsLineEdit->setText(QString::number(numAzimuthalPoints_));
    m_superGaussExpLineEdit->setText(DisplayedNumber(supergaussianExponent_));
    m_foilAngleLineEdit->setText(DisplayedNumber(foilTiltAngle_));
    m_uniformSpotRadiuslLneEdit->setText(DisplayedNumber(uniformSpotRadius_));
}

// The minimum and the outer boundary both map to entry 0, which reads "X min" in a planar geometry
// and "R max" in a spherical one. Any other unknown value leaves the selection as it is.
void BacklighterParamsWgtImpl::LoadBoundary()
{
    switch (extRadSourceBoundary_) {
    case BacklighterRunParams::kMinBoundary:
    case BacklighterRunParams::kOuterBoundary:
        m_extRadSourceCombo->setCurrentIndex(0);
        break;
    case BacklighterRunParams::kPlanarMax:
        // A planar maximum can meet a combo with a single entry if the geometry has since become
        // spherical; the first entry is taken then.
        m_extRadSourceCombo->setCurrentIndex(m_extRadSourceCombo->count() >= 2 ? 1 : 0);
        break;
    default:
        break;
    }
}

// An orthographic projection has only a uniform backlighter, a spherical
// crystal only a distributed one.
void BacklighterParamsWgtImpl::LoadProfile()
{
    // Projections 0 and 1 go with the uniform profile, the others with the distributed one. The
    // slots called below therefore find nothing to change in the projection while loading: the
    // uniform one alters just a 2, the distributed one just a 1.
    const int projection = mainWindow_.Workspace().current().detector.projectionGeometry;
    if (projection == 0 || projection == 1) {
        m_uniformBLBtn->setChecked(true);
        OnUniformBLRadio();
    } else {
        m_distributedBLBtn->setChecked(true);
        OnDistributedBLRadio();
    }
    // With projection 3 the uniform button is disabled, with 0 the distributed one. For 1 and 2
    // both are enabled, and choosing a profile switches between these two values.
    m_uniformBLBtn->setEnabled(projection != 3);
    m_distributedBLBtn->setEnabled(projection != 0);
}

// Each row points at a record of timeSteps_, so the rows are made anew after every change to the
// list. Clearing deletes the old rows, and any row pointer kept from before is then invalid.
void BacklighterParamsWgtImpl::RebuildTimeStepList()
{
    m_spectralListView->clear();
    // Walking from the tail and inserting at the top leaves the rows in list order before they are
    // sorted.
    for (BacklighterTimeRecord* step = timeSteps_.tail(); step != nullptr; step = step->prev)
        m_spectralListView->insertTopLevelItem(0, new BacklighterTimeListViewItem(step));
    // Puts the rows back in order of time even if the user had sorted by another column.
    m_spectralListView->sortItems(Column::kTime, Qt::AscendingOrder);
}

// The array follows the enumerators' values, and the index is not checked; callers pass an
// enumerator or a value already limited by LoadWidgets.
QRadioButton* BacklighterParamsWgtImpl::SpectralTypeButton(int spectralType) const
{
    QRadioButton* const buttons[] = {m_noneButton,          m_lineButton,         m_continuumButton,
                                     m_lineContinuumButton, m_useExtRadSrcButton, m_fileButton};
    return buttons[spectralType];
}

// The one place where a spectral type takes effect, used by the radio slots and by loading. It
// changes spectralType_ and the widgets, while the workspace stays as it is until the page is
// stored.
void BacklighterParamsWgtImpl::ApplySpectralType(int spectralType)
{
    spectralType_ = spectralType;
    const TypeLayout& layout = kLayouts[spectralType];
    m_extRadSourceCombo->setEnabled(layout.boundaryCombo);
    m_fileUnitsGroupBox->setEnabled(layout.fileUnits);
    m_finiteSizeGroupBox->setEnabled(layout.finiteSize);
    m_timeDepParamsGroupBox->setEnabled(layout.timeSteps);
    if (layout.add == AddState::Enabled)
        m_addButton->setEnabled(true);
    else if (layout.add == AddState::WhileEmpty)
        EnableFileAdd();
    // Starts after the time column, which therefore stays visible for each type. For the continuum
    // type the mask has a single bit, so of the columns visited just the continuum temperature is
    // shown.
    for (int column = Column::kLineMinPhotonEnergy; column < Column::kColumnCount; ++column)
        m_spectralListView->setColumnHidden(column, (layout.columns & Bit(static_cast<Column>(column))) == 0);
    // A file's path is shown whole.
    m_spectralListView->header()->setSectionResizeMode(
        Column::kFilePath, spectralType == Type::kFile ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
}

// Adding is possible for the file type while the list is empty. After the first step is added the
// count is 1 and the button goes off; deleting that step brings it back.
void BacklighterParamsWgtImpl::EnableFileAdd()
{
    m_addButton->setEnabled(m_spectralListView->topLevelItemCount() == 0);
}

void BacklighterParamsWgtImpl::OnNoneRadio() { ApplySpectralType(Type::kNone); }
void BacklighterParamsWgtImpl::OnLineRadio() { ApplySpectralType(Type::kLine); }
void BacklighterParamsWgtImpl::OnContinuumRadio() { ApplySpectralType(Type::kContinuum); }
void BacklighterParamsWgtImpl::OnLineContinuumRadio() { ApplySpectralType(Type::kLineAndContinuum); }
void BacklighterParamsWgtImpl::OnUseExtRadSrcRadio() { ApplySpectralType(Type::kExternalRadSource); }
void BacklighterParamsWgtImpl::OnFileRadio() { ApplySpectralType(Type::kFile); }

// Turns projection 2 into 1, its counterpart with a uniform profile, and leaves 0 and 3 alone. The
// change goes straight into the workspace and does not wait for StorePageParams.
void BacklighterParamsWgtImpl::OnUniformBLRadio()
{
    int& projection = mainWindow_.Workspace().current().detector.projectionGeometry;
    if (projection == 2)
        projection = 1;
    m_spotSizeParamsWgtStack->setCurrentIndex(0);
}

// The reverse of OnUniformBLRadio: projection 1 becomes 2, and page 1 of the stack comes to the
// front.
void BacklighterParamsWgtImpl::OnDistributedBLRadio()
{
    int& projection = mainWindow_.Workspace().current().detector.projectionGeometry;
    if (projection == 1)
        projection = 2;
    m_spotSizeParamsWgtStack->setCurrentIndex(1);
}

// A cancelled dialog leaves the list untouched. Unlike EditStep, this hands the dialog no values
// of its own before opening it.
void BacklighterParamsWgtImpl::OnAddButton()
{
    timeStepDialog_->PrepareForType(spectralType_);
    if (RunPlotDialog(*timeStepDialog_) != QDialog::Accepted)
        return;
    // The values are taken from the dialog before the edit starts, so the new record is filled as
    // soon as it is added.
    const BacklighterTimeValues values = timeStepDialog_->HeldValues();
    if (!RunListEdit([&] { values.CopyInto(*timeSteps_.AddNewItem()); }))
        return;
    RebuildTimeStepList();
    // The other types with time steps may have several, so their button needs no update.
    if (spectralType_ == Type::kFile)
        EnableFileAdd();
}

void BacklighterParamsWgtImpl::OnEditButton()
{
    // With nothing selected the button does nothing.
    const QList<QTreeWidgetItem*> selected = m_spectralListView->selectedItems();
    if (!selected.isEmpty())
        EditStep(static_cast<BacklighterTimeListViewItem*>(selected.front()));
}

void BacklighterParamsWgtImpl::OnDoubleClickSpectralListViewItem(QTreeWidgetItem* item)
{
    // The cast holds because RebuildTimeStepList puts rows of this type alone into the list.
    if (item != nullptr)
        EditStep(static_cast<BacklighterTimeListViewItem*>(item));
}

// Shared by the edit button and the double click. The record is changed in place, so the number of
// steps stays the same and the add button needs no update.
void BacklighterParamsWgtImpl::EditStep(BacklighterTimeListViewItem* row)
{
    BacklighterTimeRecord* step = row->Step();
    // The dialog gets the step's current values before it is prepared for the type, so that it
    // opens on the step being edited.
    timeStepDialog_->SetHeldValues(BacklighterTimeValues::Of(*step));
    timeStepDialog_->PrepareForType(spectralType_);
    if (RunPlotDialog(*timeStepDialog_) != QDialog::Accepted)
        return;
    timeStepDialog_->HeldValues().CopyInto(*step);
    // Renews the row's texts and its place, as the time may have changed. This deletes the row
    // passed in, so it must not be used after this call.
    RebuildTimeStepList();
}

// The records are removed while the rows that point at them still exist; the rebuild then deletes
// those rows. With no selection nothing is removed and the list is just redrawn.
void BacklighterParamsWgtImpl::OnDeleteButton()
{
    const QList<QTreeWidgetItem*> selected = m_spectralListView->selectedItems();
    RunListEdit([&] {
        for (QTreeWidgetItem* row : selected)
            timeSteps_.RemoveItem(static_cast<BacklighterTimeListViewItem*>(row)->Step());
    });
    RebuildTimeStepList();
    if (spectralType_ == Type::kFile)
        EnableFileAdd();
}

// Returns the first error found, so the user sees one problem at a time. Besides checking, it
// reads the fields of the chosen profile into the members that StorePageParams writes out.
int BacklighterParamsWgtImpl::CheckPageParams()
{
    if (const int errors = CheckTimeSteps(); errors > 0)
        return errors;
    // A type without a spot has this group disabled by its layout, and what its fields contain
    // does not matter then.
    if (!m_finiteSizeGroupBox->isEnabled())
        return 0;
    if (m_distributedBLBtn->isChecked())
        return ReadDistributedSpot();
    if (m_uniformBLBtn->isChecked())
        return ReadUniformSpot();
    return 0;
}

int BacklighterParamsWgtImpl::CheckTimeSteps() const
{
    // The none type and the external radiation source need no steps, so whatever the list holds is
    // accepted for them.
    const bool needsSteps = m_lineButton->isChecked() || m_continuumButton->isChecked() ||
                            m_lineContinuumButton->isChecked() || m_fileButton->isChecked();
    if (!needsSteps)
        return 0;
    if (timeSteps_.count() == 0) {
        workspace_messages::ShowWarning(QStringLiteral("No data has been entered for the backlighter times."));
        return 1;
    }
    for (const BacklighterTimeRecord* step = timeSteps_.head(); step != nullptr; step = step->next) {
        // Compares each step with those after it, so every pair is looked at once. Times 0, 1 and
        // 0 fail when the first step meets the third; the comparison is exact, and nearly equal
        // times pass.
        for (const BacklighterTimeRecord* later = step->next; later != nullptr; later = later->next) {
            if (later->time == step->time) {
                workspace_messages::ShowWarning(QStringLiteral("Duplicate time steps have been entered."));
                return 1;
            }
        }
    }
    return 0;
}

// Reads all five fields into locals and assigns the members after the last has passed. A bad
// angle, for example, leaves the radius read before it unassigned, and the members keep their
// earlier, consistent values.
int BacklighterParamsWgtImpl::ReadDistributedSpot()
{
    bool ok = false;
    const double radius = GetLabeledLineEditDouble(m_spotRadiuslLneEdit, m_spotRadiusTextLabel, 0.001, 1e7, &ok, true);
    if (!ok)
        return 1;
    const int radialPoints =
        GetLabeledLineEditInt(m_numRadialPointsLineEdit, m_radialPtsTextLabel, count_limits::kSpotRadialPoints.min,
                              count_limits::kSpotRadialPoints.max, &ok, true);
    if (!ok)
        return 1;
    const int azimuthalPoints =
        GetLabeledLineEditInt(m_numAzimuthPointsLineEdit, m_azimuthPtsTextLabel, count_limits::kSpotAzimuthalPoints.min,
                              count_limits::kSpotAzimuthalPoints.max, &ok, true);
    if (!ok)
        return 1;
    const double exponent = GetLabeledLineEditDouble(m_superGaussExpLineEdit, m_superGTextLabel, 0, 1000, &ok, true);
    if (!ok)
        return 1;
    const double tilt = GetLabeledLineEditDouble(m_foilAngleLineEdit, m_foilAngleTextLabel, 0.1, 179.9, &ok, true);
    if (!ok)
        return 1;
    spotRadius_ = radius;
    numRadialPoints_ = radialPoints;
    numAzimuthalPoints_ = azimuthalPoints;
    supergaussianExponent_ = exponent;
    foilTiltAngle_ = tilt;
    return 0;
}

// Sets the uniform radius alone; the distributed profile's members keep the values that were
// loaded.
int BacklighterParamsWgtImpl::ReadUniformSpot()
{
    bool ok = false;
    const double radius =
        GetLabeledLineEditDouble(m_uniformSpotRadiuslLneEdit, m_uniformSpotRadiusTextLabel, 0.001, 1e7, &ok, true);
    if (!ok)
        return 1;
    uniformSpotRadius_ = radius;
    return 0;
}

// Translates the combo's entry back into a boundary, the reverse of LoadBoundary. Entry 1 exists
// in a planar geometry alone and means the maximum; entry 0 depends on the geometry, giving the
// minimum for planar and the outer boundary otherwise.
int BacklighterParamsWgtImpl::BoundaryShown() const
{
    // An empty combo box has no current item (-1): it counts as its first.
    if (m_extRadSourceCombo->currentIndex() > 0)
        return BacklighterRunParams::kPlanarMax;
    if (mainWindow_.Workspace().current().geometry.geometryType == GeometryRunParams::kPlanar1D)
        return BacklighterRunParams::kMinBoundary;
    return BacklighterRunParams::kOuterBoundary;
}

// Asks the radio buttons themselves. None is the fallback and so is not in the list.
int BacklighterParamsWgtImpl::CheckedSpectralType() const
{
    for (const int type : {Type::kLine, Type::kContinuum, Type::kLineAndContinuum, Type::kExternalRadSource,
                           Type::kFile}) {
        if (SpectralTypeButton(type)->isChecked())
            return type;
    }
    return Type::kNone;
}

int BacklighterParamsWgtImpl::StorePageParams(bool)
{
    // Comes before any write, so a page with errors leaves the stored backlighter settings as they
    // were.
    if (const int errors = CheckPageParams(); errors > 0)
        return errors;
    WorkspaceRunParams& workspace = mainWindow_.Workspace().current();
    BacklighterRunParams& params = workspace.backlighter;
    params.spectralType = CheckedSpectralType();
    // A source used as the backlighter is the one the page shows; for any
    // other type the boundary is kept as loaded or chosen.
    params.extRadSourceBoundary =
        params.spectralType == Type::kExternalRadSource ? BoundaryShown() : extRadSourceBoundary_;
    params.filePhotonEnergyUnits = m_filePhotEnergyUnitsCombo->currentIndex();
    // The intensity combo has a single entry, so its index is fixed.
    params.fileIntensityUnits = 0;
    CopyListItems(params.timeSteps, timeSteps_);
    // Both profiles' values are stored. Those of the profile that is not chosen were not read from
    // the form and go back as they were loaded.
    params.spotRadius = spotRadius_;
    params.numRadialPoints = numRadialPoints_;
    params.numAzimuthalPoints = numAzimuthalPoints_;
    params.supergaussianExponent = supergaussianExponent_;
    params.foilTiltAngle = foilTiltAngle_;
    params.uniformSpotRadius = uniformSpotRadius_;
    return 0;
}

// The page buttons pass on this page's identifier and leave the rest to the shared navigation
// functions.
void BacklighterParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::Backlighter);
}

void BacklighterParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::Backlighter);
}

void BacklighterParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::Backlighter);
}
