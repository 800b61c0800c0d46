#include "plot/graph_gl_state.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>

namespace {

constexpr int kClipPlaneCount = 4;

}  // namespace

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
        functions->glBindBuffer(GL_ARRAY_BUFFER, 0);
        functions->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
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
