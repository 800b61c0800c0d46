#include "engine/radtrans/boundary_edge_views.h"

#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_radbc.h"

#include <string>

namespace fortran = didevod::fortran;

namespace {

constexpr std::int32_t no_edge = 0;
constexpr std::int32_t minimum_face = 1;
constexpr std::int32_t maximum_face = 2;
constexpr std::int32_t both_edges = 8;

void raise_bad_edge(std::int32_t edge, std::string_view routine)
{
    static const fortran::Format message_format("(A,I6,A)");
    std::string message;
    fortran::write_formatted(message, message_format,
                             {" Bad value for boundary condition edge:  edge index = ", edge,
                              "   [Exception thrown in -" + std::string(routine) + "-]"});
    raise_engine_error(engine_error_code_exception, message);
}

}  // namespace

void detach_radbc_edge_views()
{
    radbc_module().radbc_intens_edge1.nullify();
    radbc_module().radbc_intens_edge2.nullify();
}

bool attach_radbc_edge_views(std::int32_t n, std::string_view routine)
{
    module_radbc& radbc = radbc_module();
    detach_radbc_edge_views();
    const radbc_edge_array& records = radbc.radbc_edge;
    const std::int32_t count = records.allocated() ? records.extent() : 0;
    for (std::int32_t k = 1; k <= count; ++k) {
        const radbc_edge_record& source = records(k);
        const std::int32_t edge = source.boundary_code;
        if (!source.on_flag || edge == no_edge) continue;
        if (edge != minimum_face && edge != maximum_face && edge != both_edges) {
            detach_radbc_edge_views();
            raise_bad_edge(edge, routine);
            return false;
        }
        const engine_array_view<double, 1>& intensities = source.table_block.incident_flux;
        if (!intensities.associated() || intensities.size() != n) continue;
        if (edge != maximum_face) radbc.radbc_intens_edge1.associate(intensities);
        if (edge != minimum_face) radbc.radbc_intens_edge2.associate(intensities);
    }
    return true;
}

boundary_source_scope::~boundary_source_scope()
{
    release_radbc_incident_flux();
}
