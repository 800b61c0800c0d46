// Selection of lines and edges, their mergers and merger types, and the
// points placed inside line mergers.

#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "tests/engine/photon_mesh/mesh_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mesh_test;

struct merger_summary {
    std::int32_t first;  // positions in the species' sorted list
    std::int32_t last;
    std::int32_t type;
};

// Runs the four merger phases in the order they build on each other, from the line and edge lists
// through sorting to the mergers and their types. It expects start_build to have run. A failed
// ASSERT leaves only this helper, so the calling test carries on after it.
void form_mergers()
{
    for (void (*phase)() : {meshhv_lm_init_line_edge, meshhv_lm_sort_line_edge, meshhv_lm_init_mergers,
                            meshhv_lm_type_mergers}) {
        phase();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    }
}

// Copies the line mergers of one species out of the build state, with k counted from 1 as in the
// engine arrays. A species without mergers gives an empty list.
std::vector<merger_summary> line_mergers(std::int32_t iatom = 1)
{
    const module_meshhv_lm& m = meshhv_lm_module();
    std::vector<merger_summary> out;
    for (std::int32_t k = 1; k <= m.num_lmergers_atom(iatom); ++k)
        out.push_back({m.iline_merger_first(iatom, k), m.iline_merger_last(iatom, k), m.line_merger_type(iatom, k)});
    return out;
}

std::vector<merger_summary> edge_mergers(std::int32_t iatom = 1)
{
    const module_meshhv_lm& m = meshhv_lm_module();
    std::vector<merger_summary> out;
    for (std::int32_t k = 1; k <= m.num_emergers_atom(iatom); ++k)
        out.push_back({m.iedge_merger_first(iatom, k), m.iedge_merger_last(iatom, k), m.edge_merger_type(iatom, k)});
    return out;
}

// n lines of equal width w, spaced by `spacing`, from 1000 eV.
std::vector<line> comb(int n, double spacing, double w = 0.5)
{
    std::vector<line> lines;
    // Energies rise with k, so comb(3, 0.5) gives 1000, 1000.5 and 1001 eV. A spacing of zero puts
    // every line at 1000 eV.
    for (int k = 0; k < n; ++k) lines.push_back({.energy = 1000.0 + spacing * k, .hwhm = w});
    return lines;
}

TEST(PhotonMeshMergers, NeighbouringLinesAndEdgesMergeByType)
{
    const double w = 0.5;
    const struct {
        const char* name;
        std::vector<line> lines;
        std::vector<edge> edges;
        std::vector<std::int32_t> line_types;  // one per merger
        std::vector<std::int32_t> edge_types;
    } cases[] = {
        {"3 widths apart", comb(2, 3 * w), {}, {3}, {}},
        {"5 widths apart", comb(2, 5 * w), {}, {1, 1}, {}},
        {"chained at 3 widths", comb(3, 3 * w), {}, {3}, {}},
        {"identical energies", comb(2, 0.0), {}, {2}, {}},
        {"201 lines", comb(201, 0.2 * w), {}, {4}, {}},
        {"200 lines", comb(200, 0.2 * w), {}, {3}, {}},
        {"edges 100 and 150", {}, {{.energy = 100.0}, {.energy = 150.0}}, {}, {2}},
        {"edges 100 and 151", {}, {{.energy = 151.0}, {.energy = 100.0}}, {}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load_model(c.lines, c.edges);
        // Default settings suffice here, since the cases differ only in their lines and edges.
        start_build({});
        form_mergers();
        std::vector<std::int32_t> line_types;
        for (const merger_summary& s : line_mergers()) line_types.push_back(s.type);
        std::vector<std::int32_t> edge_types;
        for (const merger_summary& s : edge_mergers()) edge_types.push_back(s.type);
        EXPECT_EQ(line_types, c.line_types);
        EXPECT_EQ(edge_types, c.edge_types);
    }
}

// Both ends of the range are inclusive and have no tolerance: 1e-8 eV above hvmax is already
// refused. On the rate grid the oscillator strength alone decides, so a line of strength 0 passes
// at exactly 1e-3 while a strong one at 9e-4 fails. On the spectral grid a line can fail in two
// ways: by being negligible even though it is the strongest of its gas, or by lying under the set
// fraction of the strongest, as 1e-4 against 1.0 with a limit of 1e-3.
TEST(PhotonMeshMergers, SelectionFollowsRangeStrengthAndOscillatorStrength)
{
    const struct {
        const char* name;
        grid_settings grid;
        line probe;
        bool selected;
    } cases[] = {
        {"at hvmin", {}, {.energy = 1.0}, true},
        {"at hvmax", {}, {.energy = 1.0e4}, true},
        {"above hvmax", {}, {.energy = 1.0e4 * (1 + 1e-12)}, false},
        {"rate grid, weak oscillator yet strong line",
         {.spectral = false, .min_osc_strength = 1e-3},
         {.energy = 100.0, .strength = 1.0, .oscstr = 9e-4},
         false},
        {"rate grid, oscillator at the threshold",
         {.spectral = false, .min_osc_strength = 1e-3},
         {.energy = 100.0, .strength = 0.0, .oscstr = 1e-3},
         true},
        {"spectral grid, negligible strengths, strongest of its species",
         {.min_line_strength = 1e-90},
         {.energy = 100.0, .strength = 1e-100, .gas = 2},
         false},
        {"spectral grid, below the fraction of the strongest",
         {.min_line_strength = 1e-3},
         {.energy = 100.0, .strength = 1e-4},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A strong line of gas 1 beside the probe.
        load_model({{.energy = 50.0, .strength = 1.0}, c.probe}, {}, 2);
        start_build(c.grid);
        // Transitions are numbered in loading order from 1, so the probe is number 2.
        EXPECT_EQ(meshhv_lm_line_selected(2), c.selected);
    }
}

// start_build sets the smallest stage fraction to 1e-6. With both stages at 1e-7 the edge is
// refused, and raising only the upper level's stage to exactly 1e-6 is enough to select it.
TEST(PhotonMeshMergers, EdgeNeedsAPopulatedStage)
{
    load_model({}, {{.energy = 100.0}});
    module_atomic& a = atomic_module();
    a.max_iz_fraction(1, 1) = 1e-7;
    a.max_iz_fraction(1, 2) = 1e-7;
    start_build({});
    EXPECT_FALSE(meshhv_lm_edge_selected(1));
    // Changed after start_build on purpose: the selection reads the fraction when it is called, so
    // no new build is needed.
    a.max_iz_fraction(1, 2) = 1e-6;
    EXPECT_TRUE(meshhv_lm_edge_selected(1)) << "the upper level's stage counts too";
}

// Collects energy and needed spacing of the placed points that carry one tag. Sorting by energy
// lets the tests compare by index, whatever order the points were placed in.
std::vector<std::pair<double, double>> placed_with_tag(std::int32_t tag)
{
    const module_meshhv_lm& m = meshhv_lm_module();
    std::vector<std::pair<double, double>> out;
    for (std::int32_t p = 1; p <= m.total_merger_grid_points; ++p)
        if (m.itag_points(p) == tag) out.emplace_back(m.mesh_photen(p), m.dhv_needed(p));
    std::sort(out.begin(), out.end());
    return out;
}

// Three lines at 1000, 1000.5 and 1001 eV form one sequence. Each line gets a centre with needed
// spacing 0, and each gap gets one core point in its middle, at 1000.25 and 1000.75 eV.
TEST(PhotonMeshMergers, LineSequenceGetsCentresAndMiddleCorePoints)
{
    const double w = 0.5;
    load_model(comb(3, w, w), {});
    start_build({});
    form_mergers();
    // Places the points by merger type, so the mergers must have been typed before.
    meshhv_lm_init_peg();
    ASSERT_FALSE(engine_error_state.error_flag);
    const auto centres = placed_with_tag(18);
    ASSERT_EQ(centres.size(), 3U);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(centres[k].first, 1000.0 + w * static_cast<double>(k));
        EXPECT_EQ(centres[k].second, 0.0);
    }
    // Core points of the sequence lie strictly between its outer lines; the
    // profile's core points lie outside.
    std::vector<std::pair<double, double>> inner;
    for (const auto& p : placed_with_tag(34))
        if (p.first > 1000.0 && p.first < 1001.0) inner.push_back(p);
    ASSERT_EQ(inner.size(), 2U);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_DOUBLE_EQ(inner[k].first, 1000.0 + w * (static_cast<double>(k) + 0.5));
        // The middle point is 0.25 eV from its neighbouring lines, which gives a needed spacing of
        // 0.025 eV.
        EXPECT_DOUBLE_EQ(inner[k].second, 0.1 * (0.5 * w)) << "a tenth of the step to the middle point";
    }
}

TEST(PhotonMeshMergers, UtaGetsCorePointsOnLinesAndMidpointsWithoutCentres)
{
    const double w = 0.5;
    const double spacing = 0.25 * w;
    load_model(comb(201, spacing, w), {});
    start_build({});
    form_mergers();
    meshhv_lm_init_peg();
    ASSERT_FALSE(engine_error_state.error_flag);
    for (const std::int32_t centre_tag : {16, 17, 18}) EXPECT_TRUE(placed_with_tag(centre_tag).empty());
    // Inside the merger; the profile's own core points lie outside it.
    std::vector<std::pair<double, double>> cores;
    // Both ends are included here, unlike in the sequence test, because the outermost lines carry
    // core points themselves.
    for (const auto& p : placed_with_tag(64))
        if (p.first >= 1000.0 && p.first <= 1000.0 + 200 * spacing) cores.push_back(p);
    ASSERT_EQ(cores.size(), 201U + 200U);
    for (std::size_t k = 0; k < cores.size(); ++k) {
        // After sorting, lines and midpoints alternate every 0.0625 eV: even positions are lines
        // with needed spacing 0, odd ones midpoints with 0.0125 eV.
        const bool on_line = k % 2 == 0;
        EXPECT_NEAR(cores[k].first, 1000.0 + 0.5 * spacing * static_cast<double>(k), 1e-9);
        EXPECT_NEAR(cores[k].second, on_line ? 0.0 : 0.1 * spacing, 1e-12);
    }
}

}  // namespace
