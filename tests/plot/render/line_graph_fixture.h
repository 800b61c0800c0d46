#pragma once

// The drawing tests' graph: a 400 x 400 graph widget shown on the (virtual)
// screen, default offset (15, 20) and size (70, 70) percent, one line layer
// with two plots on x = 0, 1, ..., 10:
//   "up",   y = x       (black, the first automatic style);
//   "down", y = 10 - x  (red), point 8 missing.
// Both axes run from -2.5 to 12.5, so the axes box spans pixels x 60 to 340
// and y 40 to 320 (y from the top).

#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/missing_value.h"
#include "plot/plot_data.h"
#include "tests/plot/image_probes.h"
#include "tests/plot/plot_test_support.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace didevod::test {

inline constexpr int kGraphPixels = 400;

inline bool IsBlack(QRgb pixel)
{
    return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
}

inline bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// Whether a pixel within reach of (x, y) passes the test.
template <typename Test>
bool AnyNear(const QImage& image, int x, int y, int reach, Test test)
{
    for (int row = y - reach; row <= y + reach; ++row) {
        for (int column = x - reach; column <= x + reach; ++column) {
            if (image.rect().contains(column, row) && test(image.pixel(column, row))) {
                return true;
            }
        }
    }
    return false;
}

inline void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void PressAt(QWidget* widget, const QPoint& at)
{
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

inline void ReleaseAt(QWidget* widget, const QPoint& at)
{
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

class LineGraphFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        graph->resize(kGraphPixels, kGraphPixels);
        DoubleArray x(11);
        DoubleArray upY(11);
        DoubleArray downY(11);
        for (int i = 0; i <= 10; ++i) {
            x[i] = i;
            upY[i] = i;
            downY[i] = 10 - i;
        }
        downY[8] = kMissingValue;
        up = new VPlotData("up", x, upY, graph.get());
        down = new VPlotData("down", x.Copy(), downY, graph.get());
        Layer()->AddLinePlot(up, VGraphLayer::NoLineColor(), false, false, false, false);
        Layer()->AddLinePlot(down, VGraphLayer::NoLineColor(), false, false, false, false);
        Layer()->RescaleVisible();
        graph->UpdateAll();
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    }

    VGraphLayer* Layer() const { return graph->GetActiveLayer(); }

    // What the window shows now, drawn again.
    QImage Grab() const { return graph->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
    VPlotData* up = nullptr;
    VPlotData* down = nullptr;
};

}  // namespace didevod::test
