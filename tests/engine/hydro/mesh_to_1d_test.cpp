/*
 * Checks convert_hydro_2d_to_1d, which turns a one-zone-high strip of quadrilaterals into a row of
 * two-node zones. A test puts a mesh into the engine's global grid and plasma state, either by
 * loading a fixture file or by filling the arrays by hand, then runs the conversion in place. It
 * then reads the same globals back: node positions and zone node lists on success, the error code
 * and exact message on refusal. Because mesh, settings and error state are shared, loops over
 * several cases clear the error and set the mesh anew each time.
 */
#include "hydro_test_fixture.h"

#include "engine/hydro/exodus_loader.h"
#include "engine/hydro/mesh_to_1d.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

class MeshTo1d : public HydroTest {
protected:
    void SetUp() override {
        HydroTest::SetUp();
        auto& s = hydro_input_settings();
        s.datafile_name = hydro_fixture("strip");
        s.kw_ion_temperature = "";
        s.density_lookup_mode = 0;
        set_material_names({"rho"});
    }
    // Replaces the file name chosen in SetUp and reads data set 1. The node position and density
    // lookup modes are passed as literal zeros, so changing those settings does not alter this
    // load.
    void load_strip(const char* fixture) {
        auto& s = hydro_input_settings();
        s.datafile_name = hydro_fixture(fixture);
        double time = 0.0;
        get_exodus_hydro_data(s.datafile_name, 1, 0, 0, s.kw_coord, s.kw_displ, s.kw_elec_temperature,
                              s.kw_ion_temperature, s.kw_rad_temperature, s.kw_total_density,
                              s.kw_volume_fraction, time);
        ASSERT_FALSE(engine_error_state.error_flag) << message();
    }
    // A 2-D mesh held in the engine: nodes (r, z) and quadrilateral zones.
    static void set_mesh(const std::vector<std::pair<float, float>>& nodes,
                         const std::vector<std::vector<std::int32_t>>& zones) {
        auto& grid = hydro_grid_module();
        grid.num_dimensions = 2;
        grid.num_nodes = static_cast<std::int32_t>(nodes.size());
        grid.max_nodes_per_element = 4;
        plasma_num_zones() = static_cast<std::int32_t>(zones.size());
        // The two arrays are indexed in opposite orders: positions by (node, axis), zone nodes by
        // (slot, zone). Both count from 1, hence the n - 1 and z - 1 into the vectors below.
        allocate_r4_2d(grid.node_position, "node_position", "test", grid.num_nodes, 2, 0.0);
        allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", "test", 4,
                       plasma_num_zones(), -1);
        // Every zone is counted as having 4 nodes, even one whose list ends in -1, and each list
        // in `zones` must supply four entries.
        allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", "test", plasma_num_zones(), 4);
        for (std::int32_t n = 1; n <= grid.num_nodes; ++n) {
            grid.node_position(n, 1) = nodes[static_cast<std::size_t>(n - 1)].first;
            grid.node_position(n, 2) = nodes[static_cast<std::size_t>(n - 1)].second;
        }
        for (std::int32_t z = 1; z <= plasma_num_zones(); ++z)
            for (std::int32_t k = 1; k <= 4; ++k)
                grid.node_indices_for_element(k, z) = zones[static_cast<std::size_t>(z - 1)][static_cast<std::size_t>(k - 1)];
    }
    static std::vector<float> positions() {
        const auto& grid = hydro_grid_module();
        std::vector<float> x;
        for (std::int32_t n = 1; n <= grid.num_nodes; ++n) x.push_back(grid.node_position(n, 1));
        return x;
    }
    // Returns every slot the array has, not just those in use. The conversion leaves the four
    // slots in place, so a converted zone reads as two nodes followed by -1, -1.
    static std::vector<std::int32_t> zone_nodes(std::int32_t z) {
        const auto& grid = hydro_grid_module();
        std::vector<std::int32_t> nodes;
        for (std::int32_t k = 1; k <= grid.node_indices_for_element.extent(1); ++k)
            nodes.push_back(grid.node_indices_for_element(k, z));
        return nodes;
    }
};

TEST_F(MeshTo1d, TurnsRzStripIntoSphericalShells) {
    load_strip("strip");
    std::int32_t flag = 3;
    convert_hydro_2d_to_1d(flag);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    const auto& grid = hydro_grid_module();
    EXPECT_EQ(grid.num_nodes, 4);
    EXPECT_EQ(grid.num_dimensions, 1);
    EXPECT_EQ(grid.max_nodes_per_element, 2);
    EXPECT_EQ(hydro_input_settings().grid.geometry_type, 131);
    EXPECT_EQ(positions(), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(zone_nodes(1), (std::vector<std::int32_t>{1, 2, -1, -1}));
    EXPECT_EQ(zone_nodes(2), (std::vector<std::int32_t>{2, 3, -1, -1}));
    EXPECT_EQ(zone_nodes(3), (std::vector<std::int32_t>{3, 4, -1, -1}));
    EXPECT_FLOAT_EQ(plasma_material_density()(1, 2), 2.0f) << "zone data stay as loaded";
}

TEST_F(MeshTo1d, KeepsOneOfTwoNodesAtTheOrigin) {
    load_strip("strip_origin_pair");
    std::int32_t flag = 3;
    convert_hydro_2d_to_1d(flag);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(positions(), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(zone_nodes(1), (std::vector<std::int32_t>{1, 2, -1, -1}));
    // The count must shrink with the list, since the slot array itself still has room for four.
    EXPECT_EQ(hydro_grid_module().num_nodes_for_element(1), 2);
}

// Nodes 1 to 4 lie on z = 0 at r = 3, 2, 1, 0 and nodes 5 to 8 above them at z = 1. The first four
// are kept in that order, not sorted, so zone 3 goes from {4, 3, 7, 8} to {4, 3} and the positions
// stay descending.
TEST_F(MeshTo1d, NumbersAxisNodesInFileOrderNotByRadius) {
    set_mesh({{3, 0}, {2, 0}, {1, 0}, {0, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}},
             {{2, 1, 5, 6}, {3, 2, 6, 7}, {4, 3, 7, 8}});
    std::int32_t flag = 3;
    convert_hydro_2d_to_1d(flag);
    ASSERT_FALSE(engine_error_state.error_flag) << message();
    EXPECT_EQ(positions(), (std::vector<float>{3, 2, 1, 0}));
    EXPECT_EQ(zone_nodes(3), (std::vector<std::int32_t>{4, 3, -1, -1}));
}

TEST_F(MeshTo1d, RefusesMeshesThatAreNoStrip) {
    struct Case {
        std::int32_t geometry;
        std::vector<std::pair<float, float>> nodes;
        std::vector<std::vector<std::int32_t>> zones;
        const char* expected;
    };
    // The first mesh has three nodes at (0, 0) but its zone uses only one, so the origin count
    // covers nodes outside any zone. The last has its lowest row at z = 1, which gives no axis
    // nodes: the axis is z = 0 itself, not the lowest row. Numbers in the messages are
    // right-aligned in four columns.
    const std::vector<Case> cases{
        {221, {{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 4, 5, 6}},
         "FATAL ERROR:  Number of Nodes at Origin <   3 > invalid.   [Exception thrown in -convert_hydro_2d_to_1d-]"},
        {221, {{0, 0}, {1, 0}, {1, 1}}, {{1, 2, 3, -1}},
         "FATAL ERROR:  Number of Nodes <   3 > invalid.   [Exception thrown in -convert_hydro_2d_to_1d-]"},
        {311, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 2, 3, 4}},
         "FATAL ERROR:  Geometry Type < 311 > not supported.   [Exception thrown in -convert_hydro_2d_to_1d-]"},
        {221, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {{1, 2, 3, 4}},
         "FATAL ERROR:  axis_nodes_to_save <   0 > invalid.   [Exception thrown in -convert_hydro_2d_to_1d-]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        clear_error();
        // Set for each case because the third one leaves 311 behind, which would hide the refusal
        // expected of the fourth.
        hydro_input_settings().grid.geometry_type = c.geometry;
        set_mesh(c.nodes, c.zones);
        std::int32_t flag = 3;
        convert_hydro_2d_to_1d(flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), c.expected);
    }
}

TEST_F(MeshTo1d, WorkingArrayThatCannotBeHadIsReportedByName) {
    // The expected sizes follow from the strip: 4 kept nodes, 8 x 2 = 16 coordinates, and 8
    // entries for one index per node.
    struct Case {
        const char* array;
        const char* expected;
    };
    // The strip has 8 nodes and 3 zones of 4 nodes.
    const Case cases[] = {
        {"node_position_1d",
         "FATAL ERROR:  Allocating node_position_1d: size <   4 >.   [Exception thrown in -convert_hydro_2d_to_1d-]"},
        {"node_position_2d",
         "FATAL ERROR:  Allocating node_position_2d: size <  16 >.   [Exception thrown in -convert_hydro_2d_to_1d-]"},
        {"node_index_1d",
         "FATAL ERROR:  Allocating node_index_1d: size <   8 >.   [Exception thrown in -convert_hydro_2d_to_1d-]"},
        {"node_ve_indices_nd",
         "FATAL ERROR:  Allocating node_ve_indices_nd.   [Exception thrown in -convert_hydro_2d_to_1d-]"},
    };
    // Static so that the hook's lambda can read it without a capture.
    static std::string_view refused;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.array);
        clear_error();
        load_strip("strip");
        refused = c.array;
        // Installed after the load, so that only allocations made during the conversion can be
        // refused.
        set_engine_allocation_failure_hook([](std::string_view name) { return name == refused; });
        std::int32_t flag = 3;
        convert_hydro_2d_to_1d(flag);
        // Removed before the next case loads its mesh, and before other tests allocate.
        set_engine_allocation_failure_hook(nullptr);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(message(), c.expected);
        EXPECT_EQ(hydro_grid_module().num_nodes, 8) << "the mesh is left as loaded";
    }
}

}  // namespace
