// Size, centroid and centre of a volume element, and the zone source
// function.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/opacity/volume_element_dimensions.h"
#include "engine/opacity/zone_source_function.h"
#include "tests/engine/opacity/opacity_test_support.h"

#include <array>
#include <string>
#include <vector>

using namespace opacity_test;

namespace {

// Checks the size, centroid and ray-frame centre of mesh elements, and the source function of a
// zone with scattering. The mesh tests load a small mesh into the engine's global state, call a
// routine for zone 1 and read both the result and the error record. Elements name their nodes by
// indices from 1, and -1 marks an unused slot. The geometry type is global as well, so it goes
// back to 0 after each test, before the base class tears down. The source function test needs no
// mesh and passes plain numbers.
class OpacityProfilesVolumeElement : public OpacityTest {
protected:
    void TearDown() override
    {
        hydro_input_settings().grid.geometry_type = 0;
        OpacityTest::TearDown();
    }
};

using point = std::array<double, 3>;

// The expected sizes are an extent divided by 0.51, so 1 cm gives 1.9607844. The trapezoid's
// extent is its slanted side, sqrt(0.25 + 1) = 1.1180340, although its top side is just 1 long.
// The triangle's is the height over its longest side, 3 * 4 / 5 = 2.4.
TEST_F(OpacityProfilesVolumeElement, SizeIsTwiceTheThinnestExtent)
{
    struct Case {
        const char* name;
        std::int32_t dimensions;
        std::vector<point> nodes;
        double expected;  // cm
    };
    const std::vector<Case> cases = {
        {"slab 0-1 cm", 1, {{0, 0, 0}, {1, 0, 0}}, 1.9607844},
        {"1 x 2 cm rectangle", 2, {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}}, 1.9607844},
        {"unit cube", 3,
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, 1.9607844},
        {"trapezoid", 2, {{0, 0, 0}, {2, 0, 0}, {1.5, 1, 0}, {0.5, 1, 0}}, 2.1922235},
        {"3-4-5 triangle", 2, {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, 4.7058824},
        {"collapsed quadrilateral", 2, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<std::int32_t> element;
        for (std::size_t i = 0; i < c.nodes.size(); ++i) element.push_back(static_cast<std::int32_t>(i + 1));
        empty_zones(1);
        load_mesh(c.dimensions, c.nodes, {element});
        // No case expects -1, so a call that leaves the size unwritten fails, even for the
        // collapsed element, whose size is 0.
        double size = -1.0;
        get_volume_element_dimensions(1, size);
        EXPECT_NEAR(size, c.expected, 1e-7) << c.name;
        EXPECT_FALSE(engine_error_state.error_flag) << c.name;
    }
}

// Each failure is an engine error; the size is left alone and the next
// call works.
TEST_F(OpacityProfilesVolumeElement, BadElementsRaiseAndReturn)
{
    struct Case {
        const char* name;
        std::int32_t dimensions;
        std::vector<std::vector<std::int32_t>> elements;
        std::int32_t zone;
        std::string message;
    };
    const std::string bad = "Exception thrown in -get_volume_element_dimensions-:  Bad value for ";
    // The mesh has four nodes and one element, so valid node indices are 1 to 4 and the valid zone
    // is 1. An element with no nodes has a message of its own, unlike the wrong node counts.
    const std::vector<Case> cases = {
        {"no nodes", 2, {{-1, -1, -1, -1}}, 1, "n_nodes = 0 in -get_volume_element_dimensions-"},
        {"three nodes in 1-D", 1, {{1, 2, 3}}, 1, bad + "<n_nodes>"},
        {"five nodes in 2-D", 2, {{1, 2, 3, 4, 1}}, 1, bad + "<n_nodes>"},
        {"six nodes in 3-D", 3, {{1, 2, 3, 4, 1, 2}}, 1, bad + "<n_nodes>"},
        {"node index beyond the nodes", 2, {{1, 2, 3, 9}}, 1, bad + "<node index>"},
        {"node index 0", 2, {{1, 0, 3, 4}}, 1, bad + "<node index>"},
        {"zone beyond the mesh", 2, {{1, 2, 3, 4}}, 2, bad + "<zone>"},
        {"zone 0", 2, {{1, 2, 3, 4}}, 0, bad + "<zone>"},
    };
    const std::vector<point> nodes = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        // Cleared for each case, so the code and message compared below come from this call and
        // not from the case before.
        engine_error_state = engine_error_record{};
        empty_zones(1);
        load_mesh(c.dimensions, nodes, c.elements);
        double size = -1.0;
        get_volume_element_dimensions(c.zone, size);
        EXPECT_EQ(size, -1.0) << c.name;
        EXPECT_EQ(engine_error_state.error_code, 9999) << c.name;
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message) << c.name;
    }
    engine_error_state = engine_error_record{};
    std::array<double, 3> centroid{-1.0, -1.0, -1.0};
    load_mesh(2, nodes, {{-1, -1, -1, -1}});
    // The centroid call reports an empty element with the same text as the size call, and it too
    // leaves its output as passed.
    calc_volume_element_centroid(1, centroid);
    EXPECT_EQ(engine_error_state.trimmed_message(), "n_nodes = 0 in -get_volume_element_dimensions-");
    EXPECT_EQ(centroid, (std::array<double, 3>{-1.0, -1.0, -1.0}));
}

TEST_F(OpacityProfilesVolumeElement, CentreIsTheCentroidInTheRayFrame)
{
    empty_zones(1);
    // A square from (1, 4) to (3, 6), whose centroid (2, 5) is exact in floating point; hence the
    // comparisons without tolerance.
    load_mesh(2, {{1, 4, 0}, {3, 4, 0}, {3, 6, 0}, {1, 6, 0}}, {{1, 2, 3, 4}});
    struct Case {
        std::int32_t geometry;
        point expected;
    };
    const point passed = {-7.0, -7.0, -7.0};
    const std::vector<Case> cases = {
        {221, {2.0, 0.0, 5.0}},  // RZ: (r, 0, z)
        {211, {2.0, 5.0, 0.0}},  // XY
        {212, {2.0, 5.0, 0.0}},  // XY in pie slices
        {111, passed},           // no two-dimensional frame: left as passed
    };
    for (const Case& c : cases) {
        hydro_input_settings().grid.geometry_type = c.geometry;
        // Starts from -7 in each component, so the geometry that sets no centre can be told from
        // one that sets zeros.
        point centre = passed;
        get_volume_element_center(1, centre);
        EXPECT_EQ(centre, c.expected) << c.geometry;
    }
    std::array<double, 3> centroid{};
    // The geometry type is still 111 here; the centroid stays in mesh coordinates and does not
    // depend on it.
    calc_volume_element_centroid(1, centroid);
    EXPECT_EQ(centroid, (std::array<double, 3>{2.0, 5.0, 0.0}));
    EXPECT_FALSE(engine_error_state.error_flag);
}

// A triangle of an RZ mesh: its fourth slot holds -1 and is never read.
TEST_F(OpacityProfilesVolumeElement, TriangleOfAnRzMeshReadsOnlyItsNodes)
{
    empty_zones(1);
    load_mesh(2, {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, {{1, 2, 3, -1}});
    double size = 0.0;
    get_volume_element_dimensions(1, size);
    // The divisor is in single precision. 0.51F differs from 0.51 by a relative 2e-8, about 9e-8
    // in this size, which the tolerance of 1e-12 would not let pass.
    EXPECT_NEAR(size, 2.4 / static_cast<double>(0.51F), 1e-12);
    std::array<double, 3> centroid{};
    calc_volume_element_centroid(1, centroid);
    EXPECT_NEAR(centroid[0], 4.0 / 3.0, 1e-15);
    EXPECT_NEAR(centroid[1], 1.0, 1e-15);
    EXPECT_FALSE(engine_error_state.error_flag);
}

// The cases with matter follow (eta + sigma J) / (kappa + sigma), where J = eta (1 - e^(-kappa w))
// / kappa and w is the width. In the first case J = 2 * 0.6321206, so the source is (2 +
// 1.2642411) / 2 = 1.6321206. For kappa = 0, J becomes eta w. The thin zone lies 2e-3 above its
// limit, hence its wide tolerance.
TEST(OpacityProfilesSourceFunction, ScatteringTakesTheThermalSourceAbsorbedInTheZone)
{
    struct Case {
        double eta, kappa, sigma, width, expected, tolerance;
    };
    const std::vector<Case> cases = {
        {2.0, 1.0, 1.0, 1.0, 1.6321206, 1e-7},
        {3.0, 2.0, 0.0, 5.0, 1.5, 1e-15},               // no scattering: eta / kappa
        {2.0, 1.0, 1.0, 100.0, 2.0, 1e-15},             // thick zone: eta / kappa
        {2.0, 1.0e-9, 1.0, 1.0e-3, 2.0 / (1.0 + 1e-9), 3e-3},  // thin zone: towards eta / (kappa + sigma)
        {2.0, 0.0, 0.0, 1.0, 0.0, 0.0},                 // empty zone
        {2.0, 0.0, 1.0, 1.0, 4.0, 1e-15},               // pure scatterer: eta (1 + sigma w) / sigma
        {5.0, 1.0e-41, 1.0e-41, 1.0, 0.0, 0.0},          // below 1e-40 in all
    };
    for (const Case& c : cases) {
        // A tolerance of 0 asks for exactly 0 in the empty cases, so the start value of -1 shows
        // that the 0 was written.
        double source = -1.0;
        calc_zone_source_fn(c.eta, c.kappa, c.sigma, c.width, source);
        EXPECT_NEAR(source, c.expected, c.tolerance)
            << c.eta << " " << c.kappa << " " << c.sigma << " " << c.width;
    }
}

}  // namespace
