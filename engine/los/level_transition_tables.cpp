/*
 * Formats one gas's levels and transitions as a text block on an output unit, checking the data
 * set before the first line goes out. The entry point runs three checks and then two writers,
 * which index the vectors with no bounds tests of their own. The order matters: the text check
 * walks the level range that the range check has just accepted. A flag reached through
 * step_output() is set after the last line, so a refused data set leaves it clear.
 */
#include "engine/los/level_transition_tables.h"

#include "engine/los/spectra_and_images.h"
#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <string_view>

namespace fortran = didevod::fortran;

namespace {

constexpr std::string_view routine = "write_level_and_trans_tables";
const std::string rule_line = "# " + std::string(64, '-');

std::size_t level_count(const aed_level_tables_type& t)
{
    return t.levels.size();
}

bool level_range_fits(const aed_level_tables_type& t)
{
    // Signed 64-bit, so a negative first_level compares as negative instead of turning into a huge
    // unsigned number.
    const auto count = static_cast<std::int64_t>(level_count(t));
    if (t.first_level < 1 || t.first_level > count) {
        raise_bad_value(routine, "first_level");
        return false;
    }
    // An empty range is refused too: with 5 levels held, 2 to 5 passes and 4 to 3 does not.
    if (t.last_level < t.first_level || t.last_level > count) {
        raise_bad_value(routine, "last_level");
        return false;
    }
    return true;
}

// Covers only the levels to be written; an overlong text outside the range is no obstacle.
bool level_texts_fit(const aed_level_tables_type& t)
{
    for (std::int32_t l = t.first_level; l <= t.last_level; ++l) {
        const aed_level& level = t.levels[static_cast<std::size_t>(l - 1)];
        if (level.symbol.size() > aed_symbol_length) {
            raise_engine_error(engine_error_code_exception, "Exception thrown in -write_level_and_trans_tables-:  "
                                                            "Level symbol longer than 10 characters");
            return false;
        }
        if (level.label.size() > aed_label_length) {
            raise_engine_error(engine_error_code_exception, "Exception thrown in -write_level_and_trans_tables-:  "
                                                            "Level label longer than 130 characters");
            return false;
        }
    }
    return true;
}

// Looks only at transitions the map names, since the others are not written.
bool transitions_fit(const aed_level_tables_type& t)
{
    const auto levels = static_cast<std::int64_t>(level_count(t));
    const auto count = static_cast<std::int64_t>(t.transitions.size());
    for (const std::int32_t entry : t.transition_map) {
        if (entry == 0)
            continue;
        if (entry < 0 || entry > count) {
            raise_bad_value(routine, "transition_map");
            return false;
        }
        const aed_transition& tr = t.transitions[static_cast<std::size_t>(entry - 1)];
        // Zero passes because level numbers are printed here and are not used as an index.
        if (tr.upper < 0 || tr.upper > levels) {
            raise_bad_value(routine, "upper_level");
            return false;
        }
        if (tr.lower < 0 || tr.lower > levels) {
            raise_bad_value(routine, "lower_level");
            return false;
        }
    }
    return true;
}

// The text must not exceed length: the subtraction is unsigned, so 11 characters for a field of 10
// would wrap to a huge count. level_texts_fit rules that out beforehand.
std::string padded(const std::string& text, std::size_t length)
{
    return text + std::string(length - text.size(), ' ');
}

void write_levels(std::int32_t unit, const aed_level_tables_type& t)
{
    static const fortran::Format gas_line("('#  For gas index    =',I6,'    Atomic number =',I6)");
    static const fortran::Format count_line(
        "('#  Number of levels =',I6,'    Min. index    =',I6,'    Max. index =',I6)");
    // The 1P scale factor stays in force until 0P cancels it; without the 0P, a J of 1.5 would
    // print as 15.0.
    static const fortran::Format level_line("(I6,I9,4X,1PE14.6,5X,E15.7,5X,0PF5.1,9X,A,A)");
    fortran::write_line(unit, "#");
    fortran::write_formatted(unit, gas_line, {t.gas_index, t.atomic_number});
    // Gives the number of levels held, not the number listed: 10 held with a range of 3 to 5
    // prints 10, 3, 5.
    fortran::write_formatted(unit, count_line,
                             {static_cast<std::int32_t>(level_count(t)), t.first_level, t.last_level});
    fortran::write_line(unit, "#");
    fortran::write_line(unit, "# index     stage      energy          weight      J        symbol");
    fortran::write_line(unit, "#");
    for (std::int32_t l = t.first_level; l <= t.last_level; ++l) {
        const aed_level& level = t.levels[static_cast<std::size_t>(l - 1)];
        fortran::write_formatted(unit, level_line,
                                 {l, level.ion_stage, level.energy, level.statistical_weight, level.j,
                                  padded(level.symbol, aed_symbol_length), padded(level.label, aed_label_length)});
    }
}

void write_transitions(std::int32_t unit, const aed_level_tables_type& t)
{
    static const fortran::Format count_line("('# Number of transitions =',I8)");
    static const fortran::Format first_head(
        "('# upper',T10,'lower',T19,'trans',T27,'trans.',T35,'energy',T50,'osc. str./')");
    static const fortran::Format second_head(
        "('# level',T10,'level',T19,'index',T27,'type',T35,'(eV)',T50,'edge xsec (MB)')");
    static const fortran::Format transition_line("(T2,I6,T8,I6,T15,I8,T24,I5,T32,1PE14.5,T49,E12.3)");
    // Counted ahead because the heading precedes the lines. A repeated entry counts each time: a
    // map of 3, 0, 1, 3 gives 3 and lists 3, 1, 3.
    std::int32_t mapped = 0;
    for (const std::int32_t entry : t.transition_map)
        mapped += entry != 0 ? 1 : 0;
    fortran::write_line(unit, "#");
    fortran::write_line(unit, "# Transition data:");
    fortran::write_line(unit, "#");
    fortran::write_formatted(unit, count_line, {mapped});
    fortran::write_line(unit, "#");
    fortran::write_formatted(unit, first_head, {});
    fortran::write_formatted(unit, second_head, {});
    fortran::write_line(unit, "#");
    for (const std::int32_t entry : t.transition_map) {
        if (entry == 0)
            continue;
        const aed_transition& tr = t.transitions[static_cast<std::size_t>(entry - 1)];
        fortran::write_formatted(unit, transition_line,
                                 {tr.upper, tr.lower, entry, tr.type, static_cast<double>(tr.energy),
                                  static_cast<double>(tr.strength)});
    }
}

}  // namespace

aed_level_tables_type& aed_level_tables()
{
    static aed_level_tables_type tables;
    return tables;
}

void write_level_and_trans_tables(std::int32_t unit_index)
{
    const aed_level_tables_type& t = aed_level_tables();
    // These cases return without an error; with no levels held the flag stays clear, so a later
    // call can still write.
    if (unit_index != level_transition_data_unit || step_output().etd_written || t.levels.empty())
        return;
    if (!level_range_fits(t) || !level_texts_fit(t) || !transitions_fit(t))
        return;
    const std::int32_t unit = unit_number(unit_index);
    fortran::write_line(unit, rule_line);
    write_levels(unit, t);
    write_transitions(unit, t);
    fortran::write_line(unit, rule_line);
    step_output().etd_written = true;
}
