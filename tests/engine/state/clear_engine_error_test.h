#pragma once

#include "engine/state/engine_error.h"

#include <gtest/gtest.h>

// A test that starts with a clear engine error record and leaves one behind,
// so tests stay independent of the order they run in.
class ClearEngineErrorTest : public ::testing::Test {
protected:
    void SetUp() override { clear_error(); }
    void TearDown() override { clear_error(); }
    static void clear_error() { engine_error_state = engine_error_record(); }
};
