/*
 * Loads which nodes make up each zone from an EXODUS-II file into the hydro grid. The widest block
 * sets the array size; then each block is read, its node numbers are checked, and its elements are
 * stored as the next zones in sequence. The block count and the reader's block dimensions must
 * already be set, because both the allocation and the shape check use them. A failure or a stop
 * ends the pass at once and leaves later blocks unfilled.
 */
#include "engine/hydro/exodus_connectivity.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/exodus_reader_support.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

#include <netcdf.h>

#include <algorithm>
#include <limits>

using didevod::hydro::exodus_file;

namespace {

constexpr const char* connectivity_text = "Exception throw in -get_connectivity- reading NetCDF file:";
constexpr std::size_t element_type_length = 10;

// Node slots start at -1, which is no valid node number, so the unused slots of a zone with fewer
// nodes than the widest block can be told apart. max_nodes_per_element must be set before the
// call.
bool allocate_connectivity(std::int32_t zones) {
    auto& grid = hydro_grid_module();
    const char* owner = "get_exodus_connectivity";
    allocate_i4_1d(grid.num_nodes_for_element, "num_nodes_for_element", owner, zones, 0);
    allocate_i4_2d(grid.node_indices_for_element, "node_indices_for_element", owner,
                   grid.max_nodes_per_element, zones, -1);
    allocate_i4_1d(grid.num_zones_in_block, "num_zones_in_block", owner, grid.num_blocks, 0);
    return !engine_error_state.error_flag;
}

// Every node number of the block must name a node of the mesh. False when a
// number does not (raised) or a stop of the reading ends the look.
bool check_node_numbers(const std::vector<int>& connect, std::int32_t block,
                        const std::string& path) {
    const std::int32_t nodes = hydro_grid_module().num_nodes;
    for (int node : connect) {
        if (reading_stop_requested()) return false;
        // Node numbers count from 1, so both 0 and num_nodes + 1 are refused.
        if (node < 1 || node > nodes) {
            raise_engine_error(1, free_format_message(
                                      {"Exception thrown in -get_exodus_connectivity-:  node number ",
                                       std::to_string(node), " of block ", std::to_string(block),
                                       " outside 1..", std::to_string(nodes), " in file ",
                                       clean_name(path)},
                                      1024));
            return false;
        }
        reading_work_done(1);
    }
    return true;
}

// The block's elements as zones first + 1 ..: their node counts and numbers.
// False when a stop of the reading ends it.
bool store_block_zones(const std::vector<int>& connect, std::int32_t b, std::int32_t first) {
    const auto& reader = exodus_reader();
    auto& grid = hydro_grid_module();
    const std::int32_t per_element = reader.num_nod_per_el_len(b);
    for (std::int32_t e = 1; e <= reader.num_el_in_blk_len(b); ++e) {
        if (reading_stop_requested()) return false;
        // Zones run on across blocks: after a first block of 4 elements, element 1 of the second
        // block is zone 5.
        const std::int32_t k = first + e;
        grid.num_nodes_for_element(k) = per_element;
        // The file's list is flat and counts from 0, while the grid arrays count from 1. With 8
        // nodes per element, node 3 of element 2 comes from index (2 - 1) * 8 + 2 = 10.
        for (std::int32_t n = 1; n <= per_element; ++n)
            grid.node_indices_for_element(n, k) = connect[static_cast<std::size_t>((e - 1) * per_element + (n - 1))];
        reading_work_done(per_element);
    }
    return true;
}

}  // namespace

// Each step runs only while the status is still NC_NOERR, so the first failure is the one
// reported. The attribute length and element type are set on success only, but connect may already
// have been overwritten when the call fails.
bool get_connectivity(const exodus_file& file, std::int32_t b, std::vector<int>& connect,
                      std::int32_t& attribute_length, std::string& element_type) {
    const auto& reader = exodus_reader();
    const std::string name = numbered_name("connect", b);
    int varid = -1;
    std::size_t length = 0;
    std::string type;
    int status = file.variable_id(name.c_str(), varid);
    if (status == NC_NOERR) status = file.attribute_length(varid, "elem_type", length);
    // The type is read whole and only its first characters kept: its presence is what counts.
    if (status == NC_NOERR) status = file.read_attribute_text(varid, "elem_type", type);
    if (status == NC_NOERR) status = file.read_ints(varid, connect);
    // Both factors are widened before the multiplication, so a large block does not overflow 32
    // bits.
    const std::size_t expected = static_cast<std::size_t>(reader.num_nod_per_el_len(b)) *
                                 static_cast<std::size_t>(reader.num_el_in_blk_len(b));
    // A list of the wrong length becomes a reading failure here, because store_block_zones indexes
    // it by the block dimensions without checking again.
    if (status == NC_NOERR && connect.size() != expected) status = NC_EEDGE;
    if (status != NC_NOERR) {
        raise_netcdf_failure(connectivity_text, status, 200);
        return false;
    }
    attribute_length = static_cast<std::int32_t>(
        std::min<std::size_t>(length, std::numeric_limits<std::int32_t>::max()));
    element_type = padded_text(clean_name(type), element_type_length);
    return true;
}

void get_exodus_connectivity(const std::string& path) {
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text, 1024)) return;
    const auto& reader = exodus_reader();
    auto& grid = hydro_grid_module();
    // Starts again from 0, so a wider mesh loaded earlier does not enlarge the arrays of this one.
    grid.max_nodes_per_element = 0;
    for (std::int32_t b = 1; b <= grid.num_blocks; ++b)
        grid.max_nodes_per_element = std::max(grid.max_nodes_per_element, reader.num_nod_per_el_len(b));
    if (!allocate_connectivity(plasma_num_zones())) return;

    std::int32_t zones_before = 0;
    std::vector<int> connect;
    for (std::int32_t b = 1; b <= grid.num_blocks; ++b) {
        grid.num_zones_in_block(b) = reader.num_el_in_blk_len(b);
        std::int32_t attribute_length = 0;
        std::string element_type;
        // The order matters: the checks must pass before anything of the block is stored, and ||
        // skips the remaining steps after the first false.
        if (!get_connectivity(file, b, connect, attribute_length, element_type) ||
            !check_node_numbers(connect, b, path) || !store_block_zones(connect, b, zones_before))
            return;
        // Advanced only after the block is stored, since store_block_zones takes it as the number
        // of zones before the block.
        zones_before += reader.num_el_in_blk_len(b);
    }
}
