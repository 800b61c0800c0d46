#include "plot/graph_tool_bars.h"

#include "plot/graph_widget.h"

#include <QAction>

namespace {

void SetUpToolBar(QToolBar* toolBar, const char* name)
{
    toolBar->setObjectName(QString::fromLatin1(name));
    toolBar->hide();
}

// Shows or hides the tool bar's buttons with those texts.
void ShowButtons(QToolBar* toolBar, const QStringList& texts, bool shown)
{
    for (QAction* action : toolBar->actions()) {
        if (texts.contains(action->text())) {
            action->setVisible(shown);
        }
    }
}

}  // namespace

VToolBarGraph::VToolBarGraph(VGLGraphWidget* graph, QMainWindow*, const char* name) : QToolBar(graph), graph_(graph)
{
    SetUpToolBar(this, name);
}

void VToolBarGraph::EnableZoom(bool) {}

void VToolBarGraph::ShowZoomButtons(bool shown)
{
    ShowButtons(this, {QStringLiteral("Zoom In"), QStringLiteral("Zoom Out")}, shown);
}

void VToolBarGraph::ZoomFinished() {}

void VToolBarGraph::AddLayerButton(int) {}

void VToolBarGraph::HideLayerButton(int) {}

void VToolBarGraph::SelectLayerButton(int) {}

VToolBarLayer::VToolBarLayer(VGLGraphWidget* graph, QMainWindow*, const char* name) : QToolBar(graph), graph_(graph)
{
    SetUpToolBar(this, name);
}

void VToolBarLayer::ClearReadout() {}

void VToolBarLayer::ShowPosition(double, double, double) {}

void VToolBarLayer::EnableCrossHairs(bool) {}

VToolBarContour::VToolBarContour(VGLGraphWidget* graph, QMainWindow*, const char* name)
    : QToolBar(graph), graph_(graph)
{
    SetUpToolBar(this, name);
}

void VToolBarContour::ShowLineOutButton(bool shown)
{
    ShowButtons(this, {QStringLiteral("Line Out")}, shown);
}
