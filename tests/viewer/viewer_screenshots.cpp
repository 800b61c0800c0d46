// Pictures of the viewer on engine-written runs, written for review by eye:
// the spectrum of the single-cell example, the image of the EXODUS cylinder
// with its line-outs through the middle and on a disk detector, the slab's
// space-resolved spectrum, and at the size the window opens with on the
// display's screen: the space-resolved spectrum of a photon grid that
// repeats energies, the populations of a time-dependent run and the
// heating and cooling rates of a non-local one. Runs on a (virtual) X
// display.

#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/lineout_window.h"
#include "tests/plot/image_probes.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/engine_runs.h"
#include "viewer/viewer_window.h"

#include <QDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

QTreeWidgetItem* Entry(QTreeWidgetItem* item, const QString& label)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0).startsWith(label))
            return item->child(i);
    ADD_FAILURE() << "no entry " << label.toStdString();
    return item;
}

QTreeWidgetItem* StepEntry(ViewerWindow& window, int step)
{
    QTreeWidget* tree = window.RunTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).startsWith(QStringLiteral("t%1").arg(step, 4, 10, QLatin1Char('0'))))
            return tree->topLevelItem(i);
    ADD_FAILURE() << "no step " << step;
    return tree->topLevelItem(0);
}

// Shows the widget, lets it draw, and writes its picture; the picture.
QImage Saved(QWidget& widget, const char* name)
{
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(200);
    const QImage image = widget.grab().toImage();
    EXPECT_TRUE(image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/") + QString::fromLatin1(name))) << name;
    return image;
}

class ViewerScreenshots : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR))); }

    bool Open(const ExampleRun& run)
    {
        const fs::path directory = RunDirectoryOf(run);
        return !directory.empty() && window.OpenRun(Q(directory));
    }

    QApplication& application = PlotTestApplication();
    ViewerWindow window;
};

TEST_F(ViewerScreenshots, TheSingleCellSpectrum)
{
    ASSERT_TRUE(Open(SingleCellRun()));
    window.resize(1000, 650);
    const QImage image = Saved(window, "viewer_single_cell_spectrum.png");
    ASSERT_NE(window.CurrentGraph(), nullptr);
    const QRect graph(window.CurrentGraph()->mapTo(&window, QPoint(0, 0)), window.CurrentGraph()->size());
    EXPECT_GT(InkInside(image, graph), 2000) << "the curve, the axes and their titles";
}

TEST_F(ViewerScreenshots, TheCylindersImageWithItsLineOuts)
{
    ASSERT_TRUE(Open(CylinderRun()));
    window.RunTree()->setCurrentItem(Entry(Entry(StepEntry(window, 1), "Detector image"), "Image-point value"));
    window.resize(1000, 650);
    Saved(window, "viewer_exodus_image.png");
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    graph->GetToolBarContour()->DoLineOut();
    auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
    VLineoutWindow* lineouts = VLineoutWindow::FindWindowOf(plot);
    ASSERT_NE(lineouts, nullptr);
    lineouts->resize(800, 700);
    lineouts->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lineouts));
    QTest::qWait(200);
    VLineoutWidget* contour = lineouts->GetContourGraph();
    contour->PlaceCrossHair(QPoint(contour->width() / 2, contour->height() / 2));
    QTest::qWait(200);
    Saved(*lineouts, "viewer_exodus_image_lineout.png");
    EXPECT_FALSE(lineouts->GetHorizontalGraph()->GetActiveLayer()->IsEmpty()) << "a line-out across the cylinder";
    delete lineouts;
}

TEST_F(ViewerScreenshots, TheCylindersImageOnADisk)
{
    ASSERT_TRUE(Open(CylinderDiskRun()));
    window.RunTree()->setCurrentItem(Entry(Entry(StepEntry(window, 1), "Detector image"), "Image-point value"));
    window.resize(1000, 650);
    Saved(window, "viewer_exodus_disk_image.png");
    EXPECT_NE(window.CurrentGraph(), nullptr);
}

TEST_F(ViewerScreenshots, TheSlabsSpaceResolvedSpectrum)
{
    ASSERT_TRUE(Open(SlabRun()));
    window.RunTree()->setCurrentItem(Entry(StepEntry(window, 2), "Space-resolved spectrum, horizontal"));
    window.resize(1000, 650);
    Saved(window, "viewer_space_resolved.png");
    EXPECT_NE(window.CurrentGraph(), nullptr);
}

// The window at the size it opens with, on each new view.
TEST_F(ViewerScreenshots, TheKineticsAndRepeatedEnergyViewsAtTheScreensSize)
{
    const struct {
        const ExampleRun& (*run)();
        QStringList entry;  // below the first step, or a run's entry
        const char* file;
    } views[] = {
        {SphereDiskFiltersRun, {"Space-resolved spectrum, horizontal"}, "viewer_repeated_energies_srh.png"},
        {HeatedTimeDependentRun, {"Populations (.pop)", "Level populations"}, "viewer_level_populations.png"},
        {HeatedTimeDependentRun, {"Populations (.pop)", "Ion-stage fractions"}, "viewer_stage_fractions.png"},
        {HeatedTimeDependentRun, {}, "viewer_stage_fractions_against_time.png"},
        {SphereNonlocalRun, {"Heating and cooling rates (.hcr)", "Per volume"}, "viewer_heating_cooling.png"},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.file);
        ViewerWindow shown;
        const fs::path directory = RunDirectoryOf(view.run());
        ASSERT_TRUE(!directory.empty() && shown.OpenRun(Q(directory)));
        shown.WaitUntilStepsRead();
        QTreeWidgetItem* item = nullptr;
        if (view.entry.isEmpty()) {
            for (int i = 0; i < shown.RunTree()->topLevelItemCount(); ++i)
                if (shown.RunTree()->topLevelItem(i)->text(0) == "Ion-stage fractions against time")
                    item = shown.RunTree()->topLevelItem(i);
        } else {
            item = StepEntry(shown, 1);
            item->setExpanded(true);
            for (const QString& label : view.entry) {
                item = Entry(item, label);
                item->setExpanded(true);
            }
        }
        ASSERT_NE(item, nullptr);
        shown.RunTree()->setCurrentItem(item);
        Saved(shown, view.file);
        EXPECT_NE(shown.CurrentGraph(), nullptr);
    }
}

}  // namespace
}  // namespace didevod::test
