#pragma once
// Composition of a zone and the free electrons of its tabular materials.
//
// calc_zone_element_num_dens(k, N, f, n_dca, n_all): for every material of
//   positive density, n_m = rho * 6.022e23 / atomic weight; n_all sums all
//   of them, n_dca those modelled by the atomic model, whose gases get
//   N[g-1] += n_m * atomic fraction; then f[g-1] = N[g-1] / n_dca (all 0 when
//   n_dca is 0). N and f hold num_atomic_species values.
// get_non_dca_elec_density(k, ne_tab): sum of Z * n_m over the tabular
//   materials of the zone, Z from lookup_zbar; on a lookup failure the error
//   stays set, a log line names the material and ne_tab keeps what was summed.
// lookup_zbar(Te, n, j, Z): the mean charge of table j at Te (eV) and ion
//   density n, bilinear in log10 over the table's grid; values below the
//   first grid point are looked up at it. A temperature or density that is
//   not finite and positive, a table number outside the tables, or point
//   counts that do not fit the table's arrays raise 9999; Z is then not set.
//
// The tables (axes ttbeos and dtbeos, log10 mean charges ztab), their
// number and the materials' table numbers are those of
// opacity_tables_module().

#include <cstdint>

inline constexpr double avogadro_number = 6.022e23;  // 1/mol

// The number of tabular materials and of their frequency groups.
std::int32_t num_tabular_materials();
std::int32_t num_table_freq_groups();
// 0 for a material modelled by the atomic model, else its table number.
std::int32_t tabular_table_of(std::int32_t material);

void calc_zone_element_num_dens(const std::int32_t& zone, double* number_densities, double* fractions, double& n_dca,
                                double& n_all);
void get_non_dca_elec_density(const std::int32_t& zone, double& ne_tab);
void lookup_zbar(const double& te, const double& n, const std::int32_t& table, double& zbar);
