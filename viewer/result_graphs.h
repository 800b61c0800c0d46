#pragma once

// The viewer's graphs, each a graph widget of the plotting library filled
// with the library's own plots: line plots (VPlotData) for spectra and
// signals, contour plots (VContourPlot on a ContourDataSet) for images and
// space-resolved spectra. The widget brings the library's menus, tool bars,
// data tables, templates, export, Copy Graph and, for a contour, line-outs.
//
// The data sets of the viewer's graphs belong to the viewer, not to the
// graph that made them, so that a curve two graphs show is one data set
// that outlives the first: a graph keeps its data sets, its data-set list
// holds only those its own plots show, and whenever one of the viewer's
// graphs goes, the viewer deletes every data set of its own that no plot
// shows any longer.

#include "plot/curve.h"
#include "plot/double_array.h"
#include "plot/plot_data.h"
#include "viewer/contour_cells.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class QWidget;
class PlotDataBase;
class RegionData;
class VGLGraphWidget;

struct GraphTitles {
    QString graph;
    QString x;
    QString y;
};

// A curve's points as its line plot's data set holds them, and their
// ranges as the plot keeps them, made where the curve is made, off the
// window's thread: copying the points of a curve of millions there held it
// for most of a second, and a look at each for their ranges a tenth more.
struct CurveColumns {
    DoubleArray x;
    DoubleArray y;
    PointRanges ranges;
    bool allPositive = false;  // every y above 0, as a logarithmic axis needs
};
CurveColumns CurveColumnsOf(const Curve& curve);

// One line plot per curve, in order; a logarithmic y axis when asked.
VGLGraphWidget* MakeLineGraph(QWidget* parent, const GraphTitles& titles, const std::vector<Curve>& curves, bool logY);

// The line graph's curves replaced by these, one line plot each, in order;
// a logarithmic y axis when asked and the values allow.
void SetCurves(VGLGraphWidget* graph, const std::vector<Curve>& curves, bool logY);
// The same of curves whose columns were made ahead, off the window's
// thread; the plots, in order, null for a curve the library refuses.
struct CurveOfColumns {
    const Curve& curve;
    const CurveColumns& columns;
};
std::vector<VPlotData*> SetCurves(VGLGraphWidget* graph, const std::vector<CurveOfColumns>& curves, bool logY);

// Adds the curve, of its columns, to a line graph, its y axis made
// logarithmic when asked, the graph had no curve yet and the curve's values
// allow; null when the library refuses the curve. The curve of a file
// (`source`, its path; empty for none) is one data set however many graphs
// show it: a graph that shows it after another draws the data set made then.
PlotDataBase* AddCurve(VGLGraphWidget* graph, const Curve& curve, const CurveColumns& columns, bool logY,
                       const QString& source = QString());

// The contour region of the cells, made ahead on the thread that read
// their values: a graph made of the same cells takes it, and one made again
// once it is taken builds its own. Null once `stop` is set.
using CellRegionAhead = std::shared_ptr<std::unique_ptr<RegionData>>;
CellRegionAhead MakeCellRegionAhead(const CellGrid& cells, const std::atomic<bool>& stop = NeverStopped());

// A contour plot of the cells, one flat colour per cell, named valueName in
// its colour legend; logarithmic colours when asked and the values allow;
// the cells of an image drawn at a resolution are cut again as the graph is
// zoomed (viewer/image_resolution.h). Its region is the one made ahead,
// when given and not yet taken. What leaves the graph (export, copied data,
// line-outs) and a picked point read the values of the cells' file, at the
// file's positions, never the cells drawn.
VGLGraphWidget* MakeCellContourGraph(QWidget* parent, const GraphTitles& titles, const CellGrid& cells,
                                     const QString& valueName, bool logValues,
                                     const CellRegionAhead& ahead = nullptr);

// A contour plot of mesh cells, one flat colour per cell, named valueName
// in its colour legend; the cells of a disk drawn at a resolution are cut
// again as the graph is zoomed (viewer/image_resolution.h).
VGLGraphWidget* MakeMeshContourGraph(QWidget* parent, const GraphTitles& titles, const MeshCells& cells,
                                     const QString& valueName);

// A unit for a title: "g/cm^2" becomes "g/cm<sup>2</sup>".
QString RichUnit(const QString& unit);
