#include "engine/los/detector_values.h"

#include "engine/runtime/store_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"

#include <limits>

namespace {

constexpr std::string_view detector_owner = "allocate_detector_param_arrays";

std::int64_t image_plane_los_count()
{
    const auto& d = detector_settings();
    const std::int64_t n1 = d.num_image_x_pts;
    const std::int64_t n2 = d.num_image_y_pts;
    if (detector_values().detector_shape == 0) return n1 * n2;
    if (d.image_portion_code == 1) return n1;
    return (n1 - 1) * n2 + 1;
}

}  // namespace

detector_values_type& detector_values()
{
    static detector_values_type values;
    return values;
}

detector_filter_arrays_type& detector_filter_arrays()
{
    static detector_filter_arrays_type arrays;
    return arrays;
}

void allocate_los_param_arrays()
{
    const std::int64_t count = image_plane_los_count();
    if (count > std::numeric_limits<std::int32_t>::max()) {
        raise_bad_count("num_los", count, "allocate_los_param_arrays");
        return;
    }
    detector_values().num_los = static_cast<std::int32_t>(count);
}

void allocate_detector_param_arrays()
{
    auto& det = detector_values();
    auto& filters = detector_filter_arrays();
    const std::int32_t num_xrd = det.num_xrd_filter_files;
    const std::int32_t num_ffc = det.num_framing_camera_filter_files;
    if (num_xrd > 0) {
        allocate_r8_1d(filters.flxxrd, "flxxrd", detector_owner, num_xrd, 0.0);
        allocate_r8_1d(det.tf_xrd, "tf_xrd", detector_owner, num_xrd, 0.0);
        allocate_r8_1d(filters.intensity_xrd, "intensity_xrd", detector_owner, num_xrd, 0.0);
        allocate_char_1d(det.xrd_frf_filename, filter_file_name_length, "xrd_frf_filename", detector_owner, num_xrd,
                         " ");
    }
    if (num_ffc > 0) {
        allocate_r8_1d(filters.flxffc, "flxffc", detector_owner, num_ffc, 0.0);
        allocate_r8_1d(det.tf_ffc, "tf_ffc", detector_owner, num_ffc, 0.0);
        allocate_r8_1d(filters.intensity_ffc, "intensity_ffc", detector_owner, num_ffc, 0.0);
        allocate_char_1d(filters.ffc_frf_filename, filter_file_name_length, "ffc_frf_filename", detector_owner,
                         num_ffc, " ");
    }
}
