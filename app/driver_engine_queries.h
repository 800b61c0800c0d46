#pragma once

#include <memory>

class EngineQueries;

// The set-up application's queries answered by the engine's own readers and
// geometry, in the calling (GUI) thread. The engine keeps one description of
// the current simulation file, which GetHydroFileInfo fills.
std::unique_ptr<EngineQueries> MakeDriverEngineQueries();
