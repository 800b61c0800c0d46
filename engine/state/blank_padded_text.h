#pragma once
// Blank-padded engine texts without their padding.
//
//   without_trailing_blanks(text)  text up to its last non-blank character
//                                  (empty when it is all blanks);
//   without_padding(text)          the same after cutting text at its first
//                                  NUL, for texts read from files and C
//                                  records, where a NUL ends the text.

#include <string_view>

inline std::string_view without_trailing_blanks(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

inline std::string_view without_padding(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    return without_trailing_blanks(nul == std::string_view::npos ? text : text.substr(0, nul));
}
