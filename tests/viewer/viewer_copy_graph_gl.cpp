// Copy Graph in the viewer, on a virtual X display where the graphs draw
// with OpenGL: as in the set-up application, the clipboard holds the
// graph's picture (which other programs read as image/png) and its data as
// tab-separated text under a header line.

#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/run_tree.h"
#include "viewer/heating_cooling_files.h"
#include "viewer/viewer_application.h"
#include "viewer/viewer_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

QTreeWidgetItem* Find(const QTreeWidget& tree, const QStringList& path)
{
    QTreeWidgetItem* item = nullptr;
    for (const QString& label : path) {
        const int count = item ? item->childCount() : tree.topLevelItemCount();
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < count && !found; ++i) {
            QTreeWidgetItem* child = item ? item->child(i) : tree.topLevelItem(i);
            if (child->text(0).startsWith(label))
                found = child;
        }
        if (!found)
            return nullptr;
        item = found;
    }
    return item;
}

TEST(ViewerCopyGraph, TheClipboardHoldsTheGraphsPictureAndItsDataUnderAHeaderLine)
{
    QApplication& application = PlotTestApplication();
    (void)application;
    PrepareViewerApplication();
    RecordingPlotMessages messages;
    const fs::path run = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(run.empty());
    ViewerWindow window;
    ASSERT_TRUE(window.OpenRun(Q(run)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTreeWidgetItem* entry = Find(*window.RunTree(), {"t0001", "Heating and cooling rates (.hcr)", "Per volume"});
    ASSERT_NE(entry, nullptr);
    ShowEntry(window, entry);
    VGLGraphWidget* graph = window.CurrentGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    graph->GetMenuEdit()->CopyGraph();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasImage());
    const QImage picture = qvariant_cast<QImage>(mime->imageData()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.size(), graph->size() * graph->devicePixelRatio());
    EXPECT_EQ(picture, graph->GraphPicture());

    // One table per curve, each under its header line, zone by zone.
    const FileRead<HeatingCoolingRates> file = ReadHeatingCoolingRates(Q(StepFile(run, 1, ".hcr")));
    ASSERT_EQ(file.data.zones.size(), 5u);
    const QStringList tables = mime->text().split(QStringLiteral("\n\n"));
    ASSERT_EQ(tables.size(), 2) << mime->text().toStdString();
    const struct {
        QString header;
        double ZoneRates::*rate;
    } expected[] = {{"Zone index\tRadiative heating", &ZoneRates::heatingPerVolume},
                    {"Zone index\tRadiative cooling", &ZoneRates::coolingPerVolume}};
    for (int t = 0; t < 2; ++t) {
        const QStringList lines = tables[t].trimmed().split('\n');
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines[0], expected[t].header);
        for (std::size_t z = 0; z < 5; ++z) {
            const QStringList cells = lines[static_cast<int>(z) + 1].split('\t');
            ASSERT_EQ(cells.size(), 2);
            EXPECT_EQ(cells[0].toDouble(), static_cast<double>(z + 1));
            EXPECT_EQ(cells[1].toDouble(), file.data.zones[z].*expected[t].rate);
        }
    }

}

}  // namespace
}  // namespace didevod::test
