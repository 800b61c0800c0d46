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
#include <utility>
#include <vector>

namespace {

QStringList& registeredFormats()
{
    static QStringList names;
    return names;
}

IDataObject*& heldObject()
{
    static IDataObject* object = nullptr;
    return object;
}

QString registeredName(CLIPFORMAT format)
{
    const QStringList& names = registeredFormats();
    const qsizetype index = qsizetype(format) - qsizetype(firstRegisteredClipboardFormat);
    return index >= 0 && index < names.size() ? names[index] : QString();
}

bool renderGlobal(HGLOBAL block, QByteArray* bytes)
{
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
    const METAFILEPICT copy = *picture;
    GlobalUnlock(block);
    const UINT size = GetMetaFileBitsEx(copy.hMF, 0, nullptr);
    if (size == 0)
        return false;
    std::vector<char> metafile(size);
    GetMetaFileBitsEx(copy.hMF, size, metafile.data());
    QDataStream out(bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(copy.mm) << qint32(copy.xExt) << qint32(copy.yExt) << quint32(size);
    out.writeRawData(metafile.data(), int(size));
    return true;
}

bool renderMedium(const STGMEDIUM& medium, QByteArray* bytes)
{
    switch (medium.tymed) {
    case TYMED_ISTORAGE: return SUCCEEDED(StgWriteImage(medium.pstg, bytes));
    case TYMED_MFPICT: return renderMetafilePicture(medium.hMetaFilePict, bytes);
    case TYMED_HGLOBAL: return renderGlobal(medium.hGlobal, bytes);
    default: return false;
    }
}

bool isStandardFormat(CLIPFORMAT format)
{
    return format == CF_DIB || format == CF_UNICODETEXT;
}

// A bitmap as an image and text as text: Qt's clipboard offers them under
// the types other programs read (image/png and the like, text/plain).
bool renderStandardFormat(CLIPFORMAT format, const QByteArray& bytes, QMimeData& mime)
{
    if (format == CF_DIB) {
        const QImage image = ImageFromDib(bytes);
        if (image.isNull())
            return false;
        mime.setImageData(image);
        return true;
    }
    const qsizetype units = bytes.size() / qsizetype(sizeof(char16_t));
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), units);
    text.truncate(text.indexOf(QChar(u'\0')) < 0 ? text.size() : text.indexOf(QChar(u'\0')));
    mime.setText(text);
    return true;
}

// The format's data as its MIME type carries it; false when it has none.
bool renderFormat(IDataObject* data, FORMATETC& format, QMimeData& mime)
{
    const bool standard = isStandardFormat(format.cfFormat);
    const QString type = clipboardMimeType(format.cfFormat);
    STGMEDIUM medium{TYMED_NULL, {nullptr}, nullptr};
    if ((type.isEmpty() && !standard) || FAILED(data->GetData(&format, &medium)))
        return false;
    // The standard formats travel in global memory only.
    const bool usable = !standard || medium.tymed == TYMED_HGLOBAL;
    QByteArray bytes;
    bool rendered = usable && renderMedium(medium, &bytes);
    ReleaseStgMedium(&medium);
    if (rendered && standard)
        rendered = renderStandardFormat(format.cfFormat, bytes, mime);
    else if (rendered)
        mime.setData(type, bytes);
    return rendered;
}

}  // namespace

UINT RegisterClipboardFormatW(LPCOLESTR name)
{
    if (!name || !*name)
        return 0;
    const QString text = QString::fromUtf16(name);
    QStringList& names = registeredFormats();
    auto found = std::find_if(names.cbegin(), names.cend(),
                              [&](const QString& name) { return name.compare(text, Qt::CaseInsensitive) == 0; });
    qsizetype index = found - names.cbegin();
    if (found == names.cend()) {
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
    if (data)
        data->AddRef();
    if (IDataObject* previous = heldObject())
        previous->Release();
    heldObject() = data;
    return S_OK;
}

HRESULT OleFlushClipboard()
{
    ComPtr<IDataObject> data(std::exchange(heldObject(), nullptr));
    if (!data)
        return CLIPBRD_E_CANT_SET;
    ComPtr<IEnumFORMATETC> formats;
    if (FAILED(data->EnumFormatEtc(DATADIR_GET, formats.put())))
        return CLIPBRD_E_CANT_SET;
    auto mime = std::make_unique<QMimeData>();
    FORMATETC format{};
    ULONG fetched = 0;
    while (formats->Next(1, &format, &fetched) == S_OK) {
        renderFormat(data.get(), format, *mime);
        CoTaskMemFree(format.ptd);
    }
    if (mime->formats().isEmpty())
        return CLIPBRD_E_CANT_SET;
    QGuiApplication::clipboard()->setMimeData(mime.release());
    return S_OK;
}
