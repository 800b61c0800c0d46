// A population view's curves against zone, of a run of more zones than its
// graph has pixels across, are drawn at the graph's resolution: each point
// drawn is a zone's own, each curve keeps its range, and zooming in draws
// every zone in view. What leaves the view (Save Plot Data and Export
// Data, Copy Graph) is every zone of the file, at the file's values.

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/graph_data_text.h"
#include "plot/plot_data.h"
#include "plot/plot_data_file.h"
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
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

constexpr int kZones = 20'000;

// The curves the view's graph draws: the points its plots draw, every one
// when they draw all.
std::vector<Curve> DrawnCurves(const PopulationView& view)
{
    std::vector<Curve> curves;
    for (const PlotDataBase* plot : view.Graph()->GetPlots()) {
        const auto* line = qobject_cast<const VPlotData*>(plot);
        if (line == nullptr)
            continue;
        const std::vector<double>& x = line->GetXValues().Values();
        const std::vector<double>& y = line->GetYValues().Values();
        Curve drawn{line->GetName(), {}, {}};
        std::vector<int> points = line->GetDrawnPoints();
        if (points.empty())
            for (int i = 0; i < line->GetPairCount(); ++i)
                points.push_back(i);
        for (const int i : points) {
            drawn.x.push_back(x[std::size_t(i)]);
            drawn.y.push_back(y[std::size_t(i)]);
        }
        curves.push_back(drawn);
    }
    return curves;
}

// The curves of a plot-data file (.vpd): each block's name and points.
std::vector<Curve> PlotDataFileCurves(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<Curve> curves;
    QTextStream stream(&file);
    QString line;
    while (stream.readLineInto(&line)) {
        if (line.startsWith(QStringLiteral("# Dataset: "))) {
            curves.push_back({line.mid(11), {}, {}});
        } else if (!line.startsWith(u'#') && !curves.empty()) {
            const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
            curves.back().x.push_back(fields.value(0).toDouble());
            curves.back().y.push_back(fields.value(1).toDouble());
        }
    }
    return curves;
}

// The curves of a graph's copied data text: a table per curve, x and y.
std::vector<Curve> CopiedCurves(const VGLGraphWidget& graph)
{
    std::vector<Curve> curves;
    bool header = true;
    for (const QString& line : GraphDataText(graph).split(u'\n')) {
        if (line.isEmpty()) {
            header = true;
            continue;
        }
        if (header) {
            curves.push_back({line.section(u'\t', 1), {}, {}});
            header = false;
            continue;
        }
        curves.back().x.push_back(line.section(u'\t', 0, 0).toDouble());
        curves.back().y.push_back(line.section(u'\t', 1, 1).toDouble());
    }
    return curves;
}

// The number of points of `handed` that are not the file's curve `whole`
// at 7 significant digits (as the plot-data file writes them); -1 when
// their counts differ.
long WrongPoints(const Curve& handed, const Curve& whole)
{
    if (handed.x.size() != whole.x.size() || handed.y.size() != whole.y.size())
        return -1;
    long wrong = 0;
    for (std::size_t i = 0; i < whole.x.size(); ++i)
        wrong += handed.x[i] != whole.x[i] || std::abs(handed.y[i] - whole.y[i]) > 5e-7 * std::abs(whole.y[i]);
    return wrong;
}

// Shows what the view asked for, and then the curves cut again once the
// graph's axes settled.
void Settle(PopulationView& view)
{
    view.WaitUntilShown();
    QCoreApplication::processEvents();
    view.WaitUntilShown();
}

// The run's first step's population entry `entry` shown in the window with
// `pick` chosen and its curves drawn; null if the entry is not a population
// view or the run does not open.
PopulationView* ShowPopulationPick(ViewerWindow& window, const std::filesystem::path& run, const char* entry,
                                   const char* pick)
{
    if (!window.OpenRun(Q(run)))
        return nullptr;
    window.WaitUntilStepsRead();
    window.RunTree()->setCurrentItem(Child(Child(Top(*window.RunTree(), "t0001"), "Populations (.pop)"), entry));
    auto* view = qobject_cast<PopulationView*>(window.CurrentView());
    if (view == nullptr)
        return nullptr;
    view->WaitUntilShown();
    view->ChoicePicker()->setCurrentText(QString::fromUtf8(pick));
    Settle(*view);
    return view;
}

// The example's sphere run made into a run of kZones zones at its first
// step, and that step's population file as read.
class ViewerPopulationResolution : public testing::Test {
protected:
    void SetUp() override
    {
        PlotTestApplication();
        const fs::path shipped = RunDirectoryOf(SphereNonlocalRun());
        ASSERT_FALSE(shipped.empty());
        run = ManyZoneRun(shipped, 1, kZones, place.path());
        read = ReadPopulationFile(Q(StepFile(run, 1, ".pop")));
        ASSERT_EQ(read.problem, "");
    }

    TempDir place;
    fs::path run;
    FileRead<PopulationFile> read;
};

TEST_F(ViewerPopulationResolution, CurvesAgainstZoneAreDrawnAtTheGraphsResolutionAndZoomingInDrawsEveryZoneInView)
{
    // Hydro zone z is the file's zone z, and the curves' x.
    const std::vector<Curve> whole = StageFractionCurvesAgainstZone(StageFractionsOf(read.data), 6);
    ASSERT_GT(whole.size(), 3u);

    // Not shown (the platform of the tests draws no OpenGL): the graph is
    // drawn no wider than the screen.
    ViewerWindow window;
    PopulationView* view = ShowPopulationPick(window, run, "Ion-stage fractions against zone", "Z=6");
    ASSERT_NE(view, nullptr);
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

TEST_F(ViewerPopulationResolution, SavePlotDataAndCopyGraphOfCurvesAgainstZoneHandOnEveryZoneOfTheFile)
{
    const std::vector<ElementStage> stages = IonStagesOf(read.data);
    const auto stage = std::find_if(stages.begin(), stages.end(),
                                    [](const ElementStage& s) { return StageName(s) == "Z=6, stage 5"; });
    ASSERT_NE(stage, stages.end());
    const std::vector<Curve> whole = LevelPopulationCurvesAgainstZone(read.data, *stage);
    ASSERT_GT(whole.size(), 1u);

    ViewerWindow window;
    PopulationView* view = ShowPopulationPick(window, run, "Level populations against zone", "Z=6, stage 5");
    ASSERT_NE(view, nullptr);
    ASSERT_LT(DrawnCurves(*view).front().x.size(), std::size_t(kZones)) << "drawn at the graph's resolution";

    QList<VPlotData*> plots;
    for (PlotDataBase* plot : view->Graph()->GetPlots())
        plots.append(qobject_cast<VPlotData*>(plot));
    const QString path = QString::fromStdString((place.path() / "populations.vpd").string());
    ASSERT_TRUE(WritePlotDataFile(path, plots, QStringLiteral("Dodazud"), nullptr));
    const struct {
        const char* way;
        std::vector<Curve> curves;
    } handedOn[] = {{"Save Plot Data", PlotDataFileCurves(path)}, {"Copy Graph", CopiedCurves(*view->Graph())}};
    for (const auto& [way, curves] : handedOn) {
        SCOPED_TRACE(way);
        ASSERT_EQ(curves.size(), whole.size());
        for (std::size_t c = 0; c < whole.size(); ++c)
            EXPECT_EQ(WrongPoints(curves[c], whole[c]), 0) << whole[c].name.toStdString();
    }
}

}  // namespace
}  // namespace didevod::test
