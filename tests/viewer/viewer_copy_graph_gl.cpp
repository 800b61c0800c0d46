// The graph menus in the viewer's window, on a virtual X display where the
// graphs draw with OpenGL. Copy Graph: as in the set-up application, the
// clipboard holds the graph's picture (which other programs read as
// image/png) and its data as tab-separated text under a header line.
// Contour Properties, chosen in the window's menu bar, edits the image or
// spectrum map that the window shows, drawn cut to the screen's resolution,
// whatever the user did with it and with other views before.

#include "plot/contour_plot.h"
#include "plot/contour_properties_dialog.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/lineout_window.h"
#include "plot/plot_list_items.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/image_plane_header.h"
#include "tests/viewer/known_value_image.h"
#include "tests/viewer/run_image_records.h"
#include "tests/viewer/run_tree.h"
#include "viewer/heating_cooling_files.h"
#include "viewer/image_resolution.h"
#include "viewer/viewer_application.h"
#include "viewer/viewer_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

// The step's detector image file written anew for `image`: the header of
// the run's file with the image's grid and neither filters nor plot photon
// energies, which leaves two values a pixel, and a record a pixel (its
// position, its value as the image-point value and the areal density, its
// index), small enough for the file to be shown.
void WriteDetectorImage(const fs::path& file, const ImagePlaneFile& image)
{
    std::vector<std::string> header;
    {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line) && line.rfind('#', 0) == 0;)
            header.push_back(line);
    }
    const ImagePlaneGrid& grid = image.grid;
    std::ofstream out(file);
    for (const std::string& line : header) {
        if (line.find("File Path for") != std::string::npos || line.find("Plot photon energy[") != std::string::npos)
            continue;
        if (const std::size_t colon = line.find("Fns:"); colon != std::string::npos)
            out << line.substr(0, colon + 4) << "   0\n";
        else if (const std::size_t energies = line.find("energies:"); energies != std::string::npos)
            out << line.substr(0, energies + 9) << "      0\n";
        else if (line.find("N[") != std::string::npos)
            out << GridCountLine(grid.disk, grid.count1, grid.count2);
        else if (line.find("D[") != std::string::npos)
            out << GridSizeLine('D', grid.disk, grid.spacing1, grid.spacing2);
        else if (line.find("L[") != std::string::npos)
            out << GridSizeLine('L', grid.disk, grid.length1, grid.length2);
        else
            out << line << '\n';
    }
    std::string records;
    for (std::size_t k = 0; k < image.PixelCount(); ++k) {
        const double value = image.values[0][k];
        AppendDetectorImageRecord(records, image.x[k], image.y[k], value, std::int64_t(k) + 1,
                                  std::span<const double>(&value, 1));
    }
    out << records;
}

// A space-resolved spectrum of `strips` strips and `energies` energies, the
// flux growing with energy and strip.
void WriteSpectrumMap(const fs::path& file, int strips, int energies)
{
    std::ofstream out(file);
    char line[96];
    for (int e = 0; e < energies; ++e)
        for (int s = 0; s < strips; ++s) {
            std::snprintf(line, sizeof line, "%12.5E  %12.5E  %12.5E  \n", 100.0 + 2.5 * e, -0.05 + 1e-4 * s,
                          1.0e6 * (1 + e) * (1 + s % 7));
            out << line;
        }
}

// The slab run with its first step's detector image the 1000 x 1000 image
// of known values and its horizontal space-resolved spectrum one of 1000
// strips, and its second step's detector image a disk: views that are drawn
// cut to a screen's resolution.
class ViewerContourPropertiesMenu : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareViewerApplication();
        const fs::path slab = RunDirectoryOf(SlabRun());
        ASSERT_FALSE(slab.empty());
        run = place.path() / "slab";
        fs::copy(slab, run, fs::copy_options::recursive);
        KnownGrid known;
        WriteDetectorImage(StepFile(run, 1, ".dti"), GradientImage(&known));
        WriteDetectorImage(StepFile(run, 2, ".dti"), KnownValueDisk(400, 360, kSpacing));
        WriteSpectrumMap(StepFile(run, 1, ".srh"), 1000, 300);
        window.resize(1100, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(window.OpenRun(Q(run)));
        window.WaitUntilStepsRead();
    }

    QTreeWidgetItem* Step(const char* label) const { return didevod::test::Top(*window.RunTree(), label); }
    QTreeWidgetItem* Image() const { return Child(Child(Step("t0001"), "Detector image"), "Image-point value"); }
    QTreeWidgetItem* Map() const { return Child(Step("t0001"), "Space-resolved spectrum, horizontal strips"); }
    QTreeWidgetItem* Disk() const { return Child(Child(Step("t0002"), "Detector image"), "Image-point value"); }

    // Shows the entry as a user's choice does and waits until its graph is
    // drawn at the screen's resolution.
    void Select(QTreeWidgetItem* item)
    {
        ShowEntry(window, item);
        Settle();
    }

    void Settle()
    {
        QCoreApplication::processEvents();
        if (VGLGraphWidget* graph = window.CurrentGraph())
            WaitUntilCutAtSeenResolution(graph);
        QCoreApplication::processEvents();
    }

    void CloseLineoutWindow()
    {
        const auto* plot = qobject_cast<const VContourPlot*>(window.CurrentGraph()->GetActiveLayer()->GetFirstPlot());
        VLineoutWindow* lineouts = VLineoutWindow::FindWindowOf(plot);
        ASSERT_NE(lineouts, nullptr);
        lineouts->close();
        Settle();
    }

    // The Graph menu of the window's menu bar, as a user opens it.
    VMenuGraph* OpenedGraphMenu() const
    {
        for (QAction* action : window.menuBar()->actions())
            if (action->text() == "&Graph") {
                auto* menu = qobject_cast<VMenuGraph*>(action->menu());
                if (menu != nullptr)
                    emit menu->aboutToShow();
                return menu;
            }
        return nullptr;
    }

    // Chooses Graph > Contour Properties in the window's menu bar: the
    // dialog opened, a child of the graph of the menu; null when the item
    // is missing or disabled.
    DlgContourProperties* ChooseContourProperties() const
    {
        VMenuGraph* menu = OpenedGraphMenu();
        if (menu == nullptr)
            return nullptr;
        for (QAction* item : menu->actions())
            if (item->text() == "Contour Properties" && item->isEnabled()) {
                item->trigger();
                return menu->GetGraph()->findChild<DlgContourProperties*>(QStringLiteral("dlgContourProperties"),
                                                                         Qt::FindDirectChildrenOnly);
            }
        return nullptr;
    }

    // Opens the dialog through the menu on the graph shown and finds its
    // image's plot picked, then switches log scale and smooth shading on
    // through it and back, each taken by the plot once applied.
    void ExpectTheMenuEditsTheShownPlot(const std::string& state)
    {
        SCOPED_TRACE(state);
        VGLGraphWidget* graph = window.CurrentGraph();
        ASSERT_NE(graph, nullptr);
        auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot());
        ASSERT_NE(plot, nullptr);
        VMenuGraph* menu = OpenedGraphMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetGraph(), graph) << "the menu bar's Graph menu is that of the graph shown";
        DlgContourProperties* dialog = ChooseContourProperties();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        QList<int> picked;
        for (QTreeWidgetItem* row : PickedPlotRows(dialog->m_lstViewPlots))
            picked.append(PlotIdOfRow(row));
        EXPECT_EQ(picked, QList<int>{plot->GetId()});
        EXPECT_NE(dialog->lblDataMax->text(), "<no data>");

        const bool log = plot->IsLogScale();
        const unsigned shading = plot->GetShadeModel();
        const auto apply = [&](bool logScale, bool smooth) {
            if (dialog->m_logValuesCheckBox->isChecked() != logScale)
                dialog->m_logValuesCheckBox->click();
            (smooth ? dialog->m_radioButtonSmooth : dialog->m_radioButtonFlat)->click();
            dialog->m_buttonApply->click();
        };
        apply(!log, true);
        EXPECT_EQ(plot->IsLogScale(), !log);
        EXPECT_EQ(plot->GetShadeModel(), unsigned(VContourPlot::kSmooth));
        apply(log, shading == VContourPlot::kSmooth);
        EXPECT_EQ(plot->IsLogScale(), log);
        EXPECT_EQ(plot->GetShadeModel(), shading);
        dialog->m_buttonCancel->click();
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
    TempDir place;
    fs::path run;
    ViewerWindow window;
};

// A user's steps on a view between choosing the menu's item.
struct UserStep {
    const char* what;
    std::function<void(QTreeWidgetItem* view, QTreeWidgetItem* other)> take;
};

TEST_F(ViewerContourPropertiesMenu, TheGraphMenusContourPropertiesEditTheImageShownWhateverTheUserDidBefore)
{
    const UserStep steps[] = {
        {"first shown", [](QTreeWidgetItem*, QTreeWidgetItem*) {}},
        {"zoomed in",
         [this](QTreeWidgetItem*, QTreeWidgetItem*) {
             VGraphLayer* layer = window.CurrentGraph()->GetActiveLayer();
             layer->ApplyZoom(layer->GetAxis(0), -0.1, 0.1);
             layer->ApplyZoom(layer->GetAxis(1), -0.1, 0.1);
             emit layer->AxisDataChanged();
             Settle();
         }},
        {"rescaled", [this](QTreeWidgetItem*, QTreeWidgetItem*) {
             window.CurrentGraph()->GetMenuGraph()->FindItem(7004)->trigger();
             Settle();
         }},
        {"window resized",
         [this](QTreeWidgetItem*, QTreeWidgetItem*) {
             window.resize(900, 650);
             Settle();
         }},
        {"data sets listed", [this](QTreeWidgetItem*, QTreeWidgetItem*) {
             window.CurrentGraph()->GetMenuView()->FindItem(5000)->trigger();
             Settle();
         }},
        {"line-out window open",
         [this](QTreeWidgetItem*, QTreeWidgetItem*) {
             window.CurrentGraph()->GetToolBarContour()->DoLineOut();
             Settle();
         }},
        {"line-out window closed", [this](QTreeWidgetItem*, QTreeWidgetItem*) { CloseLineoutWindow(); }},
        {"another view shown and this one again with the line-out window open",
         [this](QTreeWidgetItem* view, QTreeWidgetItem* other) {
             window.CurrentGraph()->GetToolBarContour()->DoLineOut();
             Select(other);
             Select(view);
             CloseLineoutWindow();
         }},
        {"copied to the clipboard",
         [this](QTreeWidgetItem*, QTreeWidgetItem*) {
             window.CurrentGraph()->GetMenuEdit()->CopyGraph();
             Settle();
         }},
        {"another view shown and this one again",
         [this](QTreeWidgetItem* view, QTreeWidgetItem* other) {
             Select(other);
             Select(view);
         }},
        {"left until made again",
         [this](QTreeWidgetItem* view, QTreeWidgetItem*) {
             const QPointer<VGLGraphWidget> graph = window.CurrentGraph();
             for (QTreeWidgetItemIterator it(window.RunTree()); *it != nullptr && !graph.isNull(); ++it)
                 if (*it != view)
                     Select(*it);
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_TRUE(graph.isNull());
             Select(view);
         }},
    };
    const struct {
        const char* name;
        QTreeWidgetItem* view;
        QTreeWidgetItem* other;
    } views[] = {
        {"1000 x 1000 image", Image(), Map()},
        {"spectrum map of 1000 strips", Map(), Disk()},
        {"disk", Disk(), Image()},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        Select(view.view);
        ASSERT_NE(window.CurrentGraph(), nullptr);
        const auto* plot = qobject_cast<const VContourPlot*>(window.CurrentGraph()->GetActiveLayer()->GetFirstPlot());
        ASSERT_NE(plot, nullptr);
        ASSERT_TRUE(plot->HasWholeRegion()) << "drawn cut to the screen's resolution";
        for (const UserStep& step : steps) {
            step.take(view.view, view.other);
            ExpectTheMenuEditsTheShownPlot(step.what);
        }
    }
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

}  // namespace
}  // namespace didevod::test
