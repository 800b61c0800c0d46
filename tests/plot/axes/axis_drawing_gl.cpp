// A bottom-and-left axis pair drawn with OpenGL into a framebuffer object,
// the labels painted by the text service afterwards, checked on the image.

#include "plot/axis.h"
#include "plot/data_set_registry.h"
#include "plot/gl_text_service.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/tick_label_formatter.h"
#include "tests/plot/image_probes.h"
#include "tests/plot/plot_test_support.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QSurfaceFormat>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using didevod::test::InkInside;
using didevod::test::IsBackground;
using didevod::test::PlotTestApplication;

// Side in pixels of the square framebuffer, widget and images. The axes box takes 70 percent of
// it, 280 pixels, and with the offsets below spans columns 60 to 340 and rows 40 to 320.
constexpr int kSize = 400;
// The default graph offset and size, percent of the widget.
constexpr double kOffsetX = 15;
constexpr double kOffsetY = 20;
constexpr double kGraphSize = 70;
// The layer projection of those: the axes box fills [-0.5, 0.5]^2.
constexpr double kLeft = -0.5 - kOffsetX / kGraphSize;
// 15 percent is left over on either side, so the view is symmetric: kLeft is -0.714 and kRight is
// 15 / 70 + 0.5 = 0.714.
constexpr double kRight = (100 - kOffsetX - kGraphSize) / kGraphSize + 0.5;
// The vertical offset counts from the bottom: 20 percent lies under the box and 10 over it, which
// gives -0.786 here and 0.643 for kTop.
constexpr double kBottom = -0.5 - kOffsetY / kGraphSize;
constexpr double kTop = (100 - kOffsetY - kGraphSize) / kGraphSize + 0.5;
// Layer units across the whole widget, about 1.43. A length in pixels, divided by kSize and
// multiplied by this, becomes a length in layer units.
constexpr double kLabelScale = 100 / kGraphSize;

// Image column and row (top down) of a normalised point.
double ColumnOf(double x)
{
    return (x - kLeft) / (kRight - kLeft) * kSize;
}

double RowOf(double y)
{
    // Layer y grows upwards and image rows grow downwards, hence the subtraction: -0.5 gives 400 -
    // 80 = 320, the bottom of the axes box, and 0.5 gives 40.
    return kSize - (y - kBottom) / (kTop - kBottom) * kSize;
}

bool IsBlack(QRgb pixel)
{
    // Exact zeros with no tolerance: a pixel blended with the white ground does not count as part
    // of a line or tick.
    return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}

// Keeps an OpenGL 2.1 compatibility context, which the matrix stack calls below need, and a
// framebuffer object that takes the drawing in place of a window.
class AxisDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        surface.setFormat(format);
        // The surface gets its format before it is created, and has to exist before the context
        // can be made current on it.
        surface.create();
        context.setFormat(format);
        ASSERT_TRUE(context.create());
        ASSERT_TRUE(context.makeCurrent(&surface));
        // A framebuffer object can be made only while a context is current; binding it sends the
        // drawing there instead of to the offscreen surface.
        framebuffer = std::make_unique<QOpenGLFramebufferObject>(kSize, kSize);
        ASSERT_TRUE(framebuffer->bind());
        graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
        graph->resize(kSize, kSize);
    }

    void TearDown() override
    {
        // Released before doneCurrent, because deleting OpenGL objects needs their context to be
        // current.
        graph.reset();
        framebuffer.reset();
        context.doneCurrent();
    }

    // Draws the active layer's two axes as the paint pass does and returns
    // the picture with the labels painted on it.
    QImage DrawAxes()
    {
        glViewport(0, 0, kSize, kSize);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(kLeft, kRight, kBottom, kTop, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        GLTextService& text = graph->GetTextService();
        text.BeginPass(kDrawRender, nullptr);
        for (int index : {0, 1}) {
            VAxis* axis = graph->GetActiveLayer()->GetAxis(index);
            axis->DrawAxisLine(false);
            axis->DrawTicks();
            axis->DrawTickLabels(kLabelScale, kLabelScale);
        }
        glFinish();
        // toImage puts the top row first, as RowOf counts. The labels are not in this picture yet:
        // the text service has queued them, and Paint adds them next.
        QImage image = framebuffer->toImage().convertToFormat(QImage::Format_RGB32);
        QPainter painter(&image);
        text.Paint(painter);
        painter.end();
        QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
        image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/axes_bottom_left.png"));
        return image;
    }

    // Where DrawTickLabel puts a bottom label of the x axis, in image pixels.
    QRect ExpectedBottomLabelBox(const VAxis& axis, const QString& text, double fraction) const
    {
        const QFontMetrics metrics(axis.GetFormatter()->GetFont());
        const double width = std::max(10, metrics.horizontalAdvance(text));
        // The label starts 0.55 of its width to the left of its tick. A text 20 pixels wide moves
        // by 0.55 * 20 / 400 * 1.43 = 0.039 layer units, which is 11 pixels.
        const double x = fraction - 0.5 - 0.55 * width / kSize * kLabelScale;
        const double line = axis.TickLabelLine(axis.CurrentTickLabels().first(), kLabelScale, kLabelScale);
        const int left = int(ColumnOf(x));
        const int baseline = int(RowOf(line));
        // The extra pixel on each side makes up for cutting the positions to whole pixels.
        return QRect(QPoint(left - 1, baseline - metrics.ascent() - 1),
                     QPoint(left + int(width) + 1, baseline + metrics.descent() + 1));
    }

    // Members are made in this order, and the application has to exist before the offscreen
    // surface is constructed.
    QApplication& application = PlotTestApplication();
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    std::unique_ptr<VGLGraphWidget> graph;
};

TEST_F(AxisDrawing, DrawsLinesTicksAndLabelsOfABottomAndLeftPair)
{
    VGraphLayer* layer = graph->GetActiveLayer();
    layer->AddLinePlot(new VPlotData("line", DoubleArray{0, 1}, DoubleArray{0, 1}, graph.get()),
                       VGraphLayer::NoLineColor(), false, false, false, false);
    layer->RescaleVisible();
    const VAxis& x = *layer->GetAxis(0);
    ASSERT_EQ(x.GetPosition(), 4);
    ASSERT_EQ(layer->GetAxis(1)->GetPosition(), 11);
    // The data range 0 to 1 is padded by half of the 0.5 step at each end. On the resulting axis
    // from -0.25 to 1.25, the value 0 sits at 0.25 / 1.5 = 1/6.
    ASSERT_DOUBLE_EQ(x.GetAxisData().GetMin(), -0.25);

    const QImage image = DrawAxes();

    // The bottom line: one of the two rows at its edge is black from end to end.
    const int lineRow = int(RowOf(-0.5));
    bool blackLine = false;
    // Row 320 is the boundary between two rows of pixels, so the line may land on either side of
    // it.
    for (int row : {lineRow - 1, lineRow}) {
        bool black = true;
        for (int column = int(ColumnOf(-0.5)) + 2; column < int(ColumnOf(0.5)) - 2; ++column) {
            black = black && IsBlack(image.pixel(column, row));
        }
        blackLine = blackLine || black;
    }
    EXPECT_TRUE(blackLine) << "bottom axis line near row " << lineRow;

    // Major ticks rise into the box at 0, 0.5 and 1; away from the left and
    // right axis lines nothing else is dark just above the bottom line.
    std::vector<int> tickColumns;
    for (int column = int(ColumnOf(-0.5)) + 4; column < int(ColumnOf(0.5)) - 4; ++column) {
        if (IsBlack(image.pixel(column, lineRow - 3))) {
            tickColumns.push_back(column);
        }
    }
    const double expected[] = {ColumnOf(1.0 / 6 - 0.5), ColumnOf(0.0), ColumnOf(5.0 / 6 - 0.5)};
    ASSERT_EQ(tickColumns.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // ColumnOf gives a position and the loop an index; the centre of a pixel lies half a pixel
        // to the right of its index.
        EXPECT_NEAR(tickColumns[i] + 0.5, expected[i], 1.0) << "tick " << i;
    }
    // Ties the mapping to plain numbers: 60 + 280 / 6 = 106.7 and 60 + 280 * 5 / 6 = 293.3.
    EXPECT_NEAR(expected[0], 106.7, 0.1);
    EXPECT_NEAR(expected[2], 293.3, 0.1);

    // Labels at 0, 0.5 and 1; the -0.5 tick lies outside the axis.
    const std::vector<std::pair<QString, double>> drawn = {{"0.0", 1.0 / 6}, {"0.5", 0.5}, {"1.0", 5.0 / 6}};
    for (const auto& [text, fraction] : drawn) {
        EXPECT_GT(InkInside(image, ExpectedBottomLabelBox(x, text, fraction)), 0) << text.toStdString();
    }
    // The tick would be at (-0.5 + 0.25) / 1.5 = -1/6, near column 13. That is still inside the
    // image, so a label drawn there by mistake would be seen.
    EXPECT_EQ(InkInside(image, ExpectedBottomLabelBox(x, "-0.5", -1.0 / 6)), 0);
}

// The bounding box of the pixels that are not background.
QRect InkBox(const QImage& image)
{
    // Starts as a null rectangle, which a union ignores; an image without ink returns it
    // unchanged.
    QRect box;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            if (!IsBackground(image.pixel(column, row))) {
                box |= QRect(column, row, 1, 1);
            }
        }
    }
    return box;
}

TEST_F(AxisDrawing, TextStartsAtItsProjectedOrWindowPointInTheCurrentColour)
{
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel with y upwards, so 300 in DrawText lies 100 pixels below the top. That is
    // the same point as (100, 100) in DrawWindowText, which counts from the top.
    glOrtho(0, kSize, 0, kSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3d(1, 0, 0);
    GLTextService& text = graph->GetTextService();
    const QFont font(QStringLiteral("Liberation Mono"), 12);

    // In a selection pass neither call may queue text.
    text.BeginPass(kDrawSelect, nullptr);
    text.DrawText(100, 300, 0, "picked", font);
    text.DrawWindowText(100, 100, "picked", font);
    EXPECT_TRUE(text.GetQueue().isEmpty());

    text.BeginPass(kDrawRender, nullptr);
    text.DrawText(100, 300, 0, "Baseline", font);
    ASSERT_EQ(text.GetQueue().size(), 1);
    QImage projected(kSize, kSize, QImage::Format_RGB32);
    projected.fill(Qt::white);
    QPainter onProjected(&projected);
    text.Paint(onProjected);
    onProjected.end();
    EXPECT_TRUE(text.GetQueue().isEmpty());

    // The render pass is still on and Paint has emptied the queue, so this image receives the
    // second text alone.
    text.DrawWindowText(100, 100, "Baseline", font);
    QImage window(kSize, kSize, QImage::Format_RGB32);
    window.fill(Qt::white);
    QPainter onWindow(&window);
    text.Paint(onWindow);
    onWindow.end();

    const QRect ink = InkBox(projected);
    EXPECT_EQ(ink, InkBox(window));
    // Measured for the image as paint device, since a font size in points turns into pixels by the
    // resolution of the device.
    const QFontMetrics metrics(font, &projected);
    EXPECT_NEAR(ink.left(), 100, 2);
    EXPECT_NEAR(ink.top(), 100 - metrics.ascent(), 3);
    EXPECT_LE(ink.bottom(), 100 + metrics.descent());
    // Painted in red: some pixels fully red, none dark.
    int red = 0;
    int dark = 0;
    for (int row = ink.top(); row <= ink.bottom(); ++row) {
        for (int column = ink.left(); column <= ink.right(); ++column) {
            const QRgb pixel = projected.pixel(column, row);
            // Blending red into white lowers green and blue but leaves the red channel at 255, so
            // a softened edge such as (255, 128, 128) counts as neither red nor dark.
            red += qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60 ? 1 : 0;
            dark += qRed(pixel) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(dark, 0);
}

}  // namespace
