#include "plot/gl_feedback_printer.h"
#include "plot/print_target.h"
#include "tests/plot/failing_paths.h"
#include "tests/plot/render/feedback_buffers.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>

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
};

TEST_F(FeedbackPrinting, ABufferTooSmallForThePassGivesANegativeCount)
{
    GLFeedbackPrinter printer(16, graph.get());
    EXPECT_LT(DrawFeedbackPass(printer), 0);
}

TEST_F(FeedbackPrinting, TheReplayedPassHoldsBothCurvesInTheirColoursAndTheLabels)
{
    GLFeedbackPrinter printer(1 << 18, graph.get());
    ASSERT_GT(DrawFeedbackPass(printer), 0);
    RecordingSurface surface;
    ReplayPage page;
    page.height = kGraphPixels;
    printer.Replay(page, surface);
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

TEST_F(FeedbackPrinting, AGraphPrintsToAPdfFileWithoutADialog)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath("graph.pdf");
    {
        GLFeedbackPrinter printer(1 << 18, graph.get());
        ASSERT_GT(DrawFeedbackPass(printer), 0);
        printer.SetPrintTarget(std::make_unique<PdfFilePrintTarget>(path));
        QPainter* painter = printer.StartPrinter();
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
        printer.StartPrinter();
        EXPECT_EQ(printer.FinishPrinter(), place.failure);
        EXPECT_FALSE(QFileInfo(place.path).isFile());
    }
}

}  // namespace
