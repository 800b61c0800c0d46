/*
 * Drives the engine's global error record and message buffer directly and checks what they hold
 * afterwards. raise_engine_error writes engine_error_state and calls the installed hook,
 * record_post, which appends what it was given to posts for the tests to inspect. The fixture
 * resets the record, the time index and the hook around its tests, so each of them starts with
 * error_flag false. A test that raises errors for several table cases must clear error_flag and
 * posts itself, because an error raised while the flag is set is recorded but not posted.
 */
#include "engine/state/engine_error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Post {
    std::string message;
    std::int32_t value;
    // Sampled while the hook runs; the tests expect false, which pins the order: the post comes
    // first, then the flag is set.
    bool flag_at_post;

    bool operator==(const Post&) const = default;
};

std::vector<Post> posts;
void record_post(std::string_view message, std::int32_t value) {
    // The text is copied because a string_view owns nothing and posts is read after the hook has
    // returned.
    posts.push_back({std::string(message), value, engine_error_state.error_flag});
}

std::ostream& operator<<(std::ostream& out, const Post& post) {
    return out << "(" << post.message << ", " << post.value << ", " << post.flag_at_post << ")";
}

// A clear record at the start of a time step, with the post hook installed.
class EngineError : public testing::Test {
protected:
    void SetUp() override {
        engine_error_state = engine_error_record();
        // Codes 9999 and 1 are expected to post this index as their value, so it has to differ
        // from the codes themselves.
        current_time_index = 17;
        posts.clear();
        set_engine_error_post_hook(record_post);
    }
    void TearDown() override {
        set_engine_error_post_hook(nullptr);
        engine_error_state = engine_error_record();
        current_time_index = 0;
    }
};

TEST_F(EngineError, PostsTheFirstErrorOfAStepAndKeepsTheLast) {
    struct Case {
        std::int32_t first_code;
        std::int32_t second_code;
        std::int32_t posted_value;
    };
    const Case cases[] = {
        {9999, 1, 17},     // posted with the time index
        {9000, 9999, 9000},  // an allocation failure is posted with 9000
        {1, 9000, 17},     // only the first error decides the post
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_code);
        engine_error_state.error_flag = false;
        posts.clear();
        // The three trailing blanks are gone from the expected post, while the two after the colon
        // stay.
        raise_engine_error(c.first_code, "Exception thrown in -first-:  detail   ");
        raise_engine_error(c.second_code, "Exception thrown in -second-:  other");

        const std::vector<Post> expected = {
            {"Exception thrown in -first-:  detail", c.posted_value, false}};
        // Comparing the whole list also shows that the second error added no post.
        EXPECT_EQ(posts, expected);
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, c.second_code);
        EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -second-:  other");
    }
}

TEST_F(EngineError, StoresTheMessageAsA1024CharacterEngineText) {
    struct Case {
        std::string text;
        std::string stored;  // up to the last non-blank
    };
    // 1100 characters: a cut at 1024 keeps all 1000 of 'a' and 24 of 'b'.
    const std::string long_text = std::string(1000, 'a') + std::string(100, 'b');
    // The first text is built with an explicit length of 20 so that its embedded null and the 11
    // characters after it reach the function; the stored text ends at that null.
    const Case cases[] = {
        {std::string("cut here\0hidden part", 20), "cut here"},
        {long_text, long_text.substr(0, 1024)},
        {"  leading blanks stay  ", "  leading blanks stay"},
        {"", ""},
    };
    for (const Case& c : cases) {
        engine_error_state.error_flag = false;
        posts.clear();
        raise_engine_error(9999, c.text);
        const std::string_view record(engine_error_state.error_message, engine_message_length);
        EXPECT_EQ(record.substr(0, c.stored.size()), c.stored);
        // What follows the stored text must be blanks up to the full length; for the
        // 1024-character case nothing follows, and the search finds nothing either.
        EXPECT_EQ(record.find_first_not_of(' ', c.stored.size()), std::string_view::npos);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].message, c.stored);
    }
}

TEST_F(EngineError, RecordsWithoutAnInstalledPost) {
    set_engine_error_post_hook(nullptr);
    raise_engine_error(1, "Exception thrown in -open_output_files-:  cannot open");
    EXPECT_TRUE(posts.empty());
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
}

TEST(EngineMessageBuffer, ResetsToNormal) {
    engine_message_buffer.code = 9000;
    engine_message_buffer.text[0] = 'X';
    // Lies well past the six letters of "Normal", so it shows that the reset clears the rest of
    // the text too.
    engine_message_buffer.text[100] = 'Y';
    reset_engine_message_buffer();
    EXPECT_EQ(engine_message_buffer.code, 0);
    EXPECT_EQ(engine_message_buffer.terminated_text(), "Normal");
    EXPECT_EQ(std::string_view(engine_message_buffer.text, 6), "Normal");
    EXPECT_EQ(engine_message_buffer.text[100], '\0');
}

}  // namespace
