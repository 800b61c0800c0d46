#pragma once

// The primitives (triangles, lines, points) one paint of a graph hands to
// GL, counted by its context: what a paint draws on the window's thread.

#include "plot/graph_widget.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#ifndef GL_PRIMITIVES_GENERATED
#define GL_PRIMITIVES_GENERATED 0x8C87
#endif

namespace didevod::test {

// The primitives of one paint of the graph, whose picture goes to `image`
// when one is given.
inline GLuint PrimitivesOfAPaint(VGLGraphWidget& graph, QImage* image = nullptr)
{
    graph.makeCurrent();
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    GLuint query = 0;
    gl->glGenQueries(1, &query);
    gl->glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    graph.update();
    const QImage grabbed = graph.grabFramebuffer();
    if (image != nullptr) {
        *image = grabbed;
    }
    graph.makeCurrent();
    gl->glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    gl->glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    gl->glDeleteQueries(1, &query);
    graph.doneCurrent();
    return primitives;
}

}  // namespace didevod::test
