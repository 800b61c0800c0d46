#pragma once
// Bit n (1 the lowest, up to 32) of v: 0 or 1, and -1 when v is negative and
// the bit is set. A bit number outside 1 to 32 gives 0.

#include <cstdint>

std::int32_t get_bit_of_int(const std::int32_t& n, const std::int32_t& v);
