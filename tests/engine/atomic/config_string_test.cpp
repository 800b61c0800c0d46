// Brace groups in configuration texts: dropped, with proper matching, and
// an unclosed group reported without stopping the caller.

#include "engine/atomic/config_string.h"
#include "engine/state/engine_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs parse_config_string on blank-padded fields of fixed length and checks the text it keeps and
// the error it raises. The helper parse() builds both buffers, makes the call and clears the
// global engine error state before and after, so no case sees the error of another.
struct Parsed {
    std::string text;
    bool error;
};

// The source must not be longer than srclen: resize would cut the field while used still counts
// the full text. The destination starts as '#' so that any character left unwritten is noticed.
Parsed parse(const std::string& source, int srclen = 130, int dstlen = 130)
{
    engine_error_state = engine_error_record{};
    std::string field = source;
    field.resize(static_cast<std::size_t>(srclen), ' ');
    std::string dst(static_cast<std::size_t>(dstlen), '#');
    const int used = static_cast<int>(source.size());
    parse_config_string(srclen, dstlen, used, field.data(), dst.data());
    const std::size_t end = dst.find_last_not_of(' ');
    Parsed result{end == std::string::npos ? "" : dst.substr(0, end + 1), engine_error_state.error_flag};
    EXPECT_EQ(dst.find('#'), std::string::npos) << "destination not blank-padded";
    engine_error_state = engine_error_record{};
    return result;
}

TEST(AtomicAtmConfig, DropsEveryBraceGroup)
{
    struct Case {
        std::string source, expected;
    };
    // Groups are matched by depth, so {a{b}c} goes as a whole and not just up to its first closing
    // brace. A closing brace with no open group is ordinary text.
    const std::vector<Case> cases = {
        {"1s2 2s1{x} 2p1", "1s2 2s1 2p1"},
        {"{a}{b}1s2", "1s2"},
        {"1s2 2s1{x}", "1s2 2s1"},
        {"1s(1){core}2s(1)", "1s(1)2s(1)"},
        {"1s2{a{b}c}2p1", "1s22p1"},
        {"1s2}2p1", "1s2}2p1"},
        {"1s(2)", "1s(2)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Parsed parsed = parse(c.source);
        EXPECT_EQ(parsed.text, c.expected);
        EXPECT_FALSE(parsed.error);
    }
}

TEST(AtomicAtmConfig, UnclosedGroupIsReportedWithTheSourceField)
{
    const Parsed parsed = parse("1s2{x");
    EXPECT_TRUE(parsed.error);
    EXPECT_EQ(parsed.text, "1s2");

    // Called directly, because parse() clears the error record before it returns and the code and
    // message are wanted here.
    engine_error_state = engine_error_record{};
    std::string field = "1s2 2p1{x";
    field.resize(130, ' ');
    std::string dst(130, ' ');
    // 9 is the length of the text without its padding.
    parse_config_string(130, 130, 9, field.data(), dst.data());
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Unable to parse configuration string: 1s2 2p1{x");
    engine_error_state = engine_error_record{};
}

TEST(AtomicAtmConfig, DestinationShorterThanTheTextKeepsItsLength)
{
    // Seven characters hold exactly the first two orbitals; the rest is dropped without an error.
    const Parsed parsed = parse("1s2 2s2 2p6 3s2", 130, 7);
    EXPECT_EQ(parsed.text, "1s2 2s2");
}

}  // namespace
