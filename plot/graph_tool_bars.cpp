#include "plot/graph_tool_bars.h"

#include "plot/graph_widget.h"

namespace {

void SetUpToolBar(QToolBar* toolBar, const char* name)
{
    toolBar->setObjectName(QString::fromLatin1(name));
    toolBar->hide();
}

}  // namespace

VToolBarGraph::VToolBarGraph(VGLGraphWidget* graph, QMainWindow*, const char* name) : QToolBar(graph), graph_(graph)
{
    SetUpToolBar(this, name);
}

void VToolBarGraph::EnableZoom(bool) {}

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
