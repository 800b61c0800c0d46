// List-directed (free-format) input: values separated by blanks, commas or
// line ends, with repeat counts, empty values and the "/" terminator. A read
// consumes whole lines: what follows its last value on the line is skipped.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "engine/state/fortran_cursor.h"
#include "engine/state/fortran_edit.h"
#include "engine/state/fortran_io.h"
#include "engine/state/fortran_record_source.h"
#include "engine/state/fortran_unit_table.h"

namespace didevod::fortran {

namespace {

using detail::InTarget;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_quote(char c) { return c == '\'' || c == '"'; }

// Characters that end an undelimited value: blanks, separators, quotes and
// the repeat mark (a table keeps the scan of long lists cheap).
constexpr std::array<bool, 256> character_table(std::string_view characters) {
    std::array<bool, 256> table{};
    for (const char c : characters) table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr auto token_stops = character_table(" \t,/'\"*");
constexpr auto separators = character_table(" \t,/");

int store(const InTarget& target, std::string_view value) {
    switch (target.kind) {
    case InTarget::Kind::Int32: return edit::get_list_integer(value, *static_cast<std::int32_t*>(target.target));
    case InTarget::Kind::Real32: return edit::get_list_real(value, *static_cast<float*>(target.target));
    case InTarget::Kind::Real64: return edit::get_list_real(value, *static_cast<double*>(target.target));
    case InTarget::Kind::String: static_cast<std::string*>(target.target)->assign(value); break;
    case InTarget::Kind::FixedText: {
        char* text = static_cast<char*>(target.target);
        const std::size_t kept = std::min(value.size(), target.length);
        std::memcpy(text, value.data(), kept);
        std::memset(text + kept, ' ', target.length - kept);
        break;
    }
    }
    return io_status::ok;
}

class ListReader {
public:
    explicit ListReader(detail::RecordSource& source) : source_(source) {}

    int read(std::span<const InItem> items) {
        detail::InCursor cursor(items);
        if (const int status = next_line(); status != io_status::ok) return status;
        bool after_value = false;
        while (!cursor.done()) {
            while (position_ < line_.size() && is_blank(line_[position_])) ++position_;
            if (position_ >= line_.size()) {
                if (const int status = next_line(); status != io_status::ok) return status;
                continue;
            }
            const char c = line_[position_];
            if (c == '/') return io_status::ok;
            if (c == ',') {
                ++position_;
                // A comma right after a value only separates; otherwise it
                // stands for an empty value that leaves its item unchanged.
                if (!after_value) cursor.next();
                after_value = false;
                continue;
            }
            if (const int status = read_value(cursor); status != io_status::ok) return status;
            after_value = true;
        }
        return io_status::ok;
    }

private:
    int next_line() {
        position_ = 0;
        return source_.next(line_);
    }

    // One value with its optional repeat count "r*".
    int read_value(detail::InCursor& cursor) {
        if (read_plain_number(cursor)) return io_status::ok;
        std::size_t repeat = 1;
        std::string_view value = next_token();
        if (position_ < line_.size() && line_[position_] == '*') {
            std::int32_t count = 0;
            if (edit::get_list_integer(value, count) != io_status::ok || count < 1) return io_status::bad_field;
            repeat = static_cast<std::size_t>(count);
            ++position_;
            value = next_token();
            // A quoted value after the count is read as a whole.
            if (value.empty() && position_ < line_.size() && is_quote(line_[position_]))
                if (const int status = read_quoted(value); status != io_status::ok) return status;
        } else if (value.empty()) {
            if (const int status = read_quoted(value); status != io_status::ok) return status;
            return store_repeated(cursor, value, 1, false);
        }
        return store_repeated(cursor, value, repeat, value.empty());
    }

    // Most list items are plain numbers that std::from_chars reads as they
    // stand: take them without scanning the token first. Anything else
    // (repeat counts, D exponents, signs alone, texts) takes the general path.
    bool read_plain_number(detail::InCursor& cursor) {
        const InTarget target = cursor.peek();
        switch (target.kind) {
        case InTarget::Kind::Int32: return read_plain(cursor, *static_cast<std::int32_t*>(target.target));
        case InTarget::Kind::Real32: return read_plain(cursor, *static_cast<float*>(target.target));
        case InTarget::Kind::Real64: return read_plain(cursor, *static_cast<double*>(target.target));
        default: return false;
        }
    }

    template <typename Number>
    bool read_plain(detail::InCursor& cursor, Number& target) {
        const char* end = line_.data() + line_.size();
        Number value{};
        const auto [stop, error] = std::from_chars(line_.data() + position_, end, value);
        if (error != std::errc{} || (stop != end && !separators[static_cast<unsigned char>(*stop)])) return false;
        target = value;
        position_ = static_cast<std::size_t>(stop - line_.data());
        cursor.next();
        return true;
    }

    // The characters up to the next separator, quote or repeat mark.
    std::string_view next_token() {
        const std::size_t begin = position_;
        while (position_ < line_.size() && !token_stops[static_cast<unsigned char>(line_[position_])]) ++position_;
        return line_.substr(begin, position_ - begin);
    }

    // A repeat count that runs past the last item fills the items that are
    // left; the rest of the record is skipped, as values beyond the list are.
    static int store_repeated(detail::InCursor& cursor, std::string_view value, std::size_t repeat, bool empty) {
        for (std::size_t r = 0; r < repeat && !cursor.done(); ++r) {
            const InTarget target = cursor.next();
            if (empty) continue;
            if (const int status = store(target, value); status != io_status::ok) return status;
        }
        return io_status::ok;
    }

    // A quoted text on one line; a doubled quote stands for one.
    int read_quoted(std::string_view& value) {
        const char quote = line_[position_++];
        quoted_.clear();
        for (;;) {
            if (position_ >= line_.size()) return io_status::bad_field;
            const char c = line_[position_++];
            if (c == quote) {
                if (position_ >= line_.size() || line_[position_] != quote) break;
                ++position_;
            }
            quoted_.push_back(c);
        }
        value = quoted_;
        return io_status::ok;
    }

    detail::RecordSource& source_;
    std::string_view line_;
    std::size_t position_ = 0;
    std::string quoted_;
};

std::span<const InItem> as_span(std::initializer_list<InItem> items) { return {items.begin(), items.size()}; }

}  // namespace

int read_list(int unit, std::span<const InItem> items) {
    detail::Unit* entry = nullptr;
    if (const int status = detail::prepare_read(unit, Form::Formatted, entry); status != io_status::ok)
        return status;
    detail::UnitRecordSource source(*entry);
    return ListReader(source).read(items);
}

int read_list(int unit, std::initializer_list<InItem> items) { return read_list(unit, as_span(items)); }

int read_list(std::string_view text, std::span<const InItem> items) {
    detail::TextRecordSource source(text);
    return ListReader(source).read(items);
}

int read_list(std::string_view text, std::initializer_list<InItem> items) { return read_list(text, as_span(items)); }

}  // namespace didevod::fortran
