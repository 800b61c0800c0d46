#pragma once

// The graphs Copy Graph is tried on. Each sets explicitly whatever its dump
// depends on beyond the library's documented defaults (axis ranges, line
// styles, legend texts and offsets), so that the golden dumps can be written
// from the graph as built here.

#include <QMap>
#include <QString>

#include <memory>

class VGLGraphWidget;

namespace didevod::test {

struct CopyGraphFixture {
    std::unique_ptr<VGLGraphWidget> graph;
    // Values the golden file names in braces (plot and data-set ids).
    QMap<QString, QString> names;
};

// A 2-D graph made without a title box, with one line layer holding one
// line plot.
CopyGraphFixture untitledLineGraph();
// The 2-D graph's own first layer, empty, and no data sets.
CopyGraphFixture emptyGraph();
// One layer holding a contour plot (one grid region of 2 x 1 cells) and two
// line plots on one data set.
CopyGraphFixture contourAndLinesGraph();
// A 3-D graph with a 3-D contour layer and the default view.
CopyGraphFixture defaultView3DGraph();

}  // namespace didevod::test
