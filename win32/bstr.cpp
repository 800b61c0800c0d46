/*
 * Allocates and frees length-prefixed strings, each in one malloc block of byte count, characters
 * and terminating NUL. Callers hold a pointer just past the count, and blockOf() steps back to the
 * real start for freeing and for reading the length. Each successful allocation raises the live
 * count, and each free of a non-null string lowers it.
 */
#include "win32/bstr.h"

#include "win32/live_counts.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t prefixBytes = sizeof(std::uint32_t);
// The byte count is 32 bits wide; a string must leave room for it.
constexpr UINT maxLength = (std::numeric_limits<std::uint32_t>::max() - prefixBytes) / sizeof(OLECHAR) - 1;

std::byte* blockOf(BSTR text)
{
    return reinterpret_cast<std::byte*>(text) - prefixBytes;
}

}  // namespace

BSTR SysAllocString(LPCOLESTR text)
{
    if (!text)
        return nullptr;
    std::size_t length = 0;
    while (text[length] != 0 && length < maxLength)
        ++length;
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

BSTR SysAllocStringLen(LPCOLESTR text, UINT length)
{
    if (length > maxLength)
        return nullptr;
    // Excludes the NUL: three characters store 6 and take 4 + 6 + 2 = 12 bytes. The check above
    // keeps this product from overflowing.
    const std::uint32_t byteCount = length * static_cast<std::uint32_t>(sizeof(OLECHAR));
    auto* block = static_cast<std::byte*>(std::malloc(prefixBytes + byteCount + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    std::memcpy(block, &byteCount, prefixBytes);
    auto* characters = reinterpret_cast<OLECHAR*>(block + prefixBytes);
    if (text)
        std::memcpy(characters, text, byteCount);
    else
        std::memset(characters, 0, byteCount);
    characters[length] = 0;
    adjustLiveCount(LiveKind::Bstr, +1);
    return characters;
}

void SysFreeString(BSTR text)
{
    if (!text)
        return;
    std::free(blockOf(text));
    adjustLiveCount(LiveKind::Bstr, -1);
}

UINT SysStringByteLen(BSTR text)
{
    if (!text)
        return 0;
    std::uint32_t byteCount = 0;
    // Copied with memcpy, as the block is raw bytes.
    std::memcpy(&byteCount, blockOf(text), prefixBytes);
    return byteCount;
}

UINT SysStringLen(BSTR text)
{
    return SysStringByteLen(text) / sizeof(OLECHAR);
}
