#include "tests/plot/axes/axes_fixture.h"

#include <vector>

namespace {

using didevod::test::AxesFixture;
using didevod::test::LayerKind;
using didevod::test::LayerWithBoxes;

struct SideCase {
    int axis;
    int from;
    int to;
    int stored;
    bool titleReset;
};

TEST_F(AxesFixture, MovingAnAxisToTheOtherSideResetsItsTitlePlacement)
{
    LayerWithBoxes layer(graph.get());
    VGraphTextBox* titles[] = {layer.FirstBox(VGraphTextBox::XAxisTitle), layer.FirstBox(VGraphTextBox::YAxisTitle)};
    ASSERT_NE(titles[0], nullptr);
    ASSERT_NE(titles[1], nullptr);
    const std::vector<SideCase> cases = {
        {0, 4, 1, 1, true},   {0, 1, 0, 0, true},  {0, 0, 4, 4, false},
        {0, 4, 9, 4, false},  {1, 11, 8, 8, true}, {1, 8, 7, 7, true},
        {1, 7, 11, 11, false}, {1, 11, 2, 11, false},
    };
    for (const SideCase& c : cases) {
        VAxis* axis = layer.GetAxis(c.axis);
        axis->SetPosition(c.from);
        titles[c.axis]->SetPlacement(QPoint(40, 12));
        axis->SetPosition(c.to);
        EXPECT_EQ(axis->GetPosition(), c.stored) << c.from << " to " << c.to;
        EXPECT_EQ(titles[c.axis]->GetPlacement(), c.titleReset ? QPoint(-1, -1) : QPoint(40, 12))
            << c.from << " to " << c.to;
    }
}

// Offsets worked out by hand from the title rule for a 1000 x 800 graph
// with offset (15, 20) and size (70, 70) percent, a title box 20 pixels
// high, and the first label's rectangle lh high; a y title keeps 4 pixels
// from the band its tick labels fill, by half its box's width (60).
TEST_F(AxesFixture, ADraggedTitleKeepsItsDistanceFromTheAxis)
{
    UseLayer(LayerKind::Contour, 0, 10);
    VGraphTextBox title(Layer(), graph.get());
    title.resize(60, 20);
    title.SetBoxRect(QRect(0, 0, 60, 20));
    const double lh = X()->GetFirstLabelRect().height();
    ASSERT_GT(lh, 0);

    // Bottom, ticks outside (16 pixels): base 160, centre 80.
    XData().SetTickType(1);
    title.SetPlacement(QPoint(50, 10));
    X()->PlaceTitle(&title, 1000, 800);
    EXPECT_EQ(X()->GetTitleOffset(), int(10 + 80 - (160 - 16 - 1.1 * lh)));

    // Top, ticks inside: base 160, axis box 560 high, centre 760.
    XData().SetTickType(0);
    X()->SetPosition(1);
    title.SetPlacement(QPoint(50, 95));
    X()->PlaceTitle(&title, 1000, 800);
    EXPECT_EQ(X()->GetTitleOffset(), int(lh + 160 + 560 - (760 - 11)));

    // Layer moved right by 10 % of the graph: base 220.
    Layer()->SetOrigin(VVector3D(10, 0, 0));
    Y()->SetPosition(7);
    const double leftBand = Y()->LabelBandPixels(1000, 800);
    ASSERT_GT(leftBand, Y()->GetFirstLabelRect().width()) << "the labels and the gap before them";
    title.SetPlacement(QPoint(5, 50));
    Y()->PlaceTitle(&title, 1000, 800);
    EXPECT_EQ(Y()->GetTitleOffset(), int(50 + leftBand + 4 + 30 - 220));

    // Right: axis box 700 wide, centre 950.
    Y()->SetPosition(8);
    const double rightBand = Y()->LabelBandPixels(1000, 800);
    title.SetPlacement(QPoint(95, 50));
    Y()->PlaceTitle(&title, 1000, 800);
    EXPECT_EQ(Y()->GetTitleOffset(), int(220 + 700 + rightBand + 4 + 30 - 950));
}

TEST_F(AxesFixture, MovingALayerMovesItsPlacedBoxesButNotItsLegend)
{
    LayerWithBoxes layer(graph.get());
    VGraphTextBox* placed = layer.AddBox(VGraphTextBox::XAxisTitle, QPoint(50, 10));
    VGraphTextBox* automatic = layer.AddBox(VGraphTextBox::YAxisTitle, QPoint(-1, -1));
    VGraphTextBox* legend = layer.AddBox(VGraphTextBox::LineLegend, QPoint(80, 80));
    layer.SetOrigin(VVector3D(10, 20, 0));
    EXPECT_EQ(placed->GetPlacement(), QPoint(57, 24));
    EXPECT_EQ(automatic->GetPlacement(), QPoint(-1, -1));
    EXPECT_EQ(legend->GetPlacement(), QPoint(80, 80));
    EXPECT_DOUBLE_EQ(layer.GetOrigin().y(), 20);
}

}  // namespace
