// Drive-table sources: a Planck spectrum at the brightness temperature,
// scaled to the flux of the drive temperature.

#include "engine/radtrans/source_models.h"
#include "engine/state/module_radbc.h"
#include "engine/state/planck_intensity.h"

#include <algorithm>
#include <cassert>

namespace {

struct drive_temperatures {
    double drive = 0.0;
    double brightness = 0.0;
};

// The last row at or before time, interpolated linearly towards the next
// one; a time on a repeated table time takes the later of its rows, so no
// interval of zero width is divided by.
drive_temperatures temperatures_at(const radbc_table_block& table, double time)
{
    const std::int32_t rows = table.num_table_rows;
    const double* times = table.table_times.data();
    assert(std::is_sorted(times, times + rows) && "drive-table times ascend");
    const auto row = [&](std::int32_t r) {
        return drive_temperatures{table.drive_temperature(r), table.brightness_temperature(r)};
    };
    const auto rows_at_or_before = static_cast<std::int32_t>(std::upper_bound(times, times + rows, time) - times);
    if (rows_at_or_before == 0) return row(1);
    if (rows_at_or_before == rows || times[rows_at_or_before - 1] == time) return row(rows_at_or_before);
    const std::int32_t j = rows_at_or_before;
    const double t_lo = table.table_times(j);
    const double t_hi = table.table_times(j + 1);
    const double w = (t_hi - time) / (t_hi - t_lo);
    const drive_temperatures lo = row(j);
    const drive_temperatures hi = row(j + 1);
    return {w * lo.drive + (1.0 - w) * hi.drive, w * lo.brightness + (1.0 - w) * hi.brightness};
}

}  // namespace

void set_2t_table_radbc_intensities(std::int32_t record, double time, std::int32_t n, const double* energies,
                                    double* intensities)
{
    const drive_temperatures t = temperatures_at(radbc_module().radbc_edge(record).table_block, time);
    if (!(t.drive > 0.0 && t.brightness > 0.0)) {
        for (std::int32_t i = 0; i < n; ++i) intensities[i] = 0.0;
        return;
    }
    const double ratio = t.drive / t.brightness;
    const double flux_scale = ratio * ratio * ratio * ratio;
    for (std::int32_t i = 0; i < n; ++i) {
        double planck = 0.0;
        calc_planckian_intensity(energies[i], energies[i] / t.brightness, planck);
        intensities[i] = flux_scale * planck;
    }
}
