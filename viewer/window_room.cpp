#include "viewer/window_room.h"

#include "engine/state/address_space.h"

#include <new>

namespace {

void EnsureRoom(std::size_t bytes)
{
    if (!address_space_available(bytes))
        throw std::bad_alloc();
}

}  // namespace

void EnsureRoomForTheWindow()
{
    EnsureRoom(kWindowRoomBytes);
}

void EnsureRoomForTheOpenGLDriver()
{
    EnsureRoom(kOpenGLDriverRoomBytes);
}
