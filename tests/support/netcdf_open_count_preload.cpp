// Preloaded (LD_PRELOAD) into a program a test starts, it counts the
// program's asks of the netCDF library to open a file, and as the program
// exits it adds a line of that count to the file that
// DIDEVOD_NETCDF_OPEN_COUNTS names. Every process started from the program
// inherits it and adds a line of its own, so that a test sees the opens of
// each process apart (netcdf_open_counts.h reads them).

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

std::atomic<long> opens{0};

struct CountWriter {
    ~CountWriter()
    {
        const char* file = std::getenv("DIDEVOD_NETCDF_OPEN_COUNTS");
        if (file == nullptr || opens.load() == 0)
            return;
        const std::string line = std::to_string(opens.load()) + "\n";
        const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT, 0600);
        if (fd < 0)
            return;
        // One write of a short line to a file opened to append: the lines
        // of processes that exit together do not mix.
        [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
        ::close(fd);
    }
} writer;

}  // namespace

extern "C" int nc_open(const char* path, int mode, int* ncid)
{
    static const auto library = reinterpret_cast<int (*)(const char*, int, int*)>(dlsym(RTLD_NEXT, "nc_open"));
    ++opens;
    return library(path, mode, ncid);
}
