// The clipboard bridge, documents on global memory and metafiles: what a
// flush puts on Qt's clipboard, checked against the documented layouts.

#include "tests/win32/com_test_support.h"
#include "tests/win32/storage_image_reader.h"

#include "win32/clipboard_bitmap.h"
#include "win32/com_object.h"
#include "win32/graph_data_object.h"
#include "win32/lock_bytes.h"
#include "win32/memory_storage.h"
#include "win32/metafile.h"
#include "win32/ole_clipboard.h"
#include "win32/ole_persistence.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace didevod::test {
namespace {

const CLSID documentClass{0x11223344, 0x5566, 0x7788, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00};
const QString embeddedMime = QStringLiteral("application/x-qt-windows-mime;value=\"Embedded Object\"");
const QString pictureMime = QStringLiteral("application/x-qt-windows-mime;value=\"CF_METAFILEPICT\"");

// A failed ASSERT here returns only from this helper: the test is marked as failed, but its caller
// carries on with the next statement.
void writeStream(IStorage* storage, const char16_t* name, const QByteArray& bytes)
{
    ComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, documentMode, stream.put()), S_OK);
    ASSERT_EQ(stream->Write(bytes.constData(), ULONG(bytes.size()), nullptr), S_OK);
}

// A document of one class with a stream and a sub-storage holding another.
ComPtr<IStorage> sampleDocument()
{
    ComPtr<IStorage> document;
    StgCreateDocfile(nullptr, documentMode, 0, document.put());
    // Only the outer document gets a class. The inner storage is left without one, and the flush
    // test expects to read it back as a null id.
    WriteClassStg(document.get(), documentClass);
    writeStream(document.get(), u"Contents", QByteArrayLiteral("graph bytes"));
    ComPtr<IStorage> inner;
    document->CreateStorage(u"Inner", documentMode, inner.put());
    writeStream(inner.get(), u"Notes", QByteArrayLiteral("n"));
    return document;
}

// A data object of one storage format.
ComPtr<IDataObject> storageDataObject(IStorage* document)
{
    FORMATETC format{CLIPFORMAT(RegisterClipboardFormatW(u"Embedded Object")), nullptr, DVASPECT_CONTENT, -1,
                     TYMED_ISTORAGE};
    STGMEDIUM medium{TYMED_ISTORAGE, {nullptr}, nullptr};
    medium.pstg = document;
    // The medium carries a reference of its own, which the data object gives back when it ends.
    // Without this call the caller's pointer and the data object would both release the same
    // reference.
    document->AddRef();
    return ComPtr<IDataObject>(new GraphDataObject(&format, &medium, 1));
}

// Puts a known text on Qt's clipboard before each test, so that a test can tell a flush that
// changed the clipboard from one that left it alone. The base class sets up first.
class OleClipboardTest : public ComLayerTest {
protected:
    void SetUp() override
    {
        ComLayerTest::SetUp();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
};

// Registration ignores the case of a name and answers 0 for an empty or null one. The MIME type
// carries the name, quoted, as its value, and a format without a mapping, such as CF_TEXT, gives
// an empty string.
TEST_F(OleClipboardTest, RegistersOneStableIdPerName)
{
    const UINT embedded = RegisterClipboardFormatW(u"Embedded Object");
    EXPECT_GE(embedded, firstRegisteredClipboardFormat);
    EXPECT_EQ(RegisterClipboardFormatW(u"embedded object"), embedded);
    const UINT other = RegisterClipboardFormatW(u"Didevod Test Format");
    EXPECT_NE(other, embedded);
    EXPECT_GE(other, firstRegisteredClipboardFormat);
    EXPECT_EQ(RegisterClipboardFormatW(u"Didevod Test Format"), other);
    EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
    EXPECT_EQ(RegisterClipboardFormatW(nullptr), 0u);
    EXPECT_EQ(clipboardMimeType(CLIPFORMAT(embedded)), embeddedMime);
    EXPECT_EQ(clipboardMimeType(CF_METAFILEPICT), pictureMime);
    EXPECT_EQ(clipboardMimeType(CF_TEXT), QString());
}

// OleSetClipboard only holds on to the data object; the storage is rendered to bytes at the flush.
// The text is therefore still the one from SetUp after the first call.
TEST_F(OleClipboardTest, FlushPutsTheStorageImageOnTheClipboard)
{
    ComPtr<IStorage> document = sampleDocument();
    ComPtr<IDataObject> data = storageDataObject(document.get());
    ASSERT_EQ(OleSetClipboard(data.get()), S_OK);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "nothing moves before the flush";
    ASSERT_EQ(OleFlushClipboard(), S_OK);

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The list holds exactly one entry, so the flush replaces what was there and the text from
    // SetUp is gone.
    EXPECT_EQ(mime->formats(), QStringList{embeddedMime});
    ReadStorage read;
    ASSERT_TRUE(readStorageImage(mime->data(embeddedMime), &read));
    EXPECT_EQ(read.clsid, QUuid(documentClass));
    EXPECT_EQ(read.streams.value("Contents"), "graph bytes");
    ASSERT_TRUE(read.storages.contains("Inner"));
    EXPECT_EQ(read.storages["Inner"].streams.value("Notes"), "n");
    EXPECT_EQ(read.storages["Inner"].clsid, QUuid());
}

TEST_F(OleClipboardTest, FlushWithoutAnObjectLeavesTheClipboard)
{
    // Nothing has been set yet, so there is nothing to render.
    EXPECT_EQ(OleFlushClipboard(), CLIPBRD_E_CANT_SET);
    ComPtr<IStorage> document = sampleDocument();
    // The temporary pointer ends with this statement, which leaves the clipboard as the only
    // holder of the data object. Once the local document pointer is reset too, two objects are
    // alive, each held by exactly one other party.
    ASSERT_EQ(OleSetClipboard(storageDataObject(document.get()).get()), S_OK);
    document.reset();
    EXPECT_EQ(liveCounts().comObjects, 2) << "the clipboard holds the object, which holds the document";
    // A null object empties the bridge without touching Qt's clipboard: both objects go, a later
    // flush has nothing to render, and the text stays.
    ASSERT_EQ(OleSetClipboard(nullptr), S_OK);
    EXPECT_EQ(liveCounts().comObjects, 0);
    EXPECT_EQ(OleFlushClipboard(), CLIPBRD_E_CANT_SET);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

// A data object handed to the clipboard and never flushed goes when the
// clipboard takes the next one.
TEST_F(OleClipboardTest, ANewObjectReleasesTheUnflushedOne)
{
    ComPtr<IStorage> firstDocument = sampleDocument();
    ComPtr<IDataObject> first = storageDataObject(firstDocument.get());
    ASSERT_EQ(OleSetClipboard(first.get()), S_OK);
    // detach gives up the pointer without releasing it, so this Release drops the test's own
    // reference and its return value is what remains.
    EXPECT_EQ(first.detach()->Release(), 1u) << "the clipboard's reference is left";
    firstDocument.reset();
    EXPECT_EQ(liveCounts().comObjects, 2);

    ComPtr<IStorage> secondDocument = sampleDocument();
    ComPtr<IDataObject> second = storageDataObject(secondDocument.get());
    // Four objects are alive just before this call, two data objects and two documents. Taking the
    // second data object drops the first, which in turn drops its document, so two are left.
    ASSERT_EQ(OleSetClipboard(second.get()), S_OK);
    EXPECT_EQ(liveCounts().comObjects, 2) << "the first object and its document went";
    ASSERT_EQ(OleFlushClipboard(), S_OK);
}

TEST_F(OleClipboardTest, ADocumentOnGlobalMemoryWritesItsImageThereAtCommit)
{
    ComPtr<ILockBytes> bytes;
    // The null handle asks for a new memory block, and the 1 ties that block to the last release
    // of the byte array. The counts at the end of the test depend on both.
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, 1, bytes.put()), S_OK);
    ComPtr<IStorage> document;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), documentMode, 0, document.put()), S_OK);
    WriteClassStg(document.get(), documentClass);
    writeStream(document.get(), u"Contents", QByteArrayLiteral("graph bytes"));
    // The image reaches the byte array at the commit, so the size and bytes below are read only
    // after it.
    ASSERT_EQ(document->Commit(0), S_OK);

    STATSTG statistics{};
    ASSERT_EQ(bytes->Stat(&statistics, STATFLAG_NONAME), S_OK);
    QByteArray stored(qsizetype(statistics.cbSize), '\0');
    ULONG read = 0;
    ASSERT_EQ(bytes->ReadAt(0, stored.data(), ULONG(stored.size()), &read), S_OK);
    EXPECT_EQ(read, ULONG(stored.size()));
    // StgWriteImage renders the same document directly, so equal bytes show that the commit stores
    // the plain image with nothing before or after it.
    QByteArray image;
    ASSERT_EQ(StgWriteImage(document.get(), &image), S_OK);
    EXPECT_EQ(stored, image);
    ReadStorage parsed;
    ASSERT_TRUE(readStorageImage(stored, &parsed));
    EXPECT_EQ(parsed.streams.value("Contents"), "graph bytes");

    EXPECT_EQ(liveCounts().storages, 1);
    EXPECT_EQ(liveCounts().globalBlocks, 1);
    // The document holds its own reference on the byte array, so dropping the test's pointer frees
    // nothing. The block goes when the document does.
    bytes.reset();
    EXPECT_EQ(liveCounts().globalBlocks, 1) << "the document keeps its bytes";
    document.reset();
    EXPECT_EQ(liveCounts().storages, 0);
    EXPECT_EQ(liveCounts().globalBlocks, 0) << "deleted with the last release";
}

// A copy is a separate handle with its own bytes: it outlives the original. Asking for a copy in a
// file gives null.
TEST_F(OleClipboardTest, MetafilesAreCopiedInMemoryOnly)
{
    const QByteArray bytes = QByteArrayLiteral("drawing");
    HMETAFILE metafile = SetMetaFileBitsEx(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.constData()));
    ASSERT_NE(metafile, nullptr);
    EXPECT_EQ(CopyMetaFileA(metafile, "copy.wmf"), nullptr);
    HMETAFILE copy = CopyMetaFileA(metafile, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, metafile);
    EXPECT_EQ(liveCounts().metafiles, 2);
    EXPECT_TRUE(DeleteMetaFile(metafile));
    // A deleted handle is recognised as such: deleting it again reports failure, and copying it
    // gives null.
    EXPECT_FALSE(DeleteMetaFile(metafile));
    EXPECT_EQ(CopyMetaFileA(metafile, nullptr), nullptr);
    // The first call passes no buffer and returns the size; the second fills a buffer of that
    // size.
    QByteArray copied(qsizetype(GetMetaFileBitsEx(copy, 0, nullptr)), '\0');
    GetMetaFileBitsEx(copy, UINT(copied.size()), copied.data());
    EXPECT_EQ(copied, bytes);
    EXPECT_TRUE(DeleteMetaFile(copy));
}

TEST_F(OleClipboardTest, ABitmapAndUnicodeTextBecomeTheClipboardsImageAndText)
{
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    // One odd pixel in the top right corner makes the picture asymmetric, so an image that came
    // back flipped or mirrored would compare unequal.
    picture.setPixelColor(4, 0, Qt::blue);
    const QByteArray dib = DibFromImage(picture);
    const std::u16string text = u"x\ty\n1\t2\n";
    FORMATETC formats[] = {{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
                           {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}};
    STGMEDIUM media[2] = {{TYMED_HGLOBAL, {nullptr}, nullptr}, {TYMED_HGLOBAL, {nullptr}, nullptr}};
    media[0].hGlobal = GlobalCopyOfBytes(dib.constData(), std::size_t(dib.size()));
    // The block includes the terminating zero: 8 characters and the terminator make 9 units, or 18
    // bytes. The text read back below ends without it.
    media[1].hGlobal = GlobalCopyOfBytes(text.c_str(), (text.size() + 1) * sizeof(char16_t));
    ComPtr<IDataObject> data(new GraphDataObject(formats, media, 2));
    ASSERT_EQ(OleSetClipboard(data.get()), S_OK);
    ASSERT_EQ(OleFlushClipboard(), S_OK);

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasImage());
    // QImage compares the pixel format as well as the pixels, so the result is brought to the
    // format of the original first.
    EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(mime->text(), "x\ty\n1\t2\n");
}

TEST_F(OleClipboardTest, ABitmapThatIsNoBitmapIsNotRendered)
{
    // Read as a bitmap header, the first four bytes give a header size of 0x78787878, far beyond
    // the 64 bytes of the block. With its only format unusable, the flush fails as a whole and
    // leaves Qt's clipboard untouched.
    const QByteArray notABitmap(64, 'x');
    FORMATETC format{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{TYMED_HGLOBAL, {nullptr}, nullptr};
    medium.hGlobal = GlobalCopyOfBytes(notABitmap.constData(), std::size_t(notABitmap.size()));
    ComPtr<IDataObject> data(new GraphDataObject(&format, &medium, 1));
    ASSERT_EQ(OleSetClipboard(data.get()), S_OK);
    EXPECT_EQ(OleFlushClipboard(), CLIPBRD_E_CANT_SET);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

}  // namespace
}  // namespace didevod::test
