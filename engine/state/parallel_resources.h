#pragma once
// What the engine's parallel loops take from the address space besides the
// engine's arrays, made sure of before a run computes anything: the stacks
// of the engine's worker threads (engine_workers.h; a worker that cannot be
// started would silently shrink every team, so a limit too small for them is
// reported instead), and the work buffers of the LAPACK library
// (lapack_routines.h).
//
// prepare_parallel_resources(routine), on the thread that runs the engine:
//   1. when the engine's thread count is above the threads this thread has
//      started so far, checks that the address space holds their stacks and
//      starts them now, so that the loops find them started;
//   2. reserves LAPACK work buffers for as many of the threads as the
//      address space holds while leaving a quarter of its limit to the
//      engine's arrays (a solve waits for a buffer rather than reserve one
//      more); at least one.
//   Returns false after report_alloc_error (code 9000, owner `routine`,
//   array "engine thread stacks" or "LAPACK work buffer") when either does
//   not fit.

#include <string_view>

bool prepare_parallel_resources(std::string_view routine);
