/*
 * Checks who owns plots, data sets and layers when graphs are reset, emptied or destroyed, and
 * what graphs do with odd input. Several tests list one plot in both fixture graphs, `graph` and
 * `source`, take it out of one and watch through a guarded pointer whether it lives on. Others
 * look data sets up in the registry by number, so the number has to be read before the object that
 * holds it is destroyed. The remaining tests cover title boxes, layer numbers, the shared
 * selection, help folders, null arguments and the modal message box.
 */
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/graph_text_box.h"
#include "plot/selected_item.h"
#include "tests/plot/core/plot_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

using didevod::test::NewColumn;
using didevod::test::PlotFixture;
using didevod::test::PlotTestApplication;
using didevod::test::StandInContourPlot;

class Graphs : public PlotFixture {
public:
    // Counts by kind instead of taking the size of the list, so that boxes of other kinds do not
    // affect the result.
    int TitleBoxCount() const
    {
        int count = 0;
        for (const VGraphTextBox* box : graph->GetTextBoxes()) {
            count += box->GetKind() == VGraphTextBox::GraphTitle ? 1 : 0;
        }
        return count;
    }
};

// RemovePlot with `true` deletes the plot only when no other graph lists it. The first call merely
// takes it out of `graph`, the repeat returns false because it is no longer listed there, and the
// call on `source` destroys it.
TEST_F(Graphs, SharedPlotIsDeletedOnlyByTheLastGraph)
{
    VPlotData* plot = NewPlot("p");
    ASSERT_TRUE(source->AddPlotToList(plot));
    // QPointer turns null when its QObject is destroyed, so the test can ask about the plot
    // without touching freed memory.
    QPointer<VPlotData> watch(plot);
    EXPECT_TRUE(graph->RemovePlot(plot, true));
    EXPECT_FALSE(watch.isNull());
    EXPECT_FALSE(graph->RemovePlot(plot, true));
    EXPECT_TRUE(source->RemovePlot(plot, true));
    EXPECT_TRUE(watch.isNull());
}

// RemovePlot refuses while a layer draws the plot, which keeps the layer from pointing at a plot
// its graph no longer lists.
TEST_F(Graphs, PlotInALayerIsNotRemoved)
{
    VPlotData* plot = NewPlot("p");
    ASSERT_TRUE(AddLine(plot));
    EXPECT_TRUE(graph->HasPlotsInLayers());
    EXPECT_FALSE(graph->RemovePlot(plot, true));
    EXPECT_TRUE(graph->ContainsPlot(plot));
}

// Unlike RemovePlot, DeletePlot also takes the plot out of its layer. The object itself survives
// until the last graph listing it lets go.
TEST_F(Graphs, DeletedPlotShownByTwoGraphsLivesOnInTheSecond)
{
    VPlotData* plot = NewPlot("p");
    ASSERT_TRUE(AddLine(plot));
    ASSERT_TRUE(source->AddPlotToList(plot));
    QPointer<VPlotData> watch(plot);
    EXPECT_TRUE(graph->DeletePlot(plot, true, false, false));
    // An ASSERT, because the lines below dereference `plot`.
    ASSERT_FALSE(watch.isNull());
    EXPECT_FALSE(graph->ContainsPlot(plot));
    EXPECT_TRUE(Layer()->IsEmpty());
    EXPECT_EQ(plot->GetLayer(), nullptr);
    EXPECT_TRUE(source->ContainsPlot(plot));

    EXPECT_TRUE(source->DeletePlot(plot, false, false, false));
    EXPECT_TRUE(watch.isNull());
}

TEST_F(Graphs, PlotOutlivingItsGraphKeepsNoLayer)
{
    VPlotData* plot = NewPlot("p");
    ASSERT_TRUE(AddLine(plot));
    ASSERT_TRUE(source->AddPlotToList(plot));
    const int setId = plot->GetDataSetId();
    // The layer dies with its graph while `source` keeps the plot alive, so the plot's layer
    // pointer must be reset or it would dangle.
    graph.reset();
    EXPECT_EQ(plot->GetLayer(), nullptr);
    EXPECT_NE(FindDataSetById(setId), nullptr);
    EXPECT_TRUE(source->DeletePlot(plot, false, false, false));
    EXPECT_EQ(VGLGraphWidget::CountDataSetUsers(setId), 0);
    // Clears the registry for later tests. The result is not checked, so the test does not depend
    // on whether the set still exists here.
    DeleteDataSetById(setId, true);
}

TEST_F(Graphs, DestroyedGraphDeletesTheSetsOnlyItUsed)
{
    VPlotData* plot = NewPlot("p");
    ASSERT_TRUE(AddLine(plot));
    const int plotSetId = plot->GetDataSetId();
    auto* keptSet = new DataSet(graph.get(), QString(), QString());
    // The set was created for this graph. With the owner number -1 it belongs to no graph, and so
    // it outlives the reset below and has to be deleted by the test.
    keptSet->SetOwnerWidgetId(-1);
    const int graphId = graph->GetWidgetId();
    graph.reset();
    EXPECT_EQ(FindDataSetById(plotSetId), nullptr);
    EXPECT_EQ(FindDataSetById(keptSet->GetId()), keptSet);
    EXPECT_FALSE(VGLGraphWidget::RegisteredWidgets().contains(nullptr));
    for (const VGLGraphWidget* widget : VGLGraphWidget::RegisteredWidgets()) {
        EXPECT_NE(widget->GetWidgetId(), graphId);
    }
    delete keptSet;
}

// If each constructor appended to the class-wide lists, a hundred graphs would multiply the 15
// colours and 6 pen styles. Widget numbers rise by one per graph, so the hundredth is the first
// plus 99.
TEST_F(Graphs, ClassWideListsAreFilledOnce)
{
    std::vector<std::unique_ptr<VGLGraphWidget>> many;
    for (int i = 0; i < 100; ++i) {
        many.push_back(std::make_unique<VGLGraphWidget>(nullptr, "x", "y", "z", 1));
    }
    EXPECT_EQ(VGLGraphWidget::GetDefaultColorList().size(), 15);
    EXPECT_EQ(VGLGraphWidget::GetDefaultPenStyleList().size(), 6);
    EXPECT_EQ(many.back()->GetWidgetId(), many.front()->GetWidgetId() + 99);
}

// Layer numbers start at 1. With two layers, 0, -1 and 3 are outside and leave the active layer as
// it was.
TEST_F(Graphs, ActiveLayerNumberOutsideTheLayersIsIgnored)
{
    VGraphLayer* first = Layer();
    VGraphLayer* second = graph->AddLayer("x", "y", "z", 1);
    // Adding a layer does not make it the active one.
    EXPECT_EQ(Layer(), first);
    for (int outside : {0, -1, 3}) {
        graph->SetActiveLayerByNumber(outside);
        EXPECT_EQ(Layer(), first) << outside;
    }
    // Hidden first, to show that activating a layer also makes it visible.
    second->SetShown(false);
    graph->SetActiveLayerByNumber(2);
    EXPECT_EQ(Layer(), second);
    EXPECT_TRUE(second->IsShown());
}

// A graph of type 8 has a null active layer from the start, so code that handles graphs of any
// type must check for it.
TEST_F(Graphs, GraphOfA3DTypeStartsWithoutLayers)
{
    VGLGraphWidget graph3D(nullptr, "x", "y", "z", 8);
    EXPECT_TRUE(graph3D.GetLayers().isEmpty());
    EXPECT_EQ(graph3D.GetActiveLayer(), nullptr);
    EXPECT_TRUE(graph3D.GetTextBoxes().isEmpty());
}

TEST_F(Graphs, TitleBoxShowsTheTitleAndStaysSingle)
{
    EXPECT_EQ(TitleBoxCount(), 1);
    graph->SetTitle("Test");
    EXPECT_EQ(graph->GetTitle(), "Test");
    EXPECT_EQ(graph->GetTextBoxes().first()->GetLines(), QStringList{"Test"});

    VPlotData* plot = NewPlot("p");
    ASSERT_TRUE(AddLine(plot));
    // Done twice because a reset that added a title box without dropping the old one would leave
    // more than one. The plot stays listed in the graph but loses its layer, which is why it can
    // be added again.
    graph->ResetGraph();
    graph->ResetGraph();
    EXPECT_EQ(TitleBoxCount(), 1);
    EXPECT_EQ(graph->GetLayers().size(), 1);
    EXPECT_TRUE(graph->ContainsPlot(plot));
    EXPECT_EQ(plot->GetLayer(), nullptr);
    EXPECT_TRUE(AddLine(plot));
}

// ResetLayers goes further than ResetGraph: the plot and its data set are destroyed, and both
// layers give way to a single new one numbered 1.
TEST_F(Graphs, ResetLayersStartsAfreshWithOneLineLayer)
{
    VPlotData* plot = NewPlot("p");
    ASSERT_TRUE(AddLine(plot));
    graph->AddLayer("x", "y", "z", 1);
    const int setId = plot->GetDataSetId();
    QPointer<VPlotData> watch(plot);
    graph->ResetLayers();
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(FindDataSetById(setId), nullptr);
    ASSERT_EQ(graph->GetLayers().size(), 1);
    EXPECT_EQ(Layer()->GetAxisTitles(), (QStringList{"X Axis", "Y Axis", "Z Axis"}));
    EXPECT_EQ(Layer()->GetLayerNumber(), 1);
    EXPECT_EQ(TitleBoxCount(), 1);
}

TEST_F(Graphs, DataSetUsersAndContourPlotsAreFoundAcrossGraphs)
{
    VPlotData* plot = NewPlot("p");
    source->AddPlotToList(plot);
    // One plot listed in two graphs counts as two users.
    EXPECT_EQ(VGLGraphWidget::CountDataSetUsers(plot->GetDataSetId()), 2);

    // The contour plot is found in `source` without a separate call that adds it.
    auto* contour = new StandInContourPlot(source.get());
    VGLGraphWidget* found = nullptr;
    EXPECT_EQ(VGLGraphWidget::FindContourPlotInAllGraphs(contour->GetDataSetId(), &found), contour);
    EXPECT_EQ(found, source.get());
    EXPECT_EQ(VGLGraphWidget::FindContourPlotInAllGraphs(plot->GetDataSetId(), &found), nullptr);

    QList<int> ids;
    int count = 0;
    graph->ListLinePlotDataSets(ids, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ids, QList<int>{plot->GetDataSetId()});
}

TEST_F(Graphs, CursorModeClearsTheSelectionAndIsAnnounced)
{
    QSignalSpy spy(graph.get(), &VGLGraphWidget::CursorModeChanged);
    // The copy shares its state with the graph's own selection: setting it changes what the graph
    // reports, and the graph's clearing shows up in it.
    SelectedItem shared = graph->GetSelectedItem();
    shared.Set(3, 7, 2);
    EXPECT_EQ(graph->GetSelectedItem().GetKind(), 3);
    graph->SetCursorMode(4);
    EXPECT_EQ(graph->GetCursorMode(), 4);
    EXPECT_EQ(shared.GetKind(), 0);
    EXPECT_EQ(shared.GetA(), -1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first().first().toInt(), 4);
}

// The path is cleaned first, and the library folder is appended unless it already ends the path,
// compared without regard to case. In the third case "./manual/.." cancels out, leaving
// ".../doc/html" before the folder is added.
TEST_F(Graphs, HelpFolderEndsInTheLibraryFolder)
{
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/opt/didevod/doc/html", "/opt/didevod/doc/html/VeltarPlot"},
        {"/opt/didevod/doc/HTML/VELTARPLOT/", "/opt/didevod/doc/HTML/VELTARPLOT"},
        {"/opt/didevod/doc/./manual/../html", "/opt/didevod/doc/html/VeltarPlot"},
    };
    for (const auto& c : cases) {
        VGLGraphWidget::SetPlotHelpPath(c.path);
        EXPECT_EQ(VGLGraphWidget::GetHelpPath(), c.folder) << c.path;
    }
}

// Captures the warnings of the library's null-pointer checks.
class CapturedWarnings {
public:
    CapturedWarnings() { previous_ = qInstallMessageHandler(&CapturedWarnings::Capture); }
    ~CapturedWarnings() { qInstallMessageHandler(previous_); }
    // Static because Qt's message handler is a plain function with no object to write to. The list
    // therefore outlives each capture and must be cleared between cases.
    static QStringList& Texts()
    {
        static QStringList texts;
        return texts;
    }

private:
    static void Capture(QtMsgType, const QMessageLogContext&, const QString& text) { Texts().append(text); }
    QtMessageHandler previous_;
};

TEST_F(Graphs, NullPointersAreWarnedAboutWithTheirSourceFile)
{
    DataSet set(graph.get(), QString(), QString());
    struct Case {
        const char* call;
        // Returns true when the call turned the null or bad argument down and left the state
        // unchanged.
        std::function<bool()> refused;
        const char* file;
    };
    const std::vector<Case> cases = {
        {"AddPlot", [&] { return !graph->AddPlot(nullptr); }, "plot/graph_widget_plots.cpp"},
        {"DeletePlot", [&] { return !graph->DeletePlot(nullptr, false, false, false); },
         "plot/graph_widget_plots.cpp"},
        {"SetActiveLayer",
         [&] {
             VGraphLayer* before = Layer();
             graph->SetActiveLayer(nullptr);
             return Layer() == before;
         },
         "plot/graph_widget_layers.cpp"},
        {"GetColumn of a missing column", [&] { return set.GetColumn(-5) == nullptr; }, "plot/data_set.cpp"},
        {"AddColumn", [&] {
             set.AddColumn(nullptr);
             return set.GetColumns().isEmpty();
         },
         "plot/data_set.cpp"},
        {"RegisterDataSet", [] { return !RegisterDataSet(nullptr); }, "plot/data_set_registry.cpp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        CapturedWarnings warnings;
        CapturedWarnings::Texts().clear();
        EXPECT_TRUE(c.refused());
        ASSERT_EQ(CapturedWarnings::Texts().size(), 1);
        EXPECT_TRUE(CapturedWarnings::Texts().first().contains(QString("In file ") + c.file)) <<
            CapturedWarnings::Texts().first().toStdString();
    }
    // The refusals go to Qt's message handler only; no message reaches the user.
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(PlotMessage, DefaultIsAModalBoxCaptionedPlotWithOneOkButton)
{
    PlotTestApplication();
    QString caption;
    QString text;
    // The starting values differ from the expected ones, so a box that was never seen fails the
    // checks.
    int buttons = -1;
    QMessageBox::Icon icon = QMessageBox::Critical;
    QTimer poll;
    // ShowPlotMessage blocks until its box closes, so the box can only be inspected from a timer
    // running in the box's own event loop. Clicking Ok ends that loop, which is why everything is
    // copied out before the click.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        caption = box->windowTitle();
        text = box->text();
        buttons = int(box->buttons().size());
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    // Must start before the blocking call, or nothing would close the box.
    poll.start(10);
    ShowPlotMessage("No data for plot.");
    poll.stop();
    EXPECT_EQ(caption, "Plot");
    EXPECT_EQ(text, "No data for plot.");
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

}  // namespace
