#include "plot/graph_menus.h"

#include "plot/data_set_dialogs.h"
#include "plot/graph_widget.h"

VGraphMenu::VGraphMenu(VGLGraphWidget* graph, const char* name) : QMenu(graph), graph_(graph)
{
    setObjectName(QString::fromLatin1(name));
}

VMenuAxes::VMenuAxes(VGLGraphWidget* graph, const char* name) : VGraphMenu(graph, name) {}

void VMenuAxes::SetLayer(VGraphLayer* layer)
{
    layer_ = layer;
}

void VMenuAxes::AxesProperties(int) {}

VMenuEdit::VMenuEdit(VGLGraphWidget* graph, const char* name) : VGraphMenu(graph, name) {}

VMenuFile::VMenuFile(VGLGraphWidget* graph, const char* name) : VGraphMenu(graph, name) {}

VMenuGraph::VMenuGraph(VGLGraphWidget* graph, const char* name) : VGraphMenu(graph, name) {}

void VMenuGraph::EditLineProperties(PlotDataBase*) {}

void VMenuGraph::EditContourProperties(VContourPlot*) {}

void VMenuGraph::ShowAutoscaleIntensity(bool) {}

VMenuHelp::VMenuHelp(VGLGraphWidget* graph, const char* name) : VGraphMenu(graph, name) {}

VMenuLayer::VMenuLayer(VGLGraphWidget* graph, const char* name) : VGraphMenu(graph, name) {}

void VMenuLayer::EditProperties() {}

VMenuText::VMenuText(VGLGraphWidget* graph, const char* name) : VGraphMenu(graph, name) {}

void VMenuText::SetHideActive(bool) {}

VMenuView::VMenuView(VGLGraphWidget* graph, const char* name)
    : VGraphMenu(graph, name), datasetsDialog_(new DlgDatasets(graph, "dlgDatasets"))
{
}
