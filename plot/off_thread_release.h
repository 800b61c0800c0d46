#pragma once

// What a window's thread lets go of that holds the arrays of a large mesh
// (a replaced plot's regions, the vertices drawn from them) is given back
// to the system on a thread of its own: freeing the pages of millions of
// values would hold the window's thread as long as making them. What is
// small, or what no thread could be started for, is let go at once.

#include "plot/started_thread.h"

#include <cstdint>
#include <utility>

// Arrays up to this many bytes are let go where they are.
inline constexpr std::int64_t kBytesLetGoAtOnce = std::int64_t(1) << 22;

// `held` (a movable owner: a pointer, a container) let go; `bytes`, what it
// holds, decides where: up to `bytesLetGoAtOnce`, at once.
template <typename Held>
void LetGoOffThread(Held held, std::int64_t bytes, std::int64_t bytesLetGoAtOnce = kBytesLetGoAtOnce)
{
    if (bytes <= bytesLetGoAtOnce) {
        return;
    }
    if (std::optional<std::thread> letting = StartThread([gone = std::move(held)]() mutable { gone = Held(); })) {
        letting->detach();
    }
}
