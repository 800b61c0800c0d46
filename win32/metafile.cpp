#include "win32/metafile.h"

#include "win32/live_counts.h"

#include <QMutex>
#include <QSet>

#include <cstring>
#include <new>
#include <vector>

struct MetafileBlob {
    std::vector<BYTE> bytes;
};

namespace {

struct Metafiles {
    QMutex mutex;
    QSet<MetafileBlob*> live;
};

Metafiles& metafiles()
{
    static Metafiles value;
    return value;
}

bool isLive(HMETAFILE metafile)
{
    Metafiles& all = metafiles();
    QMutexLocker lock(&all.mutex);
    return all.live.contains(metafile);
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
    {
        Metafiles& all = metafiles();
        QMutexLocker lock(&all.mutex);
        all.live.insert(metafile);
    }
    adjustLiveCount(LiveKind::Metafile, +1);
    return metafile;
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT bufferBytes, void* buffer)
{
    if (!isLive(metafile))
        return 0;
    const auto size = UINT(metafile->bytes.size());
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
    {
        Metafiles& all = metafiles();
        QMutexLocker lock(&all.mutex);
        if (!all.live.remove(metafile))
            return 0;
    }
    delete metafile;
    adjustLiveCount(LiveKind::Metafile, -1);
    return 1;
}
