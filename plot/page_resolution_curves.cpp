/*
 * Prints curves of many points at the page's resolution instead of point by point. The constructor
 * picks the plots and notes where their axes boxes lie in the window. Cut reduces each curve to
 * cells about as wide as its printed line, and Print places the outcome on the page, as an image
 * where the cut gave one and as polylines otherwise. The `curves_` entries carry results from step
 * to step, so Cut has to come before Print. HiddenFromPass keeps the same plots invisible while it
 * lives.
 */
#include "plot/page_resolution_curves.h"

#include "plot/axis.h"
#include "plot/curve_point_grid.h"
#include "plot/curve_point_grid_symbols.h"
#include "plot/double_array.h"
#include "plot/feedback_replay.h"
#include "plot/gl_projection.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/line_plot_vertices.h"
#include "plot/plot_data.h"
#include "plot/work_with_progress.h"

#include <QPainter>
#include <QPolygon>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <span>

namespace {

// Copied from the object's `work_` as Print ends, so that the counts outlive the object that
// gathered them.
PageCurvesWork lastWork;

// The layer's axes box in the window pixels of the graph's passes (y up),
// through the projection the passes draw the layer with; none without a
// GL context.
std::optional<QRectF> AxesBoxInWindow(VGLGraphWidget& graph, const VGraphLayer& layer)
{
    if (graph.context() == nullptr) {
        return std::nullopt;
    }
    // The context stays current afterwards, with its viewport and both matrices overwritten: GL
    // code that runs next has to set its own.
    graph.makeCurrent();
    // Device pixels, not widget units: an 800 x 600 widget at a ratio of 2 gives a viewport of
    // 1600 x 1200.
    const QSize pixels = graph.size() * graph.devicePixelRatioF();
    glViewport(0, 0, pixels.width(), pixels.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    graph.SetLayerProjection(&layer);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    double depth = 0.0;
    // In the layer's projection the axes box is the unit square about the origin, which is also
    // why BoxFraction adds 0.5.
    if (!ProjectToWindow(&left, &bottom, &depth, -0.5, -0.5, 0.0) ||
        !ProjectToWindow(&right, &top, &depth, 0.5, 0.5, 0.0)) {
        return std::nullopt;
    }
    // With y up, the rectangle's top() holds the lower edge and bottom() the upper one. PageBox
    // and PrintPoints count on this.
    return QRectF(QPointF(left, bottom), QPointF(right, top));
}

// The window box on the page (y down).
QRectF PageBox(const QRectF& windowBox, const ReplayPage& page)
{
    // The flip puts the upper edge first again: on a page 1000 high with scaleY 2, window edges
    // 100 and 400 become a top of 200 and a bottom of 800.
    return QRectF(QPointF(windowBox.left() * page.scaleX, page.height - windowBox.bottom() * page.scaleY),
                  QPointF(windowBox.right() * page.scaleX, page.height - windowBox.top() * page.scaleY));
}

// The plot's axes as a cut of `columns` x `rows` pixels shows them.
CurveResolution PageResolution(const VPlotData& plot, int columns, int rows)
{
    // Both axes are dereferenced unchecked: the constructor takes only layers that have them.
    const AxisData& x = plot.GetLayer()->GetAxis(0)->GetAxisData();
    const AxisData& y = plot.GetLayer()->GetAxis(1)->GetAxisData();
    CurveResolution resolution;
    resolution.columns = columns;
    resolution.rows = rows;
    resolution.least = x.GetMin();
    resolution.most = x.GetMax();
    resolution.logarithmic = x.IsLogarithmic();
    resolution.yLeast = y.GetMin();
    resolution.yMost = y.GetMax();
    resolution.yLogarithmic = y.IsLogarithmic();
    return resolution;
}

// The image's covered pixels in the colour, the rest clear, rows downwards
// as a page's are.
QImage PageImage(const CurveImage& image, const QColor& colour)
{
    const int columns = image.frame.columns;
    const int rows = image.frame.rows;
    QImage page(columns, rows, QImage::Format_Mono);
    if (page.isNull()) {
        return page;
    }
    // Index 0 is transparent, so that whatever is already on the page shows between the covered
    // pixels.
    page.setColorTable({qRgba(0, 0, 0, 0), colour.rgba()});
    page.fill(0);
    for (int row = 0; row < rows; ++row) {
        uchar* line = page.scanLine(rows - 1 - row);
        for (int column = 0; column < columns; ++column) {
            if (image.Covers(column, row)) {
                // Format_Mono packs eight pixels to a byte, the leftmost in the highest bit:
                // column 10 sets 0x20 in byte 1.
                line[column >> 3] |= uchar(0x80 >> (column & 7));
            }
        }
    }
    return page;
}

// Where a value of the frame lies across the window box, 0 to 1.
double BoxFraction(const AxisFrame& frame, double value)
{
    return frame.Normalize(value) + 0.5;
}

// A plot's symbols as the page prints them (PainterFeedbackSurface), and
// the page's pixels a pixel of the cut spans.
struct PageSymbols {
    int kind = 0;
    int size = 0;
    double cutPixelWidth = 1.0;
    double cutPixelHeight = 1.0;
};

// The symbol in the cut's pixels: one covered where the printed symbol inks
// a page pixel of it, the symbol about the middle of the middle one.
SymbolPixels PageSymbolPixels(const PageSymbols& symbols)
{
    // Room for the symbol and its outline's width, and a pixel about.
    const double reach = symbols.size + kPrintedOutlineWidth;
    // Measured in the smaller side of a cut pixel, so that the symbol fits both ways. A reach of
    // 10 with cut pixels 4 x 5 gives ceil(2.5) + 1 = 4 cells each side of the middle, 9 in all.
    const int cells = int(std::ceil(reach / std::min(symbols.cutPixelWidth, symbols.cutPixelHeight))) + 1;
    const int side = 2 * cells + 1;
    QImage page(int(std::ceil(side * symbols.cutPixelWidth)), int(std::ceil(side * symbols.cutPixelHeight)),
                QImage::Format_ARGB32);
    if (page.isNull()) {
        return {};
    }
    page.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&page);
        PainterFeedbackSurface surface(painter);
        surface.DrawSymbol(symbols.kind, symbols.size,
                           QPointF((cells + 0.5) * symbols.cutPixelWidth, (cells + 0.5) * symbols.cutPixelHeight),
                           Qt::black);
    }
    SymbolPixels pixels{side, side, cells, cells, std::vector<unsigned char>(std::size_t(side) * std::size_t(side), 0)};
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            // The centre of the page pixel decides its cell. The bound is for the page size having
            // been rounded up: 3 cells of 2.5 take 8 page pixels, and the last, at 7.5 / 2.5 = 3,
            // is kept in cell 2.
            const int column = std::min(int((x + 0.5) / symbols.cutPixelWidth), side - 1);
            const int row = side - 1 - std::min(int((y + 0.5) / symbols.cutPixelHeight), side - 1);
            if (qAlpha(line[x]) != 0) {
                pixels.covered[std::size_t(row) * std::size_t(side) + std::size_t(column)] = 1;
            }
        }
    }
    return pixels;
}

struct StampedPageSymbols {
    QImage image;
    CurveImageFrame frame;
    std::size_t stamped = 0;
    bool stopped = false;
};

// The symbols of the curve's points stamped at the cut's pixels where a
// point with a symbol lies, in the colour, rows downwards as a page's are;
// none, stopped, once the stop is seen.
StampedPageSymbols StampPageSymbols(std::span<const double> x, std::span<const double> y,
                                    const CurveResolution& resolution, const PageSymbols& symbols,
                                    const QColor& colour, const std::atomic<bool>& stop)
{
    const std::shared_ptr<const CurvePointGrid> grid = GridAtResolution(x, y, resolution, false, CutStop(stop));
    if (grid == nullptr) {
        // A missing grid alone does not mean a stop, so the flag itself is asked.
        return StampedPageSymbols{{}, {}, 0, stop.load()};
    }
    const std::shared_ptr<const CurveImage> stamped = StampSymbols(*grid, PageSymbolPixels(symbols));
    // Counts occupied cells, not points: points that share a cell are stamped and counted once.
    const auto occupied = std::count(grid->occupied.begin(), grid->occupied.end(), std::uint8_t{1});
    return StampedPageSymbols{PageImage(*stamped, colour), stamped->frame, std::size_t(occupied), false};
}

}  // namespace

PageResolutionCurves::PageResolutionCurves(VGLGraphWidget& graph) : graph_(graph)
{
    for (VGraphLayer* layer : graph.GetLayers()) {
        if (!layer->IsShown() || layer->IsCascade() || layer->GetAxis(0) == nullptr ||
            layer->GetAxis(1) == nullptr) {
            continue;
        }
        for (const int id : layer->GetPlotIds()) {
            auto* plot = qobject_cast<VPlotData*>(graph.FindPlot(id));
            // Plots with few enough points get no entry here, so HiddenFromPass leaves them
            // visible.
            if (plot == nullptr || !plot->IsVisible() || plot->GetPairCount() <= kMostPointsPrintedWhole) {
                continue;
            }
            if (const std::optional<QRectF> box = AxesBoxInWindow(graph, *layer)) {
                curves_.push_back(PageCurve{plot, *box, {}, {}, {}, {}, 0});
            }
        }
    }
}

PageResolutionCurves::~PageResolutionCurves() = default;

PageResolutionCurves::HiddenFromPass::HiddenFromPass(const PageResolutionCurves& curves) : curves_(curves)
{
    // Only plots that were visible were taken by the constructor, so the destructor can show each
    // one again without having noted its earlier state.
    for (const PageCurve& curve : curves_.curves_) {
        curve.plot->SetVisible(false, false);
    }
}

PageResolutionCurves::HiddenFromPass::~HiddenFromPass()
{
    for (const PageCurve& curve : curves_.curves_) {
        if (curve.plot != nullptr) {
            curve.plot->SetVisible(true, false);
        }
    }
}

// Gathers from the plots what the cut needs, runs the cut under a progress display, then sums its
// counts. Returns false when the run did not finish or a curve was stopped; after an unfinished
// run `work_` keeps its earlier counts.
bool PageResolutionCurves::Cut(const ReplayPage& page, QWidget* parent)
{
    // What the work reads of a plot, fetched before it starts: the work itself uses these entries,
    // `curves_` and its local flags, and calls no plot.
    struct Asked {
        CurveResolution resolution;
        DoubleArray x;
        DoubleArray y;
        std::size_t count = 0;
        QColor colour;
        std::optional<PageSymbols> symbols;
    };
    std::vector<Asked> asked;
    for (const PageCurve& curve : curves_) {
        const QRectF box = PageBox(curve.windowBox, page);
        const DoubleArray x = curve.plot->GetXValues();
        const DoubleArray y = curve.plot->GetYValues();
        // The shortest of the three bounds the spans made below, so that x and y are read in pairs
        // and not past either array.
        const int count = std::min({curve.plot->GetPairCount(), x.size(), y.size()});
        // A pixel of the cut is as wide as the printed line: the page's
        // pixels within one line's width show the same whatever points the
        // line goes through there.
        const double line = std::max(1, PrintedLineWidth(page, curve.plot->GetWidth()));
        // Rounded up to cover the whole box: 1000 page pixels at a line of 3 give 334 columns.
        const int columns = int(std::ceil(box.width() / line));
        const int rows = int(std::ceil(box.height() / line));
        asked.push_back(Asked{PageResolution(*curve.plot, columns, rows), x, y, std::size_t(std::max(count, 0)),
                              curve.plot->GetColor(), std::nullopt});
        if (curve.plot->GetSymbolsShown()) {
            asked.back().resolution.symbolInterval = SymbolCount::SymbolStep(curve.plot->GetSymbolInterval());
            // The cut pixel's true size comes from the rounded counts, not from the line's width:
            // 1000 / 334 is about 2.99 rather than 3. Symbols shaped for the line's width would
            // not match the cells they are stamped on.
            asked.back().symbols =
                PageSymbols{curve.plot->GetSymbolKind(), int(PrintedSymbolSize(page, int(curve.plot->GetSymbolSize()))),
                            box.width() / columns, box.height() / rows};
        }
    }
    std::atomic<bool> stop{false};
    std::thread::id cutOn;
    WorkWithProgress work;
    work.label = QStringLiteral("Printing the graph's curves");
    work.cancel = [&stop] { stop = true; };
    work.work = [&] {
        cutOn = std::this_thread::get_id();
        // The stop is looked at between curves and also handed down into each cut, so that one
        // long curve can be interrupted too.
        for (std::size_t i = 0; i < curves_.size() && !stop; ++i) {
            const Asked& curve = asked[i];
            const std::span<const double> x(curve.x.Values().data(), curve.count);
            const std::span<const double> y(curve.y.Values().data(), curve.count);
            curves_[i].drawn = PointsAtResolution(x, y, curve.resolution, CutStop(stop));
            // A cut without an image leaves this one null, and Print then draws the curve from
            // `drawn.points`.
            if (curves_[i].drawn.image != nullptr && !curves_[i].drawn.stopped) {
                curves_[i].image = PageImage(*curves_[i].drawn.image, curve.colour);
            }
            if (curve.symbols && !curves_[i].drawn.stopped) {
                StampedPageSymbols stamped =
                    StampPageSymbols(x, y, curve.resolution, *curve.symbols, curve.colour, stop);
                curves_[i].drawn.stopped = stamped.stopped;
                curves_[i].symbols = std::move(stamped.image);
                curves_[i].symbolsFrame = stamped.frame;
                curves_[i].symbolsStamped = stamped.stamped;
            }
        }
    };
    if (RunWithProgress(parent, work) != WorkOutcome::Finished) {
        return false;
    }
    // Starts the counts afresh. Those of pixels and vertices stay at zero until Print adds to
    // them.
    work_ = PageCurvesWork{curves_.size(), 0, 0, 0, 0, 0, cutOn};
    for (const Asked& curve : asked) {
        work_.cutColumns += std::size_t(curve.resolution.columns);
    }
    for (const PageCurve& curve : curves_) {
        work_.symbolsStamped += curve.symbolsStamped;
    }
    return std::none_of(curves_.begin(), curves_.end(), [](const PageCurve& curve) { return curve.drawn.stopped; });
}

void PageResolutionCurves::Print(QPainter& painter, const ReplayPage& page)
{
    // The plots are looked up again at print time, and one that is gone or has lost its layer is
    // passed over.
    for (const PageCurve& curve : curves_) {
        if (curve.plot == nullptr || curve.plot->GetLayer() == nullptr) {
            continue;
        }
        const QRectF box = PageBox(curve.windowBox, page);
        painter.save();
        // Clipped to the axes box, since a symbol or a wide line near an edge would reach beyond
        // it.
        painter.setClipRect(box);
        if (curve.drawn.image != nullptr) {
            PrintImage(painter, curve, box, curve.drawn.image->frame, curve.image);
        } else {
            PrintPoints(painter, curve, page);
        }
        // Drawn after the curve, so that symbols lie on top. Their pixels enter both
        // `imagePixels`, in PrintImage, and `symbolPixels`; a curve without symbols has a null
        // image and adds to neither.
        if (PrintImage(painter, curve, box, curve.symbolsFrame, curve.symbols)) {
            work_.symbolPixels += std::size_t(curve.symbols.width()) * std::size_t(curve.symbols.height());
        }
        painter.restore();
    }
    lastWork = work_;
}

bool PageResolutionCurves::PrintImage(QPainter& painter, const PageCurve& curve, const QRectF& box,
                                      const CurveImageFrame& frame, const QImage& image)
{
    const AxisFrame x = AxisFrame::Of(*curve.plot->GetLayer()->GetAxis(0));
    const AxisFrame y = AxisFrame::Of(*curve.plot->GetLayer()->GetAxis(1));
    // A frame bound that the axis does not accept has no place in the box, so nothing is drawn or
    // counted.
    if (image.isNull() || !x.Accepts(frame.xLeast) || !x.Accepts(frame.xMost) || !y.Accepts(frame.yLeast) ||
        !y.Accepts(frame.yMost)) {
        return false;
    }
    // The image is placed by its frame's axis values, not stretched over the box: with the box's
    // left at 100 and a width of 400, an xLeast a quarter of the way along starts at 200. Page y
    // runs down, so yMost gives the upper edge.
    const QPointF from(box.left() + BoxFraction(x, frame.xLeast) * box.width(),
                       box.bottom() - BoxFraction(y, frame.yMost) * box.height());
    const QPointF to(box.left() + BoxFraction(x, frame.xMost) * box.width(),
                     box.bottom() - BoxFraction(y, frame.yLeast) * box.height());
    painter.drawImage(QRectF(from, to), image);
    work_.imagePixels += std::size_t(image.width()) * std::size_t(image.height());
    return true;
}

void PageResolutionCurves::PrintPoints(QPainter& painter, const PageCurve& curve, const ReplayPage& page)
{
    const VPlotData& plot = *curve.plot;
    QPen pen = painter.pen();
    pen.setColor(plot.GetColor());
    pen.setStyle(Qt::PenStyle(plot.GetPenStyle()));
    pen.setWidth(PrintedLineWidth(page, plot.GetWidth()));
    painter.setPen(pen);
    const AxisFrame xFrame = AxisFrame::Of(*plot.GetLayer()->GetAxis(0));
    const AxisFrame yFrame = AxisFrame::Of(*plot.GetLayer()->GetAxis(1));
    const DoubleArray xs = plot.GetXValues();
    const DoubleArray ys = plot.GetYValues();
    const QRectF& window = curve.windowBox;
    QPolygon run;
    const auto endRun = [&] {
        // A polyline of one point draws nothing, so a lone point is drawn as a dot.
        if (run.size() == 1) {
            painter.drawPoint(run.front());
        } else if (run.size() > 1) {
            painter.drawPolyline(run);
        }
        run.clear();
    };
    // Breaks are matched in a single pass, so they have to come in the order of the points. The
    // point of a break closes its run: points 3, 5, 9 with a break at 5 give a line from 3 to 5
    // and a dot at 9.
    auto nextBreak = curve.drawn.breaks.begin();
    for (const std::size_t point : curve.drawn.points) {
        const double x = xs[int(point)];
        const double y = ys[int(point)];
        if (!xFrame.Accepts(x) || !yFrame.Accepts(y)) {
            // A point the axes cannot place splits the line, where skipping it would join its
            // neighbours across the gap.
            endRun();
        } else {
            run.append(RoundedPagePixel(page, window.left() + BoxFraction(xFrame, x) * window.width(),
                                        window.top() + BoxFraction(yFrame, y) * window.height()));
            ++work_.verticesPrinted;
        }
        if (nextBreak != curve.drawn.breaks.end() && *nextBreak == point) {
            endRun();
            ++nextBreak;
        }
    }
    // The last run may have no break after it and would otherwise not be drawn.
    endRun();
}

PageCurvesWork PageResolutionCurves::LastWork()
{
    // Tells of the latest Print to reach its end, whichever object ran it.
    return lastWork;
}
