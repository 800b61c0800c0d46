#pragma once
// Distributes the run input into the engine's modules (mode 0 for a run).

#include <cstdint>

void store_workspace_input(std::int32_t mode);
