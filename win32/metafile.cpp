/*
 * Keeps a metafile as a heap block whose address is its handle. Making one enters the address in a
 * shared set of live handles, and reading, copying and deleting ask that set before they follow
 * the pointer, so an unknown handle gets 0 or null.
 */
#include "win32/metafile.h"

#include "win32/live_handles.h"

#include <cstring>
#include <new>
#include <vector>

struct MetafileBlob {
    std::vector<BYTE> bytes;
};

namespace {

LiveHandles<MetafileBlob*>& metafiles()
{
    static LiveHandles<MetafileBlob*> value(LiveKind::Metafile);
    return value;
}

bool isLive(HMETAFILE metafile)
{
    return metafiles().contains(metafile);
}

}  // namespace

HMETAFILE SetMetaFileBitsEx(UINT bytes, const BYTE* data)
{
    if (bytes == 0 || !data)
        return nullptr;
    auto* metafile = new (std::nothrow) MetafileBlob;
    if (!metafile)
        return nullptr;
    try {
        metafile->bytes.assign(data, data + bytes);
    } catch (const std::bad_alloc&) {
        delete metafile;
        return nullptr;
    }
    metafiles().add(metafile);
    return metafile;
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT bufferBytes, void* buffer)
{
    if (!isLive(metafile))
        return 0;
    const auto size = UINT(metafile->bytes.size());
    // A buffer that is too small is left untouched while the full size is still returned, so
    // callers can ask with a null buffer first.
    if (buffer && bufferBytes >= size)
        std::memcpy(buffer, metafile->bytes.data(), size);
    return size;
}

HMETAFILE CopyMetaFileA(HMETAFILE metafile, const char* fileName)
{
    if (fileName || !isLive(metafile))
        return nullptr;
    return SetMetaFileBitsEx(UINT(metafile->bytes.size()), metafile->bytes.data());
}

BOOL DeleteMetaFile(HMETAFILE metafile)
{
    // The handle leaves the live set before its memory goes.
    if (!metafiles().take(metafile))
        return 0;
    delete metafile;
    return 1;
}
