// The typed allocation helpers, the allocation failure report and
// set_int_to_zero.

#include "engine/state/engine_allocation.h"

#include "engine/state/blank_padded_text.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Storage for one array; false, with the array not allocated, on failure.
// Nothing may throw out of an allocation into the engine.
template <class Array, class Allocate>
bool claim_storage(Array& array, Allocate allocate) {
    try {
        // The exception comes from copying the name into the array's std::string; the storage
        // request itself is noexcept and answers nullptr, which arrives here as false. Both kinds
        // of failure thus leave as the same false.
        return allocate();
    } catch (const std::bad_alloc&) {
        // The name is copied after the old storage was freed, so this release normally finds
        // nothing to do; it makes "not allocated" hold wherever the exception was thrown.
        array.release();
        return false;
    }
}

// Releases, allocates and fills one array; on failure reports the counts as
// the caller gave them, zeros beyond the rank.
template <class Array, class Fill, class... Count>
void allocate_and_fill(Array& array, std::string_view array_name, std::string_view owner_name,
                       const Fill& fill, Count... counts) {
    // The array keeps the trimmed name, which the failure hook and the access diagnostics then
    // see. The report gets the names untrimmed because it trims them itself.
    if (!claim_storage(array, [&] {
            // A fill whose bytes are all zero asks for zeroed storage and skips the fill loop. The
            // test is on bytes, not on value: 0.0 takes that route, while -0.0 has its sign bit
            // set and is written element by element.
            return array.allocate_filled(without_trailing_blanks(array_name), fill, counts...);
        })) {
        // Elements without an initializer become zero, so counts 10 and -3 give 10, -3, 0, 0, 0.
        const std::int32_t sizes[5] = {counts...};
        report_alloc_error(owner_name, array_name, sizes[0], sizes[1], sizes[2], sizes[3],
                           sizes[4]);
    }
}

}  // namespace

// The byte size is multiplied up one dimension at a time and refused before it passes 2^63 - 1.
// Four counts of 100000 give 8e5, 8e10, 8e15 and then 8e20 bytes, so the fourth step fails and no
// memory is requested.
void allocate_r8_4d(engine_array<double, 4>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const std::int32_t& n4, const double& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1, n2, n3, n4);
}

// Counts 2, 3, 4 give strides 1, 2, 6 and a base of 1 + 2 + 6 = 9, so element (2, 3, 4) lies at 2
// + 6 + 24 - 9 = 23, the last of 24.
void allocate_r8_3d(engine_array<double, 3>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const double& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1, n2, n3);
}

void allocate_r8_2d(engine_array<double, 2>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const double& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1, n2);
}

// A count of 0 or -3 succeeds: the array is allocated with extent 0 and upper bound 0, so a loop
// from 1 to the upper bound does not run.
void allocate_r8_1d(engine_array<double, 1>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const double& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1);
}

void allocate_r4_4d(engine_array<float, 4>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const std::int32_t& n4, const double& fill) {
    // Rounding comes before the zero test, so a double as small as 1e-50 becomes 0.0f and takes
    // the zeroed storage.
    allocate_and_fill(array, array_name, owner_name, static_cast<float>(fill), n1, n2, n3, n4);
}

void allocate_r4_3d(engine_array<float, 3>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const double& fill) {
    allocate_and_fill(array, array_name, owner_name, static_cast<float>(fill), n1, n2, n3);
}

void allocate_r4_2d(engine_array<float, 2>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const double& fill) {
    allocate_and_fill(array, array_name, owner_name, static_cast<float>(fill), n1, n2);
}

void allocate_r4_1d(engine_array<float, 1>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const double& fill) {
    allocate_and_fill(array, array_name, owner_name, static_cast<float>(fill), n1);
}

void allocate_i4_3d(engine_array<std::int32_t, 3>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const std::int32_t& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1, n2, n3);
}

void allocate_i4_2d(engine_array<std::int32_t, 2>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1, n2);
}

// Counts are copied before the old storage is freed, but the fill is passed by reference and read
// afterwards, so it must not refer to an element of the array being reallocated.
void allocate_i4_1d(engine_array<std::int32_t, 1>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1);
}

// Counts 1000, 1000, 10 need 20,000,000 bytes. A fill of -1 writes them all here, while a fill of
// 0 leaves the pages untouched until first use.
void allocate_i2_3d(engine_array<std::int16_t, 3>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int32_t& n3, const std::int16_t& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1, n2, n3);
}

void allocate_i2_2d(engine_array<std::int16_t, 2>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const std::int16_t& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1, n2);
}

void allocate_i2_1d(engine_array<std::int16_t, 1>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int16_t& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1);
}

void allocate_l4_2d(engine_array<engine_logical, 2>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const std::int32_t& n2,
                    const engine_logical& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1, n2);
}

// False is stored as 0 and so needs no fill loop; true is stored as 1 in each element.
void allocate_l4_1d(engine_array<engine_logical, 1>& array, std::string_view array_name,
                    std::string_view owner_name, const std::int32_t& n1, const engine_logical& fill) {
    allocate_and_fill(array, array_name, owner_name, fill, n1);
}

void allocate_char_1d(engine_text_array& array, const std::int32_t& element_length,
                      std::string_view array_name, std::string_view owner_name,
                      const std::int32_t& n1, std::string_view fill) {
    // Text arrays have no allocate_filled, so claiming and filling are separate steps. The element
    // length counts towards the byte size but is not among the reported sizes.
    if (!claim_storage(array, [&] { return array.allocate(without_trailing_blanks(array_name), element_length, n1); })) {
        report_alloc_error(owner_name, array_name, n1, 0, 0, 0, 0);
        return;
    }
    // With element length 4, "ab" is stored as "ab" and two blanks, and "abcdef" as "abcd". The
    // fill is read after the old storage is gone, so it must not view this array's own characters.
    array.fill(fill);
}

namespace {

// The boxed report: a rule of 66 "#", the owner and array names right-aligned
// in 40 columns, the five sizes in 8 columns each, a rule and an empty line.
const didevod::fortran::Format& alloc_report_format() {
    // Both statics are built on the first report only. If memory runs out while building them,
    // they stay uninitialized, the exception reaches the handler in report_alloc_error, and the
    // next report tries again.
    static const std::string rule = "1X,'" + std::string(66, '#') + "'";
    // Each slash starts a new line, and the last one yields the closing empty line. In Fortran an
    // I8 field holds eight characters, so a count such as 100000000 shows as asterisks.
    static const didevod::fortran::Format format(
        "(" + rule +
        "/' #    ERROR DURING MEMORY ALLOCATION FOR ARRAY:'"
        "/' #'"
        "/' #    Subroutine:  ',A40"
        "/' #    Array name:  ',A40"
        "/' #    Array size:  ',5I8"
        "/' #'/" +
        rule + "/)");
    return format;
}

// By Fortran convention unit 6 is standard output.
constexpr int main_output_unit = 6;
constexpr std::size_t alloc_message_length = 350;

}  // namespace

void report_alloc_error(std::string_view owner_name, std::string_view array_name,
                        const std::int32_t& d1, const std::int32_t& d2, const std::int32_t& d3,
                        const std::int32_t& d4, const std::int32_t& d5) {
    // The error raised below is what the callers test, so it is raised even
    // when unit 6 cannot take the report or memory is too short to write it.
    char message[alloc_message_length];
    // Blanks first, so that the error text is defined even if write_free runs out of memory before
    // writing anything.
    std::memset(message, ' ', sizeof message);
    // The message is composed before the report, so a report that fails for lack of memory still
    // leaves the full text for the error. The report's own write status is ignored on purpose.
    try {
        didevod::fortran::write_free(
            message, {"Memory allocation error. See log file or console info for details."});
        (void)didevod::fortran::write_formatted(
            main_output_unit, alloc_report_format(),
            {without_trailing_blanks(owner_name), without_trailing_blanks(array_name), d1, d2, d3,
             d4, d5});
    } catch (const std::bad_alloc&) {
    }
    // Outside the try block, so it runs after success and after bad_alloc alike. The view spans
    // all 350 characters, trailing blanks included.
    raise_engine_error(engine_error_code_allocation, std::string_view(message, sizeof message));
}

void set_int_to_zero(std::int32_t& value) { value = 0; }
