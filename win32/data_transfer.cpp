/*
 * Frees what a transfer medium carries, choosing by release object first and medium type second,
 * and duplicates variable-length target device records by the size they state.
 */
#include "win32/data_transfer.h"

#include "win32/metafile.h"

#include <cstring>

namespace {

void freeMetafilePicture(HGLOBAL block)
{
    // The metafile handle is stored inside the block, so it must be deleted before the block is
    // freed.
    if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block))) {
        DeleteMetaFile(picture->hMF);
        GlobalUnlock(block);
    }
    GlobalFree(block);
}

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (!medium)
        return;
    // The release object answers for the data, so freeing the handle here as well would free it
    // twice.
    if (medium->pUnkForRelease) {
        medium->pUnkForRelease->Release();
    } else {
        switch (medium->tymed) {
        case TYMED_HGLOBAL: GlobalFree(medium->hGlobal); break;
        case TYMED_MFPICT: freeMetafilePicture(medium->hMetaFilePict); break;
        case TYMED_ISTREAM:
            if (medium->pstm)
                medium->pstm->Release();
            break;
        case TYMED_ISTORAGE:
            if (medium->pstg)
                medium->pstg->Release();
            break;
        default: break;
        }
    }
    *medium = STGMEDIUM{TYMED_NULL, {nullptr}, nullptr};
}

HRESULT CopyTargetDevice(const DVTARGETDEVICE* device, DVTARGETDEVICE** copy)
{
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    if (!device)
        return S_OK;
    // tdSize drives both the allocation and the copy, so it is bounded first: 12 to 65536 pass,
    // while 11 is refused.
    if (device->tdSize < targetDeviceHeaderBytes || device->tdSize > maxTargetDeviceBytes)
        return E_INVALIDARG;
    *copy = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(device->tdSize));
    if (!*copy)
        return E_OUTOFMEMORY;
    std::memcpy(*copy, device, device->tdSize);
    return S_OK;
}
