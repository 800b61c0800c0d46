#pragma once

// A curve of more points than a page shows (a spectrum of millions of
// photon energies) is printed as the screen draws it: cut at the
// resolution it is printed at, the page's device pixels across and up its
// axes box, in pixels as wide as the printed line, through the same cut
// (plot/curve_resolution.h), on a thread of its own while the window's
// thread goes on handling events (plot/work_with_progress.h). Passed
// through the OpenGL feedback buffer, every point would be drawn on the
// window's thread, and its segments would fill the buffer many times over.
// The lines printed cover the page's pixels that every point's segments
// cover; a curve whose cut is an image of its segments is printed as that
// image, a pixel of it a line's width of the page. Its symbols are those
// the screen draws from the grid of where its points lie (see
// plot/curve_point_grid_symbols.h): a symbol at each of those pixels of
// the page where a point with a symbol lies, stamped into an image printed
// over the line. Smaller curves print through the feedback pass, every
// point, as vectors.

#include "plot/curve_resolution.h"
#include "plot/plot_data.h"

#include <QImage>
#include <QPointer>
#include <QRectF>

#include <cstddef>
#include <thread>
#include <vector>

class QPainter;
class QWidget;
class VGLGraphWidget;
struct ReplayPage;

// A curve of more points than this is cut at the page's resolution.
inline constexpr int kMostPointsPrintedWhole = 1 << 16;

// What the last print of curves at the page's resolution did, for those
// who check that its work is bounded by the page.
struct PageCurvesWork {
    std::size_t curvesCut = 0;
    std::size_t cutColumns = 0;       // over the cuts, each a line's width of the page
    std::size_t verticesPrinted = 0;  // points painted by the window's thread
    std::size_t imagePixels = 0;      // pixels of images printed
    std::size_t symbolPixels = 0;     // of those, of stamped symbols
    std::size_t symbolsStamped = 0;   // a line's width of the page each
    std::thread::id cutOn;            // the thread that cut them
};

class PageResolutionCurves {
public:
    // The graph's shown line plots of over kMostPointsPrintedWhole points,
    // on shown layers that are not cascades.
    explicit PageResolutionCurves(VGLGraphWidget& graph);
    ~PageResolutionCurves();

    PageResolutionCurves(const PageResolutionCurves&) = delete;
    PageResolutionCurves& operator=(const PageResolutionCurves&) = delete;

    bool Empty() const { return curves_.empty(); }

    // Hides the curves while it lives, for a feedback pass that leaves them
    // out; shown again after, no repaint asked either way.
    class HiddenFromPass {
    public:
        explicit HiddenFromPass(const PageResolutionCurves& curves);
        ~HiddenFromPass();
        HiddenFromPass(const HiddenFromPass&) = delete;
        HiddenFromPass& operator=(const HiddenFromPass&) = delete;

    private:
        const PageResolutionCurves& curves_;
    };

    // Cuts each curve at the page's resolution on a thread of its own,
    // the window's thread handling events meanwhile. False when the user
    // cancelled or no thread could be started (a message has said so).
    bool Cut(const ReplayPage& page, QWidget* parent);
    // Paints the cuts onto the page, each within its axes box.
    void Print(QPainter& painter, const ReplayPage& page);

    // The work of the last Print in this process.
    static PageCurvesWork LastWork();

private:
    struct PageCurve {
        QPointer<VPlotData> plot;  // gone while the cut was made: not printed
        QRectF windowBox;  // the axes box, in the feedback pass's window pixels (y up)
        PointsDrawn<std::size_t> drawn;
        QImage image;      // the cut's image, as the page shows it
        // The stamped symbols, as the page shows them, and what they were
        // stamped over.
        QImage symbols;
        CurveImageFrame symbolsFrame;
        std::size_t symbolsStamped = 0;
    };

    void PrintPoints(QPainter& painter, const PageCurve& curve, const ReplayPage& page);
    // The image over the frame's part of the axes box; false when the axes
    // cannot show the frame.
    bool PrintImage(QPainter& painter, const PageCurve& curve, const QRectF& box, const CurveImageFrame& frame,
                    const QImage& image);

    VGLGraphWidget& graph_;
    std::vector<PageCurve> curves_;
    PageCurvesWork work_;
};
