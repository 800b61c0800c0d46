#include "engine/driver/phase_support.h"

#include "engine/driver/engine_callbacks.h"
#include "engine/driver/engine_status_channel.h"
#include "engine/driver/output_files.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <array>
#include <string>

namespace {

constexpr int message_buffer_length = 200;

}  // namespace

bool step_error()
{
    if (!engine_error_state.error_flag)
        return false;
    export_engine_error();
    close_output_units();
    return true;
}

bool step_aborted()
{
    std::int32_t request = 0;
    GetAbortFlag(request);
    if (request <= 0)
        return false;
    // Reported once per step: a phase that answered the request already is
    // not answered twice, and the units are closed either way.
    report_user_abort(request);
    close_output_units();
    return true;
}

void raise_message_error(std::int32_t code, std::initializer_list<didevod::fortran::OutItem> pieces)
{
    std::array<char, message_buffer_length> buffer;
    didevod::fortran::write_free(buffer, pieces);
    raise_engine_error(code, std::string_view(buffer.data(), buffer.size()));
}

void raise_bad_value(std::string_view routine, std::string_view name)
{
    const std::string message =
        "Exception thrown in -" + std::string(routine) + "-:  Bad value for <" + std::string(name) + ">";
    raise_engine_error(engine_error_code_exception, message);
}
