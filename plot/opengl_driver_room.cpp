/*
 * Adds up the address space a driver needs: a fixed part plus one default-sized stack per thread.
 */
#include "plot/opengl_driver_room.h"

#include <pthread.h>

namespace {

// The stack a thread started without its own size reserves.
std::size_t DefaultThreadStackBytes()
{
    constexpr std::size_t kGlibcFallback = std::size_t{8} << 20;
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0)
        return kGlibcFallback;
    std::size_t bytes = kGlibcFallback;
    pthread_attr_getstacksize(&attributes, &bytes);
    pthread_attr_destroy(&attributes);
    return bytes;
}

}  // namespace

std::size_t OpenGLDriverRoomBytes(int driverThreads)
{
    // With 8 MB stacks, 3 threads come to 192 + 24 = 216 MB.
    return kOpenGLDriverRoomBytes + static_cast<std::size_t>(driverThreads) * DefaultThreadStackBytes();
}
