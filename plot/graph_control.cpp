#include "plot/graph_control.h"

#include "plot/graph_control_transfer.h"

#include "win32/bstr.h"
#include "win32/call_cancel.h"
#include "win32/class_registry.h"
#include "win32/clipboard_bitmap.h"
#include "win32/com_object.h"
#include "win32/data_transfer.h"
#include "win32/graph_data_object.h"
#include "win32/memory_storage.h"
#include "win32/metafile.h"
#include "win32/property_type_info.h"
#include "win32/safe_array.h"
#include "win32/variant_conversions.h"

#include <QDataStream>
#include <QImage>
#include <QIODevice>
#include <QMap>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The control's dispatch interface.
constexpr IID kGraphControlInterface{0x7E4B2C92, 0x5D3A, 0x4F86, 0xB1, 0xE0, 0x9C, 0x2D, 0x47, 0xA8, 0xF3, 0x50};
const QString kProgId = QStringLiteral("VeltarPlot.GraphControl");

constexpr DISPID kFirstPropertyId = 1;
constexpr LONG kWholeContent = -1;
constexpr DWORD kStreamCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kStreamReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr const OLECHAR* kContentsStream = u"Contents";
// The stream's layout: a tag and a version, then the values.
constexpr quint32 kContentsTag = 0x56474331;  // "VGC1"
constexpr qint32 kContentsVersion = 1;
// Hundredths of a millimetre per pixel at 96 pixels an inch.
constexpr double kHimetricPerPixel = 2540.0 / 96.0;

// The properties in the order Copy Graph writes them; the DISPIDs count on
// from kFirstPropertyId in this order.
QList<DispatchProperty> GraphControlProperties()
{
    const QStringList lists{"graphVars",     "layerVars",           "axisVars",     "tickVars",
                            "tickLabelVars", "lineSettingPropsVars", "lineDataVars", "contourSettingPropsVars",
                            "contourDataVars"};
    QList<DispatchProperty> properties{{QStringLiteral("firstData"), kFirstPropertyId, VT_I4}};
    for (const QString& name : lists) {
        properties.append({name, DISPID(properties.size() + kFirstPropertyId), VARTYPE(VT_ARRAY | VT_VARIANT)});
    }
    properties.append({QStringLiteral("lastData"), DISPID(properties.size() + kFirstPropertyId), VT_I4});
    return properties;
}

// A value in the form the contents stream holds it: a list of millions of
// values takes less than half the memory this way than as a QVariantList.
QByteArray StoredForm(const QVariant& value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << value;
    return bytes;
}

template <class Value>
void AppendBigEndian(Value value, std::vector<char>& bytes)
{
    const Value swapped = qToBigEndian(value);
    const auto* first = reinterpret_cast<const char*>(&swapped);
    bytes.insert(bytes.end(), first, first + sizeof swapped);
}

// Appends an element that is a double or a 32-bit integer as a QVariant of
// it streams (its type's id, a null flag of 0, the value, each big-endian);
// false for any other element. Most of a graph's values are such numbers,
// each streamed in one piece this way rather than in three writes.
bool AppendNumberForm(const VARIANT& element, std::vector<char>& bytes)
{
    if (element.vt == VT_R8) {
        AppendBigEndian(quint32(QMetaType::Double), bytes);
        bytes.push_back(0);
        AppendBigEndian(std::bit_cast<quint64>(element.dblVal), bytes);
        return true;
    }
    if (element.vt == VT_I4) {
        AppendBigEndian(quint32(QMetaType::Int), bytes);
        bytes.push_back(0);
        AppendBigEndian(qint32(element.lVal), bytes);
        return true;
    }
    return false;
}

// Whether the caller has cancelled the call under way (call_cancel.h): a
// control whose copy is stopped stores and gives nothing more.
bool CallCancelled()
{
    return CoTestCancel() == RPC_E_CALL_CANCELED;
}

// Elements of a list stored between two looks at the call's cancellation:
// a millisecond's work or less.
constexpr qint64 kElementsBetweenLooks = 4096;

// The stored form of a property's value as given; empty for a value that
// does not convert. A list is stored element by element, as StoredForm
// stores the list VARIANTToQVariant makes of it, without that list: a
// graph's data makes lists of millions of values. The list is stored up to
// the element at which the call is seen cancelled.
QByteArray StoredFormOfGiven(const VARIANT& given)
{
    if (given.vt != (VT_ARRAY | VT_VARIANT)) {
        const QVariant value = VARIANTToQVariant(given);
        return value.isValid() ? StoredForm(value) : QByteArray();
    }
    // The empty list's form without its count of 0, then the count and the elements.
    QByteArray bytes = StoredForm(QVariant(QVariantList()));
    bytes.chop(qsizetype(sizeof(quint32)));
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(given.parray, 1, &lower);
    SafeArrayGetUBound(given.parray, 1, &upper);
    const qint64 count = qint64(upper) - lower + 1;
    constexpr qint64 doubleFormBytes = 13;
    bytes.reserve(bytes.size() + qsizetype(sizeof(quint32)) + qsizetype(count * doubleFormBytes));
    QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    out << quint32(count);
    std::vector<char> numbers;
    const auto writeNumbers = [&] {
        out.writeRawData(numbers.data(), int(numbers.size()));
        numbers.clear();
    };
    constexpr std::size_t numbersBetweenWrites = std::size_t{1} << 16;
    qint64 sinceLook = 0;
    const bool readable = forEachVariantElement(given.parray, [&](const VARIANT& element) {
        if (++sinceLook == kElementsBetweenLooks) {
            sinceLook = 0;
            if (CallCancelled())
                return false;
        }
        if (AppendNumberForm(element, numbers)) {
            if (numbers.size() >= numbersBetweenWrites)
                writeNumbers();
            return true;
        }
        writeNumbers();
        out << VARIANTToQVariant(element);
        return true;
    });
    writeNumbers();
    return readable ? bytes : StoredForm(QVariant(QVariantList()));
}

QVariant ValueOfStoredForm(const QByteArray& bytes)
{
    QDataStream in(bytes);
    QVariant value;
    in >> value;
    return value;
}

// Bytes written to a stream at once: a save whose storage fails its writes
// (its document full, or the save stopped) ends within a piece.
constexpr qsizetype kBytesBetweenWrites = qsizetype{1} << 20;

// Writes the bytes a piece at a time, up to a failed write.
void WriteInPieces(QDataStream& out, const QByteArray& bytes)
{
    for (qsizetype start = 0; start < bytes.size() && out.status() == QDataStream::Ok; start += kBytesBetweenWrites) {
        out.writeRawData(bytes.constData() + start, int(std::min(kBytesBetweenWrites, bytes.size() - start)));
    }
}

// Writes the units as QDataStream writes a QString of them, a piece at a
// time, up to a failed write: the stream's byte order would otherwise make
// a swapped copy of the whole text. False when the text is too long for the
// string's format.
bool WriteTextInPieces(QDataStream& out, const char16_t* units, qsizetype count)
{
    constexpr quint32 nullString = 0xffffffff;
    if (!units) {
        out << nullString;
        return true;
    }
    const qint64 bytes = qint64(count) * qint64(sizeof(char16_t));
    if (bytes >= qint64(nullString) - 1) {
        return false;
    }
    out << quint32(bytes);
    constexpr qsizetype pieceUnits = qsizetype{1} << 16;
    const bool bigEndian = out.byteOrder() == QDataStream::BigEndian;
    std::vector<quint16> piece(std::size_t(std::min(count, pieceUnits)));
    for (qsizetype start = 0; start < count && out.status() == QDataStream::Ok; start += pieceUnits) {
        const qsizetype length = std::min(pieceUnits, count - start);
        for (qsizetype k = 0; k < length; ++k) {
            const auto unit = quint16(units[start + k]);
            piece[std::size_t(k)] = bigEndian ? qToBigEndian(unit) : qToLittleEndian(unit);
        }
        out.writeRawData(reinterpret_cast<const char*>(piece.data()), int(length * qsizetype(sizeof(char16_t))));
    }
    return true;
}

// The whole of a stream, read from where it stands.
QByteArray ReadStream(IStream* stream)
{
    QByteArray bytes;
    char chunk[4096];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(chunk, ULONG(sizeof chunk), &read)) && read > 0) {
        bytes.append(chunk, qsizetype(read));
    }
    return bytes;
}

// What a QDataStream writes, written on to a stream as it comes: the
// contents of a large graph are hundreds of megabytes, not to be held
// twice while saved. The first failed write fails every later one.
class StreamWriting final : public QIODevice {
public:
    explicit StreamWriting(IStream* stream) : stream_(stream) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    HRESULT Result() const { return result_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 length) override
    {
        ULONG written = 0;
        if (SUCCEEDED(result_)) {
            result_ = stream_->Write(data, ULONG(length), &written);
        }
        if (SUCCEEDED(result_) && written != ULONG(length)) {
            result_ = STG_E_MEDIUMFULL;
        }
        return SUCCEEDED(result_) ? qint64(written) : -1;
    }

private:
    IStream* stream_;
    HRESULT result_ = S_OK;
};

class GraphControl final : public ComObject<IDispatch, IPersistStorage, IDataObject> {
public:
    GraphControl() : properties_(GraphControlProperties()) {}

    HRESULT QueryInterface(const IID& iid, void** object) override;

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID& iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID member, const IID& iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;

    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
    HRESULT InitNew(IStorage*) override { return S_OK; }
    HRESULT Load(IStorage* storage) override;
    HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
    HRESULT SaveCompleted(IStorage*) override;
    HRESULT HandsOffStorage() override { return S_OK; }

    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC* format) override;
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return DATA_S_SAMEFORMATETC; }
    HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    ~GraphControl() override { GlobalFree(textBlock_); }

    const DispatchProperty* Property(DISPID id) const;
    HRESULT PutProperty(const DispatchProperty& property, DISPPARAMS* parameters);
    // The formats the control holds something for.
    std::vector<FORMATETC> HeldFormats() const;
    bool Holds(const FORMATETC& format) const;
    HGLOBAL MetafilePicture() const;
    void TakePicture(const QByteArray& dib);
    // The text given through SetData: the block itself when the control is
    // given it to keep, else a copy of it.
    bool TakeText(STGMEDIUM& medium, BOOL release);
    void KeepText(HGLOBAL block);
    const char16_t* LockText() const;

    QList<DispatchProperty> properties_;
    ComPtr<ITypeInfo> typeInfo_;
    // Each value in its stored form (StoredForm).
    QMap<QString, QByteArray> values_;
    QByteArray dib_;
    QSize pictureSize_;
    // The text's UTF-16 units, null-terminated, and how many precede the null.
    HGLOBAL textBlock_ = nullptr;
    qsizetype textUnits_ = 0;
    bool dirty_ = false;
};

HRESULT GraphControl::QueryInterface(const IID& iid, void** object)
{
    if (!object) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        return answerFace(static_cast<IDispatch*>(this), object);
    }
    if (iid == IID_IPersistStorage) {
        return answerFace(static_cast<IPersistStorage*>(this), object);
    }
    if (iid == IID_IDataObject) {
        return answerFace(static_cast<IDataObject*>(this), object);
    }
    return noFace(object);
}

// ---- Dispatch

HRESULT GraphControl::GetTypeInfoCount(UINT* count)
{
    if (!count) {
        return E_POINTER;
    }
    *count = 1;
    return S_OK;
}

HRESULT GraphControl::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (!info) {
        return E_POINTER;
    }
    *info = nullptr;
    if (index != 0) {
        return DISP_E_BADINDEX;
    }
    if (!typeInfo_) {
        typeInfo_ = MakePropertyTypeInfo(kGraphControlInterface, QStringLiteral("IGraphControl"), properties_);
    }
    typeInfo_->AddRef();
    *info = typeInfo_.get();
    return S_OK;
}

HRESULT GraphControl::GetIDsOfNames(const IID&, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids || count == 0) {
        return E_INVALIDARG;
    }
    HRESULT result = S_OK;
    for (UINT k = 0; k < count; ++k) {
        ids[k] = DISPID_UNKNOWN;
        const QString name = QString::fromUtf16(names[k]);
        for (const DispatchProperty& property : properties_) {
            if (k == 0 && property.name.compare(name, Qt::CaseInsensitive) == 0) {
                ids[k] = property.id;
            }
        }
        if (ids[k] == DISPID_UNKNOWN) {
            result = DISP_E_UNKNOWNNAME;
        }
    }
    return result;
}

HRESULT GraphControl::Invoke(DISPID member, const IID&, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                             EXCEPINFO*, UINT*)
{
    const DispatchProperty* property = Property(member);
    if (!property) {
        return DISP_E_MEMBERNOTFOUND;
    }
    if (flags & DISPATCH_PROPERTYPUT) {
        return PutProperty(*property, parameters);
    }
    if (!(flags & DISPATCH_PROPERTYGET)) {
        return DISP_E_MEMBERNOTFOUND;
    }
    if (!result) {
        return E_POINTER;
    }
    const auto stored = values_.constFind(property->name);
    const QVariant value = stored == values_.cend() ? QVariant() : ValueOfStoredForm(*stored);
    if (!value.isValid()) {
        result->vt = VT_EMPTY;
        return S_OK;
    }
    return QVariantToVARIANT(value, *result) ? S_OK : DISP_E_TYPEMISMATCH;
}

const DispatchProperty* GraphControl::Property(DISPID id) const
{
    for (const DispatchProperty& property : properties_) {
        if (property.id == id) {
            return &property;
        }
    }
    return nullptr;
}

HRESULT GraphControl::PutProperty(const DispatchProperty& property, DISPPARAMS* parameters)
{
    if (!parameters || parameters->cArgs != 1 || !parameters->rgvarg) {
        return DISP_E_BADPARAMCOUNT;
    }
    const VARIANT& given = parameters->rgvarg[0];
    if (given.vt != property.type) {
        return DISP_E_TYPEMISMATCH;
    }
    if (CallCancelled()) {
        return RPC_E_CALL_CANCELED;
    }
    const QByteArray value = StoredFormOfGiven(given);
    // What was stored of a list when the call was cancelled is let go.
    if (CallCancelled()) {
        return RPC_E_CALL_CANCELED;
    }
    if (value.isEmpty()) {
        return DISP_E_TYPEMISMATCH;
    }
    values_.insert(property.name, value);
    dirty_ = true;
    return S_OK;
}

// ---- Persistence

HRESULT GraphControl::GetClassID(CLSID* clsid)
{
    if (!clsid) {
        return E_POINTER;
    }
    *clsid = QUuid(QString::fromLatin1(GraphControlTransfer::kControlClassId));
    return S_OK;
}

HRESULT GraphControl::Save(IStorage* storage, BOOL)
{
    if (!storage) {
        return E_POINTER;
    }
    ComPtr<IStream> stream;
    const HRESULT created = storage->CreateStream(kContentsStream, kStreamCreateMode, stream.put());
    if (FAILED(created)) {
        return created;
    }
    StreamWriting writing(stream.get());
    QDataStream out(&writing);
    // As a QMap<QString, QVariant> is written, from the stored forms.
    out << kContentsTag << kContentsVersion << quint32(values_.size());
    for (auto value = values_.cbegin(); value != values_.cend(); ++value) {
        out << value.key();
        WriteInPieces(out, *value);
    }
    out << dib_;
    const bool written = WriteTextInPieces(out, LockText(), textUnits_);
    GlobalUnlock(textBlock_);
    return written ? writing.Result() : STG_E_MEDIUMFULL;
}

HRESULT GraphControl::SaveCompleted(IStorage*)
{
    dirty_ = false;
    return S_OK;
}

HRESULT GraphControl::Load(IStorage* storage)
{
    if (!storage) {
        return E_POINTER;
    }
    ComPtr<IStream> stream;
    const HRESULT opened = storage->OpenStream(kContentsStream, kStreamReadMode, stream.put());
    if (FAILED(opened)) {
        return opened;
    }
    QDataStream in(ReadStream(stream.get()));
    quint32 tag = 0;
    qint32 version = 0;
    QMap<QString, QVariant> values;
    QByteArray dib;
    QString text;
    in >> tag >> version;
    if (tag != kContentsTag || version != kContentsVersion) {
        return STG_E_INVALIDHEADER;
    }
    in >> values >> dib >> text;
    if (in.status() != QDataStream::Ok) {
        return STG_E_READFAULT;
    }
    values_.clear();
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        values_.insert(value.key(), StoredForm(*value));
    }
    TakePicture(dib);
    KeepText(text.isNull() ? nullptr
                           : GlobalCopyOfBytes(text.utf16(), (std::size_t(text.size()) + 1) * sizeof(char16_t)));
    dirty_ = false;
    return S_OK;
}

// ---- Data

void GraphControl::TakePicture(const QByteArray& dib)
{
    const QImage picture = ImageFromDib(dib);
    dib_ = picture.isNull() ? QByteArray() : dib;
    pictureSize_ = picture.size();
}

std::vector<FORMATETC> GraphControl::HeldFormats() const
{
    std::vector<FORMATETC> formats;
    if (!dib_.isEmpty()) {
        formats.push_back({CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, kWholeContent, TYMED_MFPICT});
        formats.push_back({CF_DIB, nullptr, DVASPECT_CONTENT, kWholeContent, TYMED_HGLOBAL});
    }
    if (textUnits_ > 0) {
        formats.push_back({CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, kWholeContent, TYMED_HGLOBAL});
    }
    return formats;
}

bool GraphControl::Holds(const FORMATETC& format) const
{
    for (const FORMATETC& held : HeldFormats()) {
        if (held.cfFormat == format.cfFormat && (held.tymed & format.tymed) && held.dwAspect == format.dwAspect) {
            return true;
        }
    }
    return false;
}

HRESULT GraphControl::QueryGetData(FORMATETC* format)
{
    return format && Holds(*format) ? S_OK : DV_E_FORMATETC;
}

HGLOBAL GraphControl::MetafilePicture() const
{
    const QByteArray metafile = MetafileDrawingDib(dib_, pictureSize_);
    if (metafile.isEmpty()) {
        return nullptr;
    }
    const METAFILEPICT picture{MM_ANISOTROPIC, LONG(pictureSize_.width() * kHimetricPerPixel),
                               LONG(pictureSize_.height() * kHimetricPerPixel),
                               SetMetaFileBitsEx(UINT(metafile.size()), reinterpret_cast<const BYTE*>(metafile.constData()))};
    if (!picture.hMF) {
        return nullptr;
    }
    HGLOBAL block = GlobalCopyOfBytes(&picture, sizeof picture);
    if (!block) {
        DeleteMetaFile(picture.hMF);
    }
    return block;
}

HRESULT GraphControl::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium) {
        return E_INVALIDARG;
    }
    *medium = STGMEDIUM{TYMED_NULL, {nullptr}, nullptr};
    if (CallCancelled()) {
        return RPC_E_CALL_CANCELED;
    }
    if (!Holds(*format)) {
        return DV_E_FORMATETC;
    }
    HGLOBAL block = nullptr;
    DWORD mediumType = TYMED_HGLOBAL;
    if (format->cfFormat == CF_METAFILEPICT) {
        block = MetafilePicture();
        mediumType = TYMED_MFPICT;
    } else if (format->cfFormat == CF_DIB) {
        block = GlobalCopyOfBytes(dib_.constData(), std::size_t(dib_.size()));
    } else {
        // The text's own UTF-16, its terminating null included.
        block = GlobalCopyOfBytes(LockText(), (std::size_t(textUnits_) + 1) * sizeof(char16_t));
        GlobalUnlock(textBlock_);
    }
    if (!block) {
        return E_OUTOFMEMORY;
    }
    medium->tymed = mediumType;
    medium->hGlobal = block;
    return S_OK;
}

HRESULT GraphControl::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium) {
        return E_INVALIDARG;
    }
    const bool usable = (format->cfFormat == CF_DIB || format->cfFormat == CF_UNICODETEXT) &&
                        medium->tymed == TYMED_HGLOBAL && medium->hGlobal;
    if (!usable) {
        return DV_E_FORMATETC;
    }
    if (CallCancelled()) {
        return RPC_E_CALL_CANCELED;
    }
    dirty_ = true;
    if (format->cfFormat == CF_UNICODETEXT) {
        return TakeText(*medium, release) ? S_OK : E_OUTOFMEMORY;
    }
    TakePicture(GlobalBytes(medium->hGlobal));
    if (release) {
        ReleaseStgMedium(medium);
    }
    return S_OK;
}

bool GraphControl::TakeText(STGMEDIUM& medium, BOOL release)
{
    // A block given to keep, with no object of the giver's to release it,
    // is kept as it is: a graph's text may be hundreds of megabytes.
    if (release && !medium.pUnkForRelease) {
        KeepText(std::exchange(medium.hGlobal, nullptr));
        medium.tymed = TYMED_NULL;
        return true;
    }
    const void* units = GlobalLock(medium.hGlobal);
    HGLOBAL copy = units ? GlobalCopyOfBytes(units, GlobalSize(medium.hGlobal)) : nullptr;
    GlobalUnlock(medium.hGlobal);
    if (release) {
        ReleaseStgMedium(&medium);
    }
    KeepText(copy);
    return copy != nullptr;
}

void GraphControl::KeepText(HGLOBAL block)
{
    GlobalFree(textBlock_);
    textBlock_ = block;
    textUnits_ = GlobalTextUnits(block);
}

const char16_t* GraphControl::LockText() const
{
    return static_cast<const char16_t*>(GlobalLock(textBlock_));
}

HRESULT GraphControl::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (!formats) {
        return E_POINTER;
    }
    *formats = nullptr;
    if (direction != DATADIR_GET) {
        return E_NOTIMPL;
    }
    const std::vector<FORMATETC> held = HeldFormats();
    return CreateGraphEnumFormatEtc(UINT(held.size()), held.data(), formats);
}

class GraphControlFactory final : public ComObject<IClassFactory> {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object) {
            return E_POINTER;
        }
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            return answerFace(static_cast<IClassFactory*>(this), object);
        }
        return noFace(object);
    }

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (!object) {
            return E_POINTER;
        }
        *object = nullptr;
        if (outer) {
            return CLASS_E_NOAGGREGATION;
        }
        ComPtr<IDispatch> control(new GraphControl);
        return control->QueryInterface(iid, object);
    }

    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    ~GraphControlFactory() override = default;
};

}  // namespace

DWORD RegisterGraphControl()
{
    ComPtr<IClassFactory> factory(new GraphControlFactory);
    return registerClassFactory(QUuid(QString::fromLatin1(GraphControlTransfer::kControlClassId)), kProgId,
                                factory.get());
}
