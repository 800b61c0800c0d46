#pragma once
// Equation-of-state and opacity table files for the tests, text or
// unformatted, from a description. The default description is the small
// format-6 carbon table of tests/data/tables/f6.txt; a test changes what it
// needs and writes the variant.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace didevod::test {

struct eosopa_table_spec {
    int format = 6;
    // Line 1 of a text file ("wwwww" or "*****" mark format 1) and the
    // number columns 18-19 of its FORMAT_ID line; no FORMAT_ID line when
    // format_id is empty.
    std::string first_line = " Test table: carbon-like mean charge, power-law group opacities";
    std::string format_id = " 6";
    int opacity_present = 1;
    int ion_fractions = 0;
    std::vector<int> atomic_numbers{6};
    std::vector<int> aux_ids;  // format 7
    std::vector<double> fractions{1.0};
    std::vector<int> lowest_stage{1};
    std::vector<int> highest_stage{7};
    int num_ion_stages = 7;
    int num_levels = 0;
    std::vector<double> temp_eos{10.0, 100.0};
    std::vector<double> dens_eos{1.0e20, 1.0e21};
    std::vector<double> temp_opc{10.0, 100.0};
    std::vector<double> dens_opc{1.0e20, 1.0e21};
    std::vector<double> group_bounds{1.0, 10.0, 100.0, 1000.0};
    // Twelve equation-of-state tables in file order (ztab first), each
    // N_T_eos x N_D_eos with temperature fastest; the derivative tables
    // are written only by formats 1 to 5.
    std::vector<std::vector<double>> eos_tables;
    // Format 2: frequency-integrated Rosseland, Planck absorption and
    // Planck emission, N_T_opc x N_D_opc each.
    std::vector<std::vector<double>> frequency_integrated;
    // Ion stage fastest, then temperature, then density, elements in order.
    std::vector<double> ion_fraction_values;
    // Group opacities (group, temperature, density), group fastest.
    std::vector<double> ross, planck_ems, planck_abs;
    // Counts written in place of the true ones when not negative.
    int written_groups = -1;
    int written_elements = -1;
};

// The f6 table: ztab 2.0 4.0 1.5 3.5; group opacities (5, 0.5, 0.05),
// (10, 1, 0.1) and (10, 1, 0.1) times (n/1e20)(10/T).
eosopa_table_spec f6_table();

std::string eosopa_text(const eosopa_table_spec& spec);
std::string eosopa_records(const eosopa_table_spec& spec);

// Writes the text (or unformatted) table and returns its path.
std::filesystem::path write_eosopa_text(const std::filesystem::path& path, const eosopa_table_spec& spec);
std::filesystem::path write_eosopa_records(const std::filesystem::path& path, const eosopa_table_spec& spec);

}  // namespace didevod::test
