#pragma once

// The three tool bars of a graph widget, made by its CreateMenusAndToolBars
// with the graph as parent and hidden until the window that shows the graph
// places them. They switch the graph's mouse mode (cursor mode 0 select,
// 1 zoom, 2 co-ordinates, 3 data, 5 x-range) and show what the mouse points
// at. At most one of the layer tool bar's three buttons is on; every mode
// of the graph tool bar and the line-out turn its read-outs off.

#include "plot/tool_bar_pictures.h"

#include <QCursor>
#include <QFont>
#include <QList>
#include <QToolBar>

class QAction;
class QLabel;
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
    // A rubber-band zoom is over; the graph stays in zoom mode.
    virtual void ZoomFinished();
    // Shows the button of that layer number, made when there is none.
    virtual void AddLayerButton(int layerNumber);
    // Hides the button at position layerNumber - 1 when there is one.
    virtual void HideLayerButton(int layerNumber);
    // Turns the layer's button on and the others off.
    virtual void SelectLayerButton(int layerNumber);

public slots:
    // Select mode: arrow cursor, cursor mode 0, read-outs and line-out off.
    void SetDefaults();
    void SetZoomIn();
    void ZoomOut();
    void ScaleX();
    void ScaleY();
    void ScaleAll();
    // A layer button was clicked: the first button on names the active
    // layer; with none on, layer 1.
    void SetActiveLayer();
    void AxesProperties();

private:
    QAction* AddButton(ToolPicture picture, const QString& text, const QString& name,
                       void (VToolBarGraph::*slot)());
    // Read-outs of the layer tool bar and the line-out off.
    void StopOtherModes();

    VGLGraphWidget* graph_;
    QFont font_;
    QColor colour_;
    QCursor zoomCursor_;
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    // Checkable; the text is the layer number.
    QList<QAction*> layerButtons_;
};

class VToolBarLayer : public QToolBar {
    Q_OBJECT

public:
    VToolBarLayer(VGLGraphWidget* graph, QMainWindow* window, const char* name);

    virtual void ClearReadout();
    // Each sets its button's state; off also hides and empties the label.
    virtual void SetCrossHairsOn(bool on);
    virtual void SetDataOn(bool on);
    virtual void SetXRangeSelectOn(bool on);
    // "x = ", "y = " and, unless z is the largest double, ",  z = ".
    virtual void ShowPosition(double x, double y, double z);
    virtual void ShowXRange(double x1, double x2);
    virtual void ShowXStart(double x1);
    // Enables or disables "Cross Hairs".
    virtual void EnableCrossHairs(bool enabled);
    // Co-ordinates and data off, the graph's mouse tracking off.
    virtual void ResetTools();

    QLabel* GetReadoutLabel() const { return label_; }
    bool IsReadoutShown() const;

public slots:
    void HideXRangeSelect();
    void OnXRangeSelectBtn();
    void SetCrossHairs();
    void ShowData();
    void ShowXRangeSelect();

private:
    QAction* AddToggle(ToolPicture picture, const char* tip, const char* name, void (VToolBarLayer::*slot)());
    void ShowText(const QString& text);
    void HideLabel();
    void ShowLabel();
    void StopLineOut();

    VGLGraphWidget* graph_;
    QAction* crossHairs_ = nullptr;
    QAction* data_ = nullptr;
    QAction* xRange_ = nullptr;
    QLabel* label_ = nullptr;
    QAction* labelAction_ = nullptr;
    QCursor dataCursor_;
};

class VToolBarContour : public QToolBar {
    Q_OBJECT

public:
    VToolBarContour(VGLGraphWidget* graph, QMainWindow* window, const char* name);

    // Shows or hides "Line Out" (a 3-D view has no line-outs).
    virtual void ShowLineOutButton(bool shown);
    // The graph's mouse tracking off.
    virtual void StopLineOut();

public slots:
    // Opens, or shows again, the line-out window of the active layer's
    // contour plot; nothing when its first plot is no contour plot, or once
    // the program is asked to end.
    void DoLineOut();

private:
    VGLGraphWidget* graph_;
    QAction* lineOut_ = nullptr;
};

// The read-out text of a position: six significant digits in the shorter
// of fixed and exponent form; z only when it is below the largest double.
QString FormatReadout(double x, double y, double z);
// The look of a read-out label: a raised panel on the base colour, at
// least 60 pixels wide, centred text in 8-point "Times New Roman".
void StyleReadoutLabel(QLabel* label);
