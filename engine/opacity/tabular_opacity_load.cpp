// Loading one table file into its slice of the tabular arrays (see
// tabular_opacity_load.h).

#include "engine/opacity/tabular_opacity_load.h"

#include "engine/opacity/eosopa_file.h"
#include "engine/opacity/eosopa_stream.h"
#include "engine/opacity/regroup_opacities.h"
#include "engine/runtime/output_files.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_opacity_tables.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace fortran = didevod::fortran;

namespace {

constexpr std::string_view owner = "load_eosopa_tables_for_material";
// Floors and scales of the stored values (single-precision constants).
constexpr double temperature_floor = 8.616232662461698e-05;  // eV
// The floors keep the logarithms finite: a zero eos_ztab entry is stored as -30 and a zero opacity
// as -20.
constexpr float zbar_floor = 1e-30f;
constexpr float pressure_scale = 1e-7f;
constexpr float opacity_floor = 1e-20f;
constexpr double emission_warning_ratio = 1.1;
constexpr int emission_warnings_per_table = 100;
constexpr std::int32_t bounds_room = max_opacity_groups + 1;

// The view covers the whole array in storage order and holds only while the array keeps its
// storage, so arrays are allocated before views of them are taken.
template <class T, int R>
std::span<T> all_of(engine_array<T, R>& a)
{
    return {a.data(), static_cast<std::size_t>(a.size())};
}

// The work arrays of one table, released when the load of the table ends.
struct table_work {
    // The first index runs over the ion slots of all tables together, not just this table's
    // stages; store_ion_fractions copies out this table's range.
    engine_array<float, 3> ion_frac{"ion_frac_work"};
    engine_array<float, 1> rel_fractions{"rel_fractions_work"};
    engine_array<float, 3> ross{"ross_opac_work"};
    engine_array<float, 3> planck_abs{"planck_abs_opac_work"};
    engine_array<float, 3> planck_ems{"planck_ems_opac_work"};
    engine_array<double, 1> group_bounds{"table_group_bounds"};
    engine_array<float, 3> eos{"eos_table_work"};  // (T, D, table)
    engine_array<float, 1> temp_eos{"temp_eos_work"};
    engine_array<float, 1> dens_eos{"dens_eos_work"};
    engine_array<float, 1> temp_opc{"temp_opc_work"};
    engine_array<float, 1> dens_opc{"dens_opc_work"};
};

// The allocators report failure through engine_error_state, which is tested once after the last of
// them; a flag already set on entry also makes this return false.
bool allocate_work(table_work& w, const eosopa_table_layout& l)
{
    const module_opacity_tables& v = opacity_tables_module();
    allocate_r4_3d(w.ion_frac, "ion_frac_work", owner, v.num_ion_slots_kolm, l.n_temp_eos, l.n_dens_eos, 0.0);
    allocate_r4_1d(w.rel_fractions, "rel_fractions_work", owner, v.num_element_slots_kolm, 0.0);
    for (engine_array<float, 3>* a : {&w.ross, &w.planck_abs, &w.planck_ems})
        allocate_r4_3d(*a, a->name(), owner, l.num_groups, l.n_temp_opc, l.n_dens_opc, 0.0);
    allocate_r8_1d(w.group_bounds, "table_group_bounds", owner, bounds_room, 0.0);
    allocate_r4_3d(w.eos, "eos_table_work", owner, l.n_temp_eos, l.n_dens_eos, eos_table_count, 0.0);
    allocate_r4_1d(w.temp_eos, "temp_eos_work", owner, l.n_temp_eos, 0.0);
    allocate_r4_1d(w.dens_eos, "dens_eos_work", owner, l.n_dens_eos, 0.0);
    allocate_r4_1d(w.temp_opc, "temp_opc_work", owner, l.n_temp_opc, 0.0);
    allocate_r4_1d(w.dens_opc, "dens_opc_work", owner, l.n_dens_opc, 0.0);
    return !engine_error_state.error_flag;
}

// Gathers the sizes and format of table K from the module. They size the work arrays before the
// file's header is read here, so they have to be filled in before the load starts.
eosopa_table_layout layout_of(std::int32_t k)
{
    const module_opacity_tables& v = opacity_tables_module();
    eosopa_table_layout l;
    l.format = v.opacity_table_format_type(k);
    l.num_elements = v.num_el_present_kolm(k);
    l.ion_fractions = v.ion_fr_present_kolm(k);
    l.opacity_present = v.opacity_present_kolm(k);
    l.num_ion_stages = v.num_ions_in_kolm(k);
    l.n_temp_eos = v.n_temp_eos_tbl(k);
    l.n_dens_eos = v.n_dens_eos_tbl(k);
    l.n_temp_opc = v.n_temp_opc_tbl(k);
    l.n_dens_opc = v.n_dens_opc_tbl(k);
    l.num_groups = v.num_fr_groups_in_mat(k);
    return l;
}

// Column K of a per-element module array.
template <class T>
std::span<T> column(engine_array<T, 2>& a, std::int32_t k)
{
    return {&a(1, k), static_cast<std::size_t>(a.extent(1))};
}

eosopa_elements elements_of(std::int32_t k, table_work& w)
{
    module_opacity_tables& v = opacity_tables_module();
    // Without element slots there is no entry (1, k) for column to take the address of, so the
    // four module columns are passed as empty views.
    if (v.num_element_slots_kolm == 0) return {{}, {}, {}, {}, all_of(w.rel_fractions)};
    // These four views lead into the module itself, so what is written through them needs no
    // storing later; the relative fractions wait in the work array for store_slices.
    return {column(v.iz_stage_kolm_min, k), column(v.iz_stage_kolm_max, k), column(v.atomn_kolm, k),
            column(v.elem_aux_id_kolm, k), all_of(w.rel_fractions)};
}

eosopa_body body_of(table_work& w, const eosopa_table_layout& l)
{
    eosopa_body b;
    b.group_bounds = all_of(w.group_bounds);
    const std::size_t grid = static_cast<std::size_t>(l.n_temp_eos) * static_cast<std::size_t>(l.n_dens_eos);
    // The temperature-density blocks lie one after the other: with 3 temperatures and 2 densities
    // a block has 6 values, and block t = 2 starts at offset 12.
    for (int t = 0; t < eos_table_count; ++t) b.eos[t] = all_of(w.eos).subspan(t * grid, grid);
    b.temp_eos = all_of(w.temp_eos);
    b.dens_eos = all_of(w.dens_eos);
    b.temp_opc = all_of(w.temp_opc);
    b.dens_opc = all_of(w.dens_opc);
    b.ion_register = all_of(opacity_tables_module().iz_stage_kolm_id);
    b.ion_fractions = all_of(w.ion_frac);
    b.planck_abs = all_of(w.planck_abs);
    b.ross = all_of(w.ross);
    b.planck_ems = all_of(w.planck_ems);
    return b;
}

void store_grid(engine_array<double, 2>& grid, std::int32_t k, const engine_array<float, 1>& read, bool temperature)
{
    // Temperatures below the floor are raised to it, so a zero is stored as about -4.06; densities
    // have no floor and must be positive for a finite logarithm.
    for (std::int32_t i = 1; i <= read.extent(1); ++i)
        grid(i, k) = temperature ? std::log10(std::max(double(read(i)), temperature_floor)) : std::log10(double(read(i)));
}

// The destinations of the equation-of-state work tables, in their order.
engine_array<float, 3>* eos_destination(module_opacity_tables& v, int t)
{
    // The position in this list is the index t of the body views and of the eos_ constants, so the
    // order must change with them or values land in the wrong module array.
    engine_array<float, 3>* const destinations[eos_table_count] = {
        &v.ztab,  &v.etotl, &v.ettotl, &v.enntab, &v.entab,  &v.eetab,
        &v.enttab, &v.eettab, &v.pntab, &v.petab, &v.pnttab, &v.pettab,
        &v.ross_tab_opac_freq_int, &v.planck_abs_tab_opac_freq_int, &v.planck_emis_tab_opac_freq_int};
    return destinations[t];
}

void store_eos_tables(std::int32_t k, const table_work& w, const eosopa_table_layout& l)
{
    module_opacity_tables& v = opacity_tables_module();
    for (int t = 0; t < eos_table_count; ++t) {
        engine_array<float, 3>& to = *eos_destination(v, t);
        for (std::int32_t d = 1; d <= l.n_dens_eos; ++d)
            for (std::int32_t i = 1; i <= l.n_temp_eos; ++i) {
                float value = w.eos(i, d, t + 1);
                // eos_ztab is stored as a base-10 logarithm, eos_pntab and eos_petab are scaled by
                // 1e-7, and the others are stored as read.
                if (t == eos_ztab) value = static_cast<float>(std::log10(std::max(value, zbar_floor)));
                if (t == eos_pntab || t == eos_petab) value *= pressure_scale;
                to(i, d, k) = value;
            }
    }
}

// Ion fractions of table K: the highest slots taken so far are its own.
bool store_ion_fractions(std::int32_t k, const table_work& w, const eosopa_table_layout& l, std::string_view file)
{
    module_opacity_tables& v = opacity_tables_module();
    if (v.ion_fr_present_kolm(k) != 1 || v.num_ion_slots_kolm == 0) return true;
    // This table's stages take up the last ids in the register: a largest id of 30 with 12 stages
    // gives slots 19 to 30. This holds only right after this table was read, before another one
    // registers its ions.
    const std::int32_t last = *std::ranges::max_element(all_of(v.iz_stage_kolm_id));
    const std::int32_t first = last - v.num_ions_in_kolm(k) + 1;
    // A largest id below the table's number of stages would put first at 0 or less, outside the
    // 1-based arrays.
    if (first < 1) {
        raise_engine_error(engine_error_code_phase, "FATAL ERROR:  Bad value for ion stages in tabular opacity file:  " +
                                                        eosopa_path_echo(file) + "   [Exception thrown in -" +
                                                        std::string(owner) + "-]");
        return false;
    }
    for (std::int32_t d = 1; d <= l.n_dens_eos; ++d)
        for (std::int32_t i = 1; i <= l.n_temp_eos; ++i)
            for (std::int32_t j = first; j <= last; ++j) v.ion_frac_tab_kolm(j, i, d) = w.ion_frac(j, i, d);
    return true;
}

void store_slices(std::int32_t k, const table_work& w, const eosopa_table_layout& l)
{
    module_opacity_tables& v = opacity_tables_module();
    store_eos_tables(k, w, l);
    store_grid(v.ttbeos, k, w.temp_eos, true);
    store_grid(v.dtbeos, k, w.dens_eos, false);
    // common_group_opacities hands this column to regroup_opacs as its log10 temperatures, so it
    // must be stored before the regrouping.
    store_grid(v.ttbopc, k, w.temp_opc, true);
    store_grid(v.dtbopc, k, w.dens_opc, false);
    for (std::int32_t e = 1; e <= v.num_element_slots_kolm; ++e) v.rel_fractions_kolm(e, k) = w.rel_fractions(e);
}

// Group opacities on the common grid, (G, max T, max D) each: regrouped,
// or the table's own when its groups are the common ones.
struct common_opacities {
    engine_array<double, 3> ross{"ross_opac_common_grid"};
    engine_array<double, 3> planck_abs{"planck_abs_opac_common_grid"};
    engine_array<double, 3> planck_ems{"planck_ems_opac_common_grid"};
};

// Fills c in one of two ways and returns false once the error flag is set. Both ways write only
// the table's own temperatures and densities; the rest of the arrays, sized for the largest table,
// is left as allocated.
bool common_group_opacities(std::int32_t k, const table_work& w, const eosopa_table_layout& l, common_opacities& c)
{
    const module_opacity_tables& v = opacity_tables_module();
    const std::int32_t groups = v.num_hnu_table_groups;
    for (engine_array<double, 3>* a : {&c.ross, &c.planck_abs, &c.planck_ems})
        allocate_r8_3d(*a, a->name(), owner, groups, v.max_n_temp_opc_tbl, v.max_n_dens_opc_tbl, 0.0);
    if (engine_error_state.error_flag) return false;
    // Without regrouping the group index is carried over unchanged, so the table must have the
    // common number of groups.
    if (!v.regroup_opacities_for_material(k)) {
        for (std::int32_t d = 1; d <= l.n_dens_opc; ++d)
            for (std::int32_t i = 1; i <= l.n_temp_opc; ++i)
                for (std::int32_t g = 1; g <= groups; ++g) {
                    c.ross(g, i, d) = w.ross(g, i, d);
                    c.planck_abs(g, i, d) = w.planck_abs(g, i, d);
                    c.planck_ems(g, i, d) = w.planck_ems(g, i, d);
                }
        return true;
    }
    // regroup_opacs takes doubles packed to the table's own sizes, so the single-precision work
    // arrays are widened first.
    engine_array<double, 3> ross{"ross_opac_tbl_grid"};
    engine_array<double, 3> planck_abs{"planck_abs_opac_tbl_grid"};
    engine_array<double, 3> planck_ems{"planck_ems_opac_tbl_grid"};
    const std::pair<engine_array<double, 3>*, const engine_array<float, 3>*> copies[] = {
        {&ross, &w.ross}, {&planck_abs, &w.planck_abs}, {&planck_ems, &w.planck_ems}};
    for (const auto& [to, from] : copies) {
        allocate_r8_3d(*to, to->name(), owner, l.num_groups, l.n_temp_opc, l.n_dens_opc, 0.0);
        if (engine_error_state.error_flag) return false;
        std::copy_n(from->data(), from->size(), to->data());
    }
    // The inputs are packed with n_temp_opc temperatures, while the outputs step by
    // max_n_temp_opc_tbl, the second extent of c; mixing up the two would shift every density
    // after the first.
    regroup_opacs(l.n_temp_opc, l.n_dens_opc, v.max_n_temp_opc_tbl, v.max_n_dens_opc_tbl, &v.ttbopc(1, k),
                  l.num_groups, w.group_bounds.data(), groups, v.hnu_table_grid.data(), ross.data(), planck_abs.data(),
                  planck_ems.data(), c.ross.data(), c.planck_abs.data(), c.planck_ems.data());
    return !engine_error_state.error_flag;
}

void warn_emission_above_absorption(std::int32_t g, std::int32_t i, std::int32_t d, std::int32_t k, double ems,
                                    double abs)
{
    static const fortran::Format line("(A,4I6,1P,2E14.3)");
    fortran::write_formatted(main_output_unit, line,
                             {" WARNING in -read_eosopa_file-:  ig,it,id,kmat,planck_ems_tab_opac, "
                              "planck_abs_tab_opac =",
                              g, i, d, k, ems, abs});
}

// The multiplier acts before the floor, so a multiplier of 0 stores -20 and not minus infinity.
float stored_log(double value, double multiplier)
{
    return static_cast<float>(std::log10(std::max(value * multiplier, double(opacity_floor))));
}

void store_group_opacities(std::int32_t k, const eosopa_table_layout& l, common_opacities& c)
{
    module_opacity_tables& v = opacity_tables_module();
    int warnings = 0;
    for (std::int32_t i = 1; i <= l.n_temp_opc; ++i)
        for (std::int32_t d = 1; d <= l.n_dens_opc; ++d)
            for (std::int32_t g = 1; g <= v.num_hnu_table_groups; ++g) {
                const double abs = c.planck_abs(g, i, d);
                double ems = c.planck_ems(g, i, d);
                // The count rises only for points over the ratio, so the first 100 are printed and
                // the rest pass silently. With absorption 2.0, emission 2.5 is above 2.2 and is
                // reported; 2.1 is not.
                if (ems > emission_warning_ratio * abs && warnings++ < emission_warnings_per_table)
                    warn_emission_above_absorption(g, i, d, k, ems, abs);
                // Both of those emissions are then cut to 2.0. The cap follows the warning, which
                // shows the uncut value, and precedes the multipliers, so different multipliers
                // for emission and absorption can still part the two.
                ems = std::min(ems, abs);
                v.ross_tab_opac(g, i, d, k) = stored_log(c.ross(g, i, d), v.table_opacity_multiplier(k, 1));
                v.planck_abs_tab_opac(g, i, d, k) = stored_log(abs, v.table_opacity_multiplier(k, 2));
                v.planck_ems_tab_opac(g, i, d, k) = stored_log(ems, v.table_opacity_multiplier(k, 3));
            }
}

// Reads table K on the open unit and stores it; false after an error.
bool read_and_store(std::int32_t k, std::int32_t unformatted, std::string_view file)
{
    const eosopa_table_layout l = layout_of(k);
    table_work w;
    if (!allocate_work(w, l)) return false;
    std::int32_t header_ion_stages = l.num_ion_stages;  // what an unformatted header says again
    // elements and the body views point into w, which therefore has to outlive both reads.
    const eosopa_elements elements = elements_of(k, w);
    read_eosopa_header(k, file, eosopa_unit, main_output_unit, true, unformatted, l, elements, header_ion_stages);
    if (engine_error_state.error_flag) return false;
    read_eosopa_file(k, file, eosopa_unit, unformatted, l, elements, body_of(w, l));
    if (engine_error_state.error_flag) return false;
    store_slices(k, w, l);
    if (!store_ion_fractions(k, w, l, file)) return false;
    // A table without opacities ends here, before anything is written to the module's group
    // opacities for K.
    if (l.opacity_present <= 0) return true;
    common_opacities c;
    if (!common_group_opacities(k, w, l, c)) return false;
    store_group_opacities(k, l, c);
    return true;
}

}  // namespace

// Tables go in ascending order, one complete load at a time, which is what lets
// store_ion_fractions take the highest slots as its own. The first error ends the loop; what was
// stored before it stays in the module.
void load_tabular_opacities()
{
    const std::int32_t tables = opacity_tables_module().num_tabular_opac_tables;
    for (std::int32_t k = 1; k <= tables; ++k) {
        load_eosopa_tables_for_material(k);
        if (engine_error_state.error_flag) return;
    }
}

void load_eosopa_tables_for_material(const std::int32_t& table)
{
    const std::string_view file = opacity_tables_module().tabular_group_opacity_filename(table);
    fortran::write_formatted(main_output_unit, fortran::Format("(////)"), {});
    std::int32_t unformatted = 0;
    open_eosopa_file(eosopa_unit, file, unformatted);
    if (engine_error_state.error_flag) return;
    // The result is dropped because the outcome is also in engine_error_state; the unit is closed
    // after a failed read too, while a failed open has returned above.
    read_and_store(table, unformatted, file);
    fortran::close_unit(eosopa_unit);
}
