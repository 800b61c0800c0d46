// Point symbols drawn with OpenGL into a framebuffer: their size in
// normalised units, filled and outlined kinds, and kinds that draw nothing.

#include "plot/graph_gl_state.h"
#include "plot/plot_symbol.h"
#include "tests/plot/plot_test_support.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using didevod::test::PlotTestApplication;

// The framebuffer shows the normalised square [-0.5, 0.5]^2 on 200 pixels,
// so 0.1 normalised units are 20 pixels.
constexpr int kFramebufferSide = 200;
// One framebuffer pixel in normalised units, 0.005. A symbol of size 30 drawn at this scale is 30
// * 0.005 = 0.15 units, or 30 pixels, across.
constexpr double kPixel = 1.0 / kFramebufferSide;

bool IsInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Looks at the 3 x 3 pixels around the point, which allows for a stroke landing one pixel off. The
// point must lie at least one pixel inside the image, since the neighbours are read without a
// bounds check.
bool InkNear(const QImage& image, int x, int y)
{
    for (int row = y - 1; row <= y + 1; ++row) {
        for (int column = x - 1; column <= x + 1; ++column) {
            if (IsInk(image.pixel(column, row))) {
                return true;
            }
        }
    }
    return false;
}

// The smallest rectangle around all ink. It starts as a null QRect, which a union ignores, so an
// image without ink gives an empty box.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            if (IsInk(image.pixel(column, row))) {
                box |= QRect(column, row, 1, 1);
            }
        }
    }
    return box;
}

// Gives each test its own OpenGL context, with a framebuffer bound as the drawing target in place
// of a window. Draw clears that framebuffer first, so one test can call it many times and each
// image shows a single symbol.
class SymbolDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The surface and the context take the same format, set before create, because a context
        // can be made current only on a compatible surface.
        surface.setFormat(GraphSurfaceFormat());
        surface.create();
        context.setFormat(GraphSurfaceFormat());
        ASSERT_TRUE(context.create());
        ASSERT_TRUE(context.makeCurrent(&surface));
        framebuffer = std::make_unique<QOpenGLFramebufferObject>(kFramebufferSide, kFramebufferSide);
        ASSERT_TRUE(framebuffer->bind());
    }

    void TearDown() override
    {
        // The framebuffer frees its OpenGL objects on destruction, so it goes while the context is
        // still current. After a SetUp that failed early the pointer is null and the reset does
        // nothing.
        framebuffer.reset();
        context.doneCurrent();
    }

    // One symbol at the centre, in black on white, its strokes in the width.
    QImage Draw(int kind, int size, double pixel, float lineWidth = 1.0f)
    {
        ResetFixedFunctionState();
        glLineWidth(lineWidth);
        glViewport(0, 0, kFramebufferSide, kFramebufferSide);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        // glOrtho multiplies the current matrix instead of replacing it, so repeated calls of Draw
        // rely on the reset at the top for a fresh projection.
        glOrtho(-0.5, 0.5, -0.5, 0.5, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glColor3d(0, 0, 0);
        PlotSymbol symbol;
        symbol.SetKind(kind);
        symbol.SetSize(size);
        symbol.DrawGL(pixel, pixel, 0.0025, 0.0025);
        glFinish();
        // toImage puts the top of the picture in row 0, so a point further up has a smaller row.
        return framebuffer->toImage().convertToFormat(QImage::Format_RGB32);
    }

    QApplication& application = PlotTestApplication();
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
};

TEST_F(SymbolDrawing, ASquareOfSizeTenAtAHundredthSpansATenthOfTheSquare)
{
    // Size times pixel scale is the extent: 10 * 0.01 = 0.1 units, which is 20 of the 200 pixels.
    const QRect box = InkBox(Draw(1, 10, 0.01));
    EXPECT_NEAR(box.width(), 0.1 * kFramebufferSide, 1);
    EXPECT_NEAR(box.height(), 0.1 * kFramebufferSide, 1);
    EXPECT_NEAR(box.center().x(), kFramebufferSide / 2, 1);
    EXPECT_NEAR(box.center().y(), kFramebufferSide / 2, 1);
}

TEST_F(SymbolDrawing, KindsZeroToThreeAreFilledAndFourToSevenOutlinedAtTheSameCentre)
{
    for (int kind = 0; kind < 4; ++kind) {
        const QImage filled = Draw(kind, 30, kPixel);
        const QRect filledBox = InkBox(filled);
        // Kind k + 4 is the outline of the shape that kind k fills, so the two boxes must agree to
        // within a pixel.
        const QImage outlined = Draw(kind + 4, 30, kPixel);
        const QRect outlinedBox = InkBox(outlined);
        EXPECT_TRUE(IsInk(filled.pixel(kFramebufferSide / 2, kFramebufferSide / 2))) << "kind " << kind;
        EXPECT_FALSE(IsInk(outlined.pixel(kFramebufferSide / 2, kFramebufferSide / 2))) << "kind " << kind + 4;
        // Without a lower bound on the width, two tiny marks would pass the edge comparisons too.
        EXPECT_GT(filledBox.width(), 20) << "kind " << kind;
        EXPECT_NEAR(outlinedBox.left(), filledBox.left(), 1) << "kind " << kind + 4;
        EXPECT_NEAR(outlinedBox.right(), filledBox.right(), 1) << "kind " << kind + 4;
        EXPECT_NEAR(outlinedBox.top(), filledBox.top(), 1) << "kind " << kind + 4;
        EXPECT_NEAR(outlinedBox.bottom(), filledBox.bottom(), 1) << "kind " << kind + 4;
    }
}

TEST_F(SymbolDrawing, LineSymbolsCrossAtThePointAndKeepThePolygonMode)
{
    for (int kind : {8, 9, 0}) {
        ResetFixedFunctionState();
        // GL_FILL is the default, so setting GL_LINE first exposes a symbol that resets the mode
        // instead of restoring it. Kind 0 is in the list because it is a filled shape.
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        PlotSymbol symbol;
        symbol.SetKind(kind);
        symbol.SetSize(30);
        symbol.DrawGL(kPixel, kPixel, 0.0, 0.0);
        // The query can return two values, one for front and one for back faces, so the array
        // needs room for both.
        GLint mode[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, mode);
        EXPECT_EQ(mode[0], GL_LINE) << "kind " << kind;
    }
    EXPECT_TRUE(IsInk(Draw(8, 30, kPixel).pixel(kFramebufferSide / 2, kFramebufferSide / 2)));
    // Six pixels up and right of the centre (column 100, row 99).
    EXPECT_TRUE(InkNear(Draw(9, 30, kPixel), 106, 93)) << "the star's cross";
    // The 3 x 3 probe covers columns 105 to 107 and rows 92 to 94, clear of the plus's upright and
    // level strokes near column 100 and row 99.
    EXPECT_FALSE(InkNear(Draw(8, 30, kPixel), 106, 93)) << "the plus has none";
}

// Counts the ink pixels, which shows gaps and wrong stroke widths that the bounding box alone
// would miss.
int InkCount(const QImage& image)
{
    int count = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            count += IsInk(image.pixel(column, row)) ? 1 : 0;
    return count;
}

TEST_F(SymbolDrawing, StrokesAreTheLineWidthAndReachHalfItPastTheirEnds)
{
    // A plus and a square outline of size 30 about a pixel's middle: each
    // stroke w pixels wide, its ends and the square's corners w/2 beyond
    // the shape, so the ink spans 30 + w pixels each way.
    struct Case {
        int kind;
        int width;
        int ink;
    };
    // Two bars of (30 + w) by w pixels, less the w by w square where they cross and would be
    // counted twice. For w = 2 that is 2 * 32 * 2 - 4 = 124.
    const auto plusInk = [](int w) { return 2 * (30 + w) * w - w * w; };
    // The outer square less the hole, as the stroke lies half outside and half inside the shape's
    // edge. For w = 3 that is 33 * 33 - 27 * 27 = 360.
    const auto squareInk = [](int w) { return (30 + w) * (30 + w) - (30 - w) * (30 - w); };
    for (const Case& c : {Case{8, 1, plusInk(1)}, Case{8, 2, plusInk(2)}, Case{8, 3, plusInk(3)},
                          Case{5, 1, squareInk(1)}, Case{5, 2, squareInk(2)}, Case{5, 3, squareInk(3)}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", width " << c.width);
        const QImage image = Draw(c.kind, 30, kPixel, float(c.width));
        const QRect box = InkBox(image);
        EXPECT_EQ(box.width(), 30 + c.width);
        EXPECT_EQ(box.height(), 30 + c.width);
        EXPECT_EQ(InkCount(image), c.ink);
    }
}

TEST_F(SymbolDrawing, KindsOutsideZeroToNineDrawNothing)
{
    // The values next to both ends of the valid range, and one far beyond it.
    for (int kind : {-1, 10, 99}) {
        EXPECT_TRUE(InkBox(Draw(kind, 30, kPixel)).isEmpty()) << "kind " << kind;
    }
}

}  // namespace
