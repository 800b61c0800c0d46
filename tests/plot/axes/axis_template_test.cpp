/*
 * Checks both ways in which settings pass between an axis and a template. In one group of tests an
 * axis writes its settings as bytes, compared with a part that is there even without ids, followed
 * by tagged groups that the id list selects. In the others, records are filled by hand and put
 * into a template, and a layer added to the graph takes them over; unusable values have to end as
 * a default, a clamped number or no fixed value. The template must be set before AddLayer, and is
 * taken off the graph again before it goes out of scope.
 */
#include "plot/plot_template.h"
#include "plot/tick_label_formatter.h"
#include "tests/plot/axes/axes_fixture.h"
#include "tests/plot/core/stream_bytes.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

using didevod::test::AxesFixture;
using didevod::test::AxesGraph;
using didevod::test::Hex;
using didevod::test::LayerKind;
using didevod::test::RecordingPlotMessages;
using didevod::test::StreamHex;

// Gives the x axis state that can be recognised in the bytes: the range 0 to 10, the line width
// 1.5 and the title offset 7. The last two close the part of the axis block that is written even
// for an empty id list.
class TemplateBlocks : public AxesFixture {
public:
    TemplateBlocks()
    {
        UseLayer(LayerKind::Contour, 0, 10);
        X()->SetLineWidth(1.5f);
        X()->SetTitleOffset(7);
    }

    using Writer = void (VAxis::*)(QDataStream&, const QList<int>&, int) const;

    QString Write(Writer writer, const QList<int>& ids) const
    {
        // The 3 passed to the writer comes back as the second number of each expected block.
        return StreamHex([&](QDataStream& stream) { (X()->*writer)(stream, ids, 3); }, QDataStream::SinglePrecision);
    }
};

TEST_F(TemplateBlocks, AxisBlockWritesTheListedGroupsInItsOwnOrder)
{
    // The colour's bytes come from Qt's own streaming, so the test does not fix how Qt encodes a
    // colour.
    const QString colour = StreamHex([](QDataStream& stream) { stream << QColor(Qt::black); });
    const QString always = Hex("00000064 00000003 00000000") + colour + Hex("3FC00000 00000007");
    EXPECT_EQ(Write(&VAxis::WriteAxisSettings, {}), always);
    // The ids are listed backwards and the groups still come in the writer's order: the list only
    // selects. Three ids yield four tagged groups, so ids and tags are not paired one to one.
    EXPECT_EQ(Write(&VAxis::WriteAxisSettings, {2100, 1101, 1100}),
              always + Hex("B1B1B102 00000000  B1B1B103 00000004 B1B1B104 01  "
                           "B1B1B10D 0000000000000000 4024000000000000"));
}

TEST_F(TemplateBlocks, TickBlockWritesTheListedGroupsInItsOwnOrder)
{
    XData().SetNumMinorTicks(3);
    const QString always = Hex("00000064 00000003 00000000 4000000000000000 3FF0000000000000");
    EXPECT_EQ(Write(&VAxis::WriteTickSettings, {}), always);
    // The ids are out of order here too. The count of 3 set above appears in the third group, and
    // the last group ends in 5, which is the automatic step for the range 0 to 10.
    EXPECT_EQ(Write(&VAxis::WriteTickSettings, {2200, 1201, 1200, 1202}),
              always + Hex("C1C1C103 01  C1C1C102 00000000  C1C1C104 00000003  C1C1C105 4014000000000000"));
}

TEST_F(TemplateBlocks, LabelBlockWritesTheListedGroupsInItsOwnOrder)
{
    // The font's own stream form, under the same precision.
    const QString font = StreamHex([this](QDataStream& stream) { stream << X()->GetFormatter()->GetFont(); },
                                   QDataStream::SinglePrecision);
    // Unlike in the other two blocks, no settings follow the three leading numbers when the id
    // list is empty.
    const QString always = Hex("00000064 00000003 00000000");
    EXPECT_EQ(Write(&VAxis::WriteTickLabelSettings, {}), always);
    EXPECT_EQ(Write(&VAxis::WriteTickLabelSettings, {1301, 1300, 1302}),
              always + Hex("D1D1D102 01  D1D1D103 00000000 00000000 FFFFFFFF FFFFFFFF  D1D1D104") + font);
}

// A template for the graph's second layer (the first is made before the
// template is set): the x axis's three records, with what a case writes.
struct TemplateCase {
    const char* situation;
    QList<int> ids;
    // Changes records that already hold usable defaults, so a case spells out only the values it
    // is about.
    std::function<void(AxisSettings&, TickSettings&, TickLabelSettings&)> write;
    std::function<void(const VAxis& x, const VAxis& y)> check;
};

TEST(AxisTemplate, SettingsFromATemplateAreCheckedBeforeUse)
{
    const double nan = std::nan("");
    const std::vector<TemplateCase> cases = {
        {"tick type out of range", {1200}, [](auto&, TickSettings& t, auto&) { t.tickType = 7; },
         [](const VAxis& x, const VAxis&) { EXPECT_EQ(x.GetAxisData().GetTickType(), 0); }},
        {"tick type", {1200}, [](auto&, TickSettings& t, auto&) { t.tickType = 2; },
         [](const VAxis& x, const VAxis&) { EXPECT_EQ(x.GetAxisData().GetTickType(), 2); }},
        {"label style and digits out of range", {1300},
         [](auto&, auto&, TickLabelSettings& l) {
             // Two kinds of repair in one case: an unknown style falls back to Automatic, while
             // digit counts are clamped to the nearest limit, 99 to 17 and 0 to 1.
             l.labelStyle = 9;
             l.decimalDigits = 99;
             l.exponentDigits = 0;
         },
         [](const VAxis& x, const VAxis&) {
             EXPECT_EQ(x.GetFormatter()->GetStyle(), TickLabelFormatter::Automatic);
             EXPECT_EQ(x.GetFormatter()->GetDecimalDigits(), 17);
             EXPECT_EQ(x.GetFormatter()->GetExponentDigits(), 1);
         }},
        {"scale type out of range", {1100}, [](AxisSettings& a, auto&, auto&) { a.scaleType = 5; },
         [](const VAxis& x, const VAxis&) { EXPECT_EQ(x.GetAxisData().GetScaleType(), 0); }},
        {"decreasing fixed range", {2100},
         [](AxisSettings& a, auto&, auto&) {
             a.minimum = 5;
             a.maximum = 1;
         },
         [](const VAxis& x, const VAxis&) {
             // Neither end may be fixed: a range that runs backwards is dropped as a whole, not
             // swapped.
             EXPECT_FALSE(x.GetAxisData().IsMinFixed() || x.GetAxisData().IsMaxFixed());
         }},
        {"fixed range that is not a number", {2100},
         [nan](AxisSettings& a, auto&, auto&) {
             // The maximum of 3 is usable by itself, yet the check below expects both ends to stay
             // free when one is not a number.
             a.minimum = nan;
             a.maximum = 3;
         },
         [](const VAxis& x, const VAxis&) {
             EXPECT_FALSE(x.GetAxisData().IsMinFixed() || x.GetAxisData().IsMaxFixed());
         }},
        {"fixed range", {2100},
         [](AxisSettings& a, auto&, auto&) {
             a.minimum = 2;
             a.maximum = 8;
         },
         [](const VAxis& x, const VAxis&) {
             const AxisData& data = x.GetAxisData();
             EXPECT_TRUE(data.IsMinFixed() && data.IsMaxFixed());
             EXPECT_DOUBLE_EQ(data.GetMin(), 2);
             EXPECT_DOUBLE_EQ(data.GetMax(), 8);
         }},
        {"logarithmic axis fixed from below zero", {1100, 2100},
         [](AxisSettings& a, auto&, auto&) {
             a.scaleType = 1;
             a.minimum = -1;
             a.maximum = 100;
         },
         [](const VAxis& x, const VAxis&) {
             // Here the ends are judged one by one: -1 cannot lie on a logarithmic axis and is
             // dropped, while 100 is kept.
             EXPECT_FALSE(x.GetAxisData().IsMinFixed());
             EXPECT_TRUE(x.GetAxisData().IsMaxFixed());
             EXPECT_DOUBLE_EQ(x.GetAxisData().GetMax(), 100);
         }},
        {"position codes outside their groups", {1101},
         [](AxisSettings& a, auto&, auto&) { a.position = 9; },
         [](const VAxis& x, const VAxis& y) {
             // The loop below gives the y axis code 3 in this case, so both axes get a code they
             // do not accept, and both keep their default.
             EXPECT_EQ(x.GetPosition(), 4);
             EXPECT_EQ(y.GetPosition(), 11);
         }},
        {"position codes", {1101}, [](AxisSettings& a, auto&, auto&) { a.position = 1; },
         [](const VAxis& x, const VAxis& y) {
             // With code 1 for x, the loop below gives y code 8, and both are accepted.
             EXPECT_EQ(x.GetPosition(), 1);
             EXPECT_EQ(y.GetPosition(), 8);
         }},
        {"step of zero", {2200}, [](auto&, TickSettings& t, auto&) { t.majorStep = 0; },
         [](const VAxis& x, const VAxis&) { EXPECT_FALSE(x.GetAxisData().IsFixedTickSpacing()); }},
        {"step", {2200}, [](auto&, TickSettings& t, auto&) { t.majorStep = 2.5; },
         [](const VAxis& x, const VAxis&) {
             EXPECT_TRUE(x.GetAxisData().IsFixedTickSpacing());
             // Reads the step asked for, not the spacing in use, which can differ when the step
             // does not suit the range.
             EXPECT_DOUBLE_EQ(x.GetAxisData().GetRequestedTickSpacing(), 2.5);
         }},
        {"negative minor tick count", {1201}, [](auto&, TickSettings& t, auto&) { t.minorTicks = -3; },
         [](const VAxis& x, const VAxis&) { EXPECT_EQ(x.GetAxisData().GetNumMinorTicks(), 0); }},
        {"minor ticks", {1201}, [](auto&, TickSettings& t, auto&) { t.minorTicks = 4; },
         [](const VAxis& x, const VAxis&) { EXPECT_EQ(x.GetAxisData().GetNumMinorTicks(), 4); }},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.situation);
        RecordingPlotMessages messages;
        VPTemplate graphTemplate;
        AxisSettings axis;
        // The graph is made with one layer, so the layer added under the template is number 2, and
        // the records must carry that number.
        axis.layerNumber = 2;
        axis.color = Qt::black;
        axis.lineWidth = 1.0f;
        TickSettings ticks;
        ticks.layerNumber = 2;
        ticks.majorTickLength = 2.0;
        ticks.minorTickLength = 1.0;
        TickLabelSettings labels;
        labels.layerNumber = 2;
        c.write(axis, ticks, labels);
        // Copied after the case has made its changes, so that the y axis gets the same ones; only
        // the index and the position then differ.
        AxisSettings yAxis = axis;
        yAxis.axisIndex = 1;
        yAxis.position = axis.position == 1 ? 8 : 3;
        graphTemplate.Axes() = {axis, yAxis};
        graphTemplate.Ticks() = {ticks};
        graphTemplate.TickLabels() = {labels};
        graphTemplate.SetIdList(c.ids);

        AxesGraph g;
        g.graph->SetTemplate(&graphTemplate);
        // The layer takes its settings from the template while it is being added, which is why the
        // template is set first and the axes can be checked straight away.
        VGraphLayer* layer = g.graph->AddLayer("X", "Y", "Z", 1);
        c.check(*layer->GetAxis(0), *layer->GetAxis(1));
        // The graph was handed the address of a local template, so it is told to let go of it.
        g.graph->SetTemplate(nullptr);
    }
}

// Follows the zero step through to the ticks: once the layer has data from 0 to 10, it uses the
// automatic step of 5 instead of dividing the range by zero.
TEST_F(AxesFixture, ATemplateStepOfZeroLeavesAutomaticTicks)
{
    VPTemplate graphTemplate;
    TickSettings ticks;
    ticks.layerNumber = 2;
    ticks.majorStep = 0;
    graphTemplate.Ticks() = {ticks};
    graphTemplate.SetIdList({2200});
    graph->SetTemplate(&graphTemplate);
    VGraphLayer* layer = graph->AddLayer("X", "Y", "Z", 1);
    // The plot goes to the added layer explicitly; without the last argument it would go to the
    // active one.
    UseLayer(LayerKind::Contour, 0, 10, layer);
    EXPECT_DOUBLE_EQ(layer->GetAxis(0)->GetAxisData().GetMajorTickSpacing(), 5.0);
    EXPECT_EQ(layer->GetAxis(0)->CurrentTickLabels(), (QStringList{"0", "5", "10"}));
    graph->SetTemplate(nullptr);
}

}  // namespace
