#pragma once

// Task memory and global memory blocks of our component-object layer. Task
// memory carries strings and records across interfaces (the receiver frees
// it); global blocks carry clipboard data and are reached through a handle
// that is locked to read or write them.

#include "win32/com_types.h"

#include <QByteArray>

#include <cstddef>

void* CoTaskMemAlloc(std::size_t bytes);
// Null pointer: allocates; zero bytes: frees and answers null.
void* CoTaskMemRealloc(void* block, std::size_t bytes);
void CoTaskMemFree(void* block);

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_DDESHARE = 0x2000;

// A zero-filled block of bytes (the flags are accepted for their callers'
// sake); null when memory runs out.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's data, counting one more lock; null for a handle the layer does not hold.
void* GlobalLock(HGLOBAL block);
// Counts one lock less; answers whether locks remain.
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// The block resized in place, new bytes zero; null (the block unchanged)
// while it is locked, for a handle the layer does not hold, or when memory
// runs out.
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);
// Null when freed; the handle back when the layer does not hold it.
HGLOBAL GlobalFree(HGLOBAL block);

// A new block holding a copy of the bytes, movable and shareable as
// clipboard data is; null when memory runs out.
HGLOBAL GlobalCopyOfBytes(const void* bytes, std::size_t count);
// A copy of the block's bytes; empty for a handle the layer does not hold.
QByteArray GlobalBytes(HGLOBAL block);
// The UTF-16 units of a text block before its first null (all of them
// without one), read in place; 0 for a handle the layer does not hold.
qsizetype GlobalTextUnits(HGLOBAL block);
