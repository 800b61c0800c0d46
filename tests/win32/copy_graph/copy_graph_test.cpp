// Copy Graph from the Edit menu to the clipboard: the property writes the
// graph control receives, their golden dumps, and what the clipboard holds.

#include "tests/win32/copy_graph/copy_graph_fixture.h"
#include "tests/win32/copy_graph/copy_graph_graphs.h"
#include "tests/win32/storage_image_reader.h"

#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/data_set_base.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/plot_data.h"
#include "plot/region_data.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/plot_template.h"
#include "plot/shade_region_overlay.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QMimeData>

#include <functional>

namespace didevod::test {
namespace {

const QString unavailable = QStringLiteral("Copy Graph is not available: the graph control could not be created.");

// Returns an empty list when the clipboard hands out no mime data, so callers can compare formats
// without a null check.
QStringList clipboardFormats()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime ? mime->formats() : QStringList();
}

// Each test begins with the known text "before" on the clipboard, which lets a test tell a
// clipboard left alone from one that was replaced or cleared.
class CopyGraph : public CopyGraphTest {
protected:
    void SetUp() override
    {
        CopyGraphTest::SetUp();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
};

TEST_F(CopyGraph, WithoutAGraphControlTheUserIsToldAndTheClipboardKept)
{
    // No graph control is registered before this copy, so creating one fails; that is the
    // condition under test.
    CopyGraphFixture fixture = untitledLineGraph();
    MessageLog log;
    copyGraph(*fixture.graph);
    // The list must hold this one message and nothing else, and text/plain must still be the sole
    // format, so a copy that gives up halfway after touching the clipboard fails here.
    EXPECT_EQ(messages.Texts(), QStringList{unavailable});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_EQ(clipboardFormats(), QStringList{"text/plain"});
}

TEST_F(CopyGraph, WritesElevenPropertiesInOrder)
{
    registerGraphControl();
    CopyGraphFixture fixture = untitledLineGraph();
    copyGraph(*fixture.graph);
    EXPECT_TRUE(messages.Texts().isEmpty());

    const QList<PropertyDump> writes = lastWrites();
    QStringList names;
    QStringList first;
    for (const PropertyDump& write : writes) {
        names << write.name;
        // value(0) yields an empty string for a write without lines, so such a write appears as a
        // mismatch below and not as an out-of-range access.
        first << write.lines.value(0);
    }
    // Comparing whole lists checks the order of the writes and also that no property is missing or
    // written twice.
    EXPECT_EQ(names, copyGraphPropertyNames());
    EXPECT_EQ(first, QStringList({"VT_I4 2", "VT_I4 4", "VT_I4 1", "VT_I4 1", "VT_I4 1", "VT_I4 1", "VT_I4 1",
                                  "VT_I4 3", "VT_I4 3", "VT_I4 2", "VT_I4 1"}));
    // Ends the test before first() and last(), which must not be called on an empty list.
    ASSERT_EQ(writes.size(), 11);
    EXPECT_EQ(writes.first().lines.size(), 1) << "firstData is a single int";
    EXPECT_EQ(writes.last().lines.size(), 1) << "lastData is a single int";
}

TEST_F(CopyGraph, ListsMatchTheGoldenDumps)
{
    // Each case pairs a golden file with the function that builds its graph; the graph is made
    // inside the loop, so it lives for one case only.
    const struct {
        const char* file;
        CopyGraphFixture (*make)();
    } cases[] = {
        {"untitled_line_graph.dump", untitledLineGraph},
        {"empty_graph.dump", emptyGraph},
        {"contour_and_lines.dump", contourAndLinesGraph},
        {"default_view_3d.dump", defaultView3DGraph},
    };
    registerGraphControl();
    for (const auto& c : cases) {
        CopyGraphFixture fixture = c.make();
        copyGraph(*fixture.graph);
        // Ids are given out at run time, and the fixture's names hold them as text under keys such
        // as "plot1" and "set1"; the reader gets these names along with the file.
        const QList<PropertyDump> golden = readGoldenDump(QString::fromLatin1(c.file), fixture.names);
        const QList<PropertyDump> written = lastWrites();
        // Both sizes are asserted because the loop below indexes the two lists up to 10. A wrong
        // size ends the whole test, so later cases do not run.
        ASSERT_EQ(golden.size(), 11) << c.file;
        ASSERT_EQ(written.size(), 11) << c.file;
        for (int index = 0; index < 11; ++index) {
            EXPECT_EQ(written[index].name, golden[index].name) << c.file;
            EXPECT_EQ(written[index].lines, golden[index].lines) << c.file << " " << golden[index].name.toStdString();
        }
    }
}

// The dumped list of a property, empty when it was not written.
QStringList listOf(const QList<PropertyDump>& writes, const QString& property)
{
    // A property written with no lines and one not written at all both give an empty list here; a
    // test that must tell them apart has to check the number of writes as well.
    for (const PropertyDump& write : writes) {
        if (write.name == property)
            return write.lines;
    }
    return {};
}

// The graph's free text boxes, one line each, and two shade regions.
CopyGraphFixture freeTextGraph(VPTemplate* graphTemplate)
{
    CopyGraphFixture fixture = untitledLineGraph();
    VGLGraphWidget* graph = fixture.graph.get();
    // The three boxes share kind and placement and differ in their text, so the text alone tells
    // which block of the list belongs to which box.
    for (const char* text : {"first", "second", "third"}) {
        auto* box = new VGraphTextBox(nullptr, graph, text);
        box->SetKind(VGraphTextBox::FreeText);
        box->SetLines({QString::fromLatin1(text)});
        box->SetPlacement(QPoint(30, 90));
        graph->AddTextBox(box);
    }
    ShadeRegion shade;
    shade.firstPlotId = 4;
    shade.secondPlotId = 9;
    // These components are exact in binary, so widening them from float to double gives the same
    // short numbers in the dump.
    shade.SetColor(0.25f, 0.5f, 0.75f, 1.0f);
    graph->AddShadeRegion(shade);
    graph->SetTemplate(graphTemplate);
    return fixture;
}

// Elements of the graph list after the title block of the untitled line
// graph with a template: version, layers, 3-D flag, template flag, file,
// directory, offset (3), size (3), the default title block (15).
constexpr int kAfterTitleWithTemplate = 4 + 2 + 6 + 15;
// A one-line text box block.
constexpr int kOneLineBlock = 16;

// The untitled line graph beside another graph whose contour plot shows a
// contour data set of its own.
struct GraphBesideAContourWindow {
    // Members are built in the order declared, so both graphs exist when the constructor body adds
    // the contour plot to the second one. Only the first graph is copied.
    CopyGraphFixture fixture = untitledLineGraph();
    std::unique_ptr<VGLGraphWidget> other = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 0, "other");

    GraphBesideAContourWindow()
    {
        auto* set = new ContourDataSet(other.get(), "elsewhere", "/data/elsewhere.vcd");
        set->AddRegion(new RegionData({DoubleArray{0, 1}}, {DoubleArray{0, 1}}, {DoubleArray{1}},
                                      {DoubleArray{1, 2, 3, 4}}, 0));
        other->GetActiveLayer()->AddContourPlot(new VContourPlot(set, "Jet", other.get(), false), false, false,
                                                false);
    }
};

// A data set of the graph's line plot that has left the registry.
struct PlotOfAnUnregisteredSet {
    CopyGraphFixture fixture = untitledLineGraph();
    // Relies on fixture being declared first: the id comes from its names, and the lookup must
    // happen before the constructor body takes the set out of the registry.
    DataSetBase* set = FindDataSetById(fixture.names.value("set1").toInt());

    PlotOfAnUnregisteredSet() { UnregisterDataSet(set, false); }
    // Unregistering leaves the set alive, so it is deleted here. The graph goes first because its
    // line plot was built on this set.
    ~PlotOfAnUnregisteredSet()
    {
        fixture.graph.reset();
        delete set;
    }
};

TEST_F(CopyGraph, ContourDataSetsOfOtherGraphsAreLeftOut)
{
    registerGraphControl();
    GraphBesideAContourWindow graphs;
    copyGraph(*graphs.fixture.graph);
    const QList<PropertyDump> writes = lastWrites();
    ASSERT_EQ(writes.size(), 11) << "every property is written";
    // With nothing of the other graph sent, each contour list is just its leading number; a data
    // set or plot that slipped in would add lines after it.
    EXPECT_EQ(listOf(writes, "contourDataVars"), QStringList{"VT_I4 2"});
    EXPECT_EQ(listOf(writes, "contourSettingPropsVars"), QStringList{"VT_I4 3"});
}

TEST_F(CopyGraph, ALinePlotWhoseDataSetIsGoneIsSentWithoutIt)
{
    registerGraphControl();
    PlotOfAnUnregisteredSet graph;
    // The plot still carries the id of its data set, though the registry no longer finds a set
    // under that id.
    copyGraph(*graph.fixture.graph);
    const QStringList lines = listOf(lastWrites(), "lineDataVars");
    const QString plotId = QStringLiteral("VT_I4 ") + graph.fixture.names.value("plot1");
    const QString setId = QStringLiteral("VT_I4 ") + graph.fixture.names.value("set1");
    // No data-set block went, so the count says none; the plot keeps its
    // entry with an empty x-column name.
    EXPECT_EQ(lines, QStringList({"VT_I4 3", "VT_I4 0", "VT_I4 1", setId, "VT_BSTR \"\"", "VT_BSTR \"\"",
                                  "VT_BSTR \"pulse\"", "VT_I4 1", plotId}));
}

TEST_F(CopyGraph, EdgeCasesOfTheLists)
{
    // Declared before the cases, whose lambdas capture it by reference, and before the fixtures
    // that receive its address, so it outlives both.
    VPTemplate graphTemplate;
    graphTemplate.SetLocation(QStringLiteral("/plots/shots_Templates/pulse.vgt"));
    const struct Case {
        const char* what;
        // std::function is needed because some makers capture the template while others are plain
        // functions.
        std::function<CopyGraphFixture()> make;
        std::function<void(const QList<PropertyDump>&)> check;
    } cases[] = {
        {"a 2-D graph has no view; the template flag is element 4",
         [&] { return freeTextGraph(&graphTemplate); },
         [](const QList<PropertyDump>& writes) {
             const QStringList graph = listOf(writes, "graphVars");
             // Counting from zero, index 2 is the 3-D flag and index 3 the template flag; the file
             // name and directory follow at 4 and 5 because the flag is 1.
             EXPECT_EQ(graph.mid(2, 4), QStringList({"VT_I4 0", "VT_I4 1", "VT_BSTR \"pulse.vgt\"",
                                                     "VT_BSTR \"/plots/shots_Templates\""}));
         }},
        {"the third free text box is the third block after the count",
         [&] { return freeTextGraph(&graphTemplate); },
         [](const QList<PropertyDump>& writes) {
             const QStringList graph = listOf(writes, "graphVars");
             // Index 27 holds the number of free text boxes, so their blocks start at 28 and the
             // third one at 28 + 2 * 16 = 60.
             EXPECT_EQ(graph.value(kAfterTitleWithTemplate), "VT_I4 3");
             const QStringList third = graph.mid(kAfterTitleWithTemplate + 1 + 2 * kOneLineBlock, kOneLineBlock);
             // Within a block, 7 and 8 are the placement, 9 is the number of text lines and 10 the
             // first line. A block without lines has 15 elements, so one line makes 16.
             EXPECT_EQ(third.mid(7, 4), QStringList({"VT_I4 30", "VT_I4 90", "VT_I4 1", "VT_BSTR \"third\""}));
         }},
        {"a shade region sends its plot ids and its colour as doubles",
         [&] { return freeTextGraph(&graphTemplate); },
         [](const QList<PropertyDump>& writes) {
             // The three blocks end before index 76, where the shade regions start. mid() without
             // a length runs to the end, so this also checks that nothing follows the last colour
             // component.
             EXPECT_EQ(listOf(writes, "graphVars").mid(kAfterTitleWithTemplate + 1 + 3 * kOneLineBlock),
                       QStringList({"VT_UI4 1", "VT_I4 4", "VT_I4 9", "VT_R8 0.25", "VT_R8 0.5", "VT_R8 0.75",
                                    "VT_R8 1"}));
         }},
        {"a graph without a title box sends the default block",
         untitledLineGraph,
         [](const QList<PropertyDump>& writes) {
             // Without a template the list carries no file or directory, so the title block starts
             // at 4 + 6 = 10 and not at 12.
             const QStringList block = listOf(writes, "graphVars").mid(10, 15);
             EXPECT_EQ(block.mid(7), QStringList({"VT_I4 0", "VT_I4 0", "VT_I4 0", "VT_I4 0", "VT_I4 1", "VT_R8 1",
                                                  "VT_R8 1", "VT_R8 0"}));
             // The default font family differs between machines, so the expected value is asked
             // from Qt at run time.
             EXPECT_EQ(block.first(), QStringLiteral("VT_BSTR \"%1\"").arg(QFont().family()));
         }},
        {"layers without a z axis send two axes, a 3-D layer three",
         untitledLineGraph,
         [](const QList<PropertyDump>& writes) {
             // One leading element, then a fixed run for each axis: 1 + 2 * 8 = 17 for ticks and 1
             // + 2 * 14 = 29 for labels. A third axis makes these 25 and 43.
             EXPECT_EQ(listOf(writes, "tickVars").size(), 1 + 2 * 8);
             EXPECT_EQ(listOf(writes, "tickLabelVars").size(), 1 + 2 * 14);
         }},
        {"a 3-D layer sends three axes", defaultView3DGraph,
         [](const QList<PropertyDump>& writes) {
             EXPECT_EQ(listOf(writes, "tickVars").size(), 1 + 3 * 8);
             EXPECT_EQ(listOf(writes, "tickLabelVars").size(), 1 + 3 * 14);
         }},
        {"the axis colour is an OLE colour, the others colour names",
         untitledLineGraph,
         [](const QList<PropertyDump>& writes) {
             // An OLE colour keeps red in the lowest byte, so red 0x12, green 0x34 and blue 0x56
             // become 0x563412, which is 5649426.
             EXPECT_EQ(listOf(writes, "axisVars").value(8), "VT_I4 5649426") << "0x00563412 for #123456";
             EXPECT_EQ(listOf(writes, "lineSettingPropsVars").value(5), "VT_BSTR \"#ff0000\"");
         }},
        {"two plots on one data set send it once, and both plots",
         contourAndLinesGraph,
         [](const QList<PropertyDump>& writes) {
             const QStringList lines = listOf(writes, "lineDataVars");
             EXPECT_EQ(lines.value(1), "VT_I4 1");
             EXPECT_EQ(lines.count("VT_BSTR \"probe scan\""), 1);
             // A plot's entry has six elements, from its data-set id to its own id. Two entries
             // fill the last 12 places, so the count stands 13 from the end.
             EXPECT_EQ(lines.value(lines.size() - 13), "VT_I4 2") << "the line-plot count";
         }},
    };
    registerGraphControl();
    for (const Case& c : cases) {
        CopyGraphFixture fixture = c.make();
        copyGraph(*fixture.graph);
        c.check(lastWrites());
        // A check does not know its case's name, so the name is added after a failure. HasFailure
        // covers the whole test so far, hence the stop at the first failing case: later ones would
        // be blamed too.
        if (HasFailure()) {
            ADD_FAILURE() << c.what;
            return;
        }
    }
}

}  // namespace
}  // namespace didevod::test
