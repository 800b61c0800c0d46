// Sorting of a value array together with a companion array of integers
// (typically the original indices): heap sorts and the exchange sorts.

#include <cstdint>
#include <utility>

#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/numeric_utils.h"
#include "engine/state/one_based.h"

namespace {

// Heap sort, keys ascending; comparisons are strict, so the order of equal
// keys is that of the heap, not the input.
template <class Key>
void heap_sort_with_companions(int n, Key* keys_first, std::int32_t* companions_first)
{
    if (n < 2) return;
    const one_based keys(keys_first);
    const one_based companions(companions_first);
    int l = n / 2 + 1;
    int ir = n;
    for (;;) {
        Key v;
        std::int32_t c;
        if (l > 1) {
            --l;
            v = keys(l);
            c = companions(l);
        } else {
            v = keys(ir);
            c = companions(ir);
            keys(ir) = keys(1);
            companions(ir) = companions(1);
            if (--ir == 1) {
                keys(1) = v;
                companions(1) = c;
                return;
            }
        }
        // Sift v down from position l.
        int i = l;
        int j = 2 * l;
        while (j <= ir) {
            if (j < ir && keys(j) < keys(j + 1)) ++j;
            if (!(v < keys(j))) break;
            keys(i) = keys(j);
            companions(i) = companions(j);
            i = j;
            j *= 2;
        }
        keys(i) = v;
        companions(i) = c;
    }
}

// The diagnostic of a runaway exchange sort, written twice to the main
// output unit before the error is raised.
void report_sort2_failure(int passes, int n)
{
    namespace io = didevod::fortran;
    for (int copy = 0; copy < 2; ++copy) {
        for (int blank = 0; blank < 4; ++blank) io::write_line(io::preconnected_output_unit, "");
        // The failure needs a negative count, so no values follow "xin:".
        io::write_free(io::preconnected_output_unit,
                       {"  error in -sort2-:  ncycle =", passes, "npts =", n, "xin:"});
    }
}

// Exchange sort: repeated passes over neighbouring pairs until one pass
// exchanges nothing. A valid count needs at most n passes.
template <class OutOfOrder>
void exchange_sort_with_companions(int n, double* values_first, std::int32_t* companions_first,
                                   OutOfOrder out_of_order)
{
    if (n == 0) return;
    const one_based values(values_first);
    const one_based companions(companions_first);
    for (int passes = 1;; ++passes) {
        bool exchanged = false;
        for (int i = 1; i <= n - 1; ++i) {
            if (!out_of_order(values(i), values(i + 1))) continue;
            std::swap(values(i), values(i + 1));
            std::swap(companions(i), companions(i + 1));
            exchanged = true;
        }
        if (passes > n) {
            report_sort2_failure(passes, n);
            raise_engine_error(engine_error_code_phase, "Exception thrown in -sort2-:  ncycle > npts");
            return;
        }
        if (!exchanged) return;
    }
}

}  // namespace

void heapsort2(int n, double* values, std::int32_t* companions)
{
    heap_sort_with_companions(n, values, companions);
}

void heapsort2_int8(int n, std::int64_t* keys, std::int32_t* companions)
{
    heap_sort_with_companions(n, keys, companions);
}

// NaN compares false both ways, so unordered pairs are never exchanged.
void sort2_descending(int n, double* values, std::int32_t* companions)
{
    exchange_sort_with_companions(n, values, companions, [](double a, double b) { return a < b; });
}

void sort2_ascending(int n, double* values, std::int32_t* companions)
{
    exchange_sort_with_companions(n, values, companions, [](double a, double b) { return a > b; });
}
