/*
 * Fills the plasma's material densities, by material and zone, for one data set of an EXODUS-II
 * file. The total density is read first, because in mode 1 each material's values are volume
 * fractions to be multiplied by it; otherwise they are stored as they are. Once all materials are
 * in place, their sum in each zone is compared with the total, if the file has one. An error or a
 * stop returns early, and the array may then be only partly filled.
 */
#include "engine/hydro/exodus_loader.h"

#include "engine/hydro/abort_polled_reads.h"
#include "engine/hydro/exodus_field_reads.h"
#include "engine/hydro/exodus_file.h"
#include "engine/hydro/exodus_reader.h"
#include "engine/hydro/exodus_reader_support.h"
#include "engine/hydro/hydro_text.h"
#include "engine/hydro/plasma_access.h"
#include "engine/runtime/engine_warning.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_hydro.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

using didevod::hydro::exodus_file;

namespace {

constexpr const char* density_failure = "Exception throw in -get_hydro_den- reading NetCDF file:";
// Adds up over all calls in the process and is not reset between data sets, so the limit on
// printed lines is for them all together.
std::int32_t density_warnings = 0;

void raise_density_failure(const char* detail) {
    raise_engine_error(1, free_format_message({density_failure, detail}, 200));
}

// Reads element variable `name` (all blocks) or reports why it cannot.
bool read_density_variable(const exodus_file& file, std::int32_t t, const std::string& name,
                           const char* not_found, undefined_block undefined, std::vector<float>& values) {
    const auto& reader = exodus_reader();
    // Variable numbers count from 1, and 0 means that the name is not in the file's list.
    const std::int32_t v = find_name(reader.name_elem_var, reader.num_elem_var_len, name);
    if (v == 0) {
        raise_density_failure(not_found);
        return false;
    }
    return read_element_variable(file, t, v, "get_hydro_den", undefined, values);
}

// Every mismatch leaves the engine warning and is counted, but only the first 99 print a line: the
// count goes up before the test, so the 100th already returns.
void warn_density_mismatch(std::int32_t block, std::int32_t element, std::int32_t zone,
                           float total, double sum) {
    leave_engine_warning(3, free_format_message(
                                {"WARNING:  Sum of Material Densities does not equal Total Density. ",
                                 " Materials might not be correctly mapped to hydro variables. ",
                                 " Do you want to continue?"},
                                1024));
    ++density_warnings;
    if (density_warnings >= 100) return;
    static const didevod::fortran::Format line(
        "(' block=',I3,3X,'element=',I6,3X,'# materials=',I3,3X,'total density=',1PE12.4,3X,"
        "'sum of material densities=',1PE12.4,3X,'rho(m): ',20(1PE12.4))");
    const auto& density = plasma_material_density();
    const std::int32_t materials = plasma_num_materials();
    // The span takes a zone's materials straight from the array, which relies on them lying next
    // to each other in memory. It stops at 20 values, as many as the format has fields for.
    const std::span<const float> rho(&density(1, zone), static_cast<std::size_t>(std::min(materials, 20)));
    didevod::fortran::write_formatted(didevod::fortran::preconnected_output_unit, line,
                                      {block, element, materials, total, sum, rho});
}

}  // namespace

std::int32_t density_warning_count() { return density_warnings; }

void get_hydro_den(const std::string& path, std::int32_t t, const std::string& total_name,
                   const engine_text_array& material_names, std::int32_t mode) {
    const std::int32_t materials = plasma_num_materials();
    exodus_file file;
    if (!open_exodus_file(file, path, open_failure_text, 200, density_reads(t, total_name, material_names, materials)))
        return;
    auto& density = plasma_material_density();
    allocate_r4_2d(density, "material_density", "get_hydro_den", materials, plasma_num_zones(), 0.0);
    if (engine_error_state.error_flag || !check_data_set_index(file, t, "get_hydro_den", path)) return;

    const auto& reader = exodus_reader();
    std::vector<float> total;
    const bool has_total = file_holds_element_variable(total_name);
    // A volume fraction cannot become a density without the total, so this is an error in mode 1,
    // while mode 0 merely goes without the final check.
    if (!has_total && mode == 1)
        return raise_density_failure("  No total density when density_lookup_mode =1. (volume fraction)");
    if (!has_total && mode != 0) return raise_density_failure("  Invalid density_lookup_mode.");
    // Volume fractions need the total density in every zone; partial
    // densities are only checked against it where a block defines it.
    const undefined_block undefined_total =
        mode == 1 ? undefined_block::is_refused : undefined_block::reads_as_zero;
    if (has_total && !read_density_variable(file, t, total_name, "  Element variable out of range <id_name_density>",
                                            undefined_total, total))
        return;

    std::vector<float> values;
    // A negative zone count is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned number.
    const auto zones = static_cast<std::size_t>(std::max(plasma_num_zones(), 0));
    for (std::int32_t m = 1; m <= materials; ++m) {
        // A material beyond the end of the name list gets an empty name, so the list is not
        // indexed outside its extent.
        const std::string name = m <= material_names.extent() ? std::string(material_names(m)) : "";
        // A material that a block does not define is absent from its zones.
        if (!read_density_variable(file, t, name, "  Element variable out of range <id_name_volfrc>",
                                   undefined_block::reads_as_zero, values))
            return;
        // Index k counts from 0 and zones from 1, so k = 0 fills zone 1. In mode 1 a fraction of
        // 0.25 in a zone of total density 8 is stored as 2. The total is present here in that
        // mode, because its absence returned above.
        const bool stored = in_pieces_unless_stopped(zones, [&](std::size_t first, std::size_t end) {
            for (std::size_t k = first; k < end; ++k)
                density(m, static_cast<std::int32_t>(k) + 1) = mode == 1 ? values[k] * total[k] : values[k];
        });
        if (!stored) return;
    }
    if (!has_total) return;
    std::int32_t zone = 0;
    for (std::int32_t b = 1; b <= hydro_grid_module().num_blocks; ++b) {
        const auto in_block = static_cast<std::size_t>(std::max(reader.num_el_in_blk_len(b), 0));
        // Fixed for the whole block, while zone moves with each element. After a first block of 3
        // elements zone is 3, so element 1 of the second block is zone 4.
        const std::int32_t before = zone;
        const bool checked = in_pieces_unless_stopped(in_block, [&](std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i) {
                zone = before + static_cast<std::int32_t>(i) + 1;
                const float zone_total = total[static_cast<std::size_t>(zone - 1)];
                double sum = 0.0;
                for (std::int32_t m = 1; m <= materials; ++m) sum += density(m, zone);
                // The test for a positive total comes first: it prevents a division by zero and
                // passes over zones whose block defines no total and so reads as 0. The tolerance
                // is relative: for a total of 2.0, a sum of 2.003 is off by 0.0015 and warns,
                // while 2.001 is off by 0.0005 and does not.
                if (zone_total > 0.0f && std::abs(sum - zone_total) / zone_total > 0.001)
                    warn_density_mismatch(b, static_cast<std::int32_t>(i) + 1, zone, zone_total, sum);
            }
        });
        if (!checked) return;
    }
}
