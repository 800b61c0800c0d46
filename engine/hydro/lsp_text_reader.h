#pragma once
// Line-oriented reading of the particle-in-cell text files (LSP, LSP-2).
//
// open_lsp_text keeps the lines of the file in memory, indexed once: which
// lines hold a token and which begin with a marker text. The readers open
// the same file many times in one load; while the file's size and
// modification time are unchanged they share one copy, so finding a late
// data set costs no more than finding the first.
//
// The reading rules shared by every reader (lsp_cursor):
//   fixed columns   a record is one line; numeric fields go through the
//                   Fortran-style field readers (blanks ignored, an all-blank
//                   field is 0, a short line is padded with blanks);
//   free form       values separated by blanks or commas, continued onto the
//                   following lines until every value is read; the rest of
//                   the last line used is skipped; every value goes through
//                   the list-directed reader;
//   passing over    in fixed columns exactly one line; in free form one line
//                   that holds a token (lines without one are skipped and do
//                   not count).
// Every operation answers false at the end of the file or on a field that
// is not a number (non-finite values included); the cursor is then
// unspecified and the caller reports its own message.
//
// Within a polled reading (abort_polled_reads.h) the reading looks at a stop
// by the work done: the file's read by the kibibytes read, its indexing by
// the lines indexed, an operation of the cursor by the lines and values it
// reads (one unit for an operation that reads none). A stop ends them as the end of
// the file does, and a text whose read or indexing it ended is not kept.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace didevod::hydro {

class lsp_text;

// nullptr when `path` (trailing blanks do not count) cannot be opened or
// read, or a stop ends its reading.
std::shared_ptr<const lsp_text> open_lsp_text(const std::string& path);

class lsp_cursor {
public:
    explicit lsp_cursor(std::shared_ptr<const lsp_text> text);

    std::size_t line_number() const { return line_; }  // from 0
    // The first line (from 0) of the file that holds a NUL character, which
    // no text of numbers holds: the file is damaged there.
    std::optional<std::size_t> first_line_with_nul() const;
    void go_to_line(std::size_t line) { line_ = line; }

    // Fixed columns.
    bool take_line(std::string_view& record);
    bool pass_over_lines(std::int64_t count);
    bool current_line_begins_with(std::string_view marker) const;
    // Moves past the k-th line at or after the current one that begins with
    // `marker` (k >= 1).
    bool pass_marker(std::string_view marker, std::int64_t k);

    // Free form.
    bool pass_over_values(std::int64_t lines);
    bool read_values(std::span<double> values);
    bool read_values(std::span<std::int32_t> values);
    bool read_value(double& value) { return read_values(std::span<double>(&value, 1)); }
    bool read_value(std::int32_t& value) { return read_values(std::span<std::int32_t>(&value, 1)); }
    // The first token of the next line that holds one, as text.
    bool read_token(std::string& token);
    // The line (from 0) that held value k of the last read of values.
    std::size_t line_of_value(std::size_t k) const;

private:
    template <class Number>
    bool read_numbers(std::span<Number> values);

    std::shared_ptr<const lsp_text> text_;
    std::size_t line_ = 0;
    // Of the last read of values: the index of the first value each line
    // gave, and that line.
    struct values_line {
        std::size_t first_value;
        std::size_t line;
    };
    std::vector<values_line> value_lines_;
};

}  // namespace didevod::hydro
