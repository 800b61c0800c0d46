#pragma once
// The local populations of a list of zones, solved on the engine's worker
// threads (engine_thread_count()).
//
// solve_zone_populations(count, zone_of, commit): calc_pops_n_elec_dens for
//   zone_of(i), i = 1..count. commit(i, ne, P) runs on the calling thread
//   for i = 1, 2, ... in order, once zone i is solved; returning false stops
//   the loop (an abort). True when every zone was solved and committed.
//   On an engine error the zones before the first failing one (in list
//   order) are committed, that zone's error is raised on the calling thread
//   and false is returned. The service seam's "calc_pops_n_elec_dens" is
//   entered on the calling thread, in list order, before each zone is
//   solved (zone by zone, after the previous commit, while an observer is
//   installed); a zone it refuses is not solved and commits what a serial
//   loop's buffer held, the previous zone's populations with ne = 0.
//
// zone_population_team(count): the threads such a loop of `count` zones
//   is solved on: one per zone (at most engine_thread_count()) when their
//   rate equations are solved; for quick zones (zone_populations_are_quick())
//   one per few hundred zones, since waking a thread costs more than a few
//   of them.
//
// The outcome does not depend on the thread count: each worker solves its
// zones with its own copies of the module arrays a zone solve writes and its
// own matrix and work storage, and holds its log records and engine errors;
// the calling thread writes them in list order. The log, the reported error
// and the populations are those of a serial loop, and after a loop without
// failure the module arrays hold the last zone's state, as after a serial
// loop (after a failure, the state of some zone before the failing one).
// Only the engine timers see the loop as one piece of work.

#include <cstdint>
#include <functional>

using zone_population_commit = std::function<bool(std::int32_t item, double ne, const double* populations)>;

std::int32_t zone_population_team(std::int32_t count);
bool solve_zone_populations(std::int32_t count, const std::function<std::int32_t(std::int32_t)>& zone_of,
                            const zone_population_commit& commit);
