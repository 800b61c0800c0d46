// Views that read their files on a thread of their own: images, spectra
// resolved in space or by pixel, heating and cooling rates. The view says
// which file it reads until its data show; leaving the view stops the
// reading, which begins again when the view is shown again; a view that
// goes stops a reading that would not end by itself.

#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/run_tree.h"
#include "viewer/reading_view.h"
#include "viewer/viewer_window.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

// A reading that lasts until it is let go or stopped, and counts how often
// it began and how often it was stopped.
struct HeldReading {
    std::atomic<bool> letGo = false;
    std::atomic<int> begun = 0;
    std::atomic<int> stopped = 0;

    ReadingView::Read Read(ReadingView::Made made)
    {
        return [this, made](const std::atomic<bool>& stop) -> std::optional<ReadingView::Made> {
            ++begun;
            while (!letGo && !stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (stop) {
                ++stopped;
                return std::nullopt;
            }
            return made;
        };
    }
};

QWidget* Labelled(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("made view"));
    return label;
}

TEST(ViewerReadingViews, AViewSaysItIsReadingUntilWhatItReadShows)
{
    PlotTestApplication();
    const struct {
        const char* what;
        ReadingView::Made made;
        QString shown;  // the text of the view shown
    } cases[] = {
        {"a graph", {QString(), [](QWidget* parent) { return Labelled(parent, "graph"); }}, "graph"},
        {"a graph of a damaged file", {"run_0001.srh: line 9 ...", [](QWidget* p) { return Labelled(p, "graph"); }},
         "graph"},
        {"nothing to show", {"run_0001.srh: the file is empty.", {}}, "run_0001.srh: the file is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldReading reading;
        ReadingView view(nullptr, ReadingMessage("/runs/run/results/t0001/run_0001.srh"), reading.Read(c.made));
        QSignalSpy shownRead(&view, &ReadingView::ShownRead);
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.Reading());
        EXPECT_EQ(view.Shown(), nullptr);
        EXPECT_EQ(view.Message(), "Reading run_0001.srh ...");

        reading.letGo = true;
        view.WaitUntilShown();
        EXPECT_FALSE(view.Reading());
        ASSERT_NE(view.Shown(), nullptr);
        EXPECT_EQ(view.Shown()->parentWidget(), &view);
        EXPECT_EQ(qobject_cast<QLabel*>(view.Shown())->text(), c.shown);
        EXPECT_EQ(view.Message(), c.made.problem);
        ASSERT_EQ(shownRead.count(), 1);
        EXPECT_EQ(shownRead.front().front().toString(), c.made.problem);
        EXPECT_EQ(reading.begun, 1);
        EXPECT_EQ(reading.stopped, 0);
    }
}

// Shown in turn with another view, as the window's views are.
TEST(ViewerReadingViews, LeavingAViewStopsItsReadingAndComingBackReadsAgain)
{
    PlotTestApplication();
    QStackedWidget views;
    HeldReading reading;
    auto* view = new ReadingView(&views, ReadingMessage("run_0001.dti"),
                                 reading.Read({QString(), [](QWidget* parent) { return Labelled(parent, "image"); }}));
    auto* other = new QLabel(QStringLiteral("another view"), &views);
    views.addWidget(view);
    views.addWidget(other);
    views.setCurrentWidget(view);
    views.show();
    QCoreApplication::processEvents();

    views.setCurrentWidget(other);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reading.stopped == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(reading.stopped, 1) << "left, the view stops its reading";
    EXPECT_TRUE(view->Reading());

    views.setCurrentWidget(view);
    EXPECT_EQ(view->Message(), "Reading run_0001.dti ...");
    reading.letGo = true;
    view->WaitUntilShown();
    EXPECT_EQ(reading.begun, 2) << "shown again, the view reads again";
    ASSERT_NE(view->Shown(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(view->Shown())->text(), "image");
    EXPECT_TRUE(view->Shown()->isVisible()) << "shown at once, before the event loop runs";
}

TEST(ViewerReadingViews, AViewThatGoesStopsAReadingThatWouldNotEnd)
{
    PlotTestApplication();
    HeldReading reading;
    auto view = std::make_unique<ReadingView>(nullptr, ReadingMessage("run_0001.sra"), reading.Read({}));
    while (reading.begun == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    view.reset();
    EXPECT_EQ(reading.stopped, 1);
}

// The window's thread chooses the view and goes on: the view reads its file
// meanwhile, and then shows its graph with the graph's controls in the
// window.
TEST(ViewerReadingViews, ImagesSpectraAndRatesAreReadOffTheWindowsThread)
{
    PlotTestApplication();
    const fs::path slab = RunDirectoryOf(SlabRun());
    const fs::path nonlocal = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(slab.empty());
    ASSERT_FALSE(nonlocal.empty());
    const struct {
        const fs::path& run;
        QStringList entry;  // under the first step
        const char* file;
        bool contour;
    } cases[] = {
        {slab, {"Detector image", "Areal density"}, "slab_0001.dti", true},
        {slab, {"Iso-surfaces", "Depth of optical depth 1 at 300 eV"}, "slab_0001.ods", true},
        {slab, {"Space-resolved spectrum, horizontal strips"}, "slab_0001.srh", true},
        {slab, {"Space-resolved spectrum, vertical strips"}, "slab_0001.srv", true},
        {slab, {"Spectra of every pixel"}, "slab_0001.sra", true},
        {nonlocal, {"Heating and cooling rates (.hcr)", "Per mass"}, "sphere_nonlocal_0001.hcr", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ViewerWindow window;
        ASSERT_TRUE(window.OpenRun(Q(c.run)));
        QTreeWidgetItem* entry = Top(*window.RunTree(), "t0001");
        for (const QString& label : c.entry)
            entry = Child(entry, label);
        window.RunTree()->setCurrentItem(entry);
        auto* view = qobject_cast<ReadingView*>(window.CurrentView());
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->Reading()) << "what is read shows once the window's thread is back";
        EXPECT_EQ(view->Message(), QStringLiteral("Reading %1 ...").arg(c.file));
        EXPECT_EQ(window.CurrentGraph(), nullptr);

        view->WaitUntilShown();
        EXPECT_EQ(view->Message(), "");
        VGLGraphWidget* graph = window.CurrentGraph();
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GetActiveLayer()->GetLayerType(), c.contour ? 4 : 1);
        EXPECT_EQ(graph->GetToolBarGraph()->parentWidget(), &window) << "the graph's controls are the window's";
        EXPECT_EQ(entry->toolTip(0), "");
    }
}

}  // namespace
}  // namespace didevod::test
