// Free-format (list-directed) output: one blank, then the items without
// separators; integers in 12 columns, reals in one fixed exponent form.

#include <algorithm>
#include <cstring>

#include "engine/state/fortran_cursor.h"
#include "engine/state/fortran_edit.h"
#include "engine/state/fortran_io.h"
#include "engine/state/fortran_unit_table.h"

namespace didevod::fortran {

namespace {

using detail::OutScalar;

constexpr int integer_width = 12;
// 17 significant digits for a double and 9 for a float: enough to read the
// value back unchanged.
constexpr int double_width = 24;
// Scale 1 puts one more digit before the point, giving the 17. Sign, digit, point, 16 decimals and
// a four-character exponent take 23 of the 24 columns, so a blank always separates the number from
// what precedes it.
constexpr int double_decimals = 16;
// Here the same sum is 1 + 1 + 1 + 8 + 4 = 15, so a negative value fills the field and touches the
// item before it.
constexpr int float_width = 15;
constexpr int float_decimals = 8;

void append_field(std::string& record, int width) { record.append(static_cast<std::size_t>(width), ' '); }

void append_integer(std::string& record, std::int64_t value) {
    // A value wider than the 12 columns widens its field instead of showing asterisks.
    const std::string digits = std::to_string(value);
    // The text is used only for its length, minus sign included: -1234567890123 needs 14 columns
    // and gets them, so put_integer never has to write asterisks.
    const int width = std::max(integer_width, static_cast<int>(digits.size()));
    append_field(record, width);
    // The address is taken after append_field, since growing the string may move its characters.
    edit::put_integer(record.data() + record.size() - static_cast<std::size_t>(width), width, value, -1);
}

void append_real(std::string& record, double value, int width, int decimals) {
    append_field(record, width);
    edit::put_exponent(record.data() + record.size() - static_cast<std::size_t>(width), width, decimals, 1, 'E',
                       value);
}

// Builds the record without a line end; only the version of write_free for units adds one.
std::string free_record(std::span<const OutItem> items) {
    std::string record(1, ' ');
    detail::OutCursor cursor(items);
    while (!cursor.done()) {
        const OutScalar value = cursor.next();
        switch (value.kind) {
        case OutScalar::Kind::Integer: append_integer(record, value.integer); break;
        case OutScalar::Kind::Real32: append_real(record, value.real, float_width, float_decimals); break;
        case OutScalar::Kind::Real64: append_real(record, value.real, double_width, double_decimals); break;
        case OutScalar::Kind::Text: record.append(value.text); break;
        }
    }
    return record;
}

// The span only refers to the list's array, so it must not outlive the call that received the
// list.
std::span<const OutItem> as_span(std::initializer_list<OutItem> items) { return {items.begin(), items.size()}; }

}  // namespace

int write_free(int unit, std::initializer_list<OutItem> items) {
    std::string record = free_record(as_span(items));
    record.push_back('\n');
    return detail::write_text(unit, record, false, detail::holds_non_finite(as_span(items)));
}

void write_free(std::span<char> buffer, std::initializer_list<OutItem> items) {
    const std::string record = free_record(as_span(items));
    // A 30-character record in a 20-character buffer loses its last 10; a 20-character record in a
    // buffer of 30 is followed by 10 blanks. No terminating null is written.
    const std::size_t kept = std::min(record.size(), buffer.size());
    std::memcpy(buffer.data(), record.data(), kept);
    std::memset(buffer.data() + kept, ' ', buffer.size() - kept);
}

std::string free_format(std::initializer_list<OutItem> items) { return free_record(as_span(items)); }

}  // namespace didevod::fortran
