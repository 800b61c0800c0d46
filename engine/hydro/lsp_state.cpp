/*
 * Owns the single header state that the LSP readers share, and counts thermal ions from its
 * species kinds.
 */
#include "engine/hydro/lsp_state.h"

module_lsp_type& module_lsp() {
    static module_lsp_type instance;
    return instance;
}

std::int32_t lsp_ion_species_count() {
    const auto& lsp = module_lsp();
    std::int32_t count = 0;
    for (std::int32_t s = 1; s <= lsp.lsp_species_kind.extent(1); ++s)
        if (lsp.lsp_species_kind(s) == lsp_thermal_ion) ++count;
    return count;
}
