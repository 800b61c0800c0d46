/*
 * Shades the area between two plotted curves. The first curve's vertices followed by the second's
 * in reverse form one closed outline, which may be concave or cross itself, so a GLU tessellator
 * splits it into primitives that its callbacks send straight to OpenGL. Draw sets up blending
 * once, fills each region whose two plots are found, and then resets the state. It needs a current
 * OpenGL context.
 */
#include "plot/shade_region_overlay.h"

#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/stream_helpers.h"

#include <QDataStream>
#include <QPoint>

#include <array>
#include <deque>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Vertices the tessellator makes where the outline crosses itself; they
// live until the polygon is finished.
using CombinedVertices = std::deque<std::array<GLdouble, 3>>;

extern "C" {

static void GLAPIENTRY ShadeTessBegin(GLenum type)
{
    glBegin(type);
}

static void GLAPIENTRY ShadeTessEnd()
{
    glEnd();
}

static void GLAPIENTRY ShadeTessVertex(void* vertex)
{
    // The pointer is the one given as vertex data to gluTessVertex, or the one returned by the
    // combine callback; both lead to three doubles.
    glVertex3dv(static_cast<const GLdouble*>(vertex));
}

static void GLAPIENTRY ShadeTessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* polygonData)
{
    auto* combined = static_cast<CombinedVertices*>(polygonData);
    // A deque leaves existing elements in place when it grows. The tessellator holds these
    // addresses until the polygon ends, and a growing vector would move the vertices away from
    // under it.
    combined->push_back({coords[0], coords[1], coords[2]});
    *out = combined->back().data();
}

}  // extern "C"

}  // namespace

void ShadeRegion::SetColor(float r, float g, float b, float a)
{
    red = r;
    green = g;
    blue = b;
    alpha = a;
}

void ShadeRegion::Write(QDataStream& stream) const
{
    // The two ids travel as one QPoint, followed by red, green, blue and alpha; a reader has to
    // take them in this order.
    stream << QPoint(firstPlotId, secondPlotId);
    for (float channel : {red, green, blue, alpha}) {
        WriteFloat32(stream, channel);
    }
}

ShadeRegionOverlay::ShadeRegionOverlay() : tessellator_(gluNewTess())
{
    gluTessCallback(tessellator_, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&ShadeTessBegin));
    gluTessCallback(tessellator_, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&ShadeTessEnd));
    gluTessCallback(tessellator_, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&ShadeTessVertex));
    // Only this callback uses the _DATA form, because it alone needs the polygon data: the store
    // for new vertices that FillRegion passes to gluTessBeginPolygon.
    gluTessCallback(tessellator_, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&ShadeTessCombine));
}

ShadeRegionOverlay::~ShadeRegionOverlay()
{
    regions_.clear();
    gluDeleteTess(tessellator_);
}

bool ShadeRegionOverlay::AddRegion(const ShadeRegion& region)
{
    for (const ShadeRegion& other : regions_) {
        // The pair is ordered and the colour is not compared: plots 1, 2 and plots 2, 1 are two
        // regions, while 1, 2 in another colour is refused.
        if (other.firstPlotId == region.firstPlotId && other.secondPlotId == region.secondPlotId) {
            return false;
        }
    }
    regions_.append(region);
    return true;
}

void ShadeRegionOverlay::Draw(VGLGraphWidget& graph) const
{
    if (regions_.isEmpty()) {
        return;
    }
    GLint shadeModel = GL_SMOOTH;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    GLfloat color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glGetFloatv(GL_CURRENT_COLOR, color);
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The scene stays opaque: blending the alpha channel as well would
    // leave the image translucent where it is shaded.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // Where the curves cross, the outline becomes a figure of eight whose halves wind in opposite
    // directions, +1 and -1. Both numbers are odd, so both halves are filled.
    gluTessProperty(tessellator_, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    for (const ShadeRegion& region : regions_) {
        const auto* first = qobject_cast<const VPlotData*>(graph.FindPlot(region.firstPlotId));
        const auto* second = qobject_cast<const VPlotData*>(graph.FindPlot(region.secondPlotId));
        // A region whose plot is not found, or is not a VPlotData, is skipped for this drawing but
        // stays in the list.
        if (first != nullptr && second != nullptr && first->GetLayer() != nullptr) {
            FillRegion(graph, region, *first, *second);
        }
    }
    // The shade model and colour return to their saved values, whereas blending is left off and
    // the colour mask fully open whatever they were before.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glShadeModel(GLenum(shadeModel));
    glColor4fv(color);
}

void ShadeRegionOverlay::FillRegion(VGLGraphWidget& graph, const ShadeRegion& region, const VPlotData& first,
                                    const VPlotData& second) const
{
    const std::vector<double>& forward = first.GetKeptVertices();
    const std::vector<double>& back = second.GetKeptVertices();
    // The vertices are stored flat as x, y pairs, so 8 doubles are 4 points.
    const std::size_t count1 = forward.size() / 2;
    const std::size_t count2 = back.size() / 2;
    if (count1 + count2 < 3) {
        return;
    }
    std::vector<std::array<GLdouble, 3>> outline;
    outline.reserve(count1 + count2);
    for (std::size_t i = 0; i < count1; ++i) {
        outline.push_back({forward[2 * i], forward[2 * i + 1], 0.0});
    }
    // Going backwards joins the curves end to end: A0 A1 A2 and B0 B1 give A0 A1 A2 B1 B0, and the
    // contour closes itself to A0. The test before the decrement suits the unsigned index and also
    // handles an empty curve.
    for (std::size_t i = count2; i-- > 0;) {
        outline.push_back({back[2 * i], back[2 * i + 1], 0.0});
    }
    // The kept vertices are in the first plot's layer square.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    graph.SetLayerProjection(first.GetLayer());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    first.EnableClipPlanes();
    glColor4f(region.red, region.green, region.blue, region.alpha);
    CombinedVertices combined;
    gluTessBeginPolygon(tessellator_, &combined);
    gluTessBeginContour(tessellator_);
    for (std::array<GLdouble, 3>& vertex : outline) {
        // The same array serves as position and as vertex data, so the outline must not be resized
        // before gluTessEndPolygon.
        gluTessVertex(tessellator_, vertex.data(), vertex.data());
    }
    gluTessEndContour(tessellator_);
    gluTessEndPolygon(tessellator_);
    first.DisableClipPlanes();
}
