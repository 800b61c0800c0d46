// Copy Graph from the Edit menu to the clipboard: the property writes the
// graph control receives, their golden dumps, and what the clipboard holds.

#include "tests/win32/copy_graph/copy_graph_fixture.h"
#include "tests/win32/copy_graph/copy_graph_graphs.h"
#include "tests/win32/storage_image_reader.h"

#include "plot/graph_control_transfer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"

#include "win32/live_counts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUuid>

namespace didevod::test {
namespace {

const QString unavailable = QStringLiteral("Copy Graph is not available: the graph control could not be created.");
const QString refused = QStringLiteral("Copy Graph failed: the graph control did not accept the graph.");
const QString embeddedMime = QStringLiteral("application/x-qt-windows-mime;value=\"Embedded Object\"");
const QString pictureMime = QStringLiteral("application/x-qt-windows-mime;value=\"CF_METAFILEPICT\"");

QStringList clipboardFormats()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime ? mime->formats() : QStringList();
}

class CopyGraph : public CopyGraphTest {
protected:
    void SetUp() override
    {
        CopyGraphTest::SetUp();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
};

TEST_F(CopyGraph, WithoutAGraphControlTheUserIsToldAndTheClipboardKept)
{
    CopyGraphFixture fixture = untitledLineGraph();
    MessageLog log;
    copyGraph(*fixture.graph);
    EXPECT_EQ(messages.Texts(), QStringList{unavailable});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_EQ(clipboardFormats(), QStringList{"text/plain"});
}

TEST_F(CopyGraph, WritesElevenPropertiesInOrder)
{
    registerGraphControl();
    CopyGraphFixture fixture = untitledLineGraph();
    copyGraph(*fixture.graph);
    EXPECT_TRUE(messages.Texts().isEmpty());

    const QList<PropertyDump> writes = lastWrites();
    QStringList names;
    QStringList first;
    for (const PropertyDump& write : writes) {
        names << write.name;
        first << write.lines.value(0);
    }
    EXPECT_EQ(names, copyGraphPropertyNames());
    EXPECT_EQ(first, QStringList({"VT_I4 2", "VT_I4 4", "VT_I4 1", "VT_I4 1", "VT_I4 1", "VT_I4 1", "VT_I4 1",
                                  "VT_I4 3", "VT_I4 3", "VT_I4 2", "VT_I4 1"}));
    ASSERT_EQ(writes.size(), 11);
    EXPECT_EQ(writes.first().lines.size(), 1) << "firstData is a single int";
    EXPECT_EQ(writes.last().lines.size(), 1) << "lastData is a single int";
}

TEST_F(CopyGraph, ListsMatchTheGoldenDumps)
{
    const struct {
        const char* file;
        CopyGraphFixture (*make)();
    } cases[] = {
        {"untitled_line_graph.dump", untitledLineGraph},
        {"empty_graph.dump", emptyGraph},
        {"contour_and_lines.dump", contourAndLinesGraph},
        {"default_view_3d.dump", defaultView3DGraph},
    };
    registerGraphControl();
    for (const auto& c : cases) {
        CopyGraphFixture fixture = c.make();
        copyGraph(*fixture.graph);
        const QList<PropertyDump> golden = readGoldenDump(QString::fromLatin1(c.file), fixture.names);
        const QList<PropertyDump> written = lastWrites();
        ASSERT_EQ(golden.size(), 11) << c.file;
        ASSERT_EQ(written.size(), 11) << c.file;
        for (int index = 0; index < 11; ++index) {
            EXPECT_EQ(written[index].name, golden[index].name) << c.file;
            EXPECT_EQ(written[index].lines, golden[index].lines) << c.file << " " << golden[index].name.toStdString();
        }
    }
}

}  // namespace
}  // namespace didevod::test
