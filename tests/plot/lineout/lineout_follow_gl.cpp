// A line-out window open while the plot it shows takes new values (another
// variable or time of the data window): its line-outs are made again of
// the new values, for the same cross-hair.

#include "tests/plot/contour/contour_meshes.h"
#include "tests/plot/lineout/lineout_fixture.h"

#include <functional>
#include <vector>

namespace {

using namespace didevod::test;

class LineoutFollowGL : public LineoutFixture {
protected:
    // The values of every line-out curve in graph order: y of the
    // horizontal, x of the vertical line-out.
    std::vector<double> LineoutValues() const
    {
        std::vector<double> values;
        for (const VLineoutPlotData* curve : Curves(horizontal)) {
            const std::vector<double> y = Values(curve->GetYValues());
            values.insert(values.end(), y.begin(), y.end());
        }
        for (const VLineoutPlotData* curve : Curves(vertical)) {
            const std::vector<double> x = Values(curve->GetXValues());
            values.insert(values.end(), x.begin(), x.end());
        }
        return values;
    }
};

constexpr double kShift = 1000.0;

TEST_F(LineoutFollowGL, NewValuesOfThePlotRebuildTheLineOutsAtTheSameCrossHair)
{
    const MeshCells mesh = RzQuads(5, 5);
    std::vector<double> shiftedMesh = mesh.values;
    for (double& value : shiftedMesh) {
        value += kShift;
    }
    const struct {
        const char* name;
        std::function<std::unique_ptr<RegionData>()> region;
        double x, y;  // the cross-hair
        std::function<bool(VContourPlot&)> shift;
    } cases[] = {
        {"grid", [] { return MakeR1(); }, 2.5, 15,
         [](VContourPlot& shown) {
             return shown.ReplaceGrid(DoubleArray{0, 1, 2, 3}, DoubleArray{0, 10, 20},
                                      DoubleArray{kShift, kShift + 1, kShift + 2, kShift + 10, kShift + 11, kShift + 12},
                                      DoubleArray(std::vector<double>(12, 1.0)));
         }},
        {"mesh", [&] { return mesh.Region(); }, 2.0, 4.0,
         [&](VContourPlot& shown) {
             return shown.ReplaceMesh(DoubleArray(mesh.coordinates), mesh.cornerCounts, DoubleArray(shiftedMesh),
                                      mesh.connectivity, true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowRegion(c.region());
        OpenWindow();
        CrossHairAt(c.x, c.y);
        const std::vector<double> before = LineoutValues();
        ASSERT_GE(Curves(horizontal).size(), 1);
        ASSERT_GE(Curves(vertical).size(), 1);
        ASSERT_TRUE(c.shift(*plot));
        ASSERT_TRUE(QTest::qWaitFor([&] { return LineoutValues() != before && !window->IsMakingCurves(); },
                                    kCurvesWaitMs));
        const std::vector<double> after = LineoutValues();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_DOUBLE_EQ(after[i], before[i] + kShift) << "value " << i;
        }
        delete window.data();
        source->DeletePlot(plot, true, false, false);
    }
}

// The data window shows another variable by putting a new plot in place of
// the one the line-out window shows: that window goes with the old plot,
// and the new plot keeps no trace of it, so that a Line Out of the new plot
// opens a window of its own.
TEST_F(LineoutFollowGL, APlotPutInPlaceOfTheShownOneLeavesNoTraceOfTheOldOnesWindow)
{
    VGraphLayer* layer = source->GetActiveLayer();
    layer->SetLayerType(5);
    ShowRegion(MakeR1());
    OpenWindow();
    CrossHairAt(2.5, 15);
    const VGraphLayer* oldLineoutLayer = plot->GetLineoutLayer();
    ASSERT_NE(oldLineoutLayer, nullptr);

    auto* set = new ContourDataSet(source, QString(), QString());
    set->AddRegion(MakeR1().release());
    auto* next = new VContourPlot(set, QStringLiteral("Default"), source, false);
    layer->ReplaceContourPlot(next, false, false);
    plot = next;
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.isNull(); }));
    EXPECT_NE(next->GetLineoutLayer(), oldLineoutLayer);
    EXPECT_EQ(next->GetLineoutLayer(), nullptr);

    OpenWindow();
    EXPECT_EQ(VLineoutWindow::FindWindowOf(next), window.data());
}

}  // namespace
