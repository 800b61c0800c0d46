// The image plane's colour legend: its size, and the band tool tips as a
// tool-tip event finds them.

#include "display/image_plane_plot_wgt.h"
#include "display/tvn_legend_contour.h"
#include "plot/contour_legend.h"
#include "tests/display/image_plane_fixtures.h"
#include "tests/plot/plot_test_support.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

class ImagePlaneLegend : public testing::Test {
protected:
    // The plot fed the values, one pixel each.
    void Feed(const std::vector<double>& values)
    {
        const int n = int(values.size());
        plane.SetNumPixels(n);
        ShowPositions(plane, RectanglePositions(n, 1));
        for (int i = 0; i < n; ++i) {
            plane.AddPixelValue(i + 1, values[std::size_t(i)]);
        }
        legend().resize(legend().GetTextRect().size());
        legend().grab();  // draws the bar and sets its tool tips
    }

    TVNLegendContour& legend() { return *plane.GetLegend(); }

    // The tool tip a hover over the point shows, through the legend's event.
    QString TipAt(const QPoint& point)
    {
        QHelpEvent event(QEvent::ToolTip, point, legend().mapToGlobal(point));
        QCoreApplication::sendEvent(&legend(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // The tool tips of the ten bands, bottom first, as hovering shows them.
    QStringList BandTips()
    {
        QStringList tips;
        for (const auto& [rect, text] : legend().GetRectToolTips()) {
            tips << TipAt(rect.center());
        }
        return tips;
    }

    QApplication& application = PlotTestApplication();
    ImagePlanePlotWgt plane{nullptr};

    ImagePlaneLegend() { plane.SetDetector(DetectorImageDescription{0, 0, 8, 1, 1.0, 1.0}); }
};

TEST_F(ImagePlaneLegend, BandTipsSpanTheRangeFromTheBottom)
{
    Feed({0.0, 1.0});
    const QStringList tips = BandTips();
    ASSERT_EQ(tips.size(), 10);
    EXPECT_EQ(tips.first(), "0 to 0.1");
    EXPECT_EQ(tips[4], "0.4 to 0.5");
    EXPECT_EQ(tips.last(), "0.9 to 1");
    // The bottom band lies lowest on the bar.
    EXPECT_GT(legend().GetRectToolTips().first().first.top(), legend().GetRectToolTips().last().first.top());
    // Drawing again replaces the tips.
    legend().grab();
    EXPECT_EQ(legend().GetRectToolTips().size(), 10);
}

TEST_F(ImagePlaneLegend, AConstantFieldGivesTenBandsOfTheSameValue)
{
    Feed({5.0});
    EXPECT_EQ(BandTips(), QStringList(10, QStringLiteral("5 to 5")));
}

TEST_F(ImagePlaneLegend, TheBoxFitsTheBarWithItsScaleOfSixValuesAndTheUnit)
{
    EXPECT_EQ(legend().GetUnits(), "erg/cm^2/s/sr") << "the image-point value's unit, as its file's viewer names it";
    const struct {
        std::vector<double> values;
        QStringList scale;  // bottom first
    } cases[] = {
        {{5.0}, QStringList(6, "5")},
        {{-123456.0, 0.000123457}, {"-1.235e+05", "-9.876e+04", "-7.407e+04", "-4.938e+04", "-2.469e+04", "0.0001235"}},
        {{1.0, 2.0}, {"1", "1.2", "1.4", "1.6", "1.8", "2"}},
    };
    const QFontMetrics metrics(legend().font());
    const int line = metrics.leading() + metrics.height();
    for (const auto& c : cases) {
        Feed(c.values);
        double least = 0, greatest = 0;
        plane.GetValueRange(least, greatest);
        QStringList scale;
        int widest = 0;
        for (double value : LegendContour::ScaleValues(least, greatest, false)) {
            scale << LegendContour::ScaleText(value);
            widest = std::max(widest, metrics.horizontalAdvance(scale.last()));
        }
        EXPECT_EQ(scale, c.scale);
        legend().SetUnits(QString());
        QRect box = legend().GetTextRect();
        EXPECT_EQ(box.height(), 2 * line + 158);
        // Indent, bar, tick, gap, the widest value and the margin.
        EXPECT_EQ(box.width(), 3 + 20 + 4 + 2 + widest + 8);
        legend().SetUnits(QStringLiteral("erg/cm2/s/sr/eV"));
        box = legend().GetTextRect();
        EXPECT_EQ(box.height(), 3 * line + 158) << "a line for the unit";
        EXPECT_GE(box.width(), metrics.horizontalAdvance(QStringLiteral("erg/cm2/s/sr/eV")));
    }
}

TEST_F(ImagePlaneLegend, TheLegendShowsWithTheFirstPixelAndHidesOnReset)
{
    EXPECT_FALSE(legend().isVisibleTo(&plane));
    EXPECT_EQ(legend().font().family(), "Times New Roman");
    EXPECT_EQ(legend().font().pointSize(), 8);
    Feed({1.0, 2.0});
    EXPECT_TRUE(legend().isVisibleTo(&plane));
    plane.Reset();
    EXPECT_FALSE(legend().isVisibleTo(&plane));
    EXPECT_TRUE(plane.RecordsTaken());
}

}  // namespace
}  // namespace didevod::test
