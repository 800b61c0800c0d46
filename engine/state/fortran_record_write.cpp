// Formatted output: the format's steps applied to the items, record by
// record, into one text that goes to the unit in a single buffered write.

#include "engine/state/fortran_cursor.h"
#include "engine/state/fortran_edit.h"
#include "engine/state/fortran_io.h"
#include "engine/state/fortran_quick_fields.h"
#include "engine/state/fortran_unit_table.h"

namespace didevod::fortran {

namespace {

using Op = Format::Op;
using detail::OutScalar;

// The records written so far, each ended by '\n', and the position in the
// current one. Tabs move the position without writing; a field written past
// the end of the record extends it with blanks.
class RecordBuilder {
public:
    // Starts after whatever text already holds. Offsets are kept rather than pointers because the
    // string may reallocate as it grows.
    explicit RecordBuilder(std::string& text) : text_(text), record_begin_(text.size()) {}

    // Returns where to write the next width characters and moves past them. After a tab to the
    // left the place may hold earlier output, which is not blanked but overwritten. With 6
    // characters in the record and position 10, a field of 3 extends it to 13, columns 7 to 10
    // staying blank. The pointer holds until the text next grows.
    char* field(std::size_t width) {
        const std::size_t end = record_begin_ + position_ + width;
        if (text_.size() < end) text_.resize(end, ' ');
        char* start = text_.data() + record_begin_ + position_;
        position_ += width;
        return start;
    }
    void move_to(std::size_t column) { position_ = column - 1; }
    void move_left(std::size_t columns) { position_ = columns > position_ ? 0 : position_ - columns; }
    void move_right(std::size_t columns) { position_ += columns; }
    // The '\n' goes after the last character written, not at the position: a tab to the right with
    // nothing after it adds no blanks, and one to the left cuts nothing off.
    void end_record() {
        text_.push_back('\n');
        record_begin_ = text_.size();
        position_ = 0;
    }

private:
    std::string& text_;
    std::size_t record_begin_;
    std::size_t position_ = 0;
};

bool is_real(const OutScalar& value) {
    return value.kind == OutScalar::Kind::Real32 || value.kind == OutScalar::Kind::Real64;
}

int put_value(RecordBuilder& record, const Format::Step& step, const OutScalar& value) {
    const bool matches = step.op == Op::Integer ? value.kind == OutScalar::Kind::Integer
                         : step.op == Op::Text  ? value.kind == OutScalar::Kind::Text
                                                : is_real(value);
    // Checked before the field is laid out, so a mismatch does not lengthen the record.
    if (!matches) return io_status::item_type_mismatch;
    // A text descriptor without width takes the text's own length: "label" gets 5 columns.
    const int width = step.op == Op::Text && step.width < 0 ? static_cast<int>(value.text.size()) : step.width;
    char* field = record.field(static_cast<std::size_t>(width));
    switch (step.op) {
    case Op::Integer: edit::put_integer(field, width, value.integer, step.digits); break;
    case Op::Fixed: edit::put_fixed(field, width, step.digits, value.real); break;
    case Op::Exponent:
        edit::put_exponent(field, width, step.digits, step.scale, step.exponent_letter, value.real,
                           step.exponent_digits);
        break;
    default: edit::put_text(field, width, value.text); break;
    }
    return io_status::ok;
}

// Appends the records to text. Output stops at the first data descriptor
// with no item left, or at ':' then.
int render(const Format& format, std::span<const OutItem> items, std::string& text) {
    if (!format.valid()) return io_status::bad_format;
    detail::OutCursor cursor(items);
    RecordBuilder record(text);
    const auto& steps = format.steps();
    bool consumed_since_reversion = true;
    for (std::size_t i = 0;;) {
        if (i == steps.size()) {
            if (cursor.done()) break;
            // Items are left but the format would go round without using one.
            if (!consumed_since_reversion || !format.has_data_descriptor()) return io_status::bad_format;
            // Going round the format again starts a new record, so three data steps repeated for
            // six items give two lines.
            record.end_record();
            i = format.reversion_start();
            consumed_since_reversion = false;
            continue;
        }
        const Format::Step& step = steps[i++];
        if (Format::is_data(step.op)) {
            // Literals ahead of this step are already out: an integer, a literal and another
            // integer, given one item, write the number and the literal.
            if (cursor.done()) break;
            // The records made so far stay in text on failure, and the callers must see that they
            // are not used.
            if (const int status = put_value(record, step, cursor.next()); status != io_status::ok) return status;
            consumed_since_reversion = true;
            continue;
        }
        switch (step.op) {
        case Op::Literal: {
            const std::string_view literal = format.literal(step);
            edit::put_text(record.field(literal.size()), static_cast<int>(literal.size()), literal);
            break;
        }
        case Op::TabTo: record.move_to(static_cast<std::size_t>(step.width)); break;
        case Op::TabLeft: record.move_left(static_cast<std::size_t>(step.width)); break;
        case Op::TabRight: record.move_right(static_cast<std::size_t>(step.width)); break;
        case Op::NextRecord: record.end_record(); break;
        case Op::StopIfDone:
            // The break leaves only the switch; moving i to the end makes the test at the top of
            // the loop stop the output.
            if (cursor.done()) i = steps.size();
            break;
        default: break;
        }
    }
    // Ends the last record on both ways out of the loop, so a successful call yields at least one
    // '\n', even without items.
    record.end_record();
    return io_status::ok;
}

}  // namespace

int write_formatted(int unit, const Format& format, std::span<const OutItem> items) {
    // Kept between calls to reuse its memory, one per thread. It still holds the previous output,
    // hence the clear.
    thread_local std::string text;
    text.clear();
    // All records are rendered before the unit is touched, so a bad format or item writes none of
    // them.
    if (const int status = render(format, items, text); status != io_status::ok) return status;
    return detail::write_text(unit, text, false, detail::holds_non_finite(items));
}

int write_formatted(int unit, const Format& format, std::initializer_list<OutItem> items) {
    return write_formatted(unit, format, std::span<const OutItem>(items.begin(), items.size()));
}

void edit_integer(std::span<char> field, std::int64_t value) {
    edit::put_integer(field.data(), static_cast<int>(field.size()), value, -1);
}

namespace {

// kPEw.d, the quick way where it applies.
void edit_one_exponent(char* field, int width, int decimals, int scale, double value) {
    // When the quick way returns false it has written nothing, so the general editing can start on
    // the same field. For 1234.5 in 12 columns the field is two blanks and "1.2345E+03".
    if (decimals == 4 && scale == 1 && edit::put_quick_five_digit_exponent(field, width, value)) return;
    edit::put_exponent(field, width, decimals, scale, 'E', value);
}

}  // namespace

void edit_exponent(std::span<char> field, int decimals, int scale, double value) {
    edit_one_exponent(field.data(), static_cast<int>(field.size()), decimals, scale, value);
}

// Writes one field per value, stride characters apart, and leaves the characters between fields
// alone. Three values with stride 20 and width 12 start at 0, 20 and 40 and need 52 characters. A
// stride below width would overwrite the end of the field before.
void edit_exponent_column(char* first_field, std::size_t stride, std::size_t width, int decimals, int scale,
                          std::span<const double> values) {
    char* field = first_field;
    for (const double value : values) {
        edit_one_exponent(field, static_cast<int>(width), decimals, scale, value);
        field += stride;
    }
}

// No format is applied and no '\n' is added here, so the caller supplies the line ends.
int write_records(int unit, std::string_view text) { return detail::write_text(unit, text); }

int write_formatted(std::string& text, const Format& format, std::span<const OutItem> items) {
    // render appends, so old content must go first. An item must not view this same string, as
    // items hold pointers and are read after the clear.
    text.clear();
    const int status = render(format, items, text);
    if (status != io_status::ok) text.clear();
    // Drops the '\n' that render puts after the last record, so line ends only separate records.
    // After a failure text is empty, and pop_back on an empty string is undefined.
    if (!text.empty()) text.pop_back();
    return status;
}

int write_formatted(std::string& text, const Format& format, std::initializer_list<OutItem> items) {
    return write_formatted(text, format, std::span<const OutItem>(items.begin(), items.size()));
}

}  // namespace didevod::fortran
