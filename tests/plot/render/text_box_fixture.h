/*
 * Builds a fresh graph widget for each test and answers the blocking calls, dialogs and drags,
 * with functions that return at once. DropDragsAt must be called before the mouse press that
 * starts a drag: the runner it installs then sends the enter and drop events to the graph.
 * TearDown removes both runners, because they are held outside the fixture and the one for drags
 * captures its address.
 */
#pragma once

// A 400 x 400 graph (not shown) with one line plot, and the helpers the
// text-box and legend tests share: scripted dialogs and drags, mouse events.

#include "plot/blocking_calls.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace didevod::test {

class TextBoxFixture : public ::testing::Test {
protected:
    static constexpr int kSide = 400;

    void SetUp() override
    {
        graph->resize(kSide, kSide);
        plot = new VPlotData("line", DoubleArray{0, 10}, DoubleArray{0, 10}, graph.get());
        Layer()->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false);
        Layer()->RescaleVisible();
        graph->UpdateAll();
        // The graph is not shown, so the boxes are laid out by a direct call for the size set
        // above.
        graph->LayoutTextBoxes(kSide, kSide);
    }

    void TearDown() override
    {
        SetPlotDialogRunner(nullptr);
        SetPlotDragRunner(nullptr);
    }

    VGraphLayer* Layer() const { return graph->GetActiveLayer(); }

    // Returns the first box of that kind in the active layer, or null when it has none, which
    // callers have to check.
    VGraphTextBox* LayerBox(int kind) const
    {
        for (VGraphTextBox* box : Layer()->GetTextBoxes()) {
            if (box->GetKind() == kind) {
                return box;
            }
        }
        return nullptr;
    }

    // Drags enter the graph and drop at the given point (a drop goes to the
    // widget that accepted the drag's entry).
    void DropDragsAt(const QPoint& at)
    {
        SetPlotDragRunner([this, at](QDrag& drag) {
            QDragEnterEvent enter(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(graph.get(), &enter);
            if (!enter.isAccepted()) {
                return Qt::IgnoreAction;
            }
            QDropEvent drop(QPointF(at), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(graph.get(), &drop);
            return Qt::MoveAction;
        });
    }

    static void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
    {
        // In Qt a move event names no button of its own; the buttons held during it are passed in
        // buttons. For a release, buttons is the state afterwards, hence Qt::NoButton from the
        // callers.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
    VPlotData* plot = nullptr;
};

}  // namespace didevod::test
