// The stand-in as a persistent object and a source of its metafile picture:
// it saves a fixed stream into a storage and answers the picture its
// behaviour describes, faulty answers included.

#include "tests/win32/recording_control.h"

#include "win32/memory_storage.h"
#include "win32/metafile.h"

namespace didevod::test {

namespace {

// Stores the configured bytes as one stream and hands out the control's picture as a metafile
// block, both taken from behaviour_. GetData turns away unsuitable requests, then chooses between
// an empty medium, a block without a metafile and a full one, the blocks coming from pictureBlock.
// Calls that a test may want to check leave a line in oleCalls_, and the remaining methods give
// fixed answers.
constexpr DWORD streamMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// A global block holding one picture; the metafile may be null.
HGLOBAL pictureBlock(LONG mapping, const SIZEL& extent, HMETAFILE metafile)
{
    // Moveable memory is known by its handle, so it is locked just long enough to write the
    // picture, and the handle is what the medium carries.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
    *picture = METAFILEPICT{mapping, extent.cx, extent.cy, metafile};
    GlobalUnlock(block);
    return block;
}

}  // namespace

HRESULT RecordingControl::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = classId_;
    return S_OK;
}

HRESULT RecordingControl::IsDirty()
{
    // S_OK means changed (S_FALSE would mean unchanged), so a container that asks is always told
    // there is something to save.
    return S_OK;
}

HRESULT RecordingControl::InitNew(IStorage*)
{
    record(QStringLiteral("InitNew"));
    return S_OK;
}

HRESULT RecordingControl::Load(IStorage*)
{
    return E_NOTIMPL;
}

HRESULT RecordingControl::Save(IStorage* storage, BOOL sameAsLoad)
{
    record(QStringLiteral("Save %1").arg(sameAsLoad));
    if (!storage)
        return E_POINTER;
    ComPtr<IStream> stream;
    // STGM_CREATE replaces an existing stream of that name, so saving twice into one storage
    // works. If creation fails, its code is returned and nothing is written.
    HRESULT result = storage->CreateStream(u"Contents", streamMode, stream.put());
    if (SUCCEEDED(result))
        result = stream->Write(behaviour_.savedBytes.constData(), ULONG(behaviour_.savedBytes.size()), nullptr);
    return result;
}

HRESULT RecordingControl::SaveCompleted(IStorage* storage)
{
    record(storage ? QStringLiteral("SaveCompleted") : QStringLiteral("SaveCompleted null"));
    return S_OK;
}

HRESULT RecordingControl::HandsOffStorage()
{
    return S_OK;
}

HRESULT RecordingControl::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    // Recorded before the format is judged, so refused requests show too. A content picture asked
    // for with index -1 gives "GetData 3 1 -1 32".
    record(QStringLiteral("GetData %1 %2 %3 %4")
               .arg(format->cfFormat)
               .arg(format->dwAspect)
               .arg(format->lindex)
               .arg(format->tymed));
    // The medium types are a bit set: a request that allows others besides TYMED_MFPICT still
    // passes. Aspect and index are not checked.
    if (format->cfFormat != CF_METAFILEPICT || !(format->tymed & TYMED_MFPICT))
        return DV_E_FORMATETC;
    *medium = STGMEDIUM{TYMED_MFPICT, {nullptr}, nullptr};
    using Answer = StandInBehaviour::PictureAnswer;
    // Success with a null handle in the medium, for testing a client that trusts the result code
    // alone.
    if (behaviour_.pictureAnswer == Answer::NullHandle)
        return S_OK;
    // Stays null for every answer but Picture, which gives a valid block whose picture has no
    // metafile.
    HMETAFILE metafile = nullptr;
    if (behaviour_.pictureAnswer == Answer::Picture) {
        metafile = SetMetaFileBitsEx(UINT(behaviour_.metafileBytes.size()),
                                     reinterpret_cast<const BYTE*>(behaviour_.metafileBytes.constData()));
    }
    // The medium has no release object, so block and metafile pass to the caller, who frees them
    // with ReleaseStgMedium.
    medium->hMetaFilePict = pictureBlock(behaviour_.pictureMapping, behaviour_.pictureExtent, metafile);
    return S_OK;
}

HRESULT RecordingControl::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT RecordingControl::QueryGetData(FORMATETC* format)
{
    return format && format->cfFormat == CF_METAFILEPICT ? S_OK : DV_E_FORMATETC;
}

HRESULT RecordingControl::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*)
{
    return DATA_S_SAMEFORMATETC;
}

HRESULT RecordingControl::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT RecordingControl::EnumFormatEtc(DWORD, IEnumFORMATETC** formats)
{
    if (formats)
        *formats = nullptr;
    return E_NOTIMPL;
}

HRESULT RecordingControl::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT RecordingControl::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT RecordingControl::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

}  // namespace didevod::test
