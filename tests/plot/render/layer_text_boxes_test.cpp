/*
 * Checks the text boxes around a layer: which are shown, how they are sized and placed, what look
 * they take from a template and how a box prints. The layout tests use the fixture's graph, while
 * the template test builds its own widget, because the template is set before the layers are
 * reset. The printing test draws a lone box onto an image and judges the result by its dark
 * pixels.
 */
#include "plot/axis.h"
#include "plot/plot_template.h"
#include "plot/rich_text.h"
#include "tests/plot/render/text_box_fixture.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

using namespace didevod::test;

class LayerTextBoxes : public TextBoxFixture {};

TEST_F(LayerTextBoxes, AxisTitlesAreShownOrHiddenByKindAndTheTitleIsNoLayerBox)
{
    VGraphTextBox* x = LayerBox(VGraphTextBox::XAxisTitle);
    VGraphTextBox* y = LayerBox(VGraphTextBox::YAxisTitle);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    // At 270 degrees the text runs upwards, so its length becomes the height of the box.
    EXPECT_EQ(y->GetRotation(), 270);
    EXPECT_GT(y->height(), y->width());
    EXPECT_TRUE(Layer()->IsTextBoxShown(VGraphTextBox::XAxisTitle));
    Layer()->ShowAxisTitle(VGraphTextBox::XAxisTitle, false);
    EXPECT_FALSE(Layer()->IsTextBoxShown(VGraphTextBox::XAxisTitle));
    EXPECT_TRUE(Layer()->IsTextBoxShown(VGraphTextBox::YAxisTitle));
    EXPECT_FALSE(Layer()->IsTextBoxShown(VGraphTextBox::GraphTitle)) << "graph titles belong to the graph";

    Layer()->SetYAxisTitle("Density (g/cm<sup>3</sup>)");
    EXPECT_EQ(y->GetLines(), QStringList{"Density (g/cm<sup>3</sup>)"});
    EXPECT_GT(y->height(), 3 * y->width()) << "resized around the longer text, still upright";
}

TEST_F(LayerTextBoxes, AnXTitleSitsCentredUnderItsAxisLabels)
{
    VGraphTextBox* x = LayerBox(VGraphTextBox::XAxisTitle);
    graph->LayoutTextBoxes(kSide, kSide);
    // One pixel of slack covers the rounding of QRect::center, which works in whole pixels.
    EXPECT_NEAR(x->geometry().center().x(), kSide / 2, 1);
    // Below the axes box (its bottom at 80 % down) and its tick labels.
    EXPECT_GT(x->y(), 0.8 * kSide + Layer()->GetAxis(0)->GetFirstLabelRect().height());
    EXPECT_LT(x->y() + x->height(), kSide);
}

TEST_F(LayerTextBoxes, ALayerTakesItsLegendAndTitleLookFromTheTemplate)
{
    VPTemplate look;
    // The id list names the groups of settings to take over. The entries below apply to layer 1,
    // and the title entry to its axis 0.
    look.SetIdList({TemplateItem::kLegendSettings, TemplateItem::kAxisTitleSettings});
    LayerSettings layer;
    layer.layerNumber = 1;
    layer.legendOffset = QPoint(-30, -12);
    layer.legendFont = QFont("Liberation Sans", 14);
    layer.legendShown = false;
    look.Layers().append(layer);
    AxisSettings title;
    title.layerNumber = 1;
    title.axisIndex = 0;
    title.titleFont = QFont("Liberation Serif", 16);
    title.titlePlacement = QPoint(40, 160);
    title.titleGeometry.framed = true;
    title.titleGeometry.shown = true;
    // One scale is NaN and the other valid, to show that they are judged separately: x stays at
    // 1.0 while y becomes 2.0.
    title.titleGeometry.xScale = std::numeric_limits<double>::quiet_NaN();
    title.titleGeometry.yScale = 2.0;
    look.Axes().append(title);

    VGLGraphWidget templated(nullptr, "X", "Y", "Z", 1, "templated");
    // The order matters: the template is set first, the reset then applies it to the layers, and
    // the active layer is fetched only after that.
    templated.SetTemplate(&look);
    templated.ResetLayers();
    VGraphLayer* layerOne = templated.GetActiveLayer();
    // A layer has no legend until it has a plot, so this call is what makes the legend checks
    // below possible.
    layerOne->AddLinePlot(new VPlotData("p", DoubleArray{0, 1}, DoubleArray{0, 1}, &templated),
                          VGraphLayer::NoLineColor(), true, false, false, false);
    VGraphTextBox* legend = layerOne->GetLegend();
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(layerOne->GetLegendOffset(), QPoint(-30, -12));
    EXPECT_EQ(legend->font().pointSize(), 14);
    EXPECT_FALSE(legend->IsBoxShown());
    EXPECT_FALSE(legend->isVisibleTo(&templated)) << "a legend switched off stays hidden";

    VGraphTextBox* xTitle = nullptr;
    for (VGraphTextBox* box : layerOne->GetTextBoxes()) {
        xTitle = box->GetKind() == VGraphTextBox::XAxisTitle ? box : xTitle;
    }
    ASSERT_NE(xTitle, nullptr);
    EXPECT_EQ(xTitle->font().pointSize(), 16);
    // The template asks for (40, 160). The x value fits and is kept, while y is pulled back to
    // 100.
    EXPECT_EQ(xTitle->GetPlacement(), QPoint(40, 100)) << "held within the widget";
    EXPECT_TRUE(xTitle->IsFramed());
    EXPECT_EQ(xTitle->GetScaleX(), 1.0) << "an unusable scale is not taken";
    EXPECT_EQ(xTitle->GetScaleY(), 2.0);
    templated.SetTemplate(nullptr);
}

TEST_F(LayerTextBoxes, APrintedBoxLandsAtItsScaledPlaceAndKeepsItsScales)
{
    VGraphTextBox box(nullptr, graph.get());
    box.SetLines({"Printed"});
    box.setGeometry(100, 100, 80, 20);
    // The page is twice the graph's side, so the box at (100, 100) with size 80 x 20 should print
    // from (200, 200) at double size.
    QImage page(2 * kSide, 2 * kSide, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    box.DrawToPainter(&painter);
    painter.end();
    // Starts as a null rectangle and grows to the bounds of the dark pixels. It stays empty if
    // nothing was printed.
    QRect ink;
    for (int row = 0; row < page.height(); ++row) {
        for (int column = 0; column < page.width(); ++column) {
            if (qGray(page.pixel(column, row)) < 128) {
                ink |= QRect(column, row, 1, 1);
            }
        }
    }
    ASSERT_FALSE(ink.isEmpty());
    // The allowed area is 176 x 40 pixels: twice the box, with a tenth more width for text that
    // prints slightly wider.
    EXPECT_TRUE(QRect(200, 200, int(2 * 80 * 1.1), 2 * 20).contains(ink));
    const double onScreen = RichTextSize(NoBreak("Printed"), box.font()).width();
    // The slack is a quarter of the screen width, which is an eighth of the expected printed
    // width.
    EXPECT_NEAR(ink.width(), 2 * onScreen, 0.25 * onScreen) << "the text is printed at twice its size";
    // Printing at double size must not leave its scale or changed lines behind in the box.
    EXPECT_EQ(box.GetScaleX(), 1.0);
    EXPECT_EQ(box.GetLines(), QStringList{"Printed"});
}

}  // namespace
