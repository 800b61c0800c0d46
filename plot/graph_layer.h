#pragma once

// A layer of a graph widget: the plotting area that holds plots (by plot id;
// the graph owns them), its axes, its own text boxes (axis titles, legend),
// an optional cascade, and the union of its plots' data ranges.
//
// Layer types: 0 empty (the first plot decides), 1 line plots, 2 line plots
// from a line-plot cache, 3 cascade, 4 one contour plot, 5 contour plots from
// a contour cache; 6 to 10 are 3-D types (6, 7 line plots, 8, 9 contour
// plots, 10 the geometry views), made without 2-D axes.
//
// Every new line plot gets a colour, pen style and symbol that no other line
// plot of the layer has, from the graph's 15 default colours and pen styles
// 1 to 5. Refusals go through ShowPlotMessage with the graph as parent and
// leave the layer unchanged.
//
// Caches: a layer of type 2 (7) shows one line plot at a time and parks the
// others, with their data sets, in a line-plot cache; a layer of type 5 (9)
// parks contour data sets in a contour cache. Each cache keeps a total cost
// (the data-set sizes) of at most 10,000,000, the least recently used going
// first. A parked item belongs to its cache; one shown again leaves it.

#include "plot/cost_limited_cache.h"
#include "plot/plot_cache_entries.h"
#include "plot/range_selection.h"
#include "plot/vector3d.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class DataSetBase;
class PlotDataBase;
class PlotPreferences;
class QDataStream;
class SelectedItem;
class VAxis;
class VCascade;
struct FollowingAxes;
struct NextContourColouring;
class VContourPlot;
class VGLGraphWidget;
class VGraphTextBox;
class VPlotData;
class VPTemplate;

class VGraphLayer : public QObject {
    Q_OBJECT

public:
    // Default preferences; axes at the template's positions, else x 4 and y 11.
    VGraphLayer(VGLGraphWidget* graph, const QString& xTitle, const QString& yTitle, const QString& zTitle,
                int type);
    // A copy of the given preferences (defaults when null); axes at the
    // template's positions, else by the preferences' axis-position mode.
    VGraphLayer(VGLGraphWidget* graph, const PlotPreferences* preferences, const QString& xTitle,
                const QString& yTitle, const QString& zTitle, int type);
    // A layer of type 1 without axes, for the 3-D layer to complete.
    VGraphLayer(VGLGraphWidget* graph, const PlotPreferences* preferences);
    // Deletes the cascade, text boxes and axes; plots it held are left in no
    // layer.
    ~VGraphLayer() override;

    // ---- Text boxes
    // The legend the type asks for (none for type 0): a line-plot legend,
    // hidden until UpdateLegend fills it, or a contour legend; its font,
    // offset and shown flag from the template's layer settings when it
    // carries them.
    virtual void CreateLegends();
    // Every legend lists the names of the plots that are visible or listed
    // when hidden (nothing while the layer is hidden), takes its size from
    // them unless the user resized it, and is laid out again. A line-plot
    // legend with nothing to list, or whose box is switched off, hides.
    virtual void UpdateLegend();
    // Title boxes for the x and y axes (the 2-D layer has no z title box).
    virtual void CreateAxisTitles(bool xTitle, bool yTitle, bool zTitle);
    // Makes box the title of axis 0, 1 or 2: the layer's title text in the
    // axis-title font, a y title turned by 270 degrees.
    virtual void InstallAxisTitleBox(VGraphTextBox* box, int axis);
    // Every box of the kind shows text as its only line.
    virtual void SetAxisTitleText(int kind, const QString& text);
    virtual void ShowAxisTitle(int kind, bool show);
    // Whether the last box of the kind would be visible; false without one.
    virtual bool IsTextBoxShown(int kind) const;
    // Every box lays itself out again for the graph's size; a graph that
    // keeps its area clear fits the area to the tick labels first.
    virtual void UpdateTextBoxes();
    // The axis-title placements of the template, when it carries them.
    virtual void ApplyAxisTitleSettings();
    virtual void ShowAllTextBoxes();
    // The legend's box flag; the legend hides until UpdateLegend shows it.
    virtual void SetLegendShown(bool show);
    // The legend offset that puts the legend where its placement says.
    virtual void StoreLegendPosition(VGraphTextBox* legend, int width, int height);
    // The first box of kind 4 or 5, or null.
    VGraphTextBox* GetLegend() const;
    const QList<VGraphTextBox*>& GetTextBoxes() const { return textBoxes_; }

    // ---- Plot caches
    // A plot on a table data set is shown through SwapCachedLinePlot; any
    // other plot is ignored.
    virtual void AddLinePlotCached(VPlotData* plot, bool clear, bool resetX, bool resetY);
    // Type 2 only (otherwise nothing happens and the entry stays where it
    // was). Shows the entry's plot in place of the one shown now,
    // which takes its style along and is parked under its legend text (or
    // deleted with its data set when nothing else owns them and the cache
    // cannot keep them). The entry is used up: taken out of the cache when
    // it was there, its plot and set handed to the graph and the registry.
    // With clear the cache is emptied first and the layer's other plots are
    // removed.
    virtual void SwapCachedLinePlot(LinePlotCache* entry, bool clear, bool resetX, bool resetY);
    // The entry parked under key, now the most recently used; null when none.
    virtual LinePlotCache* FindCachedLinePlot(const QString& key);
    virtual VPlotData* GetCachedLinePlot(const QString& key);
    // A new contour plot on the data set parked under key, which leaves the
    // cache and is registered again; null when nothing is parked there or no
    // valid plot can be made on it (the set then stays parked).
    virtual VContourPlot* GetContourPlot(const QString& key, const QString& colorMapName);
    // Type 5: the new plot takes the shown plot's display settings, and the
    // shown plot is removed (RemovePlotAndData) before the new one is added.
    virtual void ReplaceContourPlot(VContourPlot* plot, bool resetX, bool resetY);
    // The colouring ReplaceContourPlot gives the next plot, known before
    // that plot is made: the shown plot's settings (its value ranges when
    // the layer does not scale the intensity to each plot), else those of
    // the named colour map.
    NextContourColouring NextContourColouringOf(const QString& colorMapName) const;
    // The plot leaves the layer, its line-out layer and the graph and is
    // deleted; its data set is parked under the plot's legend text.
    virtual void RemovePlotAndData(VContourPlot* plot);
    virtual void ClearCache();
    CostLimitedCache<LinePlotCache>* GetLinePlotCache() const { return linePlotCache_.get(); }
    CostLimitedCache<ContourCacheEntry>* GetContourCache() const { return contourCache_.get(); }
    VPlotData* GetCurrentCachedPlot() const;

    // ---- Template streams, for the item ids the caller stores.
    // Layer number, name, type, link layers' numbers, which axes exist,
    // shown flag and origin.
    virtual void WriteLayerHeader(QDataStream& stream) const;
    // The legend's blocks, when ids hold 1003 or 2001: font and offset
    // (1003), lines (2001), settings (always).
    virtual void WriteLegendSettings(QDataStream& stream, const QList<int>& ids) const;
    // WriteTitleBoxSettings for every axis-title box, when ids hold 1102 or
    // 2101.
    virtual void WriteTitleSettings(QDataStream& stream, const QList<int>& ids) const;
    virtual void WriteTitleBoxSettings(QDataStream& stream, const QList<int>& ids, const VGraphTextBox* box,
                                       int kind) const;
    // Layer number, plot count, then each plot's position (from 1) and block.
    virtual void WritePlots(QDataStream& stream, const QList<int>& ids) const;

    // Makes an empty layer ready for a new kind of plot: new axes and title
    // boxes; the type becomes 0 (or the given 3-D type).
    virtual void SetupAxes(bool flag, const QString& xTitle, const QString& yTitle, const QString& zTitle, int type);

    // ---- Plots
    // Membership checks and range update common to all plots: refused with
    // "This plot is already in this layer.  Plot not added." or "This plot is
    // in another layer.  Plot not added.".
    virtual bool AddPlot(PlotDataBase* plot, bool resetX, bool resetY);
    // Refused with "Cannot add a contour graph to this layer." when the layer
    // holds plots and its type is neither 0 nor 5.
    virtual bool AddContourPlot(VContourPlot* plot, bool repaint, bool resetX, bool resetY);
    // Refused with "Cannot add a line graph to this layer." when the layer
    // holds plots and its type is not 0 to 3, and with "Check for no data or
    // unequal arrays.  Plot data not added." for empty or unequal arrays.
    // An invalid colour (NoLineColor) or resolveStyle asks for a free style;
    // a template's line settings take precedence.
    virtual bool AddLinePlot(VPlotData* plot, const QColor& color, bool repaint, bool resetX, bool resetY,
                             bool resolveStyle);
    virtual bool AppendPlotId(const PlotDataBase* plot);
    // False when the plot is not in the layer.
    virtual bool RemovePlot(PlotDataBase* plot, bool repaint, bool resetX, bool resetY, bool deleteFromGraph,
                            bool deleteDataSet, bool alsoFromLineout, bool closeLineout);
    // Removes the first plot until none is left or a removal fails.
    virtual bool RemovePlots(bool repaint, bool resetX, bool resetY, bool deleteFromGraph, bool deleteDataSet,
                             bool alsoFromLineout, bool closeLineout);
    virtual bool RemovePlotId(const PlotDataBase* plot);
    // Refused with "Cannot make a cascade in this layer." unless the type is
    // 1, and with "No plots to make a cascade." for an empty layer.
    virtual void MakeCascade();
    virtual void RemoveCascade();
    virtual bool IsCascade() const { return type_ == 3; }
    virtual bool IsEmpty() const { return plotIds_.isEmpty(); }
    virtual bool ContainsPlotId(int plotId) const { return plotIds_.contains(plotId); }
    virtual PlotDataBase* GetFirstPlot() const;
    // The value under a pick: contour layers (2-D and 3-D) ask their first
    // plot, others the plot whose id the item carries.
    virtual void GetSelectedValue(const SelectedItem* item, double* x, double* y, double* z) const;
    const QList<int>& GetPlotIds() const { return plotIds_; }

    // ---- Ranges and axes
    virtual void ResetDataRange();
    // An empty layer gets the range (0, 0, 0); otherwise the ranges of the
    // visible plots (all plots with allPlots) are merged. Then AutoScaleAxes.
    virtual void ComputeDataRange(bool allPlots);
    virtual void UpdateDataRange();
    virtual void AutoScaleAxes();
    virtual void AutoScaleAxis(VAxis* axis);
    virtual void ResetAxis(VAxis* axis, int index);
    // One axis of FollowData.
    virtual void FollowAxisData(VAxis* axis, int index);
    virtual void Rescale(bool allPlots, bool x, bool y, bool z, bool updateAll);
    virtual void RescaleAxes(bool x, bool y, bool z);
    virtual void RescaleAll(bool allPlots);
    virtual void RescaleVisible();
    // After the plots changed their data (another time or variable): each
    // requested axis takes the range of the visible plots, except for the
    // ends the user fixed (Axes Properties, a zoom or a template), which
    // stay. The scale type and a step the user gave are kept while they fit.
    virtual void FollowData(bool x, bool y, bool z);
    // How FollowData would set the x and y axes for the data of a plot.
    FollowingAxes FollowingAxesOf() const;
    virtual void ClearZoomHistory();
    // Zooms both axes to the rectangle between two widget pixels (any
    // corner order); a rectangle beside the axes box is ignored.
    virtual void ZoomToRect(int x1, int y1, int x2, int y2);
    // Fixes the axis to the range between two normalised values, saving the
    // range it had on the axis's zoom history.
    virtual void ApplyZoom(VAxis* axis, double first, double second);
    // Back to the range before the last zoom of each axis asked for.
    virtual void UndoZoom(bool x, bool y);
    // The data values under a widget pixel, held to the axes box.
    virtual void PixelToData(int px, int py, double* x, double* y) const;

    // ---- Tools
    // The span of the x-range selection tool; the x axis's plotted range
    // while the tool holds none (both 0 for a layer without an x axis).
    virtual void GetRangeSelection(double* x1, double* x2) const;
    // Marks the span between two x values (either order) on the tool.
    virtual void SetRangeSelection(double x1, double x2);
    virtual void ClearRangeSelection();
    bool HasRangeSelection() const { return rangeSelection_.IsSet(); }
    // Brings the tools up to date with the axes: the range-selection span
    // is held within the x axis's range, and the layer tool bar's read-out
    // follows it while the graph is in the x-range mode with this layer
    // active. (The layer has no single-selection or calibration tools.)
    virtual void UpdateTools();
    // The template's axis position codes for this layer; false, outputs
    // unchanged, when it has none. A code outside its axis's group keeps the
    // output unchanged.
    virtual bool GetAxisPositions(int* x, int* y) const;
    // 0 x, 1 y, 2 z; null otherwise.
    VAxis* GetAxis(int index) const;

    // ---- Coordinates: widget percent (y up from the bottom), the layer's
    // normalised square (-0.5 to 0.5) and axis values.
    double PercentToNormalized(const VAxis* axis, double percent) const;
    double NormalizedToPercent(const VAxis* axis, double normalized) const;
    // A value of an axis of that extent and scale in the normalised square.
    static double DataToNormalized(double value, double min, double max, bool log);
    static double AxisDataToNormalized(const VAxis* axis, double value);
    static double AxisNormalizedToData(const VAxis* axis, double normalized);

    // ---- Linked axes: an axis linked to another layer's axis shares its
    // settings block (range, ticks, zoom). Unlinking (a null layer) leaves
    // the axis a private copy of the settings it had.
    void SetXLinkLayer(VGraphLayer* other, int otherIndex);
    void SetYLinkLayer(VGraphLayer* other, int otherIndex);
    void LinkAxis(int index, VGraphLayer* other, int otherIndex);
    VGraphLayer* GetXLinkLayer() const { return xLinkLayer_; }
    VGraphLayer* GetYLinkLayer() const { return yLinkLayer_; }
    VGraphLayer* GetZLinkLayer() const { return zLinkLayer_; }

    // ---- Line styles
    // False when another line plot of the layer has that colour, pen style
    // and symbol kind (-1 for no symbols).
    virtual bool IsStyleFree(const VPlotData* plot, const QColor& color, int penStyle, int symbolKind) const;
    // With an invalid colour the first free (pen style, symbol, colour);
    // with a colour, ResolveLineStyleConflict.
    virtual void AssignLineStyle(VPlotData* plot, const QColor& color);
    // Keeps a unique style; otherwise changes the colour, else the symbol,
    // else the pen style until it is unique.
    virtual void ResolveLineStyleConflict(VPlotData* plot);

    // ---- Fields
    VGLGraphWidget* GetGraph() const { return graph_; }
    PlotPreferences* GetPreferences() const { return preferences_.get(); }
    QString GetName() const { return name_; }
    int GetLayerNumber() const { return layerNumber_; }
    int GetLayerType() const { return type_; }
    // Also makes the caches and legends the type needs.
    void SetLayerType(int type);
    bool IsShown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }
    VCascade* GetCascade() const { return cascade_.get(); }
    const QStringList& GetAxisTitles() const { return axisTitles_; }
    void SetXAxisTitle(const QString& text);
    void SetYAxisTitle(const QString& text);
    void SetZAxisTitle(const QString& text);
    // Percent of the graph size; the vector is shared. Placed text boxes
    // other than legends move with the layer.
    void SetOrigin(const VVector3D& origin);
    VVector3D GetOrigin() const { return origin_; }
    VVector3D GetDataMin() const { return dataMin_; }
    VVector3D GetDataMinPositive() const { return dataMinPositive_; }
    VVector3D GetDataMax() const { return dataMax_; }
    QPoint GetLegendOffset() const { return legendOffset_; }
    // Pixels between the legend and the corner its placement names.
    void SetLegendOffset(const QPoint& offset) { legendOffset_ = offset; }
    // The unit of the values a contour legend's colour scale stands for
    // ("eV"); empty when not known.
    void SetValueUnits(const QString& units) { valueUnits_ = units; }
    const QString& GetValueUnits() const { return valueUnits_; }
    bool GetAutoscaleIntensity() const { return autoscaleIntensity_; }
    void SetAutoscaleIntensity(bool on);

    // The colour that asks AddLinePlot and AssignLineStyle for a free style.
    static QColor NoLineColor() { return QColor(); }

signals:
    void HaveCascade(bool on);
    void AboutToChangeAxisData();
    void AxisDataChanged();

protected:
    // Deletes the cascade, the axes and the text boxes (all but the contour
    // legend when asked) and clears the link layers.
    void ClearAxesAndBoxes(bool keepContourLegend);
    // The layer's axes from now on.
    void InstallAxes(std::unique_ptr<VAxis> x, std::unique_ptr<VAxis> y, std::unique_ptr<VAxis> z);
    // The layer owns the box from now on.
    void AdoptTextBox(VGraphTextBox* box) { textBoxes_.append(box); }
    VPTemplate* GraphTemplate() const;
    // A new contour plot of this graph on a contour data set, or null.
    virtual VContourPlot* MakeContourPlot(DataSetBase* set, const QString& colorMapName);
    void Setup(VGLGraphWidget* graph, const QString& xTitle, const QString& yTitle, const QString& zTitle, int type);

private:
    void CreateAxes(int xPosition, int yPosition);
    void DeleteAxes();
    void CreateCachesForType();
    // The outgoing plot of a swap: parked when the cache takes it, deleted
    // with its set when nothing else owns them.
    void ParkLinePlot(VPlotData* plot, const QString& key);
    void ApplyTemplateToSetup(int layerNumber);
    bool ApplyTemplateLineSettings(VPlotData* plot);
    void MergePlotRange(PlotDataBase* plot);
    // Directions no plot gave a value to get the range (0, 0).
    void ZeroEmptyDirections();
    // The link layer of an axis direction, or null.
    VGraphLayer* LinkLayerOf(int index) const;
    bool IsLinkedWithinGraph(int index) const;
    void RemakeTicks(VAxis* axis);
    // Normalised coordinates of a widget pixel (y down from the top), held
    // to the axes box; false for a widget without area.
    bool PixelToNormalized(int px, int py, double* nx, double* ny) const;
    void ClearLinkLayers();
    void RemoveTextBoxesOfKind(int kind);
    bool HasTextBoxOfKind(int kind) const;
    void ClearLegendUserResized();
    void DetachPlots();
    QList<VPlotData*> OtherLinePlots(const VPlotData* plot) const;
    void ApplyStyle(VPlotData* plot, const QColor& color, int penStyle, int symbolKind);
    void ShowSymbols(VPlotData* plot, int symbolKind);

    VGLGraphWidget* graph_;
    std::unique_ptr<PlotPreferences> preferences_;
    QList<int> plotIds_;
    QList<VGraphTextBox*> textBoxes_;
    QStringList axisTitles_;
    QString name_;
    int layerNumber_ = 0;
    std::unique_ptr<VAxis> xAxis_;
    std::unique_ptr<VAxis> yAxis_;
    std::unique_ptr<VAxis> zAxis_;
    QPointer<VGraphLayer> xLinkLayer_;
    QPointer<VGraphLayer> yLinkLayer_;
    QPointer<VGraphLayer> zLinkLayer_;
    bool shown_ = true;
    std::unique_ptr<VCascade> cascade_;
    bool autoscaleIntensity_ = true;
    int type_ = 0;
    VVector3D dataMin_;
    VVector3D dataMinPositive_;
    VVector3D dataMax_;
    VVector3D origin_;
    QPoint legendOffset_{-2, -2};
    QString valueUnits_;
    std::unique_ptr<CostLimitedCache<LinePlotCache>> linePlotCache_;
    std::unique_ptr<CostLimitedCache<ContourCacheEntry>> contourCache_;
    QPointer<VPlotData> currentCachedPlot_;
    XRangeSelection rangeSelection_;
};
