#pragma once

// A display window's line plot of more points than its graph has pixel
// columns (a variable over the zones of a mesh of millions) draws at the
// graph's resolution (plot/curve_resolution.h): the plot's data set keeps
// every point, which its table, export and copy hand on, while the plot
// draws only those that make what each pixel column shows. The first cut is
// made with the read, off the window's thread; a resize of the graph, a
// change of its x range or of the plot's values cuts it again on a thread
// of its own, the window's thread only putting the points in.

#include "plot/curve_resolution.h"

#include <memory>
#include <optional>
#include <vector>

class DoubleArray;
class VGLGraphWidget;
class VPlotData;

// A curve's points as the cuts read them: held for them alone, so that no
// change of the plot's own arrays reaches a cut while it runs. x may be
// shared by the curves of one line axis.
struct CurvePoints {
    std::shared_ptr<const std::vector<double>> x;
    std::shared_ptr<const std::vector<double>> y;
};

// The points of a curve that a plot draws first at the resolution, cut where
// the curve is made, with the points later cuts read.
struct FirstCut {
    CurvePoints points;
    PointsDrawn<int> drawn;  // as VPlotData::SetDrawnPoints takes them; none: every point
};
// None when the curve has no more points than the resolution has columns:
// its plot draws every point. The cut looks at `stop` (the stop of the
// read it is made with) every few thousand points of each of its loops;
// a cut it ended is marked stopped, never to be drawn.
std::optional<FirstCut> FirstCutAt(const DoubleArray& x, const DoubleArray& y, const CurveResolution& resolution,
                                   const CutStop& stop);

// From now on, for as long as the plot lives, the plot, whose points are the
// cut's, draws the cut's and then what the graph's resolution keeps of its
// points whenever the graph's size or x range or the plot's values change,
// while the graph shows it.
void KeepAtGraphResolution(VGLGraphWidget* graph, VPlotData* plot, FirstCut cut);

// Waits until the plot draws the cut for what its graph shows now.
void WaitUntilCutAtGraphResolution(VPlotData& plot);
