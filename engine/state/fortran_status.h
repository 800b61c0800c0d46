#pragma once

// Status values returned by every operation of the Fortran-style I/O facility
// (units, formatted and list-directed records, unformatted records).
//
//   0   success
//   < 0 end of file (io_status::end_of_file)
//   > 0 error: the system error number when a file cannot be opened, closed or
//       written (errno, always below 5000), or one of the codes below.
//
// Callers turn a non-zero status into their engine error; nothing in the
// facility ends the process or throws.

#include <string_view>

namespace didevod::fortran::io_status {

inline constexpr int ok = 0;
inline constexpr int end_of_file = -1;

inline constexpr int bad_unit_number = 5001;     // unit outside 1 to 100
inline constexpr int unit_not_open = 5002;       // no file connected (unit 6 excepted)
inline constexpr int wrong_form = 5003;          // formatted transfer on an unformatted unit or back
inline constexpr int wrong_action = 5004;        // write to a read-only unit, read from a write-only one
inline constexpr int bad_format = 5005;          // the format text could not be parsed
inline constexpr int item_type_mismatch = 5006;  // e.g. a real item for an I field
inline constexpr int bad_field = 5007;           // malformed numeric field or list item
inline constexpr int record_too_short = 5008;    // unformatted record holds fewer bytes than asked
inline constexpr int bad_record_marker = 5009;   // negative or out-of-file length, or unequal markers
inline constexpr int record_overflow = 5010;     // internal write past the end of a fixed buffer
inline constexpr int bad_open_request = 5011;    // no path for a file that is not scratch
inline constexpr int not_a_regular_file = 5012;  // an existing file to read is a device, FIFO or directory

// Short English text for a status, for messages and logs.
std::string_view io_status_text(int status);

}  // namespace didevod::fortran::io_status
