/*
 * Builds the texts of the detector set-up's errors and passes them to raise_engine_error;
 * raise_fatal_bad_value fixes the error code, while raise_thrown takes it from its caller.
 */
#include "engine/los/los_messages.h"

#include "engine/runtime/store_messages.h"
#include "engine/state/engine_error.h"

#include <string>

void raise_fatal_bad_value(std::string_view what, std::string_view routine)
{
    raise_engine_error(engine_error_code_exception,
                       "FATAL ERROR:  Bad value for " + std::string(what) + store_exception_tag(routine));
}

void raise_thrown(std::int32_t code, std::string_view routine, std::string_view detail)
{
    raise_engine_error(code, "Exception thrown in -" + std::string(routine) + "-:  " + std::string(detail));
}
