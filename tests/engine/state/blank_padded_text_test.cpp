/*
 * Runs two trimming functions over one table: the first drops only trailing blanks, the second
 * also cuts at the first NUL and drops the blanks before it.
 */
#include "engine/state/blank_padded_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace std::string_view_literals;

struct PaddingCase {
    std::string_view text;
    std::string_view without_trailing;
    std::string_view without_padding;
};

TEST(BlankPaddedText, DropsTrailingBlanksAndWhatFollowsANul)
{
    // The sv suffix keeps the characters after an embedded NUL; a plain literal would end there.
    const PaddingCase cases[] = {
        {"", "", ""},
        {"    ", "", ""},
        {"H  ", "H", "H"},
        {"  lead kept  ", "  lead kept", "  lead kept"},
        {"a b c", "a b c", "a b c"},
        {"name\0junk  "sv, "name\0junk"sv, "name"},
        {"name  \0  "sv, "name  \0"sv, "name"},
        {"\0name"sv, "\0name"sv, ""},
    };
    for (const PaddingCase& c : cases) {
        EXPECT_EQ(without_trailing_blanks(c.text), c.without_trailing) << '"' << c.text << '"';
        EXPECT_EQ(without_padding(c.text), c.without_padding) << '"' << c.text << '"';
    }
}

}  // namespace
