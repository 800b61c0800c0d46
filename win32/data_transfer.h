#pragma once

// Data transfer records and interfaces of our component-object layer: the
// description of one clipboard format (FORMATETC), the medium that carries
// its data (STGMEDIUM), an object that offers data in several formats
// (IDataObject) and the walk over its formats (IEnumFORMATETC).

#include "win32/com_memory.h"
#include "win32/ole_interfaces.h"

using CLIPFORMAT = WORD;

inline constexpr CLIPFORMAT CF_TEXT = 1;
inline constexpr CLIPFORMAT CF_METAFILEPICT = 3;
// A device-independent bitmap in global memory (clipboard_bitmap.h).
inline constexpr CLIPFORMAT CF_DIB = 8;
// UTF-16 text in global memory, ended by a null character.
inline constexpr CLIPFORMAT CF_UNICODETEXT = 13;

// Media a format can travel on; several may be combined in a request.
inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_FILE = 2;
inline constexpr DWORD TYMED_ISTREAM = 4;
inline constexpr DWORD TYMED_ISTORAGE = 8;
inline constexpr DWORD TYMED_GDI = 16;
inline constexpr DWORD TYMED_MFPICT = 32;

inline constexpr DWORD DATADIR_GET = 1;
inline constexpr DWORD DATADIR_SET = 2;

inline constexpr HRESULT DATA_S_SAMEFORMATETC = MakeHresult(0x00040130u);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHresult(0x80040003u);
inline constexpr HRESULT DV_E_FORMATETC = MakeHresult(0x80040064u);

inline constexpr IID IID_IEnumFORMATETC{0x00000103, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IDataObject{0x0000010E, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// A device the data is meant for. tdSize is the whole record's size in
// bytes: the fixed header below and the names and device mode after it.
struct DVTARGETDEVICE {
    DWORD tdSize;
    WORD tdDriverNameOffset;
    WORD tdDeviceNameOffset;
    WORD tdPortNameOffset;
    WORD tdExtDevmodeOffset;
    BYTE tdData[1];
};
// The header a target device record has at least; one longer than
// maxTargetDeviceBytes is not believed.
inline constexpr DWORD targetDeviceHeaderBytes = 12;
inline constexpr DWORD maxTargetDeviceBytes = 64 * 1024;

struct FORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;  // null: any device
    DWORD dwAspect;
    LONG lindex;          // -1: all of the data
    DWORD tymed;          // the media the format may travel on
};

struct MetafileBlob;
using HMETAFILE = MetafileBlob*;

// A metafile picture: how it maps (MM_ANISOTROPIC: the extents are a
// HIMETRIC size) and the metafile; carried in a global block.
struct METAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
};

inline constexpr LONG MM_ANISOTROPIC = 8;

// The data of one format: tymed says which member holds it. With no
// release object the receiver frees the data (ReleaseStgMedium); with one,
// it releases that object instead.
struct STGMEDIUM {
    DWORD tymed;
    union {
        HGLOBAL hMetaFilePict;  // TYMED_MFPICT: a global block of one METAFILEPICT
        HGLOBAL hGlobal;
        IStream* pstm;
        IStorage* pstg;
    };
    IUnknown* pUnkForRelease;
};

// Frees what the medium carries (a metafile picture with its metafile) and
// empties it.
void ReleaseStgMedium(STGMEDIUM* medium);

// Copies a target device record of a believable size into new task memory
// (null stays null); E_INVALIDARG for a size outside the header and
// maxTargetDeviceBytes.
HRESULT CopyTargetDevice(const DVTARGETDEVICE* device, DVTARGETDEVICE** copy);

struct IEnumFORMATETC : IUnknown {
    // Up to count formats (target devices copied for the caller to free);
    // S_FALSE when fewer were left.
    virtual HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** copy) = 0;

protected:
    ~IEnumFORMATETC() = default;
};

struct IEnumSTATDATA;  // advise connections; no data object here keeps any

struct IDataObject : IUnknown {
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) = 0;
    virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
    virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
    virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;
    virtual HRESULT DUnadvise(DWORD connection) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;

protected:
    ~IDataObject() = default;
};
