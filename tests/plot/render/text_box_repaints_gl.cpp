// A click on the graph draws its text boxes again only when it changes
// them: in the Data and Select modes a press deselects every box, and
// drawing each again (the title, the axis titles, the legend) took a fifth
// of a Data click's hold of the window's thread.

#include "plot/blocking_calls.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_text_box.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QDrag>
#include <QEvent>
#include <QMainWindow>
#include <QObject>

#include <map>
#include <string>

namespace {

using namespace didevod::test;

// The paints of each text box of the graph while it lives.
class CountedPaints : public QObject {
public:
    explicit CountedPaints(const VGLGraphWidget& graph)
    {
        for (VGraphTextBox* box : graph.GetTextBoxes())
            Watch(box);
        for (const VGraphLayer* layer : graph.GetLayers())
            for (VGraphTextBox* box : layer->GetTextBoxes())
                Watch(box);
    }

    // The boxes painted, by their object names, with their paints.
    const std::map<std::string, int>& Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted_[watched->objectName().toStdString()];
        return false;
    }

private:
    void Watch(VGraphTextBox* box) { box->installEventFilter(this); }

    std::map<std::string, int> painted_;
};

class TextBoxRepaints : public LineGraphFixture {
protected:
    void SetUp() override
    {
        LineGraphFixture::SetUp();
        // The read-out shows in the layer's tool bar, which a program puts
        // in its window's tool bar area, not over the graph.
        toolBarArea.addToolBar(graph->GetToolBarLayer());
        toolBarArea.show();
        graph->SetTitle(QStringLiteral("Two lines"));
        graph->UpdateAll();
        // The first press gives the graph the focus, which its boxes show.
        graph->SetCursorMode(2);
        PressAt(graph.get(), {200, 200});
        ReleaseAt(graph.get(), {200, 200});
        Settle();
    }

    QMainWindow toolBarArea;

    // The paints asked for so far made.
    static void Settle() { QTest::qWait(100); }

    // The boxes painted by a click at the point, once its paints are done.
    std::map<std::string, int> PaintedByClick(const QPoint& at)
    {
        const CountedPaints paints(*graph);
        PressAt(graph.get(), at);
        ReleaseAt(graph.get(), at);
        Settle();
        return paints.Painted();
    }
};

TEST_F(TextBoxRepaints, AClickThatChangesNoTextBoxPaintsNone)
{
    const struct {
        const char* name;
        int cursorMode;
        QPoint at;
    } clicks[] = {
        {"Data on a point", 3, {163, 217}},
        {"Data on no point", 3, {200, 60}},
        {"Select on a point", 0, {163, 217}},
        {"Select on no point", 0, {200, 60}},
        {"Select on the x axis", 0, {200, 320}},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        graph->SetCursorMode(click.cursorMode);
        for (const auto& [name, paints] : PaintedByClick(click.at))
            ADD_FAILURE() << name << " painted " << paints << " times";
    }
}

// The box a click deselects is drawn again without its frame.
TEST_F(TextBoxRepaints, AClickPaintsTheBoxItDeselects)
{
    VGraphTextBox* title = graph->GetTextBoxes().first();
    ASSERT_EQ(title->GetKind(), VGraphTextBox::GraphTitle);
    // A press on the title selects it and starts its move, dropped at once.
    graph->SetCursorMode(0);
    SetPlotDragRunner([](QDrag&) { return Qt::IgnoreAction; });
    const QPoint middle = title->rect().center();
    SendMouse(title, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    SendMouse(title, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
    SetPlotDragRunner(nullptr);
    ASSERT_TRUE(title->IsSelected());
    ASSERT_NE(title->frameShape(), QFrame::NoFrame);
    Settle();
    const std::map<std::string, int> painted = PaintedByClick({200, 60});
    EXPECT_FALSE(title->IsSelected());
    EXPECT_EQ(title->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(painted.count(title->objectName().toStdString()), 1u);
}

}  // namespace
