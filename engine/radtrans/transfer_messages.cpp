#include "engine/radtrans/transfer_messages.h"

#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <string>

namespace fortran = didevod::fortran;

void raise_numbered_error(std::string_view text, std::int32_t value, std::string_view routine)
{
    static const fortran::Format message_format("(A,I8,A)");
    std::string message;
    fortran::write_formatted(message, message_format,
                             {std::string(text), value, "   [Exception thrown in -" + std::string(routine) + "-]"});
    raise_engine_error(engine_error_code_phase, message);
}

void raise_zone_node_error(std::string_view routine, std::int32_t zone)
{
    static const fortran::Format message_format("(A,I8)");
    std::string message;
    fortran::write_formatted(message, message_format,
                             {"Exception thrown in -" + std::string(routine) + "-:  bad node index for zone", zone});
    raise_engine_error(engine_error_code_exception, message);
}

void raise_consistency_error(std::string_view routine, std::string_view detail)
{
    raise_engine_error(engine_error_code_exception,
                       "Exception thrown in -" + std::string(routine) + "-: " + std::string(detail));
}
