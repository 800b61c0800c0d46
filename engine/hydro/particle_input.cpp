#include "engine/hydro/particle_input.h"

#include "engine/state/engine_error.h"

namespace {

void refuse_particle_input() { raise_engine_error(1, "LSP input is not built yet"); }

}  // namespace

void get_lsp_hydro_data(const std::string&, std::int32_t, std::int32_t&, double&) {
    refuse_particle_input();
}
void get_lsp2_hydro_data(const std::string&, std::int32_t, std::int32_t&, double&) {
    refuse_particle_input();
}
void get_lsp_elec_bin_bd(const std::string&, std::int32_t) { refuse_particle_input(); }
void get_lsp2_elec_bin_bd(const std::string&, std::int32_t) { refuse_particle_input(); }
void interpolate_lsp_temp_dens(std::int32_t, std::int32_t, double) { refuse_particle_input(); }
void interpolate_lsp2_temp_dens(std::int32_t, std::int32_t, double) { refuse_particle_input(); }
