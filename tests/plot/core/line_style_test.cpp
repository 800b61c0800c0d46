#include "plot/line_data.h"
#include "tests/plot/core/plot_fixture.h"
#include "tests/plot/core/stream_bytes.h"

#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

using didevod::test::Hex;
using didevod::test::PlotFixture;
using didevod::test::PlotTestApplication;
using didevod::test::StreamHex;

// The default style block under the template streams' version, where a
// colour is four bytes.
const char* const kDefaultStyleHex =
    "01 FF000000 00 3F800000 00000001 00000001 00 00000001 E1E1E103 00000064 00 00000005 FF000000 00";

TEST(LineData, CopiesShareOneStyle)
{
    LineData style;
    LineData copy(style);
    LineData assigned;
    assigned = style;
    style.SetWidth(2.5f, false);
    copy.SetPenStyle(Qt::DashLine, false);
    assigned.SetSymbolKind(7);
    for (const LineData* each : {&style, &copy, &assigned}) {
        EXPECT_EQ(each->GetWidth(), 2.5f);
        EXPECT_EQ(each->GetPenStyle(), int(Qt::DashLine));
        EXPECT_EQ(each->GetSymbolKind(), 7);
    }
    LineData separate;
    EXPECT_FALSE(separate.SharesStyleWith(style));
    EXPECT_EQ(separate.GetWidth(), 1.0f);
}

TEST(LineData, LineColourAlsoColoursTheSymbol)
{
    LineData style;
    style.SetColor(Qt::red, false);
    EXPECT_EQ(style.GetColor(), QColor(Qt::red));
    EXPECT_EQ(style.GetSymbolColor(), QColor(Qt::red));
    style.SetSymbolColor(Qt::blue, false);
    EXPECT_EQ(style.GetColor(), QColor(Qt::red));
    EXPECT_EQ(style.GetSymbolColor(), QColor(Qt::blue));
}

TEST(LineData, SettersAnnounceOnlyWhenAsked)
{
    PlotTestApplication();
    LineData style;
    QSignalSpy spy(&style, &LineData::LinePropertyChanged);
    const std::vector<std::function<void(bool)>> announcingSetters = {
        [&](bool a) { style.SetColor(Qt::green, a); },      [&](bool a) { style.SetWidth(3.0f, a); },
        [&](bool a) { style.SetStyleValue(4, a); },         [&](bool a) { style.SetPenStyle(Qt::DotLine, a); },
        [&](bool a) { style.SetSymbolsShown(true, a); },    [&](bool a) { style.SetSymbolSize(9, a); },
        [&](bool a) { style.SetSymbolColor(Qt::cyan, a); }, [&](bool a) { style.SetSymbolInterval(3, a); },
    };
    for (const auto& set : announcingSetters) {
        set(false);
    }
    style.SetColorFlag(true);
    style.SetSymbolFilled(true);
    style.SetLineShown(false);
    style.SetSymbolKind(2);
    EXPECT_EQ(spy.count(), 0);
    for (const auto& set : announcingSetters) {
        set(true);
    }
    EXPECT_EQ(spy.count(), int(announcingSetters.size()));
}

TEST(LineData, StreamFormWritesTheWidthAsA32BitFloat)
{
    const LineData style;
    EXPECT_EQ(StreamHex([&](QDataStream& s) { style.Write(s); }, QDataStream::DoublePrecision, QDataStream::Qt_3_3),
              Hex(kDefaultStyleHex));
    // Under Qt 6's own version a colour takes 11 bytes; the width still 4.
    const QString qt6 = StreamHex([&](QDataStream& s) { style.Write(s); }, QDataStream::SinglePrecision);
    EXPECT_EQ(qt6.mid(2 * 12, 2 * 5), Hex("00 3F800000"));
    const QString qt6Double = StreamHex([&](QDataStream& s) { style.Write(s); }, QDataStream::DoublePrecision);
    EXPECT_EQ(qt6Double, qt6);
}

using PlotStyles = PlotFixture;

TEST_F(PlotStyles, SetLineDataSharesTheGivenStyleAndAnnounces)
{
    VPlotData* plot = NewPlot("p");
    QSignalSpy spy(plot->GetLineDataObject(), &LineData::LinePropertyChanged);
    LineData style;
    plot->SetLineData(style);
    EXPECT_EQ(spy.count(), 1);
    style.SetWidth(4.0f, false);
    style.SetColor(Qt::magenta, false);
    EXPECT_EQ(plot->GetWidth(), 4.0f);
    EXPECT_EQ(plot->GetColor(), QColor(Qt::magenta));
    // A copy handed out by the plot shares as well.
    plot->GetLineData().SetPenStyle(Qt::DashDotLine, false);
    EXPECT_EQ(style.GetPenStyle(), int(Qt::DashDotLine));
}

TEST_F(PlotStyles, SymbolSizeIsTruncatedToWholePixels)
{
    VPlotData* plot = NewPlot("p");
    plot->SetSymbolSize(6.9f, false);
    EXPECT_EQ(plot->GetSymbolSize(), 6.0f);
}

}  // namespace
