#pragma once

// A display window's stop for a pass over a mesh (MeshWorkStop) that is
// requested once `requestAt` items are done: the items the pass tells of
// past that point (in the piece the request came in and after it) measure
// how soon the pass ended.

#include "display/hydro_mesh.h"

#include <cstdint>

namespace didevod::test {

class StopAfterItems {
public:
    explicit StopAfterItems(std::int64_t requestAt) : requestAt_(requestAt) {}

    MeshWorkStop Stop()
    {
        return [this](std::int64_t items) {
            done_ += items;
            madeAt_ = madeAt_ < 0 && done_ >= requestAt_ ? done_ : madeAt_;
            return madeAt_ >= 0;
        };
    }
    std::int64_t Done() const { return done_; }
    bool RequestMade() const { return madeAt_ >= 0; }
    std::int64_t ItemsAfterRequest() const { return done_ - requestAt_; }

private:
    std::int64_t requestAt_;
    std::int64_t done_ = 0;
    std::int64_t madeAt_ = -1;
};

}  // namespace didevod::test
