// Linked with the viewer's own main: the viewer as it runs on the run of its
// command line, with a scripted user who, once the window shows, waits
// until the run's steps are read, shows the first step's spectrum, opens
// its data table and types a value into it, as a user changes a data set;
// then prints "changed: " and the data set's name on standard output, for
// the test that a termination request ends the viewer naming it.

#include "plot/big_data_table.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data_base.h"
#include "viewer/reading_view.h"
#include "viewer/seen_curves.h"
#include "viewer/viewer_window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>

namespace {

QTreeWidgetItem* FirstSpectrum(const ViewerWindow& window)
{
    for (QTreeWidgetItemIterator it(window.RunTree()); *it != nullptr; ++it)
        if ((*it)->text(0) == QStringLiteral("Spectrum"))
            return *it;
    return nullptr;
}

// The spectrum's data set, shown as a user's choice shows it.
DataSet* ShownSpectrum(ViewerWindow& window)
{
    QTreeWidgetItem* spectrum = FirstSpectrum(window);
    if (spectrum == nullptr)
        return nullptr;
    window.RunTree()->setCurrentItem(spectrum);
    if (auto* reading = qobject_cast<ReadingView*>(window.CurrentView()))
        reading->WaitUntilShown();
    VGLGraphWidget* graph = window.CurrentGraph();
    if (graph == nullptr)
        return nullptr;
    WaitUntilCurvesCut(graph);
    const PlotDataBase* plot = graph->GetActiveLayer()->GetFirstPlot();
    return plot != nullptr ? dynamic_cast<DataSet*>(FindDataSetById(plot->GetDataSetId())) : nullptr;
}

void ChangeASpectrum(ViewerWindow* window)
{
    window->WaitUntilStepsRead();
    DataSet* set = ShownSpectrum(*window);
    if (set == nullptr) {
        std::puts("no spectrum shown");
        std::fflush(stdout);
        return;
    }
    auto* table = new DlgViewTable(set, window->CurrentGraph(), "DlgViewTable");
    table->show();
    QAbstractItemModel* cells = table->GetTable()->GetModel();
    cells->setData(cells->index(1, 1), QStringLiteral("9.9E+10"), Qt::EditRole);
    std::printf("changed: %s\n", qPrintable(set->GetName()));
    std::fflush(stdout);
}

// Changes a spectrum from the window's event loop once the window first shows.
class OnWindowShown : public QObject {
public:
    OnWindowShown() : QObject(QCoreApplication::instance()) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        auto* window = qobject_cast<ViewerWindow*>(receiver);
        if (window != nullptr && event->type() == QEvent::Show && !done_) {
            done_ = true;
            QMetaObject::invokeMethod(window, [window] { ChangeASpectrum(window); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool done_ = false;
};

void ScriptTheUser()
{
    new OnWindowShown;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ScriptTheUser)
