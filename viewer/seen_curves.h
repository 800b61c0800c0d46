#pragma once

// A line graph of curves of many more points than it has pixels across (a
// spectrum of millions of photon energies) draws each curve at the
// resolution it shows it at (plot/curve_resolution.h): its plot draws the
// points that make what each pixel column shows, cut again on the cutting
// thread (viewer/cutting_thread.h) whenever the axes' ranges or the graph's
// size change, while its data set keeps every point, which the data table,
// export and copy hand on.

#include "plot/curve_resolution.h"
#include "viewer/result_graphs.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VGLGraphWidget;
class VPlotData;

// The points a plot of the curve draws until its graph, once laid out, has
// them cut for itself: those of the whole curve on as many pixel columns as
// the widest screen shows, or, for a curve drawn from an image of its
// segments, that image at about a common graph's pixels; a cut `stop` ends
// is marked stopped.
PointsDrawn<int> FirstDrawnPoints(const Curve& curve, const CutStop& stop = CutStop());

// From now on, for as long as the graph and the plot live, the plot, whose
// points are the curve's, draws them at the resolution the graph shows them
// at; until the graph's first cut is made, it draws `first`. Points of the
// plot changed since (an edit in a data table of any graph that shows its
// data set) are cut anew. A plot on a data set changed before (in another
// graph's table) draws the set's points, not the curve's, cut of a copy of
// them.
void KeepCurveAtSeenResolution(VGLGraphWidget* graph, VPlotData* plot, std::shared_ptr<const Curve> curve,
                               PointsDrawn<int> first);

// A curve made off the window's thread, with its plot's columns and the
// points its plot draws first.
struct CurveWithFirstPoints {
    std::shared_ptr<const Curve> curve;
    CurveColumns columns;
    PointsDrawn<int> first;
};

// Makes the curve and cuts it for its first drawing on the cutting thread,
// then calls `made` on the window's thread with it (nullopt when `make`
// makes none) and make's message; never once the graph has gone. The
// curves asked for a graph come in the order asked for.
using CurveMaker = std::function<std::optional<Curve>(QString* problem)>;
using CurveMade = std::function<void(std::optional<CurveWithFirstPoints> made, const QString& problem)>;
void MakeCurveOffWindowThread(VGLGraphWidget* graph, CurveMaker make, CurveMade made);

// Waits until the graph's curves are made and cut for what it shows now,
// and draws them so.
void WaitUntilCurvesCut(VGLGraphWidget* graph);

// For tests: told, on the cutting thread, at each look of a graph's first
// cut at its stop of the points it has gone through so far, and once it
// has ended (`ended`) of all it went through; `graphGone` is set once its
// graph has gone. Null for none.
using FirstCutMeter = void (*)(std::size_t pointsGoneThrough, bool ended, const std::atomic<bool>& graphGone);
void SetFirstCutMeter(FirstCutMeter meter);

// For tests: told, on the window's thread, of the points each step of a
// copy of every point of a changed curve copies (the copy is made a step at
// a time between the window's other events), so that a test counts the
// points a turn of its events copies. Null for none.
using CurveCopyStepMeter = void (*)(std::size_t points);
void SetCurveCopyStepMeter(CurveCopyStepMeter meter);
