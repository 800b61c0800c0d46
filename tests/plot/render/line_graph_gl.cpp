// The line graph drawn on a virtual screen: curves, the missing point's
// break, axes, tick labels and the title, checked by pixel probes.

#include "plot/axis.h"
#include "tests/plot/render/line_graph_fixture.h"

#include <QDir>

namespace {

using namespace didevod::test;

class LineGraphDrawing : public LineGraphFixture {};

TEST_F(LineGraphDrawing, ShowsCurvesAxesLabelsAndTitleWhereTheyBelong)
{
    ASSERT_DOUBLE_EQ(Layer()->GetAxis(0)->GetAxisData().GetMin(), -2.5);
    ASSERT_DOUBLE_EQ(Layer()->GetAxis(1)->GetAxisData().GetMax(), 12.5);
    graph->SetTitle("Test");
    const QImage image = Grab();
    QDir().mkpath(QStringLiteral(DIDEVOD_SCREENSHOT_DIR));
    image.save(QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/plot_render_lines.png"));
    ASSERT_EQ(image.size(), QSize(kGraphPixels, kGraphPixels));

    EXPECT_TRUE(AnyNear(image, 153, 227, 2, IsBlack)) << "up at x = 2.5";
    EXPECT_TRUE(AnyNear(image, 153, 133, 2, IsRed)) << "down at x = 2.5";
    EXPECT_FALSE(AnyNear(image, 256, 236, 3, IsRed)) << "down is broken at its missing point";

    // The axis lines: one of the rows around y = 320 and one of the columns
    // around x = 60 black from end to end.
    auto blackRow = [&image](int row) {
        for (int column = 64; column <= 336; ++column) {
            if (!IsBlack(image.pixel(column, row))) {
                return false;
            }
        }
        return true;
    };
    auto blackColumn = [&image](int column) {
        for (int row = 44; row <= 316; ++row) {
            if (!IsBlack(image.pixel(column, row))) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(blackRow(319) || blackRow(320) || blackRow(321));
    EXPECT_TRUE(blackColumn(59) || blackColumn(60) || blackColumn(61));

    // Labels 0, 5 and 10 under their ticks; -5 would lie outside the box.
    for (int column : {107, 200, 293}) {
        EXPECT_GT(InkInside(image, QRect(QPoint(column - 8, 322), QPoint(column + 8, 345))), 0) << column;
    }
    EXPECT_EQ(InkInside(image, QRect(QPoint(3, 322), QPoint(23, 345))), 0);
    EXPECT_GT(InkInside(image, QRect(QPoint(60, 0), QPoint(340, 38))), 0) << "the title";
}

}  // namespace
