// The program's own graph control: Copy Graph through it leaves the graph's
// data as text beside the embedded object, the embedded object holds what
// the control received, and as a data object the control gives back the
// picture and text its container handed it.

#include "tests/win32/copy_graph/copy_graph_fixture.h"
#include "tests/win32/copy_graph/copy_graph_graphs.h"
#include "tests/win32/storage_image_reader.h"

#include "plot/graph_control.h"
#include "plot/graph_control_transfer.h"
#include "plot/graph_widget.h"

#include "win32/ax_client_widget.h"
#include "win32/call_cancel.h"
#include "win32/class_registry.h"
#include "win32/clipboard_bitmap.h"
#include "win32/memory_storage.h"
#include "win32/metafile.h"
#include "win32/variant.h"
#include "win32/variant_conversions.h"

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>
#include <QUuid>

#include <atomic>
#include <functional>
#include <utility>

namespace didevod::test {
namespace {

const QUuid graphControlClass(QString::fromLatin1(GraphControlTransfer::kControlClassId));
// The storage rules for compound files demand exclusive sharing for a stream inside a storage, so
// the same mode serves both the document and its stream.
constexpr DWORD streamMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// The probe table and the contour region of contourAndLinesGraph.
const QString contourAndLinesText = QStringLiteral(
    "r\tne\tte\n0\t3\t6\n1\t4\t7\n2\t5\t8\n"
    "\n"
    "x\ty\tdensity\n0.5\t0.5\t5\n1.5\t0.5\t7\n");

// The class must be registered before this is called, so tests call useProgramControl first.
// EXPECT is used because ASSERT cannot return from a function that has a result; on failure the
// pointer handed back is null.
template <class Face>
ComPtr<Face> newGraphControl(const IID& face)
{
    void* made = nullptr;
    EXPECT_EQ(CoCreateInstance(graphControlClass, nullptr, CLSCTX_INPROC_SERVER, face, &made), S_OK);
    return ComPtr<Face>(static_cast<Face*>(made));
}

// Copies the bytes as they are, without a terminator; use the QString overload for text that a
// reader takes up to its null.
HGLOBAL globalOf(const QByteArray& bytes)
{
    return GlobalCopyOfBytes(bytes.constData(), std::size_t(bytes.size()));
}

HGLOBAL globalOf(const QString& text)
{
    const std::u16string units = text.toStdU16String();
    // The extra unit is the terminating null that CF_UNICODETEXT requires: "x\ty" has three units
    // and gives a block of 8 bytes.
    return GlobalCopyOfBytes(units.c_str(), (units.size() + 1) * sizeof(char16_t));
}

// Hands the block over for good. The release argument of 1 passes ownership to the control when
// SetData succeeds; when it fails the block still belongs to this side and is released here, so
// callers never free it in either case.
HRESULT give(IDataObject* data, CLIPFORMAT format, HGLOBAL block)
{
    FORMATETC description{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{TYMED_HGLOBAL, {nullptr}, nullptr};
    medium.hGlobal = block;
    const HRESULT result = data->SetData(&description, &medium, 1);
    if (FAILED(result))
        ReleaseStgMedium(&medium);
    return result;
}

// The data of a format the control gives, as bytes; empty when refused.
QByteArray take(IDataObject* data, CLIPFORMAT format, DWORD tymed, HRESULT* result = nullptr)
{
    FORMATETC description{format, nullptr, DVASPECT_CONTENT, -1, tymed};
    STGMEDIUM medium{TYMED_NULL, {nullptr}, nullptr};
    const HRESULT answer = data->GetData(&description, &medium);
    if (result)
        *result = answer;
    // A refused call leaves nothing in the medium to release. Callers that need to tell a refusal
    // from empty data pass result.
    if (FAILED(answer))
        return {};
    QByteArray bytes;
    if (medium.tymed == TYMED_HGLOBAL) {
        bytes = GlobalBytes(medium.hGlobal);
    } else if (medium.tymed == TYMED_MFPICT) {
        // The global block holds only a METAFILEPICT header with a metafile handle, so the
        // metafile's own bits have to be fetched separately through that handle.
        const QByteArray block = GlobalBytes(medium.hMetaFilePict);
        const auto* picture = reinterpret_cast<const METAFILEPICT*>(block.constData());
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The picture is flattened to mapping mode, two extents and size, four bytes each in
        // little-endian order, and then the bits. readMetafilePicture is given this layout, so the
        // two must change together.
        out.setByteOrder(QDataStream::LittleEndian);
        // Called twice: with a null buffer it returns the size needed, and the second call fills a
        // buffer of that size.
        const UINT size = GetMetaFileBitsEx(picture->hMF, 0, nullptr);
        QByteArray metafile(qsizetype(size), '\0');
        GetMetaFileBitsEx(picture->hMF, size, metafile.data());
        out << qint32(picture->mm) << qint32(picture->xExt) << qint32(picture->yExt) << quint32(size);
        out.writeRawData(metafile.constData(), int(size));
    }
    // Frees the block and, for a metafile picture, the metafile too, so everything must have been
    // copied into bytes by now.
    ReleaseStgMedium(&medium);
    return bytes;
}

// A control's property written through its dispatch face.
HRESULT writeProperty(IDispatch* dispatch, const QString& name, VARIANT& value)
{
    // GetIDsOfNames wants a pointer to writable characters, so the name is copied; data() also
    // detaches the copy from the caller's string.
    QString text = name;
    LPOLESTR names[] = {reinterpret_cast<OLECHAR*>(text.data())};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id)))
        return DISP_E_UNKNOWNNAME;
    // COM requires a property write to pass its value as a named argument with the id
    // DISPID_PROPERTYPUT. Without it a dispatch implementation may reject the call.
    DISPID named = DISPID_PROPERTYPUT;
    // The argument points at the caller's VARIANT, which stays the caller's to clear after the
    // call.
    DISPPARAMS put{&value, &named, 1, 1};
    return dispatch->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                            nullptr);
}

// A control's property read through its dispatch face, dumped.
QStringList readProperty(IDispatch* dispatch, const QString& name)
{
    QString text = name;
    LPOLESTR names[] = {reinterpret_cast<OLECHAR*>(text.data())};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id)))
        return {QStringLiteral("unknown name")};
    // A read passes no arguments; the value comes back through the result pointer and must be
    // cleared here once it is dumped.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    // Failures come back as a line of text, so a comparison with the expected dump fails with the
    // reason in its message.
    if (FAILED(dispatch->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                nullptr)))
        return {QStringLiteral("not readable")};
    const QStringList lines = dumpValue(value);
    VariantClear(&value);
    return lines;
}

class ProgramGraphControl : public CopyGraphTest {
protected:
    void SetUp() override
    {
        CopyGraphTest::SetUp();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        // The class must not stay registered for the next test. The cookie is still 0 if a test
        // ended before useProgramControl.
        revokeClassFactory(cookie);
        CopyGraphTest::TearDown();
    }

    // Separate from SetUp because one test first copies through the control that records its
    // writes, and needs this one registered only afterwards.
    void useProgramControl() { cookie = RegisterGraphControl(); }

    DWORD cookie = 0;
};

TEST_F(ProgramGraphControl, CopyGraphLeavesTheDataAsTextBesideTheEmbeddedObject)
{
    useProgramControl();
    CopyGraphFixture fixture = contourAndLinesGraph();
    copyGraph(*fixture.graph);
    EXPECT_TRUE(messages.Texts().isEmpty());
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The tables are tab-separated with one row per line and an empty line between the probe table
    // and the contour region.
    EXPECT_EQ(mime->text(), contourAndLinesText);
    EXPECT_TRUE(mime->hasFormat(embeddedMime));
    ReadStorage storage;
    // The storage is read straight from the clipboard's bytes. Its class id tells a container
    // which control to create, and "Contents" is the stream that the save and load tests below
    // use.
    ASSERT_TRUE(readStorageImage(mime->data(embeddedMime), &storage));
    EXPECT_EQ(storage.clsid, graphControlClass);
    EXPECT_TRUE(storage.streams.contains("Contents"));
}

TEST_F(ProgramGraphControl, TheEmbeddedObjectHoldsTheElevenValuesTheControlReceived)
{
    CopyGraphFixture fixture = contourAndLinesGraph();
    // The first copy goes to the recording control, whose writes become the expected values; the
    // second copy of the same graph goes to the program's control.
    registerGraphControl();
    copyGraph(*fixture.graph);
    const QList<PropertyDump> sent = lastWrites();
    ASSERT_EQ(sent.size(), 11);
    // The recording control has to leave before the program's own is registered, so that the
    // second copy reaches the latter.
    registration.reset();

    useProgramControl();
    copyGraph(*fixture.graph);
    ReadStorage saved;
    ASSERT_TRUE(readStorageImage(QGuiApplication::clipboard()->mimeData()->data(embeddedMime), &saved));

    // A new control loads the saved object and answers the same values.
    ComPtr<IStorage> storage;
    // A null name makes a temporary file, and STGM_DELETEONRELEASE removes it when the storage is
    // released.
    ASSERT_EQ(StgCreateDocfile(nullptr, streamMode | STGM_DELETEONRELEASE, 0, storage.put()), S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(u"Contents", streamMode, stream.put()), S_OK);
    const QByteArray contents = saved.streams.value("Contents");
    ASSERT_EQ(stream->Write(contents.constData(), ULONG(contents.size()), nullptr), S_OK);
    // The stream was opened for exclusive use, so it must be closed before Load can open
    // "Contents" itself.
    stream.reset();
    auto loaded = newGraphControl<IPersistStorage>(IID_IPersistStorage);
    ASSERT_EQ(loaded->Load(storage.get()), S_OK);
    // Loading must not count as a change, or a container would ask to save an object nobody has
    // edited.
    EXPECT_EQ(loaded->IsDirty(), S_FALSE);
    auto dispatch = queryFace<IDispatch>(loaded.get(), IID_IDispatch);
    // The dumps include the variant types, so a value that comes back equal but as another type
    // fails too.
    for (const PropertyDump& write : sent)
        EXPECT_EQ(readProperty(dispatch.get(), write.name), write.lines) << write.name.toStdString();
    auto data = queryFace<IDataObject>(loaded.get(), IID_IDataObject);
    const QByteArray text = take(data.get(), CF_UNICODETEXT, TYMED_HGLOBAL);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData())), contourAndLinesText);
}

TEST_F(ProgramGraphControl, GivesBackThePictureAsABitmapAndAMetafileAndTheText)
{
    useProgramControl();
    auto data = newGraphControl<IDataObject>(IID_IDataObject);
    HRESULT result = S_OK;
    take(data.get(), CF_DIB, TYMED_HGLOBAL, &result);
    EXPECT_EQ(result, DV_E_FORMATETC) << "nothing to give before the container gave it";
    // A format outside those the control keeps is refused; give then releases the block.
    EXPECT_EQ(give(data.get(), CF_TEXT, globalOf(QByteArray("plain"))), DV_E_FORMATETC);

    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(QColor(20, 120, 220));
    // One odd pixel away from the centre reveals a picture that comes back mirrored or upside
    // down, which a plain fill would hide.
    picture.setPixelColor(3, 5, Qt::red);
    const QByteArray dib = DibFromImage(picture);
    ASSERT_EQ(give(data.get(), CF_DIB, globalOf(dib)), S_OK);
    ASSERT_EQ(give(data.get(), CF_UNICODETEXT, globalOf(QStringLiteral("x\ty\n1\t2\n"))), S_OK);

    EXPECT_EQ(ImageFromDib(take(data.get(), CF_DIB, TYMED_HGLOBAL)), picture);
    const QByteArray text = take(data.get(), CF_UNICODETEXT, TYMED_HGLOBAL);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData())), "x\ty\n1\t2\n");

    // The metafile picture: 96 x 48 pixels are 2540 x 1270 hundredths of a
    // millimetre; its metafile draws the bitmap with one StretchDIBits.
    ReadPicture metafilePicture;
    ASSERT_TRUE(readMetafilePicture(take(data.get(), CF_METAFILEPICT, TYMED_MFPICT), &metafilePicture));
    EXPECT_EQ(metafilePicture.mapping, MM_ANISOTROPIC);
    // An inch is 2540 hundredths of a millimetre, so these extents mean 96 pixels to the inch: 96
    // * 2540 / 96 = 2540 and 48 * 2540 / 96 = 1270.
    EXPECT_EQ(metafilePicture.xExtent, 2540);
    EXPECT_EQ(metafilePicture.yExtent, 1270);
    // The bitmap's bytes must occur unchanged in the metafile, which shows that the picture is
    // neither rescaled nor converted on the way.
    EXPECT_TRUE(metafilePicture.metafile.contains(dib));

    ComPtr<IEnumFORMATETC> formats;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.put()), S_OK);
    FORMATETC listed[4];
    ULONG fetched = 0;
    // Four are asked for and three exist, so Next answers S_FALSE. The fetched count is asserted
    // before the entries are read because the fourth is never filled.
    EXPECT_EQ(formats->Next(4, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 3u);
    EXPECT_EQ(listed[0].cfFormat, CF_METAFILEPICT);
    EXPECT_EQ(listed[1].cfFormat, CF_DIB);
    EXPECT_EQ(listed[2].cfFormat, CF_UNICODETEXT);
}

// A text of more than a few pieces of the stream's writing, given for the
// control to keep (the giver lets its block go) or only to read (the giver
// frees its block after): the control gives it back, and so does a new
// control that loads what it saved.
TEST_F(ProgramGraphControl, KeepsTheTextItIsGivenThroughSaveAndLoad)
{
    useProgramControl();
    QString text;
    // At 200,000 units the text is 400,000 bytes or more. The accented letter in each row, as in
    // "3\t4.5é", catches a path that narrows the text to single-byte characters.
    for (int row = 0; text.size() < 200'000; ++row)
        text += QStringLiteral("%1\t%2\u00e9\n").arg(row).arg(1.5 * row);
    for (const BOOL release : {BOOL{1}, BOOL{0}}) {
        auto data = newGraphControl<IDataObject>(IID_IDataObject);
        HGLOBAL block = globalOf(text);
        FORMATETC description{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{TYMED_HGLOBAL, {nullptr}, nullptr};
        medium.hGlobal = block;
        ASSERT_EQ(data->SetData(&description, &medium, release), S_OK);
        // With release 0 the block remains this side's. Freeing it before the text is read back
        // proves that the control took a copy and did not keep the handle.
        if (!release)
            GlobalFree(block);
        const auto given = [](IDataObject* from) {
            const QByteArray units = take(from, CF_UNICODETEXT, TYMED_HGLOBAL);
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()));
        };
        EXPECT_EQ(given(data.get()), text) << "release " << release;

        ComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(nullptr, streamMode | STGM_DELETEONRELEASE, 0, storage.put()), S_OK);
        auto saving = queryFace<IPersistStorage>(data.get(), IID_IPersistStorage);
        // The 0 says that this is not the storage the control was loaded from, so it must write
        // its full state.
        ASSERT_EQ(saving->Save(storage.get(), 0), S_OK);
        auto loaded = newGraphControl<IPersistStorage>(IID_IPersistStorage);
        ASSERT_EQ(loaded->Load(storage.get()), S_OK);
        EXPECT_EQ(given(queryFace<IDataObject>(loaded.get(), IID_IDataObject).get()), text) << "release " << release;
    }
}

// The document holds the values as a QMap<QString, QVariant> of the values
// received streams, whatever form the control keeps them in meanwhile.
// The control saved into the embedded document of a copy that is stopped
// (Cancel, a window's close) ends at its next write, and no document is
// made: a large graph's save writes hundreds of megabytes.
TEST_F(ProgramGraphControl, ASaveIntoTheDocumentOfAStoppedCopyMakesNone)
{
    useProgramControl();
    AxClientWidget client;
    ASSERT_TRUE(client.setControl(QString::fromLatin1(GraphControlTransfer::kControlClassId)));
    // A long list, so that saving it is real work that the stop can interrupt.
    ASSERT_TRUE(client.setProperty("graphVars", QVariantList(100'000, QVariant(0.5))));
    std::atomic<bool> stop = false;
    client.setConversionStop(&stop);
    STGMEDIUM medium{};
    // The same call succeeds while stop is false, so the failure further down can only come from
    // the stop.
    ASSERT_TRUE(client.createEmbeddedObjectMedium(&medium));
    EXPECT_EQ(medium.tymed, DWORD(TYMED_ISTORAGE));
    ReleaseStgMedium(&medium);
    stop = true;
    EXPECT_FALSE(client.createEmbeddedObjectMedium(&medium));
    // TYMED_NULL tells the caller that the medium holds nothing to release.
    EXPECT_EQ(medium.tymed, DWORD(TYMED_NULL));
}

// What a copy that is stopped still asks of the control, each once the
// copy's stop is set: the control answers that the call was cancelled and
// holds nothing of it, however long the list (storing the 1000-strip map's
// lists took 0.1-0.2 s each).
TEST_F(ProgramGraphControl, StoresAndGivesNothingInACallItsCallerHasCancelled)
{
    useProgramControl();
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const struct {
        const char* name;
        std::function<HRESULT(IDispatch& control)> ask;
    } cases[] = {
        {"a list of 300,000 values written",
         [](IDispatch& control) {
             VARIANT value;
             EXPECT_TRUE(QVariantToVARIANT(QVariantList(300'000, QVariant(0.5)), value));
             const HRESULT result = writeProperty(&control, QStringLiteral("contourDataVars"), value);
             // The write leaves the converted list with this side, so it is cleared whatever the
             // control answered. The number in the next case owns no memory and needs no clearing.
             clearVARIANT(value);
             return result;
         }},
        {"a number written",
         [](IDispatch& control) {
             VARIANT value;
             VariantInit(&value);
             value.vt = VT_I4;
             value.lVal = 2;
             return writeProperty(&control, QStringLiteral("firstData"), value);
         }},
        {"the text given",
         [](IDispatch& control) {
             // The temporary interface pointer lives until the end of the full expression, so it
             // is valid throughout the call. The refused block is released inside give.
             return give(queryFace<IDataObject>(&control, IID_IDataObject).get(), CF_UNICODETEXT,
                         globalOf(QStringLiteral("x\ty\n1\t2\n")));
         }},
        {"the picture given",
         [&](IDispatch& control) {
             return give(queryFace<IDataObject>(&control, IID_IDataObject).get(), CF_DIB,
                         globalOf(DibFromImage(picture)));
         }},
    };
    // What a property reads as on a control that was never written to. Taking it from a fresh
    // control avoids fixing that answer here.
    const QStringList unwritten = readProperty(newGraphControl<IDispatch>(IID_IDispatch).get(), "firstData");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto control = newGraphControl<IDispatch>(IID_IDispatch);
        // Already true before the call starts, so the control must notice the cancellation without
        // any work having been done.
        const std::atomic<bool> stop = true;
        {
            // The inner scope ends the cancelled call before the checks below; otherwise their own
            // reads would be cancelled as well.
            const CancellableCall call(&stop);
            EXPECT_EQ(c.ask(*control.get()), RPC_E_CALL_CANCELED);
        }
        for (const char* property : {"firstData", "contourDataVars"})
            EXPECT_EQ(readProperty(control.get(), QString::fromLatin1(property)), unwritten) << property;
        const auto data = queryFace<IDataObject>(control.get(), IID_IDataObject);
        for (CLIPFORMAT format : {CLIPFORMAT(CF_DIB), CLIPFORMAT(CF_UNICODETEXT)}) {
            // QueryGetData asks whether a format is available without making its data, so this
            // shows directly that nothing was kept.
            FORMATETC held{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
            EXPECT_EQ(data->QueryGetData(&held), DV_E_FORMATETC) << "format " << format;
        }
        // Still clean, so the cancelled call did not mark the control as changed either.
        EXPECT_EQ(queryFace<IPersistStorage>(control.get(), IID_IPersistStorage)->IsDirty(), S_FALSE);
    }
}

// A picture the control holds is not given in a call its caller has
// cancelled: a copy stopped makes nothing more of it.
TEST_F(ProgramGraphControl, GivesNothingInACallItsCallerHasCancelled)
{
    useProgramControl();
    auto data = newGraphControl<IDataObject>(IID_IDataObject);
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Picture and text are given before the cancelled call begins, since afterwards they would be
    // refused and the test would prove nothing.
    ASSERT_EQ(give(data.get(), CF_DIB, globalOf(DibFromImage(picture))), S_OK);
    ASSERT_EQ(give(data.get(), CF_UNICODETEXT, globalOf(QStringLiteral("x\n1\n"))), S_OK);
    const std::atomic<bool> stop = true;
    const CancellableCall call(&stop);
    // The metafile is asked for too, because the control makes it from the bitmap it holds and
    // must not start on that work either.
    for (const auto& [format, tymed] : {std::pair<CLIPFORMAT, DWORD>(CF_DIB, TYMED_HGLOBAL),
                                        std::pair<CLIPFORMAT, DWORD>(CF_UNICODETEXT, TYMED_HGLOBAL),
                                        std::pair<CLIPFORMAT, DWORD>(CF_METAFILEPICT, TYMED_MFPICT)}) {
        HRESULT result = S_OK;
        EXPECT_TRUE(take(data.get(), format, tymed, &result).isEmpty()) << format;
        EXPECT_EQ(result, RPC_E_CALL_CANCELED) << format;
    }
}

TEST_F(ProgramGraphControl, SavesTheValuesInTheirStreamForm)
{
    useProgramControl();
    auto dispatch = newGraphControl<IDispatch>(IID_IDispatch);
    // Mixes doubles, signed and unsigned integers, text, a boolean and a nested list, with a very
    // small negative number and zero among the doubles, so that each kind passes through the saved
    // form.
    const QVariantList list{1.5, -2.25e-300, 7, 3u, QStringLiteral("text"), true, QVariantList{0.5, 2}, 0.0};
    VARIANT value;
    ASSERT_TRUE(QVariantToVARIANT(list, value));
    const QString name = QStringLiteral("graphVars");
    ASSERT_EQ(writeProperty(dispatch.get(), name, value), S_OK);
    QByteArray expected;
    QDataStream out(&expected, QIODevice::WriteOnly);
    // The expected map uses the value after its trip through VARIANT, as that is what the control
    // receives. The two trailing values are null, which QDataStream writes as a length of
    // 0xFFFFFFFF, unlike empty ones.
    out << quint32(0x56474331) << qint32(1) << QMap<QString, QVariant>{{name, VARIANTToQVariant(value)}}
        << QByteArray() << QString();
    clearVARIANT(value);

    ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(nullptr, streamMode | STGM_DELETEONRELEASE, 0, storage.put()), S_OK);
    ASSERT_EQ(queryFace<IPersistStorage>(dispatch.get(), IID_IPersistStorage)->Save(storage.get(), 0), S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(storage->OpenStream(u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, stream.put()), S_OK);
    // The buffer is 16 bytes longer than expected, so a stream with extra bytes at its end fails
    // the comparison and is not cut to fit.
    QByteArray saved(expected.size() + 16, '\0');
    ULONG read = 0;
    ASSERT_EQ(stream->Read(saved.data(), ULONG(saved.size()), &read), S_OK);
    saved.truncate(qsizetype(read));
    // Compared as hex text so that a failure prints readable bytes.
    EXPECT_EQ(saved.toHex().toStdString(), expected.toHex().toStdString());
}

TEST_F(ProgramGraphControl, TakesPropertyValuesOfTheirOwnTypeOnly)
{
    useProgramControl();
    auto dispatch = newGraphControl<IDispatch>(IID_IDispatch);
    // The accepted write comes first, so the later refusals can be shown to leave its value in
    // place.
    const struct {
        const char* property;
        VARTYPE type;
        HRESULT expected;
    } cases[] = {
        {"firstData", VT_I4, S_OK},
        {"firstData", VT_R8, DISP_E_TYPEMISMATCH},
        {"graphVars", VT_I4, DISP_E_TYPEMISMATCH},
    };
    for (const auto& c : cases) {
        VARIANT value;
        VariantInit(&value);
        value.vt = c.type;
        value.lVal = 2;
        // lVal and dblVal share storage in the VARIANT, so the double must be set after the
        // integer.
        if (c.type == VT_R8)
            value.dblVal = 2.0;
        EXPECT_EQ(writeProperty(dispatch.get(), QString::fromLatin1(c.property), value), c.expected)
            << c.property << " as type " << c.type;
    }
    // The refused double was also 2, so the type in this dump shows that it did not replace the
    // stored integer.
    EXPECT_EQ(readProperty(dispatch.get(), "firstData"), QStringList{"VT_I4 2"});
}

}  // namespace
}  // namespace didevod::test
