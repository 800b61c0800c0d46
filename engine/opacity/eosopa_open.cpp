// Opening a table file and telling its two forms apart.

#include "engine/opacity/eosopa_file.h"

#include "engine/opacity/eosopa_format.h"
#include "engine/opacity/eosopa_stream.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

namespace fortran = didevod::fortran;

namespace {

// The first record is exactly one 4-byte integer 99. An empty file, a
// first "record" longer than the file or of another length is not.
bool starts_with_marker(std::int32_t unit)
{
    std::int32_t marker = 0;
    long long length = 0;
    return fortran::read_unformatted(unit, {marker}) == fortran::io_status::ok &&
           fortran::last_record_length(unit, length) == fortran::io_status::ok && length == 4 &&
           marker == unformatted_marker;
}

}  // namespace

void raise_unknown_format(std::int32_t table)
{
    raise_engine_error(2, "FATAL ERROR:  File format ID is incorrect for tabular opacity file, material #:  " +
                              std::to_string(table) + "  [Exception thrown in -read_eosopa_file-]");
}

void open_eosopa_file(const std::int32_t& unit, std::string_view file, std::int32_t& unformatted)
{
    const std::string path = eosopa_path_opened(file);
    unformatted = eosopa_unformatted;
    const fortran::OpenOptions probe{fortran::OpenStatus::Old, fortran::Form::Unformatted, fortran::Action::Read};
    if (fortran::open_unit(unit, path, probe) == fortran::io_status::ok) {
        if (starts_with_marker(unit) && fortran::rewind_unit(unit) == fortran::io_status::ok) return;
        fortran::close_unit(unit);
    }
    unformatted = eosopa_formatted;
    const fortran::OpenOptions text{fortran::OpenStatus::Old, fortran::Form::Formatted, fortran::Action::Read};
    if (fortran::open_unit(unit, path, text) == fortran::io_status::ok) return;
    fortran::close_unit(unit);
    raise_engine_error(engine_error_code_phase, " Cannot open Rurorediz Data file:  " + eosopa_path_echo(file) +
                                                    "   [Exception thrown in -open_eosopa_file-]");
}
