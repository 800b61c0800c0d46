/*
 * Puts OpenGL into the fixed-function state graphs draw in, with helpers for clipping and marking
 * on top. ResetFixedFunctionState also switches the four clip planes off, so
 * EnableSquareClipPlanes has to follow it; the planes then cut all drawing until they are
 * disabled. Apart from GraphSurfaceFormat, the functions act on the current context.
 */
#include "plot/graph_gl_state.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>

namespace {

constexpr int kClipPlaneCount = 4;
// Keep x >= -0.5, x <= 0.5, y >= -0.5 and y <= 0.5.
constexpr GLdouble kSquareClipEquations[kClipPlaneCount][4] = {
    {-1, 0, 0, 0.5}, {1, 0, 0, 0.5}, {0, -1, 0, 0.5}, {0, 1, 0, 0.5}};

// The picked-point cross: arm length in pixels (halved per side), line
// width, and depth in front of the curves.
constexpr double kMarkSize = 15.0;
constexpr float kMarkWidth = 2.0f;
constexpr double kMarkDepth = -0.1;

}  // namespace

void EnableSquareClipPlanes()
{
    for (int plane = 0; plane < kClipPlaneCount; ++plane) {
        // A point stays where ax + by + cz + d is not negative: x = 0.6 gives -0.1 in the first
        // plane and is cut. The modelview matrix of this moment fixes the plane; later matrix
        // changes don't move it.
        glClipPlane(GLenum(GL_CLIP_PLANE0 + plane), kSquareClipEquations[plane]);
        glEnable(GLenum(GL_CLIP_PLANE0 + plane));
    }
}

void DisableSquareClipPlanes()
{
    for (int plane = 0; plane < kClipPlaneCount; ++plane) {
        glDisable(GLenum(GL_CLIP_PLANE0 + plane));
    }
}

QSurfaceFormat GraphSurfaceFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    return format;
}

void ResetFixedFunctionState()
{
    if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
        QOpenGLFunctions* functions = context->functions();
        functions->glUseProgram(0);
        // With a buffer bound, client array pointers would be read as offsets into it.
        functions->glBindBuffer(GL_ARRAY_BUFFER, 0);
        functions->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        // The texture calls below act on the active unit, so it is selected first.
        functions->glActiveTexture(GL_TEXTURE0);
    }
    glRenderMode(GL_RENDER);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_COLOR_LOGIC_OP);
    for (int plane = 0; plane < kClipPlaneCount; ++plane) {
        glDisable(GLenum(GL_CLIP_PLANE0 + plane));
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
    glPointSize(1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void DrawPickedPointCross(double x, double y, int width, int height)
{
    // At width 300 hx is 0.025: the arm spans 0.05 of the unit-wide square, 15 pixels if the
    // square fills the widget.
    const double hx = kMarkSize / (2.0 * width);
    const double hy = kMarkSize / (2.0 * height);
    GLfloat savedWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &savedWidth);
    glLineWidth(kMarkWidth);
    glBegin(GL_LINES);
    glVertex3d(x - hx, y, kMarkDepth);
    glVertex3d(x + hx, y, kMarkDepth);
    glVertex3d(x, y - hy, kMarkDepth);
    glVertex3d(x, y + hy, kMarkDepth);
    glEnd();
    glLineWidth(savedWidth);
}
