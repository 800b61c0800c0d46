#include "plot/feedback_pass.h"
#include "plot/gl_feedback_printer.h"
#include "plot/page_resolution_curves.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QPainter>

#include <cmath>
#include <cstdint>
#include <functional>

namespace {

using namespace didevod::test;

// The page: the 400-pixel graph printed four page pixels a graph pixel, a
// line one graph pixel wide four page pixels wide.
constexpr double kPageScale = 4.0;
constexpr int kPagePixels = int(kGraphPixels * kPageScale);
constexpr int kLineOnPage = int(kPageScale);
constexpr int kMostValues = 4194300;
constexpr int kPoints = 200000;

ReplayPage Page()
{
    ReplayPage page;
    page.scaleX = kPageScale;
    page.scaleY = kPageScale;
    page.height = kPagePixels;
    page.printerDpiX = 96;
    return page;
}

QImage BlankPage()
{
    QImage image(kPagePixels, kPagePixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A generator of the same numbers on every run, 0 to 1.
class Numbers {
public:
    double Next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state_ >> 11) / double(1ULL << 53);
    }

private:
    std::uint64_t state_ = 12345;
};

bool Inked(QRgb pixel)
{
    return qRed(pixel) < 250 || qGreen(pixel) < 250 || qBlue(pixel) < 250;
}

// The inked pixels of one picture with no inked pixel of the other within
// a line's width.
int InkedAwayFrom(const QImage& picture, const QImage& other)
{
    int away = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (Inked(picture.pixel(x, y)) && !AnyNear(other, x, y, kLineOnPage, Inked)) {
                ++away;
            }
        }
    }
    return away;
}

int InkedPixels(const QImage& picture)
{
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            inked += Inked(picture.pixel(x, y)) ? 1 : 0;
        }
    }
    return inked;
}

class PageResolutionPrinting : public LineGraphFixture {
protected:
    VPlotData* AddLargeCurve(const std::function<void(int, double*, double*)>& point, int count = kPoints)
    {
        DoubleArray x(count);
        DoubleArray y(count);
        for (int i = 0; i < count; ++i) {
            point(i, &x[i], &y[i]);
        }
        auto* plot = new VPlotData("large", x, y, graph.get());
        Layer()->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
        return plot;
    }

    // Every point's segments through the feedback pass, replayed on the page.
    QImage EveryPointPrint()
    {
        GLFeedbackPrinter printer(0, graph.get());
        EXPECT_GT(DrawFittedFeedbackPass(*graph, printer, kMostValues), 0);
        return Replayed(printer);
    }

    // The pass without the large curves, which are cut for the page.
    QImage PageResolutionPrint()
    {
        GLFeedbackPrinter printer(0, graph.get());
        PageResolutionCurves curves(*graph);
        EXPECT_FALSE(curves.Empty());
        {
            const PageResolutionCurves::HiddenFromPass hidden(curves);
            EXPECT_GT(DrawFittedFeedbackPass(*graph, printer, kMostValues), 0);
        }
        QImage image = Replayed(printer);
        EXPECT_TRUE(curves.Cut(Page(), graph.get()));
        QPainter painter(&image);
        curves.Print(painter, Page());
        return image;
    }

    static QImage Replayed(const GLFeedbackPrinter& printer)
    {
        QImage image = BlankPage();
        QPainter painter(&image);
        PainterFeedbackSurface surface(painter);
        printer.Replay(Page(), surface);
        return image;
    }
};

// Printed from its cut, a large curve inks the page where every point's
// segments do, within a line's width: no segment the data do not have,
// none left out, whether its x rises, jumps across bands or its points
// tangle into an image.
TEST_F(PageResolutionPrinting, ALargeCurvesPrintInksThePixelsEveryPointsSegmentsInk)
{
    Numbers numbers;
    const struct {
        const char* what;
        bool image;  // the cut is an image of the segments
        std::function<void(int, double*, double*)> point;
    } cases[] = {
        {"x rising, y rough", false,
         [&](int i, double* x, double* y) {
             *x = 10.0 * i / kPoints;
             *y = 5.0 + 3.0 * std::sin(0.0005 * i) + numbers.Next();
         }},
        {"x jumping across seven bands, every point on y = 2 + x / 2", false,
         [&](int i, double* x, double* y) {
             *x = (i % 7) * 1.4 + 0.5 * double(i) / kPoints;
             *y = 2.0 + *x / 2.0;
         }},
        {"x sweeping 0 to 10 along y = 1 and y = 9 in turn, each pair of sweeps a little higher", false,
         [&](int i, double* x, double* y) {
             *x = (i % 1000) / 100.0;
             *y = 1.0 + 8.0 * ((i / 1000) % 2) + 0.002 * (i / 2000);
         }},
        {"points tangled over a triangle", true,
         [&](int, double* x, double* y) {
             *x = 10.0 * numbers.Next();
             *y = *x * numbers.Next();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VPlotData* large = AddLargeCurve(c.point);
        const QImage reference = EveryPointPrint();
        const QImage printed = PageResolutionPrint();
        const int referenceInk = InkedPixels(reference);
        ASSERT_GT(referenceInk, 0);
        EXPECT_EQ(InkedAwayFrom(printed, reference), 0) << "inked off every segment";
        EXPECT_EQ(InkedAwayFrom(reference, printed), 0) << "segments left out";
        const PageCurvesWork work = PageResolutionCurves::LastWork();
        EXPECT_EQ(work.curvesCut, 1U);
        EXPECT_EQ(work.imagePixels > 0, c.image);
        EXPECT_EQ(work.verticesPrinted > 0, !c.image);
        ASSERT_TRUE(graph->DeletePlot(large, false, false, false));
    }
}

// Printed from its cut, a large curve's symbols, every point's or every
// so many points', are stamped at the cut's pixels where such a point
// lies: the page is inked where every point's symbols and segments ink it
// through the feedback pass, within a line's width.
TEST_F(PageResolutionPrinting, ALargeCurvesSymbolsPrintWhereEveryPointsSymbolsPrint)
{
    // Few enough points for the feedback pass to hold every point's symbol.
    constexpr int kSymbolPoints = kMostPointsPrintedWhole + 4000;
    Numbers numbers;
    const struct {
        const char* what;
        int kind;
        int size;
        int interval;
        bool line;
        std::function<void(int, double*, double*)> point;
    } cases[] = {
        {"x rising, y rough, filled squares", 1, 12, 1, true,
         [&](int i, double* x, double* y) {
             *x = 10.0 * i / kSymbolPoints;
             *y = 5.0 + 3.0 * std::sin(0.0005 * i) + 2.0 * numbers.Next();
         }},
        {"points tangled over a triangle, outlined diamonds", 7, 10, 1, true,
         [&](int, double* x, double* y) {
             *x = 10.0 * numbers.Next();
             *y = *x * numbers.Next();
         }},
        {"every fourth point's plus sign alone, the first point missing, y in four bands by index", 8, 16, 4, false,
         [&](int i, double* x, double* y) {
             *x = i == 0 ? kMissingValue : 10.0 * i / kSymbolPoints;
             *y = i == 0 ? kMissingValue : 1.0 + 2.5 * (i % 4) + 0.3 * numbers.Next();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VPlotData* large = AddLargeCurve(c.point, kSymbolPoints);
        large->SetSymbolsShown(true, false);
        large->SetSymbolKind(c.kind);
        large->SetSymbolSize(float(c.size), false);
        large->SetSymbolInterval(c.interval, false);
        if (!c.line) {
            large->SetPenStyle(int(Qt::NoPen), false);
        }
        const QImage reference = EveryPointPrint();
        const QImage printed = PageResolutionPrint();
        ASSERT_GT(InkedPixels(reference), 0);
        EXPECT_EQ(InkedAwayFrom(printed, reference), 0) << "inked off every symbol and segment";
        EXPECT_EQ(InkedAwayFrom(reference, printed), 0) << "symbols or segments left out";
        const PageCurvesWork work = PageResolutionCurves::LastWork();
        EXPECT_EQ(work.curvesCut, 1U);
        EXPECT_GT(work.symbolsStamped, 0U);
        EXPECT_GT(work.symbolPixels, 0U);
        ASSERT_TRUE(graph->DeletePlot(large, false, false, false));
    }
}

}  // namespace
