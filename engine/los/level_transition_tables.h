#pragma once
// The level and transition tables of a tabulated atomic data set, and their
// block in the energy-and-transition-data file (.etd).
//
// aed_level_tables(): the data set of one gas. Levels first_level ..
//   last_level are written; level l is levels[l - 1]. The non-zero entries
//   of transition_map, in map order, are the transitions written (1-based
//   indices into transitions). Nothing in a run fills it: a run that asks
//   for tabulated atomic data is refused when its input is stored.
// write_level_and_trans_tables(unit) (spectra_and_images.h): only for unit
//   index 83 (the .etd file) while its tables-written flag is clear and a
//   data set with levels is held: appends the block (a rule, the gas
//   heading, one line per level, the transition heading, one line per
//   mapped transition, a rule) and sets the flag. Checked before anything
//   is written, each refused with engine error 9999 "Exception thrown in
//   -write_level_and_trans_tables-:  " + the detail:
//     "Bad value for <first_level>" (<last_level>): outside the levels held;
//     "Bad value for <transition_map>": an entry outside 1..transitions;
//     "Bad value for <upper_level>" (<lower_level>): a mapped transition's
//       level outside 0..levels held;
//     "Level symbol longer than 10 characters" ("Level label longer than
//       130 characters"): a text that does not fit its field.
//   A failed write fails the step when the file is closed.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t aed_symbol_length = 10;
inline constexpr std::size_t aed_label_length = 130;

struct aed_level {
    std::int32_t ion_stage = 0;       // 1 = neutral
    double energy = 0.0;              // eV
    double statistical_weight = 0.0;
    double j = 0.0;                   // total angular momentum
    std::string symbol;               // at most 10 characters
    std::string label;                // at most 130 characters
};

struct aed_transition {
    std::int32_t upper = 0;
    std::int32_t lower = 0;
    std::int32_t type = 0;            // 1 to 5 bound-bound, 6 to 9 bound-free
    float energy = 0.0f;              // eV
    float strength = 0.0f;            // oscillator strength, or edge cross-section (Mb)
};

struct aed_level_tables_type {
    std::int32_t gas_index = 1;
    std::int32_t atomic_number = 0;
    std::int32_t first_level = 0;
    std::int32_t last_level = 0;
    std::vector<aed_level> levels;
    std::vector<aed_transition> transitions;
    std::vector<std::int32_t> transition_map;
};
aed_level_tables_type& aed_level_tables();
