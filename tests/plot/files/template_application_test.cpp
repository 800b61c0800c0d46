// A template file read from disk and set on a graph: the new layer, its
// axes and its first line plot take the values of the groups the item list
// carries.

#include "plot/axis.h"
#include "plot/double_array.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_template.h"
#include "tests/plot/files/hex_fixture.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using didevod::test::PlotTestApplication;
using didevod::test::ReadHexFixture;
using didevod::test::RecordingPlotMessages;
using didevod::test::TempDir;

// Writes the fixture to a real file because ReadFile takes a path, then lets each test build a
// layer from the loaded template.
class TemplateApplication : public ::testing::Test {
public:
    TemplateApplication()
    {
        const QString path = QString::fromStdString((dir.path() / "line_layer.vgt").string());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ReadHexFixture("templates/line_layer_v105.hex"));
        // Closing flushes the buffered bytes; without it ReadFile could find a short or empty
        // file.
        file.close();
        EXPECT_EQ(graphTemplate.ReadFile(path), 0);
    }

    // A graph whose one layer was made with the template set.
    VGraphLayer* LayerWithTemplate()
    {
        // The template must be set before the layers are reset, since it is while the new layer is
        // made that the values are taken over.
        graph->SetTemplate(&graphTemplate);
        graph->ResetLayers();
        return graph->GetActiveLayer();
    }

    // The graph was given a plain pointer to the template, so it is cleared before the members are
    // destroyed.
    ~TemplateApplication() override { graph->SetTemplate(nullptr); }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    TempDir dir;
    VPTemplate graphTemplate;
    std::unique_ptr<VGLGraphWidget> graph = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "graph");
};

TEST_F(TemplateApplication, AxesTakeTheScaleAndTheRangeOfTheFile)
{
    // Guards the next test as well: removing 2100 there proves something only if the file carries
    // it.
    ASSERT_TRUE(graphTemplate.HasItem(2100));
    const VGraphLayer* layer = LayerWithTemplate();
    const AxisData& x = layer->GetAxis(0)->GetAxisData();
    EXPECT_TRUE(x.IsLogarithmic());
    EXPECT_TRUE(x.IsMinFixed() && x.IsMaxFixed());
    EXPECT_EQ(x.GetFixedMin(), 0.5);
    EXPECT_EQ(x.GetFixedMax(), 50.0);
    EXPECT_FALSE(layer->GetAxis(1)->GetAxisData().IsLogarithmic());
}

TEST_F(TemplateApplication, RangeOutsideTheItemListIsLeftAlone)
{
    // The axis record itself stays in the template. Taking its item out of the list is enough to
    // keep the range from being applied, while the logarithmic scale still is.
    QList<int> ids = graphTemplate.GetIdList();
    ids.removeAll(2100);
    graphTemplate.SetIdList(ids);
    const AxisData& x = LayerWithTemplate()->GetAxis(0)->GetAxisData();
    EXPECT_TRUE(x.IsLogarithmic());
    EXPECT_FALSE(x.IsMinFixed() || x.IsMaxFixed());
}

TEST_F(TemplateApplication, FirstLinePlotTakesTheLineRecord)
{
    VGraphLayer* layer = LayerWithTemplate();
    auto* plot = new VPlotData("shot", DoubleArray{1, 2, 3}, DoubleArray{4, 5, 6}, graph.get());
    // The plot is added with NoLineColor and with its flags off, so the red line and the shown
    // symbols checked below come from the template's line record.
    ASSERT_TRUE(layer->AddLinePlot(plot, VGraphLayer::NoLineColor(), false, false, false, false));
    EXPECT_EQ(plot->GetColor(), QColor(Qt::red));
    EXPECT_EQ(plot->GetWidth(), 2.0f);
    EXPECT_TRUE(plot->GetSymbolsShown());
    EXPECT_EQ(plot->GetSymbolKind(), 4);
    EXPECT_EQ(plot->GetSymbolSize(), 6.0f);
    EXPECT_EQ(plot->GetSymbolColor(), QColor(Qt::blue));
}

}  // namespace
