// The viewer keeps only the views shown last: walking a run's entries
// leaves a bounded number of graphs alive, and a view left and shown again
// is made again with the same data and the same curves switched on.

#include "plot/big_data_table.h"
#include "plot/blocking_calls.h"
#include "plot/contour_data_set.h"
#include "plot/contour_plot.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/lineout_window.h"
#include "plot/plot_data.h"
#include "plot/plot_data_file.h"
#include "plot/region_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/requested_termination.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/run_tree.h"
#include "viewer/view_memory.h"
#include "viewer/viewer_window.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace didevod::test {
namespace {

using Values = std::vector<std::vector<double>>;

// What a graph shows: its title, the y values of each visible line plot and
// the values of each contour plot.
struct GraphShown {
    QString title;
    Values values;
    bool operator==(const GraphShown&) const = default;
};

GraphShown GraphShownBy(const VGLGraphWidget* graph)
{
    GraphShown shown{graph->GetTitle(), {}};
    for (const PlotDataBase* plot : graph->GetPlots()) {
        if (const auto* line = qobject_cast<const VPlotData*>(plot)) {
            if (line->IsVisible())
                shown.values.push_back(line->GetYValues().Values());
        } else if (const auto* contour = qobject_cast<const VContourPlot*>(plot)) {
            for (const RegionData* region : contour->GetContourDataSet()->GetRegions())
                for (const DoubleArray& array : region->GetValueArrays())
                    shown.values.push_back(array.Values());
        }
    }
    return shown;
}

class ViewLifetime : public testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path slab = RunDirectoryOf(SlabRun());
        ASSERT_FALSE(slab.empty());
        graphsBeforeRun = VGLGraphWidget::RegisteredWidgets().size();
        ASSERT_TRUE(window.OpenRun(Q(slab)));
        window.WaitUntilStepsRead();
    }

    QTreeWidgetItem* Top(int i) const { return window.RunTree()->topLevelItem(i); }
    void Select(QTreeWidgetItem* item) { ShowEntry(window, item); }
    int ViewsInWindow() const { return window.findChild<QStackedWidget*>(QStringLiteral("result view"))->count(); }

    // Selects every entry of the list in turn; after each, the graphs alive
    // beyond those of graphsBefore, and the views the window holds (its
    // message besides), are no more than are kept and held back.
    void WalkEveryEntry(qsizetype graphsBefore, int heldBack = 0)
    {
        int entries = 0;
        for (QTreeWidgetItemIterator it(window.RunTree()); *it; ++it, ++entries) {
            Select(*it);
            EXPECT_LE(VGLGraphWidget::RegisteredWidgets().size() - graphsBefore, int(ViewerWindow::kKeptViews))
                << (*it)->text(0).toStdString();
            EXPECT_LE(ViewsInWindow(), int(ViewerWindow::kKeptViews) + heldBack + 1) << (*it)->text(0).toStdString();
        }
        EXPECT_GT(entries, 3 * int(ViewerWindow::kKeptViews)) << "the walk shows more views than are kept";
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    qsizetype graphsBeforeRun = 0;
    ViewerWindow window;
};

TEST_F(ViewLifetime, WalkingEveryEntryKeepsOnlyTheViewsShownLast)
{
    WalkEveryEntry(graphsBeforeRun);
    WalkEveryEntry(graphsBeforeRun);
    window.close();
    EXPECT_EQ(VGLGraphWidget::RegisteredWidgets().size(), graphsBeforeRun) << "closing the window gives back every graph";
}

// Views are kept by the bytes of data they hold as well: a window that may
// keep fewer bytes than two images hold keeps, after each view is shown,
// either the one view shown or views that hold no more than those bytes
// together; an image's view holds at least its values.
TEST(ViewMemory, WalkingEveryEntryKeepsTheViewsWithinTheBytesKept)
{
    PlotTestApplication();
    const std::filesystem::path slab = RunDirectoryOf(SlabRun());
    ASSERT_FALSE(slab.empty());
    constexpr std::size_t kKeptBytes = 200'000;
    ViewerWindow window(nullptr, kKeptBytes);
    ASSERT_TRUE(window.OpenRun(Q(slab)));
    window.WaitUntilStepsRead();
    const auto* stack = window.findChild<QStackedWidget*>(QStringLiteral("result view"));
    std::size_t largest = 0;  // the most one view held
    std::size_t images = 0;
    for (QTreeWidgetItemIterator it(window.RunTree()); *it; ++it) {
        SCOPED_TRACE((*it)->text(0).toStdString());
        ShowEntry(window, *it);
        QCoreApplication::processEvents();
        std::size_t held = 0;
        int views = 0;
        for (int i = 0; i < stack->count(); ++i)
            if (stack->widget(i)->objectName() != QStringLiteral("window message")) {
                held += HeldBytes(stack->widget(i));
                ++views;
            }
        EXPECT_TRUE(views == 1 || held <= kKeptBytes) << views << " views hold " << held << " bytes";
        largest = std::max(largest, HeldBytes(window.CurrentView()));
        const VGLGraphWidget* graph = window.CurrentGraph();
        const auto* image =
            graph != nullptr ? qobject_cast<const VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot()) : nullptr;
        if (image != nullptr && image->GetContourDataSet() != nullptr) {
            ++images;
            std::size_t pixels = 0;
            for (const RegionData* region : image->GetContourDataSet()->GetRegions())
                for (const DoubleArray& values : region->GetValueArrays())
                    pixels += values.Values().size();
            EXPECT_GE(HeldBytes(window.CurrentView()), pixels * sizeof(double));
        }
    }
    EXPECT_GT(images, 0u);
    EXPECT_GT(largest, kKeptBytes / 2) << "two such views are more than are kept";
}

// An image, a space-resolved spectrum, and the spectra of all steps with
// one switched off and one switched on again: each shows again as it was.
TEST_F(ViewLifetime, AViewLeftAndShownAgainShowsTheSameData)
{
    QTreeWidgetItem* spectra = Top(0);
    Select(spectra);
    spectra->child(0)->setCheckState(0, Qt::Unchecked);
    spectra->child(1)->setCheckState(0, Qt::Unchecked);
    spectra->child(1)->setCheckState(0, Qt::Checked);
    QTreeWidgetItem* views[] = {spectra, Child(Child(Top(3), "Detector image"), "log10 of the intensity at 300 eV"),
                                Child(Top(3), "Space-resolved spectrum, vertical strips"), Child(Top(3), "Spectrum")};
    std::vector<GraphShown> first;
    for (QTreeWidgetItem* item : views) {
        Select(item);
        ASSERT_NE(window.CurrentGraph(), nullptr) << item->text(0).toStdString();
        first.push_back(GraphShownBy(window.CurrentGraph()));
        EXPECT_FALSE(first.back().values.empty()) << item->text(0).toStdString();
    }
    EXPECT_EQ(first[0].values.size(), 1u) << "one of the two spectra is switched on";

    std::vector<QPointer<VGLGraphWidget>> made;
    for (QTreeWidgetItem* item : views) {
        Select(item);
        made.emplace_back(window.CurrentGraph());
    }
    WalkEveryEntry(VGLGraphWidget::RegisteredWidgets().size());
    for (std::size_t i = 0; i < std::size(views); ++i) {
        EXPECT_TRUE(made[i].isNull()) << "left behind: " << views[i]->text(0).toStdString();
        Select(views[i]);
        ASSERT_NE(window.CurrentGraph(), nullptr) << views[i]->text(0).toStdString();
        EXPECT_EQ(GraphShownBy(window.CurrentGraph()), first[i]) << views[i]->text(0).toStdString();
    }
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

// Deleting a graph would close its line-out window: the graph stays while
// the window is open, and goes once it is closed and the graph left.
TEST_F(ViewLifetime, AGraphWithItsLineOutWindowOpenStays)
{
    Select(Child(Child(Top(4), "Detector image"), "Image-point value"));
    QPointer<VGLGraphWidget> graph = window.CurrentGraph();
    ASSERT_FALSE(graph.isNull());
    graph->GetToolBarContour()->DoLineOut();
    const auto* plot = qobject_cast<const VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
    QPointer<VLineoutWindow> lineouts = VLineoutWindow::FindWindowOf(plot);
    ASSERT_FALSE(lineouts.isNull());
    ASSERT_TRUE(lineouts->isVisible());

    WalkEveryEntry(VGLGraphWidget::RegisteredWidgets().size(), 1);
    EXPECT_FALSE(graph.isNull());
    EXPECT_FALSE(lineouts.isNull());

    lineouts->close();
    Select(Top(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(graph.isNull());
    EXPECT_TRUE(lineouts.isNull()) << "the line-out window went with its graph";
    WalkEveryEntry(graphsBeforeRun);
}

// A step's spectrum with a table window open on its data set, as the
// graph's data-set list opens it.
struct SpectrumTable {
    QPointer<VGLGraphWidget> graph;
    VPlotData* plot = nullptr;
    DlgViewTable* window = nullptr;
};

// What the user does in the table window of a step's spectrum.
struct TableWork {
    const char* what;
    std::function<void(DlgViewTable& window)> make;
};

class SpectrumTableShown : public ViewLifetime {
protected:
    SpectrumTable OpenSpectrumTable()
    {
        Select(Spectrum());
        SpectrumTable opened{window.CurrentGraph()};
        if (opened.graph.isNull())
            return opened;
        opened.plot = qobject_cast<VPlotData*>(opened.graph->GetActiveLayer()->GetFirstPlot());
        auto* set = opened.plot != nullptr ? dynamic_cast<DataSet*>(FindDataSetById(opened.plot->GetDataSetId()))
                                           : nullptr;
        if (set == nullptr)
            return opened;
        opened.window = new DlgViewTable(set, opened.graph, "DlgViewTable");
        opened.window->show();
        return opened;
    }

    QTreeWidgetItem* Spectrum() const { return Child(Top(3), "Spectrum"); }
};

class ViewWithTableWork : public SpectrumTableShown, public testing::WithParamInterface<TableWork> {};

// A data set changed in a table window, or a table window open on one, is
// the user's work: the view that holds it stays however many views are
// shown after it, and shows what it showed when shown again.
TEST_P(ViewWithTableWork, StaysWhileOtherViewsAreShownAndShowsTheSameValuesAgain)
{
    const SpectrumTable opened = OpenSpectrumTable();
    ASSERT_NE(opened.window, nullptr);
    GetParam().make(*opened.window);
    const std::vector<double> flux = opened.plot->GetYValues().Values();

    // The run's spectra may show the changed set too, and stay with it.
    WalkEveryEntry(VGLGraphWidget::RegisteredWidgets().size(), 2);
    ASSERT_FALSE(opened.graph.isNull()) << "the view went";
    Select(Spectrum());
    EXPECT_EQ(window.CurrentGraph(), opened.graph.data());
    EXPECT_EQ(opened.plot->GetYValues().Values(), flux);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ViewWithTableWork,
    testing::Values(TableWork{"ValueTyped",
                              [](DlgViewTable& window) {
                                  QAbstractItemModel* cells = window.GetTable()->GetModel();
                                  cells->setData(cells->index(1, 1), QStringLiteral("9.9E+10"), Qt::EditRole);
                                  window.close();
                              }},
                    TableWork{"RowsDeleted",
                              [](DlgViewTable& window) {
                                  window.GetTable()->selectRow(0);
                                  window.GetTable()->DeleteRows();
                                  window.close();
                              }},
                    TableWork{"WindowOpen", [](DlgViewTable&) {}}),
    [](const testing::TestParamInfo<TableWork>& info) { return std::string(info.param.what); });

// How the viewer lets every view go at once.
struct EveryViewGoing {
    const char* what;
    std::function<void(ViewerWindow& window)> go;
};

class EveryViewGoingWithChangedData : public SpectrumTableShown,
                                      public testing::WithParamInterface<EveryViewGoing> {
protected:
    void TearDown() override { SetPlotDialogRunner(nullptr); }

    // Answers every question with `button`, keeping its title.
    void AnswerWith(int button)
    {
        SetPlotDialogRunner([this, button](QDialog& dialog) {
            asked.append(dialog.windowTitle());
            return button;
        });
    }

    QStringList asked;
};

// Another run opened, or the window closed, lets every view go: the user
// is asked first when a data set was changed, and the views stay when the
// user keeps the changes.
TEST_P(EveryViewGoingWithChangedData, AsksFirstAndKeepsTheChangesWhenTheUserKeepsThem)
{
    const std::function<void(ViewerWindow&)>& go = GetParam().go;
    const SpectrumTable opened = OpenSpectrumTable();
    ASSERT_NE(opened.window, nullptr);
    QAbstractItemModel* cells = opened.window->GetTable()->GetModel();
    cells->setData(cells->index(1, 1), QStringLiteral("9.9E+10"), Qt::EditRole);
    ASSERT_EQ(opened.plot->GetYValues()[1], 9.9e10);

    AnswerWith(QMessageBox::No);
    go(window);
    EXPECT_EQ(asked, QStringList{"Discard Changed Data?"});
    ASSERT_FALSE(opened.graph.isNull()) << "kept";
    EXPECT_EQ(opened.plot->GetYValues()[1], 9.9e10);

    AnswerWith(QMessageBox::Yes);
    go(window);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(opened.graph.isNull()) << "let go";
    go(window);
    EXPECT_EQ(asked.size(), 2) << "nothing changed: no question";
}

// A termination request that comes while the question is open: the user's
// Yes then lets nothing go; the program's end says what was not saved.
TEST_P(EveryViewGoingWithChangedData, AYesGivenOnceTheProgramIsAskedToEndKeepsTheChanges)
{
    const std::function<void(ViewerWindow&)>& go = GetParam().go;
    const SpectrumTable opened = OpenSpectrumTable();
    ASSERT_NE(opened.window, nullptr);
    QAbstractItemModel* cells = opened.window->GetTable()->GetModel();
    cells->setData(cells->index(1, 1), QStringLiteral("9.9E+10"), Qt::EditRole);

    std::optional<RequestedTermination> request;
    SetPlotDialogRunner([&](QDialog& dialog) {
        asked.append(dialog.windowTitle());
        request.emplace();
        return int(QMessageBox::Yes);
    });
    go(window);
    EXPECT_EQ(asked, QStringList{"Discard Changed Data?"});
    ASSERT_FALSE(opened.graph.isNull()) << "kept";
    EXPECT_EQ(opened.plot->GetYValues()[1], 9.9e10);
}

// Plot data saved with every value of the changed set keep the changes:
// the views go without a question.
TEST_P(EveryViewGoingWithChangedData, GoWithoutAQuestionOnceTheChangedSetIsSaved)
{
    const SpectrumTable opened = OpenSpectrumTable();
    ASSERT_NE(opened.window, nullptr);
    QAbstractItemModel* cells = opened.window->GetTable()->GetModel();
    cells->setData(cells->index(1, 1), QStringLiteral("9.9E+10"), Qt::EditRole);
    const QTemporaryDir directory;
    ASSERT_TRUE(WritePlotDataFile(directory.filePath(QStringLiteral("spectrum.vpd")), {opened.plot}, QString(),
                                  opened.graph));

    AnswerWith(QMessageBox::No);
    GetParam().go(window);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(opened.graph.isNull()) << "let go";
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, EveryViewGoingWithChangedData,
    testing::Values(EveryViewGoing{"WindowClosed", [](ViewerWindow& window) { window.close(); }},
                    EveryViewGoing{"AnotherRunOpened",
                                   [](ViewerWindow& window) { window.OpenRun(Q(RunDirectoryOf(SlabRun()))); }}),
    [](const testing::TestParamInfo<EveryViewGoing>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace didevod::test
