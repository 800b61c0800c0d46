#include "plot/contour_cell_names.h"

#include "plot/contour_draw_cache.h"
#include "plot/region_data.h"

#include <GL/gl.h>

namespace {

void DrawCellPolygon(const std::vector<float>& vertices, const std::vector<unsigned>& corners)
{
    glBegin(GL_POLYGON);
    for (unsigned node : corners) {
        glVertex3fv(vertices.data() + 3 * static_cast<std::size_t>(node));
    }
    glEnd();
}

}  // namespace

void DrawNamedRegionCells(const RegionData& region,
                          const std::function<const std::vector<float>&(int strip)>& vertices,
                          const std::function<bool(int strip, int cell)>& drawable)
{
    const bool mesh = region.GetModelKind() == RegionData::Mesh || region.GetModelKind() == RegionData::Polar;
    const int perRow = region.GetModelKind() == RegionData::Grid ? region.GetColumnCount() : 0;
    for (int strip = 0; strip < region.GetStripCount(); ++strip) {
        const std::vector<float>& nodes = vertices(strip);
        const int cells = region.GetStripCellCount(strip);
        int openRow = -1;
        if (!mesh && perRow == 0) {
            glPushName(GLuint(strip));
        }
        for (int cell = 0; cell < cells; ++cell) {
            if (perRow > 0 && cell / perRow != openRow) {
                if (openRow >= 0) {
                    glPopName();
                }
                openRow = cell / perRow;
                glPushName(GLuint(openRow));
            }
            if (!drawable || drawable(strip, cell)) {
                glPushName(GLuint(perRow > 0 ? cell % perRow : cell));
                DrawCellPolygon(nodes, CellCorners(region, strip, cell));
                glPopName();
            }
        }
        if (openRow >= 0 || (!mesh && perRow == 0)) {
            glPopName();
        }
    }
}
