/*
 * Checks the binary records that a graph layer writes about itself: its header, legend, axis
 * titles and plots. Most tests run one writer into a byte array and decode it field by field in
 * writing order, so a field added, dropped or moved shows up as a mismatch or as bytes left at the
 * end. The id list given to a writer selects the blocks it writes, and ids meant for another
 * writer produce no bytes. The last test frames the same records as a template file and passes it
 * through TemplateFileReader, so that writer and reader are held to one layout.
 */
#include "plot/plot_template.h"
#include "plot/stream_helpers.h"
#include "plot/template_file_reader.h"
#include "plot/template_tags.h"
#include "tests/plot/render/text_box_fixture.h"

#include <QDataStream>

#include <vector>

namespace {

using namespace didevod::test;

class LayerStreams : public TextBoxFixture {
protected:
    // Runs the writer on a fresh stream with Qt's default settings, which the QDataStream readers
    // in these tests also use. A writer that writes nothing gives an empty array, and several
    // tests rely on that.
    template <typename Write>
    QByteArray Bytes(Write write) const
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        write(stream);
        return bytes;
    }

    // Reads a block's tag and layer number.
    static void ExpectBlock(QDataStream& in, quint32 tag, qint32 layerNumber)
    {
        quint32 readTag = 0;
        qint32 readNumber = 0;
        in >> readTag >> readNumber;
        // EXPECT_EQ prints both tags in decimal, so the message adds the expected one in hex, the
        // form used in the tests.
        EXPECT_EQ(readTag, tag) << std::hex << tag;
        EXPECT_EQ(readNumber, layerNumber);
    }

    // Steps over the fixed 31-byte settings that end the legend blocks and each axis's title
    // blocks. The return value is the number of bytes really skipped, so a stream that is cut
    // short fails here.
    static void SkipSettings(QDataStream& in)
    {
        EXPECT_EQ(in.skipRawData(31), 31);
    }
};

TEST_F(LayerStreams, LegendBlocksFollowTheIdsAndNeedALegend)
{
    // Id 2001 alone selects the names block and the settings block, without font or offset.
    const QByteArray names = Bytes([this](QDataStream& s) { Layer()->WriteLegendSettings(s, {2001}); });
    QDataStream in(names);
    ExpectBlock(in, 0xA1A1A10B, 1);
    qint32 count = 0;
    QString line;
    in >> count >> line;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(line, "line");
    ExpectBlock(in, 0xA1A1A10C, 1);
    SkipSettings(in);
    EXPECT_TRUE(in.atEnd());

    // Id 1003 alone selects font, offset and settings, without the names. The settings block is
    // therefore written for either id.
    const QByteArray look = Bytes([this](QDataStream& s) { Layer()->WriteLegendSettings(s, {1003}); });
    QDataStream lookIn(look);
    ExpectBlock(lookIn, 0xA1A1A109, 1);
    QFont font;
    lookIn >> font;
    EXPECT_EQ(font, Layer()->GetLegend()->font());
    ExpectBlock(lookIn, 0xA1A1A10A, 1);
    QPoint offset;
    lookIn >> offset;
    EXPECT_EQ(offset, Layer()->GetLegendOffset());
    ExpectBlock(lookIn, 0xA1A1A10C, 1);
    SkipSettings(lookIn);
    EXPECT_TRUE(lookIn.atEnd());

    // These ids select plots and title blocks in the other writers, so the legend writer must
    // leave the stream untouched.
    EXPECT_TRUE(Bytes([this](QDataStream& s) { Layer()->WriteLegendSettings(s, {1400, 2101}); }).isEmpty());
    // A layer without plots has no legend, and then even the ids that select legend blocks write
    // nothing.
    VGraphLayer* empty = graph->AddLayer("X", "Y", "Z", 1);
    ASSERT_EQ(empty->GetLegend(), nullptr);
    EXPECT_TRUE(Bytes([empty](QDataStream& s) { empty->WriteLegendSettings(s, {1003, 2001}); }).isEmpty());
}

TEST_F(LayerStreams, TitleBlocksNameTheLayerAndTheAxis)
{
    const QByteArray bytes = Bytes([this](QDataStream& s) { Layer()->WriteTitleSettings(s, {1102, 2101}); });
    QDataStream in(bytes);
    // Four blocks are expected for axis 0, then the same four for axis 1. The atEnd check after
    // the loop shows that no third axis follows.
    for (qint32 axis : {0, 1}) {
        for (quint32 tag : {0xB1B1B108u, 0xB1B1B109u, 0xB1B1B10Au, 0xB1B1B10Bu}) {
            quint32 readTag = 0;
            qint32 number = 0;
            qint32 kind = -1;
            in >> readTag >> number >> kind;
            EXPECT_EQ(readTag, tag);
            EXPECT_EQ(kind, axis);
            if (tag == 0xB1B1B108u) {
                QFont font;
                in >> font;
            } else if (tag == 0xB1B1B109u) {
                QPoint placement;
                in >> placement;
                // The point (-1, -1) stands for a title that has no place of its own yet.
                EXPECT_EQ(placement, QPoint(-1, -1)) << "placed automatically";
            } else if (tag == 0xB1B1B10Au) {
                qint32 count = 0;
                QString title;
                in >> count >> title;
                EXPECT_EQ(title, axis == 0 ? "X" : "Y");
            } else {
                SkipSettings(in);
            }
        }
    }
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(Bytes([this](QDataStream& s) { Layer()->WriteTitleSettings(s, {1003}); }).isEmpty());
}

TEST_F(LayerStreams, PlotsAreNumberedFromOneInLayerOrder)
{
    auto* second = new VPlotData("second", DoubleArray{1, 2}, DoubleArray{1, 2}, graph.get());
    Layer()->AddLinePlot(second, VGraphLayer::NoLineColor(), false, false, false, false);
    const QByteArray bytes = Bytes([this](QDataStream& s) { Layer()->WritePlots(s, {1400}); });
    // The expected bytes use each plot's own Write, so this test fixes only the framing and the
    // order and need not change when the plot record does.
    QByteArray expected;
    QDataStream out(&expected, QIODevice::WriteOnly);
    // Layer number 1, then two plots, then index 1 in front of the first record. Index 2 precedes
    // the second.
    out << qint32(1) << qint32(2) << qint32(1);
    plot->Write(out);
    out << qint32(2);
    second->Write(out);
    EXPECT_EQ(bytes, expected);
}

TEST_F(LayerStreams, TheHeaderCarriesTypeAxesShownFlagAndOrigin)
{
    Layer()->SetOrigin(VVector3D(2, 4, 0));
    const QByteArray bytes = Bytes([this](QDataStream& s) { Layer()->WriteLayerHeader(s); });
    QDataStream in(bytes);
    qint32 number = 0;
    QString name;
    qint32 type = 0;
    qint32 links[3] = {-1, -1, -1};
    qint32 axes[3] = {-1, -1, -1};
    // The flag takes a single byte. Reading it as a wider integer would shift the three doubles of
    // the origin that follow.
    qint8 shown = 0;
    in >> number >> name >> type >> links[0] >> links[1] >> links[2] >> axes[0] >> axes[1] >> axes[2] >> shown;
    EXPECT_EQ(number, 1);
    EXPECT_EQ(name, "Layer 1");
    EXPECT_EQ(type, 1);
    EXPECT_EQ(std::vector<qint32>(links, links + 3), (std::vector<qint32>{0, 0, 0}));
    EXPECT_EQ(std::vector<qint32>(axes, axes + 3), (std::vector<qint32>{1, 1, 0}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ReadDouble64(in), 2.0);
    EXPECT_EQ(ReadDouble64(in), 4.0);
    EXPECT_EQ(ReadDouble64(in), 0.0);
    EXPECT_TRUE(in.atEnd());
}

// A template file framed around what the layer writes of itself: the
// layer record and legend blocks in the graph block, the axis-title blocks
// in the layers block and the plot records in the plots block.
QByteArray TemplateFileOfLayer(const VGraphLayer& layer, const QList<int>& ids)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The form is set before the first write, because the version number and everything after it
    // must come out in that form.
    SetPlotFileStreamForm(stream);
    stream << qint32(stream.version()) << TemplateTag::kHeader << TemplateVersion::kHeader;
    stream << TemplateTag::kGraphBlock << TemplateVersion::kGraphBlock << qint32(1) << qint32(1);
    stream << TemplateTag::kLayerRecord << TemplateVersion::kLayerRecord;
    layer.WriteLayerHeader(stream);
    // The layer's own header ends with the origin, so the two flags that complete the layer record
    // are added here.
    WriteFlag8(stream, false);  // no 3-D view
    WriteFlag8(stream, false);  // no source template
    layer.WriteLegendSettings(stream, ids);
    stream << TemplateTag::kGraphEnd;
    stream << TemplateTag::kLayersBlock << TemplateVersion::kLayersBlock << TemplateTag::kAxisTitles;
    layer.WriteTitleSettings(stream, ids);
    stream << TemplateTag::kAxisTitlesEnd << TemplateTag::kLayersEnd;
    stream << TemplateTag::kPlotsBlock << TemplateVersion::kPlotsBlock;
    layer.WritePlots(stream, ids);
    stream << TemplateTag::kFileEnd;
    return bytes;
}

TEST_F(LayerStreams, WhatALayerWritesIsReadBackByTheTemplateReader)
{
    // Colour, width, symbols, title text and frame are set by hand, so that the values compared
    // below have to come through the file. The first plot would otherwise be black, for instance.
    plot->SetColor(Qt::blue, false);
    plot->SetWidth(3.0f, false);
    plot->SetSymbolsShown(true, false);
    Layer()->SetAxisTitleText(VGraphTextBox::XAxisTitle, "Time (ns)");
    VGraphTextBox* yTitle = LayerBox(VGraphTextBox::YAxisTitle);
    ASSERT_NE(yTitle, nullptr);
    yTitle->SetFramed(true);
    yTitle->SetPlacement(QPoint(8, 55));
    Layer()->UpdateLegend();

    // The ids used singly in the tests above are combined here, so that legend, title and plot
    // blocks all reach the file.
    const QList<int> ids{1003, 1102, 1400, 2001, 2101};
    const QByteArray file = TemplateFileOfLayer(*Layer(), ids);
    QDataStream in(file);
    VPTemplate read;
    // Read returns 0 on success. Any other result ends the test, since the checks below need the
    // filled template, and the recorded messages tell why.
    ASSERT_EQ(TemplateFileReader(read, in).Read(), 0) << messages.Texts().join("; ").toStdString();

    ASSERT_EQ(read.Layers().size(), 1);
    const LayerSettings& layer = read.Layers().first();
    EXPECT_EQ(layer.layerNumber, 1);
    EXPECT_EQ(layer.layerType, 1);
    EXPECT_EQ(layer.legendLines, QStringList{"line"});
    EXPECT_EQ(layer.legendFont, Layer()->GetLegend()->font());
    EXPECT_EQ(layer.legendOffset, Layer()->GetLegendOffset());

    // Layers are counted from 1 and axes from 0, so (1, 0) is the x axis of the first layer.
    const AxisSettings* x = read.FindAxisSettings(1, 0);
    const AxisSettings* y = read.FindAxisSettings(1, 1);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->titleLines, QStringList{"Time (ns)"});
    EXPECT_EQ(x->titleFont, LayerBox(VGraphTextBox::XAxisTitle)->font());
    EXPECT_EQ(y->titlePlacement, QPoint(8, 55));
    // Only the y title was framed, so the pair of checks shows that the geometry is kept per axis.
    EXPECT_TRUE(y->titleGeometry.framed);
    EXPECT_FALSE(x->titleGeometry.framed);
    EXPECT_EQ(y->titleGeometry.rotation, 270.0);
    EXPECT_EQ(y->titleGeometry.xScale, 1.0);

    ASSERT_EQ(read.Lines().size(), 1);
    const LineSettings& line = read.Lines().first();
    EXPECT_EQ(line.layerNumber, 1);
    EXPECT_EQ(line.plotIndex, 1);
    EXPECT_EQ(line.color, QColor(Qt::blue));
    EXPECT_EQ(line.width, 3.0f);
    EXPECT_TRUE(line.symbolsShown);
}

}  // namespace
