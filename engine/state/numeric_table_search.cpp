// Searches in monotonic tables: the interval of a real, the position of a
// 64-bit key, and the frequency group of a photon energy.

#include <algorithm>

#include "engine/state/engine_error.h"
#include "engine/state/numeric_utils.h"
#include "engine/state/one_based.h"

void locate_in_array(const double* table_first, int n, double x, int& j)
{
    const one_based table(table_first);
    int jl = 0;
    int ju = n + 1;
    if (n >= 1) {
        // A constant table counts as descending.
        const bool ascending = table(n) > table(1);
        while (ju - jl > 1) {
            const int jm = (ju + jl) / 2;
            if ((x > table(jm)) == ascending) jl = jm;
            else ju = jm;
        }
    }
    j = std::min(std::max(jl, 1), n - 1);
}

void locate_in_int8_array(const std::int64_t* table_first, int n, std::int64_t key, int guess, int upper,
                          int& j)
{
    const one_based table(table_first);
    if (n < 1) {
        j = 1;
        return;
    }
    if (key < table(1)) {
        j = 0;
        return;
    }
    // A guess before the table starts the search at its first entry; an
    // upper limit past its end stops at the end, so no entry outside 1..n
    // is ever read.
    guess = std::max(guess, 1);
    upper = std::min(upper, n + 1);
    if (guess <= n && key < table(guess)) {
        j = guess - 1;
        return;
    }
    if (upper < guess + 1) {
        j = guess;
        return;
    }
    int jl = guess - 1;
    int ju = upper;
    const bool ascending = table(n) > table(1);
    while (ju - jl > 1) {
        const int jm = (ju + jl) / 2;
        if ((key >= table(jm)) == ascending) jl = jm;
        else ju = jm;
    }
    j = std::min(std::max(jl, 1), n);
}

namespace {

constexpr int find_group_max_iterations = 1000;

}  // namespace

void find_group(double x, const double* bounds_first, int num_freq_groups, int& ig)
{
    const one_based bounds(bounds_first);
    const int ng = num_freq_groups;
    if (ng < 2) {
        // No group lies between fewer than two bounds.
        ig = 1;
        raise_engine_error(engine_error_code_phase,
                           "Exception thrown in -find_group-:  Number of freq. groups < 2");
        return;
    }
    if (x < bounds(1)) {
        ig = 1;
        return;
    }
    if (x > bounds(ng)) {
        ig = ng - 1;
        return;
    }
    int lo = 1;
    int hi = ng;
    ig = std::max(ng / 2, 1);
    for (int iteration = 0; iteration < find_group_max_iterations; ++iteration) {
        if (x < bounds(ig)) {
            const int step = std::max((ig - lo) / 2, 1);
            hi = ig;
            ig -= step;
            if (ig <= 1) {
                ig = 1;
                return;
            }
        } else if (x <= bounds(ig + 1)) {
            return;
        } else {
            lo = ig;
            const int step = std::max((hi - ig) / 2, 1);
            ig += step;
            if (ig >= hi) {
                ig = hi;
                return;
            }
        }
    }
    raise_engine_error(engine_error_code_exception, "Convergence not achieved in -find_group-.");
}
