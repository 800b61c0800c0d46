// Colour maps: formulas, the registry, normalising and the band pixmap.

#include "plot/color_bar.h"
#include "tests/plot/plot_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>

namespace {

struct Rgb {
    double r, g, b;
};

// The colours start at -1, outside the range of any expected channel, so a channel that MapValue
// leaves unset fails the comparison.
void ExpectColour(const VColorBar& map, double t, const Rgb& expected)
{
    float r = -1.0f, g = -1.0f, b = -1.0f;
    map.MapValue(t, &r, &g, &b);
    EXPECT_NEAR(r, expected.r, 1e-6) << map.GetName().toStdString() << " red at t = " << t;
    EXPECT_NEAR(g, expected.g, 1e-6) << map.GetName().toStdString() << " green at t = " << t;
    EXPECT_NEAR(b, expected.b, 1e-6) << map.GetName().toStdString() << " blue at t = " << t;
}

TEST(ColorBarMaps, GiveTheirColoursAtQuarterSteps)
{
    InitColorBars();
    struct Case {
        const char* name;
        Rgb colours[5];
    };
    // The five colours of a map belong to t = 0, 0.25, 0.5, 0.75 and 1.
    const Case cases[] = {
        {"Default", {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
        {"Jet", {{0, 0, 0.5}, {0, 0.5, 1}, {0.5, 1, 0.5}, {1, 0.5, 0}, {0.5, 0, 0}}},
        {"Rainbow", {{1, 0, 0}, {1, 0.625, 0}, {0.5, 1, 0}, {0, 0.25, 0.75}, {2.0 / 3.0, 0, 1}}},
        {"Hot", {{0.1, 0.1, 0.1}, {0.6625, 0.1, 0.1}, {1, 0.25, 0.1}, {1, 0.875, 0.1}, {1, 1, 1}}},
        {"Grayscale", {{0.9, 0.9, 0.9}, {0.75, 0.75, 0.75}, {0.5, 0.5, 0.5}, {0.25, 0.25, 0.25}, {0.1, 0.1, 0.1}}},
    };
    for (const Case& c : cases) {
        const VColorBar* map = FindColorBar(QString::fromLatin1(c.name));
        // An unknown name yields the Default map rather than nothing, so the name is checked
        // first; otherwise a missing map would show up only as wrong colours.
        ASSERT_EQ(map->GetName(), QString::fromLatin1(c.name));
        for (int i = 0; i < 5; ++i) {
            ExpectColour(*map, 0.25 * i, c.colours[i]);
        }
    }
    ExpectColour(*FindColorBar("Copper"), 0.0, {0.1, 0.074, 0.037});
    ExpectColour(*FindColorBar("Bone"), 0.5, {0.4375, 0.479165, 0.5625});
}

TEST(ColorBarRegistry, AnswersUnknownIdsAndNamesWithTheDefaultOrNothing)
{
    InitColorBars();
    // The second call must add nothing: the count below stays at 16 and the ids keep their places.
    InitColorBars();
    EXPECT_EQ(ColorBarCount(), 16);
    EXPECT_EQ(GetColorBar(99)->GetName(), "Default");
    EXPECT_EQ(FindColorBar("nosuch")->GetName(), "Default");
    EXPECT_EQ(GetColorBarId("nosuch"), -1);
    EXPECT_TRUE(GetColorBarName(99).isNull());
    // The position in this list is the id each map must have, so the order matters as much as the
    // names.
    const char* names[] = {"Default", "Jet", "Rainbow", "Copper", "Yellow", "Red", "Green", "Blue",
                           "Grayscale", "Hot", "Cool", "Bone", "Spring", "Summer", "Autumn", "Winter"};
    for (int id = 0; id < 16; ++id) {
        EXPECT_EQ(GetColorBarName(id), QString::fromLatin1(names[id]));
        EXPECT_EQ(GetColorBarId(QString::fromLatin1(names[id])), id);
        EXPECT_EQ(GetColorBar(id)->GetId(), id);
        EXPECT_TRUE(GetColorBar(id)->IsShownInLists());
    }
}

TEST(ColorBarNormalizing, KeepsEveryValueInRangeAndDefined)
{
    InitColorBars();
    const VColorBar& map = *GetColorBar(0);
    struct Case {
        const char* what;
        DoubleArray values;
        double max, min;
        bool log;
        std::vector<double> expected;
    };
    // Each row gives max before min, as NormalizeArray takes them. Values beyond the bounds are
    // clamped: in the linear row -3 becomes 0 and 20 becomes 1. With equal bounds a value on the
    // bound gives 0.5, one below gives 0 and one above gives 1. On the log scale 10 lies halfway
    // between 1 and 100, so it gives 0.5. A lower log bound of zero or less has no logarithm, and
    // then every value gives 0, even 50.
    const Case cases[] = {
        {"linear", {0.0, 2.5, 10.0, -3.0, 20.0}, 10.0, 0.0, false, {0.0, 0.25, 1.0, 0.0, 1.0}},
        // A uniform image: its value in the middle colour.
        {"equal bounds", {1.0, 5.0, -2.0, 8.0}, 5.0, 5.0, false, {0.0, 0.5, 0.0, 1.0}},
        {"equal log bounds", {10.0, 0.0, 100.0}, 10.0, 10.0, true, {0.5, 0.0, 1.0}},
        {"log", {1.0, 10.0, 100.0, 0.0, -4.0}, 100.0, 1.0, true, {0.0, 0.5, 1.0, 0.0, 0.0}},
        {"log from zero", {0.0, 1.0, 50.0}, 100.0, 0.0, true, {0.0, 0.0, 0.0}},
        {"log from below zero", {-1.0, 3.0}, 100.0, -5.0, true, {0.0, 0.0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> t = map.NormalizeArray(c.values, c.max, c.min, c.log);
        ASSERT_EQ(t.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < t.size(); ++i) {
            // The logarithm of 0 is minus infinity and that of -4 is undefined; neither may reach
            // the colours.
            EXPECT_TRUE(std::isfinite(t[i])) << c.what << " value " << i;
            EXPECT_NEAR(t[i], c.expected[i], 1e-12) << c.what << " value " << i;
        }
    }
}

TEST(ColorBarNormalizing, GivesTheLowestColourForAnUndefinedLogRange)
{
    InitColorBars();
    // Id 1 is Jet, whose lowest colour is (0, 0, 0.5). Unlike Default's pure blue, it cannot be
    // mistaken for a plain primary colour.
    const VColorBar& map = *GetColorBar(1);
    const auto colours = map.MakeColorArray({DoubleArray{-1.0, 3.0, 70.0}}, 100.0, 0.0, true, false);
    ASSERT_EQ(colours.size(), 1u);
    // One array of three values comes back as one array of 3 * 4 floats, red, green, blue and
    // alpha for each value.
    ASSERT_EQ(colours[0].size(), 12u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(colours[0][4 * i + 0], 0.0, 1e-6);
        EXPECT_NEAR(colours[0][4 * i + 1], 0.0, 1e-6);
        EXPECT_NEAR(colours[0][4 * i + 2], 0.5, 1e-6);
        EXPECT_NEAR(colours[0][4 * i + 3], 1.0, 1e-6);
    }
}

TEST(ColorBarColours, ReverseAndAlphaReachTheArrays)
{
    InitColorBars();
    // Alpha and name are changed on a clone, so the registered Default map that other tests
    // compare against stays as it was.
    VColorBar* map = GetColorBar(0)->Clone();
    map->SetAlpha(0.5f);
    map->SetName("Default half");
    const double t[] = {0.0};
    float rgba[4];
    // Reversed, t = 0 takes the colour of t = 1, which is red in the Default map; alpha is the
    // map's own 0.5.
    map->MapValues(t, 1, rgba, true);
    EXPECT_FLOAT_EQ(rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(rgba[1], 0.0f);
    EXPECT_FLOAT_EQ(rgba[2], 0.0f);
    EXPECT_FLOAT_EQ(rgba[3], 0.5f);
    // Taken before registering, because a new map gets the next free id, which equals the old
    // count.
    const int before = ColorBarCount();
    RegisterColorBar(map, false);
    EXPECT_EQ(GetColorBarId("Default half"), before);
    EXPECT_FALSE(GetColorBar(before)->IsShownInLists());
}

TEST(ColorBarPixmap, DrawsTenBandsFromTheBottom)
{
    // A QPixmap needs a running GUI application, so this must come before the first MakePixmap.
    didevod::test::PlotTestApplication();
    InitColorBars();
    struct Case {
        const char* name;
        int bands[10][3];
    };
    // Band k has the colour of t = k / 10, so the top band stops at 0.9 and never shows the map's
    // last colour. In Default, band 1 is 0.1 / 0.25 = 0.4 of the way from blue to cyan, which
    // makes green 0.4 * 255 = 102.
    const Case cases[] = {
        {"Default",
         {{0, 0, 255}, {0, 102, 255}, {0, 204, 255}, {0, 255, 204}, {0, 255, 102}, {0, 255, 0}, {102, 255, 0},
          {204, 255, 0}, {255, 204, 0}, {255, 102, 0}}},
        {"Jet",
         {{0, 0, 127}, {0, 0, 229}, {0, 76, 255}, {0, 178, 255}, {25, 255, 229}, {127, 255, 127}, {229, 255, 25},
          {255, 178, 0}, {255, 76, 0}, {229, 0, 0}}},
    };
    for (const Case& c : cases) {
        const QImage image = FindColorBar(QString::fromLatin1(c.name))->MakePixmap(20, 150, true, false).toImage();
        ASSERT_EQ(image.size(), QSize(20, 150));
        for (int band = 0; band < 10; ++band) {
            // Image rows count from the top, and each of the ten bands is 15 rows high. These are
            // a band's bottom and top rows: 149 and 135 for band 0, 14 and 0 for band 9, so a
            // boundary off by one row is noticed.
            for (int row : {149 - 15 * band, 135 - 15 * band}) {
                for (int column : {0, 19}) {
                    const QColor pixel = image.pixelColor(column, row);
                    EXPECT_NEAR(pixel.red(), c.bands[band][0], 1) << c.name << " band " << band << " row " << row;
                    EXPECT_NEAR(pixel.green(), c.bands[band][1], 1) << c.name << " band " << band;
                    EXPECT_NEAR(pixel.blue(), c.bands[band][2], 1) << c.name << " band " << band;
                }
            }
        }
    }
    // Drawn sideways and reversed, the bar starts with red on the left. Column 95 falls in the
    // last band, near the blue end, where blue is still full.
    const QImage horizontal = GetColorBar(0)->MakePixmap(100, 8, false, true).toImage();
    EXPECT_EQ(horizontal.pixelColor(0, 4), QColor(255, 0, 0));
    EXPECT_EQ(horizontal.pixelColor(95, 4).blue(), 255);
}

}  // namespace
