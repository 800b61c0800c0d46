#pragma once
// The typed allocation helpers and the allocation failure report.
//
// Every helper takes the array, its name, the owner (the allocating
// routine), one count per dimension and the fill value, and:
//   1. releases the array if it is allocated (old contents are lost);
//   2. allocates with lower bound 1 and extent max(count, 0) per dimension
//      (negative counts are no error and write no report);
//   3. on failure (64-bit byte size overflow or memory exhausted) calls
//      report_alloc_error with the counts as given, zeros beyond the rank,
//      and returns: the array is left not allocated;
//   4. fills every element with the fill value (4-byte reals receive the
//      fill rounded to the nearest float; texts are blank-padded or cut to
//      the element length).
// Failures are visible only through engine_error_state (code 9000).
//
// report_alloc_error(owner, array, d1..d5) writes the nine-line boxed
// report to unit 6 and raises engine error 9000 with
// " Memory allocation error. See log file or console info for details.".
// Routines that allocate inline call it themselves after
// engine_array::allocate returns false.
//
// set_engine_allocation_failure_hook is for tests only: while installed,
// every engine array allocation asks it first and fails when it answers
// true (the array name is passed so a test can fail one chosen array).

#include "engine/state/engine_array.h"

#include <cstdint>
#include <string_view>

void allocate_r8_4d(engine_array<double, 4>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const std::int32_t& n4, const double& fill);
void allocate_r8_3d(engine_array<double, 3>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const double& fill);
void allocate_r8_2d(engine_array<double, 2>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const double& fill);
void allocate_r8_1d(engine_array<double, 1>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const double& fill);

void allocate_r4_4d(engine_array<float, 4>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const std::int32_t& n4, const double& fill);
void allocate_r4_3d(engine_array<float, 3>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const double& fill);
void allocate_r4_2d(engine_array<float, 2>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const double& fill);
void allocate_r4_1d(engine_array<float, 1>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const double& fill);

void allocate_i4_3d(engine_array<std::int32_t, 3>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const std::int32_t& fill);
void allocate_i4_2d(engine_array<std::int32_t, 2>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& fill);
void allocate_i4_1d(engine_array<std::int32_t, 1>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& fill);

void allocate_i2_3d(engine_array<std::int16_t, 3>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const std::int16_t& fill);
void allocate_i2_2d(engine_array<std::int16_t, 2>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int16_t& fill);
void allocate_i2_1d(engine_array<std::int16_t, 1>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int16_t& fill);

void allocate_l4_2d(engine_array<engine_logical, 2>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const engine_logical& fill);
void allocate_l4_1d(engine_array<engine_logical, 1>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const engine_logical& fill);

void allocate_char_1d(engine_text_array& array, const std::int32_t& element_length,
                      std::string_view array_name, std::string_view owner_name,
                      const std::int32_t& n1, std::string_view fill);

void report_alloc_error(std::string_view owner_name, std::string_view array_name,
                        const std::int32_t& d1, const std::int32_t& d2, const std::int32_t& d3,
                        const std::int32_t& d4, const std::int32_t& d5);

void set_int_to_zero(std::int32_t& value);

// Test only. nullptr removes the hook.
using engine_allocation_failure_hook = bool (*)(std::string_view array_name);
void set_engine_allocation_failure_hook(engine_allocation_failure_hook hook);
