#include "engine/opacity/opaque_emitter_emissivity.h"

#include "engine/runtime/error_messages.h"
#include "engine/state/interpolation.h"
#include "engine/state/module_plasma.h"

namespace {

constexpr std::int32_t max_emitter_points = 10000;
constexpr int outside_gives_end_value = 0;

}  // namespace

void opaque_emitter_emissivity(const std::int32_t& material, const double& energy, double& result)
{
    result = 0.0;
    const module_plasma& p = plasma_module();
    const std::int32_t table = p.emitter_table_id(material);
    if (table < 1 || table > p.num_opaque_emitters || table > p.emitter_table_num_points.extent(1) ||
        table > p.opaque_emit_hv_from_file.extent(2)) {
        raise_bad_value("opaque_emitter_emissivity", "emitter_table_id");
        return;
    }
    const std::int32_t n = p.emitter_table_num_points(table);
    if (n < 1 || n > max_emitter_points) {
        raise_bad_value("opaque_emitter_emissivity", "emitter_table_num_points");
        return;
    }
    interpolator_1D(&p.opaque_emit_hv_from_file(1, table), &p.opaque_emit_intens_from_file(1, table), n, energy, 0.0,
                    outside_gives_end_value, result);
}
