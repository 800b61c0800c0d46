#include "plot/dialog_fields.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogPlacement, ADialogGoesRightOfItsParentElseLeftElseToTheEdge)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize dialog(400, 300);
    const struct {
        QPoint parent;
        int parentWidth;
        QPoint placed;
    } cases[] = {
        {{100, 50}, 500, {600, 55}},     // fits on the right
        {{100, 50}, 779, {879, 55}},     // 879 + 400 = 1279 < 1280
        {{600, 50}, 500, {200, 55}},     // right is full, left fits
        {{300, 50}, 900, {5, 55}},       // neither: the screen's edge
        {{400, 50}, 900, {5, 55}},       // left would end at 0
        {{100, 723}, 500, {600, 728}},   // 723 + 300 = 1023 < 1024
        {{100, 724}, 500, {600, 5}},     // too low: the top
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BesideParentPosition(c.parent, c.parentWidth, dialog, screen), c.placed)
            << c.parent.x() << "," << c.parent.y() << " width " << c.parentWidth;
    }
}

}  // namespace
