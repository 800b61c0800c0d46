#pragma once

// The three tool bars of a graph widget, made by its CreateMenusAndToolBars
// with the graph as parent and hidden until the window that shows the graph
// places them.

#include <QToolBar>

class QMainWindow;
class VGLGraphWidget;

class VToolBarGraph : public QToolBar {
    Q_OBJECT

public:
    VToolBarGraph(VGLGraphWidget* graph, QMainWindow* window, const char* name);

    // Enables or disables "Zoom In" and "Zoom Out" together.
    virtual void EnableZoom(bool enabled);
    // Shows or hides "Zoom In" and "Zoom Out" together (a 3-D view has no
    // rubber-band zoom).
    virtual void ShowZoomButtons(bool shown);
    // A rubber-band zoom is over.
    virtual void ZoomFinished();
    virtual void AddLayerButton(int layerNumber);
    virtual void HideLayerButton(int layerNumber);
    // Turns the layer's button on and the others off.
    virtual void SelectLayerButton(int layerNumber);

private:
    VGLGraphWidget* graph_;
};

class VToolBarLayer : public QToolBar {
    Q_OBJECT

public:
    VToolBarLayer(VGLGraphWidget* graph, QMainWindow* window, const char* name);

    virtual void ClearReadout();
    // "x = ", "y = " and, unless z is the largest double, " z = ".
    virtual void ShowPosition(double x, double y, double z);
    // Enables or disables "Cross Hairs".
    virtual void EnableCrossHairs(bool enabled);

private:
    VGLGraphWidget* graph_;
};

class VToolBarContour : public QToolBar {
    Q_OBJECT

public:
    VToolBarContour(VGLGraphWidget* graph, QMainWindow* window, const char* name);

    // Shows or hides "Line Out" (a 3-D view has no line-outs).
    virtual void ShowLineOutButton(bool shown);

private:
    VGLGraphWidget* graph_;
};
