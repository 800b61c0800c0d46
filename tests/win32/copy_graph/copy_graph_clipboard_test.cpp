// What Copy Graph leaves on the clipboard: the control saved as an embedded
// object and its metafile picture, only what could be made, and nothing when
// the control refuses the graph.

#include "tests/win32/copy_graph/copy_graph_fixture.h"
#include "tests/win32/copy_graph/copy_graph_graphs.h"
#include "tests/win32/storage_image_reader.h"

#include "plot/graph_control_transfer.h"
#include "plot/graph_widget.h"

#include "win32/live_counts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUuid>

#include <thread>

namespace didevod::test {
namespace {

// Compared whole with the recorded messages, so a change of wording in the program fails these
// tests.
const QString refused = QStringLiteral("Copy Graph failed: the graph control did not accept the graph.");
const QString pictureMime = QStringLiteral("application/x-qt-windows-mime;value=\"CF_METAFILEPICT\"");

// The list is sorted because the tests compare whole lists and the clipboard's own order should
// not matter. Expected lists must therefore be in sorted order too: the picture comes before the
// embedded object, since "CF_" sorts before "Emb".
QStringList sortedClipboardFormats()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QStringList formats = mime ? mime->formats() : QStringList();
    formats.sort();
    return formats;
}

QByteArray clipboardData(const QString& format)
{
    // Fetched anew on each call, because Qt may invalidate the pointer once the clipboard's
    // contents change.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime ? mime->data(format) : QByteArray();
}

class CopyGraphClipboard : public CopyGraphTest {
protected:
    void SetUp() override
    {
        // The base class comes first: it sets up the application, and the clipboard cannot be used
        // without one.
        CopyGraphTest::SetUp();
        // A known text lets a test tell a clipboard that was left alone, which still offers
        // "text/plain", from one that was emptied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
};

TEST_F(CopyGraphClipboard, HoldsTheSavedControlAndItsPicture)
{
    registerGraphControl();
    CopyGraphFixture fixture = untitledLineGraph();
    copyGraph(*fixture.graph);
    ASSERT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(sortedClipboardFormats(), QStringList({pictureMime, embeddedMime}));

    ReadStorage storage;
    ASSERT_TRUE(readStorageImage(clipboardData(embeddedMime), &storage));
    EXPECT_EQ(storage.clsid, QUuid(QString::fromLatin1(GraphControlTransfer::kControlClassId)));
    EXPECT_EQ(storage.streams, (QMap<QString, QByteArray>{{"Contents", "recorded graph"}}));
    EXPECT_TRUE(storage.storages.isEmpty());

    ReadPicture picture;
    ASSERT_TRUE(readMetafilePicture(clipboardData(pictureMime), &picture));
    EXPECT_EQ(picture.mapping, MM_ANISOTROPIC);
    // With MM_ANISOTROPIC the extents are in hundredths of a millimetre: 5080 is 50.8 mm wide and
    // 2540 is 25.4 mm high.
    EXPECT_EQ(picture.xExtent, 5080);
    EXPECT_EQ(picture.yExtent, 2540);
    EXPECT_EQ(picture.metafile, "stand-in metafile");

    // The control can still be asked after the copy because registerGraphControl() has the
    // registration keep its controls. Only the presence of the calls is checked, not their order.
    const QStringList calls = lastControl()->oleCalls();
    EXPECT_TRUE(calls.contains("Save 0"));
    EXPECT_TRUE(calls.contains("SaveCompleted null"));
    EXPECT_TRUE(calls.contains(QStringLiteral("GetData %1 1 -1 %2").arg(CF_METAFILEPICT).arg(TYMED_MFPICT)));
}

TEST_F(CopyGraphClipboard, ASecondCopyReplacesTheFirst)
{
    CopyGraphFixture fixture = untitledLineGraph();
    // The same graph is copied twice and only the saved bytes differ, so a clipboard that kept the
    // first copy would show "first graph" in the second pass.
    for (const QByteArray& saved : {QByteArray("first graph"), QByteArray("second graph")}) {
        StandInBehaviour behaviour = graphControlBehaviour();
        behaviour.savedBytes = saved;
        registerGraphControl(graphControlMembers(), behaviour);
        copyGraph(*fixture.graph);
        ReadStorage storage;
        ASSERT_TRUE(readStorageImage(clipboardData(embeddedMime), &storage));
        EXPECT_EQ(storage.streams.value("Contents"), saved);
    }
    EXPECT_EQ(sortedClipboardFormats(), QStringList({pictureMime, embeddedMime}));
}

// Once the control and its host are gone, the copy leaves nothing of the
// layer alive: the clipboard holds bytes only.
TEST_F(CopyGraphClipboard, LeavesNoMemoryBlocksStoragesOrObjects)
{
    registerGraphControl();
    {
        CopyGraphFixture fixture = contourAndLinesGraph();
        copyGraph(*fixture.graph);
    }
    // The registration keeps the control alive, so it has to go before the count; the graph has
    // already gone with the block above. The formats are read last to show that the clipboard
    // needs neither of them.
    registration.reset();
    EXPECT_EQ(liveCounts(), LiveCounts()) << "no global or task blocks, storages, metafiles, objects, arrays";
    EXPECT_EQ(sortedClipboardFormats(), QStringList({pictureMime, embeddedMime}));
}

// The control holds the graph's data, hundreds of megabytes of a large
// graph: once its document is made, it ends on the copy's own thread, after
// its widget has gone on the window's.
TEST_F(CopyGraphClipboard, TheControlEndsOffTheWindowsThreadOnceItsDocumentIsMade)
{
    // Registered by hand, since registerGraphControl() sets keepControls and a kept control would
    // still be alive when the live instances are counted.
    StandInRegistration::Options options;
    options.registeredClass = QUuid(QString::fromLatin1(GraphControlTransfer::kControlClassId));
    options.behaviour = graphControlBehaviour();
    registration = std::make_unique<StandInRegistration>(graphControlMembers(), options);
    CopyGraphFixture fixture = contourAndLinesGraph();
    copyGraph(*fixture.graph);
    ASSERT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(sortedClipboardFormats(), QStringList({pictureMime, embeddedMime}));
    // Without this, the count of no live instances would also hold if no control had been made at
    // all.
    EXPECT_EQ(registration->created(), 1);
    EXPECT_EQ(RecordingControl::liveInstances(), 0);
    EXPECT_NE(RecordingControl::lastEndedOn(), std::this_thread::get_id());
}

TEST_F(CopyGraphClipboard, OffersOnlyWhatTheControlCouldGive)
{
    using Answer = StandInBehaviour::PictureAnswer;
    // The writes column counts recorded writes, including a refused one. axisVars is fourth in
    // copyGraphPropertyNames(), so refusing it ends the copy after firstData, graphVars, layerVars
    // and axisVars, which makes 4. In the other cases the control takes all 11 and only the saving
    // or the picture differs.
    const struct Case {
        const char* what;
        QString refusedProperty;
        bool persists;
        Answer picture;
        QStringList messages;
        QStringList formats;  // sorted; "text/plain" when the clipboard kept its text
        int writes;
    } cases[] = {
        {"the control refuses axisVars", "axisVars", true, Answer::Picture, {refused}, {"text/plain"}, 4},
        {"no data object face", {}, true, Answer::None, {}, {embeddedMime}, 11},
        {"no persistence face", {}, false, Answer::Picture, {}, {pictureMime}, 11},
        {"a picture without a handle", {}, true, Answer::NullHandle, {}, {embeddedMime}, 11},
        {"a picture without a metafile", {}, true, Answer::NoMetafile, {}, {embeddedMime}, 11},
        {"neither face", {}, false, Answer::None, {refused}, {"text/plain"}, 11},
    };
    CopyGraphFixture fixture = untitledLineGraph();
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        messages.Clear();
        StandInBehaviour behaviour = graphControlBehaviour();
        behaviour.persistsToStorage = c.persists;
        behaviour.pictureAnswer = c.picture;
        // An empty refused name matches no property, so the refusal code then has no effect.
        registerGraphControl(graphControlMembers(c.refusedProperty, DISP_E_TYPEMISMATCH), behaviour);
        MessageLog log;
        copyGraph(*fixture.graph);
        EXPECT_EQ(messages.Texts(), c.messages) << c.what;
        EXPECT_EQ(sortedClipboardFormats(), c.formats) << c.what;
        // The format alone would not show that the text is still the one set before the copy.
        if (c.formats == QStringList{"text/plain"}) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << c.what;
        }
        EXPECT_EQ(lastWrites().size(), c.writes) << c.what;
        // The order matters: lastWrites() reads the kept control, so it comes before the reset,
        // and the live count would include that control, so it comes after.
        registration.reset();
        EXPECT_EQ(liveCounts(), LiveCounts()) << c.what;
    }
}

}  // namespace
}  // namespace didevod::test
