// STAND-IN: lines of sight, detectors, spectra and images. Replaced by the
// line-of-sight and detector batch. Neutral: no geometry, no crossings
// (unless standin_script() gives them), no flux; allocate_photon_energy_arrays
// gives sintgf num_photon_energies zeros so that the end of a step can write
// its spectrum.

#include "engine/driver/los_services.h"
#include "engine/driver/photon_mesh_services.h"
#include "engine/driver/standin_script.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"

#include <algorithm>
#include <cstring>

// The object is built on the first call and lives until the program ends. Every caller gets the
// same one, so what one function stores, such as sintgf below, is there for the next.
detector_values_type& detector_values()
{
    static detector_values_type values;
    return values;
}

void set_los_grid_positions() {}
void set_nonortho_los_scale_factor() {}
void set_solid_angles_rect_det() {}
void set_solid_angles_disk_det() {}

void get_los_end_points(std::int32_t& /*detector_point*/, std::int32_t& /*backlighter_point*/, los_point& start,
                        los_point& end)
{
    start = {};
    end = {};
}

void GetIntersectionOfLineWithGrid(std::int32_t& los, std::int32_t& max_crossings, std::int32_t& /*input_data_type*/,
                                   std::int32_t& /*num_repeating_sectors*/, los_point& /*start*/, los_point& /*end*/,
                                   std::int32_t& /*option*/, std::int32_t& num_crossings, std::int32_t* zones,
                                   std::int32_t* second_indices, double* points)
{
    // Set before the lookup, so a line of sight without a script returns zero crossings and leaves
    // the output arrays untouched.
    num_crossings = 0;
    const auto scripted = standin_script().crossings.find(los);
    if (scripted == standin_script().crossings.end())
        return;
    const scripted_crossings& crossings = scripted->second;
    num_crossings = static_cast<std::int32_t>(crossings.zones.size());
    // The count reports all scripted crossings, but the arrays take no more than the caller has
    // room for. With 5 scripted and max_crossings 3, num_crossings is 5 and only entries 0 to 2
    // are written.
    const std::int32_t stored = std::min(num_crossings, max_crossings);
    for (std::int32_t k = 0; k < stored; ++k) {
        zones[k] = crossings.zones[static_cast<std::size_t>(k)];
        second_indices[k] = 0;
        // Each crossing owns three consecutive doubles, so crossing 2 fills points[6] to
        // points[8].
        std::fill_n(points + 3 * k, 3, 0.0);
    }
    // Code 0 leaves the message buffer as it was. A message can be scripted with an empty zone
    // list too.
    if (crossings.message_code != 0) {
        engine_message_buffer.code = crossings.message_code;
        std::memset(engine_message_buffer.text, 0, engine_message_length);
        // At most one character less than the buffer is copied, so the last byte keeps the zero
        // set above and the text stays terminated.
        std::memcpy(engine_message_buffer.text, crossings.message.data(),
                    std::min<std::size_t>(crossings.message.size(), engine_message_length - 1));
    }
}

void write_image_grid_header() {}
void write_level_and_trans_tables(std::int32_t /*unit*/) {}
void set_detector_response_fns() {}

void allocate_photon_energy_arrays()
{
    // The extent is num_photon_energies at the time of the call; a later change of that count does
    // not resize the array.
    allocate_r8_1d(detector_values().sintgf, "sintgf", "allocate_photon_energy_arrays", num_photon_energies, 0.0);
}

void interp_resp_fns_to_hv_grid() {}
void set_back_boundary_intensities(double& /*time*/) {}
void find_extra_photon_energy_indices() {}

void calc_los_props(std::int32_t /*los*/, std::int32_t& unused_count, double& unused_value)
{
    unused_count = 0;
    unused_value = 0.0;
}

void write_space_resolved_spectra() {}
