#pragma once
// The photoionisation and electron-collision cross sections of the group
// transitions of the active model, built from their member level
// transitions during the collapse of transitions.
//
// Photoionisation: a power law (file formats 1 to 3) takes the parameters
// of the member with the smallest edge; a table (formats 4 to 14) is the
// sum of the members' tables weighted by the statistical weight of their
// lower level, moved to the group's mean edge where a member's edge
// differs, and normalised to 1 at the first grid point. Collisions (only
// with hot electrons and collisional data): the members' tables weighted
// by their upper level's weight, moved to the mean threshold, with the
// relativistic half on its own logarithmic grid ending at 1e7 eV.
// When no member has cross-section weight at its edge (threshold) the
// group keeps the edge (threshold) of its selected member and a zero
// table, so no logarithm of 0 enters the regridding.
// A format outside 1 .. 14 (photoionisation) or 5 .. 14 (collisions)
// raises engine error 1 "unsupported atomic file format" for that group
// transition and the collapse goes on.

#include <cstdint>
#include <vector>

// A member level transition s of a group transition, with the statistical
// weights of its lower and upper level.
struct xsec_member {
    std::int32_t s = 0;
    double lower_weight = 0.0;
    double upper_weight = 0.0;
};

// Group transition t of gas `gas` whose groups hold one level each: a copy
// of level transition s.
void copy_single_level_xsec(std::int32_t t, std::int32_t s, std::int32_t gas);

// Group transition t (lower group weight g_lower, upper g_upper) from its
// members in their visiting order.
void collapse_member_xsec(std::int32_t t, std::int32_t gas, const std::vector<xsec_member>& members, double g_lower,
                          double g_upper);

// A type-10 group transition t (no upper group) from its members.
void collapse_shell_xsec(std::int32_t t, std::int32_t gas, const std::vector<xsec_member>& members, double g_lower);

// z(i) := y(1) where x(i) + ln(e2) lies below x(1) + ln(e1), else the table
// y on the abscissae x + ln(e1) read at x(i) + ln(e2) (end values outside).
void regrid_xsec_to_edge(const std::int32_t& n, const double* x, const double& e1, const double& e2, const double* y,
                         double* z);
// z(i) := y(1) where b(i) lies below a(1), else the table y on the
// abscissae a read at b(i) (end values outside).
void regrid_xsec_log_steps(const std::int32_t& n, const double* a, const double* b, const double* y, double* z);
