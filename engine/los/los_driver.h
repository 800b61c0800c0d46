#pragma once
// The image phase's work on the lines of sight.
//
// calc_los_props(l, num_prime_pts, pixel_value) (spectra_and_images.h) is
// called for l = 1 .. num_los in order. Its observable behaviour is that of
// one line of sight at a time: events 12 (l), 32 (rays), then per ray 19
// (points, when any), 15 per segment, 33 (ray); the two records; the run
// totals; 24 (l, -1, -1, pixel value). Underneath, a call computes ahead a
// block of the following lines of sight: the rays are intersected and
// transferred by worker threads (engine_thread_count), the zones' radiative
// properties are computed once per zone in the simulation thread in the
// order the serial code needs them (zone_property_cache.h), and whatever
// that computation posts or raises is held back and delivered when the
// line of sight's turn comes. Floating sums are added in the serial order,
// so every file and event is the same for any thread count.
//
// Failures: l outside 1..num_los raises 9999 " Exception thrown in
// -calc_los_props-:  Bad LOS index\n Line of sight index = " l (the "\n"
// literal) and posts nothing; counts that the arrays cannot hold raise 9999
// "Bad value for <num_rays_per_los>", "<i_ray>" or
// "<extra_photon_energy_index>" from -calc_los_props-; an intersection
// failure stays raised; a zone's failure writes "Exception reported in
// -getopc-:  ipt, mzon = " (2 I7) to the main output and is exported; an
// abort request before a segment answers it and ends the line of sight; an
// abort request while a block is computed ahead stops the worker threads
// at their next ray or zone, drops the block, and is answered. Each ends
// the line of sight without records, totals or event 24.
//
// Line of sight 1 starts the image phase of a step: the zones of the last
// one are forgotten and zone_property_fills() counts from 0.
// set_los_block_size(n): lines of sight computed ahead per thread (at
//   least 1; default 8).

#include <cstdint>

void set_los_block_size(std::int32_t n);
