#pragma once

// The graph widget with a 3-D view. When its active layer has a 3-D type
// (6 or more) it draws that layer alone over the whole widget: the layer's
// plots, then its box axes with their ticks and labels, through a camera
// (view_3d.h) that the user turns with a plain left drag, orbits, moves,
// scales and zooms with E, M, S and Z held, zooms with the wheel and resets
// with Escape. Picking finds the nearest cell. With a 2-D active layer it
// is the 2-D graph, and the wheel and the keys do nothing.
//
// A contour plot of the active layer can be switched from a flat colour map
// to a 3-D surface and back, keeping its name, colour map, shading, mesh,
// log scale, value range and the x and y axis ranges.

#include "plot/graph_widget.h"
#include "plot/view_3d.h"

#include <QPointF>

#include <array>

class VGraphLayer3D;

class VGLGraphWidget3D : public VGLGraphWidget {
    Q_OBJECT

public:
    // With a 3-D layer type, a first layer of that type with the titles, and
    // the 2-D tool-bar items hidden; else the 2-D graph's first layer.
    VGLGraphWidget3D(QWidget* parent, const QString& xTitle, const QString& yTitle, const QString& zTitle,
                     int layerType, const char* name = nullptr);

    // A new VGraphLayer3D of the type (set up from the template for a
    // template's 3-D graph) joins the graph as its active layer, with a new
    // view when it is 3-D; a layer of a 2-D type draws as in the 2-D graph.
    void AddTitledLayer(const QString& xTitle, const QString& yTitle, const QString& zTitle, int layerType,
                        bool template3D) override;
    // The 3-D layer's 3-D contour plots, named 4 in a pick.
    void DrawLayerPlots(VGraphLayer* layer) override;
    QImage GrabGraphImage() override;
    // Switches the active layer's contour plot back to 2-D when the template
    // says its layer is 2-D.
    void ApplyTemplateLayerKind() override;

    // The active layer's 2-D contour plot becomes a 3-D surface (type 8);
    // false, nothing changed, when the layer is not a 2-D layer whose first
    // plot is a contour plot.
    virtual bool SwitchTo3DContour();
    // The active layer's 3-D contour plot becomes a flat colour map (type 4);
    // false, nothing changed, when the layer is not a 3-D layer whose first
    // plot is a 3-D contour plot.
    virtual bool SwitchTo2DContour(bool flag);
    virtual void Hide2DToolBarItems();
    virtual void Show2DToolBarItems();
    // The template's view, when a template is set and every value of it is
    // a number; otherwise the view stays.
    virtual void ApplyTemplateView();

    const View3D& GetView() const { return view_; }
    void SetView(const View3D& view) { view_ = view; }
    // The active layer when it is a 3-D layer of a 3-D type, else null.
    VGraphLayer3D* Active3DLayer() const;

public slots:
    // The view of the table in view_3d.h, keeping the key mode.
    virtual void InitMovement();

protected:
    // 1, then the view: eye, up, (azimuth, elevation, 0), translation,
    // rotation and scale as three doubles each, and the zoom.
    void WriteDimension(QDataStream& stream) const override;
    void DrawScene(DrawMode mode) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void DrawBoxAxes(VGraphLayer3D* layer);
    // After the view changed: repaint and lay the titles out again.
    void ViewChanged();
    // The axis titles follow the box once a paint has placed it elsewhere.
    void LayOutTitlesWhenBoxMoved(const VGraphLayer3D& layer);

    View3D view_;
    std::array<QPointF, 8> laidOutCorners_;
    QPoint lastMousePosition_;
};
