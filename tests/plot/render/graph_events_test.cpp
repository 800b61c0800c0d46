#include "plot/blocking_calls.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_data_drag.h"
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
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), graph->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(graph.get(), &event);
    QMenu* popup = nullptr;
    for (QMenu* menu : graph->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        if (menu->testAttribute(Qt::WA_DeleteOnClose)) {
            popup = menu;
        }
    }
    ASSERT_NE(popup, nullptr);
    QStringList titles;
    for (const QAction* action : popup->actions()) {
        titles.append(action->text());
    }
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Axes", "Text", "Graph", "Layers", "Help"}));
    popup->close();
}

}  // namespace
