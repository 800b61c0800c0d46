#pragma once
// The two views through which the transfer reads the incident intensities
// of the radiation sources: radbc_intens_edge1 (minimum face) and
// radbc_intens_edge2 (maximum face or outer surface), module_radbc.
//
// attach_radbc_edge_views(n, routine): detaches both views, then takes the
//   sources in list order: a disabled source and one of edge 0 are passed
//   over; edge 1 attaches edge 1, edge 2 edge 2, edge 8 both, a later
//   source replacing an earlier one. A source is attached only when its
//   incident intensities exist with exactly n values (a source without a
//   model has none and leaves its edge dark). Any other edge: 9999 " Bad
//   value for boundary condition edge:  edge index = " + edge (I6) + "
//   [Exception thrown in -routine-]"; false then, both views detached.
//
// radbc_edge_views_scope: detaches both views when it is made and again
//   when it ends, so no view outlives the routine that attached it.
// boundary_source_scope: the same, and when it ends it also releases the
//   incident intensities that set_rad_bc_intensities evaluated.

#include <cstdint>
#include <string_view>

[[nodiscard]] bool attach_radbc_edge_views(std::int32_t n, std::string_view routine);
void detach_radbc_edge_views();

class radbc_edge_views_scope {
public:
    radbc_edge_views_scope() { detach_radbc_edge_views(); }
    ~radbc_edge_views_scope() { detach_radbc_edge_views(); }
    radbc_edge_views_scope(const radbc_edge_views_scope&) = delete;
    radbc_edge_views_scope& operator=(const radbc_edge_views_scope&) = delete;
};

class boundary_source_scope {
public:
    boundary_source_scope() = default;
    ~boundary_source_scope();
    boundary_source_scope(const boundary_source_scope&) = delete;
    boundary_source_scope& operator=(const boundary_source_scope&) = delete;

private:
    radbc_edge_views_scope views_;
};
