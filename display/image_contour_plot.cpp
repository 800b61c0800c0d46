/*
 * Places the nodes of a contour data set in a geometry view and draws its elements as OpenGL
 * polygons. DrawImage does everything in one call, at any known placement. SetupArrays,
 * DrawElements and ReleaseArrays split the same work at placement -1, and must run in that order
 * because they share the placed nodes and the enabled client arrays. DrawSelect draws the polygons
 * with names for picking. Each path gets its nodes from TransformVertices and draws nothing when
 * that returns an empty list.
 */
#include "display/image_contour_plot.h"

#include "display/image_3d_wgt.h"
#include "plot/contour_data_set.h"
#include "plot/missing_value.h"
#include "plot/region_data.h"

#include <cmath>

#include <GL/gl.h>

namespace {

// Outlines of the elements take the default line colour of this index (dark yellow).
constexpr int kOutlineColorIndex = 13;

// Whether the region carries a colour for each of its nodes.
bool HasNodeColours(const RegionData& region, std::size_t nodeCount)
{
    // Four floats a node, so 3 nodes need at least 12. A shorter table must not become the colour
    // array, since OpenGL would read past its end.
    const std::vector<std::vector<float>>& colours = region.GetNodeColors();
    return !colours.empty() && colours.front().size() >= 4 * nodeCount;
}

}  // namespace

// The view goes to the base class and is also kept here as a plain pointer, which this class does
// not delete.
ImageContourPlot::ImageContourPlot(const QString& name, const QString& colorMapName, const DoubleArray& vertices,
                                   const std::vector<int>& cornerCounts, const DoubleArray& values,
                                   const std::vector<int>& connectivity, Image3DWgt* view, bool sharedNodes)
    : VContourPlot(name, colorMapName, vertices, cornerCounts, values, connectivity, view, sharedNodes), view_(view)
{
}

ImageContourPlot::ImageContourPlot(const QString& name, const QString& colorMapName, const DoubleArray& positions,
                                   const DoubleArray& values, Image3DWgt* view, int sectors, double startAngle,
                                   int tag)
    : VContourPlot(name, colorMapName, positions, values, view, sectors, startAngle, tag), view_(view)
{
}

ImageContourPlot::~ImageContourPlot() = default;

// A region is returned only if it has a node table and a connectivity table, so callers may take
// front() of both without a check of their own.
const RegionData* ImageContourPlot::FirstRegion() const
{
    const ContourDataSet* set = GetContourDataSet();
    if (set == nullptr || set->GetRegions().isEmpty()) {
        return nullptr;
    }
    const RegionData* region = set->GetRegions().front();
    return region->GetNodeTables().empty() || region->GetConnectivity().empty() ? nullptr : region;
}

// Example for placement 1 with L = (1, 0, 2), U = (5, 0, 8), a target width of 2 and a height of
// 3: m = 4 / 2 = 2 and v = 6 / 3 = 2. The node (5, 8) gives u = 2 and w = 3, so x = 1 and y = 1.5,
// and it is placed at (1, 0, 1.5). The node's own third coordinate is not read.
std::vector<double> ImageContourPlot::TransformVertices(const Image3DWgt* view, const std::vector<double>& nodes,
                                                        int placement) const
{
    if (view == nullptr || placement == 0 || placement < -2 || placement > 4) {
        return {};
    }
    const VVector3D lower = view->GetLowerCorner();
    const VVector3D upper = view->GetUpperCorner();
    const double g = view->GetTargetWidth();
    const double h = view->GetTargetHeight();
    const double d = placement == -1 ? lower.y() : lower.z();
    const double f = placement == -1 ? upper.y() : upper.z();
    // Mesh units per view unit. A target width or height of 0 makes these infinite or NaN, which
    // the finite test below catches; a value of 0 is refused because the loop divides by both.
    const double m = (upper.x() - lower.x()) / g;
    const double v = (f - d) / h;
    // A box without extent in either coordinate places nothing.
    if (!(std::isfinite(m) && std::isfinite(v)) || m == 0.0 || v == 0.0) {
        return {};
    }
    // Rounded down to whole nodes: 7 numbers give 6, and the last one is ignored.
    std::vector<double> placed(nodes.size() - nodes.size() % 3);
    for (std::size_t i = 0; i < placed.size(); i += 3) {
        const double u = (nodes[i] - lower.x()) / m;
        const double w = (nodes[i + 1] - d) / v;
        const double x = u - g / 2;
        const double y = w - h / 2;
        double* out = &placed[i];
        switch (placement) {
        case -1: out[0] = x, out[1] = y, out[2] = 0.0; break;
        case -2: out[0] = u, out[1] = w, out[2] = 0.0; break;
        case 1: out[0] = x, out[1] = 0.0, out[2] = y; break;
        case 2: out[0] = 0.0, out[1] = x, out[2] = y; break;
        case 3: out[0] = -x, out[1] = 0.0, out[2] = y; break;
        // Only placement 4 arrives here, as the range check at the top has turned away unknown
        // numbers.
        default: out[0] = 0.0, out[1] = -x, out[2] = y; break;
        }
    }
    return placed;
}

// An element without an entry in the value table counts as drawn; only a value marked as missing
// hides it.
bool ImageContourPlot::IsElementDrawn(const RegionData& region, int element) const
{
    const RegionData::Arrays& cells = region.GetCellValues();
    if (cells.empty() || element >= cells.front().size()) {
        return true;
    }
    return !IsMissingValue(cells.front()[element]);
}

// Expects the vertex array to be enabled and pointed at the placed nodes. With flat set, each
// cell's colour is set before its polygon; otherwise the colour comes from the colour array or the
// current colour, whichever the caller has set up.
void ImageContourPlot::DrawPolygons(const RegionData& region, bool flat) const
{
    const std::vector<unsigned>& connectivity = region.GetConnectivity().front();
    const std::vector<unsigned>& starts = region.GetCellStarts();
    const std::vector<unsigned>& corners = region.GetCornerCounts();
    const std::vector<std::vector<float>>& cellColors = region.GetCellColors();
    const float* colours = cellColors.empty() ? nullptr : cellColors.front().data();
    const std::size_t colourCount = cellColors.empty() ? 0 : cellColors.front().size() / 4;
    const std::size_t cells = std::min(starts.size(), corners.size());
    for (std::size_t i = 0; i < cells; ++i) {
        // The cell's indices must lie inside the connectivity table: a start of 6 with 4 corners
        // needs at least 10 entries.
        if (starts[i] + corners[i] > connectivity.size() || !IsElementDrawn(region, int(i))) {
            continue;
        }
        if (flat && i < colourCount) {
            glColor4fv(colours + 4 * i);
        }
        glDrawElements(GL_POLYGON, GLsizei(corners[i]), GL_UNSIGNED_INT, connectivity.data() + starts[i]);
    }
}

void ImageContourPlot::DrawImage(Image3DWgt* view, DrawMode mode, bool, int placement)
{
    // Selection ignores the placement given and uses -1, as DrawSelect does.
    if (mode == kDrawSelect) {
        DrawSelect(view, true, 0);
        return;
    }
    const RegionData* region = FirstRegion();
    if (region == nullptr) {
        return;
    }
    // OpenGL keeps only the address of these nodes, so the list has to live until the last
    // DrawPolygons call below.
    const std::vector<double> placed = TransformVertices(view, region->GetNodeTables().front(), placement);
    if (placed.empty()) {
        return;
    }
    const bool flat = GetShadeModel() == kFlat;
    const std::vector<std::vector<float>>& nodeColors = region->GetNodeColors();
    const bool smooth = !flat && HasNodeColours(*region, placed.size() / 3);
    glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
    glEnableClientState(GL_VERTEX_ARRAY);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glVertexPointer(3, GL_DOUBLE, 0, placed.data());
    if (smooth) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, nodeColors.front().data());
    }
    DrawPolygons(*region, flat);
    if (smooth) {
        // Must precede the outlines: while the colour array is enabled, its colours replace the
        // one set by glColor4f.
        glDisableClientState(GL_COLOR_ARRAY);
    }
    if (IsMeshShown()) {
        const QColor outline = VGLGraphWidget::GetDefaultColorList().value(kOutlineColorIndex);
        glColor4f(outline.redF(), outline.greenF(), outline.blueF(), 1.0f);
        glPolygonMode(GL_FRONT, GL_LINE);
        // Passing false keeps the cells' own colours from replacing the outline colour.
        DrawPolygons(*region, false);
        glPolygonMode(GL_FRONT, GL_FILL);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The nodes go into a member because OpenGL reads them later, in DrawElements. The colour array
// points straight into the region's table, so the data set must stay as it is until ReleaseArrays.
// If nothing can be placed, arraysSet_ stays false and the other two calls do nothing.
void ImageContourPlot::SetupArrays(Image3DWgt* view)
{
    const RegionData* region = FirstRegion();
    placed_ = region != nullptr ? TransformVertices(view, region->GetNodeTables().front(), -1)
                                : std::vector<double>();
    arraysSet_ = !placed_.empty();
    if (!arraysSet_) {
        return;
    }
    const bool flat = GetShadeModel() == kFlat;
    glEnableClientState(GL_VERTEX_ARRAY);
    glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
    glPolygonMode(GL_FRONT, GL_FILL);
    glVertexPointer(3, GL_DOUBLE, 0, placed_.data());
    if (!flat && HasNodeColours(*region, placed_.size() / 3)) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, region->GetNodeColors().front().data());
    }
}

void ImageContourPlot::DrawElements(Image3DWgt*)
{
    const RegionData* region = FirstRegion();
    if (!arraysSet_ || region == nullptr) {
        return;
    }
    DrawPolygons(*region, GetShadeModel() == kFlat);
}

// Disables the arrays before freeing the nodes they point at. A repeated call returns at once, and
// disabling a colour array that was never enabled does no harm.
void ImageContourPlot::ReleaseArrays()
{
    if (!arraysSet_) {
        return;
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    placed_.clear();
    arraysSet_ = false;
}

void ImageContourPlot::DrawSelect(VGLGraphWidget* widget, bool all, int region)
{
    // Gives null for a widget of another class, and the call then draws nothing.
    auto* view = qobject_cast<Image3DWgt*>(widget);
    const ContourDataSet* set = GetContourDataSet();
    if (!IsVisible() || view == nullptr || set == nullptr) {
        return;
    }
    const int index = all ? 0 : region;
    if (index < 0 || index >= set->GetRegions().size()) {
        return;
    }
    const RegionData& picked = *set->GetRegions().at(index);
    if (picked.GetNodeTables().empty() || picked.GetConnectivity().empty()) {
        return;
    }
    const std::vector<double> placed = TransformVertices(view, picked.GetNodeTables().front(), -1);
    if (placed.empty()) {
        return;
    }
    const std::vector<unsigned>& connectivity = picked.GetConnectivity().front();
    const std::vector<unsigned>& starts = picked.GetCellStarts();
    const std::vector<unsigned>& corners = picked.GetCornerCounts();
    glEnableClientState(GL_VERTEX_ARRAY);
    // The region's name stays on the stack while each element adds its own, so a hit reports the
    // pair (region, element).
    glPushName(GLuint(index));
    glVertexPointer(3, GL_DOUBLE, 0, placed.data());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (std::size_t j = 0; j < std::min(starts.size(), corners.size()); ++j) {
        if (starts[j] + corners[j] > connectivity.size()) {
            continue;
        }
        // The name is the index in the element table, so skipped elements do not shift the numbers
        // of those after them.
        glPushName(GLuint(j));
        glDrawElements(GL_POLYGON, GLsizei(corners[j]), GL_UNSIGNED_INT, connectivity.data() + starts[j]);
        glPopName();
    }
    glPopName();
    glDisableClientState(GL_VERTEX_ARRAY);
}
