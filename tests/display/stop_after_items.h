#pragma once

// A display window's stop for a pass over a mesh (MeshWorkStop) that is
// requested once `requestAt` items are done: the items the pass tells of
// past that point (in the piece the request came in and after it) measure
// how soon the pass ended. CountedPreparer runs a display window's prepared
// work at once and counts its items with such a stop.

#include "display/hydro_mesh.h"
#include "display/selection_draws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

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

// A pass over a mesh that tells a stop of its items.
struct MeshPass {
    const char* name;
    std::function<bool(const MeshWorkStop&)> made;  // whether the pass gave its result
    std::int64_t items;                              // what it goes over at least once
};

// The pass run whole counts its items; stopped at a third, two thirds and
// its last item, it gives nothing and ends within a piece's items.
inline void ExpectEndsWithinAPieceOfAStop(const MeshPass& pass)
{
    SCOPED_TRACE(pass.name);
    StopAfterItems whole(std::numeric_limits<std::int64_t>::max());
    ASSERT_TRUE(pass.made(whole.Stop()));
    ASSERT_GE(whole.Done(), pass.items) << "the items of the pass count";
    for (const std::int64_t requestAt : {whole.Done() / 3, 2 * whole.Done() / 3, whole.Done() - 1}) {
        SCOPED_TRACE(requestAt);
        StopAfterItems stop(requestAt);
        EXPECT_FALSE(pass.made(stop.Stop()));
        ASSERT_TRUE(stop.RequestMade());
        EXPECT_LE(stop.ItemsAfterRequest(), static_cast<std::int64_t>(kMeshItemsBetweenLooks));
    }
}

// The draws' work runs at once, as without a preparer, and tells a stop
// of its items done; a stop ends the work as a stopped read does. Whether
// such work runs tells what would run off the window's thread.
class CountedPreparer {
public:
    CountedPreparer()
    {
        SelectionDraws::InstallPreparer(
            [this](const std::function<void()>& work) {
                preparing_ = true;
                doneAtWorkStart_ = stop_ ? stop_->Done() : 0;
                work();
                preparing_ = false;
                if (stop_ && stop_->RequestMade())
                    SelectionDraws::MarkReadStopped();
                return !(stop_ && stop_->RequestMade());
            },
            {}, [this](std::int64_t items) { return stop_ && stop_->Stop()(items); });
    }
    ~CountedPreparer() { SelectionDraws::InstallPreparer({}); }
    CountedPreparer(const CountedPreparer&) = delete;
    CountedPreparer& operator=(const CountedPreparer&) = delete;

    StopAfterItems& StopAt(std::int64_t requestAt)
    {
        stop_ = std::make_unique<StopAfterItems>(requestAt);
        return *stop_;
    }
    bool Preparing() const { return preparing_; }
    // The items the work that runs has told its stop of so far.
    std::int64_t ItemsDoneInWork() const { return stop_ ? stop_->Done() - doneAtWorkStart_ : 0; }

private:
    std::unique_ptr<StopAfterItems> stop_;
    bool preparing_ = false;
    std::int64_t doneAtWorkStart_ = 0;
};

}  // namespace didevod::test
