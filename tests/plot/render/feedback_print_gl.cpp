#include "plot/feedback_pass.h"
#include "plot/gl_feedback_printer.h"
#include "plot/print_target.h"
#include "tests/plot/failing_paths.h"
#include "tests/plot/render/feedback_buffers.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

using namespace didevod::test;

class FeedbackPrinting : public LineGraphFixture {
protected:
    // A feedback pass into the printer; its value count is stored.
    int DrawFeedbackPass(GLFeedbackPrinter& printer)
    {
        graph->SetFeedbackPrinter(&printer);
        const int count = graph->RenderFeedback();
        graph->SetFeedbackPrinter(nullptr);
        printer.SetCount(count);
        return count;
    }

    // The graph's feedback pass replayed on a page of the graph's height;
    // empty where the pass found no room.
    RecordingSurface ReplayedFeedbackPass()
    {
        GLFeedbackPrinter printer(1 << 18, graph.get());
        RecordingSurface surface;
        if (DrawFeedbackPass(printer) <= 0) {
            ADD_FAILURE() << "the feedback pass found no room";
            return surface;
        }
        ReplayPage page;
        page.height = kGraphPixels;
        printer.Replay(page, surface);
        return surface;
    }
};

TEST_F(FeedbackPrinting, ABufferTooSmallForThePassGivesANegativeCount)
{
    GLFeedbackPrinter printer(16, graph.get());
    EXPECT_LT(DrawFeedbackPass(printer), 0);
}

// The buffer a print asks for is sized to its pass: the first size for
// the two short curves, grown for a long one, never past the most given.
TEST_F(FeedbackPrinting, APrintsBufferIsGrownOnlyWhileItsPassOverflowsIt)
{
    constexpr int kMost = 4194300;
    // The long curve, once added, stays for the cases after.
    const struct {
        const char* what;
        int longCurvePoints;  // 0: none
        int mostValues;
        int bufferSize;  // the size asked last
        bool fits;
    } cases[] = {
        {"the short curves", 0, kMost, kFirstFeedbackBufferSize, true},
        {"a long curve", 20000, kMost, kFirstFeedbackBufferSize * 8, true},
        {"a long curve, a low most", 20000, 100000, 100000, false},
    };
    VPlotData* longCurve = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.longCurvePoints > 0 && longCurve == nullptr) {
            DoubleArray x(c.longCurvePoints);
            DoubleArray y(c.longCurvePoints);
            for (int i = 0; i < c.longCurvePoints; ++i) {
                x[i] = 10.0 * i / (c.longCurvePoints - 1);
                y[i] = 5.0 + 4.0 * std::sin(0.05 * i);
            }
            longCurve = new VPlotData("long", x, y, graph.get());
            Layer()->AddLinePlot(longCurve, VGraphLayer::NoLineColor(), false, false, false, false);
        }
        // A print's texts are numbered from 0.
        VGLGraphWidget::SetFeedbackTextCount(0);
        GLFeedbackPrinter whole(kMost, graph.get());
        const int wholeCount = DrawFeedbackPass(whole);
        ASSERT_GT(wholeCount, 0);
        GLFeedbackPrinter fitted(0, graph.get());
        const int count = DrawFittedFeedbackPass(*graph, fitted, c.mostValues);
        EXPECT_EQ(fitted.GetBufferSize(), c.bufferSize);
        EXPECT_EQ(fitted.GetCount(), count);
        if (c.fits) {
            ASSERT_EQ(count, wholeCount) << "the pass is not whole";
            EXPECT_TRUE(std::equal(fitted.GetBuffer(), fitted.GetBuffer() + count, whole.GetBuffer()))
                << "the pass differs from one into the largest buffer";
            const auto ids = [](const GLFeedbackPrinter& printer) {
                QList<int> ids = printer.GetRecords().texts.keys();
                std::sort(ids.begin(), ids.end());
                return ids;
            };
            EXPECT_EQ(ids(fitted), ids(whole));
        } else {
            EXPECT_LT(count, 0);
        }
    }
}

TEST_F(FeedbackPrinting, TheReplayedPassHoldsBothCurvesInTheirColoursAndTheLabels)
{
    const RecordingSurface surface = ReplayedFeedbackPass();
    auto hasLineIn = [&](auto test) {
        return std::any_of(surface.lines.begin(), surface.lines.end(),
                           [&](const RecordingSurface::Line& line) { return test(line.pen.color().rgb()); });
    };
    EXPECT_TRUE(hasLineIn(IsRed)) << "the falling curve";
    EXPECT_TRUE(hasLineIn(IsBlack)) << "the rising curve and the axes";
    QStringList texts;
    for (const RecordingSurface::Text& text : surface.texts) {
        texts.append(text.text);
    }
    for (const char* label : {"0", "5", "10"}) {
        EXPECT_TRUE(texts.contains(label)) << label;
    }
    // The rising curve's middle point (5, 5) lies at pixel (200, 180).
    const bool middle = std::any_of(surface.lines.begin(), surface.lines.end(), [](const RecordingSurface::Line& l) {
        return IsBlack(l.pen.color().rgb()) && std::abs(l.to.x() - 200) <= 1 && std::abs(l.to.y() - 180) <= 1;
    });
    EXPECT_TRUE(middle);
}

// A printed curve's symbols are those the screen draws: one every so many
// points, a point that cannot be drawn where one falls passing it on, and
// every point's when the curve is drawn through the points of its cut.
TEST_F(FeedbackPrinting, APrintedCurvesSymbolsAreThoseOfItsIntervalOfEveryPointCutOrNot)
{
    // 1000 points along the diagonal, the first missing.
    constexpr int kPoints = 1000;
    DoubleArray x(kPoints);
    DoubleArray y(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        x[i] = i == 0 ? kMissingValue : 10.0 * i / kPoints;
        y[i] = x[i];
    }
    auto* plot = new VPlotData("diagonal", x, y, graph.get());
    Layer()->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
    plot->SetSymbolsShown(true, false);
    // The first point missing passes the first symbol on to the second:
    // every fourth point's are points 1, 5, ..., 997.
    const struct {
        const char* what;
        int interval;
        bool cut;
        std::size_t symbols;
    } cases[] = {
        {"every point's", 1, false, kPoints - 1},
        {"every third point's", 3, false, 333},
        {"every fourth point's, the curve cut", 4, true, 250},
        {"every point's, the curve cut", 1, true, kPoints - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plot->SetSymbolInterval(c.interval, false);
        plot->SetDrawnPoints(c.cut ? std::vector<int>{1, 500, kPoints - 1} : std::vector<int>{}, {});
        EXPECT_EQ(ReplayedFeedbackPass().symbols.size(), c.symbols);
    }
}

TEST_F(FeedbackPrinting, AGraphPrintsToAPdfFileWithoutADialog)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath("graph.pdf");
    {
        GLFeedbackPrinter printer(1 << 18, graph.get());
        ASSERT_GT(DrawFeedbackPass(printer), 0);
        printer.SetPrintTarget(std::make_unique<PdfFilePrintTarget>(path));
        QPrinter target(QPrinter::PrinterResolution);
        QPainter* painter = printer.StartPrinter(target);
        ASSERT_NE(painter, nullptr);
        EXPECT_TRUE(painter->isActive());
        EXPECT_EQ(printer.FinishPrinter(), QString());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 1000);
}

TEST_F(FeedbackPrinting, AGraphPrintedToAPdfFileThatCannotBeWrittenSaysWhy)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    for (const FailingPath& place : FailingPathsIn(directory.path(), QStringLiteral("graph.pdf"))) {
        SCOPED_TRACE(place.path.toStdString());
        GLFeedbackPrinter printer(1 << 18, graph.get());
        ASSERT_GT(DrawFeedbackPass(printer), 0);
        printer.SetPrintTarget(std::make_unique<PdfFilePrintTarget>(place.path));
        QPrinter target(QPrinter::PrinterResolution);
        printer.StartPrinter(target);
        EXPECT_EQ(printer.FinishPrinter(), place.failure);
        EXPECT_FALSE(QFileInfo(place.path).isFile());
    }
}

}  // namespace
