#pragma once
// The engine's small numeric library: table search, sorting with a
// companion index array, a guarded exponential, Newton interpolation,
// bilinear interpolation in per-material tables of logarithms, the search
// for a frequency group, the conversion of NUL-terminated texts, and
// three-component vectors.
//
// Arrays are passed as a pointer to their element 1 with their count, and
// indexed from 1 as in the algorithms; two-dimensional tables are
// column-major (first index fastest) with the given number of rows. The
// routines allocate nothing and keep no state.
//
// Failures go through raise_engine_error (engine_error.h); the routine then
// returns and its caller tests engine_error_state.error_flag:
//   guarded_exp        9999 "Exception thrown in -exp-:  Argument overflow in
//                      EXP calculation" for x >= 200 or NaN
//   sort2_*            1 "Exception thrown in -sort2-:  ncycle > npts" for a
//                      negative count, after a diagnostic on unit 6
//   blcoef             1 for material index 0 or a grid of fewer than two
//                      points in a dimension
//   bilin3             1 when there are no frequency groups
//   find_group         9999 without convergence; 1 with fewer than two bounds

#include <cstdint>

// Lower index j of the interval of the monotonic table (ascending or
// descending) holding x, clamped to 1..n-1: in an ascending table the
// largest j with table(j) < x, in a descending one the largest j with
// table(j) >= x. A one-entry table gives 0, n < 1 gives n - 1.
void locate_in_array(const double* table, int n, double x, int& j);

// Position j of key in a monotonic table of 64-bit integers, searched from
// a guessed position up to `upper`: 0 below the table, else clamped to 1..n.
void locate_in_int8_array(const std::int64_t* table, int n, std::int64_t key, int guess, int upper,
                          int& j);

// Blanks positions i..n of text, i being its first NUL; unchanged without one.
void terminated_text_to_padded(char* text, int n);

// Heap sorts, ascending; each companion moves with its value.
void heapsort2(int n, double* values, std::int32_t* companions);
void heapsort2_int8(int n, std::int64_t* keys, std::int32_t* companions);

// Exchange sorts that keep equal values (and NaN) in their order; each
// companion moves with its value. A negative count is a failure (above).
void sort2_descending(int n, double* values, std::int32_t* companions);
void sort2_ascending(int n, double* values, std::int32_t* companions);

// e^x, 0 below x = -230. At x >= exp_overflow_argument (or NaN) raises the
// error above and returns the largest finite double.
inline constexpr double exp_overflow_argument = 200.0;  // e^200 is about 7e86
double guarded_exp(double x);

// Divided differences of orders 1..m into d (ld rows, m columns): row r of
// column k holds the difference over points r-k+1 .. r+1.
void dtable(const double* x, const double* y, double* d, int n, int m, int ld);

// Newton interpolation polynomial of degree ideg (1 <= ideg <= m) at xval
// from the table of dtable; 0 outside [x(1), x(n)] widened by one part in
// 10^7. A table with fewer than ideg + 1 points interpolates with the
// degree it supports.
double fnewt(const double* x, const double* y, const double* d, int n, int m, int ideg, double xval,
             int ld);

// Cell (it, id) of material |jmat| in its temperature-density grid and the
// bilinear weights of corners (it,id), (it+1,id), (it+1,id+1), (it,id+1).
// ttab and dtab have ldt and ldd rows per material. Outside the grid the
// weights extrapolate linearly from the end cell.
void blcoef(int jmat, double t, double rho, int nt, int ldt, int nd, int ldd, const double* ttab,
            const double* dtab, int& it, int& id, double& w1, double& w2, double& w3, double& w4);

// 10 to the weighted sum of the four corner values of tab (log10 values;
// ld1 rows and ld2 columns per material); 0 for material index 0.
void bilin_log10_value(int jmat, int it, int id, int ld1, int ld2, const float* tab, double w1, double w2,
                       double w3, double w4, double& result);

// The same for groups g1..g2 of tab(group, temperature, density, material)
// with extents num_freq_groups, ld_temperatures, ld_densities: out(g) for
// g = g1..g2, out indexed by group.
void bilin3(int jmat, int it, int id, int g1, int g2, const float* tab, int num_freq_groups,
            int ld_temperatures, int ld_densities, double w1, double w2, double w3, double w4,
            double* out);

// Group ig with bounds(ig) <= x <= bounds(ig+1) among the ascending
// num_freq_groups bounds; 1 below them, num_freq_groups - 1 above.
void find_group(double x, const double* bounds, int num_freq_groups, int& ig);

double vec3_distance(const double* a, const double* b);
double vec3_norm(const double* a);
double vec3_dot(const double* a, const double* b);
// c = a x b; c may be the same array as a or b.
void vec3_cross(const double* a, const double* b, double* c);
