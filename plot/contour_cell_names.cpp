#include "plot/contour_cell_names.h"

#include "plot/contour_draw_cache.h"
#include "plot/region_data.h"

#include <GL/gl.h>

namespace {

// Draws the triangles from `first` on that belong to the same cell; answers
// the first triangle of the next cell.
std::size_t DrawCellTriangles(const ContourStripGeometry& strip, std::size_t first)
{
    const int cell = strip.triangleCells[first];
    std::size_t triangle = first;
    glBegin(GL_TRIANGLES);
    for (; triangle < strip.triangleCells.size() && strip.triangleCells[triangle] == cell; ++triangle) {
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const unsigned node = strip.triangles[3 * triangle + corner];
            glVertex3fv(strip.vertices.data() + 3 * static_cast<std::size_t>(node));
        }
    }
    glEnd();
    return triangle;
}

}  // namespace

void DrawNamedRegionCells(const RegionData& region,
                          const std::function<const ContourStripGeometry&(int strip)>& geometry)
{
    const bool mesh = region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar;
    const int perRow = region.GetModelKind() == RegionData::Grid ? region.GetColumnCount() : 0;
    for (int strip = 0; strip < region.GetStripCount(); ++strip) {
        const ContourStripGeometry& cells = geometry(strip);
        int openRow = -1;
        if (!mesh && perRow == 0) {
            glPushName(GLuint(strip));
        }
        for (std::size_t triangle = 0; triangle < cells.triangleCells.size();) {
            const int cell = cells.triangleCells[triangle];
            if (perRow > 0 && cell / perRow != openRow) {
                if (openRow >= 0) {
                    glPopName();
                }
                openRow = cell / perRow;
                glPushName(GLuint(openRow));
            }
            glPushName(GLuint(perRow > 0 ? cell % perRow : cell));
            triangle = DrawCellTriangles(cells, triangle);
            glPopName();
        }
        if (openRow >= 0 || (!mesh && perRow == 0)) {
            glPopName();
        }
    }
}
