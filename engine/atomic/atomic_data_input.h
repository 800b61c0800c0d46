#pragma once
// The records of an open atomic data file, formatted text or unformatted
// (binary records), read through the engine's Fortran-style I/O facility.
//
// Every read names what it expects; the variant decides how it is read:
//   text()          a text line; unformatted: a 100-character text record
//   list()          a record of the given items: free form over as many
//                   lines as it needs (formatted) or one binary record
//   counted_list()  a record whose head says how many reals follow in the
//                   same record (free form, or one binary record)
// A failure (malformed field, early end of file, a binary record shorter
// than its items, a count beyond its table) raises engine error 1
//   "Exception thrown in -<routine>-:  <what> in section <<section>> of <path>"
// and the read returns false; the caller returns in turn. The first error
// of a read wins: a later failure does not overwrite it.

#include "engine/state/fortran_items.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// A text field of `length` characters from a file's text: up to its first
// NUL, left-adjusted when asked, blank-padded or cut.
std::string fixed_text(std::string_view text, std::size_t length, bool left_adjust);

class atomic_data_input {
public:
    static constexpr std::size_t text_record_length = 100;

    atomic_data_input(std::int32_t unit, bool unformatted, std::string_view path);

    bool unformatted() const { return unformatted_; }
    std::int32_t unit() const { return unit_; }
    std::string_view path() const { return path_; }
    // Where the reading is, for messages: the routine and the section.
    void set_section(std::string_view routine, std::string_view section);

    bool text(std::string& line);
    // As text(), but the end of the file is no failure: false, at_end set.
    bool text_or_end(std::string& line, bool& at_end);

    bool list(std::span<const didevod::fortran::InItem> items);
    bool list(std::initializer_list<didevod::fortran::InItem> items);
    // As list(), but the end of the file before the record is no failure:
    // false with at_end set.
    bool list_or_end(std::span<const didevod::fortran::InItem> items, bool& at_end);

    // Reads head, asks count_of_head() how many reals follow, and reads them
    // into the first entries of values (its size is the capacity). A count
    // below 0 or above the capacity is a failure naming `what`.
    template <class CountOfHead>
    bool counted_list(std::span<const didevod::fortran::InItem> head, CountOfHead count_of_head,
                      std::span<double> values, std::string_view what)
    {
        if (!read_counted_head(head, values)) return false;
        const std::int32_t count = count_of_head();
        if (count < 0 || static_cast<std::size_t>(count) > values.size())
            return fail_range(what, count, 0, static_cast<std::int64_t>(values.size()));
        return read_counted_values(head, values.first(static_cast<std::size_t>(count)));
    }

    // Raises the read error with the given detail; always false.
    bool fail(std::string_view detail);
    bool fail_status(int status);
    // "<what> <value> outside <low> .. <high>"
    bool fail_range(std::string_view what, std::int64_t value, std::int64_t low, std::int64_t high);
    // True when low <= value <= high, else fail_range.
    bool in_range(std::string_view what, std::int64_t value, std::int64_t low, std::int64_t high);

    // Fixed-column fields of a text line (columns from 1, inclusive); blanks
    // are ignored and a blank field reads 0. decimals and scale as for the
    // facility's Fw.d / kP E fields.
    bool integer_field(std::string_view line, int first, int last, std::int32_t& value);
    bool real_field(std::string_view line, int first, int last, double& value, int decimals = 0, int scale = 0);

private:
    bool next_line(std::string& line, bool& at_end);
    bool read_free(std::span<const didevod::fortran::InItem> items, bool first_line_read, bool& at_end);
    bool read_counted_head(std::span<const didevod::fortran::InItem> head, std::span<double> capacity);
    bool read_counted_values(std::span<const didevod::fortran::InItem> head, std::span<double> values);

    std::int32_t unit_;
    bool unformatted_;
    std::string path_;
    std::string routine_ = "read_atomic_data_file_main";
    std::string section_ = "header";
    std::string record_;             // the lines of the free-form record being read
    std::size_t binary_values_ = 0;  // reals that the last binary counted record held
};
