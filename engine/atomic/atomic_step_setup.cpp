/*
 * Prepares the atomic arrays that a time step works with. Number fractions are normalised per
 * material and the transition arrays allocated; then the line grids, the group ranges of the ion
 * stages and the radiative coefficients are filled, and recombination tables are masked. The
 * functions hand nothing to each other directly but work on the shared module objects, so the
 * allocation has to come before the coefficients are written.
 */
#include "engine/atomic/atomic_step_setup.h"

#include "engine/atomic/atomic_model_settings.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_opacity_transitions.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/uniform_grid.h"

#include <algorithm>

namespace {

constexpr double uniform_part_end = 2.0;    // line-profile grids, in units of the line width
constexpr double grid_outer_end = 100.0;
constexpr std::int32_t nonlocal_photo_rates = 2;
constexpr double einstein_b_factor = 0.5 * 1.53753254473984e-8;  // B_ul = A_ul * factor / E^3 (E in eV)
constexpr float masked_rate = -227.96F;  // ln(1e-99), two decimals
constexpr std::int32_t max_fraction_gases = 30;
constexpr std::int32_t max_fraction_materials = 20;
constexpr int max_stages = 103;

void fill_line_grid(engine_array<double, 1>& grid, std::int32_t points, std::int32_t uniform_points)
{
    // An unallocated grid is skipped, and the point count is cut to the grid's extent so that the
    // fill stays inside the array.
    if (!grid.allocated()) return;
    const std::int32_t n = std::min(points, grid.extent(1));
    fill_uniform_grid(n, grid_outer_end, uniform_points, uniform_part_end, grid.data());
}

// The first group of gas g with ion stage `stage`, scanning from `from` in
// direction `step`; 0 when there is none.
std::int32_t find_stage(std::int32_t from, std::int32_t to, std::int32_t step, std::int32_t stage)
{
    const module_atomic& a = atomic_module();
    for (std::int32_t j = from; step > 0 ? j <= to : j >= to; j += step)
        if (a.ionstg(j) == stage) return j;
    return 0;
}

// Relies on the groups of a gas lying in ascending stage order. Groups 1 to 6 with stages 1, 1, 2,
// 2, 2, 3 give lkjmax 2, 5, 6 and lkjmin 1, 3, 6: a stage ends one before the first group of the
// next and starts one after the last group of the previous.
void set_stage_ranges()
{
    module_atomic& a = atomic_module();
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) {
        const std::int32_t first = a.lkmin(g), last = a.lkmax(g);
        if (first < 1 || first > last) continue;
        const std::int32_t low = a.ionstg(first), top = a.ionstg(last);
        // Stages index the second dimension of the range tables, hence the bounds; a gas outside
        // them is skipped whole.
        if (low < 1 || top > max_stages) continue;
        for (std::int32_t k = low; k < top; ++k) {
            const std::int32_t next = find_stage(first, last, 1, k + 1);
            a.lkjmax(g, k) = next > 0 ? next - 1 : 0;
        }
        a.lkjmax(g, top) = last;
        a.lkjmin(g, low) = first;
        for (std::int32_t k = low + 1; k <= top; ++k) {
            const std::int32_t previous = find_stage(last, first, -1, k - 1);
            a.lkjmin(g, k) = previous > 0 ? previous + 1 : first;
        }
    }
}

void set_einstein_coefficients()
{
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    const module_atdata& d = atdata_module();
    module_rate_coefs& r = rate_coefs_module();
    const double multiplier = kinetics_settings().spont_emis_multiplier;
    for (std::int32_t t = 1; t <= a.num_trans; ++t) {
        // Types above 5, autoionisation among them, get no coefficients here and keep what the
        // arrays held.
        if (tr.ittype(t) > 5) continue;
        r.sponem(t) = multiplier * d.spnema(t);
        const double e = tr.etrans(t);
        // The multiplier is already in sponem and so scales both B values. For sponem 1e8 and 10
        // eV, einbul is about 7.69e-4; an energy of 0 or less gives 0 and avoids a division by
        // zero.
        r.einbul(t) = e > 0.0 ? r.sponem(t) * einstein_b_factor / (e * e * e) : 0.0;
        r.einblu(t) = r.einbul(t) * a.statwt(tr.lupper(t)) / a.statwt(tr.llower(t));
    }
}

void mask_negative_energy_transitions()
{
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    module_atdata& d = atdata_module();
    for (std::int32_t t = 1; t <= a.num_trans; ++t) {
        if (tr.etrans(t) >= 0.0) continue;
        for (std::int32_t k = 1; k <= d.rdreca.extent(1); ++k) d.rdreca(k, t) = masked_rate;
        // With this flag set the collisional rate tables are not allocated, so the masking stops
        // at rdreca.
        if (use_rad_trans_only) continue;
        for (std::int32_t k = 1; k <= d.clreca.extent(1); ++k) d.clreca(k, t) = masked_rate;
        for (std::int32_t j = 1; j <= d.dielra.extent(2); ++j)
            for (std::int32_t k = 1; k <= d.dielra.extent(1); ++k) d.dielra(k, j, t) = masked_rate;
    }
}

}  // namespace

void normalize_num_fracs()
{
    module_plasma& p = plasma_module();
    const std::int32_t gases = std::min(atomic_module().num_atomic_species, max_fraction_gases);
    const std::int32_t materials = std::min(p.num_materials, max_fraction_materials);
    for (std::int32_t m = 1; m <= materials; ++m) {
        if (p.num_atoms_in_matr(m) <= 0) continue;
        // Both sums use the raw fractions and share one divisor: fractions 2 and 6 for atomic
        // numbers 1 and 6 give sum 8 and weighted 38, hence fractions 0.25 and 0.75 and meanZ
        // 4.75.
        double sum = 0.0, weighted = 0.0;
        for (std::int32_t g = 1; g <= gases; ++g) {
            sum += p.atomic_fraction_in_matr(g, m);
            weighted += p.atomic_fraction_in_matr(g, m) * atomic_module().atomnm(g);
        }
        if (sum <= 0.0) {
            raise_engine_error(engine_error_code_phase,
                               "Fatal error reported in -normalize_num_fracs-: Sum of number fractions is = 0.");
            return;
        }
        for (std::int32_t g = 1; g <= gases; ++g) p.atomic_fraction_in_matr(g, m) /= sum;
        p.meanZ(m) = weighted / sum;
    }
}

void alloc_transition_modules()
{
    alloc_transitions_module_components();
    alloc_transitions_module_atrans();
    allocate_transition_arrays();
    alloc_transitions_module_rate_coefs();
}

void set_level_ranges_by_ion_stage()
{
    module_photon_grid& grids = photon_grid_module();
    const spectral_settings_type& spectral = spectral_settings();
    fill_line_grid(grids.xfreq, spectral.num_pts_per_line, spectral.num_pts_line_core);
    // xfreq_rr has its own point counts, taken from the kinetics settings, and is filled only for
    // the non-local model.
    if (run_switches().photoexcitation_model == nonlocal_photo_rates) {
        const kinetics_settings_type& kinetics = kinetics_settings();
        fill_line_grid(grids.xfreq_rr, kinetics.kin_num_pts_per_line, kinetics.kin_num_pts_line_core);
    }
    set_stage_ranges();
    set_einstein_coefficients();
    mask_negative_energy_transitions();
}
