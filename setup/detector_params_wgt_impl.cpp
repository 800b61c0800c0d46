/*
 * Runs the Detector page on a private copy of the workspace's detector parameters, working_.
 * Loading copies the workspace record into working_ and then fills the widgets from it. Button and
 * check box slots change working_ at once, while typed numbers reach it only when StorePageParams
 * runs the checks. Only after every check has passed are the values written to the workspace, so a
 * refused entry leaves the workspace record as it was. The rows of the two response-file views
 * point into the lists of working_, so any change to a list has to be followed by a refill of its
 * view.
 */
#include "setup/detector_params_wgt_impl.h"

#include "setup/backlighter_params_wgt_impl.h"
#include "setup/detector_geometry.h"
#include "setup/filter_resp_func_dlg_impl.h"
#include "setup/main_window_services.h"
#include "setup/number_entry.h"
#include "setup/page_navigation.h"
#include "workspace/count_limits.h"
#include "workspace/geometry_run_params.h"
#include "workspace/list_items_copy.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <algorithm>
#include <array>

namespace {

// Upper limit for each of the four pixel counts: horizontal, vertical, radial and angular.
constexpr int kMaxPixelCount = count_limits::kDetectorPixels.max;
// Bounds positions on both sides of zero, and sizes and the laser wavelength from above.
constexpr double kMaxMagnitude = 1e20;
const QColor kSelectedFace(150, 150, 150);

// A row of a response-file list: the record's path, and the record it shows
// (owned by the page's working list).
class FilterRespFnListViewItem : public QTreeWidgetItem {
public:
    // Passing the view to the base class adds the row to it, and the view then owns the row.
    FilterRespFnListViewItem(QTreeWidget* view, FilterRespFnRecord* record)
        : QTreeWidgetItem(view, QStringList{record->filePath}), record_(record)
    {
    }
    // The pointer is valid only until the record is removed from its list, so it must not be used
    // between a removal and the next refill.
    FilterRespFnRecord* Record() const { return record_; }

private:
    FilterRespFnRecord* record_;
};

// Selects the item of that index; a code the combo does not list leaves it as it is.
void SelectListedItem(QComboBox* combo, int index)
{
    // The lower bound is needed because setCurrentIndex(-1) would clear the selection instead of
    // leaving it.
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

// The combo's item, or `kept` when none is selected.
int SelectedItemOr(const QComboBox* combo, int kept)
{
    return combo->currentIndex() >= 0 ? combo->currentIndex() : kept;
}

void SetupResponseFnListView(QTreeWidget* view)
{
    view->setRootIsDecorated(false);
    // Several rows can be selected together, and one press of Delete removes them all.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows have to stay in list order, because ReadResponseFnList rebuilds the list from the rows
    // as they stand.
    view->setSortingEnabled(false);
    view->setAllColumnsShowFocus(true);
    view->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    view->header()->setMinimumSectionSize(100);
    view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

// Draws a circle on a transparent ground, so the button's own colour, including the grey of a
// chosen button, shows through.
QPixmap CircleFace(QSize size, bool withRadius)
{
    QPixmap face(size);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    const int w = size.width();
    const int h = size.height();
    // The inset of 3 leaves room for the pen, which is 3 wide and reaches past the outline. A 60
    // by 60 face gets an ellipse 54 wide and 54 high.
    painter.drawEllipse(3, 3, w - 6, h - 6);
    // The radius runs from the top of the circle to its centre: on a 60 by 60 face from (30, 3) to
    // (30, 30), as (60 - 6) / 2 + 3 is 30.
    if (withRadius)
        painter.drawLine(w / 2, 3, w / 2, (h - 6) / 2 + 3);
    return face;
}

}  // namespace

// The workspace is read during construction, so it must already have a current parameter set.
// SetUpPage comes before loading so that the views are configured when LoadWidgets fills them.
DetectorParamsWgtImpl::DetectorParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name,
                                             Qt::WindowFlags flags)
    : DetectorParamsWgt(parent, name, flags), mainWindow_(mainWindow), responseFnDialog_(nullptr)
{
    working_.xrdFiles.RemoveAllItems();
    working_.framingCameraFiles.RemoveAllItems();
    SetUpPage();
    LoadPageParams();
    LoadWidgets();
}

void DetectorParamsWgtImpl::SetUpPage()
{
    SetupResponseFnListView(m_xrdListView);
    SetupResponseFnListView(m_framingCameraListView);
    // One dialog serves both response-file lists; AddResponseFn sets its caption before each use.
    responseFnDialog_ = new FilterRespFuncDlgImpl(this, mainWindow_, QStringLiteral("frf dlg"), true);
    DrawCircleButtonFaces();
}

void DetectorParamsWgtImpl::DrawCircleButtonFaces()
{
    // Pairs each button with whether its circle shows a radius, which marks the sector.
    const struct {
        QPushButton* button;
        bool withRadius;
    } faces[] = {{m_wholeCircleButton, false}, {m_symCircleButton, true}};
    for (const auto& face : faces) {
        // The drawing takes the size the button has at this moment; a later resize does not redraw
        // it.
        face.button->setIcon(QIcon(CircleFace(face.button->size(), face.withRadius)));
        face.button->setIconSize(face.button->size());
    }
}

// Reloads from the workspace each time, so edits that were not stored are dropped when the page is
// shown again. The result is always 0.
int DetectorParamsWgtImpl::ShowPage()
{
    // Disabling the box does not clear its check mark, which is why StorePageParams tests both
    // before it turns the image on.
    const int geometryType = mainWindow_.Workspace().current().geometry.geometryType;
    // No Schlieren image can be computed in the two-dimensional x-y geometry.
    m_schlierenCheckBox->setEnabled(geometryType != GeometryRunParams::kCartesianXY);
    LoadPageParams();
    LoadWidgets();
    show();
    return 0;
}

// Must be followed by LoadWidgets: until the views are refilled, their rows still refer to the
// records held before the assignment.
void DetectorParamsWgtImpl::LoadPageParams()
{
    // The copy brings both response-file lists along.
    working_ = mainWindow_.Workspace().current().detector;
}

void DetectorParamsWgtImpl::LoadWidgets()
{
    LoadPositionWidgets();
    LoadImageWidgets();
    ShowNumber(m_braggAngleLineEdit, working_.braggAngle);
    ShowNumber(m_crystalRadiusLineEdit, working_.crystalRadius);
    SelectListedItem(m_crystalDirectionComboBox, working_.crystalOrientation);
    FillResponseFnListView(m_framingCameraListView, working_.framingCameraFiles);
    FillResponseFnListView(m_xrdListView, working_.xrdFiles);
    // Only the value 1 counts as on; any other number shows the box unchecked.
    m_schlierenCheckBox->setChecked(working_.computeSchlierenImage == 1);
    m_shadowgraphyCheckBox->setChecked(working_.computeShadowgraphy == 1);
    ShowNumber(m_schLaserWavelengthEdit, working_.laserWavelength);
    // Any nonzero alignment selects item 1, and StorePageParams writes it back as 1.
    m_schAlignSlitWithCombo->setCurrentIndex(working_.schlierenImageAlignment != 0 ? 1 : 0);
    // Called directly because setChecked sends no signal when the state does not change, and the
    // edits must match the flags even then.
    UpdateElecDensityControls();
}

// Shows the stored orientation, positions, projection and vertical axis. An orientation code other
// than 0 or 1 leaves the radio buttons and their labels as they were.
void DetectorParamsWgtImpl::LoadPositionWidgets()
{
    // setChecked does not emit clicked, so the slot is called by hand to bring the labels into
    // line.
    if (working_.orientationGeometryID == 0) {
        m_cartesianOrientRadio->setChecked(true);
        OnOrientCartesianBtn();
    } else if (working_.orientationGeometryID == 1) {
        m_sphericalOrientRadio->setChecked(true);
        OnOrientSphericalBtn();
    }
    QLineEdit* const detector[] = {m_detectorPos1Edit, m_detectorPos2Edit, m_detectorPos3Edit};
    QLineEdit* const center[] = {m_centerOfProjPos1Edit, m_centerOfProjPos2Edit, m_centerOfProjPos3Edit};
    for (std::size_t i = 0; i < 3; ++i) {
        ShowNumber(detector[i], working_.detectorPos[i]);
        ShowNumber(center[i], working_.centerOfProjPos[i]);
    }
    // Codes 1 and 2 both mean the backlighter and share item 1; which of them applies is decided
    // again in StorePageParams. A code outside 0 to 3 leaves the combo as it is.
    const int projection = working_.projectionGeometry;
    if (projection == 0)
        m_imagePlaneProjectionCombo->setCurrentIndex(0);
    else if (projection == 1 || projection == 2)
        m_imagePlaneProjectionCombo->setCurrentIndex(1);
    else if (projection == 3)
        m_imagePlaneProjectionCombo->setCurrentIndex(2);
    // A combo emits activated only for a user's choice, so the labels and the crystal group have
    // to be updated here.
    OnProjectionComboActivated(m_imagePlaneProjectionCombo->currentIndex());
    // Everything but 0 and 1 shows as the third item, so a code of 7 would appear as 2.
    const int alignment = working_.imagePlaneAlignmentID;
    m_imagePlaneVerticalCombo->setCurrentIndex(alignment == 0 || alignment == 1 ? alignment : 2);
}

// Fills both the rectangle and the disk fields whatever the shape is, because the checks read both
// sets when the page is stored.
void DetectorParamsWgtImpl::LoadImageWidgets()
{
    m_horizLOSCountEdit->setText(QString::number(working_.pixelCountHoriz));
    m_vertLOSCountEdit->setText(QString::number(working_.pixelCountVert));
    ShowNumber(m_imageWidthEdit, working_.detectorWidth);
    ShowNumber(m_imageHeightEdit, working_.detectorHeight);
    m_radialLOSCountEdit->setText(QString::number(working_.pixelCountRadial));
    m_angleLOSCountEdit->setText(QString::number(working_.pixelCountAngular));
    ShowNumber(m_detectorRadiusEdit, working_.detectorRadius);
    SelectListedItem(m_spatiallyResolveCombo, working_.spatialResolvedSpect);
    m_spectrumPerLOSCheckBox->setChecked(working_.spectrumPerPixel == 1);
    // The slot called below also writes the shape into working_, so an unlisted code is replaced
    // by 1 as soon as it is loaded.
    const bool rectangle = working_.detectorShape == DetectorRunParams::kRectangle;
    (rectangle ? m_rectBtn : m_circleBtn)->setChecked(true);
    // Every shape but the rectangle is the disk.
    OnDetectorShapeBtnGroupClicked(rectangle ? 0 : 1);
    // Only marks the button; the stored portion code stays untouched.
    HighlightPortionButton();
    // Any type other than the whole disk becomes the sector, and the slot writes that back into
    // working_.
    if (working_.circularType == DetectorRunParams::kWholeDisk)
        OnComputeWholeCircleBtn();
    else
        OnComputeSectorBtn();
}

// Changes the meaning of the three numbers but does not convert them: 10, 90, 0 stays as typed and
// is read under the new labels.
void DetectorParamsWgtImpl::OnOrientCartesianBtn()
{
    working_.orientationGeometryID = 0;
    m_pos1_label->setText(QStringLiteral("X (cm):"));
    m_pos2_label->setText(QStringLiteral("Y (cm):"));
    m_pos3_label->setText(QStringLiteral("Z (cm):"));
}

void DetectorParamsWgtImpl::OnOrientSphericalBtn()
{
    working_.orientationGeometryID = 1;
    m_pos1_label->setText(QStringLiteral("R (cm):"));
    m_pos2_label->setText(QStringLiteral("Theta - polar (deg):"));
    m_pos3_label->setText(QStringLiteral("Phi - azimuth (deg):"));
}

// Adjusts labels and visibility only. The projection is not put into working_ here, since item 1
// can be resolved to a code only by asking the backlighter page at storing time.
void DetectorParamsWgtImpl::OnProjectionComboActivated(int item)
{
    if (item == 1) {
        m_centerOfProjPosLabel->setText(QStringLiteral("Position of backlighter:"));
        m_imagePlaneLabel->setText(QStringLiteral("The image plane faces the backlighter."));
    } else if (item == 2) {
        m_centerOfProjPosLabel->setText(QStringLiteral("Position of spherical crystal:"));
        m_imagePlaneLabel->setText(QStringLiteral("The image plane faces the spherical crystal."));
    } else {
        m_centerOfProjPosLabel->setText(QStringLiteral("Center of Projection:"));
        m_imagePlaneLabel->setText(QStringLiteral("The image plane faces the center of projection."));
    }
    // CheckCrystal uses the same condition, so the crystal fields are checked just when they can
    // be seen.
    m_sphCrystalParamsGroupBox->setVisible(item == 2);
}

// Takes the id of the shape button. The same number picks the page of the stack and is stored as
// the shape, so buttons, pages and shape codes must keep one numbering.
void DetectorParamsWgtImpl::OnDetectorShapeBtnGroupClicked(int id)
{
    m_imageWgtStack->setCurrentIndex(id);
    working_.detectorShape = id;
}

// Maps a portion code to its button by position in the array: 0 is the whole image, 5 the upper
// left quadrant. Codes such as -1 or 9 give null, and SelectPortionButton depends on that to end
// its loop.
QPushButton* DetectorParamsWgtImpl::PortionButton(int code) const
{
    QPushButton* const buttons[] = {
        m_portionCompWholeButton,          m_portionCompHalfLeftButton,      m_portionCompHalfRightButton,
        m_portionCompHalfTopButton,        m_portionCompHalfBottomButton,    m_portionCompQuadUpperLeftButton,
        m_portionCompQuadLowerLeftButton,  m_portionCompQuadUpperRightButton, m_portionCompQuadLowerRightButton,
    };
    return code >= 0 && code < static_cast<int>(std::size(buttons)) ? buttons[code] : nullptr;
}

// Records the user's choice and marks its button, where HighlightPortionButton does only the
// marking.
void DetectorParamsWgtImpl::SetPortion(int code)
{
    working_.portionToComputeID = code;
    SelectPortionButton(PortionButton(code));
}

void DetectorParamsWgtImpl::SelectPortionButton(QPushButton* button)
{
    // Returns all the portion buttons to the default palette first, so at most one stays marked.
    // The loop stops at code 9, the first for which PortionButton gives null.
    for (int code = 0; QPushButton* each = PortionButton(code); ++code)
        each->setPalette(QPalette());
    // With an unlisted code no button is marked.
    if (button == nullptr)
        return;
    // The copy is taken after the reset, so only the button colour differs from the default.
    QPalette chosen = button->palette();
    chosen.setColor(QPalette::Button, kSelectedFace);
    button->setPalette(chosen);
}

void DetectorParamsWgtImpl::HighlightPortionButton()
{
    SelectPortionButton(PortionButton(working_.portionToComputeID));
}

// These codes must agree with the order in PortionButton and with the ranges in
// CheckPartialImageLOSCounts: 1 and 2 split the columns, 3 and 4 the rows, 5 to 8 both.
void DetectorParamsWgtImpl::OnComputePortionWholeBtn() { SetPortion(0); }
void DetectorParamsWgtImpl::OnComputePortionHalfLeftBtn() { SetPortion(1); }
void DetectorParamsWgtImpl::OnComputePortionHalfRightBtn() { SetPortion(2); }
void DetectorParamsWgtImpl::OnComputePortionHalfTopBtn() { SetPortion(3); }
void DetectorParamsWgtImpl::OnComputePortionHalfBottomBtn() { SetPortion(4); }
void DetectorParamsWgtImpl::OnComputePortionQuadUpperLeftBtn() { SetPortion(5); }
void DetectorParamsWgtImpl::OnComputePortionQuadLowerLeftBtn() { SetPortion(6); }
void DetectorParamsWgtImpl::OnComputePortionQuadUpperRightBtn() { SetPortion(7); }
void DetectorParamsWgtImpl::OnComputePortionQuadLowerRightBtn() { SetPortion(8); }

// Unlike SelectPortionButton, this needs a button that is not null and is one of the two in the
// loop, or its mark would not be cleared next time.
void DetectorParamsWgtImpl::SelectCircleButton(QPushButton* button)
{
    for (QPushButton* each : {m_wholeCircleButton, m_symCircleButton})
        each->setPalette(QPalette());
    QPalette chosen = button->palette();
    chosen.setColor(QPalette::Button, kSelectedFace);
    button->setPalette(chosen);
}

void DetectorParamsWgtImpl::OnComputeWholeCircleBtn()
{
    working_.circularType = DetectorRunParams::kWholeDisk;
    SelectCircleButton(m_wholeCircleButton);
    m_angleLOSCountEdit->setEnabled(true);
}

// The angular count is disabled here but keeps its text, and CheckPixelCountsAndSizes still
// requires that text to be a valid count.
void DetectorParamsWgtImpl::OnComputeSectorBtn()
{
    working_.circularType = DetectorRunParams::kSector;
    SelectCircleButton(m_symCircleButton);
    m_angleLOSCountEdit->setEnabled(false);
}

// The flag has to be set before the update, which looks at working_ and not at the check box.
void DetectorParamsWgtImpl::OnSchlierenCheckBox(bool on)
{
    working_.computeSchlierenImage = on ? 1 : 0;
    UpdateElecDensityControls();
}

void DetectorParamsWgtImpl::OnShadowgraphyCheckBox(bool on)
{
    working_.computeShadowgraphy = on ? 1 : 0;
    UpdateElecDensityControls();
}

// The wavelength serves both images and the slit alignment only the Schlieren one. With
// shadowgraphy alone, the wavelength can be edited and the slit combo cannot.
void DetectorParamsWgtImpl::UpdateElecDensityControls()
{
    const bool schlieren = working_.computeSchlierenImage == 1;
    const bool shadowgraphy = working_.computeShadowgraphy == 1;
    m_schLaserWavelengthEdit->setEnabled(schlieren || shadowgraphy);
    m_schAlignSlitWithCombo->setEnabled(schlieren);
}

void DetectorParamsWgtImpl::OnAddXRDResponseFnBtn()
{
    AddResponseFn(working_.xrdFiles, m_xrdListView, QStringLiteral("Set XRD Filter Response Function"));
}

void DetectorParamsWgtImpl::OnAddFramingCamResponseFnBtn()
{
    AddResponseFn(working_.framingCameraFiles, m_framingCameraListView,
                  QStringLiteral("Set Framing Camera Filter Response Function"));
}

void DetectorParamsWgtImpl::OnDeleteXRDResponseFnBtn()
{
    DeleteResponseFns(working_.xrdFiles, m_xrdListView);
}

void DetectorParamsWgtImpl::OnDeleteFramingCamResponseFnBtn()
{
    DeleteResponseFns(working_.framingCameraFiles, m_framingCameraListView);
}

// Asks for a file and appends it to the list. Cancelling the dialog changes neither the list nor
// the view.
void DetectorParamsWgtImpl::AddResponseFn(LinkedList<FilterRespFnRecord>& list, QTreeWidget* view,
                                          const QString& caption)
{
    responseFnDialog_->setWindowTitle(caption);
    if (mainWindow_.RunModalDialog(*responseFnDialog_) != QDialog::Accepted)
        return;
    // Only an exception thrown as a C string is turned into a warning; one of another type passes
    // on to the caller.
    try {
        list.AddNewItem()->filePath = responseFnDialog_->GetFilePath();
    } catch (const char* message) {
        workspace_messages::ShowWarning(QString::fromLatin1(message));
    }
    // Rebuilds the whole view, even after a failure, so that the rows match what the list really
    // holds.
    FillResponseFnListView(view, list);
}

// Removes the records of the selected rows. The view is left alone during the loop, so the row
// numbers do not shift, and each row is visited once, so no removed record is looked at again
// before the refill.
void DetectorParamsWgtImpl::DeleteResponseFns(LinkedList<FilterRespFnRecord>& list, QTreeWidget* view)
{
    for (int row = 0; row < view->topLevelItemCount(); ++row) {
        // The cast is unchecked and relies on FillResponseFnListView being the one place where
        // rows are made.
        auto* item = static_cast<FilterRespFnListViewItem*>(view->topLevelItem(row));
        if (item->isSelected())
            list.RemoveItem(item->Record());
    }
    FillResponseFnListView(view, list);
}

void DetectorParamsWgtImpl::FillResponseFnListView(QTreeWidget* view, const LinkedList<FilterRespFnRecord>& list)
{
    view->clear();
    // The new row needs no variable, since its constructor hands it to the view, and clear()
    // deletes it later.
    for (FilterRespFnRecord* record = list.head(); record != nullptr; record = record->next)
        new FilterRespFnListViewItem(view, record);
}

// Rebuilds the list from the text of the rows, in their order and with outer blanks removed. The
// rows then still point at the removed records, so the caller has to refill the view.
void DetectorParamsWgtImpl::ReadResponseFnList(const QTreeWidget* view, LinkedList<FilterRespFnRecord>& list)
{
    list.RemoveAllItems();
    for (int row = 0; row < view->topLevelItemCount(); ++row)
        list.AddNewItem()->filePath = view->topLevelItem(row)->text(0).trimmed();
}

int DetectorParamsWgtImpl::CheckPositions()
{
    bool ok = false;
    // The reference member binds to an element of working_, so the loop can write through it
    // although the table itself is const.
    const struct {
        QLineEdit* edit;
        const QLabel* label;
        double& value;
    } fields[] = {
        {m_detectorPos1Edit, m_detectorPosLabel, working_.detectorPos[0]},
        {m_detectorPos2Edit, m_detectorPosLabel, working_.detectorPos[1]},
        {m_detectorPos3Edit, m_detectorPosLabel, working_.detectorPos[2]},
        {m_centerOfProjPos1Edit, m_centerOfProjPosLabel, working_.centerOfProjPos[0]},
        {m_centerOfProjPos2Edit, m_centerOfProjPosLabel, working_.centerOfProjPos[1]},
        {m_centerOfProjPos3Edit, m_centerOfProjPosLabel, working_.centerOfProjPos[2]},
    };
    // Stops at the first bad field and returns 1. Fields before it have already been taken into
    // working_, but the workspace has not been touched.
    for (const auto& field : fields) {
        const double value = GetLabeledLineEditDouble(field.edit, field.label, -kMaxMagnitude, kMaxMagnitude, &ok, true);
        if (!ok)
            return 1;
        field.value = value;
    }
    return 0;
}

// The order matters: the rectangle's counts must be read before the partial-image check, and the
// angular count before the radial one, whose minimum depends on it.
int DetectorParamsWgtImpl::CheckPixelCountsAndSizes()
{
    bool ok = false;
    // Both helpers store a number only when it was accepted, so a refused entry leaves the earlier
    // value in working_.
    const auto readCount = [&](QLineEdit* edit, const char* name, int min, int& field) {
        const int value = GetLineEditInt(edit, QString::fromLatin1(name), min, kMaxPixelCount, &ok, true);
        if (ok)
            field = value;
        return ok;
    };
    const auto readSize = [&](QLineEdit* edit, const char* name, double& field) {
        const double value = GetLineEditDouble(edit, QString::fromLatin1(name), 0.0, kMaxMagnitude, &ok, true);
        if (ok)
            field = value;
        return ok;
    };
    // The || chain ends at the first refused field, so later fields are not read in that pass.
    if (!readCount(m_horizLOSCountEdit, "Pixel Count - Horizontal", 1, working_.pixelCountHoriz) ||
        !readCount(m_vertLOSCountEdit, "Pixel Count - Vertical", 1, working_.pixelCountVert))
        return 1;
    // Portions apply to the rectangle alone, so a disk passes whatever portion code is held.
    if (working_.detectorShape == DetectorRunParams::kRectangle && CheckPartialImageLOSCounts() != 0)
        return 1;
    if (!readSize(m_imageWidthEdit, "Detector width", working_.detectorWidth) ||
        !readSize(m_imageHeightEdit, "Detector height", working_.detectorHeight) ||
        !readCount(m_angleLOSCountEdit, "Pixel Count - Angular", 1, working_.pixelCountAngular))
        return 1;
    // A whole disk of one angular pixel is a sector; a whole disk of several
    // needs two radial pixels at least.
    int minRadial = 1;
    if (working_.detectorShape != DetectorRunParams::kRectangle &&
        working_.circularType == DetectorRunParams::kWholeDisk) {
        // One angular pixel turns the disk into a sector, and one radial pixel is then enough.
        // With 8 angular pixels the type stays, and a radial count of 1 is refused.
        if (working_.pixelCountAngular == 1)
            working_.circularType = DetectorRunParams::kSector;
        else
            minRadial = 2;
    }
    if (!readCount(m_radialLOSCountEdit, "Pixel Count - Radial", minRadial, working_.pixelCountRadial) ||
        !readSize(m_detectorRadiusEdit, "Detector radius", working_.detectorRadius))
        return 1;
    return 0;
}

// A count must be odd to have a middle line: 5 columns have two on each side of the third, while 4
// columns have no middle one. The whole image, code 0, passes with any counts.
int DetectorParamsWgtImpl::CheckPartialImageLOSCounts()
{
    const bool evenColumns = working_.pixelCountHoriz % 2 == 0;
    const bool evenRows = working_.pixelCountVert % 2 == 0;
    const int portion = working_.portionToComputeID;
    // Halves and quadrants are split on the middle line of sight.
    const bool splitsColumns = portion == 1 || portion == 2 || (portion >= 5 && portion <= 8);
    // Codes 3 and 4 are the top and bottom halves and 5 to 8 the quadrants, so one range covers
    // all that split the rows.
    const bool splitsRows = portion >= 3 && portion <= 8;
    // Both directions are tested before returning. A quadrant of 4 by 4 pixels gives two warnings,
    // the left half of the same image only the horizontal one.
    int warned = 0;
    if (evenColumns && splitsColumns) {
        workspace_messages::ShowWarning(QStringLiteral("This partial image must have an odd number\nof horizontal LOS"));
        warned = 1;
    }
    if (evenRows && splitsRows) {
        workspace_messages::ShowWarning(QStringLiteral("This partial image must have an odd number\nof vertical LOS"));
        warned = 1;
    }
    return warned;
}

// Under another projection the fields are skipped, and working_ keeps the crystal values it was
// loaded with, which are then stored unchanged.
int DetectorParamsWgtImpl::CheckCrystal()
{
    if (m_imagePlaneProjectionCombo->currentIndex() != 2)
        return 0;
    bool ok = false;
    // The limits keep the angle clear of 0 and 90 degrees.
    const double bragg = GetLabeledLineEditDouble(m_braggAngleLineEdit, m_braggAngleTextLabel, 0.1, 89.9, &ok, true);
    if (!ok)
        return 1;
    working_.braggAngle = bragg;
    const double radius =
        GetLabeledLineEditDouble(m_crystalRadiusLineEdit, m_xtalRadiusTextLabel, 0.01, 1000.0, &ok, true);
    if (!ok)
        return 1;
    working_.crystalRadius = radius;
    return 0;
}

// Runs the checks from single fields to the geometry as a whole. CheckDetectorGeometry comes last
// because it uses the positions that CheckPositions has put into working_.
int DetectorParamsWgtImpl::CheckPageParams()
{
    if (CheckPositions() != 0 || CheckPixelCountsAndSizes() != 0)
        return 1;
    bool ok = false;
    // Checked even when neither image is switched on, so the edit must always hold a number above
    // zero.
    const double wavelength =
        GetLabeledLineEditDouble(m_schLaserWavelengthEdit, m_schLaserWavelengthLabel, 1e-20, kMaxMagnitude, &ok, true);
    if (!ok)
        return 1;
    working_.laserWavelength = wavelength;
    if (CheckCrystal() != 0)
        return 1;
    working_.crystalOrientation = SelectedItemOr(m_crystalDirectionComboBox, working_.crystalOrientation);
    return CheckDetectorGeometry();
}

// Compares the points that DetectorPoint forms from the orientation and the positions, not the
// typed numbers themselves.
int DetectorParamsWgtImpl::CheckDetectorGeometry()
{
    const int orientation = m_cartesianOrientRadio->isChecked() ? 0 : 1;
    const VVector3D detector = DetectorPoint(orientation, working_.detectorPos);
    const VVector3D center = DetectorPoint(orientation, working_.centerOfProjPos);
    // Must come before the axis test: for two equal points all components agree, and the user
    // would be told about the vertical axis instead.
    if (detector == center) {
        workspace_messages::ShowWarning(QStringLiteral("Center of detector is at the center of projection."));
        m_detectorPos1Edit->setFocus();
        return 1;
    }
    // The line of sight runs along one axis exactly when the other two
    // components agree; no vertical can be formed along that axis.
    const int vertical = m_imagePlaneVerticalCombo->currentIndex();
    bool othersEqual = true;
    // With the vertical on axis 2, a detector at (0, 0, 10) and a centre at (0, 0, 0) agree on
    // axes 0 and 1 and are refused. Moving the detector to (5, 0, 10) makes axis 0 differ, and the
    // pair passes.
    for (int axis = 0; axis < 3; ++axis) {
        if (axis != vertical && detector.Component(axis) != center.Component(axis))
            othersEqual = false;
    }
    if (othersEqual) {
        workspace_messages::ShowWarning(QStringLiteral("Detector vertical cannot align with a perpendicular axis."));
        m_imagePlaneVerticalCombo->setFocus();
        return 1;
    }
    return 0;
}

// If the backlighter page is missing or of another type, the cast gives null and the answer is
// false, which leads to projection code 2.
bool DetectorParamsWgtImpl::UniformBacklighterChosen() const
{
    const auto* backlighter = dynamic_cast<const BacklighterParamsWgtImpl*>(mainWindow_.GetPage(SetupPageId::Backlighter));
    return backlighter != nullptr && backlighter->UniformBLButton()->isChecked();
}

// Returns 0 once everything is stored, or a positive number when a check failed and the workspace
// was left alone. The bool argument is not used.
int DetectorParamsWgtImpl::StorePageParams(bool)
{
    if (const int errors = CheckPageParams(); errors > 0)
        return errors;
    DetectorRunParams& params = mainWindow_.Workspace().current().detector;
    if (m_cartesianOrientRadio->isChecked())
        params.orientationGeometryID = 0;
    else if (m_sphericalOrientRadio->isChecked())
        params.orientationGeometryID = 1;
    params.detectorPos = working_.detectorPos;
    params.centerOfProjPos = working_.centerOfProjPos;
    params.pixelCountHoriz = working_.pixelCountHoriz;
    params.pixelCountVert = working_.pixelCountVert;
    params.pixelCountRadial = working_.pixelCountRadial;
    params.pixelCountAngular = working_.pixelCountAngular;
    params.detectorWidth = working_.detectorWidth;
    params.detectorHeight = working_.detectorHeight;
    params.detectorRadius = working_.detectorRadius;
    params.detectorShape = working_.detectorShape;

    // Turns the combo item back into a code. Item 1 gives 1 or 2 by the present choice on the
    // backlighter page, so a loaded 1 can be stored as 2. With no item selected the workspace
    // keeps its code.
    const int projection = m_imagePlaneProjectionCombo->currentIndex();
    if (projection == 0)
        params.projectionGeometry = 0;
    else if (projection == 1)
        params.projectionGeometry = UniformBacklighterChosen() ? 1 : 2;
    else if (projection == 2)
        params.projectionGeometry = 3;
    // No selection counts as 2, and a higher index is cut down to 2.
    params.imagePlaneAlignmentID = std::min(SelectedItemOr(m_imagePlaneVerticalCombo, 2), 2);

    params.portionToComputeID = working_.portionToComputeID;
    params.circularType = working_.circularType;
    // These two settings have no step in CheckPageParams, so they are taken from the widgets here
    // and kept in working_ as well.
    working_.spatialResolvedSpect = SelectedItemOr(m_spatiallyResolveCombo, working_.spatialResolvedSpect);
    working_.spectrumPerPixel = m_spectrumPerLOSCheckBox->isChecked() ? 1 : 0;
    params.spatialResolvedSpect = working_.spatialResolvedSpect;
    params.spectrumPerPixel = working_.spectrumPerPixel;
    params.braggAngle = working_.braggAngle;
    params.crystalRadius = working_.crystalRadius;
    params.crystalOrientation = working_.crystalOrientation;
    // No widget of the page edits this value or the next, so both go back as they were loaded.
    params.xrdEffectiveArea = working_.xrdEffectiveArea;
    params.xrdResistance = working_.xrdResistance;

    // The views are read into the working lists first, and only then are those lists copied to the
    // workspace.
    ReadResponseFnList(m_xrdListView, working_.xrdFiles);
    ReadResponseFnList(m_framingCameraListView, working_.framingCameraFiles);
    // The rows pointed at the records just replaced: show the new ones.
    FillResponseFnListView(m_xrdListView, working_.xrdFiles);
    FillResponseFnListView(m_framingCameraListView, working_.framingCameraFiles);
    // The destination is the first argument.
    CopyListItems(params.xrdFiles, working_.xrdFiles);
    CopyListItems(params.framingCameraFiles, working_.framingCameraFiles);

    // A check mark left on the disabled box must not count, since ShowPage disables it for the
    // geometry that has no Schlieren image.
    params.computeSchlierenImage = m_schlierenCheckBox->isChecked() && m_schlierenCheckBox->isEnabled() ? 1 : 0;
    params.computeShadowgraphy = m_shadowgraphyCheckBox->isChecked() ? 1 : 0;
    params.schlierenImageAlignment = m_schAlignSlitWithCombo->currentIndex() == 1 ? 1 : 0;
    params.laserWavelength = working_.laserWavelength;
    return 0;
}

// The three buttons at the foot of the page only pass on this page's id; the shared navigation
// functions do the rest.
void DetectorParamsWgtImpl::OnHelpButton()
{
    ShowPageHelp(mainWindow_, SetupPageId::Detector);
}

void DetectorParamsWgtImpl::OnBackButton()
{
    GoBack(mainWindow_, SetupPageId::Detector);
}

void DetectorParamsWgtImpl::OnNextButton()
{
    GoNext(mainWindow_, SetupPageId::Detector);
}
