#include "engine/state/lapack_routines.h"

#include "engine/state/address_space.h"
#include "engine/state/openmp_environment.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

// The reference LAPACK linked into the program.
extern "C" {
dgesvx_routine dgesvx_;
dgetrf_routine dgetrf_;
dgetrs_routine dgetrs_;
}

namespace {

std::string load_failure(const std::string& what)
{
    const char* reason = dlerror();
    return "Cannot load " + what + " from " DIDEVOD_LAPACK_LIBRARY + (reason ? std::string(": ") + reason : "");
}

template <class Routine>
Routine* routine(void* library, const char* name)
{
    auto* found = reinterpret_cast<Routine*>(dlsym(library, name));
    if (!found) throw std::runtime_error(load_failure(std::string("routine ") + name));
    return found;
}

// The library's own work-buffer allocator: a buffer for each call in
// progress, kept in its pool for later calls after the call returns; a
// buffer the address space refuses is retried for ever.
using blas_memory_alloc_routine = void*(int);
using blas_memory_free_routine = void(void*);

// The thread count of the OpenMP runtime the library brings. No program
// links the runtime itself; where another library brought it at the start,
// it initialised without the binding variables, else it initialises as the
// library loads, in the environment made for it (openmp_environment.h).
struct openmp_runtime {
    int (*in_parallel)();
    int (*get_max_threads)();
    void (*set_num_threads)(int);
};

struct loaded_library {
    LapackRoutines routines;
    blas_memory_alloc_routine* memory_alloc;
    blas_memory_free_routine* memory_free;
    openmp_runtime openmp;
};

// Address space the loading takes: the library's file mapped, the
// libraries it needs and its data (a generous 16 MB), and its first buffer.
std::size_t load_bytes()
{
    constexpr std::size_t needed_libraries_and_data = std::size_t{16} << 20;
    std::error_code error;
    const std::uintmax_t file = std::filesystem::file_size(DIDEVOD_LAPACK_LIBRARY, error);
    return (error ? 0 : static_cast<std::size_t>(file)) + needed_libraries_and_data + lapack_work_buffer_bytes;
}

// The library and the libraries it needs look up their own routines
// first, before those of the program and of what the process loaded before
// them: with another BLAS in the process (the system's default, or one a
// user preloads), the library's LAPACK routines would otherwise call that
// BLAS's routines and its work-buffer allocator, with threads and a pool of
// their own that the reservations below never see. The sanitizers, which
// take malloc's place for every library, refuse to load a library so.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int own_routines_first = 0;
#else
constexpr int own_routines_first = RTLD_DEEPBIND;
#endif

loaded_library load_lapack()
{
    // Loading maps the library and then reserves the buffer of its own
    // threads, which it would retry for ever.
    if (!address_space_available(load_bytes())) throw std::bad_alloc();
    void* library = nullptr;
    {
        const openmp_loading_environment one_unbound_thread;
        library = dlopen(DIDEVOD_LAPACK_LIBRARY, RTLD_NOW | RTLD_LOCAL | own_routines_first);
    }
    if (!library) throw std::runtime_error(load_failure("LAPACK"));
    return {{routine<dgesvx_routine>(library, "dgesvx_"), routine<dgetrf_routine>(library, "dgetrf_"),
             routine<dgetrs_routine>(library, "dgetrs_")},
            routine<blas_memory_alloc_routine>(library, "blas_memory_alloc"),
            routine<blas_memory_free_routine>(library, "blas_memory_free"),
            {routine<int()>(library, "omp_in_parallel"), routine<int()>(library, "omp_get_max_threads"),
             routine<void(int)>(library, "omp_set_num_threads")}};
}

const loaded_library& library()
{
    static const loaded_library loaded = load_lapack();
    return loaded;
}

// The calls in progress never outnumber the work buffers in the library's
// pool, so that no call makes it reserve another: a call waits while every
// buffer is taken. Buffers join the pool only through reserve(), after the
// address space has been found to hold them. A call takes an idle buffer's
// place without a lock: eight threads solving zones called the gate some
// million times a second, and its mutex kept a quarter of their time in the
// kernel.
class work_buffer_gate {
public:
    int reserve(int callers, std::size_t spare)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // No call starts while the pool is counted and filled: the count of
        // idle buffers stays below zero until the reservation is made.
        const int idle = idle_.fetch_sub(reserving);
        const int reserved = reserved_.load();
        const int in_use = reserved - idle;
        // Taking them all at once makes the library put each in a buffer of
        // its own: those of the pool first, then new ones.
        std::vector<void*> taken;
        while (static_cast<int>(taken.size()) < callers) {
            if (static_cast<int>(taken.size()) >= idle && !address_space_available(lapack_work_buffer_bytes + spare))
                break;
            taken.push_back(library().memory_alloc(1));
        }
        for (void* buffer : taken) library().memory_free(buffer);
        const int now_reserved = std::max(reserved, static_cast<int>(taken.size()) + in_use);
        reserved_.store(now_reserved);
        idle_.fetch_add(reserving + now_reserved - reserved);
        freed_.notify_all();
        return now_reserved;
    }

    void acquire()
    {
        if (reserved_.load() == 0 && reserve(1, 0) == 0) throw std::bad_alloc();
        if (take_idle()) return;
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_;
        freed_.wait(lock, [this] { return take_idle(); });
        --waiting_;
    }

    // A waiter counts itself under the lock before it looks for an idle
    // buffer, so a release either sees it waiting or is seen by it.
    void release()
    {
        idle_.fetch_add(1);
        if (waiting_.load() > 0) {
            const std::lock_guard<std::mutex> lock(mutex_);
            freed_.notify_one();
        }
    }

private:
    static constexpr int reserving = 1 << 30;

    bool take_idle()
    {
        for (int idle = idle_.load(); idle > 0;)
            if (idle_.compare_exchange_weak(idle, idle - 1)) return true;
        return false;
    }

    std::mutex mutex_;
    std::condition_variable freed_;
    std::atomic<int> reserved_ = 0;
    std::atomic<int> idle_ = 0;  // reserved buffers no call holds
    std::atomic<int> waiting_ = 0;
};

work_buffer_gate& gate()
{
    static work_buffer_gate instance;
    return instance;
}

class work_buffer_use {
public:
    work_buffer_use() { gate().acquire(); }
    ~work_buffer_use() { gate().release(); }
    work_buffer_use(const work_buffer_use&) = delete;
    work_buffer_use& operator=(const work_buffer_use&) = delete;
};

// A system whose order is argument `OrderArgument` (an address, as every
// argument) goes to the reference routine `Reference` below
// smallest_openblas_order, else to the library's routine `Member`, called
// while a work buffer is held.
template <auto Reference, auto Member, std::size_t OrderArgument, class Routine>
struct by_order;

template <auto Reference, auto Member, std::size_t OrderArgument, class... Args>
struct by_order<Reference, Member, OrderArgument, void(Args...)> {
    static void call(Args... args)
    {
        if (*std::get<OrderArgument>(std::tie(args...)) < smallest_openblas_order) {
            Reference(args...);
            return;
        }
        const work_buffer_use use;
        (library().routines.*Member)(args...);
    }
};

// The library sizes its threads and work buffers to the calling thread's
// OpenMP thread count on every call made outside a parallel region: a
// thread whose count is above one would make it reserve a buffer for each.
// The engine's loops name their thread counts, so the default is free.
void keep_blas_on_calling_thread()
{
    const openmp_runtime& openmp = library().openmp;
    if (openmp.in_parallel() == 0 && openmp.get_max_threads() != 1) openmp.set_num_threads(1);
}

}  // namespace

const LapackRoutines& lapack()
{
    static const LapackRoutines routines{
        &by_order<&dgesvx_, &LapackRoutines::dgesvx, 2, dgesvx_routine>::call,
        &by_order<&dgetrf_, &LapackRoutines::dgetrf, 1, dgetrf_routine>::call,
        &by_order<&dgetrs_, &LapackRoutines::dgetrs, 1, dgetrs_routine>::call};
    library();
    keep_blas_on_calling_thread();
    return routines;
}

int reserve_lapack_work_buffers(int callers, std::size_t spare)
{
    library();
    return gate().reserve(callers, spare);
}
