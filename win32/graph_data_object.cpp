/*
 * Serves clipboard data from a fixed list of format and medium pairs held at matching indexes.
 * GetData and QueryGetData both look a request up through FindFormat, and GetData then has
 * copyMedium make something the caller may release without touching the stored medium.
 * EnumFormatEtc passes the format list to CreateGraphEnumFormatEtc, which deep-copies it into an
 * enumerator with its own position. Target devices are task memory, so each path that copies
 * formats must also free what it has copied so far when a later step fails.
 */
#include "win32/graph_data_object.h"

#include "win32/metafile.h"

#include <algorithm>
#include <new>

namespace {

// Frees the target devices of formats a walk made.
void freeTargetDevices(std::vector<FORMATETC>& formats)
{
    // CoTaskMemFree accepts null, so formats without a target device need no test. Clearing the
    // pointer makes a second pass over the same list harmless.
    for (FORMATETC& format : formats) {
        CoTaskMemFree(format.ptd);
        format.ptd = nullptr;
    }
}

// The format with its target device copied into task memory.
HRESULT deepCopy(const FORMATETC& format, FORMATETC* copy)
{
    *copy = format;
    // The assignment above leaves the copy pointing at the source's target device. This call gives
    // it a block of its own, so that source and copy can each be freed.
    return CopyTargetDevice(format.ptd, &copy->ptd);
}

// A position in a private list of formats. Two rules hold throughout: index_ never exceeds
// formats_.size(), and each target device in the list belongs to this object.
class GraphEnumFormatEtc final : public ComObject<IEnumFORMATETC> {
public:
    // Takes over formats whose target devices are its own copies.
    explicit GraphEnumFormatEtc(std::vector<FORMATETC> formats) : formats_(std::move(formats)) {}

    // Clamping keeps the index rule for whatever value comes in: with 3 formats, 7 becomes 3, the
    // end of the walk.
    void SetIndex(std::size_t index) { index_ = std::min(index, formats_.size()); }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IEnumFORMATETC)
            return answerFace(static_cast<IEnumFORMATETC*>(this), object);
        return noFace(object);
    }

    // Copies out up to count formats from the current position. With 3 formats, the index at 2 and
    // count 2, it gives one format, sets fetched to 1 and returns S_FALSE; the call after that
    // gives none, again with S_FALSE. The caller frees the target devices it receives.
    HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override
    {
        // Cleared before the first check, so a failing call reports no formats.
        if (fetched)
            *fetched = 0;
        if (count == 0 || !formats)
            return E_INVALIDARG;
        ULONG copied = 0;
        while (copied < count && index_ < formats_.size()) {
            const HRESULT result = deepCopy(formats_[index_], &formats[copied]);
            if (FAILED(result)) {
                // A failed call hands over nothing, so the target devices already copied into the
                // caller's array are freed here.
                for (ULONG given = 0; given < copied; ++given)
                    CoTaskMemFree(formats[given].ptd);
                return result;
            }
            ++copied;
            ++index_;
        }
        if (fetched)
            *fetched = copied;
        return copied == count ? S_OK : S_FALSE;
    }

    // The index stops at the end, so Next never reads past it.
    HRESULT Skip(ULONG count) override
    {
        // Cannot wrap below zero, because the index never passes the size. With 3 formats, the
        // index at 1 and a count of 5, left is 2, the index stops at 3 and the answer is S_FALSE.
        const std::size_t left = formats_.size() - index_;
        index_ += std::min<std::size_t>(count, left);
        return count > left ? S_FALSE : S_OK;
    }

    HRESULT Reset() override
    {
        index_ = 0;
        return S_OK;
    }

    // The factory makes new deep copies and starts at 0, so the position is carried over
    // afterwards. The cast holds because the factory creates no other type.
    HRESULT Clone(IEnumFORMATETC** copy) override
    {
        const HRESULT result = CreateGraphEnumFormatEtc(UINT(formats_.size()), formats_.data(), copy);
        if (SUCCEEDED(result))
            static_cast<GraphEnumFormatEtc*>(*copy)->SetIndex(index_);
        return result;
    }

private:
    ~GraphEnumFormatEtc() override { freeTargetDevices(formats_); }

    std::vector<FORMATETC> formats_;
    std::size_t index_ = 0;
};

// A new global block of the stored picture with a copy of its metafile.
HRESULT copyMetafilePicture(HGLOBAL stored, HGLOBAL* copy)
{
    const auto* source = static_cast<const METAFILEPICT*>(GlobalLock(stored));
    if (!source)
        return DV_E_FORMATETC;
    // The picture holds a metafile handle, so copying its bytes alone would leave two owners of
    // one metafile. The metafile is duplicated and the extents are read while the stored block is
    // still locked.
    const METAFILEPICT picture{source->mm, source->xExt, source->yExt, CopyMetaFileA(source->hMF, nullptr)};
    GlobalUnlock(stored);
    HGLOBAL block = picture.hMF ? GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT)) : nullptr;
    auto* target = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
    // One exit for three failures: target is null when the metafile copy, the allocation or the
    // lock failed. Whatever was made before that is given back.
    if (!target) {
        GlobalFree(block);
        DeleteMetaFile(picture.hMF);
        return DV_E_FORMATETC;
    }
    *target = picture;
    GlobalUnlock(block);
    *copy = block;
    return S_OK;
}

// The caller's copy of a stored medium; DV_E_FORMATETC when it cannot be made.
HRESULT copyMedium(const STGMEDIUM& stored, STGMEDIUM* copy)
{
    *copy = STGMEDIUM{TYMED_NULL, {nullptr}, nullptr};
    // The copy is already marked TYMED_NULL, so a branch that fails leaves the caller nothing to
    // release. The type is set only once there is something behind it.
    switch (stored.tymed) {
    case TYMED_NULL: return S_OK;
    case TYMED_ISTORAGE:
        copy->tymed = TYMED_ISTORAGE;
        copy->pstg = stored.pstg;
        // Storages and streams are shared, not duplicated: the caller gets the same object, and
        // the added reference balances the one its ReleaseStgMedium drops.
        if (stored.pstg)
            stored.pstg->AddRef();
        return S_OK;
    case TYMED_ISTREAM:
        copy->tymed = TYMED_ISTREAM;
        copy->pstm = stored.pstm;
        if (stored.pstm)
            stored.pstm->AddRef();
        return S_OK;
    case TYMED_HGLOBAL: {
        // Locked only to test the handle; the bytes are read by GlobalBytes below.
        if (!GlobalLock(stored.hGlobal))
            return DV_E_FORMATETC;
        GlobalUnlock(stored.hGlobal);
        const QByteArray bytes = GlobalBytes(stored.hGlobal);
        HGLOBAL block = GlobalCopyOfBytes(bytes.constData(), std::size_t(bytes.size()));
        if (!block)
            return DV_E_FORMATETC;
        copy->tymed = TYMED_HGLOBAL;
        copy->hGlobal = block;
        return S_OK;
    }
    case TYMED_MFPICT: {
        HGLOBAL block = nullptr;
        const HRESULT result = copyMetafilePicture(stored.hMetaFilePict, &block);
        if (SUCCEEDED(result)) {
            copy->tymed = TYMED_MFPICT;
            copy->hMetaFilePict = block;
        }
        return result;
    }
    // Other kinds of medium have no copy routine here, so a request that matches one is refused.
    default: return DV_E_FORMATETC;
    }
}

}  // namespace

// A negative count gives an empty object. The formats are copied with their target device pointers
// as they are, and EnumFormatEtc reads through those pointers later, so the caller must keep the
// target devices alive as long as this object.
GraphDataObject::GraphDataObject(const FORMATETC* formats, STGMEDIUM* media, int count)
    : formats_(formats, formats + std::max(count, 0)), media_(media, media + std::max(count, 0))
{
}

GraphDataObject::~GraphDataObject()
{
    for (STGMEDIUM& medium : media_)
        ReleaseStgMedium(&medium);
}

HRESULT GraphDataObject::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDataObject)
        return answerFace(static_cast<IDataObject*>(this), object);
    return noFace(object);
}

// The tymed fields are bit sets, so one common bit is enough: a request for TYMED_HGLOBAL |
// TYMED_ISTREAM (1 | 4) matches a stored TYMED_HGLOBAL (1). The first match wins, so the order
// given to the constructor decides between equal candidates.
int GraphDataObject::FindFormat(const FORMATETC& format) const
{
    const auto found = std::find_if(formats_.cbegin(), formats_.cend(), [&](const FORMATETC& stored) {
        return (stored.tymed & format.tymed) != 0 && stored.cfFormat == format.cfFormat &&
               stored.dwAspect == format.dwAspect;
    });
    return found == formats_.cend() ? -1 : int(found - formats_.cbegin());
}

// Whatever the caller's medium held on entry is not the caller's to keep:
// it is filled with the copy.
HRESULT GraphDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    const int index = FindFormat(*format);
    if (index < 0)
        return DV_E_FORMATETC;
    // formats_ and media_ are built with the same length and never resized, so an index found in
    // one is valid in the other.
    return copyMedium(media_[std::size_t(index)], medium);
}

HRESULT GraphDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT GraphDataObject::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_INVALIDARG;
    return FindFormat(*format) < 0 ? DV_E_FORMATETC : S_OK;
}

HRESULT GraphDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*)
{
    return DATA_S_SAMEFORMATETC;
}

HRESULT GraphDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

// Only the reading direction can be listed, as SetData takes nothing. An object without formats
// gets E_INVALIDARG from the factory.
HRESULT GraphDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    return CreateGraphEnumFormatEtc(UINT(formats_.size()), formats_.data(), formats);
}

HRESULT GraphDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT GraphDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT GraphDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT CreateGraphEnumFormatEtc(UINT count, const FORMATETC* formats, IEnumFORMATETC** enumerator)
{
    if (!enumerator)
        return E_INVALIDARG;
    *enumerator = nullptr;
    if (count == 0 || !formats)
        return E_INVALIDARG;
    std::vector<FORMATETC> copies;
    copies.reserve(count);
    for (UINT index = 0; index < count; ++index) {
        FORMATETC copy{};
        const HRESULT result = deepCopy(formats[index], &copy);
        // The failed copy was not added to the list, so only the earlier ones are freed.
        if (FAILED(result)) {
            freeTargetDevices(copies);
            return result;
        }
        copies.push_back(copy);
    }
    auto* made = new (std::nothrow) GraphEnumFormatEtc(std::move(copies));
    if (!made) {
        freeTargetDevices(copies);  // not moved from: the object was never constructed
        return E_OUTOFMEMORY;
    }
    *enumerator = made;
    return S_OK;
}
