/*
 * Runs a simulation-file window from the read of the file to its plots. ShowWindow reads the file,
 * loads the mesh, lets the subclass fill the lists and selects the first variable and time.
 * PlotSelectionAndUpdateButtons notes the controls and calls the subclass's PlotSelection;
 * PlotWindowAtTime draws one window, as a curve in one dimension and as a contour otherwise.
 * Mesh-sized work goes through SelectionDraws::Prepare, after which this window may be gone, so
 * members are touched only once that is ruled out. drawn_ keeps the last remembered draw for
 * RestoreDrawnSelection.
 */
#include "display/plot_params_window_impl.h"

#include "display/line_plot_resolution.h"
#include "display/mesh_contour.h"
#include "display/plot_caption.h"
#include "display/queried_values.h"
#include "display/simulation_file_lists.h"
#include "display/tvns_plot_window.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/lineout_window.h"
#include "plot/off_thread_release.h"
#include "plot/on_screen_placement.h"
#include "plot/plot_data.h"
#include "setup/engine_queries.h"
#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "workspace/workspace_data.h"
#include "workspace/workspace_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The engine's node-position read modes: file coordinates or position variables.
constexpr int kStaticGridCode = 0;
constexpr int kMovingGridCode = 2;
const QString kContourColorMap = QStringLiteral("Blue to Red");

}  // namespace

PlotParamsWindowImpl::PlotParamsWindowImpl(QWidget* parent, MainWindowServices& mainWindow, const char* name,
                                           Qt::WindowFlags flags)
    : PlotParamsWindow(parent, name, flags), mainWindow_(mainWindow)
{
    // The items must keep the file's order, since the previous and next buttons go to the item
    // above or below. Sorted as text, "10" would come before "2".
    m_timesListView->setSortingEnabled(false);
    playTimer_ = new QTimer(this);
    // Single shot, because Play starts it again after its step: a slow draw then lets no steps
    // pile up.
    playTimer_->setSingleShot(true);
    connect(playTimer_, &QTimer::timeout, this, &PlotParamsWindowImpl::OnEndPlayTimer);
    setWindowIcon(QIcon(mainWindow_.GetApplicationIcon()));
}

void PlotParamsWindowImpl::ShowWindow()
{
    draws_.Show([this] { ReadAndShow(); });
}

// The order matters. The plot windows are closed before LoadGridInfo deletes them and takes up the
// new file data, FillLists needs that data, and the first selection comes last, as it starts a
// draw that needs all of it.
void PlotParamsWindowImpl::ReadAndShow()
{
    if (mainWindow_.ReadHydroFile(false) != 0 || SelectionDraws::WindowGone())
        return;
    if (!PrepareEngine())
        return;
    const QString fileName = mainWindow_.Workspace().current().simType.hydroFileName;
    const bool fileChanged = fileName != hydroFileName_;
    hydroFileName_ = fileName;
    ClosePlotWindows(fileChanged);
    EnableBackwardButtons(false);
    EnableForwardButtons(false);
    EnableStopButton(false);
    LoadGridInfo();
    if (SelectionDraws::WindowGone())
        return;
    FillLists();
    if (SelectionDraws::WindowGone())
        return;
    ResetPlottedTime();
    ShowOnScreen(*this, parentWidget());
    raise();
    ShowFirstVariableAndTime();
}

void PlotParamsWindowImpl::ShowFirstVariableAndTime()
{
    // Each selection plots once the other is made, as a click would.
    if (m_variablesListBox->count() > 0)
        m_variablesListBox->setCurrentRow(0);
    if (QTreeWidgetItem* first = FindTimeItem(1))
        m_timesListView->setCurrentItem(first);
}

// Hides the plot windows without deleting them; they stay in plotWindows_ until
// DeleteForgottenWindows. For another file their plots are dropped at once, as they hold the
// earlier file's values.
void PlotParamsWindowImpl::ClosePlotWindows(bool fileChanged)
{
    StopPlaying();
    for (TVNSPlotWindow* window : plotWindows_) {
        HideLineoutWindow(window);
        if (fileChanged) {
            VGraphLayer* layer = window->GetGraphWidget()->GetActiveLayer();
            layer->ClearCache();
            layer->RemovePlots(false, false, false, true, true, true, false);
        }
        window->hide();
    }
}

// The lineout window is reached only through the contour plot: the layer's first plot leads to its
// lineout layer, that to a graph, and the graph's parents to the window. A gap on the way means
// there is none to hide. The test for an empty layer must come before first(), which needs at
// least one id.
void PlotParamsWindowImpl::HideLineoutWindow(TVNSPlotWindow* window) const
{
    VGLGraphWidget* graph = window->GetGraphWidget();
    const VGraphLayer* layer = graph->GetActiveLayer();
    if (layer->GetLayerType() != kContourCacheLayer || layer->IsEmpty())
        return;
    const auto* plot = dynamic_cast<const VContourPlot*>(graph->FindPlot(layer->GetPlotIds().first()));
    if (plot == nullptr || plot->GetLineoutLayer() == nullptr)
        return;
    for (QWidget* widget = plot->GetLineoutLayer()->GetGraph(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* lineout = qobject_cast<VLineoutWindow*>(widget)) {
            lineout->hide();
            return;
        }
    }
}

void PlotParamsWindowImpl::DeleteForgottenWindows()
{
    // Nothing reaches them any more: they go with their plots.
    const QList<TVNSPlotWindow*> forgotten = plotWindows_;
    // The list is emptied before the deletion, so that code running during it finds no
    // half-destroyed window in plotWindows_.
    plotWindows_.clear();
    qDeleteAll(forgotten);
}

// Points at the main window's file data and run parameters, which this window does not own, checks
// the mesh and drops what was derived from the earlier file. If the check gives no mesh, mesh_
// ends up empty, and the compute and plot methods below then report failure.
void PlotParamsWindowImpl::LoadGridInfo()
{
    DeleteForgottenWindows();
    fileData_ = &mainWindow_.GetHydroFileData();
    hydroVars_ = &mainWindow_.Workspace().current().hydrocodeVars;
    dimensionCount_ = fileData_->numDimensions;
    // Checking a large mesh would hold the window's thread.
    std::optional<HydroMesh> mesh;
    const HydrocodeFileData& file = *fileData_;
    if (!SelectionDraws::Prepare([&] { mesh = CheckedHydroMesh(file, SelectionDraws::PreparedWorkStopped); }))
        mesh.reset();
    if (SelectionDraws::WindowGone())
        return;
    mesh_ = std::move(mesh);
    zoneOrder_.reset();
    lineXValues_ = DoubleArray();
    nodeCoordinates_ = DoubleArray();
    drawn_ = DrawnSelection();
}

void PlotParamsWindowImpl::ResetPlottedTime()
{
    currentTime_ = -1;
    for (TVNSPlotWindow* window : plotWindows_)
        window->SetTimeIndex(-1);
}

void PlotParamsWindowImpl::RescaleChildWindows()
{
    for (TVNSPlotWindow* window : plotWindows_)
        window->RescaleChildWindows();
}

void PlotParamsWindowImpl::EnableForwardButtons(bool enabled)
{
    for (QPushButton* button : {m_lastTimeButton, m_nextTimeButton, m_playForwardsButton})
        button->setEnabled(enabled);
}

void PlotParamsWindowImpl::EnableBackwardButtons(bool enabled)
{
    for (QPushButton* button : {m_firstTimeButton, m_previousTimeButton, m_playBackwardsButton})
        button->setEnabled(enabled);
}

void PlotParamsWindowImpl::EnableStopButton(bool enabled)
{
    m_stopButton->setEnabled(enabled);
}

// With 5 times, item 1 allows only forward moves, item 5 only backward ones and item 3 both; a
// single time allows neither.
void PlotParamsWindowImpl::UpdateTimeButtons(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    const int index = item->text(0).toInt();
    EnableBackwardButtons(index > 1);
    EnableForwardButtons(index < TimeCount());
}

void PlotParamsWindowImpl::PlotSelectionAndUpdateButtons()
{
    draws_.Draw([this] {
        // Noted before the draw, so that RememberDrawnSelection keeps the choice the draw began
        // with, even if the controls change meanwhile.
        drawing_ = SelectedControls();
        PlotSelection();
        if (!SelectionDraws::WindowGone())
            UpdateTimeButtons(SelectedTimeItem());
    });
}

// A control without a choice gives row -1, the time list too, as the index of a null item is -1.
// The arrays and the plotted time are left for RememberDrawnSelection to add.
PlotParamsWindowImpl::DrawnSelection PlotParamsWindowImpl::SelectedControls() const
{
    DrawnSelection selected;
    selected.timeRow = m_timesListView->indexOfTopLevelItem(SelectedTimeItem());
    selected.variableRow = m_variablesListBox->currentRow();
    selected.energyBinRow = m_energyBinListBox->currentRow();
    selected.xMode = xMode_;
    return selected;
}

// Counts 8 bytes for each double the old selection does not share with the current arrays. A
// shared array counts 0, since it lives on; 3,000,000 unshared coordinates count 24,000,000 bytes.
void PlotParamsWindowImpl::RememberDrawnSelection()
{
    // What was drawn before may hold the last of a large mesh's arrays.
    const std::int64_t bytesLeft =
        8 * (drawn_.lineXValues.SharesWith(lineXValues_) ? 0 : std::int64_t(drawn_.lineXValues.size())) +
        8 * (drawn_.nodeCoordinates.SharesWith(nodeCoordinates_) ? 0 : std::int64_t(drawn_.nodeCoordinates.size()));
    // The noted controls move into drawn_ and the old selection is handed over for release. The
    // lines below add the time and arrays of this draw, which drawing_ lacks.
    LetGoOffThread(std::exchange(drawn_, drawing_), bytesLeft);
    drawn_.plottedTime = currentTime_;
    drawn_.lineXValues = lineXValues_;
    drawn_.nodeCoordinates = nodeCoordinates_;
    drawn_.zoneOrder = zoneOrder_;
}

// Tells whether a draw may go on. A finished plot is remembered even when the user has stopped the
// read, so that a restore returns to what is on screen.
bool PlotParamsWindowImpl::DrawOfTimeGoesOn(bool shownDrawn)
{
    if (SelectionDraws::WindowGone())
        return false;
    if (shownDrawn)
        RememberDrawnSelection();
    return !SelectionDraws::ReadStopped();
}

void PlotParamsWindowImpl::RestoreDrawnSelection()
{
    {
        // With the signals blocked, setting the rows starts no new draw. The block ends with the
        // braces, before FollowRestoredSelection runs.
        const QSignalBlocker times(m_timesListView);
        const QSignalBlocker variables(m_variablesListBox);
        const QSignalBlocker bins(m_energyBinListBox);
        const QSignalBlocker xModes(m_xVariableButtons);
        m_timesListView->setCurrentItem(m_timesListView->topLevelItem(drawn_.timeRow));
        if (drawn_.timeRow < 0)
            m_timesListView->clearSelection();
        m_variablesListBox->setCurrentRow(drawn_.variableRow);
        m_energyBinListBox->setCurrentRow(drawn_.energyBinRow);
        if (QAbstractButton* button = m_xVariableButtons->button(drawn_.xMode))
            button->setChecked(true);
    }
    // The arrays go back together with the time, or the next curve could be drawn over another
    // time's positions.
    xMode_ = drawn_.xMode;
    currentTime_ = drawn_.plottedTime;
    lineXValues_ = drawn_.lineXValues;
    nodeCoordinates_ = drawn_.nodeCoordinates;
    zoneOrder_ = drawn_.zoneOrder;
    FollowRestoredSelection();
    UpdateTimeButtons(SelectedTimeItem());
}

int PlotParamsWindowImpl::TimeCount() const
{
    return fileData_ != nullptr ? UsableTimeCount(*fileData_) : 0;
}

// t counts from 0; the caller has to keep it below TimeCount and have the file data loaded.
QString PlotParamsWindowImpl::TimeText(int t) const
{
    return PlotTimeText(fileData_->times[static_cast<std::size_t>(t)]);
}

void PlotParamsWindowImpl::FillTimesList()
{
    ::FillTimesList(m_timesListView, *fileData_);
}

QString PlotParamsWindowImpl::MaterialNameOf(const QString& variable) const
{
    return ::MaterialNameOf(mainWindow_.Workspace().current().materials, variable);
}

QTreeWidgetItem* PlotParamsWindowImpl::SelectedTimeItem() const
{
    return m_timesListView->currentItem();
}

QListWidgetItem* PlotParamsWindowImpl::SelectedVariableItem() const
{
    return m_variablesListBox->currentItem();
}

// Turns the list's number into an index into the file's times: with 5 times, "1" gives 0 and "5"
// gives 4. A null item, a text that is not a number, "0" and "6" give -1.
int PlotParamsWindowImpl::TimeIndexOf(const QTreeWidgetItem* item) const
{
    bool ok = false;
    const int index = item != nullptr ? item->text(0).toInt(&ok) : 0;
    return ok && index >= 1 && index <= TimeCount() ? index - 1 : -1;
}

QTreeWidgetItem* PlotParamsWindowImpl::FindTimeItem(int index) const
{
    // The whole text of column 0 must match, so 1 does not find 10.
    const QList<QTreeWidgetItem*> found =
        m_timesListView->findItems(QString::number(index), Qt::MatchExactly | Qt::MatchCaseSensitive, 0);
    return found.isEmpty() ? nullptr : found.first();
}

// A null item comes from the ends of the list, where nothing lies above or below, and leaves the
// time as it is. Without a variable there is nothing to plot, so the list does not move either.
void PlotParamsWindowImpl::MoveToTimeItem(QTreeWidgetItem* item)
{
    if (item == nullptr || SelectedVariableItem() == nullptr)
        return;
    // The list reports the new current item, and the subclass plots its time.
    m_timesListView->setCurrentItem(item);
    m_timesListView->scrollToItem(item);
}

void PlotParamsWindowImpl::OnFirstTimeButton()
{
    MoveToTimeItem(FindTimeItem(1));
}

void PlotParamsWindowImpl::OnLastTimeButton()
{
    MoveToTimeItem(FindTimeItem(TimeCount()));
}

void PlotParamsWindowImpl::OnPreviousTimeButton()
{
    if (QTreeWidgetItem* current = m_timesListView->currentItem())
        MoveToTimeItem(m_timesListView->itemAbove(current));
}

void PlotParamsWindowImpl::OnNextTimeButton()
{
    if (QTreeWidgetItem* current = m_timesListView->currentItem())
        MoveToTimeItem(m_timesListView->itemBelow(current));
}

void PlotParamsWindowImpl::OnPlayForwardsButton()
{
    Play(true);
}

void PlotParamsWindowImpl::OnPlayBackwardsButton()
{
    Play(false);
}

// Makes one step and starts the timer, which calls back through OnEndPlayTimer in the direction
// kept in playForward_. The play ends at a stop request, at the last item in its direction (with 5
// times, item 5 forwards and item 1 backwards) or when a draw was stopped.
void PlotParamsWindowImpl::Play(bool forward)
{
    // OnStopButton only raises the flag, so it takes effect here, at the next step. Clearing it
    // lets a later play start.
    if (stopRequested_) {
        EnableStopButton(false);
        stopRequested_ = false;
        return;
    }
    const QTreeWidgetItem* current = m_timesListView->currentItem();
    const int end = forward ? TimeCount() : 1;
    if (current == nullptr || current->text(0).toInt() == end) {
        EnableStopButton(false);
        return;
    }
    playForward_ = forward;
    // The previous time is drawn, and a click on Stop is seen.
    QApplication::processEvents();
    EnableStopButton(true);
    if (forward)
        OnNextTimeButton();
    else
        OnPreviousTimeButton();
    // A read the user stopped ends the play too.
    if (draws_.LastDrawStopped()) {
        StopPlaying();
        return;
    }
    // The pause is counted from the end of this step, so a slow draw lengthens the time between
    // steps.
    playTimer_->start(playInterval_);
}

void PlotParamsWindowImpl::OnStopButton()
{
    stopRequested_ = true;
}

void PlotParamsWindowImpl::OnEndPlayTimer()
{
    Play(playForward_);
}

// Ends the play at once, where OnStopButton waits for the next step. The flag is cleared too, as
// one left over would make the next Play return without a step.
void PlotParamsWindowImpl::StopPlaying()
{
    playTimer_->stop();
    stopRequested_ = false;
    EnableStopButton(false);
}

void PlotParamsWindowImpl::OnOKButton()
{
    hide();
}

// Close only hides the window, so the clean-up sits here, where a hide by another route reaches it
// too. The file is still the same, so the plots are not dropped.
void PlotParamsWindowImpl::hideEvent(QHideEvent* event)
{
    ClosePlotWindows(false);
    PlotParamsWindow::hideEvent(event);
}

// Reads one value per node and dimension at time t, so 1000 nodes in 2 dimensions give 2000. The
// engine is asked for t + 1, as t counts from 0. The result is empty when no file is loaded, the
// counts are unusable or the read fails.
std::optional<std::vector<double>> PlotParamsWindowImpl::ReadGridPositions(int t)
{
    if (fileData_ == nullptr || hydroVars_ == nullptr)
        return std::nullopt;
    const int nodes = fileData_->numNodes;
    // A negative count cast to std::size_t would ask for an enormous array, so it is refused
    // first.
    if (dimensionCount_ < 1 || nodes < 0) {
        qWarning("Simulation file: no node positions for %d nodes in %d dimensions.", nodes, dimensionCount_);
        return std::nullopt;
    }
    const int gridCode =
        hydroVars_->gridType == HydrocodeVarsRunParams::kStaticGrid ? kStaticGridCode : kMovingGridCode;
    return QueriedValues(static_cast<std::size_t>(dimensionCount_) * static_cast<std::size_t>(nodes),
                         SelectionDraws::PreparedWorkStopped,
                         [&engine = mainWindow_.GetEngineQueries(), t, gridCode, nodes](std::span<double> positions) {
                             return engine.GetHydroGridData(t + 1, positions, gridCode, nodes);
                         });
}

// Makes the x values and the zone behind each point. If the order's zones are {2, 0, 1}, point 0
// belongs to zone 2 and has x = centres[0] in mode 0, or x = 0 in mode 1. The mesh must exist,
// which ComputeLineXValues checks beforehand.
std::optional<PlotParamsWindowImpl::LineAxis> PlotParamsWindowImpl::ReadLineAxis(int t, int xMode)
{
    const std::optional<std::vector<double>> positions = ReadGridPositions(t);
    if (!positions)
        return std::nullopt;
    std::optional<ZoneOrder> order = SortZonesByCentre(*mesh_, *positions, SelectionDraws::PreparedWorkStopped);
    if (!order)
        return std::nullopt;
    std::vector<double> xValues;
    xValues.reserve(order->zones.size());
    if (!InMeshPieces(order->zones.size(), SelectionDraws::PreparedWorkStopped, [&](std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i)
                xValues.push_back(xMode == 0 ? order->centres[i] : static_cast<double>(i));
        }))
        return std::nullopt;
    return LineAxis{DoubleArray(std::move(xValues)),
                    std::make_shared<const std::vector<int>>(std::move(order->zones))};
}

// On failure the old axis stays. The x values and the zone order change together, as entry i of
// both describes the same point.
bool PlotParamsWindowImpl::ComputeLineXValues(int t, int xMode)
{
    if (!mesh_)
        return false;
    std::optional<LineAxis> axis;
    if (!SelectionDraws::Prepare([&] { axis = ReadLineAxis(t, xMode); }) || !axis)
        return false;
    // A new array: the plots made before keep the values they share.
    lineXValues_ = std::move(axis->xValues);
    zoneOrder_ = std::move(axis->zoneOrder);
    return true;
}

// Makes the coordinates NewContourPlot draws with. They are built in a local, so a failed or
// stopped read leaves the earlier ones in place.
bool PlotParamsWindowImpl::ComputeNodeCoordinates(int t)
{
    if (!mesh_)
        return false;
    const int nodes = fileData_->numNodes;
    const int dimensions = dimensionCount_;
    std::optional<DoubleArray> coordinates;
    const bool read = SelectionDraws::Prepare([&] {
        const std::optional<std::vector<double>> positions = ReadGridPositions(t);
        if (!positions)
            return;
        std::optional<std::vector<double>> made =
            NodeCoordinates(*positions, nodes, dimensions, SelectionDraws::PreparedWorkStopped);
        if (made)
            coordinates = DoubleArray(std::move(*made));
    });
    if (!read || !coordinates)
        return false;
    nodeCoordinates_ = std::move(*coordinates);
    return true;
}

// Draws the window's variable over lineXValues_ and zoneOrder_, which ComputeLineXValues must have
// made for the same t and xMode.
bool PlotParamsWindowImpl::PlotLineVariable(TVNSPlotWindow* window, int t, int xMode)
{
    VGLGraphWidget* graph = window->GetGraphWidget();
    VGraphLayer* layer = graph->GetActiveLayer();
    const bool resetAxes = layer->GetCurrentCachedPlot() == nullptr;
    if (!zoneOrder_)
        return false;
    // This gets only the function that reads; it runs in ReadLineValues, inside Prepare. An empty
    // one means there is nothing to read.
    const ValuesRead valuesRead = VariableValuesRead(t, window->GetVariableName(), window);
    if (!valuesRead)
        return false;
    // With the read, what would hold the window's thread for a curve of
    // millions of points: the plot's ranges, and the cut of the whole curve
    // (the axes follow the new values) at the graph's width.
    const CurveResolution resolution = GraphCurveResolution(*graph, true);
    const DoubleArray xValues = lineXValues_;
    std::optional<DoubleArray> yValues;
    PointRanges ranges;
    std::optional<FirstCut> cut;
    const bool read = SelectionDraws::Prepare([&] {
        yValues = ReadLineValues(valuesRead, *zoneOrder_);
        if (!yValues)
            return;
        ranges = PointRangesOf(xValues, *yValues);
        cut = FirstCutAt(xValues, *yValues, resolution, CutStop(SelectionDraws::PreparedWorkStopped));
    });
    if (!read || !yValues || (cut && cut->drawn.stopped))
        return false;
    // The mode is part of the name, so the same caption over distances (ending in _0) and over
    // zones (ending in _1) names two plots.
    const QString name = window->windowTitle() + QLatin1Char('_') + QString::number(xMode);
    auto* plot = new VPlotData(name, xValues, *yValues, ranges, graph);
    if (!plot->IsValid()) {
        graph->RemovePlot(plot, true);
        return false;
    }
    plot->SetName(QString(), true);
    layer->AddLinePlotCached(plot, false, resetAxes, resetAxes);
    if (cut)
        KeepAtGraphResolution(graph, plot, std::move(*cut));
    return true;
}

// Puts the values into the order of the points: values {5, 7, 9} with zones {2, 0, 1} give {9, 5,
// 7}. The counts have to agree, because the zone numbers serve as indexes into the values.
std::optional<DoubleArray> PlotParamsWindowImpl::ReadLineValues(const ValuesRead& read,
                                                                 const std::vector<int>& zoneOrder)
{
    const std::optional<std::vector<double>> values = read();
    if (!values)
        return std::nullopt;
    if (values->size() != zoneOrder.size()) {
        qWarning("Simulation file: %zu values for %zu zones.", values->size(), zoneOrder.size());
        return std::nullopt;
    }
    std::vector<double> yValues;
    yValues.reserve(zoneOrder.size());
    if (!InMeshPieces(zoneOrder.size(), SelectionDraws::PreparedWorkStopped, [&](std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i)
                yValues.push_back((*values)[static_cast<std::size_t>(zoneOrder[i])]);
        }))
        return std::nullopt;
    return DoubleArray(std::move(yValues));
}

// The caption holds the time, so a contour the layer already has for this variable and time is
// found by it and shown without another read.
bool PlotParamsWindowImpl::PlotContourVariable(TVNSPlotWindow* window, int t)
{
    VGraphLayer* layer = window->GetGraphWidget()->GetActiveLayer();
    const bool resetAxes = layer->IsEmpty();
    VContourPlot* plot = layer->GetContourPlot(window->windowTitle(), QString());
    if (plot == nullptr)
        plot = NewContourPlot(window, t);
    if (plot == nullptr)
        return false;
    plot->SetMeshShown(false);
    layer->ReplaceContourPlot(plot, resetAxes, resetAxes);
    return true;
}

// Colouring, axes and raster target are taken from the layer before Prepare, because the work
// inside must touch no widget. valuesRead tells a read that gave nothing from values that do not
// fit the mesh; only the latter is logged here.
VContourPlot* PlotParamsWindowImpl::NewContourPlot(TVNSPlotWindow* window, int t)
{
    if (!mesh_ || nodeCoordinates_.isEmpty())
        return nullptr;
    VGLGraphWidget* graph = window->GetGraphWidget();
    const QString caption = window->windowTitle();
    const ValuesRead read = VariableValuesRead(t, window->GetVariableName(), window);
    if (!read)
        return nullptr;
    const NextContourColouring colouring = graph->GetActiveLayer()->NextContourColouringOf(kContourColorMap);
    // The window's axes follow each new plot (PlotWindowAtTime).
    const FollowingAxes axes = graph->GetActiveLayer()->FollowingAxesOf();
    const ContourRasterTarget target = ContourRasterTargetOf(*graph->GetActiveLayer());
    const HydroMesh& mesh = *mesh_;
    const DoubleArray coordinates = nodeCoordinates_;
    bool valuesRead = false;
    std::optional<PreparedContour> contour;
    const bool made = SelectionDraws::Prepare([&] {
        std::optional<std::vector<double>> values = read();
        valuesRead = values.has_value();
        if (valuesRead)
            contour = MakeMeshContour(mesh, coordinates, std::move(*values), colouring, axes, target,
                                      [](std::int64_t cells) { return SelectionDraws::PreparedWorkStopped(cells); });
    });
    if (!made || !valuesRead)
        return nullptr;
    if (!contour) {
        qWarning("Simulation file: the values of %s do not fit its mesh.", qPrintable(caption));
        return nullptr;
    }
    return new VContourPlot(caption, std::move(*contour), graph);
}

// The title changes first, since both plot methods name their plot after it: at 1.5e-09 seconds,
// "Density, t = 1e-09s" becomes "Density, t = 1.5e-09s". If the draw fails, the old title returns,
// so that it still matches the plot on show.
bool PlotParamsWindowImpl::PlotWindowAtTime(TVNSPlotWindow* window, int t, int xMode)
{
    const QString previous = window->windowTitle();
    const QString caption = WithCaptionTime(previous, TimeText(t));
    window->setWindowTitle(caption);
    const bool plotted = dimensionCount_ == 1 ? PlotLineVariable(window, t, xMode) : PlotContourVariable(window, t);
    if (!plotted) {
        if (SelectionDraws::WindowGone())
            return false;  // and `window` with it
        // The window keeps what it showed, and the user learns why it did not change.
        window->setWindowTitle(previous);
        if (SelectionDraws::ReadStopped())
            return false;
        workspace_messages::ShowWarning(
            QStringLiteral("Unable to plot \"%1\": the simulation file gave no values of it that fit the mesh.")
                .arg(caption));
        return false;
    }
    // New values: the axes follow them, save where the user fixed a range.
    VGraphLayer* layer = window->GetGraphWidget()->GetActiveLayer();
    layer->FollowData(true, true, true);
    // Set only after a success, so that the index does not name a time that failed to draw.
    window->SetTimeIndex(t);
    return true;
}

// The key is the variable name and not the title, which changes with the time.
TVNSPlotWindow* PlotParamsWindowImpl::FindPlotWindow(const QString& variable) const
{
    for (TVNSPlotWindow* window : plotWindows_) {
        if (window->GetVariableName() == variable)
            return window;
    }
    return nullptr;
}

void PlotParamsWindowImpl::ShowPlotWindow(TVNSPlotWindow* window)
{
    window->show();
    window->raise();
}

// Makes the window but leaves showing it to ShowPlotWindow. Its entry in plotWindows_ is how it is
// later found, hidden and deleted. The caption needs ", t = " in it, or WithCaptionTime cannot
// update the time.
TVNSPlotWindow* PlotParamsWindowImpl::OpenPlotWindow(const QString& variable, const QString& caption, int layerType)
{
    auto* window = new TVNSPlotWindow(this, &mainWindow_, nullptr, Qt::Window);
    window->SetVariableName(variable);
    window->setWindowTitle(caption);
    plotWindows_.append(window);
    VGLGraphWidget* graph = window->GetGraphWidget();
    VGraphLayer* layer = graph->GetActiveLayer();
    layer->SetLayerType(layerType);
    // The plot's area leaves room for the widest tick label and the axis
    // titles, which the values of each time may change.
    graph->SetAreaKeptClear(true);
    if (layerType == kContourCacheLayer) {
        // The colour scale stands beside the plot, never over it, in the
        // variable's unit.
        layer->SetLegendOffset(QPoint(25, -40));
        layer->SetValueUnits(GetVariableUnits());
        window->addToolBar(Qt::TopToolBarArea, graph->GetToolBarContour());
        graph->GetToolBarContour()->show();
    }
    graph->ShowTitle(false);
    return window;
}
