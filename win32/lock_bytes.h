#pragma once

// Byte arrays that a storage can live on, in our component-object layer:
// the interface, and one kept in a global memory block.

#include "win32/com_memory.h"
#include "win32/com_interfaces.h"

inline constexpr IID IID_ILockBytes{0x0000000A, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

struct ILockBytes : IUnknown {
    // Reading past the end reads fewer bytes (read tells how many).
    virtual HRESULT ReadAt(std::uint64_t offset, void* buffer, ULONG count, ULONG* read) = 0;
    // Writing past the end grows the array.
    virtual HRESULT WriteAt(std::uint64_t offset, const void* buffer, ULONG count, ULONG* written) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT SetSize(std::uint64_t size) = 0;
    virtual HRESULT Stat(STATSTG* statistics, DWORD flags) = 0;

protected:
    ~ILockBytes() = default;
};

// A byte array in the global block (a new, empty block when null). With
// deleteOnRelease the block is freed with the array's last reference.
HRESULT CreateILockBytesOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, ILockBytes** lockBytes);
