// A drag dropped once the program is asked to end moves and adds nothing:
// the drop happens inside the drag's own event loop, where the program
// answers the request (a real SIGTERM through the program's handler), so
// the graph refuses it; and no drag starts once the request is in force.

#include "plot/plot_data_drag.h"
#include "tests/plot/render/text_box_fixture.h"
#include "tests/plot/requested_termination.h"

#include <optional>

namespace {

using namespace didevod::test;

class DropsOnceAskedToEnd : public TextBoxFixture {
protected:
    enum class Dragged { Legend, YAxisTitle, CurveOfAnotherGraph };
    enum class Request { None, BeforeTheDrag, BetweenEntryAndDrop };

    struct Outcome {
        int dragsRun = 0;
        bool boxMoved = false;
        int plotsAdded = 0;
    };

    VGraphTextBox* BoxOf(Dragged dragged) const
    {
        return dragged == Dragged::Legend ? Layer()->GetLegend() : LayerBox(VGraphTextBox::YAxisTitle);
    }

    // Drags the item to `to` in the graph, the request raised as `request`
    // says, and reports what changed.
    Outcome DragAndDrop(Dragged dragged, Request request, const QPoint& to)
    {
        std::optional<RequestedTermination> termination;
        if (request == Request::BeforeTheDrag) {
            termination.emplace();
        }
        Outcome outcome;
        SetPlotDragRunner([&](QDrag& drag) {
            ++outcome.dragsRun;
            QDragEnterEvent enter(to, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(graph.get(), &enter);
            if (request == Request::BetweenEntryAndDrop) {
                termination.emplace();
            }
            QDropEvent drop(QPointF(to), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(graph.get(), &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        });
        const qsizetype plotsBefore = Layer()->GetPlotIds().size();
        if (dragged == Dragged::CurveOfAnotherGraph) {
            DragCurveOfAnotherGraph();
        } else {
            VGraphTextBox* box = BoxOf(dragged);
            const QPoint before = box->pos();
            const QPoint placementBefore = box->GetPlacement();
            SendMouse(box, QEvent::MouseButtonPress, QPoint(box->width() / 2, box->height() / 2), Qt::LeftButton);
            outcome.boxMoved = box->pos() != before || box->GetPlacement() != placementBefore;
        }
        outcome.plotsAdded = int(Layer()->GetPlotIds().size() - plotsBefore);
        SetPlotDragRunner(nullptr);
        return outcome;
    }

    // A line plot of another graph dragged onto this one, as a line's drag
    // starts in the graph it is picked in.
    void DragCurveOfAnotherGraph()
    {
        VGLGraphWidget other(nullptr, "X", "Y", "Z", 1, "other graph");
        auto* curve = new VPlotData("curve", DoubleArray{0, 1, 2}, DoubleArray{5, 3, 4}, &other);
        QDrag drag(&other);
        drag.setMimeData(new VPlotDataDrag(curve, &other, curve->GetName()));
        RunPlotDrag(drag);
    }
};

TEST_F(DropsOnceAskedToEnd, ADragStartedOrDroppedOnceTheProgramIsAskedToEndChangesNothing)
{
    struct Case {
        const char* what;
        Dragged dragged;
        Request request;
        Outcome expected;
    };
    const Case cases[] = {
        {"legend, no request", Dragged::Legend, Request::None, {1, true, 0}},
        {"legend, request before the press", Dragged::Legend, Request::BeforeTheDrag, {0, false, 0}},
        {"legend, request while dragged", Dragged::Legend, Request::BetweenEntryAndDrop, {1, false, 0}},
        {"y title, no request", Dragged::YAxisTitle, Request::None, {1, true, 0}},
        {"y title, request while dragged", Dragged::YAxisTitle, Request::BetweenEntryAndDrop, {1, false, 0}},
        {"curve, no request", Dragged::CurveOfAnotherGraph, Request::None, {1, false, 1}},
        {"curve, request before the drag", Dragged::CurveOfAnotherGraph, Request::BeforeTheDrag, {0, false, 0}},
        {"curve, request while dragged", Dragged::CurveOfAnotherGraph, Request::BetweenEntryAndDrop, {1, false, 0}},
    };
    // Each drop somewhere else, so that a box dropped where it already lies
    // would not pass for one left in place.
    QPoint to(120, 140);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        to += QPoint(17, 13);
        const Outcome outcome = DragAndDrop(c.dragged, c.request, to);
        EXPECT_EQ(outcome.dragsRun, c.expected.dragsRun);
        EXPECT_EQ(outcome.boxMoved, c.expected.boxMoved);
        EXPECT_EQ(outcome.plotsAdded, c.expected.plotsAdded);
    }
}

}  // namespace
