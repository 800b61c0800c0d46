#pragma once
// The way the engine's C++ components report a failure: the code and the
// message (at most 1024 characters kept) go into the engine's message buffer
// and the engine error is raised from it, as raise_engine_error does.
// Returns to the caller, which returns in turn.

#include <string_view>

void PassErrorToEngine(const int& code, std::string_view message);
