// The x-range selection: the layer tool bar's range button, a span dragged
// across the graph, the band that marks it, and how zooming and the axes
// dialog keep it within the x axis's range.

#include "plot/axes_properties_dialog.h"
#include "plot/axis.h"
#include "plot/graph_tool_bars.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

using namespace didevod::test;

// The axes run from -2.5 to 12.5 over pixels 60 to 340.
constexpr double kPixelsPerUnit = 280.0 / 15.0;

int PixelOfX(double x)
{
    return int(std::lround(60.0 + (x + 2.5) * kPixelsPerUnit));
}

class XRangeSelection : public LineGraphFixture {
protected:
    void SetUp() override
    {
        LineGraphFixture::SetUp();
        layerBar = graph->GetToolBarLayer();
        layerBar->ShowXRangeSelect();
    }

    QToolButton* RangeButton() const { return layerBar->findChild<QToolButton*>("XRangeSelect"); }
    QString Readout() const { return layerBar->GetReadoutLabel()->text(); }

    // The x value the graph reads under a pixel column, at mid height.
    double XAt(int column) const
    {
        double x = 0.0;
        double y = 0.0;
        Layer()->PixelToData(column, 180, &x, &y);
        return x;
    }

    static QString RangeText(double x1, double x2)
    {
        return QStringLiteral("x1 = %1, x2 = %2").arg(x1, 0, 'g', 6).arg(x2, 0, 'g', 6);
    }

    void Drag(int fromColumn, int toColumn)
    {
        PressAt(graph.get(), QPoint(fromColumn, 180));
        SendMouse(graph.get(), QEvent::MouseMove, QPoint(toColumn, 180), Qt::NoButton, Qt::LeftButton);
        ReleaseAt(graph.get(), QPoint(toColumn, 180));
    }

    std::pair<double, double> Selection() const
    {
        double x1 = 0.0;
        double x2 = 0.0;
        Layer()->GetRangeSelection(&x1, &x2);
        return {x1, x2};
    }

    // The axes dialog's Apply with a new x range.
    void ApplyXRange(const QString& min, const QString& max)
    {
        DlgAxesProperties dialog(graph.get());
        dialog.SetLayerAndAxis(Layer(), 0);
        dialog.m_minValLnEdit->setText(min);
        dialog.m_maxValLnEdit->setText(max);
        dialog.m_applyBtn->click();
    }

    VToolBarLayer* layerBar = nullptr;
};

TEST_F(XRangeSelection, TheButtonShowsTheWholeXRangeUntilASpanIsMarked)
{
    EXPECT_FALSE(Layer()->HasRangeSelection());
    RangeButton()->click();
    EXPECT_EQ(graph->GetCursorMode(), 5);
    EXPECT_EQ(Readout(), "x1 = -2.5, x2 = 12.5");
    EXPECT_EQ(Selection(), std::make_pair(-2.5, 12.5));
}

TEST_F(XRangeSelection, DraggingMarksTheSpanAndTheReadOutFollowsThePointer)
{
    RangeButton()->click();
    QSignalSpy selected(graph.get(), &VGLGraphWidget::XRangeSelected);
    const int from = PixelOfX(6.0);
    const int to = PixelOfX(2.0);
    PressAt(graph.get(), QPoint(from, 180));
    EXPECT_EQ(Readout(), QStringLiteral("x1 = %1").arg(XAt(from), 0, 'g', 6));
    SendMouse(graph.get(), QEvent::MouseMove, QPoint(to, 180), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Readout(), RangeText(XAt(from), XAt(to)));
    EXPECT_FALSE(Layer()->HasRangeSelection());
    ReleaseAt(graph.get(), QPoint(to, 180));

    // Dragged right to left, the span still runs from low to high.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_DOUBLE_EQ(selected.first().at(0).toDouble(), XAt(to));
    EXPECT_DOUBLE_EQ(selected.first().at(1).toDouble(), XAt(from));
    EXPECT_EQ(Selection(), std::make_pair(XAt(to), XAt(from)));
    EXPECT_NEAR(Selection().first, 2.0, 0.1);
    EXPECT_NEAR(Selection().second, 6.0, 0.1);
    EXPECT_EQ(Readout(), RangeText(XAt(to), XAt(from)));

    // The button shows the marked span when it is switched on again.
    RangeButton()->click();
    EXPECT_EQ(graph->GetCursorMode(), 0);
    RangeButton()->click();
    EXPECT_EQ(Readout(), RangeText(XAt(to), XAt(from)));

    // A click without a drag keeps the span.
    PressAt(graph.get(), QPoint(PixelOfX(9.0), 180));
    ReleaseAt(graph.get(), QPoint(PixelOfX(9.0), 180));
    EXPECT_EQ(selected.size(), 1);
    EXPECT_EQ(Selection(), std::make_pair(XAt(to), XAt(from)));
}

TEST_F(XRangeSelection, ThePointerBesideTheAxesBoxMarksTheBoxEdge)
{
    RangeButton()->click();
    Drag(PixelOfX(4.0), 395);
    EXPECT_NEAR(Selection().first, 4.0, 0.1);
    EXPECT_DOUBLE_EQ(Selection().second, 12.5);
}

TEST_F(XRangeSelection, TheMarkedSpanIsDrawnAsABandOnlyInTheRangeMode)
{
    RangeButton()->click();
    Drag(PixelOfX(1.0), PixelOfX(5.0));
    QApplication::processEvents();
    const QImage marked = Grab();
    marked.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/plot_x_range_selection.png"));
    const auto tinted = [](QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 20 && qBlue(pixel) > 150; };
    // Inside the span, clear of the plotted lines (the "up" line is at y = 3
    // there, the "down" line at y = 7): tinted; outside it: white.
    EXPECT_TRUE(tinted(marked.pixel(PixelOfX(3.0), 300)));
    EXPECT_EQ(marked.pixel(PixelOfX(8.0), 300), qRgb(255, 255, 255));

    RangeButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(Grab().pixel(PixelOfX(3.0), 300), qRgb(255, 255, 255));
}

TEST_F(XRangeSelection, TheAxesDialogHoldsTheSpanWithinTheXRange)
{
    RangeButton()->click();
    Drag(PixelOfX(2.0), PixelOfX(6.0));
    const double high = Selection().second;

    // A new x range through the dialog cuts the span, and the read-out
    // shows what is left of it.
    ApplyXRange("4", "10");
    EXPECT_EQ(Selection(), std::make_pair(4.0, high));
    EXPECT_EQ(Readout(), RangeText(4.0, high));

    // A range beside the span clears it: the whole range stands for it.
    ApplyXRange("7", "10");
    EXPECT_FALSE(Layer()->HasRangeSelection());
    EXPECT_EQ(Readout(), "x1 = 7, x2 = 10");
}

TEST_F(XRangeSelection, ZoomingInAndOutHoldsTheSpanWithinTheXRange)
{
    RangeButton()->click();
    Drag(PixelOfX(2.0), PixelOfX(6.0));
    const double low = Selection().first;
    Layer()->ZoomToRect(PixelOfX(-1.0), 100, PixelOfX(4.0), 300);
    const AxisData& x = Layer()->GetAxis(0)->GetAxisData();
    ASSERT_LT(x.GetMax(), 6.0);
    EXPECT_EQ(Selection(), std::make_pair(low, x.GetMax()));
    EXPECT_EQ(Readout(), RangeText(low, x.GetMax()));
    const double cut = x.GetMax();

    // Zooming out keeps the span as it was cut.
    Layer()->UndoZoom(true, true);
    EXPECT_DOUBLE_EQ(x.GetMax(), 12.5);
    EXPECT_EQ(Selection(), std::make_pair(low, cut));
    EXPECT_EQ(Readout(), RangeText(low, cut));
}

}  // namespace
