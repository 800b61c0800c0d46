// Linked into the scripted set-up program: a disk whose syncs last, for the
// tests that the window's thread never waits for one. While
// DIDEVOD_TEST_SYNC_MS is set, each sync of a file to the disk (fsync,
// fdatasync, which the program's own calls and the libraries' reach here
// before the C library) lasts that many milliseconds more.

#include <chrono>
#include <cstdlib>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

void HoldLikeABusyDisk()
{
    static const long holdMs = [] {
        const char* value = std::getenv("DIDEVOD_TEST_SYNC_MS");
        return value != nullptr ? std::strtol(value, nullptr, 10) : 0L;
    }();
    if (holdMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
}

}  // namespace

extern "C" int fsync(int fd)
{
    HoldLikeABusyDisk();
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    HoldLikeABusyDisk();
    return static_cast<int>(syscall(SYS_fdatasync, fd));
}
