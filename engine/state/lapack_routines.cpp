#include "engine/state/lapack_routines.h"

#include <dlfcn.h>
#include <omp.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Sets an environment variable for the life of the object, then puts back
// what was there before (including its absence).
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) previous_ = old;
        setenv(name, value, 1);
    }
    ~EnvironmentOverride()
    {
        if (previous_) setenv(name_, previous_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

std::string load_failure(const std::string& what)
{
    const char* reason = dlerror();
    return "Cannot load " + what + " from " DIDEVOD_LAPACK_LIBRARY + (reason ? std::string(": ") + reason : "");
}

template <class Routine>
Routine* routine(void* library, const char* name)
{
    auto* found = reinterpret_cast<Routine*>(dlsym(library, name));
    if (!found) throw std::runtime_error(load_failure(std::string("LAPACK routine ") + name));
    return found;
}

LapackRoutines load_lapack()
{
    void* library = nullptr;
    {
        const EnvironmentOverride one_thread("OMP_NUM_THREADS", "1");
        library = dlopen(DIDEVOD_LAPACK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    }
    if (!library) throw std::runtime_error(load_failure("LAPACK"));
    return {routine<dgesvx_routine>(library, "dgesvx_"), routine<dgetrf_routine>(library, "dgetrf_"),
            routine<dgetrs_routine>(library, "dgetrs_")};
}

// The library sizes its threads and work buffers to the calling thread's
// OpenMP thread count on every call made outside a parallel region: a
// thread whose count is above one would make it reserve a buffer for each.
// The engine's loops name their thread counts, so the default is free.
void keep_blas_on_calling_thread()
{
    if (!omp_in_parallel() && omp_get_max_threads() != 1) omp_set_num_threads(1);
}

}  // namespace

const LapackRoutines& lapack()
{
    static const LapackRoutines routines = load_lapack();
    keep_blas_on_calling_thread();
    return routines;
}
