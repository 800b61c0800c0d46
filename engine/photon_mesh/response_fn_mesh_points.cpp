// Photon energies that resolve the detector response functions in the
// spectral grid.

#include "engine/photon_mesh/mesh_phases.h"
#include "engine/photon_mesh/mesh_storage.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double first_point_below = 0.9998999834060669;  // 0.9999, single precision
constexpr double last_point_above = 1.000100016593933;    // 1.0001, single precision
// Ratios of one response value to the one before it; outside 0.667..1.5 the step counts as steep
// and both its points are kept.
constexpr double steep_rise = 1.5;
constexpr double steep_fall = 0.6669999957084656;  // 0.667, single precision

void fail_adding_points()
{
    raise_engine_error(engine_error_code_phase, "ERROR occurred adding response function frequency points.  "
                                                "[Exception thrown in -add_resp_fn_hv_pts-]");
}

// Copies function i of a table (at most max_resp_fn_points points) and adds
// its energies.
void add_table_function(const engine_array<std::int32_t, 1>& points, const engine_array<float, 2>& hv_grid,
                        const engine_array<float, 2>& values, std::int32_t i, std::int32_t& count, double* energies)
{
    // Checks the function index against all three tables before points(i) is read; the point count
    // can be tested only after that.
    if (i > points.extent(1) || i > hv_grid.extent(1) || i > values.extent(1)) {
        fail_adding_points();
        return;
    }
    const std::int32_t n = points(i);
    if (n > max_resp_fn_points || n > hv_grid.extent(2) || n > values.extent(2)) {
        fail_adding_points();
        return;
    }
    // At least one element is allocated even when n is zero or negative; add_resp_fn_hv_pts then
    // returns without adding anything.
    std::vector<double> hv(static_cast<std::size_t>(std::max(n, 1)));
    std::vector<double> response(hv.size());
    for (std::int32_t k = 1; k <= n; ++k) {
        hv[static_cast<std::size_t>(k - 1)] = hv_grid(i, k);
        response[static_cast<std::size_t>(k - 1)] = values(i, k);
    }
    add_resp_fn_hv_pts(n, hv.data(), response.data(), count, energies);
}

}  // namespace

// Appends to energies from count onward, without sorting: the point just below the first energy,
// the one just above the last, then the kept table points. The two end points are kept, and so are
// both sides of each steep step. Responses 1, 1.1, 1.2, 2.4, 2.5 have one steep ratio, 2.4 / 1.2 =
// 2, so only the second point is dropped.
void add_resp_fn_hv_pts(std::int32_t n, const double* hv, const double* response, std::int32_t& count,
                        double* energies)
{
    if (n < 1) return;
    if (n > max_resp_fn_points) {
        fail_adding_points();
        return;
    }
    std::vector<bool> marked(static_cast<std::size_t>(n), false);
    marked.front() = marked.back() = true;
    for (std::int32_t j = 0; j + 1 < n; ++j) {
        // A response of zero or less gives q = 0, which counts as a steep fall. This avoids the
        // division and keeps both points, even where the response stays at zero.
        const double q = response[j] > 0.0 ? response[j + 1] / response[j] : 0.0;
        if (q > steep_rise || q < steep_fall) marked[static_cast<std::size_t>(j)] = marked[static_cast<std::size_t>(j + 1)] = true;
    }
    // Makes room for both outer points at once, so the two writes below need no test of their own.
    // It applies even if neither turns out to be in range.
    if (count + 2 > max_photon_energies) {
        fail_adding_points();
        return;
    }
    const module_meshhv_lm& m = meshhv_lm_module();
    // The limits are inclusive and come from the working storage, so the grid parameters must be
    // set before this runs.
    const auto in_range = [&](double e) { return m.mesh_hvmin <= e && e <= m.mesh_hvmax; };
    const double below = hv[0] * first_point_below;
    if (in_range(below)) energies[count++] = below;
    const double above = hv[n - 1] * last_point_above;
    if (in_range(above)) energies[count++] = above;
    for (std::int32_t j = 0; j < n; ++j) {
        if (!marked[static_cast<std::size_t>(j)] || !in_range(hv[j])) continue;
        if (count + 1 > max_photon_energies) {
            fail_adding_points();
            return;
        }
        energies[count++] = hv[j];
    }
}

void get_resp_fn_hv_mesh_pts(std::int32_t& count, double* energies)
{
    // Clears max_photon_energies elements whatever the final count is, so the caller's buffer must
    // be at least that long.
    std::fill(energies, energies + max_photon_energies, 0.0);
    count = 0;
    const mesh_response_tables_type& r = mesh_response_tables();
    // Both loops append through the same count. After an error it may cover only some of the
    // functions, so the caller must test the flag before using it.
    for (std::int32_t i = 1; i <= r.num_xrd_resp_fns && !engine_error_state.error_flag; ++i)
        add_table_function(r.num_xrd_resp_fn_hv_pts, r.xrd_resp_fn_hv_grid, r.xrd_resp_fn_value, i, count, energies);
    for (std::int32_t i = 1; i <= r.num_ffc_resp_fns && !engine_error_state.error_flag; ++i)
        add_table_function(r.num_ffc_resp_fn_hv_pts, r.ffc_resp_fn_hv_grid, r.ffc_resp_fn_value, i, count, energies);
}
