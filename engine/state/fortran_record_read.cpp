// Fixed-column (formatted) input: the format's steps take fields out of the
// records of a unit or of a text. A record shorter than the columns asked
// reads as if padded with blanks.

#include <algorithm>
#include <cstring>

#include "engine/state/fortran_cursor.h"
#include "engine/state/fortran_edit.h"
#include "engine/state/fortran_io.h"
#include "engine/state/fortran_record_source.h"
#include "engine/state/fortran_unit_table.h"

namespace didevod::fortran {

namespace {

using detail::InTarget;
using Op = Format::Op;

// Clips a field to what the record holds, so the result can be shorter than width. With a record
// of 10 characters, position 8 and width 5 give the last 2, and position 12 gives an empty view.
std::string_view field_at(std::string_view record, std::size_t position, std::size_t width) {
    // substr throws when it starts beyond the end, and tabs or earlier fields may have moved the
    // position there, hence the clamp.
    return record.substr(std::min(position, record.size()), width);
}

// width is the number of columns asked for and field is what the record had of them, so a short
// field has to be told apart from a narrow descriptor.
void store_text(const InTarget& target, std::string_view field, std::size_t width) {
    if (target.kind == InTarget::Kind::String) {
        std::string& text = *static_cast<std::string*>(target.target);
        text.assign(field);
        // Restores the columns the record lacked: "ab" read with width 4 becomes "ab" and two
        // blanks.
        text.resize(width, ' ');
        return;
    }
    // A field at least as wide as the variable gives its rightmost characters;
    // a narrower one is blank-padded on the right.
    char* text = static_cast<char*>(target.target);
    const std::size_t length = target.length;
    // Blanking first lets both branches copy just the characters that exist.
    std::memset(text, ' ', length);
    if (width >= length) {
        // Five columns into a variable of length 3 skip 2, so "ABCDE" stores "CDE". If the record
        // ends after "ABCD", the skip is still 2 and "CD" plus a blank is stored. The size test
        // below keeps the unsigned subtraction from wrapping.
        const std::size_t skip = width - length;
        if (field.size() > skip) std::memcpy(text, field.data() + skip, std::min(length, field.size() - skip));
    } else {
        // field holds at most width characters, fewer than length here, so the copy fits.
        std::memcpy(text, field.data(), field.size());
    }
}

// Settles the width when the descriptor has none, which a negative step.width marks.
std::size_t text_width(const Format::Step& step, const InTarget& target, std::string_view record,
                       std::size_t position) {
    if (step.width >= 0) return static_cast<std::size_t>(step.width);
    // Has to come before the cast below, since a FixedText target points to characters and not to
    // a std::string.
    if (target.kind == InTarget::Kind::FixedText) return target.length;
    // This is the length before the read. A string that was empty and took the rest of a record
    // keeps that length, so reading into it again takes that many columns unless it is cleared.
    const std::size_t length = static_cast<std::string*>(target.target)->size();
    if (length > 0) return length;
    return record.size() > position ? record.size() - position : 0;
}

// The item's type must suit the descriptor; there is no conversion between integers and reals, and
// on a mismatch the variable is left as it was.
int get_number(const Format::Step& step, const InTarget& target, std::string_view field) {
    if (step.op == Op::Integer) {
        if (target.kind != InTarget::Kind::Int32) return io_status::item_type_mismatch;
        return edit::get_integer(field, *static_cast<std::int32_t*>(target.target));
    }
    const int scale = step.op == Op::Exponent ? step.input_scale : 0;
    if (target.kind == InTarget::Kind::Real64)
        return edit::get_real(field, step.digits, scale, *static_cast<double*>(target.target));
    if (target.kind == InTarget::Kind::Real32)
        return edit::get_real(field, step.digits, scale, *static_cast<float*>(target.target));
    return io_status::item_type_mismatch;
}

// Reads one field at the position and moves past it.
int get_value(const Format::Step& step, const InTarget& target, std::string_view record, std::size_t& position) {
    if (step.op != Op::Text) {
        const std::size_t width = static_cast<std::size_t>(step.width);
        const int status = get_number(step, target, field_at(record, position, width));
        // Moves by the full width even where the record ended earlier, so the following fields
        // keep their columns and read as blank.
        position += width;
        return status;
    }
    // text_width and store_text take whatever is not the one text kind to be the other, so other
    // kinds must be turned away before they cast the target.
    if (target.kind != InTarget::Kind::FixedText && target.kind != InTarget::Kind::String)
        return io_status::item_type_mismatch;
    const std::size_t width = text_width(step, target, record, position);
    store_text(target, field_at(record, position, width), width);
    position += width;
    return io_status::ok;
}

int interpret(const Format& format, std::span<const InItem> items, detail::RecordSource& source) {
    if (!format.valid()) return io_status::bad_format;
    detail::InCursor cursor(items);
    // Refused before a record is taken, so this error does not use up a line.
    if (!cursor.done() && !format.has_data_descriptor()) return io_status::bad_format;
    std::string_view record;
    // One record is taken even when the item list is empty; such a read skips a line.
    if (const int status = source.next(record); status != io_status::ok) return status;
    const auto& steps = format.steps();
    std::size_t position = 0;
    // True at the start so that the first pass may revert. Cleared at each reversion, it then
    // exposes a pass that used no item and would otherwise go on eating records.
    bool consumed_since_reversion = true;
    for (std::size_t i = 0;;) {
        if (i == steps.size()) {
            // Tested before the next record is fetched. If three data steps are repeated for six
            // items, two records are read and a third is not touched.
            if (cursor.done()) return io_status::ok;
            if (!consumed_since_reversion) return io_status::bad_format;
            if (const int status = source.next(record); status != io_status::ok) return status;
            position = 0;
            i = format.reversion_start();
            consumed_since_reversion = false;
            continue;
        }
        const Format::Step& step = steps[i++];
        if (Format::is_data(step.op)) {
            // Steps before this one have been carried out even with the items used up, so a
            // NextRecord ahead of it still consumes a line and can return end_of_file.
            if (cursor.done()) return io_status::ok;
            if (const int status = get_value(step, cursor.next(), record, position); status != io_status::ok)
                return status;
            consumed_since_reversion = true;
            continue;
        }
        const std::size_t distance = static_cast<std::size_t>(step.width);
        switch (step.op) {
        // A literal skips as many columns as it is wide; the characters in the record are not
        // compared with it.
        case Op::Literal:
        case Op::TabRight: position += distance; break;
        // Tab columns count from 1 and position from 0, so column 1 gives 0.
        case Op::TabTo: position = distance - 1; break;
        // Stops at the start of the record: 10 to the left from position 4 gives 0, where the
        // unsigned difference would wrap.
        case Op::TabLeft: position = distance > position ? 0 : position - distance; break;
        case Op::NextRecord:
            if (const int status = source.next(record); status != io_status::ok) return status;
            position = 0;
            break;
        case Op::StopIfDone:
            if (cursor.done()) return io_status::ok;
            break;
        default: break;
        }
    }
}

// The span points into the list's own storage, which lasts for the caller's full expression, so it
// must not be kept beyond the call.
std::span<const InItem> as_span(std::initializer_list<InItem> items) { return {items.begin(), items.size()}; }

// Both columns are inclusive and count from 1: columns 11 to 15 become position 10 and width 5.
// Check with valid_columns first, as a reversed pair could wrap to a huge width.
std::string_view column_field(std::string_view record, int first_column, int last_column) {
    const std::size_t width = static_cast<std::size_t>(last_column - first_column + 1);
    return field_at(record, static_cast<std::size_t>(first_column - 1), width);
}

bool valid_columns(int first_column, int last_column) { return first_column >= 1 && last_column >= first_column; }

}  // namespace

int read_formatted(int unit, const Format& format, std::span<const InItem> items) {
    detail::Unit* entry = nullptr;
    if (const int status = detail::prepare_read(unit, Form::Formatted, entry); status != io_status::ok)
        return status;
    detail::UnitRecordSource source(*entry);
    return interpret(format, items, source);
}

int read_formatted(int unit, const Format& format, std::initializer_list<InItem> items) {
    return read_formatted(unit, format, as_span(items));
}

// The source is made anew here, so each call starts at the first line of the text.
int read_formatted(std::string_view text, const Format& format, std::span<const InItem> items) {
    detail::TextRecordSource source(text);
    return interpret(format, items, source);
}

int read_formatted(std::string_view text, const Format& format, std::initializer_list<InItem> items) {
    return read_formatted(text, format, as_span(items));
}

// Takes the field straight from the columns, without a Format or a record source; the view counts
// as one record and is not split at '\n'.
int read_integer_field(std::string_view record, int first_column, int last_column, std::int32_t& value) {
    if (!valid_columns(first_column, last_column)) return io_status::bad_format;
    return edit::get_integer(column_field(record, first_column, last_column), value);
}

int read_real_field(std::string_view record, int first_column, int last_column, double& value, int decimals,
                    int scale) {
    if (!valid_columns(first_column, last_column) || decimals < 0) return io_status::bad_format;
    return edit::get_real(column_field(record, first_column, last_column), decimals, scale, value);
}

}  // namespace didevod::fortran
