#pragma once
// Comparison of the result files of two batch runs of the same data.

#include "tests/app/los_end_to_end_support.h"

#include <gtest/gtest.h>

#include <string>

namespace didevod::test {

// Expects every time step of the run `run` in `actual` to have written the
// result files of the run of that name in `expected`, with the same contents
// but for their dates (the log aside: it names the files read and the times
// taken); the number of steps compared.
inline int ExpectSameResults(const fs::path& expected, const fs::path& actual, const std::string& run)
{
    int steps = 0;
    for (int index = 1; fs::exists(step_of(expected, run, index).directory); ++index) {
        SCOPED_TRACE(index);
        ++steps;
        const step_files expectedFiles = step_of(expected, run, index);
        const fs::path actualDirectory = step_of(actual, run, index).directory;
        EXPECT_FALSE(read_spectrum(expectedFiles).empty());
        for (const auto& entry : fs::directory_iterator(expectedFiles.directory)) {
            if (entry.path().extension() == ".log")
                continue;
            const fs::path name = entry.path().filename();
            EXPECT_EQ(UndatedText(actualDirectory / name), UndatedText(entry.path())) << name;
        }
    }
    return steps;
}

}  // namespace didevod::test
