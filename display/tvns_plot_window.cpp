/*
 * Shows one variable in a graph window and opens further windows of the same class for zones
 * picked in that graph. Cursor-mode changes set the pick flag, and OnEnergyDataPlotAction combines
 * it with the graph's selected item to find the zone. The parent widget supplies the distribution
 * plots, and the child list allows one window per zone to be reused. When time moves on,
 * SetTimeIndex must be called before UpdateChildTimes, which compares each child's index with this
 * window's own.
 */
#include "display/tvns_plot_window.h"

#include "display/energy_distribution_source.h"
#include "display/plot_caption.h"
#include "display/plot_window_placement.h"
#include "display/vg_menu_bar.h"
#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/on_screen_placement.h"
#include "plot/plot_cache_entries.h"
#include "plot/plot_data.h"
#include "plot/selected_item.h"
#include "setup/main_window_services.h"

#include <QAction>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kDataCursorMode = 3;
constexpr int kContourPickKind = 4;
constexpr int kCachedLineLayer = 2;
constexpr int kLogScale = 1;

// 16 x 16: a capital E in black strokes two pixels wide, on transparent.
QPixmap EnergyIcon()
{
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    // The stem covers rows 2 to 13; the arms start at rows 2, 7 and 12, and the middle one is two
    // pixels shorter.
    painter.fillRect(4, 2, 2, 12, Qt::black);
    painter.fillRect(4, 2, 8, 2, Qt::black);
    painter.fillRect(4, 7, 6, 2, Qt::black);
    painter.fillRect(4, 12, 8, 2, Qt::black);
    return icon;
}

}  // namespace

TVNSPlotWindow::TVNSPlotWindow(QWidget* parent, MainWindowServices* mainWindow, const char* name,
                               Qt::WindowFlags flags)
    : QMainWindow(parent, flags), mainWindow_(mainWindow), actionIcon_(EnergyIcon())
{
    // A null name gives an empty object name, which is the case for the child windows opened
    // below.
    setObjectName(QString::fromLatin1(name));
    if (mainWindow_ != nullptr) {
        setWindowIcon(QIcon(mainWindow_->GetApplicationIcon()));
    }
    // The graph has to exist first: the menu bar, the tool bars and the signal connection below
    // all use it.
    graph_ = new VGLGraphWidget(this, QStringLiteral("X Axis"), QStringLiteral("Y Axis"), QStringLiteral("Z Axis"),
                                1, nullptr);
    setCentralWidget(graph_);
    PlaceWindow();
    menuBar_ = new VGMenuBar(graph_, this);
    setMenuBar(menuBar_);
    energyAction_ = new QAction(QIcon(actionIcon_), QStringLiteral("Energy distribution"), this);
    energyAction_->setObjectName(QStringLiteral("m_plotHotEnergyData"));
    // Stays hidden until ShowEnergyAction is called, so the windows that show a distribution do
    // not offer it by default.
    energyAction_->setVisible(false);
    for (QToolBar* bar : {static_cast<QToolBar*>(graph_->GetToolBarGraph()),
                          static_cast<QToolBar*>(graph_->GetToolBarLayer())}) {
        addToolBar(Qt::TopToolBarArea, bar);
        bar->show();
    }
    graph_->GetToolBarLayer()->addAction(energyAction_);
    connect(graph_, &VGLGraphWidget::CursorModeChanged, this, &TVNSPlotWindow::OnCursorModeChanged);
    if (mainWindow_ != nullptr) {
        VGLGraphWidget::SetPlotHelpPath(mainWindow_->GetDidevodDir() + QStringLiteral("doc/html"));
    }
    Reset();
    graph_->UpdateAll();
}

void TVNSPlotWindow::ShowEnergyAction(bool shown)
{
    energyAction_->setVisible(shown);
}

void TVNSPlotWindow::HideChildWindows()
{
    for (TVNSPlotWindow* child : childWindows_) {
        child->hide();
    }
}

void TVNSPlotWindow::RescaleChildWindows()
{
    for (TVNSPlotWindow* child : childWindows_) {
        VGraphLayer* layer = child->GetGraphWidget()->GetActiveLayer();
        layer->FollowData(true, true, true);
    }
}

void TVNSPlotWindow::Reset()
{
    // Clears only what this window shows; the list of child windows and the graph are left alone.
    variableName_.clear();
    pickMode_ = false;
    zone_ = -1;
    energyBin_ = -1;
    timeIndex_ = -1;
}

void TVNSPlotWindow::PlaceWindow()
{
    QWidget* parent = parentWidget();
    if (parent == nullptr) {
        return;
    }
    // Used only when the parent has no screen to measure.
    QPoint position(5, 5);
    if (const QScreen* screen = parent->screen()) {
        position = PlotWindowPosition(screen->availableGeometry(), FramedGeometry(*parent), parent->geometry());
    }
    // The position is the frame's, so that the title bar stays on the
    // screen, and the tool bars may ask for more than the side: the window
    // is then kept within the screen's free area.
    resize(kPlotWindowSide, kPlotWindowSide);
    // The resize comes first, since KeepOnScreen has to work with the window's final size.
    move(position);
    KeepOnScreen(*this, parent);
}

void TVNSPlotWindow::OnCursorModeChanged(int mode)
{
    // Any mode other than the data cursor ends picking, so an older selection in the graph cannot
    // open a window.
    pickMode_ = mode == kDataCursorMode;
}

void TVNSPlotWindow::hideEvent(QHideEvent* event)
{
    // The children are top-level windows of their own, so they are hidden explicitly with this
    // one.
    HideChildWindows();
    QMainWindow::hideEvent(event);
}

TVNSPlotWindow* TVNSPlotWindow::FindChildOfZone(int zone) const
{
    // Hidden children are searched too, because hiding does not take a window off the list.
    for (TVNSPlotWindow* child : childWindows_) {
        if (child->GetZone() == zone) {
            return child;
        }
    }
    return nullptr;
}

VPlotData* TVNSPlotWindow::MakeDistribution(TVNSPlotWindow* child, int zone, QString& title) const
{
    // The cast gives null when there is no parent or when the parent offers no distributions, and
    // the callers then get no plot.
    auto* source = dynamic_cast<EnergyDistributionSource*>(parentWidget());
    return source != nullptr ? source->MakeEnergyDistributionPlot(zone, child->GetGraphWidget(), title) : nullptr;
}

void TVNSPlotWindow::ShowDistribution(TVNSPlotWindow* child, VPlotData* plot)
{
    // Recording the time index together with the plot lets UpdateChildTimes skip a child that is
    // already up to date.
    child->SetTimeIndex(timeIndex_);
    plot->SetName(QString(), true);
    child->GetGraphWidget()->GetActiveLayer()->AddLinePlotCached(plot, false, false, false);
}

void TVNSPlotWindow::OnEnergyDataPlotAction()
{
    const SelectedItem& item = graph_->GetSelectedItem();
    // Accepts only a contour pick made in pick mode, with A equal to 0 and B, the zone number, not
    // negative.
    if (!pickMode_ || item.GetKind() != kContourPickKind || item.GetA() != 0 || item.GetB() < 0) {
        return;
    }
    const int zone = item.GetB();
    // An existing window needs no new plot here, because UpdateChildTimes also keeps hidden
    // children at the current time.
    if (TVNSPlotWindow* shown = FindChildOfZone(zone)) {
        shown->show();
        shown->raise();
        return;
    }
    // This window is the Qt parent and so deletes the child; childWindows_ holds plain pointers
    // without ownership.
    auto* child = new TVNSPlotWindow(this, mainWindow_, nullptr, Qt::Window);
    VGraphLayer* layer = child->GetGraphWidget()->GetActiveLayer();
    layer->SetLayerType(kCachedLineLayer);
    QString title;
    VPlotData* plot = MakeDistribution(child, zone, title);
    if (plot == nullptr) {
        // Nothing to show: no window is kept for the zone.
        delete child;
        return;
    }
    child->setWindowTitle(title);
    child->SetZone(zone);
    // Appended only once a plot exists, so the child deleted above never enters the list.
    childWindows_.append(child);
    layer->SetXAxisTitle(QStringLiteral("Energy (eV)"));
    layer->SetYAxisTitle(QStringLiteral("Number density (/cm^3)"));
    child->GetGraphWidget()->ShowTitle(false);
    ShowDistribution(child, plot);
    // Logarithmic axes need the plot's positive range: an empty layer's
    // axes would refuse them.
    layer->GetAxis(0)->SetScaleType(kLogScale, false);
    layer->GetAxis(1)->SetScaleType(kLogScale, false);
    child->show();
}

void TVNSPlotWindow::UpdateChildTimes(const QString& timeText)
{
    for (TVNSPlotWindow* child : childWindows_) {
        // The caption is both the window title and the cache key, so a given time must produce the
        // same text whenever it comes round again.
        const QString caption = WithCaptionTime(child->windowTitle(), timeText);
        child->setWindowTitle(caption);
        // A child already at this time has still had its caption renewed above.
        if (child->GetTimeIndex() == timeIndex_) {
            continue;
        }
        VGraphLayer* layer = child->GetGraphWidget()->GetActiveLayer();
        // A time seen before: its plot was parked under its caption. The
        // entry leaves the cache as it is shown again.
        if (LinePlotCache* entry = layer->FindCachedLinePlot(caption)) {
            // Repeats for a cached plot what ShowDistribution does for a new one: it sets the time
            // index and clears the plot's name before the plot is shown.
            child->SetTimeIndex(timeIndex_);
            entry->GetPlot()->SetName(QString(), true);
            layer->SwapCachedLinePlot(entry, false, false, false);
            continue;
        }
        QString title;
        // The title returned here is dropped, since the caption was set above. Without a plot the
        // child keeps its old time index, so a later call at this time tries again.
        if (VPlotData* plot = MakeDistribution(child, child->GetZone(), title)) {
            ShowDistribution(child, plot);
        }
    }
}
