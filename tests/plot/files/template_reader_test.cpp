/*
 * Feeds template files, taken from hex fixtures or short handwritten byte strings, to VPTemplate
 * and checks the records that result. A file starts with its stream version, then come tagged
 * blocks, and a closing -1 ends it. A successful read returns 0 and marks the template loaded; a
 * failed one returns 1 and leaves it unloaded, though records read earlier can remain. Records are
 * then looked up by layer number plus axis index or line position. The last tests build records
 * and paths by hand, without template bytes.
 */
#include "plot/plot_template.h"
#include "tests/plot/files/hex_fixture.h"
#include "tests/plot/plot_test_support.h"

#include <QDataStream>
#include <QDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using didevod::test::HexBytes;
using didevod::test::ReadHexFixture;
using didevod::test::RecordingPlotMessages;

// The stream is passed on with Qt's default settings, so ReadStream itself has to switch it to the
// plot file form.
int ReadBytes(VPTemplate& graphTemplate, const QByteArray& bytes)
{
    QDataStream stream(bytes);
    return graphTemplate.ReadStream(stream);
}

// The fixture without its closing -1.
QByteArray WithoutEnd(const QByteArray& bytes)
{
    // The closing value is a 32-bit number, so it takes four bytes; chopped needs an array at
    // least that long.
    return bytes.chopped(4);
}

// The name becomes part of the test's name, so it may hold only characters GoogleTest accepts
// there. The graph number is a column of its own because the two fixtures differ in it.
struct LineLayerCase {
    const char* name;
    const char* fixture;
    int graphNumber;
};

class LineLayerFixtures : public ::testing::TestWithParam<LineLayerCase> {};

// Both block versions carry the same graph: the older one without a graph
// number (the template's counter gives it), one-byte line counts and no
// line-shown flag (shown).
TEST_P(LineLayerFixtures, FillTheRecordsOfEveryBlock)
{
    // Declared before the read so that it can collect a message shown during it; a good file must
    // show none.
    RecordingPlotMessages messages;
    VPTemplate graphTemplate;
    ASSERT_EQ(ReadBytes(graphTemplate, ReadHexFixture(GetParam().fixture)), 0);
    EXPECT_TRUE(graphTemplate.IsLoaded());
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(graphTemplate.GetIdList(), (QList<int>{1000, 2000, 1100, 2100, 1400}));

    const GraphSettings& graph = graphTemplate.Graph();
    EXPECT_EQ(graph.graphNumber, GetParam().graphNumber);
    EXPECT_EQ(graph.layerCount, 1);
    EXPECT_TRUE(graph.origin == VVector3D(15, 20, 0));
    EXPECT_EQ(graph.titleLines, QStringList{"Shot 12"});
    EXPECT_FALSE(graph.has3DView);
    EXPECT_FALSE(graph.hasSourceTemplate);

    const LayerSettings* layer = graphTemplate.FindLayerSettings(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name, "Layer 1");
    EXPECT_EQ(layer->layerType, 1);
    EXPECT_TRUE(layer->hasAxis[0] && layer->hasAxis[1] && !layer->hasAxis[2]);
    EXPECT_TRUE(layer->titlePresent[0] && layer->titlePresent[1] && !layer->titlePresent[2]);
    EXPECT_TRUE(layer->legendShown);

    const AxisSettings* x = graphTemplate.FindAxisSettings(1, 0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->scaleType, 1);
    EXPECT_EQ(x->minimum, 0.5);
    EXPECT_EQ(x->maximum, 50.0);
    EXPECT_EQ(x->color, QColor(Qt::black));
    EXPECT_EQ(x->lineWidth, 1.0f);
    EXPECT_EQ(x->titleOffset, -2);
    const AxisSettings* y = graphTemplate.FindAxisSettings(1, 1);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->scaleType, 0);
    // No range was given for y, so it stays at 0, in contrast to the 0.5 to 50 of x.
    EXPECT_EQ(y->maximum, 0.0);
    // The layer has axes 0 and 1, and looking up the missing third one gives null instead of an
    // empty record.
    EXPECT_EQ(graphTemplate.FindAxisSettings(1, 2), nullptr);
    ASSERT_NE(graphTemplate.FindTickSettings(1, 1), nullptr);
    EXPECT_EQ(graphTemplate.FindTickSettings(1, 1)->majorTickLength, 5.0);
    EXPECT_EQ(graphTemplate.FindTickSettings(1, 1)->minorTickLength, 2.5);
    EXPECT_NE(graphTemplate.FindTickLabelSettings(1, 0), nullptr);

    // Found by its position in the layer, not by its plot id 7.
    EXPECT_EQ(graphTemplate.FindLineSettings(1, 7), nullptr);
    const LineSettings* line = graphTemplate.FindLineSettings(1, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->visible);
    EXPECT_FALSE(line->legendWhenHidden);
    EXPECT_TRUE(line->lineShown);
    EXPECT_EQ(line->color, QColor(Qt::red));
    EXPECT_EQ(line->width, 2.0f);
    EXPECT_EQ(line->penStyle, int(Qt::SolidLine));
    EXPECT_TRUE(line->symbolsShown);
    EXPECT_EQ(line->symbolInterval, 1);
    EXPECT_EQ(line->symbolKind, 4);
    EXPECT_EQ(line->symbolSize, 6);
    EXPECT_EQ(line->symbolColor, QColor(Qt::blue));
    EXPECT_FALSE(line->symbolFilled);
}

// The last argument names the runs after their case, so a failure ends in /Current or /Oldest
// instead of an index.
INSTANTIATE_TEST_SUITE_P(BlockVersions, LineLayerFixtures,
                         ::testing::Values(LineLayerCase{"Current", "templates/line_layer_v105.hex", 2},
                                           LineLayerCase{"Oldest", "templates/line_layer_v100.hex", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateReader, ReadsEveryKindOfRecord)
{
    // The records checked below contain fonts, and those need the application.
    didevod::test::PlotTestApplication();
    VPTemplate graphTemplate;
    ASSERT_EQ(ReadBytes(graphTemplate, ReadHexFixture("templates/every_record.hex")), 0);
    // The items are listed in the order the file brings them, not sorted: 2000 comes before 1005,
    // and 1102 before 1100.
    EXPECT_EQ(graphTemplate.GetIdList(), (QList<int>{1000, 1001, 1002, 2000, 1005, 2002, 1003, 2001, 1102, 2101, 1100,
                                                     1101, 2100, 1202, 1200, 1201, 2200, 1302, 1300, 1301, 1400}));

    const GraphSettings& graph = graphTemplate.Graph();
    EXPECT_EQ(graph.graphNumber, 3);
    EXPECT_TRUE(graph.has3DView);
    EXPECT_TRUE(graph.eye == VVector3D(0, 0, 3));
    EXPECT_TRUE(graph.angles == VVector3D(30, 45, 0));
    EXPECT_TRUE(graph.rotation == VVector3D(15, 0, 15));
    EXPECT_EQ(graph.zoom, 2.0);
    EXPECT_TRUE(graph.hasSourceTemplate);
    EXPECT_EQ(graph.sourceTemplateFileName, "base.vgt");
    EXPECT_EQ(graph.sourceTemplateDirectory, "/srv");
    EXPECT_TRUE(graph.origin == VVector3D(10, 20, 0));
    EXPECT_TRUE(graph.axesLength == VVector3D(80, 60, 0));
    EXPECT_EQ(graph.titleFont.family(), "Arial");
    EXPECT_EQ(graph.titleFont.pointSize(), 10);
    EXPECT_EQ(graph.titleFont.weight(), QFont::Bold);
    EXPECT_EQ(graph.titlePlacement, QPoint(120, 15));
    EXPECT_EQ(graph.titleLines, QStringList{"Title"});
    EXPECT_TRUE(graph.titleGeometry.shown);
    EXPECT_FALSE(graph.titleGeometry.framed);
    EXPECT_EQ(graph.titleGeometry.xScale, 1.2);

    ASSERT_EQ(graph.otherTexts.size(), 1);
    const OtherTextSettings& note = graph.otherTexts.first();
    EXPECT_EQ(note.font.pointSize(), 9);
    EXPECT_TRUE(note.font.underline());
    EXPECT_EQ(note.placement, QPoint(200, 300));
    EXPECT_EQ(note.lines, QStringList{"Note"});
    EXPECT_TRUE(note.geometry.framed);
    EXPECT_EQ(note.geometry.rotation, 90.0);

    // Two regions are expected, so the reader must go on after the first one and keep their order.
    ASSERT_EQ(graph.shadeRegions.size(), 2);
    EXPECT_EQ(graph.shadeRegions[0].firstPlotId, 3);
    EXPECT_EQ(graph.shadeRegions[0].secondPlotId, 4);
    EXPECT_EQ(graph.shadeRegions[0].red, 0.5f);
    EXPECT_EQ(graph.shadeRegions[0].blue, 0.25f);
    EXPECT_EQ(graph.shadeRegions[0].alpha, 0.75f);
    EXPECT_EQ(graph.shadeRegions[1].secondPlotId, 6);

    const LayerSettings* layer = graphTemplate.FindLayerSettings(1);
    // The checks that follow depend on this pointer, so a missing record has to end the test here
    // instead of being dereferenced.
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->linkLayer[0], 2);
    EXPECT_FALSE(layer->legendShown);
    EXPECT_TRUE(layer->origin == VVector3D(2, 3, 0));
    EXPECT_TRUE(layer->legendFont.italic());
    EXPECT_EQ(layer->legendPosition, QPoint(-2, -2));
    EXPECT_EQ(layer->legendOffset, QPoint(-2, -2));
    EXPECT_EQ(layer->legendLines, (QStringList{"a", "b"}));
    EXPECT_TRUE(layer->legendGeometry.framed);

    const AxisSettings* x = graphTemplate.FindAxisSettings(1, 0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->titleFont.family(), "Times New Roman");
    EXPECT_EQ(x->titleFont.weight(), QFont::DemiBold);
    EXPECT_EQ(x->titlePlacement, QPoint(-1, -1));
    EXPECT_EQ(x->GetTitleText(), "E (eV)");
    EXPECT_TRUE(x->titleGeometry.shown);
    EXPECT_EQ(x->color, QColor(Qt::blue));
    EXPECT_EQ(x->lineWidth, 1.5f);
    EXPECT_EQ(x->titleOffset, 7);
    EXPECT_EQ(x->position, 4);
    EXPECT_FALSE(x->shown);
    EXPECT_EQ(x->minimum, 1.0);
    EXPECT_EQ(x->maximum, 100.0);

    const TickSettings* ticks = graphTemplate.FindTickSettings(1, 0);
    ASSERT_NE(ticks, nullptr);
    // The switches for ticks, labels, legend and line are off in this file and on in the line
    // layer fixtures, so between them the tests see both values.
    EXPECT_FALSE(ticks->ticksShown);
    EXPECT_EQ(ticks->tickType, 2);
    EXPECT_EQ(ticks->minorTicks, 4);
    EXPECT_EQ(ticks->majorStep, 20.0);

    const TickLabelSettings* labels = graphTemplate.FindTickLabelSettings(1, 0);
    ASSERT_NE(labels, nullptr);
    EXPECT_FALSE(labels->labelsShown);
    EXPECT_EQ(labels->labelStyle, 2);
    EXPECT_EQ(labels->exponentCase, 1);
    EXPECT_EQ(labels->decimalDigits, 3);
    EXPECT_EQ(labels->exponentDigits, 2);
    EXPECT_EQ(labels->font.family(), "Courier New");
    EXPECT_EQ(labels->font.styleHint(), QFont::TypeWriter);

    const LineSettings* line = graphTemplate.FindLineSettings(1, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->visible);
    EXPECT_TRUE(line->legendWhenHidden);
    EXPECT_FALSE(line->lineShown);
    EXPECT_EQ(line->color, QColor(Qt::green));
    EXPECT_TRUE(line->colorFlag);
    // The style value and the pen style are separate fields: the record holds 2 here, while Qt's
    // DotLine has the value 3.
    EXPECT_EQ(line->styleValue, 2);
    EXPECT_EQ(line->penStyle, int(Qt::DotLine));
    EXPECT_FALSE(line->symbolsShown);
    EXPECT_EQ(line->symbolInterval, 2);
    EXPECT_EQ(line->symbolKind, 9);
    EXPECT_EQ(line->symbolSize, 8);
    EXPECT_TRUE(line->symbolFilled);
}

// Records that name a layer or axis the file has not declared.
TEST(TemplateReader, RecordsWithoutTheirLayerOrAxisFailTheBlock)
{
    const QByteArray file = ReadHexFixture("templates/every_record.hex");
    // Each case changes one place in a file that otherwise reads well. Either the tag stays and
    // the number after it names an undeclared layer or axis, as when the legend moves from layer 1
    // to layer 2, or the tag gets the ending EE, which the reader does not know at that place.
    const struct {
        const char* situation;
        const char* from;
        const char* to;
    } cases[] = {
        {"legend of layer 2", "A1A1A10A 00000001", "A1A1A10A 00000002"},
        {"axis title of axis 2", "B1B1B109 00000001 00000000", "B1B1B109 00000001 00000002"},
        {"tick record of layer 0", "C1C1C101 00000064 00000001 00000000", "C1C1C101 00000064 00000000 00000000"},
        {"unknown graph item", "A1A1A106 00000078", "A1A1A1EE 00000078"},
        {"unknown axis item", "B1B1B103 00000004", "B1B1B1EE 00000004"},
        {"unknown plot body", "E1E1E102 00000065", "E1E1E1EE 00000065"},
        {"layer record without its tag", "A1A1A102 00000064", "A1A1A1EE 00000064"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        QByteArray changed = file;
        // If the fixture no longer held these bytes, the replacement would do nothing and the file
        // would read without error.
        ASSERT_TRUE(changed.contains(HexBytes(c.from)));
        // Both patterns have the same length, so the bytes after the change keep their positions
        // and the failure comes from the changed value alone.
        changed.replace(HexBytes(c.from), HexBytes(c.to));
        RecordingPlotMessages messages;
        VPTemplate graphTemplate;
        EXPECT_EQ(ReadBytes(graphTemplate, changed), 1);
        EXPECT_FALSE(graphTemplate.IsLoaded());
        // A failure inside a block is reported by the result alone, unlike an unknown tag between
        // blocks, which shows a message.
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

TEST(TemplateReader, ContourRecordsCarryTheFieldsOfTheirVersion)
{
    VPTemplate graphTemplate;
    ASSERT_EQ(ReadBytes(graphTemplate, ReadHexFixture("templates/contour_versions.hex")), 0);
    // One row for each layer's contour record. The column named second is compared with
    // legendWhenHidden, and the last four hold the smooth and flat ranges.
    struct Expected {
        int layer;
        QString map;
        bool reversed, mesh;
        int shadeModel;
        bool log, is3D, visible, second;
        double smoothMin, smoothMax, flatMin, flatMax;
    };
    const Expected cases[] = {
        {1, "Jet", false, true, 7425, true, false, true, false, 0, 0, 0, 0},
        {2, "", false, false, 7424, false, true, true, false, 1, 10, 2, 5},
        {3, "Copper", true, true, 7425, false, false, false, true, -1, 1, -2, 2},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.layer);
        const ContourSettings* c = graphTemplate.FindContourSettings(e.layer);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->colorMapName, e.map);
        EXPECT_EQ(c->reversed, e.reversed);
        EXPECT_EQ(c->meshShown, e.mesh);
        EXPECT_EQ(c->shadeModel, e.shadeModel);
        EXPECT_EQ(c->logScale, e.log);
        EXPECT_EQ(c->is3D, e.is3D);
        EXPECT_EQ(c->visible, e.visible);
        EXPECT_EQ(c->legendWhenHidden, e.second);
        EXPECT_EQ(c->smoothMin, e.smoothMin);
        EXPECT_EQ(c->smoothMax, e.smoothMax);
        EXPECT_EQ(c->flatMin, e.flatMin);
        EXPECT_EQ(c->flatMax, e.flatMax);
    }
    // Three contour records were read, but their shared item number is listed once.
    EXPECT_EQ(graphTemplate.GetIdList(), QList<int>{1400});
}

TEST(TemplateReader, AxisRecordOfAnAxisTheLayerLacksFailsWithoutMessage)
{
    RecordingPlotMessages messages;
    VPTemplate graphTemplate;
    EXPECT_EQ(ReadBytes(graphTemplate, ReadHexFixture("templates/axis_without_layer_axis.hex")), 1);
    // Finding records does not prove that the file was read: this flag or the result has to be
    // checked.
    EXPECT_FALSE(graphTemplate.IsLoaded());
    EXPECT_TRUE(messages.Texts().isEmpty());
    // What was read before the failure stays.
    EXPECT_NE(graphTemplate.FindLayerSettings(1), nullptr);
    EXPECT_NE(graphTemplate.FindAxisSettings(1, 0), nullptr);
}

TEST(TemplateReader, UnknownTopLevelTagIsShownAsSignedDecimal)
{
    RecordingPlotMessages messages;
    VPTemplate graphTemplate;
    // The first number is the accepted stream version 6, so the failure comes from the tag after
    // it. Reading stops there, which is why the second tag brings no message of its own.
    EXPECT_EQ(ReadBytes(graphTemplate, HexBytes("00000006 B1B1B107 B1B1B10C FFFFFFFF")), 1);
    // The tag B1B1B107 is 2981212423 unsigned; less 4294967296 that is -1313754873. The message
    // puts a dash on either side of the number, so the first of the two dashes in front is a
    // delimiter and the second the minus sign.
    EXPECT_EQ(messages.Texts(), QStringList{"Unknown identifier --1313754873- in template file"});
    EXPECT_FALSE(graphTemplate.IsLoaded());
}

// A file of another stream version would be misread (other float, colour
// and font layouts): it is refused before any record is touched.
TEST(TemplateReader, RefusesEveryStreamVersionButSix)
{
    // Drops the four bytes of the file's own version, so another one can be put in front of
    // otherwise good content.
    const QByteArray rest = ReadHexFixture("templates/line_layer_v105.hex").mid(4);
    // Covers both neighbours of 6, zero, a newer version (14 is 20 in decimal) and -1.
    for (const char* version : {"00000014", "00000005", "00000007", "00000000", "FFFFFFFF"}) {
        SCOPED_TRACE(version);
        RecordingPlotMessages messages;
        VPTemplate graphTemplate;
        // A marker: if the reader cleared or extended the list before checking the version, 1002
        // would not be left alone in it.
        graphTemplate.SetIdList({1002});
        EXPECT_EQ(ReadBytes(graphTemplate, HexBytes(version) + rest), 1);
        EXPECT_EQ(graphTemplate.GetIdList(), QList<int>{1002});
        EXPECT_TRUE(graphTemplate.Layers().isEmpty());
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

TEST(TemplateReader, EndOfDeviceBetweenBlocksCompletesTheFile)
{
    const QByteArray file = ReadHexFixture("templates/line_layer_v105.hex");
    // A1A1A1FF closes the graph block; adding its four bytes gives the position just behind it,
    // where the next tag starts.
    const qsizetype graphEnd = file.indexOf(HexBytes("A1A1A1FF")) + 4;
    struct Case {
        const char* situation;
        QByteArray bytes;
        int result;
    };
    // The data may end where a new tag would begin, even straight after the 12 header bytes.
    // Cutting four bytes earlier removes the block's closing tag, and cutting two bytes later
    // leaves half a tag; both fail.
    const Case cases[] = {
        {"without the closing -1", WithoutEnd(file), 0},
        {"after the graph block", file.left(graphEnd), 0},
        {"after the header", file.left(12), 0},
        {"inside the graph block", file.left(graphEnd - 4), 1},
        {"inside a tag", file.left(graphEnd + 2), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        VPTemplate graphTemplate;
        EXPECT_EQ(ReadBytes(graphTemplate, c.bytes), c.result);
        // The loaded flag has to agree with the result in every case, so callers can use either.
        EXPECT_EQ(graphTemplate.IsLoaded(), c.result == 0);
    }
}

TEST(TemplateReader, PlotsBlockWithoutGraphBlockFailsYetCountsItsItem)
{
    VPTemplate graphTemplate;
    // After the version come the tag of the plots block and its block version, 64 or 100 in
    // decimal. The item is noted before the missing graph block is found out, so 1400 stays in the
    // list although the read fails.
    EXPECT_EQ(ReadBytes(graphTemplate, HexBytes("00000006 E1E1E101 00000064 FFFFFFFF")), 1);
    EXPECT_EQ(graphTemplate.GetIdList(), QList<int>{1400});
}

TEST(TemplateReader, ASecondFileAddsToTheRecordsAndTheFirstRecordWins)
{
    VPTemplate graphTemplate;
    ASSERT_EQ(ReadBytes(graphTemplate, ReadHexFixture("templates/line_layer_v105.hex")), 0);
    QByteArray second = ReadHexFixture("templates/line_layer_v105.hex");
    // The same file with a green line.
    second.replace(HexBytes("01 FFFF0000 00 40000000"), HexBytes("01 FF00FF00 00 40000000"));
    // Reading does not clear the template first. Records are appended, so a caller who wants just
    // the new file must call Clear before it.
    ASSERT_EQ(ReadBytes(graphTemplate, second), 0);
    EXPECT_EQ(graphTemplate.Lines().size(), 2);
    EXPECT_EQ(graphTemplate.Lines().last().color, QColor(Qt::green));
    // The lookup returns the first record that matches, so the green line is in the list but
    // cannot be reached by its key.
    EXPECT_EQ(graphTemplate.FindLineSettings(1, 1)->color, QColor(Qt::red));
    EXPECT_EQ(graphTemplate.Layers().size(), 2);

    // Clear empties the record lists and the graph's own settings, so records of an earlier file
    // no longer hide those of the next one.
    graphTemplate.Clear();
    EXPECT_TRUE(graphTemplate.Lines().isEmpty());
    EXPECT_TRUE(graphTemplate.Layers().isEmpty());
    EXPECT_TRUE(graphTemplate.Axes().isEmpty());
    EXPECT_TRUE(graphTemplate.Graph().titleLines.isEmpty());
}

TEST(TemplateRecords, AxisRecordsFollowTheLayersAxes)
{
    // A new LayerSettings has axes 0 and 1 but not 2. The plain layer is left like that, while the
    // other one swaps axis 0 for axis 2 and keeps axis 1.
    VPTemplate graphTemplate;
    LayerSettings plain;
    plain.layerNumber = 2;
    LayerSettings threeD;
    threeD.layerNumber = 5;
    threeD.hasAxis[0] = false;
    threeD.hasAxis[2] = true;
    graphTemplate.Layers() << plain << threeD;
    // The layers must be filled in before this call, because their axis flags decide which records
    // are made.
    graphTemplate.CreateAxisRecords();

    QList<QPair<int, int>> keys;
    for (const AxisSettings& axis : graphTemplate.Axes()) {
        keys.append({axis.layerNumber, axis.axisIndex});
    }
    // Layers come in list order and axes by rising index, giving two records for layer 2 and two
    // for layer 5.
    EXPECT_EQ(keys, (QList<QPair<int, int>>{{2, 0}, {2, 1}, {5, 1}, {5, 2}}));
    // Every axis record has a tick and a tick-label record beside it, so the two layers with two
    // axes give four of each.
    EXPECT_EQ(graphTemplate.Ticks().size(), 4);
    EXPECT_EQ(graphTemplate.TickLabels().size(), 4);
    EXPECT_EQ(graphTemplate.FindAxisSettings(2, 2), nullptr);
    EXPECT_EQ(graphTemplate.FindTickLabelSettings(5, 0), nullptr);
    ASSERT_NE(graphTemplate.FindTickSettings(5, 2), nullptr);
    EXPECT_TRUE(graphTemplate.FindTickSettings(5, 2)->ticksShown);
}

TEST(TemplateRecords, FullPathJoinsTheAbsoluteDirectoryAndTheName)
{
    // With /look.vgt the directory is the root, which already ends in a slash, so joining must not
    // add a second one. The relative path is resolved against the working directory.
    const struct {
        QString path;
        QString fullPath;
    } cases[] = {
        {"/srv/plots/look.vgt", "/srv/plots/look.vgt"},
        {"/look.vgt", "/look.vgt"},
        {"saved/look.vgt", QDir::currentPath() + "/saved/look.vgt"},
    };
    for (const auto& c : cases) {
        VPTemplate graphTemplate;
        graphTemplate.SetLocation(c.path);
        EXPECT_EQ(graphTemplate.GetFileName(), "look.vgt");
        EXPECT_EQ(graphTemplate.GetFullPath(), c.fullPath);
    }
}

TEST(TemplateRecords, UnreadableFileIsReported)
{
    RecordingPlotMessages messages;
    VPTemplate graphTemplate;
    // Setting the location stores the path without touching the disk, so the missing directory
    // first matters in ReadOwnFile.
    graphTemplate.SetLocation("/nonexistent/plots/look.vgt");
    EXPECT_EQ(graphTemplate.ReadOwnFile(), 1);
    // Unlike the errors inside a block, a file that cannot be opened shows a message, and it gives
    // the full path.
    EXPECT_EQ(messages.Texts(), QStringList{"Unable to open template file /nonexistent/plots/look.vgt"});
}

}  // namespace
