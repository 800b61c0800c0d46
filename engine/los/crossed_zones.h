#pragma once
// The zones that the lines of sight cross. The kinetics reach this routine
// through engine/kinetics/crossed_zones.h.
//
// mark_crossed_zones(routine, marks, newly_marked): one pass over every line
//   of sight (detector grid point i, backlighter grid point j) at the
//   current mesh. Every zone 1..extent(marks) that a line crosses is marked
//   (other zone numbers are ignored), and the zones that were not marked
//   before are added to newly_marked. routine names the caller in what a
//   failure reports:
//   - a ray-geometry failure (code in engine_message_buffer) writes an empty
//     line, "Exception reported in -<routine>-:  i_los =" with i in I6 and
//     an empty line to the main output unit, and raises the buffer's code
//     and text;
//   - a crossing count outside 0..max_crossings_per_los raises 9999
//     "Exception thrown in -<routine>-:  Bad value for <num_intersections>".
//   False after an engine error, or when an abort request ended the pass;
//   the request is then answered. It is looked at by the work done (a line
//   and each zone it crosses, abort_poll in step_checks.h), so a pass of
//   long lines looks at it before nearly every line.


#include "engine/state/engine_array.h"

#include <cstdint>
#include <string_view>

bool mark_crossed_zones(std::string_view routine, engine_array<engine_logical, 1>& marks,
                        std::int32_t& newly_marked);
