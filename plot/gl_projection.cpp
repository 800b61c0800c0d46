/*
 * Takes the current modelview and projection matrices and the viewport from GL and projects points
 * through them with gluProject.
 */
#include "plot/gl_projection.h"

#include <GL/gl.h>
#include <GL/glu.h>

GLMatrices GetGLMatrices()
{
    GLMatrices matrices{};
    glGetDoublev(GL_MODELVIEW_MATRIX, matrices.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, matrices.projection);
    glGetIntegerv(GL_VIEWPORT, matrices.viewport);
    return matrices;
}

bool ProjectToWindow(double* winX, double* winY, double* winZ, double x, double y, double z)
{
    const GLMatrices matrices = GetGLMatrices();
    // gluProject fails when the point's clip-space w is 0; a point merely outside the viewport
    // still succeeds.
    return gluProject(x, y, z, matrices.modelview, matrices.projection, matrices.viewport, winX, winY, winZ) ==
           GL_TRUE;
}
