// The box of a 3-D layer and its axes: the corner table, where the axes go
// for given projected corners, where tick labels and axis titles stand, and
// which edges an axis position code shows.

#include "plot/axis_3d.h"
#include "plot/box_corner.h"
#include "plot/graph_text_box_3d.h"
#include "tests/plot/graph3d/graph3d_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace didevod::test;

// Checks the corner table against fixed rows and against BoxEdgeEnds. Both use the same edge
// numbers, so a change to one without the other would attach axes to the wrong corners.
TEST(BoxCorners, TableHasTheFixedCornersAndEdges)
{
    struct Row {
        double x, y, z;
        int edgeX, edgeY, edgeZ;
    };
    // The edge numbers follow from which coordinates are high, counted as 1: edgeX = 2 * y + z,
    // edgeY = x + 2 * z, edgeZ = x + 2 * y. Corner 5 is high in x and y, which gives 2, 1 and 3.
    const Row rows[8] = {
        {-0.5, -0.5, -0.5, 0, 0, 0}, {0.5, -0.5, -0.5, 0, 1, 1}, {0.5, -0.5, 0.5, 1, 3, 1},
        {-0.5, -0.5, 0.5, 1, 2, 0},  {-0.5, 0.5, -0.5, 2, 0, 2}, {0.5, 0.5, -0.5, 2, 1, 3},
        {0.5, 0.5, 0.5, 3, 3, 3},    {-0.5, 0.5, 0.5, 3, 2, 2},
    };
    const BoxCorners corners = BoxCornerTable();
    for (int i = 0; i < 8; ++i) {
        const BoxCorner& c = corners[static_cast<std::size_t>(i)];
        const Row& r = rows[i];
        EXPECT_EQ(c.position, VVector3D(r.x, r.y, r.z)) << "corner " << i;
        EXPECT_EQ(c.edgeX, r.edgeX) << "corner " << i;
        EXPECT_EQ(c.edgeY, r.edgeY) << "corner " << i;
        EXPECT_EQ(c.edgeZ, r.edgeZ) << "corner " << i;
        EXPECT_EQ(c.lowX, r.x < 0);
        EXPECT_EQ(c.lowY, r.y < 0);
        EXPECT_EQ(c.lowZ, r.z < 0);
        // Every edge of the corner has the corner at one of its ends.
        for (int direction = 0; direction < 3; ++direction) {
            // For example, corner 5 has x edge 2, which joins corners 4 and 5.
            const EdgeEnds ends = BoxEdgeEnds(direction, c.EdgeOf(direction));
            EXPECT_TRUE(ends.cornerA == i || ends.cornerB == i) << "corner " << i << " direction " << direction;
        }
    }
}

// Corners projected by screen vectors of the three unit directions.
BoxCorners ProjectedBy(QPointF x, QPointF y, QPointF z)
{
    BoxCorners corners = BoxCornerTable();
    for (BoxCorner& c : corners) {
        const VVector3D& p = c.position;
        // Positions are -0.5 or 0.5, so a box edge is exactly as long on screen as its vector and
        // the box is centred on (200, 200). With x (100, 20), y (30, 60) and z (-10, 100), corner
        // 0 lands on (140, 110).
        const QPointF s = x * p.x() + y * p.y() + z * p.z();
        // The depth depends on z alone: 0.45 for low corners and 0.55 for high ones.
        c.projected.Set(200 + s.x(), 200 + s.y(), 0.5 + 0.1 * p.z());
    }
    return corners;
}

TEST(BoxAxes, PlacesTheFlattestAndSteepestDirectionsOnTheLowestAndRightmostCorners)
{
    struct Case {
        const char* what;
        QPointF x, y, z;
        AxisPlacement expected;
    };
    // In the first row the slopes are 0.2, 2 and 10, so x is horizontal, z vertical and y third.
    // The lowest corner is 0 at (140, 110), giving x edge 0 and y edge 0; the rightmost is 5 at x
    // = 270, giving z edge 3 and y edge 1. In the last row four corners share the greatest x, and
    // the expected edges are those of corner 3, the lowest of them.
    const Case cases[] = {
        {"x flattest, z steepest", {100, 20}, {30, 60}, {-10, 100}, {true, 0, 0, 2, 3, 1, 0, 1}},
        {"equal flat slopes go to x", {100, 50}, {-100, 50}, {0, 100}, {true, 0, 0, 2, 1, 1, 0, 1}},
        {"equal vertical slopes go to x", {0, 100}, {0, 50}, {100, 10}, {true, 2, 0, 0, 1, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        const AxisPlacement placed = PlaceBoxAxes(ProjectedBy(c.x, c.y, c.z));
        EXPECT_TRUE(placed.placed) << c.what;
        EXPECT_EQ(placed.horizontal, c.expected.horizontal) << c.what;
        EXPECT_EQ(placed.horizontalEdge, c.expected.horizontalEdge) << c.what;
        EXPECT_EQ(placed.vertical, c.expected.vertical) << c.what;
        EXPECT_EQ(placed.verticalEdge, c.expected.verticalEdge) << c.what;
        EXPECT_EQ(placed.third, c.expected.third) << c.what;
        EXPECT_EQ(placed.thirdEdgeA, c.expected.thirdEdgeA) << c.what;
        EXPECT_EQ(placed.thirdEdgeB, c.expected.thirdEdgeB) << c.what;
    }
}

// When one direction has no length on screen there is no slope to compare, so the placement is
// marked as not placed, and applying it must change nothing.
TEST(BoxAxes, AnEdgeSeenEndOnLeavesEveryAxisOnItsEdge)
{
    Graph3DFixture fixture;
    VGraphLayer3D* layer = fixture.Layer();
    const BoxCorners seenAlongZ = ProjectedBy({100, 20}, {30, 60}, {0, 0});
    EXPECT_FALSE(PlaceBoxAxes(seenAlongZ).placed);
    auto* x = dynamic_cast<VAxis3D*>(layer->GetAxis(0));
    auto* y = dynamic_cast<VAxis3D*>(layer->GetAxis(1));
    auto* z = dynamic_cast<VAxis3D*>(layer->GetAxis(2));
    ASSERT_TRUE(x != nullptr && y != nullptr && z != nullptr);
    // The edges 3, 2 and 1 differ from those of the usable placement applied later, so a change
    // cannot go unnoticed.
    x->SetLabelEdge(3);
    y->SetLabelEdge(2);
    z->SetLabelEdge(1);
    layer->ApplyAxisPlacement(PlaceBoxAxes(seenAlongZ));
    EXPECT_EQ(x->GetLabelEdge(), 3);
    EXPECT_EQ(y->GetLabelEdge(), 2);
    EXPECT_EQ(z->GetLabelEdge(), 1);
    for (int i = 0; i < 8; ++i) {
        const VVector3D& p = seenAlongZ[static_cast<std::size_t>(i)].projected;
        layer->SetProjectedCorner(i, p.x(), p.y(), p.z());
    }
    // A usable placement does move the axes: x, the flattest, goes to edge 0 with labels below
    // (side 0), and z, the steepest, to edge 3 with labels on the right (side 2). The third axis,
    // y, has two candidate edges and is not checked here.
    layer->ApplyAxisPlacement(PlaceBoxAxes(ProjectedBy({100, 20}, {30, 60}, {-10, 100})));
    EXPECT_EQ(x->GetLabelEdge(), 0);
    EXPECT_EQ(x->GetLabelSide(), 0);
    EXPECT_EQ(z->GetLabelEdge(), 3);
    EXPECT_EQ(z->GetLabelSide(), 2);
}

// The rows follow one pattern. The side is the one on which the deeper of P and Q lies, seen from
// the other: left is 1, right is 2. edgeB is taken when R lies on that side of P, otherwise edgeA.
// In the first row P at 100 is deeper than Q at 50, so the side is right, and R at 150 is right of
// P, which gives edge 2. Equal x values, as in the sixth row, count as left.
TEST(BoxAxes, TheThirdAxisLabelsTheEdgeOnTheSideItFaces)
{
    struct Case {
        QPointF p;
        double pDepth;
        QPointF q;
        double qDepth;
        QPointF r;
        int edge, side;
    };
    // edgeA is 0, edgeB is 2.
    const Case cases[] = {
        {{100, 0}, 0.6, {50, 0}, 0.4, {150, 0}, 2, 2},   // P deeper, Q left of P: right side
        {{100, 0}, 0.6, {50, 0}, 0.4, {80, 0}, 0, 2},
        {{100, 0}, 0.6, {150, 0}, 0.4, {150, 0}, 0, 1},  // P deeper, Q right of P: left side
        {{100, 0}, 0.6, {150, 0}, 0.4, {80, 0}, 2, 1},
        {{100, 0}, 0.4, {50, 0}, 0.6, {120, 0}, 0, 1},   // Q deeper, P right of Q: left side
        {{100, 0}, 0.4, {100, 0}, 0.6, {120, 0}, 0, 1},
        {{100, 0}, 0.4, {150, 0}, 0.6, {120, 0}, 2, 2},  // Q deeper, P left of Q: right side
    };
    for (const Case& c : cases) {
        // -1 is neither an edge nor a side, so a result that was not written shows up.
        int edge = -1, side = -1;
        VAxis3D::LabelEdgeChoice(c.p, c.pDepth, c.q, c.qDepth, c.r, 0, 2, &edge, &side);
        EXPECT_EQ(edge, c.edge) << "P " << c.p.x() << " Q " << c.q.x() << " R " << c.r.x();
        EXPECT_EQ(side, c.side) << "P " << c.p.x() << " Q " << c.q.x() << " R " << c.r.x();
    }
}

// The position runs from -0.5 at end a to 0.5 at end b, and y grows upwards, so "below" means a
// smaller y. The point is the lower left corner of the label.
TEST(BoxAxes, TickLabelsStandBesideTheirPlaceOnTheEdge)
{
    struct Case {
        QPointF a, b;
        double position;
        int side;
        double tick;
        bool placed;
        QPointF expected;
    };
    // Labels are 40 x 12. In the first row the place is the middle (200, 100), so the label starts
    // at (200 - 20, 100 - 12) = (180, 88). On the right it starts 4 beyond the place and is
    // centred in height: (204, 94). An outside tick of 5 pushes it that much further, to y = 83
    // below or x = 109 on the right.
    const Case cases[] = {
        {{100, 100}, {300, 100}, 0.0, 0, 0, true, {180, 88}},    // below, centred on its place
        {{100, 100}, {300, 100}, 0.0, 1, 0, true, {148, 94}},    // left
        {{100, 100}, {300, 100}, 0.0, 2, 0, true, {204, 94}},    // right
        {{100, 100}, {300, 100}, 0.0, 0, 5, true, {180, 83}},    // below outside ticks
        {{100, 100}, {100, 300}, 0.5, 2, 0, true, {104, 294}},   // up a vertical edge
        {{100, 100}, {100, 300}, 0.5, 2, 5, true, {109, 294}},   // beside outside ticks
        {{300, 300}, {100, 100}, 0.5, 0, 0, true, {80, 88}},     // edge drawn right to left
        {{150, 150}, {150, 150}, 0.0, 0, 0, false, {}},          // seen end on
    };
    for (const Case& c : cases) {
        VAxis3D::LabelGeometry label;
        label.width = 40;
        label.height = 12;
        label.outsideTick = c.tick;
        label.side = c.side;
        QPointF point(-1, -1);
        EXPECT_EQ(VAxis3D::TickLabelPoint(c.a, c.b, c.position, label, &point), c.placed);
        // For an edge without length only the return value counts; the point is not looked at.
        if (c.placed) {
            EXPECT_NEAR(point.x(), c.expected.x(), 1e-9) << "side " << c.side << " tick " << c.tick;
            EXPECT_NEAR(point.y(), c.expected.y(), 1e-9) << "side " << c.side << " tick " << c.tick;
        }
    }
}

// The title point is the upper left corner of the box, unlike the point of a tick label. The box
// is placed from the middle of the edge, and some pairs of edge and side have no place at all.
TEST(BoxAxes, AxisTitlesStandClearOfTheirLabels)
{
    struct Case {
        QPointF a, b;
        int side;
        double tick;
        bool placed;
        QPointF expected;
    };
    // Labels are 30 x 12 and the box is 60 x 20. Under the level edge the box is centred on x =
    // 200 and starts at 170, with its top 16 below the edge, past the label height. Left of the
    // vertical edge it covers x from 200 to 260, which leaves 40 for the label and the tick of 5.
    const Case cases[] = {
        {{100, 100}, {300, 100}, 0, 0, true, {170, 84}},    // under the labels of a level edge
        {{300, 100}, {300, 300}, 2, 5, true, {334, 200}},   // right of a vertical edge
        {{300, 100}, {300, 300}, 1, 5, true, {200, 200}},   // left of it
        {{300, 100}, {300, 300}, 0, 0, false, {}},          // under a vertical edge: nowhere
        {{300, 100}, {300, 100}, 2, 0, false, {}},          // an edge seen end on
    };
    for (const Case& c : cases) {
        VGraphTextBox3D::TitleGeometry geometry;
        geometry.edgeA = c.a;
        geometry.edgeB = c.b;
        geometry.side = c.side;
        geometry.ticksOutside = c.tick > 0;
        geometry.outsideTick = c.tick;
        geometry.labelsShown = true;
        geometry.labelWidth = 30;
        geometry.labelHeight = 12;
        geometry.boxWidth = 60;
        geometry.boxHeight = 20;
        QPointF point;
        EXPECT_EQ(VGraphTextBox3D::TitlePoint(geometry, &point), c.placed) << "side " << c.side;
        if (c.placed) {
            EXPECT_NEAR(point.x(), c.expected.x(), 1e-9) << "side " << c.side;
            EXPECT_NEAR(point.y(), c.expected.y(), 1e-9) << "side " << c.side;
        }
    }
}

class Axes3D : public ::testing::Test, public Graph3DFixture {
protected:
    // Gives null when the layer's axis is not a 3-D axis.
    VAxis3D* Axis(int index) const { return dynamic_cast<VAxis3D*>(Layer()->GetAxis(index)); }

    // Returns the first box of the kind, or null when the layer has none.
    VGraphTextBox* TitleBox(int kind) const
    {
        for (VGraphTextBox* box : Layer()->GetTextBoxes()) {
            if (box->GetKind() == kind) {
                return box;
            }
        }
        return nullptr;
    }
};

TEST_F(Axes3D, PositionCodesShowTheirEdges)
{
    struct Case {
        int code;
        bool shown[4];
    };
    // The flags are indexed by edge number. Different codes can show the same edges: 6 and 13 show
    // all four, 5 and 12 show edges 2 and 3, 4 and 18 show edges 0 and 1.
    const Case cases[] = {
        {6, {true, true, true, true}},  {5, {false, false, true, true}}, {4, {true, true, false, false}},
        {2, {false, false, true, false}}, {13, {true, true, true, true}}, {12, {false, false, true, true}},
        {18, {true, true, false, false}}, {17, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        // A separate axis is built for each code, so the layer's own axes, checked at the end,
        // stay as they were.
        const VAxis3D axis(Layer(), graph.get(), c.code, nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(axis.GetEdges()[static_cast<std::size_t>(i)].shown, c.shown[i]) << "code " << c.code;
        }
    }
    const VAxis3D x(Layer(), graph.get(), 6, nullptr);
    // Each x edge runs from its low x corner to its high x corner; edge 1 goes from corner 3 to
    // corner 2.
    const int corners[4][2] = {{0, 1}, {3, 2}, {4, 5}, {7, 6}};
    for (int i = 0; i < 4; ++i) {
        const VAxis3D::Edge& edge = x.GetEdges()[static_cast<std::size_t>(i)];
        EXPECT_EQ(edge.code, i);
        // Ticks point one way on edges 0 and 2, at low z, and the other way on edges 1 and 3, at
        // high z.
        EXPECT_EQ(edge.tickDirection, i % 2 == 0 ? 1 : -1);
        EXPECT_EQ(edge.cornerA, corners[i][0]);
        EXPECT_EQ(edge.cornerB, corners[i][1]);
    }
    // These are the label edges and sides the axes have before this test applies any placement.
    EXPECT_EQ(Axis(0)->GetLabelEdge(), 0);
    EXPECT_EQ(Axis(0)->GetLabelSide(), 0);
    EXPECT_EQ(Axis(1)->GetLabelEdge(), 1);
    EXPECT_EQ(Axis(1)->GetLabelSide(), 2);
    EXPECT_EQ(Axis(2)->GetLabelEdge(), 3);
    EXPECT_EQ(Axis(2)->GetLabelSide(), 2);
}

TEST_F(Axes3D, TitlesFollowTheLabelEdgeAndStayWhenItIsNoEdge)
{
    // A level x edge 0 from (100, 100) to (300, 100).
    Layer()->SetProjectedCorner(0, 100, 100, 0.5);
    // Corners 0 and 1 are the ends of x edge 0, the edge the title is tied to below.
    Layer()->SetProjectedCorner(1, 300, 100, 0.5);
    VGraphTextBox* title = TitleBox(VGraphTextBox::XAxisTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->inherits("VGraphTextBox3D"));
    Axis(0)->SetLabelEdge(0);
    Axis(0)->SetLabelSide(0);
    title->Relayout(kGraph3DPixels, kGraph3DPixels);
    // The expected place is computed from the axis's current tick settings and the real box size,
    // so the test does not depend on the font. The side and label sizes keep their defaults.
    VGraphTextBox3D::TitleGeometry geometry;
    geometry.edgeA = QPointF(100, 100);
    geometry.edgeB = QPointF(300, 100);
    geometry.ticksOutside = Axis(0)->GetAxisData().TicksReachOutside();
    geometry.outsideTick = geometry.ticksOutside ? Axis(0)->GetAxisData().GetMajorTickLength() : 0.0;
    geometry.labelsShown = true;
    geometry.boxWidth = title->width();
    geometry.boxHeight = title->height();
    QPointF expected;
    ASSERT_TRUE(VGraphTextBox3D::TitlePoint(geometry, &expected));
    // The title point counts y upwards from the bottom, while a widget position counts downwards
    // from the top, hence the subtraction. Both coordinates are cut to whole pixels first.
    EXPECT_EQ(title->pos(), QPoint(int(expected.x()), kGraph3DPixels - int(expected.y())));

    title->move(33, 44);
    // Edges are numbered 0 to 3, so 4 is no edge, and the new layout has to leave the title where
    // it was just moved.
    Axis(0)->SetLabelEdge(4);
    title->Relayout(kGraph3DPixels, kGraph3DPixels);
    EXPECT_EQ(title->pos(), QPoint(33, 44));
    EXPECT_EQ(TitleBox(VGraphTextBox::YAxisTitle)->GetRotation(), 0.0);
    EXPECT_NE(TitleBox(VGraphTextBox::ZAxisTitle), nullptr);
}

TEST(Axes3DLayerTypes, AxesDrawIn3DOnEvery3DLayerType)
{
    // The application must exist before the first graph widget is built. This test has no fixture
    // to hold it, and the cast below only marks the variable as used.
    QApplication& application = PlotTestApplication();
    static_cast<void>(application);
    for (int type : {6, 7, 8, 9, 10}) {
        VGLGraphWidget3D graph(nullptr, "X", "Y", "Z", type, "types");
        for (int index = 0; index < 3; ++index) {
            const auto* axis = dynamic_cast<const VAxis3D*>(graph.GetActiveLayer()->GetAxis(index));
            ASSERT_NE(axis, nullptr) << "type " << type;
            EXPECT_TRUE(axis->IsDrawn3D()) << "type " << type;
        }
    }
}

TEST_F(Axes3D, AHiddenAxisForgetsItsLargestLabel)
{
    VAxis3D* x = Axis(0);
    // Drawing a label is what records its size, so there is something to forget.
    x->DrawTickLabel3D("12345", 0.0, 0.0, kGraph3DPixels);
    EXPECT_GT(x->GetMaxLabelWidth(), 0.0);
    EXPECT_GT(x->GetMaxLabelHeight(), 0.0);
    x->SetAxisShown(false);
    // The recorded size is expected to be zero once the hidden axis has gone through its label
    // drawing call; hiding alone is not checked.
    x->DrawTickLabels(kGraph3DPixels, kGraph3DPixels);
    EXPECT_EQ(x->GetMaxLabelWidth(), 0.0);
    EXPECT_EQ(x->GetMaxLabelHeight(), 0.0);
}

}  // namespace
