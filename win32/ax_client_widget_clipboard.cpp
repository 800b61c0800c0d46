/*
 * Makes the clipboard media from the live control, each method clearing the caller's medium first
 * so that an early return leaves it empty. The embedded object is saved through IPersistStorage
 * into a document over global memory; the picture and the raw data come from the control's
 * IDataObject. On success the medium owns its content, and the caller frees it with
 * ReleaseStgMedium.
 */
#include "win32/ax_client_widget.h"

#include "win32/ax_client_base_data.h"
#include "win32/com_object.h"
#include "win32/data_transfer.h"
#include "win32/lock_bytes.h"
#include "win32/memory_storage.h"
#include "win32/ole_persistence.h"

namespace {

constexpr DWORD embeddedDocumentMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr LONG wholeContent = -1;

template <class Face>
ComPtr<Face> controlFace(AxClientBase& client, const IID& iid)
{
    // Stays null without a control or the interface, so callers test the pointer, not the HRESULT.
    void* face = nullptr;
    client.queryControlInterface(iid, &face);
    return ComPtr<Face>(static_cast<Face*>(face));
}

// A picture the receiver can read: a lockable block holding a metafile.
bool isReadablePicture(const STGMEDIUM& medium)
{
    // The handles share a union, so tymed must be checked before hMetaFilePict means anything.
    if (medium.tymed != TYMED_MFPICT || !medium.hMetaFilePict)
        return false;
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(medium.hMetaFilePict));
    if (!picture)
        return false;
    const bool readable = picture->hMF != nullptr;
    GlobalUnlock(medium.hMetaFilePict);
    return readable;
}

}  // namespace

bool AxClientWidget::createEmbeddedObjectMedium(STGMEDIUM* medium)
{
    *medium = STGMEDIUM{TYMED_NULL, {nullptr}, nullptr};
    ComPtr<ILockBytes> bytes;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, 1, bytes.put())))
        return false;
    ComPtr<IStorage> storage;
    // A save under way when the conversions are stopped stops too.
    if (FAILED(StgCreateDocfileOnILockBytes(bytes.get(), embeddedDocumentMode, 0, storage.put(),
                                            clientData().conversionStop)))
        return false;
    bytes.reset();  // the document keeps its own reference
    auto persistence = controlFace<IPersistStorage>(*this, IID_IPersistStorage);
    if (!persistence)
        return false;
    const HRESULT saved = OleSave(persistence.get(), storage.get(), 0);
    // Runs after a failed save too, since the control may not write to its storage between a save
    // and SaveCompleted. Null tells it to keep its present storage.
    persistence->SaveCompleted(nullptr);
    if (FAILED(saved))
        return false;
    medium->tymed = TYMED_ISTORAGE;
    // Passes the document's reference to the medium; otherwise it would be released on return.
    medium->pstg = storage.detach();
    return true;
}

bool AxClientWidget::createMetafileMedium(STGMEDIUM* medium)
{
    *medium = STGMEDIUM{TYMED_NULL, {nullptr}, nullptr};
    auto data = controlFace<IDataObject>(*this, IID_IDataObject);
    if (!data)
        return false;
    FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, wholeContent, TYMED_MFPICT};
    if (SUCCEEDED(data->GetData(&format, medium)) && isReadablePicture(*medium))
        return true;
    // Also reached when GetData succeeded with an unreadable picture, which would leak otherwise.
    ReleaseStgMedium(medium);
    return false;
}

bool AxClientWidget::createGlobalMedium(CLIPFORMAT format, STGMEDIUM* medium)
{
    *medium = STGMEDIUM{TYMED_NULL, {nullptr}, nullptr};
    auto data = controlFace<IDataObject>(*this, IID_IDataObject);
    if (!data)
        return false;
    FORMATETC request{format, nullptr, DVASPECT_CONTENT, wholeContent, TYMED_HGLOBAL};
    if (SUCCEEDED(data->GetData(&request, medium)) && medium->tymed == TYMED_HGLOBAL && medium->hGlobal)
        return true;
    ReleaseStgMedium(medium);
    *medium = STGMEDIUM{TYMED_NULL, {nullptr}, nullptr};
    return false;
}
