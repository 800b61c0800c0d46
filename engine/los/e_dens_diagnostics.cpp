/*
 * Computes, for one ray segment at a time, how strongly the refractive-index gradients around its
 * zone deflect a probe laser as seen in the image plane. The work is split in two: gradients
 * between zone centroids are computed per zone and held in a static cache, while the turn to the
 * segment's azimuth and the projection are redone for each segment. Failures travel through the
 * shared engine error flag, which is tested after the calls that can set it. The cache must be
 * dropped with forget_e_dens_zones() when the mesh, the probe wavelength or the neighbours' plasma
 * state changes, because its entries are checked against the zone's own density at most.
 */
#include "engine/los/e_dens_diagnostics.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/los/grid_intersection.h"
#include "engine/los/image_frames.h"
#include "engine/opacity/volume_element_dimensions.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_plasma.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace fortran = didevod::fortran;

namespace {

constexpr std::string_view routine = "calc_e_dens_diag_integrands";
constexpr std::int32_t geometry_rz = 221;
// Critical density of a 1 micrometre probe (cm^-3), in single precision.
constexpr double critical_density_1um = static_cast<double>(1.11e21f);
// ln of the refractive index of a plasma the probe cannot enter, and the
// integrands such a zone or neighbour gets (1e20 in single precision).
constexpr double opaque_ln_index = -1.0e10;
// Separates the opaque marker from real values: in double precision 1 - ne / n_c is at least about
// 1.1e-16 below the critical density, so a genuine ln index stays above about -19.
constexpr double opaque_ln_index_limit = -1000.0;
constexpr double opaque_integrand = static_cast<double>(1.0e20f);
// Room of the neighbour list: one neighbour per wall of a hexahedron.
constexpr std::int32_t max_neighbours = 6;

// One neighbour's gradient of ln n along the line between the centroids:
// the distance and the radial and axial components.
struct neighbour_gradient {
    // Kept beside the components because the shadowgraphy sum divides by it once more.
    double distance = 0.0;
    double radial = 0.0;
    double axial = 0.0;
};

// An entry that is not opaque and has no neighbours stands for a zone without a usable gradient.
struct zone_refraction {
    double ne = 0.0;  // the electron density the entry was computed for
    bool opaque = false;
    std::vector<neighbour_gradient> neighbours;
};

// The two lists are separate because a zone's own index comes from the caller's density, while the
// same zone seen as a neighbour uses the installed source.
struct e_dens_zones {
    std::vector<std::optional<zone_refraction>> zones;   // by zone
    std::vector<std::optional<double>> neighbour_ln_index;  // by zone, from the LTE density
};

e_dens_zones& held_zones()
{
    static e_dens_zones held;
    return held;
}

neighbour_density_source installed_source = &lte_neighbour_density;

// Grows the list on demand: zone 7 in a list of 3 resizes it to 8. Growth moves the elements, so a
// returned reference holds only until the same list grows again.
template <typename T>
std::optional<T>& slot_of(std::vector<std::optional<T>>& slots, std::int32_t zone)
{
    if (static_cast<std::size_t>(zone) >= slots.size())
        slots.resize(static_cast<std::size_t>(zone) + 1);
    return slots[static_cast<std::size_t>(zone)];
}

// ln n of a neighbour from its LTE electron density, once per zone.
std::optional<double> neighbour_ln_index(std::int32_t zone)
{
    std::optional<double>& held = slot_of(held_zones().neighbour_ln_index, zone);
    if (held)
        return held;
    double ne = 0.0;
    // The slot reference stays in use across this call, so an installed source must not clear the
    // cache or add neighbour entries itself.
    installed_source(zone, ne);
    if (engine_error_state.error_flag)
        return std::nullopt;
    const double eta = get_ln_refr_index(ne);
    if (engine_error_state.error_flag)
        return std::nullopt;
    // Stored only on success; after an error the slot stays empty and the next request tries
    // again.
    held = eta;
    return held;
}

// The 1-based zones attached to the zone's element; false after an error.
bool attached_zones(std::int32_t zone, std::vector<std::int32_t>& zones)
{
    std::int32_t count = 0;
    std::int32_t list[max_neighbours] = {};
    GetAttachedVolElems(zone, count, list);
    if (engine_error_state.error_flag)
        return false;
    if (count < 0 || count > max_neighbours) {
        raise_bad_value(routine, "neighbour index");
        return false;
    }
    zones.clear();
    for (std::int32_t k = 0; k < count; ++k) {
        // The query returns 0-based indices, while zones here are numbered from 1.
        const std::int32_t z = list[k] + 1;
        if (z < 1 || z > plasma_module().num_zones) {
            raise_bad_value(routine, "neighbour index");
            return false;
        }
        zones.push_back(z);
    }
    return true;
}

// The zone's refraction: opaque, or its neighbours' gradients. False after
// an error.
bool compute_zone_refraction(std::int32_t zone, double ne, zone_refraction& r)
{
    r = zone_refraction{ne, false, {}};
    const double eta0 = get_ln_refr_index(ne);
    if (engine_error_state.error_flag)
        return false;
    // Testing the zone itself first spares an opaque zone the neighbour query and the density
    // solutions.
    if (eta0 < opaque_ln_index_limit) {
        r.opaque = true;
        return true;
    }
    std::vector<std::int32_t> zones;
    if (!attached_zones(zone, zones))
        return false;
    std::vector<double> etas;
    for (const std::int32_t z : zones) {
        const std::optional<double> eta = neighbour_ln_index(z);
        if (!eta)
            return false;
        // One opaque neighbour settles the result for the whole zone, so the remaining neighbours
        // and the centroids are not evaluated.
        if (*eta < opaque_ln_index_limit) {
            r.opaque = true;
            return true;
        }
        etas.push_back(*eta);
    }
    std::array<double, 3> c0{};
    calc_volume_element_centroid(zone, c0);
    if (engine_error_state.error_flag)
        return false;
    for (std::size_t k = 0; k < zones.size(); ++k) {
        std::array<double, 3> ck{};
        calc_volume_element_centroid(zones[k], ck);
        if (engine_error_state.error_flag)
            return false;
        const double dr = ck[0] - c0[0];
        const double dz = ck[1] - c0[1];
        const double d = std::sqrt(dr * dr + dz * dz + (ck[2] - c0[2]) * (ck[2] - c0[2]));
        // A neighbour at the zone's own centroid (a degenerate mesh) gives
        // no gradient.
        if (d == 0.0)
            continue;
        // The slope along the centroid line is split by direction. For dr = 3, dz = 4, d = 5 and
        // an index difference of 0.1, g is 0.02, the radial part 0.012 and the axial part 0.016.
        const double g = (etas[k] - eta0) / d;
        r.neighbours.push_back({d, dr / d * g, dz / d * g});
    }
    return true;
}

// Reuses the held entry only when the density matches exactly. The returned pointer leads into the
// cache, so it must be used before another zone is requested or the cache is dropped; null means
// an error was raised.
const zone_refraction* zone_refraction_of(std::int32_t zone, double ne)
{
    std::optional<zone_refraction>& held = slot_of(held_zones().zones, zone);
    if (held && held->ne == ne)
        return &*held;
    zone_refraction r;
    if (!compute_zone_refraction(zone, ne, r)) {
        // Removes an entry computed for another density, so that a failure leaves no outdated
        // result behind.
        held.reset();
        return nullptr;
    }
    held = std::move(r);
    return &*held;
}

// Only writes a message; no engine error is raised, so the run goes on.
void report_unsupported_geometry()
{
    fortran::write_line(main_output_unit, "Exception reported in -calc_e_dens_diag_integrands-:   "
                                          "Schlieren/shadowgraphy imaging not supported for this geometry");
}

// The integrands of a segment from its zone's gradients.
void project_gradients(const zone_refraction& r, const double* a, const double* b, double& schlieren,
                       double& shadowgraphy)
{
    const double xm = (a[0] + b[0]) / 2.0;
    const double ym = (a[1] + b[1]) / 2.0;
    const double rm = std::sqrt(xm * xm + ym * ym);
    // An RZ gradient has no azimuth of its own and takes that of the segment midpoint. On the axis
    // both factors are 0, which drops the radial part and avoids dividing by zero.
    const double cos_phi = rm > 0.0 ? xm / rm : 0.0;
    const double sin_phi = rm > 0.0 ? ym / rm : 0.0;
    const los_point origin = transform_to_image_frame({0.0, 0.0, 0.0});
    std::vector<std::array<double, 2>> projected;
    double gx = 0.0;
    double gy = 0.0;
    for (const neighbour_gradient& k : r.neighbours) {
        const los_point p = transform_to_image_frame({cos_phi * k.radial, sin_phi * k.radial, k.axial});
        // Subtracting the transformed origin removes the frame's offset, so the gradient is
        // treated as a direction and not as a position.
        projected.push_back({p[0] - origin[0], p[1] - origin[1]});
        gx += projected.back()[0];
        gy += projected.back()[1];
    }
    // The caller has already handled an empty neighbour list, so n is at least 1.
    const double n = static_cast<double>(r.neighbours.size());
    gx /= n;
    gy /= n;
    schlieren = detector_settings().schlieren_direction == 0 ? gx : gy;
    // Sums each neighbour's departure from the mean, weighted by inverse distance. Projected
    // gradients (0.3, 0) and (0.1, 0) at distances 1 and 2 have mean 0.2 and give 0.1 / 1 - 0.1 /
    // 2 = 0.05.
    double sum = 0.0;
    for (std::size_t k = 0; k < projected.size(); ++k)
        sum += ((projected[k][0] - gx) + (projected[k][1] - gy)) / r.neighbours[k].distance;
    shadowgraphy = run_state().distance_to_detector / n * sum;
}

}  // namespace

// The populations are scratch space for the solver; only the electron density goes back to the
// caller.
void lte_neighbour_density(std::int32_t zone, double& ne)
{
    engine_array<double, 1> popul{"popul"};
    allocate_r8_1d(popul, "popul", routine, active_num_levels(), 0.0);
    if (engine_error_state.error_flag)
        return;
    calc_lte_pops_n_elec_dens(zone, ne, popul.data());
}

double get_ln_refr_index(double ne)
{
    const double wavelength = detector_settings().probe_laser_wavelength;
    if (wavelength <= 0.0) {
        raise_engine_error(engine_error_code_phase, "Exception reported in -get_ln_refr_index-:   Laser wavelength "
                                                    "for electron density diagnostic <= zero.");
        return 0.0;
    }
    const double critical = critical_density_1um / (wavelength * wavelength);
    // Written as a negated comparison so that a NaN, which passes the wavelength test above, is
    // rejected too.
    if (!(critical > 0.0)) {
        raise_engine_error(engine_error_code_phase,
                           "Exception reported in -get_ln_refr_index-:   Critical electron density <= zero.");
        return 0.0;
    }
    // Keeps the logarithm's argument positive. At 0.5 micrometres n_c is 4.44e21, so ne = 1.11e21
    // gives ln sqrt(0.75), about -0.144.
    if (ne >= critical)
        return opaque_ln_index;
    return std::log(std::sqrt(1.0 - ne / critical));
}

los_point transform_to_image_frame(const los_point& point)
{
    const detector_values_type& det = detector_values();
    double u = 0.0;
    double v = 0.0;
    double w = 0.0;
    global_to_image_coords(point, det.detector_position, det.center_of_projection, u, v, w);
    const double alpha = det.image_rotation_angle;
    return {u * std::cos(alpha) - v * std::sin(alpha), u * std::sin(alpha) + v * std::cos(alpha), w};
}

void calc_e_dens_diag_integrands(std::int32_t zone, std::int32_t segment, double ne,
                                 const std::vector<double>& positions, ray_diagnostic_integrands& integrands)
{
    const detector_settings_type& d = detector_settings();
    if (!d.schlieren_on && !d.shadowgraphy_on)
        return;
    const std::size_t s = static_cast<std::size_t>(segment);
    // Segments count from 1 and segment s joins points s - 1 and s, so segment 2 needs 9
    // coordinates and reads 3 to 8. Testing segment < 1 first keeps a negative number, converted
    // to a huge unsigned one, out of the size checks.
    if (segment < 1 || positions.size() < 3 * (s + 1) || integrands.schlieren.size() < s ||
        integrands.shadowgraphy.size() < s) {
        raise_bad_value(routine, "i_seg");
        return;
    }
    if (hydro_input_settings().grid.geometry_type != geometry_rz) {
        report_unsupported_geometry();
        return;
    }
    const zone_refraction* r = zone_refraction_of(zone, ne);
    if (r == nullptr)
        return;
    double& schlieren = integrands.schlieren[s - 1];
    double& shadowgraphy = integrands.shadowgraphy[s - 1];
    if (r->opaque) {
        // Sets both integrands whichever diagnostic is on, unlike the projected case below, which
        // writes only those switched on.
        schlieren = shadowgraphy = opaque_integrand;
        return;
    }
    if (r->neighbours.empty()) {
        schlieren = shadowgraphy = 0.0;
        return;
    }
    double gradient = 0.0;
    double curvature = 0.0;
    project_gradients(*r, &positions[3 * (s - 1)], &positions[3 * s], gradient, curvature);
    if (d.schlieren_on)
        schlieren = gradient;
    if (d.shadowgraphy_on)
        shadowgraphy = curvature;
}

// Needed because neighbour indices carry no density to compare with and would otherwise be reused
// indefinitely.
void forget_e_dens_zones()
{
    held_zones() = e_dens_zones{};
}

// Indices already held from the previous source remain in use until forget_e_dens_zones() is
// called.
void set_neighbour_density_source(neighbour_density_source source)
{
    installed_source = source != nullptr ? source : &lte_neighbour_density;
}
