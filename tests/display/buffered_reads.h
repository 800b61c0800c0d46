#pragma once

// The reads of a display window's draw whose buffers hold a value a node or
// an element of the mesh: each buffer is made in the draw's prepared work
// (off the window's thread), a piece at a time, its stop told of each piece
// before the engine is asked to fill it. A stop requested in a buffer's
// first piece then ends the draw within a piece, the engine not asked.

#include "tests/display/hydro_data_fixtures.h"
#include "tests/display/stop_after_items.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace didevod::test {

struct BufferedRead {
    const char* query;          // the bridge's call, by its name
    std::int64_t bufferValues;  // the values of its buffer
};

// `draw` draws a selection whose reads are `reads`, `drawOther` another
// one. Where each read asks the engine, in items of the draw's work, is
// learnt from a whole draw; then a stop requested in its buffer's first
// piece is expected to end the draw as said above.
inline void ExpectAStopInEachReadsBufferEndsTheDrawBeforeTheEngineIsAsked(
    FakeHydroBridge& bridge, CountedPreparer& preparer, const std::vector<BufferedRead>& reads,
    const std::function<void()>& draw, const std::function<void()>& drawOther)
{
    std::vector<std::int64_t> itemsDoneAtAsk(reads.size(), -1);
    std::vector<std::int64_t> itemsOfItsWorkAtAsk(reads.size(), -1);
    std::vector<bool> askedInPreparedWork(reads.size(), false);
    const StopAfterItems* whole = nullptr;  // the stop of the whole draw, while it runs
    bridge.whileAnswering = [&](const std::string& call) {
        if (whole == nullptr)
            return;
        for (std::size_t r = 0; r < reads.size(); ++r) {
            if (call.rfind(std::string(reads[r].query) + "(", 0) == 0) {
                itemsDoneAtAsk[r] = whole->Done();
                itemsOfItsWorkAtAsk[r] = preparer.ItemsDoneInWork();
                askedInPreparedWork[r] = preparer.Preparing();
            }
        }
    };
    preparer.StopAt(std::numeric_limits<std::int64_t>::max());
    drawOther();
    whole = &preparer.StopAt(std::numeric_limits<std::int64_t>::max());
    draw();
    whole = nullptr;
    for (std::size_t r = 0; r < reads.size(); ++r) {
        const BufferedRead& read = reads[r];
        SCOPED_TRACE(read.query);
        EXPECT_TRUE(askedInPreparedWork[r]) << "the buffer is made off the window's thread";
        ASSERT_GE(itemsOfItsWorkAtAsk[r], read.bufferValues) << "the work that asks tells its stop of the buffer first";
        preparer.StopAt(std::numeric_limits<std::int64_t>::max());
        drawOther();
        const int asked = bridge.Count(read.query);
        StopAfterItems& stop = preparer.StopAt(itemsDoneAtAsk[r] - read.bufferValues + 1);
        draw();
        ASSERT_TRUE(stop.RequestMade());
        EXPECT_LE(stop.ItemsAfterRequest(), static_cast<std::int64_t>(kMeshItemsBetweenLooks));
        EXPECT_EQ(bridge.Count(read.query), asked) << "the engine is not asked";
    }
    bridge.whileAnswering = {};
    preparer.StopAt(std::numeric_limits<std::int64_t>::max());
}

}  // namespace didevod::test
