/*
 * Presents a global memory block as a growable byte array. The array's length is tracked in size_,
 * apart from the block's own size, and reads and size reports go by size_ alone. WriteAt grows the
 * array through SetSize, which enlarges the block only when it is too small. The block is locked
 * just for the duration of each copy, because growing it may move its bytes.
 */
#include "win32/lock_bytes.h"

#include "win32/com_object.h"

#include <cstring>

namespace {

constexpr std::uint64_t maxBlockBytes = 0x7FFFFFFFu;

// The ILockBytes over one block. It starts with the block's whole size as its length, and block_
// stays the handle in use after the block has grown.
class GlobalLockBytes final : public ComObject<ILockBytes> {
public:
    GlobalLockBytes(HGLOBAL block, bool deleteOnRelease)
        : block_(block), deleteOnRelease_(deleteOnRelease), size_(GlobalSize(block))
    {
    }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ILockBytes)
            return answerFace(static_cast<ILockBytes*>(this), object);
        return noFace(object);
    }

    HRESULT ReadAt(std::uint64_t offset, void* buffer, ULONG count, ULONG* read) override
    {
        if (read)
            *read = 0;
        if (!buffer)
            return STG_E_INVALIDPOINTER;
        // Limits the read to what is left: at offset 8 of 10 bytes, a request for 4 gives 2. At or
        // past the end it gives 0, still with S_OK, so the caller must look at the count.
        const ULONG available = offset >= size_ ? 0 : ULONG(std::min<std::uint64_t>(count, size_ - offset));
        if (available > 0) {
            const auto* bytes = static_cast<const std::byte*>(GlobalLock(block_));
            if (!bytes)
                return E_UNEXPECTED;
            std::memcpy(buffer, bytes + offset, available);
            GlobalUnlock(block_);
        }
        if (read)
            *read = available;
        return S_OK;
    }

    HRESULT WriteAt(std::uint64_t offset, const void* buffer, ULONG count, ULONG* written) override
    {
        if (written)
            *written = 0;
        if (!buffer)
            return STG_E_INVALIDPOINTER;
        const std::uint64_t end = offset + count;
        if (end > maxBlockBytes)
            return STG_E_MEDIUMFULL;
        // Only a write that crosses the end changes the length: with 10 bytes, 4 bytes at offset 8
        // make it 12, while 4 bytes at offset 2 leave it at 10. Growth comes before the lock, so
        // that the pointer is taken from the enlarged block.
        if (end > size_ && FAILED(SetSize(end)))
            return STG_E_MEDIUMFULL;
        if (count > 0) {
            auto* bytes = static_cast<std::byte*>(GlobalLock(block_));
            if (!bytes)
                return E_UNEXPECTED;
            std::memcpy(bytes + offset, buffer, count);
            GlobalUnlock(block_);
        }
        if (written)
            *written = count;
        return S_OK;
    }

    HRESULT Flush() override { return S_OK; }

    HRESULT SetSize(std::uint64_t size) override
    {
        if (size > maxBlockBytes)
            return STG_E_MEDIUMFULL;
        // Shrinking leaves the block as large as it was and just lowers size_, so a later growth
        // within the block needs no reallocation.
        if (size > GlobalSize(block_) && !GlobalReAlloc(block_, std::size_t(size), GMEM_MOVEABLE))
            return STG_E_MEDIUMFULL;
        size_ = size;
        return S_OK;
    }

    // The name is null whatever the flags say, so the caller has nothing to free.
    HRESULT Stat(STATSTG* statistics, DWORD) override
    {
        if (!statistics)
            return STG_E_INVALIDPOINTER;
        *statistics = STATSTG{nullptr, 0, size_, 0, CLSID()};
        return S_OK;
    }

private:
    ~GlobalLockBytes() override
    {
        if (deleteOnRelease_)
            GlobalFree(block_);
    }

    HGLOBAL block_;
    bool deleteOnRelease_;
    std::uint64_t size_;
};

}  // namespace

HRESULT CreateILockBytesOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, ILockBytes** lockBytes)
{
    if (!lockBytes)
        return E_INVALIDARG;
    *lockBytes = nullptr;
    const bool ownBlock = block == nullptr;
    if (ownBlock)
        block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block)
        return E_OUTOFMEMORY;
    // Tests that a caller's block can be locked before it is accepted. A block allocated above is
    // empty and needs no such test.
    if (!ownBlock && !GlobalLock(block))
        return E_INVALIDARG;
    if (!ownBlock)
        GlobalUnlock(block);
    *lockBytes = new GlobalLockBytes(block, deleteOnRelease != 0);
    return S_OK;
}
