/*
 * Tests how a layer keeps plots that are no longer shown, so that they can come back without being
 * built again. For line plots, showing a new plot parks the outgoing one under its legend text,
 * with its data set out of the registry; for contours only the data set is parked, and a fresh
 * plot is made on it when asked for. Ownership is followed from two sides: guarded pointers turn
 * null when a plot is deleted, and a shared counter rises when a data set is. The contour fixture
 * builds on the line plot one and adds a layer of its own.
 */
#include "plot/contour_plot.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using didevod::test::PlotTestApplication;
using didevod::test::RecordingPlotMessages;

// A table data set that counts its deletions.
class CountedDataSet : public DataSet {
public:
    explicit CountedDataSet(VGLGraphWidget* owner) : DataSet(owner, QString(), QString()) {}
    ~CountedDataSet() override { ++deleted; }
    // One count for all the sets, whichever graph or cache deletes them. It outlives a test, so
    // the fixture sets it back to zero before each one.
    static inline int deleted = 0;
};

// A contour plot on a data set whose legend text is the set's name, as the
// contour plots' is.
class NamedContour : public VContourPlot {
public:
    NamedContour(VGLGraphWidget* graph, const DataSetBase* set, bool valid = true) : VContourPlot(graph)
    {
        SetDataSetId(set->GetId());
        // The name is copied here, so the legend text, which serves as the cache key, does not
        // depend on the set still being there.
        setName = set->GetName();
        SetValid(valid);
    }
    QString GetLegendText() const override { return setName; }

    QString setName;
};

// A contour cache layer that makes NamedContour plots.
class ContourCacheLayer : public VGraphLayer {
public:
    explicit ContourCacheLayer(VGLGraphWidget* graph) : VGraphLayer(graph, "X", "Y", "Z", 5) { SetLayerType(5); }
    // Set to false, this makes the layer's next plots invalid, which stands for a parked set that
    // no plot can be made on.
    bool makesValidPlots = true;

protected:
    VContourPlot* MakeContourPlot(DataSetBase* set, const QString&) override
    {
        return new NamedContour(GetGraph(), set, makesValidPlots);
    }
};

class PlotCaches : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sets deleted while the previous test's graph was torn down would otherwise be counted in
        // this one.
        CountedDataSet::deleted = 0;
        Layer()->SetLayerType(2);
    }

    VGraphLayer* Layer() const { return graph->GetActiveLayer(); }

    // A plot of n points on its own counted data set; its legend text is name.
    VPlotData* NewPlot(const QString& name, int n = 5, VGLGraphWidget* owner = nullptr)
    {
        // With no owner given, the set and the plot both go to the fixture's graph.
        VGLGraphWidget* widget = owner != nullptr ? owner : graph.get();
        auto* set = new CountedDataSet(widget);
        auto* x = new DataColumn(DoubleArray(n, 1.0), "X");
        x->SetRole(0);
        // The y column's name is what the plot's legend text, and so its cache key, comes from.
        auto* y = new DataColumn(DoubleArray(n, 2.0), name);
        set->AddColumn(x);
        set->AddColumn(y);
        return new VPlotData(set, x, y, widget);
    }

    QStringList ParkedKeys() const { return Layer()->GetLinePlotCache()->GetKeys(); }

    // Declared before the graph because members are built in this order and a widget needs an
    // application to exist first.
    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
};

TEST_F(PlotCaches, ASwapParksTheShownPlotAndSwappingBackShowsItInTheNewStyle)
{
    // A QPointer becomes null when its object is deleted, so the tests can ask whether a plot
    // survived without touching freed memory.
    QPointer<VPlotData> a = NewPlot("A");
    QPointer<VPlotData> b = NewPlot("B");
    // Taken while A is shown, because the id is what the registry is searched by once the set is
    // parked.
    const int setA = a->GetDataSetId();
    Layer()->AddLinePlotCached(a, false, false, false);
    Layer()->AddLinePlotCached(b, false, false, false);
    EXPECT_EQ(ParkedKeys(), QStringList{"A"});
    EXPECT_EQ(Layer()->GetPlotIds(), QList<int>{b->GetId()});
    EXPECT_FALSE(graph->ContainsPlot(a));
    EXPECT_EQ(FindDataSetById(setA), nullptr) << "a parked set leaves the registry";
    EXPECT_EQ(Layer()->GetLayerType(), 2);

    b->SetColor(Qt::green, false);
    // The lookup hands over the parked plot, and the swap then exchanges the two: A is shown and
    // registered again, B takes its place in the cache.
    Layer()->SwapCachedLinePlot(Layer()->FindCachedLinePlot("A"), false, false, false);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(Layer()->GetPlotIds(), QList<int>{a->GetId()});
    EXPECT_EQ(a->GetColor(), QColor(Qt::green)) << "A takes B's line style";
    EXPECT_NE(FindDataSetById(setA), nullptr);
    EXPECT_EQ(ParkedKeys(), QStringList{"B"});
    EXPECT_EQ(Layer()->GetCurrentCachedPlot(), a.data());
    EXPECT_EQ(CountedDataSet::deleted, 0);
}

TEST_F(PlotCaches, ASwapThatClearsParksTheShownPlotInAnEmptyCache)
{
    QPointer<VPlotData> a = NewPlot("A");
    QPointer<VPlotData> b = NewPlot("B");
    QPointer<VPlotData> c = NewPlot("C");
    Layer()->AddLinePlotCached(a, false, false, false);
    Layer()->AddLinePlotCached(b, false, false, false);
    ASSERT_EQ(ParkedKeys(), QStringList{"A"});
    // The second argument clears the cache before the outgoing plot is parked. A, parked earlier,
    // is deleted with its set, and B, shown until now, is the single entry left.
    Layer()->AddLinePlotCached(c, true, false, false);
    EXPECT_EQ(ParkedKeys(), QStringList{"B"});
    EXPECT_TRUE(a.isNull()) << "cleared with the cache";
    EXPECT_EQ(CountedDataSet::deleted, 1);

    // An entry taken from the cache and shown with clear survives the clear.
    Layer()->SwapCachedLinePlot(Layer()->FindCachedLinePlot("B"), true, false, false);
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(Layer()->GetPlotIds(), QList<int>{b->GetId()});
    EXPECT_EQ(ParkedKeys(), QStringList{"C"});
}

TEST_F(PlotCaches, TheLeastRecentlyUsedPlotGoesWhenTheCostLimitIsPassed)
{
    // Each set holds 2 x 400,000 doubles: 6.4 MB of the 10 MB a cache keeps.
    const int n = 400000;
    // A is parked when B is shown, B when C is. Together they would cost 12.8 MB, so the older
    // entry, A, is dropped; C is still shown and costs the cache nothing.
    QPointer<VPlotData> a = NewPlot("A", n);
    QPointer<VPlotData> b = NewPlot("B", n);
    QPointer<VPlotData> c = NewPlot("C", 5);
    Layer()->AddLinePlotCached(a, false, false, false);
    Layer()->AddLinePlotCached(b, false, false, false);
    Layer()->AddLinePlotCached(c, false, false, false);
    EXPECT_EQ(ParkedKeys(), QStringList{"B"}) << "A went to make room for B";
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(CountedDataSet::deleted, 1);
    EXPECT_EQ(Layer()->GetLinePlotCache()->GetMaxCost(), 10000000);
    // B alone: two columns of 400,000 values at 8 bytes each, 6,400,000 in all.
    EXPECT_EQ(Layer()->GetLinePlotCache()->GetTotalCost(), 2 * 8 * n);
}

TEST_F(PlotCaches, APlotTooLargeForTheCacheIsDeletedWithItsSetNotLeaked)
{
    QPointer<VPlotData> huge = NewPlot("Huge", 700000);  // 11.2 MB
    QPointer<VPlotData> next = NewPlot("Next");
    Layer()->AddLinePlotCached(huge, false, false, false);
    // Parking is tried only now, when the huge plot goes out. Its 11.2 MB exceed the whole limit,
    // so even an empty cache cannot take it.
    Layer()->AddLinePlotCached(next, false, false, false);
    EXPECT_TRUE(ParkedKeys().isEmpty());
    EXPECT_TRUE(huge.isNull());
    EXPECT_EQ(CountedDataSet::deleted, 1);
    EXPECT_FALSE(next.isNull());
}

TEST_F(PlotCaches, AnOutgoingPlotWhoseKeyIsTakenOrWhoseSetIsSharedIsNotLeaked)
{
    QPointer<VPlotData> first = NewPlot("Te");
    QPointer<VPlotData> second = NewPlot("Te");
    QPointer<VPlotData> third = NewPlot("Other");
    Layer()->AddLinePlotCached(first, false, false, false);
    // This parks the first "Te". The next call sends out the second one, whose key is then already
    // in use.
    Layer()->AddLinePlotCached(second, false, false, false);
    Layer()->AddLinePlotCached(third, false, false, false);
    EXPECT_EQ(ParkedKeys(), QStringList{"Te"});
    EXPECT_FALSE(first.isNull()) << "the first under the key stays parked";
    EXPECT_TRUE(second.isNull()) << "the second finds its key taken";
    EXPECT_EQ(CountedDataSet::deleted, 1);

    // A set another graph's plot still draws stays with that graph.
    VGLGraphWidget other(nullptr, "X", "Y", "Z", 1, "other");
    VPlotData* shown = Layer()->GetCurrentCachedPlot();
    auto* set = dynamic_cast<DataSet*>(FindDataSetById(shown->GetDataSetId()));
    ASSERT_NE(set, nullptr);
    // A second plot on the same set, in another graph, so the set now has a user outside this
    // layer.
    auto* elsewhere = new VPlotData(set, set->GetXColumn(), set->GetColumns().last(), &other);
    QPointer<VPlotData> outgoing = shown;
    // The outgoing plot is deleted, but its set must stay registered for the other graph, so
    // nothing is parked under "Other".
    Layer()->AddLinePlotCached(NewPlot("Last"), false, false, false);
    EXPECT_TRUE(outgoing.isNull());
    EXPECT_EQ(FindDataSetById(elsewhere->GetDataSetId()), set);
    EXPECT_EQ(ParkedKeys(), QStringList{"Te"});
}

TEST_F(PlotCaches, ClearingTheCacheDeletesWhatItParked)
{
    QPointer<VPlotData> a = NewPlot("A");
    Layer()->AddLinePlotCached(a, false, false, false);
    Layer()->AddLinePlotCached(NewPlot("B"), false, false, false);
    // B is still shown and not in the cache, so one set is deleted, A's. The layer also forgets
    // which plot was its current cached one.
    Layer()->ClearCache();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(Layer()->GetCurrentCachedPlot(), nullptr);
    EXPECT_EQ(CountedDataSet::deleted, 1);
}

class ContourCaches : public PlotCaches {
protected:
    // A contour plot on a new data set named name, shown in the layer.
    NamedContour* ShowContour(const QString& name)
    {
        auto* set = new CountedDataSet(graph.get());
        set->SetName(name, false);
        auto* plot = new NamedContour(graph.get(), set);
        layer.AddContourPlot(plot, false, false, false);
        return plot;
    }

    // Built after the base fixture's members, so the graph it is given already exists, and
    // destroyed before that graph.
    ContourCacheLayer layer{graph.get()};
};

TEST_F(ContourCaches, ARemovedPlotParksItsSetAndAPlotIsMadeOnItAgain)
{
    QPointer<NamedContour> plot = ShowContour("rho");
    const int setId = plot->GetDataSetId();
    // Unlike a line plot, the contour plot itself is deleted here, and its set alone goes into the
    // cache.
    layer.RemovePlotAndData(plot);
    EXPECT_TRUE(plot.isNull());
    EXPECT_FALSE(graph->ContainsPlot(plot));
    EXPECT_EQ(FindDataSetById(setId), nullptr) << "parked out of the registry";
    EXPECT_EQ(layer.GetContourCache()->GetKeys(), QStringList{"rho"});

    layer.makesValidPlots = false;
    // The set has to be taken out to try a plot on it. When the plot turns out invalid, both the
    // cache entry and the unregistered state must be as before.
    EXPECT_EQ(layer.GetContourPlot("rho", "Default"), nullptr);
    EXPECT_EQ(layer.GetContourCache()->GetKeys(), QStringList{"rho"}) << "an unusable set stays parked";
    EXPECT_EQ(FindDataSetById(setId), nullptr);
    EXPECT_EQ(graph->GetPlots().size(), 0) << "the refused plot is gone";

    layer.makesValidPlots = true;
    VContourPlot* again = layer.GetContourPlot("rho", "Default");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetDataSetId(), setId);
    EXPECT_NE(FindDataSetById(setId), nullptr) << "back in the registry";
    EXPECT_TRUE(layer.GetContourCache()->GetKeys().isEmpty());
    EXPECT_EQ(layer.GetContourPlot("nosuch", "Default"), nullptr);
    EXPECT_EQ(CountedDataSet::deleted, 0);
}

TEST_F(ContourCaches, ASetAnotherGraphUsesStaysRegisteredAndIsCachedToo)
{
    NamedContour* plot = ShowContour("rho");
    const int setId = plot->GetDataSetId();
    VGLGraphWidget other(nullptr, "X", "Y", "Z", 1, "other");
    // This plot makes the set shared, so removing the first plot may list it in the cache but not
    // take it out of the registry.
    new NamedContour(&other, FindDataSetById(setId));
    layer.RemovePlotAndData(plot);
    EXPECT_NE(FindDataSetById(setId), nullptr);
    EXPECT_EQ(layer.GetContourCache()->GetKeys(), QStringList{"rho"});
    layer.ClearCache();
    EXPECT_NE(FindDataSetById(setId), nullptr) << "the cache never owned it";
    EXPECT_EQ(CountedDataSet::deleted, 0);
}

TEST_F(ContourCaches, ANewerSetUnderAKeyReplacesTheOlderOne)
{
    layer.RemovePlotAndData(ShowContour("rho"));
    // Two different sets share the name "rho". Here the later one wins and the earlier is deleted,
    // the reverse of line plots, where the first under a key stays.
    layer.RemovePlotAndData(ShowContour("rho"));
    EXPECT_EQ(layer.GetContourCache()->GetCount(), 1);
    EXPECT_EQ(CountedDataSet::deleted, 1);
}

}  // namespace
