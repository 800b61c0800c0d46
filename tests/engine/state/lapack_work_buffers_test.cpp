// The LAPACK library's work buffers: reserved only where the address space
// holds them, and never more of them than calls run at once.

#include "engine/state/address_space.h"
#include "engine/state/lapack_routines.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The process's address space in use (VmSize), bytes.
std::size_t address_space_in_use()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
    return 0;
}

TEST(AddressSpace, AvailabilityIsAskedWithoutKeepingAnything)
{
    const std::size_t before = address_space_in_use();
    EXPECT_TRUE(address_space_available(std::size_t{64} << 20));
    EXPECT_FALSE(address_space_available(std::size_t{1} << 62));
    EXPECT_EQ(address_space_in_use(), before);
}

// The bytes of the process's anonymous read-write mappings that are at
// least a work buffer large: the library's work buffers (each a mapping of
// its own, merged with its neighbours), and nothing a thread takes for
// itself (a stack, a malloc arena), which a library loaded beside ours may
// take at any moment.
std::size_t work_buffer_bytes_in_use()
{
    std::ifstream maps("/proc/self/maps");
    std::size_t bytes = 0;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, path;
        fields >> range >> permissions >> offset >> device >> inode >> path;
        const std::size_t dash = range.find('-');
        const std::size_t size =
            std::stoul(range.substr(dash + 1), nullptr, 16) - std::stoul(range.substr(0, dash), nullptr, 16);
        if (permissions.rfind("rw", 0) == 0 && inode == "0" && path.empty() && size >= lapack_work_buffer_bytes)
            bytes += size;
    }
    return bytes;
}

TEST(LapackWorkBuffers, CallsNeverOutnumberTheReservedBuffers)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps the address space its own way";
#endif
    const int reserved = reserve_lapack_work_buffers(2, 0);
    ASSERT_GE(reserved, 2);
    const std::size_t before_again = work_buffer_bytes_in_use();
    EXPECT_EQ(reserve_lapack_work_buffers(2, 0), reserved) << "the pool already holds them";
    EXPECT_EQ(work_buffer_bytes_in_use(), before_again);

    // Eight threads factorising at once: without the gate the library would
    // reserve a buffer for each call beyond the pool's. The address space is
    // measured once the threads exist and again once every call has
    // returned, before the threads end.
    constexpr int threads = 8;
    constexpr int n = smallest_openblas_order;
    std::vector<std::vector<double>> matrices(threads, std::vector<double>(n * n, 0.0));
    std::vector<std::vector<int>> pivots(threads, std::vector<int>(n));
    std::vector<int> infos(threads, -1);
    for (auto& m : matrices)
        for (int i = 0; i < n; ++i) m[static_cast<std::size_t>(i * n + i)] = 2.0 + i;
    const LapackRoutines& routines = lapack();
    std::barrier ready(threads + 1), calls_done(threads + 1), measured(threads + 1);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            ready.arrive_and_wait();
            for (int repeat = 0; repeat < 200; ++repeat)
                routines.dgetrf(&n, &n, matrices[static_cast<std::size_t>(t)].data(), &n,
                                pivots[static_cast<std::size_t>(t)].data(), &infos[static_cast<std::size_t>(t)]);
            calls_done.arrive_and_wait();
            measured.arrive_and_wait();
        });
    ready.arrive_and_wait();
    const std::size_t before = work_buffer_bytes_in_use();
    calls_done.arrive_and_wait();
    const std::size_t after = work_buffer_bytes_in_use();
    measured.arrive_and_wait();
    for (auto& worker : workers) worker.join();
    for (int t = 0; t < threads; ++t) EXPECT_EQ(infos[static_cast<std::size_t>(t)], 0);
    EXPECT_LT(after, before + lapack_work_buffer_bytes) << "a buffer was added";
}

// An expert solve asks the library's pool for a work buffer many times
// (its factorisation, each solve of its refinement and each triangular
// solve of its condition estimate), one at a time: the buffer reserved
// serves them all, and the solution is the library's.
TEST(LapackWorkBuffers, AnExpertSolveReservesNoBufferBeyondThePools)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps the address space its own way";
#endif
    constexpr int n = smallest_openblas_order;
    constexpr int one = 1;
    std::vector<double> a(n * n), factors(n * n), b(n), x(n), rows(n), columns(n), work(4 * n);
    std::vector<int> pivots(n), iwork(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(j * n + i)] = 1.0 / (1.0 + i + j);
        a[static_cast<std::size_t>(i * n + i)] += n;
        b[static_cast<std::size_t>(i)] = 1.0 + i;
    }
    const std::vector<double> matrix = a;
    char equed = 'N';
    double rcond = 0.0, ferr = 0.0, berr = 0.0;
    int info = -1;
    const LapackRoutines& routines = lapack();
    // The first call of a process would reserve the pool's first buffer.
    ASSERT_GE(reserve_lapack_work_buffers(1, 0), 1);
    const std::size_t before = work_buffer_bytes_in_use();
    routines.dgesvx("E", "N", &n, &one, a.data(), &n, factors.data(), &n, pivots.data(), &equed, rows.data(),
                    columns.data(), b.data(), &n, x.data(), &n, &rcond, &ferr, &berr, work.data(), iwork.data(),
                    &info, 1, 1, 1);
    EXPECT_LT(work_buffer_bytes_in_use(), before + lapack_work_buffer_bytes);
    ASSERT_EQ(info, 0);
    EXPECT_GT(rcond, 0.0);
    for (int i = 0; i < n; ++i) {
        double row = 0.0;
        for (int j = 0; j < n; ++j) row += matrix[static_cast<std::size_t>(j * n + i)] * x[static_cast<std::size_t>(j)];
        EXPECT_NEAR(row, 1.0 + i, 1e-10 * (1.0 + i)) << "row " << i;
    }
}

TEST(LapackWorkBuffers, AReservationThatWouldLeaveTooLittleSpareReservesNothingNew)
{
    const int reserved = reserve_lapack_work_buffers(1, 0);
    ASSERT_GE(reserved, 1);
    const std::size_t before = work_buffer_bytes_in_use();
    EXPECT_EQ(reserve_lapack_work_buffers(reserved + 1, std::size_t{1} << 62), reserved);
    EXPECT_EQ(work_buffer_bytes_in_use(), before);
}

}  // namespace
