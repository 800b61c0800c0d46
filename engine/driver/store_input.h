#pragma once
// Distributes the run input into the engine's modules (mode 0 for a run).
// Defined in standin_store_input.cpp until the store of the run input is
// built.

#include <cstdint>

void store_workspace_input(std::int32_t mode);
