// The engine error record and raise_engine_error.

#include "engine/state/engine_error.h"

#include "engine/state/blank_padded_text.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cstring>

namespace {
engine_error_record engine_record;
// Kept per thread, so a worker can divert its own errors without affecting other threads. The
// pointer is not owned: the object must stay alive until the thread passes nullptr to
// hold_engine_errors.
thread_local held_engine_errors* held_errors = nullptr;
}  // namespace

engine_error_record& calling_thread_error_record() {
    return held_errors != nullptr ? held_errors->record : engine_record;
}
engine_message_record engine_message_buffer;
std::int32_t aplication_name = 1;
std::int32_t user_abort_state = 0;
std::int32_t current_time_index = 0;

namespace {

engine_error_post_hook post_hook = nullptr;

constexpr std::string_view normal_message = "Normal";

// The engine text of `text`: cut or blank-padded to the buffer length, and
// blanked from its first NUL on.
void store_padded(char (&buffer)[engine_message_length], std::string_view text) {
    const std::size_t kept = std::min(text.size(), std::size_t(engine_message_length));
    // An empty view may carry a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (kept > 0) std::memcpy(buffer, text.data(), kept);
    // A text of 1024 or more characters leaves nothing to pad, so readers must go by the length,
    // not by a terminator.
    std::memset(buffer + kept, ' ', engine_message_length - kept);
    terminated_text_to_padded(buffer, engine_message_length);
}

void store_normal(char (&buffer)[engine_message_length]) {
    std::memset(buffer, '\0', engine_message_length);
    std::memcpy(buffer, normal_message.data(), normal_message.size());
}

}  // namespace

engine_error_record::engine_error_record() { std::memset(error_message, ' ', sizeof error_message); }

// The view points into this record, so the next raise changes what it shows.
std::string_view engine_error_record::trimmed_message() const {
    return without_trailing_blanks(std::string_view(error_message, engine_message_length));
}

engine_message_record::engine_message_record() { store_normal(text); }

std::string_view engine_message_record::terminated_text() const {
    const void* nul = std::memchr(text, '\0', sizeof text);
    const std::size_t length =
        nul != nullptr ? std::size_t(static_cast<const char*>(nul) - text) : sizeof text;
    return {text, length};
}

void reset_engine_message_buffer() {
    engine_message_buffer.code = 0;
    store_normal(engine_message_buffer.text);
}

void set_engine_error_post_hook(engine_error_post_hook hook) { post_hook = hook; }

void raise_engine_error(std::int32_t code, std::string_view text) {
    engine_error_state.error_code = code;
    store_padded(engine_error_state.error_message, text);
    if (held_errors != nullptr) held_errors->raised = true;
    if (engine_error_state.error_flag) return;  // only the first error of a step is posted
    const std::int32_t value =
        code == engine_error_code_allocation ? engine_error_code_allocation : current_time_index;
    // The message is copied because the view points into the record, which a later raise of the
    // same item may overwrite before the posts are replayed.
    if (held_errors != nullptr)
        held_errors->posts.push_back({std::string(engine_error_state.trimmed_message()), value});
    else if (post_hook != nullptr)
        post_hook(engine_error_state.trimmed_message(), value);
    engine_error_state.error_flag = true;
}

void held_engine_errors::clear() {
    record = engine_error_record();
    posts.clear();
    raised = false;
}

void hold_engine_errors(held_engine_errors* held) { held_errors = held; }

void replay_engine_errors(const held_engine_errors& held) {
    if (post_hook != nullptr)
        for (const held_engine_errors::post& p : held.posts) post_hook(p.message, p.value);
    // An item that raised nothing must not wipe out an earlier item's error with its blank record.
    // The test is on raised rather than error_flag, since a flag cleared after a raise still
    // leaves a code and message to carry over.
    if (!held.raised) return;
    // Written to engine_record by name, as engine_error_state would resolve to the held record on
    // a thread that still holds one.
    engine_record.error_flag = held.record.error_flag;
    engine_record.error_code = held.record.error_code;
    std::memcpy(engine_record.error_message, held.record.error_message, engine_message_length);
}
