#pragma once

// A contour plot: a colour-mapped picture of the regions of a contour data
// set, drawn as filled cells in a layer's normalised square, with optional
// cell outlines and a marked selected cell. Smooth shading colours from node
// values interpolated across each cell, flat shading one colour per cell from
// cell values; each has its own plotted value range, mapped linearly or on a
// log scale, with the colour map optionally reversed. A contour layer (types
// 4 and 5) holds one at a time.
//
// In split mode node values come from the data set's regions and cell values
// from its cell regions; flat shading then draws, picks and reads the cell
// regions.

#include "plot/contour_colouring.h"
#include "plot/double_array.h"
#include "plot/plot_data_base.h"

#include <QList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ContourCellIndex;
class ContourDataSet;
class QPoint;
class RegionData;
class VGraphLayer;
class VPTemplate;
struct ColouredRegions;
struct ContourColours;
struct ContourDrawCache;
struct ContourRaster;
struct ContourRasterFrame;
struct ContourRasterSlot;
struct ContourRasterSlots;
struct PickWindow;
struct PreparedContour;
struct DiskCellRaster;
struct ContourStripGeometry;

class VContourPlot : public PlotDataBase {
    Q_OBJECT

public:
    // OpenGL's shade models, the values the plot stores and streams.
    static constexpr unsigned kFlat = 0x1D00;
    static constexpr unsigned kSmooth = 0x1D01;

    // A mesh of one region (x, y, z per node). A mesh whose values fit
    // neither cells nor nodes leaves the plot invalid and adds no region.
    VContourPlot(const QString& dataName, const QString& colorMapName, const DoubleArray& coordinates,
                 const std::vector<int>& cornerCounts, const DoubleArray& values, const std::vector<int>& connectivity,
                 VGLGraphWidget* widget, bool sharedNodes);
    // A region prepared off the window's thread (prepared_contour.h): the
    // plot's settings and ranges are those its colours were made with, save
    // what a graph template changes (the colours are then made again), and
    // its first paint starts from the prepared shape. A region without
    // values leaves the plot invalid and adds nothing.
    VContourPlot(const QString& dataName, PreparedContour&& prepared, VGLGraphWidget* widget);
    // A profile swept round the centre; a non-zero tag sets split mode.
    VContourPlot(const QString& dataName, const QString& colorMapName, const DoubleArray& positions,
                 const DoubleArray& values, VGLGraphWidget* widget, int sectors, double startAngle, int tag);
    // A plot of an existing data set (registered if it is not yet).
    VContourPlot(ContourDataSet* set, const QString& colorMapName, VGLGraphWidget* widget, bool split);
    ~VContourPlot() override;

    void Draw(VGLGraphWidget* widget, DrawMode mode, bool markSelected, bool highlight) override;
    void SetDataName(const QString& name) override { SetDataName(name, false); }
    virtual void SetDataName(const QString& name, bool makeUnique);
    QString GetLegendText() const override;
    // The file's values (GetWholeRegion) where the plot has them, else the
    // first region's nodes, as a grid: format 1 ASCII table, 2 Tecplot
    // point zone, 3 comma-separated values. Nothing unless HasAsciiGrid.
    void WriteAscii(QTextStream& stream, int format) const override;
    // Whether the plot has the file's values, or its first region is a
    // grid with a node and a node value for every grid point.
    virtual bool HasAsciiGrid() const;
    void GetSelectedValue(const SelectedItem* item, double* x, double* y, double* z) const override;
    void Write(QDataStream& stream) const override;
    // Widens the data ranges over the regions.
    void UpdateRange() override;

    // Draws with selection names (region, row/strip, column/cell) every
    // region, or only the one at that position when all is false.
    virtual void DrawSelect(VGLGraphWidget* widget, bool all, int region);
    // The names under the plot's that DrawSelect of every region would leave
    // the winning hit of a pick through the window (the widget's layer's
    // normalised coordinates) with, found without drawing: the last region
    // with a cell there and that cell; empty where no cell is there; none
    // where only drawing tells.
    virtual std::optional<QList<int>> CellPickedIn(VGLGraphWidget* widget, const PickWindow& window);
    virtual void AssignColors(bool nodes, bool cells);
    virtual void GetValueAvailability(bool& nodes, bool& cells) const;
    // The plotted value ranges go back to the data ranges and colours follow.
    virtual void ResetValueRanges();
    virtual void ResetRange();
    virtual void ResetAndUpdateRange();
    virtual void RecolorAll();
    virtual bool SetColorBar(int id, bool recolor);
    virtual void SetMeshShown(bool shown);
    virtual void SetShadeModel(unsigned mode);
    // Refused, with a message, when a plotted maximum is not above 0.
    virtual bool SetLogScale(bool log);
    virtual bool SetValueRange(unsigned mode, double max, double min, bool recolor);
    // The layer of the line-out window that shows the plot, or null.
    virtual void SetLineoutLayer(VGraphLayer* layer) { lineoutLayer_ = layer; }
    virtual bool SetReversedColors(bool reversed, bool recolor);
    virtual int GetColorMapId() const { return colorMapId_; }
    virtual bool IsMeshShown() const { return meshShown_; }
    virtual unsigned GetShadeModel() const { return shadeModel_; }
    virtual bool IsLogScale() const { return logScale_; }
    // The plotted range of a shading mode; nothing is written when its
    // values are not available.
    virtual void GetDataRange(unsigned mode, double& max, double& min) const;
    virtual void GetCellDataRange(double& max, double& min) const;
    virtual bool IsReversedColors() const { return reversedColors_; }
    // The settings the plot's colours are to be made with.
    ContourColouring Colouring() const;
    virtual bool IsSplitRegions() const { return splitRegions_; }
    virtual VGraphLayer* GetLineoutLayer() const { return lineoutLayer_; }
    // Points (x, y, z) to the layer's normalised square, z set to 0.
    virtual std::vector<double> NormalizeCoordinates(VGLGraphWidget* widget, const double* coords, int count) const;
    // Takes the template's contour settings for the widget's current layer
    // (legend-when-hidden, colour map, mesh, shade model, log scale) when
    // it carries them, and the layer's first stored plot name when it
    // carries plot names. True when contour settings were found.
    virtual bool ApplyTemplate(VPTemplate& graphTemplate, VGLGraphWidget* widget);

    // Replaces the plot's one region by a mesh with cell values (as the
    // mesh constructor takes them, its cells sharing nodes or not), keeping the region's name, the plot's
    // settings and its plotted value ranges, while its extent and data
    // ranges only widen: the same picture cut into other cells. A marked
    // cell of the plot is no longer marked. False, the plot unchanged, when
    // the plot has other regions or the mesh is unusable. The mesh's
    // raster, when it has one, is the plot's as SetDiskRaster makes it.
    virtual bool ReplaceMesh(const DoubleArray& coordinates, const std::vector<int>& cornerCounts,
                             const DoubleArray& values, const std::vector<int>& connectivity, bool sharedNodes,
                             std::shared_ptr<const DiskCellRaster> raster = nullptr);
    // The same for a grid of cells between the edges, with its cell values
    // (x fastest) and node values.
    virtual bool ReplaceGrid(const DoubleArray& xEdges, const DoubleArray& yEdges, const DoubleArray& cellValues,
                             const DoubleArray& nodeValues);

    // What a picked point reads when the plot's cells stand for finer ones
    // (an image drawn at a screen's resolution): the finer cell at the data
    // point (x, y), its centre and its value; false when none lies there.
    using PointReader = std::function<bool(double x, double y, double* cellX, double* cellY, double* value)>;
    void SetPointReader(PointReader reader) { pointReader_ = std::move(reader); }
    // The values of the file the plot shows, as the file gives them: what
    // leaves the view (export, copied data, line-outs) reads them, never the
    // cells drawn, which serve the picture only (an image drawn at a
    // screen's resolution, the cell of an energy a file gives twice shared
    // out between its lines). `point` gives them as `columns` x `rows`
    // points, each at the file's position with the file's value, which the
    // export writes as its rows and the copied data as its table; a disk's
    // pixels, which form no grid, are one row. `line` gives the positions
    // along the line and the values of the points of the row (horizontal)
    // or column through a point, false where the line misses them. `make`
    // makes the region of one cell a point when it is asked for (the graph
    // handed on whole), or none once `stop` is seen, which it looks at by
    // the values it has made (plot/stop_looks.h).
    struct WholeRegion {
        struct Point {
            double x = 0.0;
            double y = 0.0;
            double value = 0.0;
        };
        std::function<std::unique_ptr<RegionData>(const std::atomic<bool>& stop)> make;
        std::function<bool(double x, double y, bool horizontal, std::vector<double>* centres,
                           std::vector<double>* values)>
            line;
        qint64 columns = 0;
        qint64 rows = 0;
        std::function<Point(qint64 column, qint64 row)> point;
    };
    void SetWholeRegion(WholeRegion whole) { wholeRegion_ = std::move(whole); }
    const WholeRegion& GetWholeRegion() const { return wholeRegion_; }
    bool HasWholeRegion() const { return static_cast<bool>(wholeRegion_.make); }
    // The regions that leave the view: the whole region, made now into
    // `made`, when the plot has one; else those drawing uses. None once
    // `stop` is seen while the whole region is made.
    QList<const RegionData*> HandedOnRegions(std::unique_ptr<RegionData>& made, const std::atomic<bool>& stop) const;
    // The cells those regions hold, counted without making them.
    qint64 HandedOnCellCount() const;
    // The layout of the plot's one region as the pieces of a disk
    // (plot/disk_cell_raster.h), with which its flat cells are drawn as a
    // texture on the screen; it holds while that region does.
    void SetDiskRaster(std::shared_ptr<const DiskCellRaster> raster);
    // That layout; null when the plot has none.
    const DiskCellRaster* GetDiskRaster() const { return diskRaster_.get(); }
    // The image its one region is drawn from in its own layer (or in its
    // line-out window's) when it has more cells than the layer's square has
    // pixels, flat or smooth, its mesh lines drawn in where it shows them
    // (plot/contour_raster.h); null while it has none. Made off the
    // window's thread, again whenever the square's pixels, the axes, the
    // shading, the mesh lines or the colours change; meanwhile the one
    // before is drawn.
    const ContourRaster* GetContourRaster(bool inLineoutWindow = false) const;
    // The colour of the cells' edges where the mesh is shown.
    static QColor MeshLineColour();
    // The same as the bytes (red, green, blue, alpha) its image draws the
    // edges in; none while the mesh is hidden.
    std::optional<std::array<unsigned char, 4>> ImageMeshLines() const;
    // The finer cell at the point through the plot's reader; false, the
    // outputs unchanged, without a reader or a cell there.
    bool ReadPoint(double x, double y, double* cellX, double* cellY, double* value) const;
    // A picked cell of the contour plot of the layer reads, when the plot
    // has a reader, the finer cell under the widget pixel into x, y, z;
    // else they stay as they are.
    static void ReadPointUnderPick(const VGraphLayer& layer, const QPoint& pixel, double* x, double* y, double* z);

    // Takes the other plot's mesh, shading, scale and colour-map settings
    // (and its value ranges when asked), as a contour cache layer passes
    // them from the plot it shows to the next; the colours are made again
    // only when the settings they were made with changed.
    virtual void TakeDisplaySettings(const VContourPlot& other, bool withValueRanges);

    ContourDataSet* GetContourDataSet() const;
    // The regions drawing, picking and reading use under the current shading.
    QList<RegionData*> DrawnRegions() const;
    // The arrays kept between paints.
    const ContourDrawCache& DrawCache() const { return *drawCache_; }

    // The index of where the region's cells lie, when one was made.
    const ContourCellIndex* FoundCellIndex(const RegionData& region) const;

signals:
    void ContourPropertiesChanged();
    // The regions, or the indexes of their cells, are about to change or go:
    // whatever reads them off the window's thread stops first.
    void RegionsToChange();

protected:
    // Registers the plot with the widget; no data set.
    explicit VContourPlot(VGLGraphWidget* widget);
    bool IsRegionDrawable(const RegionData& region) const;
    // The strip and cell a selected item names in a region, or false.
    bool SelectedCellOf(const RegionData& region, int& strip, int& cell) const;
    // Outlines the marked cell through its corners, x, y, z each.
    static void DrawSelectedCell(const std::vector<float>& corners);
    // A strip's cells filled with the node colours (smooth) or the cell
    // colours, and its cell edges in the colour, from the arrays GL keeps.
    static void DrawStripFaces(const ContourStripGeometry& strip, bool smooth);
    static void DrawStripEdges(const ContourStripGeometry& strip, const QColor& colour);

private:
    void CommonStart(VGLGraphWidget* widget, const QString& colorMapName, ContourDataSet* set);
    // Stops the images being made and announces RegionsToChange.
    void StopRegionReaders();
    // The region joins the data set; the ranges widen over it and become
    // the plotted ones. Its colours are the caller's to make.
    void AddRegion(const QString& dataName, RegionData* region);
    // Colours made again when the settings differ from those they were
    // made with.
    void RecolourIfChanged();
    void TakeRangesFromData();
    VGraphLayer* PlacingLayer(VGLGraphWidget* widget) const;
    void DrawRegion(VGLGraphWidget* widget, const RegionData& region, int strip, bool markCell, int markedCell);
    // A region's flat cells as one texture: a disk's through its raster,
    // a grid's texel a cell; false, having drawn nothing, where they cannot be.
    bool DrawFlatCellsAsTexture(const RegionData& region, const VGraphLayer& layer) const;
    // The region's cells from the plot's image when it has more of them
    // than the layer's square has pixels, the image made anew off the
    // window's thread where it is not the one for the layer; false, having
    // drawn nothing, where the triangles are to be drawn.
    bool DrawCellsFromRaster(const RegionData& region, const VGraphLayer& layer);
    // The image of the layer: of the plot's own or of its line-out
    // window's; null for another.
    ContourRasterSlot* RasterSlotOf(const VGraphLayer& layer) const;
    // The image made on a thread of its own unless it is being made; false
    // when no thread could be started.
    bool StartRaster(ContourRasterSlot& slot, const RegionData& region, const ContourRasterFrame& frame);
    // The image a job made, taken when the job is still the plot's.
    void TakeRaster(std::uint64_t serial, std::shared_ptr<const ContourRaster> raster);
    bool ReplaceRegion(std::unique_ptr<RegionData> region, int valueLocation);
    // The regions AssignColors colours.
    ColouredRegions RegionsToColour(bool nodes, bool cells) const;
    // The colours made on a thread of their own, the plot's kept until
    // they come; false when no thread could be started.
    bool StartColouring(ColouredRegions regions, const ContourColouring& colouring);
    // The colours a job made, taken when the job is still the plot's.
    void TakeColours(std::uint64_t serial, ContourColours& made);
    // The regions given their colours, the images and draw cache told.
    void PutColours(const ColouredRegions& regions, const ContourColouring& colouring, ContourColours& made);

    int colorMapId_ = 0;
    bool reversedColors_ = false;
    bool meshShown_ = true;
    unsigned shadeModel_ = kSmooth;
    bool splitRegions_ = false;
    bool logScale_ = false;
    double nodeRangeMin_ = 0.0;
    double nodeRangeMax_ = 0.0;
    double cellRangeMin_ = 0.0;
    double cellRangeMax_ = 0.0;
    double cellDataMin_ = 0.0;
    double cellDataMax_ = 0.0;
    VGraphLayer* lineoutLayer_ = nullptr;
    std::unique_ptr<ContourDrawCache> drawCache_;
    PointReader pointReader_;
    WholeRegion wholeRegion_;
    std::shared_ptr<const DiskCellRaster> diskRaster_;
    int diskRasterRegion_ = 0;  // the region the raster lays out
    std::uint64_t coloursVersion_ = 0;  // counts the times the colours were made
    std::uint64_t rasterJobs_ = 0;      // numbers the jobs started (images and colours)
    // The settings every region's colours were made with; none when some
    // colours were made with others or not made.
    std::optional<ContourColouring> colouredWith_;
    // Declared last, so that its jobs stop their threads before the rest goes.
    std::unique_ptr<ContourRasterSlots> rasters_;
};
