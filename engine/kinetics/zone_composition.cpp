/*
 * Turns the mass densities of a zone's materials into particle densities and splits them by how
 * each material is modelled. tabular_table_of makes the split: materials with table number 0 feed
 * the element densities and fractions, the others add free electrons through an interpolated mean
 * charge. Both sums use the same split, so a material never counts in both. Lookup failures travel
 * through the engine error flag, which has to be tested before a result is used.
 */
#include "engine/kinetics/zone_composition.h"

#include "engine/runtime/output_files.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_plasma.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cmath>

namespace fortran = didevod::fortran;

namespace {

// The table exists and its point counts fit its axes and values.
bool table_is_usable(const module_opacity_tables& t, std::int32_t table)
{
    // Allocation is tested before the extents are read, since the short-circuit keeps extent() off
    // an unallocated array.
    if (table < 1 || !t.ztab.allocated() || !t.ttbeos.allocated() || !t.dtbeos.allocated()) return false;
    if (table > t.ztab.extent(3) || table > t.ttbeos.extent(2) || table > t.dtbeos.extent(2)) return false;
    if (!t.n_temp_eos_tbl.allocated() || !t.n_dens_eos_tbl.allocated() || table > t.n_temp_eos_tbl.extent(1) ||
        table > t.n_dens_eos_tbl.extent(1))
        return false;
    const std::int32_t nt = t.n_temp_eos_tbl(table);
    const std::int32_t nd = t.n_dens_eos_tbl(table);
    // Interpolation needs two neighbouring points on each axis, and a count larger than an axis or
    // than ztab would lead to reads outside the arrays.
    return nt >= 2 && nd >= 2 && nt <= std::min(t.ttbeos.extent(1), t.ztab.extent(1)) &&
           nd <= std::min(t.dtbeos.extent(1), t.ztab.extent(2));
}

}  // namespace

std::int32_t num_tabular_materials() { return opacity_tables_module().num_tabular_opac_tables; }
std::int32_t num_table_freq_groups() { return opacity_tables_module().num_hnu_table_groups; }

std::int32_t tabular_table_of(std::int32_t material)
{
    // An unallocated list or a material past its end gives 0, the same answer as for an
    // atomic-model material; material itself must be at least 1.
    const engine_array<std::int32_t, 1>& ids = opacity_tables_module().tabular_opac_table_id;
    return ids.allocated() && material <= ids.extent(1) ? ids(material) : 0;
}

// For example, an atomic-model material with n_m = 3e22 beside a tabular one with 1e22 gives n_all
// = 4e22 and n_dca = 3e22; a gas with atomic fraction 0.5 in the first gets density 1.5e22 and
// fraction 0.5.
void calc_zone_element_num_dens(const std::int32_t& zone, double* number_densities, double* fractions, double& n_dca,
                                double& n_all)
{
    const module_plasma& p = plasma_module();
    const std::int32_t gases = atomic_module().num_atomic_species;
    std::fill_n(number_densities, std::max(gases, 0), 0.0);
    std::fill_n(fractions, std::max(gases, 0), 0.0);
    n_dca = 0.0;
    n_all = 0.0;
    for (std::int32_t m = 1; m <= p.num_materials; ++m) {
        const double rho = p.material_density(m, zone);
        // The negated test skips a NaN density as well as zero and negative ones.
        if (!(rho > 0.0)) continue;
        const double n_m = rho * avogadro_number / p.material_atomic_weight(m);
        n_all += n_m;
        if (tabular_table_of(m) != 0) continue;
        n_dca += n_m;
        for (std::int32_t j = 1; j <= p.num_atoms_in_matr(m); ++j)
            number_densities[p.atom_index_in_matr(j, m) - 1] += n_m * p.atomic_fraction_in_matr(j, m);
    }
    // Runs after the loop because it needs the complete n_dca; without such material the zeros set
    // above stay and nothing is divided by zero.
    if (n_dca > 0.0)
        for (std::int32_t g = 0; g < gases; ++g) fractions[g] = number_densities[g] / n_dca;
}

void get_non_dca_elec_density(const std::int32_t& zone, double& ne_tab)
{
    const module_plasma& p = plasma_module();
    ne_tab = 0.0;
    const double te = p.elec_temperature(zone);
    for (std::int32_t m = 1; m <= p.num_materials; ++m) {
        const double rho = p.material_density(m, zone);
        const std::int32_t table = tabular_table_of(m);
        if (!(rho > 0.0) || table == 0) continue;
        const double n_m = rho * avogadro_number / p.material_atomic_weight(m);
        double zbar = 0.0;
        lookup_zbar(te, n_m, table, zbar);
        // After a failed lookup zbar is not a result, so the function leaves before it can enter
        // the sum.
        if (engine_error_state.error_flag) {
            static const fortran::Format line("(A,2I5)");
            fortran::write_line(main_output_unit, "");
            fortran::write_formatted(main_output_unit, line,
                                     {"Exception reported in -get_non_dca_elec_density-:  imat, jmat =", m, table});
            return;
        }
        ne_tab += zbar * n_m;
    }
}

void lookup_zbar(const double& te, const double& n, const std::int32_t& table, double& zbar)
{
    const module_opacity_tables& t = opacity_tables_module();
    // Must come before the log10 calls below. NaN already fails the comparisons; isfinite is what
    // stops infinity.
    if (!(te > 0.0) || !(n > 0.0) || !std::isfinite(te) || !std::isfinite(n)) {
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -lookup_zbar-:  temperature or density is not a positive number");
        return;
    }
    if (!table_is_usable(t, table)) {
        raise_engine_error(engine_error_code_exception, "Exception thrown in -lookup_zbar-:  no such table");
        return;
    }
    // Only the low end is clamped here: with a first axis point of 0, te = 0.1 gives -1 and is
    // raised to 0.
    const double x = std::max(std::log10(te), t.ttbeos(1, table));
    const double y = std::max(std::log10(n), t.dtbeos(1, table));
    tabular_interpolation_state s;
    blcoef(table, x, y, t.n_temp_eos_tbl(table), t.ttbeos.extent(1), t.n_dens_eos_tbl(table), t.dtbeos.extent(1),
           &t.ttbeos(1, 1), &t.dtbeos(1, 1), s.it, s.id, s.w1, s.w2, s.w3, s.w4);
    if (engine_error_state.error_flag) {
        fortran::write_line(main_output_unit, "");
        fortran::write_line(main_output_unit, "Exception reported in -lookup_zbar-");
        return;
    }
    // Applies the cell indices and weights that blcoef found on the axes to the charges, so ztab
    // has to follow the point order of both axes.
    bilin_log10_value(table, s.it, s.id, t.ztab.extent(1), t.ztab.extent(2), &t.ztab(1, 1, 1), s.w1, s.w2, s.w3, s.w4,
                      zbar);
}
