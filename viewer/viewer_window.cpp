/*
 * Shows a run as a tree of entries beside a stack of views, each view made when its entry is first
 * chosen and kept until it goes stale. OpenRun clears the old run, fills the tree and starts the
 * step reader, whose finished steps are handed over to the window to update captions, warnings and
 * curves. The maps of entries, steps, curves and views all refer to tree items, so Clear stops the
 * reader and empties them together with the tree. The shown graph lends its menus and tool bars to
 * the window until another view takes its place.
 */
#include "viewer/viewer_window.h"

#include "plot/blocking_calls.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_data_base.h"
#include "plot/started_thread.h"
#include "plot/thread_handover.h"
#include "viewer/population_view.h"
#include "viewer/reading_view.h"
#include "viewer/result_graphs.h"
#include "viewer/seen_curves.h"
#include "viewer/users_work.h"
#include "viewer/view_memory.h"
#include "viewer/viewer_application.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdio>

namespace {

const QString kProductName = QStringLiteral("Dodazud");
// The window's size where the screen leaves room for it.
const QSize kPreferredSize(1150, 720);
constexpr int kFrameMargin = 60;  // pixels of the screen left for the window manager's frame

// The first entry at or below the item that has a view of its own.
QTreeWidgetItem* FirstViewable(QTreeWidgetItem* item, const std::map<QTreeWidgetItem*, ResultView>& entries)
{
    // The search is depth first in tree order: an entry's own view wins over those below it, and
    // everything below the first child is tried before the second child.
    if (entries.at(item).make)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = FirstViewable(item->child(i), entries))
            return found;
    return nullptr;
}

// The graph a view shows: the view itself, or the graph it holds under
// controls of its own; null for a text or a message.
VGLGraphWidget* GraphOf(QWidget* view)
{
    if (auto* graph = qobject_cast<VGLGraphWidget*>(view))
        return graph;
    // A graph nested deeper than a direct child is not found, and its view then gets no graph
    // menus or tool bars.
    return view != nullptr ? view->findChild<VGLGraphWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Lays every entry out with room for the warning, so that an entry that
// shows it later does not move the rows under the pointer.
class WarningRoomDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the item's own data, so the flag has to be added
        // after it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasDecoration;
    }
};

}  // namespace

ViewerWindow::ViewerWindow(QWidget* parent, std::size_t keptViewBytes)
    : QMainWindow(parent), views_({kKeptViews, keptViewBytes})
{
    setObjectName(QStringLiteral("viewer window"));
    setWindowTitle(kProductName);
    FitIntoScreen();
    auto* splitter = new QSplitter(this);
    tree_ = new QTreeWidget(splitter);
    tree_->setObjectName(QStringLiteral("run tree"));
    tree_->setHeaderHidden(true);
    tree_->setItemDelegate(new WarningRoomDelegate(tree_));
    stack_ = new QStackedWidget(splitter);
    stack_->setObjectName(QStringLiteral("result view"));
    // The label is a page of the stack like the views but is not in views_, so it is never
    // released and Clear can always switch back to it.
    message_ = new QLabel(stack_);
    message_->setObjectName(QStringLiteral("window message"));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    message_->setMargin(20);
    stack_->addWidget(message_);
    // Room gained by resizing goes to the view, not the tree. At the start the tree gets a quarter
    // of the width: of 1150 pixels, 287, and the view 863.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({width() / 4, width() - width() / 4});
    setCentralWidget(splitter);
    // The window's graphs draw with OpenGL: made ready for them from the
    // start, the window is not made again when its first graph shows, with
    // the window's thread held while OpenGL starts.
    (new QOpenGLWidget(this))->hide();
    // The menus come before the first ShowMessage, which ends in PlaceGraphControls and there uses
    // the two export actions.
    CreateMenus();
    // The first call creates the status bar, so that it does not appear later and shift the
    // layout.
    statusBar();
    connect(tree_, &QTreeWidget::currentItemChanged, this, &ViewerWindow::OnCurrentItemChanged);
    connect(tree_, &QTreeWidget::itemChanged, this, &ViewerWindow::OnItemChanged);
    ShowMessage(QStringLiteral("Open a run with File > Open Run..."));
}

ViewerWindow::~ViewerWindow()
{
    // Done while the members and child widgets still exist: it joins the reader's thread and
    // deletes the views before the tree they are keyed by.
    Clear();
}

void ViewerWindow::FitIntoScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        resize(kPreferredSize);
        return;
    }
    // The frame that a window manager adds is not known before the window
    // shows: leave it a margin.
    const QRect available = screen->availableGeometry();
    const QSize room = available.size() - QSize(kFrameMargin, kFrameMargin);
    // Each dimension is bounded on its own: an available area of 1024 by 768 leaves room for 964
    // by 708, and the window takes just that.
    resize(kPreferredSize.boundedTo(room));
    // rect() is relative to the window, so the difference of the centres is the top left corner
    // that centres it; the size must be set before.
    move(available.center() - rect().center());
}

void ViewerWindow::CreateMenus()
{
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("file menu"));
    fileMenu_->addAction(QStringLiteral("&Open Run..."), QKeySequence::Open, this, &ViewerWindow::OnOpenRun);
    // Both export actions are enabled only while a graph is shown; PlaceGraphControls switches
    // them.
    exportImage_ = fileMenu_->addAction(QStringLiteral("Export &Image..."), this, &ViewerWindow::OnExportImage);
    exportData_ = fileMenu_->addAction(QStringLiteral("Export &Data..."), this, &ViewerWindow::OnExportData);
    fileMenu_->addSeparator();
    fileMenu_->addAction(QStringLiteral("&Close"), QKeySequence::Close, this, &QWidget::close);
    helpMenu_ = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu_->setObjectName(QStringLiteral("help menu"));
    helpMenu_->addAction(QStringLiteral("Dodazud &Manual"), QKeySequence::HelpContents, this,
                         [this] { OpenPlotHelp(ViewerManualPage(), this); });
}

bool ViewerWindow::OpenRun(const QString& argument)
{
    // Asked before anything is touched: a refusal leaves the present run as it is.
    if (!MayLetChangedDataGo(this, views_.Views()))
        return false;
    QString problem;
    const std::optional<RunLocation> run = LocateRun(argument, &problem);
    // The old run goes even when the argument leads to no run; the window then shows the reason
    // alone and the result is false.
    Clear();
    if (!run) {
        setWindowTitle(kProductName);
        ShowMessage(problem);
        return false;
    }
    auto results = std::make_shared<const RunResults>(ReadRunResults(*run));
    setWindowTitle(kProductName + QStringLiteral(" - ") + run->runName);
    // A run without steps still counts as opened, with a message instead of a tree.
    if (results->steps.empty()) {
        ShowMessage(QStringLiteral("The run %1 has no time steps: %2 holds no results.")
                        .arg(run->runName, QDir::toNativeSeparators(run->directory + QStringLiteral("/results"))));
        return true;
    }
    results_ = results;
    std::vector<ResultView> entries = ResultViewsOf(results);
    // Filling in texts and check states would emit itemChanged, and OnItemChanged would look for
    // an item that AddEntry has not yet put into entries_, where at() throws.
    tree_->blockSignals(true);
    AddEntries(nullptr, entries);
    tree_->blockSignals(false);
    QTreeWidgetItem* first = tree_->topLevelItem(0);
    // With the signals on again, this brings up the first view through OnCurrentItemChanged.
    tree_->setCurrentItem(first);
    first->setExpanded(true);
    // Started after the first view is shown, because the message about a thread that did not start
    // must replace that view.
    StartReadingSteps();
    return true;
}

void ViewerWindow::StartReadingSteps()
{
    // The number tells the runs apart: a step of run 1 that is delivered after run 2 began
    // compares 1 with 2 and is dropped, instead of being taken for a step of the new run.
    const int run = ++openedRuns_;
    stepReader_ = std::make_unique<StepReader>(results_, [this, run](std::size_t step) {
        const auto showStep = [this, run, step] {
            if (run == openedRuns_)
                OnStepRead(step);
        };
        QueueHandedOver(this, showStep);
    });
    // The spectra of all steps wait for the steps' reading: the message
    // takes their graph's place. Every other view reads its own step.
    if (!stepReader_->Started())
        ShowMessage(ThreadNotStartedText(QStringLiteral("step reading")));
}

void ViewerWindow::WaitUntilStepsRead()
{
    if (stepReader_)
        stepReader_->Wait();
    // The thread may have ended with its last calls still queued. They are delivered before the
    // set is copied, since they can start further curves.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // A copy is walked because a curve that is finished erases its item from curvesBeingMade_.
    const std::set<QTreeWidgetItem*> beingMade = curvesBeingMade_;
    for (QTreeWidgetItem* item : beingMade)
        if (auto* graph = qobject_cast<VGLGraphWidget*>(views_.Find(item->parent())))
            WaitUntilCurvesCut(graph);
}

void ViewerWindow::OnStepRead(std::size_t step)
{
    const StepResults& read = results_->steps[step];
    // Captions set below would emit itemChanged and apply the curve checks once more.
    const QSignalBlocker quiet(tree_);
    // One step can stand behind several entries, which stepItems_ holds under the same number.
    const auto [first, last] = stepItems_.equal_range(step);
    for (auto it = first; it != last; ++it) {
        QTreeWidgetItem* item = it->second;
        const ResultView& entry = entries_.at(item);
        if (entry.captioned)
            item->setText(0, read.Caption());
        if (entry.problemOf)
            if (const QString problem = entry.problemOf(read); !problem.isEmpty())
                MarkProblem(item, problem);
        // A curve that was checked before its step was read had been put off; it is made now.
        if (entry.makeCurve)
            ApplyCurveCheck(item);
    }
}

void ViewerWindow::AddEntries(QTreeWidgetItem* parent, std::vector<ResultView>& entries)
{
    for (ResultView& entry : entries)
        AddEntry(parent, entry);
}

void ViewerWindow::AddEntry(QTreeWidgetItem* parent, ResultView& entry)
{
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, entry.label);
    if (entry.makeCurve) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, entry.curveShown ? Qt::Checked : Qt::Unchecked);
    }
    // A negative step means that the entry belongs to no single step, so the reader never updates
    // it.
    if (entry.step >= 0)
        stepItems_.emplace(static_cast<std::size_t>(entry.step), item);
    // The problem and the children are taken out first, because the entry is moved into entries_
    // below and must not be read afterwards.
    const QString problem = entry.problem;
    std::vector<ResultView> children = std::move(entry.children);
    // The item has to be in entries_ before MarkProblem looks it up.
    entries_[item] = std::move(entry);
    if (!problem.isEmpty())
        MarkProblem(item, problem);
    AddEntries(item, children);
}

void ViewerWindow::MarkProblem(QTreeWidgetItem* item, const QString& problem)
{
    // Only a check switches a curve: the marks are no change of the entry.
    const QSignalBlocker quiet(tree_);
    // A later problem replaces the text of an earlier one. The entries above get the icon but not
    // the text.
    entries_.at(item).problem = problem;
    item->setToolTip(0, problem);
    // The entry and everything it lies in show that something is wrong.
    for (QTreeWidgetItem* marked = item; marked != nullptr; marked = marked->parent())
        marked->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void ViewerWindow::OnCurrentItemChanged(QTreeWidgetItem* current)
{
    // Qt passes null when no item is current any more.
    if (current == nullptr)
        return;
    const ResultView& entry = entries_.at(current);
    // A curve's entry shows the graph that holds the curve.
    QTreeWidgetItem* shown = entry.makeCurve ? current->parent() : FirstViewable(current, entries_);
    if (shown == nullptr) {
        statusBar()->showMessage(entry.problem);
        ShowMessage(entry.problem.isEmpty() ? QStringLiteral("There is nothing to show here.") : entry.problem);
        return;
    }
    // The new view is shown before stale ones are deleted, so the stack and the graph controls
    // have already left the previous view.
    ShowView(ViewOf(shown));
    ReleaseStaleViews();
    // Read again from entries_, since ViewOf may just have marked a problem on the shown entry;
    // without one, the chosen entry's own problem is given.
    statusBar()->showMessage(entries_.at(shown).problem.isEmpty() ? entry.problem : entries_.at(shown).problem);
}

QWidget* ViewerWindow::ViewOf(QTreeWidgetItem* item)
{
    // A kept view comes back as it is, with its signals already connected.
    if (QWidget* view = views_.Show(item))
        return view;
    QString problem;
    QWidget* view = entries_.at(item).make(stack_, &problem);
    if (!problem.isEmpty())
        MarkProblem(item, problem);
    // A view that reads its files on a thread of its own tells later; it
    // holds its data once it has read them, and the views kept are counted
    // again.
    if (auto* population = qobject_cast<PopulationView*>(view)) {
        // The connection ends with the view that sends the signal, so the captured pointer is not
        // used after its deletion. A problem of a view in the background marks the tree but leaves
        // the status bar alone.
        connect(population, &PopulationView::ProblemFound, this, [this, item, population](const QString& found) {
            MarkProblem(item, found);
            if (CurrentView() == population)
                statusBar()->showMessage(found);
        });
        connect(population, &PopulationView::CurvesShown, this, &ViewerWindow::ReleaseStaleViewsLater);
    }
    if (auto* reading = qobject_cast<ReadingView*>(view))
        connect(reading, &ReadingView::ShownRead, this, [this, item, reading](const QString& found) {
            if (!found.isEmpty())
                MarkProblem(item, found);
            if (CurrentView() == reading)
                ShowRead(found);
            ReleaseStaleViewsLater();
        });
    stack_->addWidget(view);
    views_.Add(item, view);
    // Checks set before the view existed take effect here. This must follow views_.Add, because
    // ApplyCurveCheck finds the graph through views_.
    for (int i = 0; i < item->childCount(); ++i)
        if (entries_.at(item->child(i)).makeCurve)
            ApplyCurveCheck(item->child(i));
    return view;
}

void ViewerWindow::ShowRead(const QString& problem)
{
    // The graph may have come into the view only with the reading, after ShowView placed the
    // controls.
    PlaceGraphControls(GraphOf(CurrentView()));
    if (!problem.isEmpty())
        statusBar()->showMessage(problem);
}

void ViewerWindow::ShowView(QWidget* view)
{
    stack_->setCurrentWidget(view);
    PlaceGraphControls(GraphOf(view));
}

void ViewerWindow::ReleaseStaleViews()
{
    // The two functions let views_ weigh the views by their bytes and spare those that hold the
    // user's work.
    for (const RecentViews::Entry& entry : views_.TakeStale(HoldsUsersWork, HeldBytes))
        DeleteView(entry);
}

void ViewerWindow::ReleaseStaleViewsLater()
{
    // Queued, because the caller may be inside a signal of the very view that would be deleted.
    QMetaObject::invokeMethod(this, &ViewerWindow::ReleaseStaleViews, Qt::QueuedConnection);
}

void ViewerWindow::DeleteView(const RecentViews::Entry& entry)
{
    const auto& [item, view] = entry;
    // curves_ points at plots of the view, so its entries go first. With them gone, a checked
    // curve is made afresh when the view is made again.
    for (int i = 0; i < item->childCount(); ++i) {
        curves_.erase(item->child(i));
        curvesBeingMade_.erase(item->child(i));
    }
    // removeWidget leaves the widget alive, hence the delete.
    stack_->removeWidget(view);
    delete view;
}

void ViewerWindow::ShowMessage(const QString& text)
{
    message_->setText(text);
    // The label holds no graph, so this also takes away the graph menus and tool bars and disables
    // the exports.
    ShowView(message_);
}

void ViewerWindow::PlaceGraphControls(VGLGraphWidget* graph)
{
    // Placed again, they would make the window lay the graph out, and draw
    // it, again.
    if (graph != nullptr && graph == controlledGraph_)
        return;
    for (QAction* action : graphMenuActions_)
        delete action;  // which takes it out of its menu bar or menu
    graphMenuActions_.clear();
    // Tool bars go back to the graph that owns them, hidden.
    for (QToolBar* bar : graphToolBars_) {
        removeToolBar(bar);
        bar->setParent(controlledGraph_);
        bar->hide();
    }
    graphToolBars_.clear();
    // Replaced only now, as the loop above gives the tool bars back to the old graph.
    controlledGraph_ = graph;
    exportImage_->setEnabled(graph != nullptr);
    exportData_->setEnabled(graph != nullptr);
    if (graph == nullptr)
        return;
    // The graph's menus go between File and Help; its help pages, those of
    // the plotting library, into Help.
    const std::pair<QMenu*, const char*> menus[] = {
        {graph->GetMenuFile(), "&Plot"}, {graph->GetMenuEdit(), "&Edit"},   {graph->GetMenuView(), "&View"},
        {graph->GetMenuAxes(), "&Axes"}, {graph->GetMenuText(), "&Text"},   {graph->GetMenuGraph(), "&Graph"},
        {graph->GetMenuLayer(), "&Layers"}};
    for (const auto& [menu, title] : menus) {
        // The action belongs to the window and is deleted at the next change of graph; the menu it
        // carries stays the graph's.
        auto* action = new QAction(QString::fromLatin1(title), this);
        action->setMenu(menu);
        // Each menu goes directly before Help, so they stand from left to right in the order of
        // the array.
        menuBar()->insertAction(helpMenu_->menuAction(), action);
        graphMenuActions_.push_back(action);
    }
    auto* libraryHelp = new QAction(QStringLiteral("&Plotting Library"), this);
    libraryHelp->setMenu(graph->GetMenuHelp());
    helpMenu_->addAction(libraryHelp);
    graphMenuActions_.push_back(libraryHelp);
    std::vector<QToolBar*> bars{graph->GetToolBarGraph(), graph->GetToolBarLayer()};
    if (graph->GetActiveLayer() != nullptr && graph->GetActiveLayer()->GetLayerType() == 4)
        bars.push_back(graph->GetToolBarContour());
    for (QToolBar* bar : bars) {
        addToolBar(Qt::TopToolBarArea, bar);
        bar->show();
        graphToolBars_.push_back(bar);
    }
}

void ViewerWindow::OnItemChanged(QTreeWidgetItem* item)
{
    // itemChanged reports other changes than the check too; applying an unchanged check again
    // leaves the curve as it was.
    if (entries_.at(item).makeCurve)
        ApplyCurveCheck(item);
}

void ViewerWindow::ApplyCurveCheck(QTreeWidgetItem* item)
{
    // Without a view there is nothing to switch yet: the tree keeps the check, and ViewOf applies
    // it once the view is made.
    auto* graph = qobject_cast<VGLGraphWidget*>(views_.Find(item->parent()));
    if (graph == nullptr)
        return;
    const bool shown = item->checkState(0) == Qt::Checked;
    const auto made = curves_.find(item);
    // A curve once made is only hidden and shown again, without another reading of its file.
    if (made != curves_.end()) {
        made->second->SetVisible(shown, false);
        graph->UpdateAll();
        return;
    }
    // While the curve is being made, further clicks start no second one; AddMadeCurve looks at the
    // check again at the end.
    if (!shown || curvesBeingMade_.contains(item))
        return;
    // A curve is made when it is first switched on, once the step reader
    // has read its step: its file is not read on the window's thread, nor
    // its points gone through.
    const ResultView& entry = entries_.at(item);
    // OnStepRead comes back here when the step has been read.
    if (entry.step >= 0 && !results_->steps[static_cast<std::size_t>(entry.step)].SummariesAndSpectrumRead())
        return;
    curvesBeingMade_.insert(item);
    MakeCurveOffWindowThread(graph, entry.makeCurve, [this, graph, item](std::optional<CurveWithFirstPoints> made,
                                                                         const QString& problem) {
        // Erased whatever the outcome, so that a curve that could not be made is tried again at
        // the next check.
        curvesBeingMade_.erase(item);
        if (!problem.isEmpty())
            MarkProblem(item, problem);
        if (made)
            AddMadeCurve(graph, item, std::move(*made));
    });
}

void ViewerWindow::AddMadeCurve(VGLGraphWidget* graph, QTreeWidgetItem* item, CurveWithFirstPoints made)
{
    auto* plot =
        qobject_cast<VPlotData*>(AddCurve(graph, *made.curve, made.columns, true, entries_.at(item).curveSource));
    if (plot == nullptr)
        return;
    KeepCurveAtSeenResolution(graph, plot, made.curve, std::move(made.first));
    // From here on ApplyCurveCheck finds the plot and only switches its visibility.
    curves_[item] = plot;
    // The new curve adds to the bytes its view holds, so the kept views are weighed again.
    ReleaseStaleViewsLater();
    // Switched off while it was made.
    if (item->checkState(0) != Qt::Checked) {
        plot->SetVisible(false, false);
        graph->UpdateAll();
    }
}

QWidget* ViewerWindow::CurrentView() const
{
    return stack_->currentWidget();
}

VGLGraphWidget* ViewerWindow::CurrentGraph() const
{
    return GraphOf(stack_->currentWidget());
}

void ViewerWindow::OnOpenRun()
{
    QFileDialog dialog(this, QStringLiteral("Open Run"), QString(), QStringLiteral("Run workspace copies (*.swc)"));
    dialog.setObjectName(QStringLiteral("open run dialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunPlotDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenRun(dialog.selectedFiles().constFirst());
}

void ViewerWindow::OnExportImage()
{
    if (VGLGraphWidget* graph = CurrentGraph())
        graph->GetMenuFile()->ExportGraphImage();
}

void ViewerWindow::OnExportData()
{
    if (VGLGraphWidget* graph = CurrentGraph())
        graph->GetMenuFile()->SaveDatasets();
}

void ViewerWindow::closeEvent(QCloseEvent* event)
{
    // Asked before Clear, so that a refusal keeps the window open with its views intact.
    if (!MayLetChangedDataGo(this, views_.Views())) {
        event->ignore();
        return;
    }
    // The closed window may live on; its reader thread and views end now, and the destructor's own
    // Clear finds little left to do.
    Clear();
    QMainWindow::closeEvent(event);
}

void ViewerWindow::EndOnTerminationRequest()
{
    // No question is put on this path: the changed data sets are named on standard output and then
    // dropped.
    const QStringList dropped = ChangedDataSetNames(views_.Views());
    if (!dropped.isEmpty()) {
        std::fputs("\nTermination requested: the program ends.\n", stdout);
        for (const QString& name : dropped)
            std::printf("The changes to %s made in a data table were not saved.\n", qPrintable(name));
        std::fflush(stdout);
    }
    // exit only tells the event loop to return, so this function still returns to its caller.
    QCoreApplication::exit(0);
}

void ViewerWindow::Clear()
{
    // The reader goes first: its destructor joins the thread, so no further step is handed over. A
    // call already queued finds stepItems_ empty.
    stepReader_.reset();
    stepItems_.clear();
    curves_.clear();
    curvesBeingMade_.clear();
    // The controls are given back before the graph that owns them is deleted below.
    PlaceGraphControls(nullptr);
    stack_->setCurrentWidget(message_);
    // The views go before the tree, because DeleteView walks the children of their items.
    for (const RecentViews::Entry& entry : views_.TakeAll())
        DeleteView(entry);
    // Clearing the tree could otherwise report a new current item and have a view made for it in
    // the middle of the clearing.
    tree_->blockSignals(true);
    tree_->clear();
    tree_->blockSignals(false);
    entries_.clear();
}
