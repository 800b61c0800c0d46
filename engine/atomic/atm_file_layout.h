#pragma once
// Record layouts of the atomic-model (ATM) file, by format number 0 to 5.
// Columns count from 1 and are inclusive; a field whose first column is 0
// is absent from that format.

#include "engine/atomic/atm_tables.h"

#include <array>

struct atm_columns {
    int first = 0;
    int last = 0;

    bool present() const { return first > 0; }
};

// What an ATM format holds, in the order the file gives it.
struct atm_layout {
    // Count lines from line 10, one count each, into these per-gas tables.
    int num_count_lines;
    std::array<atm_gas_ints atm_file_tables::*, 4> count_targets;
    int first_level_line;

    atm_columns level_index, ion_index, selection, pop_group, spec_group, energy, term, config;

    // Group sections: 0 none, 1 population only, 2 population then spectral.
    int num_sections;
    atm_columns pop_count, spec_count;
    atm_columns group_index, split_index, group_text;
};

inline constexpr int atm_lowest_format = 0;
inline constexpr int atm_highest_format = 5;

// Layout of a format number in atm_lowest_format .. atm_highest_format.
const atm_layout& atm_layout_of_format(int format);

// Fixed header positions, the same in every format.
inline constexpr atm_columns atm_format_number_columns{31, 33};
inline constexpr atm_columns atm_data_file_columns{17, 336};
inline constexpr atm_columns atm_atomic_number_columns{17, 19};
inline constexpr atm_columns atm_count_columns{49, 56};
inline constexpr int atm_first_count_line = 10;
// Lines not read between the count lines and the level lines, and before
// and after the count line of a group section.
inline constexpr int atm_lines_before_levels = 4;
inline constexpr int atm_lines_before_section_count = 2;
inline constexpr int atm_lines_after_section_count = 4;
