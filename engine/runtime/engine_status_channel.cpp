/*
 * Carries errors, warnings and abort answers between the engine's error record, the message buffer
 * shared with the application side, and the posted events. connect_engine_error_posts has to run
 * before a raised error can reach PostControlEvent through the hook. An error export and an
 * accepted abort both finish by closing the output units, so step output has to be written before
 * them.
 */
#include "engine/runtime/engine_status_channel.h"

#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cstring>

bool engine_host_sub_mode = false;

namespace {

void post_first_error(std::string_view message, std::int32_t value)
{
    PostControlEvent(control_step_aborted, message, value);
}

}  // namespace

void connect_engine_error_posts()
{
    set_engine_error_post_hook(&post_first_error);
}

void reraise_engine_error()
{
    const std::string_view text(engine_message_buffer.text, engine_message_length);
    raise_engine_error(engine_message_buffer.code, text);
}

void raise_engine_status(std::int32_t code, std::string_view text)
{
    PostInfoMessageInt(info_kind_warning, without_trailing_blanks(text), code);
}

void post_warning_once_per_run(int slot, std::string_view text)
{
    // slot must be a valid index of the counter array; it is used as given.
    std::int32_t& posted = run_state().engine_warning_counts[static_cast<std::size_t>(slot)];
    if (posted > 0)
        return;
    ++posted;
    raise_engine_status(1, text);
}

void export_engine_error()
{
    engine_message_buffer.code = engine_error_state.error_code;
    char* text = engine_message_buffer.text;
    std::memcpy(text, engine_error_state.error_message, engine_message_length);
    terminated_text_to_padded(text, engine_message_length);
    const std::size_t length = without_trailing_blanks(std::string_view(text, engine_message_length)).size();
    // The terminator replaces the first trailing blank; a text that fills the whole field gives up
    // its last character so that the NUL stays inside.
    text[std::min<std::size_t>(length, engine_message_length - 1)] = '\0';
    close_output_units();
}

void report_memory_exhausted(std::string_view routine)
{
    // An error already pending keeps its code and text and is exported as it stands.
    if (!engine_error_state.error_flag)
        report_alloc_error(routine, "(no engine array)", 0, 0, 0, 0, 0);
    export_engine_error();
}

void report_user_abort(std::int32_t request)
{
    if (user_abort_state != 0)
        return;
    // The stored request makes later calls return early; a stored 0 leaves the next request to be
    // answered.
    user_abort_state = request;
    if (request == 0)
        return;
    if (request == 1)
        PostControlEvent(control_user_step_abort, "Timestep aborted by user.", current_time_index);
    else
        PostControlEvent(control_user_run_abort, "Simulation aborted by user.", -1);
    close_output_units();
}

void set_application_mode(std::int32_t mode, std::int32_t /*sub_mode*/, std::int32_t /*limit*/)
{
    engine_host_sub_mode = false;
    aplication_name = mode;
    reset_unit_table();
    reset_engine_message_buffer();
    // A new run computes its populations afresh; the input store sets the
    // local rate switch again.
    clear_population_flags();
    run_switches().keep_local_populs = false;
}
