#pragma once

// A Fortran format, parsed once from its text and then used for any number of
// records, for output and for input:
//
//   static const Format line("(1PE12.5,I5,T34,A)");
//
// Edit descriptors (case is ignored; commas between descriptors are optional
// where the text is unambiguous, as after a scale factor):
//   Iw, Iw.m      integer, right-aligned; m digits at least (leading zeros)
//   Fw.d          fixed point, d decimals
//   Ew.d, Dw.d    0.ddd form with an exponent ("E+dd", "+ddd" for three digits)
//   Ew.dEe        the same with an exponent of exactly e digits after the
//                 letter and the sign (also ESw.dEe, 1PEw.dEe): "E+003"
//   ESw.d         one digit before the point, the same as 1PEw.d on output;
//                 on input it is scaled by the kP in effect, like E
//   kP            scale factor for the E and D fields that follow in the format;
//                 F fields are never scaled, on output nor on input
//   Aw, A         character value; A takes the value's own length
//   Tn, TLn, TRn  move to column n, n columns left or right (may overwrite)
//   nX            move n columns right
//   'text', "text" literal text (a doubled quote stands for one)
//   /             end the record, go on with the next one
//   :             stop here when no item is left
//   r(...) , rD   repeat counts on groups and data descriptors
// When items remain at the end of the format, a new record begins and the
// format goes on from the last top-level group (or from its start), as in
// Fortran. Output stops at the first data descriptor with no item left.
//
// A malformed text gives a format whose valid() is false; every transfer with
// it returns io_status::bad_format and transfers nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace didevod::fortran {

class Format {
public:
    enum class Op : std::uint8_t {
        Integer,     // width, digits = minimum digits (-1: none)
        Fixed,       // width, digits = decimals
        Exponent,    // width, digits = decimals, scale, input_scale; letter 'E' or 'D'
        Text,        // width (-1: the value's length)
        TabTo,       // column (1-based)
        TabLeft,     // columns
        TabRight,    // columns (also nX)
        Literal,     // literal_begin, width = length into literals()
        NextRecord,  // '/'
        StopIfDone,  // ':'
    };
    struct Step {
        Op op;
        char exponent_letter = 'E';
        std::int16_t scale = 0;        // digits before the point on output (1 for ES)
        std::int16_t input_scale = 0;  // kP in effect: divides input without exponent by 10^k
        std::int32_t width = 0;
        std::int32_t digits = -1;
        std::uint32_t literal_begin = 0;
        std::int32_t exponent_digits = 0;  // Ee: e digits after letter and sign; 0: the plain form
    };

    Format(std::string_view text);
    Format(const char* text) : Format(std::string_view(text)) {}
    Format(const std::string& text) : Format(std::string_view(text)) {}

    bool valid() const { return valid_; }
    const std::vector<Step>& steps() const { return steps_; }
    // Index of the step where the format goes on when items remain at its end.
    std::size_t reversion_start() const { return reversion_start_; }
    bool has_data_descriptor() const { return has_data_; }
    std::string_view literal(const Step& step) const {
        return std::string_view(literals_).substr(step.literal_begin, static_cast<std::size_t>(step.width));
    }

    static bool is_data(Op op) { return op <= Op::Text; }

private:
    friend class FormatParser;
    std::vector<Step> steps_;
    std::string literals_;
    std::size_t reversion_start_ = 0;
    bool valid_ = false;
    bool has_data_ = false;
};

}  // namespace didevod::fortran
