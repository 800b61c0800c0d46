#pragma once
// Mean intensities of the zones at one photon energy by short
// characteristics: each ray's chord is solved in the minus sense, then the
// plus sense, in the orders of scrt_sweep_order.h, with a uniform source
// function S and extinction kappa + sigma (summed in single precision) per
// zone, and J(zone) = sum over directions of w * (I-centre + I+centre) / 2.
//
// A chord of half depth h gives exp(-h) and 1 - exp(-h) (h (1 - h/2) for h
// <= 1.0e-7 in single precision). A ray's incoming value is 0.0 where its
// side ends at the grid boundary; otherwise it is the weighted mean over
// the upwind directions j of the last cell k's leaving intensity v(j), or
// a + q (v - a) with a the intensity entering k and q the ratio, by the
// plan's continuation (scrt_sweep_plan.h); it is then carried through the
// intermediate cells from the far end towards the chord. No radiation
// enters from outside the grid.
//
// scrt_sweep_energy(plan, S, kappa, sigma, J, views): the kernel. Reads the
//   plan and the zone arrays (index 0 = zone 1) only and writes J and the
//   caller's nine ray arrays (views), so any number may run at once on one
//   plan with their own scratch; the result is the same bit for bit. On a
//   fault the sweep stops at once (J keeps its zeros) and the result names
//   it; a ratio <= 0 lets the incoming value be finished first.
// scrt_sweep_scratch: caller-owned storage for the nine ray arrays.
// raise_scrt_sweep_fault(plan, prefix, fault): the engine error of a fault,
//   for the family's prefix ("scrt_2drz_"): code 9999 "Exception thrown in
//   -<prefix>get_ximinus_after-: " + one of "at boundary: ximinus_after_aux
//   < 0", "mzon_after < 1 .and. mzon_after <> -1", "ximinus_after_aux < 0",
//   "dl_ratio_after <= 0", "ximinus_after < 0" (the plus sense:
//   get_xiplus_before, xiplus_before, mzon_before, dl_ratio_before); in pie
//   slices "at short-rt boundary: ximinus_after_aux < 0", "mzon_after out of
//   range", "at short-rt boundary: dl_ratio_after < 0", "ximinus_after < 0";
//   an exponent out of range is the guarded exponential's own error.
//
// scrt_member_ang_averaged(member, S, kappa, sigma, J): the kernel on the
//   member's plan with its family's own arrays, under its timer. Refuses,
//   before touching J, another geometry (code 1 "FATAL ERROR:  Bad value
//   for <geometry_type>:" I8 "   [Exception thrown in -<routine>-]"),
//   num_zones <> num_rad_trans_zones (9999 "Exception thrown in
//   -<routine>-: num_zones <> num_rad_trans_zones", with the member's
//   inequality) and rays not set up for the current zones and directions
//   (9999 "...: rays not set up").
// scrt_member_incoming(member, kappa, sigma, S, mzon, iangle, value, plus):
//   one incoming value from the family's current arrays and plan; faults
//   raised as above, value untouched.
// scrt_2drz_ang_averaged(S, kappa, sigma, J) (short_characteristics.h),
//   scrt_2drz_get_ximinus_after(kappa, sigma, S, mzon, iangle, value),
//   scrt_2drz_get_xiplus_before(...): the two on the RZ member (geometry
//   221, timer 58).

#include "engine/radtrans/scrt_sweep_plan.h"
#include "engine/radtrans/scrt_work_arrays.h"
#include "engine/radtrans/short_characteristics.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The per-energy ray arrays, by slot.
struct scrt_sweep_views {
    double* exm_half_tau;
    double* e0;
    double* tau;
    double* ximinus_after;
    double* ximinus;
    double* ximinus_before;
    double* xiplus_before;
    double* xiplus;
    double* xiplus_after;
};

struct scrt_sweep_scratch {
    std::vector<double> storage;
    scrt_sweep_views views(const scrt_sweep_plan& plan);
};

enum class scrt_sweep_fault {
    none,
    boundary_negative,
    upwind_not_a_cell,
    upwind_not_computed,
    ratio_not_positive,
    incoming_negative,
    exponent_out_of_range,
};

struct scrt_sweep_result {
    scrt_sweep_fault fault = scrt_sweep_fault::none;
    bool plus_sense = false;
    double exponent = 0.0;  // the argument out of range
    explicit operator bool() const { return fault == scrt_sweep_fault::none; }
};

[[nodiscard]] scrt_sweep_result scrt_sweep_energy(const scrt_sweep_plan& plan, const double* source,
                                                  const float* kappa, const float* sigma, double* mean_intensity,
                                                  const scrt_sweep_views& views);
void raise_scrt_sweep_fault(const scrt_sweep_plan& plan, std::string_view prefix, const scrt_sweep_result& result);

// One family's sweep entry.
struct scrt_sweep_member {
    std::string_view routine;  // "<prefix>ang_averaged"
    std::int32_t geometry;
    std::int32_t timer;
    scrt_work_arrays& family;
    scrt_sweep_plan& plan;
    std::string_view differs;  // "<>" or "/="
};

void scrt_member_ang_averaged(const scrt_sweep_member& member, const double* source, const float* kappa,
                              const float* sigma, double* mean_intensity);
void scrt_member_incoming(const scrt_sweep_member& member, const float* kappa, const float* sigma,
                          const double* source, std::int32_t mzon, std::int32_t iangle, double& value, bool plus);

void scrt_2drz_get_ximinus_after(const float* kappa, const float* sigma, const double* source, std::int32_t mzon,
                                 std::int32_t iangle, double& value);
void scrt_2drz_get_xiplus_before(const float* kappa, const float* sigma, const double* source, std::int32_t mzon,
                                 std::int32_t iangle, double& value);
