#pragma once
// Blank-padded engine texts: the text without its padding. A NUL inside a
// text read from a file ends it.

#include <string_view>

inline std::string_view without_padding(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}
