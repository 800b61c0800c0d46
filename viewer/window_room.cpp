/*
 * Turns a negative answer about free address space into std::bad_alloc.
 */
#include "viewer/window_room.h"

#include "engine/state/address_space.h"

#include <new>

void EnsureRoomForTheWindow()
{
    if (!address_space_available(kWindowRoomBytes))
        throw std::bad_alloc();
}
