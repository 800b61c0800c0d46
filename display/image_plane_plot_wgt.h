#pragma once

// The detector image of a running simulation: one coloured cell per detector
// pixel (rectangle, disk, or azimuthally symmetric disk), filled as the run
// reports each pixel's value, recoloured when the value range widens, with
// a colour legend. The layer supplies only the drawing area and two axis
// lines; the image cannot be zoomed, picked or edited, and takes a dropped
// line plot only once the image is complete.
//
// Shape: the image keeps its own width to height (a strip no thinner than
// the shared layout allows), as large as the graph area allows and centred
// in it; the two axis lines frame the image.
//
// Drawing: the cells are drawn into an image kept between repaints; a
// repaint draws only the cells filled since the last one, unless the range
// widened, and repaints asked for in quick succession are served by one.
//
// Positions: the cells of the pixels' positions are built on a thread of
// their own (display/image_plane_cells_builder.h), however the positions
// come (a run's records or a whole set), so that the window's thread only
// copies them; it paints an empty image until the cells are taken, and the
// values that come meanwhile are shown on them then.

#include "display/image_plane_cells_builder.h"
#include "display/image_plane_model.h"
#include "plot/graph_widget.h"
#include "setup/image_plane_display.h"

#include <memory>
#include <span>
#include <vector>

class QTimer;
class TVNLegendContour;

class ImagePlanePlotWgt : public VGLGraphWidget, public ImagePlaneDisplay {
    Q_OBJECT

public:
    explicit ImagePlanePlotWgt(QWidget* parent, const char* name = nullptr);
    ~ImagePlanePlotWgt() override;

    // ---- As the progress monitor drives it
    QWidget* Widget() override { return this; }
    void SetGraphOffset(const VVector3D& offset) override;
    void SetGraphSize(const VVector3D& size) override;
    void SetDetector(const DetectorImageDescription& detector) override;
    void SetNumPixels(int count) override;
    void TakeRecords(LosDisplayRecords records) override;
    bool RecordsTaken() const override { return model_.ArePositionsSet(); }
    void NewImage() override { Reset(); }
    void ShowPixel(int index, double value) override { AddPixelValue(index, value); }

    const ImagePlaneModel& GetModel() const { return model_; }
    TVNLegendContour* GetLegend() const { return legend_; }

public slots:
    void UpdateAll() override;
    void HideLegend();
    // A new image on the same cells: no values, the legend hidden.
    void Reset();
    // Replaces the values of all cells.
    void SetValueBuffer(const std::vector<double>& values);
    void SetColorBarId(int id);
    // The pixels' positions: their cells are built anew.
    void SetPixelPositions(std::span<const ImagePlanePoint> positions);
    void AddPixelValue(int index, double value);
    void GetValueRange(double& least, double& greatest) const;
    // Sizes the legend to its text and places it.
    void UpdateLegend();

protected:
    void GraphAreaChanged() override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Init();
    void ScheduleRepaint();
    // Every way positions come: the cells built from them in the background.
    void BuildCells(ImagePlaneCellsBuilder::Positions positions);
    // Takes the cells just built, if they are still wanted, and shows on
    // them the values that waited.
    void TakeBuiltCells();
    // Adds the values in order; the legend follows once, after the last.
    void AddPixelValues(std::span<const PixelValue> pixels);
    // Plain GL state, the whole target as viewport and the layer's
    // projection, for a target of that many pixels.
    void BeginLayerPass(const QSize& pixels);
    // The share of the graph area's width and height that the image takes
    // for a target of that many pixels: the image's own shape, as large as
    // the area allows, centred in it.
    VVector3D ImageBoxShare(const QSize& pixels) const;
    // Makes the layer's square that box in the current modelview matrix.
    void ScaleToImageBox(const QSize& pixels);
    // Brings the kept cell image up to date: all cells or the new ones.
    void UpdateCellImage(const QSize& pixels);
    // Cells first .. last - 1 that hold a value, in the current projection.
    void DrawCells(int first, int last);
    void DrawAxisLines();
    void ReleaseCellImage();

    ImagePlaneModel model_;
    TVNLegendContour* legend_ = nullptr;
    QTimer* repaintTimer_ = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> cellImage_;
    // Cells filled since the cell image was last brought up to date.
    std::vector<ImagePlaneFill> pendingFills_;
    bool redrawAllCells_ = true;
    // r, g, b per corner of the cells' triangles, as last drawn.
    std::vector<float> cornerColors_;
    // Last, so that it goes first: its thread hands nothing to a widget
    // partly gone.
    ImagePlaneCellsBuilder cellsBuilder_;
};

// For tests: told, on the window's thread, of every draw call of the image's
// cells, with the cells it draws, so that a test counts the calls a repaint
// makes. Null for none.
using ImageCellDrawMeter = void (*)(int cells);
void SetImageCellDrawMeter(ImageCellDrawMeter meter);
