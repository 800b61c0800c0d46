#pragma once
// The add-point routines of the merger points: each stores hv and dhv at
// position iphot, counts the point (line or edge, and merger), then tags it
// by the merger type. A type without a tag of that kind is engine error
// 9999 (the point stays stored and counted).

#include <cstdint>

void meshhv_lm_add_lm_center_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                   const double& dhv);
void meshhv_lm_add_lm_core_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                 const double& dhv);
void meshhv_lm_add_lm_wing_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                 const double& dhv);
void meshhv_lm_add_em_boundary_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                     const double& dhv);
void meshhv_lm_add_em_above_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                  const double& dhv);
void meshhv_lm_add_em_below_point(const std::int32_t& type, const std::int32_t& iphot, const double& hv,
                                  const double& dhv);
