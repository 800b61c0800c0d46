// Picking the cells along the horizontal or vertical line through the
// cross-hair of a line-out window's contour graph.

#include "plot/lineout_widget.h"

#include "plot/contour_plot.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/plot_message.h"
#include "plot/selection_hits.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

namespace {

// The first selection name of a contour plot's cells.
constexpr GLuint kContourPlotName = 4;

}  // namespace

void VLineoutWidget::PickAlongLine(bool horizontal, QList<SelectedItem>& hits, int regionIndex)
{
    if (context() == nullptr) {
        return;
    }
    makeCurrent();
    ResetFixedFunctionState();
    std::vector<GLuint> buffer(kLineSelectBufferSize);
    glSelectBuffer(kLineSelectBufferSize, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    RenderLineSelect(horizontal, regionIndex);
    const int count = glRenderMode(GL_RENDER);
    if (count < 0) {
        if (GetCrowdedWarning() && GetCursorMode() != 0) {
            ShowPlotMessage(QStringLiteral("Crowded area.  Please expand to select."), this);
            SetCrowdedWarning(false);
        }
        return;
    }
    for (const QList<int>& names : ReadSelectionHitNames(buffer.data(), kLineSelectBufferSize, count)) {
        SelectedItem item;
        item.Set(names[0], names.value(1, -1), names.value(2, -1), names.value(3, -1), names.value(4, -1));
        hits.append(item);
    }
}

void VLineoutWidget::RenderLineSelect(bool horizontal, int regionIndex)
{
    VGraphLayer* layer = GetActiveLayer();
    auto* contour = layer != nullptr ? qobject_cast<VContourPlot*>(layer->GetFirstPlot()) : nullptr;
    if (contour == nullptr) {
        return;
    }
    const QSize pixels = FramebufferSize();
    const double ratio = devicePixelRatioF();
    GLint viewport[4] = {0, 0, pixels.width(), pixels.height()};
    glViewport(0, 0, pixels.width(), pixels.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const VVector3D offset = GetGraphOffset();
    const VVector3D size = GetGraphSize();
    const VVector3D origin = layer->GetOrigin();
    const QPoint at = GetCrossHairPixel();
    if (horizontal) {
        const double centre = (offset.x() + size.x() * (origin.x() / 100.0 + 0.5)) * pixels.width() / 100.0;
        const double row = pixels.height() - (at.y() + 0.5) * ratio;
        gluPickMatrix(centre, row, size.x() * pixels.width() / 100.0, 1.0, viewport);
    } else {
        const double centre = (offset.y() + size.y() * (origin.y() / 100.0 + 0.5)) * pixels.height() / 100.0;
        const double column = (at.x() + 0.5) * ratio;
        gluPickMatrix(column, centre, 1.0, size.y() * pixels.height() / 100.0, viewport);
    }
    SetLayerProjection(layer);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushName(kContourPlotName);
    contour->DrawSelect(this, false, regionIndex);
    glPopName();
    glFlush();
}
