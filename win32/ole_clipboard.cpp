/*
 * Holds one data object until a flush turns its formats into a single QMimeData. The flush
 * enumerates the formats, asks the object for the data of those that have a MIME type or are
 * standard, and hands each medium to renderClipboardMedium, which other callers can also use
 * directly. Format names sit in a process-wide list behind a mutex, and a name's position in it
 * gives the format's id.
 */
#include "win32/ole_clipboard.h"

#include "win32/clipboard_bitmap.h"
#include "win32/com_object.h"
#include "win32/memory_storage.h"
#include "win32/metafile.h"

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QImage>
#include <QIODevice>
#include <QMimeData>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Names are appended and never removed or reordered, because ids already handed out are positions
// in this list. Hold registeredFormatsLock while using it.
QStringList& registeredFormats()
{
    static QStringList names;
    return names;
}

// Formats are registered and named on any thread (a clipboard's content
// rendered off the window's thread).
std::mutex& registeredFormatsLock()
{
    static std::mutex lock;
    return lock;
}

// The slot owns one reference to the object in it; whoever replaces or empties it must see to that
// reference.
IDataObject*& heldObject()
{
    static IDataObject* object = nullptr;
    return object;
}

QString registeredName(CLIPFORMAT format)
{
    const std::lock_guard naming(registeredFormatsLock());
    const QStringList& names = registeredFormats();
    // Signed arithmetic makes ids below 0xC000 negative instead of wrapping: 0xC001 gives index 1,
    // while CF_DIB falls below 0 and gets an empty name.
    const qsizetype index = qsizetype(format) - qsizetype(firstRegisteredClipboardFormat);
    return index >= 0 && index < names.size() ? names[index] : QString();
}

bool renderGlobal(HGLOBAL block, QByteArray* bytes)
{
    // The lock only tests that the block can be read; it is given back before the bytes are
    // fetched.
    if (!GlobalLock(block))
        return false;
    GlobalUnlock(block);
    *bytes = GlobalBytes(block);
    return true;
}

bool renderMetafilePicture(HGLOBAL block, QByteArray* bytes)
{
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(block));
    if (!picture)
        return false;
    // Copying the record lets the block be unlocked before the metafile is read.
    const METAFILEPICT copy = *picture;
    GlobalUnlock(block);
    const UINT size = GetMetaFileBitsEx(copy.hMF, 0, nullptr);
    if (size == 0)
        return false;
    std::vector<char> metafile(size);
    GetMetaFileBitsEx(copy.hMF, size, metafile.data());
    // The header is four 32-bit values, 16 bytes, so a metafile of 100 bytes renders as 116.
    QDataStream out(bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(copy.mm) << qint32(copy.xExt) << qint32(copy.yExt) << quint32(size);
    out.writeRawData(metafile.data(), int(size));
    return true;
}

bool renderMedium(const STGMEDIUM& medium, QByteArray* bytes, const std::atomic<bool>* stop)
{
    switch (medium.tymed) {
    // Only this case watches stop; the other media are rendered in one go.
    case TYMED_ISTORAGE: return SUCCEEDED(StgWriteImage(medium.pstg, bytes, stop));
    case TYMED_MFPICT: return renderMetafilePicture(medium.hMetaFilePict, bytes);
    case TYMED_HGLOBAL: return renderGlobal(medium.hGlobal, bytes);
    default: return false;
    }
}

bool isStandardFormat(CLIPFORMAT format)
{
    return format == CF_DIB || format == CF_UNICODETEXT;
}

// The text of a block, up to its first null, read in place: a copied text
// of millions of lines is hundreds of megabytes.
bool renderText(HGLOBAL block, QMimeData& mime)
{
    const auto* units = static_cast<const char16_t*>(GlobalLock(block));
    if (!units)
        return false;
    // The length is passed explicitly, and QString takes its own copy, so the block can be
    // unlocked right after.
    mime.setText(QString::fromUtf16(units, GlobalTextUnits(block)));
    GlobalUnlock(block);
    return true;
}

// A bitmap as an image and text as text: Qt's clipboard offers them under
// the types other programs read (image/png and the like, text/plain).
bool renderStandardFormat(CLIPFORMAT format, HGLOBAL block, QMimeData& mime)
{
    if (format == CF_UNICODETEXT)
        return renderText(block, mime);
    QByteArray bytes;
    const QImage image = renderGlobal(block, &bytes) ? ImageFromDib(bytes) : QImage();
    if (image.isNull())
        return false;
    mime.setImageData(image);
    return true;
}

// The format's data as its MIME type carries it; false when it has none.
bool renderFormat(IDataObject* data, FORMATETC& format, QMimeData& mime)
{
    STGMEDIUM medium{TYMED_NULL, {nullptr}, nullptr};
    // Formats that could not be placed are turned away before GetData, which may make the object
    // produce its data.
    const bool named = isStandardFormat(format.cfFormat) || !clipboardMimeType(format.cfFormat).isEmpty();
    if (!named || FAILED(data->GetData(&format, &medium)))
        return false;
    // The result is kept so that the medium is released whether or not rendering worked.
    const bool rendered = renderClipboardMedium(format.cfFormat, medium, mime);
    ReleaseStgMedium(&medium);
    return rendered;
}

// What OleFlushClipboard puts on Qt's clipboard for the object; null when
// none of its formats could be rendered.
std::unique_ptr<QMimeData> renderClipboardData(IDataObject* data)
{
    ComPtr<IEnumFORMATETC> formats;
    if (!data || FAILED(data->EnumFormatEtc(DATADIR_GET, formats.put())))
        return nullptr;
    auto mime = std::make_unique<QMimeData>();
    FORMATETC format{};
    ULONG fetched = 0;
    while (formats->Next(1, &format, &fetched) == S_OK) {
        // A format that fails is skipped and the others still go out; the enumerator's target
        // device is freed either way.
        renderFormat(data, format, *mime);
        CoTaskMemFree(format.ptd);
    }
    if (mime->formats().isEmpty())
        return nullptr;
    return mime;
}

}  // namespace

UINT RegisterClipboardFormatW(LPCOLESTR name)
{
    if (!name || !*name)
        return 0;
    const QString text = QString::fromUtf16(name);
    const std::lock_guard registering(registeredFormatsLock());
    QStringList& names = registeredFormats();
    auto found = std::find_if(names.cbegin(), names.cend(),
                              [&](const QString& name) { return name.compare(text, Qt::CaseInsensitive) == 0; });
    qsizetype index = found - names.cbegin();
    if (found == names.cend()) {
        // The first name gets 0xC000, the second 0xC001; a name differing only in case finds the
        // earlier entry.
        names.append(text);
        index = names.size() - 1;
    }
    return firstRegisteredClipboardFormat + UINT(index);
}

QString clipboardMimeType(CLIPFORMAT format)
{
    const QString name = format == CF_METAFILEPICT ? QStringLiteral("CF_METAFILEPICT") : registeredName(format);
    if (name.isEmpty())
        return QString();
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(name);
}

HRESULT OleSetClipboard(IDataObject* data)
{
    // The new reference is taken before the old one is released, so setting the object already
    // held does not destroy it.
    if (data)
        data->AddRef();
    if (IDataObject* previous = heldObject())
        previous->Release();
    heldObject() = data;
    return S_OK;
}

bool renderClipboardMedium(CLIPFORMAT format, const STGMEDIUM& medium, QMimeData& mime,
                           const std::atomic<bool>* stop)
{
    const bool standard = isStandardFormat(format);
    // The standard formats travel in global memory only.
    if (standard)
        return medium.tymed == TYMED_HGLOBAL && renderStandardFormat(format, medium.hGlobal, mime);
    const QString type = clipboardMimeType(format);
    QByteArray bytes;
    if (type.isEmpty() || !renderMedium(medium, &bytes, stop))
        return false;
    mime.setData(type, bytes);
    return true;
}

HRESULT OleFlushClipboard()
{
    // The slot is emptied before rendering, so the object is dropped even when the flush fails,
    // and a second flush finds none.
    ComPtr<IDataObject> data(std::exchange(heldObject(), nullptr));
    std::unique_ptr<QMimeData> mime = renderClipboardData(data.get());
    if (!mime)
        return CLIPBRD_E_CANT_SET;
    // Qt's clipboard takes ownership of the content, hence the release.
    QGuiApplication::clipboard()->setMimeData(mime.release());
    return S_OK;
}
