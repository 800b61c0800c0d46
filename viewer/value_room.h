#pragma once

// Room for the millions of values a large result file holds. Filling fresh
// memory costs a page fault for every page first written, which on some
// machines takes longer than reading the numbers: the room of a large
// array is asked to be backed by huge pages where the system offers them
// on request, which take hundreds of times fewer faults.

#include <cstddef>
#include <vector>

// vector.reserve(count), the room backed by huge pages where it can be.
void ReserveValueRoom(std::vector<double>& values, std::size_t count);
