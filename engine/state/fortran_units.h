#pragma once

// The engine's unit table: units 1 to 100, each connected to at most one file.
//
// open_unit(unit, path, options) connects a file; statuses:
//   Old      the file must exist; read as input (action Read) it must be a
//            regular file, not a device, FIFO or directory
//   New      the file must not exist; it is created
//   Replace  the file is created or emptied
//   Unknown  opened if it exists (contents kept), created otherwise
//   Scratch  a temporary file, deleted at close: created at path (emptied if
//            it exists), or unnamed when path is empty
// Every sequential write makes the record written the last of the file: a file
// opened "unknown" and closed without writing keeps its contents; one written
// once holds only what was written. Opening a unit that is already connected
// closes the earlier file first.
//
// Unit 6 is preconnected: while no file is open on it, formatted writes to it
// go to standard output (or to the string given to capture_standard_output).
// A write to any other unit that is not open is an error; no file is ever
// created implicitly.
//
// Output is buffered; close_unit and flush_unit report a failed write as a
// positive status, so a file that could not be written is never taken as
// written. All functions return a status of fortran_status.h.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/state/fortran_status.h"

namespace didevod::fortran {

inline constexpr int first_unit = 1;
inline constexpr int last_unit = 100;
inline constexpr int preconnected_output_unit = 6;

enum class OpenStatus { Old, New, Replace, Unknown, Scratch };
enum class Form { Formatted, Unformatted };
enum class Action { Read, Write, ReadWrite };

struct OpenOptions {
    OpenStatus status = OpenStatus::Unknown;
    Form form = Form::Formatted;
    Action action = Action::ReadWrite;
};

enum class CloseDisposition { Keep, Delete };

int open_unit(int unit, const std::string& path, OpenOptions options = {});
// Closes the unit; a unit that is not open is skipped (status 0). Scratch files
// are always deleted.
int close_unit(int unit, CloseDisposition disposition = CloseDisposition::Keep);
// Closes every open unit; returns the first non-zero status met.
int close_all_units();
int rewind_unit(int unit);
int flush_unit(int unit);
bool unit_is_open(int unit);

// Writes one record (a line) as given. Formatted units only.
int write_line(int unit, std::string_view record);
// Reads one record (a line of any length, without its line end; a CR before
// the LF is dropped). End of file gives io_status::end_of_file.
int read_line(int unit, std::string& record);

// Bytes from the current position of an open unit to the end of its file,
// for readers that check a count against what the file can still hold.
int bytes_left_on_unit(int unit, long long& bytes);
// Payload length in bytes of the last unformatted record read on the unit.
int last_record_length(int unit, long long& length);

// Formatted records written by a worker of a parallel loop, in the order
// written, held until the coordinating thread writes them in item order;
// an action stands for another effect on shared state, applied in its place
// in the same order.
struct HeldRecord {
    int unit = 0;
    std::string text;  // the record(s) with their line ends
    std::function<void()> action;
    bool non_finite = false;  // the text shows a real that is not a finite number
};
// While `held` is set, the calling thread's formatted writes (to any unit)
// are appended to *held and report success; nullptr writes them again.
void hold_formatted_output(std::vector<HeldRecord>* held);
// Runs `action` now, or, while the calling thread's output is held, holds
// it in its place among the records.
void run_in_output_order(std::function<void()> action);
// Writes held records to their units and runs held actions, in order;
// returns the first non-zero write status.
int write_held_output(const std::vector<HeldRecord>& held);
// Whether a formatted write to the unit since it was opened showed a real
// that is not a finite number (NaN or an infinity): a file that holds
// results is then not fit to be taken as a result. write_formatted and
// write_free notice such reals among their items; a writer that edits its
// own fields into a text (edit_exponent, write_formatted into a string) says
// so with note_non_finite_output, in output order as its records.
bool unit_received_non_finite(int unit);
void note_non_finite_output(int unit);

// Test support: while sink is not null, output of the preconnected unit 6
// (when no file is open on it) is appended to *sink instead of standard output.
void capture_standard_output(std::string* sink);

}  // namespace didevod::fortran
