// A population view's curves against zone, of a run of more zones than its
// graph has pixels across, are drawn at the graph's resolution: each point
// drawn is a zone's own, each curve keeps its range, and zooming in draws
// every zone in view.

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/generated_populations.h"
#include "tests/viewer/run_tree.h"
#include "viewer/population_files.h"
#include "viewer/population_tables.h"
#include "viewer/population_view.h"
#include "viewer/viewer_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

constexpr int kZones = 20'000;

// The curves the view's graph draws.
std::vector<Curve> DrawnCurves(const PopulationView& view)
{
    std::vector<Curve> curves;
    for (const PlotDataBase* plot : view.Graph()->GetPlots())
        if (const auto* line = qobject_cast<const VPlotData*>(plot))
            curves.push_back({line->GetName(), line->GetXValues().Values(), line->GetYValues().Values()});
    return curves;
}

// Shows what the view asked for, and then the curves cut again once the
// graph's axes settled.
void Settle(PopulationView& view)
{
    view.WaitUntilShown();
    QCoreApplication::processEvents();
    view.WaitUntilShown();
}

TEST(ViewerPopulationResolution, CurvesAgainstZoneAreDrawnAtTheGraphsResolutionAndZoomingInDrawsEveryZoneInView)
{
    PlotTestApplication();
    const fs::path shipped = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(shipped.empty());
    TempDir place;
    const fs::path run = ManyZoneRun(shipped, 1, kZones, place.path());
    const FileRead<PopulationFile> read = ReadPopulationFile(Q(StepFile(run, 1, ".pop")));
    ASSERT_EQ(read.problem, "");
    // Hydro zone z is the file's zone z, and the curves' x.
    const std::vector<Curve> whole = StageFractionCurvesAgainstZone(StageFractionsOf(read.data), 6);
    ASSERT_GT(whole.size(), 3u);

    // Not shown (the platform of the tests draws no OpenGL): the graph is
    // drawn no wider than the screen.
    ViewerWindow window;
    ASSERT_TRUE(window.OpenRun(Q(run)));
    window.WaitUntilStepsRead();
    window.RunTree()->setCurrentItem(
        Child(Child(Top(*window.RunTree(), "t0001"), "Populations (.pop)"), "Ion-stage fractions against zone"));
    auto* view = qobject_cast<PopulationView*>(window.CurrentView());
    ASSERT_NE(view, nullptr);
    view->WaitUntilShown();
    view->ChoicePicker()->setCurrentText(QStringLiteral("Z=6"));
    Settle(*view);
    const int pixelsAcross = view->Graph()->screen()->size().width();

    std::vector<Curve> drawn = DrawnCurves(*view);
    ASSERT_EQ(drawn.size(), whole.size());
    for (std::size_t c = 0; c < drawn.size(); ++c) {
        SCOPED_TRACE(drawn[c].name.toStdString());
        EXPECT_EQ(drawn[c].name, whole[c].name);
        EXPECT_LE(drawn[c].x.size(), 5u * pixelsAcross);
        for (std::size_t i = 0; i < drawn[c].x.size(); ++i)
            ASSERT_EQ(drawn[c].y[i], whole[c].y[std::size_t(drawn[c].x[i]) - 1]) << "zone " << drawn[c].x[i];
        EXPECT_EQ(drawn[c].x.front(), 1.0);
        EXPECT_EQ(drawn[c].x.back(), double(kZones));
        EXPECT_EQ(*std::max_element(drawn[c].y.begin(), drawn[c].y.end()),
                  *std::max_element(whole[c].y.begin(), whole[c].y.end()));
        EXPECT_EQ(*std::min_element(drawn[c].y.begin(), drawn[c].y.end()),
                  *std::min_element(whole[c].y.begin(), whole[c].y.end()));
    }

    // Zoomed to zones 10,000 to 10,100.
    VGraphLayer* layer = view->Graph()->GetActiveLayer();
    const AxisData& x = layer->GetAxis(0)->GetAxisData();
    const auto normalized = [&](double v) { return (v - x.GetMin()) / (x.GetMax() - x.GetMin()) - 0.5; };
    layer->ApplyZoom(layer->GetAxis(0), normalized(10'000), normalized(10'100));
    emit layer->AxisDataChanged();
    Settle(*view);
    drawn = DrawnCurves(*view);
    ASSERT_EQ(drawn.size(), whole.size());
    const auto inView = [](double zone) { return zone >= 10'000 && zone <= 10'100; };
    for (const Curve& curve : drawn)
        EXPECT_EQ(std::count_if(curve.x.begin(), curve.x.end(), inView), 101) << curve.name.toStdString();
}

}  // namespace
}  // namespace didevod::test
