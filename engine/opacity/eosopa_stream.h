#pragma once
// Checked reading of one table file, text or unformatted, on its open unit.
//
// Every read is tested. A premature end, a malformed number or a record of
// the wrong length raises engine error 1
//   " Error reading Rurorediz Data file:  <path>   [Exception thrown in -<routine>-]"
// and a value outside what its use allows raises engine error 1
//   "FATAL ERROR:  Bad value for <name> in tabular opacity file:  <path>   [Exception thrown in -<routine>-]"
// with the path trimmed of trailing blanks and cut to 120 characters, and
// the routine the stream reads for. Every function returns false after
// raising.
//
// Text files: header lines are read whole and their fields by columns;
// list items are read free-format, each starting on a new line (the rest
// of its last line is skipped). Unformatted files: one item a record, the
// record's length markers equal and matching the item's size exactly.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The path as messages echo it: trailing blanks removed, at most 120
// characters.
std::string eosopa_path_echo(std::string_view path);
// The whole path without trailing blanks, as it is opened.
std::string eosopa_path_opened(std::string_view path);

class eosopa_stream {
public:
    eosopa_stream(std::int32_t unit, bool unformatted, std::string_view path, std::string_view routine);

    bool unformatted() const { return unformatted_; }

    // Text: one line; lines skipped or copied to echo_unit when echo is on.
    bool line(std::string& record);
    bool skip_lines(int count);
    bool echo_lines(int count, std::int32_t echo_unit, bool echo);
    // Text: a right-justified field in columns first..last of a record; a
    // real without a decimal point has `decimals` implied decimals.
    bool integer_field(const std::string& record, int first, int last, std::int32_t& value);
    bool real_field(const std::string& record, int first, int last, int decimals, float& value);

    // Either form: one integer item, and a list of finite values named
    // `name` in messages (text: over as many lines as it takes;
    // unformatted: one record).
    bool integer(std::int32_t& value);
    bool values(std::span<float> out, std::string_view name);
    bool values(std::span<double> out, std::string_view name);
    // Unformatted: one record skipped, whatever it holds.
    bool skip_record();
    // An unformatted record of exactly `bytes` bytes, skipped.
    bool skip_record_of(long long bytes);

    // Whether the rest of the file can hold `count` more values (2 bytes
    // a value in text, 4 unformatted); raises the bad-value error for
    // `name` when it cannot.
    bool can_hold(long long count, std::string_view name);
    // A check of a value read: raises the bad-value error for `name` when
    // `ok` is false.
    bool check(bool ok, std::string_view name);

    bool read_failed();

private:
    bool record_fits(long long bytes);

    std::int32_t unit_;
    bool unformatted_;
    std::string path_;
    std::string routine_;
};
