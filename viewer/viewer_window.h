#pragma once

// The viewer's window: the list of a run's results on the left (the
// spectra of all time steps, the detector signals, then each time step with
// the files it wrote), the chosen result on the right. A graph brings the
// plotting library's menus and tool bars into the window; File offers Open
// Run..., the library's image and data export, and Close; Help the
// viewer's page of the manual and, with a graph, the library's pages.
//
// The list shows as soon as a run is opened; the steps' summaries and
// spectra are read in the background, and each step's entries take its
// time and messages when it has been read.
//
// Only the views shown last are kept, as many as fit in kKeptViews and in
// kKeptViewBytes of the data they hold (the view shown always, and a view
// that holds the user's work, viewer/users_work.h: an open line-out or
// table window, a data set changed in a table); the others are deleted and
// made again when shown, with the curves their entries switch on. Before
// another run is opened or the window closes, the user is asked whether
// the changed data sets may go.
//
// A missing or damaged file is marked in the list (an image or a
// space-resolved spectrum once it is first shown, when it is read) and its
// message shows in the status bar, or in place of the view when nothing of
// it can be shown; the other results show as usual. Images, spectra,
// signals, rates and populations are read on threads of their views' own
// while the window answers; a curve of many more points than its graph has
// pixels across is drawn at the graph's resolution (viewer/seen_curves.h).

#include "viewer/recent_views.h"
#include "viewer/result_views.h"
#include "viewer/step_reader.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <set>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class PlotDataBase;
class VGLGraphWidget;
struct CurveWithFirstPoints;

class ViewerWindow : public QMainWindow {
    Q_OBJECT

public:
    // How many views are kept, the one shown included, and how many bytes
    // of data they may hold together (viewer/view_memory.h): with the rest
    // of the viewer, a walk through views of ten million pixels each stays
    // within a gigabyte.
    static constexpr std::size_t kKeptViews = 8;
    static constexpr std::size_t kKeptViewBytes = std::size_t{256} << 20;

    // `keptViewBytes` in place of kKeptViewBytes.
    explicit ViewerWindow(QWidget* parent = nullptr, std::size_t keptViewBytes = kKeptViewBytes);
    ~ViewerWindow() override;

    // Reads the run that the argument names (a run's .swc copy or its
    // directory) and lists its results, showing the first; false, with the
    // message in the window, when it names no run, and false with the run
    // shown before left as it was when the user keeps its changed data.
    bool OpenRun(const QString& argument);

    // Waits until the steps' summaries and spectra have been read, their
    // entries show the times and messages, and the curves they switch on
    // are made.
    void WaitUntilStepsRead();

    // The viewer asked to end by a termination request (a desktop session's
    // logout, Ctrl-C or a hang-up of its terminal): nobody is there to
    // answer a question, so the changed data sets go unasked, each named on
    // standard output, and every event loop ends (a question's, a table
    // change's, whose work is cancelled) with status 0, as the set-up
    // window ends. A viewer that drops nothing ends quietly.
    void EndOnTerminationRequest();

    QTreeWidget* RunTree() const { return tree_; }
    // The view shown now: a graph, a text, or a message.
    QWidget* CurrentView() const;
    // The graph shown now, or null.
    VGLGraphWidget* CurrentGraph() const;

public slots:
    void OnOpenRun();
    void OnExportImage();
    void OnExportData();

protected:
    // The graphs go with the window, and the line-out windows with them;
    // the window stays when the user keeps its changed data.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void OnItemChanged(QTreeWidgetItem* item);

private:
    // The preferred size, bounded by the screen's available area, centred.
    void FitIntoScreen();
    void CreateMenus();
    void ShowMessage(const QString& text);
    void AddEntries(QTreeWidgetItem* parent, std::vector<ResultView>& entries);
    void AddEntry(QTreeWidgetItem* parent, ResultView& entry);
    // The entry carries the message; it and the entries it lies in show a warning.
    void MarkProblem(QTreeWidgetItem* item, const QString& problem);
    // The entry's view, made on first use.
    QWidget* ViewOf(QTreeWidgetItem* item);
    void ShowView(QWidget* view);
    // The view shown has read its file: its graph's controls show, and the
    // file's message when there is one.
    void ShowRead(const QString& problem);
    // Deletes the views beyond those kept, with the curves made in them.
    void ReleaseStaleViews();
    // The same once the window's thread is back in its event loop: a view
    // whose data came in (a signal it sends) is not deleted under it.
    void ReleaseStaleViewsLater();
    void DeleteView(const RecentViews::Entry& entry);
    // The graph's menus after File, its tool bars at the top.
    void PlaceGraphControls(VGLGraphWidget* graph);
    // Shows or hides the entry's curve in its parent's graph, making it
    // when it is first shown.
    void ApplyCurveCheck(QTreeWidgetItem* item);
    // Adds the entry's curve, made off the window's thread, to its graph.
    void AddMadeCurve(VGLGraphWidget* graph, QTreeWidgetItem* item, CurveWithFirstPoints made);
    // Reads the steps in the background; each step read updates its entries.
    void StartReadingSteps();
    void OnStepRead(std::size_t step);
    void Clear();

    QTreeWidget* tree_;
    QStackedWidget* stack_;
    QLabel* message_;
    QMenu* fileMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* exportImage_ = nullptr;
    QAction* exportData_ = nullptr;
    std::vector<QAction*> graphMenuActions_;
    std::vector<QToolBar*> graphToolBars_;
    VGLGraphWidget* controlledGraph_ = nullptr;  // the graph whose menus and tool bars the window shows
    std::map<QTreeWidgetItem*, ResultView> entries_;
    RecentViews views_;
    std::map<QTreeWidgetItem*, PlotDataBase*> curves_;  // the curves made for the entries that switch them
    std::set<QTreeWidgetItem*> curvesBeingMade_;        // the entries whose curves are being made
    std::multimap<std::size_t, QTreeWidgetItem*> stepItems_;  // by step, the entries that its reading updates
    std::shared_ptr<const RunResults> results_;
    std::unique_ptr<StepReader> stepReader_;
    int openedRuns_ = 0;  // tells a step read for an earlier run from one of this run
};
