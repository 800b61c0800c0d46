#pragma once

// The window that shows a contour plot with its horizontal and vertical
// line-outs: the profiles of the cell values along the two lines through a
// cross-hair on the plot. The vertical line-out stands beside the contour
// graph and the horizontal one below it. The user moves the cross-hair
// with the mouse, the arrow keys or four move buttons, and both profiles
// are rebuilt at every step. The simulation-file windows hide the window
// when they hide their plot windows; they find it as the nearest ancestor
// of a line-out graph.
//
// The contour graph borrows the plot from its source graph, whose axes it
// shares. The window deletes itself (later) when the plot or the source
// graph goes; closing only hides it, and the next line-out request for the
// same plot shows it again.

#include "plot/lineout_extraction.h"
#include "plot/lineout_widget.h"
#include "plot/lineout_window_base.h"
#include "plot/selected_item.h"

#include <QCursor>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class QFrame;
class QToolButton;
class RegionData;
class VContourPlot;
struct LineoutJob;
struct RegionLineout;

class VLineoutWindow : public VLineoutWindowBase {
    Q_OBJECT

public:
    explicit VLineoutWindow(VContourPlot* plot = nullptr, QWidget* parent = nullptr, const char* name = nullptr,
                            Qt::WindowFlags flags = Qt::Window);
    ~VLineoutWindow() override;

    // The window that shows the plot, or null.
    static VLineoutWindow* FindWindowOf(const VContourPlot* plot);

    // Puts the plot into the contour graph, its axes linked to the plot's
    // own layer when it has one.
    virtual void SetContourPlot(VContourPlot* plot);
    // The line-outs' position axes share the contour graph's axes.
    virtual void LinkLineoutAxes();
    // The data-mode read-out: "x = ", "y = " and, unless z is the largest
    // double, ",  z = ".
    virtual void ShowReadout(double x, double y, double z);
    // Puts the window into select mode (and leaves it there).
    virtual void SelectDefaultMode();
    // Stores the name and makes it the library's application name.
    virtual void SetApplicationName(const QString& name);
    // Where saves from the three graphs start.
    virtual void SetWorkingDir(const QString& directory);
    // The help folder of the window's manual: the path, with "/VeltarPlot"
    // appended unless it already ends in that folder or lies under
    // "html/VeltarPlot". The library's own help folder is left alone.
    virtual void SetHelpPath(const QString& path);
    // A null icon changes nothing.
    virtual void SetPlotWindowIcon(const QPixmap* icon);

    VLineoutWidget* GetContourGraph() const { return contourGraph_; }
    VLineoutWidget* GetHorizontalGraph() const { return horizontalGraph_; }
    VLineoutWidget* GetVerticalGraph() const { return verticalGraph_; }
    QFrame* GetUserFrame() const { return userFrame_; }
    QString GetApplicationName() const { return applicationName_; }
    QString GetWorkingDir() const { return workingDir_; }
    QString GetHelpPath() const { return helpPath_; }
    const SelectedItem& GetCrossHairItem() const { return crossHairItem_; }
    // Whether a graph still waits to come into the window or to make its
    // first scene.
    bool IsHoldingGraphScenes() const;
    // Whether the graph has taken its place in the window (each graph waits
    // one or more event-loop turns after the window's first show).
    bool IsGraphPlaced(const VLineoutWidget* graph) const { return graph != nullptr && StandInOf(graph) == nullptr; }
    // Whether the curves of the regions for the cross-hair's place are still
    // being made off the window's thread.
    bool IsMakingCurves() const { return curves_ != nullptr; }
    // The thread that made the curves shown last.
    std::thread::id CurvesMadeOn() const { return curvesMadeOn_; }

    // Each does nothing when on is false.
    virtual void SetZoomMode(bool on);
    virtual void SetSelectMode(bool on);
    virtual void SetDataMode(bool on);
    virtual void SetLineoutMode(bool on);

public slots:
    void helpContents() override;
    void helpAbout() override;
    void DoZoomOut() override;
    void DoRescaleX() override;
    void DoRescaleY() override;
    void DoRescaleAll() override;
    void DoViewContour(bool on) override;
    void DoViewHLineout(bool on) override;
    void DoViewVLineout(bool on) override;
    void SelectAction(QAction* action) override;
    // Rebuilds both line-outs for the item under the cross-hair; the curves
    // of the plot's regions come later, made off the window's thread.
    virtual void SetupLineoutPlots(SelectedItem* item);

signals:
    void LineoutWindowCreated();

protected slots:
    void DoMoveUp() override;
    void DoMoveDown() override;
    void DoMoveRight() override;
    void DoMoveLeft() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateGraphs();
    void CreateMoveButtons();
    void ConnectGraphs();
    // The graphs that still exist.
    QList<VLineoutWidget*> Graphs() const;
    void EnableMoveButtons(bool enabled);
    // The graphs make their first scenes one an event-loop turn, the
    // contour graph first: each is held until the one before it has made
    // its scene (or is not shown), then let go a turn later. Each graph also
    // takes its place in the window (and makes its GL context there) in a
    // turn of its own before it is let go, so that the window's show makes
    // none; a white stand-in holds its place until then.
    void HoldGraphScenes();
    void LetNextGraphSceneGo();
    void LetNextGraphSceneGoInATurn();
    // The stand-in that still holds the graph's place, or null.
    QWidget* StandInOf(const VLineoutWidget* graph) const;
    // The graph in its stand-in's place, shown or hidden as the stand-in was.
    void PlaceGraph(VLineoutWidget* graph);
    // Shows or hides the graph, or its stand-in while it waits.
    void ShowGraph(VLineoutWidget* graph, bool shown);
    void HideReadout();
    // ---- Line-out extraction (lineout_window_plots.cpp)
    // The curves of the regions through the cross-hair's lines made on a
    // thread of their own, the line-outs finished when they come; a message
    // when no thread could be started.
    void StartRegionCurves(const VContourPlot& plot, const QList<RegionData*>& regions);
    // Lets go of the job making curves, which stops its thread: before the
    // plot's regions change.
    void StopRegionCurves();
    // The curves made of the old regions stop, and line-outs already made
    // are made again of the new ones once they are in place: the line-outs
    // show what the contour graph shows.
    void FollowNewRegions();
    // Both line-outs made again for what lies under the cross-hair now.
    void RebuildAtCrossHair();
    // The curves a job made, added when the job is still the window's.
    void TakeRegionCurves(std::uint64_t serial, std::vector<RegionLineout>& curves, std::thread::id madeOn);
    // The legends hidden, the axes linked, the value axes scaled as the
    // contour plot's values and fitted to the curves when they rescale.
    void FinishLineoutGraphs(bool logScale);
    // The row and the column of the whole image through the cross-hair, a
    // point a pixel, or the pixels of the whole disk along those lines,
    // when the plot draws it cut into the drawn region's cells.
    void BuildWholeLineouts(const VContourPlot& plot, const RegionData& drawn);
    void AddLineoutPlot(bool horizontal, int regionIndex, const LineoutCurve& curve);
    void ConnectCrossHairKeeping(const VGraphLayer* layer);

    QPointer<VLineoutWidget> contourGraph_;
    QPointer<VLineoutWidget> horizontalGraph_;
    QPointer<VLineoutWidget> verticalGraph_;
    QFrame* userFrame_ = nullptr;
    QToolButton* moveDown_ = nullptr;
    QToolButton* moveUp_ = nullptr;
    QToolButton* moveLeft_ = nullptr;
    QToolButton* moveRight_ = nullptr;
    SelectedItem crossHairItem_;
    QCursor zoomCursor_;
    QCursor dataCursor_;
    QString applicationName_;
    QString workingDir_;
    QString helpPath_;
    QPointer<VContourPlot> plot_;
    // The graph let go last, whose first scene lets the next go.
    QPointer<VLineoutWidget> sceneAwaited_;
    // The places of the graphs until they take them.
    QPointer<QWidget> contourStandIn_;
    QPointer<QWidget> verticalStandIn_;
    QPointer<QWidget> horizontalStandIn_;
    // Whether a turn that lets the next graph go is due.
    bool graphTurnDue_ = false;
    std::uint64_t curveJobs_ = 0;  // numbers the jobs started
    // Whether line-outs were made for a cross-hair, and whether they are
    // to be made again for the plot's new regions.
    bool lineoutsMade_ = false;
    bool rebuildDue_ = false;
    std::thread::id curvesMadeOn_;
    // Declared last, so that it stops its thread before the rest goes.
    std::unique_ptr<LineoutJob> curves_;
};
