#pragma once

// The unit table as the transfer functions see it. Internal to the I/O
// facility: callers use fortran_units.h and fortran_io.h.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/state/fortran_units.h"

namespace didevod::fortran::detail {

struct Unit {
    std::FILE* file = nullptr;
    std::unique_ptr<char[]> stream_buffer;  // the stream's buffer, freed after the close
    std::string path;
    bool delete_at_close = false;
    Form form = Form::Formatted;
    Action action = Action::ReadWrite;
    bool writing = false;          // the last transfer was a write
    char* line = nullptr;          // getline buffer, owned
    std::size_t line_capacity = 0;
    std::vector<char> bytes;       // unformatted record buffer
    long long file_size = -1;      // cached for record checks; -1 after a write
    bool received_non_finite = false;  // a formatted write held a NaN or an infinity
};

// Checks the unit number and that a file of the given form is open for the
// direction asked; prepares the stream for that direction (a first write
// after opening, rewinding or reading cuts the file at the current position,
// so the record written becomes the last one).
int prepare_read(int unit, Form form, Unit*& entry);
int prepare_write(int unit, Form form, Unit*& entry);

// Appends text (records, each ending in '\n') to a formatted unit; unit 6
// without a file writes to standard output. With end_record the text is one
// record without its line end, which is written after it. non_finite says
// that the text shows a real that is not a finite number.
int write_text(int unit, std::string_view text, bool end_record = false, bool non_finite = false);

// Next line of a unit prepared for reading, without its line end.
int next_line(Unit& entry, std::string_view& line);

// Raw byte transfers on a unit prepared in the matching direction.
int write_bytes(Unit& entry, const char* data, std::size_t size);
// Reads exactly size bytes; end_of_file when none is left, bad_record_marker
// when the file ends inside them.
int read_bytes(Unit& entry, char* data, std::size_t size);
// Bytes from the current position to the end of the file.
long long bytes_left(Unit& entry);

}  // namespace didevod::fortran::detail
