/*
 * Walks hit records of varying length packed one after another, checking that each fits the buffer
 * before its names are read. RankSelectionHits holds a running best and asks TakesRecord whether
 * the next record replaces it, while ReadSelectionHitNames collects names without ranking.
 */
#include "plot/selection_hits.h"

#include <algorithm>
#include <limits>

namespace {

// Words of a record before its names.
constexpr int kRecordHeader = 3;

// With firstName at 0, the first record whose first name is above 0 wins without a depth
// comparison.
struct Best {
    unsigned firstName = 0;
    unsigned depth = std::numeric_limits<unsigned>::max();
    QList<int> names;

    bool IsCompleteLinePoint() const { return names.size() >= 3 && names[0] == 3 && names[2] != -1; }
};

bool TakesRecord(const Best& best, unsigned first, int nameCount, unsigned minDepth, bool threeD)
{
    if (first < best.firstName) {
        return false;
    }
    if (first > best.firstName) {
        return true;
    }
    // With 3, 7, 12 held, a later 3, 7 is refused whatever its depth, while 3, 7, 15 goes on to
    // the test below.
    if (best.IsCompleteLinePoint() && nameCount != 3) {
        return false;
    }
    return !threeD || minDepth < best.depth;
}

}  // namespace

SelectionPick RankSelectionHits(const unsigned* buffer, int bufferSize, int hits, bool threeD)
{
    SelectionPick pick;
    Best best;
    bool taken = false;
    int at = 0;
    for (int hit = 0; hit < hits; ++hit) {
        // A header that would cross the buffer's end reads as count 0, which ends the walk below.
        const int nameCount = at + kRecordHeader <= bufferSize ? int(buffer[at]) : 0;
        if (nameCount <= 0 || nameCount > kMaxSelectionNames || at + kRecordHeader + nameCount > bufferSize) {
            pick.endedBeforeAnyPick = best.firstName == 0;
            break;
        }
        const unsigned minDepth = buffer[at + 1];
        const unsigned* names = buffer + at + kRecordHeader;
        if (TakesRecord(best, names[0], nameCount, minDepth, threeD)) {
            best.firstName = names[0];
            if (threeD) {
                best.depth = minDepth;
            }
            best.names.clear();
            for (int i = 0; i < nameCount; ++i) {
                best.names.append(int(names[i]));
            }
            taken = true;
        }
        at += kRecordHeader + nameCount;
    }
    if (taken) {
        pick.names = best.names;
    }
    return pick;
}

QList<QList<int>> ReadSelectionHitNames(const unsigned* buffer, int bufferSize, int hits)
{
    QList<QList<int>> records;
    // The 64-bit position keeps a huge name count from overflowing the sums.
    qint64 at = 0;
    for (int hit = 0; hit < hits && at + kRecordHeader <= bufferSize; ++hit) {
        const qint64 nameCount = buffer[at];
        if (at + kRecordHeader + nameCount > bufferSize) {
            break;
        }
        if (nameCount > 0) {
            QList<int> names;
            // Only the copy is cut: a record of 7 names yields 5, yet the walk still advances 10
            // words.
            for (qint64 i = 0; i < std::min<qint64>(nameCount, kMaxSelectionNames); ++i) {
                names.append(int(buffer[at + kRecordHeader + i]));
            }
            records.append(names);
        }
        at += kRecordHeader + nameCount;
    }
    return records;
}
