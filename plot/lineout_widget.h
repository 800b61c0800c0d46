#pragma once

// A graph of a line-out window: a graph widget cut down to one layer whose
// right-click popup has no Layers menu and whose tool bars are never shown.
// The contour graph (layer type 4) shows the window's contour plot, which
// it borrows from its source graph, and carries the cross-hair: it tells
// where the lines through it lie and moves it by single pixels. The
// two line-out graphs (type 1) show the curves and refit their value axis
// at every rebuild while "Auto Rescale" is on. A value picked in data mode
// in any graph is announced as a contour cell so that the others mark it.

#include "plot/graph_widget.h"
#include "plot/line_data.h"
#include "plot/region_lineouts.h"
#include "plot/selected_item.h"

#include <QList>

#include <optional>

class QAction;
class VLineoutWindow;

class VLineoutWidget : public VGLGraphWidget {
    Q_OBJECT

public:
    VLineoutWidget(VLineoutWindow* owner, QWidget* parent, const QString& xTitle, const QString& yTitle,
                   const QString& zTitle, int layerType);

    // A line-out graph never gets a second layer: nothing is added.
    VGraphLayer* AddLayer(const QString& xTitle, const QString& yTitle, const QString& zTitle,
                          int layerType) override;
    // Always the first layer.
    void SetActiveLayerByNumber(int n) override;
    // New first layer; contour plots only lose their line-out record.
    void ResetGraph() override;
    bool ShowSelectedValue() override;

    // The strips of one pixel along the horizontal and vertical lines through
    // the cross-hair, across the active layer's square; none without a
    // layer or pixels.
    std::optional<LineoutStrips> CrossHairStrips() const;
    // One pixel (dx, dy each -1, 0 or 1; y down); a step that would leave
    // the widget is refused. Stops the mouse from dragging the cross-hair,
    // picks at it and announces the pick with ItemSelected.
    virtual void MoveCrossHair(int dx, int dy);
    // Draws the cross-hair through the pixel (y down), picks there and
    // announces the pick with ItemSelected.
    virtual void PlaceCrossHair(const QPoint& pixel);
    // The cross-hair's pixel (y down).
    QPoint GetCrossHairPixel() const { return GetPickPoint(); }
    // The style every line-out curve of this graph shares.
    virtual void SetLineData(const LineData& style) { lineStyle_ = style; }
    virtual LineData GetLineData() const { return lineStyle_; }
    virtual bool GetAutoRescale() const { return autoRescale_; }
    virtual VLineoutWindow* GetOwnerWindow() const { return owner_; }
    // "Auto Rescale" of the Graph menu; null in the contour graph.
    QAction* GetAutoRescaleAction() const { return autoRescaleAction_; }

public slots:
    // Marks what corresponds to a cell picked in another graph: the point
    // of a line-out curve, or the cell itself with its value read out.
    void CellItem(SelectedItem* cell);
    void SaveCrossHairPosition();
    void NewCrossHairPosition();
    void SetAutoRescale(bool on) { autoRescale_ = on; }

signals:
    void CellItemSelected(SelectedItem* cell);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeGL(int width, int height) override;
private:
    void TrimMenus(int layerType);
    // The pixel of the cross-hair's normalised position on the active layer.
    QPoint CrossHairPointToPixel(int width, int height) const;

    VLineoutWindow* owner_;
    bool autoRescale_ = true;
    QAction* autoRescaleAction_ = nullptr;
    LineData lineStyle_;
    SelectedItem cellItem_;
    double savedCrossHairX_ = 0.0;
    double savedCrossHairY_ = 0.0;
};
