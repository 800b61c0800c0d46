/*
 * Turns any status of the I/O facility into text for messages: the facility's own codes through a
 * switch, every negative value as end of file, and other values through the C library.
 */
#include "engine/state/fortran_status.h"

#include <cstring>

namespace didevod::fortran::io_status {

std::string_view io_status_text(int status) {
    switch (status) {
    case ok: return "no error";
    case bad_unit_number: return "unit number outside 1 to 100";
    case unit_not_open: return "unit not open";
    case wrong_form: return "transfer does not match the form of the unit";
    case wrong_action: return "transfer not allowed by the action of the unit";
    case bad_format: return "malformed format";
    case item_type_mismatch: return "item does not match its edit descriptor";
    case bad_field: return "malformed value in input";
    case record_too_short: return "record holds fewer bytes than the items read";
    case bad_record_marker: return "bad record length marker";
    case record_overflow: return "record longer than its buffer";
    case bad_open_request: return "open request without a file name";
    case not_a_regular_file: return "not a regular file";
    default: break;
    }
    if (status < 0) return "end of file";
    // What is left here is an errno value. The view points into strerror's storage, which a later
    // strerror call may overwrite.
    return std::strerror(status);
}

}  // namespace didevod::fortran::io_status
