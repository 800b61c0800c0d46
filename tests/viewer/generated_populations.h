#pragma once
// Population files of many zones in the layout the engine writes, made
// from the tables of an engine-written file: the level table, the groups
// and the level-to-group map are kept, the zone blocks are generated. The
// zones run from cold (the lowest ion stage of each element) to hot (the
// highest), the groups of a stage in Boltzmann proportions at 50 eV; the
// populations of each element sum to 1.

#include <filesystem>
#include <optional>

namespace didevod::test {

// Writes `to` with the tables of `tables` and `zones` non-local zone
// blocks; `heat` in [0, 1] shifts every zone towards the hot end.
void WriteManyZonePopulations(const std::filesystem::path& tables, const std::filesystem::path& to, int zones,
                              double heat);

// Writes `to`, a population file of one zone whose `groups` groups (at
// least 3) are levels of their own: hydrogen's two ion stages, then
// carbon's seven, which share the rest, a stage's levels 2 eV apart. Its
// tables serve WriteManyZonePopulations as an engine-written file's do.
void WriteManyGroupTables(const std::filesystem::path& to, int groups);

// A run of `steps` steps under `where`, each with a summary giving its time
// (1e-11 s apart) and a population file of `zones` zones heating with
// time, named as the run `run` (an engine-written run directory) names its
// files. The tables are those of the run's first step's .pop, or, with
// `groups`, those WriteManyGroupTables writes.
std::filesystem::path ManyZoneRun(const std::filesystem::path& run, int steps, int zones,
                                  const std::filesystem::path& where, std::optional<int> groups = std::nullopt);

}  // namespace didevod::test
