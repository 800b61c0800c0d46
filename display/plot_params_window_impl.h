#pragma once

// The behaviour shared by the simulation-file data windows (EXODUS-II and
// particle-in-cell): the file's times in a list with the time-cycle buttons
// and the play timer, one plot window per variable that follows the chosen
// time, and the plots themselves: a line plot over the zones (in the order
// of their centres) for a one-dimensional mesh, a colour contour plot over
// the mesh for a two-dimensional one. A line plot of more zones than its
// graph has pixel columns draws at the graph's resolution
// (line_plot_resolution.h), cut with its read; a contour plot's region, its
// colours and the triangles drawn are made with its read (mesh_contour.h),
// so that the window's thread does no work that grows with the mesh. The
// subclasses fill the variable list, say how a variable's values are read
// and decide what a selection plots.
//
// Every value comes from the engine's readers through the main window's
// engine queries (the Display menu refuses during a run), which read off
// the window's thread while its events go on: a selection is drawn as one
// draw (SelectionDraws), the latest selection made during it after it.
// A read that fails makes no new plot: a plot window keeps what it shows and
// its time index; one that was stopped (its dialog's Cancel, this window's
// close, another window's read) ends the draw without a word, and the
// controls that asked for it (time, variable, energy bin, x variable) go
// back to what the selected variable's plot shows. A mesh whose description does not
// hold together is reported with a qWarning and plots nothing.

#include "display/hydro_mesh.h"
#include "display/plot_params_window.h"
#include "display/selection_draws.h"
#include "plot/double_array.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HydrocodeFileData;
class HydrocodeVarsRunParams;
class MainWindowServices;
class QTimer;
class TVNSPlotWindow;
class VContourPlot;

class PlotParamsWindowImpl : public PlotParamsWindow {
    Q_OBJECT

public:
    PlotParamsWindowImpl(QWidget* parent, MainWindowServices& mainWindow, const char* name = nullptr,
                         Qt::WindowFlags flags = Qt::Window);

    // Reads the simulation file's description (nothing more when that
    // fails), hands the engine what it needs of the workspace (nothing more
    // when that is refused), forgets the plot windows of the previous show,
    // fills the lists, shows the window and plots the first variable at the
    // first time. A window destroyed meanwhile stops its read and the show.
    virtual void ShowWindow();
    // Stops playing and hides every plot window and the line-out windows of
    // their contour plots; with fileChanged the plots and caches go too.
    virtual void ClosePlotWindows(bool fileChanged);

    const QList<TVNSPlotWindow*>& GetPlotWindows() const { return plotWindows_; }
    int GetDimensionCount() const { return dimensionCount_; }
    bool IsStopRequested() const { return stopRequested_; }
    // The play timer's interval: 1000 ms unless changed.
    void SetPlayInterval(int milliseconds) { playInterval_ = milliseconds; }

public slots:
    void OnFirstTimeButton() override;
    void OnPreviousTimeButton() override;
    void OnNextTimeButton() override;
    void OnLastTimeButton() override;
    void OnPlayForwardsButton() override;
    void OnPlayBackwardsButton() override;
    void OnStopButton() override;
    void OnOKButton() override;
    virtual void OnEndPlayTimer();

protected:
    // The active layer's types: line plots with a cache, contour plots with a cache.
    static constexpr int kCachedLineLayer = 2;
    static constexpr int kContourCacheLayer = 5;

    // What the subclass tells the engine before the lists are filled: false
    // (after a warning) stops the show. Nothing by default.
    virtual bool PrepareEngine() { return true; }
    virtual void FillLists() {}
    virtual void PlotSelection() {}
    // What follows the selected variable in the subclass's controls, once a
    // stopped draw put the selection back. Nothing by default.
    virtual void FollowRestoredSelection() {}
    // The unit of the selected variable; empty by default.
    virtual QString GetVariableUnits() const { return {}; }
    // The read of one value per element of the variable at time index t
    // (from 0), as the plot window shows it: made on the window's thread
    // from what its controls name, run off it with the rest of the draw's
    // work (SelectionDraws::Prepare), so that the read touches no widget.
    // Empty (after a warning) when the variable names nothing the file
    // holds; the read gives nothing when the engine refuses.
    using ValuesRead = std::function<std::optional<std::vector<double>>()>;
    virtual ValuesRead VariableValuesRead(int t, const QString& variable, TVNSPlotWindow* window) = 0;

    // The file's description and its mesh, checked off the window's thread
    // (none when that was stopped); the plot windows of before are deleted.
    void LoadGridInfo();
    void ResetPlottedTime();
    void RescaleChildWindows();
    void EnableForwardButtons(bool enabled);
    void EnableBackwardButtons(bool enabled);
    void EnableStopButton(bool enabled);
    void UpdateTimeButtons(QTreeWidgetItem* item);
    // PlotSelection, then the time buttons of the selected time, as one
    // draw of the selection.
    void PlotSelectionAndUpdateButtons();
    // The selected variable's plot now shows the selection the draw began
    // with: that selection and what the plots were computed on are what a
    // stopped draw goes back to.
    void RememberDrawnSelection();
    // After a time's draw over the plot windows: remembers the selection
    // when the shown window drew it, and tells whether the draw goes on
    // (its window still there, its read not stopped: the windows not
    // drawn yet keep what they show).
    bool DrawOfTimeGoesOn(bool shownDrawn);

    // Node positions at t: dimension count x node count, all first
    // coordinates first; nothing when the engine cannot read them.
    std::optional<std::vector<double>> ReadGridPositions(int t);
    // The zone order and line x values (zone centres or zone numbers) at t,
    // in a new shared array so that plots made before keep theirs; read and
    // sorted off the window's thread.
    bool ComputeLineXValues(int t, int xMode);
    // The node coordinates (x, y, 0) at t, in a new shared array, read and
    // made off the window's thread.
    bool ComputeNodeCoordinates(int t);
    // False when the values could not be read or plotted: the window keeps its plot.
    bool PlotLineVariable(TVNSPlotWindow* window, int t, int xMode);
    bool PlotContourVariable(TVNSPlotWindow* window, int t);
    // A new contour plot of the window's variable at t in its graph, whose
    // region and colours are made off the window's thread with the read of
    // its values (mesh_contour.h); null when they could not be.
    VContourPlot* NewContourPlot(TVNSPlotWindow* window, int t);
    // The new time goes into the window's caption and the window plots it;
    // when it cannot, its caption and plot stay as they were, and unless the
    // read was stopped a warning says why.
    bool PlotWindowAtTime(TVNSPlotWindow* window, int t, int xMode);

    // The plot window of the variable, or null.
    TVNSPlotWindow* FindPlotWindow(const QString& variable) const;
    // A new top-level plot window of the variable with the caption and the
    // active layer type, appended to the plot windows.
    TVNSPlotWindow* OpenPlotWindow(const QString& variable, const QString& caption, int layerType);
    // Shows the plot of the selection above this window: the click that
    // chose it may have raised this window over the plot.
    static void ShowPlotWindow(TVNSPlotWindow* window);
    // The file's times, 1 .. N from the top.
    void FillTimesList();
    QTreeWidgetItem* SelectedTimeItem() const;
    QListWidgetItem* SelectedVariableItem() const;
    // Time index from 0 of a time item, -1 when it names no time of the file.
    int TimeIndexOf(const QTreeWidgetItem* item) const;
    QString TimeText(int t) const;
    int TimeCount() const;
    // The name of the workspace's first material mapped to the file's
    // variable or species; empty when none is.
    QString MaterialNameOf(const QString& variable) const;

    MainWindowServices& mainWindow_;
    HydrocodeFileData* fileData_ = nullptr;
    const HydrocodeVarsRunParams* hydroVars_ = nullptr;
    QMap<int, QString> variableNames_;
    int dimensionCount_ = 0;
    QList<TVNSPlotWindow*> plotWindows_;
    QString hydroFileName_;
    int xMode_ = 0;  // 0 zone centres, 1 zone numbers
    int lastXMode_ = 0;
    DoubleArray lineXValues_;
    DoubleArray nodeCoordinates_;
    int currentTime_ = -1;
    std::optional<HydroMesh> mesh_;
    std::shared_ptr<const std::vector<int>> zoneOrder_;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // What ShowWindow does, as the window's show.
    void ReadAndShow();
    void ShowFirstVariableAndTime();
    void MoveToTimeItem(QTreeWidgetItem* item);
    QTreeWidgetItem* FindTimeItem(int index) const;
    void Play(bool forward);
    void StopPlaying();
    void HideLineoutWindow(TVNSPlotWindow* window) const;
    void DeleteForgottenWindows();
    // The controls (their signals held) and the computed positions as they
    // were when the selected variable's plot was last drawn.
    void RestoreDrawnSelection();

    // A selection as the plots show it; none (-1) before the first draw.
    struct DrawnSelection {
        int timeRow = -1;
        int variableRow = -1;
        int energyBinRow = -1;
        int xMode = 0;
        int plottedTime = -1;
        DoubleArray lineXValues;
        DoubleArray nodeCoordinates;
        std::shared_ptr<const std::vector<int>> zoneOrder;
    };

    // A line plot's x values and the zones in their order.
    struct LineAxis {
        DoubleArray xValues;
        std::shared_ptr<const std::vector<int>> zoneOrder;
    };
    // What a draw prepares off the window's thread: they touch no widget.
    std::optional<LineAxis> ReadLineAxis(int t, int xMode);
    // The values the read gives in the zones' order.
    std::optional<DoubleArray> ReadLineValues(const ValuesRead& read, const std::vector<int>& zoneOrder);

    // The controls' rows as the draw that runs began; what it draws.
    DrawnSelection SelectedControls() const;

    DrawnSelection drawing_;
    DrawnSelection drawn_;
    SelectionDraws draws_{*this, [this] { RestoreDrawnSelection(); }};
    bool stopRequested_ = false;
    bool playForward_ = true;
    QTimer* playTimer_ = nullptr;
    int playInterval_ = 1000;
};
