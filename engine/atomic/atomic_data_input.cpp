/*
 * Reads one open unit either as lines or as binary records, chosen by the flag given at
 * construction. Errors go through fail(), which names the current routine and section, so
 * set_section has to come before the reads it describes. A formatted free-form record gathers in
 * record_, and a counted read parses it twice, first for the head and then for head and values
 * together. A binary counted read takes the whole record at once and leaves the number of reals in
 * binary_values_ for the second step to check.
 */
#include "engine/atomic/atomic_data_input.h"

#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <bit>
#include <cstring>
#include <vector>

namespace fio = didevod::fortran;
namespace io_status = didevod::fortran::io_status;

namespace {

// A NaN with a payload no file writes: marks the reals that a short binary
// record did not reach (the facility fills items in order and stops at the
// first that does not fit).
constexpr std::uint64_t unread_real_bits = 0x7ff8'0000'dead'beefULL;

// Compares bits because a NaN is unequal even to itself, so == on the doubles could not find the
// marker.
bool is_unread(double value) { return std::bit_cast<std::uint64_t>(value) == unread_real_bits; }

}  // namespace

// The cut at the NUL comes before the trimming: "  ab", NUL, "cd" with length 4 and left_adjust
// gives "ab" and two blanks.
std::string fixed_text(std::string_view text, std::size_t length, bool left_adjust)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    if (left_adjust) {
        const std::size_t first = text.find_first_not_of(' ');
        // For blank or empty text first is npos, and substr(npos) would throw.
        text = first == std::string_view::npos ? std::string_view{} : text.substr(first);
    }
    std::string out(text.substr(0, length));
    out.resize(length, ' ');
    return out;
}

atomic_data_input::atomic_data_input(std::int32_t unit, bool unformatted, std::string_view path)
    : unit_(unit), unformatted_(unformatted), path_(path)
{
}

void atomic_data_input::set_section(std::string_view routine, std::string_view section)
{
    routine_.assign(routine);
    section_.assign(section);
}

bool atomic_data_input::fail(std::string_view detail)
{
    // The flag is shared engine state, so an error already raised elsewhere also keeps this
    // message out.
    if (!engine_error_state.error_flag) {
        std::string message = "Exception thrown in -" + routine_ + "-:  ";
        message.append(detail);
        message += " in section <" + section_ + "> of " + path_;
        raise_engine_error(engine_error_code_phase, message);
    }
    return false;
}

bool atomic_data_input::fail_status(int status)
{
    if (status == io_status::end_of_file) return fail("unexpected end of file");
    return fail(io_status::io_status_text(status));
}

bool atomic_data_input::fail_range(std::string_view what, std::int64_t value, std::int64_t low, std::int64_t high)
{
    std::string numbers;
    // I12 pads on the left, which also separates `what` from the number: 120 appears after nine
    // blanks.
    fio::write_formatted(numbers, "(I12,A,I12,A,I12)", {value, " outside", low, " ..", high});
    return fail(std::string(what) + numbers);
}

bool atomic_data_input::in_range(std::string_view what, std::int64_t value, std::int64_t low, std::int64_t high)
{
    return (value >= low && value <= high) || fail_range(what, value, low, high);
}

bool atomic_data_input::integer_field(std::string_view line, int first, int last, std::int32_t& value)
{
    const int status = fio::read_integer_field(line, first, last, value);
    return status == io_status::ok || fail_status(status);
}

bool atomic_data_input::real_field(std::string_view line, int first, int last, double& value, int decimals,
                                   int scale)
{
    const int status = fio::read_real_field(line, first, last, value, decimals, scale);
    return status == io_status::ok || fail_status(status);
}

// Raises no error itself; at_end separates the end of the file from a bad read, and the caller
// decides which of them is a failure.
bool atomic_data_input::next_line(std::string& line, bool& at_end)
{
    at_end = false;
    if (unformatted_) {
        line.assign(text_record_length, ' ');
        const int status = fio::read_unformatted(unit_, {line});
        if (status == io_status::end_of_file) at_end = true;
        return status == io_status::ok;
    }
    const int status = fio::read_line(unit_, line);
    if (status == io_status::end_of_file) at_end = true;
    return status == io_status::ok;
}

bool atomic_data_input::text(std::string& line)
{
    bool at_end = false;
    if (text_or_end(line, at_end)) return true;
    // Other failures were already raised in text_or_end, so only the end of the file still needs a
    // message.
    return at_end ? fail_status(io_status::end_of_file) : false;
}

bool atomic_data_input::text_or_end(std::string& line, bool& at_end)
{
    if (next_line(line, at_end)) return true;
    if (at_end) return false;
    return fail(unformatted_ ? "unreadable text record" : "unreadable line");
}

// Free form: the record grows line by line until every item has a value.
bool atomic_data_input::read_free(std::span<const fio::InItem> items, bool first_line_read, bool& at_end)
{
    at_end = false;
    std::string line;
    if (!first_line_read) {
        if (!next_line(line, at_end)) return at_end ? false : fail("unreadable line");
        record_ = line;
    }
    for (;;) {
        // Parses the whole record again from its start on each pass. Here end_of_file means that
        // record_ ran out of text: three items over the lines "1 2" and "3" succeed on the second
        // pass.
        const int status = fio::read_list(record_, items);
        if (status == io_status::ok) return true;
        if (status != io_status::end_of_file) return fail_status(status);
        bool ended = false;
        // Once a record has begun, the end of the file is a failure, so it goes into a local flag
        // and at_end stays false.
        if (!next_line(line, ended)) return fail_status(ended ? io_status::end_of_file : io_status::bad_field);
        record_ += '\n';
        record_ += line;
    }
}

bool atomic_data_input::list_or_end(std::span<const fio::InItem> items, bool& at_end)
{
    at_end = false;
    if (!unformatted_) return read_free(items, false, at_end);
    const int status = fio::read_unformatted(unit_, items);
    if (status == io_status::ok) return true;
    if (status == io_status::end_of_file) {
        at_end = true;
        return false;
    }
    return fail_status(status);
}

bool atomic_data_input::list(std::span<const fio::InItem> items)
{
    bool at_end = false;
    if (list_or_end(items, at_end)) return true;
    return at_end ? fail_status(io_status::end_of_file) : false;
}

bool atomic_data_input::list(std::initializer_list<fio::InItem> items)
{
    return list(std::span<const fio::InItem>(items.begin(), items.size()));
}

bool atomic_data_input::read_counted_head(std::span<const fio::InItem> head, std::span<double> capacity)
{
    if (!unformatted_) {
        bool at_end = false;
        if (read_free(head, false, at_end)) return true;
        return at_end ? fail_status(io_status::end_of_file) : false;
    }
    // One binary record: the head, then as many reals as the record holds,
    // one item each, so that a short record still fills what it has.
    std::vector<fio::InItem> items(head.begin(), head.end());
    for (double& value : capacity) {
        value = std::bit_cast<double>(unread_real_bits);
        items.emplace_back(value);
    }
    const int status = fio::read_unformatted(unit_, items);
    // A short record is normal here, because the items ask for the full capacity and not for the
    // count in the head.
    if (status != io_status::ok && status != io_status::record_too_short) return fail_status(status);
    // Items fill in order, so the first marker ends the count: three reals read into a capacity of
    // five give 3.
    binary_values_ = 0;
    while (binary_values_ < capacity.size() && !is_unread(capacity[binary_values_])) ++binary_values_;
    return true;
}

bool atomic_data_input::read_counted_values(std::span<const fio::InItem> head, std::span<double> values)
{
    if (unformatted_) {
        // The values are already in place from the head's read; only a count larger than the
        // record held can fail.
        if (values.size() > binary_values_) return fail_status(io_status::record_too_short);
        return true;
    }
    // Parsing restarts at the beginning of record_, so the head items must be listed again before
    // the values. No other free-form read may come in between.
    std::vector<fio::InItem> items(head.begin(), head.end());
    items.emplace_back(values);
    bool at_end = false;
    return read_free(items, true, at_end);
}
