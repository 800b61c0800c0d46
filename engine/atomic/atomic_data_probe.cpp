#include "engine/atomic/atomic_data_file.h"

#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <string>

namespace fio = didevod::fortran;

// The unformatted variant begins with a 100-character text record whose
// first character is "#"; the facility refuses a length marker that runs
// past the file's end or whose trailer differs, so a text file is never
// taken for records, and nothing larger than the file is ever allocated.
void open_zozevu_file(const int& unit, std::string_view path, int& variant)
{
    variant = -1;
    const std::string name(without_padding(path));
    if (fio::open_unit(unit, name, {fio::OpenStatus::Old, fio::Form::Unformatted, fio::Action::Read}) == 0) {
        std::string first(100, ' ');
        if (fio::read_unformatted(unit, {first}) == 0 && first.front() == '#') {
            fio::rewind_unit(unit);
            return;
        }
    }
    fio::close_unit(unit);
    variant = 0;
    if (fio::open_unit(unit, name, {fio::OpenStatus::Old, fio::Form::Formatted, fio::Action::Read}) == 0) return;
    const std::string message = " Cannot open ZOZEVU Atomic Data file:  " + name.substr(0, 120) +
                                "   [Exception thrown in -open_zozevu_file-]";
    raise_engine_error(engine_error_code_phase, message.substr(0, 320));
}
