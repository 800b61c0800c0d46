#include "plot/feedback_replay.h"
#include "plot/gl_feedback_printer.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/render/feedback_buffers.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace didevod::test;

constexpr float kLineMarker = 1000.0f;
constexpr float kPointMarker = 2000.0f;
constexpr float kTextMarker = 3000.0f;
constexpr float kTextEnd = 4999.0f;

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

class FeedbackReplay : public ::testing::Test {
protected:
    FeedbackReplay()
    {
        page.height = 100.0;
        records.lines.insert(7, LinePrintData{7, 1.0f, 1, Qt::DashLine});
        records.lines.insert(8, LinePrintData{8, 2.0f, 1, Qt::SolidLine});
        records.points.insert(9, PointPrintData{9, 2, 5});
        QFont font("Times", 10);
        records.texts.insert(5, TextPrintData{5, "label", font, false, 0, 0});
    }

    void Replay(const FeedbackBuffer& buffer) { Replay(buffer, buffer.Count()); }
    void Replay(const FeedbackBuffer& buffer, int count)
    {
        ReplayFeedback(buffer.floats.data(), count, records, page, switches, surface);
    }

    FeedbackRecords records;
    ReplayPage page;
    ReplaySwitches switches;
    RecordingSurface surface;
};

TEST_F(FeedbackReplay, TwoLinesOfOneColourBothPrintInIt)
{
    FeedbackBuffer buffer;
    buffer.Marker(kLineMarker, 7).Line({0, 0, kRed}, {10, 10, kRed});
    buffer.Marker(kLineMarker, 8).Line({0, 10, kRed}, {10, 0, kRed});
    Replay(buffer);
    ASSERT_EQ(surface.lines.size(), 2u);
    for (const RecordingSurface::Line& line : surface.lines) {
        EXPECT_EQ(line.pen.color(), kRed);
    }
    EXPECT_EQ(surface.lines[0].pen.style(), Qt::DashLine);
    EXPECT_EQ(surface.lines[1].pen.style(), Qt::SolidLine);
    // Window y counts up from the bottom of the page.
    EXPECT_EQ(surface.lines[0].from, QPoint(0, 100));
    EXPECT_EQ(surface.lines[0].to, QPoint(10, 90));
}

TEST_F(FeedbackReplay, LineWidthsScaleByWholeStepsAndAreAtLeastAHundredthOfAnInch)
{
    struct Case {
        double scale;
        int dpi;
        int width;
    };
    for (const Case c : {Case{4.7, 300, 4}, Case{4.7, 600, 6}, Case{1.0, 0, 1}}) {
        page.scaleX = page.scaleY = c.scale;
        page.printerDpiX = c.dpi;
        surface.lines.clear();
        FeedbackBuffer buffer;
        buffer.Marker(kLineMarker, 7).Line({0, 0, kRed}, {1, 1, kRed});
        Replay(buffer);
        ASSERT_EQ(surface.lines.size(), 1u);
        EXPECT_EQ(surface.lines[0].pen.width(), c.width) << c.scale << " at " << c.dpi << " dpi";
    }
}

TEST_F(FeedbackReplay, TextIsDrawnAtItsAnchorInItsScaledFont)
{
    page.fontScale = 2.0;
    page.scaleX = page.scaleY = 2.0;
    FeedbackBuffer buffer;
    buffer.Marker(kTextMarker, 5).Point({10.3f, 20.0f, kBlue}).PassThrough(kTextEnd);
    Replay(buffer);
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].text, "label");
    EXPECT_EQ(surface.texts[0].baseline, QPoint(21, 60));
    EXPECT_EQ(surface.texts[0].font.pointSizeF(), 20.0);
    EXPECT_EQ(surface.texts[0].color, kBlue);
    EXPECT_TRUE(surface.symbols.empty()) << "the anchor is no symbol";
}

TEST_F(FeedbackReplay, AClippedTextAnchorSkipsTheTextAndReplayGoesOn)
{
    FeedbackBuffer buffer;
    buffer.Marker(kTextMarker, 5).PassThrough(kTextEnd).Marker(kLineMarker, 7).Line({0, 0, kRed}, {1, 1, kRed});
    Replay(buffer);
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(surface.lines.size(), 1u);
}

TEST_F(FeedbackReplay, TokenKindsThatAreOffAreNotDrawn)
{
    FeedbackBuffer buffer;
    buffer.Polygon({{0, 0, kRed}, {10, 0, kBlue}, {10, 10, kRed}});
    buffer.Marker(kLineMarker, 7).Line({0, 0, kRed}, {1, 1, kRed});
    buffer.Marker(kPointMarker, 9).Point({5, 5, kBlue});
    buffer.Marker(kTextMarker, 5).Point({1, 1, kBlue}).PassThrough(kTextEnd);
    Replay(buffer);
    ASSERT_EQ(surface.polygons.size(), 1u);
    // The mean of two reds and a blue.
    EXPECT_EQ(surface.polygons[0].color, QColor(170, 0, 85));
    EXPECT_EQ(surface.polygons[0].points, QPolygon({QPoint(0, 100), QPoint(10, 100), QPoint(10, 90)}));

    surface = RecordingSurface();
    switches.polygons = false;
    Replay(buffer);
    EXPECT_TRUE(surface.polygons.empty());
    EXPECT_EQ(surface.lines.size(), 1u);
    ASSERT_EQ(surface.symbols.size(), 1u);
    EXPECT_EQ(surface.symbols[0].kind, 2);
    EXPECT_EQ(surface.symbols[0].size, 5);
    EXPECT_EQ(surface.texts.size(), 1u);

    surface = RecordingSurface();
    switches = ReplaySwitches{false, false, true, false};
    Replay(buffer);
    EXPECT_TRUE(surface.lines.empty());
    EXPECT_TRUE(surface.symbols.empty());
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(surface.polygons.size(), 1u);
}

TEST_F(FeedbackReplay, PointsBeforeAnyPointMarkerAreUnitSquares)
{
    page.scaleX = 2.0;
    page.scaleY = 4.0;
    FeedbackBuffer buffer;
    buffer.Point({1, 1, kRed});
    Replay(buffer);
    ASSERT_EQ(surface.symbols.size(), 1u);
    EXPECT_EQ(surface.symbols[0].kind, 1);
    EXPECT_EQ(surface.symbols[0].size, 3);
    EXPECT_EQ(surface.symbols[0].centre, QPointF(2, 96));
}

TEST_F(FeedbackReplay, UnknownTokensAreReportedAndPassedOver)
{
    RecordingQtMessages debug(QtDebugMsg);
    FeedbackBuffer buffer;
    buffer.Add({5.0f}).PassThrough(1234.0f).Line({0, 0, kRed}, {1, 1, kRed});
    Replay(buffer);
    EXPECT_EQ(debug.Texts(), QStringList({"Unrecognized token.", "Unrecognized token."}));
    EXPECT_EQ(surface.lines.size(), 1u);
}

TEST_F(FeedbackReplay, ReplayStaysWithinTheCount)
{
    FeedbackBuffer buffer;
    buffer.Line({0, 0, kRed}, {1, 1, kRed}).Line({2, 2, kRed}, {3, 3, kRed});
    // The second line token is cut short.
    Replay(buffer, buffer.Count() - 5);
    EXPECT_EQ(surface.lines.size(), 1u);

    for (int count : {0, -1}) {
        surface = RecordingSurface();
        Replay(buffer, count);
        EXPECT_TRUE(surface.lines.empty()) << count;
    }

    // A polygon claiming more vertices than the buffer holds, and markers
    // cut before their id, end the replay without reading past the count.
    const FeedbackBuffer cuts[] = {
        FeedbackBuffer().Add({float(GL_POLYGON_TOKEN), 1.0e6f, 0.0f}),
        FeedbackBuffer().PassThrough(kLineMarker).Add({float(GL_PASS_THROUGH_TOKEN)}),
        FeedbackBuffer().PassThrough(kTextMarker),
    };
    for (const FeedbackBuffer& cut : cuts) {
        surface = RecordingSurface();
        Replay(cut);
        EXPECT_TRUE(surface.polygons.empty());
        EXPECT_TRUE(surface.lines.empty());
        EXPECT_TRUE(surface.texts.empty());
    }
}

TEST_F(FeedbackReplay, AMarkerWithoutItsRecordIsSkipped)
{
    FeedbackBuffer buffer;
    buffer.Marker(kLineMarker, 7).Line({0, 0, kRed}, {1, 1, kRed});
    buffer.Marker(kLineMarker, 99).Line({0, 0, kRed}, {1, 1, kRed});
    buffer.Marker(kTextMarker, 98).Point({1, 1, kBlue}).PassThrough(kTextEnd);
    Replay(buffer);
    ASSERT_EQ(surface.lines.size(), 2u);
    EXPECT_EQ(surface.lines[1].pen.style(), Qt::DashLine) << "the last known style stays";
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_TRUE(surface.symbols.empty());
}

TEST(FeedbackPrinter, KeepsTheRecordsOfItsMarkersAndReplaysAtMostItsBuffer)
{
    didevod::test::PlotTestApplication();
    GLFeedbackPrinter printer(20, nullptr);
    ASSERT_NE(printer.GetBuffer(), nullptr);
    printer.MarkLine(-1, 2.0f, Qt::DotLine, 1);
    printer.MarkPoint(4, 6, 8);
    printer.MarkText(0, 0, 0, 12, "ten", QFont(), true, 7, 1);
    EXPECT_EQ(printer.GetRecords().lines.value(-1).penStyle, Qt::DotLine);
    EXPECT_EQ(printer.GetRecords().points.value(4).kind, 8);
    EXPECT_EQ(printer.GetRecords().texts.value(12).a, 7);

    FeedbackBuffer buffer;
    buffer.Line({0, 0, kRed}, {1, 1, kRed}).Line({2, 2, kRed}, {3, 3, kRed});
    std::copy_n(buffer.floats.begin(), printer.GetBufferSize(), printer.GetBuffer());
    // A count beyond the buffer reads only the buffer: one whole line and
    // the start of the next.
    printer.SetCount(100000);
    RecordingSurface surface;
    printer.Replay(ReplayPage{}, surface);
    EXPECT_EQ(surface.lines.size(), 1u);

    EXPECT_EQ(GLFeedbackPrinter(0, nullptr).GetBuffer(), nullptr);
}

}  // namespace
