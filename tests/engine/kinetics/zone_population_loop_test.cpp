// The zones of a step solved on several threads: the populations, the log,
// the reported error and the module state after the loop are those of a
// serial loop over the zones, whatever the thread count.

#include "engine/kinetics/zone_population_loop.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_threads.h"
#include "engine/state/engine_workers.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "cr_test_support.h"
#include "tests/engine/kinetics/synthetic_cr_gas.h"

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int zones = 24;
constexpr int failing_zone = 17;
// More zones than the loop holds ahead of its commits on 4 threads.
constexpr int long_list = 1100;

std::vector<std::string> posted;
void record_post(std::string_view message, std::int32_t) { posted.emplace_back(message); }

template <class T>
std::vector<std::uint64_t> bits_of(const T& values)
{
    std::vector<std::uint64_t> out;
    for (const auto v : values) out.push_back(std::bit_cast<std::uint64_t>(static_cast<double>(v)));
    return out;
}

// Everything a loop over the zones leaves behind.
struct outcome {
    std::vector<std::uint64_t> populations;  // committed zones, in order
    std::vector<std::uint64_t> elec_density;
    std::string log;
    bool failed = false;
    std::int32_t code = 0;
    std::string message;
    std::vector<std::string> posts;
    std::vector<std::uint64_t> ocprob;  // module state after a complete loop
    std::vector<std::uint64_t> collup;
    std::int32_t committed = 0;

    bool operator==(const outcome&) const = default;
};

enum class method { lte, steady_state, time_dependent };

class ZonePopulationLoop : public cr_test::CrTest {
protected:
    void SetUp() override
    {
        cr_test::CrTest::SetUp();
        synthetic_cr_gas::load_model(1, 30);
        cr_steady_diagnostics() = true;
        set_engine_error_post_hook(&record_post);
        // A few quick zones would otherwise be solved on one thread alone.
        split_loops_regardless_of_work(true);
    }
    void TearDown() override
    {
        split_loops_regardless_of_work(false);
        set_engine_error_post_hook(nullptr);
        cr_steady_diagnostics() = false;
        run_switches().nonlocal_dca_population_model = 0;
        set_engine_thread_count(0);
        run_state().tdep_pop_simulation_time.release();
        run_state().num_tdep_pop_times = 0;
        cr_test::CrTest::TearDown();
    }

    // Zones from 2 to 60 eV; the failing one (when asked) has no usable temperature.
    void load_zones(method m, bool with_failure) { load_zones(m, zones, with_failure ? failing_zone : 0); }

    // `count` zones whose temperatures repeat 2 to 60 eV; zone `failing`
    // (0: none) has no usable temperature.
    void load_zones(method m, std::int32_t count, std::int32_t failing)
    {
        count_ = count;
        engine_error_state = engine_error_record{};
        synthetic_cr_gas::load_plasma(1, count, [failing](int k) {
            return k == failing ? 0.0F : 2.0F + 2.5F * static_cast<float>((k - 1) % zones);
        });
        kinetics_settings().dca_population_model = m == method::lte ? 0 : 1;
        run_switches().popul_soln_method = m == method::time_dependent ? 2 : 1;
        run_switches().tdep_populations = m == method::time_dependent;
        if (m != method::time_dependent) return;
        allocate_i4_1d(rate_coefs_module().photoexcitation_model_for_gas, "photoexcitation_model_for_gas", "test", 1, 0);
        allocate_i4_1d(rate_coefs_module().photoionization_model_for_gas, "photoionization_model_for_gas", "test", 1, 0);
        run_state().num_tdep_pop_times = 2;
        allocate_r8_1d(run_state().tdep_pop_simulation_time, "tdep_pop_simulation_time", "test", 3, 0.0);
        run_state().tdep_pop_simulation_time(2) = 1e-10;
        run_state().tdep_pop_simulation_time(3) = 1e-9;
    }

    void start(outcome& out)
    {
        engine_error_state = engine_error_record{};
        plasma_module().elec_density.fill(0.0F);
        log.clear();
        posted.clear();
        out = outcome{};
    }

    void finish(outcome& out)
    {
        out.elec_density = bits_of(plasma_module().elec_density);
        out.log = log;
        out.failed = engine_error_state.error_flag;
        out.code = engine_error_state.error_code;
        out.message = std::string(engine_error_state.trimmed_message());
        out.posts = posted;
        if (out.failed) return;  // the scratch state of an unfinished loop is not defined
        out.ocprob = bits_of(std::vector<double>(atomic_module().ocprob.data(),
                                                 atomic_module().ocprob.data() + atomic_module().ocprob.size()));
        out.collup = bits_of(rate_coefs_module().collup);
    }

    // The zones one by one on this thread, as the step did before it had workers.
    outcome serial_reference()
    {
        outcome out;
        start(out);
        std::vector<double> populations(static_cast<std::size_t>(groups()));
        for (std::int32_t k = 1; k <= count_; ++k) {
            double ne = 0.0;
            calc_pops_n_elec_dens(k, ne, populations.data());
            if (engine_error_state.error_flag) break;
            append(out, populations.data(), ne);
        }
        finish(out);
        return out;
    }

    outcome parallel_loop(std::int32_t threads)
    {
        set_engine_thread_count(threads);
        outcome out;
        start(out);
        solve_zone_populations(
            count_, [](std::int32_t k) { return k; },
            [&](std::int32_t, double ne, const double* populations) {
                append(out, populations, ne);
                return true;
            });
        finish(out);
        return out;
    }

    // The parts first, so that a difference shows where it is.
    static void expect_as_serial(const outcome& parallel, const outcome& serial)
    {
        EXPECT_EQ(parallel.populations, serial.populations);
        EXPECT_EQ(parallel.elec_density, serial.elec_density);
        EXPECT_EQ(parallel.log, serial.log);
        EXPECT_EQ(parallel.message, serial.message);
        EXPECT_EQ(parallel.posts, serial.posts);
        EXPECT_TRUE(parallel == serial) << "flag, code or module state after the loop differ";
    }

    static void append(outcome& out, const double* populations, double ne)
    {
        const auto p = bits_of(std::vector<double>(populations, populations + groups()));
        out.populations.insert(out.populations.end(), p.begin(), p.end());
        out.populations.push_back(std::bit_cast<std::uint64_t>(ne));
        ++out.committed;
    }

    std::int32_t count_ = zones;
};

TEST_F(ZonePopulationLoop, EveryThreadCountLeavesWhatASerialLoopLeaves)
{
    struct Case {
        const char* name;
        method m;
        bool with_failure;
    };
    const Case cases[] = {
        {"LTE", method::lte, false},
        {"LTE, a zone fails", method::lte, true},
        {"steady state", method::steady_state, false},
        {"steady state, a zone fails", method::steady_state, true},
        {"time-dependent", method::time_dependent, false},
        {"time-dependent, a zone fails", method::time_dependent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_zones(c.m, c.with_failure);
        const outcome serial = serial_reference();
        ASSERT_EQ(serial.committed, c.with_failure ? failing_zone - 1 : zones);
        ASSERT_EQ(serial.failed, c.with_failure);
        if (c.m == method::steady_state) {
            ASSERT_NE(serial.log.find("mzon,iter"), std::string::npos);
        }
        if (c.with_failure) {
            EXPECT_NE(serial.message.find("Bad temperature in zone"), std::string::npos);
            EXPECT_EQ(serial.posts.size(), 1U);
        }
        for (const std::int32_t threads : {1, 4}) {
            SCOPED_TRACE(threads);
            expect_as_serial(parallel_loop(threads), serial);
        }
    }
}

// Zones whose rate equations are solved are shared out one per thread;
// quick ones (LTE, or copied from a store) only by the few hundred, so that a
// handful of them is solved on the calling thread alone.
TEST_F(ZonePopulationLoop, QuickZonesWakeAThreadOnlyForHundredsOfThem)
{
    struct Case {
        const char* name;
        method m;
        bool copied_from_a_store;
        std::int32_t nonlocal_model;
        std::int32_t count;
        std::int32_t team;
    };
    const Case cases[] = {
        {"LTE, a few zones", method::lte, false, 0, 5, 1},
        {"LTE, a list a thread does alone", method::lte, false, 0, 300, 1},
        {"LTE, a long list", method::lte, false, 0, long_list, 4},
        {"LTE, more zones than threads take", method::lte, false, 0, 4000, 8},
        {"steady state, a few zones", method::steady_state, false, 0, 5, 5},
        {"steady state, more zones than threads", method::steady_state, false, 0, zones, 8},
        {"time-dependent, two zones", method::time_dependent, false, 0, 2, 2},
        {"steady state, copied from the local store", method::steady_state, true, 0, zones, 1},
        {"steady state, copied from the non-local store", method::steady_state, false, 1, zones, 1},
    };
    split_loops_regardless_of_work(false);
    set_engine_thread_count(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kinetics_settings().dca_population_model = c.m == method::lte ? 0 : 1;
        run_switches().popul_soln_method = c.m == method::time_dependent ? 2 : 1;
        run_state().local_pops_ready = c.copied_from_a_store;
        run_switches().nonlocal_dca_population_model = c.nonlocal_model;
        EXPECT_EQ(zone_population_team(c.count), c.team);
    }
    run_state().local_pops_ready = false;
}

// An abort answered after zone 5 stops the loop there: later zones are
// neither committed nor left in the plasma's electron densities.
TEST_F(ZonePopulationLoop, ACommitThatStopsEndsTheLoopAtItsZone)
{
    load_zones(method::steady_state, false);
    set_engine_thread_count(4);
    engine_error_state = engine_error_record{};
    plasma_module().elec_density.fill(0.0F);
    std::vector<std::int32_t> committed;
    const bool complete = solve_zone_populations(
        zones, [](std::int32_t k) { return k; },
        [&](std::int32_t item, double, const double*) {
            committed.push_back(item);
            return item < 5;
        });
    EXPECT_FALSE(complete);
    EXPECT_EQ(committed, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    for (std::int32_t k = 1; k <= zones; ++k)
        EXPECT_EQ(plasma_module().elec_density(k) > 0.0F, k <= 5) << "zone " << k;
}

// Workers far ahead of the commits, and the held zones reused round the list
// several times: a zone failing at the head or after many turns is reported
// as a serial loop reports it, with the same log and populations before it.
TEST_F(ZonePopulationLoop, ALongListLeavesWhatASerialLoopLeaves)
{
    struct Case {
        const char* name;
        method m;
        std::int32_t failing;
    };
    const Case cases[] = {
        {"LTE, every zone solved", method::lte, 0},
        {"steady state, the second zone fails", method::steady_state, 2},
        {"steady state, a zone near the end fails", method::steady_state, long_list - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_zones(c.m, long_list, c.failing);
        const outcome serial = serial_reference();
        ASSERT_EQ(serial.committed, c.failing > 0 ? c.failing - 1 : long_list);
        expect_as_serial(parallel_loop(4), serial);
    }
}

// A commit that stops the loop while the workers have solved zones far
// beyond it: the zones after it are neither committed nor left in the
// plasma's electron densities, wherever in the list it stops.
TEST_F(ZonePopulationLoop, ACommitThatStopsALongListEndsTheLoopAtItsZone)
{
    load_zones(method::lte, long_list, 0);
    set_engine_thread_count(4);
    for (const std::int32_t last : {2, long_list / 2, long_list - 1}) {
        SCOPED_TRACE(last);
        engine_error_state = engine_error_record{};
        plasma_module().elec_density.fill(0.0F);
        std::int32_t committed = 0;
        const bool complete = solve_zone_populations(
            long_list, [](std::int32_t k) { return k; },
            [&](std::int32_t item, double, const double*) {
                EXPECT_EQ(item, committed + 1);
                committed = item;
                return item < last;
            });
        EXPECT_FALSE(complete);
        EXPECT_EQ(committed, last);
        std::int32_t with_density = 0;
        for (std::int32_t k = 1; k <= long_list; ++k)
            with_density += plasma_module().elec_density(k) > 0.0F ? 1 : 0;
        EXPECT_EQ(with_density, last);
        EXPECT_GT(plasma_module().elec_density(last), 0.0F);
    }
}

// An abort request that arrives while zones are entered and solved ahead
// (here during a commit, wherever the loop's held zones then start) is
// answered by the next commit, as the run driver's commits answer it: no
// zone after that one is committed, and each keeps its own previous
// electron density.
TEST_F(ZonePopulationLoop, AnAbortRequestEndsTheLoopAtTheNextCommit)
{
    load_zones(method::lte, long_list, 0);
    set_engine_thread_count(4);
    for (const std::int32_t requested_at : {1, 256, 512, long_list / 2}) {
        SCOPED_TRACE(requested_at);
        engine_error_state = engine_error_record{};
        const auto previous = [](std::int32_t k) { return 1e12F * static_cast<float>(k); };  // cm^-3
        for (std::int32_t k = 1; k <= long_list; ++k) plasma_module().elec_density(k) = previous(k);
        std::int32_t committed = 0;
        const bool complete = solve_zone_populations(
            long_list, [](std::int32_t k) { return k; },
            [&](std::int32_t item, double, const double*) {
                committed = item;
                std::int32_t request = 0;
                GetAbortFlag(request);
                if (item == requested_at) SetAbortRequest(1);
                return request == 0;
            });
        SetAbortRequest(0);
        EXPECT_FALSE(complete);
        EXPECT_EQ(committed, requested_at + 1);
        for (std::int32_t k = 1; k <= long_list; ++k)
            ASSERT_EQ(plasma_module().elec_density(k) != previous(k), k <= requested_at + 1) << "zone " << k;
    }
}

// A commit that throws ends the loop, and the exception reaches the caller
// once the workers have stopped; the next loop runs as if nothing happened.
TEST_F(ZonePopulationLoop, AnExceptionFromACommitReachesTheCaller)
{
    load_zones(method::steady_state, false);
    const outcome serial = serial_reference();
    set_engine_thread_count(4);
    plasma_module().elec_density.fill(0.0F);
    EXPECT_THROW(solve_zone_populations(
                     zones, [](std::int32_t k) { return k; },
                     [](std::int32_t item, double, const double*) {
                         if (item == 3) throw std::runtime_error("commit failed");
                         return true;
                     }),
                 std::runtime_error);
    for (std::int32_t k = 1; k <= zones; ++k)
        EXPECT_EQ(plasma_module().elec_density(k) > 0.0F, k <= 3) << "zone " << k;
    EXPECT_TRUE(parallel_loop(4) == serial);
}

}  // namespace
