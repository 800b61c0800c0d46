// The runs of equally wide columns on which a grid's texture is laid: each
// column keeps its own edges, and no run reaches far beyond the layer's
// square.

#include "plot/contour_grid_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<double> Even(int columns, double from, double width)
{
    std::vector<double> edges;
    for (int k = 0; k <= columns; ++k)
        edges.push_back(from + k * width);
    return edges;
}

TEST(EvenRuns, KeepEveryColumnsEdgesOnAsFewRunsAsTheirWidthsAllow)
{
    // Bands of three screen pixels' width, the last one narrower.
    std::vector<double> banded = Even(4, -0.5, 0.24);
    banded.push_back(0.5);
    std::vector<double> geometric;
    for (int k = 0; k <= 4; ++k)
        geometric.push_back(-0.5 + 0.1 * (std::pow(2.0, k) - 1) / 1.5);
    // As a file of six digits gives them.
    std::vector<double> written = Even(300, 0.0131, 0.00337);
    for (double& edge : written)
        edge = std::stod(std::to_string(edge).substr(0, 8));
    const struct {
        const char* name;
        std::vector<double> edges;
        std::vector<int> runs;
    } cases[] = {
        {"one column", {-0.5, 0.5}, {0, 1}},
        {"even columns", Even(1000, -0.5, 0.001), {0, 1000}},
        {"even columns from right to left", Even(500, 0.5, -0.002), {0, 500}},
        {"even columns written to six digits", written, {0, 300}},
        {"even bands and a narrower last one", banded, {0, 4, 5}},
        {"widths that double", geometric, {0, 1, 2, 3, 4}},
        {"an edge off by a thousandth of a width", {0.0, 0.1, 0.2, 0.3001, 0.4, 0.5}, {0, 2, 3, 4, 5}},
        {"no columns", {0.2}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EvenRuns(c.edges), c.runs) << c.name;
}

// Zoomed in far, the square sees a few of many even columns: runs end
// within two of its widths, whole columns at a time, and only there.
TEST(EvenRuns, EndWithinTwoWidthsOfTheSquareOnceZoomedIn)
{
    const std::vector<double> edges = Even(1000, -500.0, 1.0 / 3);
    const std::vector<int> runs = EvenRuns(edges);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs.front(), 0);
    EXPECT_EQ(runs.back(), 1000);
    for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
        const double wide = edges[std::size_t(runs[r + 1])] - edges[std::size_t(runs[r])];
        EXPECT_GT(runs[r + 1], runs[r]);
        EXPECT_LE(wide, 2.0 + 1e-9) << "run " << r;
        if (r + 2 < runs.size()) {
            EXPECT_GT(wide, 2.0 - 1.0 / 3 - 1e-9) << "run " << r << " ends early";
        }
    }
}

}  // namespace
