#pragma once

// The plotting library's graph: an OpenGL widget that owns its layers, its
// graph-level text boxes (the title and free text), every plot shown in it,
// its plot preferences, the picked-object record, the shaded regions, a
// table copy buffer, and its menus and tool bars.
//
// Identifiers: every widget takes its id from a process-wide counter (the
// first widget gets 1; ids are never reused). Live widgets are listed in a
// class-wide registry in set-up order. Plots belong to the graph, which
// deletes them explicitly; layers refer to them by plot id. A plot may be
// listed by several graphs; it is deleted only when the last of them lets
// it go.
//
// Refusals go through ShowPlotMessage with the graph as parent and leave
// the graph unchanged.
//
// Drawing: the scene (every shown layer's plots, then its axes, with the
// axes' texts painted over them) is drawn with OpenGL into an image kept
// between repaints. The mouse overlays (cross-hairs, rubber band) are state
// painted over that image, so a pointer move repaints the overlay only and
// costs the same whatever the plots hold. The same scene is drawn again in
// GL_SELECT mode for a pick and in GL_FEEDBACK mode for printing.
//
// Coordinates: widget pixels with y down from the top; widget percent with
// y up from the bottom; each layer's axes box is the normalised square
// [-0.5, 0.5]^2, placed by the graph offset and size and the layer origin.

#include "plot/draw_mode.h"
#include "plot/pick_window.h"
#include "plot/vector3d.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QOpenGLWidget>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class ContourDataSet;
struct ContourDataSettings;
struct ContourSettings;
class DataSetBase;
class DoubleArray;
class GLFeedbackPrinter;
class GLTextService;
class PlotDataBase;
class PlotPreferences;
class QContextMenuEvent;
class QDataStream;
class QMenu;
class QOpenGLFramebufferObject;
class QPixmap;
class QTimer;
class RegionData;
struct RegionSettings;
class SelectedItem;
class ShadeRegionOverlay;
struct ShadeRegion;
class VContourPlot;
class VGraphLayer;
class VGraphTextBox;
class VMenuAxes;
class VMenuEdit;
class VMenuFile;
class VMenuGraph;
class VMenuHelp;
class VMenuLayer;
class VMenuText;
class VMenuView;
class VPlotData;
class VPTemplate;
class VTableCopyBuffer;
class VToolBarContour;
class VToolBarGraph;
class VToolBarLayer;

class VGLGraphWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    // With layerType 0 to 5 the graph gets a first layer of that type with
    // the three axis titles, and its title box; with a higher (3-D) type it
    // gets no layer here.
    VGLGraphWidget(QWidget* parent, const QString& xTitle, const QString& yTitle, const QString& zTitle,
                   int layerType, const char* name = nullptr);
    // Plots still listed by another graph survive; the data sets that this
    // graph made and no plot uses are deleted when the delete-unused flag is
    // set.
    ~VGLGraphWidget() override;

    int GetWidgetId() const { return widgetId_; }

    // ---- Plots
    // Registers a line plot with the graph (in no layer) under a name unique
    // in the graph. Refused with "Check for no data or unequal arrays.  Plot
    // data not added." when its arrays are empty or differ in length, and
    // with "This plot has already been added." when it is in the graph.
    virtual bool AddPlot(VPlotData* plot);
    // Appends the plot unless it is listed already (false then).
    virtual bool AddPlotToList(PlotDataBase* plot);
    // Takes the plot out of the list and, with deletePlot, deletes it unless
    // another graph lists it. False when the plot is not in this graph or a
    // layer of this graph still holds it.
    virtual bool RemovePlot(PlotDataBase* plot, bool deletePlot);
    // Every plot of the data set leaves its layer, or the graph when in none.
    virtual void DeletePlotsOfDataSet(int dataSetId, bool deletePlots);
    // The same for the line plots of the data set with that X or Y column.
    virtual void DeleteLinePlotsOfColumn(int dataSetId, int columnId, bool deletePlots);
    // Removes the plot from its layer (and a contour plot from its line-out
    // layer) and from the graph, and deletes it unless another graph lists
    // it. Returns whether the layers let it go.
    virtual bool DeletePlot(PlotDataBase* plot, bool repaint, bool resetX, bool resetY);
    virtual bool ContainsPlot(const PlotDataBase* plot) const;
    virtual bool HasPlotsInLayers() const;
    virtual int CountPlotsUsingDataSet(int dataSetId) const;
    // For every line plot: count + 1, and its data-set id appended once.
    virtual void ListLinePlotDataSets(QList<int>& ids, int& count) const;
    // The line plots of the data set with an X or Y column in columnIds are
    // told that their data changed.
    virtual void NotifyColumnsChanged(int dataSetId, const QList<int>& columnIds);
    // The same when only points (rows) first ... first + removed - 1 of
    // the columns gave way to `inserted` new ones (a data table's rows
    // edited, inserted or deleted): the plots are told which
    // (VPlotData::PointsReplaced).
    virtual void NotifyPointsReplaced(int dataSetId, const QList<int>& columnIds, int first, int removed,
                                      int inserted);
    // New arrays for a line plot whose current arrays are present and of
    // equal length; refused otherwise with "Check for no data or unequal
    // arrays.  Plot data not changed.".
    virtual void SetLinePlotValues(VPlotData* plot, const DoubleArray& x, const DoubleArray& y);
    // The plot's name made unique among the graph's other plots.
    virtual void SetUniquePlotName(PlotDataBase* plot);
    virtual QString MakeUniquePlotName(PlotDataBase* plot);
    virtual void EmitDatasetAdded(DataSetBase* set);

    // Lists a plot that another graph owns: this graph shows it but never
    // deletes it, does not keep its owner from deleting it, and forgets it
    // when it is deleted.
    virtual void BorrowPlot(PlotDataBase* plot);
    bool IsBorrowedPlot(const PlotDataBase* plot) const { return borrowedPlots_.contains(plot); }

    PlotDataBase* FindPlot(int plotId) const;
    VPlotData* FindLinePlot(int dataSetId, int xColumnId, int yColumnId) const;
    VContourPlot* FindContourPlot(int dataSetId) const;
    const QList<PlotDataBase*>& GetPlots() const { return plots_; }

    // ---- Layers
    // A new layer with the graph's preferences becomes the active layer; then
    // the title box and the template (the 2-D graph ignores template3D).
    virtual void AddTitledLayer(const QString& xTitle, const QString& yTitle, const QString& zTitle, int layerType,
                                bool template3D);
    // A further layer, 2 % right of and above the last one; not made active.
    virtual VGraphLayer* AddLayer(const QString& xTitle, const QString& yTitle, const QString& zTitle,
                                  int layerType);
    virtual void SetActiveLayer(VGraphLayer* layer);
    // n counts from 1 in list order; a number outside the layers is ignored.
    virtual void SetActiveLayerByNumber(int n);
    // For new data in the same graph: text boxes, layers and plots go, then
    // one new layer (of the template's first layer type, else 1).
    virtual void ResetLayers();
    // New layers while the plots stay in the graph, in no layer.
    virtual void ResetGraph();
    // Rescales those axes of every layer, then repaints.
    virtual void Rescale(bool x, bool y);
    virtual void RescaleAll();
    VGraphLayer* GetActiveLayer() const { return activeLayer_; }
    const QList<VGraphLayer*>& GetLayers() const { return layers_; }

    // ---- Drawing and picking
    // Multiplies the current matrix by the layer's orthographic projection:
    // the whole widget visible and the layer's axes box on [-0.5, 0.5]^2.
    virtual void SetLayerProjection(const VGraphLayer* layer);
    // The layer's plots in the current draw mode; in a select pass the
    // active layer's line plots are named 3 and their id, contour plots 4.
    virtual void DrawLayerPlots(VGraphLayer* layer);
    // One pass in GL_FEEDBACK mode into the buffer the caller has set with
    // glFeedbackBuffer; returns the number of values (negative when the
    // buffer overflowed; 0 without a GL context). The mode is GL_RENDER
    // afterwards.
    virtual int RenderFeedback();
    // The layers' plots alone, drawn into a framebuffer of the widget's
    // size; a null image without a GL context.
    virtual QImage GrabGraphImage();
    // The graph as it shows on screen: the frame buffer with the visible
    // text boxes copied over it; a null image when no frame buffer could be
    // read.
    QImage GraphPicture();
    // Picks at the pick point: fills the selected item (kind 0 when nothing
    // or when the selection buffer overflowed) and may make the layer under
    // the point active.
    virtual void PickAtCursor();
    // The part of the layer's normalised square that a select pass round a
    // point of the frame buffer (rows counted from its bottom) sees, `half`
    // pixels each way, widened as OpenGL's single precision needs.
    PickWindow FramebufferWindow(const VGraphLayer& layer, QPointF centre, double half) const;
    // Shows the picked value on the layer tool bar and announces it; false
    // when the pick is no point or cell.
    virtual bool ShowSelectedValue();
    // The last shown layer whose axes box holds the pick point, or null; a
    // 3-D active layer when it is shown.
    VGraphLayer* GetLayerAtCursor() const;
    // The plot a line pick names: in a cascade layer, whose picks carry the
    // curve index, the layer's visible plot at that index; null when the
    // pick is no line or its plot has gone.
    PlotDataBase* FindSelectedPlot() const;
    QPoint GetPickPoint() const { return pickPoint_; }
    void SetPickPoint(const QPoint& point) { pickPoint_ = point; }

    // ---- Cross-hairs and rubber band (mouse overlays)
    // Cursor mode 4, the pointer on the cross-hair point (the centre of the
    // box when the point lies outside it) and the cross-hairs following it.
    virtual void StartCrossHairs();
    // Moves the cross-hairs to the pixel: the cross-hair point becomes its
    // normalised position on the active layer.
    virtual void DrawCrossHairs(int x, int y);
    // Shows the dashed rubber band between two corner pixels.
    virtual void DrawRubberBand(const QPoint& start, const QPoint& end);
    bool IsRubberBandShown() const { return bandShown_; }

    // Opens a help page through the library's help launcher.
    virtual void ShowHelp(const QString& url);
    // Schedules a repaint that draws the scene again.
    void update();

    // ---- Templates
    // Applies the template's further layers (type 1, up to the template's
    // layer count), its free text boxes, then its data.
    virtual void ApplyTemplate();
    // A template with data (VPTemplateWData) rebuilds the saved graph's data
    // sets, line plots on them, their shaded regions and then its contour
    // plots; any other template rebuilds nothing. Stored records come from
    // files: a record that does not fit (counts, layer numbers, unknown ids,
    // unusable regions) is skipped.
    virtual void RebuildDataFromSettings();
    virtual void RebuildContoursFromSettings();
    // A new region from a stored one (the caller owns it); its kind is 0
    // when the stored arrays do not make a region.
    virtual RegionData* RebuildRegionFromSettings(const RegionSettings& settings);
    // The 3-D graph takes the kind of its layers from the template.
    virtual void ApplyTemplateLayerKind();
    virtual void SetTemplate(VPTemplate* graphTemplate);
    VPTemplate* GetTemplate() const { return template_; }
    // The graph's part of a template file's graph block: the layer count
    // with each layer's record, then the graph's records of the listed item
    // ids (plot_template.h).
    virtual void WriteLayers(QDataStream& stream) const;
    virtual void WriteGraph(QDataStream& stream, const QList<int>& ids) const;

    // ---- Graph-level text boxes
    // The title box (kind 3) from the template or the preferences; it
    // replaces an earlier title box.
    virtual void CreateTitleBox();
    virtual void SetTitle(const QString& title);
    QString GetTitle() const { return title_; }
    virtual void ShowTitle(bool shown);
    // The first graph-level box of that kind shows text as its only line.
    virtual void SetTextBoxText(int kind, const QString& text);
    virtual void SetTitleFont(const QFont& font);
    virtual void SetLegendFont(const QFont& font);
    virtual void SetTextFont(const QFont& font);
    // Every graph-level and layer text box lays itself out for width x height.
    virtual void LayoutTextBoxes(int width, int height);
    // Axis-title boxes of every layer go back to automatic placement.
    void ResetAxisTitlePlacements();
    virtual void DeselectAllTextBoxes();
    // Enables the Text menu's "Hide" item.
    virtual void EnableHideTextItem(bool enabled);
    // Appends a box to the graph's own boxes; the graph owns it from now on.
    virtual void AddTextBox(VGraphTextBox* box);
    const QList<VGraphTextBox*>& GetTextBoxes() const { return textBoxes_; }

    // ---- Geometry, in percent of the widget; the vector is shared (a copy
    // is kept while the area is kept clear).
    virtual void SetGraphOffset(const VVector3D& offset);
    virtual void SetGraphSize(const VVector3D& size);
    VVector3D GetGraphOffset() const { return graphOffset_; }
    VVector3D GetGraphSize() const { return graphSize_; }
    // With on, the graph area is the one set (SetGraphOffset, SetGraphSize)
    // made smaller wherever a text would cover it: on the left for the y
    // axes' titles and tick labels, at the bottom for the x axes' ones, on
    // the right for the legends. A layer's legend then stands beside the
    // area (its top at the layer's legend offset); a legend of the graph
    // itself keeps its own place and the area ends left of it. The area
    // keeps at least a fifth of the widget each way. Meant for graphs of one
    // layer at the graph's origin.
    void SetAreaKeptClear(bool on);
    bool IsAreaKeptClear() const { return areaKeptClear_; }

    // ---- Appending plots
    // While one lives, the plots added to the graph change nothing else of
    // its picture: a graph of one line layer then keeps its plots drawn
    // apart from the axes, and its next repaint draws only the plots
    // appended, over those drawn before, when the axes and the area are as
    // they were. Any other change repaints every plot, as always.
    class PlotAppending {
    public:
        explicit PlotAppending(VGLGraphWidget* graph);
        ~PlotAppending();
        PlotAppending(const PlotAppending&) = delete;
        PlotAppending& operator=(const PlotAppending&) = delete;

    private:
        VGLGraphWidget* graph_;
    };
    // How many plots the last repaint of the scene drew.
    int PlotsDrawnByLastRepaint() const { return plotsDrawnByLastRepaint_; }
    // While held, a paint shows white alone and makes no scene, so that a
    // window of several graphs can have each make its first scene (a costly
    // first use of its GL context) in an event-loop turn of its own; let go,
    // the graph repaints.
    void HoldScene(bool held);
    bool IsSceneHeld() const { return sceneHeld_; }
    // The scenes made so far (SceneMade tells of each).
    int ScenesMade() const { return scenesMade_; }

    // ---- State
    virtual void SetDirectory(const QString& directory) { directory_ = directory; }
    QString GetDirectory() const { return directory_; }
    virtual void SetDrawPlots(bool on) { drawPlots_ = on; }
    bool GetDrawPlots() const { return drawPlots_; }
    virtual void SetPrintLabelFlag(bool on) { printLabelFlag_ = on; }
    bool GetPrintLabelFlag() const { return printLabelFlag_; }
    virtual void SetDeleteUnusedDataSets(bool on) { deleteUnusedDataSets_ = on; }
    virtual bool GetDeleteUnusedDataSets() const { return deleteUnusedDataSets_; }
    virtual void SetFeedbackPrinter(GLFeedbackPrinter* printer) { feedbackPrinter_ = printer; }
    GLFeedbackPrinter* GetFeedbackPrinter() const { return feedbackPrinter_; }
    // The mode of the GL pass being drawn (render except while printing or
    // picking).
    virtual void SetDrawMode(DrawMode mode) { drawMode_ = mode; }
    DrawMode GetDrawMode() const { return drawMode_; }
    // Where the GL pass puts its text; the widget paints it after the pass.
    GLTextService& GetTextService() const { return *textService_; }
    // Takes ownership of preferences (ignored when null).
    virtual void SetPreferences(PlotPreferences* preferences);
    PlotPreferences* GetPreferences() const { return preferences_.get(); }
    // Shares the given record.
    virtual void SetSelectedItem(const SelectedItem& item);
    SelectedItem& GetSelectedItem() { return *selectedItem_; }
    virtual void ClearSelection();
    // Stores the cursor mode (0 select, 1 zoom, 2 co-ordinates, 3 data,
    // 4 cross-hairs, 5 x-range), clears the selection, announces the mode
    // and repaints.
    virtual void SetCursorMode(int mode);
    int GetCursorMode() const { return cursorMode_; }
    // Shares the given vector.
    virtual void SetCrossHairPoint(const VVector3D& point) { crossHairPoint_ = point; }
    VVector3D GetCrossHairPoint() const { return crossHairPoint_; }
    virtual void SetCrowdedWarning(bool on) { crowdedWarning_ = on; }
    bool GetCrowdedWarning() const { return crowdedWarning_; }
    virtual bool IsCrossHairDrawn() const { return crossHairDrawn_; }
    virtual void AddShadeRegion(const ShadeRegion& region);
    virtual bool HasShadeRegions() const;
    ShadeRegionOverlay& GetShadeOverlay() const { return *shadeOverlay_; }
    VTableCopyBuffer* GetCopyBuffer() const { return copyBuffer_.get(); }
    // The 16-bit line-stipple pattern of a Qt pen style; 0 (no line) for an
    // unknown style.
    unsigned short GetStipplePattern(int penStyle) const { return stippleMap_.value(penStyle, 0); }
    // Refreshes the data-set list dialog of the View menu when it is shown.
    void RefreshDataSetsDialog();

    VMenuAxes* GetMenuAxes() const { return menuAxes_; }
    VMenuEdit* GetMenuEdit() const { return menuEdit_; }
    VMenuFile* GetMenuFile() const { return menuFile_; }
    VMenuGraph* GetMenuGraph() const { return menuGraph_; }
    VMenuHelp* GetMenuHelp() const { return menuHelp_; }
    VMenuLayer* GetMenuLayer() const { return menuLayer_; }
    VMenuText* GetMenuText() const { return menuText_; }
    VMenuView* GetMenuView() const { return menuView_; }
    VToolBarContour* GetToolBarContour() const { return toolBarContour_; }
    VToolBarGraph* GetToolBarGraph() const { return toolBarGraph_; }
    VToolBarLayer* GetToolBarLayer() const { return toolBarLayer_; }

    // ---- Class-wide state
    // Every live graph widget, in set-up order.
    static const QList<VGLGraphWidget*>& RegisteredWidgets();
    static void UnregisterGraphWidget(VGLGraphWidget* widget);
    // Repaints every registered widget that is visible.
    static void UpdateAllVisibleGraphs();
    // The number of plots, over all graph widgets, that use the data set.
    static int CountDataSetUsers(int dataSetId);
    // The graph widgets with a plot on the data set, in set-up order.
    static QList<VGLGraphWidget*> GraphsUsingDataSet(int dataSetId);
    // The first contour plot on the data set in the registered widgets, and
    // its widget; null when none.
    static VContourPlot* FindContourPlotInAllGraphs(int dataSetId, VGLGraphWidget** widget);
    // The 15 line colours and 6 Qt pen styles offered to new line plots.
    static QList<QColor> GetDefaultColorList();
    static QList<int> GetDefaultPenStyleList();
    // The library's help folder: path with "/VeltarPlot" appended unless it
    // holds "html/VeltarPlot" or "html\VeltarPlot" (any case), cleaned.
    static void SetPlotHelpPath(const QString& path);
    static QString GetHelpPath();
    static QString GetVersionText();
    // The application name shown in saved files and template folders
    // (empty until set), and the application folder (empty).
    static void SetApplicationName(const QString& name);
    static QString GetApplicationName();
    static QString GetApplicationDir();
    // The image format the graph image export chose last (0 at start).
    static void SetImageFormatIndex(int index);
    static int GetImageFormatIndex();
    // The window icon of the library's dialogs (not owned); cleared by the
    // set-up of every widget.
    static void SetDialogIcon(const QPixmap* icon);
    static const QPixmap* GetDialogIcon();
    static void SetFeedbackTextCount(int count);
    static int GetFeedbackTextCount();
    // The value range above which a contour plot's log-scale switch applies.
    static double GetLogScaleRange();

public slots:
    // Every layer updates its legend, then the graph repaints.
    virtual void UpdateAll();

signals:
    void CellSelected(int region, int outer, int inner);
    void CursorModeChanged(int mode);
    void DataPointClicked(double x, double y);
    void DatasetAdded(DataSetBase* set);
    void DataValueSelected(double x, double y, double z);
    void ItemSelected(SelectedItem* item);
    void SceneMade();
    void LineSelected(int plotId);
    // The user marked an x range (low, high) on the active layer in the
    // x-range mode.
    void XRangeSelected(double x1, double x2);

protected:
    void hideEvent(QHideEvent* event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // A popup at the event's position holding the menus, titled, in order;
    // it deletes itself when closed.
    void PopUpMenus(const QContextMenuEvent* event, const QList<std::pair<QMenu*, QString>>& menus);
    // Appends a layer the graph owns from now on; not made active.
    void AppendLayer(VGraphLayer* layer) { layers_.append(layer); }
    // The graph block's dimension flag: 0 for a 2-D graph.
    virtual void WriteDimension(QDataStream& stream) const;
    // The Graph menu from now on (the graph deletes the one it had).
    void ReplaceMenuGraph(VMenuGraph* menu);
    // The area kept clear of texts was fitted anew; repaints.
    virtual void GraphAreaChanged();

    // ---- Drawing
    // One pass of every shown layer (only the active one when selecting) in
    // the mode; the GL context current, the render mode already set.
    virtual void DrawScene(DrawMode mode);
    // The scene and its texts into the target, cleared white first; the GL
    // context current.
    void RenderSceneInto(QOpenGLFramebufferObject& target);
    QSize FramebufferSize() const;

private:
    // The line plots of the data set with an X or Y column in columnIds.
    QList<VPlotData*> LinePlotsOfColumns(int dataSetId, const QList<int>& columnIds) const;
    void DrawLayerAxes(VGraphLayer* layer, DrawMode mode, double labelScaleX, double labelScaleY);
    void RenderSceneImage(const QSize& pixels);
    // The scene and its texts into the bound target, which is released.
    void DrawSceneWithTexts(QOpenGLFramebufferObject& target);
    // Whether the scene image is made of the kept plots image and the rest
    // drawn over it: a graph that had plots appended, of one shown line
    // layer, with no plot picked.
    bool KeepsPlotsApart() const;
    // Draws the plots into the kept plots image: only those appended when
    // nothing else changed, else all of them over white.
    void RenderPlotsImage(const QSize& pixels);
    // The scene image: the plots image with the axes, the overlay and the
    // texts drawn over it.
    void ComposeSceneOverPlots();
    // What places the plots of the layer in the image: its size, the graph
    // area and the axes' ranges and scales.
    std::vector<double> PlotsFrameOf(const VGraphLayer* layer, const QSize& pixels) const;
    // The cross-hairs and the rubber band over the scene image.
    void PaintOverlay();
    // Repaints the overlay over the kept scene image.
    void RequestOverlayRepaint();
    void ReleaseGLResources();
    // The pixel's normalised coordinates on the active layer (not held to
    // the box); false without an active layer with x and y axes.
    bool PixelToActiveNormalized(const QPoint& pixel, double* nx, double* ny) const;
    // The pixel of a normalised point of the active layer.
    QPointF NormalizedToPixel(double nx, double ny) const;
    // ---- Mouse
    void PressForPick();
    // The active layer's data values under the pixel, shown in the layer
    // tool bar; false without an active layer.
    bool ShowDataUnder(const QPoint& position, double* x, double* y);
    void ReleaseRubberBand(const QPoint& end);
    // The x-range mode: a press starts a span at the x value under the
    // pointer, moves stretch it, the release marks it on the active layer.
    void PressForXRange(const QPoint& position);
    void DragXRange(const QPoint& position);
    void ReleaseXRange(const QPoint& position);
    // The active layer's x value under the pixel, held to the axes box;
    // false without an active layer with an x axis.
    bool XValueUnder(const QPoint& position, double* x) const;
    // The span being dragged, else the active layer's marked span, as two
    // lines across the axes box and a light band between them.
    void DrawXRangeSelection();
    void StartLineDrag();
    bool OwnsTextBox(const VGraphTextBox* box) const;
    void PickUnderCrossHairs();
    // A pick that a contour cell wins, taken from where the active layer's
    // cells lie (plot/cells_meeting_window.h) without a select pass: a
    // contour cell outranks every other hit. False, nothing picked, where
    // no cell lies at the pick point or it cannot be told without drawing.
    bool PickContourCell();

    static int TakeNextWidgetId();
    static void RegisterGraphWidget(VGLGraphWidget* widget);
    void Init();
    void CreateMenusAndToolBars();
    void DeleteTextBoxes();
    void DeleteLayers();
    void RemoveAllPlots();
    bool IsListedByAnotherWidget(const PlotDataBase* plot) const;
    bool IsPlotInLayers(const PlotDataBase* plot) const;
    void LayoutAndShowLayerTextBoxes(VGraphLayer* layer);
    void RelayoutTextBoxes(int width, int height);
    // Fits the area kept clear of texts for a widget of that size; whether
    // it changed.
    bool FitGraphArea(int width, int height);
    void LayoutAndShowGraphTextBoxes();
    VGraphTextBox* FirstTextBoxOfKind(int kind) const;
    // A graph-level box of the kind on the layer showing the lines in the
    // font, sized to them; not yet listed.
    VGraphTextBox* NewGraphTextBox(VGraphLayer* layer, int kind, const QFont& font, const QStringList& lines,
                                   const char* name);
    void ApplyTemplateLayers();
    void ApplyTemplateFreeTexts();
    // The layer of a stored 1-based number, or null.
    VGraphLayer* LayerOfNumber(int number) const;
    // A contour plot on the rebuilt set, with the stored look, in the
    // record's layer (a 3-D plot only in a 3-D layer); none when it cannot
    // be placed.
    void AddRebuiltContourPlot(ContourDataSet* set, const ContourDataSettings& record,
                               const ContourSettings* settings);
    // Plots of the data set (line plots with that X or Y column unless
    // columnId is kAnyColumn) leave their layer, or the graph when in none.
    static constexpr int kAnyColumn = -1;
    void RemovePlotsMatching(int dataSetId, int columnId, bool deletePlots);

    int widgetId_ = 0;
    QList<PlotDataBase*> plots_;
    QList<const PlotDataBase*> borrowedPlots_;
    QList<VGraphLayer*> layers_;
    QString title_;
    QList<VGraphTextBox*> textBoxes_;
    VGraphLayer* activeLayer_ = nullptr;
    std::unique_ptr<SelectedItem> selectedItem_;
    int cursorMode_ = 0;
    VVector3D crossHairPoint_;
    bool printLabelFlag_ = false;
    bool drawPlots_ = true;
    bool dragArmed_ = false;
    bool crowdedWarning_ = true;
    bool deleteUnusedDataSets_ = true;
    VVector3D graphOffset_;
    VVector3D graphSize_;
    // The area as set, which the area kept clear of texts fits into.
    bool areaKeptClear_ = false;
    VVector3D requestedOffset_;
    VVector3D requestedSize_;
    VMenuAxes* menuAxes_ = nullptr;
    VMenuEdit* menuEdit_ = nullptr;
    VMenuFile* menuFile_ = nullptr;
    VMenuGraph* menuGraph_ = nullptr;
    VMenuHelp* menuHelp_ = nullptr;
    VMenuLayer* menuLayer_ = nullptr;
    VMenuText* menuText_ = nullptr;
    VMenuView* menuView_ = nullptr;
    VToolBarContour* toolBarContour_ = nullptr;
    VToolBarGraph* toolBarGraph_ = nullptr;
    VToolBarLayer* toolBarLayer_ = nullptr;
    GLFeedbackPrinter* feedbackPrinter_ = nullptr;
    DrawMode drawMode_ = kDrawRender;
    std::unique_ptr<GLTextService> textService_;
    std::unique_ptr<PlotPreferences> preferences_;
    VPTemplate* template_ = nullptr;
    QMap<int, unsigned short> stippleMap_;
    QString directory_;
    std::unique_ptr<VTableCopyBuffer> copyBuffer_;
    std::unique_ptr<ShadeRegionOverlay> shadeOverlay_;
    bool crossHairDrawn_ = false;
    QPoint pickPoint_;
    QPoint bandStart_;
    QPoint bandEnd_;
    bool bandShown_ = false;
    // The x-range span being dragged (data values) while the button is held.
    bool rangeDragged_ = false;
    double rangeStart_ = 0.0;
    double rangeEnd_ = 0.0;
    std::unique_ptr<QOpenGLFramebufferObject> sceneImage_;
    // A scene change waits for the next repaint; any other repaint (the
    // overlay's, a window exposed, the one Qt sends after a resize's own)
    // reuses the scene image.
    bool sceneStale_ = true;
    bool sceneHeld_ = false;
    int scenesMade_ = 0;
    // The plots of a graph that keeps them apart, drawn over white, with
    // the ids of those drawn, in order, and what placed them. Since the last
    // repaint, plots may have been appended, and something else may have
    // changed.
    std::unique_ptr<QOpenGLFramebufferObject> plotsImage_;
    std::vector<int> plotsInImage_;
    std::vector<double> plotsFrame_;
    bool plotsKeptApart_ = false;
    int appendingPlots_ = 0;
    bool plotsAppended_ = false;
    bool plotsChanged_ = true;
    int plotDraws_ = 0;  // every drawing of a plot in any pass, counted
    int plotsDrawnByLastRepaint_ = 0;
    // Picks under the cross-hairs once the pointer rests.
    QTimer* crossHairPickTimer_ = nullptr;
};
