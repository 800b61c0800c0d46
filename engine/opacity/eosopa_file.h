#pragma once
// The equation-of-state and opacity table file, text or unformatted,
// formats 1 to 7, and its three readers. All read through unit 3, one file
// at a time.
//
// open_eosopa_file(unit, file, unformatted): opens the file (trailing
//   blanks trimmed) read-only; a file whose first record is exactly one
//   4-byte integer 99 is unformatted (-1, kept open at its first record),
//   any other, an empty one included, is text (0). A file that cannot be
//   opened raises 1 " Cannot open Rurorediz Data file:  <path cut to
//   120>   [Exception thrown in -open_eosopa_file-]"; the unit is then
//   closed and the flag 0.
// get_opacity_table_grid(file, table, ...): the header scan. Opens,
//   reads the format, flags, counts and group boundaries, and closes.
//   Integer outputs start at 0, opacity present at 1; boundaries 1..N_g+1
//   are written only when opacity is present. Refuses (engine error 1)
//   format 0 and unformatted formats 1 to 3 with "Rurorediz file format is
//   not supported", text files of more than 5 elements, and counts and
//   boundaries the file cannot hold or that make no sense; N_g above 10000
//   is error 9999 and no boundary is read.
// read_eosopa_header / read_eosopa_file: the whole table on an open unit,
//   into the caller's arrays; a format outside 1 to 7 is error 2. Grid
//   sizes differing from the scan's raise 9999 "increase num_..._pts in
//   read_eosopa_file" (the last one kept) and nothing is stored.
// Read failures and bad values: eosopa_stream.h.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::int32_t eosopa_unit = 3;
inline constexpr std::int32_t eosopa_unformatted = -1;
inline constexpr std::int32_t eosopa_formatted = 0;

// What the header scan found in one file.
struct eosopa_table_layout {
    std::int32_t format = 0;
    std::int32_t num_elements = 0;
    std::int32_t ion_fractions = 0;  // 1: ion-fraction tables present
    std::int32_t opacity_present = 1;
    std::int32_t num_ion_stages = 0;
    std::int32_t n_temp_eos = 0;
    std::int32_t n_dens_eos = 0;
    std::int32_t n_temp_opc = 0;
    std::int32_t n_dens_opc = 0;
    std::int32_t num_groups = 0;
};

// Per-element values of one table, each with room for `element dimension`
// entries.
struct eosopa_elements {
    std::span<std::int32_t> lowest_stage;
    std::span<std::int32_t> highest_stage;
    std::span<std::int32_t> atomic_number;
    std::span<std::int32_t> aux_id;  // -1 where the file gives none
    std::span<float> fraction;
};

// The equation-of-state tables in file order, then the three
// frequency-integrated opacities.
enum eosopa_eos_table : int {
    eos_ztab, eos_etotl, eos_ettotl, eos_enntab, eos_entab, eos_eetab, eos_enttab, eos_eettab,
    eos_pntab, eos_petab, eos_pnttab, eos_pettab, eos_ross_freq_int, eos_planck_abs_freq_int,
    eos_planck_emis_freq_int, eos_table_count
};

// Where read_eosopa_file puts a table: equation-of-state tables
// (N_T_eos, N_D_eos), the frequency-integrated ones with leading extent
// N_T_eos; ion fractions (ion slots, N_T_eos, N_D_eos); group opacities
// (N_g, N_T_opc, N_D_opc); all first index fastest.
struct eosopa_body {
    std::span<double> group_bounds;  // N_g + 1
    std::array<std::span<float>, eos_table_count> eos;
    std::span<float> temp_eos, dens_eos, temp_opc, dens_opc;
    std::span<std::int32_t> ion_register;  // slot j holds j once taken
    std::span<float> ion_fractions;
    std::span<float> planck_abs, ross, planck_ems;
};

void open_eosopa_file(const std::int32_t& unit, std::string_view file, std::int32_t& unformatted);

void get_opacity_table_grid(std::string_view file, const std::int32_t& table, std::int32_t& n_temp_eos,
                            std::int32_t& n_dens_eos, std::int32_t& n_temp_opc, std::int32_t& n_dens_opc,
                            std::int32_t& num_groups, double* group_bounds, std::int32_t& format,
                            std::int32_t& num_elements, std::int32_t& ion_fractions, std::int32_t& populations,
                            std::int32_t& atomic_model, std::int32_t& num_ion_stages, std::int32_t& num_levels,
                            std::int32_t& opacity_present);

// Reads the header through the element block (echoing text header lines
// to echo_unit when echo is on); num_ion_stages is set from unformatted
// files only.
void read_eosopa_header(const std::int32_t& table, std::string_view file, const std::int32_t& unit,
                        const std::int32_t& echo_unit, const bool& echo, const std::int32_t& unformatted,
                        const eosopa_table_layout& layout, const eosopa_elements& elements,
                        std::int32_t& num_ion_stages);

// Reads the grids and tables that follow the header; lowest and highest
// stages come from read_eosopa_header.
// The file is named in messages; `expected` is the scan's layout, with
// the number of ion stages of the table.
void read_eosopa_file(const std::int32_t& table, std::string_view file, const std::int32_t& unit,
                      const std::int32_t& unformatted, const eosopa_table_layout& expected,
                      const eosopa_elements& elements, const eosopa_body& body);
