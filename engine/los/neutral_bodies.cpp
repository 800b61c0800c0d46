// The stand-in bodies of the line-of-sight routines, neutral, the one place
// they live. The line-of-sight code of this folder (engine/los) replaces
// each of them; delete a body here when its real one lands.
//
// Neutral: no grid, no geometry, no crossings, no flux, no files. The spectra of a
// step are zero: allocate_photon_energy_arrays gives sintgf
// num_photon_energies zeros, so that the end of a step can write them, and
// posts once per run the warning that says so.

#include "engine/los/detector_setup.h"
#include "engine/los/detector_values.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/spectra_and_images.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/state/engine_allocation.h"

namespace {

// Slot of engine_warning_counts that limits the warning to one a run.
constexpr int empty_spectra_warning_slot = 91;

}  // namespace

void set_los_grid_positions() {}
void set_nonortho_los_scale_factor() {}
void set_solid_angles_rect_det() {}
void set_solid_angles_disk_det() {}
void set_detector_response_fns() {}
void interp_resp_fns_to_hv_grid() {}
void set_back_boundary_intensities(double& /*time*/) {}
void find_extra_photon_energy_indices() {}

void LoadSpatialGrid(const std::int32_t& /*debug*/, const std::int32_t& /*geometry_type*/,
                     const std::int32_t& /*input_data_type*/, const std::int32_t& /*title_flag*/,
                     const std::int32_t& /*num_dimensions*/, const std::int32_t& /*num_blocks*/,
                     const std::int32_t& /*num_zones*/, const std::int32_t& /*num_nodes*/,
                     const std::int32_t* /*nodes_per_element_in_block*/, const std::int32_t* /*elements_in_block*/,
                     const std::int32_t* /*nodes_for_element*/, const std::int32_t* /*node_indices*/,
                     const double* /*node_positions*/, const double* /*cutoffs*/, double& characteristic_grid_size)
{
    characteristic_grid_size = 0.0;
}

void get_los_end_points(std::int32_t& /*detector_point*/, std::int32_t& /*backlighter_point*/, los_point& start,
                        los_point& end)
{
    start = {};
    end = {};
}

void GetIntersectionOfLineWithGrid(std::int32_t& /*los*/, std::int32_t& /*max_crossings*/,
                                   std::int32_t& /*input_data_type*/, std::int32_t& /*num_repeating_sectors*/,
                                   los_point& /*start*/, los_point& /*end*/, std::int32_t& /*option*/,
                                   std::int32_t& num_crossings, std::int32_t* /*zones*/,
                                   std::int32_t* /*second_indices*/, double* /*points*/)
{
    num_crossings = 0;
}

void allocate_photon_energy_arrays()
{
    allocate_r8_1d(detector_values().sintgf, "sintgf", "allocate_photon_energy_arrays", num_photon_energies, 0.0);
    post_warning_once_per_run(empty_spectra_warning_slot,
                              "Lines of sight are not computed in this build: spectra and images are empty.");
}

void calc_los_props(std::int32_t /*los*/, std::int32_t& unused_count, double& unused_value)
{
    unused_count = 0;
    unused_value = 0.0;
}

void write_image_grid_header() {}
void write_level_and_trans_tables(std::int32_t /*unit*/) {}
void write_space_resolved_spectra() {}
