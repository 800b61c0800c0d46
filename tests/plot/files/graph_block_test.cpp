/*
 * Checks byte by byte what a graph writes about itself in the plot file form, and that a template
 * reads a saved graph back. PlotStreamHex runs a writing function on a stream in that form and
 * gives the bytes as hex, to be compared with expected text. A block has a dimension flag, for a
 * 3D graph its view, then a template flag; the items asked for follow under tags of four bytes.
 * Where values matter more than bytes, the tests read the block back.
 */
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/graph_widget_3d.h"
#include "plot/plot_template.h"
#include "plot/shade_region_overlay.h"
#include "plot/stream_helpers.h"
#include "tests/plot/core/stream_bytes.h"
#include "tests/plot/plot_test_support.h"

#include <QBuffer>
#include <QDataStream>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using didevod::test::Hex;
using didevod::test::PlotTestApplication;
using didevod::test::RecordingPlotMessages;

// The bytes written in the plot file stream form, as upper-case hex.
QString PlotStreamHex(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    // Set before the first write, as it applies only to what is written after it. The tests that
    // read set the same form on their own stream.
    SetPlotFileStreamForm(stream);
    write(stream);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

ShadeRegion RedRegion()
{
    ShadeRegion region{1, 2};
    region.SetColor(1.0f, 0.0f, 0.0f, 0.5f);
    return region;
}

class GraphBlock : public ::testing::Test {
protected:
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
};

TEST(ShadeRegions, APairIsAddedOnceInEachOrder)
{
    ShadeRegionOverlay overlay;
    EXPECT_TRUE(overlay.AddRegion(ShadeRegion{1, 2}));
    // Has the ids 1 and 2 again, so it is refused although its colour differs. The ids 2 and 1
    // count as another pair.
    EXPECT_FALSE(overlay.AddRegion(RedRegion()));
    EXPECT_TRUE(overlay.AddRegion(ShadeRegion{2, 1}));
    EXPECT_EQ(overlay.GetRegions().size(), 2);
}

TEST(ShadeRegions, ARegionStreamsAsItsPlotIdsAndFourFloats)
{
    // Two ids and four floats of 4 bytes each make 24 bytes; 3F800000 is 1.0 and 3F000000 is the
    // alpha of 0.5.
    EXPECT_EQ(PlotStreamHex([](QDataStream& s) { RedRegion().Write(s); }),
              Hex("00000001 00000002 3F800000 00000000 00000000 3F000000"));
}

TEST_F(GraphBlock, WithoutItemsA2DGraphWritesItsTwoFlagsOnly)
{
    EXPECT_EQ(PlotStreamHex([&](QDataStream& s) { graph->WriteGraph(s, {}); }), Hex("00 00"));
}

TEST_F(GraphBlock, OffsetAndSizeFollowTheirTags)
{
    const QString hex = PlotStreamHex([&](QDataStream& s) {
        graph->WriteGraph(s, {TemplateItem::kGraphOffset, TemplateItem::kGraphSize});
    });
    // Offset (15, 20, 20) and size (70, 70, 70) percent.
    EXPECT_EQ(hex, Hex("00 00 A1A1A103 402E000000000000 4034000000000000 4034000000000000"
                       " A1A1A104 4051800000000000 4051800000000000 4051800000000000"));
    // Two flags and two items, each a 4-byte tag with three 8-byte doubles: 2 + 2 * (4 + 24) = 58.
    // Two hex digits stand for one byte.
    EXPECT_EQ(hex.size() / 2, 58);
}

TEST_F(GraphBlock, ShadedRegionsAreWrittenWhenSaved)
{
    graph->AddShadeRegion(RedRegion());
    EXPECT_EQ(PlotStreamHex([&](QDataStream& s) { graph->WriteGraph(s, {TemplateItem::kShadeRegions}); }),
              Hex("00 00 E1E1E109 00000001 00000001 00000002 3F800000 00000000 00000000 3F000000"));
    // The graph still holds its region, but the list does not ask for it, so the two flags stand
    // alone.
    EXPECT_EQ(PlotStreamHex([&](QDataStream& s) { graph->WriteGraph(s, {TemplateItem::kFreeText}); }),
              Hex("00 00"));
}

TEST_F(GraphBlock, ASetTemplateIsNamedByFileAndDirectory)
{
    VPTemplate graphTemplate;
    graphTemplate.SetLocation(QStringLiteral("/plots/look.vgt"));
    graph->SetTemplate(&graphTemplate);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    SetPlotFileStreamForm(out);
    graph->WriteGraph(out, {});
    QDataStream in(bytes);
    SetPlotFileStreamForm(in);
    EXPECT_FALSE(ReadFlag8(in));
    // The names follow only when this flag is set, so the test stops here if it is not.
    ASSERT_TRUE(ReadFlag8(in));
    QString fileName;
    QString directory;
    in >> fileName >> directory;
    EXPECT_EQ(fileName, "look.vgt");
    EXPECT_EQ(directory, graphTemplate.GetDirectory());
    EXPECT_TRUE(in.atEnd());
    // The template is local and is destroyed before the fixture's graph, which must not be left
    // pointing at it.
    graph->SetTemplate(nullptr);
}

TEST_F(GraphBlock, A3DGraphWritesItsViewAfterTheDimensionFlag)
{
    VGLGraphWidget3D graph3D(nullptr, "X", "Y", "Z", 8, "graph3d");
    graph3D.InitMovement();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    SetPlotFileStreamForm(out);
    graph3D.WriteGraph(out, {});
    // One dimension flag, 19 doubles of 8 bytes and one template flag: 1 + 152 + 1 = 154.
    ASSERT_EQ(bytes.size(), 154);
    EXPECT_EQ(bytes.front(), '\x01');
    EXPECT_EQ(bytes.back(), '\x00');

    const View3D& view = graph3D.GetView();
    // In the order of the stream. The ninth value has no field of the view behind it and is
    // expected as 0.
    const double expected[19] = {view.eye[0],         view.eye[1],         view.eye[2],         view.up[0],
                                 view.up[1],          view.up[2],          view.azimuth,        view.elevation,
                                 0.0,                 view.translation[0], view.translation[1], view.translation[2],
                                 view.rotation[0],    view.rotation[1],    view.rotation[2],    view.scale[0],
                                 view.scale[1],       view.scale[2],       view.zoom};
    // Skips the dimension flag. The values can be compared exactly, because 8 bytes hold a double
    // without loss.
    QDataStream in(bytes.mid(1));
    SetPlotFileStreamForm(in);
    for (double value : expected) {
        EXPECT_EQ(ReadDouble64(in), value);
    }
    EXPECT_EQ(view.rotation[0], 15.0) << "the view of a new graph";
}

TEST_F(GraphBlock, ASavedGraphBlockReadsBackIntoTheTemplate)
{
    graph->SetGraphOffset(VVector3D(10, 12, 0));
    graph->AddShadeRegion(RedRegion());
    graph->AddLayer("X", "Y", "Z", 1);
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath("saved.vgt");
    VPTemplate written;
    ASSERT_TRUE(written.Save(path, graph.get(),
                             {TemplateItem::kGraphOffset, TemplateItem::kGraphSize, TemplateItem::kShadeRegions}));

    VPTemplate read;
    ASSERT_EQ(read.ReadFile(path), 0);
    EXPECT_EQ(read.GetLayerCount(), 2);
    EXPECT_EQ(read.Graph().origin, VVector3D(10, 12, 0));
    // The test sets no size, so this is the 70 percent of a new graph, saved because the size is
    // among the items.
    EXPECT_EQ(read.Graph().axesLength, VVector3D(70, 70, 70));
    // Asserted, not just expected, because the next lines read element 0.
    ASSERT_EQ(read.Graph().shadeRegions.size(), 1);
    EXPECT_EQ(read.Graph().shadeRegions[0].secondPlotId, 2);
    EXPECT_FLOAT_EQ(read.Graph().shadeRegions[0].alpha, 0.5f);
    ASSERT_NE(read.FindLayerSettings(2), nullptr);
    EXPECT_EQ(read.FindLayerSettings(2)->origin, VVector3D(2, 2, 0));
}

}  // namespace
