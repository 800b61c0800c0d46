/*
 * Writes the active atomic model as a text table: the levels of each species, then the transitions
 * in ascending energy. Indices are checked before they are used to reach other arrays, and a bad
 * one raises an error and ends the writing. Transition lines are formed and counted first, since
 * the heading needs the count, and are then written through a sorted index. A flag in the shared
 * step output is set after the closing rule, so a finished table is not written twice, while a
 * failed attempt can be repeated.
 */
#include "engine/driver/etd_file.h"

#include "engine/runtime/active_counts.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/numeric_utils.h"

#include <string>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

constexpr std::string_view routine = "write_atdata_to_etd_file";
// Upper bound for the stage index of igroun, tested before that array is read.
constexpr std::int32_t max_ion_stage = 103;
const std::string rule_line = "# " + std::string(64, '-');

// Holds the model's counts so that the helpers test 1-based indices against the same limits. An
// index of 0 fails every one of these tests.
struct level_checks {
    std::int32_t num_levels;
    std::int32_t num_species;

    bool level(std::int32_t l) const { return l >= 1 && l <= num_levels; }
    bool species(std::int32_t g) const { return g >= 1 && g <= num_species; }
    static bool stage(std::int32_t s) { return s >= 1 && s <= max_ion_stage; }
};

void write_species_heading(std::int32_t unit, std::int32_t g)
{
    const module_atomic& atomic = atomic_module();
    static const fortran::Format gas_line("('#  For gas index    =',I6,'    Atomic number =',I6)");
    static const fortran::Format count_line(
        "('#  Number of levels =',I6,'    Min. index    =',I6,'    Max. index =',I6)");
    fortran::write_line(unit, "#");
    fortran::write_formatted(unit, gas_line, {g, atomic.izgas(g)});
    // Both ends are included: indices 5 to 9 are 5 levels. The heading is written before the level
    // indices are checked.
    fortran::write_formatted(unit, count_line,
                             {atomic.lkmax(g) - atomic.lkmin(g) + 1, atomic.lkmin(g), atomic.lkmax(g)});
    fortran::write_line(unit, "#");
    fortran::write_line(unit, "# index     stage      wrt ground      weight      J        symbol     ");
    fortran::write_line(unit, "#");
}

// The levels of species g; false after a bad index.
bool write_species_levels(std::int32_t unit, std::int32_t g, const level_checks& checks)
{
    const module_atomic& atomic = atomic_module();
    static const fortran::Format level_line("(I6,I9,4X,1PE14.6,5X,E15.7,5X,0PF5.1,9X,A10,A130)");
    write_species_heading(unit, g);
    // The checks follow the chain of look-ups: l gives the stage, and the stage gives the ground
    // level. Each error names the array that supplied the bad index. If lkmax lies below lkmin,
    // the species has a heading and no rows.
    for (std::int32_t l = atomic.lkmin(g); l <= atomic.lkmax(g); ++l) {
        if (!checks.level(l)) {
            raise_bad_value(routine, "lkmax");
            return false;
        }
        const std::int32_t stage = atomic.ionstg(l);
        if (!level_checks::stage(stage)) {
            raise_bad_value(routine, "ionstg");
            return false;
        }
        const std::int32_t ground = atomic.igroun(g, stage);
        if (!checks.level(ground)) {
            raise_bad_value(routine, "igroun");
            return false;
        }
        // Energies are relative to the ground level of the same ion stage, so that level is listed
        // at 0. In the format, 0P cancels the scale factor 1P before F5.1; with it still in force,
        // 2.5 would be printed as 25.0.
        fortran::write_formatted(unit, level_line,
                                 {l, stage, atomic.energy(l) - atomic.energy(ground), atomic.statwt(l),
                                  atomic.xjqn(l), atomic.trmsym(l), atomic.config_etd(l)});
    }
    return true;
}

bool written_type(std::int32_t type)
{
    // Type 9 and types above 10 are left out of the file.
    return (type >= 1 && type <= 8) || type == 10;
}

double sort_key(std::int32_t t)
{
    const module_atrans& atrans = atrans_module();
    // Keys are formed for unlisted types too, because the sort covers all transitions and the
    // writer drops the unlisted ones later.
    if (atrans.ittype(t) < 10)
        return atrans.etrans(t) + atrans.uta_lineshift(t);
    return photoiz_xsec_module().hvedge(t);
}

// A bound-bound line whose upper level lies above the ground level of the
// next ion stage of its lower level is written as type 2.
bool upper_above_next_ground(std::int32_t t, const level_checks& checks)
{
    const module_atomic& atomic = atomic_module();
    const module_atrans& atrans = atrans_module();
    // The lower level must already have been validated, as it is used as an index here without a
    // check.
    const std::int32_t lower = atrans.llower(t);
    const std::int32_t g = atomic.kgas(lower);
    const std::int32_t next_stage = atomic.ionstg(lower) + 1;
    // A lower level in stage 103 has no next stage to compare with, so its line keeps its type.
    if (!checks.species(g) || !level_checks::stage(next_stage))
        return false;
    const std::int32_t ground = atomic.igroun(g, next_stage);
    // Strictly above: with the next ground level at 55, an upper level at 60 qualifies and one at
    // 55 does not.
    return checks.level(ground) && atomic.energy(atrans.lupper(t)) - atomic.energy(ground) > 0.0;
}

// The columns of one transition line; `listed` is false for the types the
// file leaves out.
struct transition_line {
    double energy = 0.0;
    double last_value = 0.0;
    std::int32_t upper = 0;
    std::int32_t lower = 0;
    std::int32_t type = 0;
    bool listed = false;
};

transition_line line_of_transition(std::int32_t t, const level_checks& checks)
{
    const module_atrans& atrans = atrans_module();
    const module_photoiz_xsec& xsec = photoiz_xsec_module();
    transition_line line{
        0.0, 0.0, atrans.lupper(t), atrans.llower(t), atrans.ittype(t), written_type(atrans.ittype(t))};
    // An unlisted line keeps zero values and is returned before its levels are used, which matters
    // because their indices were not validated.
    if (!line.listed)
        return line;
    // Types 1 to 5 report the shifted line energy and the oscillator strength; the remaining
    // listed types, 6 to 8 and 10, report the cross section at the edge in the same column.
    if (line.type <= 5) {
        line.energy = atrans.etrans(t) + atrans.uta_lineshift(t);
        line.last_value = atrans.oscstr(t);
        // Changes the type in the file only; atrans.ittype is left alone.
        if (upper_above_next_ground(t, checks))
            line.type = 2;
    } else {
        line.energy = line.type == 10 ? static_cast<double>(xsec.hvedge(t)) : atrans.etrans(t);
        line.last_value = xsec.pixs0(t);
    }
    return line;
}

void write_transition_heading(std::int32_t unit, std::int32_t count)
{
    static const fortran::Format count_line("('# Number of transitions =',I8)");
    static const fortran::Format titles("('# upper',T10,'lower',T19,'trans',T27,'trans.',T35,'energy',T50,"
                                        "'osc. str./')");
    static const fortran::Format units("('# level',T10,'level',T19,'index',T27,'type',T35,'(eV)',T50,"
                                       "'edge xsec (MB)')");
    fortran::write_line(unit, "#");
    fortran::write_line(unit, "# Transition data:");
    fortran::write_line(unit, "#");
    fortran::write_formatted(unit, count_line, {count});
    fortran::write_line(unit, "#");
    fortran::write_formatted(unit, titles, {});
    fortran::write_formatted(unit, units, {});
    fortran::write_line(unit, "#");
}

// Levels of every written transition must exist; false after a bad one.
bool transition_levels_valid(std::int32_t num_trans, const level_checks& checks)
{
    const module_atrans& atrans = atrans_module();
    for (std::int32_t t = 1; t <= num_trans; ++t) {
        // Skipped types may hold level indices that do not exist, and this is no error because
        // they are not written.
        if (!written_type(atrans.ittype(t)))
            continue;
        // If both levels are bad, the lower one is named.
        if (!checks.level(atrans.llower(t)) || !checks.level(atrans.lupper(t))) {
            raise_bad_value(routine, checks.level(atrans.llower(t)) ? "lupper" : "llower");
            return false;
        }
        if (!checks.species(atomic_module().kgas(atrans.llower(t)))) {
            raise_bad_value(routine, "kgas");
            return false;
        }
    }
    return true;
}

// Two parallel arrays: the sort key, and the transition it belongs to.
struct sorted_transitions {
    engine_array<double, 1> sortes{"sortes"};
    engine_array<std::int32_t, 1> itsort{"itsort"};
};

// Transition indices in ascending order of their energy; false after an
// allocation failure.
bool sort_transitions(std::int32_t num_trans, sorted_transitions& sorted)
{
    if (!sorted.sortes.allocate("sortes", num_trans)) {
        report_alloc_error(routine, "sortes", num_trans, 0, 0, 0, 0);
        return false;
    }
    if (!sorted.itsort.allocate("itsort", num_trans)) {
        report_alloc_error(routine, "itsort", num_trans, 0, 0, 0, 0);
        return false;
    }
    for (std::int32_t t = 1; t <= num_trans; ++t) {
        // Starts as the identity and is reordered together with the keys: keys 30, 10, 20 leave
        // itsort as 2, 3, 1.
        sorted.itsort(t) = t;
        sorted.sortes(t) = sort_key(t);
    }
    // An empty model has nothing to sort and still counts as success.
    if (num_trans > 0)
        heapsort2(num_trans, sorted.sortes.data(), sorted.itsort.data());
    return true;
}

// The lines are formed in transition order and written in energy order, so
// the per-transition arrays are read in one pass rather than at random.
void write_transitions(std::int32_t unit, std::int32_t num_trans, const sorted_transitions& sorted,
                       const level_checks& checks)
{
    std::vector<transition_line> lines;
    lines.reserve(static_cast<std::size_t>(num_trans));
    std::int32_t count = 0;
    for (std::int32_t t = 1; t <= num_trans; ++t) {
        // Unlisted transitions get an entry too, so that transition t is found at lines[t - 1].
        lines.push_back(line_of_transition(t, checks));
        count += lines.back().listed ? 1 : 0;
    }
    write_transition_heading(unit, count);
    static const fortran::Format format("(1X,I6,I6,1X,I8,1X,I5,3X,1PE14.5,3X,E12.3)");
    constexpr std::int32_t prefetch_distance = 16;  // lines are read at random: fetch ahead
    for (std::int32_t k = 1; k <= num_trans; ++k) {
        // Purely a speed hint; the bound keeps the look-ahead inside itsort, so the last 16 rounds
        // do without it.
        if (k + prefetch_distance <= num_trans)
            __builtin_prefetch(&lines[static_cast<std::size_t>(sorted.itsort(k + prefetch_distance) - 1)]);
        const std::int32_t t = sorted.itsort(k);
        const transition_line& line = lines[static_cast<std::size_t>(t - 1)];
        if (line.listed)
            fortran::write_formatted(unit, format,
                                     {line.upper, line.lower, t, line.type, line.energy, line.last_value});
    }
}

}  // namespace

void write_atdata_to_etd_file(std::int32_t unit)
{
    const std::int32_t num_species = atomic_module().num_atomic_species;
    // With no species, not even a rule line is written.
    if (num_species <= 0 || step_output().etd_written)
        return;
    const std::int32_t num_trans = active_num_trans();
    const level_checks checks{active_num_levels(), num_species};
    fortran::write_line(unit, rule_line);
    for (std::int32_t g = 1; g <= num_species; ++g) {
        if (!write_species_levels(unit, g, checks))
            return;
    }
    // Must come before the lines are formed, since forming them follows the level indices without
    // further checks. The level tables are already in the file by then.
    if (!transition_levels_valid(num_trans, checks))
        return;
    sorted_transitions sorted;
    if (!sort_transitions(num_trans, sorted))
        return;
    write_transitions(unit, num_trans, sorted, checks);
    fortran::write_line(unit, rule_line);
    // Set on full success only; the error returns above leave it false.
    step_output().etd_written = true;
}
