/*
 * Puts small atomic models and plasmas, described as plain structs, into the engine's global
 * modules. load_atomic_model maps levels to groups, sums them up, sets the counts, has the arrays
 * allocated and then fills them; load_plasma does the same for materials and zones. The state
 * stays in those modules, shared by whatever runs next in the process. Module arrays are indexed
 * from 1 and the structs' vectors from 0, hence the shifts by one throughout. The remaining
 * functions build ready-made models and join two into one.
 */
#include "tests/support/kinetics_fixture.h"

#include "engine/state/active_atomic_model.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/module_registry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kinetics_fixture {
namespace {

constexpr double avogadro = 6.022e23;

// Gives the group, counted from 1, of each level. A model without a map gets every level as a
// group of its own, so group and level numbers then agree.
std::vector<std::int32_t> group_map(const atomic_model& model)
{
    if (!model.level_to_group.empty()) {
        if (model.level_to_group.size() != model.levels.size())
            throw std::invalid_argument("level_to_group needs one entry per level");
        return model.level_to_group;
    }
    std::vector<std::int32_t> identity(model.levels.size());
    for (std::size_t l = 0; l < identity.size(); ++l) identity[l] = static_cast<std::int32_t>(l + 1);
    return identity;
}

// One group of a model: its first level and the sums over its levels.
struct group_values {
    // Points into the model's own levels, so the model must outlive the collapsed groups; null
    // until a level of the group turns up.
    const level* first = nullptr;
    double statwt = 0.0;
    // Sum of statwt * energy; dividing it by statwt gives the mean energy.
    double weighted_energy = 0.0;
    std::int32_t members = 0;
};

// The highest number in the map sets how many groups there are, so a number left out, as in {1,
// 3}, leaves a group without a first level and throws. Group numbers must start at 1. Two levels
// of weights 2 and 8 at energies 0 and 10.2 add up to statwt 10 and weighted_energy 81.6, a mean
// of 8.16.
std::vector<group_values> collapse(const atomic_model& model, const std::vector<std::int32_t>& map)
{
    const std::int32_t groups = *std::max_element(map.begin(), map.end());
    std::vector<group_values> out(static_cast<std::size_t>(groups));
    for (std::size_t l = 0; l < map.size(); ++l) {
        group_values& g = out[static_cast<std::size_t>(map[l] - 1)];
        const level& lev = model.levels[l];
        if (g.first == nullptr) g.first = &lev;
        g.statwt += lev.statwt;
        g.weighted_energy += lev.statwt * lev.energy;
        ++g.members;
    }
    for (const group_values& g : out)
        if (g.first == nullptr) throw std::invalid_argument("every group needs a level");
    return out;
}

// Must come before allocate_modules, whose routines are run by name and get no sizes passed. The
// pop and spec groupings always have equal counts here.
void set_counts(const atomic_model& model, std::int32_t groups, std::int32_t largest_group)
{
    module_atomic& atomic = atomic_module();
    atomic.num_atomic_species = static_cast<std::int32_t>(model.izgas.size());
    atomic.num_levels_level = static_cast<std::int32_t>(model.levels.size());
    atomic.num_levels_group_pop = groups;
    atomic.num_levels_group_spec = groups;
    atomic.max_levels_in_a_group = largest_group;
    module_atrans& atrans = atrans_module();
    // The fixture has no transitions between single levels: those of the model join groups, and
    // upper and lower are group numbers.
    atrans.num_trans_level = 0;
    atrans.num_trans_group_pop = static_cast<std::int32_t>(model.transitions.size());
    atrans.num_trans_group_spec = atrans.num_trans_group_pop;
    atrans.num_trans_impl = model.implicit_transitions;
    photoiz_xsec_module().max_pix_grid_points = model.pix_grid_points;
}

void allocate_modules()
{
    for (const char* routine :
         {"alloc_initial_module_atomic", "alloc_atomic_level_module_atomic", "alloc_atomic_map_module_atomic",
          "alloc_atomic_group_pop_module_atomic", "alloc_atomic_group_spec_module_atomic",
          "alloc_initial_module_atrans", "alloc_trans_level_module_atrans", "alloc_trans_group_pop_module_atrans", "alloc_trans_group_spec_module_atrans",
          "alloc_trans_group_pop_module_photoiz_xsec", "alloc_trans_group_spec_module_photoiz_xsec",
          "alloc_pix_normalized_grid_module_photoiz_xsec",
          "alloc_initial_module_atdata", "alloc_atom_group_pop_module_atdata", "alloc_atom_group_spec_module_atdata",
          "alloc_trans_group_pop_module_atdata", "alloc_trans_group_spec_module_atdata",
          "alloc_trans_col_group_pop_module_atdata", "alloc_trans_col_group_spec_module_atdata"})
        run_allocation_routine(routine);
}

// Copies the levels as given, with the same group map for pop and spec.
void fill_levels(const atomic_model& model, const std::vector<std::int32_t>& map)
{
    module_atomic& a = atomic_module();
    for (std::int32_t l = 1; l <= a.num_levels_level; ++l) {
        const level& lev = model.levels[static_cast<std::size_t>(l - 1)];
        a.energy_level(l) = lev.energy;
        a.statwt_level(l) = lev.statwt;
        a.ionstg_level(l) = lev.stage;
        a.kgas_level(l) = lev.gas;
        // Only the entry of the level's max_shell_number is written, here and for elradm; the
        // other shells keep what the allocation left.
        a.enbind_level(l, lev.max_shell_number) = lev.enbind;
        a.elradm_level(l, lev.max_shell_number) = lev.elradm;
        a.map_level_to_group_pop(l) = map[static_cast<std::size_t>(l - 1)];
        a.map_level_to_group_spec(l) = map[static_cast<std::size_t>(l - 1)];
    }
}

// Serves the pop and spec arrays alike. A group's energy is the mean of its levels weighted by
// statwt, so that sum must not be zero; stage, gas and shell data come from the group's first
// level alone. Levels of different stages or gases should therefore not share a group.
template <class Array>
void fill_group_arrays(const std::vector<group_values>& groups, const std::vector<std::int32_t>& map,
                       Array& energy, Array& statwt, auto& ionstg, auto& kgas, auto& ocprob, auto& shell,
                       auto& enbind, auto& elradm, auto& members)
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::int32_t g = static_cast<std::int32_t>(i + 1);
        const group_values& v = groups[i];
        energy(g) = v.weighted_energy / v.statwt;
        statwt(g) = v.statwt;
        ionstg(g) = v.first->stage;
        kgas(g) = v.first->gas;
        ocprob(g) = 1.0;
        shell(g) = v.first->max_shell_number;
        enbind(g, v.first->max_shell_number) = v.first->enbind;
        elradm(g, v.first->max_shell_number) = v.first->elradm;
        // Column 1 of a group's row holds the number of its levels; the level numbers follow from
        // column 2.
        members(g, 1) = v.members;
    }
    // Starting at 1 steps over the count column, since the index is raised before it is used. The
    // map {1, 1, 2} gives the rows 2, 1, 2 for group 1 and 1, 3 for group 2.
    std::vector<std::int32_t> filled(groups.size(), 1);
    for (std::size_t l = 0; l < map.size(); ++l) {
        const std::int32_t g = map[l];
        members(g, ++filled[static_cast<std::size_t>(g - 1)]) = static_cast<std::int32_t>(l + 1);
    }
}

// First and last group of every gas and stage, from the active-model arrays.
void fill_gas_ranges(const atomic_model& model)
{
    // Reads kgas and ionstg of levels and groups back from the module, so fill_levels and both
    // fill_group_arrays calls have to come first.
    module_atomic& a = atomic_module();
    const std::int32_t gases = a.num_atomic_species;
    for (std::int32_t g = 1; g <= gases; ++g) {
        a.izgas(g) = model.izgas[static_cast<std::size_t>(g - 1)];
        // Zero means that nothing of this gas has been met yet, which works because levels and
        // groups count from 1. The nlevlk and igroun entries are not reset here: the loops below
        // rely on finding them zero after the allocation.
        a.lkmin_level(g) = a.lkmin_group_pop(g) = a.lkmin_group_spec(g) = 0;
    }
    // A gas gets its first and last level in list order, which is a true range only when its
    // levels stand together. Hydrogen joined with the toy helium gives levels 1-3 and 4-7.
    for (std::int32_t l = 1; l <= a.num_levels_level; ++l) {
        const std::int32_t g = a.kgas_level(l);
        if (a.lkmin_level(g) == 0) a.lkmin_level(g) = l;
        a.lkmax_level(g) = l;
        ++a.nlevlk_level(g);
        // The first level listed for a stage becomes its ground level. Energies are not compared,
        // so a model must list the ground level first.
        if (a.igroun_level(g, a.ionstg_level(l)) == 0) a.igroun_level(g, a.ionstg_level(l)) = l;
    }
    // The same for groups, with the pop and spec entries set together; lkjmin and lkjmax also
    // bound the groups of each stage.
    for (std::int32_t i = 1; i <= a.num_levels_group_pop; ++i) {
        const std::int32_t g = a.kgas_group_pop(i);
        const std::int32_t s = a.ionstg_group_pop(i);
        if (a.lkmin_group_pop(g) == 0) a.lkmin_group_pop(g) = a.lkmin_group_spec(g) = i;
        a.lkmax_group_pop(g) = a.lkmax_group_spec(g) = i;
        ++a.nlevlk_group_pop(g);
        ++a.nlevlk_group_spec(g);
        if (a.igroun_group_pop(g, s) == 0) {
            a.igroun_group_pop(g, s) = a.igroun_group_spec(g, s) = i;
            a.lkjmin(g, s) = i;
        }
        a.lkjmax(g, s) = i;
    }
}

// Expects the group arrays to be filled, as the gas of a transition is looked up through its upper
// group.
void fill_transitions(const atomic_model& model)
{
    module_atrans& t = atrans_module();
    module_photoiz_xsec& p = photoiz_xsec_module();
    module_atdata& d = atdata_module();
    for (std::int32_t i = 1; i <= t.num_trans_group_pop; ++i) {
        const transition& tr = model.transitions[static_cast<std::size_t>(i - 1)];
        t.ittype_group_pop(i) = t.ittype_group_spec(i) = tr.type;
        t.lupper_group_pop(i) = t.lupper_group_spec(i) = tr.upper;
        t.llower_group_pop(i) = t.llower_group_spec(i) = tr.lower;
        t.etrans_group_pop(i) = t.etrans_group_spec(i) = tr.etrans;
        t.oscstr_group_pop(i) = t.oscstr_group_spec(i) = tr.oscstr;
        p.hvedge_group_pop(i) = p.hvedge_group_spec(i) = tr.hvedge;
        p.pixs0_group_pop(i) = p.pixs0_group_spec(i) = tr.pixs0;
        // The same logarithm fills ten entries, so the coefficient does not vary with k.
        for (std::int32_t k = 1; k <= 10; ++k) {
            d.cldexa_group_pop(k, i) = d.cldexa_group_spec(k, i) = tr.ln_collisional_excitation;
            d.clreca_group_pop(k, i) = d.clreca_group_spec(k, i) = tr.ln_collisional_recombination;
        }
    }
    const std::int32_t gases = atomic_module().num_atomic_species;
    for (std::int32_t g = 1; g <= gases; ++g) {
        // With 0 and -1 a loop from mintrn to maxtrn runs no times for a gas without transitions.
        t.mintrn(g) = 0;
        t.maxtrn(g) = -1;
    }
    // The range spans everything between a gas's first and last transition, so a model has to list
    // its transitions gas by gas.
    for (std::int32_t i = 1; i <= t.num_trans_group_pop; ++i) {
        const std::int32_t g = atomic_module().kgas_group_pop(t.lupper_group_pop(i));
        if (t.mintrn(g) == 0) t.mintrn(g) = i;
        t.maxtrn(g) = i;
    }
}

// Gives every gas the same grid.
void fill_rate_grid(const rate_grid& grid)
{
    module_atdata& d = atdata_module();
    for (std::int32_t g = 1; g <= atomic_module().num_atomic_species; ++g) {
        d.temin(g) = grid.temin;
        d.dlogte(g) = grid.dlogte;
        d.ndatte(g) = grid.ndatte;
        // The upper end follows from the step: ndatte points have ndatte - 1 steps between them. A
        // temin of 1, a dlogte of 0.5 and 5 points reach 10^(0.5 * 4) = 100.
        d.temax(g) = grid.temin * std::pow(10.0, grid.dlogte * (grid.ndatte - 1));
        d.demin(g) = grid.demin;
        d.dlogde(g) = grid.dlogde;
        d.ndatde(g) = grid.ndatde;
    }
}

}  // namespace

// The order of the calls matters: the counts before the allocation, the allocation before the
// filling, and the levels and groups before the ranges and transitions that look them up. The
// model is activated last, once its arrays hold their values, and the two transition routines run
// after that. Throws std::invalid_argument for a model without gases or levels, or with a faulty
// map.
void load_atomic_model(const atomic_model& model)
{
    if (model.izgas.empty() || model.levels.empty())
        throw std::invalid_argument("a model needs gases and levels");
    const std::vector<std::int32_t> map = group_map(model);
    const std::vector<group_values> groups = collapse(model, map);
    // The longest row that map_group_to_level needs, apart from its count column.
    std::int32_t largest = 1;
    for (const group_values& g : groups) largest = std::max(largest, g.members);
    set_counts(model, static_cast<std::int32_t>(groups.size()), largest);
    allocate_modules();
    module_atomic& a = atomic_module();
    fill_levels(model, map);
    fill_group_arrays(groups, map, a.energy_group_pop, a.statwt_group_pop, a.ionstg_group_pop, a.kgas_group_pop,
                      a.ocprob_group_pop, a.max_shell_number_group_pop, a.enbind_group_pop, a.elradm_group_pop,
                      a.map_group_to_level_pop);
    fill_group_arrays(groups, map, a.energy_group_spec, a.statwt_group_spec, a.ionstg_group_spec, a.kgas_group_spec,
                      a.ocprob_group_spec, a.max_shell_number_group_spec, a.enbind_group_spec, a.elradm_group_spec,
                      a.map_group_to_level_spec);
    fill_gas_ranges(model);
    fill_transitions(model);
    fill_rate_grid(model.grid);
    set_active_atomic_model(0);
    run_allocation_routine("alloc_transitions_module_atrans");
    run_allocation_routine("alloc_transitions_module_rate_coefs");
    a.ocprob_tot.release();
    a.declow_tot.release();
    if (engine_error_state.error_flag) throw std::runtime_error("the fixture model could not be allocated");
}

// Sets the counts, allocates, and fills only when the engine reports no error, since the arrays
// could otherwise not be relied on.
void load_plasma(const plasma& plasma)
{
    module_plasma& p = plasma_module();
    p.num_materials = static_cast<std::int32_t>(plasma.materials.size());
    p.num_zones = static_cast<std::int32_t>(plasma.zones.size());
    run_allocation_routine("alloc_init_arr_module_plasma");
    run_allocation_routine("alloc_material_density");
    run_allocation_routine("alloc_plasma_params");
    if (engine_error_state.error_flag) throw std::runtime_error("the fixture plasma could not be allocated");
    for (std::int32_t m = 1; m <= p.num_materials; ++m) {
        const material& mat = plasma.materials[static_cast<std::size_t>(m - 1)];
        p.material_atomic_weight(m) = mat.atomic_weight;
        p.num_atoms_in_matr(m) = static_cast<std::int32_t>(mat.gases.size());
        // Each material needs as many fractions as gases; slots beyond its own number are not
        // written.
        for (std::size_t j = 0; j < mat.gases.size(); ++j) {
            const std::int32_t slot = static_cast<std::int32_t>(j + 1);
            p.atom_index_in_matr(slot, m) = mat.gases[j];
            p.atomic_fraction_in_matr(slot, m) = mat.fractions[j];
        }
    }
    for (std::int32_t k = 1; k <= p.num_zones; ++k) {
        const zone& z = plasma.zones[static_cast<std::size_t>(k - 1)];
        p.elec_temperature(k) = z.te;
        p.ion_temperature(k) = z.ti;
        // A zone may list fewer densities than there are materials, and the rest are set to zero:
        // with three materials, a zone given {0.1} gets 0.1, 0 and 0.
        for (std::int32_t m = 1; m <= p.num_materials; ++m)
            p.material_density(m, k) = static_cast<std::size_t>(m - 1) < z.density.size()
                                           ? z.density[static_cast<std::size_t>(m - 1)]
                                           : 0.0F;
    }
}

// Grams per cubic centimetre from an ion density and the weight in grams per mole: 6.022e22 ions
// of weight 1 make 0.1.
double mass_density_for(double ions_per_cm3, double atomic_weight)
{
    return ions_per_cm3 * atomic_weight / avogadro;
}

// Two bound levels and the bare ion, with energies in eV from the ground level. Each etrans is the
// difference of its two levels, such as 13.6 - 10.2 = 3.4 for the last one. No map is given, so
// the numbers in the transitions are those of the levels.
atomic_model hydrogen_three_levels()
{
    atomic_model h;
    h.izgas = {1};
    h.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                {.gas = 1, .stage = 1, .statwt = 8.0, .energy = 10.2},
                {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 13.6}};
    h.transitions = {{.type = 1, .upper = 2, .lower = 1, .etrans = 10.2, .oscstr = 0.4162F},
                     {.type = 6, .upper = 3, .lower = 1, .etrans = 13.6, .hvedge = 13.6F, .pixs0 = 6.3e-18F},
                     {.type = 6, .upper = 3, .lower = 2, .etrans = 3.4, .hvedge = 3.4F, .pixs0 = 1.4e-17F}};
    return h;
}

// Energies count from the neutral ground level across all three stages, so the bare ion lies at
// 24.6 + 54.4 = 79.0. The level at 20.0 takes part in no transition.
atomic_model toy_helium()
{
    atomic_model he;
    he.izgas = {2};
    he.levels = {{.gas = 1, .stage = 1, .statwt = 1.0, .energy = 0.0},
                 {.gas = 1, .stage = 1, .statwt = 4.0, .energy = 20.0},
                 {.gas = 1, .stage = 2, .statwt = 2.0, .energy = 24.6},
                 {.gas = 1, .stage = 3, .statwt = 1.0, .energy = 79.0}};
    he.transitions = {{.type = 6, .upper = 3, .lower = 1, .etrans = 24.6, .hvedge = 24.6F, .pixs0 = 7.4e-18F},
                      {.type = 6, .upper = 4, .lower = 3, .etrans = 54.4, .hvedge = 54.4F, .pixs0 = 1.6e-18F}};
    return he;
}

// Appends b to a, moving b's gases past a's gases and its groups past a's highest group number.
// For hydrogen and the toy helium the shifts are 1 and 3: helium's transition from 3 to 1 becomes
// 6 to 4. The rate grid and the other settings are those of a; b's are dropped.
atomic_model combined(const atomic_model& a, const atomic_model& b)
{
    atomic_model out = a;
    const std::int32_t gas_shift = static_cast<std::int32_t>(a.izgas.size());
    const std::vector<std::int32_t> map_a = group_map(a);
    const std::int32_t group_shift = *std::max_element(map_a.begin(), map_a.end());
    const std::vector<std::int32_t> map_b = group_map(b);
    out.izgas.insert(out.izgas.end(), b.izgas.begin(), b.izgas.end());
    // The map is always written out, even when neither model had one, because the appended levels
    // need an entry each.
    out.level_to_group = map_a;
    for (level lev : b.levels) {
        lev.gas += gas_shift;
        out.levels.push_back(lev);
    }
    for (std::int32_t g : map_b) out.level_to_group.push_back(g + group_shift);
    // Transitions name groups, not levels, so they move by the group shift; the two differ when a
    // puts several levels in a group.
    for (transition t : b.transitions) {
        t.upper += group_shift;
        t.lower += group_shift;
        out.transitions.push_back(t);
    }
    return out;
}

}  // namespace kinetics_fixture
