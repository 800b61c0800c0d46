/*
 * Writes a code and text straight into the engine error record, bypassing raise_engine_error, and
 * sends single lines to unit 6.
 */
#include "engine/runtime/engine_warning.h"

#include "engine/runtime/output_files.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"

#include <algorithm>

void leave_engine_warning(std::int32_t code, std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    const std::size_t n = std::min<std::size_t>(text.size(), engine_message_length);
    // Blanks fill the rest of the field, so no tail of a longer earlier message survives.
    std::fill(std::copy_n(text.begin(), n, engine_error_state.error_message),
              engine_error_state.error_message + engine_message_length, ' ');
    engine_error_state.error_code = code;
}

void write_main_output(std::string_view record) {
    didevod::fortran::write_line(main_output_unit, record);
}
