#pragma once
// A step's file that could not be written fails the step when the files
// are closed: engine error 1 naming the file's kind.

#include "engine/runtime/output_files.h"
#include "engine/state/engine_error.h"

#include <gtest/gtest.h>

#include <string>

namespace didevod::test {

inline void expect_close_fails_naming(const std::string& kind)
{
    close_output_units();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_NE(engine_error_state.trimmed_message().find("Problem writing " + kind + " output file."),
              std::string_view::npos)
        << engine_error_state.trimmed_message();
}

}  // namespace didevod::test
