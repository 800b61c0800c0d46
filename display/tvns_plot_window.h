#pragma once

// The window in which a simulation-file window shows one variable: a graph
// widget with its menu bar and its graph and layer tool bars, placed beside
// the parent window. It remembers the variable, time index, zone and energy
// bin it shows. A hot-electron-density window opens energy-distribution
// windows (windows of this class, its Qt children) for the zone picked in
// its graph, and keeps them at its own time.

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QString>

class MainWindowServices;
class QAction;
class VGLGraphWidget;
class VGMenuBar;
class VPlotData;

class TVNSPlotWindow : public QMainWindow {
    Q_OBJECT

public:
    // The parent is the simulation-file window (an EnergyDistributionSource
    // when it offers distributions); the main window gives the icon and the
    // manual's folder.
    TVNSPlotWindow(QWidget* parent, MainWindowServices* mainWindow, const char* name = nullptr,
                   Qt::WindowFlags flags = Qt::Window);

    virtual void SetZone(int zone) { zone_ = zone; }
    virtual void SetEnergyBin(int bin) { energyBin_ = bin; }
    virtual void SetVariableName(const QString& name) { variableName_ = name; }
    virtual void SetTimeIndex(int index) { timeIndex_ = index; }
    virtual void ShowEnergyAction(bool shown);
    virtual int GetZone() const { return zone_; }
    virtual int GetEnergyBin() const { return energyBin_; }
    virtual VGLGraphWidget* GetGraphWidget() const { return graph_; }
    virtual QString GetVariableName() const { return variableName_; }
    virtual int GetTimeIndex() const { return timeIndex_; }
    virtual QAction* GetEnergyAction() const { return energyAction_; }
    virtual const QList<TVNSPlotWindow*>& GetChildWindows() const { return childWindows_; }
    virtual void HideChildWindows();
    // The children's axes follow their data, keeping the ends the user fixed.
    virtual void RescaleChildWindows();
    // After this window moved to the time: every child's caption takes the
    // time text after ", t = ", and a child at another time index shows the
    // distribution at this window's time (from its cache when seen before).
    virtual void UpdateChildTimes(const QString& timeText);
    // No variable, pick mode off, zone, energy bin and time index -1.
    virtual void Reset();
    // 400 x 400 beside the parent window, wholly on the free area of the
    // parent's screen.
    virtual void PlaceWindow();

    VGMenuBar* GetMenuBar() const { return menuBar_; }
    bool IsPickMode() const { return pickMode_; }

public slots:
    // Opens (or shows again) the energy-distribution window of the zone
    // picked in the graph.
    virtual void OnEnergyDataPlotAction();
    virtual void OnCursorModeChanged(int mode);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // The distribution of the zone made for the child's graph, its caption in
    // title; null when there is no source or no plot.
    VPlotData* MakeDistribution(TVNSPlotWindow* child, int zone, QString& title) const;
    void ShowDistribution(TVNSPlotWindow* child, VPlotData* plot);
    TVNSPlotWindow* FindChildOfZone(int zone) const;

    MainWindowServices* mainWindow_;
    VGLGraphWidget* graph_ = nullptr;
    VGMenuBar* menuBar_ = nullptr;
    QList<TVNSPlotWindow*> childWindows_;
    bool pickMode_ = false;
    int zone_ = -1;
    int energyBin_ = -1;
    QString variableName_;
    int timeIndex_ = -1;
    QAction* energyAction_ = nullptr;
    QPixmap actionIcon_;
};
