// What the graphs need of the OpenGL they get: in a QOpenGLWidget's
// framebuffer on Mesa's software renderer, select mode reports hits under a
// pick matrix, feedback mode returns tokens, line stipple leaves gaps and
// clip planes cut. The drawing tests run only when these pass.

#include "plot/graph_gl_state.h"
#include "tests/plot/plot_test_support.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QTest>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using didevod::test::PlotTestApplication;

constexpr int kSide = 64;

class GLFeatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        widget->setFormat(GraphSurfaceFormat());
        widget->resize(kSide, kSide);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        widget->makeCurrent();
        ASSERT_NE(widget->context(), nullptr) << "no OpenGL context";
        ASSERT_TRUE(widget->context()->isValid());
        ResetFixedFunctionState();
        viewport = {0, 0, kSide, kSide};
        glViewport(0, 0, kSide, kSide);
    }

    void TearDown() override { widget->doneCurrent(); }

    // Window pixels as GL units, y up.
    void PixelProjection()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSide, 0, kSide, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // The red channel of a row of the framebuffer, after drawing a black
    // horizontal line through it on white.
    std::vector<unsigned char> DrawnRow(int row)
    {
        glFinish();
        std::vector<unsigned char> rgba(std::size_t(4 * kSide));
        glReadPixels(0, row, kSide, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<unsigned char> red;
        for (int i = 0; i < kSide; ++i) {
            red.push_back(rgba[std::size_t(4 * i)]);
        }
        return red;
    }

    void ClearAndDrawLine(double y)
    {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        PixelProjection();
        glColor3d(0, 0, 0);
        glBegin(GL_LINES);
        glVertex2d(0, y);
        glVertex2d(kSide, y);
        glEnd();
    }

    QApplication& application = PlotTestApplication();
    std::unique_ptr<QOpenGLWidget> widget = std::make_unique<QOpenGLWidget>();
    std::array<GLint, 4> viewport{};
};

TEST_F(GLFeatures, SelectModeReportsAHitUnderThePickMatrixAndNoneBeside)
{
    std::array<GLuint, 64> buffer{};
    for (const auto& [x, hits] : std::vector<std::pair<double, int>>{{32.5, 1}, {50.5, 0}}) {
        glSelectBuffer(GLsizei(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPickMatrix(32, 32, 4, 4, viewport.data());
        glOrtho(0, kSide, 0, kSide, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glPushName(7);
        glBegin(GL_POINTS);
        glVertex2d(x, 32.5);
        glEnd();
        glPopName();
        EXPECT_EQ(glRenderMode(GL_RENDER), hits) << "point at x = " << x;
    }
    glSelectBuffer(GLsizei(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(7);
    glBegin(GL_POINTS);
    glVertex2d(32.5, 32.5);
    glEnd();
    glPopName();
    ASSERT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(buffer[0], 1u) << "one name";
    EXPECT_EQ(buffer[3], 7u) << "the name pushed";
}

TEST_F(GLFeatures, FeedbackModeReturnsTheTokensOfALine)
{
    std::array<GLfloat, 64> buffer{};
    glFeedbackBuffer(GLsizei(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    PixelProjection();
    glBegin(GL_LINES);
    glVertex2d(10, 20);
    glVertex2d(40, 20);
    glEnd();
    ASSERT_EQ(glRenderMode(GL_RENDER), 5) << "token and two 2-D vertices";
    EXPECT_TRUE(buffer[0] == GL_LINE_TOKEN || buffer[0] == GL_LINE_RESET_TOKEN);
    EXPECT_FLOAT_EQ(buffer[1], 10.0f);
    EXPECT_FLOAT_EQ(buffer[3], 40.0f);
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    EXPECT_EQ(mode, GL_RENDER);
}

TEST_F(GLFeatures, LineStippleOfADashLeavesEightPixelGaps)
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x00FF);
    ClearAndDrawLine(32.5);
    glDisable(GL_LINE_STIPPLE);
    const std::vector<unsigned char> row = DrawnRow(32);
    // Eight drawn, eight left out, from the line's start.
    for (int i = 0; i < kSide; ++i) {
        const bool drawn = (i / 8) % 2 == 0;
        EXPECT_EQ(row[std::size_t(i)] < 128, drawn) << "pixel " << i;
    }
}

TEST_F(GLFeatures, AClipPlaneCutsALine)
{
    const GLdouble keepLeftHalf[4] = {-1, 0, 0, 32};
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClipPlane(GL_CLIP_PLANE0, keepLeftHalf);
    glEnable(GL_CLIP_PLANE0);
    ClearAndDrawLine(10.5);
    glDisable(GL_CLIP_PLANE0);
    const std::vector<unsigned char> row = DrawnRow(10);
    EXPECT_LT(row[10], 128);
    EXPECT_LT(row[30], 128);
    EXPECT_EQ(row[34], 255);
    EXPECT_EQ(row[60], 255);
}

}  // namespace
