#pragma once

// An image too large to draw in full is drawn at the resolution its graph
// shows it at (plot/detector_image_layout.h): its cells are cut again from
// the image whenever the axes' ranges or the graph's size change, so that a
// view holds about what its screen can show and zooming in shows every
// pixel once it is wide enough to see. The colours stay those of the whole
// image's values, and a picked point reads the image's own pixel under it,
// not the cell that stands for it with others.

#include "viewer/contour_cells.h"

#include <memory>

class VContourPlot;
class VGLGraphWidget;

// From now on, for as long as the graph and its plot live. The cells are
// cut on a thread of their own and put in the plot on the window's thread.
void KeepDiskAtSeenResolution(VGLGraphWidget* graph, VContourPlot* plot, std::shared_ptr<const DiskImage> disk);
void KeepRectangleAtSeenResolution(VGLGraphWidget* graph, VContourPlot* plot, std::shared_ptr<const CellGrid> image);

// Waits until the cells of the view the graph shows now are cut, and puts
// them in its plot.
void WaitUntilCutAtSeenResolution(VGLGraphWidget* graph);

// The part of the image plane the graph shows and the size on it of one of
// the screen's pixels, the finer of the graph's and of a line-out window
// that shows the plot too; no pixel size while the graph has no size.
ImageView SeenView(const VGLGraphWidget& graph, const VContourPlot& plot);
