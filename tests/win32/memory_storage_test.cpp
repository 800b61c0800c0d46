/*
 * A structured storage is exercised through its COM faces, starting from documents that have no
 * file name. Elements are created, released and opened again, so that what is read must come from
 * the storage and not from a stream still held. The tests cover names, access modes, transactions
 * and the writing of a document as one image. In a transacted storage the order matters: changes
 * reach the parent at Commit, and Revert goes back to the last commit.
 */
#include "tests/win32/com_test_support.h"

#include "win32/com_memory.h"
#include "win32/com_object.h"
#include "win32/memory_storage.h"

namespace didevod::test {
namespace {

// With STGM_CREATE an element of the same name may be replaced; without it, as in openMode,
// creating over an existing name is refused. Both ask for exclusive sharing, since elements cannot
// be had otherwise.
constexpr DWORD createMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD openMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

ComPtr<IStorage> newDocument(DWORD mode = createMode)
{
    ComPtr<IStorage> root;
    EXPECT_EQ(StgCreateDocfile(nullptr, mode, 0, root.put()), S_OK);
    return root;
}

// Reads at most 64 bytes, enough for the short texts used here. It rewinds first, because a stream
// just written stands at its end, and the length comes from what was really read.
QByteArray readAll(IStream* stream)
{
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    char buffer[64] = {};
    ULONG read = 0;
    stream->Read(buffer, sizeof buffer, &read);
    return QByteArray(buffer, read);
}

using MemoryStorageTest = ComLayerTest;

TEST_F(MemoryStorageTest, StreamsKeepWhatIsWrittenUnderNamesThatIgnoreCase)
{
    auto root = newDocument();
    ComPtr<IStream> stream;
    ASSERT_EQ(root->CreateStream(u"Contents", createMode, stream.put()), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write("graph data", 10, &written), S_OK);
    EXPECT_EQ(written, 10u);
    std::uint64_t position = 0;
    // Four back from the end of 10 bytes is position 6. The write that follows covers bytes 6 to
    // 9, so the text changes and the length stays 10.
    ASSERT_EQ(stream->Seek(-4, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position, 6u);
    stream->Write("DATA", 4, nullptr);
    stream.reset();

    ComPtr<IStream> again;
    ASSERT_EQ(root->OpenStream(u"CONTENTS", openMode, again.put()), S_OK);
    EXPECT_EQ(readAll(again.get()), QByteArray("graph DATA"));
    EXPECT_EQ(again->Seek(-1, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);

    STATSTG statistics{};
    ASSERT_EQ(again->Stat(&statistics, STATFLAG_DEFAULT), S_OK);
    // Stat gives the name as it was created, not the spelling used to open it.
    EXPECT_EQ(QString::fromUtf16(statistics.pwcsName), QStringLiteral("Contents"));
    EXPECT_EQ(statistics.cbSize, 10u);
    EXPECT_EQ(statistics.type, STGTY_STREAM);
    // Stat allocates the name and the caller frees it. With STATFLAG_NONAME there is no name to
    // free.
    CoTaskMemFree(statistics.pwcsName);
}

TEST_F(MemoryStorageTest, ElementRequestsAreChecked)
{
    auto root = newDocument();
    ComPtr<IStorage> child;
    ComPtr<IStream> stream;
    EXPECT_EQ(root->CreateStorage(u"with/slash", createMode, child.put()), STG_E_INVALIDNAME);
    // The name has 32 characters, one more than an element name may have.
    EXPECT_EQ(root->CreateStorage(u"a name of thirty-two characters!", createMode, child.put()), STG_E_INVALIDNAME);
    EXPECT_EQ(root->CreateStorage(u"Shared", STGM_CREATE | STGM_READWRITE, child.put()), STG_E_INVALIDFLAG);
    EXPECT_EQ(root->CreateStream(u"Transacted", createMode | STGM_TRANSACTED, stream.put()), STG_E_INVALIDFUNCTION);
    ASSERT_EQ(root->CreateStorage(u"Part", createMode, child.put()), S_OK);
    // The name differs only in case and so counts as taken; openMode does not allow replacing it.
    EXPECT_EQ(root->CreateStorage(u"part", openMode, child.put()), STG_E_FILEALREADYEXISTS);
    // The name exists, but as a storage. Looking for a stream must not find it.
    EXPECT_EQ(root->OpenStream(u"Part", openMode, stream.put()), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->OpenStorage(u"Missing", openMode, child.put()), STG_E_FILENOTFOUND);
    EXPECT_EQ(StgCreateDocfile(u"graph.stg", createMode, 0, child.put()), STG_E_INVALIDNAME);
}

TEST_F(MemoryStorageTest, ReadOnlyElementsRefuseWrites)
{
    auto root = newDocument();
    ComPtr<IStorage> child;
    ASSERT_EQ(root->CreateStorage(u"Part", createMode, child.put()), S_OK);
    child.reset();
    ASSERT_EQ(root->OpenStorage(u"Part", STGM_SHARE_EXCLUSIVE | STGM_READ, child.put()), S_OK);
    ComPtr<IStream> stream;
    // The mode of the open storage decides, even though the new stream itself asks for write
    // access.
    EXPECT_EQ(child->CreateStream(u"Contents", createMode, stream.put()), STG_E_ACCESSDENIED);
    EXPECT_EQ(child->SetClass(IID_IStorage), STG_E_ACCESSDENIED);

    ASSERT_EQ(root->CreateStream(u"Contents", createMode, stream.put()), S_OK);
    stream.reset();
    ASSERT_EQ(root->OpenStream(u"Contents", STGM_SHARE_EXCLUSIVE | STGM_READ, stream.put()), S_OK);
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);
}

// A transacted storage shows its parent nothing until it commits.
TEST_F(MemoryStorageTest, TransactedStorageHandsItsContentsOverOnCommit)
{
    auto root = newDocument();
    ComPtr<IStorage> transacted;
    ASSERT_EQ(root->CreateStorage(u"Container", createMode | STGM_TRANSACTED, transacted.put()), S_OK);
    const CLSID classId{0x0A1B2C3D, 0x1111, 0x2222, 0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66};
    transacted->SetClass(classId);
    ComPtr<IStream> stream;
    ASSERT_EQ(transacted->CreateStream(u"Contents", createMode, stream.put()), S_OK);
    stream->Write("state", 5, nullptr);
    stream.reset();

    // Opens the container through its parent each time, so that it shows what the parent holds at
    // that moment. The opening succeeds before the commit too: the element exists, only its
    // contents are missing.
    auto parentView = [&] {
        ComPtr<IStorage> view;
        EXPECT_EQ(root->OpenStorage(u"Container", openMode, view.put()), S_OK);
        return view;
    };
    ComPtr<IStream> seen;
    EXPECT_EQ(parentView()->OpenStream(u"Contents", openMode, seen.put()), STG_E_FILENOTFOUND);

    ASSERT_EQ(transacted->Commit(0), S_OK);
    auto committed = parentView();
    ASSERT_EQ(committed->OpenStream(u"Contents", openMode, seen.put()), S_OK);
    EXPECT_EQ(readAll(seen.get()), QByteArray("state"));
    STATSTG statistics{};
    committed->Stat(&statistics, STATFLAG_NONAME);
    EXPECT_EQ(statistics.clsid, classId);
    EXPECT_EQ(statistics.pwcsName, nullptr);

    // This removal is never committed, so Revert brings the stream back as it was at the commit
    // above.
    transacted->DestroyElement(u"Contents");
    ASSERT_EQ(transacted->Revert(), S_OK);
    EXPECT_EQ(transacted->OpenStream(u"Contents", openMode, seen.put()), S_OK);
}

// A document's image is written whole unless it is asked to stop; asked,
// it stops within a piece of a large stream and says so.
TEST_F(MemoryStorageTest, AnImageStopsWhenAskedWithinALargeStream)
{
    auto root = newDocument();
    ComPtr<IStream> stream;
    ASSERT_EQ(root->CreateStream(u"Contents", createMode, stream.put()), S_OK);
    // 17 MiB, so that the stream is much larger than one piece of the image writing.
    QByteArray large(qsizetype{17} << 20, '\0');
    // The first byte of each 4096-byte block gets the block's number, cut to eight bits: the byte
    // at 8192 becomes 2. The contents are therefore not the same throughout.
    for (qsizetype k = 0; k < large.size(); k += 4096)
        large[k] = char(k >> 12);
    ASSERT_EQ(stream->Write(large.constData(), ULONG(large.size()), nullptr), S_OK);
    stream.reset();

    QByteArray whole;
    ASSERT_EQ(StgWriteImage(root.get(), &whole), S_OK);
    EXPECT_GT(whole.size(), large.size());
    std::atomic<bool> stop = false;
    QByteArray unstopped;
    // A flag that stays false must change nothing compared with passing no flag.
    ASSERT_EQ(StgWriteImage(root.get(), &unstopped, &stop), S_OK);
    EXPECT_EQ(unstopped, whole);
    // The flag is set before the call starts. The output may already hold something when the
    // writing gives up, but less than the stream alone.
    stop = true;
    QByteArray stopped;
    EXPECT_EQ(StgWriteImage(root.get(), &stopped, &stop), E_ABORT);
    EXPECT_LT(stopped.size(), large.size());
}

}  // namespace
}  // namespace didevod::test
