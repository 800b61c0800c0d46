#pragma once

// The data object Copy Graph puts on the clipboard: fixed pairs of format
// description and medium, offered for reading only. A request matches a
// stored format of the same clipboard format and aspect whose media share a
// bit with the requested ones; target device and index are not compared.
// Each GetData hands out a copy of the stored medium (a storage with a
// reference added, a metafile picture or a global block copied), so the
// stored media stay the object's own until it goes.

#include "win32/com_object.h"
#include "win32/data_transfer.h"

#include <vector>

class GraphDataObject final : public ComObject<IDataObject> {
public:
    // Takes over the media (released when the object goes) and copies the
    // format descriptions; their target devices stay the caller's.
    GraphDataObject(const FORMATETC* formats, STGMEDIUM* media, int count);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(FORMATETC* format) override;
    HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
    HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT DUnadvise(DWORD connection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA** advises) override;

private:
    ~GraphDataObject() override;

    // The index of the stored format the request matches, or -1.
    int FindFormat(const FORMATETC& format) const;

    std::vector<FORMATETC> formats_;
    std::vector<STGMEDIUM> media_;
};

// A walk over count formats, deep copies of the given ones, at its start.
// E_INVALIDARG for no formats, a null pointer or a target device of an
// unbelievable size; E_OUTOFMEMORY when a copy cannot be made.
HRESULT CreateGraphEnumFormatEtc(UINT count, const FORMATETC* formats, IEnumFORMATETC** enumerator);
