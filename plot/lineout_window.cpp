#include "plot/lineout_window.h"

#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_tool_bars.h"
#include "plot/lineout_job.h"
#include "plot/lineout_widget.h"
#include "plot/termination_request.h"
#include "plot/tool_bar_pictures.h"

#include <QActionGroup>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kContourLayerType = 4;
constexpr int kLineLayerType = 1;
constexpr char kHelpFolderName[] = "VeltarPlot";

QSizePolicy PreferredWithStretch(int horizontal, int vertical)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(horizontal);
    policy.setVerticalStretch(vertical);
    return policy;
}

// The wait between one graph's first scene and letting the next go: long
// enough that the event loop takes what came meanwhile first.
constexpr int kTurnBetweenScenesMs = 10;

// A plain white widget of the graph's size policy, which holds its place in
// the splitter until the graph takes it.
QWidget* NewStandIn(const QWidget& graph, QWidget* parent)
{
    auto* standIn = new QWidget(parent);
    standIn->setSizePolicy(graph.sizePolicy());
    QPalette palette = standIn->palette();
    palette.setColor(QPalette::Window, Qt::white);
    standIn->setPalette(palette);
    // A plain child widget does not paint its palette's window colour without this, so the white
    // would not show.
    standIn->setAutoFillBackground(true);
    return standIn;
}

QSplitter* NewSplitter(Qt::Orientation orientation, QWidget* parent, const char* name)
{
    auto* splitter = new QSplitter(orientation, parent);
    splitter->setObjectName(QString::fromLatin1(name));
    // The panes follow the handle while it is dragged, not only when it is let go.
    splitter->setOpaqueResize(true);
    return splitter;
}

}  // namespace

VLineoutWindow::VLineoutWindow(VContourPlot* plot, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : VLineoutWindowBase(parent, name, flags),
      zoomCursor_(MakeZoomCursor()),
      dataCursor_(MakeDataCursor()),
      applicationName_(QStringLiteral("Veltar Plot")),
      workingDir_(QStringLiteral("./"))
{
    // The order counts: the later steps walk the graphs made here, and the plot comes last, when
    // the graphs are connected and can take its titles and axis links.
    CreateGraphs();
    HoldGraphScenes();
    CreateMoveButtons();
    HideReadout();
    StyleReadoutLabel(textLabel1);
    ConnectGraphs();
    emit LineoutWindowCreated();
    SetContourPlot(plot);
}

// The plot can outlive this window, so its pointer to the layer here is taken back. It is left
// alone when it names a layer of another graph, as after a second window has taken the plot over.
VLineoutWindow::~VLineoutWindow()
{
    if (plot_ != nullptr && contourGraph_ != nullptr && plot_->GetLineoutLayer() != nullptr &&
        plot_->GetLineoutLayer()->GetGraph() == contourGraph_) {
        plot_->SetLineoutLayer(nullptr);
    }
}

// Climbs from the graph of the plot's line-out layer through its parents to the first line-out
// window. A null plot, or one without such a layer, gives null.
VLineoutWindow* VLineoutWindow::FindWindowOf(const VContourPlot* plot)
{
    const VGraphLayer* layer = plot != nullptr ? plot->GetLineoutLayer() : nullptr;
    for (QWidget* widget = layer != nullptr ? layer->GetGraph() : nullptr; widget != nullptr;
         widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<VLineoutWindow*>(widget)) {
            return window;
        }
    }
    return nullptr;
}

void VLineoutWindow::CreateGraphs()
{
    QSplitter* vertical = NewSplitter(Qt::Vertical, centralWidget(), "sV");
    QSplitter* top = NewSplitter(Qt::Horizontal, vertical, "top");
    QSplitter* bottom = NewSplitter(Qt::Horizontal, vertical, "bottom");
    top->setSizePolicy(PreferredWithStretch(3, 0));
    bottom->setSizePolicy(PreferredWithStretch(2, 0));
    const QString x = QStringLiteral("X Axis");
    const QString y = QStringLiteral("Y Axis");
    const QString z = QStringLiteral("Z Axis");
    // The graphs wait outside the splitters, hidden, until their turns: a
    // graph makes its GL context when it is first shown, which the window's
    // show is not to wait for.
    verticalGraph_ = new VLineoutWidget(this, centralWidget(), x, y, z, kLineLayerType);
    contourGraph_ = new VLineoutWidget(this, centralWidget(), x, y, z, kContourLayerType);
    userFrame_ = new QFrame(bottom);
    userFrame_->setObjectName(QStringLiteral("user frame"));
    horizontalGraph_ = new VLineoutWidget(this, centralWidget(), x, y, z, kLineLayerType);
    verticalGraph_->setSizePolicy(PreferredWithStretch(0, 2));
    userFrame_->setSizePolicy(PreferredWithStretch(0, 2));
    contourGraph_->setSizePolicy(PreferredWithStretch(0, 3));
    horizontalGraph_->setSizePolicy(PreferredWithStretch(0, 3));
    // A child hidden explicitly stays hidden when its parent is shown, so the window's show does
    // not reach the graphs.
    for (VLineoutWidget* graph : Graphs()) {
        graph->hide();
    }
    verticalStandIn_ = NewStandIn(*verticalGraph_, top);
    contourStandIn_ = NewStandIn(*contourGraph_, top);
    horizontalStandIn_ = NewStandIn(*horizontalGraph_, bottom);
    // The vertical line-out stands left of the contour and the horizontal one below it, each
    // beside the axis it shares; the user frame fills the corner.
    top->addWidget(verticalStandIn_);
    top->addWidget(contourStandIn_);
    bottom->addWidget(userFrame_);
    bottom->addWidget(horizontalStandIn_);
    VLineoutWindowBaseLayout->addWidget(vertical, 0, 0);
}

void VLineoutWindow::HoldGraphScenes()
{
    for (VLineoutWidget* graph : Graphs()) {
        graph->HoldScene(true);
        connect(graph, &VGLGraphWidget::SceneMade, this, [this, graph] {
            if (graph == sceneAwaited_) {
                // Only the awaited graph moves the sequence on; scenes made by the others are
                // passed over. The pointer is cleared before the next turn is asked for, because a
                // turn does nothing while it is set.
                sceneAwaited_ = nullptr;
                LetNextGraphSceneGoInATurn();
            }
        });
    }
    LetNextGraphSceneGoInATurn();
}

void VLineoutWindow::LetNextGraphSceneGoInATurn()
{
    // Requests made while a turn is due fold into the one timer already running, so a show and a
    // finished scene together still give a single turn.
    if (graphTurnDue_) {
        return;
    }
    graphTurnDue_ = true;
    QTimer::singleShot(kTurnBetweenScenesMs, this, &VLineoutWindow::LetNextGraphSceneGo);
}

// Takes one step a turn. With all three graphs shown, the first turn places the contour graph and
// the second lets its scene go; once SceneMade arrives, the third places the vertical graph, and
// so on. The seventh turn finds nothing left and ends the watching.
void VLineoutWindow::LetNextGraphSceneGo()
{
    graphTurnDue_ = false;
    // A graph let go in a hidden window makes its scene when the window
    // shows again, and a hidden window places none, which would make its
    // context in the show: the turns go on from there. Once the program is
    // asked to end, no graph makes a context or a scene its end would wait for.
    if (sceneAwaited_ != nullptr || !isVisible() || TerminationRequested()) {
        return;
    }
    // The contour graph first, where the user places the cross-hair.
    for (VLineoutWidget* graph : {contourGraph_.data(), verticalGraph_.data(), horizontalGraph_.data()}) {
        if (graph == nullptr) {
            continue;
        }
        if (StandInOf(graph) != nullptr) {
            PlaceGraph(graph);
            LetNextGraphSceneGoInATurn();
            return;
        }
        if (!graph->IsSceneHeld()) {
            continue;
        }
        // For a hidden graph the loop runs on to the next one in the same turn, as no SceneMade
        // would come to start another.
        graph->HoldScene(false);
        // A graph the user hid makes no scene to go on from.
        if (!graph->isHidden()) {
            sceneAwaited_ = graph;
            return;
        }
    }
    // Reached only when each remaining graph is placed and let go, so scenes made later have
    // nothing to set off.
    for (VLineoutWidget* graph : Graphs()) {
        disconnect(graph, &VGLGraphWidget::SceneMade, this, nullptr);
    }
}

// Callers read null as a graph that already stands in its splitter.
QWidget* VLineoutWindow::StandInOf(const VLineoutWidget* graph) const
{
    if (graph == nullptr) {
        return nullptr;
    }
    if (graph == contourGraph_) {
        return contourStandIn_;
    }
    if (graph == verticalGraph_) {
        return verticalStandIn_;
    }
    return graph == horizontalGraph_ ? horizontalStandIn_.data() : nullptr;
}

void VLineoutWindow::PlaceGraph(VLineoutWidget* graph)
{
    QWidget* standIn = StandInOf(graph);
    auto* splitter = qobject_cast<QSplitter*>(standIn->parentWidget());
    // The graph takes the stand-in's geometry, and its shown or hidden state.
    const bool shown = !standIn->isHidden();
    splitter->replaceWidget(splitter->indexOf(standIn), graph);
    graph->setVisible(shown);
    // The splitter gives a replaced widget back without a parent, so nothing else would delete it.
    delete standIn;
}

void VLineoutWindow::ShowGraph(VLineoutWidget* graph, bool shown)
{
    if (graph == nullptr) {
        return;
    }
    QWidget* standIn = StandInOf(graph);
    QWidget* shownInPlace = standIn != nullptr ? standIn : graph;
    shownInPlace->setVisible(shown);
}

// True while at least one graph waits for its place or its scene; false when no graph is left.
bool VLineoutWindow::IsHoldingGraphScenes() const
{
    const QList<VLineoutWidget*> graphs = Graphs();
    return std::any_of(graphs.begin(), graphs.end(), [this](const VLineoutWidget* graph) {
        return graph->IsSceneHeld() || !IsGraphPlaced(graph);
    });
}

void VLineoutWindow::CreateMoveButtons()
{
    const auto add = [this](ToolPicture picture, const char* text, void (VLineoutWindow::*slot)()) {
        auto* button = new QToolButton(Toolbar);
        button->setIcon(MakeToolIcon(picture));
        button->setText(QString::fromLatin1(text));
        button->setToolTip(QString::fromLatin1(text));
        button->setObjectName(QString::fromLatin1(text));
        // The buttons start disabled because they work only in line-out mode; SelectAction
        // switches them.
        button->setEnabled(false);
        Toolbar->addWidget(button);
        connect(button, &QToolButton::clicked, this, slot);
        return button;
    };
    moveDown_ = add(ToolPicture::MoveDown, "Move Down", &VLineoutWindow::DoMoveDown);
    moveUp_ = add(ToolPicture::MoveUp, "Move Up", &VLineoutWindow::DoMoveUp);
    moveLeft_ = add(ToolPicture::MoveLeft, "Move Left", &VLineoutWindow::DoMoveLeft);
    moveRight_ = add(ToolPicture::MoveRight, "Move Right", &VLineoutWindow::DoMoveRight);
    moveRight_->setAutoRepeat(true);
}

void VLineoutWindow::ConnectGraphs()
{
    // Each pick announced by the contour graph leads to the curves, including those PlaceCrossHair
    // makes for a single-pixel step.
    connect(contourGraph_, &VGLGraphWidget::ItemSelected, this, &VLineoutWindow::SetupLineoutPlots);
    const QList<VLineoutWidget*> graphs = Graphs();
    for (VLineoutWidget* from : graphs) {
        for (VLineoutWidget* to : graphs) {
            // Each graph tells the others but not itself, as its own selection already stands;
            // three graphs make six connections.
            if (from != to) {
                connect(from, &VLineoutWidget::CellItemSelected, to, &VLineoutWidget::CellItem);
            }
        }
        // Line-out layers are watched as well as the contour's, since they share an axis with it,
        // but it is the contour graph's cross-hair that is kept.
        ConnectCrossHairKeeping(from->GetActiveLayer());
    }
}

// The position is saved on the signal before the change and restored on the one after it. The
// unique connections let this run again for the same layer without doubling the calls.
void VLineoutWindow::ConnectCrossHairKeeping(const VGraphLayer* layer)
{
    if (layer == nullptr || contourGraph_ == nullptr) {
        return;
    }
    connect(layer, &VGraphLayer::AboutToChangeAxisData, contourGraph_, &VLineoutWidget::SaveCrossHairPosition,
            Qt::UniqueConnection);
    connect(layer, &VGraphLayer::AxisDataChanged, contourGraph_, &VLineoutWidget::NewCrossHairPosition,
            Qt::UniqueConnection);
}

// Leaves out graphs that are null, so callers can use each entry without a test.
QList<VLineoutWidget*> VLineoutWindow::Graphs() const
{
    QList<VLineoutWidget*> graphs;
    for (VLineoutWidget* graph : {contourGraph_.data(), horizontalGraph_.data(), verticalGraph_.data()}) {
        if (graph != nullptr) {
            graphs.append(graph);
        }
    }
    return graphs;
}

void VLineoutWindow::SetContourPlot(VContourPlot* plot)
{
    if (plot == nullptr || contourGraph_ == nullptr) {
        return;
    }
    plot_ = plot;
    VGraphLayer* source = plot->GetLayer();
    QString xTitle = QStringLiteral("X Axis");
    QString yTitle = QStringLiteral("Y Axis");
    if (source != nullptr) {
        contourGraph_->SetTitle(source->GetGraph()->GetTitle());
        // A title missing from the source's list keeps the default set above.
        xTitle = source->GetAxisTitles().value(0, xTitle);
        yTitle = source->GetAxisTitles().value(1, yTitle);
        // The window cannot go on without the source graph or the plot. The deletion is deferred
        // to the event loop, so it does not happen in the middle of theirs.
        connect(source->GetGraph(), &QObject::destroyed, this, &QObject::deleteLater);
    }
    connect(plot, &QObject::destroyed, this, &QObject::deleteLater);
    connect(plot, &VContourPlot::RegionsToChange, this, &VLineoutWindow::FollowNewRegions);
    VGraphLayer* layer = contourGraph_->GetActiveLayer();
    // The plot's own layer is set aside while the plot is added to the layer here.
    plot->SetLayer(nullptr);
    contourGraph_->BorrowPlot(plot);
    if (source != nullptr) {
        layer->SetXLinkLayer(source, 0);
        layer->SetYLinkLayer(source, 1);
        layer->AddContourPlot(plot, false, false, false);
    } else {
        layer->AddContourPlot(plot, false, true, true);
    }
    layer->SetXAxisTitle(xTitle);
    layer->SetYAxisTitle(yTitle);
    // The source layer becomes the plot's own layer again; this window's layer is recorded only as
    // its line-out layer, which FindWindowOf and the destructor go by.
    plot->SetLayer(source);
    plot->SetLineoutLayer(layer);
    layer->SetLegendShown(false);
    LinkLineoutAxes();
}

// The horizontal line-out takes the contour's x axis and the vertical one its y axis. The axis
// left over in each is its value axis, which the rescaling and zooming slots treat separately.
void VLineoutWindow::LinkLineoutAxes()
{
    if (contourGraph_ == nullptr || horizontalGraph_ == nullptr || verticalGraph_ == nullptr) {
        return;
    }
    VGraphLayer* contour = contourGraph_->GetActiveLayer();
    horizontalGraph_->GetActiveLayer()->SetXLinkLayer(contour, 0);
    verticalGraph_->GetActiveLayer()->SetYLinkLayer(contour, 1);
}

void VLineoutWindow::ShowReadout(double x, double y, double z)
{
    textLabel1->setText(FormatReadout(x, y, z));
    textLabel1->adjustSize();
    update();
}

// Goes through the action and not straight to SetSelectMode, so that the action's own state and
// whatever listens to it follow the mode.
void VLineoutWindow::SelectDefaultMode()
{
    m_selectAction->trigger();
}

// The name is set for the graph class as a whole, not for one graph.
void VLineoutWindow::SetApplicationName(const QString& name)
{
    applicationName_ = name;
    VGLGraphWidget::SetApplicationName(name);
}

void VLineoutWindow::SetWorkingDir(const QString& directory)
{
    workingDir_ = directory;
    for (VLineoutWidget* graph : Graphs()) {
        graph->SetDirectory(directory);
    }
}

// Adds the help folder unless the path already leads there: "/opt/doc" becomes
// "/opt/doc/VeltarPlot", while "/opt/doc/veltarplot/" is kept as given. Cleaning drops the slash
// at the end, which would otherwise make the last section empty and the comparison fail.
void VLineoutWindow::SetHelpPath(const QString& path)
{
    const QString folder = QDir::cleanPath(path);
    const bool underHtml = path.contains(QStringLiteral("html\\VeltarPlot"), Qt::CaseInsensitive) ||
                           path.contains(QStringLiteral("html/VeltarPlot"), Qt::CaseInsensitive);
    const bool named = folder.section(QLatin1Char('/'), -1).compare(QLatin1String(kHelpFolderName),
                                                                    Qt::CaseInsensitive) == 0;
    helpPath_ = underHtml || named ? path : path + QStringLiteral("/") + QLatin1String(kHelpFolderName);
}

void VLineoutWindow::SetPlotWindowIcon(const QPixmap* icon)
{
    if (icon == nullptr) {
        return;
    }
    VGLGraphWidget::SetDialogIcon(icon);
    setWindowIcon(QIcon(*icon));
}

// ---- Modes

void VLineoutWindow::HideReadout()
{
    textLabel1Action->setVisible(false);
    textLabel1->clear();
}

void VLineoutWindow::EnableMoveButtons(bool enabled)
{
    for (QToolButton* button : {moveDown_, moveUp_, moveLeft_, moveRight_}) {
        button->setEnabled(enabled);
    }
}

// Switching a mode off does nothing, here and in the three setters below, because the mode chosen
// next sets the cursors, tracking and mode numbers it needs.
void VLineoutWindow::SetSelectMode(bool on)
{
    if (!on) {
        return;
    }
    HideReadout();
    setCursor(Qt::ArrowCursor);
    for (VLineoutWidget* graph : Graphs()) {
        graph->setMouseTracking(false);
        graph->setCursor(Qt::ArrowCursor);
        graph->SetCursorMode(0);
    }
    if (contourGraph_ != nullptr) {
        contourGraph_->UpdateAll();
    }
}

void VLineoutWindow::SetZoomMode(bool on)
{
    if (!on) {
        return;
    }
    HideReadout();
    for (VLineoutWidget* graph : Graphs()) {
        graph->SetCursorMode(1);
        graph->setMouseTracking(false);
        graph->setCursor(zoomCursor_);
    }
}

void VLineoutWindow::SetDataMode(bool on)
{
    if (!on) {
        return;
    }
    for (VLineoutWidget* graph : Graphs()) {
        graph->SetCursorMode(3);
        graph->setMouseTracking(false);
        graph->setCursor(dataCursor_);
    }
    // The readout label is shown in this mode only; the other modes hide and empty it, and a pick
    // fills it through ShowReadout.
    textLabel1Action->setVisible(true);
    if (contourGraph_ != nullptr) {
        contourGraph_->UpdateAll();
    }
}

// Only the contour graph gets the cross-hair; the line-out graphs go back to mode 0 with the
// arrow, whatever mode they were in.
void VLineoutWindow::SetLineoutMode(bool on)
{
    if (!on) {
        return;
    }
    HideReadout();
    for (VLineoutWidget* graph : {horizontalGraph_.data(), verticalGraph_.data()}) {
        if (graph != nullptr) {
            graph->setMouseTracking(false);
            graph->setCursor(Qt::ArrowCursor);
            graph->SetCursorMode(0);
        }
    }
    if (contourGraph_ != nullptr) {
        contourGraph_->StartCrossHairs();
    }
}

void VLineoutWindow::SelectAction(QAction* action)
{
    // Comes before the choice of mode, so an action that matches none of the four still disables
    // the buttons but leaves the mode as it is.
    EnableMoveButtons(action == m_lineoutAction);
    if (action == m_selectAction) {
        SetSelectMode(true);
    } else if (action == m_dataAction) {
        SetDataMode(true);
    } else if (action == m_lineoutAction) {
        SetLineoutMode(true);
    } else if (action == m_zoomInAction) {
        SetZoomMode(true);
    }
}

void VLineoutWindow::showEvent(QShowEvent* event)
{
    VLineoutWindowBase::showEvent(event);
    // Turns that found the window hidden stopped without asking for another, so they are taken up
    // again here.
    if (IsHoldingGraphScenes()) {
        LetNextGraphSceneGoInATurn();
    }
}

void VLineoutWindow::hideEvent(QHideEvent* event)
{
    VLineoutWindowBase::hideEvent(event);
    // Ends zooming or a cross-hair under way, so that the window comes back in its default mode.
    SelectDefaultMode();
}

void VLineoutWindow::keyPressEvent(QKeyEvent* event)
{
    if (contourGraph_ == nullptr || contourGraph_->GetCursorMode() != 4) {
        // An ignored key goes on to the parent widget; the arrow keys are taken only while the
        // contour graph is in line-out mode, number 4.
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        DoMoveLeft();
        break;
    case Qt::Key_Up:
        DoMoveUp();
        break;
    case Qt::Key_Right:
        DoMoveRight();
        break;
    case Qt::Key_Down:
        DoMoveDown();
        break;
    default:
        event->ignore();
        break;
    }
}

// ---- Actions

void VLineoutWindow::helpContents()
{
    if (contourGraph_ != nullptr) {
        contourGraph_->ShowHelp(helpPath_ + QStringLiteral("/index.html"));
    }
}

void VLineoutWindow::helpAbout()
{
    if (contourGraph_ != nullptr) {
        contourGraph_->GetMenuHelp()->ShowAboutBox();
    }
}

void VLineoutWindow::DoZoomOut()
{
    SelectDefaultMode();
    // The line-out graphs undo only their value axis, y for the horizontal and x for the vertical.
    // Their other axis is linked to the contour graph, whose zoom the first entry undoes on both
    // axes.
    const struct {
        VLineoutWidget* graph;
        bool x;
        bool y;
    } steps[] = {{contourGraph_, true, true}, {horizontalGraph_, false, true}, {verticalGraph_, true, false}};
    for (const auto& step : steps) {
        if (step.graph == nullptr) {
            continue;
        }
        for (VGraphLayer* layer : step.graph->GetLayers()) {
            layer->UndoZoom(step.x, step.y);
        }
    }
    update();
}

// The vertical graph is included because x is its value axis. The horizontal graph is left out, as
// its x axis is linked to the contour's; DoRescaleY is the mirror image.
void VLineoutWindow::DoRescaleX()
{
    SelectDefaultMode();
    for (VLineoutWidget* graph : {contourGraph_.data(), verticalGraph_.data()}) {
        if (graph != nullptr) {
            graph->Rescale(true, false);
        }
    }
}

void VLineoutWindow::DoRescaleY()
{
    SelectDefaultMode();
    for (VLineoutWidget* graph : {contourGraph_.data(), horizontalGraph_.data()}) {
        if (graph != nullptr) {
            graph->Rescale(false, true);
        }
    }
}

// The contour graph refits both axes, the line-out graphs just the value axis they do not share
// with it.
void VLineoutWindow::DoRescaleAll()
{
    SelectDefaultMode();
    if (contourGraph_ != nullptr) {
        contourGraph_->RescaleAll();
    }
    if (horizontalGraph_ != nullptr) {
        horizontalGraph_->Rescale(false, true);
    }
    if (verticalGraph_ != nullptr) {
        verticalGraph_->Rescale(true, false);
    }
}

void VLineoutWindow::DoViewContour(bool on)
{
    ShowGraph(contourGraph_, on);
}

void VLineoutWindow::DoViewHLineout(bool on)
{
    ShowGraph(horizontalGraph_, on);
}

void VLineoutWindow::DoViewVLineout(bool on)
{
    ShowGraph(verticalGraph_, on);
}

// Pixel rows count down from the top, so up is -1: from (120, 80) the cross-hair goes to (120,
// 79).
void VLineoutWindow::DoMoveUp()
{
    if (contourGraph_ != nullptr) {
        contourGraph_->MoveCrossHair(0, -1);
    }
}

void VLineoutWindow::DoMoveDown()
{
    if (contourGraph_ != nullptr) {
        contourGraph_->MoveCrossHair(0, 1);
    }
}

void VLineoutWindow::DoMoveLeft()
{
    if (contourGraph_ != nullptr) {
        contourGraph_->MoveCrossHair(-1, 0);
    }
}

// In a graph 400 pixels wide the step is refused at x = 399; no pick is announced then, so the
// curves stay as they are.
void VLineoutWindow::DoMoveRight()
{
    if (contourGraph_ != nullptr) {
        contourGraph_->MoveCrossHair(1, 0);
    }
}
