#pragma once

// The plain records a plot template keeps: one graph-level record and lists
// of per-layer, per-axis and per-plot records. A graph applying a template
// finds a record by its key and takes a value group only when the group's
// item id is in the template's item list (plot_template.h).

#include "plot/shade_region_overlay.h"
#include "plot/vector3d.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

// Item ids: which value groups a template carries.
namespace TemplateItem {
inline constexpr int kGraphOffset = 1000;
inline constexpr int kGraphSize = 1001;
inline constexpr int kTitleFont = 1002;
inline constexpr int kLegendSettings = 1003;
inline constexpr int kFreeText = 1005;
inline constexpr int kAxisType = 1100;
inline constexpr int kAxisPlacement = 1101;
inline constexpr int kAxisTitleSettings = 1102;
inline constexpr int kTickType = 1200;
inline constexpr int kMinorTicks = 1201;
inline constexpr int kTicksShown = 1202;
inline constexpr int kLabelFormat = 1300;
inline constexpr int kLabelFont = 1301;
inline constexpr int kLabelsShown = 1302;
inline constexpr int kPlotSettings = 1400;
inline constexpr int kTitleText = 2000;
inline constexpr int kPlotNames = 2001;
inline constexpr int kShadeRegions = 2002;
inline constexpr int kAxisRange = 2100;
inline constexpr int kAxisTitleText = 2101;
inline constexpr int kMajorStep = 2200;
}  // namespace TemplateItem

// What a text box records of its geometry: its framed and shown flags, its
// two point-size scale factors and its rotation, as read.
struct TextBoxGeometrySettings {
    bool framed = false;
    bool shown = false;
    double xScale = 0.0;
    double yScale = 0.0;
    double rotation = 0.0;
};

// The two plots that bound a shaded region and its fill colour.
using ShadeRegionSettings = ShadeRegion;

// A free text box.
struct OtherTextSettings {
    QFont font;
    QPoint placement;
    QStringList lines;
    TextBoxGeometrySettings geometry;
    // Not carried by template files.
    bool userResized = false;
};

// Positions are text-box placements in graph pixels, (-1, -1) meaning
// automatic placement. The layer count stays -1 until a graph block is read.
struct GraphSettings {
    int graphNumber = -1;
    bool has3DView = false;
    int layerCount = -1;
    VVector3D origin;
    VVector3D axesLength;
    QFont titleFont;
    QPoint titlePlacement;
    QStringList titleLines;
    TextBoxGeometrySettings titleGeometry;
    // The template the saved graph itself was built from.
    bool hasSourceTemplate = false;
    QString sourceTemplateDirectory;
    QString sourceTemplateFileName;
    QList<OtherTextSettings> otherTexts;
    QList<ShadeRegionSettings> shadeRegions;
    // What a 3-D graph writes of its view.
    VVector3D eye{0, 0, 2};
    VVector3D up{0, 1, 0};
    VVector3D angles;
    VVector3D translation;
    VVector3D rotation{15, 0, 15};
    VVector3D scale{1, 1, 1};
    double zoom = 1.0;
};

// Keyed by layer number. The reader keeps the title-present flags equal to
// the has-axis flags and the legend offset equal to the legend position (a
// legend writes its layer's legend offset as its position); the layer-shown
// flag and the plot names are not carried by template files.
struct LayerSettings {
    int layerNumber = -1;
    QString name;
    int layerType = 0;
    // Percent of the graph.
    VVector3D origin;
    bool hasAxis[3] = {true, true, false};
    // A layer takes a template's axis title only where this is set.
    bool titlePresent[3] = {true, true, false};
    // Number of the layer whose x, y or z axis this layer's axis shares; 0
    // for none.
    int linkLayer[3] = {0, 0, 0};
    bool shown = true;
    bool legendShown = true;
    QFont legendFont;
    QPoint legendPosition;
    // Offset of the legend from the axes box's top right corner, in pixels.
    QPoint legendOffset;
    QStringList legendLines;
    TextBoxGeometrySettings legendGeometry{.framed = false, .shown = true};
    // One plot name per plot position.
    QStringList plotNames;

    QFont GetLegendFont() const { return legendFont; }
    QStringList GetPlotNames() const { return plotNames; }
};

// Keyed by layer number and axis index (0 x, 1 y, 2 z); so are the tick
// and tick-label records.
struct AxisSettings {
    int layerNumber = -1;
    int axisIndex = 0;
    int scaleType = 0;
    int position = 0;
    bool shown = true;
    double minimum = 0.0;
    double maximum = 0.0;
    QColor color;
    float lineWidth = 0.0f;
    // The axis's further int: the pixel distance of its title from the labels.
    int titleOffset = 0;
    QFont titleFont;
    QPoint titlePlacement;
    QStringList titleLines;
    TextBoxGeometrySettings titleGeometry;

    // The single title line, or all lines joined with "<br>".
    QString GetTitleText() const;
    QFont GetTitleFont() const { return titleFont; }
};

struct TickSettings {
    int layerNumber = -1;
    int axisIndex = 0;
    bool ticksShown = true;
    int tickType = 0;
    int minorTicks = 0;
    double majorStep = 0.0;
    double majorTickLength = 0.0;
    double minorTickLength = 0.0;
};

struct TickLabelSettings {
    int layerNumber = -1;
    int axisIndex = 0;
    bool labelsShown = true;
    int exponentCase = 0;
    int labelStyle = 0;
    int decimalDigits = 0;
    int exponentDigits = 0;
    QFont font;

    QFont GetFont() const { return font; }
};

// A line plot's look, keyed by layer number and the plot's 1-based
// position in its layer (not its plot id).
struct LineSettings {
    int layerNumber = -1;
    int plotIndex = 0;
    bool visible = false;
    bool lineShown = true;
    bool legendWhenHidden = false;
    QColor color;
    bool colorFlag = false;
    float width = 0.0f;
    int styleValue = 0;
    int penStyle = 0;
    bool symbolsShown = false;
    int symbolKind = 0;
    int symbolSize = 0;
    QColor symbolColor;
    bool symbolFilled = false;
    int symbolInterval = 0;

    QColor GetColor() const { return color; }
    QColor GetSymbolColor() const { return symbolColor; }
};

// A contour plot's look, keyed by layer number; the fields after the colour
// map name in the order a contour plot writes them.
struct ContourSettings {
    int layerNumber = -1;
    bool visible = false;
    bool legendWhenHidden = false;
    // Empty means the map "Default".
    QString colorMapName;
    bool reversed = false;
    bool meshShown = false;
    int shadeModel = 0;
    bool logScale = false;
    bool is3D = false;
    // Value ranges of smooth (node-value) and flat (cell-value) shading.
    double smoothMin = 0.0;
    double smoothMax = 0.0;
    double flatMin = 0.0;
    double flatMax = 0.0;
};

// The stored data a template with data rebuilds graphs from; no file form.
struct DataColumnSettings {
    int valueCount = 0;
    QString name;
    QList<double> values;
};

struct DataSettings2D {
    int dataSetId = 0;
    int ownerGraphNumber = -1;
    bool used = false;
    QString name;
    QString text;
    QString fileName;
    QList<DataColumnSettings> columns;
};

struct PlotIDSettings {
    int dataSetId = 0;
    int ownerGraphNumber = -1;
    QString xColumnName;
    QString yColumnName;
    QString plotName;
    int layerNumber = 0;
    int plotId = 0;
};

struct RegionSettings {
    int modelKind = 0;
    int firstNumber = 0;
    QString name;
    int secondNumber = 0;
    int tag = 0;
    QList<QList<double>> xArrays;
    QList<QList<double>> yArrays;
    QList<QList<double>> cellValues;
    QList<QList<double>> nodeValues;
    QList<double> nodeCoordinates;
    QList<unsigned> cornerCounts;
    QList<unsigned> connectivity;
};

struct ContourDataSettings {
    int ownerGraphNumber = -1;
    bool used = false;
    int layerNumber = 0;
    bool splitRegions = false;
    QString name;
    QString text;
    QString fileName;
    QList<RegionSettings> regions;
    QList<RegionSettings> cellRegions;
};
