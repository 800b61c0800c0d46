#pragma once
// Checks that hold on every grid the tests build.

#include "engine/photon_mesh/mesh_phases.h"
#include "engine/photon_mesh/mesh_storage.h"
#include "tests/engine/photon_mesh/mesh_test_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace mesh_test {

// The finished grid: ascending, holding hvmin and hvmax, weights summing to
// hvmax - hvmin.
inline void expect_grid_invariants(double hvmin, double hvmax, bool spectral = true)
{
    const std::vector<double> e = grid_energies(spectral);
    const std::vector<double> w = grid_weights(spectral);
    ASSERT_FALSE(e.empty());
    EXPECT_TRUE(std::is_sorted(e.begin(), e.end()));
    EXPECT_NE(std::find(e.begin(), e.end(), hvmin), e.end());
    EXPECT_NE(std::find(e.begin(), e.end(), hvmax), e.end());
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), hvmax - hvmin, 1e-9 * hvmax);
}

// After meshhv_lm_init_delete: every point decided, points needing no
// spacing kept, every deleted point has a kept point within its spacing.
inline void expect_deletion_invariants()
{
    const module_meshhv_lm& m = meshhv_lm_module();
    const std::int32_t n = m.total_peg_grid_points;
    EXPECT_EQ(m.total_peg_points_after + m.total_peg_points_deleted, n);
    std::vector<double> kept;
    for (std::int32_t p = 1; p <= n; ++p) {
        EXPECT_NE(m.peg_delete(p), 1) << "undecided point " << p;
        if (m.dhv_needed(p) <= 0.0) {
            EXPECT_EQ(m.peg_delete(p), 0) << "point " << p << " needs no spacing";
        }
        if (m.peg_delete(p) == 0) kept.push_back(m.mesh_photen(p));
    }
    std::sort(kept.begin(), kept.end());
    for (std::int32_t p = 1; p <= n; ++p) {
        if (m.peg_delete(p) != 2) continue;
        const double e = m.mesh_photen(p);
        const auto near = std::lower_bound(kept.begin(), kept.end(), e - m.dhv_needed(p));
        EXPECT_TRUE(near != kept.end() && *near <= e + m.dhv_needed(p)) << "deleted point at " << e << " left alone";
    }
}

// All phases of one attempt on a build started with start_build.
inline void run_attempt()
{
    module_meshhv_lm& m = meshhv_lm_module();
    for (void (*phase)() : {meshhv_lm_init_line_edge, meshhv_lm_sort_line_edge, meshhv_lm_init_mergers,
                            meshhv_lm_type_mergers, meshhv_lm_init_peg})
        phase();
    m.total_peg_grid_points = m.mesh_pretrans_num_phot + m.total_merger_grid_points;
    for (void (*phase)() : {meshhv_lm_add_pretrans, meshhv_lm_sort_peg, meshhv_lm_init_delete}) phase();
}

}  // namespace mesh_test
