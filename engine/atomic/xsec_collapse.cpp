/*
 * Fills the photoionisation and collision columns of group transition t from the columns of its
 * member level transitions. A pair of one-level groups is copied directly; a larger group goes
 * through a search for the smallest edge, a mean edge weighted by cross section, and a weighted
 * sum of member tables on logarithmic axes. Photoionisation runs first, then collisions when they
 * are modelled, and an unsupported format in the first does not skip the second. The level arrays
 * of the shared modules are read and the group arrays written.
 */
#include "engine/atomic/xsec_collapse.h"

#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/collision_xsec_reader.h"
#include "engine/state/engine_error.h"
#include "engine/state/interpolation.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_rate_coefs.h"

#include <cmath>

namespace {

constexpr double relativistic_grid_end = 1.0e7;  // eV, last point of a relativistic table

enum class pix_format { power_law, table, unsupported };

pix_format photoionisation_format(std::int32_t gas)
{
    const std::int32_t format = atomic_module().atomic_table_format_type(gas);
    if (format >= 1 && format <= 3) return pix_format::power_law;
    if (format >= 4 && format <= 14) return pix_format::table;
    return pix_format::unsupported;
}

// Narrower than the photoionisation range: a gas of format 4 gets its photoionisation table built,
// yet its collision collapse raises the format error.
bool collision_format_supported(std::int32_t gas)
{
    const std::int32_t format = atomic_module().atomic_table_format_type(gas);
    return format >= 5 && format <= 14;
}

void raise_format_error() { raise_engine_error(engine_error_code_phase, "unsupported atomic file format"); }

// Collision tables exist only with hot electrons and collisional data.
bool collisions_modelled()
{
    const module_atdata& d = atdata_module();
    return rate_coefs_module().hot_elec_model != 0 && !use_rad_trans_only && d.col_xsec_thresh_level.allocated() &&
           d.col_xsec_thresh.allocated();
}

// The parameters belong together, so they are taken from one member and not averaged;
// one_minus_pibeta is copied along with pibeta to keep the pair consistent.
void copy_power_law(std::int32_t t, std::int32_t s)
{
    module_photoiz_xsec& p = photoiz_xsec_module();
    p.hvedge(t) = p.hvedge_level(s);
    p.pixs0(t) = p.pixs0_level(s);
    p.pibeta(t) = p.pibeta_level(s);
    p.pisexp(t) = p.pisexp_level(s);
    p.one_minus_pibeta(t) = p.one_minus_pibeta_level(s);
}

// The pointer is the first element of a 1-based column, read here from index 0, so the column must
// be contiguous and its n values positive. The float overload widens before taking the logarithm.
std::vector<double> log_grid(const float* grid, std::int32_t n)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = std::log(static_cast<double>(grid[i]));
    return x;
}

std::vector<double> log_grid(const double* grid, std::int32_t n)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = std::log(grid[i]);
    return x;
}

// Clears the full extent and not just the gas's own grid points, so that nothing from an earlier
// use remains beyond them.
void zero_pix_column(std::int32_t t)
{
    module_photoiz_xsec& p = photoiz_xsec_module();
    if (!p.pix_value.allocated()) return;
    for (std::int32_t i = 1; i <= p.pix_value.extent(1); ++i) p.pix_value(i, t) = 0.0F;
}

// Tabulated photoionisation of t at edge `edge`; the weight of a member is
// that of its lower level, the table is normalised with g_lower.
void build_pix_table(std::int32_t t, std::int32_t gas, const std::vector<xsec_member>& members, float edge,
                     double g_lower)
{
    // Edge, zero table and zero pixs0 are stored before the size checks, so an early return still
    // leaves a consistent empty entry.
    module_photoiz_xsec& p = photoiz_xsec_module();
    p.hvedge(t) = edge;
    zero_pix_column(t);
    p.pixs0(t) = 0.0F;
    if (!p.pix_value.allocated()) return;
    const std::int32_t n = std::min(atomic_module().num_points_for_pix_grid(gas), p.pix_value.extent(1));
    if (n <= 0) return;
    const std::vector<double> x = log_grid(&p.pix_normalized_grid(1, gas), n);
    std::vector<double> y(static_cast<std::size_t>(n)), z(y.size());
    for (const xsec_member& m : members) {
        const float e = p.hvedge_level(m.s);
        // A member without an edge adds nothing, and its logarithm would not exist for the
        // regridding.
        if (e <= 0.0F) continue;
        const float w = static_cast<float>(m.lower_weight);
        // At the same edge both axes coincide, so the table is added point by point without
        // interpolation.
        if (e == edge) {
            // The level table is relative to pixs0_level; the product restores the absolute cross
            // section, which is what can be summed over members.
            for (std::int32_t i = 1; i <= n; ++i) p.pix_value(i, t) += p.pix_value_level(i, m.s) * p.pixs0_level(m.s) * w;
            continue;
        }
        for (std::int32_t i = 1; i <= n; ++i)
            y[static_cast<std::size_t>(i - 1)] = static_cast<double>(p.pix_value_level(i, m.s)) * p.pixs0_level(m.s);
        const double group_edge = edge;
        const double member_edge = e;
        regrid_xsec_to_edge(n, x.data(), group_edge, member_edge, y.data(), z.data());
        for (std::int32_t i = 1; i <= n; ++i)
            p.pix_value(i, t) = static_cast<float>(p.pix_value(i, t) + z[static_cast<std::size_t>(i - 1)] * w);
    }
    // The first point of the sum becomes the group's edge value. With two members at the group
    // edge, tables starting at 1, pixs0_level 3 and 6, weights 2 and 4 and g_lower 6, the sum is 6
    // + 24 = 30, pixs0 is 5, and the first point ends as 30 / 5 / 6 = 1.
    p.pixs0(t) = static_cast<float>(p.pix_value(1, t) / g_lower);
    // Guards the division below; the column is cleared again because later points may hold
    // non-zero sums.
    if (p.pixs0(t) == 0.0F) {
        zero_pix_column(t);
        return;
    }
    for (std::int32_t i = 1; i <= n; ++i)
        p.pix_value(i, t) = static_cast<float>(p.pix_value(i, t) / p.pixs0(t) / g_lower);
}

// The edge selection and sums of the photoionisation members.
struct edge_choice {
    std::int32_t chosen = 0;  // member with the smallest edge, the last met
    float edge = 0.0F;
    double weighted_edges = 0.0;  // sum of edge x cross section at the edge
    double edge_weights = 0.0;    // sum of the cross sections at the edge
};

edge_choice choose_edge(const std::vector<xsec_member>& members)
{
    const module_photoiz_xsec& p = photoiz_xsec_module();
    edge_choice c;
    // Seeds the search with the first positive edge. Starting from 0, the test e <= c.edge further
    // down would reject every positive edge and chosen would stay 0, which the caller reads as "no
    // photoionisation".
    for (const xsec_member& m : members) {
        if (p.hvedge_level(m.s) > 0.0F) {
            c.edge = p.hvedge_level(m.s);
            c.chosen = m.s;
            break;
        }
    }
    for (const xsec_member& m : members) {
        const float e = p.hvedge_level(m.s);
        if (e <= 0.0F) continue;
        // The mean edge is weighted by the cross section at the edge, not by statistical weight:
        // edges 10 and 20 with pixs0_level 3 and 1 give 50 / 4 = 12.5.
        c.weighted_edges += static_cast<double>(e) * p.pixs0_level(m.s);
        c.edge_weights += p.pixs0_level(m.s);
        // Equality also replaces the choice, so for edges 13, 10, 10 the third member is taken.
        // The visiting order of the members therefore matters for a power law.
        if (e <= c.edge) {
            c.edge = e;
            c.chosen = m.s;
        }
    }
    return c;
}

void collapse_photoionisation(std::int32_t t, std::int32_t gas, const std::vector<xsec_member>& members,
                              double g_lower)
{
    module_photoiz_xsec& p = photoiz_xsec_module();
    // Cleared first, so that a group whose members have no edge, or whose format is unsupported,
    // ends with edge 0.
    p.hvedge(t) = 0.0F;
    const edge_choice c = choose_edge(members);
    if (c.chosen == 0) return;
    switch (photoionisation_format(gas)) {
    case pix_format::power_law:
        copy_power_law(t, c.chosen);
        return;
    case pix_format::table:
        // Must be tested before the mean is formed, as the division below would be 0 / 0.
        if (c.edge_weights == 0.0) {
            // No cross section at any member's edge: nothing to average.
            p.hvedge(t) = c.edge;
            zero_pix_column(t);
            p.pixs0(t) = 0.0F;
            return;
        }
        build_pix_table(t, gas, members, static_cast<float>(c.weighted_edges / c.edge_weights), g_lower);
        return;
    case pix_format::unsupported:
        raise_format_error();
        return;
    }
}

// Points per half of the gas's collision tables.
std::int32_t collision_points(std::int32_t gas)
{
    const module_atomic& a = atomic_module();
    std::int32_t n = a.num_points_for_col_xsec_grid(gas);
    // With a non-zero format id the grid count covers both halves: 40 points give n = 20, with the
    // relativistic values at 21 to 40.
    if (a.relativistic_ele_format_id(gas) != 0) n /= 2;
    return n;
}

void add_relativistic_half(std::int32_t t, std::int32_t s, std::int32_t n, double gn, double member_threshold,
                           double weight)
{
    // Reads the group's threshold and log step back from the module, so both must be stored before
    // the call. The member's table on its own axis a is read at the group's points b; point k lies
    // k log steps beyond threshold * gn.
    module_atdata& d = atdata_module();
    std::vector<double> y(static_cast<std::size_t>(n)), a(y.size()), b(y.size()), z(y.size());
    for (std::int32_t k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        y[i] = d.col_xsec_tab_value_level(n + k, s);
        a[i] = std::log(member_threshold * gn) + k * d.col_xsec_log_step_level(s);
        b[i] = std::log(d.col_xsec_thresh(t) * gn) + k * d.col_xsec_log_step(t);
    }
    regrid_xsec_log_steps(n, a.data(), b.data(), y.data(), z.data());
    for (std::int32_t k = 1; k <= n; ++k) d.col_xsec_tab_value(n + k, t) += z[static_cast<std::size_t>(k - 1)] * weight;
}

void build_collision_table(std::int32_t t, std::int32_t gas, const std::vector<xsec_member>& members, double threshold,
                           double g_upper)
{
    module_atdata& d = atdata_module();
    d.col_xsec_thresh(t) = threshold;
    const std::int32_t n = collision_points(gas);
    const bool relativistic = atomic_module().relativistic_ele_format_id(gas) > 0;
    const auto& grid = collision_grids().col_xsec_normalized_grid;
    const std::int32_t points = relativistic ? 2 * n : n;
    // Returning here leaves the new threshold in place and the table column untouched. The bound
    // on points protects the writes to both halves.
    if (n <= 0 || !grid.allocated() || points > d.col_xsec_tab_value.extent(1)) return;
    const std::vector<double> x = log_grid(&grid(1, gas), n);
    // The last normalised grid point: times the threshold, it is the energy where the ordinary
    // half ends and the relativistic half starts.
    const double gn = grid(n, gas);
    for (std::int32_t i = 1; i <= points; ++i) d.col_xsec_tab_value(i, t) = 0.0;
    // Chosen so that point n of the second half lands on relativistic_grid_end. For gn = 10,
    // threshold 100 and n = 4 the step is ln(1e4) / 4 = ln(10), which puts the points at 1e4, 1e5,
    // 1e6 and 1e7 eV.
    if (relativistic) d.col_xsec_log_step(t) = std::log(relativistic_grid_end / (gn * threshold)) / n;
    std::vector<double> y(static_cast<std::size_t>(n)), z(y.size());
    for (const xsec_member& m : members) {
        const double c = d.col_xsec_thresh_level(m.s);
        if (c <= 0.0) continue;
        // An equal threshold needs no regridding, and this loop covers the relativistic half as
        // well, hence points and not n.
        if (c == threshold) {
            for (std::int32_t i = 1; i <= points; ++i) d.col_xsec_tab_value(i, t) += d.col_xsec_tab_value_level(i, m.s) * m.upper_weight;
            continue;
        }
        for (std::int32_t i = 1; i <= n; ++i) y[static_cast<std::size_t>(i - 1)] = d.col_xsec_tab_value_level(i, m.s);
        regrid_xsec_to_edge(n, x.data(), threshold, c, y.data(), z.data());
        for (std::int32_t i = 1; i <= n; ++i) d.col_xsec_tab_value(i, t) += z[static_cast<std::size_t>(i - 1)] * m.upper_weight;
        if (relativistic) add_relativistic_half(t, m.s, n, gn, c, m.upper_weight);
    }
    // Turns the weighted sum into a mean over the upper group, so g_upper must not be 0. Unlike
    // the photoionisation table, the result stays absolute and is not scaled to 1 at its first
    // point.
    for (std::int32_t i = 1; i <= points; ++i) d.col_xsec_tab_value(i, t) /= g_upper;
}

void collapse_collisions(std::int32_t t, std::int32_t gas, const std::vector<xsec_member>& members, double g_upper)
{
    module_atdata& d = atdata_module();
    d.col_xsec_thresh(t) = 0.0;
    std::int32_t chosen = 0;
    double weighted = 0.0, weights = 0.0;
    for (const xsec_member& m : members) {
        if (d.col_xsec_thresh_level(m.s) > 0.0) {
            d.col_xsec_thresh(t) = d.col_xsec_thresh_level(m.s);
            chosen = m.s;
            break;
        }
    }
    for (const xsec_member& m : members) {
        const double c = d.col_xsec_thresh_level(m.s);
        if (c <= 0.0) continue;
        // The first table value serves as the weight of the mean threshold: thresholds 5 and 8
        // with first values 2 and 1 give 18 / 3 = 6.
        const double v = d.col_xsec_tab_value_level(1, m.s);
        weighted += c * v;
        weights += v;
        if (c < d.col_xsec_thresh(t)) {
            d.col_xsec_thresh(t) = c;
            chosen = m.s;
        }
    }
    // No member has a positive threshold: the group keeps threshold 0, and the format is not even
    // checked.
    if (chosen == 0) return;
    if (!collision_format_supported(gas)) {
        raise_format_error();
        return;
    }
    if (weights == 0.0) return;  // zero table at the chosen member's threshold
    build_collision_table(t, gas, members, weighted / weights, g_upper);
}

}  // namespace

void regrid_xsec_to_edge(const std::int32_t& n, const double* x, const double& e1, const double& e2, const double* y,
                         double* z)
{
    // Both edges must be positive; the callers skip members without one. On the logarithmic axis
    // the two edges differ by a constant shift, ln(e2 / e1), so x itself is reused. For e2 below
    // e1 the first points fall under a[0] and take y[0]. z must not overlap y, which is still
    // being read while z is written.
    const double shift1 = std::log(e1);
    const double shift2 = std::log(e2);
    std::vector<double> a(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = x[i] + shift1;
    for (std::int32_t i = 0; i < n; ++i) {
        const double b = x[i] + shift2;
        if (b < a[0])
            z[i] = y[0];
        else
            interpolator_1D(a.data(), y, n, b, 0.0, 0, z[i]);
    }
}

void regrid_xsec_log_steps(const std::int32_t& n, const double* a, const double* b, const double* y, double* z)
{
    // The same reading rule for axes that differ in step as well as in offset, so both are passed
    // in full.
    for (std::int32_t i = 0; i < n; ++i) {
        if (b[i] < a[0])
            z[i] = y[0];
        else
            interpolator_1D(a, y, n, b[i], 0.0, 0, z[i]);
    }
}

void copy_single_level_xsec(std::int32_t t, std::int32_t s, std::int32_t gas)
{
    module_photoiz_xsec& p = photoiz_xsec_module();
    // Without a positive edge the group's photoionisation entries are left as they were, unlike
    // the collapse, which sets hvedge to 0.
    if (p.hvedge_level(s) > 0.0F) {
        switch (photoionisation_format(gas)) {
        case pix_format::power_law:
            copy_power_law(t, s);
            break;
        case pix_format::table:
            p.hvedge(t) = p.hvedge_level(s);
            p.pixs0(t) = p.pixs0_level(s);
            if (p.pix_value.allocated())
                for (std::int32_t i = 1; i <= p.pix_value.extent(1); ++i) p.pix_value(i, t) = p.pix_value_level(i, s);
            break;
        case pix_format::unsupported:
            raise_format_error();
            break;
        }
    }
    if (!collisions_modelled()) return;
    module_atdata& d = atdata_module();
    // Threshold and log step go with the table, since they fix the energies its points stand for.
    d.col_xsec_thresh(t) = d.col_xsec_thresh_level(s);
    d.col_xsec_log_step(t) = d.col_xsec_log_step_level(s);
    for (std::int32_t i = 1; i <= d.col_xsec_tab_value.extent(1); ++i)
        d.col_xsec_tab_value(i, t) = d.col_xsec_tab_value_level(i, s);
}

void collapse_member_xsec(std::int32_t t, std::int32_t gas, const std::vector<xsec_member>& members, double g_lower,
                          double g_upper)
{
    collapse_photoionisation(t, gas, members, g_lower);
    if (collisions_modelled()) collapse_collisions(t, gas, members, g_upper);
}

void collapse_shell_xsec(std::int32_t t, std::int32_t gas, const std::vector<xsec_member>& members, double g_lower)
{
    // No collisions here: their table is divided by the upper group's weight, and this transition
    // has no upper group.
    collapse_photoionisation(t, gas, members, g_lower);
}
