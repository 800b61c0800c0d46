/*
 * Places single line-merger and edge-merger points in the mesh working storage. The public
 * routines differ only in the counter they raise and in a row of four tags indexed by merger type,
 * and they pass both to one of two shared helpers. Those helpers write the energy and width first
 * and look up the tag second, so a rejected type is noticed only after the arrays and counters
 * have changed. The position comes from the caller and is not checked against the counters.
 */
#include "engine/photon_mesh/mesh_point_kinds.h"

#include "engine/photon_mesh/mesh_storage.h"
#include "engine/state/engine_error.h"

#include <string>

namespace {

enum class merger_family { line, edge };

// Each call raises one family counter and the merger total by one, whatever iphot is. Writing the
// same position twice therefore counts two points.
void store_point(merger_family family, std::int32_t iphot, double hv, double dhv)
{
    module_meshhv_lm& m = meshhv_lm_module();
    m.mesh_photen(iphot) = hv;
    m.dhv_needed(iphot) = dhv;
    ++(family == merger_family::line ? m.total_lm_grid_points : m.total_em_grid_points);
    ++m.total_merger_grid_points;
}

// Tags by merger type 1..4 (0: no such point).
using tag_row = std::int32_t[4];

void tag_point(const char* routine, const tag_row& tags, std::int32_t type, std::int32_t iphot)
{
    // The range test must come before the lookup, or a type outside 1..4 would read past the row.
    // With the row {32, 33, 34, 64}, type 3 gives tag 34. On an error itag_points(iphot) keeps its
    // earlier value.
    if (type < 1 || type > 4 || tags[type - 1] == 0) {
        raise_engine_error(engine_error_code_exception,
                           std::string("Exception thrown in -") + routine + "-:  case default reached without default");
        return;
    }
    meshhv_lm_module().itag_points(iphot) = tags[type - 1];
}

void add_point(merger_family family, const char* routine, const tag_row& tags, std::int32_t type,
               std::int32_t iphot, double hv, double dhv)
{
    store_point(family, iphot, hv, dhv);
    tag_point(routine, tags, type, iphot);
}

// A point that one merger type must never ask for: it is stored all the same,
// and the request of that type is reported as what it is instead of as an
// unknown type.
void add_point_refusing(merger_family family, const char* routine, const tag_row& tags, std::int32_t refused_type,
                        const char* refused_point, std::int32_t type, std::int32_t iphot, double hv, double dhv)
{
    store_point(family, iphot, hv, dhv);
    // The refused type also has a 0 in its row, so this test has to precede tag_point, which would
    // otherwise report the general message.
    if (type == refused_type) {
        raise_engine_error(engine_error_code_exception,
                           std::string("Exception thrown in -") + routine + "-:  " + refused_point + " requested");
        return;
    }
    tag_point(routine, tags, type, iphot);
}

}  // namespace

void meshhv_lm_add_lm_center_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                   const double& dhv)
{
    add_point_refusing(merger_family::line, "meshhv_lm_add_lm_center_point", {16, 17, 18, 0}, merger_type::uta,
                       "uta-line-center-point", type, iphot, hv, dhv);
}

void meshhv_lm_add_lm_core_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                 const double& dhv)
{
    add_point(merger_family::line, "meshhv_lm_add_lm_core_point", {32, 33, 34, 64}, type, iphot, hv, dhv);
}

void meshhv_lm_add_lm_wing_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                 const double& dhv)
{
    add_point(merger_family::line, "meshhv_lm_add_lm_wing_point", {48, 49, 50, 80}, type, iphot, hv, dhv);
}

void meshhv_lm_add_em_boundary_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                     const double& dhv)
{
    // Only types 1 and 2 exist for edges, so the last two entries are 0 and types 3 and 4 raise
    // the error.
    add_point(merger_family::edge, "meshhv_lm_add_em_boundary_point", {96, 97, 0, 0}, type, iphot, hv, dhv);
}

void meshhv_lm_add_em_above_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                  const double& dhv)
{
    add_point(merger_family::edge, "meshhv_lm_add_em_above_point", {99, 100, 0, 0}, type, iphot, hv, dhv);
}

void meshhv_lm_add_em_below_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                  const double& dhv)
{
    add_point_refusing(merger_family::edge, "meshhv_lm_add_em_below_point", {0, 98, 0, 0}, merger_type::isolated_edge,
                       "edge-below-point", type, iphot, hv, dhv);
}
