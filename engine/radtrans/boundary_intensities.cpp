// The incident intensities of the external radiation sources at the edges
// of a one-dimensional mesh.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/detector_spectra.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/radtrans/boundary_sources.h"
#include "engine/radtrans/source_models.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_radbc.h"

#include <string>
#include <string_view>

namespace fortran = didevod::fortran;

namespace {

constexpr std::int32_t no_source_model = 0;
constexpr std::int32_t incident_flux_file_model = 1;
constexpr std::int32_t drive_table_model = 2;

constexpr std::int32_t planar_geometry = 111;
constexpr std::int32_t cylindrical_geometry = 121;
constexpr std::int32_t spherical_geometry = 131;
constexpr std::int32_t minimum_face = 1;
constexpr std::int32_t maximum_face = 2;
constexpr std::int32_t outer_surface = 8;

void raise_with_value(std::string_view text, std::int32_t value, std::string_view routine)
{
    static const fortran::Format format("(A,I6,A)");
    std::string message;
    fortran::write_formatted(message, format,
                             {text, value, std::string("   [Exception thrown in -").append(routine).append("-]")});
    raise_engine_error(engine_error_code_exception, message);
}

// Planar meshes are irradiated on their two faces, curved ones on their outer
// surface; a mesh of another kind takes any of the three edges.
bool edge_fits_geometry(std::int32_t edge)
{
    switch (hydro_input_settings().grid.geometry_type) {
    case planar_geometry: return edge == minimum_face || edge == maximum_face;
    case cylindrical_geometry:
    case spherical_geometry: return edge == outer_surface;
    default: return edge == minimum_face || edge == maximum_face || edge == outer_surface;
    }
}

bool check_edge(std::int32_t edge, std::string_view routine)
{
    if (edge_fits_geometry(edge)) return true;
    raise_with_value(" Backlighter boundary condtion edge not consistent with geometry:  edge index = ", edge, routine);
    return false;
}

bool model_has_spectrum(std::int32_t model)
{
    return model == incident_flux_file_model || model == drive_table_model;
}

void raise_bad_model(std::int32_t model, std::string_view routine)
{
    raise_with_value(" Bad value for boundary condition model type:  model = ", model, routine);
}

void evaluate_source(std::int32_t record, std::int32_t model, double time, std::int32_t n, const double* energies,
                     double* intensities)
{
    if (model == incident_flux_file_model)
        set_vovuro_radbc_intensities(record, time, n, energies, intensities);
    else
        set_2t_table_radbc_intensities(record, time, n, energies, intensities);
}

}  // namespace

void set_rad_bc_intensities(double time)
{
    set_rad_bc_intensities(time, radbc_module().num_rr_phot_energies, photon_grid_module().rad_rate_phot_energy.data());
}

void set_rad_bc_intensities(double time, std::int32_t n, const double* energies)
{
    static constexpr std::string_view routine = "set_rad_bc_intensities";
    if (n <= 0) return;
    release_radbc_incident_flux();
    radbc_edge_array& records = radbc_module().radbc_edge;
    const std::int32_t count = records.allocated() ? records.extent() : 0;
    for (std::int32_t k = 1; k <= count; ++k) {
        radbc_edge_record& source = records(k);
        if (!source.on_flag) continue;
        if (!check_edge(source.boundary_code, routine)) return;
        if (source.model_kind == no_source_model) continue;
        if (!model_has_spectrum(source.model_kind)) {
            raise_bad_model(source.model_kind, routine);
            return;
        }
        allocate_radbc_arrays(&source.table_block, n);
        if (engine_error_state.error_flag) return;
        evaluate_source(k, source.model_kind, time, n, energies, source.table_block.incident_flux.data());
        if (engine_error_state.error_flag) return;
    }
}

void compute_radbc_backlter_intens(const double& time)
{
    static constexpr std::string_view routine = "compute_radbc_backlter_intens";
    const std::int32_t edge = backlighter_settings().rad_source_boundary;
    radbc_edge_array& records = radbc_module().radbc_edge;
    const std::int32_t count = records.allocated() ? records.extent() : 0;
    std::int32_t k = 1;
    while (k <= count && records(k).boundary_code != edge) ++k;
    if (k > count) {
        raise_with_value(" Bad value for backlighter boundary condtion edge:  edge index = ", edge, routine);
        return;
    }
    const radbc_edge_record& source = records(k);
    if (!check_edge(source.boundary_code, routine)) return;
    if (!model_has_spectrum(source.model_kind)) {
        raise_bad_model(source.model_kind, routine);
        return;
    }
    evaluate_source(k, source.model_kind, time, num_photon_energies, photon_grid_module().photen.data(),
                    detector_spectra().spec_intens_back_boundary.data());
}
