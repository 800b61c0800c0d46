#pragma once
// Stiff ordinary-differential-equation integrator: variable-step,
// variable-order backward-differentiation formulas (orders 1 to 5) on a
// Nordsieck history, with a chord (modified Newton) corrector on the
// iteration matrix I - h*l0*J, J the full Jacobian the caller supplies,
// factored and solved as a dense matrix.
//
// dlsode(f, neq, y, t, tout, itol, rtol, atol, itask, istate, iopt,
//        rwork, lrw, iwork, liw, jac, mf)
//   Integrates dy/dt = f(t, y) from t to tout and returns y(tout), found by
//   interpolating the history. An interval too short for the step-size
//   arithmetic (|tout - t| below about 1e-292) is crossed by one explicit
//   Euler step, exact to working precision there. Arrays are given by their first element and
//   read with 1-based indices in the comments below.
//   neq      number of equations (>= 1)
//   itol     1: rtol and atol scalars; 2: rtol scalar, atol(1..neq)
//   itask    1 only (y at tout by interpolation)
//   istate   1 in (a new problem); out: one of lsode_state below
//   iopt     0: defaults; 1: the optional inputs below are read
//   rwork    lrw >= 22 + 9*neq + neq*neq doubles
//   iwork    liw >= 20 + neq integers
//   mf       21 only (stiff method, full user Jacobian)
//   Optional inputs (iopt = 1, 0 means the default):
//     rwork(5) initial step, rwork(6) largest |step|, rwork(7) smallest
//     |step|; iwork(5) highest order (5), iwork(6) most steps in this call
//     (500), iwork(7) how often the "t + h = t" warning is issued (10).
//   Optional outputs: rwork(11) last step, rwork(12) next step, rwork(13)
//     time reached, rwork(14) factor by which the tolerances would have to
//     grow (state -2); iwork(11) steps, iwork(12) f evaluations, iwork(13)
//     Jacobian evaluations, iwork(14) last order, iwork(15) next order,
//     iwork(16) component with the largest weighted error (states -4, -5),
//     iwork(17) and iwork(18) the lrw and liw needed, iwork(19) LU
//     factorisations of the iteration matrix.
//   On a negative state y and t hold the last point reached.
//
// Every call is a new problem; the whole solver state lives in one object
// for the call and in rwork/iwork. Nothing ends the process.
//
// xsetf(mflag): 0 switches the solver's messages off, 1 on. Messages go to
// the engine log (unit 6 while a file is open on it), never to standard
// output.

#include <cstdint>

// Right-hand side: ydot(1..neq) = f(t, y(1..neq)).
using lsode_rhs = void (*)(const std::int32_t& neq, const double& t, const double* y, double* ydot);
// Jacobian: pd(i, j) = d f_i / d y_j, column-major with leading dimension
// nrowpd (= neq). ml and mu are unused (full matrix).
using lsode_jacobian = void (*)(const std::int32_t& neq, const double& t, const double* y, const std::int32_t& ml,
                                const std::int32_t& mu, double* pd, const std::int32_t& nrowpd);

enum lsode_state : std::int32_t {
    lsode_nothing_done = 1,          // tout = t: y unchanged
    lsode_success = 2,               // t = tout
    lsode_step_limit = -1,           // more steps than allowed in one call
    lsode_too_much_accuracy = -2,    // tolerances below machine precision
    lsode_illegal_input = -3,        // also an initial y that is not finite
    lsode_error_test_failures = -4,  // repeated local error test failures
    lsode_corrector_failures = -5,   // repeated corrector convergence failures, or at
                                     // once when f or a correction is not finite
    lsode_zero_error_weight = -6,    // an error weight became <= 0
};

inline constexpr std::int32_t lsode_method_stiff_full_jacobian = 21;

// Work-array lengths the method needs for neq equations.
constexpr std::int64_t lsode_real_work_length(std::int64_t neq) { return 22 + 9 * neq + neq * neq; }
constexpr std::int64_t lsode_integer_work_length(std::int64_t neq) { return 20 + neq; }

void dlsode(lsode_rhs f, const std::int32_t& neq, double* y, double& t, const double& tout, const std::int32_t& itol,
            const double* rtol, const double* atol, const std::int32_t& itask, std::int32_t& istate,
            const std::int32_t& iopt, double* rwork, const std::int32_t& lrw, std::int32_t* iwork,
            const std::int32_t& liw, lsode_jacobian jac, const std::int32_t& mf);

void xsetf(const std::int32_t& mflag);
