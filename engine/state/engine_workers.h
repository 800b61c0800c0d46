#pragma once
// The threads the engine's parallel loops run on.
//
// run_engine_team(team, task): task(slot) for slots 1..n at the same time,
//   n = team clamped to 1..engine_thread_count(). Slot 1 runs on the calling
//   thread and always runs; a worker slot runs only when its worker starts
//   it before slot 1 has returned: the calling thread then takes back at
//   once every slot not yet started (on a loaded machine a worker may not
//   get a processor in time: its part is left out rather than waited for),
//   so a task must not count on the other slots unless slot 1 waits for
//   them. Returns when slot 1 and every slot that started have returned; an
//   exception a task throws is rethrown then (that of the lowest slot).
//   A call made inside a task, while another thread's team runs, or when no
//   worker can be started, runs task(1) alone on the calling thread (and a
//   call inside that task runs alone too): a loop must give the same
//   results for any team.
// for_each_item(count, team, body): body(item, slot) for item = 0 ..
//   count - 1 on a team, each item once; a member takes the next item when
//   it has finished its last, so uneven items keep every member busy.
// for_each_phased_item(counts, team, body): body(phase, item, slot) for
//   item = 0 .. counts[phase] - 1 of every phase, each once, on one team: no
//   item of a phase starts before every item of the phases before it has
//   finished (a member that reaches the next phase early sleeps until then).
//   Once an item has thrown, the items not yet started are skipped.
// team_for_work(items, least_per_thread): the team for a loop of `items`
//   that gives each member at least `least_per_thread` of them (1 for
//   fewer), at most engine_thread_count(): a loop is split only where each
//   share outweighs the cost of waking a thread for it.
// split_loops_regardless_of_work(on): while on, team_for_work gives a loop
//   one member per item (at most engine_thread_count()): for the tests that
//   compare thread counts on problems too small to be split otherwise.
//
// Workers start when a team first needs them and stay for the life of the
// process (a worker that cannot be started makes the team smaller); each is
// given its seat as it is made, while the later ones are still being made. Between
// teams, and inside a team whenever they wait, they sleep in the kernel:
// they never spin, so a loaded machine gives their processors to the
// threads that have work.

#include <cstdint>
#include <functional>
#include <span>

void run_engine_team(std::int32_t team, const std::function<void(std::int32_t slot)>& task);
void for_each_item(std::int64_t count, std::int32_t team,
                   const std::function<void(std::int64_t item, std::int32_t slot)>& body);
void for_each_phased_item(std::span<const std::int64_t> counts, std::int32_t team,
                          const std::function<void(std::size_t phase, std::int64_t item, std::int32_t slot)>& body);
std::int32_t team_for_work(std::int64_t items, std::int64_t least_per_thread);
void split_loops_regardless_of_work(bool on);
