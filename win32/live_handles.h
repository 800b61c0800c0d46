#pragma once

#include "win32/live_counts.h"

#include <QMutex>
#include <QSet>

// The handles of one kind that a shim routine has handed out and not yet had
// back. A handle that is stale or was never ours is refused by the routines
// that check it here, and the live counts follow every handle added and taken.
template <typename Handle>
class LiveHandles {
public:
    explicit LiveHandles(LiveKind kind) : kind_(kind) {}

    void add(Handle handle)
    {
        {
            QMutexLocker lock(&mutex_);
            handles_.insert(handle);
        }
        adjustLiveCount(kind_, +1);
    }

    // False when the handle is not live; the caller then leaves it alone.
    bool take(Handle handle)
    {
        {
            QMutexLocker lock(&mutex_);
            if (!handles_.remove(handle))
                return false;
        }
        adjustLiveCount(kind_, -1);
        return true;
    }

    bool contains(Handle handle) const
    {
        QMutexLocker lock(&mutex_);
        return handles_.contains(handle);
    }

private:
    const LiveKind kind_;
    mutable QMutex mutex_;
    QSet<Handle> handles_;
};
