// The buffer an engine query of a mesh's values fills is made a piece at a
// time, its stop told of each piece: a stop ends the making within a piece,
// having written no more of the buffer than its pieces, and the query is
// asked only of a whole buffer.

#include "display/queried_values.h"
#include "tests/display/stop_after_items.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>

namespace didevod::test {
namespace {

std::int64_t ResidentBytes()
{
    std::int64_t pages = 0;
    std::int64_t resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

TEST(QueriedValues, AStopEndsTheBufferWithinAPieceAndOnlyAWholeBufferIsQueried)
{
    constexpr std::size_t kValues = 4 * 1024 * 1024;  // 32 MB
    constexpr auto kWhole = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t requestAt;
        int queryStatus;
        bool asked;
        bool values;
    } cases[] = {
        {0, 0, false, false},
        {1, 0, false, false},
        {static_cast<std::int64_t>(kValues / 2), 0, false, false},
        {static_cast<std::int64_t>(kValues - 1), 0, false, false},
        {kWhole, 0, true, true},
        {kWhole, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "request at " << c.requestAt << ", query status " << c.queryStatus);
        StopAfterItems stop(c.requestAt);
        const std::int64_t residentBefore = ResidentBytes();
        std::int64_t writtenAtFirstPiece = -1;
        const MeshWorkStop told = [&](std::int64_t items) {
            if (items > 0 && writtenAtFirstPiece < 0)
                writtenAtFirstPiece = ResidentBytes() - residentBefore;
            return stop.Stop()(items);
        };
        int asked = 0;
        std::size_t given = 0;
        const std::optional<std::vector<double>> values =
            QueriedValues(kValues, told, [&](std::span<double> buffer) {
                ++asked;
                given = buffer.size();
                std::ranges::fill(buffer, 2.5);
                return c.queryStatus;
            });
        EXPECT_LT(writtenAtFirstPiece, 1 << 20) << "of 32 MB, a piece is written before the stop is told of it";
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        ASSERT_EQ(values.has_value(), c.values);
        if (c.asked) {
            EXPECT_EQ(given, kValues);
            EXPECT_EQ(stop.Done(), static_cast<std::int64_t>(kValues));
        } else {
            EXPECT_LE(stop.ItemsAfterRequest(), static_cast<std::int64_t>(kMeshItemsBetweenLooks));
        }
        if (values) {
            EXPECT_EQ(std::ranges::count(*values, 2.5), static_cast<std::ptrdiff_t>(kValues));
        }
    }
}

}  // namespace
}  // namespace didevod::test
