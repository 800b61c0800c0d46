/*
 * Provides two kinds of block with separate bookkeeping. Task blocks are plain malloc memory with
 * a live count that goes up on allocation and down on freeing. Global blocks are heap objects
 * listed in globalBlocks, and the functions taking a handle look it up there first, so an unlisted
 * handle is not dereferenced.
 */
#include "win32/com_memory.h"

#include "win32/live_handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

struct GlobalBlock {
    std::vector<std::byte> bytes;
    UINT locks = 0;
};

namespace {

LiveHandles<GlobalBlock*>& globalBlocks()
{
    static LiveHandles<GlobalBlock*> value(LiveKind::GlobalBlock);
    return value;
}

bool isLive(HGLOBAL block)
{
    return globalBlocks().contains(block);
}

}  // namespace

void* CoTaskMemAlloc(std::size_t bytes)
{
    // malloc(0) may answer null, so one byte is asked for; null then means memory ran out.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block)
        adjustLiveCount(LiveKind::TaskBlock, +1);
    return block;
}

void* CoTaskMemRealloc(void* block, std::size_t bytes)
{
    if (!block)
        return CoTaskMemAlloc(bytes);
    if (bytes == 0) {
        CoTaskMemFree(block);
        return nullptr;
    }
    // The live count stays, as one block replaces another; on failure the old block remains valid
    // and still the caller's to free.
    return std::realloc(block, bytes);
}

void CoTaskMemFree(void* block)
{
    if (!block)
        return;
    std::free(block);
    adjustLiveCount(LiveKind::TaskBlock, -1);
}

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    auto* block = new (std::nothrow) GlobalBlock;
    if (!block)
        return nullptr;
    try {
        block->bytes.resize(bytes);
    } catch (const std::bad_alloc&) {
        delete block;
        return nullptr;
    }
    globalBlocks().add(block);
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    if (!isLive(block))
        return nullptr;
    ++block->locks;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block)
{
    if (!isLive(block) || block->locks == 0)
        return 0;
    --block->locks;
    // With two locks the first call answers 1 and the second 0; 0 also stands for a block not
    // locked.
    return block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL block)
{
    return isLive(block) ? block->bytes.size() : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT)
{
    // Resizing may move the bytes, which would leave pointers from GlobalLock dangling.
    if (!isLive(block) || block->locks > 0)
        return nullptr;
    try {
        block->bytes.resize(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return block;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    if (!block)
        return nullptr;
    if (!globalBlocks().take(block))
        return block;
    delete block;
    return nullptr;
}

HGLOBAL GlobalCopyOfBytes(const void* bytes, std::size_t count)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, count);
    if (block && count > 0)
        std::memcpy(block->bytes.data(), bytes, count);
    return block;
}

QByteArray GlobalBytes(HGLOBAL block)
{
    if (!isLive(block))
        return {};
    return QByteArray(reinterpret_cast<const char*>(block->bytes.data()), qsizetype(block->bytes.size()));
}

qsizetype GlobalTextUnits(HGLOBAL block)
{
    if (!isLive(block))
        return 0;
    const auto* units = reinterpret_cast<const char16_t*>(block->bytes.data());
    // Rounds down, so an odd last byte is ignored: 7 bytes give 3 units.
    const std::size_t size = block->bytes.size() / sizeof(char16_t);
    return qsizetype(std::find(units, units + size, u'\0') - units);
}
