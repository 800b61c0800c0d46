/*
 * Checks the bytes in which a plot is dragged from one graph to another, in both directions.
 * GoldenPayload joins hex pieces and a plot id; Encode must give those bytes for the fixture plot,
 * and decode must build from them a plot with the same names, points and look in the target graph.
 * Broken payloads are mostly cut or spliced from the same pieces, at offsets that depend on their
 * lengths, and must leave the target and the registered data sets as they were.
 */
#include "plot/data_set_registry.h"
#include "plot/double_array.h"
#include "plot/graph_widget.h"
#include "plot/line_data.h"
#include "plot/plot_data.h"
#include "plot/plot_data_drag.h"
#include "tests/plot/files/hex_fixture.h"
#include "tests/plot/plot_test_support.h"

#include <QDataStream>
#include <QDropEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using didevod::test::HexBytes;
using didevod::test::PlotTestApplication;
using didevod::test::RecordingPlotMessages;

// The payload of the fixture plot, field by field; its plot id is spliced in.
const char* const kHead = "AAAAAAAA 000003E8 00000006";
// A string is its length in bytes, then two bytes for each character: 0073 0068 006F 0074 is
// "shot" in 8 bytes. After the count of 2 come the points as x, y pairs of doubles, (0, 1) and (1,
// 3). That makes 18 + 4 + 32 = 54 bytes.
const char* const kNamesAndPoints =
    "00000002 0054 00000008 0073 0068 006F 0074 00000002 "
    "0000000000000000 3FF0000000000000 3FF0000000000000 4008000000000000";
const char* const kRecordVersion = "00000064";
// FFFF0000 is opaque red and 40000000 the width 2.0 as a float, followed by the style value 0 and
// the pen style 1. In the part after E1E1E103, 04 is the symbol kind, 00000006 the size and
// FF0000FF opaque blue.
const char* const kRecordRest =
    "01 00 E1E1E102 00000065 01 FFFF0000 00 40000000 00000000 00000001 01 00000001 "
    "E1E1E103 00000064 04 00000006 FF0000FF 00";

// A new stream writes the high byte first, so id 1 becomes 00 00 00 01, in the byte order of the
// other pieces.
QByteArray IdBytes(int plotId)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint32(plotId);
    return bytes;
}

QByteArray GoldenPayload(int plotId)
{
    return HexBytes(kHead) + HexBytes(kNamesAndPoints) + HexBytes(kRecordVersion) + IdBytes(plotId) +
           HexBytes(kRecordRest);
}

class PlotDrag : public ::testing::Test {
public:
    // Legend "T", name "shot", points (0, 1) and (1, 3), a red solid line of
    // width 2 with blue outlined circles of size 6 at every point.
    VPlotData* FixturePlot()
    {
        auto* plot = new VPlotData("T", DoubleArray{0, 1}, DoubleArray{1, 3}, source.get());
        plot->SetName("shot", false);
        plot->SetColor(Qt::red, false);
        plot->SetWidth(2.0f, false);
        plot->SetStyleValue(0, false);
        plot->SetPenStyle(Qt::SolidLine, false);
        plot->SetSymbolsShown(true, false);
        plot->SetSymbolInterval(1, false);
        plot->SetSymbolKind(4);
        plot->SetSymbolSize(6, false);
        plot->SetSymbolColor(Qt::blue, false);
        return plot;
    }

    // Decoding builds nothing: no plot in the target and no data set.
    void ExpectNothingBuilt(const QByteArray& payload)
    {
        // Counted before and compared after, because the target and the registry may already hold
        // something.
        const int plots = int(target->GetPlots().size());
        const int sets = int(RegisteredDataSets().size());
        EXPECT_EQ(VPlotDataDrag::decode(payload, target.get()), nullptr);
        EXPECT_EQ(target->GetPlots().size(), plots);
        EXPECT_EQ(RegisteredDataSets().size(), sets);
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> source = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "source");
    std::unique_ptr<VGLGraphWidget> target = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "target");
};

TEST_F(PlotDrag, EncodesNamesPointsAndTheLineRecord)
{
    const VPlotData* plot = FixturePlot();
    const QByteArray payload = VPlotDataDrag::Encode(*plot);
    // The head has 12 bytes, names and points 54, the record version 4, the id 4 and the rest of
    // the record 51.
    EXPECT_EQ(payload.size(), 125);
    EXPECT_EQ(payload.toHex(), GoldenPayload(plot->GetId()).toHex());
    EXPECT_EQ(VPlotDataDrag::GetPayloadVersion(payload), 1000);

    QWidget widget;
    const VPlotDataDrag drag(plot, &widget, "line drag");
    EXPECT_TRUE(VPlotDataDrag::canDecode(&drag));
    EXPECT_EQ(drag.data("veltarplot/2dlineplot"), payload);
    EXPECT_EQ(drag.GetSource(), &widget);
    EXPECT_EQ(drag.objectName(), "line drag");
}

// The points are those the plot draws: no more than the shorter array has.
TEST_F(PlotDrag, CarriesOnlyThePointsWithBothValues)
{
    // Three x values meet two y values, so the third x is dropped and two points travel.
    auto* plot = new VPlotData("T", DoubleArray{0, 1, 2}, DoubleArray{5, 6}, source.get());
    const VPlotData* dropped = VPlotDataDrag::decode(VPlotDataDrag::Encode(*plot), target.get());
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->GetXValues().Values(), (std::vector<double>{0, 1}));
    EXPECT_EQ(dropped->GetYValues().Values(), (std::vector<double>{5, 6}));
}

TEST_F(PlotDrag, DecodedPlotTakesNamesPointsAndLookButNotTheStyleValue)
{
    // Turns the style value from 0 to 7 and nothing else. The width before it and the pen style
    // after it belong to the pattern, because four zero bytes also occur elsewhere and would be
    // replaced there too.
    const QByteArray payload =
        GoldenPayload(1).replace(HexBytes("40000000 00000000 00000001"), HexBytes("40000000 00000007 00000001"));
    VPlotData* plot = VPlotDataDrag::decode(payload, target.get());
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(target->ContainsPlot(plot));
    EXPECT_EQ(plot->GetLayer(), nullptr);
    EXPECT_EQ(plot->GetXValues().Values(), (std::vector<double>{0, 1}));
    EXPECT_EQ(plot->GetYValues().Values(), (std::vector<double>{1, 3}));
    EXPECT_EQ(plot->GetLegendText(), "T");
    EXPECT_EQ(plot->GetName(), "shot");
    EXPECT_TRUE(plot->IsVisible());
    EXPECT_FALSE(plot->GetLegendWhenHidden());
    EXPECT_TRUE(plot->GetLineShown());
    EXPECT_EQ(plot->GetColor(), QColor(Qt::red));
    EXPECT_EQ(plot->GetWidth(), 2.0f);
    EXPECT_EQ(plot->GetPenStyle(), int(Qt::SolidLine));
    EXPECT_TRUE(plot->GetSymbolsShown());
    EXPECT_EQ(plot->GetSymbolInterval(), 1);
    EXPECT_EQ(plot->GetSymbolKind(), 4);
    EXPECT_EQ(plot->GetSymbolSize(), 6.0f);
    EXPECT_EQ(plot->GetSymbolColor(), QColor(Qt::blue));
    EXPECT_FALSE(plot->GetSymbolFilled());
    // A new plot's own style value, not the 7 carried.
    EXPECT_EQ(plot->GetStyleValue(), LineData().GetStyleValue());
    // Guards the check above, which would prove nothing if the default were 7 as well.
    EXPECT_NE(plot->GetStyleValue(), 7);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(PlotDrag, PayloadWithoutMagicKeepsTheDefaultLook)
{
    // Names and points alone, without head or line record. The first four bytes are 00000002 and
    // not the magic, so the version is 0.
    const QByteArray payload = HexBytes(kNamesAndPoints);
    ASSERT_EQ(payload.size(), 54);
    EXPECT_EQ(VPlotDataDrag::GetPayloadVersion(payload), 0);
    VPlotData* plot = VPlotDataDrag::decode(payload, target.get());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetName(), "shot");
    EXPECT_EQ(plot->GetLegendText(), "T");
    EXPECT_EQ(plot->GetYValues().Values(), (std::vector<double>{1, 3}));
    const LineData defaults;
    EXPECT_EQ(plot->GetColor(), defaults.GetColor());
    EXPECT_EQ(plot->GetWidth(), defaults.GetWidth());
    EXPECT_EQ(plot->GetPenStyle(), defaults.GetPenStyle());
    EXPECT_EQ(plot->GetSymbolsShown(), defaults.GetSymbolsShown());
}

// A payload may come from another process: what cannot be read builds
// nothing and says nothing.
TEST_F(PlotDrag, UnreadablePayloadsBuildNothing)
{
    // In these bytes the head ends at 12, the point count at 34, the points at 66 and the record
    // at 125. A cut at 60 therefore falls in the second point, and one at 110 in the record.
    const QByteArray golden = GoldenPayload(1);
    const struct {
        const char* situation;
        // Three points need 48 bytes where 32 follow. A count of 7FFFFFFF stands for about 34 GB
        // of points, so memory taken on the count's word alone could exhaust the process.
        QByteArray payload;
    } cases[] = {
        {"empty", QByteArray()},
        {"stream version 20", HexBytes("AAAAAAAA 000003E8 00000014") + golden.mid(12)},
        {"negative point count", HexBytes("00000002 0054 00000000 FFFFFFFF")},
        {"more points than bytes", HexBytes("00000002 0054 00000000 00000003") + golden.mid(38, 32)},
        {"huge point count", HexBytes("00000002 0054 00000000 7FFFFFFF 0000000000000000")},
        {"huge name", HexBytes("00000002 0054 7FFFFFF0 0073")},
        {"odd name length", HexBytes("00000002 0054 00000003 0073 00 00000000")},
        {"cut inside the points", golden.left(60)},
        {"cut inside the plot record", golden.left(110)},
        {"magic with a short version", HexBytes("AAAAAAAA 0000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        ExpectNothingBuilt(c.payload);
    }
    EXPECT_EQ(VPlotDataDrag::decode(golden, nullptr), nullptr);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(PlotDrag, DropEventsAreDecodedOnlyWithTheirType)
{
    const VPlotData* plot = FixturePlot();
    auto* drag = new VPlotDataDrag(plot, source.get(), "line drag");
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, drag, Qt::LeftButton, Qt::NoModifier);
    const VPlotData* dropped = VPlotDataDrag::decode(&drop, target.get());
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->GetName(), "shot");
    // The event only points to its MIME data and does not own it, so the test deletes the drag
    // once the event has been decoded.
    delete drag;

    QMimeData text;
    // The text is the plot's own name, but offered as plain text; the type decides, not the
    // content.
    text.setText("shot");
    QDropEvent textDrop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(VPlotDataDrag::canDecode(&text));
    EXPECT_FALSE(VPlotDataDrag::canDecode(nullptr));
    EXPECT_EQ(VPlotDataDrag::decode(&textDrop, target.get()), nullptr);
}

}  // namespace
