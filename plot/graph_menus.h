#pragma once

// The eight popup menus of a graph widget, children of the widget, made once
// by its CreateMenusAndToolBars. The graph shows them as the submenus
// "File", "Edit", "View", "Axes", "Text", "Graph", "Layers" and "Help" of its
// context menu and calls the operations declared here.

#include <QMenu>

class DlgDatasets;
class PlotDataBase;
class VContourPlot;
class VGLGraphWidget;
class VGraphLayer;

// The frame every graph menu shares: the owning graph widget.
class VGraphMenu : public QMenu {
    Q_OBJECT

public:
    VGraphMenu(VGLGraphWidget* graph, const char* name);
    VGLGraphWidget* GetGraph() const { return graph_; }

private:
    VGLGraphWidget* graph_;
};

class VMenuAxes : public VGraphMenu {
    Q_OBJECT

public:
    VMenuAxes(VGLGraphWidget* graph, const char* name);
    // The layer the axis commands act on; the graph tells every change.
    virtual void SetLayer(VGraphLayer* layer);
    VGraphLayer* GetLayer() const { return layer_; }

public slots:
    // The axes dialog for axis 0 x, 1 y, 2 z.
    virtual void AxesProperties(int axis);

private:
    VGraphLayer* layer_ = nullptr;
};

class VMenuEdit : public VGraphMenu {
    Q_OBJECT

public:
    VMenuEdit(VGLGraphWidget* graph, const char* name);
};

class VMenuFile : public VGraphMenu {
    Q_OBJECT

public:
    VMenuFile(VGLGraphWidget* graph, const char* name);
};

class VMenuGraph : public VGraphMenu {
    Q_OBJECT

public:
    VMenuGraph(VGLGraphWidget* graph, const char* name);

public slots:
    virtual void EditLineProperties(PlotDataBase* plot);
    virtual void EditContourProperties(VContourPlot* plot);
    // Shows the contour entry exactly for layers of type 5.
    virtual void ShowAutoscaleIntensity(bool shown);
};

class VMenuHelp : public VGraphMenu {
    Q_OBJECT

public:
    VMenuHelp(VGLGraphWidget* graph, const char* name);
};

class VMenuLayer : public VGraphMenu {
    Q_OBJECT

public:
    VMenuLayer(VGLGraphWidget* graph, const char* name);
    // The active-layer dialog, null until the menu opens it.
    QWidget* GetActiveLayerDialog() const { return activeLayerDialog_; }

public slots:
    virtual void EditProperties();

private:
    QWidget* activeLayerDialog_ = nullptr;
};

class VMenuText : public VGraphMenu {
    Q_OBJECT

public:
    VMenuText(VGLGraphWidget* graph, const char* name);

public slots:
    // Enables or disables the "Hide" item (id 6003).
    virtual void SetHideActive(bool active);
};

class VMenuView : public VGraphMenu {
    Q_OBJECT

public:
    // Creates the graph's data-set list dialog ("dlgDatasets").
    VMenuView(VGLGraphWidget* graph, const char* name);
    DlgDatasets* GetDatasetsDialog() const { return datasetsDialog_; }

private:
    DlgDatasets* datasetsDialog_;
};
