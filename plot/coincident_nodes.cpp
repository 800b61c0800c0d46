#include "plot/coincident_nodes.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr double kTolerance = 0.00001;
// Bucket width on the log scale: sixteen times the tolerance, so that a
// node's window (about twice the tolerance wide) lies in its own bucket
// for seven nodes in eight per coordinate and otherwise reaches the next.
constexpr double kBucketWidth = 16.0 * kTolerance;
// How far a window reaches on the log scale, widened by far more than the
// rounding of the logarithms.
const double kLowerReach = std::log1p(-kTolerance) - 1e-9;
const double kUpperReach = std::log1p(kTolerance) + 1e-9;
// Keeps bucket numbers of non-zero magnitudes above 0 (|log| <= 745 for
// doubles, under 2^23 buckets of the width above), so that the sign can
// mark the sign of the coordinate and 0 the coordinate 0.
constexpr std::int32_t kBucketOffset = std::int32_t{1} << 25;
constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;

bool CoincidesWith(double own, double other)
{
    return !(std::fabs((own - other) / own) > kTolerance);
}

std::int32_t MagnitudeBucket(double logMagnitude)
{
    return static_cast<std::int32_t>(std::floor(logMagnitude / kBucketWidth)) + kBucketOffset;
}

}  // namespace

CoincidentNodes::CoincidentNodes(const std::vector<double>& nodeTable)
    : table_(nodeTable), nodeCount_(static_cast<int>(nodeTable.size() / 3))
{
    // Coinciding nodes share buckets, so a mesh whose cells have nodes of
    // their own fills about a quarter as many buckets as it has nodes; the
    // table grows when that guess is short.
    ResizeSlots(std::bit_ceil(std::max<std::size_t>(16, static_cast<std::size_t>(nodeCount_) / 2)));

    bucketOfNode_.assign(static_cast<std::size_t>(nodeCount_), -1);
    std::vector<int> counts;
    for (int node = 0; node < nodeCount_; ++node) {
        if (!IsFiniteNode(node)) {
            continue;
        }
        const int bucket = AddBucket(KeyOf(BucketOf(X(node)), BucketOf(Y(node))));
        if (bucket == static_cast<int>(counts.size())) {
            counts.push_back(0);
        }
        ++counts[static_cast<std::size_t>(bucket)];
        bucketOfNode_[static_cast<std::size_t>(node)] = bucket;
    }
    memberStarts_.assign(counts.size() + 1, 0);
    for (std::size_t b = 0; b < counts.size(); ++b) {
        memberStarts_[b + 1] = memberStarts_[b] + counts[b];
    }
    members_.resize(static_cast<std::size_t>(memberStarts_.back()));
    std::vector<int> next(memberStarts_.begin(), memberStarts_.end() - 1);
    for (int node = 0; node < nodeCount_; ++node) {
        const int bucket = bucketOfNode_[static_cast<std::size_t>(node)];
        if (bucket >= 0) {
            members_[static_cast<std::size_t>(next[static_cast<std::size_t>(bucket)]++)] = node;
        }
    }
}

void CoincidentNodes::Find(int node, std::vector<int>& found) const
{
    found.clear();
    if (node < 0 || node >= nodeCount_) {
        return;
    }
    if (!IsFiniteNode(node)) {
        found.push_back(node);
        return;
    }
    const BucketRange columns = WindowBuckets(X(node));
    const BucketRange rows = WindowBuckets(Y(node));
    const std::uint64_t ownKey = KeyOf(BucketOf(X(node)), BucketOf(Y(node)));
    for (std::int32_t column = columns.first; column <= columns.last; ++column) {
        for (std::int32_t row = rows.first; row <= rows.last; ++row) {
            // The node's own bucket is known; only a window reaching past it
            // costs a look-up.
            const std::uint64_t key = KeyOf(column, row);
            const int bucket = key == ownKey ? bucketOfNode_[static_cast<std::size_t>(node)] : FindBucket(key);
            if (bucket < 0) {
                continue;
            }
            const auto first = members_.begin() + memberStarts_[static_cast<std::size_t>(bucket)];
            const auto last = members_.begin() + memberStarts_[static_cast<std::size_t>(bucket) + 1];
            std::copy_if(first, last, std::back_inserter(found), [&](int other) { return Coincide(node, other); });
        }
    }
    // Buckets are visited in key order; callers sum in node order.
    std::sort(found.begin(), found.end());
}

bool CoincidentNodes::IsFiniteNode(int node) const
{
    return std::isfinite(X(node)) && std::isfinite(Y(node));
}

bool CoincidentNodes::Coincide(int node, int other) const
{
    return CoincidesWith(X(node), X(other)) && CoincidesWith(Y(node), Y(other));
}

std::int32_t CoincidentNodes::BucketOf(double coordinate)
{
    if (coordinate == 0.0) {
        return 0;
    }
    const std::int32_t bucket = MagnitudeBucket(std::log(std::fabs(coordinate)));
    return coordinate > 0.0 ? bucket : -bucket;
}

CoincidentNodes::BucketRange CoincidentNodes::WindowBuckets(double coordinate)
{
    if (coordinate == 0.0) {
        return {0, 0};
    }
    const double logMagnitude = std::log(std::fabs(coordinate));
    const std::int32_t low = MagnitudeBucket(logMagnitude + kLowerReach);
    const std::int32_t high = MagnitudeBucket(logMagnitude + kUpperReach);
    return coordinate > 0.0 ? BucketRange{low, high} : BucketRange{-high, -low};
}

std::uint64_t CoincidentNodes::KeyOf(std::int32_t xBucket, std::int32_t yBucket)
{
    return (std::uint64_t{static_cast<std::uint32_t>(xBucket)} << 32) | static_cast<std::uint32_t>(yBucket);
}

std::uint64_t CoincidentNodes::HomeSlot(std::uint64_t key) const
{
    return (key * kHashMultiplier) >> slotShift_;
}

std::uint64_t CoincidentNodes::SlotOf(std::uint64_t key) const
{
    std::uint64_t slot = HomeSlot(key);
    while (slotBuckets_[slot] >= 0 && bucketKeys_[static_cast<std::size_t>(slotBuckets_[slot])] != key) {
        slot = (slot + 1) & slotMask_;
    }
    return slot;
}

int CoincidentNodes::FindBucket(std::uint64_t key) const
{
    return slotBuckets_[SlotOf(key)];
}

int CoincidentNodes::AddBucket(std::uint64_t key)
{
    const std::uint64_t slot = SlotOf(key);
    if (slotBuckets_[slot] >= 0) {
        return slotBuckets_[slot];
    }
    const int bucket = static_cast<int>(bucketKeys_.size());
    bucketKeys_.push_back(key);
    slotBuckets_[slot] = bucket;
    // Kept at most half full, so that probes stay short.
    if (2 * bucketKeys_.size() > slotBuckets_.size()) {
        ResizeSlots(2 * slotBuckets_.size());
    }
    return bucket;
}

void CoincidentNodes::ResizeSlots(std::size_t slots)
{
    slotBuckets_.assign(slots, -1);
    slotMask_ = slots - 1;
    slotShift_ = 64 - std::countr_zero(slots);
    for (std::size_t bucket = 0; bucket < bucketKeys_.size(); ++bucket) {
        slotBuckets_[SlotOf(bucketKeys_[bucket])] = static_cast<int>(bucket);
    }
}
