// The guarded exponential, the conversion of NUL-terminated texts and the
// three-component vector operations.

#include "engine/state/numeric_utils.h"

#include <cmath>
#include <limits>

#include "engine/state/engine_error.h"
#include "engine/state/one_based.h"

namespace {

// Below this argument e^x is taken as 0 (e^-230 is about 1.3e-100).
constexpr double exp_underflow_argument = -230.0;

}  // namespace

double guarded_exp(double x)
{
    if (x < exp_underflow_argument) return 0.0;
    if (x < exp_overflow_argument) return std::exp(x);
    // x >= 200 or NaN. The caller tests the error; the value returned is
    // still a defined, finite number.
    raise_engine_error(engine_error_code_exception,
                       "Exception thrown in -exp-:  Argument overflow in EXP calculation");
    return std::numeric_limits<double>::max();
}

void terminated_text_to_padded(char* text, int n)
{
    for (int i = 0; i < n; ++i) {
        if (text[i] != '\0') continue;
        for (int k = i; k < n; ++k) text[k] = ' ';
        return;
    }
}

double vec3_distance(const double* a_first, const double* b_first)
{
    const one_based a(a_first);
    const one_based b(b_first);
    const double dx = b(1) - a(1);
    const double dy = b(2) - a(2);
    const double dz = b(3) - a(3);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double vec3_norm(const double* a_first)
{
    return std::sqrt(vec3_dot(a_first, a_first));
}

double vec3_dot(const double* a_first, const double* b_first)
{
    const one_based a(a_first);
    const one_based b(b_first);
    return a(1) * b(1) + a(2) * b(2) + a(3) * b(3);
}

void vec3_cross(const double* a_first, const double* b_first, double* c_first)
{
    const one_based a(a_first);
    const one_based b(b_first);
    // All three components are formed before any is stored, so c may be
    // the same array as a or b.
    const double c1 = a(2) * b(3) - a(3) * b(2);
    const double c2 = a(3) * b(1) - a(1) * b(3);
    const double c3 = a(1) * b(2) - a(2) * b(1);
    const one_based c(c_first);
    c(1) = c1;
    c(2) = c2;
    c(3) = c3;
}
