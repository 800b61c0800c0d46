// Contour plots: value ranges, log scale, settings, colours, the dumps and
// the stream form; and the contour data set's region names and stream form.

#include "plot/color_bar.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_template.h"
#include "plot/region_data.h"
#include "plot/selected_item.h"
#include "tests/plot/contour/contour_fixtures.h"
#include "tests/plot/plot_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QSignalSpy>
#include <QTextStream>

#include <memory>

namespace {

using didevod::test::ContourFixture;
using didevod::test::PlotTestApplication;
using didevod::test::RecordingPlotMessages;

// Builds small contour plots on a fresh graph for each test and checks what they report back:
// ranges, colours, signals, dumps and stream bytes. Most tests go through one of two helpers, a
// grid read from a data file or a single quadrilateral with chosen node values, then change a
// setting and read the result through the plot or its drawn regions. The graph handed to the plots
// comes from the fixture and outlives the test body, so the tests use raw plot pointers and delete
// none of them. Messages the plots raise are read back from the recorder.
class ContourPlots : public ::testing::Test {
protected:
    // The 3 x 2 grid of the fixture as the only region of a set named "g".
    VContourPlot* GridPlot()
    {
        const ContourFixture grid("grid_3x2.txt");
        auto* set = new ContourDataSet(graph.get(), QString(), QString());
        set->SetName("g", false);
        // Each array list holds a single array, so the region has one coordinate array a direction
        // and one array each of cell and node values.
        set->AddRegion(new RegionData(RegionData::Arrays{grid.Doubles("x")}, RegionData::Arrays{grid.Doubles("y")},
                                      RegionData::Arrays{grid.Doubles("cells")},
                                      RegionData::Arrays{grid.Doubles("values")}, 0));
        return new VContourPlot(set, "Default", graph.get(), false);
    }

    // A one-quadrilateral mesh with node values.
    VContourPlot* QuadPlot(const DoubleArray& nodeValues)
    {
        // The corners of the unit square, x, y, z each, as one cell of four corners. The last
        // argument says the values belong to nodes, so four are needed; the tests that give one
        // value a cell pass false there.
        return new VContourPlot("quad", "Jet", DoubleArray{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {4}, nodeValues, {},
                                graph.get(), true);
    }

    // Members are made in this order and destroyed in reverse. A widget cannot be made before the
    // application object exists, so this must stay above the graph.
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
};

TEST_F(ContourPlots, LogScaleStartsFiveDecadesBelowAMaximumOverARangeFromZero)
{
    // Zero has no logarithm, so the lower limit of this range cannot be kept when the scale
    // changes.
    VContourPlot* plot = QuadPlot(DoubleArray{0, 100, 50, 20});
    QSignalSpy changed(plot, &VContourPlot::ContourPropertiesChanged);
    double max = 0, min = 0;
    // The maximum comes first and the minimum second, here and in SetValueRange; swapping them
    // would compile without a word.
    plot->GetDataRange(VContourPlot::kSmooth, max, min);
    ASSERT_EQ(min, 0.0);
    ASSERT_EQ(max, 100.0);
    EXPECT_TRUE(plot->SetLogScale(true));
    EXPECT_TRUE(plot->IsLogScale());
    plot->GetDataRange(VContourPlot::kSmooth, max, min);
    // Five decades below the maximum: 100 / 100000 = 0.001.
    EXPECT_DOUBLE_EQ(min, 0.001);
    EXPECT_EQ(max, 100.0);
    // The scale and the lower limit both changed, yet listeners hear of it once.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(ContourPlots, TurningTheLogScaleOnAndOffRecoloursThePlot)
{
    VContourPlot* plot = QuadPlot(DoubleArray{1, 10, 100, 1000});
    // Returns a copy, so each call gives the colours of that moment, four floats a node.
    const auto nodeColours = [plot] { return plot->DrawnRegions().first()->GetNodeColors()[0]; };
    // The colours of the map at the given fractions of its length.
    const auto mapColours = [plot](std::vector<double> fractions) {
        std::vector<float> rgba(4 * fractions.size());
        GetColorBar(plot->GetColorMapId())->MapValues(fractions.data(), int(fractions.size()), rgba.data(), false);
        return rgba;
    };
    // A value's place in the range 1 to 1000 is (value - 1) / 999, which puts 10 at 0.009 and 100
    // at 0.099.
    const std::vector<float> linear = mapColours({0.0, 9.0 / 999.0, 99.0 / 999.0, 1.0});
    // By logarithm the same values are 0, 1, 2 and 3 decades above the minimum, so they lie at
    // even thirds. The minimum is above zero and stays the lower limit.
    const std::vector<float> decades = mapColours({0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0});
    // Were the two sets alike, the checks below would pass even if the plot never recoloured.
    ASSERT_NE(linear, decades);
    using testing::FloatNear;
    using testing::Pointwise;
    EXPECT_THAT(nodeColours(), Pointwise(FloatNear(1e-5f), linear));
    ASSERT_TRUE(plot->SetLogScale(true));
    EXPECT_THAT(nodeColours(), Pointwise(FloatNear(1e-5f), decades));
    ASSERT_TRUE(plot->SetLogScale(false));
    EXPECT_THAT(nodeColours(), Pointwise(FloatNear(1e-5f), linear));
}

TEST_F(ContourPlots, LogScaleIsRefusedWhenTheMaximumIsNotAboveZero)
{
    // The largest value is -1, so no part of the range could be shown by logarithm.
    VContourPlot* plot = QuadPlot(DoubleArray{-5, -1, -3, -2});
    QSignalSpy changed(plot, &VContourPlot::ContourPropertiesChanged);
    EXPECT_FALSE(plot->SetLogScale(true));
    EXPECT_FALSE(plot->IsLogScale());
    EXPECT_EQ(messages.Texts(), QStringList{"Maximum plotted value set <= 0, cannot be shown on a log scale."});
    // A refusal leaves the plot as it was, so there is nothing to tell listeners.
    EXPECT_EQ(changed.size(), 0);
}

TEST_F(ContourPlots, SettersEmitOnlyOnChange)
{
    VContourPlot* plot = QuadPlot(DoubleArray{0, 1, 2, 3});
    QSignalSpy changed(plot, &VContourPlot::ContourPropertiesChanged);
    // The helper asks for "Jet", which is map 1, so choosing 1 again is no change.
    EXPECT_EQ(plot->GetColorMapId(), 1);
    EXPECT_FALSE(plot->SetColorBar(1, true));
    EXPECT_EQ(changed.size(), 0);

    EXPECT_TRUE(plot->SetColorBar(0, true));
    EXPECT_EQ(changed.size(), 1);
    // Node 0 has the lowest value: Default's blue.
    const std::vector<float>& colours = plot->DrawnRegions().first()->GetNodeColors()[0];
    EXPECT_NEAR(colours[2], 1.0f, 1e-6);
    EXPECT_TRUE(plot->SetReversedColors(true, true));
    // Reversed, the lowest value takes the other end of the map: node 0 goes from full blue (index
    // 2) to full red (index 0).
    EXPECT_NEAR(plot->DrawnRegions().first()->GetNodeColors()[0][0], 1.0f, 1e-6);
    plot->SetMeshShown(true);
    // The mesh is shown from the start, so showing it again adds nothing: one signal came from the
    // colour map and one from the reversal.
    EXPECT_EQ(changed.size(), 2);
    plot->SetMeshShown(false);
    plot->SetShadeModel(VContourPlot::kFlat);
    EXPECT_EQ(plot->GetShadeModel(), VContourPlot::kFlat);
    EXPECT_EQ(changed.size(), 4);
    // The cell's value is the mean of its nodes, (0 + 1 + 2 + 3) / 4 = 1.5, so both limits are
    // already in place and the call reports no change.
    EXPECT_FALSE(plot->SetValueRange(VContourPlot::kFlat, 1.5, 1.5, true)) << "the cell range is one value already";
    EXPECT_TRUE(plot->SetValueRange(VContourPlot::kFlat, 3.0, 0.0, true));
    EXPECT_EQ(changed.size(), 5);
}

TEST_F(ContourPlots, AMeshWhoseValuesFitNothingGivesAnInvalidPlotWithoutRegions)
{
    // Two values marked as node values, for a mesh of four nodes.
    auto* plot = new VContourPlot("bad", "Default", DoubleArray{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {4},
                                  DoubleArray{1, 2}, {}, graph.get(), true);
    EXPECT_FALSE(plot->IsValid());
    // The data set exists even for an invalid plot; it is only empty.
    ASSERT_NE(plot->GetContourDataSet(), nullptr);
    EXPECT_TRUE(plot->GetContourDataSet()->GetRegions().isEmpty());
}

// The same picture cut into other cells (a disk drawn again as it is
// zoomed): the plot keeps its region's name, its settings and its plotted
// range, its extent only widens, and a marked cell of it is unmarked.
TEST_F(ContourPlots, ReplacingTheMeshKeepsNameSettingsAndRangesAndUnmarksTheCell)
{
    // Six nodes in two rows of three. The two cells share nodes 1 and 4, and each has one value.
    auto* plot = new VContourPlot("strip", "Jet", DoubleArray{0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0},
                                  {4, 4}, DoubleArray{1, 2}, {0, 1, 4, 3, 1, 2, 5, 4}, graph.get(), false);
    ASSERT_TRUE(graph->GetActiveLayer()->AddContourPlot(plot, false, true, true));
    plot->SetShadeModel(VContourPlot::kFlat);
    ASSERT_TRUE(plot->SetColorBar(0, true));
    // Wider than the data's own range of 1 to 2, so the test can tell a kept range from one worked
    // out again.
    ASSERT_TRUE(plot->SetValueRange(VContourPlot::kFlat, 10.0, 0.0, true));
    const QString name = plot->DrawnRegions().first()->GetName();
    SelectedItem marked;
    // The last argument is the cell, here the second one, which the replacing mesh of one cell no
    // longer has.
    marked.Set(4, 0, 1);
    graph->SetSelectedItem(marked);

    EXPECT_TRUE(plot->ReplaceMesh(DoubleArray{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {4}, DoubleArray{5}, {}, false));
    ASSERT_EQ(plot->DrawnRegions().size(), 1);
    const RegionData& region = *plot->DrawnRegions().first();
    EXPECT_EQ(region.GetName(), name);
    EXPECT_EQ(region.GetCellValues()[0].Values(), std::vector<double>{5.0});
    double max = 0, min = 0;
    plot->GetDataRange(VContourPlot::kFlat, max, min);
    EXPECT_EQ(max, 10.0);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(plot->GetColorMapId(), 0);
    EXPECT_EQ(plot->GetShadeModel(), VContourPlot::kFlat);
    // Coloured half-way up the kept range, not at the top of its own.
    float middle[4];
    // The new value 5 in the kept range 0 to 10 lies at 5 / 10 = 0.5 of the map.
    double half = 0.5;
    GetColorBar(0)->MapValues(&half, 1, middle, false);
    EXPECT_THAT(region.GetCellColors()[0],
                testing::Pointwise(testing::FloatNear(1e-5f), std::vector<float>(middle, middle + 4)));
    // The new mesh ends at x = 1, but the old one reached 2 and the extent does not shrink.
    EXPECT_EQ(plot->GetRangeMax().x(), 2.0);
    EXPECT_EQ(graph->GetSelectedItem().GetKind(), 0);

    // A mesh whose values fit none of its cells leaves the plot as it was.
    EXPECT_FALSE(plot->ReplaceMesh(DoubleArray{0, 0, 0, 1, 0, 0, 1, 1, 0}, {3}, DoubleArray{1, 2}, {}, false));
    // The refused mesh had one triangle and two cell values; the region from the earlier
    // replacement is still there with its value.
    EXPECT_EQ(plot->DrawnRegions().first()->GetCellValues()[0].Values(), std::vector<double>{5.0});
}

TEST_F(ContourPlots, SplitModeReadsCellsFromTheCellRegions)
{
    // A profile with tag 2 carries cell values for the cell list.
    auto* plot = new VContourPlot("cells", "Default", DoubleArray{0.5, 1, 2}, DoubleArray{5, 6, 7}, graph.get(),
                                  1, 0.0, 2);
    ASSERT_TRUE(plot->IsSplitRegions());
    ContourDataSet* set = plot->GetContourDataSet();
    EXPECT_TRUE(set->GetRegions().isEmpty());
    ASSERT_EQ(set->GetCellRegions().size(), 1);
    // Only cell values are available: smooth shading is refused.
    plot->SetShadeModel(VContourPlot::kFlat);
    // Flat was chosen just before, so the check below shows the request for smooth being ignored
    // rather than falling back from some other state.
    plot->SetShadeModel(VContourPlot::kSmooth);
    EXPECT_EQ(plot->GetShadeModel(), VContourPlot::kFlat);
    EXPECT_EQ(plot->DrawnRegions(), set->GetCellRegions());
    SelectedItem item;
    item.Set(4, 0, 4);
    double x = 0, y = 0, value = 0;
    plot->GetSelectedValue(&item, &x, &y, &value);
    // Cells are counted ring by ring within a sector. With three rings a sector, cell 4 = 1 * 3 +
    // 1, and ring 1 holds the second value, 6.
    EXPECT_EQ(value, 6.0) << "cell 4 is ring 1 of sector 1";
    double max = 0, min = 0;
    plot->GetCellDataRange(max, min);
    EXPECT_EQ(max, 7.0);
    EXPECT_EQ(min, 5.0);
}

TEST_F(ContourPlots, DumpsTheFirstGridRegionByteForByte)
{
    VContourPlot* plot = GridPlot();
    struct Case {
        int format;
        const char* expectedFile;
    };
    const Case cases[] = {{1, "grid_3x2_table.txt"}, {2, "grid_3x2_tecplot.dat"}, {3, "grid_3x2.csv"}};
    for (const Case& c : cases) {
        QString text;
        QTextStream stream(&text);
        plot->WriteAscii(stream, c.format);
        stream.flush();
        QFile expected(QString(DIDEVOD_TEST_DATA_DIR) + "/contour/" + c.expectedFile);
        // Opened without text mode, so line endings are not translated and a difference in them
        // fails the comparison.
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << c.expectedFile;
        EXPECT_EQ(text, QString::fromUtf8(expected.readAll())) << c.expectedFile;
    }
    QString none;
    QTextStream stream(&none);
    // A format outside 1 to 3 writes nothing at all.
    plot->WriteAscii(stream, 4);
    stream.flush();
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(ContourPlots, WritesNoDumpForAMeshRegion)
{
    VContourPlot* plot = QuadPlot(DoubleArray{0, 1, 2, 3});
    QString text;
    QTextStream stream(&text);
    // Format 2 gives output for a grid region, so the empty text comes from the region being a
    // mesh.
    plot->WriteAscii(stream, 2);
    stream.flush();
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(ContourPlots, StreamsSettingsAfterThePlotBase)
{
    VContourPlot* plot = QuadPlot(DoubleArray{0, 1, 2, 3});
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        plot->Write(stream);
    }
    // Plot base: version, id, two flags (10 bytes); then tag and version.
    EXPECT_EQ(bytes.mid(10, 8).toHex(), QByteArray("e1e1e10500000066"));
    // Name "Jet" (4 + 6 bytes), four flags around the shade model, four doubles.
    EXPECT_EQ(bytes.size(), 10 + 8 + 10 + 1 + 1 + 4 + 1 + 1 + 32);
    // The shade model follows the 10 byte base, 8 bytes of tag and version, the 10 byte name and
    // two flags, which puts it at 10 + 8 + 10 + 2 = 30. The plot still has its first model,
    // smooth.
    EXPECT_EQ(bytes.mid(30, 4).toHex(), QByteArray("00001d01"));
}

// The settings are taken while the plot is constructed. They apply when the template's item list
// carries them and their layer number is that of the current layer, 1; a map name that is empty or
// unknown falls back to "Default", and an unknown shade model to smooth.
TEST_F(ContourPlots, ANewPlotTakesTheTemplatesContourSettingsForTheCurrentLayer)
{
    struct Case {
        const char* what;
        QList<int> items;
        int settingsLayer;
        QString mapName;
        int shadeModel;
        // What the plot, made with the map "Jet", ends with.
        QString map;
        // Whether the contour settings should reach the plot. Plot names travel under their own
        // item, so a case can have a name without the settings.
        bool templated;
        QString name;
    };
    const int flat = int(VContourPlot::kFlat);
    const Case cases[] = {
        {"contour settings and plot names", {1400, 2001}, 1, "Copper", flat, "Copper", true, "first"},
        {"an empty map name", {1400}, 1, "", flat, "Default", true, ""},
        {"an unknown map name", {1400}, 1, "nosuch", flat, "Default", true, ""},
        {"a shade model no drawing knows", {1400}, 1, "Hot", 12345, "Hot", true, ""},
        {"no contour settings carried", {2001}, 1, "Hot", flat, "Jet", false, "first"},
        {"settings of another layer", {1400}, 2, "Hot", flat, "Jet", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VPTemplate graphTemplate;
        graphTemplate.SetIdList(c.items);
        ContourSettings contour;
        contour.layerNumber = c.settingsLayer;
        // This and the log scale are set to the opposite of a new plot's defaults, so the checks
        // can tell whether they were applied.
        contour.legendWhenHidden = true;
        contour.colorMapName = c.mapName;
        contour.shadeModel = c.shadeModel;
        contour.logScale = true;
        graphTemplate.Contours().append(contour);
        LayerSettings layer;
        layer.layerNumber = 1;
        // The plots are never added to the layer, so each case that carries names gets "first"
        // again and not "second".
        layer.plotNames = QStringList{"first", "second"};
        graphTemplate.Layers().append(layer);
        graph->SetTemplate(&graphTemplate);

        // The values are above zero because a log scale is refused otherwise.
        VContourPlot* plot = QuadPlot(DoubleArray{1, 2, 3, 4});
        // The graph was given the address of a template local to this pass of the loop, so it is
        // cleared before that template goes. The checks after it also show that the plot no longer
        // needs the template.
        graph->SetTemplate(nullptr);
        EXPECT_EQ(GetColorBarName(plot->GetColorMapId()), c.map);
        EXPECT_EQ(plot->GetName(), c.name);
        EXPECT_EQ(plot->IsMeshShown(), !c.templated);
        EXPECT_EQ(plot->IsLogScale(), c.templated);
        EXPECT_EQ(plot->GetLegendWhenHidden(), c.templated);
        const bool flatShading = c.templated && c.shadeModel == flat;
        EXPECT_EQ(plot->GetShadeModel(), flatShading ? VContourPlot::kFlat : VContourPlot::kSmooth);
        // The colours follow the template's map and scale.
        const std::vector<float>& colours = plot->DrawnRegions()[0]->GetNodeColors()[0];
        float red = 0, green = 0, blue = 0;
        // Node 0 has the lowest value, which lies at fraction 0 of the map on a linear and on a
        // log scale alike.
        GetColorBar(plot->GetColorMapId())->MapValue(0.0, &red, &green, &blue);
        EXPECT_NEAR(colours[0], red, 1e-6);
        EXPECT_NEAR(colours[1], green, 1e-6);
        EXPECT_NEAR(colours[2], blue, 1e-6);
    }
}

TEST(ContourDataSets, NameRegionsUniquelyWithinTheirList)
{
    PlotTestApplication();
    ContourDataSet set(nullptr, QString(), QString());
    auto region = [](const QString& name) {
        auto* made = new RegionData(DoubleArray{0, 1, 2}, DoubleArray{5, 6, 7}, 1, 0.0, 0);
        made->SetName(name);
        return made;
    };
    for (int i = 0; i < 3; ++i) {
        set.AddRegion(region("A"));
    }
    // The cell list is named apart from the region list, so "A" is still free here.
    set.AddCellRegion(region("A"));
    QStringList names;
    for (const RegionData* r : set.GetRegions()) {
        names << r->GetName();
    }
    EXPECT_EQ(names, (QStringList{"A", "A_1", "A_2"}));
    EXPECT_EQ(set.GetCellRegions().first()->GetName(), "A");
    // "A_2" is held by the third region, so the suffix is added to the name asked for, giving
    // "A_2_1".
    set.RenameRegion(set.GetRegions().first(), "A_2");
    EXPECT_EQ(set.GetRegions().first()->GetName(), "A_2_1");

    ContourDataSet unnamed(nullptr, QString(), QString());
    unnamed.AddRegion(region(QString()));
    unnamed.AddRegion(region(QString()));
    // A region without a name is numbered from 1 by its place in the list.
    EXPECT_EQ(unnamed.GetRegions()[0]->GetName(), "Region1");
    EXPECT_EQ(unnamed.GetRegions()[1]->GetName(), "Region2");
    EXPECT_EQ(unnamed.GetDataSize(),
              unnamed.GetRegions()[0]->GetDataSize() + unnamed.GetRegions()[1]->GetDataSize());
}

TEST(ContourDataSets, HeaderOnlyWriteStillListsEveryRegionHeader)
{
    PlotTestApplication();
    ContourDataSet set(nullptr, QString(), QString());
    set.AddRegion(new RegionData(DoubleArray{0, 1, 2}, DoubleArray{5, 6, 7}, 1, 0.0, 0));
    set.AddRegion(new RegionData(DoubleArray{0, 1, 2}, DoubleArray{5, 6, 7}, 1, 0.0, 0));
    set.AddCellRegion(new RegionData(DoubleArray{0.5, 1, 2}, DoubleArray{5, 6, 7}, 1, 0.0, 2));
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // With the header-only flag set, each region adds 8 bytes and none of its arrays.
        set.Write(stream, true, 1, {});
    }
    EXPECT_TRUE(bytes.toHex().startsWith("e1e1e10700000066da11da1100000066"));
    // Tag and version, the base header, split flag, count, graph, layer,
    // two region headers, cell count, one region header.
    EXPECT_EQ(bytes.size(), 8 + 8 + 1 + 4 + 4 + 4 + 2 * 8 + 4 + 8);
    // After 16 bytes of headers come the split flag, 0 even though a cell region is present, the
    // count of 2, then graph and layer, both -1 as the set was made without a graph.
    EXPECT_EQ(bytes.mid(16, 13).toHex(), QByteArray("0000000002ffffffffffffffff"));
}

}  // namespace
