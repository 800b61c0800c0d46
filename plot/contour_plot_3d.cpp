/*
 * Draws the regions of a contour plot as lifted surfaces, and draws them again with names when a
 * cell is to be picked. Both passes take their strips from surfaces_, handing it a callable from
 * LiftFor that leads back to NormalizeCoordinates3D, so picking works on the same vertices as
 * drawing. Both count regions by their place in DrawnRegions, and Draw compares the selected
 * item's A with that place.
 */
#include "plot/contour_plot_3d.h"

#include "plot/axis.h"
#include "plot/contour_cell_names.h"
#include "plot/contour_surface_cache.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/region_data.h"
#include "plot/selected_item.h"

#include <GL/gl.h>

namespace {

// The cube's clip planes stand this far out, so that its faces are drawn.
constexpr double kCubeClip = 0.500001;
// Entries of the graph widgets' default colours for cell outlines: dark
// gray on grids, dark yellow on the other kinds.
constexpr int kGridOutlineEntry = 14;
constexpr int kOtherOutlineEntry = 13;

void EnableCubeClipPlanes()
{
    // A plane keeps the points where a*x + b*y + c*z + d is not negative: the first keeps x up to
    // 0.500001, the second x down to -0.500001. A face at x = 0.5 leaves 0.000001 and stays.
    // OpenGL places the planes by the modelview matrix current at the call, so the view has to be
    // set before.
    const double planes[6][4] = {{-1, 0, 0, kCubeClip}, {1, 0, 0, kCubeClip},  {0, -1, 0, kCubeClip},
                                 {0, 1, 0, kCubeClip},  {0, 0, -1, kCubeClip}, {0, 0, 1, kCubeClip}};
    for (int i = 0; i < 6; ++i) {
        glClipPlane(GLenum(GL_CLIP_PLANE0 + i), planes[i]);
        glEnable(GLenum(GL_CLIP_PLANE0 + i));
    }
}

void DisableCubeClipPlanes()
{
    for (int i = 0; i < 6; ++i) {
        glDisable(GLenum(GL_CLIP_PLANE0 + i));
    }
}

// The corners of a cell of the strip where its surface lifts them, x, y, z
// each.
std::vector<float> LiftedCorners(const RegionData& region, int strip, int cell, const ContourStripGeometry& lifted)
{
    std::vector<float> corners;
    for (unsigned node : CellCorners(region, strip, cell)) {
        // A node's x, y, z start at three times its index: node 4 at float 12. The order of
        // CellCorners is kept, as DrawSelectedCell joins the corners in the order given.
        const auto at = lifted.vertices.begin() + 3 * static_cast<std::ptrdiff_t>(node);
        corners.insert(corners.end(), at, at + 3);
    }
    return corners;
}

}  // namespace

VContourPlot3D::VContourPlot3D(ContourDataSet* set, const QString& colorMapName, VGLGraphWidget* widget, bool split)
    : VContourPlot(set, colorMapName, widget, split), surfaces_(std::make_unique<ContourSurfaceCache>())
{
}

VContourPlot3D::~VContourPlot3D() = default;

std::vector<double> VContourPlot3D::NormalizeCoordinates3D(VGLGraphWidget* widget, const double* coords, int count,
                                                           const double* heights) const
{
    ++normalizationCount_;
    std::vector<double> normalized = NormalizeCoordinates(widget, coords, count);
    const VGraphLayer* layer = GetLayer();
    const VAxis* zAxis = layer != nullptr ? layer->GetAxis(2) : nullptr;
    if (zAxis == nullptr || heights == nullptr) {
        return normalized;
    }
    // NormalizeCoordinates has left each z at 0. Here count is of numbers, not points: with 12, k
    // runs from 0 to 3 and heights[3] goes to entry 11.
    for (int k = 0; 3 * k + 2 < count; ++k) {
        normalized[static_cast<std::size_t>(3 * k + 2)] = VGraphLayer::AxisDataToNormalized(zAxis, heights[k]);
    }
    return normalized;
}

ContourSurfaceCache::Lift VContourPlot3D::LiftFor(VGLGraphWidget* widget) const
{
    return [this, widget](const std::vector<double>& nodes, const DoubleArray& heights) {
        // Three coordinates need one height: 4 nodes give 12 numbers, and 3 heights reach only 9.
        // The strip then gets an empty result, as NormalizeCoordinates3D would read past the
        // heights.
        if (3 * std::size_t(heights.size()) < nodes.size()) {
            return std::vector<double>();
        }
        return NormalizeCoordinates3D(widget, nodes.data(), int(nodes.size()), heights.Values().data());
    };
}

bool VContourPlot3D::IsSurfaceRegion(const RegionData& region) const
{
    const int kind = region.GetModelKind();
    // The comparison relies on the kinds from Grid to Mesh being consecutive in the enum.
    return kind >= RegionData::Grid && kind <= RegionData::Mesh && IsRegionDrawable(region);
}

void VContourPlot3D::AssignColors(bool nodes, bool cells)
{
    VContourPlot::AssignColors(nodes, cells);
    if (surfaces_ != nullptr) {
        surfaces_->ColoursChanged();
    }
}

void VContourPlot3D::Draw(VGLGraphWidget* widget, DrawMode mode, bool markSelected, bool)
{
    if (mode == kDrawSelect) {
        DrawSelect(widget, true, -1);
        return;
    }
    const VGraphLayer* layer = GetLayer();
    if (!IsVisible() || layer == nullptr) {
        return;
    }
    const ContourSurfaceCache::Lift lift = LiftFor(widget);
    const bool marking = markSelected && widget != nullptr && widget->GetCursorMode() == 3 &&
                         widget->GetSelectedItem().GetKind() == 4;
    glEnableClientState(GL_VERTEX_ARRAY);
    glShadeModel(GetShadeModel());
    EnableCubeClipPlanes();
    const QList<RegionData*> regions = DrawnRegions();
    for (int i = 0; i < regions.size(); ++i) {
        const RegionData& region = *regions[i];
        if (!IsSurfaceRegion(region)) {
            continue;
        }
        ContourSurface& surface = surfaces_->Surface(region, *layer, lift);
        const QColor outline = VGLGraphWidget::GetDefaultColorList().value(
            region.GetModelKind() == RegionData::Grid ? kGridOutlineEntry : kOtherOutlineEntry);
        // The colours come before the strips, because DrawStripFaces leaves out a strip that has
        // none for the current shading.
        if (GetShadeModel() == kFlat) {
            ContourDrawCache::UpdateFlatColours(region, surface.drawn);
        } else {
            ContourDrawCache::UpdateNodeColours(region, surface.drawn);
        }
        for (int s = 0; s < region.GetStripCount(); ++s) {
            DrawStrip(surface.drawn.strips[static_cast<std::size_t>(s)], outline);
        }
        int strip = -1, cell = -1;
        // SelectedCellOf has to come before the look into cellDrawable: it fills strip and cell
        // and checks their ranges, while the -1 they start with would index far outside.
        if (marking && widget->GetSelectedItem().GetA() == i && SelectedCellOf(region, strip, cell) &&
            surface.cellDrawable[static_cast<std::size_t>(strip)][static_cast<std::size_t>(cell)] != 0) {
            DrawSelectedCell(LiftedCorners(region, strip, cell, surface.drawn.strips[static_cast<std::size_t>(strip)]));
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    DisableCubeClipPlanes();
}

void VContourPlot3D::DrawStrip(const ContourStripGeometry& strip, const QColor& outline)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The faces sit a little behind their outlines.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Positive values move filled polygons away from the viewer in depth. The outlines share the
    // faces' vertices and, being lines, are not moved, so they don't tie with the faces in a depth
    // test.
    glPolygonOffset(1.0f, 1.0f);
    DrawStripFaces(strip, GetShadeModel() == kSmooth);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (IsMeshShown()) {
        DrawStripEdges(strip, outline);
    }
}

void VContourPlot3D::DrawSelect(VGLGraphWidget* widget, bool all, int region)
{
    const VGraphLayer* layer = GetLayer();
    if (!IsVisible() || layer == nullptr) {
        return;
    }
    const ContourSurfaceCache::Lift lift = LiftFor(widget);
    EnableCubeClipPlanes();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const QList<RegionData*> regions = DrawnRegions();
    for (int i = 0; i < regions.size(); ++i) {
        const RegionData& data = *regions[i];
        if ((!all && i != region) || !IsSurfaceRegion(data)) {
            continue;
        }
        const ContourSurface& surface = surfaces_->Surface(data, *layer, lift);
        glPushName(GLuint(i));
        // The drawn strips hold the triangles of the cells that can be drawn.
        DrawNamedRegionCells(data, [&surface](int strip) -> const ContourStripGeometry& {
            return surface.drawn.strips[static_cast<std::size_t>(strip)];
        });
        glPopName();
    }
    DisableCubeClipPlanes();
}
