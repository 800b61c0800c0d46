/*
 * Every entry point ends in refuse_pdb, so a caller learns of the refusal from the engine error
 * state; the unnamed parameters are left untouched.
 */
#include "engine/hydro/pdb_input.h"

#include "engine/hydro/plasma_access.h"
#include "engine/state/engine_error.h"

#include <algorithm>

namespace {

void refuse_pdb() { raise_engine_error(1, "Error: PDB datasets are not supported on this platform."); }

}  // namespace

void get_pdb_hydro_data(const std::string&, std::int32_t, std::int32_t, std::int32_t,
                        exodus_name_triple&, exodus_name_triple&, const std::string&,
                        const std::string&, const std::string&, const std::string&,
                        const engine_text_array&, double&) {
    refuse_pdb();
}

void get_pdb_connectivity(const std::string&) { refuse_pdb(); }
void get_pdb_dataset_times(const std::string&) { refuse_pdb(); }
void get_pdb_info(const std::string&) { refuse_pdb(); }

void get_pdb_material_info(std::int32_t& count, double* reals, std::int32_t* integers) {
    count = 0;
    // With no materials nothing is written to the arrays; otherwise both need room for that many
    // entries, so 3 materials clear indices 0 to 2.
    const std::int32_t materials = std::max(plasma_num_materials(), 0);
    std::fill_n(reals, materials, 0.0);
    std::fill_n(integers, materials, 0);
    refuse_pdb();
}
