/*
 * Rebuilds graphs from template records held in memory and checks the layers, text boxes, data
 * sets, plots and shade bands that come out. A test fills the fixture's `stored` template, hands
 * its address to a graph, runs a rebuild call and reads the result back from the graph and from
 * the data set registry. The registry is not tied to one graph, so data sets are looked up by name
 * and counted. Records refer to each other by saved ids, which the rebuild has to lead over to the
 * new objects. Each graph is detached from the template before it is destroyed.
 */
#include "plot/color_bar.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/contour_plot_3d.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/graph_widget_3d.h"
#include "plot/plot_data.h"
#include "plot/plot_template.h"
#include "plot/region_data.h"
#include "plot/shade_region_overlay.h"
#include "tests/plot/plot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using didevod::test::PlotTestApplication;
using didevod::test::RecordingPlotMessages;

// Records carry this number as their owner, and the fixture gives the stored graph the same number
// so that they match.
constexpr int kSavedGraph = 1;
// Owner of a record that belongs to no single graph; the rebuilt set reports the same value as its
// owner widget id.
constexpr int kSharedOwner = -1;

// The count is passed apart from the values so that a test can make the two disagree, as the
// column "bad" does with 4 for three values.
DataColumnSettings Column(const char* name, QList<double> values, int count)
{
    return DataColumnSettings{count, name, values};
}

// A 3 x 2 node grid (two cells) with both value sets.
RegionSettings GridRegion()
{
    RegionSettings region;
    region.modelKind = RegionData::Grid;
    region.name = "grid";
    region.xArrays = {{0.0, 1.0, 2.0}};
    region.yArrays = {{0.0, 1.0}};
    // The value counts follow from the nodes: 3 x nodes and 2 y nodes give (3 - 1) x (2 - 1) = 2
    // cell values and 3 x 2 = 6 node values.
    region.cellValues = {{2.0, 3.0}};
    region.nodeValues = {{1.0, 2.0, 3.0, 2.0, 3.0, 4.0}};
    return region;
}

ContourDataSettings ContourRecord(int owner)
{
    ContourDataSettings record;
    record.ownerGraphNumber = owner;
    record.layerNumber = 1;
    record.name = "density";
    record.regions = {GridRegion()};
    return record;
}

// The columns are given by name and looked up in the data set with the saved id `dataSetId`. `id`
// is the saved plot id that shade bands refer to; the rebuilt plot is asked for its own id with
// GetId.
PlotIDSettings PlotRecord(int dataSetId, const char* x, const char* y, const char* name, int layer, int id)
{
    return PlotIDSettings{dataSetId, kSavedGraph, x, y, name, layer, id};
}

// Returns every match instead of the first, so that a test can tell a record rebuilt once from one
// rebuilt twice.
QList<DataSetBase*> SetsNamed(const QString& name)
{
    QList<DataSetBase*> sets;
    for (DataSetBase* set : RegisteredDataSets()) {
        if (set->GetName() == name) {
            sets.append(set);
        }
    }
    return sets;
}

class TemplateRebuild : public ::testing::Test {
protected:
    TemplateRebuild() { stored.Graph().graphNumber = kSavedGraph; }

    ~TemplateRebuild() override
    {
        // Runs before any member is destroyed, so the graph no longer holds the address of
        // `stored` when its own destructor starts.
        graph->SetTemplate(nullptr);
    }

    // The data set "scan" (x, y and a column "bad" whose count is off), plots
    // "sig" (id 11) and "ref" (id 12) in layer 1, one on "bad", a band
    // between 11 and 12.
    void StoreLineData()
    {
        // 7 is the saved data set id that the plot records below name.
        stored.DataSets().append(DataSettings2D{7, kSavedGraph, false, "scan", "text", "scan.dat",
                                                {Column("x", {0, 1, 2}, 3), Column("y", {1, 4, 9}, 3),
                                                 Column("bad", {1, 2, 3}, 4)}});
        // The plot on the bad column stands between the two good ones, which shows that skipping
        // it does not stop the records after it.
        stored.PlotIds() << PlotRecord(7, "x", "y", "sig", 1, 11) << PlotRecord(7, "x", "bad", "broken", 1, 13)
                         << PlotRecord(7, "x", "y", "ref", 1, 12);
        // The band names its plots by their saved ids 11 and 12, not by the ids the rebuilt plots
        // get.
        ShadeRegion band{11, 12};
        band.SetColor(0.0f, 0.0f, 1.0f, 0.5f);
        stored.Graph().shadeRegions.append(band);
    }

    // Gives null when no plot has the name, and also when the first plot of that name is not a
    // line plot.
    VPlotData* LinePlotNamed(const QString& name) const
    {
        for (PlotDataBase* plot : graph->GetPlots()) {
            if (plot->GetName() == name) {
                return qobject_cast<VPlotData*>(plot);
            }
        }
        return nullptr;
    }

    // The contour look of layer 1, visible, saved with the plot settings.
    ContourSettings& StoreContourLook()
    {
        // The local record is copied into the list. The returned reference points at that copy, so
        // callers can still change it before the rebuild; it must not be used after another
        // append, which may move the list's elements.
        ContourSettings look;
        look.layerNumber = 1;
        look.visible = true;
        stored.Contours().append(look);
        stored.AddItem(TemplateItem::kPlotSettings);
        return stored.Contours().last();
    }

    // ApplyTemplate takes no argument and works from the template set just before, so the order
    // matters.
    void Apply()
    {
        graph->SetTemplate(&stored);
        graph->ApplyTemplate();
    }

    // Members are built in this order: a widget needs the application object to exist first, so
    // `graph` comes last. It is also destroyed first, while `stored` and `messages` are still
    // alive.
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    VPTemplateWData stored;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
};

TEST_F(TemplateRebuild, FurtherLayersTakeTheirStoredOriginOrFollowTheLastOne)
{
    // The graph is built with one layer, so a count of 3 asks for two more. Only layer 2 has a
    // record.
    stored.Graph().layerCount = 3;
    LayerSettings second;
    second.layerNumber = 2;
    second.origin = VVector3D(10, 12, 0);
    stored.Layers().append(second);
    Apply();
    const QList<VGraphLayer*>& layers = graph->GetLayers();
    ASSERT_EQ(layers.size(), 3);
    EXPECT_EQ(layers[1]->GetOrigin(), VVector3D(10, 12, 0));
    // Layer 3 has no record and takes the origin of layer 2 moved by 2 in x and y: (10 + 2, 12 +
    // 2, 0).
    EXPECT_EQ(layers[2]->GetOrigin(), VVector3D(12, 14, 0));
    EXPECT_EQ(layers[1]->GetLayerType(), 1);
    EXPECT_EQ(layers[2]->GetLayerType(), 1);
    // Applying again adds none.
    graph->ApplyTemplate();
    EXPECT_EQ(graph->GetLayers().size(), 3);
}

TEST_F(TemplateRebuild, AStoredGraphOffsetOrSizeIsTakenOnlyAsPercentages)
{
    struct Case {
        VVector3D offset;
        VVector3D size;
        VVector3D expectedOffset;
        VVector3D expectedSize;
    };
    const double nan = std::nan("");
    // One bad component rejects the whole vector. In the second row the offset fails on its NaN
    // although 12 and 0 are fine, and the size fails on 101, just above 100. The graph then has
    // (15, 20, 20) and (70, 70, 70), not the values left from the first row.
    const Case cases[] = {
        {VVector3D(10, 12, 0), VVector3D(60, 65, 70), VVector3D(10, 12, 0), VVector3D(60, 65, 70)},
        {VVector3D(nan, 12, 0), VVector3D(60, 101, 70), VVector3D(15, 20, 20), VVector3D(70, 70, 70)},
        {VVector3D(-1, 12, 0), VVector3D(60, 65, HUGE_VAL), VVector3D(15, 20, 20), VVector3D(70, 70, 70)},
    };
    stored.SetIdList({TemplateItem::kGraphOffset, TemplateItem::kGraphSize});
    graph->SetTemplate(&stored);
    for (const Case& c : cases) {
        stored.Graph().origin = c.offset;
        stored.Graph().axesLength = c.size;
        // The title box call is what takes up offset and size here. The records are changed after
        // SetTemplate, so the graph has to read them through the pointer at this point.
        graph->CreateTitleBox();
        EXPECT_EQ(graph->GetGraphOffset(), c.expectedOffset);
        EXPECT_EQ(graph->GetGraphSize(), c.expectedSize);
    }
}

TEST_F(TemplateRebuild, FreeTextRecordsBecomeFreeTextBoxes)
{
    OtherTextSettings text;
    text.lines = QStringList{"first line", "second line"};
    text.placement = QPoint(30, 40);
    text.geometry.framed = true;
    text.geometry.rotation = 90;
    stored.Graph().otherTexts.append(text);
    Apply();
    // Boxes of other kinds are left out, so the count below covers only what the text record made.
    QList<VGraphTextBox*> free;
    for (VGraphTextBox* box : graph->GetTextBoxes()) {
        if (box->GetKind() == VGraphTextBox::FreeText) {
            free.append(box);
        }
    }
    ASSERT_EQ(free.size(), 1);
    EXPECT_EQ(free[0]->GetLines(), text.lines);
    EXPECT_EQ(free[0]->GetPlacement(), QPoint(30, 40));
    EXPECT_TRUE(free[0]->IsFramed());
    EXPECT_EQ(free[0]->GetRotation(), 90);
    // A width above zero shows that the box was sized to its text, not merely filled with it.
    EXPECT_GT(free[0]->width(), 0);
}

TEST_F(TemplateRebuild, DataSetsLinePlotsAndBandsAreRebuilt)
{
    StoreLineData();
    Apply();
    const QList<DataSetBase*> scans = SetsNamed("scan");
    ASSERT_EQ(scans.size(), 1);
    auto* set = dynamic_cast<DataSet*>(scans[0]);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetText(), "text");
    ASSERT_EQ(set->GetColumns().size(), 2) << "the column whose count is off is skipped";
    EXPECT_EQ(set->GetXColumn(), set->FindColumnByName("x"));
    EXPECT_EQ(set->FindColumnByName("y")->Values()[2], 9.0);

    VPlotData* sig = LinePlotNamed("sig");
    VPlotData* ref = LinePlotNamed("ref");
    ASSERT_NE(sig, nullptr);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(LinePlotNamed("broken"), nullptr);
    EXPECT_EQ(graph->GetPlots().size(), 2);
    // The ids stand in the order of the records, and the skipped plot between them leaves no
    // entry.
    EXPECT_EQ(graph->GetActiveLayer()->GetPlotIds(), (QList<int>{sig->GetId(), ref->GetId()}));
    EXPECT_NE(sig->GetColor(), ref->GetColor()) << "free styles from the layer";

    const QList<ShadeRegion>& bands = graph->GetShadeOverlay().GetRegions();
    ASSERT_EQ(bands.size(), 1);
    // The saved ids 11 and 12 have been replaced by the ids of the new plots.
    EXPECT_EQ(bands[0].firstPlotId, sig->GetId());
    EXPECT_EQ(bands[0].secondPlotId, ref->GetId());
    EXPECT_FLOAT_EQ(bands[0].blue, 1.0f);
    EXPECT_FLOAT_EQ(bands[0].alpha, 0.5f);
    EXPECT_TRUE(sig->GetKeepVertices());
    EXPECT_TRUE(ref->GetKeepVertices());
}

TEST_F(TemplateRebuild, RecordsThatDoNotFitAreSkipped)
{
    StoreLineData();
    // "far" names layer 5 and "orphan" names data set 99, neither of which exists.
    stored.PlotIds() << PlotRecord(7, "x", "y", "far", 5, 14) << PlotRecord(99, "x", "y", "orphan", 1, 15);
    // Unknown plot ids and colours that are not numbers make no band; a
    // colour beyond 1 is held to 1.
    ShadeRegion unknown{11, 77};
    ShadeRegion notANumber{12, 11};
    notANumber.SetColor(std::nanf(""), 0.0f, 0.0f, 0.5f);
    // Both sides name the same plot, which is accepted. Its colour 3, -1, 0.5 is held to 1, 0,
    // 0.5.
    ShadeRegion bright{11, 11};
    bright.SetColor(3.0f, -1.0f, 0.5f, 0.5f);
    stored.Graph().shadeRegions << unknown << notANumber << bright;
    Apply();
    EXPECT_EQ(LinePlotNamed("far"), nullptr) << "layer 5 of a one-layer graph";
    EXPECT_EQ(LinePlotNamed("orphan"), nullptr);
    const QList<ShadeRegion>& bands = graph->GetShadeOverlay().GetRegions();
    // Of the four stored bands the one from StoreLineData and `bright` are left, so `bright` has
    // index 1.
    ASSERT_EQ(bands.size(), 2);
    EXPECT_FLOAT_EQ(bands[1].red, 1.0f);
    EXPECT_FLOAT_EQ(bands[1].green, 0.0f);
}

TEST_F(TemplateRebuild, ASharedRecordIsRebuiltOnce)
{
    stored.DataSets().append(DataSettings2D{8, kSharedOwner, false, "shared once", "", "", {Column("x", {1}, 1)}});
    stored.ContourDataSets().append(ContourRecord(kSharedOwner));
    stored.ContourDataSets().last().name = "shared contour";
    Apply();
    VGLGraphWidget second(nullptr, "X", "Y", "Z", 1, "second");
    second.SetTemplate(&stored);
    // The same template is applied to a second graph, which has to find the shared records already
    // rebuilt and add no further sets.
    second.ApplyTemplate();
    ASSERT_EQ(SetsNamed("shared once").size(), 1);
    EXPECT_EQ(SetsNamed("shared once")[0]->GetOwnerWidgetId(), kSharedOwner);
    EXPECT_EQ(SetsNamed("shared contour").size(), 1);
    second.SetTemplate(nullptr);
}

TEST_F(TemplateRebuild, AContourRecordBecomesAContourPlotWithItsSettings)
{
    stored.ContourDataSets().append(ContourRecord(kSavedGraph));
    ContourSettings& look = StoreContourLook();
    look.logScale = true;
    look.colorMapName = "Jet";
    look.reversed = true;
    look.shadeModel = int(VContourPlot::kFlat);
    Apply();
    auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    // The cast above would also accept a subclass, so the 3-D type is ruled out on its own.
    EXPECT_EQ(qobject_cast<VContourPlot3D*>(plot), nullptr);
    EXPECT_TRUE(plot->IsLogScale());
    EXPECT_EQ(plot->GetColorMapId(), GetColorBarId("Jet"));
    EXPECT_TRUE(plot->IsReversedColors());
    EXPECT_EQ(plot->GetShadeModel(), VContourPlot::kFlat);
    ASSERT_NE(plot->GetContourDataSet(), nullptr);
    EXPECT_EQ(plot->GetContourDataSet()->GetName(), "density");
    EXPECT_EQ(plot->GetContourDataSet()->GetRegions().size(), 1);
}

TEST_F(TemplateRebuild, AnUnknownColourMapGivesTheDefaultAndAnUnusableRegionNoPlot)
{
    ContourDataSettings broken = ContourRecord(kSavedGraph);
    // Three cell values for two cells and one node value for six nodes: neither value set fits the
    // grid.
    broken.regions[0].cellValues = {{1.0, 2.0, 3.0}};
    broken.regions[0].nodeValues = {{1.0}};
    broken.name = "unusable";
    // The unusable record comes first, so the plot checked below also shows that the rebuild went
    // on to the next record.
    stored.ContourDataSets() << broken << ContourRecord(kSavedGraph);
    ContourSettings& look = StoreContourLook();
    look.colorMapName = "No such map";
    look.shadeModel = 12345;
    Apply();
    EXPECT_TRUE(SetsNamed("unusable").isEmpty());
    EXPECT_EQ(messages.Texts().size(), 1) << "one message for the unusable record";
    auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetColorMapId(), 0);
    // The unknown number 12345 must end in one of the two real shade models; which one is left
    // open.
    EXPECT_TRUE(plot->GetShadeModel() == VContourPlot::kFlat || plot->GetShadeModel() == VContourPlot::kSmooth);
}

TEST_F(TemplateRebuild, AThreeDimensionalRecordOnA3DLayerBecomesA3DContourPlot)
{
    stored.ContourDataSets().append(ContourRecord(kSavedGraph));
    StoreContourLook().is3D = true;
    VGLGraphWidget3D graph3D(nullptr, "X", "Y", "Z", 8, "graph3d");
    graph3D.SetTemplate(&stored);
    // Runs the data step directly instead of the whole ApplyTemplate. The 3-D plot comes from a
    // record marked is3D on a layer of type 8.
    graph3D.RebuildDataFromSettings();
    EXPECT_NE(qobject_cast<VContourPlot3D*>(graph3D.GetActiveLayer()->GetFirstPlot()), nullptr);
    graph3D.SetTemplate(nullptr);
}

}  // namespace
