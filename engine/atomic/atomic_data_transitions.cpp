// Numbering of the level transitions of an atomic data file: the checks of
// a record's file levels, the order of its two ends and the creation of a
// transition in the level index table.

#include "engine/atomic/atomic_data_body.h"

#include "engine/atomic/transition_index.h"
#include "engine/runtime/output_files.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"

#include <string>
#include <utility>

namespace fio = didevod::fortran;

bool check_file_level(atomic_data_body& body, std::int32_t level)
{
    return body.in.in_range("file level", level, 1, body.file_levels);
}

bool file_level_selected(const atomic_data_body& body, std::int32_t level)
{
    return atomic_module().level_selection_level(level, body.igas) > 0;
}

bool pair_selected(atomic_data_body& body, std::int32_t upper, std::int32_t lower)
{
    // False means either a level out of range or a pair left out of the selection;
    // read_autoionisation_section tells them apart by the engine error flag. Both range checks
    // come first because the selection table is indexed by the level.
    return check_file_level(body, upper) && check_file_level(body, lower) && file_level_selected(body, upper) &&
           file_level_selected(body, lower);
}

bool engine_pair(atomic_data_body& body, std::int32_t upper_file, std::int32_t lower_file, std::int32_t& upper,
                 std::int32_t& lower)
{
    upper = body.file_level_map(upper_file);
    lower = body.file_level_map(lower_file);
    return order_engine_pair(body.in, upper_file, lower_file, upper, lower);
}

bool order_engine_pair(atomic_data_input& in, std::int32_t upper_file, std::int32_t lower_file, std::int32_t& upper,
                       std::int32_t& lower)
{
    // Equality is tested on engine levels, while the message names the file levels that the record
    // held.
    if (upper == lower) {
        std::string pair;
        fio::write_formatted(pair, "(A,I7,A,I7,A)", {"the record of file levels (", upper_file, ",", lower_file,
                                                      ") joins a level to itself"});
        return in.fail(pair);
    }
    if (upper < lower) {
        fio::write_formatted(main_output_unit, "(/,A,I8,5X,A,I8,/)",
                             {"***WARNING:  index order problem encountered:  iupper =", upper, "ilower =", lower});
        std::swap(upper, lower);
    }
    return true;
}

bool next_transition(atomic_data_body& body, std::int32_t& t)
{
    // A negative count marks that the arrays ran full, and it sticks: later calls fail at once
    // instead of numbering again from 0. The limit applies only while storing. With
    // num_trans_level 500, the 501st request sets the count to -1.
    if (body.transitions < 0) return false;
    t = ++body.transitions;
    // The level transition arrays are allocated for num_trans_level.
    if (body.storing && t > atrans_module().num_trans_level) {
        body.transitions = -1;
        return false;
    }
    return true;
}

bool out_of_room(const atomic_data_body& body) { return body.transitions < 0; }

bool new_transition(atomic_data_body& body, std::int32_t upper, std::int32_t lower, std::int32_t type, std::int32_t& t)
{
    if (!next_transition(body, t)) return false;
    set_transition_index_level(upper, lower, t);
    if (engine_error_state.error_flag) return false;
    // Without storing, the transition is only numbered and indexed, so that later records of the
    // same pair can find it; the level arrays are not touched.
    if (!body.storing) return true;
    auto& atrans = atrans_module();
    const auto& atomic = atomic_module();
    atrans.ittype_level(t) = type;
    atrans.lupper_level(t) = upper;
    atrans.llower_level(t) = lower;
    // An autoionisation transition keeps the energy it was allocated with.
    if (type != autoionisation_type)
        atrans.etrans_level(t) = atomic.energy_level(upper) - atomic.energy_level(lower);
    return true;
}

void split_level_code(std::int32_t version, std::int32_t code, std::int32_t& first, std::int32_t& second)
{
    // A code is first * base + second, so second must stay below the base: 120034 in version 6 and
    // 1200034 in version 7 both give 12 and 34. Which end is the upper level is up to the caller:
    // autoionisation records put the lower first, cross-section records the upper.
    const std::int32_t base = version <= 6 ? 10000 : 100000;
    first = code / base;
    second = code % base;
}

// Version 10 uses packed codes again, so this is not a plain threshold.
bool has_pair_integers(std::int32_t version) { return version == 9 || version >= 11; }
