/*
 * Saves graph templates into a temporary directory and compares the files byte for byte with
 * blocks put together here. A stub graph replaces its own parts with marker words, while layer,
 * axis and plot records come from the real writers, so the tests fix the frame words, their order
 * and the conditions for each block. Further tests follow the graph number through repeated saves
 * and check the message and the file left behind when a save fails.
 */
#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_template.h"
#include "plot/stream_helpers.h"
#include "tests/plot/file_size_limit.h"
#include "tests/plot/files/hex_fixture.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using didevod::test::FileSizeLimit;
using didevod::test::HexBytes;
using didevod::test::PlotTestApplication;
using didevod::test::ReadFileText;
using didevod::test::RecordingPlotMessages;
using didevod::test::TempDir;
using didevod::test::WriteFileText;

// A graph whose own parts of the graph block are marker words, so that the
// template's frames around them show.
class MarkedGraph : public VGLGraphWidget {
public:
    // The layer type decides whether the graph has a layer at all, and with it whether a layers
    // block is due.
    explicit MarkedGraph(int layerType) : VGLGraphWidget(nullptr, "X", "Y", "Z", layerType, "marked graph") {}

    void WriteLayers(QDataStream& stream) const override { stream << quint32(0x0A0A0A0A); }
    void WriteGraph(QDataStream& stream, const QList<int>& ids) const override
    {
        // Writing the number of ids shows in the file that Save passed its id list on to the
        // graph.
        stream << quint32(0x0B0B0B0B) << qint32(ids.size());
    }
};

// A layer of a 3-D type: the graph gets no layer.
constexpr int kNoLayers = 6;
constexpr int kLineLayer = 1;

// Uses the same stream form as plot files, so byte order and number format agree with what Save
// writes.
QByteArray PlotFileBytes(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    SetPlotFileStreamForm(stream);
    write(stream);
    return bytes;
}

// A file that cannot be opened gives an empty array, which then fails the comparison with the
// expected bytes.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The layers block as the frames around the layer's and axes' own records.
QByteArray ExpectedLayersBlock(const VGraphLayer& layer, const QList<int>& ids)
{
    QByteArray block = HexBytes("B1B1B101 00000065");
    // The title record is present only when one of these two ids is saved; the axis records below
    // do not depend on the list.
    if (ids.contains(1102) || ids.contains(2101)) {
        block += HexBytes("B1B1B107") + PlotFileBytes([&](QDataStream& s) { layer.WriteTitleSettings(s, ids); }) +
                 HexBytes("B1B1B10C");
    }
    // Two axes are written, each as three framed records: axis, ticks, tick labels. The words
    // B1B1B101 and B1B1B1FF frame the axis record as well as the whole block, so they occur
    // nested.
    for (int index = 0; index < 2; ++index) {
        const VAxis* axis = layer.GetAxis(index);
        const int n = layer.GetLayerNumber();
        block += HexBytes("B1B1B101") + PlotFileBytes([&](QDataStream& s) { axis->WriteAxisSettings(s, ids, n); }) +
                 HexBytes("B1B1B1FF C1C1C101") +
                 PlotFileBytes([&](QDataStream& s) { axis->WriteTickSettings(s, ids, n); }) +
                 HexBytes("C1C1C1FF D1D1D101") +
                 PlotFileBytes([&](QDataStream& s) { axis->WriteTickLabelSettings(s, ids, n); }) +
                 HexBytes("D1D1D1FF");
    }
    return block + HexBytes("B1B1B1FF");
}

class TemplateWriter : public ::testing::Test {
public:
    QString PathOf(const char* name) const { return QString::fromStdString((dir.path() / name).string()); }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    TempDir dir;
};

TEST_F(TemplateWriter, FramesTheGraphBlockAndWritesLayersAndPlotsOnlyWhenDue)
{
    const QByteArray header = HexBytes("00000006 AAAA1111 00000064");
    // The third word is the graph number. It is 1 in every case because each case saves once with
    // a new template object.
    const QByteArray graphBlock = HexBytes("A1A1A101 00000069 00000001 0A0A0A0A 0B0B0B0B");
    struct Case {
        const char* situation;
        int layerType;
        QList<int> ids;
    };
    const Case cases[] = {
        {"no layers, no items", kNoLayers, {}},
        {"no layers, plot settings", kNoLayers, {1400}},
        {"a layer, plot settings", kLineLayer, {1400, 1100}},
        {"a layer, axis titles", kLineLayer, {1102}},
        {"a layer, axis title texts", kLineLayer, {2101, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        MarkedGraph graph(c.layerType);
        VPTemplate graphTemplate;
        const QString path = PathOf("look.vgt");
        ASSERT_TRUE(graphTemplate.Save(path, &graph, c.ids));

        QByteArray expected = header + graphBlock + PlotFileBytes([&](QDataStream& s) { s << qint32(c.ids.size()); }) +
                              HexBytes("A1A1A1FF");
        // Without a layer both blocks are left out, even when 1400 is in the list. With a layer,
        // the layers block is written for any list and the plots block only for 1400.
        if (!graph.GetLayers().isEmpty()) {
            const VGraphLayer& layer = *graph.GetLayers().first();
            expected += ExpectedLayersBlock(layer, c.ids);
            if (c.ids.contains(1400)) {
                expected += HexBytes("E1E1E101 00000064") +
                            PlotFileBytes([&](QDataStream& s) { layer.WritePlots(s, c.ids); });
            }
        }
        expected += HexBytes("FFFFFFFF");
        // Compared as hex so that a mismatch prints readable bytes.
        EXPECT_EQ(ReadAll(path).toHex(), expected.toHex());
        EXPECT_EQ(graphTemplate.GetIdList(), c.ids);
        EXPECT_EQ(graphTemplate.GetFullPath(), path);
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(TemplateWriter, EverySaveGivesTheGraphTheNextNumber)
{
    MarkedGraph graph(kNoLayers);
    VPTemplate graphTemplate;
    const QString path = PathOf("look.vgt");
    ASSERT_TRUE(graphTemplate.Save(path, &graph, {}));
    ASSERT_TRUE(graphTemplate.Save(path, &graph, {}));
    // The graph number starts at byte 20: three header words and two words of the graph block, 4
    // bytes each, stand before it.
    EXPECT_EQ(ReadAll(path).mid(20, 4).toHex(), "00000002");
    EXPECT_EQ(graphTemplate.GetGraphNumber(&graph), 2);

    graphTemplate.ResetGraphNumbers();
    // -1 means that the graph has no number.
    EXPECT_EQ(graphTemplate.GetGraphNumber(&graph), -1);
    graphTemplate.AssignGraphNumbers(nullptr);
    // Other widgets may be registered too, so the place is looked up. Numbers start at 1, hence
    // position + 1.
    const int position = int(VGLGraphWidget::RegisteredWidgets().indexOf(&graph));
    EXPECT_EQ(graphTemplate.GetGraphNumber(&graph), position + 1);
}

TEST_F(TemplateWriter, UnopenablePathIsReported)
{
    MarkedGraph graph(kNoLayers);
    VPTemplate graphTemplate;
    // The directory "missing" does not exist, and Save does not create it.
    const QString path = PathOf("missing/look.vgt");
    EXPECT_FALSE(graphTemplate.Save(path, &graph, {}));
    EXPECT_EQ(messages.Texts(), QStringList{"Unable to open file " + path + "\nNo such file or directory"});
}

TEST_F(TemplateWriter, FailedWriteIsReportedAndKeepsTheOldFile)
{
    // The size limit applies to a whole process, so the test is handed to a child process and the
    // body below runs only there.
    if (!didevod::test::InFileSizeLimitChild())
        return didevod::test::RunInChildWithDefaultFileSizeSignal();
    MarkedGraph graph(kLineLayer);
    VPTemplate graphTemplate;
    const QString path = PathOf("look.vgt");
    WriteFileText(dir.path() / "look.vgt", "the old template");
    {
        // 20 bytes end just before the graph number, so the write has to fail partway. The limit
        // is confined to this block and is gone before the file is read back.
        FileSizeLimit limit(20);
        EXPECT_FALSE(graphTemplate.Save(path, &graph, {1400}));
    }
    EXPECT_EQ(messages.Texts(), QStringList{"Unable to write file " + path + "\nFile too large. The file keeps its old content."});
    EXPECT_EQ(ReadFileText(dir.path() / "look.vgt"), "the old template");
}

}  // namespace
