/*
 * Turns plot symbols into plain triangles, so that many of them can be drawn with one OpenGL call.
 * AppendSymbols and AppendSymbol add the corners of a shape to a batch on the CPU, with strokes
 * built as rectangles instead of GL lines, and DrawSymbolBatch sends the batch to the current
 * context. Positions are in the caller's units, with sx and sy giving the size of a pixel in them,
 * while sizes and line widths are in pixels. DrawnSymbolPixels sends a single symbol down the same
 * path into an offscreen image and reads back which pixels it covers.
 */
#include "plot/symbol_geometry.h"

#include "plot/gl_projection.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Tied to the step of pi / 30 in UnitCircle: 60 steps of 6 degrees close the circle, so the two
// must change together.
constexpr int kCircleVertices = 60;
// Height of an equilateral triangle with side 1, half the square root of 3.
constexpr double kTriangleHeightFactor = 0.866025;
// Half the diagonal of a square with side 1, nearly, so a diamond has sides about as long as those
// of the square symbol of the same size.
constexpr double kDiamondFactor = 0.7071135624381276;
constexpr double kStarCrossFactor = 0.7071;

// One counter per thread, so counting needs no lock and a thread sees just its own work.
thread_local std::uint64_t verticesMade = 0;

struct Point {
    double x;
    double y;
};

// Narrowed to float here, after the geometry was worked out in double.
void Add(std::vector<float>& vertices, Point p)
{
    vertices.push_back(float(p.x));
    vertices.push_back(float(p.y));
}

void AddTriangle(SymbolBatch& batch, Point a, Point b, Point c)
{
    Add(batch.triangles, a);
    Add(batch.triangles, b);
    Add(batch.triangles, c);
}

// How the strokes of a symbol are drawn: half the line's width, and a
// pixel in normalised units.
struct Pen {
    // In pixels, unlike sx and sy, which convert pixels to the caller's units along each axis and
    // must not be zero.
    double halfWidth;
    double sx;
    double sy;
};

// A stroke from a to b: a rectangle of the pen's width about the segment,
// reaching half the width past its ends; a square about a point.
void AddStroke(SymbolBatch& batch, const Pen& pen, Point a, Point b)
{
    // Direction and length are worked out in pixels, because a pixel may have different sizes
    // along x and y; a right angle taken in the caller's units would then look skewed on screen.
    const double dx = (b.x - a.x) / pen.sx;
    const double dy = (b.y - a.y) / pen.sy;
    const double length = std::hypot(dx, dy);
    // A stroke of no length has no direction, so the x axis is used; this avoids a division by
    // zero and gives the square.
    const double ux = length > 0.0 ? dx / length : 1.0;
    const double uy = length > 0.0 ? dy / length : 0.0;
    // With a half width of 1 and pixels of 0.01, a stroke from (0, 0) to (0.1, 0) has along (0.01,
    // 0) and across (0, 0.01). The rectangle runs from -0.01 to 0.11 in x and from -0.01 to 0.01
    // in y, 12 by 2 pixels.
    const Point along{ux * pen.halfWidth * pen.sx, uy * pen.halfWidth * pen.sy};
    const Point across{-uy * pen.halfWidth * pen.sx, ux * pen.halfWidth * pen.sy};
    const Point first{a.x - along.x + across.x, a.y - along.y + across.y};
    const Point second{a.x - along.x - across.x, a.y - along.y - across.y};
    const Point third{b.x + along.x - across.x, b.y + along.y - across.y};
    const Point fourth{b.x + along.x + across.x, b.y + along.y + across.y};
    AddTriangle(batch, first, second, third);
    AddTriangle(batch, first, third, fourth);
}

// A convex outline: filled as a fan of triangles around its first corner,
// or stroked along its closed chain of sides.
template <std::size_t N>
void AddPolygon(SymbolBatch& batch, const Pen* outline, const std::array<Point, N>& corners)
{
    // A null outline means filled. The fan skips the first and last corner and gives N - 2
    // triangles, 58 for the circle; an outline gives N strokes, the modulo joining the last corner
    // to the first.
    for (std::size_t i = 0; i < N; ++i) {
        if (outline != nullptr) {
            AddStroke(batch, *outline, corners[i], corners[(i + 1) % N]);
        } else if (i >= 1 && i + 1 < N) {
            AddTriangle(batch, corners[0], corners[i], corners[i + 1]);
        }
    }
}

const std::array<Point, kCircleVertices>& UnitCircle()
{
    // Computed at the first call and shared afterwards; C++ makes this initialisation happen once
    // even with several threads.
    static const std::array<Point, kCircleVertices> circle = [] {
        std::array<Point, kCircleVertices> points{};
        for (int k = 0; k < kCircleVertices; ++k) {
            const double angle = k * std::numbers::pi / 30.0;
            points[std::size_t(k)] = Point{std::cos(angle), std::sin(angle)};
        }
        return points;
    }();
    return circle;
}

// Separate radii keep the circle round on screen when sx and sy differ.
void AddCircle(SymbolBatch& batch, const Pen* outline, double rx, double ry, double x, double y)
{
    std::array<Point, kCircleVertices> corners{};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        corners[k] = Point{x + UnitCircle()[k].x * rx, y + UnitCircle()[k].y * ry};
    }
    AddPolygon(batch, outline, corners);
}

void AddPlus(SymbolBatch& batch, const Pen& pen, double hx, double hy, double x, double y)
{
    AddStroke(batch, pen, {x, y + hy}, {x, y - hy});
    AddStroke(batch, pen, {x - hx, y}, {x + hx, y});
}

// Kinds 0 to 3 are filled and 4 to 7 are the same four shapes in outline, which is why the cases
// come in pairs; 8 and 9 consist of strokes. An unknown kind adds nothing. The number of vertices
// depends on the kind alone, which ReserveLike relies on.
void AppendShape(SymbolBatch& batch, const SymbolShape& shape, double sx, double sy, double x, double y)
{
    const double s = shape.size;
    const Pen pen{shape.lineWidth / 2.0, sx, sy};
    const Pen* outline = shape.kind >= 0 && shape.kind <= 3 ? nullptr : &pen;
    switch (shape.kind) {
    case 0:
    case 4:
        AddCircle(batch, outline, s / 2 * sx, s / 2 * sy, x, y);
        break;
    case 1:
    case 5: {
        const double hx = s * sx / 2;
        const double hy = s * sy / 2;
        AddPolygon(batch, outline, std::array<Point, 4>{{{x - hx, y + hy}, {x - hx, y - hy}, {x + hx, y - hy},
                                                          {x + hx, y + hy}}});
        break;
    }
    case 2:
    case 6: {
        const double w = s * sx;
        const double h = s * sy * kTriangleHeightFactor;
        // The centre of gravity sits on the data point: two thirds of the height above it and one
        // third below. For size 12 the height is about 10.4 pixels, so the tip is about 6.9 above
        // and the base about 3.5 below.
        AddPolygon(batch, outline,
                   std::array<Point, 3>{{{x, y + 2 * h / 3}, {x - w / 2, y - h / 3}, {x + w / 2, y - h / 3}}});
        break;
    }
    case 3:
    case 7: {
        const double dx = s * sx * kDiamondFactor;
        const double dy = s * sy * kDiamondFactor;
        AddPolygon(batch, outline, std::array<Point, 4>{{{x, y + dy}, {x - dx, y}, {x, y - dy}, {x + dx, y}}});
        break;
    }
    case 8:
        AddPlus(batch, pen, s * sx / 2, s * sy / 2, x, y);
        break;
    case 9: {
        AddPlus(batch, pen, s * sx / 2, s * sy / 2, x, y);
        // Shortens the diagonals' reach along each axis so that they come out about as long as the
        // upright strokes, s pixels.
        const double g = s * sx / 2 * kStarCrossFactor;
        const double h = s * sy / 2 * kStarCrossFactor;
        AddStroke(batch, pen, {x - g, y + h}, {x + g, y - h});
        AddStroke(batch, pen, {x + g, y + h}, {x - g, y - h});
        break;
    }
    default:
        break;
    }
}

}  // namespace

// Takes the floats added since trianglesBefore as the cost of one symbol and makes room for count
// more. A plus is 2 strokes of 6 vertices, 24 floats; with 9 still to come, the first of 10 leads
// to a reservation of 240.
void SymbolBatch::ReserveLike(std::size_t count, std::size_t trianglesBefore)
{
    triangles.reserve(triangles.size() + count * (triangles.size() - trianglesBefore));
}

void AppendSymbols(SymbolBatch& batch, const SymbolShape& shape, double sx, double sy,
                   const std::vector<int>& indices, const double* vertices)
{
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::size_t trianglesBefore = batch.triangles.size();
        // Points are stored as x, y pairs, so index 3 reads elements 6 and 7. Indices must be
        // non-negative and within the array, as nothing checks them.
        const std::size_t at = std::size_t(2 * indices[i]);
        AppendSymbol(batch, shape, sx, sy, vertices[at], vertices[at + 1]);
        if (i == 0) {
            batch.ReserveLike(indices.size() - 1, trianglesBefore);
        }
    }
}

void AppendSymbol(SymbolBatch& batch, const SymbolShape& shape, double sx, double sy, double x, double y)
{
    const std::size_t before = batch.triangles.size();
    AppendShape(batch, shape, sx, sy, x, y);
    // Two floats make one vertex. AppendSymbols comes through here too, so its symbols are counted
    // as well.
    verticesMade += (batch.triangles.size() - before) / 2;
}

float CurrentLineWidth()
{
    // Keeps OpenGL's default width of 1 if the query writes nothing.
    GLfloat lineWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    return lineWidth;
}

std::uint64_t SymbolVerticesMadeOnThisThread()
{
    return verticesMade;
}

// Needs a current context and draws in its current colour and matrices. The vertices are read from
// the batch's own memory during the call, so no buffer may be bound to GL_ARRAY_BUFFER, which
// would turn the pointer into an offset.
void DrawSymbolBatch(const SymbolBatch& batch)
{
    if (batch.IsEmpty()) {
        return;
    }
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    GLboolean arrayWasOn = glIsEnabled(GL_VERTEX_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    // In line or point mode the triangles would show as wire frames or dots; the front and back
    // modes are saved separately because they can differ.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glVertexPointer(2, GL_FLOAT, 0, batch.triangles.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch.triangles.size() / 2));
    glPolygonMode(GL_FRONT, GLenum(polygonMode[0]));
    glPolygonMode(GL_BACK, GLenum(polygonMode[1]));
    if (!arrayWasOn) {
        glDisableClientState(GL_VERTEX_ARRAY);
    }
}

namespace {

// The state a symbol drawn alone into an image of its own is drawn in: the
// context's matrices and viewport, without its clips, tests and blending,
// in white on clear; the state is given back as it was.
class AloneDrawingState {
public:
    AloneDrawingState()
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        for (GLenum capability : {GLenum(GL_CLIP_PLANE0), GLenum(GL_CLIP_PLANE1), GLenum(GL_CLIP_PLANE2),
                                  GLenum(GL_CLIP_PLANE3), GLenum(GL_CLIP_PLANE4), GLenum(GL_CLIP_PLANE5),
                                  GLenum(GL_BLEND), GLenum(GL_DEPTH_TEST), GLenum(GL_ALPHA_TEST),
                                  GLenum(GL_STENCIL_TEST), GLenum(GL_SCISSOR_TEST), GLenum(GL_LINE_STIPPLE),
                                  GLenum(GL_POLYGON_STIPPLE), GLenum(GL_TEXTURE_2D), GLenum(GL_LIGHTING),
                                  GLenum(GL_FOG), GLenum(GL_COLOR_LOGIC_OP), GLenum(GL_CULL_FACE)}) {
            // The scissor test has to be off before the clear below, which it would otherwise
            // limit to a part of the image.
            glDisable(capability);
        }
        // A clear obeys the colour mask, so the mask is opened first; otherwise old contents could
        // remain in masked channels.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
    ~AloneDrawingState()
    {
        glPopClientAttrib();
        glPopAttrib();
    }
    AloneDrawingState(const AloneDrawingState&) = delete;
    AloneDrawingState& operator=(const AloneDrawingState&) = delete;
};

}  // namespace

// Returns an empty result without a current context, when a projection fails, or when the symbol's
// surroundings do not fit between the window origin and the viewport's far edges.
SymbolPixels DrawnSymbolPixels(const SymbolShape& shape, double sx, double sy, double x, double y)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    double middle[3] = {};
    double corner[3] = {};
    if (context == nullptr || !ProjectToWindow(&middle[0], &middle[1], &middle[2], x, y, 0.0) ||
        !ProjectToWindow(&corner[0], &corner[1], &corner[2], x + sx, y + sy, 0.0)) {
        return {};
    }
    const GLMatrices matrices = GetGLMatrices();
    // Room for the shape's reach, its strokes' width and a pixel about.
    const double scale = std::max(std::abs(corner[0] - middle[0]), std::abs(corner[1] - middle[1]));
    // For size 10, line width 1 and a scale of 1 the reach is 13 and the side 27; the odd side
    // leaves a middle pixel.
    const int reach = int(std::ceil((shape.size + shape.lineWidth) * scale)) + 2;
    const int side = 2 * reach + 1;
    const int left = int(std::floor(middle[0])) - reach;
    const int bottom = int(std::floor(middle[1])) - reach;
    // The image reaches from the window origin to the viewport's far edge, so the viewport offset
    // stays valid in it and window coordinates need no shifting.
    const int width = matrices.viewport[0] + matrices.viewport[2];
    const int height = matrices.viewport[1] + matrices.viewport[3];
    if (!(std::isfinite(scale) && left >= 0 && bottom >= 0 && left + side <= width && bottom + side <= height)) {
        return {};
    }
    GLint previous = 0;
    // Remembered before the image is bound, because drawing must afterwards go on into whatever
    // the caller had bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // Drawn where the context would draw it, through the same matrices, so
    // that its pixels are those of every symbol the context draws.
    QOpenGLFramebufferObject target(width, height);
    std::vector<unsigned char> rgba(std::size_t(4 * side * side), 0);
    // If the binding fails, the buffer keeps its zeros and no pixel counts as covered.
    if (target.bind()) {
        // The clear in this constructor acts on the bound framebuffer, so it must come after the
        // bind, or the caller's picture would be erased.
        const AloneDrawingState alone;
        SymbolBatch batch;
        AppendSymbol(batch, shape, sx, sy, x, y);
        DrawSymbolBatch(batch);
        glReadPixels(left, bottom, side, side, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    context->functions()->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    // The symbol's centre falls in pixel (reach, reach), as left and bottom were set that far
    // before it. Rows run from the bottom up, the order of glReadPixels.
    SymbolPixels pixels{side, side, reach, reach, std::vector<unsigned char>(std::size_t(side * side), 0)};
    for (std::size_t pixel = 0; pixel < pixels.covered.size(); ++pixel) {
        // Alpha decides: the clear left 0 and the white drawing writes full alpha.
        pixels.covered[pixel] = rgba[4 * pixel + 3] != 0 ? 1 : 0;
    }
    return pixels;
}
