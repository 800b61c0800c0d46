#include "engine/state/blas_threads.h"

#include <dlfcn.h>
#include <mutex>

void use_single_threaded_blas()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Looked up at run time: which BLAS serves LAPACK is the system's choice.
        using set_threads_fn = void (*)(int);
        if (auto set_threads = reinterpret_cast<set_threads_fn>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads")))
            set_threads(1);
    });
}
