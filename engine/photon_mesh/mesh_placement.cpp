// Points around the line and edge mergers, and the points that come from
// no merger.

#include "engine/photon_mesh/mesh_phases.h"
#include "engine/photon_mesh/mesh_point_kinds.h"
#include "engine/photon_mesh/mesh_storage.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"

#include <cmath>

namespace {

constexpr double core_fraction_of_width = 0.1;     // a merger's lines closer than 0.2 W_min share a point
constexpr double edge_ladder_ratio = 1.1;         // successive rungs of an edge ladder
constexpr double edge_ladder_spacing = 0.05;      // (ratio - 1) / 2

using add_point_routine = void (*)(const std::int32_t&, const std::int32_t&, const double&, const double&);

// Places one merger point; false when the placement must stop (capacity
// reached: mesh_grid_too_large, or an engine error).
class point_placer {
public:
    explicit point_placer(module_meshhv_lm& m) : m_(m) {}
    // The capacity is tested before the routine stores anything. Running out of room sets only
    // mesh_grid_too_large and raises no error, so the caller of meshhv_lm_init_peg has to look at
    // that flag as well as at the error state.
    bool add(add_point_routine routine, std::int32_t type, double hv, double dhv)
    {
        if (iphot_ + 1 > max_photon_energies) {
            m_.mesh_grid_too_large = true;
            return false;
        }
        ++iphot_;
        routine(type, iphot_, hv, dhv);
        return !engine_error_state.error_flag;
    }
    std::int32_t count() const { return iphot_; }

private:
    module_meshhv_lm& m_;
    // Counted independently of the totals in the module, so that the two can be compared at the
    // end.
    std::int32_t iphot_ = 0;
};

// The trans members are transition numbers, while the pos members are positions in the species'
// sorted line list. hwhm_min is the smallest half width of the group.
struct line_merger {
    std::int32_t type;
    std::int32_t first_trans;
    std::int32_t last_trans;
    std::int32_t first_pos;
    std::int32_t last_pos;
    std::int32_t iatom;
    double hwhm_min;
};

// Spacing a profile point at offset position j needs.
double profile_spacing(const module_meshhv_lm& m, std::int32_t j, double width)
{
    const auto x = [&](std::int32_t k) { return m.mesh_xfreq(k); };
    // Distance to the nearer neighbour in units of the width; the outermost point has only an
    // inner neighbour. Halved below, it becomes an energy: offsets 1, 1.5 and 2.5 with width 2
    // give the middle point 0.5 x 2 x 0.5 = 0.5. j must be at least 2.
    const double step = j == m.mesh_nfline ? x(j) - x(j - 1) : std::min(x(j + 1) - x(j), x(j) - x(j - 1));
    double dhv = 0.5 * width * step;
    // The point where core and wing meet gets a smaller needed spacing, so it is less easily
    // deleted than its neighbours.
    if (j == m.mesh_nfcore) dhv = std::min(dhv, core_fraction_of_width * width);
    return dhv;
}

// The lower side follows the profile of the first line and the upper side that of the last, each
// with its own half width. Offset position 1 is left out here, since the points at the lines
// themselves are placed after the wings. Points outside the mesh range are skipped and take no
// capacity.
bool place_wings(const module_meshhv_lm& m, point_placer& placer, const line_merger& lm)
{
    const double e_first = m.mesh_etrans(lm.first_trans);
    const double e_last = m.mesh_etrans(lm.last_trans);
    const double w_first = m.mesh_hwhm(lm.first_trans);
    const double w_last = m.mesh_hwhm(lm.last_trans);
    for (std::int32_t j = 2; j <= m.mesh_nfline; ++j) {
        const double hv = e_first - w_first * m.mesh_xfreq(j);
        if (hv < m.mesh_hvmin) continue;
        const add_point_routine kind = j <= m.mesh_nfcore ? meshhv_lm_add_lm_core_point : meshhv_lm_add_lm_wing_point;
        if (!placer.add(kind, lm.type, hv, profile_spacing(m, j, w_first))) return false;
    }
    for (std::int32_t j = 2; j <= m.mesh_nfline; ++j) {
        const double hv = e_last + w_last * m.mesh_xfreq(j);
        if (hv > m.mesh_hvmax) continue;
        const add_point_routine kind = j <= m.mesh_nfcore ? meshhv_lm_add_lm_core_point : meshhv_lm_add_lm_wing_point;
        if (!placer.add(kind, lm.type, hv, profile_spacing(m, j, w_last))) return false;
    }
    return true;
}

// Position of the first line after position a whose energy lies more than
// 0.2 W_min above line a's, or 0.
std::int32_t next_resolved_line(const module_meshhv_lm& m, const line_merger& lm, std::int32_t a)
{
    // The distance is measured from line a and not from the line before, so closely packed lines
    // cannot chain into a gap without points. With a smallest half width of 1 and lines at 0, 0.15
    // and 0.3, the search from the first skips 0.15 and returns the third. Positions start at 1,
    // so 0 can mean none.
    const double e_a = m.mesh_etrans(m.itrans_line_list_atom(lm.iatom, a));
    for (std::int32_t b = a + 1; b <= lm.last_pos; ++b)
        if (m.mesh_etrans(m.itrans_line_list_atom(lm.iatom, b)) - e_a > 2.0 * core_fraction_of_width * lm.hwhm_min)
            return b;
    return 0;
}

// Each resolved line gets a centre point, and each gap between two of them is cut into ncore - 1
// equal steps. ncore must be odd and at least 3, so that the middle point falls halfway. With
// ncore = 5 and lines at 100 and 104, the points 101, 102 and 103 need spacings of 0.5, 0.1 and
// 0.5.
bool place_line_sequence(const module_meshhv_lm& m, point_placer& placer, const line_merger& lm, std::int32_t ncore)
{
    const std::int32_t mid = ncore / 2 + 1;
    for (std::int32_t a = lm.first_pos; a != 0;) {
        const double e_a = m.mesh_etrans(m.itrans_line_list_atom(lm.iatom, a));
        // Zero needed spacing keeps the line centre out of the deletion.
        if (!placer.add(meshhv_lm_add_lm_center_point, lm.type, e_a, 0.0)) return false;
        const std::int32_t b = next_resolved_line(m, lm, a);
        if (b == 0) break;
        const double step = (m.mesh_etrans(m.itrans_line_list_atom(lm.iatom, b)) - e_a) / (ncore - 1);
        for (std::int32_t p = 2; p <= ncore - 1; ++p) {
            const double dhv = p == mid ? core_fraction_of_width * step : 0.5 * step;
            if (!placer.add(meshhv_lm_add_lm_core_point, lm.type, e_a + (p - 1) * step, dhv)) return false;
        }
        a = b;
    }
    return true;
}

// Coarser than a line sequence: one point at each resolved line and one halfway to the next. Lines
// at 100 and 104 give 100, 102 with a needed spacing of 0.4, and 104.
bool place_uta(const module_meshhv_lm& m, point_placer& placer, const line_merger& lm)
{
    for (std::int32_t a = lm.first_pos; a != 0;) {
        const double e_a = m.mesh_etrans(m.itrans_line_list_atom(lm.iatom, a));
        if (!placer.add(meshhv_lm_add_lm_core_point, lm.type, e_a, 0.0)) return false;
        const std::int32_t b = next_resolved_line(m, lm, a);
        if (b == 0) break;
        const double e_b = m.mesh_etrans(m.itrans_line_list_atom(lm.iatom, b));
        if (!placer.add(meshhv_lm_add_lm_core_point, lm.type, 0.5 * (e_a + e_b), core_fraction_of_width * (e_b - e_a)))
            return false;
        a = b;
    }
    return true;
}

bool place_line_merger(const module_meshhv_lm& m, point_placer& placer, const line_merger& lm, std::int32_t ncore)
{
    if (!place_wings(m, placer, lm)) return false;
    switch (lm.type) {
    case merger_type::isolated_line:
    case merger_type::merged_line:
        // One centre point serves the whole group, halfway between its outer lines. For an
        // isolated line both ends are the same transition and the point is the line energy.
        return placer.add(meshhv_lm_add_lm_center_point, lm.type,
                          0.5 * (m.mesh_etrans(lm.first_trans) + m.mesh_etrans(lm.last_trans)), 0.0);
    case merger_type::line_sequence:
        return place_line_sequence(m, placer, lm, ncore);
    case merger_type::uta:
        return place_uta(m, placer, lm);
    default:
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -meshhv_lm_init_peg -:  case default reached without default in line merging");
        return false;
    }
}

// Only the highest edge of the group gets a boundary point with zero needed spacing; lower edges
// are covered by the downward ladder. Rungs outside the mesh range are left out, but the ladder
// runs on to its end.
bool place_edge_merger(const module_meshhv_lm& m, point_placer& placer, std::int32_t type, double e_lo, double e_hi)
{
    if (!placer.add(meshhv_lm_add_em_boundary_point, type, e_hi, 0.0)) return false;
    if (2.0 * e_hi > e_hi) {
        double hv = e_hi;
        do {
            // Taken before hv is raised, so it is half the distance back to the previous rung. The
            // ladder needs eight rungs, as 1.1^7 is about 1.95 and 1.1^8 about 2.14, and the last
            // one lies beyond twice the edge energy.
            const double dhv = edge_ladder_spacing * hv;
            hv *= edge_ladder_ratio;
            if (hv <= m.mesh_hvmax && !placer.add(meshhv_lm_add_em_above_point, type, hv, dhv)) return false;
        } while (hv < 2.0 * e_hi);
    }
    // An isolated edge has equal limits and gets no rungs below. Otherwise the ladder ends with
    // the first rung at or below e_lo: from 150 down to 120 it places about 136.4, 124.0 and
    // 112.7.
    if (e_lo < e_hi) {
        double hv = e_hi;
        do {
            hv /= edge_ladder_ratio;
            // Half the distance to the next lower rung, since hv - hv / 1.1 equals 0.1 hv / 1.1.
            const double dhv = edge_ladder_spacing * hv / edge_ladder_ratio;
            if (hv >= m.mesh_hvmin && !placer.add(meshhv_lm_add_em_below_point, type, hv, dhv)) return false;
        } while (hv > e_lo);
    }
    return true;
}

// Placement can be repeated within a build, so energies, tags, spacings, totals and the overflow
// flag of the previous attempt have to go first.
void reset_points(module_meshhv_lm& m)
{
    m.mesh_photen.target()->fill(0.0);
    m.itag_points.fill(0);
    m.dhv_needed.fill(0.0);
    m.total_merger_grid_points = 0;
    m.total_em_grid_points = 0;
    m.total_lm_grid_points = 0;
    m.mesh_grid_too_large = false;
}

}  // namespace

void meshhv_lm_init_peg()
{
    module_meshhv_lm& m = meshhv_lm_module();
    reset_points(m);
    point_placer placer(m);
    // Raised to an odd number of at least 3, so that a gap between lines has a middle point: 1 and
    // 2 become 3, and 4 becomes 5.
    const std::int32_t ncore = std::max(3, m.mesh_nfcore % 2 == 1 ? m.mesh_nfcore : m.mesh_nfcore + 1);
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom) {
        for (std::int32_t im = 1; im <= m.num_lmergers_atom(iatom); ++im) {
            const std::int32_t first = m.iline_merger_first(iatom, im);
            const std::int32_t last = m.iline_merger_last(iatom, im);
            const line_merger lm{m.line_merger_type(iatom, im), m.itrans_line_list_atom(iatom, first),
                                 m.itrans_line_list_atom(iatom, last), first, last, iatom, m.hwhm_lmerger_min(iatom, im)};
            // Stopping here leaves the mesh partly filled and skips the checks of the totals at
            // the end.
            if (!place_line_merger(m, placer, lm, ncore)) return;
        }
    }
    for (std::int32_t iatom = 1; iatom <= m.natoms; ++iatom) {
        for (std::int32_t im = 1; im <= m.num_emergers_atom(iatom); ++im) {
            const double e_lo = m.mesh_etrans(m.itrans_edge_list_atom(iatom, m.iedge_merger_first(iatom, im)));
            const double e_hi = m.mesh_etrans(m.itrans_edge_list_atom(iatom, m.iedge_merger_last(iatom, im)));
            if (!place_edge_merger(m, placer, m.edge_merger_type(iatom, im), e_lo, e_hi)) return;
        }
    }
    // The placer's own count must agree with the module's total, and that total with the sum of
    // line and edge points. The next phase appends its points directly after this total.
    if (placer.count() != m.total_merger_grid_points)
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -meshhv_lm_init_peg-:  iphot <> total_merger_grid_points");
    else if (m.total_merger_grid_points != m.total_lm_grid_points + m.total_em_grid_points)
        raise_engine_error(engine_error_code_exception, "Exception thrown in -meshhv_lm_init_peg-:  "
                                                        "total_lm_grid_points + total_em_grid_points <> total_merger_grid_points");
}

// Needs a completed meshhv_lm_init_peg, and total_peg_grid_points set beforehand to the full
// number of points. The appended points carry zero needed spacing, so deletion never removes them,
// though they can displace merger points close by.
void meshhv_lm_add_pretrans()
{
    module_meshhv_lm& m = meshhv_lm_module();
    std::int32_t iphot = m.total_merger_grid_points;
    const auto append = [&](double hv, std::int32_t tag) {
        ++iphot;
        m.mesh_photen(iphot) = hv;
        m.dhv_needed(iphot) = 0.0;
        m.itag_points(iphot) = tag;
    };
    append(m.mesh_hvmin, mesh_tag::continuum);
    // Equal steps in the logarithm, with mesh_nfrqff counting both ends, so it must be at least 2
    // and mesh_hvmin positive. From 1 to 1000 with 4 points the loop adds 10 and 100. The two
    // limits are appended as they are, free of rounding from the exponential.
    const double log_step = std::log(m.mesh_hvmax / m.mesh_hvmin) / (m.mesh_nfrqff - 1);
    for (std::int32_t k = 1; k <= m.mesh_nfrqff - 2; ++k)
        append(std::exp(std::log(m.mesh_hvmin) + k * log_step), mesh_tag::continuum);
    append(m.mesh_hvmax, mesh_tag::continuum);
    // A rate grid takes only the continuum points.
    if (m.spectral) {
        for (std::int32_t k = 1; k <= m.num_mesh_backlighter_photen; ++k)
            append(m.mesh_backlighter_photen(k), mesh_tag::backlighter);
        for (std::int32_t k = 1; k <= m.num_mesh_response_fn_photen; ++k)
            append(m.mesh_response_fn_photen(k), mesh_tag::response_fn);
        const spectral_settings_type& s = spectral_settings();
        for (std::int32_t k = 0; k < s.num_extra_photon_energies; ++k)
            append(s.extra_photon_energy[static_cast<std::size_t>(k)], mesh_tag::extra_energy);
    }
    if (iphot != m.total_peg_grid_points)
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -meshhv_lm_add_pretrans-:  mesh_max_num_phot < iphot <> total_peg_grid_points");
}
