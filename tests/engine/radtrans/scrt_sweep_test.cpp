// Mean intensities of the RZ short characteristics: one cell against its
// closed form, the planar limit of thin shells far from the axis, the thick
// and thin limits, mirror symmetry, the incoming value at a chord end on
// hand-set arrays, the refusals, and parallel photon energies.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/radtrans/scrt_sweep_order.h"
#include "engine/state/planck_intensity.h"
#include "tests/engine/radtrans/energy_block.h"
#include "tests/engine/radtrans/planar_slab_reference.h"
#include "tests/engine/radtrans/scrt_hand_set_arrays.h"
#include "tests/engine/radtrans/scrt_rz_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using rz_centre = scrt_rz::centre;

// The rays, the sweep plan, the work arrays and the error record are shared state reached through
// functions and globals, so whatever a test leaves there must be torn down before the next test
// starts.
class ScrtRzSweep : public ::testing::Test {
protected:
    void TearDown() override { scrt_rz::tear_down(); }
};

double constant_one(rz_centre)
{
    return 1.0;
}

TEST_F(ScrtRzSweep, SingleCellMatchesItsClosedForm)
{
    // The expected mean depends on the order because the mean is a weighted sum over that order's
    // own directions, so each order is pinned to its own number.
    struct order_case {
        std::int32_t order;
        double mean;
    };
    for (const order_case c : {order_case{4, 0.556576049}, order_case{2, 0.545850261}}) {
        const mesh_2d::mesh_spec mesh = mesh_2d::cell1();
        ASSERT_TRUE(scrt_rz::set_up(mesh, c.order)) << engine_error_state.trimmed_message();
        scrt_rz::fields absorbing(mesh, 1.0F, 0.0F, constant_one);
        ASSERT_TRUE(absorbing.sweep()) << engine_error_state.trimmed_message();
        EXPECT_NEAR(absorbing.mean[0], c.mean, 1e-9 * c.mean) << "order " << c.order;
        const scrt_work_arrays& f = scrt_2drz_work();
        // With nothing incident, source 1 and extinction 1, a chord's depth equals its length, so
        // the stored values can be checked ray by ray and not just through the mean. A chord of
        // length 1.0 gives 1 - exp(-0.5) = 0.393469 at the centre and 1 - exp(-1) = 0.632121 where
        // it leaves.
        for (std::int32_t a = 1; a <= angle_set_2d().num_angles_rr_2d_grid; ++a) {
            const double h = 0.5 * f.intsected_cell_dl(1, a);
            // Both senses of travel reach the centre after half the chord, so the minus and plus
            // values agree there.
            for (const double centre_value : {f.ximinus(1, a), f.xiplus(1, a)})
                EXPECT_NEAR(centre_value, 1.0 - std::exp(-h), 1e-15) << "angle " << a;
            // The minus sense enters at the "after" end and leaves at the "before" end, and the
            // plus sense does the reverse. That is why the two leaving values carry opposite
            // suffixes.
            for (const double leaving : {f.ximinus_before(1, a), f.xiplus_after(1, a)})
                EXPECT_NEAR(leaving, 1.0 - std::exp(-2.0 * h), 1e-15) << "angle " << a;
        }
        // Scattering counts as extinction like absorption.
        scrt_rz::fields scattering(mesh, 0.75F, 0.25F, constant_one);
        ASSERT_TRUE(scattering.sweep());
        // Exact equality is fair here because 0.75 and 0.25 are exact in single precision and add
        // up to exactly 1.0, the extinction of the absorbing case.
        EXPECT_EQ(scattering.mean[0], absorbing.mean[0]);
    }
}

TEST_F(ScrtRzSweep, ThinShellsFarFromTheAxisActAsAPlanarSlab)
{
    const mesh_2d::mesh_spec mesh = mesh_2d::shell();
    ASSERT_TRUE(scrt_rz::set_up(mesh, 4)) << engine_error_state.trimmed_message();
    // Rounding up turns a cell centre into its zone number: the first centre, 16384.0625, gives
    // 0.0625 / 0.125 = 0.5 and so 1, and the eighth, 16384.9375, gives 7.5 and so 8.
    scrt_rz::fields slab(mesh, 4.0F, 0.0F, [](rz_centre c) { return std::ceil((c.r - 16384.0) / 0.125); });
    // This guards the set-up of the test itself: the comparison means something only if the source
    // really rises to 8 in the last zone.
    ASSERT_EQ(slab.source.back(), 8.0);
    ASSERT_TRUE(slab.sweep()) << engine_error_state.trimmed_message();
    const std::vector<double> reference = planar_slab_reference(slab.source, 4.0, 0.125);
    // The tolerance leaves room for the remaining curvature: eight shells of 0.125 span 1.0 at a
    // radius of 16384, a relative change of about 6e-5.
    for (std::size_t i = 0; i < reference.size(); ++i)
        EXPECT_NEAR(slab.mean[i], reference[i], 1e-4 * reference[i]) << "zone " << i + 1;
    const scrt_work_arrays& f = scrt_2drz_work();
    for (std::int32_t z = 1; z <= 8; ++z)
        for (std::int32_t a = 1; a <= 12; ++a) {
            // A last index of -1 marks a chord end on the boundary, where there is no neighbouring
            // ray to take a value from. Elsewhere the local direction hardly turns between such
            // thin shells, so the neighbour's direction index must equal the ray's own.
            if (f.indices_start_int_cell(f.num_start_int_pt(z, a), z, a) != -1) {
                EXPECT_EQ(f.iangle_before(1, z, a), a) << "zone " << z;
            }
            if (f.indices_end_int_cell(f.num_end_int_pt(z, a), z, a) != -1) {
                EXPECT_EQ(f.iangle_after(1, z, a), a) << "zone " << z;
            }
        }
}

TEST_F(ScrtRzSweep, ThickZonesGiveTheSourceAndEmptyOnesNothing)
{
    const mesh_2d::mesh_spec mesh = mesh_2d::grid4();
    ASSERT_TRUE(scrt_rz::set_up(mesh, 4)) << engine_error_state.trimmed_message();
    double planck = 0.0;
    calc_planckian_intensity(1000.0, 1.0, planck);
    // The checks below divide by this value, so a wrong intensity would cancel out of them
    // unnoticed; its size is therefore pinned first.
    ASSERT_NEAR(planck, 7.57152e16, 1e-5 * 7.57152e16);
    auto uniform = [planck](rz_centre) { return planck; };

    // The source is reached to 1e-12 once exp(-depth) falls below that, at a depth of about 27.6.
    // With an extinction of 400 a path of only 0.07 is enough.
    scrt_rz::fields thick(mesh, 400.0F, 0.0F, uniform);
    ASSERT_TRUE(thick.sweep()) << engine_error_state.trimmed_message();
    for (const double j : thick.mean) EXPECT_NEAR(j / planck, 1.0, 1e-12);

    scrt_rz::fields moderate(mesh, 40.0F, 0.0F, uniform);
    ASSERT_TRUE(moderate.sweep()) << engine_error_state.trimmed_message();
    for (const double j : moderate.mean) {
        // The lower bound corresponds to a depth of 5, which is a path of 0.125 at extinction 40,
        // and equals about 0.99326.
        EXPECT_GE(j / planck, 1.0 - std::exp(-5.0));
        EXPECT_LE(j / planck, 1.0);
    }
    // Each crossing mixes the incoming value with the source using weights that add up to one, so
    // no intensity can exceed a uniform source. The factor 1e-15 allows only for a few roundings.
    for (const double xi : scrt_hand_set::stored_intensities(scrt_2drz_work())) EXPECT_LE(xi, planck * (1.0 + 1e-15));

    // The source stays at the full Planck value, so exact zeros show that a zone without
    // extinction contributes nothing, whatever its source is.
    scrt_rz::fields empty(mesh, 0.0F, 0.0F, uniform);
    ASSERT_TRUE(empty.sweep());
    for (const double j : empty.mean) EXPECT_EQ(j, 0.0);

    scrt_rz::fields varied(mesh, 3.0F, 1.0F, [](rz_centre c) { return c.r * c.z; });
    ASSERT_TRUE(varied.sweep());
    for (const double xi : scrt_hand_set::stored_intensities(scrt_2drz_work())) EXPECT_GE(xi, 0.0);
}

TEST_F(ScrtRzSweep, MirrorSymmetricMeshGivesMirrorSymmetricIntensities)
{
    const mesh_2d::mesh_spec mesh = mesh_2d::sym();
    ASSERT_TRUE(scrt_rz::set_up(mesh, 4)) << engine_error_state.trimmed_message();
    // The source depends on the absolute value of z, so it has the same mirror plane as the mesh;
    // a plain z would break the symmetry being tested.
    scrt_rz::fields field(mesh, 1.7F, 0.0F, [](rz_centre c) { return 1.0 + c.r + std::abs(c.z); });
    ASSERT_TRUE(field.sweep()) << engine_error_state.trimmed_message();
    // Zone 1 + column + 2 row mirrors into row 3 - row.
    for (std::int32_t row = 0; row < 2; ++row)
        for (std::int32_t column = 0; column < 2; ++column) {
            const double low = field.mean[static_cast<std::size_t>(column + 2 * row)];
            const double high = field.mean[static_cast<std::size_t>(column + 2 * (3 - row))];
            EXPECT_NEAR(low, high, 1e-10 * high) << "row " << row << " column " << column;
        }
    // Symmetry alone would also hold for a result that is wrong in the same way on both sides, so
    // one mirrored pair, zones 1 and 7, is pinned to a number as well.
    EXPECT_NEAR(field.mean[0], 1.5606072, 1e-6);
    EXPECT_NEAR(field.mean[6], 1.5606072, 1e-6);
}

TEST_F(ScrtRzSweep, RefusalsLeaveTheMeanIntensitiesUntouched)
{
    const mesh_2d::mesh_spec mesh = mesh_2d::grid4();
    const std::string thrown = "Exception thrown in -scrt_2drz_ang_averaged-: ";
    struct refusal {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they act on
        // shared engine state.
        void (*arrange)();
        std::int32_t code;
        std::string message;
    };
    const refusal cases[] = {
        {"transfer zones differ", [] { photon_grid_module().num_rad_trans_zones = 15; }, 9999,
         thrown + "num_zones <> num_rad_trans_zones"},
        {"rays released", [] { dealloc_scrt_2drz(); }, 9999, thrown + "rays not set up"},
        {"another geometry", [] { hydro_input_settings().grid.geometry_type = 211; }, 1,
         "FATAL ERROR:  Bad value for <geometry_type>:       211   [Exception thrown in -scrt_2drz_ang_averaged-]"},
    };
    for (const refusal& c : cases) {
        // Each case damages shared state, so the set-up is run again for every case, and the
        // damage has to come after it or the set-up would meet it first.
        ASSERT_TRUE(scrt_rz::set_up(mesh, 4)) << engine_error_state.trimmed_message();
        c.arrange();
        scrt_rz::fields field(mesh, 1.0F, 0.0F, constant_one);
        EXPECT_FALSE(field.sweep()) << c.name;
        EXPECT_EQ(engine_error_state.error_code, c.code) << c.name;
        EXPECT_EQ(engine_error_state.trimmed_message(), c.message) << c.name;
        // The value -7.0 cannot result from this positive source, so finding it in every zone
        // shows that the refusal came before anything was written.
        for (const double j : field.mean) EXPECT_EQ(j, -7.0) << c.name;
    }
}

// A sweep that meets a ray before the rays it needs, or an exponent out of
// range, stops with the error of that incoming value.
TEST_F(ScrtRzSweep, FaultsOfTheSweepStopIt)
{
    const mesh_2d::mesh_spec mesh = mesh_2d::grid4();
    ASSERT_TRUE(scrt_rz::set_up(mesh, 4)) << engine_error_state.trimmed_message();
    // Negative extinction makes the depth negative, so exp(-depth) grows with the path instead of
    // decaying, until the exponent is reported as out of range.
    scrt_rz::fields negative(mesh, -1000.0F, 0.0F, constant_one);
    EXPECT_FALSE(negative.sweep());
    EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -exp-:  Argument overflow in EXP calculation");

    std::vector<std::int32_t>& order = scrt_2drz_plan().plus_order;
    // The reversed plan visits rays before the neighbours that feed them. Intensities here are
    // never negative, so a negative entering value reveals a ray that has not been solved yet.
    std::reverse(order.begin(), order.end());
    scrt_rz::fields field(mesh, 1.0F, 0.0F, constant_one);
    EXPECT_FALSE(field.sweep());
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -scrt_2drz_get_xiplus_before-: xiplus_before_aux < 0");
    // Unlike the refusals, which leave -7.0, a fault inside the sweep finds the means already set
    // to zero, and no partial sum is left in them.
    for (const double j : field.mean) EXPECT_EQ(j, 0.0);
}

// Sixteen photon energies on four threads, each with its own scratch, give
// what one thread gives, bit for bit; the RZ entry point gives the same.
TEST_F(ScrtRzSweep, PhotonEnergiesSolvedInParallelMatchTheSerialSweep)
{
    const mesh_2d::mesh_spec mesh = mesh_2d::square(6, 1.0 / 6);
    ASSERT_TRUE(scrt_rz::set_up(mesh, 4)) << engine_error_state.trimmed_message();
    constexpr std::size_t energies = 16;
    std::vector<scrt_rz::fields> serial, parallel;
    for (std::size_t g = 0; g < energies; ++g) {
        // Extinction and source both change with the energy, with absorption running from 0.3 to
        // 4.8, so results swapped between energies would show up.
        const auto kappa = static_cast<float>(0.3 * static_cast<double>(g + 1));
        auto source = [g](rz_centre c) { return 1.0 + c.r + static_cast<double>(g) * c.z; };
        serial.emplace_back(mesh, kappa, 0.5F, source);
        parallel.emplace_back(mesh, kappa, 0.5F, source);
    }
    const scrt_sweep_plan& plan = scrt_2drz_plan();
    // One scratch serves all sixteen serial sweeps in turn, while the workers reuse theirs in
    // another sequence. Bitwise agreement therefore also shows that no result depends on what an
    // earlier energy left in the scratch.
    scrt_sweep_scratch one;
    for (scrt_rz::fields& e : serial)
        ASSERT_TRUE(scrt_sweep_energy(plan, e.source.data(), e.kappa.data(), e.sigma.data(), e.mean.data(),
                                      one.views(plan)));
    const std::size_t failed =
        solve_energy_block<scrt_sweep_scratch>(energies, 4, [&](std::size_t g, scrt_sweep_scratch& own) {
            // Each call writes only to the fields of its own energy and to its worker's scratch;
            // the plan is shared and only read, so no locking is needed.
            scrt_rz::fields& e = parallel[g];
            return static_cast<bool>(
                scrt_sweep_energy(plan, e.source.data(), e.kappa.data(), e.sigma.data(), e.mean.data(), own.views(plan)));
        });
    EXPECT_EQ(failed, 0U);
    for (std::size_t g = 0; g < energies; ++g) EXPECT_EQ(parallel[g].mean, serial[g].mean) << "energy " << g;
    ASSERT_TRUE(parallel[5].sweep());
    EXPECT_EQ(parallel[5].mean, serial[5].mean);
}

// Hand-set arrays: two zones, two directions; ray (1, 1) takes its minus
// value from zone 2's ray in direction 1, ray (1, 2) crosses zone 2 to the
// boundary.
class ScrtRzIncoming : public ::testing::Test {
protected:
    void SetUp() override
    {
        scrt_work_arrays& f = scrt_hand_set::set_up_two_zones(scrt_hand_set::rz(), 2);
        for (std::int32_t z = 1; z <= 2; ++z)
            for (std::int32_t a = 1; a <= 2; ++a) {
                // Every ray continues in its own direction with weight 1.0, so interpolation in
                // angle hands a neighbour's value on unchanged and the tests see only the
                // interpolation along the chord.
                f.iangle_before(1, z, a) = a;
                f.iangle_after(1, z, a) = a;
                f.wt_iangle_before(1, z, a) = 1.0;
                f.wt_iangle_after(1, z, a) = 1.0;
            }
        f.indices_end_int_cell(1, 1, 1) = 2;
        f.indices_start_int_cell(1, 1, 1) = 2;
        f.num_end_int_pt(1, 2) = 2;
        f.indices_end_int_cell(1, 1, 2) = 2;
        f.indices_end_int_cell(2, 1, 2) = -1;
        // The minus and plus senses both enter zone 2 with 1.0 and leave it with 3.0, so one
        // expected value serves both.
        f.ximinus_after(2, 1) = 1.0;
        f.ximinus_before(2, 1) = 3.0;
        f.xiplus_before(2, 1) = 1.0;
        f.xiplus_after(2, 1) = 3.0;
    }
    void TearDown() override { scrt_hand_set::tear_down(scrt_hand_set::rz()); }
    std::vector<double> source{0.0, 1.0};
    // Both zones have an extinction of 1.0, so a path length set by hand is also its optical
    // depth.
    std::vector<float> kappa{1.0F, 1.0F};
    std::vector<float> sigma{0.0F, 0.0F};
};

TEST_F(ScrtRzIncoming, ThinUpwindCellClippedByTheRayIsInterpolatedAlongItsChord)
{
    struct clip_case {
        double tau;
        double ratio;
        double expected;  // entering 1.0, leaving 3.0
        std::string detail;
    };
    // Interpolation needs a depth below 1.0 and a ratio below 0.04: a ratio of 0.02 gives 1.0 +
    // 0.02 * (3.0 - 1.0) = 1.04. With either value exactly at its limit, the leaving value 3.0 is
    // taken. For the zero ratio the text selects the error branch and the expected number is not
    // compared.
    const clip_case cases[] = {
        {0.5, 0.02, 1.0 + 0.02 * 2.0, ""},
        {0.5, 0.04, 3.0, ""},
        {1.0, 0.02, 3.0, ""},
        {0.5, 0.0, 1.0, "dl_ratio_after <= 0"},
    };
    scrt_work_arrays& f = scrt_2drz_work();
    for (const clip_case& c : cases) {
        f.tau(2, 1) = c.tau;
        f.dl_ratio_after_by_direction(1, 1, 1) = c.ratio;
        f.dl_ratio_before_by_direction(1, 1, 1) = c.ratio;
        // The plan is built from the work arrays, so it is rebuilt after each change to them and
        // before a value is requested.
        build_scrt_sweep_plan(f, scrt_rz_rules, scrt_2drz_plan());
        for (const bool plus : {false, true}) {
            engine_error_state = engine_error_record{};
            double value = -7.0;
            if (plus)
                scrt_2drz_get_xiplus_before(kappa.data(), sigma.data(), source.data(), 1, 1, value);
            else
                scrt_2drz_get_ximinus_after(kappa.data(), sigma.data(), source.data(), 1, 1, value);
            if (c.detail.empty()) {
                EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
                EXPECT_DOUBLE_EQ(value, c.expected) << "tau " << c.tau << " ratio " << c.ratio;
                continue;
            }
            const std::string routine = plus ? "scrt_2drz_get_xiplus_before" : "scrt_2drz_get_ximinus_after";
            const std::string detail = plus ? "dl_ratio_before <= 0" : c.detail;
            EXPECT_EQ(engine_error_state.trimmed_message(), "Exception thrown in -" + routine + "-: " + detail);
            // On an error the output argument must keep what the caller put there.
            EXPECT_EQ(value, -7.0);
        }
    }
}

// The intermediate cell's 1 - exp(-depth) takes its series up to 1.0e-7 in
// single precision, so the threshold itself still does.
TEST_F(ScrtRzIncoming, SmallDepthsUseTheSeriesUpToTheSinglePrecisionThreshold)
{
    scrt_work_arrays& f = scrt_2drz_work();
    // The single-precision 1.0e-7 is about 1.0000000117e-7 when widened to double, so it lies
    // between these two depths: the first takes the series and the second the exponential.
    for (const double depth : {1.0e-7, 1.0000001e-7}) {
        // Ray (1, 2) starts from vacuum at the boundary and crosses zone 2, with source 1.0 and
        // extinction 1.0, so the incoming value is exactly the 1 - exp(-depth) under test.
        f.dl_end_int_cell(1, 1, 2) = depth;
        build_scrt_sweep_plan(f, scrt_rz_rules, scrt_2drz_plan());
        double value = -7.0;
        scrt_2drz_get_ximinus_after(kappa.data(), sigma.data(), source.data(), 1, 2, value);
        const double series = depth * (1.0 - depth / 2.0);
        const double exponential = 1.0 - std::exp(-depth);
        // The subtraction loses digits at such small depths, so the two formulas differ in their
        // last bits. Were they equal, the exact comparison below could not tell which branch ran.
        ASSERT_NE(series, exponential) << depth;
        EXPECT_EQ(value, depth <= 1.0e-7 ? series : exponential) << depth;
    }
}

}  // namespace
