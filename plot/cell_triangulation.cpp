/*
 * Cuts polygonal mesh cells into triangles that use only the cell's own node indices. A cell whose
 * corners turn both ways goes to the GLU tessellator, and the others become a fan around their
 * first corner. The tessellator reports through callbacks, which collect node indices and failure
 * in a Tessellation passed along as polygon data. Only x and y count; the third coordinate of a
 * node is ignored.
 */
#include "plot/cell_triangulation.h"

#include <GL/glu.h>

#include <array>
#include <cstddef>
#include <memory>

namespace {

// The cross product of the edges a to b and b to c: positive for a left turn, negative for a right
// one, zero when straight. (0,0), (1,0), (1,1) gives 1.
double Turn(const std::vector<double>& nodes, unsigned a, unsigned b, unsigned c)
{
    const double* pa = nodes.data() + 3 * std::size_t{a};
    const double* pb = nodes.data() + 3 * std::size_t{b};
    const double* pc = nodes.data() + 3 * std::size_t{c};
    return (pb[0] - pa[0]) * (pc[1] - pb[1]) - (pb[1] - pa[1]) * (pc[0] - pb[0]);
}

void AppendFan(const std::vector<unsigned>& corners, std::vector<unsigned>& triangles)
{
    // Corners 4, 5, 6, 7 give (4, 5, 6) and (4, 6, 7). Writing k + 1 < size() keeps an empty list
    // from wrapping around below zero.
    for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
        triangles.insert(triangles.end(), {corners[0], corners[k], corners[k + 1]});
    }
}

// What the tessellator's callbacks collect for one cell.
struct Tessellation {
    std::vector<unsigned> nodes;   // the triangles' corners in output order
    bool failed = false;
};

void GLAPIENTRY OnVertex(void* vertex, void* data)
{
    // The vertex pointer is the address of the corner's index that Tessellate handed to
    // gluTessVertex.
    static_cast<Tessellation*>(data)->nodes.push_back(*static_cast<const unsigned*>(vertex));
}

void GLAPIENTRY OnBegin(GLenum, void*) {}

// Having an edge-flag callback makes the tessellator give plain triangles.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnError(GLenum, void* data)
{
    static_cast<Tessellation*>(data)->failed = true;
}

// A cell whose edges cross itself is no valid mesh cell; the crossing point
// is drawn at the corner that weighs most in it, so that every triangle
// still uses the cell's own nodes.
void GLAPIENTRY OnCombine(GLdouble*, void* vertices[4], GLfloat weights[4], void** out, void*)
{
    int heaviest = 0;
    for (int k = 1; k < 4; ++k) {
        // GLU leaves unused places null when fewer than four vertices meet.
        if (vertices[k] != nullptr && weights[k] > weights[heaviest]) {
            heaviest = k;
        }
    }
    *out = vertices[heaviest];
}

struct TessellatorDeleter {
    void operator()(GLUtesselator* tessellator) const { gluDeleteTess(tessellator); }
};

std::unique_ptr<GLUtesselator, TessellatorDeleter> MakeTessellator()
{
    std::unique_ptr<GLUtesselator, TessellatorDeleter> tessellator(gluNewTess());
    if (tessellator) {
        GLUtesselator* t = tessellator.get();
        gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
        gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
        gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
        gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
        gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
        // With the odd rule the inside is the same whether the corners run clockwise or not.
        gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        // A fixed normal spares GLU from working one out and keeps the projection on the x-y
        // plane.
        gluTessNormal(t, 0.0, 0.0, 1.0);
    }
    return tessellator;
}

// The tessellator's triangles of the cell; empty when it could not cut it.
std::vector<unsigned> Tessellate(const std::vector<double>& nodes, const std::vector<unsigned>& corners)
{
    // Each thread makes its own tessellator at its first use here and keeps it for later cells, so
    // no two threads share one.
    static thread_local std::unique_ptr<GLUtesselator, TessellatorDeleter> tessellator = MakeTessellator();
    if (!tessellator) {
        return {};
    }
    // Sized in full beforehand, because the pointers given to GLU must stay valid until
    // gluTessEndPolygon.
    std::vector<std::array<GLdouble, 3>> points(corners.size());
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const double* at = nodes.data() + 3 * std::size_t{corners[k]};
        points[k] = {at[0], at[1], 0.0};
    }
    Tessellation result;
    gluTessBeginPolygon(tessellator.get(), &result);
    gluTessBeginContour(tessellator.get());
    for (std::size_t k = 0; k < corners.size(); ++k) {
        gluTessVertex(tessellator.get(), points[k].data(), const_cast<unsigned*>(&corners[k]));
    }
    gluTessEndContour(tessellator.get());
    gluTessEndPolygon(tessellator.get());
    // An error may come after some triangles were collected, so a partial result is thrown away as
    // a whole.
    if (result.failed || result.nodes.size() % 3 != 0) {
        return {};
    }
    return result.nodes;
}

}  // namespace

bool IsConvexCell(const std::vector<double>& nodes, const std::vector<unsigned>& corners)
{
    const std::size_t n = corners.size();
    bool left = false, right = false;
    // A triangle cannot turn both ways, so the loop runs only from four corners on.
    for (std::size_t k = 0; k < n && n > 3; ++k) {
        const double turn = Turn(nodes, corners[k], corners[(k + 1) % n], corners[(k + 2) % n]);
        left = left || turn > 0.0;
        right = right || turn < 0.0;
    }
    // Straight corners set neither flag. The cell (0,0), (4,0), (1,1), (0,4) turns by 4 and then
    // by -8, so it is not convex.
    return !(left && right);
}

int TriangulateCell(const std::vector<double>& nodes, const std::vector<unsigned>& corners,
                    std::vector<unsigned>& triangles)
{
    const std::size_t before = triangles.size();
    std::vector<unsigned> cut;
    if (!IsConvexCell(nodes, corners)) {
        cut = Tessellate(nodes, corners);
    }
    // Empty means either that the cell needed no tessellator or that the tessellator gave nothing;
    // both take the fan.
    if (cut.empty()) {
        AppendFan(corners, triangles);
    } else {
        triangles.insert(triangles.end(), cut.begin(), cut.end());
    }
    // The list may already hold other cells' triangles, so only those added here are counted.
    return static_cast<int>((triangles.size() - before) / 3);
}
