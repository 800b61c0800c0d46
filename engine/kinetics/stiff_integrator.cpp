#include "engine/kinetics/stiff_integrator.h"

#include "engine/kinetics/bdf_coefficients.h"
#include "engine/kinetics/bdf_dense_lu.h"
#include "engine/state/fortran_io.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// The message switch of xsetf; messages are off unless switched on.
std::atomic<bool> solver_messages_on{false};

void solver_message(std::initializer_list<didevod::fortran::OutItem> items) {
    if (!solver_messages_on.load() || !didevod::fortran::unit_is_open(6)) return;
    didevod::fortran::write_line(6, didevod::fortran::free_format(items));
}

constexpr double unit_roundoff = std::numeric_limits<double>::epsilon();
constexpr int default_max_steps = 500;
constexpr int default_max_hnil_warnings = 10;
constexpr int max_failures_per_step = 10;      // error-test or corrector failures at one step
constexpr int error_failures_before_restart = 3;
// After the second error-test failure at one step the estimate's own step
// factor is no longer trusted: the step shrinks at least this much.
constexpr double repeated_failure_eta = 0.2;
constexpr int max_corrector_iterations = 3;
constexpr int steps_between_jacobians = 20;
constexpr double gamma_change_for_refactor = 0.3;
constexpr double corrector_tolerance = 0.1;    // iteration error allowed, in units of the error test
constexpr double divergence_ratio = 2.0;
constexpr double initial_convergence_rate = 0.7;
constexpr double step_growth_limit = 10.0;
constexpr double first_steps_growth_limit = 1.0e4;
constexpr int steps_with_large_growth = 10;
// Intervals shorter than this cannot be stepped through: the step-size
// arithmetic would run into subnormal numbers. Over such an interval the
// second-order term is far below the rounding of y, so one explicit Euler
// step gives y(tout) to working precision.
constexpr double shortest_steppable_interval = std::numeric_limits<double>::min() / unit_roundoff;

// Indices into the caller's arrays (1-based, as the interface names them).
constexpr int opt_initial_step = 5, opt_max_step = 6, opt_min_step = 7;
constexpr int opt_max_order = 5, opt_max_steps = 6, opt_max_hnil = 7;
constexpr int out_last_step = 11, out_next_step = 12, out_time = 13, out_tolerance_scale = 14;
constexpr int out_steps = 11, out_f_evals = 12, out_jac_evals = 13, out_last_order = 14, out_next_order = 15,
              out_worst_component = 16, out_lrw_needed = 17, out_liw_needed = 18, out_factorisations = 19;
constexpr int fixed_real_slots = 20;
constexpr int fixed_integer_slots = 20;

struct call_arguments {
    lsode_rhs f;
    lsode_jacobian jac;
    std::int32_t n;
    double* y;
    double& t;
    double tout;
    std::int32_t itol;
    const double* rtol;
    const double* atol;
    std::int32_t itask;
    std::int32_t istate;
    std::int32_t iopt;
    double* rwork;
    std::int32_t lrw;
    std::int32_t* iwork;
    std::int32_t liw;
    std::int32_t mf;
};

// One integration from t to tout; its whole state lives here and in the
// caller's work arrays.
class bdf_integrator {
public:
    explicit bdf_integrator(const call_arguments& a) : a_(a), c_(bdf_tables()) {}
    std::int32_t run();

private:
    enum class step_result { accepted, error_failures, corrector_failures };
    enum class correction { converged, failed, not_finite };

    bool arguments_are_legal();
    bool read_optional_inputs();
    void lay_out_work_arrays();
    bool set_error_weights();
    double weighted_norm(const double* v) const;
    bool choose_initial_step();
    std::int32_t step_over_short_interval();
    bool evaluate_derivative(double t, const double* y, double* ydot);
    std::int32_t finish(std::int32_t state);
    void write_outputs(double tolerance_scale);

    step_result take_step();
    void predict();
    void retract();
    void rescale(double eta);
    bool refresh_iteration_matrix();
    bool needs_new_matrix() const;
    correction correct();
    double rounding_level_of_delta() const;
    void accept(double error);
    void choose_order_and_step(double error);
    void reduce_after_error_failure(int failures, double error);
    void restart_at_first_order();
    void drop_order();
    void raise_order();
    double eta_for(double error, int order, double bias) const;
    double limit_eta_by_step_bounds(double eta) const;
    void interpolate_at_tout();
    int worst_component() const;

    double* z(int j) const { return history_ + static_cast<std::ptrdiff_t>(j) * a_.n; }
    double gamma() const { return h_ / c_.correction[q_][1]; }

    call_arguments a_;
    const bdf_coefficients& c_;

    // Settings.
    double h_initial_ = 0.0, h_max_ = 0.0, h_min_ = 0.0;  // h_max_ 0: unbounded
    int max_order_ = bdf_max_order, max_steps_ = default_max_steps, max_hnil_ = default_max_hnil_warnings;

    // Views into the work arrays.
    double* history_ = nullptr;  // z_0..z_5, n each; z_5 keeps the previous delta below order 5
    double* ewt_ = nullptr;
    double* savf_ = nullptr;
    double* acor_ = nullptr;  // delta of the current step
    double* matrix_ = nullptr;
    std::int32_t* pivots_ = nullptr;

    // Integration state.
    double tn_ = 0.0, h_ = 0.0, hu_ = 0.0, gamma_factored_ = 0.0, crate_ = initial_convergence_rate;
    int q_ = 1, last_order_ = 0, steps_wait_ = 2, hnil_warnings_ = 0;
    int steps_ = 0, steps_this_call_ = 0, f_evals_ = 0, jac_evals_ = 0, factorisations_ = 0;
    int step_of_last_matrix_ = 0;
    bool force_new_matrix_ = true, matrix_fresh_ = false, previous_delta_saved_ = false;
};

// ---------------------------------------------------------------- set-up

bool bdf_integrator::arguments_are_legal() {
    const std::int32_t n = a_.n;
    if (a_.f == nullptr || a_.jac == nullptr || a_.y == nullptr || a_.rtol == nullptr || a_.atol == nullptr ||
        a_.rwork == nullptr || a_.iwork == nullptr) {
        solver_message({"Stiff integrator: a required argument is missing"});
        return false;
    }
    if (n < 1) {
        solver_message({"Stiff integrator: NEQ < 1, NEQ =", n});
        return false;
    }
    if (a_.istate != 1 || a_.itask != 1 || a_.mf != lsode_method_stiff_full_jacobian ||
        (a_.itol != 1 && a_.itol != 2) || (a_.iopt != 0 && a_.iopt != 1)) {
        solver_message({"Stiff integrator: unsupported ISTATE, ITASK, ITOL, IOPT or MF"});
        return false;
    }
    if (a_.lrw < lsode_real_work_length(n) || a_.liw < lsode_integer_work_length(n)) {
        solver_message({"Stiff integrator: work arrays too short, LRW, LIW =", a_.lrw, a_.liw});
        return false;
    }
    if (!(a_.rtol[0] >= 0.0)) {
        solver_message({"Stiff integrator: negative or undefined RTOL"});
        return false;
    }
    const int atol_count = a_.itol == 2 ? n : 1;
    for (int i = 0; i < atol_count; ++i) {
        if (!(a_.atol[i] >= 0.0)) {
            solver_message({"Stiff integrator: negative or undefined ATOL at component", i + 1});
            return false;
        }
    }
    if (!std::isfinite(a_.t) || !std::isfinite(a_.tout)) {
        solver_message({"Stiff integrator: T or TOUT is not a finite number"});
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(a_.y[i])) {
            solver_message({"Stiff integrator: initial Y is not a finite number at component", i + 1});
            return false;
        }
    }
    return read_optional_inputs();
}

bool bdf_integrator::read_optional_inputs() {
    if (a_.iopt == 0) return true;
    const double h0 = a_.rwork[opt_initial_step - 1];
    const double hmax = a_.rwork[opt_max_step - 1];
    const double hmin = a_.rwork[opt_min_step - 1];
    const std::int32_t maxord = a_.iwork[opt_max_order - 1];
    const std::int32_t mxstep = a_.iwork[opt_max_steps - 1];
    const std::int32_t mxhnil = a_.iwork[opt_max_hnil - 1];
    if (!std::isfinite(h0) || !(hmax >= 0.0) || !(hmin >= 0.0) || maxord < 0 || mxstep < 0 || mxhnil < 0 ||
        (hmax > 0.0 && hmin > hmax)) {
        solver_message({"Stiff integrator: illegal optional input"});
        return false;
    }
    h_initial_ = h0;
    h_max_ = hmax;
    h_min_ = hmin;
    if (maxord > 0) max_order_ = std::min<int>(maxord, bdf_max_order);
    if (mxstep > 0) max_steps_ = mxstep;
    if (mxhnil > 0) max_hnil_ = mxhnil;
    return true;
}

void bdf_integrator::lay_out_work_arrays() {
    const std::ptrdiff_t n = a_.n;
    history_ = a_.rwork + fixed_real_slots;
    ewt_ = history_ + (bdf_max_order + 1) * n;
    savf_ = ewt_ + n;
    acor_ = savf_ + n;
    matrix_ = acor_ + n;
    pivots_ = a_.iwork + fixed_integer_slots;
}

// Weights rtol |y_i| + atol_i from the current solution z_0. False when a
// weight is not positive.
bool bdf_integrator::set_error_weights() {
    const double* y = z(0);
    for (int i = 0; i < a_.n; ++i) {
        const double atol = a_.atol[a_.itol == 2 ? i : 0];
        ewt_[i] = a_.rtol[0] * std::abs(y[i]) + atol;
        if (!(ewt_[i] > 0.0)) return false;
    }
    return true;
}

// Root-mean-square of v_i / ewt_i.
double bdf_integrator::weighted_norm(const double* v) const {
    double sum = 0.0;
    for (int i = 0; i < a_.n; ++i) {
        const double r = v[i] / ewt_[i];
        sum += r * r;
    }
    return std::sqrt(sum / a_.n);
}

// The first step: the caller's, or one whose first-order error estimate
// h^2 |y''| / 2 is about half the tolerance, y'' estimated by a difference
// of f along the initial slope. Kept within [100 u max(|t|,|tout|),
// |tout - t| / 10] and below the largest step. False when tout is too close
// to t to take a step.
bool bdf_integrator::choose_initial_step() {
    const double direction = a_.tout > a_.t ? 1.0 : -1.0;
    const double distance = std::abs(a_.tout - a_.t);
    const double scale = std::max(std::abs(a_.t), std::abs(a_.tout));
    if (distance < 2.0 * unit_roundoff * scale) {
        solver_message({"Stiff integrator: TOUT too close to T to start, T =", a_.t});
        return false;
    }
    double h = std::abs(h_initial_);
    if (h_initial_ != 0.0) {
        if (h_initial_ * direction < 0.0) {
            solver_message({"Stiff integrator: initial step points away from TOUT"});
            return false;
        }
    } else {
        const double lower = 100.0 * unit_roundoff * scale;
        const double upper = 0.1 * distance;
        double guess = std::sqrt(lower) * std::sqrt(upper);
        double* trial_y = acor_;
        double* trial_f = z(2);
        for (int iteration = 0; iteration < 4 && upper > lower; ++iteration) {
            for (int i = 0; i < a_.n; ++i) trial_y[i] = z(0)[i] + direction * guess * savf_[i];
            // A trial point where f is not finite only ends the estimate.
            if (!evaluate_derivative(a_.t + direction * guess, trial_y, trial_f)) break;
            for (int i = 0; i < a_.n; ++i) trial_f[i] = (trial_f[i] - savf_[i]) / guess;
            const double second_derivative = weighted_norm(trial_f);
            if (!std::isfinite(second_derivative)) break;
            const double next = second_derivative * upper * upper > 2.0 ? std::sqrt(2.0 / second_derivative)
                                                                        : std::sqrt(guess * upper);
            const double ratio = next / guess;
            guess = next;
            if (ratio > 0.5 && ratio < 2.0) break;
        }
        h = std::clamp(0.5 * guess, lower, std::max(lower, upper));
    }
    if (h_max_ > 0.0) h = std::min(h, h_max_);
    h = std::max(h, h_min_);
    h_ = direction * h;
    return true;
}

// ---------------------------------------------------------------- the driver

std::int32_t bdf_integrator::run() {
    if (!arguments_are_legal()) return lsode_illegal_input;
    if (a_.tout == a_.t) return lsode_nothing_done;
    lay_out_work_arrays();
    tn_ = a_.t;
    std::copy(a_.y, a_.y + a_.n, z(0));
    if (!set_error_weights()) {
        solver_message({"Stiff integrator: an error weight is <= 0 at the start"});
        return finish(lsode_illegal_input);
    }
    const double tolerance_scale = unit_roundoff * weighted_norm(z(0));
    if (tolerance_scale > 1.0) {
        write_outputs(2.0 * tolerance_scale);
        return finish(lsode_too_much_accuracy);
    }
    if (!evaluate_derivative(tn_, z(0), savf_)) {
        solver_message({"Stiff integrator: the derivative is not a finite number at T =", tn_});
        return finish(lsode_corrector_failures);
    }
    if (std::abs(a_.tout - a_.t) < shortest_steppable_interval) return step_over_short_interval();
    if (!choose_initial_step()) return finish(lsode_illegal_input);
    for (int i = 0; i < a_.n; ++i) z(1)[i] = h_ * savf_[i];

    // Compared by position, not by the sign of a product, which underflows
    // for tiny times.
    const auto before_tout = [&] { return h_ > 0.0 ? tn_ < a_.tout : tn_ > a_.tout; };
    while (before_tout()) {
        if (steps_this_call_ >= max_steps_) {
            solver_message({"Stiff integrator: step limit reached before TOUT, T =", tn_, "steps =", max_steps_});
            return finish(lsode_step_limit);
        }
        if (!set_error_weights()) {
            solver_message({"Stiff integrator: an error weight became <= 0 at T =", tn_});
            return finish(lsode_zero_error_weight);
        }
        const double scale = unit_roundoff * weighted_norm(z(0));
        if (scale > 1.0) {
            solver_message({"Stiff integrator: too much accuracy requested at T =", tn_});
            write_outputs(2.0 * scale);
            return finish(lsode_too_much_accuracy);
        }
        if (tn_ + h_ == tn_ && ++hnil_warnings_ <= max_hnil_) {
            solver_message({"Stiff integrator warning: T + H = T on the next step, T =", tn_, "H =", h_});
        }
        const step_result result = take_step();
        if (result == step_result::error_failures) {
            solver_message({"Stiff integrator: repeated error test failures at T =", tn_, "H =", h_});
            return finish(lsode_error_test_failures);
        }
        if (result == step_result::corrector_failures) {
            solver_message({"Stiff integrator: repeated corrector convergence failures at T =", tn_, "H =", h_});
            return finish(lsode_corrector_failures);
        }
    }
    interpolate_at_tout();
    a_.t = a_.tout;
    write_outputs(0.0);
    return lsode_success;
}

// y(tout) over an interval too short to step through: y + (tout - t) f(t, y),
// f already in savf.
std::int32_t bdf_integrator::step_over_short_interval() {
    const double dt = a_.tout - a_.t;
    for (int i = 0; i < a_.n; ++i) a_.y[i] = z(0)[i] + dt * savf_[i];
    hu_ = h_ = dt;
    tn_ = a_.tout;
    a_.t = a_.tout;
    write_outputs(0.0);
    return lsode_success;
}

// f(t, y) into ydot; false when a component is not a finite number.
bool bdf_integrator::evaluate_derivative(double t, const double* y, double* ydot) {
    a_.f(a_.n, t, y, ydot);
    ++f_evals_;
    return std::all_of(ydot, ydot + a_.n, [](double v) { return std::isfinite(v); });
}

// Ends a call that stopped at tn: y and t hold the point reached.
std::int32_t bdf_integrator::finish(std::int32_t state) {
    std::copy(z(0), z(0) + a_.n, a_.y);
    a_.t = tn_;
    if (state == lsode_error_test_failures || state == lsode_corrector_failures) {
        a_.iwork[out_worst_component - 1] = worst_component();
    }
    if (state != lsode_too_much_accuracy) write_outputs(0.0);
    return state;
}

void bdf_integrator::write_outputs(double tolerance_scale) {
    a_.rwork[out_last_step - 1] = hu_;
    a_.rwork[out_next_step - 1] = h_;
    a_.rwork[out_time - 1] = tn_;
    a_.rwork[out_tolerance_scale - 1] = tolerance_scale;
    a_.iwork[out_steps - 1] = steps_;
    a_.iwork[out_f_evals - 1] = f_evals_;
    a_.iwork[out_jac_evals - 1] = jac_evals_;
    a_.iwork[out_last_order - 1] = last_order_;
    a_.iwork[out_next_order - 1] = q_;
    a_.iwork[out_lrw_needed - 1] = static_cast<std::int32_t>(lsode_real_work_length(a_.n));
    a_.iwork[out_liw_needed - 1] = static_cast<std::int32_t>(lsode_integer_work_length(a_.n));
    a_.iwork[out_factorisations - 1] = factorisations_;
}

int bdf_integrator::worst_component() const {
    int worst = 0;
    double largest = -1.0;
    for (int i = 0; i < a_.n; ++i) {
        const double r = std::abs(acor_[i]) / ewt_[i];
        if (r > largest) {
            largest = r;
            worst = i;
        }
    }
    return worst + 1;
}

// y(tout) from the history polynomial of the last step.
void bdf_integrator::interpolate_at_tout() {
    const double s = (a_.tout - tn_) / h_;
    for (int i = 0; i < a_.n; ++i) {
        double value = z(q_)[i];
        for (int j = q_ - 1; j >= 0; --j) value = value * s + z(j)[i];
        a_.y[i] = value;
    }
}

// ---------------------------------------------------------------- one step

// Tries the step from tn with h until it passes the error test, shrinking h
// (and the order) after failures.
bdf_integrator::step_result bdf_integrator::take_step() {
    const double t_start = tn_;
    int error_failures = 0;
    int corrector_failures = 0;
    for (;;) {
        tn_ = t_start + h_;
        predict();
        matrix_fresh_ = false;
        const correction outcome =
            (!needs_new_matrix() || refresh_iteration_matrix()) ? correct() : correction::failed;
        if (outcome != correction::converged) {
            retract();
            tn_ = t_start;
            ++corrector_failures;
            // A derivative or correction that is not finite does not become
            // finite with a smaller step at the same point: stop at once.
            if (outcome == correction::not_finite || corrector_failures >= max_failures_per_step ||
                std::abs(h_) <= h_min_ * (1.0 + unit_roundoff)) {
                return step_result::corrector_failures;
            }
            force_new_matrix_ = true;
            if (matrix_fresh_) {
                rescale(limit_eta_by_step_bounds(0.25));
                steps_wait_ = q_ + 1;
            }
            continue;
        }
        const double error = weighted_norm(acor_) * c_.error_same[q_];
        if (error <= 1.0) {
            accept(error);
            return step_result::accepted;
        }
        retract();
        tn_ = t_start;
        ++error_failures;
        if (error_failures >= max_failures_per_step || std::abs(h_) <= h_min_ * (1.0 + unit_roundoff)) {
            return step_result::error_failures;
        }
        reduce_after_error_failure(error_failures, error);
    }
}

// Moves the history to tn: z := z * Pascal matrix.
void bdf_integrator::predict() {
    for (int k = 1; k <= q_; ++k) {
        for (int j = q_; j >= k; --j) {
            double* lower = z(j - 1);
            const double* upper = z(j);
            for (int i = 0; i < a_.n; ++i) lower[i] += upper[i];
        }
    }
}

// Undoes predict.
void bdf_integrator::retract() {
    for (int k = 1; k <= q_; ++k) {
        for (int j = q_; j >= k; --j) {
            double* lower = z(j - 1);
            const double* upper = z(j);
            for (int i = 0; i < a_.n; ++i) lower[i] -= upper[i];
        }
    }
}

// h := eta h, with the history scaled to the new step.
void bdf_integrator::rescale(double eta) {
    double factor = 1.0;
    for (int j = 1; j <= q_; ++j) {
        factor *= eta;
        double* column = z(j);
        for (int i = 0; i < a_.n; ++i) column[i] *= factor;
    }
    h_ *= eta;
}

bool bdf_integrator::needs_new_matrix() const {
    return force_new_matrix_ || steps_ >= step_of_last_matrix_ + steps_between_jacobians ||
           std::abs(gamma() / gamma_factored_ - 1.0) > gamma_change_for_refactor;
}

// Evaluates J at the predicted point and factors I - gamma J. False when the
// matrix is singular.
bool bdf_integrator::refresh_iteration_matrix() {
    const std::ptrdiff_t n = a_.n;
    std::fill(matrix_, matrix_ + n * n, 0.0);
    a_.jac(a_.n, tn_, z(0), 0, 0, matrix_, a_.n);
    ++jac_evals_;
    const double g = gamma();
    for (std::ptrdiff_t k = 0; k < n * n; ++k) matrix_[k] *= -g;
    for (std::ptrdiff_t i = 0; i < n; ++i) matrix_[i + i * n] += 1.0;
    ++factorisations_;
    gamma_factored_ = g;
    step_of_last_matrix_ = steps_;
    crate_ = initial_convergence_rate;
    force_new_matrix_ = false;
    matrix_fresh_ = true;
    return factor_dense_matrix(a_.n, matrix_, pivots_);
}

// Chord iteration for delta = y_n - predicted y_n, solving
//   delta = (h f(t_n, z_0 + delta) - z_1) / l_1.
// The iterate is kept in y, delta in acor. Fails on divergence or when the
// iterations run out; not_finite when f or the correction is not a number.
bdf_integrator::correction bdf_integrator::correct() {
    const double l1 = c_.correction[q_][1];
    const double stale_gamma_correction = 2.0 / (1.0 + gamma() / gamma_factored_);
    std::fill(acor_, acor_ + a_.n, 0.0);
    std::copy(z(0), z(0) + a_.n, a_.y);
    double previous_norm = 0.0;
    for (int m = 0; m < max_corrector_iterations; ++m) {
        if (!evaluate_derivative(tn_, a_.y, savf_)) return correction::not_finite;
        for (int i = 0; i < a_.n; ++i) savf_[i] = (h_ * savf_[i] - z(1)[i]) / l1 - acor_[i];
        solve_with_dense_factors(a_.n, matrix_, pivots_, savf_);
        if (gamma() != gamma_factored_) {
            for (int i = 0; i < a_.n; ++i) savf_[i] *= stale_gamma_correction;
        }
        const double norm = weighted_norm(savf_);
        for (int i = 0; i < a_.n; ++i) {
            acor_[i] += savf_[i];
            a_.y[i] = z(0)[i] + acor_[i];
        }
        if (!std::isfinite(norm)) return correction::not_finite;
        if (m > 0) crate_ = std::max(0.2 * crate_, norm / previous_norm);
        if (m > 0 && norm * std::min(1.0, 1.5 * crate_) * c_.error_same[q_] <= corrector_tolerance)
            return correction::converged;
        // A change at the rounding level of delta cannot be improved on: the
        // error test judges the step.
        if (m > 0 && norm <= rounding_level_of_delta()) return correction::converged;
        if (m > 0 && norm > divergence_ratio * previous_norm) return correction::failed;
        previous_norm = norm;
    }
    return correction::failed;
}

// Weighted norm of a few units in the last place of delta.
double bdf_integrator::rounding_level_of_delta() const {
    double sum = 0.0;
    for (int i = 0; i < a_.n; ++i) {
        const double r = 4.0 * unit_roundoff * (std::abs(acor_[i]) + std::abs(z(0)[i])) / ewt_[i];
        sum += r * r;
    }
    return std::sqrt(sum / a_.n);
}

void bdf_integrator::accept(double error) {
    const auto& l = c_.correction[q_];
    for (int j = 0; j <= q_; ++j) {
        double* column = z(j);
        for (int i = 0; i < a_.n; ++i) column[i] += l[j] * acor_[i];
    }
    ++steps_;
    ++steps_this_call_;
    hu_ = h_;
    last_order_ = q_;
    --steps_wait_;
    if (steps_wait_ == 1 && q_ < max_order_) {
        std::copy(acor_, acor_ + a_.n, z(bdf_max_order));
        previous_delta_saved_ = true;
    }
    if (steps_wait_ <= 0) choose_order_and_step(error);
}

double bdf_integrator::eta_for(double error, int order, double bias) const {
    return 1.0 / (std::pow(bias * error, 1.0 / (order + 1)) + 1.0e-6);
}

double bdf_integrator::limit_eta_by_step_bounds(double eta) const {
    const double h = std::abs(h_);
    if (h_max_ > 0.0) eta = std::min(eta, h_max_ / h);
    return std::max(eta, h_min_ / h);
}

// After q + 1 steps at the same step and order: the order (q - 1, q or
// q + 1) that allows the largest next step, and that step.
void bdf_integrator::choose_order_and_step(double error) {
    const double eta_same = eta_for(error, q_, 1.2);
    const double eta_lower = q_ > 1 ? eta_for(weighted_norm(z(q_)) * c_.error_lower[q_], q_ - 1, 1.3) : 0.0;
    double eta_higher = 0.0;
    if (q_ < max_order_ && previous_delta_saved_) {
        double* difference = savf_;
        for (int i = 0; i < a_.n; ++i) difference[i] = acor_[i] - z(bdf_max_order)[i];
        eta_higher = eta_for(weighted_norm(difference) * c_.error_higher[q_], q_ + 1, 1.4);
    }
    previous_delta_saved_ = false;
    const double eta_best = std::max({eta_same, eta_lower, eta_higher});
   
    if (eta_best > 0.9 && eta_best < 1.1) {
        steps_wait_ = 3;
        return;
    }
    if (eta_best == eta_higher) {
        raise_order();
    } else if (eta_best == eta_lower) {
        drop_order();
    }
    const double growth = steps_ <= steps_with_large_growth ? first_steps_growth_limit : step_growth_limit;
    rescale(limit_eta_by_step_bounds(std::clamp(eta_best, 0.2, growth)));
    steps_wait_ = q_ + 1;
}

void bdf_integrator::reduce_after_error_failure(int failures, double error) {
    if (failures >= error_failures_before_restart) {
        restart_at_first_order();
        return;
    }
    const double eta_same = eta_for(error, q_, 1.2);
    const double eta_lower = q_ > 1 ? eta_for(weighted_norm(z(q_)) * c_.error_lower[q_], q_ - 1, 1.3) : 0.0;
    if (eta_lower > eta_same) drop_order();
    double eta = std::clamp(std::max(eta_same, eta_lower), 0.2, 0.9);
    // An estimate that failed twice may be dominated by the corrector's
    // leftover in stiff components, which a smaller step barely reduces:
    // shrink decisively rather than spend the failures that lead to the
    // first-order restart.
    if (failures >= 2) eta = std::min(eta, repeated_failure_eta);
    rescale(limit_eta_by_step_bounds(eta));
    steps_wait_ = q_ + 1;
    previous_delta_saved_ = false;
}

// After repeated error failures the history is no longer trusted: start
// again at order 1 from the current point with a tenth of the step.
void bdf_integrator::restart_at_first_order() {
    h_ *= limit_eta_by_step_bounds(0.1);
    a_.f(a_.n, tn_, z(0), savf_);
    ++f_evals_;
    for (int i = 0; i < a_.n; ++i) z(1)[i] = h_ * savf_[i];
    q_ = 1;
    steps_wait_ = 2;
    previous_delta_saved_ = false;
}

void bdf_integrator::drop_order() {
    const auto& d = c_.order_drop[q_];
    const double* top = z(q_);
    for (int j = 1; j < q_; ++j) {
        double* column = z(j);
        for (int i = 0; i < a_.n; ++i) column[i] -= d[j] * top[i];
    }
    --q_;
}

void bdf_integrator::raise_order() {
    const auto& s = c_.order_raise[q_];
    for (int j = 1; j <= q_ + 1; ++j) {
        double* column = z(j);
        if (j == q_ + 1) std::fill(column, column + a_.n, 0.0);
        for (int i = 0; i < a_.n; ++i) column[i] += s[j] * acor_[i];
    }
    ++q_;
}

}  // namespace

void dlsode(lsode_rhs f, const std::int32_t& neq, double* y, double& t, const double& tout, const std::int32_t& itol,
            const double* rtol, const double* atol, const std::int32_t& itask, std::int32_t& istate,
            const std::int32_t& iopt, double* rwork, const std::int32_t& lrw, std::int32_t* iwork,
            const std::int32_t& liw, lsode_jacobian jac, const std::int32_t& mf) {
    const call_arguments arguments{f,     jac,  neq,   y,     t,   tout, itol, rtol, atol,
                                   itask, istate, iopt, rwork, lrw, iwork, liw,  mf};
    bdf_integrator integrator(arguments);
    istate = integrator.run();
}

void xsetf(const std::int32_t& mflag) {
    if (mflag == 0 || mflag == 1) solver_messages_on.store(mflag == 1);
}
