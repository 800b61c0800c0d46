/*
 * Fetches the plotting library's version text from the graph widget class.
 */
#include "plot/plot_version.h"

#include "plot/graph_widget.h"

QString GetVeltarPlotVersion()
{
    return VGLGraphWidget::GetVersionText();
}
