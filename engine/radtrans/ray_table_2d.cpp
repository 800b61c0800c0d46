// The RZ ray table: two passes over zones and angles that cross each ray
// with the grid, the first counting what the second stores.

#include "engine/radtrans/ray_table_2d.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/grid_intersection.h"
#include "engine/opacity/volume_element_dimensions.h"
#include "engine/radtrans/angle_set_2d.h"
#include "engine/radtrans/ray_sweep_2d.h"
#include "engine/radtrans/transfer_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rays_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

namespace fortran = didevod::fortran;

namespace {

// Builds the ray table by tracing every line twice in the same order: a counting pass finds the
// number of rays and the largest number of segments on one ray, then a filling pass stores what
// the arrays sized from those counts can hold. A ray's number is simply its position in that
// order, so both passes must visit zones and angles identically. Results live in the shared state
// of rays_2d_module() and ray_table_2d(), and the angle set has to exist before tracing begins.
// Failures travel through the engine's error flag, which is tested after the steps that can raise
// it; set_rt_angle_grid_2D then releases the partial result.
constexpr std::int32_t geometry_rz = 221;
// The shortest half-length of a ray (cm).
constexpr double min_half_length = 2.0;

bool failed()
{
    return engine_error_state.error_flag;
}

bool geometry_is_rz(std::string_view routine)
{
    const std::int32_t geometry = hydro_input_settings().grid.geometry_type;
    if (geometry == geometry_rz) return true;
    raise_bad_2d_value("geometry_type", geometry, routine);
    return false;
}

// One line's crossings as the intersection returns them.
struct crossing_buffers {
    engine_array<std::int32_t, 1> cells{"ray_2d_crossing_cells"};
    engine_array<std::int32_t, 1> copies{"ray_2d_crossing_copies"};
    engine_array<double, 2> points{"ray_2d_crossing_points"};

    // One set of buffers serves all rays of a pass. trace_ray tells the intersector that it may
    // return max_crossings_per_los points, so the sizes here must not fall below that.
    bool allocate()
    {
        constexpr std::string_view owner = "setup_2d_ray_intsections";
        allocate_i4_1d(cells, "ray_2d_crossing_cells", owner, max_crossings_per_los, 0);
        if (!failed()) allocate_i4_1d(copies, "ray_2d_crossing_copies", owner, max_crossings_per_los, 0);
        if (!failed()) allocate_r8_2d(points, "ray_2d_crossing_points", owner, 3, max_crossings_per_los, 0.0);
        return !failed();
    }
};

// The zones' rays need as many of them as zones x angles, a 32-bit count.
bool ray_count_fits(std::int32_t zones, std::int32_t angles)
{
    // Widened before multiplying, because a 32-bit product could overflow before it is compared:
    // 50000 zones x 50000 angles is 2500000000, above the limit of 2147483647.
    const std::int64_t rays = static_cast<std::int64_t>(zones) * angles;
    if (rays <= std::numeric_limits<std::int32_t>::max()) return true;
    report_alloc_error("allocate_2d_rad_trans_arrays", "ray_2d_angle_index_for_ray", zones, angles, 0, 0, 0);
    return false;
}

// The two counts go to zero together with the arrays, so that loops bounded by num_rays_2d do not
// reach into released storage.
void release_ray_arrays()
{
    module_rays_2d& rays = rays_2d_module();
    rays.ray_2d_angle_index_for_ray.release();
    rays.ray_2d_num_cells_intsected.release();
    rays.ray_2d_intsected_cell_index.release();
    rays.ray_2d_intsected_cell_dl.release();
    rays.ray_2d_r_start.release();
    rays.ray_2d_r_end.release();
    rays.ray_2d_rr_spec_intens_front.release();
    rays.ray_2d_rr_spec_intens_back.release();
    rays.num_rays_2d = 0;
    rays.max_cells_per_ray_2d = 0;
}

// Zeroes the contents and keeps the extents. count_own_segments only increments, so the filling
// pass must start from zero counts.
void clear_zone_tables()
{
    ray_table_2d_state& table = ray_table_2d();
    std::fill(table.ray_2d_intsect_ray_index.begin(), table.ray_2d_intsect_ray_index.end(), 0);
    std::fill(table.num_ray_2d_intsects_by_angle.begin(), table.num_ray_2d_intsects_by_angle.end(), 0);
}

// Zone z's ray k for angle a, crossed with the grid and stored.
void trace_ray(bool fill, std::int32_t k, std::int32_t a, std::int32_t z, double half_length,
               crossing_buffers& crossing)
{
    module_rays_2d& rays = rays_2d_module();
    los_point start{};
    los_point end{};
    get_2d_ray_end_points(a, z, half_length, start, end);
    if (failed()) return;
    // The per-ray arrays are allocated between the passes, so the counting pass must not touch
    // them.
    if (fill) {
        rays.ray_2d_angle_index_for_ray(k) = a;
        for (std::int32_t i = 1; i <= 3; ++i) {
            rays.ray_2d_r_start(i, k) = start[static_cast<std::size_t>(i - 1)];
            rays.ray_2d_r_end(i, k) = end[static_cast<std::size_t>(i - 1)];
        }
    }
    spatial_grid_settings& grid = hydro_input_settings().grid;
    std::int32_t line = k;
    std::int32_t max_points = max_crossings_per_los;
    std::int32_t start_zone = -1;
    std::int32_t count = 0;
    installed_line_grid_intersector()(line, max_points, grid.input_data_type, grid.num_repeating_sectors, start,
                                      end, start_zone, count, crossing.cells.data(), crossing.copies.data(),
                                      crossing.points.data());
    if (failed()) return;
    // Needed in both passes: when counting it only raises the running maximum of segments, when
    // filling it also stores them.
    store_2d_ray_intsections(fill, k, count, crossing.cells.data(), crossing.points.data());
    if (failed() || !fill) return;
    rays.ray_2d_rr_spec_intens_front(k) = 0.0;
    rays.ray_2d_rr_spec_intens_back(k) = 0.0;
}

// The segments of each ray inside the zone it belongs to.
void count_own_segments()
{
    const module_rays_2d& rays = rays_2d_module();
    ray_table_2d_state& table = ray_table_2d();
    const std::int32_t num_zones = table.num_ray_2d_intsects_by_angle.extent(1);
    for (std::int32_t k = 1; k <= rays.num_rays_2d; ++k) {
        const std::int32_t a = rays.ray_2d_angle_index_for_ray(k);
        for (std::int32_t j = 1; j <= rays.ray_2d_num_cells_intsected(k); ++j) {
            const std::int32_t c = rays.ray_2d_intsected_cell_index(j, k);
            // The range test comes first because cells outside the mesh have no row in the table.
            // A match means that c is the zone the ray was drawn for. If zone 7's ray for angle 2
            // is number 40 and crosses cells 5, 7, 0, 7, 5, the count of (7, 2) becomes 2, while
            // zone 5 gains nothing because its own ray for that angle has another number.
            if (c >= 1 && c <= num_zones && table.ray_2d_intsect_ray_index(c, a) == k)
                ++table.num_ray_2d_intsects_by_angle(c, a);
        }
    }
}

// Warns of every zone and angle whose own ray misses the zone; a zone that
// no own ray crosses has no mean intensity and fails the set-up.
void check_own_segment_counts()
{
    static const fortran::Format warning_format("(A,2I8)");
    static const fortran::Format missed_format("(A,I8)");
    const ray_table_2d_state& table = ray_table_2d();
    const std::int32_t num_zones = table.num_ray_2d_intsects_by_angle.extent(1);
    const std::int32_t num_angles = table.num_ray_2d_intsects_by_angle.extent(2);
    for (std::int32_t z = 1; z <= num_zones; ++z) {
        bool reached = false;
        for (std::int32_t a = 1; a <= num_angles; ++a) {
            if (table.num_ray_2d_intsects_by_angle(z, a) > 0) {
                reached = true;
                continue;
            }
            fortran::write_formatted(main_output_unit, warning_format,
                                     {"WARNING:  <num_ray_2d_intsects_by_angle> = 0:  mzon, iangle =", z, a});
        }
        if (reached) continue;
        std::string message;
        fortran::write_formatted(
            message, missed_format,
            {"Exception thrown in -setup_2d_ray_intsections-: zone not crossed by its own rays:  mzon =", z});
        // The first zone without any own ray ends the check. Its warnings, one per angle, are
        // already written; later zones are not examined.
        raise_engine_error(engine_error_code_exception, message);
        return;
    }
}

// Each step needs the one before it, and the first failure returns at once, leaving the clean-up
// to set_rt_angle_grid_2D.
void build_table()
{
    const std::int32_t num_zones = plasma_module().num_zones;
    const std::int32_t num_angles = angle_set_2d().num_angles_rr_2d_grid;
    if (!ray_count_fits(num_zones, num_angles)) return;
    ray_table_2d_state& table = ray_table_2d();
    constexpr std::string_view owner = "set_rt_angle_grid_2D";
    // Both zone tables must exist before the counting pass, which already writes ray numbers into
    // this one.
    allocate_i4_2d(table.ray_2d_intsect_ray_index, "ray_2d_intsect_ray_index", owner, num_zones, num_angles, 0);
    if (failed()) return;
    allocate_i4_2d(table.num_ray_2d_intsects_by_angle, "num_ray_2d_intsects_by_angle", owner, num_zones,
                   num_angles, 0);
    if (failed()) return;
    setup_2d_ray_intsections(false);
    if (failed()) return;
    clear_zone_tables();
    // Must stand between the passes: it relies on the ray and segment counts of the first and
    // provides the storage that the second fills.
    allocate_2d_rad_trans_arrays();
    if (failed()) return;
    clear_zone_tables();
    setup_2d_ray_intsections(true);
    if (failed()) return;
    prepare_2d_ray_sweep();
}

}  // namespace

// A single instance, created at the first call and shared by all callers. Releasing the table
// empties its arrays but leaves the object in place, so references to it stay valid.
ray_table_2d_state& ray_table_2d()
{
    static ray_table_2d_state state;
    return state;
}

// The sweep's lists are derived from the table and would describe rays that no longer exist if
// they outlived it.
void release_2d_ray_table()
{
    ray_table_2d_state& table = ray_table_2d();
    table.ray_2d_intsect_ray_index.release();
    table.num_ray_2d_intsects_by_angle.release();
    release_ray_arrays();
    release_2d_ray_sweep();
}

void set_rt_angle_grid_2D()
{
    // Released before the geometry is checked, so a call with the wrong geometry leaves no table
    // of an earlier mesh behind.
    release_2d_ray_table();
    release_2d_radtrans_angles();
    if (!geometry_is_rz(__func__)) return;
    set_2d_radtrans_angles();
    if (!failed()) build_table();
    // Reached with the flag set by either the angle set or the table; both go, since neither is of
    // use without the other.
    if (!failed()) return;
    release_2d_ray_table();
    release_2d_radtrans_angles();
}

void setup_2d_ray_intsections(bool fill)
{
    if (!geometry_is_rz(__func__)) return;
    std::vector<std::int32_t> order;
    sort_zones_by_distance(order);
    if (failed()) return;
    crossing_buffers crossing;
    if (!crossing.allocate()) return;
    module_rays_2d& rays = rays_2d_module();
    // Read before num_rays_2d is overwritten at the end of the pass; it is the limit for the
    // filling pass and has no effect while counting.
    const std::int32_t counted_rays = rays.num_rays_2d;
    // Starts again from zero in both passes, which is why the filling pass checks segments against
    // the array extent and not against this value.
    rays.max_cells_per_ray_2d = 0;
    const double half_length = ray_2d_half_length();
    const std::int32_t num_angles = angle_set_2d().num_angles_rr_2d_grid;
    ray_table_2d_state& table = ray_table_2d();
    std::int32_t k = 0;
    for (const std::int32_t z : order) {
        for (std::int32_t a = 1; a <= num_angles; ++a) {
            // Rays are numbered without gaps, angle fastest: with 4 angles, the third zone in the
            // order gets rays 9 to 12.
            ++k;
            // Tested before trace_ray writes at index k, so an excess ray cannot write past the
            // arrays.
            if (fill && k > counted_rays) {
                raise_engine_error(engine_error_code_phase, "FATAL ERROR:  Number of 2D rays exceeds max allowed."
                                                            "   [Exception thrown in -setup_2d_ray_intsections-]");
                return;
            }
            table.ray_2d_intsect_ray_index(z, a) = k;
            trace_ray(fill, k, a, z, half_length, crossing);
            if (failed()) return;
        }
    }
    // Set only after a complete pass, and before count_own_segments, whose loop is bounded by it.
    rays.num_rays_2d = k;
    if (!fill) return;
    count_own_segments();
    check_own_segment_counts();
}

// The intersection takes a line without start zone as unbounded, so the
// two points only fix its direction. They still lie beyond the body, so
// that the ray stays whole should the line ever be cut to the segment
// between them, or to a segment as long centred on its point nearest the
// origin: the half-length covers the body's diagonal (from any zone
// centre) and the distance of its farthest corner from the origin.
double ray_2d_half_length()
{
    const module_hydro_grid& g = hydro_grid_module();
    if (!g.node_position.allocated() || g.node_position.extent(2) < 2) return min_half_length;
    double r_max = 0.0;
    // Starting from the opposite extremes leaves z_min above z_max when there are no nodes, which
    // the test after the loop turns into the minimum length.
    double z_min = std::numeric_limits<double>::max();
    double z_max = std::numeric_limits<double>::lowest();
    for (std::int32_t n = 1; n <= g.node_position.extent(1); ++n) {
        r_max = std::max(r_max, std::abs(static_cast<double>(g.node_position(n, 1))));
        z_min = std::min(z_min, static_cast<double>(g.node_position(n, 2)));
        z_max = std::max(z_max, static_cast<double>(g.node_position(n, 2)));
    }
    if (z_min > z_max) return min_half_length;
    // For r_max = 3 and z from 0 to 8 the diagonal is hypot(6, 8) = 10 and the farthest corner is
    // at about 8.5, so 10 is returned. With z from 100 to 108 the corner, at about 108, decides
    // instead.
    const double diagonal = std::hypot(2.0 * r_max, z_max - z_min);
    const double farthest_corner = std::hypot(r_max, std::max(std::abs(z_min), std::abs(z_max)));
    return std::max({min_half_length, diagonal, farthest_corner});
}

void get_2d_ray_end_points(std::int32_t angle, std::int32_t zone, double half_length, los_point& start,
                           los_point& end)
{
    std::array<double, 3> centre{};
    get_volume_element_center(zone, centre);
    if (failed()) return;
    const angle_set_2d_state& set = angle_set_2d();
    for (std::size_t i = 0; i < 3; ++i) {
        // With centre (5, 0, 2), direction (0.6, 0, 0.8) and half-length 10 the line runs from
        // (-1, 0, -6) to (11, 0, 10).
        const double step = half_length * set.ray_2d_cos_angle(static_cast<std::int32_t>(i) + 1, angle);
        start[i] = centre[i] - step;
        end[i] = centre[i] + step;
    }
}

void sort_zones_by_distance(std::vector<std::int32_t>& order)
{
    const std::int32_t num_zones = plasma_module().num_zones;
    // A negative zone count is taken as zero; converted directly to an unsigned size it would
    // become huge.
    std::vector<double> distance(static_cast<std::size_t>(std::max(num_zones, 0)));
    for (std::int32_t z = 1; z <= num_zones; ++z) {
        std::array<double, 3> centre{};
        get_volume_element_center(z, centre);
        if (failed()) return;
        distance[static_cast<std::size_t>(z - 1)] = std::hypot(centre[0], centre[1], centre[2]);
    }
    order.resize(distance.size());
    std::iota(order.begin(), order.end(), 1);
    // Stability keeps ties in zone order: distances 2, 5, 5 give the order 2, 3, 1. Both passes
    // sort anew, so this order also fixes the ray numbers they must agree on.
    std::stable_sort(order.begin(), order.end(), [&distance](std::int32_t a, std::int32_t b) {
        return distance[static_cast<std::size_t>(a - 1)] > distance[static_cast<std::size_t>(b - 1)];
    });
}

void store_2d_ray_intsections(bool fill, std::int32_t ray, std::int32_t count, const std::int32_t* cells,
                              const double* points)
{
    module_rays_2d& rays = rays_2d_module();
    // Comes first because the count bounds the reads from cells and points below.
    if (count > max_crossings_per_los) {
        raise_consistency_error(__func__, "point count out of range");
        return;
    }
    // A line with no point or a single one has no segment; taking count - 1 directly would give -1
    // for an empty line.
    const std::int32_t segments = std::max(count - 1, 0);
    const std::int32_t num_zones = plasma_module().num_zones;
    // Only the upper bound is tested, since indices of zero or less are valid and mark stretches
    // outside all cells.
    if (std::any_of(cells, cells + segments, [num_zones](std::int32_t c) { return c > num_zones; })) {
        raise_consistency_error(__func__, "cell index out of range");
        return;
    }
    if (fill && segments > rays.ray_2d_intsected_cell_index.extent(1)) {
        raise_consistency_error(__func__, "number of segments exceeds the counted maximum");
        return;
    }
    rays.max_cells_per_ray_2d = std::max(rays.max_cells_per_ray_2d, segments);
    if (!fill) return;
    rays.ray_2d_num_cells_intsected(ray) = segments;
    for (std::int32_t j = 1; j <= segments; ++j) {
        // Points are packed as x, y, z, so segment 2 runs from the point at element 3 to the one
        // at element 6.
        const double* from = points + 3 * static_cast<std::ptrdiff_t>(j - 1);
        const double* to = from + 3;
        rays.ray_2d_intsected_cell_index(j, ray) = cells[j - 1];
        rays.ray_2d_intsected_cell_dl(j, ray) =
            static_cast<float>(std::hypot(to[0] - from[0], to[1] - from[1], to[2] - from[2]));
    }
}
