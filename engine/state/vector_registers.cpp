/*
 * Clears the upper register halves or reads whether they are in use, each behind a processor check
 * made once and kept in a static; off x86-64 the clearing does nothing and the query reports
 * unsupported.
 */
#include "engine/state/vector_registers.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

#if defined(__x86_64__)
__attribute__((target("avx"))) void zero_upper_halves() { _mm256_zeroupper(); }

// XGETBV with ECX = 1 gives the state components in use; bit 2 is the
// upper halves of the 256-bit registers.
bool processor_reports_state_in_use()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __builtin_cpu_supports("avx") && __get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) && (eax & 4U) != 0;
}

__attribute__((target("xsave"))) bool upper_halves_in_use() { return (_xgetbv(1) & 4U) != 0; }
#endif

}  // namespace

void clear_upper_vector_registers()
{
#if defined(__x86_64__)
    static const bool has_avx = __builtin_cpu_supports("avx");
    if (has_avx) zero_upper_halves();
#endif
}

bool upper_vector_registers_in_use(bool& supported)
{
#if defined(__x86_64__)
    static const bool reports = processor_reports_state_in_use();
    supported = reports;
    // The order matters: XGETBV with ECX = 1 faults on a processor without it, so `reports` must
    // be tested first.
    return reports && upper_halves_in_use();
#else
    supported = false;
    return false;
#endif
}
