// Copy Graph on a shown graph, through the program's own graph control, on
// a virtual X display: the clipboard holds the graph's picture at the
// graph's size and its data as text, and another program reads them as
// image/png and as plain text.

#include "tests/win32/copy_graph/copy_graph_fixture.h"
#include "tests/win32/copy_graph/copy_graph_graphs.h"

#include "plot/graph_control.h"
#include "plot/graph_widget.h"

#include "win32/class_registry.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace didevod::test {
namespace {

const QString pictureMime = QStringLiteral("application/x-qt-windows-mime;value=\"CF_METAFILEPICT\"");
// The \x89 escape ends at the P, which is not a hexadecimal digit, so the literal holds exactly
// the eight bytes given as its length.
const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// What another program prints when it asks the clipboard for a type; the
// clipboard's owner (this process) answers while it waits.
QByteArray readClipboardAs(const QString& program, const QString& type)
{
    QProcess reader;
    reader.start(program, {"-selection", "clipboard", "-t", type, "-o"});
    QElapsedTimer waited;
    waited.start();
    // On X11 the reader gets the data by asking this process, which can answer only while its
    // events are handled. One long blocking wait would leave both sides waiting for each other,
    // hence the slices of 10 ms. After ten seconds the loop gives up and returns whatever was
    // printed.
    while (!reader.waitForFinished(10) && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    return reader.readAllStandardOutput();
}

class CopyGraphPictures : public CopyGraphTest {
protected:
    void SetUp() override
    {
        CopyGraphTest::SetUp();
        cookie = RegisterGraphControl();
    }
    void TearDown() override
    {
        revokeClassFactory(cookie);
        CopyGraphTest::TearDown();
    }

    static void Show(VGLGraphWidget& graph)
    {
        graph.resize(420, 300);
        graph.show();
        // Showing a window takes effect only once the window system has answered, so this waits
        // for it. A failure leaves Show() but not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    }

    DWORD cookie = 0;
};

TEST_F(CopyGraphPictures, TheClipboardHoldsThePictureAtTheGraphsSizeAndTheData)
{
    // Holds functions rather than graphs, so each graph is built in its own turn, after the one
    // before has been destroyed. The line plot's text is checked with both its rows, the contour's
    // only by the header of its table.
    const struct {
        const char* what;
        CopyGraphFixture (*make)();
        QString textStart;
    } cases[] = {
        {"line plot", untitledLineGraph, "t\tI\n0.5\t2\n1.5\t4\n"},
        {"contour and lines", contourAndLinesGraph, "r\tne\tte\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CopyGraphFixture fixture = c.make();
        Show(*fixture.graph);
        copyGraph(*fixture.graph);
        EXPECT_TRUE(messages.Texts().isEmpty());
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        ASSERT_TRUE(mime->hasImage());
        // QImage's equality also takes the format into account, so the copy is converted before it
        // is compared with the graph's picture.
        const QImage copied = qvariant_cast<QImage>(mime->imageData()).convertToFormat(QImage::Format_RGB32);
        // The picture is in device pixels: at a ratio of 2, the 420 x 300 window gives 840 x 600.
        EXPECT_EQ(copied.size(), fixture.graph->size() * fixture.graph->devicePixelRatio());
        EXPECT_EQ(copied, fixture.graph->GraphPicture());
        EXPECT_TRUE(mime->text().startsWith(c.textStart)) << mime->text().toStdString();
        EXPECT_TRUE(mime->hasFormat(pictureMime));
    }
}

TEST_F(CopyGraphPictures, AnotherProgramReadsAPngAndTheText)
{
    const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    if (xclip.isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    CopyGraphFixture fixture = contourAndLinesGraph();
    Show(*fixture.graph);
    copyGraph(*fixture.graph);

    const QByteArray png = readClipboardAs(xclip, "image/png");
    // Checked before decoding, so that a reply that is not a PNG fails here and prints its first
    // 16 bytes.
    ASSERT_TRUE(png.startsWith(pngSignature)) << png.left(16).toHex().toStdString();
    const QImage read = QImage::fromData(png, "PNG");
    EXPECT_EQ(read.size(), fixture.graph->size() * fixture.graph->devicePixelRatio());
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), fixture.graph->GraphPicture());
    // UTF8_STRING is the X11 name for UTF-8 text; the other program must get the same text as this
    // process sees.
    EXPECT_EQ(QString::fromUtf8(readClipboardAs(xclip, "UTF8_STRING")),
              QGuiApplication::clipboard()->mimeData()->text());
}

}  // namespace
}  // namespace didevod::test
