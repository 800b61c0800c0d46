#pragma once

// Finding the nodes of a mesh that lie at the same point as a given node,
// where node i coincides with node d when
//   |(x(d) - x(i)) / x(d)| <= 0.00001 and |(y(d) - y(i)) / y(d)| <= 0.00001
// (measured against d's own coordinates, a zero over zero counting as
// close). Every node coincides with itself.
//
// Nodes are hashed into buckets on the logarithm of each coordinate's
// magnitude (with its sign, and zero a bucket of its own), so that the
// nodes coinciding with a node lie in the few buckets its tolerance window
// reaches and a search costs the same whatever the mesh's size.
//
// A node with an infinite coordinate coincides with itself alone: the
// relative test would call it close to every node.

#include <cstdint>
#include <vector>

class CoincidentNodes {
public:
    // The node table holds x, y, z per node.
    explicit CoincidentNodes(const std::vector<double>& nodeTable);

    // The nodes coinciding with the node, in ascending order, into `found`.
    void Find(int node, std::vector<int>& found) const;

private:
    struct BucketRange {
        int first = 0;
        int last = -1;
    };

    double X(int node) const { return table_[3 * static_cast<std::size_t>(node)]; }
    double Y(int node) const { return table_[3 * static_cast<std::size_t>(node) + 1]; }
    bool IsFiniteNode(int node) const;
    bool Coincide(int node, int other) const;

    // The bucket rows and columns a coordinate's tolerance window reaches.
    static BucketRange WindowBuckets(double coordinate);
    static std::int32_t BucketOf(double coordinate);
    static std::uint64_t KeyOf(std::int32_t xBucket, std::int32_t yBucket);

    // Open addressing: slots hold bucket numbers, -1 when empty; a bucket's
    // key is bucketKeys_[bucket].
    std::uint64_t HomeSlot(std::uint64_t key) const;
    // The slot holding the key's bucket, or the empty slot where it would go.
    std::uint64_t SlotOf(std::uint64_t key) const;
    int FindBucket(std::uint64_t key) const;
    int AddBucket(std::uint64_t key);
    void ResizeSlots(std::size_t slots);

    const std::vector<double>& table_;
    int nodeCount_ = 0;
    std::vector<int> slotBuckets_;
    std::vector<std::uint64_t> bucketKeys_;
    std::uint64_t slotMask_ = 0;
    int slotShift_ = 0;
    // Each node's bucket (-1 for a node at infinity); the nodes of bucket b
    // are members_[memberStarts_[b] .. memberStarts_[b + 1]).
    std::vector<int> bucketOfNode_;
    std::vector<int> memberStarts_;
    std::vector<int> members_;
};
