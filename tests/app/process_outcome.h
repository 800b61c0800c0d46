#pragma once

// What a finished run of one of the program's executables left: its exit
// status and everything it wrote to its two output streams.

#include <string>

namespace didevod::test {

struct ProcessOutcome {
    int status;
    std::string out;
    std::string err;
};

}  // namespace didevod::test
