/*
 * Paints the model's cells into a framebuffer kept between repaints, then copies that to the
 * window and draws line plots and axis lines over it. Positions go to the builder through
 * BuildCells, and the finished cells come back through TakeBuiltCells, which also adds the values
 * that waited. Each added value leaves either a pending fill or a reason to redraw everything, and
 * UpdateCellImage settles both at the next paint. Whatever changes the cells, their colours or the
 * layer's place must therefore set redrawAllCells_ or mark the model's colours stale. SetDetector
 * comes before the positions, as the builder is given the model's detector.
 */
#include "display/image_plane_plot_wgt.h"

#include "display/tvn_legend_contour.h"
#include "plot/axis.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/plot_message.h"
#include "plot/position_blocks.h"
#include "plot/started_thread.h"
#include "plot/thread_handover.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QTimer>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace {

// Repaints asked for within this time are served by one.
constexpr int kRepaintIntervalMs = 20;
// Beyond this many waiting fills one redraw of every cell is cheaper.
constexpr std::size_t kMostPendingFills = 4096;
const QPoint kLegendPlacement(95, 50);
constexpr double kLegendWidthFactor = 1.2;
constexpr int kLegendPointSize = 8;
// The cleared cell image's colour, which a cell without a value keeps.
constexpr float kUnfilledColor[3] = {1.0f, 1.0f, 1.0f};

ImageCellDrawMeter imageCellDrawMeter = nullptr;

ImagePlaneDetector ToDetector(const DetectorImageDescription& description)
{
    ImagePlaneDetector detector;
    detector.count1 = description.pixelCount1;
    detector.count2 = description.pixelCount2;
    detector.spacing1 = description.pixelSpacing1;
    detector.spacing2 = description.pixelSpacing2;
    detector.shape = description.shape;
    detector.symmetric = description.portionCode;
    return detector;
}

// Each record holds the two doubles p and q; none once `stop` is set.
std::vector<ImagePlanePoint> PositionsOf(const LosDisplayRecords& records, const std::atomic<bool>& stop)
{
    // The words are copied as raw bytes into two doubles below, so the sizes must agree exactly.
    static_assert(sizeof(LosDisplayWords) == 2 * sizeof(double));
    std::vector<ImagePlanePoint> positions(records.count);
    const bool whole = GoThroughPositions(0, records.count, &stop, [&](std::size_t k) {
        const LosDisplayWords words = records.words(k);
        double pq[2];
        std::memcpy(pq, words.data(), sizeof pq);
        positions[k] = {pq[0], pq[1]};
        return true;
    });
    // A pass cut short leaves the rest of the positions at their initial values, so nothing is
    // returned instead of a partly filled set.
    if (!whole)
        return {};
    return positions;
}

}  // namespace

// The builder calls back on its own thread, where neither the model nor the widget may be touched,
// so the callback just queues TakeBuiltCells for this widget.
ImagePlanePlotWgt::ImagePlanePlotWgt(QWidget* parent, const char* name)
    : VGLGraphWidget(parent, QStringLiteral("X Axis"), QStringLiteral("Y Axis"), QStringLiteral("Z Axis"), 1, name),
      cellsBuilder_([this] { QueueHandedOver(this, [this] { TakeBuiltCells(); }); })
{
    Init();
}

// The framebuffer is released here, while the widget's context can still be made current, and not
// left to the member's destructor.
ImagePlanePlotWgt::~ImagePlanePlotWgt()
{
    ReleaseCellImage();
}

void ImagePlanePlotWgt::initializeGL()
{
    VGLGraphWidget::initializeGL();
    // Qt calls initializeGL again when the widget gets a new context. The framebuffer belongs to
    // the old one, so it is released before that context goes, and the new one starts with a full
    // redraw.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &ImagePlanePlotWgt::ReleaseCellImage,
            Qt::UniqueConnection);
    redrawAllCells_ = true;
}

void ImagePlanePlotWgt::ReleaseCellImage()
{
    if (cellImage_ == nullptr) {
        return;
    }
    // Deleting GL objects needs their context current. When the context is already gone, just the
    // C++ object is left to drop.
    if (context() != nullptr) {
        makeCurrent();
        cellImage_.reset();
        doneCurrent();
    } else {
        cellImage_.reset();
    }
}

void ImagePlanePlotWgt::Init()
{
    VGraphLayer* layer = GetActiveLayer();
    for (int axis : {0, 1}) {
        layer->GetAxis(axis)->SetTicksShown(false);
        layer->GetAxis(axis)->SetLabelsShown(false);
    }
    ShowTitle(false);
    layer->SetXAxisTitle(QString());
    layer->SetYAxisTitle(QString());

    legend_ = new TVNLegendContour(layer, this, "legend");
    legend_->SetPlacement(kLegendPlacement);
    legend_->setFont(QFont(QStringLiteral("Times New Roman"), kLegendPointSize, QFont::Normal));
    // A QRect made from two points includes both, so this is 10 by 10 pixels, a placeholder until
    // UpdateLegend sizes the box to its text.
    legend_->setGeometry(QRect(QPoint(0, 0), QPoint(9, 9)));
    legend_->SetBoxRect(legend_->geometry());
    legend_->Relayout(width(), height());
    // Each pixel shows its line of sight's window-integrated intensity.
    legend_->SetUnits(QStringLiteral("erg/cm^2/s/sr"));
    legend_->hide();
    // The legend stands beside the image, never over it.
    AddTextBox(legend_);
    SetAreaKeptClear(true);

    repaintTimer_ = new QTimer(this);
    repaintTimer_->setSingleShot(true);
    repaintTimer_->setInterval(kRepaintIntervalMs);
    connect(repaintTimer_, &QTimer::timeout, this, [this] { QOpenGLWidget::update(); });
    model_.SetRepaintHook([this] { ScheduleRepaint(); });
}

// A running timer is not restarted, so a steady stream of values cannot put the repaint off.
// Values at 0, 5 and 15 ms share the one repaint due at 20 ms.
void ImagePlanePlotWgt::ScheduleRepaint()
{
    if (!repaintTimer_->isActive()) {
        repaintTimer_->start();
    }
}

// The kept image was drawn with the old layer projection, so no cell in it can be reused; the same
// holds for SetGraphSize.
void ImagePlanePlotWgt::SetGraphOffset(const VVector3D& offset)
{
    VGLGraphWidget::SetGraphOffset(offset);
    redrawAllCells_ = true;
}

void ImagePlanePlotWgt::SetGraphSize(const VVector3D& size)
{
    VGLGraphWidget::SetGraphSize(size);
    redrawAllCells_ = true;
}

void ImagePlanePlotWgt::UpdateAll()
{
    VGLGraphWidget::UpdateAll();
}

void ImagePlanePlotWgt::SetDetector(const DetectorImageDescription& detector)
{
    // Dropped first, so that cells built for the previous detector cannot be taken into the new
    // run.
    cellsBuilder_.Abandon();
    model_.SetDetector(ToDetector(detector));
    // The fills are cell numbers of the old cells and mean nothing for the new ones.
    pendingFills_.clear();
    redrawAllCells_ = true;
    HideLegend();
    update();
}

void ImagePlanePlotWgt::SetNumPixels(int count)
{
    model_.SetPixelCount(count);
}

void ImagePlanePlotWgt::TakeRecords(LosDisplayRecords records)
{
    // The records are moved into the task, so reading them out happens on the building thread.
    BuildCells([records = std::move(records)](const std::atomic<bool>& stop) { return PositionsOf(records, stop); });
}

void ImagePlanePlotWgt::SetPixelPositions(std::span<const ImagePlanePoint> positions)
{
    // The span is only borrowed from the caller, so the positions are copied before the other
    // thread uses them. The task moves its copy out and so gives the positions just once.
    BuildCells([copy = std::vector<ImagePlanePoint>(positions.begin(), positions.end())](
                   const std::atomic<bool>&) mutable { return std::move(copy); });
}

void ImagePlanePlotWgt::BuildCells(ImagePlaneCellsBuilder::Positions positions)
{
    // Put into the waiting state before the ask, so that values arriving during the build are
    // queued. This also empties the queue of the previous cells.
    model_.AwaitCells();
    pendingFills_.clear();
    redrawAllCells_ = true;
    HideLegend();
    update();
    if (!cellsBuilder_.Ask(model_.GetDetector(), std::move(positions))) {
        // Setting empty cells ends the wait; otherwise values would go on queueing for cells that
        // never come. The values returned can be dropped, as AwaitCells has just cleared the
        // queue.
        model_.SetCells(ImagePlaneCells());
        ShowPlotMessageLater(ThreadNotStartedText(QStringLiteral("image")), this);
    }
}

void ImagePlanePlotWgt::TakeBuiltCells()
{
    // Empty when a later ask or an abandon overtook the build while this call was still queued.
    std::optional<ImagePlaneCells> cells = cellsBuilder_.TakeBuilt();
    if (!cells)
        return;
    // Set before the waiting values are added, so that AddPixelValues does not collect a pending
    // fill for each of them.
    redrawAllCells_ = true;
    AddPixelValues(model_.SetCells(std::move(*cells)));
    update();
}

void ImagePlanePlotWgt::Reset()
{
    model_.Reset();
    pendingFills_.clear();
    redrawAllCells_ = true;
    HideLegend();
    update();
}

void ImagePlanePlotWgt::AddPixelValue(int index, double value)
{
    const PixelValue pixel{index, value};
    AddPixelValues(std::span(&pixel, 1));
}

void ImagePlanePlotWgt::AddPixelValues(std::span<const PixelValue> pixels)
{
    bool firstPixel = false;
    bool rescaled = false;
    for (const PixelValue& pixel : pixels) {
        const ImagePlaneFill fill = model_.AddPixelValue(pixel.index, pixel.value);
        if (fill.IsEmpty())
            continue;
        // A value that widened the range needs no pending fill: the model's colours are then
        // stale, which makes UpdateCellImage draw every cell. The 4097th waiting fill empties the
        // list and asks for a full redraw instead.
        if (!fill.rescaled && !redrawAllCells_) {
            pendingFills_.push_back(fill);
            if (pendingFills_.size() > kMostPendingFills) {
                pendingFills_.clear();
                redrawAllCells_ = true;
            }
        }
        firstPixel = firstPixel || pixel.index == 1;
        rescaled = rescaled || fill.rescaled;
    }
    // The legend appears with pixel 1 and is laid out again when the range widens, once for the
    // whole batch.
    if (firstPixel)
        legend_->show();
    if (firstPixel || rescaled)
        UpdateLegend();
}

// No update() is needed here: the model's repaint hook starts the timer once it has accepted the
// values.
void ImagePlanePlotWgt::SetValueBuffer(const std::vector<double>& values)
{
    model_.SetValues(values);
    redrawAllCells_ = true;
    UpdateLegend();
}

void ImagePlanePlotWgt::SetColorBarId(int id)
{
    model_.SetColorMapId(id);
    redrawAllCells_ = true;
    legend_->update();
}

void ImagePlanePlotWgt::GetValueRange(double& least, double& greatest) const
{
    model_.GetValueRange(least, greatest);
}

void ImagePlanePlotWgt::HideLegend()
{
    legend_->hide();
    // Laid out after the hide, so that the layout finds the legend hidden.
    LayoutTextBoxes(width(), height());
}

void ImagePlanePlotWgt::GraphAreaChanged()
{
    redrawAllCells_ = true;
    VGLGraphWidget::GraphAreaChanged();
}

void ImagePlanePlotWgt::UpdateLegend()
{
    const QRect text = legend_->GetTextRect();
    // A text 100 pixels wide gets a box 120 wide; the fraction is cut off.
    legend_->resize(int(kLegendWidthFactor * text.width()), text.height());
    legend_->SetBoxRect(legend_->contentsRect());
    LayoutTextBoxes(width(), height());
    legend_->update();
}

void ImagePlanePlotWgt::resizeGL(int width, int height)
{
    VGLGraphWidget::resizeGL(width, height);
    legend_->Relayout(width, height);
    redrawAllCells_ = true;
}

void ImagePlanePlotWgt::paintGL()
{
    const QSize pixels = FramebufferSize();
    if (pixels.isEmpty()) {
        return;
    }
    UpdateCellImage(pixels);
    const QRect all(QPoint(0, 0), pixels);
    // A null target means the context's default framebuffer, which in a QOpenGLWidget is the
    // widget's own. The copy covers the whole target, so whatever lies over the image must be
    // drawn after it.
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, all, cellImage_.get(), all);
    BeginLayerPass(pixels);
    // A line plot dropped onto the complete image lies over it.
    DrawLayerPlots(GetActiveLayer());
    // Applied after the line plots, which use the layer's full square; just the axis lines shrink
    // to frame the image.
    ScaleToImageBox(pixels);
    DrawAxisLines();
    glFlush();
}

// Used for both the kept image and the window, so that cells and overlays share one projection. It
// resets the modelview matrix too, so ScaleToImageBox must follow it and not precede it.
void ImagePlanePlotWgt::BeginLayerPass(const QSize& pixels)
{
    ResetFixedFunctionState();
    glViewport(0, 0, pixels.width(), pixels.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    SetLayerProjection(GetActiveLayer());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ImagePlanePlotWgt::ScaleToImageBox(const QSize& pixels)
{
    const VVector3D box = ImageBoxShare(pixels);
    glScaled(box.x(), box.y(), 1.0);
}

// The direction in which the image would be too short for the area is shrunk. For an area of 800
// by 400 pixels (ratio 2), an image of ratio 1 gets the shares 0.5 and 1, thus 400 by 400; one of
// ratio 4 gets 1 and 0.5, thus 800 by 200. Without an area or cells the full square is used; the
// negated tests catch NaN as well.
VVector3D ImagePlanePlotWgt::ImageBoxShare(const QSize& pixels) const
{
    const double areaWidth = GetGraphSize().x() * pixels.width();
    const double areaHeight = GetGraphSize().y() * pixels.height();
    if (!(areaWidth > 0.0) || !(areaHeight > 0.0) || model_.Cells().IsEmpty()) {
        return VVector3D(1.0, 1.0, 1.0);
    }
    const double image = model_.Cells().AspectRatio();
    const double area = areaWidth / areaHeight;
    return image > area ? VVector3D(1.0, area / image, 1.0) : VVector3D(image / area, 1.0, 1.0);
}

void ImagePlanePlotWgt::UpdateCellImage(const QSize& pixels)
{
    const bool fresh = cellImage_ == nullptr || cellImage_->size() != pixels;
    if (fresh) {
        cellImage_ = std::make_unique<QOpenGLFramebufferObject>(pixels);
    }
    // Read before any drawing, because DrawCells calls Colors(), which clears the stale mark. A
    // new framebuffer has no usable contents and needs every cell.
    const bool all = fresh || redrawAllCells_ || model_.AreColorsStale();
    if (!all && pendingFills_.empty()) {
        return;
    }
    cellImage_->bind();
    BeginLayerPass(pixels);
    ScaleToImageBox(pixels);
    if (all) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Cells from Received() on hold no value yet, so the clear has already given them their
        // colour.
        DrawCells(0, model_.Received());
    } else {
        for (const ImagePlaneFill& fill : pendingFills_) {
            DrawCells(fill.first, fill.last);
        }
    }
    glFlush();
    cellImage_->release();
    // Also emptied after a full redraw, which has covered these fills.
    pendingFills_.clear();
    redrawAllCells_ = false;
}

void ImagePlanePlotWgt::DrawCells(int first, int last)
{
    const ImagePlaneCells& cells = model_.Cells();
    const std::vector<float>& colors = model_.Colors();
    // The range is cut to cells that have both corners and colours, so a fill reaching past either
    // reads nothing beyond the arrays.
    const int bound = std::min({last, cells.CellCount(), static_cast<int>(colors.size() / 4)});
    first = std::max(first, 0);
    if (first >= bound) {
        return;
    }
    // One call for the whole run: a software renderer spends more on a call
    // than on a cell, and an image holds some 250,000 cells. A cell without
    // a value takes the cleared image's white.
    const std::vector<float>& corners = cells.TriangleCorners();
    // The corners are x, y pairs and each needs r, g, b, so 12 floats of corners call for 18 of
    // colour. The array spans all cells, which lets corner numbers index it directly, but just the
    // drawn cells are filled in.
    cornerColors_.resize(corners.size() / 2 * 3);
    for (int cell = first; cell < bound; ++cell) {
        const float* rgb = model_.IsFilled(cell) ? &colors[4 * static_cast<std::size_t>(cell)] : kUnfilledColor;
        for (int corner = cells.TriangleCornersOf(cell); corner < cells.TriangleCornersOf(cell + 1); ++corner)
            std::copy(rgb, rgb + 3, &cornerColors_[3 * static_cast<std::size_t>(corner)]);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // GL reads both arrays from our memory during glDrawArrays, so neither vector may be resized
    // before that call.
    glVertexPointer(2, GL_FLOAT, 0, corners.data());
    glColorPointer(3, GL_FLOAT, 0, cornerColors_.data());
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT, GL_FILL);
    EnableSquareClipPlanes();
    const int firstCorner = cells.TriangleCornersOf(first);
    // A cell's corners end where the next cell's begin, so cells first to bound - 1 form one
    // unbroken run.
    glDrawArrays(GL_TRIANGLES, firstCorner, cells.TriangleCornersOf(bound) - firstCorner);
    if (imageCellDrawMeter != nullptr)
        imageCellDrawMeter(bound - first);
    // The clipping, culling and client arrays are switched off again so that the line plots and
    // axis lines are not drawn with them.
    DisableSquareClipPlanes();
    glDisable(GL_CULL_FACE);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void SetImageCellDrawMeter(ImageCellDrawMeter meter)
{
    imageCellDrawMeter = meter;
}

void ImagePlanePlotWgt::DrawAxisLines()
{
    VGraphLayer* layer = GetActiveLayer();
    for (int axis : {1, 0}) {
        if (VAxis* line = layer->GetAxis(axis)) {
            line->DrawAxisLine(false);
        }
    }
}

void ImagePlanePlotWgt::dragEnterEvent(QDragEnterEvent* event)
{
    if (!model_.IsComplete()) {
        event->ignore();
        return;
    }
    VGLGraphWidget::dragEnterEvent(event);
}

// Tested again although dragEnterEvent did so, since a new image may have started while the drag
// was under way.
void ImagePlanePlotWgt::dropEvent(QDropEvent* event)
{
    if (!model_.IsComplete()) {
        event->ignore();
        return;
    }
    VGLGraphWidget::dropEvent(event);
}

// The image is only looked at: no zoom, pick, edit or context menu.
void ImagePlanePlotWgt::mousePressEvent(QMouseEvent*) {}
// An empty body leaves the event accepted, so Qt does not pass it on to the parent widget either.
void ImagePlanePlotWgt::mouseReleaseEvent(QMouseEvent*) {}
void ImagePlanePlotWgt::mouseDoubleClickEvent(QMouseEvent*) {}
void ImagePlanePlotWgt::mouseMoveEvent(QMouseEvent*) {}
void ImagePlanePlotWgt::contextMenuEvent(QContextMenuEvent*) {}
