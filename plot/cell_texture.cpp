/*
 * Prepares a region's cell colours as texture bytes and draws such bytes as a single texture on
 * quads through fixed-function OpenGL. The texture lives only for one draw call.
 */
#include "plot/cell_texture.h"

#include "plot/contour_draw_cache.h"
#include "plot/region_data.h"

#include <GL/gl.h>

std::vector<unsigned char> CellColourBytes(const RegionData& region)
{
    const auto& colours = region.GetCellColors();
    const std::size_t cells = static_cast<std::size_t>(region.GetStripCellCount(0));
    // Four components are expected for each cell of strip 0; any other count gives no bytes rather
    // than a texture read past its end.
    if (colours.empty() || colours[0].size() != 4 * cells) {
        return {};
    }
    std::vector<unsigned char> bytes(colours[0].size());
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        bytes[k] = ContourColourByte(colours[0][k]);
    }
    return bytes;
}

double TexelEdge(int first, int last, int at, std::size_t count)
{
    // Among 8 texels, the run 2 to 6 has its edges at 0.25 and 0.75, while the run 3 to 4 gives
    // 3.5 / 8 = 0.4375 at both.
    return (last - first == 1 ? first + 0.5 : at) / double(count);
}

int LargestTextureSide()
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return largest;
}

void DrawTexturedQuads(int columns, int rows, const std::vector<unsigned char>& texels,
                       const std::vector<double>& corners, const std::vector<double>& textureCoordinates)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The rows lie end to end. Under an alignment of 8, an odd number of columns would be read as
    // if padded.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, columns, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // The default minifying filter needs mipmaps, and only level 0 is loaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The texel replaces the current colour instead of being multiplied by it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_DOUBLE, 0, corners.data());
    glTexCoordPointer(2, GL_DOUBLE, 0, textureCoordinates.data());
    glDrawArrays(GL_QUADS, 0, GLsizei(corners.size() / 2));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}
