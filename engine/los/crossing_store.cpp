/*
 * Hands out records by a running count: with 256 to a chunk, record 256 is entry 0 of chunk 1.
 */
#include "engine/los/crossing_store.h"

LineWallIntersectionPt* CrossingStore::Add()
{
    const std::size_t chunk = m_size / kChunkSize;
    if (chunk == m_chunks.size())
        m_chunks.push_back(std::make_unique<LineWallIntersectionPt[]>(kChunkSize));
    // A slot given back earlier still holds its old crossing, so it is reset before reuse.
    LineWallIntersectionPt* record = &m_chunks[chunk][m_size % kChunkSize];
    *record = LineWallIntersectionPt();
    ++m_size;
    return record;
}

void CrossingStore::RemoveLast()
{
    if (m_size > 0)
        --m_size;
}
