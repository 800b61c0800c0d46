#pragma once

// The clipboard of our component-object layer, a bridge to Qt's clipboard.
// OleSetClipboard hands the clipboard a data object (it keeps a reference);
// OleFlushClipboard renders every format the object offers through its
// GetData, puts the results on QGuiApplication::clipboard() as one QMimeData
// and drops the object. Until a flush Qt's clipboard keeps what it had.
//
// Formats travel under the MIME type
// application/x-qt-windows-mime;value="<name>", the name being a registered
// format's name or "CF_METAFILEPICT". The bytes, by medium:
//   storage: the storage's image (StgWriteImage, memory_storage.h);
//   metafile picture: mapping mode, x extent, y extent (int32 each), the
//     metafile's byte count (uint32) and its bytes, little-endian;
//   global memory: the block's bytes.
// Two standard formats in global memory go where other programs look for
// them instead: a device-independent bitmap (CF_DIB) becomes the clipboard's
// image (offered as image/png and the like), UTF-16 text (CF_UNICODETEXT)
// its plain text.
// Formats of other media, or without a name, are not rendered.

#include "win32/data_transfer.h"

#include <QString>

#include <atomic>

class QByteArray;
class QMimeData;

inline constexpr HRESULT CLIPBRD_E_CANT_SET = MakeHresult(0x800401D2u);
inline constexpr UINT firstRegisteredClipboardFormat = 0xC000;

// One stable id per name (letter case ignored), from 0xC000 up; 0 for a null
// or empty name.
UINT RegisterClipboardFormatW(LPCOLESTR name);

// The MIME type a clipboard format travels under; empty for a format
// without a name.
QString clipboardMimeType(CLIPFORMAT format);

// Replaces the object the clipboard holds (null: none).
HRESULT OleSetClipboard(IDataObject* data);
// Renders one medium of the format into the content as OleFlushClipboard
// renders what the object gives; false, the content unchanged, when it
// cannot be rendered or stop was set while a storage's image was written
// (StgWriteImage). It touches no clipboard, so it may run off the window's
// thread (the content then moved to it).
bool renderClipboardMedium(CLIPFORMAT format, const STGMEDIUM& medium, QMimeData& mime,
                           const std::atomic<bool>* stop = nullptr);
// Renders the held object onto Qt's clipboard and releases it.
// CLIPBRD_E_CANT_SET, Qt's clipboard unchanged, when no object is held or
// none of its formats could be rendered.
HRESULT OleFlushClipboard();
