/*
 * Writes one text file of radiative heating and cooling rates per time step, through a fixed
 * Fortran unit. The unit is opened, the header and one line per zone go through a
 * unit_text_writer, and its status is judged once, after the close, instead of after each line.
 * Failures are raised as engine errors and also returned as false, and an incomplete file is
 * removed.
 */
#include "engine/kinetics/heatcool_rates_file.h"

#include "engine/kinetics/unit_text_writer.h"
#include "engine/runtime/output_files.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_plasma.h"

#include <filesystem>
#include <string_view>

namespace fortran = didevod::fortran;

namespace {

constexpr std::int32_t file_format_type = 1;
// Joules per eV, as 1 / 6.2415e18.
constexpr double joules_per_ev = 1.0 / 6.2415e18;

void raise_file_error(std::string_view problem)
{
    raise_engine_error(engine_error_code_phase, std::string("Exception thrown in -calc_heatcool_rates-:  Problem ")
                                                    .append(problem)
                                                    .append(" radiative heating-cooling rates output file."));
}

void write_header(unit_text_writer& out, double e_min, double e_max, std::int32_t zones)
{
    static const fortran::Format count4("(A,I4)");
    static const fortran::Format count8("(A,I8)");
    // With the 1P scale factor, 1234.5 is written as 1.23450E+03, one digit before the point.
    static const fortran::Format energy("(A,1PE12.5)");
    out.formatted(count4, {"# File format type:", file_format_type});
    out.line("#");
    out.line("# Radiative Heating-Cooling Rate file.");
    out.line("# RUN NAME: " + std::string(without_trailing_blanks(step_output().run_name)));
    out.line("#");
    out.formatted(energy, {"# Minimum Photon Energy Considered (eV):", e_min});
    out.formatted(energy, {"# Maximum Photon Energy Considered (eV):", e_max});
    out.formatted(count4, {"# Number of Materials: ", plasma_module().num_materials});
    out.formatted(count4, {"# Number of DCA Atoms: ", atomic_module().num_atomic_species});
    out.formatted(count8, {"# Number of Zones: ", zones});
    out.line("#");
    out.line("#  Zone        Mass         Radiative      Radiative     Radiative      Radiative");
    out.line("#  Index      Density      Heating Rate  Cooling Rate   Heating Rate   Cooling Rate");
    out.line("#             (g/cm3)       (eV/cm3/s)    (eV/cm3/s)   (Joules/g/s)   (Joules/g/s)");
    out.line("# " + std::string(81, '-'));
    out.line("#");
}

double per_mass(double rate, double mass_density)
{
    // A rate of 6.2415e18 eV/cm3/s at 2 g/cm3 gives 0.5 J/g/s; the test keeps an empty zone from
    // dividing by 0.
    return mass_density > 0.0 ? rate / mass_density * joules_per_ev : 0.0;
}

}  // namespace

std::string heatcool_rates_file_name(std::int32_t time_index)
{
    // Trailing blanks are cut because they would otherwise stand between the run name and the
    // suffix.
    const std::string name(without_trailing_blanks(step_output().run_name));
    return (std::filesystem::path(".") / (name + "_" + step_index_text(time_index) + ".hcr")).string();
}

bool write_heatcool_rates_file(std::int32_t time_index, double e_min, double e_max,
                               std::span<const heatcool_zone_rates> zones)
{
    const std::string name = heatcool_rates_file_name(time_index);
    const int opened = fortran::open_unit(heatcool_rates_unit, name,
                                          {fortran::OpenStatus::Replace, fortran::Form::Formatted,
                                           fortran::Action::Write});
    if (opened != fortran::io_status::ok) {
        raise_file_error("opening");
        return false;
    }
    unit_text_writer out{heatcool_rates_unit};
    write_header(out, e_min, e_max, static_cast<std::int32_t>(zones.size()));
    // Three exponent digits keep the letter E in values such as 1.0E-120, which a plain E edit
    // would print without it.
    static const fortran::Format zone_line("(I8,1P5E15.5E3)");
    // Incremented before each line is written, so zones are numbered from 1.
    std::int32_t index = 0;
    for (const heatcool_zone_rates& z : zones)
        out.formatted(zone_line, {++index, z.mass_density, z.heating, z.cooling, per_mass(z.heating, z.mass_density),
                                  per_mass(z.cooling, z.mass_density)});
    // The close result is kept too, since buffered output may fail only when the unit is closed.
    out.keep(fortran::close_unit(heatcool_rates_unit));
    if (out.status == fortran::io_status::ok) return true;
    std::error_code ignored;
    // The error_code overload does not throw on a file system error, so the write failure below is
    // still reported.
    std::filesystem::remove(name, ignored);
    raise_file_error("writing");
    return false;
}
