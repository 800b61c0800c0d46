/*
 * Holds the column positions and line counts that tell the atomic-model reader where each field
 * stands in formats 0 to 5. The table is indexed by format number, so the order of its entries
 * matters. Formats 2 to 5 share one builder and differ in their count lines and group columns.
 */
#include "engine/atomic/atm_file_layout.h"

namespace {

using T = atm_file_tables;

constexpr atm_columns none{};

// Level lines of formats 2 to 5 and their group lines.
constexpr atm_layout grouped_layout(int count_lines, std::array<atm_gas_ints T::*, 4> targets,
                                    atm_columns split, atm_columns text)
{
    // The first level line follows from the count lines: with two of them it is 10 + 2 + 4 = 16,
    // with four it is 18.
    return atm_layout{
        count_lines, targets, atm_first_count_line + count_lines + atm_lines_before_levels,
        {1, 5}, {6, 10}, {11, 16}, {20, 25}, {32, 37}, {38, 59}, {62, 71}, {74, 203},
        2, {66, 73}, {63, 70},
        {1, 6}, split, text};
}

// Initializers follow the member order of atm_layout. Configuration columns are 130 wide and group
// texts 120 wide in each format that has them, widths the reader relies on.
const atm_layout layouts[] = {
    // 0: levels only; every level is its own group.
    {1, {&T::atm_file_num_levels_level}, 15,
     {1, 5}, {6, 10}, {11, 16}, none, none, {17, 38}, {41, 50}, {53, 182},
     0, none, none, none, none, none},
    // 1: population groups on the level lines and in one section.
    {1, {&T::atm_file_num_levels_level}, 15,
     {1, 5}, {6, 10}, {11, 16}, {17, 22}, none, {23, 44}, {47, 56}, {59, 188},
     1, {38, 45}, none, {1, 6}, none, {17, 136}},
    grouped_layout(2, {&T::atm_file_num_levels_level, &T::atm_file_num_trans_level}, none,
                   {17, 136}),
    grouped_layout(3,
                   {&T::atm_file_num_levels_level, &T::atm_file_num_trans_level,
                    &T::atm_num_trans_impl_in_gas},
                   none, {17, 136}),
    grouped_layout(4,
                   {&T::atm_file_num_levels_level, &T::atm_file_num_trans_level,
                    &T::atm_num_trans_rad_in_gas, &T::atm_num_trans_impl_in_gas},
                   none, {17, 136}),
    grouped_layout(4,
                   {&T::atm_file_num_levels_level, &T::atm_file_num_trans_level,
                    &T::atm_num_trans_rad_in_gas, &T::atm_num_trans_impl_in_gas},
                   {13, 18}, {23, 142}),
};

}  // namespace

// The index is not checked, so the caller must have limited the format to 0 to 5.
const atm_layout& atm_layout_of_format(int format) { return layouts[format]; }
