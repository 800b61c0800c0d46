#pragma once
// Storage for a line's crossing records: chunks of consecutive records, so
// that walking a line's crossings reads memory in order and adding one
// rarely allocates. Records never move while the store holds them.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/los/line_wall_intersection_pt.h"

class CrossingStore {
public:
    // A default record after the last one.
    LineWallIntersectionPt* Add();
    // Gives back the record Add returned last.
    void RemoveLast();
    // Gives back every record; the chunks are kept for reuse.
    void Clear() { m_size = 0; }

private:
    static constexpr std::size_t kChunkSize = 256;

    std::vector<std::unique_ptr<LineWallIntersectionPt[]>> m_chunks;
    std::size_t m_size = 0;
};
