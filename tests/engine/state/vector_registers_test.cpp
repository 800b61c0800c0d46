// Clearing the upper halves of the vector registers.

#include "tests/engine/state/vector_registers_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(VectorRegisters, ClearingLeavesTheUpperHalvesUnused)
{
    if (!upper_vector_registers_observable()) GTEST_SKIP() << "the processor does not report the state";
    leave_upper_vector_registers_in_use();
    // Both readings are stored before any assertion runs, because library code called in between
    // could itself use or clear the upper halves and change what is read.
    const bool left_in_use = upper_vector_registers_in_use();
    clear_upper_vector_registers();
    const bool in_use_after = upper_vector_registers_in_use();
    EXPECT_TRUE(left_in_use);
    EXPECT_FALSE(in_use_after);
}

}  // namespace
