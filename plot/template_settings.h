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

// What a text box records of its geometry.
struct TextBoxGeometrySettings {
    bool furtherFlag = false;
    bool shown = false;
    double xScale = 0.0;
    double yScale = 0.0;
    double rotation = 0.0;
};

// The two plots that bound a shaded region and its fill colour.
using ShadeRegionSettings = ShadeRegion;

struct OtherTextSettings {
    QFont font;
    QPoint placement;
    QStringList lines;
    bool framed = false;
    bool userResized = false;
    TextBoxGeometrySettings geometry;
};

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
    bool hasSourceTemplate = false;
    QString sourceTemplateDirectory;
    QString sourceTemplateFileName;
    QList<ShadeRegionSettings> shadeRegions;
    VVector3D eye{0, 0, 2};
    VVector3D up{0, 1, 0};
    VVector3D angles;
    VVector3D translation;
    VVector3D rotation{15, 0, 15};
    VVector3D scale{1, 1, 1};
    double zoom = 1.0;
};

struct LayerSettings {
    int layerNumber = -1;
    QString name;
    int layerType = 0;
    VVector3D origin;
    bool hasAxis[3] = {true, true, false};
    // A title-present flag per axis; a layer takes a template's axis title
    // only where it is set.
    bool titlePresent[3] = {true, true, false};
    int linkLayer[3] = {0, 0, 0};
    bool shown = true;
    bool legendShown = true;
    bool legendBoxShown = true;
    QFont legendFont;
    QPoint legendPosition;
    // Offset of the legend from the axes box's top right corner, in pixels.
    QPoint legendOffset{-2, -2};
    QStringList legendLines;
    TextBoxGeometrySettings legendGeometry;
    // One plot name per plot position.
    QStringList plotNames;

    QFont GetLegendFont() const { return legendFont; }
    QStringList GetPlotNames() const { return plotNames; }
};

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
    int styleValue = 0;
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

struct LineSettings {
    int layerNumber = -1;
    int plotIndex = 0;  // 1-based position of the plot in its layer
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

struct ContourSettings {
    int layerNumber = -1;
    bool visible = false;
    bool legendWhenHidden = false;
    QString colorMapName;
    bool meshShown = false;
    int shadeModel = 0;
    bool logScale = false;
    bool reversed = false;
    bool is3D = false;
    double smoothMax = 0.0;
    double smoothMin = 0.0;
    double flatMax = 0.0;
    double flatMin = 0.0;
};

// The stored data a template with data rebuilds graphs from.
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
