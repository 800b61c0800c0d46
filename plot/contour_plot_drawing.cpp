// Drawing a contour plot: filled cells from cached triangle arrays (a grid's
// flat cells as a texture), the cell outlines as one line array, the marked
// cell, and the named cells of the select pass.

#include "plot/contour_plot.h"

#include "plot/contour_cell_names.h"
#include "plot/contour_data_set.h"
#include "plot/contour_draw_cache.h"
#include "plot/contour_disk_texture.h"
#include "plot/contour_grid_texture.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/pick_window.h"
#include "plot/region_data.h"
#include "plot/selected_item.h"

#include <GL/gl.h>

namespace {

// Entry of the graph widgets' default colours used for cell outlines.
constexpr int kOutlineColourEntry = 13;
constexpr GLfloat kMarkedCellWidth = 2.0f;

void SetColour(const QColor& colour)
{
    glColor4d(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF());
}

}  // namespace

// The lineout layer places the plot only in its own graph's widget. Any other widget, null
// included, gets the plot's own layer, which may be null, so callers check the result.
VGraphLayer* VContourPlot::PlacingLayer(VGLGraphWidget* widget) const
{
    if (lineoutLayer_ != nullptr && widget != nullptr && lineoutLayer_->GetGraph() == widget) {
        return lineoutLayer_;
    }
    return GetLayer();
}

std::vector<double> VContourPlot::NormalizeCoordinates(VGLGraphWidget* widget, const double* coords, int count) const
{
    // A negative count gives an empty result instead of turning into a huge size.
    std::vector<double> normalized(static_cast<std::size_t>(std::max(count, 0)), 0.0);
    const VGraphLayer* layer = PlacingLayer(widget);
    if (layer == nullptr || coords == nullptr) {
        return normalized;
    }
    // Only x and y are placed and each z stays 0: with a count of 6, entries 0, 1, 3 and 4 are
    // written. The 3-D plot fills in the z entries afterwards.
    for (int i = 0; i + 2 < count; i += 3) {
        normalized[static_cast<std::size_t>(i)] = VGraphLayer::AxisDataToNormalized(layer->GetAxis(0), coords[i]);
        normalized[static_cast<std::size_t>(i) + 1] =
            VGraphLayer::AxisDataToNormalized(layer->GetAxis(1), coords[i + 1]);
    }
    return normalized;
}

bool VContourPlot::IsRegionDrawable(const RegionData& region) const
{
    return region.GetModelKind() != RegionData::Unusable && region.GetStripCount() > 0;
}

// Turns the selected item's B and C into a strip and a cell, whose meaning depends on the region's
// kind. The outputs may be written even when the result is false, so they count only when it is
// true.
bool VContourPlot::SelectedCellOf(const RegionData& region, int& strip, int& cell) const
{
    VGraphLayer* layer = GetLayer();
    if (layer == nullptr) {
        return false;
    }
    const SelectedItem& item = layer->GetGraph()->GetSelectedItem();
    const int b = item.GetB();
    const int c = item.GetC();
    if (region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar) {
        strip = 0;
        cell = b;
    } else if (region.GetModelKind() == RegionData::Grid) {
        // Row and column are checked apart, because their sum could hide a bad column: with ten
        // columns and ten cells per row, row 2 and column 3 give cell 23, but column 12 would give
        // 32, a cell of row 3.
        if (b < 0 || b >= region.GetRowCount() || c < 0 || c >= region.GetColumnCount()) {
            return false;
        }
        strip = 0;
        cell = b * region.GetCellsPerRow(0) + c;
    } else {
        strip = b;
        cell = c;
    }
    // The strip is checked first, so that GetStripCellCount is asked only about a strip that
    // exists.
    return strip >= 0 && strip < region.GetStripCount() && cell >= 0 && cell < region.GetStripCellCount(strip);
}

void VContourPlot::Draw(VGLGraphWidget* widget, DrawMode mode, bool markSelected, bool)
{
    if (mode == kDrawSelect) {
        DrawSelect(widget, true, -1);
        return;
    }
    if (!IsVisible() || PlacingLayer(widget) == nullptr) {
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glShadeModel(shadeModel_);
    EnableSquareClipPlanes();
    const SelectedItem* marked = nullptr;
    if (markSelected && widget != nullptr && widget->GetCursorMode() == 3 &&
        widget->GetSelectedItem().GetKind() == 4) {
        marked = &widget->GetSelectedItem();
    }
    const QList<RegionData*> regions = DrawnRegions();
    for (int i = 0; i < regions.size(); ++i) {
        if (!IsRegionDrawable(*regions[i])) {
            continue;
        }
        int markedStrip = -1, markedCell = -1;
        const bool mark = marked != nullptr && marked->GetA() == i &&
                          SelectedCellOf(*regions[i], markedStrip, markedCell);
        // Flat cells without mesh lines are one texture where they can be,
        // and cells that outnumber the pixels an image (their mesh lines
        // drawn in), the marked cell outlined over it; printing (feedback)
        // takes every cell as a polygon of its own.
        const VGraphLayer& layer = *PlacingLayer(widget);
        // Each of the two calls tells whether it drew the region, and the strips below are the
        // fallback when neither did. With mesh lines or smooth shading only the image is tried.
        if (mode == kDrawRender &&
            ((!meshShown_ && shadeModel_ != kSmooth && DrawFlatCellsAsTexture(*regions[i], layer)) ||
             DrawCellsFromRaster(*regions[i], layer))) {
            if (mark) {
                // The strips, whose DrawRegion would outline the marked cell, are passed over
                // here, so it is outlined at this point.
                DrawSelectedCell(PlacedCellCorners(*regions[i], markedStrip, markedCell, layer));
            }
            continue;
        }
        for (int strip = 0; strip < regions[i]->GetStripCount(); ++strip) {
            DrawRegion(widget, *regions[i], strip, mark && strip == markedStrip, markedCell);
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_CULL_FACE);
    DisableSquareClipPlanes();
}

bool VContourPlot::DrawFlatCellsAsTexture(const RegionData& region, const VGraphLayer& layer) const
{
    // The disk raster belongs to one region, known by its id; other regions are tried as grids. A
    // false result sends Draw on to its other ways.
    if (diskRaster_ != nullptr && region.GetRegionId() == diskRasterRegion_) {
        return DrawDiskCellsAsTexture(region, *diskRaster_, layer);
    }
    return DrawGridCellsAsTexture(region, layer);
}

void VContourPlot::DrawRegion(VGLGraphWidget* widget, const RegionData& region, int strip, bool markCell,
                              int markedCell)
{
    ContourRegionGeometry& geometry = drawCache_->Geometry(region, *PlacingLayer(widget));
    ContourStripGeometry& arrays = geometry.strips[static_cast<std::size_t>(strip)];
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (shadeModel_ == kSmooth) {
        drawCache_->UpdateNodeColours(region, geometry);
    } else {
        drawCache_->UpdateFlatColours(region, geometry);
        BringBackFlatArrays(region, strip, arrays);
    }
    DrawStripFaces(arrays, shadeModel_ == kSmooth);
    if (shadeModel_ != kSmooth) {
        // Only after the faces are drawn, as they read the flat arrays. The mesh lines below use
        // the shared vertices and edges instead.
        LetGoOfHeldFlatArrays(arrays);
    }
    if (meshShown_) {
        DrawStripEdges(arrays, MeshLineColour());
    }
    if (markCell) {
        DrawSelectedCell(PlacedCellCorners(region, strip, markedCell, *PlacingLayer(widget)));
    }
}

QColor VContourPlot::MeshLineColour()
{
    return VGLGraphWidget::GetDefaultColorList().value(kOutlineColourEntry);
}

void VContourPlot::DrawStripFaces(const ContourStripGeometry& strip, bool smooth)
{
    // Flat colours that were let go still count as drawable although their array may be empty
    // here; smooth shading needs both its node colours and its triangles in the strip.
    const bool drawable = smooth ? !strip.nodeColours.empty() && !strip.triangles.empty()
                                 : strip.flatColoursLetGo || !strip.flatColours.empty();
    if (!drawable) {
        return;
    }
    ContourStripDrawer drawer(strip);
    // The colour array is on only for the faces, so that DrawStripEdges draws in the single colour
    // it sets. The vertex array is left to the caller, which has to enable it before.
    glEnableClientState(GL_COLOR_ARRAY);
    if (smooth) {
        drawer.VertexPointer(ContourArray::Vertices);
        drawer.ColorPointer(ContourArray::NodeColours);
        drawer.DrawElements(GL_TRIANGLES, ContourArray::Triangles);
    } else {
        drawer.VertexPointer(ContourArray::FlatVertices);
        drawer.ColorPointer(ContourArray::FlatColours);
        // A corner for every triangle corner, whether or not laid out here.
        drawer.DrawArrays(GL_TRIANGLES, int(strip.triangles.size()));
    }
    glDisableClientState(GL_COLOR_ARRAY);
}

void VContourPlot::DrawStripEdges(const ContourStripGeometry& strip, const QColor& colour)
{
    if (strip.edges.empty()) {
        return;
    }
    SetColour(colour);
    ContourStripDrawer drawer(strip);
    drawer.VertexPointer(ContourArray::Vertices);
    drawer.DrawElements(GL_LINES, ContourArray::Edges);
}

// Takes x, y, z for each corner, so 12 floats make four corners, and the loop closes from the last
// to the first. The line width is put back but the current colour stays cyan, so drawing that
// depends on it has to set its own, as DrawStripEdges does.
void VContourPlot::DrawSelectedCell(const std::vector<float>& corners)
{
    GLfloat previousWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &previousWidth);
    SetColour(QColor(Qt::cyan));
    glLineWidth(kMarkedCellWidth);
    glBegin(GL_LINE_LOOP);
    for (std::size_t at = 0; at + 2 < corners.size(); at += 3) {
        glVertex3fv(corners.data() + at);
    }
    glEnd();
    glLineWidth(previousWidth);
}

std::optional<QList<int>> VContourPlot::CellPickedIn(VGLGraphWidget* widget, const PickWindow& window)
{
    // An empty list means that no cell was hit, unlike the missing value the 3-D plot returns,
    // which says that only drawing can tell.
    QList<int> names;
    const VGraphLayer* layer = PlacingLayer(widget);
    if (layer == nullptr) {
        return names;
    }
    const QList<RegionData*> regions = DrawnRegions();
    for (int i = 0; i < regions.size(); ++i) {
        const RegionData& data = *regions[i];
        if (!IsRegionDrawable(data)) {
            continue;
        }
        const ContourCellIndex* index =
            data.GetModelKind() == RegionData::Grid ? nullptr : &drawCache_->CellIndex(data);
        if (const std::optional<std::pair<int, int>> cell = PickedCellOf(data, *layer, window, index)) {
            const bool mesh = data.GetModelKind() == RegionData::Mesh || data.GetModelKind() == RegionData::Polar;
            // The search goes on after a hit, so a later region replaces an earlier one, as it is
            // drawn over it. Meshes and polar regions give two names, such as 1, 7 for cell 7 of
            // region 1; others give three, such as 1, 2, 3. SelectedCellOf reads B and C by the
            // same split.
            names = mesh ? QList<int>{i, cell->first} : QList<int>{i, cell->first, cell->second};
        }
    }
    return names;
}

void VContourPlot::DrawSelect(VGLGraphWidget* widget, bool all, int region)
{
    if (!IsVisible() || PlacingLayer(widget) == nullptr) {
        return;
    }
    EnableSquareClipPlanes();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Only the cells within the pick's few pixels can be hit, and only the
    // one it takes is named: a grid's found from its edges, other regions'
    // through where their cells lie, without the triangles of every cell.
    const std::optional<PickWindow> window = CurrentPickWindow();
    const QList<RegionData*> regions = DrawnRegions();
    for (int i = 0; i < regions.size(); ++i) {
        const RegionData& data = *regions[i];
        // The region argument is a place in DrawnRegions and counts only when all is false.
        // Skipped regions leave before glPushName, which keeps the name stack balanced.
        if ((!all && i != region) || !IsRegionDrawable(data)) {
            continue;
        }
        glPushName(GLuint(i));
        const VGraphLayer& layer = *PlacingLayer(widget);
        if (window) {
            DrawNamedPickedCell(data, layer, *window,
                                data.GetModelKind() == RegionData::Grid ? nullptr : &drawCache_->CellIndex(data));
        } else {
            // Without a pick window nothing narrows the search, so the triangles of the region's
            // cells are drawn with their names.
            const ContourRegionGeometry& geometry = drawCache_->Geometry(data, layer);
            DrawNamedRegionCells(data, [&geometry](int strip) -> const ContourStripGeometry& {
                return geometry.strips[static_cast<std::size_t>(strip)];
            });
        }
        glPopName();
    }
    glDisable(GL_CULL_FACE);
    DisableSquareClipPlanes();
}
