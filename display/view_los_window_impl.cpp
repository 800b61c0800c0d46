/*
 * Fills the line-of-sight form with the simulation's variables and times and draws the chosen pair
 * in one of two 3-D views. Showing the window stores the open setup page, reads the simulation
 * file, passes the geometry to the engine, prepares the meshes and fills the lists. Selecting the
 * first time then starts the first draw. A draw reads positions and values before it touches the
 * view, then loads the target, builds its plots and display lists and repaints. Mesh-sized work
 * goes through SelectionDraws::Prepare, off the window's thread, and its results are stored only
 * if it ended normally.
 */
#include "display/view_los_window_impl.h"

#include "display/alpha_color_map.h"
#include "display/hydro_engine_input.h"
#include "display/image_3d_wgt.h"
#include "display/image_3d_wgt_spherical_xstal.h"
#include "display/image_contour_plot.h"
#include "display/queried_values.h"
#include "display/simulation_file_lists.h"
#include "plot/color_bar.h"
#include "plot/on_screen_placement.h"
#include "setup/engine_queries.h"
#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "setup/page_host.h"
#include "setup/setup_page.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <memory>
#include <utility>

namespace {

constexpr int kSphericalKind = 3;
constexpr int kCartesianXYKind = 4;
constexpr int kCrystalProjection = 3;
constexpr int kMetres = 1;
constexpr int kStaticReadMode = 0;
constexpr int kMovingReadMode = 2;

// Projections 1 to 3 draw lines, the crystal one included; 0 or 4 would hide the line-of-sight
// group and skip the engine's set-up.
bool DrawsLinesOfSight(int projection)
{
    return projection >= 1 && projection <= kCrystalProjection;
}

// The value must not be negative: -1 would become the largest std::size_t. Callers clamp their
// counts with std::max first.
std::size_t Index(int value)
{
    return static_cast<std::size_t>(value);
}

VVector3D Corner(const std::array<double, 3>& point)
{
    return VVector3D(point[0], point[1], point[2]);
}

}  // namespace

// Both views are created at once in the same frame and one is hidden, so currentView_ points to a
// view from here on.
ViewLOSWindowImpl::ViewLOSWindowImpl(QWidget* parent, MainWindowServices& mainWindow, const char* name,
                                     Qt::WindowFlags flags)
    : ViewLOSWindow(parent, name, flags), mainWindow_(mainWindow)
{
    m_timesListView->setSortingEnabled(false);
    setWindowIcon(mainWindow_.GetApplicationIcon());
    auto* views = new QHBoxLayout(m_plotFrame);
    views->setContentsMargins(0, 0, 0, 0);
    plainView_ = new Image3DWgt(m_plotFrame, mainWindow_, "image wgt");
    crystalView_ = new Image3DWgtSphericalXstal(m_plotFrame, mainWindow_, "xstal image wgt");
    views->addWidget(plainView_);
    views->addWidget(crystalView_);
    crystalView_->hide();
    currentView_ = plainView_;
    alphaColorMapId_ = AlphaColorMapId();
}

ViewLOSWindowImpl::~ViewLOSWindowImpl() = default;

// Edits still on the open setup page must reach the workspace before it is read; otherwise the
// window would show the previous parameters.
void ViewLOSWindowImpl::CommitShownPage()
{
    // The page's error count is not examined: the window shows what is stored.
    if (SetupPage* page = mainWindow_.GetPageHost().CurrentPage())
        page->StorePageParams(false);
}

void ViewLOSWindowImpl::ShowWindow()
{
    draws_.Show([this] { ReadAndShow(); });
}

// Runs the steps of a show in the order they depend on each other: the file data first, then the
// geometry, then the meshes and last the lists, whose filling starts a draw.
void ViewLOSWindowImpl::ReadAndShow()
{
    CommitShownPage();
    mainWindow_.ReadHydroFile(false);
    // The check is static because the object itself may no longer exist here; no member may be
    // touched once it reports the window gone.
    if (SelectionDraws::WindowGone())
        return;
    // These pointers are borrowed from the main window and are taken only after the file has been
    // read.
    fileData_ = &mainWindow_.GetHydroFileData();
    hydroVars_ = &mainWindow_.Workspace().current().hydrocodeVars;
    dimensions_ = fileData_->numDimensions;
    // Must come before SetupMeshArrays(), which asks the current view for the geometry kind set
    // here.
    LoadGeometry();
    // Each show may give the warning about too many zones once more.
    tooManyZonesWarningArmed_ = true;
    currentView_->ResetLayers();
    SetupMeshArrays();
    if (SelectionDraws::WindowGone())
        return;
    FillLists();
    ShowOnScreen(*this, parentWidget());
    raise();
    activateWindow();
}

void ViewLOSWindowImpl::MakeCurrent(Image3DWgt* view)
{
    // The cast gives both branches of the conditional the common type Image3DWgt*, since one view
    // is of a derived class.
    Image3DWgt* other = view == plainView_ ? static_cast<Image3DWgt*>(crystalView_) : plainView_;
    other->hide();
    currentView_ = view;
    currentView_->show();
}

int ViewLOSWindowImpl::GeometryKind() const
{
    return mainWindow_.Workspace().current().geometry.geometryType;
}

// Passes the workspace's geometry to the engine and sets up the matching view. If the input record
// cannot be filled, it returns false before the view or the engine has been changed.
bool ViewLOSWindowImpl::LoadGeometry()
{
    auto record = std::make_unique<EngineInputRecord>();
    if (!FillHydroEngineInput(mainWindow_, *record))
        return false;
    EngineQueries& engine = mainWindow_.GetEngineQueries();
    engine.StoreRunInputInEngine(*record);
    WorkspaceRunParams& params = mainWindow_.Workspace().current();
    const int projection = params.detector.projectionGeometry;
    // The view is chosen first, because the calls below configure whichever view is current.
    MakeCurrent(projection == kCrystalProjection ? crystalView_ : plainView_);
    currentView_->SetGeometryKind(GeometryKind());
    m_losButtonGroup->setVisible(DrawsLinesOfSight(projection));
    currentView_->SetProjection(projection);
    if (DrawsLinesOfSight(projection)) {
        params.detector.LoadRunParamsToStruct(*record);
        // The engine's line-of-sight set-up computes every pixel, whatever
        // portion the run would compute.
        record->detector.portion_code = 0;
        params.backlighter.LoadRunParamsToStruct(*record);
        // The buttons are mapped only after the engine has prepared its lines for this record.
        engine.PrepareEngineLOSGeometry(*record);
        currentView_->MapLOSButtonsToIndices();
    }
    if (projection == kCrystalProjection)
        crystalView_->FetchCrystalGeometry();
    return true;
}

// Replaces the two meshes of the last show. Both members are emptied at the start, so any early
// return leaves them empty and not holding the mesh of an earlier file.
void ViewLOSWindowImpl::SetupMeshArrays()
{
    // An earlier show's meshes are released, like the new ones checked,
    // off the window's thread: freeing a large mesh would hold it too.
    std::optional<HydroMesh> shownFileMesh = std::exchange(fileMesh_, std::nullopt);
    std::optional<HydroMesh> shownPaintedMesh = std::exchange(paintedMesh_, std::nullopt);
    if (fileData_ == nullptr)
        return;
    const HydrocodeFileData& file = *fileData_;
    // Read before the work starts, so that the work does not have to ask the widget from another
    // thread.
    const int kind = currentView_->GetGeometryKind();
    std::optional<HydroMesh> fileMesh;
    std::optional<HydroMesh> paintedMesh;
    const bool ended = SelectionDraws::Prepare([&] {
        shownFileMesh.reset();
        shownPaintedMesh.reset();
        fileMesh = CheckedHydroMesh(file, SelectionDraws::PreparedWorkStopped);
        if (fileMesh)
            paintedMesh = PaintedMesh(kind, dimensions_, *fileMesh, SelectionDraws::PreparedWorkStopped);
    });
    // The new meshes are still in locals here. They move into the members only if the work ended
    // and the window still exists.
    if (!ended || SelectionDraws::WindowGone())
        return;
    fileMesh_ = std::move(fileMesh);
    paintedMesh_ = std::move(paintedMesh);
}

// Fills both lists and selects the first variable and the first time, arranged so that only the
// last step starts a draw.
void ViewLOSWindowImpl::FillLists()
{
    variableNames_.clear();
    m_variablesListBox->clear();
    if (fileData_ != nullptr) {
        for (const VariableRow& row : ExodusVariableRows(*hydroVars_, mainWindow_.Workspace().current().materials,
                                                         fileData_->elementVarNames)) {
            // Keyed by row number. The count is taken before the row is added, so the first
            // variable gets key 0. ReadPaintValues() uses this map because the row's text need not
            // be the name used in the file.
            variableNames_.insert(m_variablesListBox->count(), row.variable);
            m_variablesListBox->addItem(row.text);
        }
        FillTimesList(m_timesListView, *fileData_);
    }
    drawn_ = DrawnSelection();
    // With no current time, choosing the first variable below draws nothing: OnVariableSelection()
    // needs both. The time chosen at the end then starts the single draw.
    m_timesListView->setCurrentItem(nullptr);
    m_timesListView->clearSelection();
    m_variablesListBox->setCurrentRow(0);
    ApplySelection(CentreLineOnly());
    // The view opens drawn: the first variable at the first time.
    m_timesListView->setCurrentItem(m_timesListView->topLevelItem(0));
}

// The pressed flags are indexed by line number from 1 to 9, so element 0 is not used here.
// setChecked() emits no click, so this does not lead back into the slot.
void ViewLOSWindowImpl::UpdateLOSButtons()
{
    for (int line = 1; line <= kSingleLosButtons; ++line)
        m_cycleLOSButtons->button(line)->setChecked(selection_.pressed[Index(line)]);
}

// Both kinds of click end here, which keeps the toggles, the view's mode and selection_ in
// agreement.
void ViewLOSWindowImpl::ApplySelection(const LosSelection& selection)
{
    selection_ = selection;
    UpdateLOSButtons();
    currentView_->SetLOSMode(selection_.mode);
    currentView_->update();
}

void ViewLOSWindowImpl::OnSelectLOSButtonClicked(int id)
{
    ApplySelection(SelectLosGroup(id));
}

void ViewLOSWindowImpl::OnCycleLOSButtonClicked(int id)
{
    // The toggle has already changed when the click arrives, so isChecked() gives the new state.
    const QAbstractButton* button = m_cycleLOSButtons->button(id);
    ApplySelection(SelectSingleLos(id, button != nullptr && button->isChecked()));
}

// Turns the row's index text, which counts from 1, into a time counted from 0: "3" gives 2. No
// current row, text that is no number, or an index outside 1 to the usable count gives -1.
int ViewLOSWindowImpl::SelectedTime() const
{
    const QTreeWidgetItem* item = m_timesListView->currentItem();
    bool ok = false;
    const int index = item != nullptr ? item->text(0).toInt(&ok) : 0;
    const int times = fileData_ != nullptr ? UsableTimeCount(*fileData_) : 0;
    return ok && index >= 1 && index <= times ? index - 1 : -1;
}

// Reads one coordinate per dimension and node, so 2 dimensions and 1000 nodes make 2000 values. It
// waits for nothing itself and is called from inside the work of PrepareTarget(). The engine
// counts times from 1, hence t + 1.
std::optional<std::vector<double>> ViewLOSWindowImpl::GetNodeCoordinates(int t)
{
    const int nodes = std::max(fileData_->numNodes, 0);
    const int readMode = hydroVars_->gridType == HydrocodeVarsRunParams::kStaticGrid ? kStaticReadMode
                                                                                      : kMovingReadMode;
    return QueriedValues(Index(std::max(dimensions_, 1)) * Index(nodes), SelectionDraws::PreparedWorkStopped,
                         [&engine = mainWindow_.GetEngineQueries(), t, readMode, nodes](std::span<double> positions) {
                             return engine.GetHydroGridData(t + 1, positions, readMode, nodes);
                         });
}

// Reads one value per element for a time and a variable position that both count from 0; the
// engine gets each plus 1, so time 0 and position 4 are asked for as 1 and 5.
std::optional<std::vector<double>> ViewLOSWindowImpl::GetElementValues(int t, int position)
{
    const std::size_t elements = Index(std::max(fileData_->numElements, 0));
    std::optional<std::vector<double>> values;
    // Off the window's thread, as the node positions are read: a buffer of
    // the mesh's size is not made on it.
    const bool ended = SelectionDraws::Prepare([&] {
        values = QueriedValues(elements, SelectionDraws::PreparedWorkStopped,
                               [&engine = mainWindow_.GetEngineQueries(), t, position](std::span<double> read) {
                                   return engine.GetNetCDFHydroData(t + 1, position + 1, read);
                               });
    });
    if (!ended)
        return std::nullopt;
    return values;
}

bool ViewLOSWindowImpl::PaintsElements() const
{
    // The limit itself is still painted. PrepareTarget() uses the same test, so geometry and
    // values agree on whether the target is painted.
    return fileData_->numElements <= kMaxPaintedCells;
}

// The result tells whether to go on drawing, and values tells whether to paint. True with empty
// values draws the target unpainted; false means the read failed and the present scene stays.
bool ViewLOSWindowImpl::ReadPaintValues(int t, int variableRow, std::optional<std::vector<double>>& values)
{
    values.reset();
    if (!PaintsElements()) {
        if (tooManyZonesWarningArmed_) {
            // Disarmed before the warning is shown, so a draw started while it is open cannot
            // raise a second one.
            tooManyZonesWarningArmed_ = false;
            workspace_messages::ShowWarning(QStringLiteral("Too many zones to show contour plot."));
        }
        return true;
    }
    const QString variable = variableNames_.value(variableRow);
    // The engine needs the place in the file's own list of variables, which can differ from the
    // row in the window's list.
    const qsizetype position = fileData_->elementVarNames.indexOf(variable);
    if (position < 0) {
        qWarning("Line-of-sight view: the variable \"%s\" is not in the simulation file; the target is not painted.",
                 qPrintable(variable));
        return true;
    }
    values = GetElementValues(t, static_cast<int>(position));
    return values.has_value();
}

void ViewLOSWindowImpl::ShowSelection()
{
    const int t = SelectedTime();
    if (t < 0 || m_variablesListBox->currentItem() == nullptr)
        return;
    // The lists may change while the reads go on: the scene is this selection's.
    const DrawnSelection asked{m_timesListView->indexOfTopLevelItem(m_timesListView->currentItem()),
                               m_variablesListBox->currentRow()};
    // Everything is read before the view changes, so that a refused read
    // keeps the scene it shows.
    std::optional<PreparedTarget> prepared = PrepareTarget(t);
    std::optional<std::vector<double>> values;
    if (!prepared || !ReadPaintValues(t, asked.variableRow, values))
        return;
    // Recorded only after the reads succeeded, so drawn_ keeps naming the rows of the old scene
    // when a read is refused. RestoreDrawnSelection() goes back to these rows.
    drawn_ = asked;
    if (!LoadTarget(std::move(*prepared)))
        return;
    // The old target has already been replaced at this point, so a failure clears the scene
    // instead of keeping it.
    if (!currentView_->ComputeTargetSize()) {
        ClearScene();
        return;
    }
    // The plots are handed to the view before its display lists are built, and it is marked loaded
    // only after both.
    BuildImagePlot(values);
    currentView_->BuildDisplayLists();
    currentView_->SetLoaded(true);
    currentView_->update();
}

void ViewLOSWindowImpl::ClearScene()
{
    // Marked as not loaded before the plots are taken away; the repaint is asked for last.
    currentView_->SetLoaded(false);
    currentView_->SetImagePlot(nullptr);
    currentView_->SetCoarseImagePlot(nullptr);
    currentView_->update();
}

// An empty result means the positions could not be read or the work was stopped. A filled result
// without a target means there was no mesh or no target could be built from it. ShowSelection()
// keeps the old scene in the first case, and LoadTarget() returns false in the second.
std::optional<ViewLOSWindowImpl::PreparedTarget> ViewLOSWindowImpl::PrepareTarget(int t)
{
    const WorkspaceRunParams& params = mainWindow_.Workspace().current();
    // Brings the bounds to the unit of the file's positions: with kMetres a bound of 5 becomes
    // 0.05, otherwise it stays 5.
    const double unit = hydroVars_->positionUnit == kMetres ? 100.0 : 1.0;
    const std::array<double, 2> zBounds = {params.geometry.bound2Min / unit, params.geometry.bound2Max / unit};
    const int kind = currentView_->GetGeometryKind();
    const int sectors = DrawnSectorCount(params.geometry.numRepeatingSectors);
    const bool painted = PaintsElements();
    std::optional<PreparedTarget> prepared;
    const bool ended = SelectionDraws::Prepare([&] {
        const std::optional<std::vector<double>> positions = GetNodeCoordinates(t);
        if (!positions)
            return;
        prepared.emplace();
        // An unpainted target is drawn as its box: neither this work nor the
        // window's thread makes anything that grows with the mesh.
        if (fileMesh_)
            prepared->target = BuildLosTarget(kind, dimensions_, *fileMesh_, *positions, zBounds,
                                              SelectionDraws::PreparedWorkStopped,
                                              painted ? TargetParts::kWhole : TargetParts::kBoxOnly);
        const std::optional<LosTarget>& target = prepared->target;
        // The coarse grid stands for the other sectors, so it is built only for a painted
        // Cartesian XY target with more than one sector. With one sector there is nothing to
        // repeat.
        if (painted && target && kind == kCartesianXYKind && sectors > 1 && paintedMesh_) {
            const TargetPlane box{target->lower[0], target->upper[0], target->lower[1], target->upper[1]};
            prepared->coarseGrid = BuildCoarseGrid(*paintedMesh_, target->vertices, box, sectors);
        }
    });
    // Moved out whole: `ended ? prepared : std::nullopt` would copy the
    // target on the window's thread.
    if (!ended)
        return std::nullopt;
    return prepared;
}

// Takes the prepared parts over by moving them. Both members are replaced even when there is no
// target, so a coarse grid of an earlier draw cannot remain.
bool ViewLOSWindowImpl::LoadTarget(PreparedTarget prepared)
{
    target_ = std::move(prepared.target);
    coarseGrid_ = std::move(prepared.coarseGrid);
    if (!target_)
        return false;
    currentView_->SetTargetBox(Corner(target_->upper), Corner(target_->lower));
    return true;
}

// Needs target_ to be set. Spherical targets are painted from shell values, others from the cells
// of the painted mesh; without values or a painted mesh the plot is null and the target stays
// unpainted.
bool ViewLOSWindowImpl::BuildImagePlot(const std::optional<std::vector<double>>& elementValues)
{
    const QString mapName = GetColorBarName(alphaColorMapId_);
    ImageContourPlot* plot = nullptr;
    if (elementValues && currentView_->GetGeometryKind() == kSphericalKind) {
        std::vector<double> shellValues;
        shellValues.reserve(target_->shellOrder.size());
        // Puts the values into shell order: order {2, 0, 1} with values {5, 6, 7} gives {7, 5, 6}.
        for (const int element : target_->shellOrder)
            shellValues.push_back((*elementValues)[Index(element)]);
        plot = new ImageContourPlot(QStringLiteral("image plot"), mapName, DoubleArray(target_->vertices),
                                    DoubleArray(std::move(shellValues)), currentView_, 1, 0.0, 0);
    } else if (elementValues && paintedMesh_) {
        plot = new ImageContourPlot(QStringLiteral("image plot"), mapName, DoubleArray(target_->vertices),
                                    paintedMesh_->nodesPerElement, DoubleArray(*elementValues),
                                    paintedMesh_->connectivity, currentView_, true);
    }
    if (plot != nullptr)
        plot->SetMeshShown(false);
    // Set even when null, so the plot of an earlier draw is replaced. It must precede the coarse
    // plot, which reads its colour range from the view's image plot.
    currentView_->SetImagePlot(plot);
    if (plot != nullptr && coarseGrid_)
        BuildCoarseImagePlot(*elementValues);
    else
        currentView_->SetCoarseImagePlot(nullptr);
    return plot != nullptr;
}

void ViewLOSWindowImpl::BuildCoarseImagePlot(const std::vector<double>& elementValues)
{
    const CoarseGrid& grid = *coarseGrid_;
    // Every coarse cell has four nodes, so three cells give the node counts {4, 4, 4}.
    auto* coarse = new ImageContourPlot(
        QStringLiteral("coarse image plot"), GetColorBarName(alphaColorMapId_), DoubleArray(grid.vertices),
        std::vector<int>(grid.cellElements.size(), 4), DoubleArray(CoarseCellValues(grid, elementValues)),
        grid.connectivity, currentView_, true);
    coarse->SetColorBar(alphaColorMapId_, false);
    coarse->SetMeshShown(false);
    // The other sectors are coloured on the scale of the painted one.
    double max = 0.0;
    double min = 0.0;
    // The maximum comes before the minimum in both calls; swapping them would turn the range
    // round.
    currentView_->GetImagePlot()->GetDataRange(VContourPlot::kSmooth, max, min);
    coarse->SetValueRange(VContourPlot::kSmooth, max, min, true);
    currentView_->SetCoarseImagePlot(coarse);
}

void ViewLOSWindowImpl::OnHelpButton()
{
    // The plotting library's manual folder, spelled as it is on disk.
    mainWindow_.ShowHelpPage(QStringLiteral("VeltarPlot/general/3D_plots.html#3d_navigation"));
}

void ViewLOSWindowImpl::DrawSelection()
{
    draws_.Draw([this] { ShowSelection(); });
}

// The blockers keep these changes from reaching the selection slots, which would start another
// draw. A negative time row finds no item, so the list ends with no current row and its highlight
// is cleared as well.
void ViewLOSWindowImpl::RestoreDrawnSelection()
{
    const QSignalBlocker times(m_timesListView);
    const QSignalBlocker variables(m_variablesListBox);
    m_timesListView->setCurrentItem(m_timesListView->topLevelItem(drawn_.timeRow));
    if (drawn_.timeRow < 0)
        m_timesListView->clearSelection();
    m_variablesListBox->setCurrentRow(drawn_.variableRow);
}

// Draws only when both lists have a current row; item is null while the list is being cleared or
// reset.
void ViewLOSWindowImpl::OnTimeSelection(QTreeWidgetItem* item)
{
    if (item != nullptr && m_variablesListBox->currentItem() != nullptr)
        DrawSelection();
}

void ViewLOSWindowImpl::OnVariableSelection(QListWidgetItem* item)
{
    if (item != nullptr && m_timesListView->currentItem() != nullptr)
        DrawSelection();
}

void ViewLOSWindowImpl::OnUpdateButton()
{
    if (m_timesListView->currentItem() == nullptr || m_variablesListBox->currentItem() == nullptr)
        return;
    // The page is stored first because LoadGeometry() takes its parameters from the workspace.
    CommitShownPage();
    LoadGeometry();
    DrawSelection();
}
