// Parser of Fortran format texts into the flat step list of Format. Groups
// with a repeat count are expanded in place, so the interpreters only walk a
// list; the scale factor in effect is stored into every E, ES and D step.

#include "engine/state/fortran_format.h"

#include <cctype>
#include <limits>
#include <optional>

namespace didevod::fortran {

namespace {

// Widths and repeat counts above these are taken as typing errors.
constexpr int max_field_width = 1000;
// An exponent of more digits cannot occur in a double (|exponent| <= 324).
constexpr int max_exponent_digits = 3;
// Bounds the memory a short text can ask for through nested repeats: in 1000(1000(I5)) the inner
// group gives 1000 steps, and the outer one is refused because it would make 1000000.
constexpr std::size_t max_steps = 100000;

}  // namespace

// Recursive descent in one pass over the text, with steps and literal characters written straight
// into the Format. A failed parse leaves them half filled, and the Format constructor then
// discards them.
class FormatParser {
public:
    FormatParser(std::string_view text, Format& format) : text_(text), format_(format) {}

    // The outer parentheses are optional. They are consumed here rather than by parse_group, so a
    // group directly inside them still has depth 0 and can become the reversion point. Without
    // them, a stray closing parenthesis ends the list early and fails the at_end test.
    bool parse() {
        skip_blanks();
        if (!at_end() && peek() == '(') {
            ++pos_;
            if (!parse_list(0) || !consume(')')) return false;
            skip_blanks();
            return at_end();
        }
        return parse_list(0) && at_end();
    }

private:
    using Step = Format::Step;
    using Op = Format::Op;

    bool at_end() const { return pos_ >= text_.size(); }
    // Gives a null character at the end, so callers can compare the next character without a
    // bounds check of their own.
    char peek() const { return at_end() ? '\0' : text_[pos_]; }
    char peek_upper() const { return static_cast<char>(std::toupper(static_cast<unsigned char>(peek()))); }
    void skip_blanks() {
        while (!at_end() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    bool consume(char c) {
        skip_blanks();
        if (peek() != c) return false;
        ++pos_;
        return true;
    }

    std::optional<int> number() {
        skip_blanks();
        if (!std::isdigit(static_cast<unsigned char>(peek()))) return std::nullopt;
        long value = 0;
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            value = value * 10 + (text_[pos_++] - '0');
            // Tested after every digit, so value stays below about ten times the limit and cannot
            // overflow a long, however many digits follow.
            if (value > max_field_width * 100L) return std::nullopt;
        }
        return static_cast<int>(value);
    }

    // Items up to the closing parenthesis of this level (not consumed).
    bool parse_list(int depth) {
        // Returns true both at the end of the text and at a closing parenthesis; the caller
        // decides which one it needed.
        for (;;) {
            skip_blanks();
            if (at_end() || peek() == ')') return true;
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (!parse_item(depth)) return false;
            if (format_.steps_.size() > max_steps) return false;
        }
    }

    bool parse_item(int depth) {
        const char c = peek();
        if (c == '/') return ++pos_, add({Op::NextRecord});
        if (c == ':') return ++pos_, add({Op::StopIfDone});
        if (c == '\'' || c == '"') return parse_literal(c);

        bool negative = false;
        if (c == '-' || c == '+') {
            negative = c == '-';
            ++pos_;
        }
        // The number is read before it is known what it belongs to: a scale factor, a group or a
        // descriptor.
        const std::optional<int> count = number();
        skip_blanks();
        if (peek_upper() == 'P') {
            if (!count) return false;
            ++pos_;
            // Adds no step, only changes the state for later E, ES and D fields. In 1PE12.5 this
            // item ends after the P, and E12.5 is parsed as the next item with scale 1.
            scale_ = negative ? -*count : *count;
            return true;
        }
        if (negative) return false;
        if (peek() == '(') return parse_group(depth, count.value_or(1));
        return parse_descriptor(count);
    }

    // The body is parsed once into the step list, then its range from start to end is copied
    // repeat - 1 times behind it. Nested groups are already expanded by then.
    bool parse_group(int depth, int repeat) {
        ++pos_;
        const std::size_t start = format_.steps_.size();
        if (!parse_list(depth + 1) || !consume(')')) return false;
        const std::size_t end = format_.steps_.size();
        if (repeat < 1 || (end - start) * static_cast<std::size_t>(repeat) > max_steps) return false;
        // Positions are kept as indexes because push_back may reallocate the vector.
        for (int r = 1; r < repeat; ++r)
            for (std::size_t i = start; i < end; ++i) format_.steps_.push_back(format_.steps_[i]);
        // Later top-level groups overwrite this, so the last one wins, and start is its first
        // copy. For (I5,2(F8.3),3(A4)) the groups begin at steps 1 and 3, so reversion goes to
        // step 3 and runs all three A4 again.
        if (depth == 0) format_.reversion_start_ = start;
        return true;
    }

    bool parse_literal(char quote) {
        ++pos_;
        Step step{Op::Literal};
        step.literal_begin = static_cast<std::uint32_t>(format_.literals_.size());
        for (;;) {
            if (at_end()) return false;
            const char c = text_[pos_++];
            if (c == quote) {
                // A quote followed by another one is a single character of the text: 'it''s'
                // stores the four characters it's. A text that ends before the closing quote is
                // malformed.
                if (peek() != quote) break;
                ++pos_;
            }
            format_.literals_.push_back(c);
        }
        step.width = static_cast<std::int32_t>(format_.literals_.size() - step.literal_begin);
        return add(step);
    }

    bool parse_descriptor(std::optional<int> count) {
        const char letter = peek_upper();
        if (letter == '\0') return false;
        ++pos_;
        switch (letter) {
        // The count is the distance here, not a repeat: 3X becomes one step that moves three
        // columns.
        case 'X': return add_repeated({Op::TabRight, 'E', 0, 0, count.value_or(1)}, 1);
        case 'T': return !count && parse_tab();
        case 'I': return parse_integer(count.value_or(1));
        case 'F': return parse_real(Op::Fixed, 'E', 0, count.value_or(1));
        case 'D': return parse_real(Op::Exponent, 'D', scale_, count.value_or(1));
        case 'E':
            // ES always has one digit before the point, whatever kP is in effect; parse_real still
            // records that kP for input.
            if (peek_upper() == 'S') {
                ++pos_;
                return parse_real(Op::Exponent, 'E', 1, count.value_or(1));
            }
            return parse_real(Op::Exponent, 'E', scale_, count.value_or(1));
        case 'A': return parse_text(count.value_or(1));
        default: return false;
        }
    }

    bool parse_tab() {
        Op op = Op::TabTo;
        if (peek_upper() == 'L') op = Op::TabLeft;
        if (peek_upper() == 'R') op = Op::TabRight;
        if (op != Op::TabTo) ++pos_;
        const std::optional<int> n = number();
        // Columns count from 1, so T0 is refused, while TL0 and TR0 are harmless moves by nothing.
        if (!n || (op == Op::TabTo && *n < 1)) return false;
        return add({op, 'E', 0, 0, *n});
    }

    bool parse_integer(int repeat) {
        const std::optional<int> width = number();
        if (!width || *width < 1 || *width > max_field_width) return false;
        // digits keeps its default of -1 unless ".m" follows, which lets put_integer tell I5 (zero
        // shown as 0) from I5.0 (zero shown as blanks).
        Step step{Op::Integer, 'E', 0, 0, *width};
        if (consume_point()) {
            const std::optional<int> digits = number();
            if (!digits || *digits > *width) return false;
            step.digits = *digits;
        }
        return add_repeated(step, repeat);
    }

    // The ".d" part is required. The scale limits keep at least one significant digit for
    // put_exponent: with d = 4 the scale may run from -3 (one digit) to 5 (five digits, all before
    // the point). With d = 0 only scale 1 passes.
    bool parse_real(Op op, char exponent_letter, int scale, int repeat) {
        const std::optional<int> width = number();
        if (!width || *width < 1 || *width > max_field_width || !consume_point()) return false;
        const std::optional<int> digits = number();
        if (!digits || *digits > max_field_width) return false;
        // An E field can show between d+scale and d+1 significant digits only
        // for -d < scale < d+2.
        if (op == Op::Exponent && (scale <= -*digits || scale >= *digits + 2)) return false;
        Step step{op, exponent_letter, static_cast<std::int16_t>(scale), 0, *width, *digits};
        if (op == Op::Exponent) {
            // Kept apart from scale because they differ for ES, where scale is 1 but input follows
            // the kP in effect.
            step.input_scale = static_cast<std::int16_t>(scale_);
            if (!parse_exponent_digits(step)) return false;
        }
        return add_repeated(step, repeat);
    }

    // The optional "Ee" after an E, ES or D field: an E directly followed by
    // a digit.
    bool parse_exponent_digits(Step& step) {
        // Looks one character past the E before consuming it. In E12.5E3 it sets three exponent
        // digits; in E12.5ES10.3 it is left alone to begin the next descriptor.
        if (peek_upper() != 'E' || pos_ + 1 >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))
            return true;
        ++pos_;
        const std::optional<int> digits = number();
        // Zero is refused because exponent_digits 0 stands for the plain exponent form.
        if (!digits || *digits < 1 || *digits > max_exponent_digits) return false;
        step.exponent_digits = *digits;
        return true;
    }

    bool parse_text(int repeat) {
        Step step{Op::Text, 'E', 0, 0, -1};
        if (const std::optional<int> width = number()) {
            if (*width < 1 || *width > max_field_width * 100) return false;
            step.width = *width;
        }
        return add_repeated(step, repeat);
    }

    bool consume_point() {
        skip_blanks();
        if (peek() != '.') return false;
        ++pos_;
        return true;
    }

    bool add_repeated(const Step& step, int repeat) {
        // Tested before the loop, so a huge count is refused without adding anything.
        if (repeat < 1 || static_cast<std::size_t>(repeat) > max_steps) return false;
        for (int r = 0; r < repeat; ++r) add(step);
        if (Format::is_data(step.op)) format_.has_data_ = true;
        return true;
    }

    bool add(const Step& step) {
        format_.steps_.push_back(step);
        return true;
    }

    std::string_view text_;
    Format& format_;
    std::size_t pos_ = 0;
    // The kP in effect, 0 at the start. It is not reset at the end of a group, so it holds until
    // the next P.
    int scale_ = 0;
};

Format::Format(std::string_view text) {
    FormatParser parser(text, *this);
    valid_ = parser.parse();
    // Leaves an invalid format with no steps and no literals, so nothing of the part parsed before
    // the error can be used.
    if (!valid_) {
        steps_.clear();
        literals_.clear();
        reversion_start_ = 0;
        has_data_ = false;
    }
}

}  // namespace didevod::fortran
