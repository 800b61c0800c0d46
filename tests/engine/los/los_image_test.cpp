// The image phase on a two-zone slab with scripted zone properties: spectra,
// detector signals, records, events and failures of the lines of sight.

#include "tests/engine/los/los_image_fixture.h"

#include "engine/los/e_dens_diagnostics.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "engine/state/fortran_units.h"
#include "engine/state/module_hydro.h"
#include "tests/engine/los/failed_write_check.h"
#include "tests/support/recording_callbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory_resource>

namespace didevod::test {
namespace {

constexpr double C = 387.34299439065364;

struct slab_case {
    const char* name;
    scripted_zone zone;
    double backlighter;  // eV, 0 for none
    std::array<double, 3> totals;  // emergent intensity of every line of sight (output unit)
    const char* pixel;
    const char* log_intensity;
    const char* depth;
};

// The fields of a .dti record: pixel value, then the areal density, log10 I
// and tau at the plot energy.
struct dti_fields {
    std::string pixel, areal, log_intensity, depth;
};

dti_fields fields_of(const std::string& record)
{
    return {record.substr(24, 11), record.substr(43, 11), record.substr(54, 11), record.substr(65, 11)};
}

class LosImage : public LosImageFixture {};

TEST_F(LosImage, EveryLineOfSightThroughTheSlabGivesTheClosedFormSpectrum)
{
    const slab_case cases[] = {
        // C eta L (1 - 5e-9) at every energy.
        {"thin", {1e-6, 1e-3, 0}, 0, {3.8734299245393867e-3, 3.8734299245393867e-3, 3.8734299245393867e-3},
         "  2.711E+00", " -2.412E+00", "  1.000E-08"},
        // C eta / kappa.
        {"thick", {1e4, 2.5e14, 0}, 0, {9.683574859766342e12, 9.683574859766342e12, 9.683574859766342e12},
         "  6.779E+15", "  1.299E+01", "  1.000E+02"},
        // The 200 eV Planck intensity times exp(-0.5).
        {"backlit", {50, 0, 0}, 200, {4.711591429270233e16, 2.3702793950356813e17, 2.919751714356694e17},
         "  1.607E+20", "  1.737E+01", "  5.000E-01"},
    };
    for (const slab_case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        scripted_zone_values() = c.zone;
        if (c.backlighter > 0)
            set_backlighter(c.backlighter);
        const std::vector<double> pixels = run_image_phase();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        ASSERT_EQ(pixels.size(), 9u);
        for (double pixel : pixels)
            EXPECT_EQ(pixel, pixels.front());
        const std::vector<std::string> lines = records(".dti");
        ASSERT_EQ(lines.size(), 9u);
        for (const std::string& line : lines) {
            const dti_fields f = fields_of(line);
            EXPECT_EQ(f.pixel, c.pixel);
            EXPECT_EQ(f.areal, "  1.000E-04");
            EXPECT_EQ(f.log_intensity, c.log_intensity);
            EXPECT_EQ(f.depth, c.depth);
        }
        // The pixel value integrates the emergent intensity over the grid.
        const double integral = 100 * c.totals[0] + 350 * c.totals[1] + 250 * c.totals[2];
        EXPECT_NEAR(pixels.front(), integral, 1e-12 * integral);
    }
}

TEST_F(LosImage, BacklitSlabSpectraRecordsAndFlux)
{
    scripted_zone_values() = {50, 0, 0};
    set_backlighter(200);
    run_image_phase();
    ASSERT_FALSE(engine_error_state.error_flag);
    // The back light attenuated by tau = 0.5, seen by all pixels (1.6e-5 cm^2
    // at 1 cm) through omega_bl = (1/2)^2 area.
    const double back_parts[] = {4.711591429270233e16, 2.3702793950356813e17, 2.919751714356694e17};
    const double weights[] = {100, 350, 250};
    double flux = 0.0;
    for (std::int32_t i = 1; i <= 3; ++i) {
        EXPECT_NEAR(detector_values().sintgf(i), back_parts[i - 1] * 1.6e-5 / 4, 2e-6 * detector_values().sintgf(i));
        flux += weights[i - 1] * detector_values().sintgf(i);
    }
    EXPECT_NEAR(flux, 6.4266e14, 1e-4 * flux);
    EXPECT_DOUBLE_EQ(detector_values().total_detector_flux, flux);

    const std::vector<std::string> dti = records(".dti");
    ASSERT_FALSE(dti.empty());
    EXPECT_EQ(dti.front(), "  2.0000E-03 -2.0000E-03  1.607E+20       1  1.000E-04  1.737E+01  5.000E-01");
    const std::vector<std::string> ods = records(".ods");
    ASSERT_EQ(ods.size(), 9u);
    EXPECT_EQ(ods.front(),
              "   2.0000E-03  -2.0000E-03  1.0000000E+00 -2.0000000E-03 -2.0000000E-03   -1.0000000E+00 "
              "-2.0000000E-03 -2.0000000E-03       1  4.96000000E-01  4.99000000E-01 -1.00000000E+00");
}

TEST_F(LosImage, HeaderBlocksDescribeTheImageGrid)
{
    scripted_zone_values() = {1e-6, 1e-3, 0};
    const std::vector<std::string> dti = file_lines(".dti");
    const std::vector<std::string> expected_dti = {
        "#  File format type:   3",
        "#",
        "#  DIDEVOD Image Plane Output File.  RUN NAME:  r",
        "#",
        "#  Date and Time of Calculation:   01/02/26    03:04:05.6",
        "#",
        "#  Image Plane Grid Parameters:  N[x] =       3            N[y] =       3",
        "#                                D[x] (cm) =  2.000E-03    D[y] (cm) =  2.000E-03",
        "#                                L[x] (cm) =  4.000E-03    L[y] (cm) =  4.000E-03",
        "#",
        "#  Total Number of Filter Response Fns:   0",
        "#    Number of FFC Filter Response Fns:   0",
        "#    Number of XRD Filter Response Fns:   0",
        "#",
        "#    Number of Schlieren images:          0",
        "#    Number of Shadowgraphy images:       0",
        "#",
        "#    Number of plot photon energies:      1",
        "#",
        "#",
        "#    Plot photon energy[001]:    3.0000E+02",
        "#",
    };
    EXPECT_EQ(dti, expected_dti);
    const std::vector<std::string> ods = file_lines(".ods");
    ASSERT_GE(ods.size(), 10u);
    const std::vector<std::string> expected_ods_tail = {
        "#    Number of plot photon energies:      1",
        "#    Number of optical depth iso-surfs:   3",
        "#",
        "#",
        "#    Plot photon energy[001]:    3.0000E+02",
        "#",
        "#    Optical depth iso-surf[001]:    1.0000E-01",
        "#    Optical depth iso-surf[002]:    4.0000E-01",
        "#    Optical depth iso-surf[003]:    1.0000E+00",
        "#",
    };
    EXPECT_EQ(ods[0], "#  File format type:   1");
    EXPECT_EQ(std::vector<std::string>(ods.begin() + 4, ods.begin() + 10),
              std::vector<std::string>(expected_dti.begin() + 4, expected_dti.begin() + 10));
    EXPECT_EQ(std::vector<std::string>(ods.begin() + 10, ods.end()), expected_ods_tail);
}

// Posts of one line of sight in a compact form: kind and first value.
std::vector<std::pair<int, int>> information_posts(const RecordingCallbacks& recorder)
{
    std::vector<std::pair<int, int>> posts;
    for (const RecordedPost& p : recorder.posts())
        if (p.event_type == 1100)
            posts.emplace_back(p.kind_or_code, p.value1);
    return posts;
}

TEST_F(LosImage, EventsFollowTheRaysAndSegments)
{
    scripted_zone_values() = {1e-6, 1e-3, 0};
    RecordingCallbacks recorder;
    std::int32_t points = 0;
    double pixel = 0.0;
    calc_los_props(1, points, pixel);
    EXPECT_EQ(points, 3);
    EXPECT_EQ(information_posts(recorder),
              (std::vector<std::pair<int, int>>{{12, 1}, {32, 1}, {19, 3}, {15, 1}, {15, 2}, {33, 1}, {24, 1}}));
    const RecordedPost last = recorder.posts().back();
    EXPECT_EQ(last.value2, -1);
    EXPECT_EQ(last.value3, -1);
    EXPECT_EQ(last.real_value, pixel);
    EXPECT_EQ(recorder.waits(), 0) << "the image-point post does not wait";

    // Three rays: the ray events repeat.
    recorder.clear();
    detector_values().num_rays_per_los = 3;
    calc_los_props(1, points, pixel);
    std::vector<std::pair<int, int>> expected{{12, 1}, {32, 3}};
    for (int r = 1; r <= 3; ++r)
        expected.insert(expected.end(), {{19, 3}, {15, 1}, {15, 2}, {33, r}});
    expected.push_back({24, 1});
    EXPECT_EQ(information_posts(recorder), expected);
}

TEST_F(LosImage, SeveralRaysAverageThePixelAndAddTheFlux)
{
    // An opaque slab: every ray, whatever its path, gives the same intensity.
    scripted_zone_values() = {1e4, 2.5e14, 0};
    std::int32_t points = 0;
    double one_ray = 0.0;
    calc_los_props(1, points, one_ray);
    const double one_ray_flux = detector_values().total_detector_flux;
    detector_values().total_detector_flux = 0.0;
    detector_values().num_rays_per_los = 2;
    double two_rays = 0.0;
    calc_los_props(1, points, two_rays);
    EXPECT_NEAR(two_rays, one_ray, 1e-12 * one_ray);
    EXPECT_NEAR(detector_values().total_detector_flux, 2 * one_ray_flux, 1e-12 * one_ray_flux);
}

TEST_F(LosImage, ARayThatMissesTheMeshSeesOnlyTheBackLight)
{
    detector_values_type& det = detector_values();
    det.pos_det_grid(2, 1) = 5.0;  // y = 5 cm, beyond the mesh's limits
    det.pos_blt_grid(2, 1) = 5.0;
    scripted_zone_values() = {1e-6, 1e-3, 0};
    RecordingCallbacks recorder;
    std::int32_t points = -1;
    double pixel = 0.0;
    calc_los_props(1, points, pixel);
    EXPECT_EQ(points, 0);
    EXPECT_EQ(pixel, 1e-15);
    EXPECT_EQ(information_posts(recorder), (std::vector<std::pair<int, int>>{{12, 1}, {32, 1}, {33, 1}, {24, 1}}));
    const std::vector<std::string> dti = records(".dti");
    ASSERT_EQ(dti.size(), 1u);
    const dti_fields f = fields_of(dti[0]);
    EXPECT_EQ(f.pixel, "  1.000E-15");
    EXPECT_EQ(f.areal, "  0.000E+00");
    EXPECT_EQ(f.log_intensity, " -3.000E+01");
    EXPECT_EQ(f.depth, "  1.000E-30");
    const std::vector<std::string> ods = records(".ods");
    ASSERT_EQ(ods.size(), 1u);
    EXPECT_TRUE(ods[0].ends_with(" -1.00000000E+00 -1.00000000E+00 -1.00000000E+00")) << ods[0];
}

TEST_F(LosImage, ABadIndexPostsNothing)
{
    for (const std::int32_t los : {0, 10}) {
        SCOPED_TRACE(los);
        RecordingCallbacks recorder;
        std::int32_t points = -7;
        double pixel = -7.0;
        calc_los_props(los, points, pixel);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  " Exception thrown in -calc_los_props-:  Bad LOS index\\n Line of sight index =   " +
                      std::to_string(los));
        EXPECT_EQ(points, -7);
        EXPECT_EQ(pixel, -7.0);
        EXPECT_TRUE(information_posts(recorder).empty());
        engine_error_state = engine_error_record{};
    }
}

// Records like RecordingCallbacks and asks to abandon the time step when the
// first segment of a ray is reported.
class AbortingReceiver final : public engine_callbacks {
public:
    AbortingReceiver() { register_engine_callbacks(this); }
    ~AbortingReceiver() override
    {
        register_engine_callbacks(nullptr);
        SetAbortRequest(0);
    }
    void post_information(information_report report) override
    {
        if (report.kind == 15 && report.value1 == 1)
            SetAbortRequest(1);
        information.emplace_back(report.kind, report.value1);
    }
    void post_control(control_report report) override { controls.push_back(report); }
    bool wait_until_handled(std::chrono::milliseconds) override { return true; }

    std::vector<std::pair<int, int>> information;
    std::vector<control_report> controls;
};

TEST_F(LosImage, AnAbortBeforeASegmentEndsTheLineOfSight)
{
    scripted_zone_values() = {1e-6, 1e-3, 0};
    std::vector<std::pair<int, int>> posts;
    std::vector<control_report> controls;
    {
        AbortingReceiver receiver;
        std::int32_t points = 0;
        double pixel = 0.0;
        calc_los_props(1, points, pixel);
        posts = receiver.information;
        controls = receiver.controls;
    }
    EXPECT_EQ(posts, (std::vector<std::pair<int, int>>{{12, 1}, {32, 1}, {19, 3}, {15, 1}}));
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].code, 4);
    EXPECT_EQ(controls[0].text, "Timestep aborted by user.");
    EXPECT_TRUE(records(".dti").empty());
    EXPECT_EQ(detector_values().total_detector_flux, 0.0);
}

TEST_F(LosImage, AZoneBeyondTheMeshFailsAtItsSegment)
{
    plasma_module().num_zones = 1;
    scripted_zone_values() = {1e-6, 1e-3, 0};
    RecordingCallbacks recorder;
    const std::vector<double> pixels = run_image_phase();
    EXPECT_TRUE(pixels.empty());
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR:  Zone index is out of range:  mzon =          2  [Exception thrown in -popopc-]");
    // The first segment seen from the detector lies in zone 2.
    EXPECT_EQ(information_posts(recorder), (std::vector<std::pair<int, int>>{{12, 1}, {32, 1}, {19, 3}}));
    ASSERT_FALSE(recorder.controls().empty());
    EXPECT_EQ(recorder.controls().front().text,
              "FATAL ERROR:  Zone index is out of range:  mzon =          2  [Exception thrown in -popopc-]");
    const std::string log = ReadFileText(step_directory / "r_0001.log");
    EXPECT_NE(log.find("Exception reported in -getopc-:  ipt, mzon =       1      2\n"), std::string::npos);
    EXPECT_TRUE(records(".dti").empty());
}

// Everything a run of the image phase leaves: the files, the events, the
// spectra.
struct image_phase_output {
    std::vector<std::string> dti, ods;
    std::vector<std::pair<int, int>> posts;
    std::vector<double> sintgf;
    std::int64_t zone_fills = 0;
};

// Zone properties that vary with the photon energy, so that a span of
// energies computed with another span's values shows.
void energy_dependent_zone_properties(std::int32_t zone, zone_radiative_properties& p)
{
    const module_photon_grid& grid = photon_grid_module();
    const auto n = static_cast<std::size_t>(num_photon_energies);
    p.opacity.resize(n);
    p.emissivity.resize(n);
    p.scattering.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double e = grid.photen(static_cast<std::int32_t>(i) + 1);
        p.opacity[i] = 5e4 * zone / e;
        p.emissivity[i] = 1e10 * std::exp(-e / (150.0 * zone));
        p.scattering[i] = 0.01 * e / zone;
    }
}

// How an image phase is shared out: threads, lines of sight a block per
// thread, and whether zones are cached for the step or kept per ray.
struct image_phase_variant {
    int threads, block;
    bool caching;
    std::string trace() const
    {
        return std::to_string(threads) + " threads, blocks of " + std::to_string(block) +
               (caching ? "" : ", zones kept per ray");
    }
};

class LosImageThreads : public LosImageFixture {
protected:
    image_phase_output run_with(int threads, int block, bool caching)
    {
        TearDown();
        SetUp();
        set_engine_thread_count(threads);
        split_loops_regardless_of_work(threads > 1);
        set_los_block_size(block);
        set_zone_property_caching(caching);
        scripted_zone_values() = {50, 1e10, 3};
        set_backlighter(200);
        RecordingCallbacks recorder;
        run_image_phase();
        image_phase_output out;
        out.zone_fills = zone_property_fills();
        out.posts = information_posts(recorder);
        for (std::int32_t i = 1; i <= 3; ++i)
            out.sintgf.push_back(detector_values().sintgf(i));
        out.dti = file_lines(".dti");
        out.ods = file_lines(".ods");
        split_loops_regardless_of_work(false);
        set_engine_thread_count(0);
        set_los_block_size(8);
        return out;
    }

    // The fixture's image phase on `energies` photon energies from 100 to
    // 800 eV, backlit at 200 eV: few enough rays a block that each ray's
    // transfer is shared out in spans of energies.
    image_phase_output run_with_energies(int threads, int block, std::int32_t energies)
    {
        set_engine_thread_count(threads);
        split_loops_regardless_of_work(threads > 1);
        set_los_block_size(block);
        module_photon_grid& grid = photon_grid_module();
        num_photon_energies = energies;
        allocate_r8_1d(grid.photen, "photen", "test", energies, 0.0);
        allocate_r8_1d(grid.photen_intgr_wt, "photen_intgr_wt", "test", energies, 0.0);
        for (std::int32_t i = 1; i <= energies; ++i) {
            grid.photen(i) = 100.0 * std::pow(8.0, (i - 1.0) / (energies - 1.0));
            grid.photen_intgr_wt(i) = 0.01 * grid.photen(i);
        }
        allocate_detector_param_arrays();
        allocate_photon_energy_arrays();
        detector_spectra().extra_photon_energy_index[0] = energies / 2;
        for (std::int32_t i = 1; i <= energies; ++i)
            detector_spectra().spec_intens_back_boundary(i) = planck_internal(grid.photen(i), 200);
        set_zone_property_source(&energy_dependent_zone_properties);
        RecordingCallbacks recorder;
        run_image_phase();
        image_phase_output out;
        out.posts = information_posts(recorder);
        for (std::int32_t i = 1; i <= energies; ++i)
            out.sintgf.push_back(detector_values().sintgf(i));
        out.dti = file_lines(".dti");
        out.ods = file_lines(".ods");
        split_loops_regardless_of_work(false);
        set_engine_thread_count(0);
        set_los_block_size(8);
        return out;
    }
};

TEST_F(LosImageThreads, ThreadsAndBlocksChangeNothingButTheCost)
{
    const image_phase_output serial = run_with(1, 1, true);
    EXPECT_EQ(serial.zone_fills, 2) << "each zone once per step";
    const image_phase_variant variants[] = {{4, 1, true}, {4, 8, true}, {3, 2, false}};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.trace());
        const image_phase_output out = run_with(v.threads, v.block, v.caching);
        EXPECT_EQ(out.dti, serial.dti);
        EXPECT_EQ(out.ods, serial.ods);
        EXPECT_EQ(out.posts, serial.posts);
        EXPECT_EQ(out.sintgf, serial.sintgf);
        EXPECT_EQ(out.zone_fills, v.caching ? 2 : 18);
    }
}

// Counts what is allocated through it; the heap serves it.
class counting_memory final : public std::pmr::memory_resource {
public:
    std::atomic<std::int64_t> allocations{0};

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        ++allocations;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

// A zone's arrays come from the blocks its cache holds, whether computed in
// its turn or ahead on the workers, cached for the step or kept for its ray:
// allocated one by one from the heap, they are freed one by one on the run's
// thread while the workers wait.
TEST_F(LosImageThreads, ZoneArraysComeFromTheBlocksOfTheirCache)
{
    counting_memory heap;
    struct default_memory_scope {
        std::pmr::memory_resource* before;
        ~default_memory_scope() { std::pmr::set_default_resource(before); }
    } restore{std::pmr::set_default_resource(&heap)};
    const image_phase_variant variants[] = {{1, 1, true}, {4, 8, true}, {3, 2, false}};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.trace());
        EXPECT_EQ(run_with(v.threads, v.block, v.caching).zone_fills, v.caching ? 2 : 18);
        EXPECT_EQ(heap.allocations.load(), 0);
    }
}

// Zone 2, the first the rays meet, fails; computed ahead beside it, zone 1
// must leave no trace: the output, the posts and the error are those of the
// zones computed in their turn, and zone 1 keeps its electron density.
TEST_F(LosImageThreads, AZoneComputedAheadFailsAtItsSegmentAsInItsTurn)
{
    struct outcome {
        std::vector<std::pair<int, int>> posts;
        std::string error, log;
        float zone_1_density = 0.0F;
    };
    std::vector<outcome> outcomes;
    split_loops_regardless_of_work(true);
    for (const int threads : {1, 4}) {
        TearDown();
        SetUp();
        set_engine_thread_count(threads);
        plasma_module().elec_density(1) = 3.0F;
        scripted_zone_values() = {1e-6, 1e-3, 0, 2};
        RecordingCallbacks recorder;
        EXPECT_TRUE(run_image_phase().empty());
        outcome o{information_posts(recorder), std::string(engine_error_state.trimmed_message()), "",
                  plasma_module().elec_density(1)};
        close_output_units();
        o.log = ReadFileText(step_directory / "r_0001.log");
        outcomes.push_back(o);
    }
    split_loops_regardless_of_work(false);
    set_engine_thread_count(0);
    EXPECT_EQ(outcomes[0].error, "scripted failure of zone 2");
    EXPECT_NE(outcomes[0].log.find("zone 2 computed\nException reported in -getopc-"), std::string::npos)
        << outcomes[0].log;
    EXPECT_EQ(outcomes[0].log.find("zone 1 computed"), std::string::npos);
    for (const outcome& o : outcomes) EXPECT_EQ(o.zone_1_density, 3.0F);
    EXPECT_EQ(outcomes[1].posts, outcomes[0].posts);
    EXPECT_EQ(outcomes[1].error, outcomes[0].error);
    EXPECT_EQ(outcomes[1].log, outcomes[0].log);
}

// The zone computations of an image phase that asks for the abort of the
// step at its request_at-th computation, and those begun once it was asked.
struct zones_until_abort {
    std::int32_t request_at = 0;
    std::atomic<std::int32_t> computed{0};
    std::atomic<std::int32_t> begun_after_request{0};
};

zones_until_abort& zone_computations()
{
    static zones_until_abort counts;
    return counts;
}

void zone_properties_then_abort(std::int32_t zone, zone_radiative_properties& p)
{
    zones_until_abort& counts = zone_computations();
    if (abort_request_pending())
        ++counts.begun_after_request;
    if (++counts.computed == counts.request_at)
        SetAbortRequest(1);
    scripted_zone_properties(zone, p);
}

// The fixture's slab cut into `zones` zones of its density.
void load_slab_of(std::int32_t zones)
{
    grid_test::GridMesh mesh;
    mesh.geometry = 111;
    mesh.dimensions = 1;
    mesh.inputType = 0;
    for (std::int32_t k = 0; k <= zones; ++k)
        mesh.nodes.push_back({0.01 * k / zones, 0, 0});
    for (std::int32_t k = 1; k <= zones; ++k)
        mesh.elements.push_back({k, k + 1});
    mesh.limits = {-1e30, 1e30, -1, 1, -1, 1};
    ASSERT_FALSE(grid_test::Load(mesh).error.raised);
    module_plasma& plasma = plasma_module();
    plasma.num_zones = zones;
    allocate_r4_2d(plasma.material_density, "material_density", "test", 1, zones, 0.01f);
    allocate_r4_1d(plasma.elec_density, "elec_density", "test", zones, 0.0f);
}

// An abort request that arrives while the zones of a block of lines of
// sight are computed: no thread begins more than one zone after it, the
// block is dropped before any of its lines of sight is reported, and the
// request is answered.
TEST_F(LosImageThreads, AnAbortWhileABlockIsComputedStopsEveryThreadWithinOneZone)
{
    constexpr std::int32_t zones = 200;
    split_loops_regardless_of_work(true);
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        TearDown();
        SetUp();
        set_engine_thread_count(threads);
        load_slab_of(zones);
        scripted_zone_values() = {1e-6, 1e-3, 0};
        zones_until_abort& counts = zone_computations();
        counts.request_at = 5;
        counts.computed = 0;
        counts.begun_after_request = 0;
        set_zone_property_source(&zone_properties_then_abort);
        user_abort_state = 0;
        RecordingCallbacks recorder;
        std::int32_t points = -1;
        double pixel = -1.0;
        calc_los_props(1, points, pixel);
        const std::int32_t answered = user_abort_state;
        SetAbortRequest(0);
        user_abort_state = 0;
        EXPECT_LE(counts.begun_after_request.load(), threads);
        EXPECT_LT(counts.computed.load(), zones);
        EXPECT_TRUE(information_posts(recorder).empty());
        EXPECT_EQ(answered, 1);
        ASSERT_EQ(recorder.controls().size(), 1u);
        EXPECT_EQ(recorder.controls().front().kind_or_code, 4);
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_TRUE(records(".dti").empty());
    }
    split_loops_regardless_of_work(false);
    set_engine_thread_count(0);
}

// Blocks of fewer rays than threads, and of more rays than threads where
// the rays left over are cut: the spans of photon energies that the threads
// compute give every ray's spectrum, its optical depths and the detector's
// signals bit for bit as one thread does.
TEST_F(LosImageThreads, SpansOfPhotonEnergiesOnSeveralThreadsGiveTheOneThreadSpectra)
{
    constexpr std::int32_t energies = 200;  // three spans of the least width or more
    const image_phase_output serial = run_with_energies(1, 1, energies);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    ASSERT_EQ(serial.sintgf.size(), static_cast<std::size_t>(energies));
    EXPECT_GT(serial.sintgf.front(), 0.0);
    EXPECT_NE(serial.sintgf.front(), serial.sintgf.back());
    const struct {
        int threads, block;
    } variants[] = {{4, 1}, {8, 1}, {3, 2}, {2, 3}, {4, 5}};
    for (const auto& v : variants) {
        SCOPED_TRACE(testing::Message() << v.threads << " threads, blocks of " << v.block);
        TearDown();
        SetUp();
        const image_phase_output out = run_with_energies(v.threads, v.block, energies);
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(out.sintgf, serial.sintgf);
        EXPECT_EQ(out.dti, serial.dti);
        EXPECT_EQ(out.ods, serial.ods);
        EXPECT_EQ(out.posts, serial.posts);
    }
}

// Neighbour solutions of the electron-density diagnostics, counted: each
// changes the state that the zones computed after it start from, as a
// solution of the populations does.
std::int32_t neighbour_solutions = 0;

void counted_neighbour_density(std::int32_t /*zone*/, double& ne)
{
    ++neighbour_solutions;
    ne = 2e20;
}

void zone_properties_after_solutions(std::int32_t zone, zone_radiative_properties& p)
{
    const auto n = static_cast<std::size_t>(num_photon_energies);
    p.opacity.assign(n, 20.0 * (1 + neighbour_solutions));
    p.emissivity.assign(n, 1e10 * zone);
    p.scattering.assign(n, 0.0);
}

// Three r-z zones between r = 0, 0.3, 0.6 and 0.9 cm, z from -1 to 1 cm,
// for the ray geometry and the hydro mesh, each with 1e20 electrons/cm^3.
void load_rz_row()
{
    grid_test::GridMesh mesh;
    mesh.geometry = 221;
    mesh.dimensions = 2;
    for (const double z : {-1.0, 1.0})
        for (const double r : {0.0, 0.3, 0.6, 0.9})
            mesh.nodes.push_back({r, z, 0});
    mesh.elements = {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}};
    ASSERT_FALSE(grid_test::Load(mesh).error.raised);
    spatial_grid_settings& grid = hydro_input_settings().grid;
    grid.geometry_type = 221;
    grid.input_data_type = 1;
    module_plasma& plasma = plasma_module();
    plasma.num_zones = 3;
    allocate_r4_2d(plasma.material_density, "material_density", "test", 1, 3, 0.01f);
    allocate_r4_1d(plasma.elec_density, "elec_density", "test", 3, 1e20f);
    module_hydro_grid& g = hydro_grid_module();
    g.num_dimensions = 2;
    allocate_r4_2d(g.node_position, "node_position", "test", 8, 2, 0.0);
    for (std::int32_t n = 1; n <= 8; ++n) {
        g.node_position(n, 1) = static_cast<float>(mesh.nodes[static_cast<std::size_t>(n - 1)][0]);
        g.node_position(n, 2) = static_cast<float>(mesh.nodes[static_cast<std::size_t>(n - 1)][1]);
    }
    allocate_i4_2d(g.node_indices_for_element, "node_indices_for_element", "test", 4, 3, 0);
    allocate_i4_1d(g.num_nodes_for_element, "num_nodes_for_element", "test", 3, 4);
    for (std::int32_t z = 1; z <= 3; ++z)
        for (std::int32_t k = 1; k <= 4; ++k)
            g.node_indices_for_element(k, z) =
                mesh.elements[static_cast<std::size_t>(z - 1)][static_cast<std::size_t>(k - 1)];
}

// With the schlieren and shadowgraphy diagnostics on, the zones of a block
// are computed in their turn on any number of threads: a zone computed
// ahead would start from the state before its neighbours' solutions.
TEST_F(LosImageThreads, ZonesWithTheElectronDensityDiagnosticsOnAreComputedInTheirTurn)
{
    std::vector<image_phase_output> outputs;
    for (const int threads : {1, 4}) {
        TearDown();
        SetUp();
        load_rz_row();
        detector_settings_type& d = detector_settings();
        d.schlieren_on = d.shadowgraphy_on = true;
        d.schlieren_direction = 0;
        d.probe_laser_wavelength = 1.0;
        forget_e_dens_zones();
        neighbour_solutions = 0;
        set_neighbour_density_source(&counted_neighbour_density);
        set_zone_property_source(&zone_properties_after_solutions);
        set_engine_thread_count(threads);
        split_loops_regardless_of_work(threads > 1);
        set_backlighter(200);
        RecordingCallbacks recorder;
        run_image_phase();
        EXPECT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        image_phase_output out;
        out.posts = information_posts(recorder);
        for (std::int32_t i = 1; i <= 3; ++i)
            out.sintgf.push_back(detector_values().sintgf(i));
        out.dti = file_lines(".dti");
        out.ods = file_lines(".ods");
        outputs.push_back(out);
        d.schlieren_on = d.shadowgraphy_on = false;
        set_neighbour_density_source(nullptr);
        forget_e_dens_zones();
        split_loops_regardless_of_work(false);
        set_engine_thread_count(0);
    }
    EXPECT_GT(neighbour_solutions, 0);
    EXPECT_GT(outputs[0].sintgf[0], 0.0);
    EXPECT_EQ(outputs[1].sintgf, outputs[0].sintgf);
    EXPECT_EQ(outputs[1].dti, outputs[0].dti);
    EXPECT_EQ(outputs[1].ods, outputs[0].ods);
    EXPECT_EQ(outputs[1].posts, outputs[0].posts);
}

}  // namespace
}  // namespace didevod::test

namespace didevod::test {
namespace {

TEST_F(LosImage, AnImageFileThatCannotBeWrittenFailsTheStepAtItsClose)
{
    struct full_file_case {
        std::int32_t unit;
        const char* kind;
    };
    for (const full_file_case& c : {full_file_case{detector_images_unit, "Detector Images"},
                                    full_file_case{iso_surfaces_unit, "Iso-surfaces"}}) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        fortran::close_unit(c.unit);
        ASSERT_EQ(fortran::open_unit(c.unit, "/dev/full"), 0);
        scripted_zone_values() = {1e-6, 1e-3, 0};
        run_image_phase();
        ASSERT_FALSE(engine_error_state.error_flag);
        expect_close_fails_naming(c.kind);
    }
}

}  // namespace
}  // namespace didevod::test

namespace didevod::test {
namespace {

TEST_F(LosImage, CountsTheArraysCannotHoldAreRefusedBeforeAnyLineOfSight)
{
    struct count_case {
        const char* name;
        void (*spoil)();
    };
    const count_case cases[] = {
        {"num_rays_per_los", [] { detector_values().num_rays_per_los = 0; }},
        {"extra_photon_energy_index", [] { detector_spectra().extra_photon_energy_index[0] = 4; }},
        {"i_ray",
         [] {
             detector_values().image_projection_type = 2;
             detector_values().num_rays_per_los = 10;
         }},
    };
    for (const count_case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.spoil();
        RecordingCallbacks recorder;
        std::int32_t points = 0;
        double pixel = 0.0;
        calc_los_props(1, points, pixel);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(),
                  std::string("Exception thrown in -calc_los_props-:  Bad value for <") + c.name + ">");
        EXPECT_TRUE(information_posts(recorder).empty());
    }
}

// Records of many values continue on indented lines.
class LosImageFiles : public LosImageFixture {
protected:
    void use_xrd_channels(std::int32_t n)
    {
        detector_values().num_xrd_filter_files = n;
        allocate_detector_param_arrays();
        allocate_photon_energy_arrays();
        detector_spectra().extra_photon_energy_index[0] = 2;
    }
};

TEST_F(LosImageFiles, LongRecordsContinueOnIndentedLines)
{
    scripted_zone_values() = {1e-6, 1e-3, 0};
    // 82 channels, the areal density, log10 I and tau at 4 plot energies: 91
    // values; 16 iso-surfaces at 4 plot energies: 64.
    use_xrd_channels(82);
    spectral_settings_type& s = spectral_settings();
    s.num_iso_surfaces = 16;
    s.num_extra_photon_energies = 4;
    for (std::size_t n = 0; n < 4; ++n) {
        s.extra_photon_energy[n] = 300;
        detector_spectra().extra_photon_energy_index[n] = 2;
    }
    for (std::size_t k = 0; k < 16; ++k)
        s.iso_surface_optical_depth[k] = 1e-9 * static_cast<double>(k + 1);
    std::int32_t points = 0;
    double pixel = 0.0;
    calc_los_props(1, points, pixel);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const std::vector<std::string> dti = records(".dti");
    ASSERT_EQ(dti.size(), 2u);
    EXPECT_EQ(dti[0].size(), 43u + 90 * 11);
    EXPECT_EQ(dti[1].substr(0, 43), std::string(43, ' '));
    EXPECT_EQ(dti[1].size(), 43u + 11);
    const std::vector<std::string> ods = records(".ods");
    ASSERT_EQ(ods.size(), 2u);
    EXPECT_EQ(ods[0].size(), 126u + 50 * 16);
    EXPECT_EQ(ods[1].substr(0, 118), std::string(118, ' '));
    EXPECT_EQ(ods[1].size(), 118u + 14 * 16);
    EXPECT_NE(ods[1][118 + 2], ' ') << "the continued values start eight columns left of the first line's";
}

TEST_F(LosImageFiles, ARecordTooLongForItsLinesIsAnErrorNotACut)
{
    scripted_zone_values() = {1e-6, 1e-3, 0};
    use_xrd_channels(90 + 100 * 90 - 2);  // with the areal density, log10 I and tau: one value too many
    std::int32_t points = 0;
    double pixel = 0.0;
    calc_los_props(1, points, pixel);
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -write_detector_image_record-:  Too many values for one record");
    EXPECT_TRUE(records(".dti").empty());
}

}  // namespace
}  // namespace didevod::test
