/*
 * Shifts an unsigned copy, so the sign bit is tested like the other bits.
 */
#include "engine/runtime/bit_of_int.h"

std::int32_t get_bit_of_int(const std::int32_t& n, const std::int32_t& v)
{
    if (n < 1 || n > 32) return 0;
    const auto bits = static_cast<std::uint32_t>(v);
    if (((bits >> (n - 1)) & 1U) == 0) return 0;
    return v < 0 ? -1 : 1;
}
