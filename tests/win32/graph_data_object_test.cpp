// The clipboard data object and its format walk, driven through their COM
// faces as a pasting application would.

#include "tests/win32/com_test_support.h"

#include "win32/graph_data_object.h"
#include "win32/memory_storage.h"
#include "win32/metafile.h"
#include "win32/ole_clipboard.h"

#include <QByteArray>

#include <cstring>
#include <vector>

namespace didevod::test {
namespace {

// These bytes go in through SetMetaFileBitsEx and are compared with what GetMetaFileBitsEx gives
// back, so a copied picture is known by its contents.
const QByteArray metafileBytes = QByteArrayLiteral("stand-in metafile");

// A registered format has no constant of its own. Registering the same name again gives the same
// number, so each call here can be compared with what the data object stored.
CLIPFORMAT embeddedObject()
{
    return CLIPFORMAT(RegisterClipboardFormatW(u"Embedded Object"));
}

// The index of -1 asks for the whole of the data, and the null pointer says that no target device
// matters. Only the target device test fills that pointer afterwards.
FORMATETC formatOf(CLIPFORMAT format, DWORD media, DWORD aspect = DVASPECT_CONTENT)
{
    return FORMATETC{format, nullptr, aspect, -1, media};
}

// A picture medium has two layers: a global block, and the metafile whose handle lies inside it.
// The null last member of the medium means that no other object frees it, so whoever receives the
// medium must free both layers.
STGMEDIUM pictureMedium()
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
    *picture = METAFILEPICT{MM_ANISOTROPIC, 5080, 2540,
                            SetMetaFileBitsEx(UINT(metafileBytes.size()),
                                              reinterpret_cast<const BYTE*>(metafileBytes.constData()))};
    // The lock was needed only to write the record. The block is handed over unlocked, so that its
    // next holder starts without a lock left over from here.
    GlobalUnlock(block);
    STGMEDIUM medium{TYMED_MFPICT, {nullptr}, nullptr};
    medium.hMetaFilePict = block;
    return medium;
}

// The reference count an object has now.
ULONG referencesOf(IUnknown* object)
{
    // COM has no call that only reads the count, but Release returns what is left. With a count of
    // 1, AddRef makes it 2 and Release returns 1, so the object ends as it was.
    object->AddRef();
    return object->Release();
}

// Each test starts with a data object that holds two formats in a fixed order: the embedded object
// first, the picture second. The walk tests depend on that order.
class GraphDataObjectTest : public ComLayerTest {
protected:
    void SetUp() override
    {
        ComLayerTest::SetUp();
        StgCreateDocfile(nullptr, documentMode, 0, &storage_);
        std::vector<FORMATETC> formats{formatOf(embeddedObject(), TYMED_ISTORAGE),
                                       formatOf(CF_METAFILEPICT, TYMED_MFPICT)};
        // The reference that StgCreateDocfile gave goes into this medium and on to the data
        // object. The fixture therefore never releases storage_ itself.
        STGMEDIUM storageMedium{TYMED_ISTORAGE, {nullptr}, nullptr};
        storageMedium.pstg = storage_;
        std::vector<STGMEDIUM> media{storageMedium, pictureMedium()};
        // The two arrays run in parallel: format 0 belongs to medium 0, format 1 to medium 1, and
        // the count of 2 covers both. The vectors end with SetUp, so the object cannot go on using
        // their memory. It starts with one reference, which TearDown gives back.
        data_ = new GraphDataObject(formats.data(), media.data(), 2);
    }

    void TearDown() override
    {
        data_->Release();
        ComLayerTest::TearDown();
    }

    IStorage* storage_ = nullptr;  // the data object holds the reference
    IDataObject* data_ = nullptr;
};

// A request is met when its format and aspect match a stored entry and the media masks have a bit
// in common. TYMED_ISTORAGE | TYMED_HGLOBAL against a stored TYMED_ISTORAGE leaves TYMED_ISTORAGE,
// so the storage is handed out. The answer names that one medium, not the mask that was asked for.
TEST_F(GraphDataObjectTest, AnswersRequestsThatShareAMediumBitWithAStoredFormat)
{
    struct Case {
        const char* what;
        FORMATETC request;
        HRESULT result;
        // The kind of medium the caller finds afterwards. A refused request must leave TYMED_NULL,
        // so that there is nothing to free.
        DWORD medium;
    };
    const Case cases[] = {
        {"embedded object on global memory only", formatOf(embeddedObject(), TYMED_HGLOBAL), DV_E_FORMATETC,
         TYMED_NULL},
        {"embedded object as a storage", formatOf(embeddedObject(), TYMED_ISTORAGE | TYMED_HGLOBAL), S_OK,
         TYMED_ISTORAGE},
        {"picture on either of two media", formatOf(CF_METAFILEPICT, TYMED_MFPICT | TYMED_HGLOBAL), S_OK,
         TYMED_MFPICT},
        {"picture of another aspect", formatOf(CF_METAFILEPICT, TYMED_MFPICT, 4), DV_E_FORMATETC, TYMED_NULL},
        {"a format not held", formatOf(CF_TEXT, TYMED_HGLOBAL), DV_E_FORMATETC, TYMED_NULL},
    };
    for (const Case& c : cases) {
        // The table is constant while the COM calls take a pointer they could write through, so
        // each case works on a copy.
        FORMATETC request = c.request;
        EXPECT_EQ(data_->QueryGetData(&request), c.result == S_OK ? S_OK : DV_E_FORMATETC) << c.what;
        STGMEDIUM medium{TYMED_NULL, {nullptr}, nullptr};
        EXPECT_EQ(data_->GetData(&request, &medium), c.result) << c.what;
        EXPECT_EQ(medium.tymed, c.medium) << c.what;
        EXPECT_EQ(medium.pUnkForRelease, nullptr) << c.what;
        // This runs for refused requests too: a medium of TYMED_NULL has nothing to release. For
        // the others it frees by the kind of medium, as pUnkForRelease is null.
        ReleaseStgMedium(&medium);
    }
}

// A storage is shared, not copied: the caller gets the same pointer with a reference of its own.
// Pictures are treated differently, as the next test shows.
TEST_F(GraphDataObjectTest, HandsOutTheStorageWithAReference)
{
    // Counts are compared with this starting value, so the test does not depend on how many
    // references the data object itself keeps.
    const ULONG before = referencesOf(storage_);
    FORMATETC request = formatOf(embeddedObject(), TYMED_ISTORAGE);
    STGMEDIUM medium{TYMED_NULL, {nullptr}, nullptr};
    ASSERT_EQ(data_->GetData(&request, &medium), S_OK);
    EXPECT_EQ(medium.pstg, storage_);
    EXPECT_EQ(referencesOf(storage_), before + 1);
    ReleaseStgMedium(&medium);
    EXPECT_EQ(referencesOf(storage_), before);
}

// A caller's medium that is not empty on entry is filled all the same.
TEST_F(GraphDataObjectTest, HandsOutACopyOfThePictureEvenIntoAFilledMedium)
{
    FORMATETC request = formatOf(CF_METAFILEPICT, TYMED_MFPICT);
    STGMEDIUM medium{TYMED_HGLOBAL, {nullptr}, nullptr};
    // The stored picture is already counted here. Only the difference tells whether GetData made
    // another metafile.
    const long metafilesBefore = liveCounts().metafiles;
    ASSERT_EQ(data_->GetData(&request, &medium), S_OK);
    ASSERT_EQ(medium.tymed, TYMED_MFPICT);
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(medium.hMetaFilePict));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mm, MM_ANISOTROPIC);
    EXPECT_EQ(picture->xExt, 5080);
    EXPECT_EQ(picture->yExt, 2540);
    // The first call, without a buffer, only returns the size. The second fills an array of
    // exactly that length, so the comparison also catches a copy that is too long or too short.
    QByteArray bytes(qsizetype(GetMetaFileBitsEx(picture->hMF, 0, nullptr)), '\0');
    GetMetaFileBitsEx(picture->hMF, UINT(bytes.size()), bytes.data());
    EXPECT_EQ(bytes, metafileBytes);
    GlobalUnlock(medium.hMetaFilePict);
    EXPECT_EQ(liveCounts().metafiles, metafilesBefore + 1) << "the caller's own copy";
    ReleaseStgMedium(&medium);
    // Releasing the medium must free the metafile inside the block as well as the block. The count
    // falls by one only, because the data object keeps its own picture.
    EXPECT_EQ(liveCounts().metafiles, metafilesBefore);
}

// The request and medium are well formed, so the first answers are the operations' own and not the
// result of an argument check. Null arguments are tried separately at the end.
TEST_F(GraphDataObjectTest, FixedAnswersOfTheOtherOperations)
{
    FORMATETC request = formatOf(CF_METAFILEPICT, TYMED_MFPICT);
    STGMEDIUM medium{TYMED_NULL, {nullptr}, nullptr};
    // It starts with a format other than that of the request, so that a write by
    // GetCanonicalFormatEtc would show.
    FORMATETC canonical = formatOf(CF_TEXT, TYMED_HGLOBAL);
    DWORD connection = 7;
    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(data_->GetDataHere(&request, &medium), E_NOTIMPL);
    EXPECT_EQ(data_->SetData(&request, &medium, 1), E_NOTIMPL);
    EXPECT_EQ(data_->DAdvise(&request, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(data_->DUnadvise(connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(data_->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
    // DATADIR_SET asks for the formats that SetData would take. There are none, since SetData
    // itself is not implemented.
    EXPECT_EQ(data_->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    EXPECT_EQ(data_->GetCanonicalFormatEtc(&request, &canonical), DATA_S_SAMEFORMATETC);
    EXPECT_EQ(canonical.cfFormat, CF_TEXT) << "the output format is not written";
    EXPECT_EQ(data_->GetData(nullptr, &medium), E_INVALIDARG);
    EXPECT_EQ(data_->GetData(&request, nullptr), E_INVALIDARG);
    EXPECT_EQ(data_->QueryGetData(nullptr), E_INVALIDARG);
    // The same medium went through GetDataHere, SetData and a GetData without a request. None of
    // these refusals may change it.
    EXPECT_EQ(medium.tymed, TYMED_NULL);
}

TEST_F(GraphDataObjectTest, AnswersItsOwnFacesAndCountsReferences)
{
    // The pointer starts out as something other than null, because a refused QueryInterface has to
    // clear it.
    void* face = reinterpret_cast<void*>(1);
    EXPECT_EQ(data_->QueryInterface(IID_IEnumFORMATETC, &face), E_NOINTERFACE);
    EXPECT_EQ(face, nullptr);
    for (const IID& iid : {IID_IUnknown, IID_IDataObject}) {
        ASSERT_EQ(data_->QueryInterface(iid, &face), S_OK);
        // Both faces must be the same address, so that callers can compare IUnknown pointers to
        // tell whether two faces belong to one object.
        EXPECT_EQ(face, static_cast<void*>(data_));
        // The fixture's reference and the one just handed out make 2. The Release below brings the
        // count back to 1, so the second pass starts equal.
        EXPECT_EQ(referencesOf(data_), 2u);
        EXPECT_EQ(static_cast<IUnknown*>(face)->Release(), 1u);
    }
}

// One step of a script run on a fresh walk over the two stored formats.
struct Step {
    // Reset takes no count, so its steps carry a 0 there that is not used.
    enum Operation { Next, Skip, Reset } operation;
    ULONG count;
    HRESULT result;
    ULONG fetched;  // Next only
};

// A walk must never pass the two stored formats. Asking for 3 gives 2 with S_FALSE, and asking
// again gives 0. A skip that lands exactly on the end is still S_OK, while a longer one gives
// S_FALSE and stops at the end, even for the largest count.
TEST_F(GraphDataObjectTest, WalksItsFormatsWithinTheirNumber)
{
    const struct {
        const char* what;
        std::vector<Step> steps;
    } scripts[] = {
        {"more wanted than held, then past the end",
         {{Step::Next, 3, S_FALSE, 2}, {Step::Next, 1, S_FALSE, 0}}},
        {"skip to the end", {{Step::Skip, 2, S_OK, 0}, {Step::Next, 1, S_FALSE, 0}}},
        {"skip beyond the end stops there", {{Step::Skip, 3, S_FALSE, 0}, {Step::Next, 2, S_FALSE, 0}}},
        {"skip by the largest count", {{Step::Skip, 0xFFFFFFFFu, S_FALSE, 0}, {Step::Next, 1, S_FALSE, 0}}},
        {"reset after a skip", {{Step::Skip, 1, S_OK, 0}, {Step::Reset, 0, S_OK, 0}, {Step::Next, 2, S_OK, 2}}},
        {"a count of 0", {{Step::Next, 0, E_INVALIDARG, 0}}},
    };
    for (const auto& script : scripts) {
        // Each script gets a new walk, so the position reached by one does not carry over to the
        // next.
        ComPtr<IEnumFORMATETC> walk;
        ASSERT_EQ(data_->EnumFormatEtc(DATADIR_GET, walk.put()), S_OK);
        for (const Step& step : script.steps) {
            // Three places are enough for the longest request in the scripts, which is for 3
            // formats.
            FORMATETC formats[3]{};
            // No script expects 99, so a Next that leaves the number unwritten fails. A refused
            // count of 0 must set it to 0 as well.
            ULONG fetched = 99;
            switch (step.operation) {
            case Step::Next:
                EXPECT_EQ(walk->Next(step.count, formats, &fetched), step.result) << script.what;
                EXPECT_EQ(fetched, step.fetched) << script.what;
                break;
            case Step::Skip: EXPECT_EQ(walk->Skip(step.count), step.result) << script.what; break;
            case Step::Reset: EXPECT_EQ(walk->Reset(), step.result) << script.what; break;
            }
            if (step.operation == Step::Next && step.fetched == 2) {
                EXPECT_EQ(formats[0].cfFormat, embeddedObject()) << script.what;
                EXPECT_EQ(formats[1].cfFormat, CF_METAFILEPICT) << script.what;
            }
        }
    }
    ComPtr<IEnumFORMATETC> walk;
    ASSERT_EQ(data_->EnumFormatEtc(DATADIR_GET, walk.put()), S_OK);
    // The scripts always pass a buffer, so a missing one is tried here.
    EXPECT_EQ(walk->Next(1, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(GraphDataObjectTest, ACloneGoesOnWhereItsOriginalStood)
{
    ComPtr<IEnumFORMATETC> walk;
    ASSERT_EQ(data_->EnumFormatEtc(DATADIR_GET, walk.put()), S_OK);
    FORMATETC format{};
    // The number fetched may be left out only when one element is asked for. This step moves the
    // walk to position 1 before it is cloned.
    ASSERT_EQ(walk->Next(1, &format, nullptr), S_OK);
    ComPtr<IEnumFORMATETC> clone;
    ASSERT_EQ(walk->Clone(clone.put()), S_OK);
    ULONG fetched = 0;
    EXPECT_EQ(clone->Next(1, &format, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(format.cfFormat, CF_METAFILEPICT);
    // The clone is an object of its own with its own count, not another reference to the first
    // walk.
    EXPECT_EQ(referencesOf(clone.get()), 1u);
    void* face = nullptr;
    EXPECT_EQ(clone->QueryInterface(IID_IDataObject, &face), E_NOINTERFACE);
    EXPECT_EQ(face, nullptr);
}

TEST(GraphEnumFormatEtc, RefusesWhatItCannotWalk)
{
    FORMATETC format = formatOf(CF_TEXT, TYMED_HGLOBAL);
    // A value other than null shows that the refusal clears the output.
    IEnumFORMATETC* walk = reinterpret_cast<IEnumFORMATETC*>(1);
    EXPECT_EQ(CreateGraphEnumFormatEtc(0, &format, &walk), E_INVALIDARG);
    EXPECT_EQ(walk, nullptr);
    EXPECT_EQ(CreateGraphEnumFormatEtc(1, nullptr, &walk), E_INVALIDARG);
    EXPECT_EQ(CreateGraphEnumFormatEtc(1, &format, nullptr), E_INVALIDARG);
}

// A target device is as long as its size says: longer ones are copied
// whole, sizes outside the header and 64 KiB are refused.
TEST_F(GraphDataObjectTest, CopiesTargetDevicesByTheirOwnSize)
{
    struct Case {
        DWORD size;
        HRESULT result;
    };
    // The first size is a record with data after its header and the second is a header alone. The
    // third is shorter than a header and the last is one byte above the upper limit.
    for (const Case c : {Case{40, S_OK}, Case{targetDeviceHeaderBytes, S_OK}, Case{8, E_INVALIDARG},
                         Case{maxTargetDeviceBytes + 1, E_INVALIDARG}}) {
        // The buffer is never smaller than the structure, so that the device pointer refers to a
        // complete one even when the size it claims is 8.
        std::vector<BYTE> record(std::max<DWORD>(c.size, sizeof(DVTARGETDEVICE)), 0);
        // The first four bytes are the size, set below. Every later byte holds its own index, cut
        // to eight bits, so a shortened or shifted copy fails the comparison.
        for (std::size_t index = 4; index < record.size(); ++index)
            record[index] = BYTE(index);
        auto* device = reinterpret_cast<DVTARGETDEVICE*>(record.data());
        device->tdSize = c.size;
        FORMATETC format = formatOf(CF_METAFILEPICT, TYMED_MFPICT);
        format.ptd = device;
        ComPtr<IEnumFORMATETC> walk;
        ASSERT_EQ(CreateGraphEnumFormatEtc(1, &format, walk.put()), c.result) << c.size;
        if (FAILED(c.result))
            continue;
        FORMATETC copy{};
        ASSERT_EQ(walk->Next(1, &copy, nullptr), S_OK);
        ASSERT_NE(copy.ptd, nullptr);
        // The copy must have its own memory, because the caller of Next frees it. The comparison
        // runs over the stated size, not over the declared structure, so the data after the header
        // counts too.
        EXPECT_NE(copy.ptd, device);
        EXPECT_EQ(std::memcmp(copy.ptd, device, c.size), 0) << c.size;
        CoTaskMemFree(copy.ptd);
    }
}

}  // namespace
}  // namespace didevod::test
