/*
 * Passes each call on to every named array, with start() all or nothing.
 */
#include "engine/state/worker_array_copies.h"

bool worker_array_copies::start(std::int32_t workers)
{
    for (const auto& a : arrays_) {
        if (a->start(workers)) continue;
        // The array that failed has emptied its per_slot, so finish() passes over it and undoes
        // those started before.
        finish();
        return false;
    }
    return true;
}

void worker_array_copies::adopt(std::int32_t slot)
{
    for (const auto& a : arrays_) a->adopt(slot);
}

void worker_array_copies::finish()
{
    for (const auto& a : arrays_) a->finish();
}
