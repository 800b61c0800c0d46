// The image plane's colour legend: its size, and the band tool tips as a
// tool-tip event finds them.

#include "display/image_plane_plot_wgt.h"
#include "display/tvn_legend_contour.h"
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
        plane.SetPixelPositions(RectanglePositions(n, 1));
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

TEST_F(ImagePlaneLegend, TheBoxFitsTheWiderValueAndTheBar)
{
    const struct {
        std::vector<double> values;
    } cases[] = {{{5.0}}, {{-123456.0, 0.000123457}}, {{1.0, 2.0}}};
    for (const auto& c : cases) {
        Feed(c.values);
        double least = 0, greatest = 0;
        plane.GetValueRange(least, greatest);
        const QFontMetrics metrics(legend().font());
        const int widest = std::max({metrics.horizontalAdvance(QString::number(least, 'g', 6)),
                                     metrics.horizontalAdvance(QString::number(greatest, 'g', 6)), 20});
        const QRect box = legend().GetTextRect();
        EXPECT_EQ(box.height(), 2 * (metrics.leading() + metrics.height()) + 158);
        EXPECT_EQ(box.width(), widest + 8);
        EXPECT_GE(box.width(), 28);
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
