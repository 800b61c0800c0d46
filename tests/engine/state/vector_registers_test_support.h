#pragma once
// For tests of the state of the vector registers (vector_registers.h).

#include "engine/state/vector_registers.h"

// Leaves the upper halves of the calling thread's 256-bit vector registers
// in use, as library code that ends without vzeroupper does. Call only
// where upper_vector_registers_observable().
inline void leave_upper_vector_registers_in_use()
{
#if defined(__x86_64__)
    __asm__ volatile("vcmpps $15, %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");  // all ones, upper half too
#endif
}

// Whether this processor has AVX and tells whether the upper halves are in use.
inline bool upper_vector_registers_observable()
{
    bool supported = false;
    upper_vector_registers_in_use(supported);
    return supported;
}

inline bool upper_vector_registers_in_use()
{
    bool supported = false;
    return upper_vector_registers_in_use(supported);
}
