#include "plot/blocking_calls.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_data_drag.h"
#include "plot/selected_item.h"
#include "tests/plot/core/plot_fixture.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>

namespace {

using namespace didevod::test;

class GraphEvents : public PlotFixture {
protected:
    bool AcceptsPlotDrag()
    {
        QMimeData data;
        data.setData(VPlotDataDrag::kMimeType, QByteArray("payload"));
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(graph.get(), &enter);
        return enter.isAccepted();
    }
};

TEST_F(GraphEvents, ALinePlotDragIsRefusedByAContourLayerAndTakenByALineLayer)
{
    EXPECT_TRUE(AcceptsPlotDrag()) << "an empty layer takes any plot";
    ASSERT_TRUE(AddLine(NewPlot("line")));
    EXPECT_TRUE(AcceptsPlotDrag());

    VGraphLayer* contours = graph->AddLayer("X", "Y", "Z", 1);
    contours->AddContourPlot(new StandInContourPlot(graph.get()), false, false, false);
    ASSERT_EQ(contours->GetLayerType(), 4);
    graph->SetActiveLayer(contours);
    EXPECT_FALSE(AcceptsPlotDrag());

    QMimeData text;
    text.setText("not a plot");
    QDragEnterEvent other(QPoint(200, 200), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    graph->SetActiveLayer(graph->GetLayers().first());
    QCoreApplication::sendEvent(graph.get(), &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(GraphEvents, ALinePickFindsItsPlotByIdOrInACascadeByVisiblePosition)
{
    VPlotData* first = NewPlot("first");
    VPlotData* hidden = NewPlot("hidden");
    VPlotData* third = NewPlot("third");
    for (VPlotData* plot : {first, hidden, third}) {
        ASSERT_TRUE(AddLine(plot));
    }
    hidden->SetVisible(false, false);
    SelectedItem pick;
    pick.Set(3, third->GetId(), 2);
    graph->SetSelectedItem(pick);
    EXPECT_EQ(graph->FindSelectedPlot(), third);

    Layer()->MakeCascade();
    ASSERT_TRUE(Layer()->IsCascade());
    struct Case {
        int curve;
        PlotDataBase* plot;
    };
    for (const Case& c : {Case{0, first}, Case{1, third}, Case{2, nullptr}, Case{third->GetId(), nullptr}}) {
        pick.Set(3, c.curve, 0);
        EXPECT_EQ(graph->FindSelectedPlot(), c.plot) << "curve " << c.curve;
    }
    pick.Set(2, 0);
    EXPECT_EQ(graph->FindSelectedPlot(), nullptr) << "an axis pick names no plot";
}

TEST_F(GraphEvents, HelpGoesThroughTheLauncher)
{
    QString asked;
    QWidget* parent = nullptr;
    SetPlotHelpLauncher([&](const QString& url, QWidget* from) {
        asked = url;
        parent = from;
    });
    graph->ShowHelp("VeltarPlot/axes.html");
    SetPlotHelpLauncher(nullptr);
    EXPECT_EQ(asked, "VeltarPlot/axes.html");
    EXPECT_EQ(parent, graph.get());
}

TEST_F(GraphEvents, TheContextMenuHoldsTheGraphMenusInOrder)
{
    QMenu* popup = OpenContextPopup(graph.get(), QPoint(10, 10));
    ASSERT_NE(popup, nullptr);
    QStringList titles;
    for (const QAction* action : popup->actions()) {
        titles.append(action->text());
    }
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Axes", "Text", "Graph", "Layers", "Help"}));
    popup->close();
}

}  // namespace
